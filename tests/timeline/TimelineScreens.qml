import QtQuick
import Orvane

// A timeline of `days` days with overlapping blocks, for screenshots.
Rectangle {
    id: root

    property int themeMode: 0
    property int days: 3
    readonly property OrvaneTimelineWidget widget: timelineWidget

    width: 1100
    height: 760
    color: Theme.theme.scaffoldBackground
    Component.onCompleted: Theme.mode = root.themeMode

    OrvaneTimelineWidget {
        id: timelineWidget
        anchors.fill: parent
        initialDaysCount: root.days
        forceDaysMode: true
        Component.onCompleted: {
            const list = []
            for (let d = 0; d < root.days; ++d) {
                list.push({ id: "run" + d, title: "Утренняя пробежка", dayOffset: d, start: "09:00", end: "10:00", type: 0, priority: 1 })
                list.push({ id: "call" + d, title: "Созвон с командой", dayOffset: d, start: "09:30", end: "10:30", type: 2, status: 1, priority: 2 })
                list.push({ id: "report" + d, title: "Отчёт за квартал", dayOffset: d, start: "10:00", end: "11:00", type: 1, priority: 3 })
                list.push({ id: "lunch" + d, title: "Обед", dayOffset: d, start: "12:00", type: 0 })
            }
            timelineWidget.controller.setActivitiesFromMaps(list)
        }
    }
}
