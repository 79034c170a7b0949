import QtQuick
import Orvane

// A block of a kind this version does not know: a read-only card naming the
// kind and showing what it holds, kept as stored.
BlockKindView {
    id: root

    objectName: "unknownView"
    height: frame.height + 16

    Rectangle {
        id: frame

        y: 8
        width: root.width
        height: column.height + 24
        radius: 10
        color: Qt.alpha(Theme.colors.surfaceVariant, 0.35)
        border.width: 1
        border.color: Theme.colors.border

        TapHandler {}

        Column {
            id: column

            x: 14
            y: 12
            width: frame.width - 28
            spacing: 4

            Row {
                spacing: 6

                IconGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "lock_outline"
                    size: 14
                    color: Theme.colors.textTertiary
                }

                Text {
                    objectName: "unknownTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Блок «" + (root.block.type || "") + "» — только чтение в этой версии"
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: Theme.colors.textTertiary
                }
            }

            Text {
                objectName: "unknownContent"
                width: column.width
                text: root.block.stored || ""
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                maximumLineCount: 6
                elide: Text.ElideRight
                font.family: "monospace"
                font.pixelSize: 12
                color: Theme.colors.textSecondary
            }
        }
    }
}
