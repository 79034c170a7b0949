import QtQuick
import Orvane

// The description in a box of fixed height; longer text scrolls inside it
// and the caret stays in view.
Flickable {
    id: descriptionBox

    required property ActivityDetailPageState form
    property real textScale: 1

    x: DetailStyle.rowPadding
    width: parent ? parent.width - 2 * DetailStyle.rowPadding : 0
    height: descriptionBox.form.isDesktop ? DetailStyle.descriptionHeightWide : DetailStyle.descriptionHeightNarrow
    contentWidth: width
    contentHeight: Math.max(height, descriptionInput.implicitHeight + 20)
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    TextEdit {
        id: descriptionInput
        objectName: "descriptionField"
        y: 10
        width: descriptionBox.width
        text: descriptionBox.form.description
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        color: Theme.colors.textPrimary
        selectionColor: Theme.withAlpha(Theme.colors.activitiesAccent, 0.3)
        selectedTextColor: Theme.colors.textPrimary
        font.pixelSize: 14 * descriptionBox.textScale
        selectByMouse: true
        onTextChanged: {
            if (descriptionInput.activeFocus)
                descriptionBox.form.description = descriptionInput.text
        }
        onCursorRectangleChanged: {
            const r = descriptionInput.cursorRectangle
            if (r.y + r.height + 10 > descriptionBox.contentY + descriptionBox.height)
                descriptionBox.contentY = r.y + r.height + 10 - descriptionBox.height
            else if (r.y < descriptionBox.contentY)
                descriptionBox.contentY = r.y
        }

        Text {
            anchors.fill: parent
            visible: descriptionInput.text.length === 0 && descriptionInput.preeditText.length === 0
            text: "Введите описание"
            textFormat: Text.PlainText
            color: Theme.colors.textTertiary
            font: descriptionInput.font
        }
    }
}
