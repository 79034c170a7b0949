pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// "Запланированные уведомления": one line per pending reminder, or a note
// that there are none; "Закрыть" closes it.
Rectangle {
    id: root

    property OverlayEntry entry
    property var lines: []
    readonly property real areaHeight: root.Window.height

    objectName: "pendingDialog"
    width: Math.min(420, root.Window.width - 48)
    height: column.height + 48
    radius: 24
    color: Theme.theme.scaffoldBackground
    border.width: 1
    border.color: Theme.colors.border

    MouseArea {
        anchors.fill: parent
    }

    Column {
        id: column
        x: 24
        y: 24
        width: root.width - 48
        spacing: 12

        Text {
            width: parent.width
            text: "Запланированные уведомления"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: Theme.colors.textPrimary
        }

        Text {
            objectName: "pendingEmpty"
            visible: root.lines.length === 0
            width: parent.width
            text: "Нет запланированных уведомлений"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: Theme.colors.textSecondary
        }

        // Only as tall as its rows, within the window.
        ListView {
            id: list
            objectName: "pendingList"
            visible: root.lines.length > 0
            width: parent.width
            height: Math.min(contentHeight, Math.max(80, root.areaHeight - 220))
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.lines

            delegate: Text {
                required property string modelData
                width: list.width
                topPadding: 4
                bottomPadding: 4
                text: modelData
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Theme.colors.textPrimary
            }
        }

        Item {
            width: parent.width
            height: 38

            Rectangle {
                objectName: "pendingClose"
                anchors.right: parent.right
                width: closeLabel.implicitWidth + 28
                height: 38
                radius: 19
                color: closeArea.pressed ? Theme.colors.border : "transparent"

                Text {
                    id: closeLabel
                    anchors.centerIn: parent
                    text: "Закрыть"
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: Theme.colors.accent
                }
                MouseArea {
                    id: closeArea
                    anchors.fill: parent
                    onClicked: root.entry.close()
                }
            }
        }
    }
}
