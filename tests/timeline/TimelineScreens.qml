import QtQuick
import Orvane

// The timeline for screenshots: `days` columns with overlapping blocks, or
// with `view` "list", "cards" or "month" one day of activities in that view.
Rectangle {
    id: root

    property int themeMode: 0
    property int days: 3
    property string view: "days"
    readonly property OrvaneTimelineWidget widget: timelineWidget

    width: root.view === "days" ? 1100 : 420
    height: 760
    color: Theme.theme.scaffoldBackground
    Component.onCompleted: Theme.mode = root.themeMode

    OrvaneTimelineWidget {
        id: timelineWidget
        anchors.fill: parent
        initialDaysCount: root.view === "days" ? root.days : root.view === "month" ? 30 : 1
        forceDaysMode: root.view === "days"
        Component.onCompleted: {
            const list = []
            if (root.view === "days") {
                for (let d = 0; d < root.days; ++d) {
                    list.push({ id: "run" + d, title: "Утренняя пробежка", dayOffset: d, start: "09:00", end: "10:00", type: 0, priority: 1 })
                    list.push({ id: "call" + d, title: "Созвон с командой", dayOffset: d, start: "09:30", end: "10:30", type: 2, status: 1, priority: 2 })
                    list.push({ id: "report" + d, title: "Отчёт за квартал", dayOffset: d, start: "10:00", end: "11:00", type: 1, priority: 3 })
                    list.push({ id: "lunch" + d, title: "Обед", dayOffset: d, start: "12:00", type: 0 })
                }
            } else {
                list.push({ id: "run", title: "Утренняя пробежка", dayOffset: 0, start: "08:00", end: "09:00", type: 0,
                            description: "Пять километров вдоль набережной, потом растяжка" })
                list.push({ id: "report", title: "Отчёт за квартал", dayOffset: 0, start: "09:00", end: "10:00", type: 1 })
                list.push({ id: "call", title: "Созвон с командой", dayOffset: 0, start: "10:30", end: "11:00", type: 2, status: 1 })
                list.push({ id: "lunch", title: "Обед", dayOffset: 0, start: "13:00", type: 0 })
                list.push({ id: "late", title: "Сдать документы", dayOffset: -1, start: "18:00", type: 1 })
                list.push({ id: "plan", title: "Планы на неделю", dayOffset: 4, start: "10:00", type: 1 })
                list.push({ id: "gift", title: "Купить подарок", dayOffset: -9, type: 1 })
                list.push({ id: "book", title: "Прочитать книгу", undated: true, sortOrder: 0, type: 0 })
                list.push({ id: "desk", title: "Разобрать стол", undated: true, sortOrder: 1, type: 1 })
            }
            timelineWidget.controller.setActivitiesFromMaps(list)
        }
    }
}
