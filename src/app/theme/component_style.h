#pragma once

#include "app/theme/text_style.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The look of one standard component. One shape serves every component; each
// reads the fields that apply to it (see AppThemeData for which are set):
// selected/unselected colours are a switch's thumb, a check box's fill and a
// radio's fill; for switches the secondary pair holds the track.
class ComponentStyle {
    Q_GADGET
    QML_VALUE_TYPE(componentStyle)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor foreground MEMBER foreground CONSTANT)
    Q_PROPERTY(QColor disabledBackground MEMBER disabledBackground CONSTANT)
    Q_PROPERTY(QColor disabledForeground MEMBER disabledForeground CONSTANT)
    Q_PROPERTY(QColor selectedColor MEMBER selectedColor CONSTANT)
    Q_PROPERTY(QColor unselectedColor MEMBER unselectedColor CONSTANT)
    Q_PROPERTY(QColor selectedSecondary MEMBER selectedSecondary CONSTANT)
    Q_PROPERTY(QColor unselectedSecondary MEMBER unselectedSecondary CONSTANT)
    Q_PROPERTY(QColor focusColor MEMBER focusColor CONSTANT)
    Q_PROPERTY(QColor errorColor MEMBER errorColor CONSTANT)
    Q_PROPERTY(QColor borderColor MEMBER borderColor CONSTANT)
    Q_PROPERTY(double borderWidth MEMBER borderWidth CONSTANT)
    Q_PROPERTY(double focusedBorderWidth MEMBER focusedBorderWidth CONSTANT)
    Q_PROPERTY(double radius MEMBER radius CONSTANT)
    Q_PROPERTY(double elevation MEMBER elevation CONSTANT)
    Q_PROPERTY(QColor shadowColor MEMBER shadowColor CONSTANT)
    Q_PROPERTY(double paddingH MEMBER paddingH CONSTANT)
    Q_PROPERTY(double paddingV MEMBER paddingV CONSTANT)
    Q_PROPERTY(double iconSize MEMBER iconSize CONSTANT)
    Q_PROPERTY(orvane::TextStyle textStyle MEMBER textStyle CONSTANT)
    Q_PROPERTY(orvane::TextStyle secondaryTextStyle MEMBER secondaryTextStyle CONSTANT)

public:
    QColor background = Qt::transparent;
    QColor foreground = Qt::transparent;
    QColor disabledBackground = Qt::transparent;
    QColor disabledForeground = Qt::transparent;
    QColor selectedColor = Qt::transparent;
    QColor unselectedColor = Qt::transparent;
    QColor selectedSecondary = Qt::transparent;
    QColor unselectedSecondary = Qt::transparent;
    QColor focusColor = Qt::transparent;
    QColor errorColor = Qt::transparent;
    QColor borderColor = Qt::transparent;
    double borderWidth = 0;
    double focusedBorderWidth = 0;
    double radius = 0;
    double elevation = 0;
    QColor shadowColor = Qt::transparent;
    double paddingH = 0;
    double paddingV = 0;
    double iconSize = 0;
    TextStyle textStyle;
    TextStyle secondaryTextStyle;

    bool operator==(const ComponentStyle&) const = default;
};

} // namespace orvane
