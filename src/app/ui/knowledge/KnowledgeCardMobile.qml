import QtQuick
import Orvane

// A knowledge item as a card of the narrow list and of the favourites: its
// icon and title, and up to two lines of its content's preview.
PremiumCard {
    id: root

    property string title
    property string glyph
    property string preview

    tappable: true
    padding: 16
    implicitHeight: Math.max(column.implicitHeight, 26) + 2 * root.padding

    Column {
        id: column

        width: parent.width
        // Without a preview the title row sits in the middle.
        y: root.preview.length === 0 ? (parent.height - column.implicitHeight) / 2 : 0
        spacing: 6

        Row {
            width: parent.width
            spacing: 10

            IconGlyph {
                name: root.glyph
                size: 26
                color: Theme.colors.knowledgeAccent
                anchors.verticalCenter: parent.verticalCenter
            }

            Text {
                textFormat: Text.PlainText
                objectName: "cardTitle"
                width: parent.width - 36
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: root.desktop ? 14 : 16
                font.weight: Font.DemiBold
                color: Theme.colors.textPrimary
            }
        }

        Text {
            textFormat: Text.PlainText
            objectName: "cardPreview"
            visible: root.preview.length > 0
            width: parent.width
            text: root.preview
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
            font.pixelSize: 13
            color: Theme.colors.textSecondary
        }
    }
}
