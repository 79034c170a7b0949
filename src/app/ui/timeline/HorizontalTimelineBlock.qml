import QtQuick
import Orvane

// One activity on the strip: its check circle, icon and title in a rounded
// box, wrapped in the in-progress border. The pointer goes to the editor,
// which decides what a press, a drag and a release do.
AnimatedBorderCard {
    id: root

    required property var block
    property HorizontalTimelineEditor editor: null
    readonly property bool dragged: root.editor !== null && root.editor.dragging
                                    && root.editor.dragId === root.block.id
                                    && root.editor.dragDayOffset === root.block.dayOffset
    readonly property color accent: root.block.color

    objectName: "stripBlock_" + root.block.id
    x: root.dragged ? root.editor.dragLeft : root.block.x
    y: root.block.y
    z: root.dragged ? 2 : 0
    width: root.dragged ? root.editor.dragWidth : root.block.width
    height: root.block.height
    opacity: root.dragged ? 0.85 : 1
    borderRadius: HorizontalTimelineStyle.borderRadius
    isActive: root.block.inProgress
    style: root.block.borderStyle
    Behavior on opacity { NumberAnimation { duration: 150 } }

    // The pointer's grab goes with the block.
    Component.onDestruction: {
        if (root.dragged)
            root.editor.abandon()
    }

    // The icon and title of a short block run past its box: a click there
    // opens the activity as a click on the box does. Under the box, so the
    // box and its circle keep their own presses.
    MouseArea {
        objectName: "stripBlockLabelPointer"
        x: Math.max(root.width, label.x + check.width + 3)
        width: Math.max(0, label.x + label.width - x)
        height: root.height
        enabled: root.editor !== null && !root.dragged
        cursorShape: Qt.PointingHandCursor
        onClicked: root.editor.openDetail(root.block.id, root.block.dayOffset)
    }

    Rectangle {
        id: box

        width: root.width
        height: root.height
        radius: HorizontalTimelineStyle.boxRadius
        color: Theme.isDark ? Qt.alpha(Theme.colors.surfaceVariant, 0.325) : "white"
        border.width: 1
        border.color: Theme.isDark ? Qt.alpha(Theme.colors.border, 0.15) : Theme.colors.border

        MouseArea {
            id: pointer

            objectName: "stripBlockPointer"
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton
            cursorShape: root.editor !== null
                         ? root.editor.cursorAt(pointer.mouseX, root.width, pointer.containsMouse, root.dragged)
                         : Qt.PointingHandCursor
            onPressed: (mouse) => {
                // Only the mouse drags; touch and pen leave the strip to scroll.
                const byMouse = mouse.source === Qt.MouseEventNotSynthesized
                pointer.preventStealing = byMouse
                const p = pointer.mapToItem(null, mouse.x, mouse.y)
                root.editor.press(root.block.id, root.block.dayOffset, mouse.x, p.x, p.y, byMouse)
            }
            onPositionChanged: (mouse) => {
                if (!pointer.pressed)
                    return
                const p = pointer.mapToItem(null, mouse.x, mouse.y)
                root.editor.pointerMoved(p.x, p.y)
            }
            onReleased: root.editor.release()
            onCanceled: root.editor.cancel()
        }

        Row {
            id: label

            x: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Rectangle {
                id: check

                objectName: "stripBlockCheck"
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                radius: 9
                border.width: 2
                border.color: root.block.done ? root.accent : Theme.colors.border
                color: root.block.done ? Qt.alpha(root.accent, 0.2) : "transparent"
                Behavior on color { ColorAnimation { duration: 200 } }
                Behavior on border.color { ColorAnimation { duration: 200 } }

                IconGlyph {
                    anchors.centerIn: parent
                    visible: root.block.done
                    name: "check"
                    size: 10
                    color: root.accent
                }

                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -3
                    enabled: root.editor !== null
                    onClicked: root.editor.complete(root.block.id, root.block.dayOffset)
                }
            }

            Rectangle {
                objectName: "stripBlockIcon"
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                radius: 12
                color: Qt.alpha(root.accent, 0.15)

                IconGlyph {
                    anchors.centerIn: parent
                    name: root.block.glyph
                    size: 14
                    color: root.accent
                }
            }

            Text {
                objectName: "stripBlockTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: root.block.title
                textFormat: Text.PlainText
                wrapMode: Text.NoWrap
                font.pixelSize: 13
                font.weight: Font.DemiBold
                font.strikeout: root.block.done
                color: root.block.done ? Theme.colors.textTertiary : (Theme.isDark ? "white" : "#1A1A1A")
            }
        }
    }
}
