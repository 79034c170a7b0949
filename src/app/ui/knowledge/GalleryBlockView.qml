pragma ComponentBehavior: Bound

import QtQuick
import Orvane

// A gallery: a header with an add and a bin button, then a placeholder when
// it has no cards, else a grid of three columns (cells 1.5 times as wide as
// high) of its cards and one add cell. A card opens the card dialog, which
// saves by the card's id into the gallery as it is when the dialog closes.
BlockKindView {
    id: root

    readonly property var items: root.block.items || []
    readonly property real cellWidth: (root.width - 16) / 3
    readonly property real cellHeight: root.cellWidth / 1.5
    readonly property bool dark: Theme.theme.isDark

    // `card` null: a new card.
    function openCardDialog(card) {
        const host = AppContext.overlayHost;
        if (host !== null)
            host.openDialog(cardDialog, { card: card }, Qt.rgba(0, 0, 0, 0.54), true, 0, true);
    }

    objectName: "galleryView"
    height: 8 + header.height + 8 + (root.items.length === 0 ? placeholder.height : grid.height) + 8

    TapHandler {}

    Item {
        id: header

        y: 8
        width: root.width
        height: 28

        IconGlyph {
            id: gridIcon

            anchors.verticalCenter: parent.verticalCenter
            name: "grid_view"
            size: 15
            color: Theme.colors.textTertiary
        }

        Text {
            x: gridIcon.width + 6
            anchors.verticalCenter: parent.verticalCenter
            text: "Галерея"
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: Theme.colors.textTertiary
        }

        Item {
            objectName: "addCardButton"
            x: binButton.x - width - 4
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28

            IconGlyph {
                anchors.centerIn: parent
                name: "add"
                size: 18
                color: Theme.colors.textTertiary
            }

            TapHandler {
                onTapped: root.openCardDialog(null)
            }
        }

        Item {
            id: binButton

            objectName: "closeButton"
            x: header.width - width
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28

            IconGlyph {
                anchors.centerIn: parent
                name: "delete_outline"
                size: 18
                color: Theme.colors.textTertiary
            }

            TapHandler {
                onTapped: root.close()
            }
        }
    }

    Rectangle {
        id: placeholder

        objectName: "galleryPlaceholder"
        visible: root.items.length === 0
        y: header.y + header.height + 8
        width: root.width
        height: 72
        radius: 12
        color: Qt.alpha(Theme.colors.surfaceVariant, 0.3)
        border.width: 1
        border.color: Theme.colors.border

        Row {
            anchors.centerIn: parent
            spacing: 6

            IconGlyph {
                anchors.verticalCenter: parent.verticalCenter
                name: "add"
                size: 16
                color: Theme.colors.textTertiary
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Добавить карточку"
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.colors.textTertiary
            }
        }

        TapHandler {
            onTapped: root.openCardDialog(null)
        }
    }

    Grid {
        id: grid

        objectName: "galleryGrid"
        visible: root.items.length > 0
        y: header.y + header.height + 8
        columns: 3
        spacing: 8

        Repeater {
            model: root.items.length

            delegate: Rectangle {
                id: cell

                required property int index
                readonly property var card: root.items[cell.index] || ({})
                readonly property bool coloured: (cell.card.color || "").length > 0
                readonly property color cardColor: cell.coloured ? cell.card.color : "transparent"

                objectName: "galleryCard_" + cell.index
                width: root.cellWidth
                height: root.cellHeight
                radius: 12
                color: cell.coloured ? Qt.alpha(cell.cardColor, 0.12) : Qt.alpha(Theme.colors.surfaceVariant, 0.35)
                border.width: 1
                border.color: cell.coloured ? Qt.alpha(cell.cardColor, 0.35) : Theme.colors.border
                clip: true

                Column {
                    x: 10
                    y: 10
                    width: cell.width - 20
                    spacing: 0

                    Rectangle {
                        visible: cell.coloured
                        width: 8
                        height: 8
                        radius: 4
                        color: cell.cardColor
                    }

                    Item {
                        visible: cell.coloured
                        width: 1
                        height: 5
                    }

                    Text {
                        objectName: "cardTitle"
                        width: parent.width
                        text: cell.card.title || ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        lineHeight: 1.2
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: root.dark ? "white" : Qt.rgba(0, 0, 0, 0.87)
                    }

                    Item {
                        visible: (cell.card.description || "").length > 0
                        width: 1
                        height: 3
                    }

                    Text {
                        objectName: "cardDescription"
                        visible: (cell.card.description || "").length > 0
                        width: parent.width
                        text: cell.card.description || ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        lineHeight: 1.2
                        font.pixelSize: 11
                        color: Theme.colors.textSecondary
                    }
                }

                TapHandler {
                    onTapped: root.openCardDialog(cell.card)
                }
            }
        }

        Rectangle {
            objectName: "galleryAddCell"
            width: root.cellWidth
            height: root.cellHeight
            radius: 12
            color: Qt.alpha(Theme.colors.surfaceVariant, 0.2)
            border.width: 1
            border.color: Theme.colors.border

            IconGlyph {
                anchors.centerIn: parent
                name: "add"
                size: 22
                color: Theme.colors.textTertiary
            }

            TapHandler {
                onTapped: root.openCardDialog(null)
            }
        }
    }

    Component {
        id: cardDialog

        GalleryCardDialog {
            view: root
        }
    }
}
