import QtQuick
import Orvane

// A round 36-pixel icon button.
Rectangle {
    id: root

    property string icon
    property real iconSize: 18

    signal tapped()

    width: 36
    height: 36
    radius: 18
    color: Theme.colors.surfaceVariant

    IconGlyph {
        anchors.centerIn: parent
        name: root.icon
        size: root.iconSize
        color: Theme.colors.textSecondary
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
