pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// One day of the strip: its header, its hour labels on the time axis and its
// separators over the rows area.
Item {
    id: root

    required property var day
    property real rowsTop
    property real rowsHeight

    x: root.day.x
    width: HorizontalTimelineStyle.dayWidth
    height: root.rowsTop + root.rowsHeight

    Text {
        objectName: "day_header_" + root.day.offset
        x: 8
        height: HorizontalTimelineStyle.headerHeight
        verticalAlignment: Text.AlignVCenter
        text: root.day.label
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: root.day.isToday ? Font.Bold : Font.DemiBold
        color: root.day.isToday ? Theme.colors.activitiesAccent : Theme.colors.textSecondary
    }

    Repeater {
        model: HorizontalTimelineStyle.hourLabels

        Text {
            required property int index
            required property string modelData

            x: index * HorizontalTimelineStyle.hourWidth + 8
            y: HorizontalTimelineStyle.axisTop + 12
            width: HorizontalTimelineStyle.hourWidth
            text: modelData
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: index % 3 === 0 ? Font.DemiBold : Font.Normal
            color: index % 3 === 0 ? Theme.colors.textSecondary : Theme.colors.textTertiary
        }
    }

    Rectangle {
        y: root.rowsTop
        width: 2
        height: root.rowsHeight
        color: Qt.alpha(Theme.colors.border, 0.4)
    }

    Repeater {
        model: 23

        Rectangle {
            required property int index

            x: (index + 1) * HorizontalTimelineStyle.hourWidth
            y: root.rowsTop
            width: 1
            height: root.rowsHeight
            color: Qt.alpha(Theme.colors.border, 0.3)
        }
    }
}
