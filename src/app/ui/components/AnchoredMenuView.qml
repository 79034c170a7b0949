import QtQuick
import Orvane

// The popup menu of an anchored menu entry; a row closes the entry with its
// value. The host places it (see OverlayEntry.menuRect).
Rectangle {
    id: root

    property OverlayEntry entry
    readonly property var style: Theme.theme.popupMenu

    // The widest entry's own width: the column itself takes the menu's.
    property real widestEntry: 0

    implicitWidth: Math.max(220, Math.min(320, root.widestEntry))
    implicitHeight: column.implicitHeight + 16
    color: root.style.background
    radius: root.style.radius
    border.width: root.style.borderWidth
    border.color: root.style.borderColor
    clip: true

    Column {
        id: column
        x: 0
        y: 8
        width: root.width

        Repeater {
            model: root.entry ? root.entry.menuEntries : []
            onItemAdded: (index, item) => root.widestEntry = Math.max(root.widestEntry, item.implicitWidth)

            delegate: InstantPressedFeedback {
                id: row
                required property var modelData
                required property int index
                readonly property bool divider: row.modelData.divider === true
                objectName: "menuRow" + row.index
                width: row.parent ? row.parent.width : 0
                height: row.divider ? 16 : 48
                implicitWidth: row.divider ? 0 : label.implicitWidth + (icon.visible || dot.visible ? 36 : 0) + (check.visible ? 30 : 0) + 24
                interactive: !row.divider && row.modelData.enabled !== false
                opacity: row.interactive || row.divider ? 1 : 0.38
                onTapped: row.modelData.owner.close(row.modelData.value)

                Rectangle {
                    objectName: "menuDivider"
                    visible: row.divider
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 1
                    color: Theme.colors.border
                }

                IconGlyph {
                    id: icon
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: row.modelData.iconName || ""
                    visible: name.length > 0 && !dot.visible
                    size: 20
                    color: Theme.colors[row.modelData.iconColorRole || "textPrimary"]
                }

                // An entry may show a coloured dot instead of a glyph.
                Rectangle {
                    id: dot
                    x: 17
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.modelData.dot === true
                    width: 10
                    height: 10
                    radius: 5
                    color: Theme.colors[row.modelData.iconColorRole || "textPrimary"]
                }

                Text {
                    id: label
                    textFormat: Text.PlainText
                    x: icon.visible || dot.visible ? 48 : 12
                    width: row.width - x - (check.visible ? 42 : 12)
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.text
                    elide: Text.ElideRight
                    color: Theme.theme.popupMenu.textStyle.color
                    font: Theme.theme.popupMenu.textStyle.font
                }

                // The entry now chosen.
                IconGlyph {
                    id: check
                    objectName: "menuCheck"
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.modelData.selected === true
                    name: "check"
                    size: 18
                    color: Theme.theme.colorScheme.primary
                }
            }
        }
    }
}
