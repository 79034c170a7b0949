import QtQuick
import Orvane

// A round icon button of the date picker's month row; faded and inert when
// there is nothing in its direction.
Rectangle {
    id: root

    property string icon

    signal clicked()

    width: PickerStyle.buttonHeight
    height: PickerStyle.buttonHeight
    radius: width / 2
    color: Theme.withAlpha(Theme.colors.textPrimary, area.pressed ? 0.12 : (area.containsMouse ? 0.06 : 0))
    opacity: root.enabled ? 1 : 0.35

    IconGlyph {
        anchors.centerIn: parent
        name: root.icon
        size: 24
        color: Theme.colors.textPrimary
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
