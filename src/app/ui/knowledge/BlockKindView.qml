import QtQuick
import Orvane

// What every view of a block kind other than text shares: its block's
// fields (BlockListModel::dataOf), the editor, and where the block is: the
// top-level row, and inside a column that column and the position in it
// (columnIndex -1 at top level). Edits go to the editor with that address.
Item {
    id: root

    property var block: ({})
    property KnowledgeBlockEditorController controller: null
    property int rowIndex: -1
    property int columnIndex: -1
    property int position: -1
    readonly property bool nested: root.columnIndex >= 0

    // The view's own close button; the editor ignores it inside a column.
    function close() {
        if (root.controller !== null)
            root.controller.closeBlock(root.rowIndex, root.columnIndex, root.position);
    }
}
