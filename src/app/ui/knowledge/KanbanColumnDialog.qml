import QtQuick
import Orvane

// "Новый столбец": a name for a new column of a board. "Добавить" with a
// blank name keeps the dialog open. Closed any other way than "Отмена" (a
// tap outside, Escape, back), a typed name is added rather than lost.
Rectangle {
    id: root

    property OverlayEntry entry
    // The board's view; gone when the board was removed meanwhile.
    property BlockKindView view
    // The board the dialog was opened for.
    property string openedFor

    function add() {
        const view = root.view;
        if (view === null || view.block.blockId !== root.openedFor
            || view.controller.addKanbanColumn(view.rowIndex, view.columnIndex, view.position, field.text))
            root.entry.close();
    }

    objectName: "kanbanColumnDialog"
    width: 360
    height: content.implicitHeight + 48
    radius: 20
    color: Theme.colors.surfaceElevated

    Component.onCompleted: {
        root.openedFor = root.view !== null ? (root.view.block.blockId || "") : "";
        field.input.forceActiveFocus();
    }

    Connections {
        target: root.entry
        function onDismissRequested() {
            if (field.text.trim().length === 0)
                root.entry.close();
            else
                root.add();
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
        spacing: 16

        Text {
            text: "Новый столбец"
            textFormat: Text.PlainText
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: Theme.theme.isDark ? "white" : "black"
        }

        BlockDialogField {
            id: field

            objectName: "columnName"
            width: content.width
            hint: "Название столбца"
            onAccepted: root.add()
        }

        Row {
            anchors.right: parent.right
            spacing: 8

            BlockDialogButton {
                objectName: "cancelButton"
                label: "Отмена"
                onClicked: root.entry.close()
            }

            BlockDialogButton {
                objectName: "addButton"
                label: "Добавить"
                raised: true
                onClicked: root.add()
            }
        }
    }
}
