import QtQuick

// The marquee: the rectangle spanned by two points, filled, with a 2-pixel
// border.
Rectangle {
    property point start
    property point end
    property color fillColor
    property color borderColor

    x: Math.min(start.x, end.x)
    y: Math.min(start.y, end.y)
    width: Math.abs(end.x - start.x)
    height: Math.abs(end.y - start.y)
    color: fillColor
    border.width: 2
    border.color: borderColor
}
