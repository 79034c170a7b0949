import QtQuick
import Orvane

// Weekday and day number over each column of the hour grid; today's
// number sits in a filled circle.
Item {
    id: root

    // [{date, weekday, dayNumber, isToday}] from the controller.
    required property var days
    // Over the grid's hour labels.
    property real gutter: 40

    implicitHeight: 6 + 14 + 2 + 26 + 6
    height: root.visible ? implicitHeight : 0

    Row {
        x: 20
        y: 6
        width: root.width - 40

        Item { width: root.gutter; height: 1 }

        Repeater {
            model: root.days
            delegate: Column {
                id: dayColumn
                required property var modelData
                width: dayColumn.modelData.columnWidth
                spacing: 2

                Text {
                    width: dayColumn.width
                    horizontalAlignment: Text.AlignHCenter
                    text: dayColumn.modelData.weekday
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.5
                    color: dayColumn.modelData.isToday ? Theme.colors.accentPurple : Theme.colors.textTertiary
                }
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 26
                    height: 26
                    radius: 13
                    color: dayColumn.modelData.isToday ? Theme.colors.accentPurple : "transparent"
                    Text {
                        anchors.centerIn: parent
                        text: dayColumn.modelData.dayNumber
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        color: dayColumn.modelData.isToday || Theme.isDark ? "white" : "black"
                    }
                }
            }
        }
    }
}
