#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// One text style of the theme: size and letter spacing in logical pixels,
// line height as a multiple of the size (0 keeps the font's own).
class TextStyle {
    Q_GADGET
    QML_VALUE_TYPE(textStyle)
    Q_PROPERTY(double size MEMBER size CONSTANT)
    Q_PROPERTY(int weight MEMBER weight CONSTANT)
    Q_PROPERTY(double letterSpacing MEMBER letterSpacing CONSTANT)
    Q_PROPERTY(double lineHeight MEMBER lineHeight CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(QFont font READ font CONSTANT)

public:
    double size = 14;
    int weight = 400;
    double letterSpacing = 0;
    double lineHeight = 0;
    QColor color;

    QFont font() const;
    TextStyle withColor(const QColor& c) const
    {
        TextStyle copy = *this;
        copy.color = c;
        return copy;
    }

    bool operator==(const TextStyle&) const = default;
};

} // namespace orvane
