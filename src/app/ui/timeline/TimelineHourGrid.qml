pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// The hour grid: hour lines and labels, day separators, the blocks and the
// current-time line, all placed by the controller.
Item {
    id: root

    required property TimelineController controller
    // Taps and gestures on the grid and its blocks; none leaves it read-only.
    property TimelineEditor editor: null
    height: root.controller.gridPadTop + 24 * root.controller.hourHeight

    Item {
        id: grid
        x: root.controller.gridPadLeft
        y: root.controller.gridPadTop
        width: root.width - root.controller.gridPadLeft - root.controller.gridPadRight
        height: 24 * root.controller.hourHeight

        Repeater {
            model: root.controller.hourLines
            delegate: Item {
                id: hourRow
                required property var modelData
                y: hourRow.modelData.y
                width: hourRow.parent ? hourRow.parent.width : 0
                Rectangle {
                    x: hourRow.modelData.lineX
                    width: Math.max(0, hourRow.width - hourRow.modelData.lineX)
                    height: hourRow.modelData.thickness
                    color: Qt.alpha(Theme.colors.border, (hourRow.modelData.strong ? 1 : 0.5) * hourRow.modelData.opacity)
                }
                Text {
                    objectName: "hourLabel_" + hourRow.modelData.label
                    y: -7
                    width: 36
                    visible: hourRow.modelData.label !== ""
                    text: hourRow.modelData.label
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignRight
                    font.pixelSize: hourRow.modelData.strong ? 11 : 10
                    font.weight: hourRow.modelData.strong ? Font.DemiBold : Font.Normal
                    color: hourRow.modelData.strong ? Theme.colors.textSecondary : Theme.colors.textTertiary
                }
            }
        }

        Rectangle {
            x: root.controller.gutter
            width: root.controller.hairlineWidth
            height: grid.height
            color: Qt.alpha(Theme.colors.border, 0.5 * root.controller.hairlineOpacity)
        }

        Repeater {
            model: root.controller.separators
            delegate: Rectangle {
                id: separator
                required property real modelData
                x: separator.modelData
                width: root.controller.hairlineWidth
                height: separator.parent ? separator.parent.height : 0
                color: Qt.alpha(Theme.colors.border, 0.4 * root.controller.hairlineOpacity)
            }
        }

        // A tap on free space, under the blocks.
        MouseArea {
            objectName: "gridTapArea"
            anchors.fill: parent
            enabled: root.editor !== null
            onClicked: (mouse) => root.editor.tapGrid(mouse.x)
        }

        Repeater {
            model: root.controller.blocks
            delegate: TimelineActivityBlock {
                required property var modelData
                block: modelData
                editor: root.editor
            }
        }

        TimelineNowIndicator {
            id: nowMarker
            objectName: "nowLine"
            // {visible, x, y, width}: the line's top at y.
            readonly property var line: root.controller.nowLine
            visible: nowMarker.line.visible === true
            x: nowMarker.line.x ?? 0
            y: (nowMarker.line.y ?? 0) - nowMarker.height / 2 + 1
            width: nowMarker.line.width ?? 0
        }
    }
}
