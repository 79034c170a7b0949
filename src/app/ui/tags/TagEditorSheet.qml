pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// The bottom sheet in which a tag is created or edited: its name and one of
// twelve colours. A close from outside keeps what was typed (see
// TagEditorSheetState::dismiss).
Item {
    id: root

    // The Tag edited; undefined for a new one.
    property var tag
    // The holder the opener reads (TagsBloc).
    property QtObject tagsBloc: null
    property OverlayEntry entry: null
    readonly property alias form: form

    objectName: "tagEditorSheet"
    // It rises with an on-screen keyboard.
    implicitHeight: column.implicitHeight + 20 + form.keyboardInset + 24

    TagEditorSheetState {
        id: form

        tag: root.tag
        tagsBloc: root.tagsBloc
        entry: root.entry
    }

    Connections {
        target: root.entry
        function onDismissRequested() {
            form.dismiss()
        }
    }

    // Closing the window ends the program: a typed change is saved first.
    Connections {
        target: root.Window.window
        function onClosing() {
            form.flush()
        }
    }

    // The sheet's own surface, its top corners rounded; the slot cuts off
    // the lower ones.
    Rectangle {
        width: parent.width
        height: parent.height + radius
        radius: 20
        color: Theme.theme.colorScheme.surface
    }

    Column {
        id: column

        x: 20
        y: 20
        width: parent.width - 40
        spacing: 0

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36
            height: 4
            radius: 2
            color: Theme.withAlpha(Theme.colors.textTertiary, 0.4)
        }
        Item { width: 1; height: 20 }
        Text {
            objectName: "tagEditorTitle"
            width: parent.width
            text: form.title
            textFormat: Text.PlainText
            color: Theme.colors.textPrimary
            font.pixelSize: 20
            font.weight: Font.Bold
        }
        Item { width: 1; height: 20 }
        Rectangle {
            width: parent.width
            height: nameInput.implicitHeight + 28
            radius: 12
            color: Theme.colors.surfaceElevated
            // The light palette's elevated fill is the sheet's own white.
            border.width: 1
            border.color: Theme.colors.border

            TextInput {
                id: nameInput

                objectName: "tagNameField"
                x: 16
                width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                text: form.name
                color: Theme.colors.textPrimary
                selectionColor: Theme.withAlpha(form.selectedColor, 0.3)
                selectedTextColor: Theme.colors.textPrimary
                font.pixelSize: 16
                selectByMouse: true
                clip: true
                focus: true
                onTextEdited: form.name = nameInput.text
                onAccepted: form.save()
                Component.onCompleted: nameInput.forceActiveFocus()

                Text {
                    anchors.fill: parent
                    visible: nameInput.text.length === 0 && nameInput.preeditText.length === 0
                    text: "Название тега"
                    textFormat: Text.PlainText
                    color: Theme.colors.textTertiary
                    font: nameInput.font
                }
            }
        }
        Item { width: 1; height: 20 }
        Text {
            text: "Цвет"
            textFormat: Text.PlainText
            color: Theme.colors.textSecondary
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        Item { width: 1; height: 12 }
        Flow {
            objectName: "tagSwatches"
            width: parent.width
            spacing: 10
            // The chosen circle's ring lies outside it.
            topPadding: 3
            bottomPadding: 3

            Repeater {
                model: form.swatches

                delegate: Item {
                    id: swatch

                    required property int index
                    required property color modelData
                    readonly property bool selected: form.selectedIndex === swatch.index

                    objectName: "tagSwatch" + swatch.index
                    width: 36
                    height: 36

                    // The glow and the white ring of the chosen colour.
                    Rectangle {
                        anchors.centerIn: parent
                        width: 36 + 2 * 3 + 2 * 5
                        height: width
                        radius: width / 2
                        color: Theme.withAlpha(swatch.modelData, 0.25)
                        opacity: swatch.selected ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 150 } }
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        width: 36 + 2 * 3
                        height: width
                        radius: width / 2
                        color: "white"
                        opacity: swatch.selected ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 150 } }
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: swatch.modelData
                    }
                    IconGlyph {
                        anchors.centerIn: parent
                        name: "check"
                        size: 18
                        color: "white"
                        opacity: swatch.selected ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 150 } }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: form.pick(swatch.index)
                    }
                }
            }
        }
        Item { width: 1; height: 24 }
        Rectangle {
            objectName: "tagSaveButton"
            width: parent.width
            height: 50
            radius: 12
            color: saveArea.pressed ? Qt.darker(form.selectedColor, 1.1) : form.selectedColor
            Behavior on color { ColorAnimation { duration: 150 } }

            Text {
                anchors.centerIn: parent
                text: form.buttonLabel
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }

            MouseArea {
                id: saveArea

                anchors.fill: parent
                onClicked: form.save()
            }
        }
    }
}
