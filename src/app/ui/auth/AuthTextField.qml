import QtQuick
import Orvane

// An outlined form field: a leading icon, the label (inside the border
// while the field is empty and unfocused, on the border otherwise), the hint
// while it is focused and empty, an optional show/hide button for a
// password, and the check's message under it. Everything it shows is plain
// text. `editable` false locks the text; the show/hide button stays usable.
Item {
    id: root

    property string label
    property string hint
    property string leadingIcon
    property string text
    property string errorText
    // A password field: its text is hidden while `hidden`, and it has the
    // show/hide button.
    property bool secret: false
    property bool hidden: true
    property bool editable: true
    property int inputMethodHints: Qt.ImhNone
    readonly property alias input: input

    signal edited(string text)
    signal accepted()
    signal toggleHidden()

    readonly property var look: Theme.theme.inputField
    // A locked field dims all but its show/hide button, which stays usable.
    readonly property real lockedOpacity: root.editable ? 1 : 0.6
    readonly property bool floated: input.activeFocus || input.text.length > 0 || input.preeditText.length > 0
    readonly property color accent: root.errorText.length > 0 ? root.look.errorColor
        : input.activeFocus ? root.look.focusColor : root.look.borderColor

    implicitHeight: box.height + (error.visible ? error.implicitHeight + 6 : 0)
    implicitWidth: 280

    Rectangle {
        id: box
        width: root.width
        height: 56
        radius: root.look.radius
        color: "transparent"
        border.width: input.activeFocus || root.errorText.length > 0 ? root.look.focusedBorderWidth : root.look.borderWidth
        border.color: root.accent

        IconGlyph {
            id: leading
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            name: root.leadingIcon
            opacity: root.lockedOpacity
            size: 22
            color: root.errorText.length > 0 ? root.look.errorColor : Theme.colors.textTertiary
        }

        TextInput {
            id: input
            objectName: root.objectName + "Input"
            anchors.left: leading.right
            anchors.leftMargin: 12
            anchors.right: toggle.visible ? toggle.left : parent.right
            anchors.rightMargin: toggle.visible ? 0 : root.look.paddingH
            anchors.verticalCenter: parent.verticalCenter
            clip: true
            text: root.text
            readOnly: !root.editable
            opacity: root.lockedOpacity
            activeFocusOnTab: true
            echoMode: root.secret && root.hidden ? TextInput.Password : TextInput.Normal
            inputMethodHints: root.inputMethodHints
            color: root.look.foreground
            selectionColor: Theme.withAlpha(root.look.focusColor, 0.3)
            selectedTextColor: root.look.foreground
            font: Theme.theme.bodyLarge.font
            selectByMouse: true
            onTextEdited: root.edited(input.text)
            onAccepted: root.accepted()

            Text {
                objectName: root.objectName + "Hint"
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                visible: input.activeFocus && input.text.length === 0 && input.preeditText.length === 0
                text: root.hint
                textFormat: Text.PlainText
                color: root.look.secondaryTextStyle.color
                font: input.font
                elide: Text.ElideRight
            }
        }

        // The label, on the border once the field is focused or filled; its
        // backing hides the border line behind it.
        Rectangle {
            x: root.floated ? 12 : input.x - 4
            y: root.floated ? -height / 2 : (box.height - height) / 2
            width: labelText.implicitWidth + 8
            opacity: root.lockedOpacity
            height: labelText.implicitHeight
            color: root.floated ? Theme.theme.scaffoldBackground : "transparent"

            Text {
                id: labelText
                objectName: root.objectName + "Label"
                x: 4
                text: root.label
                textFormat: Text.PlainText
                color: root.errorText.length > 0 ? root.look.errorColor
                    : input.activeFocus ? root.look.focusColor : root.look.textStyle.color
                font.pixelSize: root.floated ? 12 : Theme.theme.bodyLarge.size
                font.weight: Theme.theme.bodyLarge.weight
            }
        }

        Item {
            id: toggle
            objectName: root.objectName + "Toggle"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            visible: root.secret

            IconGlyph {
                anchors.centerIn: parent
                name: root.hidden ? "visibility" : "visibility_off"
                size: 22
                color: Theme.colors.textTertiary
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.toggleHidden()
            }
        }
    }

    Text {
        id: error
        objectName: root.objectName + "Error"
        anchors.top: box.bottom
        anchors.topMargin: 6
        x: 16
        width: root.width - 32
        visible: root.errorText.length > 0
        text: root.errorText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: root.look.errorColor
        font: Theme.theme.bodySmall.font
    }
}
