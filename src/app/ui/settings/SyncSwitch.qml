import QtQuick
import Orvane

// A switch that shows `checked` as it is given and reports a tap as the
// wish for the other position: its owner decides when it moves.
Item {
    id: root

    property bool checked: false
    readonly property var style: Theme.theme.switchStyle

    signal toggled(bool wanted)

    implicitWidth: 52
    implicitHeight: 32
    opacity: root.enabled ? 1 : 0.4

    Accessible.role: Accessible.CheckBox
    Accessible.checked: root.checked

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.checked ? root.style.selectedSecondary : root.style.unselectedSecondary

        Behavior on color { ColorAnimation { duration: 150 } }
    }

    Rectangle {
        width: root.checked ? 24 : 16
        height: width
        radius: width / 2
        x: root.checked ? root.width - width - 4 : 8
        anchors.verticalCenter: parent.verticalCenter
        color: root.checked ? root.style.selectedColor : root.style.unselectedColor

        Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
        Behavior on width { NumberAnimation { duration: 150 } }
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.enabled
        onClicked: root.toggled(!root.checked)
    }
}
