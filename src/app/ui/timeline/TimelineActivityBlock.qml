import QtQuick
import Orvane

// One activity in the hour grid: the accent-coloured box with its colour
// bar, priority dot, title and time, dimmed when done, wrapped in the
// moving in-progress border. A tap opens it, a long press moves it and the
// strip along its bottom resizes it; the editor decides what each does.
AnimatedBorderCard {
    id: root

    required property var block
    property TimelineEditor editor: null
    readonly property bool compact: root.block.compact
    readonly property real cornerRadius: 10
    readonly property bool moving: root.editor !== null && root.editor.moving
                                   && root.editor.movingId === root.block.id
                                   && root.editor.movingDayIndex === root.block.dayIndex
    readonly property bool resizing: root.editor !== null && root.editor.resizing
                                     && root.editor.resizingId === root.block.id
                                     && root.editor.resizingDayIndex === root.block.dayIndex

    objectName: "activityBlock_" + root.block.id
    x: root.block.x + (root.moving ? root.editor.moveOffsetX : 0)
    y: root.moving ? root.editor.moveTop : root.block.y
    z: root.moving || root.resizing ? 2 : 0
    width: root.block.width
    height: root.resizing ? root.editor.resizeHeight : root.block.height
    opacity: root.moving || root.resizing ? 0.88 : root.block.opacity
    borderRadius: root.cornerRadius
    isActive: root.block.inProgress && !root.moving
    style: root.block.borderStyle
    Behavior on opacity { NumberAnimation { duration: 200 } }

    // A rebuild of the grid replaces every block, and the pointer grab goes
    // with the old one: the gesture ends there instead of hanging on.
    Component.onDestruction: {
        if (root.moving) {
            root.editor.cancelMove()
        } else if (root.resizing) {
            root.editor.cancelResize()
        }
    }

    // Scene coordinates stay put while the block itself moves under the
    // pointer.
    function scenePoint(item, x, y) {
        return item.mapToItem(null, x, y)
    }

    // The lifted block's shadow.
    Rectangle {
        visible: root.moving
        x: -2
        y: 4 - 2
        width: root.width + 4
        height: root.height + 4
        radius: root.cornerRadius + 2
        color: Qt.alpha(root.block.color, 0.35)
        opacity: 0.6
    }

    InstantPressedFeedback {
        id: feedback

        width: root.width
        height: root.height
        radius: root.cornerRadius
        holdToDrag: root.editor !== null
        onTapped: {
            if (root.editor !== null) {
                root.editor.tapBlock(root.block.id, root.block.dayIndex)
            }
        }
        onLongPressed: {
            const area = feedback.dragArea
            const p = root.scenePoint(area, area.mouseX, area.mouseY)
            area.preventStealing = true
            root.editor.startMove(root.block.id, root.block.dayIndex, p.x, p.y)
        }
        onDragReleased: {
            feedback.dragArea.preventStealing = false
            if (root.moving) {
                root.editor.endMove()
            }
        }

        Connections {
            target: feedback.dragArea
            function onPositionChanged(mouse) {
                if (root.moving) {
                    const p = root.scenePoint(feedback.dragArea, mouse.x, mouse.y)
                    root.editor.moveTo(p.x, p.y)
                }
            }
            function onCanceled() {
                feedback.dragArea.preventStealing = false
                if (root.moving) {
                    root.editor.cancelMove()
                }
            }
        }

        Rectangle {
            width: root.width
            height: root.height
            radius: root.cornerRadius
            color: Qt.alpha(root.block.color, 0.4)
            clip: true

            Rectangle {
                x: 4
                y: 5
                width: 3
                height: Math.max(0, parent.height - 10)
                radius: 2
                color: root.block.color
            }

            Rectangle {
                visible: !root.compact
                x: parent.width - 6 - width
                y: 12
                width: 7
                height: 7
                radius: 3.5
                color: root.block.priorityColor
            }

            Row {
                id: line
                // Too narrow for the whole time beside a few letters of the
                // title: the title takes the line and the time goes under it.
                readonly property bool stacked: line.width < time.implicitWidth + 4 + 3 * title.font.pixelSize
                x: root.compact ? 13 : 14
                y: root.compact ? 5 : 7
                // The compact block has no priority dot to keep clear at its right.
                width: Math.max(0, parent.width - x - (root.compact ? 6 : 20))
                spacing: 4

                Text {
                    id: title
                    objectName: "blockTitle"
                    visible: width > 0 // a text of no width is drawn whole
                    width: line.stacked ? line.width
                                        : Math.max(0, Math.min(implicitWidth, parent.width - time.implicitWidth - 4))
                    text: root.block.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: root.block.done ? Qt.alpha("white", 0.5) : "white"
                    font.pixelSize: root.compact ? 10 : 12
                    font.weight: Font.Bold
                    font.letterSpacing: -0.3
                    font.strikeout: root.block.done
                }
                Text {
                    id: time
                    objectName: "blockTime"
                    visible: !line.stacked
                    width: Math.max(0, Math.min(implicitWidth, parent.width - title.width - 4))
                    text: root.block.timeText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Qt.alpha("white", 0.75)
                    font.pixelSize: root.compact ? 9 : 10
                    font.weight: Font.Medium
                }
            }

            TextMetrics {
                id: wholeTime
                font: time.font
                text: root.block.timeText
            }

            Text {
                objectName: "blockTimeBelow"
                x: line.x
                y: line.y + title.height
                width: line.width
                visible: line.stacked && width > 0 && y + height <= parent.height - 2
                // A column too narrow for the range keeps its start whole.
                text: wholeTime.advanceWidth <= width || !root.block.startTimeText ? root.block.timeText
                                                                                    : root.block.startTimeText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: time.color
                font: time.font
            }

            // Done for the day: a tint over the whole block.
            Rectangle {
                anchors.fill: parent
                visible: root.block.done
                radius: root.cornerRadius
                color: Qt.alpha("black", Theme.isDark ? 0.25 : 0.08)
            }
        }
    }

    // The resize handle: a strip along the bottom that takes vertical drags;
    // a click on it is a tap on the block.
    MouseArea {
        id: handle

        property real pressY: 0

        objectName: "resizeHandle"
        y: Math.max(0, root.height - 16)
        width: root.width
        height: Math.min(16, root.height)
        enabled: root.editor !== null
        preventStealing: true
        onPressed: (mouse) => {
            handle.pressY = root.scenePoint(handle, mouse.x, mouse.y).y
        }
        onPositionChanged: (mouse) => {
            const y = root.scenePoint(handle, mouse.x, mouse.y).y
            if (!root.resizing && Math.abs(y - handle.pressY) >= Qt.styleHints.startDragDistance) {
                root.editor.startResize(root.block.id, root.block.dayIndex, handle.pressY)
            }
            if (root.resizing) {
                root.editor.resizeTo(y)
            }
        }
        onReleased: {
            if (root.resizing) {
                root.editor.endResize()
            } else if (handle.containsMouse) {
                root.editor.tapBlock(root.block.id, root.block.dayIndex)
            }
        }
        onCanceled: {
            if (root.resizing) {
                root.editor.cancelResize()
            }
        }

        Rectangle {
            anchors.centerIn: parent
            width: 28
            height: 3
            radius: 2
            color: Theme.colors.accentPurple
            opacity: root.resizing ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
        }
    }

    // The time the block lands on, above its top-left corner.
    Rectangle {
        objectName: "editLabel"
        visible: root.moving || root.resizing
        y: -20
        width: editLabel.implicitWidth + 12
        height: 18
        radius: 6
        color: Theme.colors.accentPurple

        Text {
            id: editLabel
            anchors.centerIn: parent
            text: root.moving ? root.editor.moveLabel : root.resizing ? root.editor.resizeLabel : ""
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 10
            font.weight: Font.Bold
        }
    }
}
