import QtQuick
import Orvane

// The top of a sign-in form: its icon, 80 in the primary colour, the title
// and the line under it, centred.
Column {
    id: root

    property string icon
    property string title
    property string subtitle

    spacing: 0

    IconGlyph {
        anchors.horizontalCenter: parent.horizontalCenter
        name: root.icon
        size: 80
        color: Theme.theme.colorScheme.primary
    }

    Item { width: 1; height: 24 }

    Text {
        textFormat: Text.PlainText
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: root.title
        color: Theme.theme.headlineMedium.color
        font.pixelSize: Theme.theme.headlineMedium.size
        font.letterSpacing: Theme.theme.headlineMedium.letterSpacing
        font.weight: Font.Bold
    }

    Item { width: 1; height: 8 }

    Text {
        textFormat: Text.PlainText
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: root.subtitle
        color: Theme.withAlpha(Theme.theme.colorScheme.onSurface, 0.7)
        font: Theme.theme.bodyMedium.font
    }

    Item { width: 1; height: 40 }
}
