pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// A caption and its rows in one card, a thin divider between two rows that
// are shown (none after the last).
Column {
    id: root

    property string caption
    default property alias rows: rowColumn.data
    readonly property bool compact: SettingsRowMetrics.isCompactWidth(root.Window.width)

    objectName: "settingsSection"
    spacing: root.compact ? 6 : 8

    Text {
        x: 4
        width: parent.width - 4
        text: root.caption
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.colors.textSecondary
        font.pixelSize: 14
        font.weight: Font.DemiBold
    }

    PremiumCard {
        width: root.width
        height: rowColumn.height

        Column {
            id: rowColumn
            width: parent.width
        }

        Repeater {
            model: Math.max(0, rowColumn.visibleChildren.length - 1)

            delegate: Rectangle {
                required property int index
                objectName: "sectionDivider"
                x: 16
                width: rowColumn.width - 32
                height: 1
                y: rowColumn.visibleChildren[index + 1] ? rowColumn.visibleChildren[index + 1].y : 0
                color: Theme.withAlpha(Theme.colors.border, 0.5)
            }
        }
    }
}
