pragma ComponentBehavior: Bound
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

    // Taller than its share of the window, the sheet scrolls.
    Flickable {
        id: list
        objectName: "optionList"
        anchors.fill: parent
        contentWidth: width
        contentHeight: root.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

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

    // More rows below the window's edge: the list's foot fades out over a
    // chevron until it is scrolled to its end.
    Item {
        objectName: "moreBelow"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 48
        visible: list.contentHeight > list.height + 1 && !list.atYEnd

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.alpha(Theme.theme.scaffoldBackground, 0) }
                GradientStop { position: 0.7; color: Theme.theme.scaffoldBackground }
            }
        }
        IconGlyph {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 4
            name: "expand_more"
            size: 24
            color: Theme.colors.textSecondary
        }
    }
}
