import QtQuick
import Orvane

// The narrow form of an enumeration picker: a bottom sheet with one card
// per option; a tap closes it with the option's value.
Item {
    id: root

    property OverlayEntry entry
    property string title
    // {value, text, iconName, iconColorRole, dot, selected}
    property var rows: []

    implicitHeight: column.implicitHeight + DetailStyle.sheetPaddingTop + DetailStyle.sheetPaddingBottom

    Column {
        id: column
        x: DetailStyle.sheetPaddingSide
        y: DetailStyle.sheetPaddingTop
        width: root.width - 2 * DetailStyle.sheetPaddingSide
        spacing: 0

        SheetDragHandle { width: parent.width }
        Item { width: 1; height: 12 }
        Text {
            text: root.title
            textFormat: Text.PlainText
            color: Theme.colors.textPrimary
            font.pixelSize: 22
            font.weight: Font.Bold
        }
        Item { width: 1; height: 12 }

        Repeater {
            model: root.rows

            delegate: Item {
                id: option
                required property var modelData
                required property int index
                width: column.width
                height: card.height + DetailStyle.optionRowGap

                PremiumCard {
                    id: card
                    objectName: "optionRow" + option.index
                    width: parent.width
                    height: 52
                    tappable: true
                    onTapped: root.entry.close(option.modelData.value)

                    Item {
                        id: mark
                        x: 16
                        width: option.modelData.dot ? 12 : (option.modelData.iconName ? 24 : 0)
                        height: 24
                        anchors.verticalCenter: parent.verticalCenter

                        Rectangle {
                            anchors.centerIn: parent
                            visible: option.modelData.dot
                            width: 12
                            height: 12
                            radius: 6
                            color: Theme.colors[option.modelData.iconColorRole || "textPrimary"]
                        }

                        IconGlyph {
                            anchors.centerIn: parent
                            visible: !option.modelData.dot && option.modelData.iconName.length > 0
                            name: option.modelData.iconName
                            size: 24
                            color: Theme.colors[option.modelData.iconColorRole || "textPrimary"]
                        }
                    }

                    Text {
                        anchors.left: mark.right
                        anchors.leftMargin: mark.width > 0 ? 16 : 0
                        anchors.right: check.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: option.modelData.text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.colors.textPrimary
                        font.pixelSize: 16
                    }

                    IconGlyph {
                        id: check
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        visible: option.modelData.selected
                        name: "check"
                        size: 22
                        color: Theme.theme.colorScheme.primary
                    }
                }
            }
        }
    }
}
