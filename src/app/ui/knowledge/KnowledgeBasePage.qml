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

        // The cards, made afresh whenever they show or the width crosses
        // 600 px: the grid when wide, the list when narrow.
        Loader {
            id: cardsLoader

            readonly property string page: root.desktop ? "qrc:/Orvane/KnowledgeDesktopGrid.qml"
                                                        : "qrc:/Orvane/KnowledgeCardList.qml"

            function reload() {
                if (cardsLoader.active)
                    cardsLoader.setSource(cardsLoader.page, { pageState: pageState })
            }

            objectName: "knowledgeCardsLoader"
            anchors.fill: parent
            anchors.topMargin: header.height
            active: pageState.showList
            onPageChanged: cardsLoader.reload()
            onActiveChanged: cardsLoader.reload()
            Component.onCompleted: cardsLoader.reload()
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
