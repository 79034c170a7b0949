import QtQuick
import Orvane

// A header of "Связи" (a glyph, its caption and a chevron) or one linked
// tag or knowledge item (a dot or glyph, its name and a remove cross).
InstantPressedFeedback {
    id: root

    property string glyph
    property string glyphColorRole: "textSecondary"
    // A tag's dot instead of a glyph.
    property color dotColor: "transparent"
    property bool showsDot: false
    property string text
    property bool header: false
    property bool compact: false
    property real textScale: 1

    signal removeTapped()

    width: parent ? parent.width : 0
    height: root.compact ? DetailStyle.rowHeightWide : DetailStyle.rowHeightNarrow
    radius: DetailStyle.rowRadius

    Item {
        id: lead
        x: root.header ? DetailStyle.rowPadding : DetailStyle.rowPadding + 8
        width: DetailStyle.rowIconSize
        height: DetailStyle.rowIconSize
        anchors.verticalCenter: parent.verticalCenter

        IconGlyph {
            anchors.centerIn: parent
            visible: !root.showsDot
            name: root.glyph
            size: root.header ? DetailStyle.rowIconSize : 16
            color: Theme.colors[root.glyphColorRole]
        }

        Rectangle {
            anchors.centerIn: parent
            visible: root.showsDot
            width: 10
            height: 10
            radius: 5
            color: root.dotColor
        }
    }

    Text {
        objectName: "linkedText"
        anchors.left: lead.right
        anchors.leftMargin: DetailStyle.rowGap
        anchors.right: trailing.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.colors.textPrimary
        font.pixelSize: (root.header ? DetailStyle.fontSize : 14) * root.textScale
        font.weight: root.header ? Font.Medium : Font.Normal
    }

    InstantPressedFeedback {
        id: trailing
        objectName: root.header ? "headerChevron" : "removeButton"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 32
        radius: 16
        interactive: !root.header
        onTapped: root.removeTapped()

        IconGlyph {
            anchors.centerIn: parent
            name: root.header ? "chevron_right" : "close"
            size: root.header ? 20 : 16
            color: Theme.colors.textTertiary
        }
    }
}
