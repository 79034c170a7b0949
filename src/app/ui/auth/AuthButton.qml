import QtQuick
import Orvane

// The forms' buttons: filled (the submit), outlined (going on as a guest)
// and text (the links between the two forms), in the theme's button looks.
// The filled one shows a spinner instead of its label while `busy`.
Item {
    id: root

    enum Kind { Filled, Outlined, Text }

    property int kind: AuthButton.Filled
    property string text
    property bool busy: false

    signal clicked()

    readonly property var look: root.kind === AuthButton.Filled ? Theme.theme.elevatedButton
        : root.kind === AuthButton.Outlined ? Theme.theme.outlinedButton : Theme.theme.textButton
    readonly property color labelColor: !root.enabled && root.kind === AuthButton.Filled
        ? root.look.disabledForeground : root.look.foreground

    // A text button sits in a line of text: it keeps less room around its label.
    implicitWidth: label.implicitWidth + 2 * (root.kind === AuthButton.Text ? 8 : root.look.paddingH)
    implicitHeight: root.kind === AuthButton.Text ? 40 : 52
    activeFocusOnTab: true
    opacity: root.enabled || root.kind === AuthButton.Filled ? 1 : 0.5

    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Keys.onSpacePressed: root.clicked()

    InstantPressedFeedback {
        anchors.fill: parent
        radius: root.look.radius
        interactive: root.enabled
        onTapped: root.clicked()

        Rectangle {
            width: root.width
            height: root.height
            radius: root.look.radius
            color: root.kind !== AuthButton.Filled ? "transparent"
                : root.enabled ? root.look.background : root.look.disabledBackground
            border.width: root.kind === AuthButton.Outlined ? root.look.borderWidth
                : root.activeFocus ? 2 : 0
            border.color: root.activeFocus ? Theme.theme.colorScheme.primary : root.look.borderColor

            Text {
                textFormat: Text.PlainText
                id: label
                objectName: root.objectName + "Label"
                anchors.centerIn: parent
                visible: !root.busy
                text: root.text
                color: root.labelColor
                font: root.look.textStyle.font
            }

            AuthSpinner {
                objectName: root.objectName + "Spinner"
                anchors.centerIn: parent
                visible: root.busy
                color: root.labelColor
            }
        }
    }
}
