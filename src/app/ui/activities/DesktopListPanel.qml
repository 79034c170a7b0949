import QtQuick
import Orvane

// The list view of the desktop layout for one day: overdue, this day and
// undated activities as table rows under their group captions; the undated
// ones reorder by a long press and a drag. Only the rows in view exist;
// the first row of a group carries the group's caption (the view's own
// sections keep a stale caption on a reused item).
// Not ComponentBehavior: Bound: Qt 6.4 cannot make a list view's header
// and footer items from bound components. Without it the header, footer
// and delegate read the panel's ids from the enclosing scope, which the
// linter reports as unqualified; they resolve at run time as intended.
// qmllint disable unqualified
ListView {
    id: root

    property alias day: panelState.day
    readonly property DesktopListPanelState panelState: panelState
    // The rows' left and right margin in the panel.
    readonly property real inset: 45

    objectName: "desktopListPanel"
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    interactive: !panelState.dragging
    model: panelState.rows
    // No current row: it would keep its item alive out of view.
    currentIndex: -1

    DesktopListPanelState {
        id: panelState

        accentColor: Theme.colors.activitiesAccent
        rowWidth: root.width - 2 * root.inset
        // Hidden behind another mode it builds no rows.
        shown: root.visible
    }

    header: Item {
        width: root.width
        height: heading.height + captions.height

        Row {
            id: heading

            x: root.inset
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
            id: captions

            x: root.inset
            y: heading.height
            width: root.width - 2 * root.inset
            panel: panelState
        }
    }

    delegate: Item {
        id: slot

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
        required property string group
        required property int indexInGroup
        readonly property bool undated: slot.group === "noDate"
        readonly property bool first: slot.indexInGroup === 0
        property bool held: false

        width: root.width
        height: holder.y + 44
        z: slot.held ? 1 : 0

        Text {
            id: caption

            objectName: slot.first ? slot.group + "Caption" : ""
            visible: slot.first
            x: root.inset
            text: slot.group === "thisDay" ? panelState.thisDayCaption : panelState.text(slot.group)
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.Bold
            font.letterSpacing: -0.2
            color: slot.group === "overdue" ? Theme.colors.error : (Theme.isDark ? "white" : "black")
            topPadding: 18
            bottomPadding: 6
        }

        // The row's own place, in which it moves while dragged.
        Item {
            id: holder

            x: root.inset
            y: slot.first ? caption.height : 0
            width: slot.width - 2 * root.inset
            height: 44

            DesktopListRow {
                id: row

                width: holder.width
                panel: panelState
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
                holdToDrag: slot.undated
                opacity: slot.held ? 0.9 : 1.0
                scale: slot.held ? 1.05 : 1.0
                dragArea.drag.target: slot.held ? row : null
                dragArea.drag.axis: Drag.YAxis

                Behavior on scale {
                    NumberAnimation { duration: 150; easing.type: Easing.InOutQuad }
                }

                onLongPressed: {
                    slot.held = true
                    panelState.dragging = true
                }
                onDragReleased: {
                    if (!slot.held)
                        return
                    const from = slot.indexInGroup
                    const place = from + Math.round(row.y / 44)
                    const to = Math.max(0, Math.min(panelState.noDate.count, place > from ? place + 1 : place))
                    slot.held = false
                    panelState.dragging = false
                    row.y = 0
                    panelState.moveUndated(from, to)
                }
            }
        }
    }

    footer: Item {
        width: root.width
        height: (panelState.empty ? empty.height : 0) + 120

        Text {
            id: empty

            objectName: "emptyText"
            visible: panelState.empty
            x: root.inset
            width: root.width - 2 * root.inset
            topPadding: 40
            horizontalAlignment: Text.AlignHCenter
            text: panelState.text("empty")
            textFormat: Text.PlainText
            font.pixelSize: 15
            color: Theme.colors.textTertiary
        }
    }
}
