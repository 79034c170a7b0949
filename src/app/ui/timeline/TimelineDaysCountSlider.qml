import QtQuick
import Orvane

// Chooses 1 to 14 visible days; every move reports the rounded count.
Item {
    id: root

    required property TimelineController controller
    property bool compact: true
    readonly property int minDays: 1
    readonly property int maxDays: 14
    readonly property int value: Math.max(root.minDays, Math.min(root.maxDays, root.controller.daysCount))
    readonly property real thumbRadius: root.compact ? 8 : 10

    implicitHeight: 2 * (root.compact ? 14 : 18)

    Item {
        id: track
        x: root.thumbRadius
        width: Math.max(0, root.width - label.width - (root.compact ? 6 : 10) - 2 * root.thumbRadius)
        height: root.height

        Rectangle {
            width: track.width
            height: root.compact ? 3 : 4
            anchors.verticalCenter: parent.verticalCenter
            radius: height / 2
            color: Theme.colors.surfaceVariant
        }
        Rectangle {
            width: thumb.x + root.thumbRadius
            height: root.compact ? 3 : 4
            anchors.verticalCenter: parent.verticalCenter
            radius: height / 2
            color: Theme.colors.activitiesAccent
        }
        Rectangle {
            id: thumb
            objectName: "sliderThumb"
            x: track.width * (root.value - root.minDays) / (root.maxDays - root.minDays) - root.thumbRadius
            anchors.verticalCenter: parent.verticalCenter
            width: 2 * root.thumbRadius
            height: width
            radius: root.thumbRadius
            color: Theme.colors.activitiesAccent
        }
        MouseArea {
            anchors.fill: parent
            anchors.leftMargin: -root.thumbRadius
            anchors.rightMargin: -root.thumbRadius
            preventStealing: true
            function report(mouseX) {
                const at = Math.max(0, Math.min(1, (mouseX - root.thumbRadius) / Math.max(1, track.width)))
                root.controller.sliderMoved(root.minDays + at * (root.maxDays - root.minDays))
            }
            onPressed: (mouse) => report(mouse.x)
            onPositionChanged: (mouse) => report(mouse.x)
        }
    }

    Text {
        id: label
        objectName: "daysCountLabel"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: root.value + " дн."
        textFormat: Text.PlainText
        color: Theme.colors.textSecondary
        font.pixelSize: root.compact ? 11 : 12
        font.weight: Font.Bold
    }
}
