import QtQuick
import Orvane

// The pulsing orange current-time marker: a dot with a glow and a line
// fading to the right.
Item {
    id: root

    readonly property color orange: "#FF9800"
    property real pulse

    height: 12

    SequentialAnimation {
        loops: Animation.Infinite
        running: root.visible
        NumberAnimation { target: root; property: "pulse"; from: 0; to: 1; duration: 2000 }
        NumberAnimation { target: root; property: "pulse"; from: 1; to: 0; duration: 2000 }
    }

    Rectangle {
        id: glow
        anchors.centerIn: dot
        width: dot.width + 4 + 8
        height: width
        radius: width / 2
        color: Qt.alpha(root.orange, 0.15 + 0.15 * root.pulse)
    }
    Rectangle {
        id: dot
        width: 12
        height: 12
        radius: 6
        color: root.orange
    }
    Rectangle {
        x: dot.width
        width: Math.max(0, root.width - dot.width)
        height: 2
        anchors.verticalCenter: dot.verticalCenter
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.orange }
            GradientStop { position: 1; color: Qt.alpha(root.orange, 0) }
        }
    }
}
