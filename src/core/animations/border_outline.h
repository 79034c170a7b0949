#pragma once

#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QSizeF>

#include <vector>

namespace orvane {

// The outline round a card that the moving borders run along: the card's
// rounded rectangle pushed out by half the 2-px stroke, traversed clockwise
// from the lower end of its left edge.
class BorderOutline {
public:
    BorderOutline(QSizeF cardSize, double borderRadius);

    // The corner radius of the outline (the card's, limited to half its
    // shorter side, plus 1).
    double radius() const { return m_radius; }
    double length() const { return m_length; }
    QPointF pointAt(double distance) const;
    // The outline between two distances (from <= to, both within 0 … length).
    QPolygonF polyline(double from, double to) const;

private:
    QSizeF m_size;
    double m_radius = 0;
    double m_length = 0;
};

// The two border styles of an activity in progress.
namespace BorderStripes {

inline constexpr double kStrokeWidth = 2;
inline constexpr double kStripeLength = 18;
inline constexpr double kCandyCaneSpeed = 43; // px per second along the outline
inline constexpr double kSingleArcSpeed = 150;
inline constexpr int kArcPieces = 1500;
inline constexpr double kArcTailShare = 0.45;
inline constexpr double kArcDotRadius = 1.6;
inline const QColor kPrimary = QColor::fromRgba(0xFFC77DFF);
inline const QColor kSecondary = QColor::fromRgba(0xFF7B2D8B);

struct Stripe {
    double from;
    double to;
    bool secondary;
};

struct ArcPiece {
    double from;
    double to; // from > to: the piece wraps past the outline's start
    double opacity;
};

double phase(double elapsedMs, double speed);
std::vector<Stripe> candyCane(double phase, double length);
std::vector<ArcPiece> singleArc(double phase, double length);
double arcHead(double phase, double length);

} // namespace BorderStripes

} // namespace orvane
