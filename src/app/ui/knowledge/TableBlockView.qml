pragma ComponentBehavior: Bound

import QtQuick
import Orvane

// A table, light on dark in every theme: a grid of always-editable cells as
// wide as its first row, a strip under it that adds a row and one beside it
// that adds a column, and a close button. A row shorter than the first shows
// its missing cells empty; cells of a longer row beyond the width have no
// field. When the shape changes every cell is made anew; an edit of the text
// alone updates the cells in place, so focus and caret stay.
BlockKindView {
    id: root

    readonly property var cells: root.block.cells || []
    readonly property int columnCount: root.block.columnCount || 0
    readonly property int rowCount: root.cells.length
    // Rebuilt as a new list when the shape changes, so every cell is made anew.
    property var rowSlots: []
    property int builtRows: -1
    property int builtColumns: -1
    readonly property real stripSize: 32
    readonly property real areaWidth: Math.min(root.width - (Theme.theme.isDark ? 0 : 24), 800)
    readonly property real cellWidth: root.columnCount > 0
        ? Math.max(120, (root.areaWidth - 8 - root.stripSize) / root.columnCount) : 120

    function rebuildWhenReshaped() {
        if (root.rowCount === root.builtRows && root.columnCount === root.builtColumns)
            return;
        root.builtRows = root.rowCount;
        root.builtColumns = root.columnCount;
        root.rowSlots = new Array(root.rowCount);
    }
    function cellText(row, column) {
        const cells = root.cells[row];
        return cells !== undefined && column < cells.length ? cells[column] : "";
    }
    // The field of a cell, or null.
    function cellField(row, column) {
        const line = rows.itemAt(row);
        if (line === null)
            return null;
        const cell = line.cellAt(column);
        return cell !== null ? cell.field : null;
    }
    // Tab and Shift+Tab go to the next and the previous cell, the typed
    // text staying where it was; they never type a tab.
    function tabFrom(row, column, backward) {
        const target = root.controller.tableCellAfterTab(root.rowCount, root.columnCount, row, column, backward);
        const next = target.length === 2 ? root.cellField(target[0], target[1]) : null;
        if (next === null)
            return;
        next.forceActiveFocus(Qt.TabFocusReason);
        next.cursorPosition = next.length;
    }

    onRowCountChanged: root.rebuildWhenReshaped()
    onColumnCountChanged: root.rebuildWhenReshaped()
    Component.onCompleted: root.rebuildWhenReshaped()

    objectName: "tableView"
    height: panel.height + 12

    TapHandler {}

    // The table is light on dark in every theme: on a light page it has a
    // dark panel of its own, so its strips and lines stay visible.
    Rectangle {
        id: panel

        objectName: "tablePanel"
        width: root.width
        height: area.y + area.height + 12
        radius: 10
        color: Theme.theme.isDark ? "transparent" : "#26262E"

        Item {
            id: closeButton

            objectName: "closeButton"
            x: panel.width - width - 4
            y: 4
            width: 28
            height: 28

            IconGlyph {
                anchors.centerIn: parent
                name: "close"
                size: 16
                color: Qt.rgba(1, 1, 1, 0.4)
            }

            TapHandler {
                onTapped: root.close()
            }
        }

        Flickable {
            id: area

            objectName: "tableArea"
            x: Theme.theme.isDark ? 0 : 12
            y: closeButton.y + closeButton.height
            width: Math.min(panel.width - 2 * area.x, 800)
            height: content.height
            contentWidth: content.width
            contentHeight: content.height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            readonly property bool scrolls: content.width > area.width + 0.5
            // What is behind the cells: the panel, or the page in the dark
            // themes, where the panel is see-through.
            readonly property color ground: Theme.theme.isDark ? Theme.theme.scaffoldBackground : panel.color

            interactive: area.scrolls
            clip: true

            ShiftWheelScroll {
                flickable: area
            }

            Row {
                id: content

                spacing: 8

                Column {
                    spacing: 8

                    Column {
                        id: grid

                        objectName: "tableGrid"
                        // Neighbouring cells share their 1-pixel line.
                        spacing: -1

                        Repeater {
                            id: rows

                            model: root.rowSlots

                            delegate: Row {
                                id: line

                                required property int index
                                // Every cell of a row is as tall as the row's
                                // tallest text, so the lines stay a grid.
                                property real cellHeight: 44

                                function cellAt(column) {
                                    return lineCells.itemAt(column);
                                }
                                function fitCells() {
                                    let tallest = 44;
                                    for (let i = 0; i < lineCells.count; ++i) {
                                        const cell = lineCells.itemAt(i);
                                        if (cell !== null)
                                            tallest = Math.max(tallest, cell.wanted);
                                    }
                                    line.cellHeight = tallest;
                                }

                                spacing: -1

                                Repeater {
                                    id: lineCells

                                    model: root.columnCount
                                    onItemAdded: line.fitCells()

                                    delegate: Rectangle {
                                        id: cell

                                        required property int index
                                        readonly property alias field: field
                                        readonly property real wanted: Math.max(44, field.height + 20)

                                        onWantedChanged: line.fitCells()

                                        objectName: "cell_" + line.index + "_" + cell.index
                                        width: root.cellWidth
                                        height: line.cellHeight
                                        color: Qt.rgba(0, 0, 0, 0.3)
                                        border.width: 1
                                        border.color: Qt.rgba(1, 1, 1, 0.25)

                                        BlockTextField {
                                            id: field

                                            objectName: "cellField"
                                            x: 12
                                            y: 10
                                            width: cell.width - 24
                                            value: root.cellText(line.index, cell.index)
                                            controller: root.controller
                                            font.pixelSize: 15
                                            font.letterSpacing: 0.2
                                            lineHeight: 1.4
                                            color: "white"
                                            onEdited: text => root.controller.editTableCell(
                                                          root.rowIndex, root.columnIndex, root.position,
                                                          line.index, cell.index, text)
                                            Keys.onTabPressed: root.tabFrom(line.index, cell.index, false)
                                            Keys.onBacktabPressed: root.tabFrom(line.index, cell.index, true)
                                        }
                                    }
                                }
                            }
                        }
                    }

                    Rectangle {
                        objectName: "addRowStrip"
                        width: Math.max(120, grid.width)
                        height: root.stripSize
                        radius: 6
                        color: Qt.rgba(1, 1, 1, 0.15)

                        IconGlyph {
                            anchors.centerIn: parent
                            name: "add"
                            size: 18
                            color: Qt.rgba(1, 1, 1, 0.6)
                        }

                        TapHandler {
                            onTapped: root.controller.addTableRow(root.rowIndex, root.columnIndex, root.position)
                        }
                    }
                }

                Rectangle {
                    objectName: "addColumnStrip"
                    width: root.stripSize
                    height: Math.max(44, grid.height)
                    radius: 6
                    color: Qt.rgba(1, 1, 1, 0.15)

                    IconGlyph {
                        anchors.centerIn: parent
                        name: "add"
                        size: 18
                        color: Qt.rgba(1, 1, 1, 0.6)
                    }

                    TapHandler {
                        onTapped: root.controller.addTableColumn(root.rowIndex, root.columnIndex, root.position)
                    }
                }
            }
        }

        SidewaysScrollCues {
            flickable: area
            ground: area.ground
            thumbColor: Qt.rgba(1, 1, 1, 0.35)
            namePrefix: "table"
        }
    }
}
