import QtQuick
import Orvane

// One card of a kanban column: its title, or, in edit mode, a field for it.
// A tile that is not editing is dragged from the first pointer movement; it
// then shows faded in its place while the board's drag image follows.
Rectangle {
    id: tile

    property var card: ({})
    readonly property string cardId: tile.card.id || ""
    property bool editing: false
    property bool autoFocus: false
    property bool faded: false
    property KnowledgeBlockEditorController controller: null
    readonly property alias field: field
    readonly property alias dragging: pointer.dragging

    signal titleEdited(string title)
    signal editModeRequested(bool editing)
    // The drag began at `scenePoint`, `grab` away from the tile's corner.
    signal dragBegan(point scenePoint, point grab)
    signal dragMoved(point scenePoint)
    signal dragFinished()

    function focusField() {
        if (tile.editing)
            field.forceActiveFocus();
    }

    objectName: "kanbanCard_" + tile.cardId
    height: Math.max(tile.editing ? field.height : label.height, 18) + 24
    radius: 14
    border.width: 1
    border.color: Theme.colors.border
    color: Theme.theme.isDark ? Qt.alpha(Theme.colors.surfaceVariant, 0.35) : "white"
    opacity: tile.faded ? 0.3 : 1

    // The card the board added last takes the focus once it is shown.
    Component.onCompleted: {
        if (tile.autoFocus)
            tile.focusField();
    }
    onAutoFocusChanged: {
        if (tile.autoFocus)
            tile.focusField();
    }

    Text {
        id: label

        objectName: "cardTitle"
        visible: !tile.editing
        x: 12
        y: 12
        width: tile.width - 24
        text: (tile.card.title || "").length > 0 ? tile.card.title : "Название"
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        lineHeight: 1.3
        font.pixelSize: 13
        font.weight: Font.Medium
        color: (tile.card.title || "").length > 0 ? Theme.colors.textPrimary : Theme.colors.textTertiary
    }

    BlockTextField {
        id: field

        objectName: "cardField"
        visible: tile.editing
        enabled: tile.editing
        x: 12
        y: 12
        width: tile.width - 24
        value: tile.card.title || ""
        placeholder: "Название"
        controller: tile.controller
        font.pixelSize: 13
        font.weight: Font.Medium
        color: Theme.colors.textPrimary
        onEdited: text => tile.titleEdited(text)
        onActiveFocusChanged: {
            if (!field.activeFocus && tile.editing)
                tile.editModeRequested(false);
        }
    }

    // A tap enters edit mode; a tile that is not editing is dragged from
    // its first movement. Nothing behind it (the board or the editor
    // scrolling) takes the pointer from it.
    MouseArea {
        id: pointer

        property point pressedAt
        property bool dragging: false
        // The release that ends a drag is no tap.
        property bool dragged: false

        objectName: "cardPointer"
        anchors.fill: parent
        enabled: !tile.editing
        preventStealing: true
        onPressed: mouse => {
            pointer.pressedAt = Qt.point(mouse.x, mouse.y);
            pointer.dragging = false;
            pointer.dragged = false;
        }
        onPositionChanged: mouse => {
            const scenePoint = pointer.mapToItem(null, mouse.x, mouse.y);
            if (!pointer.dragging) {
                if (Math.abs(mouse.x - pointer.pressedAt.x) + Math.abs(mouse.y - pointer.pressedAt.y) < 2)
                    return;
                pointer.dragging = true;
                tile.dragBegan(scenePoint, pointer.pressedAt);
                return;
            }
            tile.dragMoved(scenePoint);
        }
        onReleased: pointer.finish()
        onCanceled: pointer.finish()
        onClicked: {
            if (pointer.dragged)
                return;
            tile.editModeRequested(true);
            tile.focusField();
        }

        function finish() {
            if (!pointer.dragging)
                return;
            pointer.dragging = false;
            pointer.dragged = true;
            tile.dragFinished();
        }
    }
}
