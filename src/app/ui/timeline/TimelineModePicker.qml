import QtQuick
import Orvane

// The four modes: single day, list, days and month.
Rectangle {
    id: root

    required property TimelineController controller
    property bool filled: true

    width: dots.width + 4
    height: dots.height + 4
    radius: 22
    color: root.filled ? Theme.colors.surfaceVariant : "transparent"

    Row {
        id: dots
        x: 2
        y: 2

        TimelineModeDot {
            objectName: "modeTimeline"
            icon: "timeline"
            selected: !root.controller.listView && root.controller.displayMode === 0
            onTapped: root.controller.pickDisplayMode(0)
        }
        TimelineModeDot {
            objectName: "modeList"
            icon: "list"
            selected: root.controller.listView
            onTapped: root.controller.listTap()
        }
        TimelineModeDot {
            objectName: "modeDays"
            icon: "view_week"
            selected: !root.controller.listView && root.controller.displayMode === 1
            onTapped: root.controller.pickDisplayMode(1)
        }
        TimelineModeDot {
            objectName: "modeCalendar"
            icon: "calendar_month"
            selected: !root.controller.listView && root.controller.displayMode === 2
            onTapped: root.controller.pickDisplayMode(2)
        }
    }
}
