import QtQuick
import QtQuick.Controls.Basic as Controls
import Orvane

// The time picker: its caption and two wheels, hours of the 24-hour day and
// minutes, on a band that marks the chosen row. "Готово" closes the entry
// with the time, "Отмена" and the barrier with none.
Rectangle {
    id: root

    property OverlayEntry entry
    property TimePicker picker: TimePicker {}
    readonly property bool inSheet: root.entry !== null && root.entry.kind === OverlayEntry.Sheet
    // The wheels show the picker's time and write every move back.
    property bool wheelsReady: false

    // At once, without the wheels' own move.
    function showPickerTime() {
        hours.positionViewAtIndex(root.picker.hour, Controls.Tumbler.Center)
        minutes.positionViewAtIndex(root.picker.minute, Controls.Tumbler.Center)
    }

    implicitWidth: PickerStyle.timeWidth
    implicitHeight: body.implicitHeight + 2 * PickerStyle.padding
    width: root.implicitWidth
    height: root.implicitHeight
    radius: root.inSheet ? 0 : PickerStyle.radius
    color: PickerStyle.panelFill(root.inSheet, Theme.colors)
    border.width: root.inSheet ? 0 : 1
    border.color: Theme.colors.border

    Component.onCompleted: {
        root.showPickerTime()
        root.wheelsReady = true
    }

    Connections {
        target: root.picker
        function onTimeChanged() { root.showPickerTime() }
    }

    // A tap on the panel is not a tap on the barrier.
    MouseArea {
        anchors.fill: parent
    }

    component Wheel: Controls.Tumbler {
        id: wheel

        // The picker, and which of its values this wheel turns.
        property TimePicker picker: null
        property bool hours: false

        function turn(rows) {
            if (rows === 0 || wheel.picker === null)
                return
            if (wheel.hours)
                wheel.picker.turnHour(rows)
            else
                wheel.picker.turnMinute(rows)
        }

        width: PickerStyle.wheelWidth
        height: PickerStyle.wheelRowHeight * PickerStyle.wheelVisibleRows
        visibleItemCount: PickerStyle.wheelVisibleRows
        wrap: true
        background: null

        delegate: Component {
            Text {
                id: label

                required property int index
                required property string modelData

                textFormat: Text.PlainText
                text: label.modelData
                color: Theme.colors.textPrimary
                opacity: PickerStyle.wheelRowOpacity(label.Controls.Tumbler.displacement)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: Theme.theme.headlineSmall.size
                font.weight: Math.abs(label.Controls.Tumbler.displacement) < 0.5 ? Font.DemiBold : Font.Normal
            }
        }

        // Over the rows: a click turns the wheel to the row clicked, the
        // mouse wheel turns it a row per notch; a drag passes to the wheel.
        Item {
            anchors.fill: parent
            z: 1

            TapHandler {
                onTapped: eventPoint => wheel.turn(wheel.picker ? wheel.picker.rowsToClick(eventPoint.position.y,
                    wheel.height, PickerStyle.wheelRowHeight) : 0)
            }

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                onWheel: event => wheel.turn(wheel.picker ? wheel.picker.wheelRows(event.angleDelta.y) : 0)
            }
        }
    }

    Column {
        id: body
        x: PickerStyle.padding
        y: PickerStyle.padding
        width: root.width - 2 * PickerStyle.padding
        spacing: 12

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

        Item {
            width: parent.width
            height: hours.height

            Rectangle {
                objectName: "selectionBand"
                width: wheels.width + 16
                height: PickerStyle.wheelRowHeight
                anchors.centerIn: parent
                radius: 12
                color: Theme.withAlpha(Theme.theme.colorScheme.primary, 0.12)
            }

            Row {
                id: wheels
                anchors.centerIn: parent

                Wheel {
                    id: hours
                    objectName: "hourWheel"
                    picker: root.picker
                    hours: true
                    model: root.picker.hourLabels
                    onCurrentIndexChanged: {
                        if (root.wheelsReady)
                            root.picker.hour = hours.currentIndex
                    }
                }

                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: ":"
                    color: Theme.colors.textPrimary
                    font.pixelSize: Theme.theme.headlineSmall.size
                    font.weight: Font.DemiBold
                }

                Wheel {
                    id: minutes
                    objectName: "minuteWheel"
                    picker: root.picker
                    model: root.picker.minuteLabels
                    onCurrentIndexChanged: {
                        if (root.wheelsReady)
                            root.picker.minute = minutes.currentIndex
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
