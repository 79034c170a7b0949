import QtQuick
import Orvane

// One glyph of the Material Icons font, drawn by its ligature name.
Text {
    id: root
    textFormat: Text.PlainText

    property string name
    property real size: 24

    text: root.name
    font.family: Theme.iconFont
    font.pixelSize: root.size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: root.size
    height: root.size
}
