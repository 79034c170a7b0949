#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The settings rows' one width test: at 1024 logical pixels and wider they
// take their compact sizes. Each row measures the window itself.
class SettingsRowMetrics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double compactMinWidth READ compactMinWidth CONSTANT)

public:
    static constexpr double kCompactMinWidth = 1024;

    using QObject::QObject;

    static bool isCompact(double windowWidth) { return windowWidth >= kCompactMinWidth; }
    Q_INVOKABLE bool isCompactWidth(double windowWidth) const { return isCompact(windowWidth); }
    double compactMinWidth() const { return kCompactMinWidth; }
};

} // namespace orvane
