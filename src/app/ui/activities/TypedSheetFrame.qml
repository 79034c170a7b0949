import QtQuick
import Orvane

// The frame of the typed date and time sheets: the handle (sheet form), the
// title, the card of digit fields, the error line, an optional extra row and
// the "Очистить" and "Готово" buttons. On the desktop it is a panel 420 wide.
Item {
    id: root

    property TypedSheetState sheet
    default property alias fields: fieldRow.data
    property alias extraRow: extraSlot.data

    signal doneTapped()

    // Enter in a field confirms, as "Готово" does (the fields leave it to
    // the frame).
    Keys.onReturnPressed: event => {
        event.accepted = true
        root.doneTapped()
    }
    Keys.onEnterPressed: event => {
        event.accepted = true
        root.doneTapped()
    }

    implicitWidth: root.sheet && root.sheet.wide ? DetailStyle.typedDialogWidth : 0
    implicitHeight: column.implicitHeight + DetailStyle.sheetPaddingTop + DetailStyle.sheetPaddingBottom
    width: root.sheet && root.sheet.wide ? DetailStyle.typedDialogWidth : implicitWidth
    height: implicitHeight

    Rectangle {
        objectName: "typedPanel"
        anchors.fill: parent
        visible: root.sheet && root.sheet.wide
        radius: DetailStyle.typedDialogRadius
        color: Theme.colors.surfaceElevated
        border.width: 1
        border.color: Theme.colors.border
    }

    Column {
        id: column
        x: DetailStyle.sheetPaddingSide
        y: DetailStyle.sheetPaddingTop
        width: root.width - 2 * DetailStyle.sheetPaddingSide
        spacing: 12

        SheetDragHandle {
            width: parent.width
            visible: root.sheet && !root.sheet.wide
        }

        Text {
            text: root.sheet ? root.sheet.title : ""
            textFormat: Text.PlainText
            color: Theme.colors.textPrimary
            font.pixelSize: 20
            font.weight: Font.Bold
        }

        PremiumCard {
            width: parent.width
            height: fieldRow.implicitHeight + 32

            Row {
                id: fieldRow
                anchors.centerIn: parent
                spacing: 8
            }
        }

        Text {
            objectName: "sheetError"
            visible: root.sheet && root.sheet.errorText.length > 0
            text: root.sheet ? root.sheet.errorText : ""
            textFormat: Text.PlainText
            color: Theme.theme.colorScheme.error
            font.pixelSize: 13
        }

        Item {
            id: extraSlot
            width: parent.width
            height: childrenRect.height
            visible: children.length > 0
        }

        Row {
            width: parent.width
            spacing: 12

            InstantPressedFeedback {
                objectName: "clearSheetButton"
                width: (parent.width - 12) / 2
                height: DetailStyle.buttonHeight
                radius: 12
                onTapped: root.sheet.clear()

                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.colors.border
                }

                Row {
                    anchors.centerIn: parent
                    spacing: 6

                    IconGlyph {
                        name: "clear"
                        size: 18
                        color: Theme.colors.textSecondary
                        anchors.verticalCenter: parent.verticalCenter
                    }

                    Text {
                        text: "Очистить"
                        textFormat: Text.PlainText
                        color: Theme.colors.textSecondary
                        font.pixelSize: 15
                        font.weight: Font.Medium
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }

            InstantPressedFeedback {
                objectName: "sheetDoneButton"
                width: (parent.width - 12) / 2
                height: DetailStyle.buttonHeight
                radius: 12
                onTapped: root.doneTapped()

                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: Theme.colors.activitiesAccent
                }

                Text {
                    anchors.centerIn: parent
                    text: "Готово"
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
