import QtQuick
import Orvane

// One activity in the hour grid: the accent-coloured box with its colour
// bar, priority dot, title and time, dimmed when done, wrapped in the
// moving in-progress border.
AnimatedBorderCard {
    id: root

    required property var block
    readonly property bool compact: root.block.compact
    readonly property real cornerRadius: 10

    objectName: "activityBlock_" + root.block.id
    x: root.block.x
    y: root.block.y
    width: root.block.width
    height: root.block.height
    opacity: root.block.opacity
    borderRadius: root.cornerRadius
    isActive: root.block.inProgress
    style: root.block.borderStyle
    Behavior on opacity { NumberAnimation { duration: 200 } }

    InstantPressedFeedback {
        width: root.width
        height: root.height
        radius: root.cornerRadius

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
                x: root.compact ? 13 : 14
                y: root.compact ? 5 : 7
                width: Math.max(0, parent.width - x - (root.compact ? 14 : 20))
                spacing: 4

                Text {
                    id: title
                    objectName: "blockTitle"
                    visible: width > 0 // a text of no width is drawn whole
                    width: Math.max(0, Math.min(implicitWidth, parent.width - time.implicitWidth - 4))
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

            // Done for the day: a tint over the whole block.
            Rectangle {
                anchors.fill: parent
                visible: root.block.done
                radius: root.cornerRadius
                color: Qt.alpha("black", Theme.isDark ? 0.25 : 0.08)
            }
        }
    }
}
