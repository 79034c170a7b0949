pragma ComponentBehavior: Bound

import QtQuick
import Orvane

// A column container: its columns side by side, each holding its blocks in
// rows of their own, every kind shown as it is at top level. Each column
// keeps room for about 400 pixels, so the row scrolls sideways when the view
// is narrower; the dividers between columns shift width between the two
// neighbours when dragged.
Item {
    id: root

    property var columns: []
    property int rowIndex: -1
    property KnowledgeBlockEditorController controller
    property bool narrow: false
    property bool wide: false
    // A nested block's slash menu shows.
    property bool menuOpen: false
    property int hoveredDivider: -1
    property int draggedDivider: -1

    readonly property var ratios: root.columns.map(column => column.widthRatio)
    readonly property var layout: root.controller !== null
        ? root.controller.columnLayout(root.ratios, root.width) : ({ contentWidth: 0, widths: [], lefts: [] })

    // A nested row's handle is being dragged.
    signal dragBegan(point scenePoint, point handleOffset)
    signal dragMoved(point scenePoint)
    signal dragFinished()

    objectName: "columnsView"
    height: columnRow.height

    Flickable {
        id: scroller

        objectName: "columnsScroller"
        width: root.width
        height: columnRow.height
        contentWidth: root.layout.contentWidth
        contentHeight: columnRow.height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: root.layout.contentWidth > root.width + 0.5 && root.draggedDivider < 0
        clip: root.layout.contentWidth > root.width + 0.5

        Item {
            id: columnRow

            width: root.layout.contentWidth
            height: {
                let tallest = 0;
                for (let i = 0; i < columnRepeater.count; ++i) {
                    const item = columnRepeater.itemAt(i);
                    if (item !== null)
                        tallest = Math.max(tallest, item.height);
                }
                return tallest;
            }

            Repeater {
                id: columnRepeater

                // By count, so that an edit inside a column keeps its views.
                model: root.columns.length

                delegate: Column {
                    id: column

                    required property int index
                    readonly property var modelData: root.columns[column.index] || { blocks: [], widthRatio: 1 }
                    property bool menuOpen: false

                    objectName: "column_" + column.index
                    z: column.menuOpen ? 1 : 0
                    x: root.layout.lefts[column.index] || 0
                    width: root.layout.widths[column.index] || 0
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
                            block: nested.modelData
                            rowIndex: root.rowIndex
                            columnIndex: column.index
                            position: nested.index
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

            // The dividers between neighbouring columns.
            Repeater {
                model: Math.max(0, root.columns.length - 1)

                delegate: MouseArea {
                    id: divider

                    required property int index
                    property real lastSceneX: 0
                    readonly property bool lit: root.hoveredDivider === divider.index
                                                || root.draggedDivider === divider.index

                    objectName: "columnDivider_" + divider.index
                    x: (root.layout.lefts[divider.index] || 0) + (root.layout.widths[divider.index] || 0)
                    width: 16
                    height: columnRow.height
                    hoverEnabled: true
                    cursorShape: Qt.SplitHCursor
                    preventStealing: true
                    onEntered: root.hoveredDivider = divider.index
                    onExited: {
                        if (root.hoveredDivider === divider.index)
                            root.hoveredDivider = -1;
                    }
                    onPressed: mouse => {
                        divider.lastSceneX = divider.mapToItem(null, mouse.x, mouse.y).x;
                        root.draggedDivider = divider.index;
                        root.controller.viewDragging = true;
                    }
                    onPositionChanged: mouse => {
                        if (!divider.pressed)
                            return;
                        const sceneX = divider.mapToItem(null, mouse.x, mouse.y).x;
                        const movement = sceneX - divider.lastSceneX;
                        divider.lastSceneX = sceneX;
                        if (movement !== 0)
                            root.controller.moveColumnDivider(root.rowIndex, divider.index, movement);
                    }
                    onReleased: divider.finish()
                    onCanceled: divider.finish()

                    function finish() {
                        root.draggedDivider = -1;
                        root.controller.viewDragging = false;
                    }

                    Rectangle {
                        objectName: "dividerLine"
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 8
                        width: divider.lit ? 3 : 1
                        height: 40
                        radius: 1.5
                        color: divider.lit ? Qt.alpha("#2196F3", 0.6) : "transparent"

                        Behavior on width {
                            NumberAnimation { duration: 150 }
                        }
                        Behavior on color {
                            ColorAnimation { duration: 150 }
                        }
                    }
                }
            }
        }
    }
}
