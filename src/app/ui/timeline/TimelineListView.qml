pragma ComponentBehavior: Bound

import QtQuick
import Orvane

// The list of the start day: the day's activities, the overdue ones and the
// undated ones, which a long press lets the user drag into a new order.
Column {
    id: root

    required property TimelineDayViewsState viewsState
    required property date day

    objectName: "timelineListView"
    x: 20
    width: parent ? parent.width - 40 : 0
    bottomPadding: 120

    // Built only while shown: the timeline opens on its grid, and a hidden
    // list of every activity's tile would be made (and remade on every
    // rebuild) for nothing.
    Repeater {
        model: root.visible ? root.viewsState.sections : []

        delegate: Column {
            id: section

            required property var modelData
            required property int index
            readonly property bool undated: section.modelData.kind === 2

            width: root.width

            Text {
                objectName: "listSection_" + section.modelData.kind
                width: section.width
                topPadding: section.index === 0 ? 4 : 20
                bottomPadding: 10
                text: section.modelData.title
                textFormat: Text.PlainText
                font.pixelSize: 17
                font.weight: Font.Bold
                color: section.modelData.kind === 0 ? Theme.colors.activitiesAccent
                     : section.modelData.kind === 1 ? Theme.colors.error
                     : (Theme.isDark ? "white" : "black")
            }

            Repeater {
                model: section.undated ? [] : section.modelData.rows

                delegate: Item {
                    id: tileSlot
                    required property var modelData
                    width: section.width
                    height: tile.height + 12

                    TimelineActivityCard {
                        id: tile
                        width: tileSlot.width
                        height: tile.implicitHeight
                        row: tileSlot.modelData
                        day: root.day
                        onTapped: root.viewsState.open(tileSlot.modelData.id)
                        onCompleteTapped: root.viewsState.complete(tileSlot.modelData.id)
                    }
                }
            }

            // The undated tiles: each slot keeps its place in the column
            // while its tile is dragged inside it.
            Column {
                id: undatedList
                objectName: "undatedList"
                visible: section.undated
                width: section.width

                Repeater {
                    id: undatedRepeater
                    model: section.undated ? section.modelData.rows : []

                    delegate: Item {
                        id: slot
                        required property var modelData
                        required property int index
                        property bool held: false

                        objectName: "undatedSlot_" + slot.modelData.id
                        width: undatedList.width
                        height: dragged.height + 12
                        z: slot.held ? 1 : 0

                        TimelineActivityCard {
                            id: dragged
                            width: slot.width
                            height: dragged.implicitHeight
                            row: slot.modelData
                            day: root.day
                            opacity: slot.held ? 0.9 : 1.0
                            scale: slot.held ? 1.05 : 1.0
                            feedback.holdToDrag: true
                            feedback.dragArea.drag.target: slot.held ? dragged : null
                            feedback.dragArea.drag.axis: Drag.YAxis
                            Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.InOutQuad } }
                            onTapped: root.viewsState.open(slot.modelData.id)
                            onCompleteTapped: root.viewsState.complete(slot.modelData.id)
                        }

                        // A grab taken away mid-drag puts the tile back and
                        // lets the timeline scroll again.
                        Connections {
                            target: dragged.feedback.dragArea
                            function onCanceled() {
                                if (!slot.held)
                                    return
                                slot.held = false
                                root.viewsState.dragging = false
                                dragged.y = 0
                            }
                        }

                        Connections {
                            target: dragged.feedback
                            function onLongPressed() {
                                slot.held = true
                                root.viewsState.dragging = true
                            }
                            function onDragReleased() {
                                if (!slot.held)
                                    return
                                const centres = []
                                for (let i = 0; i < undatedRepeater.count; ++i) {
                                    const other = undatedRepeater.itemAt(i)
                                    centres.push(other.y + other.height / 2)
                                }
                                const centre = slot.y + dragged.y + slot.height / 2
                                slot.held = false
                                root.viewsState.dragging = false
                                dragged.y = 0
                                root.viewsState.moveUndated(slot.index,
                                                            root.viewsState.dropTarget(centres, slot.index, centre))
                            }
                        }
                    }
                }
            }
        }
    }

    Text {
        objectName: "listEmptyText"
        visible: root.visible && root.viewsState.listEmpty
        width: root.width
        topPadding: 40
        horizontalAlignment: Text.AlignHCenter
        text: "Нет активностей"
        textFormat: Text.PlainText
        font.pixelSize: 15
        color: Theme.colors.textTertiary
    }
}
