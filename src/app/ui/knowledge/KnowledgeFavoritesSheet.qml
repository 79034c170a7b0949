import QtQuick
import Orvane

// The favourites on a narrow window: a bottom sheet at most 65 % of the
// window high with a grab handle, lifted by the keyboard.
Item {
    id: root

    property OverlayEntry entry
    readonly property real keyboardInset: root.pageState.keyboardInset

    // Where an open and a removal go.
    required property KnowledgeBasePageState pageState
    // The favourites as they are when the panel opens, kept while it is open.
    readonly property KnowledgeCardsModel cards: root.pageState.favoritesSnapshot(root)

    objectName: "favoritesSheet"
    implicitHeight: Math.min(24 + content.implicitHeight + 24, root.Window.height * 0.65) + root.keyboardInset

    Rectangle {
        objectName: "dragHandle"
        y: 10
        anchors.horizontalCenter: parent.horizontalCenter
        width: 36
        height: 4
        radius: 2
        color: Theme.colors.border
    }

    Flickable {
        anchors.fill: parent
        anchors.topMargin: 24
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 24 + root.keyboardInset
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
