import QtQuick
import Orvane

// The knowledge section of the main page: the graph, or the cards (a list
// on a narrow window, the five-column grid on a wide one), the title bar,
// the return button to the graph, and the favourites.
Item {
    id: root

    property real leftInset: 0
    // The shell answers with its settings; offered by the narrow header.
    property bool hasSettings: true
    readonly property bool desktop: ResponsiveUtils.isDesktopWidth(root.Window.width)
    readonly property alias pageState: pageState

    signal profileTapped()

    function showFavorites() {
        const host = AppContext.overlayHost
        if (host === null)
            return
        const properties = { pageState: pageState }
        if (root.desktop)
            host.openDialog("qrc:/Orvane/KnowledgeFavoritesDialog.qml", properties)
        else
            host.openSheet("qrc:/Orvane/KnowledgeFavoritesSheet.qml", properties, 1.0, 20,
                           Theme.colors.surfaceElevated)
    }

    objectName: "knowledgeBasePage"

    KnowledgeBasePageState {
        id: pageState
        shown: root.visible
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    Item {
        id: content

        anchors.fill: parent
        anchors.leftMargin: root.desktop ? root.leftInset : 0

        KnowledgeGraphView {
            id: graph

            anchors.fill: parent
            visible: !pageState.showList
            items: pageState.graphItems
            onItemTapped: (item) => pageState.openItem(item)
            onItemLongPressed: (item) => pageState.toggleFavorite(item)
            onShowFavorites: root.showFavorites()
            onShowList: {
                if (root.desktop)
                    pageState.toggleList()
                else
                    pageState.showList = true
            }
        }

        Loader {
            objectName: "knowledgeCardsLoader"
            anchors.fill: parent
            anchors.topMargin: header.height
            active: pageState.showList
            sourceComponent: root.desktop ? gridComponent : listComponent
        }
    }

    Component {
        id: gridComponent

        KnowledgeDesktopGrid {
            cards: pageState.cards
            onOpen: (itemId) => pageState.open(itemId)
            onReorder: (draggedId, targetId) => pageState.reorder(draggedId, targetId)
        }
    }

    Component {
        id: listComponent

        Item {
            objectName: "knowledgeCardList"

            Text {
                textFormat: Text.PlainText
                objectName: "knowledgeListEmpty"
                visible: pageState.cards.count === 0
                anchors.centerIn: parent
                text: "Нет записей"
                font.pixelSize: 16
                color: Theme.colors.textSecondary
            }

            ListView {
                id: list

                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                topMargin: 8
                bottomMargin: 100
                spacing: 8
                model: pageState.cards

                SmoothScrolling {
                    flickable: list
                }

                delegate: KnowledgeCardMobile {
                    id: card

                    required property var model

                    objectName: "listCard_" + card.model.itemId
                    width: ListView.view.width
                    title: card.model.title
                    glyph: card.model.glyph
                    preview: card.model.preview
                    onTapped: pageState.open(card.model.itemId)
                }
            }
        }
    }

    KnowledgeBaseHeader {
        id: header

        anchors.left: content.left
        anchors.right: parent.right
        desktop: root.desktop
        showPerson: root.hasSettings
        onPersonTapped: root.profileTapped()
    }

    KnowledgeGraphButton {
        objectName: "knowledgeReturnToGraph"
        visible: pageState.showList
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 180
        glyph: "hub"
        glyphColor: Theme.colors.knowledgeAccent
        onTapped: {
            if (root.desktop)
                pageState.toggleList()
            else
                pageState.showList = false
        }
    }
}
