#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The one width test between the desktop and the narrow form of a screen.
// Callers pass the window's real logical width (not a scaled shell's).
class ResponsiveUtils : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double desktopMinWidth READ desktopMinWidth CONSTANT)

public:
    static constexpr double kDesktopMinWidth = 600;

    using QObject::QObject;

    static bool isDesktop(double logicalWidth) { return logicalWidth >= kDesktopMinWidth; }
    Q_INVOKABLE bool isDesktopWidth(double logicalWidth) const { return isDesktop(logicalWidth); }
    double desktopMinWidth() const { return kDesktopMinWidth; }
};

} // namespace orvane
