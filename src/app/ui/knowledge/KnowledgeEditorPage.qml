import QtQuick
import Orvane

// The editor of one knowledge item: its title and its blocks, saved through
// the route's callbacks on the save action and shortly after each change.
Item {
    id: root

    // The item, none for a new one, and what saving and deleting do
    // (a KnowledgeEditorCallbacks).
    property var item: null
    property KnowledgeEditorCallbacks callbacks: null
    property real leftInset: 0
    // Set by the page stack when the page was pushed.
    property PageEntry entry: null

    readonly property int contentMaxWidth: 900

    objectName: "knowledgeEditorPage"

    KnowledgeEditorPageController {
        id: page

        callbacks: root.callbacks
        shown: root.visible
        onMessage: text => {
            if (AppContext.overlayHost !== null)
                AppContext.overlayHost.snackbars.show(SnackbarQueue.Error, text);
        }
    }

    PageHeader {
        id: header

        anchors.left: parent.left
        anchors.right: parent.right
        entry: root.entry
        title: "Запись"

        Rectangle {
            objectName: "saveButton"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 20
            color: saveTap.pressed ? Theme.colors.surfaceVariant : "transparent"

            Accessible.role: Accessible.Button
            Accessible.name: "Сохранить"

            IconGlyph {
                anchors.centerIn: parent
                name: "check"
                color: Theme.colors.textPrimary
            }

            TapHandler {
                id: saveTap

                onTapped: {
                    if (page.save() && root.entry !== null)
                        root.entry.close();
                }
            }
        }
    }

    Item {
        id: body

        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, root.contentMaxWidth)

        TextInput {
            id: titleField

            objectName: "titleField"
            width: parent.width
            text: page.title
            font.pixelSize: 28
            font.weight: Font.Bold
            color: Theme.colors.textPrimary
            selectByMouse: true
            onTextEdited: page.title = titleField.text
            Keys.onReturnPressed: editor.focusFirst()
        }

        KnowledgeBlockEditor {
            id: editor

            objectName: "blockEditor"
            anchors.top: titleField.bottom
            anchors.topMargin: 16
            anchors.bottom: parent.bottom
            width: parent.width
            content: page.initialContent
            onEdited: content => page.contentEdited(content)
        }
    }
}
