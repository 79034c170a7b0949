import QtQuick
import Orvane

// A tag's round badge: a ring in its colour over a pale fill, with a dot in
// the middle.
Rectangle {
    id: root

    property color tagColor
    property real dotSize: 16

    radius: width / 2
    color: Theme.withAlpha(root.tagColor, TagsPageStyle.badgeFillAlpha)
    border.width: TagsPageStyle.badgeBorder
    border.color: root.tagColor

    Rectangle {
        anchors.centerIn: parent
        width: root.dotSize
        height: root.dotSize
        radius: root.dotSize / 2
        color: root.tagColor
    }
}
