/*
 * Makes the pieces of a confetti burst with random motion and paints them at a given progress. The
 * random values are taken once, when the painter is constructed; pose then derives place, turn and
 * opacity from the progress alone, so the same progress gives the same picture and no state is
 * carried between frames.
 */
#include "core/animations/confetti_animation.h"

#include <QPainter>

#include <algorithm>
#include <memory>
#include <numbers>
#include <random>

namespace orvane {

std::vector<ConfettiParticle> Confetti::makeParticles(const std::function<double()>& uniform,
    const std::function<int(int)>& below)
{
    std::vector<ConfettiParticle> particles;
    particles.reserve(kParticleCount);
    for (int i = 0; i < kParticleCount; ++i) {
        ConfettiParticle p;
        // The draw order is part of the behaviour: vx, vy, colour, size, rotation, spin.
        p.vx = (uniform() - 0.5) * 2;
        // Negative y is upwards, so every piece starts by rising, with vy above -3 and at most -1.
        p.vy = -(uniform() * 2 + 1);
        p.color = kColors.at(static_cast<std::size_t>(below(static_cast<int>(kColors.size()))));
        p.size = uniform() * 8 + 4;
        p.rotation = uniform() * 2 * std::numbers::pi;
        p.rotationSpeed = (uniform() - 0.5) * 4;
        particles.push_back(p);
    }
    return particles;
}

std::vector<ConfettiParticle> Confetti::makeParticles()
{
    // Both functions hold the same engine, so numbers and colours come from one sequence and it
    // lives as long as they do.
    auto engine = std::make_shared<std::mt19937>(std::random_device {}());
    return makeParticles(
        [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); },
        [engine](int n) { return std::uniform_int_distribution<int>(0, n - 1)(*engine); });
}

ConfettiPose Confetti::pose(const ConfettiParticle& p, double t, QSizeF area)
{
    const double w = area.width();
    const double h = area.height();
    ConfettiPose pose;
    // The quadratic term pulls the pieces down again. With height 400 and vy = -2, y is 200 - 160
    // + 25 = 65 at t = 0.5.
    pose.centre = QPointF(w / 2 + p.vx * t * w * 0.3, h / 2 + p.vy * t * h * 0.4 + 0.25 * t * t * h);
    pose.rotation = p.rotation + p.rotationSpeed * t * 10;
    pose.width = p.size;
    pose.height = p.size * 0.6;
    pose.opacity = (1 - t) * 0.9;
    return pose;
}

ConfettiPainter::ConfettiPainter(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , m_particles(Confetti::makeParticles())
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

void ConfettiPainter::setProgress(double progress)
{
    if (progress == m_progress) {
        return;
    }
    m_progress = progress;
    emit progressChanged();
    update();
}

void ConfettiPainter::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const QSizeF area(width(), height());
    for (const auto& particle : m_particles) {
        const ConfettiPose pose = Confetti::pose(particle, m_progress, area);
        QColor color = particle.color;
        // setProgress does not limit its value: at -0.2 the opacity would be 1.2 * 0.9 = 1.08,
        // outside the range of an alpha.
        color.setAlphaF(static_cast<float>(std::clamp(pose.opacity, 0.0, 1.0)));
        // Translation and rotation accumulate in the painter, so each piece must restore them
        // before the next.
        painter->save();
        painter->translate(pose.centre);
        painter->rotate(pose.rotation * 180 / std::numbers::pi);
        painter->fillRect(QRectF(-pose.width / 2, -pose.height / 2, pose.width, pose.height), color);
        painter->restore();
    }
}

} // namespace orvane
