import QtQuick
import Orvane

// One button of the date section: a glyph and a text cut with an ellipsis.
InstantPressedFeedback {
    id: root

    property string glyph
    property string glyphColorRole
    property string text
    property real textScale: 1

    height: DetailStyle.dateButtonHeight
    radius: DetailStyle.dateButtonRadius

    Rectangle {
        anchors.fill: parent
        radius: DetailStyle.dateButtonRadius
        color: Theme.colors.surfaceVariant
    }

    IconGlyph {
        id: icon
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        name: root.glyph
        size: 18
        color: Theme.colors[root.glyphColorRole]
    }

    Text {
        objectName: "buttonText"
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.colors.textPrimary
        font.pixelSize: 14 * root.textScale
        font.weight: Font.Medium
    }
}
