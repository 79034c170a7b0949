pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// A modal question: a title, a text and a row of buttons; the entry closes
// with the index of the button pressed.
Rectangle {
    id: root

    property OverlayEntry entry
    property string title
    property string content
    property var buttons: []
    // The button drawn in the error colour; -1 for none.
    property int errorColouredButton: -1

    objectName: "questionDialog"
    // Within the window also when it is narrowed while the question shows.
    width: ResponsiveUtils.dialogWidth(420, root.Window.width, 24)
    height: column.implicitHeight + 48
    radius: 24
    color: Theme.theme.scaffoldBackground
    border.width: 1
    border.color: Theme.colors.border

    // A tap on the panel is not a tap on the barrier.
    MouseArea {
        anchors.fill: parent
    }

    Column {
        id: column

        anchors.fill: parent
        anchors.margins: 24
        spacing: 12

        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: root.title
            wrapMode: Text.WordWrap
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: Theme.colors.textPrimary
        }

        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: root.content
            wrapMode: Text.WordWrap
            font.pixelSize: 14
            color: Theme.colors.textSecondary
        }

        // One line, right-aligned, in the order given; the buttons' padding
        // gives way before the line would break.
        Flow {
            id: buttonRow

            readonly property var labelWidths: root.buttons.map(label => Math.ceil(labelMetrics.advanceWidth(label)))
            readonly property real buttonPadding: DialogButtonRow.paddingFor(buttonRow.labelWidths, buttonRow.width)

            objectName: "questionButtons"
            width: parent.width
            layoutDirection: Qt.RightToLeft
            spacing: DialogButtonRow.spacing

            FontMetrics {
                id: labelMetrics

                font.pixelSize: 14
                font.weight: Font.Medium
            }

            Repeater {
                // Right to left, so the first button ends up leftmost.
                model: root.buttons.length

                delegate: Rectangle {
                    id: button

                    required property int index
                    readonly property int buttonIndex: root.buttons.length - 1 - button.index

                    objectName: "questionButton" + button.buttonIndex
                    width: (buttonRow.labelWidths[button.buttonIndex] ?? label.implicitWidth) + buttonRow.buttonPadding
                    height: 38
                    radius: 19
                    color: area.pressed ? Theme.colors.border : "transparent"

                    Text {
                        id: label

                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: root.buttons[button.buttonIndex]
                        font.pixelSize: 14
                        font.weight: Font.Medium
                        color: button.buttonIndex === root.errorColouredButton ? Theme.colors.error
                                                                               : Theme.colors.accent
                    }

                    MouseArea {
                        id: area

                        anchors.fill: parent
                        onClicked: root.entry.close(button.buttonIndex)
                    }
                }
            }
        }
    }
}
