import QtQuick
import Orvane

// The tag and knowledge multi-pickers: a checked row per candidate; every
// way of closing keeps the choice.
Item {
    id: root

    property OverlayEntry entry
    property LinkPickerState picker

    objectName: "linkPicker"
    implicitWidth: root.picker && root.picker.wide ? DetailStyle.linkDialogWidth : 0
    implicitHeight: root.picker && root.picker.wide ? DetailStyle.linkDialogHeight
                                                    : root.Window.height * DetailStyle.linkSheetHeightFraction
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        anchors.fill: parent
        visible: root.picker && root.picker.wide
        radius: DetailStyle.dialogRadius
        color: Theme.theme.scaffoldBackground
        border.width: 1
        border.color: Theme.colors.border
    }

    Column {
        id: header
        x: DetailStyle.sheetPaddingSide
        y: DetailStyle.sheetPaddingTop
        width: root.width - 2 * DetailStyle.sheetPaddingSide
        spacing: 12

        SheetDragHandle {
            width: parent.width
            visible: root.picker && !root.picker.wide
        }

        Item {
            width: parent.width
            height: Math.max(titleText.implicitHeight, closeButton.height)

            Text {
                id: titleText
                anchors.verticalCenter: parent.verticalCenter
                text: root.picker ? root.picker.title : ""
                textFormat: Text.PlainText
                color: Theme.colors.textPrimary
                font.pixelSize: 22
                font.weight: Font.Bold
            }

            InstantPressedFeedback {
                id: closeButton
                objectName: "linkPickerClose"
                anchors.right: parent.right
                width: 36
                height: 36
                radius: 18
                visible: root.picker && root.picker.wide
                onTapped: root.entry.close()

                IconGlyph {
                    anchors.centerIn: parent
                    name: "close"
                    size: 20
                    color: Theme.colors.textSecondary
                }
            }
        }
    }

    ListView {
        id: list
        objectName: "linkList"
        x: DetailStyle.sheetPaddingSide
        anchors.top: header.bottom
        anchors.topMargin: 8
        anchors.bottom: done.top
        anchors.bottomMargin: 16
        width: header.width
        clip: true
        spacing: DetailStyle.optionRowGap
        model: root.picker

        delegate: PremiumCard {
            id: tile
            required property int index
            required property string title
            required property bool checked
            objectName: "linkRow" + tile.index
            width: list.width
            height: 48
            tappable: true
            onTapped: root.picker.toggle(tile.index)

            Text {
                x: 16
                width: parent.width - 64
                anchors.verticalCenter: parent.verticalCenter
                text: tile.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.colors.textPrimary
                font.pixelSize: 15
            }

            IconGlyph {
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                visible: tile.checked
                name: "check"
                size: 22
                color: Theme.theme.colorScheme.primary
            }
        }
    }

    InstantPressedFeedback {
        id: done
        objectName: "linkPickerDone"
        x: DetailStyle.sheetPaddingSide
        y: root.height - height - DetailStyle.sheetPaddingBottom
        width: header.width
        height: DetailStyle.buttonHeight
        radius: 12
        onTapped: root.entry.close()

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
