import QtQuick
import Orvane

// The square badge at the start of a search row: the icon on its accent.
Rectangle {
    id: root

    property color accent
    property string icon

    width: 40
    height: 40
    radius: 10
    color: Theme.withAlpha(root.accent, 0.14)

    IconGlyph {
        anchors.centerIn: parent
        name: root.icon
        size: 22
        color: root.accent
    }
}
