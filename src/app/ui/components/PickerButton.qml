import QtQuick
import Orvane

// A button of the pickers' last row: flat in the primary colour, or filled.
Rectangle {
    id: root

    property string text
    property bool filled: false
    readonly property color primary: Theme.theme.colorScheme.primary

    signal clicked()

    implicitWidth: label.implicitWidth + 2 * Theme.theme.textButton.paddingH
    implicitHeight: PickerStyle.buttonHeight
    radius: Theme.theme.textButton.radius
    color: root.filled ? root.primary : Theme.withAlpha(root.primary, area.pressed ? 0.16 : (area.containsMouse ? 0.08 : 0))

    Text {
        id: label
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: root.text
        color: root.filled ? "white" : root.primary
        font.pixelSize: Theme.theme.labelLarge.size
        font.weight: Font.DemiBold
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
