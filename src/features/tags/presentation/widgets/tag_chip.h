/*
 * Holds a tag chip's sizes as constants and works out its colours without keeping any state. C++
 * callers get the whole set from colorsFor, while QML asks the TagChipStyle singleton for one
 * colour at a time, each call building the full set and returning one member.
 */
#pragma once

#include "features/tags/domain/entities/tag.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The colours of a tag's small label, from the tag's colour C.
class TagChip : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TagChipStyle)
    QML_SINGLETON

public:
    static constexpr double kRadius = 6;
    static constexpr double kPaddingH = 7;
    static constexpr double kPaddingV = 3;
    static constexpr double kDotSize = 6;
    static constexpr int kChangeMs = 150;

    struct Colors {
        QColor fill;
        QColor text;
        QColor border;
        QColor dot;
    };

    using QObject::QObject;

    static Colors colorsFor(const QColor& tagColor, bool dark);
    static Colors colorsFor(const Tag& tag, bool dark);
    static QColor tagColor(const Tag& tag);

    Q_INVOKABLE static QColor fill(const QColor& tagColor, bool dark) { return colorsFor(tagColor, dark).fill; }
    Q_INVOKABLE static QColor text(const QColor& tagColor, bool dark) { return colorsFor(tagColor, dark).text; }
    // The flag passed for dark makes no difference, since the border's opacity is 0.25 either way.
    Q_INVOKABLE static QColor border(const QColor& tagColor) { return colorsFor(tagColor, false).border; }
};

} // namespace orvane
