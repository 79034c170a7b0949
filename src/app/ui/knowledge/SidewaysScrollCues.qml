import QtQuick
import Orvane

// Shows that a row which scrolls sideways (a table, a kanban board) goes on
// past an edge: that edge fades out, and a thin bar under the row shows
// which part is in view. Laid over `flickable` beside it in the same parent; it
// takes no input. Nothing shows while the row fits.
Item {
    id: root

    required property Flickable flickable
    // What is behind the row, which its edges fade into.
    required property color ground
    property color thumbColor: Qt.alpha(Theme.colors.textPrimary, 0.35)
    // The parts are named <prefix>FadeLeft, <prefix>FadeRight and
    // <prefix>ScrollThumb.
    property string namePrefix
    readonly property bool scrolls: root.flickable.contentWidth > root.flickable.width + 0.5
    readonly property real fadeWidth: 28

    x: root.flickable.x
    y: root.flickable.y
    width: root.flickable.width
    height: root.flickable.height

    Rectangle {
        objectName: root.namePrefix + "FadeLeft"
        width: root.fadeWidth
        height: root.height
        visible: root.scrolls && root.flickable.contentX > 0.5
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.ground }
            GradientStop { position: 1; color: Qt.alpha(root.ground, 0) }
        }
    }

    Rectangle {
        objectName: root.namePrefix + "FadeRight"
        x: root.width - width
        width: root.fadeWidth
        height: root.height
        visible: root.scrolls && root.flickable.contentX < root.flickable.contentWidth - root.flickable.width - 0.5
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.alpha(root.ground, 0) }
            GradientStop { position: 1; color: root.ground }
        }
    }

    Rectangle {
        objectName: root.namePrefix + "ScrollThumb"
        x: root.flickable.visibleArea.xPosition * root.width
        y: root.height + 4
        width: root.flickable.visibleArea.widthRatio * root.width
        height: 3
        radius: 1.5
        visible: root.scrolls
        color: root.thumbColor
    }
}
