import QtQuick
import Orvane

// One display switch: a glyph, a label and the switch. A tap anywhere on
// the row flips it.
InstantPressedFeedback {
    id: root

    property string glyph
    property string label
    property bool value
    property color activeColor
    property real textScale: 1
    property bool compact: false

    signal changed(bool value)

    width: parent ? parent.width : 0
    height: root.compact ? DetailStyle.rowHeightWide : DetailStyle.rowHeightNarrow
    radius: DetailStyle.rowRadius
    onTapped: root.changed(!root.value)

    IconGlyph {
        id: icon
        x: DetailStyle.rowPadding
        anchors.verticalCenter: parent.verticalCenter
        name: root.glyph
        size: DetailStyle.rowIconSize
        color: root.value ? root.activeColor : Theme.colors.textTertiary
    }

    Text {
        anchors.left: icon.right
        anchors.leftMargin: DetailStyle.rowGap
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        textFormat: Text.PlainText
        color: Theme.colors.textPrimary
        font.pixelSize: DetailStyle.fontSize * root.textScale
    }

    Rectangle {
        objectName: "switchTrack"
        anchors.right: parent.right
        anchors.rightMargin: DetailStyle.rowPadding
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 22
        radius: 11
        color: root.value ? Theme.withAlpha(root.activeColor, 0.45) : Theme.colors.surfaceVariant
        border.width: root.value ? 0 : 1
        border.color: Theme.colors.border

        Rectangle {
            width: 18
            height: 18
            radius: 9
            anchors.verticalCenter: parent.verticalCenter
            x: root.value ? parent.width - width - 2 : 2
            color: root.value ? root.activeColor : Theme.colors.textTertiary
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }
}
