pragma ComponentBehavior: Bound

import QtQuick
import Orvane

// One column of a kanban board: its title field, the card count and an add
// button, its cards, and a footer that adds a card. The whole column takes
// dropped cards; while one is over it the insertion place shows as a bar
// before the card it would go above. Edit modes are kept by card id.
Item {
    id: column

    property var column: ({})
    readonly property string columnId: column.column.id || ""
    readonly property var cards: column.column.cards || []
    property real boardHeight: 120
    property string autoEditCardId
    property KnowledgeBlockEditorController controller: null
    // The card being dragged on the board, if any, and where its image was
    // grabbed (the image's top is that far above the pointer).
    property string draggedCardId
    property point dragGrab
    // The ids of the cards shown editing.
    property var editingIds: ({})
    property int hoverIndex: -1
    readonly property bool dragOver: drop.containsDrag

    signal addCard()
    signal renameColumn(string title)
    signal renameCard(string cardId, string title)
    signal cardDragBegan(KanbanCardTile tile, point scenePoint, point grab)
    signal cardDragMoved(point scenePoint)
    signal cardDragFinished()
    // A card dropped here at `index`, as the cards are shown.
    signal cardDropped(int index)

    function setEditing(cardId, editing) {
        const ids = Object.assign({}, column.editingIds);
        if (editing)
            ids[cardId] = true;
        else
            delete ids[cardId];
        column.editingIds = ids;
    }
    // The vertical middle of every tile in this column's coordinates; null
    // for the dragged card's own tile, which shows faded in its place.
    function tileMiddles(draggedId) {
        const middles = [];
        for (let i = 0; i < tiles.count; ++i) {
            const slot = tiles.itemAt(i) as KanbanCardSlot;
            if (slot === null || slot.tile.cardId === draggedId) {
                middles.push(null);
                continue;
            }
            middles.push(slot.tile.mapToItem(column, 0, slot.tile.height / 2).y);
        }
        return middles;
    }

    objectName: "kanbanColumn_" + column.columnId
    width: 216
    height: Math.max(column.boardHeight, body.implicitHeight)

    Rectangle {
        anchors.fill: parent
        visible: column.dragOver
        radius: 14
        color: Qt.alpha(Theme.colors.surfaceVariant, 0.2)
    }

    Column {
        id: body

        width: column.width

        Item {
            width: body.width
            height: 36

            BlockTextField {
                objectName: "columnTitle"
                x: 4
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - x - count.width - addButton.width - 8
                value: column.column.title || ""
                placeholder: "Название столбца"
                controller: column.controller
                wrapMode: TextEdit.NoWrap
                clip: true
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Theme.colors.textPrimary
                onEdited: text => column.renameColumn(text)
            }

            Text {
                id: count

                objectName: "cardCount"
                x: addButton.x - width - 4
                anchors.verticalCenter: parent.verticalCenter
                text: String(column.cards.length)
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.colors.textTertiary
            }

            Item {
                id: addButton

                objectName: "addCardIcon"
                x: parent.width - width
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28

                IconGlyph {
                    anchors.centerIn: parent
                    name: "add"
                    size: 18
                    color: Theme.colors.textSecondary
                }

                TapHandler {
                    onTapped: column.addCard()
                }
            }
        }

        Repeater {
            id: tiles

            // By count, so a card's field lives on through edits; each slot
            // shows the card now at its place.
            model: column.cards.length

            delegate: KanbanCardSlot {
                id: slot

                required property int index

                width: body.width
                card: column.cards[slot.index] || ({})
                markerAbove: column.hoverIndex === slot.index
                editing: column.editingIds[slot.tile.cardId] === true
                         || (slot.tile.cardId.length > 0 && slot.tile.cardId === column.autoEditCardId)
                autoFocus: slot.tile.cardId.length > 0 && slot.tile.cardId === column.autoEditCardId
                faded: column.draggedCardId.length > 0 && column.draggedCardId === slot.tile.cardId
                controller: column.controller
                onTitleEdited: title => column.renameCard(slot.tile.cardId, title)
                onEditModeRequested: editing => column.setEditing(slot.tile.cardId, editing)
                onDragBegan: (scenePoint, grab) => column.cardDragBegan(slot.tile, scenePoint, grab)
                onDragMoved: scenePoint => column.cardDragMoved(scenePoint)
                onDragFinished: column.cardDragFinished()
            }
        }

        Item {
            width: body.width
            height: column.hoverIndex >= 0 && column.hoverIndex === column.cards.length ? 9 : 0

            Rectangle {
                objectName: "insertMarker"
                visible: parent.height > 0
                y: 3
                width: parent.width
                height: 3
                radius: 2
                color: Theme.colors.activitiesAccent
            }
        }

        Rectangle {
            objectName: "addCardFooter"
            width: body.width
            height: 36
            radius: 14
            color: "transparent"
            border.width: 1
            border.color: Theme.colors.border

            Text {
                anchors.centerIn: parent
                text: "+  Добавить карточку"
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.colors.textSecondary
            }

            TapHandler {
                onTapped: column.addCard()
            }
        }
    }

    DropArea {
        id: drop

        anchors.fill: parent
        keys: ["orvane/kanban-card"]
        onPositionChanged: event => {
            const top = event.y - column.dragGrab.y;
            const index = column.controller.kanbanInsertIndex(column.tileMiddles(column.draggedCardId), top);
            if (index !== column.hoverIndex)
                column.hoverIndex = index;
        }
        onExited: column.hoverIndex = -1
        onDropped: event => {
            const index = column.hoverIndex >= 0 ? column.hoverIndex : column.cards.length;
            column.hoverIndex = -1;
            column.cardDropped(index);
            event.accept();
        }
    }
}
