import QtQuick
import Orvane

// The list view of the desktop layout for one day: overdue, this day and
// undated activities as table rows; the undated ones reorder by a long
// press and a drag.
Flickable {
    id: root

    property alias day: panelState.day
    readonly property DesktopListPanelState panelState: panelState

    objectName: "desktopListPanel"
    clip: true
    contentWidth: width
    contentHeight: column.height + 120
    boundsBehavior: Flickable.StopAtBounds
    interactive: !panelState.dragging

    DesktopListPanelState {
        id: panelState

        accentColor: Theme.colors.activitiesAccent
        rowWidth: column.width
    }

    component GroupCaption: Text {
        textFormat: Text.PlainText
        font.pixelSize: 14
        font.weight: Font.Bold
        font.letterSpacing: -0.2
        color: Theme.isDark ? "white" : "black"
        topPadding: 18
        bottomPadding: 6
    }

    Column {
        id: column

        x: 45
        width: root.width - 90

        Row {
            spacing: 10
            height: 40

            Text {
                objectName: "panelHeading"
                anchors.bottom: parent.bottom
                text: panelState.heading
                textFormat: Text.PlainText
                font.pixelSize: 26
                font.weight: Font.ExtraBold
                color: Theme.isDark ? "white" : "black"
            }

            Text {
                anchors.bottom: parent.bottom
                bottomPadding: 4
                text: panelState.subheading
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Theme.colors.textSecondary
            }
        }

        DesktopListHeaderRow {
            width: column.width
            panel: panelState
        }

        GroupCaption {
            objectName: "overdueCaption"
            visible: panelState.overdue.count > 0
            text: panelState.text("overdue")
            color: Theme.colors.error
        }

        Repeater {
            model: panelState.overdue

            delegate: DesktopListRow {
                width: parent ? parent.width : 0
            }
        }

        GroupCaption {
            objectName: "thisDayCaption"
            visible: panelState.thisDay.count > 0
            text: panelState.thisDayCaption
        }

        Repeater {
            model: panelState.thisDay

            delegate: DesktopListRow {
                width: parent ? parent.width : 0
            }
        }

        GroupCaption {
            objectName: "noDateCaption"
            visible: panelState.noDate.count > 0
            text: panelState.text("noDate")
        }

        Item {
            id: undated

            objectName: "undatedRows"
            width: column.width
            height: panelState.noDate.count * 44

            Repeater {
                model: panelState.noDate

                delegate: Item {
                    id: slot

                    required property int index
                    required property string activityId
                    required property string title
                    required property string timeText
                    required property color customColor
                    required property string typeColorRole
                    required property string iconName
                    required property bool hasIconName
                    required property bool done
                    required property bool inProgress
                    required property string tagsText
                    required property string knowledgeText
                    required property DesktopListPanelState panel
                    property bool held: false

                    y: slot.index * 44
                    width: parent ? parent.width : 0
                    height: 44
                    z: slot.held ? 1 : 0

                    DesktopListRow {
                        id: row

                        width: slot.width
                        panel: slot.panel
                        activityId: slot.activityId
                        title: slot.title
                        timeText: slot.timeText
                        customColor: slot.customColor
                        typeColorRole: slot.typeColorRole
                        iconName: slot.iconName
                        hasIconName: slot.hasIconName
                        done: slot.done
                        inProgress: slot.inProgress
                        tagsText: slot.tagsText
                        knowledgeText: slot.knowledgeText
                        holdToDrag: true
                        opacity: slot.held ? 0.9 : 1.0
                        scale: slot.held ? 1.05 : 1.0
                        dragArea.drag.target: slot.held ? row : null
                        dragArea.drag.axis: Drag.YAxis

                        Behavior on scale {
                            NumberAnimation { duration: 150; easing.type: Easing.InOutQuad }
                        }

                        onLongPressed: {
                            slot.held = true
                            slot.panel.dragging = true
                        }
                        onDragReleased: {
                            if (!slot.held)
                                return
                            const place = Math.round((slot.y + row.y) / 44)
                            const to = Math.max(0, Math.min(slot.panel.noDate.count, place > slot.index ? place + 1 : place))
                            slot.held = false
                            slot.panel.dragging = false
                            row.y = 0
                            slot.panel.moveUndated(slot.index, to)
                        }
                    }
                }
            }
        }

        Text {
            objectName: "emptyText"
            visible: panelState.empty
            width: column.width
            topPadding: 40
            horizontalAlignment: Text.AlignHCenter
            text: panelState.text("empty")
            textFormat: Text.PlainText
            font.pixelSize: 15
            color: Theme.colors.textTertiary
        }
    }
}
