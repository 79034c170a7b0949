pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// The wide form of the cards: five square columns. A card held for 500 ms
// is dragged (its image at 95 %, the cell left at 35 %) and dropped on
// another card to take its place; the card under it shows a green border.
Item {
    id: root

    // Where a tap and a drop go; its cards are shown.
    required property KnowledgeBasePageState pageState

    readonly property real spacing: 14
    // The grid is one spacing wider than the cards, whose last cell keeps it.
    readonly property real cellSize: grid.width / 5 - root.spacing
    // Cells of the first screen fade in one after another; a cell made by a
    // later scroll shows at once.
    readonly property int firstScreenCells: 5 * (Math.ceil(root.height / (root.cellSize + root.spacing)) + 1)
    property bool scrolled: false
    property string draggedId: ""
    // Where the dragged card was grabbed, in the card.
    property point grab

    objectName: "knowledgeDesktopGrid"

    GridView {
        id: grid

        objectName: "knowledgeGrid"
        anchors.fill: parent
        // Cards scrolled up would show through the transparent title bar;
        // the dragged card's image lies outside and is not cut.
        clip: true
        anchors.leftMargin: 20
        anchors.rightMargin: 20 - root.spacing
        topMargin: 18
        bottomMargin: 120
        cellWidth: root.cellSize + root.spacing
        cellHeight: root.cellSize + root.spacing
        cacheBuffer: 0
        flickableDirection: Flickable.VerticalFlick
        model: root.pageState.cards
        onContentYChanged: if (grid.contentY - grid.originY + grid.topMargin > 1) root.scrolled = true

        SmoothScrolling {
            flickable: grid
        }

        delegate: DropArea {
            id: cell

            required property int index
            required property string itemId
            required property string title
            required property string glyph
            required property string preview
            required property bool hasTag
            required property string tagName
            required property color tagColor
            readonly property bool lifted: root.draggedId === cell.itemId
            readonly property bool hovered: cell.containsDrag && root.draggedId.length > 0 && !cell.lifted

            objectName: "gridCell_" + cell.itemId
            width: root.cellSize
            height: root.cellSize
            keys: ["knowledge-item"]
            onDropped: (drop) => {
                const dragged = root.draggedId
                if (dragged.length > 0 && dragged !== cell.itemId) {
                    drop.accept()
                    root.pageState.reorder(dragged, cell.itemId)
                }
            }

            AnimatedListItem {
                anchors.fill: parent
                index: cell.index
                animate: !root.scrolled && cell.index < root.firstScreenCells

                KnowledgeCardDesktop {
                    width: cell.width
                    height: cell.height
                    opacity: cell.lifted ? 0.35 : 1
                    tappable: false
                    title: cell.title
                    glyph: cell.glyph
                    preview: cell.preview
                    hasTag: cell.hasTag
                    tagName: cell.tagName
                    tagColor: cell.tagColor
                }
            }

            Rectangle {
                objectName: "hoverBorder"
                anchors.fill: parent
                radius: 12
                color: "transparent"
                border.width: 2
                border.color: Theme.withAlpha(Theme.colors.success, 0.7)
                opacity: cell.hovered ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 120 } }
            }

            MouseArea {
                id: press

                objectName: "gridCellPress"
                anchors.fill: parent
                pressAndHoldInterval: 500
                preventStealing: root.draggedId === cell.itemId
                onClicked: if (root.draggedId.length === 0) root.pageState.open(cell.itemId)
                onPressAndHold: (mouse) => {
                    root.grab = Qt.point(mouse.x, mouse.y)
                    const at = cell.mapToItem(dragLayer, 0, 0)
                    proxy.x = at.x
                    proxy.y = at.y
                    proxy.title = cell.title
                    proxy.glyph = cell.glyph
                    proxy.preview = cell.preview
                    proxy.hasTag = cell.hasTag
                    proxy.tagName = cell.tagName
                    proxy.tagColor = cell.tagColor
                    root.draggedId = cell.itemId
                }
                onPositionChanged: (mouse) => {
                    if (root.draggedId !== cell.itemId)
                        return
                    const at = press.mapToItem(dragLayer, mouse.x, mouse.y)
                    proxy.x = at.x - root.grab.x
                    proxy.y = at.y - root.grab.y
                }
                onReleased: {
                    if (root.draggedId === cell.itemId)
                        proxy.Drag.drop()
                    root.draggedId = ""
                }
                onCanceled: root.draggedId = ""
            }
        }
    }

    // The dragged card's image, above the grid.
    Item {
        id: dragLayer

        anchors.fill: parent

        KnowledgeCardDesktop {
            id: proxy

            objectName: "gridDragImage"
            visible: root.draggedId.length > 0
            width: root.cellSize
            height: root.cellSize
            opacity: 0.95
            tappable: false
            Drag.active: root.draggedId.length > 0
            Drag.keys: ["knowledge-item"]
            // The pointer picks the cell it is dropped on.
            Drag.hotSpot.x: root.grab.x
            Drag.hotSpot.y: root.grab.y
        }
    }
}
