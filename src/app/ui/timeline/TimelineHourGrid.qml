import QtQuick
import Orvane

// The hour grid: hour lines and labels, day separators, the blocks and the
// current-time line, all placed by the controller.
Item {
    id: root

    required property TimelineController controller
    readonly property real padLeft: 19
    readonly property real padTop: 20
    readonly property real gutter: 40

    height: root.padTop + 24 * root.controller.hourHeight

    Item {
        id: grid
        x: root.padLeft
        y: root.padTop
        width: root.width - root.padLeft - 20
        height: 24 * root.controller.hourHeight

        Repeater {
            model: root.controller.hourLines
            delegate: Item {
                id: hourRow
                required property var modelData
                y: hourRow.modelData.y
                width: grid.width
                Rectangle {
                    x: root.gutter
                    width: grid.width - root.gutter
                    height: hourRow.modelData.strong ? 1 : 0.5
                    color: hourRow.modelData.strong ? Theme.colors.border : Qt.alpha(Theme.colors.border, 0.5)
                }
                Text {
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
            x: root.gutter
            width: 0.5
            height: grid.height
            color: Qt.alpha(Theme.colors.border, 0.5)
        }

        Repeater {
            model: root.controller.days.length > 1 ? root.controller.days.length - 1 : 0
            delegate: Rectangle {
                required property int index
                x: (index + 1) * root.controller.dayWidth + root.gutter
                width: 0.5
                height: grid.height
                color: Qt.alpha(Theme.colors.border, 0.4)
            }
        }

        Repeater {
            model: root.controller.blocks
            delegate: TimelineActivityBlock {
                required property var modelData
                block: modelData
            }
        }

        TimelineNowIndicator {
            objectName: "nowLine"
            visible: root.controller.nowLine.visible === true
            x: root.controller.nowLine.x ?? 0
            y: (root.controller.nowLine.y ?? 0) - height / 2 + 1
            width: root.controller.nowLine.width ?? 0
        }
    }
}
