import QtQuick
import Orvane

// A row's title and, 2 below it, its subtitle.
Column {
    id: root

    property string title
    property string subtitle
    property bool compact: false

    spacing: 2

    Text {
        objectName: "rowTitle"
        width: root.width
        text: root.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.colors.textPrimary
        font.pixelSize: root.compact ? 14 : 15
        font.weight: Font.DemiBold
    }

    Text {
        objectName: "rowSubtitle"
        width: root.width
        visible: root.subtitle.length > 0
        text: root.subtitle
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.colors.textSecondary
        font.pixelSize: root.compact ? 12 : 13
    }
}
