import QtQuick
import Orvane

// One top-level row of the block editor: the drop zone above it, its drag
// handle (wide windows only; a column container has none) and the block's
// view in a content box that shows the selection.
Item {
    id: row

    required property int index
    required property string blockId
    required property string kind
    required property string text
    required property int textType
    required property bool checked
    required property var columns
    required property var block
    required property bool showsHint
    required property bool handleVisible
    required property bool selected
    required property bool dragging
    required property bool edgeTargets
    required property bool dropTarget
    required property bool wrapsAnywhere

    property KnowledgeBlockEditorController controller
    // The editor's list the row is shown in, see BlockView.
    property Flickable viewport: null
    property bool narrow: false
    // Handles exist in a wide window only.
    property bool wideWindow: false
    // The last row carries the drop zone after it too.
    property bool last: false
    property bool endZoneActive: false

    // A drag of the handle: began at `scenePoint`, moved, ended. The index
    // is -1 for the handle of a block inside a column.
    signal dragBegan(int index, point scenePoint, point handleOffset)
    signal dragMoved(point scenePoint)
    signal dragFinished()

    readonly property int handleWidth: 22
    readonly property bool isColumns: row.kind === "columns"
    // The box the marquee tests, in `item`'s coordinates.
    function contentBox(item) {
        const p = content.mapToItem(item, 0, 0);
        return Qt.rect(p.x, p.y, content.width, content.height);
    }
    function handleContains(item, x, y) {
        const p = handle.mapFromItem(item, x, y);
        return handle.visible && handle.contains(p);
    }
    // Focus the text with a collapsed caret at `caret`, at the end for -1.
    function focusText(caret) {
        const view = row.textView;
        if (view === null)
            return;
        view.field.forceActiveFocus();
        view.setCursorPosition(caret < 0 ? view.field.length : caret);
    }
    readonly property StyledTextBlock textView: view.textView

    objectName: "blockRow_" + row.index
    // Over the rows below while a slash menu shows.
    z: view.menuOpen || columnsView.menuOpen ? 1 : 0
    height: zone.height + Math.max(content.height, handle.height) + (row.last ? endZone.height : 0)

    BlockDropZone {
        id: zone

        width: row.width
        zone: row.index
        active: row.dropTarget
        onDropped: (from, to) => Qt.callLater(row.controller.dropOnZone, from, to)
    }

    BlockDropZone {
        id: endZone

        y: row.height - endZone.height
        width: row.width
        visible: row.last
        zone: row.index + 1
        active: row.last && row.endZoneActive
        onDropped: (from, to) => Qt.callLater(row.controller.dropOnZone, from, to)
    }

    BlockDragHandle {
        id: handle

        y: zone.height
        width: row.handleWidth
        visible: !row.isColumns
        shown: row.handleVisible
        dimmed: row.dragging
        topOffset: row.kind === "kanban" ? 19 : 2
        onDragBegan: (scenePoint, offset) => row.dragBegan(row.index, scenePoint, offset)
        onDragMoved: scenePoint => row.dragMoved(scenePoint)
        onDragFinished: row.dragFinished()
        onDeleteChosen: row.controller.deleteFromHandle(row.index)
    }

    Rectangle {
        id: content

        objectName: "blockContent"
        x: row.isColumns ? 0 : row.handleWidth
        y: zone.height
        width: row.width - x
        height: body.height + 4
        radius: 4
        border.width: 2
        border.color: row.selected ? Qt.alpha(Theme.theme.primaryColor, 0.3) : "transparent"
        color: row.selected ? Qt.alpha(Theme.theme.primaryColor, 0.1) : "transparent"

        Item {
            id: body

            x: 2
            y: 2
            width: parent.width - 4
            height: row.isColumns ? columnsView.height : view.height

            BlockView {
                id: view

                visible: !row.isColumns
                width: body.width
                kind: row.isColumns ? "" : row.kind
                block: row.block
                rowIndex: row.index
                controller: row.controller
                viewport: row.viewport
                text: row.text
                textType: row.textType
                checked: row.checked
                wrapsAnywhere: row.wrapsAnywhere
                showHint: row.showsHint
                narrow: row.narrow
                keyHandler: event => {
                    const field = view.textView.field;
                    return row.controller.textKey(row.index, event.key, event.modifiers, event.nativeScanCode,
                                                  event.isAutoRepeat, field.text, field.selectionStart,
                                                  field.selectionEnd);
                }
                shortcutClaim: event => row.controller.claimsShortcut(event.key, event.modifiers,
                                                                      event.nativeScanCode)
                onEdited: value => row.controller.textEdited(row.index, value)
                onToggled: value => row.controller.setChecked(row.index, value)
                onCaretMoved: offset => row.controller.cursorMoved(row.index, offset)
                onSlashChosen: command => {
                    if (command.textType >= 0)
                        row.controller.chooseSlashTextType(row.index, command.textType);
                    else
                        row.controller.chooseSlashInsert(command.insertType);
                }
                onFieldFocusedChanged: {
                    if (view.fieldFocused)
                        row.controller.focusEntered(row.index);
                }
            }

            ColumnsBlockView {
                id: columnsView

                visible: row.isColumns
                width: body.width
                columns: row.isColumns ? row.columns : []
                rowIndex: row.index
                controller: row.controller
                narrow: row.narrow
                wide: row.wideWindow
                onDragBegan: (scenePoint, offset) => row.dragBegan(-1, scenePoint, offset)
                onDragMoved: scenePoint => row.dragMoved(scenePoint)
                onDragFinished: row.dragFinished()
            }
        }

        BlockEdgeTarget {
            objectName: "edgeLeft_" + row.index
            leftSide: true
            height: parent.height
            enabled: row.edgeTargets
            visible: row.edgeTargets
            onDroppedRow: from => Qt.callLater(row.controller.dropOnEdge, from, row.index, true)
        }

        BlockEdgeTarget {
            objectName: "edgeRight_" + row.index
            leftSide: false
            anchors.right: parent.right
            height: parent.height
            enabled: row.edgeTargets
            visible: row.edgeTargets
            onDroppedRow: from => Qt.callLater(row.controller.dropOnEdge, from, row.index, false)
        }
    }
}
