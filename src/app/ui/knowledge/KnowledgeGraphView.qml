import QtQuick
import Orvane

// The knowledge graph: the canvas drawn from C++ with its pan, zoom, taps
// and long presses, the empty message, and the column of five controls.
// Fed by a list of items; what a tap, a long press and the list and
// favourites buttons do belongs to the embedding page.
Item {
    id: root

    // A QList<KnowledgeItem> and a QList<Tag>.
    property var items
    property var tags
    // The list and favourites buttons; a page without those views hides them.
    property bool showPageButtons: true
    readonly property alias canvas: canvas

    signal itemTapped(var item)
    signal itemLongPressed(var item)
    signal showList()
    signal showFavorites()

    objectName: "knowledgeGraphView"

    KnowledgeGraphCanvas {
        id: canvas

        objectName: "knowledgeGraphCanvas"
        anchors.fill: parent
        items: root.items
        tags: root.tags
        dark: Theme.isDark
        backgroundColor: Theme.colors.background
        onItemTapped: (item) => root.itemTapped(item)
        onItemLongPressed: (item) => root.itemLongPressed(item)

        PinchHandler {
            target: null
            property real lastScale: 1
            onActiveChanged: lastScale = 1
            onActiveScaleChanged: {
                canvas.zoomAt(activeScale / lastScale, centroid.position.x, centroid.position.y)
                lastScale = activeScale
            }
        }
    }

    Column {
        objectName: "knowledgeGraphEmpty"
        visible: canvas.empty
        anchors.centerIn: parent
        spacing: 12

        IconGlyph {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "hub"
            size: 56
            color: Theme.colors.textTertiary
        }

        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Нет записей для отображения"
            font.pixelSize: 15
            color: Theme.colors.textSecondary
        }
    }

    Column {
        objectName: "knowledgeGraphControls"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 180
        spacing: 6

        KnowledgeGraphButton {
            objectName: "graphZoomIn"
            glyph: "add"
            onTapped: canvas.zoomIn()
        }
        KnowledgeGraphButton {
            objectName: "graphZoomOut"
            glyph: "remove"
            onTapped: canvas.zoomOut()
        }
        KnowledgeGraphButton {
            objectName: "graphReset"
            glyph: "my_location"
            onTapped: canvas.resetView()
        }
        KnowledgeGraphButton {
            objectName: "graphShowList"
            visible: root.showPageButtons
            glyph: "view_list"
            onTapped: root.showList()
        }
        KnowledgeGraphButton {
            objectName: "graphShowFavorites"
            visible: root.showPageButtons
            glyph: "star"
            glyphColor: "#FFC107"
            onTapped: root.showFavorites()
        }
    }
}
