/*
 * Maps distances along a card's outline to points, and divides that outline into the ranges the
 * moving borders colour. The constructor works out radius and length once, pointAt walks sides and
 * corners that add up to this length, and polyline samples pointAt. The BorderStripes functions
 * know nothing of the shape: they take a phase and a length and return distances to be drawn
 * through polyline.
 */
#include "core/animations/border_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane {
namespace {

constexpr double kHalfPi = std::numbers::pi / 2;
// Arcs are flattened into pieces of about this length.
constexpr double kArcStep = 1.5;

double positiveMod(double value, double modulus)
{
    // fmod keeps the sign of value, so a negative remainder is moved up by one modulus: -5 with
    // modulus 18 gives 13.
    const double r = std::fmod(value, modulus);
    return r < 0 ? r + modulus : r;
}

} // namespace

BorderOutline::BorderOutline(QSizeF cardSize, double borderRadius)
    : m_size(cardSize)
{
    const double shorter = std::min(cardSize.width(), cardSize.height());
    // The limit keeps the straight parts from going negative. A 100 × 50 card with radius 40 gets
    // 25 + 1 = 26, so the straight parts are 102 - 52 = 50 and 52 - 52 = 0, and the length is 100
    // + 52π, about 263.4.
    m_radius = std::max(0.0, std::min(borderRadius, shorter / 2)) + 1;
    const double w = cardSize.width() + 2;
    const double h = cardSize.height() + 2;
    m_length = 2 * (w - 2 * m_radius) + 2 * (h - 2 * m_radius) + 2 * std::numbers::pi * m_radius;
}

QPointF BorderOutline::pointAt(double distance) const
{
    const double r = m_radius;
    const double left = -1;
    const double top = -1;
    const double right = m_size.width() + 1;
    const double bottom = m_size.height() + 1;
    const double vertical = bottom - top - 2 * r;
    const double horizontal = right - left - 2 * r;
    const double arc = kHalfPi * r;
    double d = m_length > 0 ? positiveMod(distance, m_length) : 0;

    // With y growing downwards a rising angle runs clockwise: π is the left of the corner's
    // circle, 3π/2 its top, 0 its right and π/2 its bottom.
    auto corner = [r](double cx, double cy, double startAngle, double along) {
        const double angle = startAngle + (r > 0 ? along / r : 0);
        return QPointF(cx + r * std::cos(angle), cy + r * std::sin(angle));
    };

    // Each section passed is subtracted from d, so the tests must keep the order of travel: up the
    // left edge, then clockwise round the card.
    if (d <= vertical) {
        return { left, bottom - r - d };
    }
    d -= vertical;
    if (d <= arc) {
        return corner(left + r, top + r, std::numbers::pi, d);
    }
    d -= arc;
    if (d <= horizontal) {
        return { left + r + d, top };
    }
    d -= horizontal;
    if (d <= arc) {
        return corner(right - r, top + r, 3 * kHalfPi, d);
    }
    d -= arc;
    if (d <= vertical) {
        return { right, top + r + d };
    }
    d -= vertical;
    if (d <= arc) {
        return corner(right - r, bottom - r, 0, d);
    }
    d -= arc;
    if (d <= horizontal) {
        return { right - r - d, bottom };
    }
    d -= horizontal;
    // The limit absorbs rounding left by the subtractions, so the last arc cannot run past the
    // starting point.
    return corner(left + r, bottom - r, kHalfPi, std::min(d, arc));
}

QPolygonF BorderOutline::polyline(double from, double to) const
{
    QPolygonF points;
    if (to < from) {
        return points;
    }
    // At least one step, so from == to still gives two points; a full 18 px stripe takes 12 steps
    // and 13 points.
    const int steps = std::max(1, static_cast<int>(std::ceil((to - from) / kArcStep)));
    points.reserve(steps + 1);
    for (int i = 0; i <= steps; ++i) {
        points.append(pointAt(from + (to - from) * i / steps));
    }
    return points;
}

namespace BorderStripes {

double phase(double elapsedMs, double speed)
{
    return elapsedMs / 1000.0 * speed;
}

std::vector<Stripe> candyCane(double phase, double length)
{
    std::vector<Stripe> stripes;
    if (length <= 0) {
        return stripes;
    }
    // Stripes move towards distance 0 as the phase grows. At phase 25 start is -7, so the first
    // stripe is cut to 0 … 11.
    const double start = -positiveMod(phase, kStripeLength);
    const auto base = static_cast<long long>(std::floor(phase / kStripeLength));
    for (long long k = 0; start + kStripeLength * static_cast<double>(k) < length; ++k) {
        const double from = std::max(0.0, start + kStripeLength * static_cast<double>(k));
        const double to = std::min(length, start + kStripeLength * static_cast<double>(k + 1));
        if (to - from <= 0) {
            continue;
        }
        // base + k numbers the stripe in the endless pattern, so it keeps its colour when the one
        // before it disappears. The second modulo serves negative numbers: -1 becomes (-1 + 2) % 2
        // = 1, secondary.
        stripes.push_back({ from, to, ((base + k) % 2 + 2) % 2 == 1 });
    }
    return stripes;
}

double arcHead(double phase, double length)
{
    return length > 0 ? positiveMod(phase, length) : 0;
}

std::vector<ArcPiece> singleArc(double phase, double length)
{
    std::vector<ArcPiece> pieces;
    if (length <= 0) {
        return pieces;
    }
    const double head = arcHead(phase, length);
    const double tail = kArcTailShare * length;
    pieces.reserve(kArcPieces);
    for (int i = 0; i < kArcPieces; ++i) {
        const double d = static_cast<double>(i) / kArcPieces;
        const double next = static_cast<double>(i + 1) / kArcPieces;
        // Pieces run from the tail's end to the head. At length 200 and head 150 the tail is 90,
        // so they cover 60 to 150 in steps of 0.06.
        const double from = positiveMod(head - (1 - d) * tail + length, length);
        const double to = positiveMod(head - (1 - next) * tail + length, length);
        // Smoothstep: the tail starts invisible, is at 0.5 halfway and nearly opaque at the head.
        const double opacity = std::clamp(d * d * (3 - 2 * d), 0.0, 1.0);
        pieces.push_back({ from, to, opacity });
    }
    return pieces;
}

} // namespace BorderStripes

} // namespace orvane
