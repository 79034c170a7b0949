import QtQuick
import Orvane

// The favourites on a wide window: a centred panel 380 wide and at most
// 80 % of the window high.
Item {
    id: root

    property OverlayEntry entry

    // Where an open and a removal go.
    required property KnowledgeBasePageState pageState
    // The favourites as they are when the panel opens, kept while it is open.
    readonly property KnowledgeCardsModel cards: root.pageState.favoritesSnapshot(root)

    objectName: "favoritesDialog"
    width: 380
    height: Math.min(content.implicitHeight + 40, root.Window.height * 0.8)

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Theme.colors.surfaceElevated
        border.width: 1
        border.color: Theme.colors.border
    }

    Flickable {
        anchors.fill: parent
        anchors.margins: 20
        clip: true
        contentHeight: content.implicitHeight

        KnowledgeFavoritesContent {
            id: content
            width: parent.width
            cards: root.cards
            count: root.cards.openedCount
            // The favourites close before the editor is pushed.
            onOpen: (item) => {
                if (root.entry)
                    root.entry.close()
                root.pageState.openItem(item)
            }
            onRemove: (item) => root.pageState.removeFavorite(item)
        }
    }
}
