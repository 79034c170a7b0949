/*
 * Checks the geometry and timing of an animated card border and of a confetti burst as plain
 * numbers, with no painting. BorderOutline turns a card size and corner radius into a closed path
 * measured in pixels, and BorderStripes cuts that path's length into pieces by distance, shifted
 * by a phase worked out from milliseconds. BorderClock counts the elapsed time, here from a fake
 * clock. Confetti works in two steps: makeParticles draws random values through functions passed
 * in, then pose places one particle for a time from 0 to 1.
 */
#include "core/animations/animated_border_card.h"
#include "core/animations/border_outline.h"
#include "core/animations/confetti_animation.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <numbers>

namespace orvane {
namespace {

TEST(UiBorderOutline, RadiusIsLimitedToHalfTheShorterSideBeforeThePushOut)
{
    // The radius is min(asked, shorter side / 2) + 1: min(26, 20) + 1 = 21, min(26, 40) + 1 = 27,
    // and a square corner still gets 1.
    EXPECT_EQ(BorderOutline({ 40, 40 }, 26).radius(), 21);
    EXPECT_EQ(BorderOutline({ 300, 80 }, 26).radius(), 27);
    EXPECT_EQ(BorderOutline({ 300, 80 }, 0).radius(), 1);
}

TEST(UiBorderOutline, LengthAndPointsRunClockwiseFromTheLeftEdge)
{
    const BorderOutline outline({ 100, 50 }, 10);
    const double r = 11;
    // The card grows by 1 px on each side to 102 × 52, so the straights are 80 and 30 px and the
    // four corners make one circle of radius 11: 160 + 60 + 69.12 = 289.12.
    const double expected = 2 * (102 - 2 * r) + 2 * (52 - 2 * r) + 2 * std::numbers::pi * r;
    EXPECT_NEAR(outline.length(), expected, 1e-9);
    const QPointF start = outline.pointAt(0);
    EXPECT_EQ(start, QPointF(-1, 51 - r));
    // Going up the left edge first (clockwise on screen).
    EXPECT_EQ(outline.pointAt(5), QPointF(-1, 51 - r - 5));
    // The top edge starts after the left edge and a quarter circle.
    const double topStart = (52 - 2 * r) + std::numbers::pi / 2 * r;
    EXPECT_NEAR(outline.pointAt(topStart).x(), -1 + r, 1e-9);
    EXPECT_NEAR(outline.pointAt(topStart).y(), -1, 1e-9);
    // Every point lies on the pushed-out rectangle's bounds.
    for (double d = 0; d < outline.length(); d += 3.7) {
        const QPointF p = outline.pointAt(d);
        EXPECT_GE(p.x(), -1 - 1e-9);
        EXPECT_LE(p.x(), 101 + 1e-9);
        EXPECT_GE(p.y(), -1 - 1e-9);
        EXPECT_LE(p.y(), 51 + 1e-9);
    }
    EXPECT_NEAR(QLineF(outline.pointAt(outline.length()), start).length(), 0, 1e-9);
}

TEST(UiBorderStripes, CandyCaneSlidesBack43PxPerSecondWithoutAJump)
{
    const double length = BorderOutline({ 200, 60 }, 12).length();
    EXPECT_DOUBLE_EQ(BorderStripes::phase(1000, BorderStripes::kCandyCaneSpeed), 43);
    // Finds a stripe by where it starts, within rounding. ASSERT macros need a void function, so a
    // miss is recorded as a failure and an empty stripe lets the other checks run.
    auto find = [](const std::vector<BorderStripes::Stripe>& stripes, double from) {
        for (const auto& s : stripes) {
            if (std::abs(s.from - from) < 1e-9) {
                return s;
            }
        }
        ADD_FAILURE() << "no stripe at " << from;
        return BorderStripes::Stripe {};
    };
    const auto at0 = BorderStripes::candyCane(0, length);
    const auto s0 = find(at0, 108);
    EXPECT_DOUBLE_EQ(s0.to, 126);
    EXPECT_FALSE(s0.secondary);
    EXPECT_TRUE(find(at0, 126).secondary);
    const auto at43 = BorderStripes::candyCane(43, length);
    // After 43 px the stripe from 108 to 126 lies at 65 to 83 with its colour unchanged: motion is
    // towards smaller distances.
    const auto s43 = find(at43, 65);
    EXPECT_DOUBLE_EQ(s43.to, 83);
    EXPECT_FALSE(s43.secondary);
    // Stripes cover the outline exactly, the first cut at 0.
    double covered = 0;
    for (const auto& s : at43) {
        covered += s.to - s.from;
    }
    EXPECT_NEAR(covered, length, 1e-9);
    EXPECT_EQ(at43.front().from, 0);
    // 43 is two whole 18 px stripes and 7 px more, so the stripe cut at the start has 18 - 7 = 11
    // px left.
    EXPECT_NEAR(at43.front().to, 11, 1e-9);
    // One full stripe later the colours are the same at the same place.
    const auto at18 = BorderStripes::candyCane(18, length);
    EXPECT_EQ(find(at18, 90).secondary, find(at0, 108).secondary);
}

TEST(UiBorderStripes, SingleArcHeadAtStartWithTailWrappingBehind)
{
    const double length = 500;
    const auto pieces = BorderStripes::singleArc(0, length);
    ASSERT_EQ(pieces.size(), 1500u);
    EXPECT_DOUBLE_EQ(BorderStripes::arcHead(0, length), 0);
    // The tail is 45% of the path, 225 px, so behind a head at 0 it begins at 500 - 225 = 275,
    // fully transparent.
    EXPECT_NEAR(pieces.front().from, length - 0.45 * length, 1e-9);
    EXPECT_DOUBLE_EQ(pieces.front().opacity, 0);
    EXPECT_NEAR(pieces.back().opacity, 1, 1e-5);
    // The last piece ends at the head, wrapping past the start.
    EXPECT_NEAR(pieces.back().to, 0, 1e-9);
    // A from greater than to marks a piece that crosses the start of the path, not one of negative
    // length.
    EXPECT_GT(pieces.back().from, pieces.back().to);
    // 4 s at 150 px per second is 600 px: one lap of 500 and 100 more.
    EXPECT_DOUBLE_EQ(BorderStripes::arcHead(BorderStripes::phase(4000, 150), length), 100);
}

TEST(UiBorderClock, ResumesWhereItStopped)
{
    test::FakeClock clock;
    BorderClock border(clock);
    border.setActive(true);
    clock.advanceMs(2500);
    border.tick();
    EXPECT_EQ(border.elapsedMs(), 2500);
    border.setActive(false);
    // Time passing while inactive must not count, or the border would jump on resuming.
    clock.advanceMs(10000);
    border.tick();
    EXPECT_EQ(border.elapsedMs(), 2500);
    border.setActive(true);
    border.tick();
    EXPECT_EQ(border.elapsedMs(), 2500);
    clock.advanceMs(100);
    border.tick();
    EXPECT_EQ(border.elapsedMs(), 2600);
}

TEST(UiConfetti, ParticlesDrawTheirValuesInOrder)
{
    std::vector<double> draws;
    // Cycles through 0.0 to 0.9, so a field's value shows which draw it came from.
    auto uniform = [&] {
        const double v = static_cast<double>(draws.size() % 10) / 10.0;
        draws.push_back(v);
        return v;
    };
    int colour = 0;
    auto below = [&](int n) {
        EXPECT_EQ(n, 6);
        return colour++ % n;
    };
    const auto particles = Confetti::makeParticles(uniform, below);
    ASSERT_EQ(particles.size(), 30u);
    const ConfettiParticle& p = particles[0];
    EXPECT_DOUBLE_EQ(p.vx, -1.0);            // u 0.0
    EXPECT_DOUBLE_EQ(p.vy, -(0.1 * 2 + 1));  // u 0.1
    EXPECT_EQ(p.color, Confetti::kColors[0]);
    EXPECT_DOUBLE_EQ(p.size, 0.2 * 8 + 4);   // u 0.2
    EXPECT_DOUBLE_EQ(p.rotation, 0.3 * 2 * std::numbers::pi);
    EXPECT_NEAR(p.rotationSpeed, (0.4 - 0.5) * 4, 1e-12);
    EXPECT_EQ(particles[1].color, Confetti::kColors[1]);
    EXPECT_EQ(p.x, 0.5);
    EXPECT_EQ(p.y, 0.5);
    // Five draws for each of the 30 particles; colours come from the other function and are not
    // counted.
    EXPECT_EQ(draws.size(), 150u);
    for (const auto& q : particles) {
        EXPECT_GE(q.vy, -3);
        EXPECT_LE(q.vy, -1);
        EXPECT_GE(q.size, 4);
        EXPECT_LT(q.size, 12);
    }
}

TEST(UiConfetti, ParticleFliesUpAndFallsBack)
{
    ConfettiParticle p;
    p.vx = 0.5;
    p.vy = -1;
    p.size = 10;
    p.rotation = 1;
    p.rotationSpeed = 2;
    const QSizeF area(1000, 800);
    const ConfettiPose start = Confetti::pose(p, 0, area);
    EXPECT_EQ(start.centre, QPointF(500, 400));
    EXPECT_NEAR(start.opacity, 0.9, 1e-12);
    EXPECT_EQ(start.width, 10);
    EXPECT_EQ(start.height, 6);
    // Highest at t = 0.8, 0.16 × H above the centre; 0.15 × H above at the end.
    double highest = 1e9;
    double highestT = 0;
    for (int i = 0; i <= 100; ++i) {
        const double y = Confetti::pose(p, i / 100.0, area).centre.y();
        // Screen y grows downwards, so the highest point has the smallest y.
        if (y < highest) {
            highest = y;
            highestT = i / 100.0;
        }
    }
    // The expected heights agree with a rise of 0.4t - 0.25t² of the area's height: 0.32 - 0.16 =
    // 0.16 at t = 0.8, and 0.15 at t = 1.
    EXPECT_NEAR(highestT, 0.8, 1e-9);
    EXPECT_NEAR(400 - highest, 0.16 * 800, 1e-9);
    const ConfettiPose end = Confetti::pose(p, 1, area);
    EXPECT_NEAR(400 - end.centre.y(), 0.15 * 800, 1e-9);
    EXPECT_NEAR(end.centre.x(), 500 + 0.5 * 1000 * 0.3, 1e-9);
    EXPECT_NEAR(end.rotation, 1 + 2 * 10, 1e-12);
    EXPECT_NEAR(end.opacity, 0, 1e-12);
}

} // namespace
} // namespace orvane
