#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// A soft shadow drawn without shader effects (the software renderer has
// none): faint rounded rectangles widening in even steps across the blur, so
// that where they overlap, towards the shape, the shadow is darkest and it
// fades out over the blur's width instead of ending in a hard edge.
class SoftShadowLayers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int kLayerCount = 8;

    using QObject::QObject;

    // The layers for a blur width and the shadow colour's alpha: for each a
    // "spread" (how far it reaches past the shape; the innermost lies inside
    // it) and the "opacity" it is drawn with, so that all of them over one
    // another give that alpha. Half the blur lies inside the shape's edge,
    // half outside.
    Q_INVOKABLE static QVariantList layers(double blur, double alpha);
    // The alpha where `covering` of the layers overlap.
    static double stackedAlpha(double layerAlpha, int covering);
};

} // namespace orvane
