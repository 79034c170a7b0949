import QtQuick
import Orvane

// The date picker: its caption, the chosen day, the shown month with its
// arrows, the weekday names from Monday and six weeks of days. "Готово"
// closes the entry with the chosen day, "Отмена" and the barrier with none.
// The rules (range, first day of the week, names) are the DatePicker's.
Rectangle {
    id: root

    property OverlayEntry entry
    property DatePicker picker: DatePicker {}
    readonly property bool inSheet: root.entry !== null && root.entry.kind === OverlayEntry.Sheet

    implicitWidth: PickerStyle.dateWidth
    implicitHeight: body.implicitHeight + 2 * PickerStyle.padding
    width: root.implicitWidth
    height: root.implicitHeight
    radius: root.inSheet ? 0 : PickerStyle.radius
    color: PickerStyle.panelFill(root.inSheet, Theme.colors)
    border.width: root.inSheet ? 0 : 1
    border.color: Theme.colors.border

    // A tap on the panel is not a tap on the barrier.
    MouseArea {
        anchors.fill: parent
    }

    Column {
        id: body
        x: (root.width - body.width) / 2
        y: PickerStyle.padding
        width: root.picker.columns * PickerStyle.cellSize
        spacing: 8

        PickerHandle {
            visible: root.inSheet
            anchors.horizontalCenter: parent.horizontalCenter
        }

        Text {
            objectName: "pickerTitle"
            textFormat: Text.PlainText
            text: root.picker.title
            color: Theme.colors.textSecondary
            font.pixelSize: Theme.theme.labelLarge.size
            font.weight: Font.Medium
        }

        Text {
            objectName: "selectedDate"
            textFormat: Text.PlainText
            text: root.picker.selectedText
            color: Theme.colors.textPrimary
            font.pixelSize: Theme.theme.headlineSmall.size
            font.weight: Font.DemiBold
        }

        Item {
            width: parent.width
            height: PickerStyle.buttonHeight

            Text {
                objectName: "monthTitle"
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 8
                text: root.picker.monthTitle
                color: Theme.colors.textPrimary
                font.pixelSize: Theme.theme.titleMedium.size
                font.weight: Font.DemiBold
            }

            Row {
                anchors.right: parent.right

                PickerArrowButton {
                    objectName: "previousMonth"
                    icon: "chevron_left"
                    enabled: root.picker.canShowPrevious
                    onClicked: root.picker.showPreviousMonth()
                }

                PickerArrowButton {
                    objectName: "nextMonth"
                    icon: "chevron_right"
                    enabled: root.picker.canShowNext
                    onClicked: root.picker.showNextMonth()
                }
            }
        }

        Row {
            Repeater {
                model: root.picker.weekdayNames

                delegate: Text {
                    required property string modelData
                    textFormat: Text.PlainText
                    width: PickerStyle.cellSize
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    color: Theme.colors.textTertiary
                    font.pixelSize: Theme.theme.labelMedium.size
                    font.weight: Font.Medium
                }
            }
        }

        Grid {
            objectName: "dayGrid"
            columns: root.picker.columns

            Repeater {
                model: root.picker

                delegate: Item {
                    id: cell

                    required property int index
                    required property int day
                    required property bool inMonth
                    required property bool selectable
                    required property bool selected
                    required property bool today
                    required property DatePicker picker
                    readonly property color primary: Theme.theme.colorScheme.primary

                    objectName: "dayCell_" + cell.index
                    width: PickerStyle.cellSize
                    height: PickerStyle.cellSize

                    Rectangle {
                        anchors.centerIn: parent
                        visible: cell.inMonth
                        width: PickerStyle.dayDiameter
                        height: PickerStyle.dayDiameter
                        radius: width / 2
                        color: PickerStyle.dayFill(cell.selected, cell.primary)
                        border.width: cell.today && !cell.selected ? 1 : 0
                        border.color: cell.primary
                    }

                    Text {
                        objectName: "dayText"
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        visible: cell.inMonth
                        text: cell.day
                        color: PickerStyle.dayText(cell.selected, cell.today, cell.selectable, Theme.colors, cell.primary)
                        font.pixelSize: Theme.theme.bodyLarge.size
                        font.weight: cell.selected ? Font.DemiBold : Font.Normal
                    }

                    MouseArea {
                        anchors.fill: parent
                        enabled: cell.selectable
                        onClicked: cell.picker.select(cell.index)
                    }
                }
            }
        }

        Row {
            anchors.right: parent.right
            spacing: 8

            PickerButton {
                objectName: "cancelButton"
                text: PickerStyle.cancelText
                onClicked: root.entry?.close()
            }

            PickerButton {
                objectName: "confirmButton"
                text: PickerStyle.confirmText
                filled: true
                onClicked: root.entry?.close(root.picker.resultText)
            }
        }
    }
}
