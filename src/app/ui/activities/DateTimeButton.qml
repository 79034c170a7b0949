import QtQuick
import Orvane

// One button of the date section: a glyph and a text cut with an ellipsis.
InstantPressedFeedback {
    id: root

    property string glyph
    property string glyphColorRole
    property string text
    property real textScale: 1
    // The width that shows the whole text.
    readonly property real naturalWidth: label.x + label.implicitWidth + label.anchors.rightMargin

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
        id: label
        objectName: "buttonText"
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        // Less than on the left: a date and "Время" side by side just fit
        // the two-column form's column.
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.colors.textPrimary
        font.pixelSize: 14 * root.textScale
        font.weight: Font.Medium
        // A whole date steps down a size before it is cut.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.round(12 * root.textScale)
    }
}
