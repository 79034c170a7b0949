import QtQuick
import Orvane

// The place of one card in a kanban column: the insertion bar above it while
// a dragged card would go there, the tile, and the space below it.
Column {
    id: slot

    property alias card: tile.card
    property alias editing: tile.editing
    property alias autoFocus: tile.autoFocus
    property alias faded: tile.faded
    property alias controller: tile.controller
    property bool markerAbove: false
    readonly property alias tile: tile

    signal titleEdited(string title)
    signal editModeRequested(bool editing)
    signal dragBegan(point scenePoint, point grab)
    signal dragMoved(point scenePoint)
    signal dragFinished()

    Item {
        width: slot.width
        height: slot.markerAbove ? 9 : 0

        Rectangle {
            objectName: "insertMarker"
            visible: slot.markerAbove
            y: 3
            width: parent.width
            height: 3
            radius: 2
            color: Theme.colors.activitiesAccent
        }
    }

    KanbanCardTile {
        id: tile

        width: slot.width
        onTitleEdited: title => slot.titleEdited(title)
        onEditModeRequested: editing => slot.editModeRequested(editing)
        onDragBegan: (scenePoint, grab) => slot.dragBegan(scenePoint, grab)
        onDragMoved: scenePoint => slot.dragMoved(scenePoint)
        onDragFinished: slot.dragFinished()
    }

    Item {
        width: slot.width
        height: 8
    }
}
