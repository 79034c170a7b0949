#pragma once

namespace orvane {

// A cubic Bézier easing curve from (0, 0) to (1, 1), as the toolkit's named
// curves are defined.
class CubicCurve {
public:
    constexpr CubicCurve(double x1, double y1, double x2, double y2)
        : m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2)
    {
    }

    double transform(double t) const;

private:
    double m_x1, m_y1, m_x2, m_y2;
};

namespace Curves {
inline constexpr CubicCurve easeIn { 0.42, 0.0, 1.0, 1.0 };
inline constexpr CubicCurve easeOut { 0.0, 0.0, 0.58, 1.0 };
inline constexpr CubicCurve easeInOutCubic { 0.645, 0.045, 0.355, 1.0 };
inline constexpr CubicCurve easeOutCubic { 0.215, 0.61, 0.355, 1.0 };
inline constexpr CubicCurve easeOutBack { 0.175, 0.885, 0.32, 1.275 };
inline constexpr CubicCurve decelerate { 0.0, 0.0, 0.2, 1.0 };

// The curve applied to the part [begin, end] of an animation's progress.
double interval(const CubicCurve& curve, double t, double begin, double end);
} // namespace Curves

} // namespace orvane
