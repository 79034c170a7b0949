#pragma once

#include <QColor>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <vector>

namespace orvane {

struct ConfettiParticle {
    double x = 0.5;
    double y = 0.5;
    double vx = 0;
    double vy = 0;
    QColor color;
    double size = 0;
    double rotation = 0;
    double rotationSpeed = 0;
};

// Where one piece of the burst is drawn at progress t over an area W × H.
struct ConfettiPose {
    QPointF centre;
    double rotation; // radians
    double width;
    double height;
    double opacity;
};

// The short burst shown over the window when an activity is completed.
namespace Confetti {

inline constexpr int kParticleCount = 30;
inline constexpr int kDurationMs = 800;
inline const std::array<QColor, 6> kColors = {
    QColor::fromRgba(0xFF10B981), QColor::fromRgba(0xFF3B82F6), QColor::fromRgba(0xFFF59E0B),
    QColor::fromRgba(0xFF8B5CF6), QColor::fromRgba(0xFFEF4444), QColor::fromRgba(0xFFF97316),
};

// uniform gives numbers in [0, 1); below(n) whole numbers in [0, n).
std::vector<ConfettiParticle> makeParticles(const std::function<double()>& uniform,
    const std::function<int(int)>& below);
std::vector<ConfettiParticle> makeParticles();
ConfettiPose pose(const ConfettiParticle& particle, double t, QSizeF area);

} // namespace Confetti

// Paints the particles at the current progress; the view runs progress from
// 0 to 1 over kDurationMs and reports the end.
class ConfettiPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(int durationMs READ durationMs CONSTANT)

public:
    explicit ConfettiPainter(QQuickItem* parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    int durationMs() const { return Confetti::kDurationMs; }
    const std::vector<ConfettiParticle>& particles() const { return m_particles; }

    void paint(QPainter* painter) override;

signals:
    void progressChanged();

private:
    std::vector<ConfettiParticle> m_particles;
    double m_progress = 0;
};

} // namespace orvane
