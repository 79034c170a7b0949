pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// The nine kinds of block the editor can insert at the end; a tap closes
// the sheet with the row's kind, any other close picks nothing.
Rectangle {
    id: root

    property OverlayEntry entry

    objectName: "editorCommandsSheet"
    implicitHeight: rule.y + 1 + list.height
    color: Theme.colors.surfaceElevated
    radius: 20

    // Only the top corners are round: a square strip covers the bottom ones.
    Rectangle {
        id: topLeftRadiusHack

        anchors.bottom: parent.bottom
        width: parent.width
        height: 20
        color: root.color
    }

    readonly property color labelColor: Theme.isDark ? "white" : Qt.rgba(0, 0, 0, 0.87)

    // A tap on the sheet is not a tap on the barrier.
    MouseArea {
        anchors.fill: parent
    }

    Row {
        id: header

        x: 16
        y: 16
        height: 52 - 16
        spacing: 12

        IconGlyph {
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: 20
            color: Theme.colors.iconInactive
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Выберите блок для вставки"
            textFormat: Text.PlainText
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: root.labelColor
        }
    }

    Rectangle {
        id: rule

        y: header.y + header.height + 16
        width: parent.width
        height: 1
        color: Theme.colors.border
    }

    ListView {
        id: list

        objectName: "commandsList"
        y: rule.y + 1
        width: parent.width
        height: Math.min(list.contentHeight, 400)
        topMargin: 8
        bottomMargin: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: EditorCommands.commands

        delegate: InstantPressedFeedback {
            id: commandRow

            required property var modelData
            required property int index

            objectName: "commandRow" + commandRow.index
            width: list.width
            height: 60
            onTapped: root.entry.close(commandRow.modelData.type)

            Rectangle {
                id: square

                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                radius: 8
                color: Theme.colors.surfaceVariant

                IconGlyph {
                    anchors.centerIn: parent
                    name: commandRow.modelData.glyph
                    size: 20
                    color: Theme.colors.iconInactive
                }
            }

            Column {
                anchors.left: square.right
                anchors.leftMargin: 16
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    text: commandRow.modelData.label
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    font.weight: Font.Medium
                    color: root.labelColor
                }

                Text {
                    text: commandRow.modelData.subtitle
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: Theme.colors.iconInactive
                }
            }
        }
    }
}
