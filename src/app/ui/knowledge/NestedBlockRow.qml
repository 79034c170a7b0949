import QtQuick
import Orvane

// The row of one block inside a column: in a wide window a handle whose
// glyph shows while the pointer is anywhere over the row and whose menu
// deletes the block, then the block's view, the same as at top level.
Item {
    id: row

    // The block's fields (BlockListModel::dataOf) and where it is.
    property var block: ({})
    property int rowIndex: -1
    property int columnIndex: -1
    property int position: -1
    readonly property string kind: row.block.kind || "text"
    property bool narrow: false
    property bool wide: false
    property var keyHandler: null
    property var shortcutClaim: null
    property KnowledgeBlockEditorController controller: null

    readonly property int handleWidth: 22
    readonly property alias view: view
    readonly property bool menuOpen: view.menuOpen

    signal edited(string text)
    signal toggled(bool checked)
    signal deleteChosen()
    // A drag of the handle shows the drag card; nothing takes the drop.
    signal dragBegan(point scenePoint, point handleOffset)
    signal dragMoved(point scenePoint)
    signal dragFinished()
    // A text type from the slash menu; insert commands do nothing here.
    signal slashTextType(int type)

    z: view.menuOpen ? 1 : 0
    height: Math.max(view.height, row.wide ? handle.height : 0)

    HoverHandler {
        id: rowHover

        enabled: row.wide
    }

    BlockDragHandle {
        id: handle

        width: row.handleWidth
        visible: row.wide
        shown: row.wide
        rowHovered: rowHover.hovered
        topOffset: row.kind === "kanban" ? 19 : 2
        onDeleteChosen: row.deleteChosen()
        onDragBegan: (scenePoint, offset) => row.dragBegan(scenePoint, offset)
        onDragMoved: scenePoint => row.dragMoved(scenePoint)
        onDragFinished: row.dragFinished()
    }

    BlockView {
        id: view

        x: row.wide ? row.handleWidth : 0
        width: row.width - view.x
        kind: row.kind
        block: row.block
        rowIndex: row.rowIndex
        columnIndex: row.columnIndex
        position: row.position
        text: row.block.text || ""
        textType: row.block.textType || 0
        checked: row.block.checked || false
        wrapsAnywhere: row.block.wrapsAnywhere || false
        narrow: row.narrow
        keyHandler: row.keyHandler
        shortcutClaim: row.shortcutClaim
        controller: row.controller
        onSlashChosen: command => {
            if (command.textType >= 0)
                row.slashTextType(command.textType);
        }
        onEdited: value => row.edited(value)
        onToggled: value => row.toggled(value)
    }
}
