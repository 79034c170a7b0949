pragma ComponentBehavior: Bound

import QtQuick
import Orvane

// The card dialog of a gallery: title, description and colour of a new card
// or of one that exists. "Добавить"/"Сохранить" with a blank title does
// nothing. Closed by a tap outside, Escape or back, an edit is saved when
// the title allows it and otherwise kept open with a message; "Отмена"
// drops it.
Rectangle {
    id: root

    property OverlayEntry entry
    // The gallery's view; gone when the gallery was removed meanwhile.
    property BlockKindView view
    property string openedFor
    // The gallery is still there, the one the dialog was opened for.
    readonly property bool galleryShown: root.view !== null && root.view.block.blockId === root.openedFor
    // The card edited, null for a new one.
    property var card: null
    readonly property bool isNew: root.card === null
    readonly property string startTitle: root.isNew ? "" : (root.card.title || "")
    readonly property string startDescription: root.isNew ? "" : (root.card.description || "")
    readonly property string startColor: root.isNew ? "" : (root.card.color || "")
    // The colour chosen, "#aarrggbb" or "" for none.
    property string chosenColor: root.startColor
    property bool refused: false
    readonly property bool changed: titleField.text !== root.startTitle
                                    || descriptionField.text !== root.startDescription
                                    || root.chosenColor !== root.startColor
    readonly property bool dark: Theme.theme.isDark

    function save() {
        const view = root.view;
        if (root.galleryShown && !view.controller.saveGalleryCard(view.rowIndex, view.columnIndex, view.position,
                                                                  root.isNew ? "" : root.card.id, titleField.text,
                                                                  descriptionField.text, root.chosenColor))
            return false;
        root.entry.close();
        return true;
    }

    objectName: "galleryCardDialog"
    width: 380
    height: content.implicitHeight + 48
    radius: 20
    color: Theme.colors.surfaceElevated

    Component.onCompleted: {
        root.openedFor = root.view !== null ? (root.view.block.blockId || "") : "";
        titleField.text = root.startTitle;
        descriptionField.text = root.startDescription;
        titleField.input.forceActiveFocus();
    }

    Connections {
        target: root.entry
        function onDismissRequested() {
            if (!root.changed)
                root.entry.close();
            else if (!root.save())
                root.refused = true;
        }
    }

    MouseArea {
        anchors.fill: parent
    }

    Column {
        id: content

        x: 24
        y: 24
        width: root.width - 48
        spacing: 12

        Text {
            objectName: "dialogHeading"
            text: root.isNew ? "Новая карточка" : "Редактировать"
            textFormat: Text.PlainText
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: root.dark ? "white" : "black"
        }

        BlockDialogField {
            id: titleField

            objectName: "cardTitle"
            width: content.width
            hint: "Название"
            nextField: descriptionField.input
            onAccepted: root.save()
            onTextChanged: root.refused = false
        }

        Text {
            objectName: "titleMessage"
            visible: root.refused
            width: content.width
            text: "Введите название, чтобы сохранить карточку, или нажмите «Отмена»"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Theme.colors.error
        }

        BlockDialogField {
            id: descriptionField

            objectName: "cardDescription"
            width: content.width
            hint: "Описание (необязательно)"
            previousField: titleField.input
            onAccepted: root.save()
        }

        Row {
            spacing: 6

            Rectangle {
                objectName: "swatchNone"
                width: 28
                height: 28
                radius: 14
                color: Theme.colors.surfaceVariant
                border.width: root.chosenColor.length === 0 ? 2 : 0
                // Drawn in the text colour: the swatch is the surface's own
                // grey, on which white shows in the dark themes only.
                border.color: Theme.colors.textPrimary

                IconGlyph {
                    anchors.centerIn: parent
                    name: "close"
                    size: 14
                    color: Theme.colors.iconInactive
                }

                TapHandler {
                    onTapped: root.chosenColor = ""
                }
            }

            Repeater {
                model: root.view !== null && root.view.controller !== null ? root.view.controller.galleryColors : []

                delegate: Rectangle {
                    id: swatch

                    required property string modelData
                    required property int index

                    objectName: "swatch_" + swatch.index
                    width: 28
                    height: 28
                    radius: 14
                    color: swatch.modelData
                    border.width: root.chosenColor === swatch.modelData ? 2.5 : 0
                    border.color: "white"

                    // The white ring alone is lost on the light dialog: a
                    // ring in the text colour round it marks the choice in
                    // every theme.
                    Rectangle {
                        objectName: "swatchRing"
                        anchors.centerIn: parent
                        width: parent.width + 4
                        height: width
                        radius: width / 2
                        visible: root.chosenColor === swatch.modelData
                        color: "transparent"
                        border.width: 2
                        border.color: Theme.colors.textPrimary
                    }

                    TapHandler {
                        onTapped: root.chosenColor = swatch.modelData
                    }
                }
            }
        }

        Item {
            width: content.width
            height: actions.height

            BlockDialogButton {
                objectName: "deleteButton"
                visible: !root.isNew
                label: "Удалить"
                textColor: Theme.colors.error
                onClicked: {
                    const view = root.view;
                    if (root.galleryShown)
                        view.controller.deleteGalleryCard(view.rowIndex, view.columnIndex, view.position, root.card.id);
                    root.entry.close();
                }
            }

            Row {
                id: actions

                anchors.right: parent.right
                spacing: 8

                BlockDialogButton {
                    objectName: "cancelButton"
                    label: "Отмена"
                    onClicked: root.entry.close()
                }

                BlockDialogButton {
                    objectName: "saveButton"
                    label: root.isNew ? "Добавить" : "Сохранить"
                    raised: true
                    onClicked: root.save()
                }
            }
        }
    }
}
