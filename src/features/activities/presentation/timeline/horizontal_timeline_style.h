#pragma once

#include "features/activities/presentation/timeline/horizontal_timeline_layout.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The strip's sizes and fixed colours for its views, from one place.
class HorizontalTimelineStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double dayWidth READ dayWidth CONSTANT)
    Q_PROPERTY(double hourWidth READ hourWidth CONSTANT)
    Q_PROPERTY(double headerHeight READ headerHeight CONSTANT)
    Q_PROPERTY(double axisTop READ axisTop CONSTANT)
    Q_PROPERTY(double axisHeight READ axisHeight CONSTANT)
    Q_PROPERTY(double boxRadius READ boxRadius CONSTANT)
    Q_PROPERTY(double borderRadius READ borderRadius CONSTANT)
    Q_PROPERTY(QColor nowColor READ nowColor CONSTANT)
    Q_PROPERTY(double navBarClearance READ navBarClearance CONSTANT)
    // "00:00" to "23:00".
    Q_PROPERTY(QStringList hourLabels READ hourLabels CONSTANT)

public:
    using QObject::QObject;

    static double dayWidth() { return HorizontalTimelineLayout::kDayWidth; }
    static double hourWidth() { return HorizontalTimelineLayout::kHourWidth; }
    static double headerHeight() { return HorizontalTimelineLayout::kHeaderHeight; }
    static double axisTop() { return HorizontalTimelineLayout::kAxisTop; }
    static double axisHeight() { return HorizontalTimelineLayout::kAxisHeight; }
    static double boxRadius() { return 14; }
    static double borderRadius() { return 12; }
    static QColor nowColor() { return QColor(0xFF, 0x98, 0x00); }
    // The main page's bottom bar floats over the strip's lower edge (40 above
    // the window's bottom, 54 high): the last row scrolls up clear of it.
    static double navBarClearance() { return 100; }
    static QStringList hourLabels()
    {
        QStringList labels;
        for (int h = 0; h < 24; ++h) {
            labels.append(QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')));
        }
        return labels;
    }
};

} // namespace orvane
