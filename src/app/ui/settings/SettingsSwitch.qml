import QtQuick
import Orvane

// The rows' switch: the thumb in the accent colour and the track in it at
// 40 % when on. A tap reports the opposite value; the owner sets `checked`.
Item {
    id: root

    property bool checked: false
    property real drawScale: 1

    signal toggled(bool value)

    objectName: "settingsSwitch"
    implicitWidth: 44 * root.drawScale
    implicitHeight: 26 * root.drawScale

    Accessible.role: Accessible.CheckBox
    Accessible.checked: root.checked

    Rectangle {
        id: track
        anchors.centerIn: parent
        width: 44
        height: 26
        scale: root.drawScale
        radius: 13
        color: root.checked ? Theme.withAlpha(Theme.colors.accent, 0.4) : Theme.colors.surfaceVariant
        border.width: root.checked ? 0 : 1
        border.color: Theme.colors.border

        Rectangle {
            width: 20
            height: 20
            radius: 10
            anchors.verticalCenter: parent.verticalCenter
            x: root.checked ? parent.width - width - 3 : 3
            color: root.checked ? Theme.colors.accent : Theme.colors.textTertiary
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }

    // A mouse area, so that a row below does not take the same tap.
    MouseArea {
        anchors.fill: parent
        onClicked: root.toggled(!root.checked)
    }
}
