import QtQuick
import Orvane

// Free time between two cards: its length between two dotted lines, each
// anchored at its outer end.
Item {
    id: root

    required property string text

    height: 70

    TimelineDottedLine {
        x: 0
        width: Math.max(0, label.x - 4)
        height: root.height
        color: Theme.colors.border
    }

    Text {
        id: label
        objectName: "gapText"
        anchors.centerIn: parent
        leftPadding: 8
        rightPadding: 8
        text: root.text
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: Font.Medium
        color: Theme.colors.textTertiary
    }

    TimelineDottedLine {
        x: label.x + label.width + 4
        width: Math.max(0, root.width - x)
        height: root.height
        color: Theme.colors.border
        reverse: true
    }
}
