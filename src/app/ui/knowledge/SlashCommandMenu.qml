pragma ComponentBehavior: Bound

import QtQuick
import Orvane

// The slash menu: the commands that match what follows the slash, chosen by
// mouse only. It never takes the focus, so the text keeps its caret.
Rectangle {
    id: root

    // Each a map of icon, label, subtitle, textType and insertType.
    property var commands: []

    signal chosen(var command)

    readonly property int maxWidth: 320
    readonly property int maxHeight: 300
    readonly property int rowPadding: 12
    readonly property int tileSize: 32

    objectName: "slashMenu"
    visible: root.commands.length > 0
    width: root.maxWidth
    height: root.visible ? Math.min(root.maxHeight, list.contentHeight + 8) : 0
    radius: 8
    color: Theme.colors.surface
    border.width: 1
    border.color: Theme.colors.border
    clip: true

    // A press on the menu stops here: the editor's tap on its empty area
    // (the menu may hang below the last row) must not see it.
    MouseArea {
        anchors.fill: parent
    }

    ListView {
        id: list

        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        model: root.commands
        boundsBehavior: Flickable.StopAtBounds
        interactive: list.contentHeight > list.height

        delegate: Item {
            id: entry

            required property var modelData
            required property int index

            objectName: "slashCommand_" + entry.index
            width: ListView.view.width
            height: Math.max(root.tileSize, labels.height) + 16

            Rectangle {
                anchors.fill: parent
                color: hover.hovered ? Theme.colors.surfaceVariant : "transparent"
            }

            Rectangle {
                id: tile

                x: root.rowPadding
                anchors.verticalCenter: parent.verticalCenter
                width: root.tileSize
                height: root.tileSize
                radius: 6
                color: Theme.colors.surfaceVariant

                IconGlyph {
                    anchors.centerIn: parent
                    name: entry.modelData.icon
                    size: 18
                    color: Theme.colors.textPrimary
                }
            }

            Column {
                id: labels

                anchors.left: tile.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.rightMargin: root.rowPadding
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    width: parent.width
                    text: entry.modelData.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: Theme.colors.textPrimary
                }

                Text {
                    width: parent.width
                    visible: entry.modelData.subtitle.length > 0
                    text: entry.modelData.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: Qt.alpha(Theme.colors.textSecondary, 0.6)
                }
            }

            HoverHandler {
                id: hover
            }

            // A mouse area, not a tap handler: a handler's tap also reaches
            // the handlers of the rows the menu hangs over (a board's "add
            // card" under an entry took it too).
            MouseArea {
                anchors.fill: parent
                onClicked: root.chosen(entry.modelData)
            }
        }
    }
}
