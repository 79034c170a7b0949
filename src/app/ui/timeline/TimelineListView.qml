import QtQuick
import Orvane

// The list of the start day: the day's activities, the overdue ones and the
// undated ones, which a long press lets the user drag into a new order.
// Only the tiles near the view exist; the first tile of a section carries
// the section's caption. The timeline's header, day bar and day header
// scroll with it as the list's header.
// Not ComponentBehavior: Bound: Qt 6.4 cannot make a list view's header
// and footer items from bound components. Without it the header, footer
// and delegate read the list's ids from the enclosing scope, which the
// linter reports as unqualified; they resolve at run time as intended.
// qmllint disable unqualified
ListView {
    id: root

    required property TimelineDayViewsState viewsState
    required property TimelineController controller
    // Shown above everything else.
    property Component pageHeader: null
    property bool hideDayNavBar: false

    objectName: "timelineListView"
    clip: true
    boundsBehavior: Flickable.DragOverBounds
    interactive: !root.viewsState.dragging
    model: root.viewsState.listRows
    // No current row: it would keep its item alive out of view.
    currentIndex: -1
    transformOrigin: Item.Center
    // Made while the timeline switches to it: its offset is reported once
    // that switch is over (from inside it, the report would switch the
    // timeline again), and from then on as it scrolls.
    property bool made: false
    function report() {
        root.made = true
        root.controller.scrolled(root.contentY - root.originY)
    }
    Timer {
        interval: 0
        running: true
        onTriggered: root.report()
    }
    onContentYChanged: {
        if (root.made)
            root.report()
    }

    header: Column {
        width: root.width

        Loader {
            width: parent.width
            active: root.pageHeader !== null
            sourceComponent: root.pageHeader
        }

        TimelineDayNavBar {
            width: parent.width
            visible: !root.hideDayNavBar && root.controller.displayMode !== 2
            controller: root.controller
            wide: root.controller.hourHeight < 60
        }

        TimelineSingleDayHeader {
            width: parent.width
            progress: root.controller.progress
        }
    }

    delegate: Item {
        id: slot

        required property int index
        required property int kind
        required property string caption
        required property bool first
        required property int indexInSection
        required property string activityId
        required property var row
        readonly property bool undated: slot.kind === 2
        property bool held: false

        objectName: (slot.undated ? "undatedSlot_" : "listRow_") + slot.activityId
        width: root.width
        height: holder.y + holder.height
        z: slot.held ? 1 : 0

        // The drop place is worked out from the rows' heights, also of
        // rows not made.
        function report() {
            root.viewsState.listRows.setRowExtent(slot.index, slot.height, holder.y)
        }
        onHeightChanged: slot.report()
        onIndexChanged: slot.report()
        Component.onCompleted: slot.report()

        Text {
            id: caption

            objectName: slot.first ? "listSection_" + slot.kind : ""
            visible: slot.first
            x: 20
            width: slot.width - 40
            topPadding: slot.index === 0 ? 4 : 20
            bottomPadding: 10
            text: slot.caption
            textFormat: Text.PlainText
            font.pixelSize: 17
            font.weight: Font.Bold
            color: slot.kind === 0 ? Theme.colors.activitiesAccent
                 : slot.kind === 1 ? Theme.colors.error
                 : (Theme.isDark ? "white" : "black")
        }

        // The tile's own place, in which it moves while dragged.
        Item {
            id: holder

            x: 20
            y: slot.first ? caption.height : 0
            width: slot.width - 40
            height: tile.height + 12

            TimelineActivityCard {
                id: tile

                width: holder.width
                height: tile.implicitHeight
                row: slot.row
                day: root.controller.startDay
                opacity: slot.held ? 0.9 : 1.0
                scale: slot.held ? 1.05 : 1.0
                feedback.holdToDrag: slot.undated
                feedback.dragArea.drag.target: slot.held ? tile : null
                feedback.dragArea.drag.axis: Drag.YAxis
                Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.InOutQuad } }
                onTapped: root.viewsState.open(slot.activityId)
                onCompleteTapped: root.viewsState.complete(slot.activityId)
            }
        }

        // A grab taken away mid-drag puts the tile back and lets the list
        // scroll again.
        Connections {
            target: tile.feedback.dragArea
            function onCanceled() {
                if (!slot.held)
                    return
                slot.held = false
                root.viewsState.dragging = false
                tile.y = 0
            }
        }

        Connections {
            target: tile.feedback
            function onLongPressed() {
                if (!slot.undated)
                    return
                slot.held = true
                root.viewsState.dragging = true
            }
            function onDragReleased() {
                if (!slot.held)
                    return
                const to = root.viewsState.listRows.dropTarget(slot.index, tile.y)
                slot.held = false
                root.viewsState.dragging = false
                tile.y = 0
                root.viewsState.moveUndated(slot.indexInSection, to)
            }
        }
    }

    footer: Item {
        width: root.width
        height: (root.viewsState.listEmpty ? empty.height : 0) + 120

        Text {
            id: empty

            objectName: "listEmptyText"
            visible: root.viewsState.listEmpty
            x: 20
            width: root.width - 40
            topPadding: 40
            horizontalAlignment: Text.AlignHCenter
            text: "Нет активностей"
            textFormat: Text.PlainText
            font.pixelSize: 15
            color: Theme.colors.textTertiary
        }
    }
}
