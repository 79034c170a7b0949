pragma ComponentBehavior: Bound

import QtQuick
import Orvane

// A column container: its columns side by side, each holding its blocks in
// rows of their own, every kind shown as it is at top level.
Item {
    id: root

    property var columns: []
    property int rowIndex: -1
    property KnowledgeBlockEditorController controller
    property bool narrow: false
    property bool wide: false
    // A nested block's slash menu shows.
    property bool menuOpen: false

    readonly property real ratioSum: {
        let sum = 0;
        for (const c of root.columns)
            sum += c.widthRatio;
        return sum;
    }

    // A nested row's handle is being dragged.
    signal dragBegan(point scenePoint, point handleOffset)
    signal dragMoved(point scenePoint)
    signal dragFinished()

    height: columnRow.height

    Row {
        id: columnRow

        width: parent.width
        spacing: 16

        Repeater {
            // By count, so that an edit inside a column keeps its views.
            model: root.columns.length

            delegate: Column {
                id: column

                required property int index
                readonly property var modelData: root.columns[column.index] || { blocks: [], widthRatio: 1 }

                objectName: "column_" + column.index
                z: column.menuOpen ? 1 : 0
                property bool menuOpen: false
                width: root.ratioSum > 0
                       ? (columnRow.width - columnRow.spacing * (root.columns.length - 1))
                         * column.modelData.widthRatio / root.ratioSum
                       : 0
                topPadding: 4
                bottomPadding: 4
                spacing: 8

                Repeater {
                    model: column.modelData.blocks.length

                    delegate: NestedBlockRow {
                        id: nested

                        required property int index
                        readonly property var modelData: column.modelData.blocks[nested.index] || {}

                        objectName: "nestedRow_" + column.index + "_" + nested.index
                        width: column.width
                        kind: nested.modelData.kind || "text"
                        text: nested.modelData.text || ""
                        textType: nested.modelData.textType || 0
                        checked: nested.modelData.checked || false
                        wrapsAnywhere: nested.modelData.wrapsAnywhere || false
                        narrow: root.narrow
                        wide: root.wide
                        controller: root.controller
                        onMenuOpenChanged: {
                            column.menuOpen = nested.menuOpen;
                            root.menuOpen = nested.menuOpen;
                        }
                        onDragBegan: (scenePoint, offset) => root.dragBegan(scenePoint, offset)
                        onDragMoved: scenePoint => root.dragMoved(scenePoint)
                        onDragFinished: root.dragFinished()
                        onSlashTextType: type => root.controller.chooseNestedSlashTextType(
                                             root.rowIndex, column.index, nested.index, type)
                        keyHandler: event => {
                            const field = nested.view.textView.field;
                            return root.controller.textKey(root.rowIndex, event.key, event.modifiers,
                                                           event.nativeScanCode, event.isAutoRepeat,
                                                           field.text, field.selectionStart,
                                                           field.selectionEnd, false);
                        }
                        shortcutClaim: event => root.controller.claimsShortcut(event.key, event.modifiers,
                                                                               event.nativeScanCode)
                        onEdited: value => root.controller.nestedTextEdited(root.rowIndex, column.index,
                                                                            nested.index, value)
                        onToggled: value => root.controller.setNestedChecked(root.rowIndex, column.index,
                                                                             nested.index, value)
                        onDeleteChosen: root.controller.deleteNestedBlock(root.rowIndex, column.index,
                                                                          nested.index)
                    }
                }
            }
        }
    }
}
