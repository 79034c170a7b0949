pragma ComponentBehavior: Bound

import QtQuick
import Orvane

// A kanban board: its title, its columns side by side in a row that scrolls
// sideways (Shift with the wheel too), and a button that adds a column. Cards are renamed in place,
// added, and dragged within and between columns; every edit names its card
// and column by id, so it lands on the board as it is when it arrives.
BlockKindView {
    id: root

    readonly property var columns: root.block.columns || []
    // The card this board added last: shown editing for as long as the
    // board is shown.
    property string autoEditCardId
    // The height of the columns row; it grows with the tallest column and
    // does not shrink while the board is shown.
    property real boardHeight: 120
    property string draggedCardId
    property point dragGrab
    // Where the add-column button goes after the last column, and whether it
    // fits there.
    readonly property real columnsEnd: root.columns.length > 0 ? columnsRow.width + columnsRow.spacing : 0
    readonly property bool addColumnInRow: root.columnsEnd + addColumnButton.width <= root.width

    function renameColumn(columnId, title) {
        root.controller.renameKanbanColumn(root.rowIndex, root.columnIndex, root.position, columnId, title);
    }
    function renameCard(cardId, title) {
        root.controller.renameKanbanCard(root.rowIndex, root.columnIndex, root.position, cardId, title);
    }
    function addCard(columnId) {
        const cardId = root.controller.addKanbanCard(root.rowIndex, root.columnIndex, root.position, columnId);
        if (cardId.length > 0)
            root.autoEditCardId = cardId;
    }
    function openColumnDialog() {
        const host = AppContext.overlayHost;
        if (host !== null)
            host.openDialog(columnDialog, {}, Qt.rgba(0, 0, 0, 0.54), true, 0, true);
    }

    function beginCardDrag(tile: KanbanCardTile, scenePoint: point, grab: point) {
        root.controller.viewDragging = true;
        root.draggedCardId = tile.cardId;
        root.dragGrab = grab;
        dragImage.title = tile.card.title || "";
        root.moveCardDrag(scenePoint);
        dragImage.Drag.active = true;
    }
    function moveCardDrag(scenePoint) {
        const p = root.mapFromItem(null, scenePoint.x, scenePoint.y);
        dragImage.x = p.x - root.dragGrab.x;
        dragImage.y = p.y - root.dragGrab.y;
    }
    function endCardDrag() {
        dragImage.Drag.drop();
        dragImage.Drag.active = false;
        root.draggedCardId = "";
        root.controller.viewDragging = false;
    }
    function dropCard(columnId, index) {
        root.controller.moveKanbanCard(root.rowIndex, root.columnIndex, root.position, root.draggedCardId,
                                       columnId, index);
    }

    objectName: "kanbanView"
    height: 8 + header.height + 8 + board.height + 8

    TapHandler {}

    Item {
        id: header

        y: 8
        width: root.width
        height: Math.max(titleField.height, 32)

        BlockTextField {
            id: titleField

            objectName: "boardTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - deleteButton.width - 8 - (root.addColumnInRow ? 0 : addColumnButton.width + 4)
            value: root.block.title || ""
            placeholder: "Название"
            controller: root.controller
            font.pixelSize: 20
            font.bold: true
            color: Theme.colors.textPrimary
            onEdited: text => root.controller.renameKanbanBoard(root.rowIndex, root.columnIndex, root.position, text)
        }

        Item {
            id: deleteButton

            objectName: "closeButton"
            x: parent.width - width
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32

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

    Flickable {
        id: board

        objectName: "kanbanBoard"
        y: header.y + header.height + 8
        width: root.addColumnInRow ? columnsRow.width : root.width
        height: columnsRow.height
        contentWidth: columnsRow.width
        contentHeight: columnsRow.height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: columnsRow.width > board.width && root.draggedCardId.length === 0
        clip: true

        ShiftWheelScroll {
            flickable: board
            enabled: board.interactive
        }

        Row {
            id: columnsRow

            spacing: 20

            onHeightChanged: {
                if (columnsRow.height > root.boardHeight)
                    root.boardHeight = columnsRow.height;
            }

            Repeater {
                model: root.columns.length

                delegate: KanbanColumnView {
                    id: columnView

                    required property int index

                    column: root.columns[columnView.index] || ({})
                    boardHeight: root.boardHeight
                    autoEditCardId: root.autoEditCardId
                    controller: root.controller
                    draggedCardId: root.draggedCardId
                    dragGrab: root.dragGrab
                    onAddCard: root.addCard(columnView.columnId)
                    onRenameColumn: title => root.renameColumn(columnView.columnId, title)
                    onRenameCard: (cardId, title) => root.renameCard(cardId, title)
                    onCardDragBegan: (tile, scenePoint, grab) => root.beginCardDrag(tile, scenePoint, grab)
                    onCardDragMoved: scenePoint => root.moveCardDrag(scenePoint)
                    onCardDragFinished: root.endCardDrag()
                    onCardDropped: index => root.dropCard(columnView.columnId, index)
                }
            }
        }
    }

    // Columns wider than the board go on past its edge, and show it.
    SidewaysScrollCues {
        flickable: board
        ground: Theme.theme.scaffoldBackground
        namePrefix: "kanban"
    }

    // After the last column while it fits there; when the columns are wider
    // than the board it moves into the header, left of the delete button,
    // so it is never cut off and the columns keep the board's whole width.
    Item {
        id: addColumnButton

        objectName: "addColumnButton"
        x: root.addColumnInRow ? root.columnsEnd : deleteButton.x - addColumnButton.width - 4
        y: root.addColumnInRow ? board.y : header.y + (header.height - addColumnButton.height) / 2
        width: addColumnLabel.implicitWidth + 24
        height: root.addColumnInRow ? 36 : 32

        Text {
            id: addColumnLabel

            anchors.centerIn: parent
            text: "+ Добавить столбец"
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.Medium
            color: Theme.theme.primaryColor
        }

        TapHandler {
            onTapped: root.openColumnDialog()
        }
    }

    // The dragged card: a copy of its tile under the pointer.
    Rectangle {
        id: dragImage

        property string title

        objectName: "kanbanDragImage"
        z: 10
        visible: dragImage.Drag.active
        width: 200
        height: dragTitle.height + 24
        radius: 14
        opacity: 0.9
        border.width: 1
        border.color: Theme.colors.border
        color: Theme.theme.isDark ? Theme.colors.surfaceVariant : "white"
        Drag.keys: ["orvane/kanban-card"]
        Drag.source: dragImage
        Drag.hotSpot.x: root.dragGrab.x
        Drag.hotSpot.y: root.dragGrab.y

        Text {
            id: dragTitle

            x: 12
            y: 12
            width: parent.width - 24
            text: dragImage.title.length > 0 ? dragImage.title : "Название"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            font.weight: Font.Medium
            color: dragImage.title.length > 0 ? Theme.colors.textPrimary : Theme.colors.textTertiary
        }
    }

    Component {
        id: columnDialog

        KanbanColumnDialog {
            view: root
        }
    }
}
