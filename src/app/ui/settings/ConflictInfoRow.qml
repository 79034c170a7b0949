import QtQuick
import Orvane

// A caption in bold and its value filling the rest of the line.
Item {
    id: root

    property string caption
    property string value

    implicitHeight: Math.max(captionText.implicitHeight, valueText.implicitHeight)

    Text {
        id: captionText

        textFormat: Text.PlainText
        text: root.caption
        font.pixelSize: Theme.theme.bodySmall.size
        font.family: Theme.theme.bodySmall.font.family
        font.weight: Font.Bold
        color: Theme.colors.textPrimary
    }

    Text {
        id: valueText

        objectName: "infoValue"
        anchors.left: captionText.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        textFormat: Text.PlainText
        text: root.value
        wrapMode: Text.Wrap
        font: Theme.theme.bodySmall.font
        color: Theme.colors.textPrimary
    }
}
