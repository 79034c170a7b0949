pragma ComponentBehavior: Bound

import QtQuick
import Orvane

// The month calendar: months in a list that runs both ways from the current
// month, each a title and a Monday-first grid of days; a tap opens a day.
Item {
    id: root

    required property TimelineController controller
    readonly property real cellSize: root.width / 7
    readonly property ListView list: months

    // Where a floating control over the view ends, in the view's own
    // coordinates: the opening month's days start below it.
    property real clearOf: 0

    objectName: "timelineMonthView"

    component MonthTitle: Text {
        objectName: "monthTitle"
        x: 16
        topPadding: 20
        bottomPadding: 8
        textFormat: Text.PlainText
        font.pixelSize: 17
        font.weight: Font.Bold
        color: Theme.isDark ? "white" : "black"
    }

    // A title as the months have, measured for the list's top.
    MonthTitle {
        id: titleProbe
        objectName: "monthTitleProbe"
        visible: false
        text: "Январь"
    }

    TimelineMonthModel {
        id: monthModel
        controller: root.controller
    }

    ListView {
        id: months
        objectName: "monthList"
        anchors.fill: parent
        anchors.topMargin: Math.max(35, root.clearOf - titleProbe.height)
        clip: true
        model: monthModel
        boundsBehavior: Flickable.DragAndOvershootBounds
        cacheBuffer: 400
        Component.onCompleted: months.positionViewAtIndex(monthModel.centerRow, ListView.Beginning)

        delegate: Column {
            id: block

            required property int index
            required property string title
            required property int gridRows
            required property var cells

            objectName: "monthBlock_" + block.index
            width: months.width

            MonthTitle {
                text: block.title
            }

            Grid {
                x: 8
                columns: 7
                width: block.width - 16
                height: block.gridRows * root.cellSize

                Repeater {
                    model: block.cells

                    delegate: Item {
                        id: cell
                        required property var modelData
                        required property int index
                        readonly property real side: (block.width - 16) / 7

                        objectName: cell.modelData.day > 0 ? "monthDay_" + cell.modelData.day : "monthEmpty"
                        width: cell.side
                        height: cell.side

                        Rectangle {
                            visible: cell.modelData.day > 0
                            anchors.fill: parent
                            anchors.margins: 2.5
                            radius: 10
                            color: cell.modelData.today ? Qt.alpha(Theme.colors.activitiesAccent, 0.15)
                                 : Theme.isDark ? Qt.rgba(1, 1, 1, 0.04) : Qt.rgba(0, 0, 0, 0.03)

                            Column {
                                anchors.centerIn: parent
                                spacing: 4

                                Rectangle {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: 28
                                    height: 28
                                    radius: 14
                                    color: cell.modelData.today ? Theme.colors.activitiesAccent : "transparent"
                                    Text {
                                        anchors.centerIn: parent
                                        text: cell.modelData.day
                                        textFormat: Text.PlainText
                                        font.pixelSize: 13
                                        font.weight: cell.modelData.today ? Font.Bold : Font.Medium
                                        color: cell.modelData.today ? "white"
                                             : cell.modelData.weekend ? Qt.alpha(Theme.colors.error, 0.85)
                                             : Theme.colors.textPrimary
                                    }
                                }
                                Rectangle {
                                    objectName: "dayDot"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: 4
                                    height: 4
                                    radius: 2
                                    opacity: cell.modelData.dot ? 1 : 0
                                    color: cell.modelData.today ? Qt.rgba(1, 1, 1, 0.8) : Theme.colors.activitiesAccent
                                }
                            }

                            MouseArea {
                                anchors.fill: parent
                                onClicked: monthModel.pick(cell.modelData.date)
                            }
                        }
                    }
                }
            }
        }
    }

    // The weekday names pinned over the months.
    Rectangle {
        objectName: "weekdayRow"
        width: root.width
        height: 35
        color: Theme.theme.scaffoldBackground

        Row {
            x: 8
            width: root.width - 16
            height: parent.height - 1
            Repeater {
                model: ["Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"]
                delegate: Text {
                    required property string modelData
                    required property int index
                    width: (root.width - 16) / 7
                    height: parent.height
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: modelData
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: index >= 5 ? Theme.colors.error : Theme.colors.textSecondary
                }
            }
        }
        Rectangle {
            y: parent.height - 1
            width: parent.width
            height: 0.5
            color: Theme.colors.border
        }
    }
}
