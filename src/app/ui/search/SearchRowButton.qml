import QtQuick
import Orvane

// A small round icon button at the end of a search row.
Item {
    id: root

    property string icon

    signal clicked()

    width: 36
    height: 36

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.colors.textPrimary
        opacity: area.pressed ? 0.12 : (area.containsMouse ? 0.06 : 0)
    }

    IconGlyph {
        anchors.centerIn: parent
        name: root.icon
        size: 20
        color: Theme.colors.iconInactive
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
