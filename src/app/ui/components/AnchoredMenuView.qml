import QtQuick
import Orvane

// The popup menu of an anchored menu entry; a row closes the entry with its
// value. The host places it (see OverlayEntry.menuRect).
Rectangle {
    id: root

    property OverlayEntry entry
    readonly property var style: Theme.theme.popupMenu

    implicitWidth: Math.max(220, Math.min(320, column.implicitWidth))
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

            delegate: InstantPressedFeedback {
                id: row
                required property var modelData
                required property int index
                objectName: "menuRow" + row.index
                width: row.parent ? row.parent.width : 0
                height: 48
                implicitWidth: label.implicitWidth + (icon.visible ? 36 : 0) + 24
                interactive: row.modelData.enabled !== false
                opacity: row.interactive ? 1 : 0.38
                onTapped: row.modelData.owner.close(row.modelData.value)

                IconGlyph {
                    id: icon
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: row.modelData.iconName || ""
                    visible: name.length > 0
                    size: 20
                    color: Theme.colors.textPrimary
                }

                Text {
                    id: label
                    textFormat: Text.PlainText
                    x: icon.visible ? 48 : 12
                    width: row.width - x - 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.text
                    elide: Text.ElideRight
                    color: Theme.theme.popupMenu.textStyle.color
                    font: Theme.theme.popupMenu.textStyle.font
                }
            }
        }
    }
}
