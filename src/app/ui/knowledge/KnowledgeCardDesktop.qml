import QtQuick
import Orvane

// A knowledge item as a square cell of the wide grid: icon and title, up to
// two lines of preview, and the chip of its first tag when that tag exists.
PremiumCard {
    id: root

    property string title
    property string glyph
    property string preview
    property bool hasTag: false
    property string tagName
    property color tagColor: "grey"

    tappable: true
    padding: 16

    Column {
        width: parent.width
        spacing: 8

        Row {
            width: parent.width
            spacing: 8

            IconGlyph {
                name: root.glyph
                size: 24
                color: Theme.colors.knowledgeAccent
                anchors.verticalCenter: parent.verticalCenter
            }

            Text {
                textFormat: Text.PlainText
                objectName: "cardTitle"
                width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 15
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

        TagChip {
            id: chip

            objectName: "cardTagChip"
            width: Math.min(chip.implicitWidth, chip.parent.width)
            visible: root.hasTag
            name: root.tagName
            tagColor: root.tagColor
        }
    }
}
