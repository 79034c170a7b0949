import QtQuick
import Orvane

// A 40 x 40 control of the graph's column: an elevated rounded square with
// an 18 px glyph; a tap emits tapped().
Item {
    id: root

    property string glyph
    property color glyphColor: Theme.colors.textSecondary

    signal tapped()

    width: 40
    height: 40

    SoftShadow {
        x: 0
        y: 2
        width: parent.width
        height: parent.height
        radius: 12
        color: Qt.rgba(0, 0, 0, 0.3)
        blur: 8
    }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: 12
        color: Theme.withAlpha(Theme.colors.surfaceElevated, 0.92)
        border.width: 1
        border.color: Theme.colors.border
    }

    IconGlyph {
        anchors.centerIn: parent
        name: root.glyph
        size: 18
        color: root.glyphColor
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
