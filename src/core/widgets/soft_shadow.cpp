/*
 * Splits a soft shadow into equally faint layers, each reaching one step further out than the one
 * before, for the caller to draw over one another.
 */
#include "core/widgets/soft_shadow.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace orvane {

QVariantList SoftShadowLayers::layers(double blur, double alpha)
{
    alpha = std::clamp(alpha, 0.0, 1.0);
    blur = std::max(0.0, blur);
    // N layers of alpha a stacked reach 1 − (1 − a)^N: the colour's alpha.
    const double layerAlpha = 1.0 - std::pow(1.0 - alpha, 1.0 / kLayerCount);
    const double step = blur / kLayerCount;
    QVariantList list;
    for (int i = 0; i < kLayerCount; ++i) {
        // Each spread is the middle of its step: a blur of 16 gives steps of 2 and spreads from -7
        // to 7.
        list.append(QVariantMap {
            { QStringLiteral("spread"), -blur / 2 + (i + 0.5) * step },
            { QStringLiteral("opacity"), layerAlpha },
        });
    }
    return list;
}

double SoftShadowLayers::stackedAlpha(double layerAlpha, int covering)
{
    return 1.0 - std::pow(1.0 - layerAlpha, covering);
}

} // namespace orvane
