import QtQuick
import Orvane

// A single-line outlined field of the block dialogs: the hint in the
// tertiary text colour while empty, the text white on dark themes and black
// on light ones.
Rectangle {
    id: root

    property string hint
    property alias text: input.text
    readonly property alias input: input
    // Where Tab and Shift+Tab go: the dialog's other field.
    property Item nextField: null
    property Item previousField: null

    signal accepted()

    height: 48
    radius: 12
    color: "transparent"
    border.width: input.activeFocus ? 2 : 1
    border.color: input.activeFocus ? Theme.theme.primaryColor : Theme.colors.border

    TextInput {
        id: input

        objectName: root.objectName + "Input"
        x: 14
        width: root.width - 28
        anchors.verticalCenter: parent.verticalCenter
        clip: true
        selectByMouse: true
        font.pixelSize: 15
        color: Theme.theme.isDark ? "white" : "black"
        selectionColor: Qt.alpha(Theme.theme.primaryColor, 0.35)
        KeyNavigation.tab: root.nextField
        KeyNavigation.backtab: root.previousField
        onAccepted: root.accepted()

        Text {
            visible: input.length === 0 && input.preeditText.length === 0
            text: root.hint
            textFormat: Text.PlainText
            font: input.font
            color: Theme.colors.textTertiary
        }
    }
}
