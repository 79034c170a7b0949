import QtQuick
import Orvane

// The one-line title field with its hint and, after a failed check, the
// check's message under it.
Item {
    id: root

    required property ActivityDetailPageState form
    property real textScale: 1
    // Where Tab goes from the title (the description).
    property Item nextField: null
    readonly property alias input: titleInput

    width: parent ? parent.width : 0
    height: titleInput.implicitHeight + (titleError.visible ? titleError.implicitHeight + 4 : 0) + 24

    TextInput {
        id: titleInput
        objectName: "titleField"
        x: DetailStyle.rowPadding
        y: 12
        width: parent.width - 2 * DetailStyle.rowPadding
        text: root.form.title
        color: Theme.colors.textPrimary
        selectionColor: Theme.withAlpha(Theme.colors.activitiesAccent, 0.3)
        selectedTextColor: Theme.colors.textPrimary
        font.pixelSize: 17 * root.textScale
        font.weight: Font.DemiBold
        selectByMouse: true
        clip: true
        // A title longer than the field opens showing its start (the caret
        // of a filled field sits after its end); while the field is edited
        // it follows the caret.
        autoScroll: titleInput.activeFocus
        KeyNavigation.tab: root.nextField
        onTextEdited: root.form.title = titleInput.text

        Text {
            anchors.fill: parent
            visible: titleInput.text.length === 0 && titleInput.preeditText.length === 0
            text: "Введите название"
            textFormat: Text.PlainText
            color: Theme.colors.textTertiary
            font: titleInput.font
        }
    }

    Text {
        id: titleError
        objectName: "titleError"
        x: DetailStyle.rowPadding
        anchors.top: titleInput.bottom
        anchors.topMargin: 4
        visible: root.form.titleError.length > 0
        text: root.form.titleError
        textFormat: Text.PlainText
        color: Theme.theme.colorScheme.error
        font.pixelSize: 12
    }
}
