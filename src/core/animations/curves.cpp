#include "core/animations/curves.h"

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

double bezier(double a, double b, double s)
{
    // One coordinate of the curve with control values a and b at parameter s.
    const double u = 1 - s;
    return 3 * a * u * u * s + 3 * b * u * s * s + s * s * s;
}

} // namespace

double CubicCurve::transform(double t) const
{
    if (t <= 0) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    // x(s) is monotonic for control x values in [0, 1]: bisect for s.
    double lo = 0;
    double hi = 1;
    double s = t;
    for (int i = 0; i < 60; ++i) {
        s = (lo + hi) / 2;
        const double x = bezier(m_x1, m_x2, s);
        if (std::abs(x - t) < 1e-9) {
            break;
        }
        if (x < t) {
            lo = s;
        } else {
            hi = s;
        }
    }
    return bezier(m_y1, m_y2, s);
}

double Curves::interval(const CubicCurve& curve, double t, double begin, double end)
{
    if (end <= begin) {
        return t >= end ? 1 : 0;
    }
    return curve.transform(std::clamp((t - begin) / (end - begin), 0.0, 1.0));
}

} // namespace orvane
