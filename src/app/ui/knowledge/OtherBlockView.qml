pragma ComponentBehavior: Bound

import QtQuick
import Orvane

// The view of a block that is not top-level text: a divider, columns of
// nested blocks, or a titled card for the kinds whose own views come later.
Item {
    id: root

    property string kind
    property var columns: []
    property int rowIndex: -1
    property KnowledgeBlockEditorController controller
    property bool narrow: false

    readonly property var kindTitles: ({
        "callout": "Выноска",
        "code": "Код",
        "table": "Таблица",
        "gallery": "Галерея",
        "kanban": "Kanban"
    })

    height: {
        if (root.kind === "divider")
            return 17;
        if (root.kind === "columns")
            return columnRow.height;
        return card.height;
    }

    Rectangle {
        visible: root.kind === "divider"
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 1
        color: Theme.colors.border
    }

    Rectangle {
        id: card

        visible: root.kind in root.kindTitles
        width: parent.width
        height: 40
        radius: 8
        color: Theme.colors.surfaceVariant

        Text {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            text: root.kindTitles[root.kind] || ""
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: Theme.colors.textSecondary
        }
    }

    Row {
        id: columnRow

        visible: root.kind === "columns"
        width: parent.width
        spacing: 16

        Repeater {
            // By count, so that an edit inside a column keeps its views.
            model: root.kind === "columns" ? root.columns.length : 0

            delegate: Column {
                id: column

                required property int index
                readonly property var modelData: root.columns[column.index] || { blocks: [], widthRatio: 1 }

                width: (columnRow.width - columnRow.spacing * (root.columns.length - 1)) * column.share
                readonly property real share: {
                    let sum = 0;
                    for (const c of root.columns)
                        sum += c.widthRatio;
                    return sum > 0 ? column.modelData.widthRatio / sum : 0;
                }
                spacing: 4

                Repeater {
                    model: column.modelData.blocks.length

                    delegate: StyledTextBlock {
                        id: nested

                        required property int index
                        readonly property var modelData: column.modelData.blocks[nested.index] || {}

                        width: column.width
                        visible: nested.modelData.kind === "text"
                        text: nested.modelData.text || ""
                        textType: nested.modelData.textType || 0
                        checked: nested.modelData.checked || false
                        narrow: root.narrow
                        keyHandler: event => root.controller.textKey(root.rowIndex, event.key, event.modifiers,
                                                                     event.nativeScanCode, event.isAutoRepeat,
                                                                     nested.field.text, nested.field.selectionStart,
                                                                     nested.field.selectionEnd, false)
                        shortcutClaim: event => root.controller.claimsShortcut(event.key, event.modifiers,
                                                                               event.nativeScanCode)
                        onEdited: value => root.controller.nestedTextEdited(root.rowIndex, column.index,
                                                                            nested.index, value)
                        onToggled: value => root.controller.setNestedChecked(root.rowIndex, column.index,
                                                                             nested.index, value)
                    }
                }
            }
        }
    }
}
