import QtQuick
import Orvane

// The pulsing orange now marker of the strip: a dot with a glow over a line
// fading downwards.
Item {
    id: root

    property real pulse

    SequentialAnimation {
        loops: Animation.Infinite
        running: root.visible
        NumberAnimation { target: root; property: "pulse"; from: 0; to: 1; duration: 2000 }
        NumberAnimation { target: root; property: "pulse"; from: 1; to: 0; duration: 2000 }
    }

    Rectangle {
        anchors.centerIn: dot
        width: dot.width + 12
        height: width
        radius: width / 2
        color: Qt.alpha(HorizontalTimelineStyle.nowColor, 0.15 + 0.15 * root.pulse)
    }
    Rectangle {
        id: dot
        width: root.width
        height: root.width
        radius: width / 2
        color: HorizontalTimelineStyle.nowColor
    }
    Rectangle {
        x: (root.width - width) / 2
        y: dot.height
        width: 2
        height: Math.max(0, root.height - dot.height)
        gradient: Gradient {
            GradientStop { position: 0; color: HorizontalTimelineStyle.nowColor }
            GradientStop { position: 1; color: Qt.alpha(HorizontalTimelineStyle.nowColor, 0) }
        }
    }
}
