#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <algorithm>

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
    // A dialog's width: `preferred`, or less in a window narrowed below it
    // while it is open, with `margin` on each side. A window not yet known
    // (width 0) leaves it at `preferred`.
    Q_INVOKABLE double dialogWidth(double preferred, double windowWidth, double margin = 16) const
    {
        return windowWidth > 0 ? std::min(preferred, windowWidth - 2 * margin) : preferred;
    }
    double desktopMinWidth() const { return kDesktopMinWidth; }
};

} // namespace orvane
