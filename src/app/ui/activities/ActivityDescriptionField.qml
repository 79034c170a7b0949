import QtQuick
import Orvane

// The description in a box of fixed height; longer text scrolls inside it
// and the caret stays in view. The text fills the box, so a click anywhere
// in it, below the last line too, puts the caret in the description.
Flickable {
    id: descriptionBox

    objectName: "descriptionBox"
    required property ActivityDetailPageState form
    property real textScale: 1
    // Where Shift+Tab goes from the description (the title).
    property Item previousField: null
    readonly property alias input: descriptionInput

    x: DetailStyle.rowPadding
    width: parent ? parent.width - 2 * DetailStyle.rowPadding : 0
    height: descriptionBox.form.isDesktop ? DetailStyle.descriptionHeightWide : DetailStyle.descriptionHeightNarrow
    contentWidth: width
    contentHeight: Math.max(height, descriptionInput.implicitHeight)
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    TextEdit {
        id: descriptionInput
        objectName: "descriptionField"
        width: descriptionBox.width
        height: Math.max(descriptionInput.implicitHeight, descriptionBox.height)
        topPadding: 10
        bottomPadding: 10
        KeyNavigation.backtab: descriptionBox.previousField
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
            if (r.y + r.height + descriptionInput.bottomPadding > descriptionBox.contentY + descriptionBox.height)
                descriptionBox.contentY = r.y + r.height + descriptionInput.bottomPadding - descriptionBox.height
            else if (r.y - descriptionInput.topPadding < descriptionBox.contentY)
                descriptionBox.contentY = Math.max(0, r.y - descriptionInput.topPadding)
        }

        Text {
            anchors.fill: parent
            topPadding: descriptionInput.topPadding
            visible: descriptionInput.text.length === 0 && descriptionInput.preeditText.length === 0
            text: "Введите описание"
            textFormat: Text.PlainText
            color: Theme.colors.textTertiary
            font: descriptionInput.font
        }
    }
}
