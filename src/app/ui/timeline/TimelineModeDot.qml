import QtQuick
import Orvane

// One dot of the mode picker.
Rectangle {
    id: root

    property string icon
    property bool selected: false

    signal tapped()

    width: 32
    height: 32
    radius: 16
    color: root.selected ? Theme.colors.activitiesAccent : "transparent"
    Behavior on color { ColorAnimation { duration: 200 } }

    IconGlyph {
        anchors.centerIn: parent
        name: root.icon
        size: 16
        color: root.selected ? "white" : Theme.colors.textSecondary
        Behavior on color { ColorAnimation { duration: 200 } }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
