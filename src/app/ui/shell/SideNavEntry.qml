import QtQuick
import Orvane

// One entry of the full-height left bar: a glyph alone when compact, a glyph
// and its label when wide. A tap bounces the glyph and reports at once.
Item {
    id: root

    property var item: ({})
    property bool isWide: false
    property bool isAction: false
    property bool isSelected: false
    property color selectedColor: Theme.colors.accent
    property bool trigger: false

    signal tapped()

    implicitWidth: root.isWide ? 131 : 54
    implicitHeight: 54

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        visible: root.isWide
        Behavior on color {
            ColorAnimation {
                duration: 200
                easing.type: Easing.OutCubic
            }
        }
    }

    AnimatedNavIcon {
        id: icon

        x: root.isWide ? 6 : (root.width - icon.width) / 2
        anchors.verticalCenter: parent.verticalCenter
        glyph: root.item.glyph ?? ""
        fontFamily: root.item.fontFamily ?? Theme.iconFont
        weight: root.isAction ? 700 : (root.item.weight ?? 0)
        size: 26
        trigger: root.trigger
        color: root.isSelected ? root.selectedColor : Theme.colors.iconInactive
    }

    Text {
        textFormat: Text.PlainText
        visible: root.isWide
        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        text: root.item.label ?? ""
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 12
        font.weight: root.isSelected ? 600 : 500
        color: root.isSelected ? root.selectedColor : Theme.colors.textSecondary
    }

    Timer {
        id: release

        interval: 50
        onTriggered: root.trigger = false
    }

    TapHandler {
        onTapped: {
            if (!root.trigger) {
                root.trigger = true;
                release.restart();
            }
            root.tapped();
        }
    }
}
