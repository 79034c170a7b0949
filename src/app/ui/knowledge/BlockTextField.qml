import QtQuick
import Orvane

// The plain multi-line field of a block that is not text (a callout, code,
// a table cell, a kanban title). It shows `value`; taking a new value is no
// edit, keeps the caret and selection when they still fit the new text and
// drops the selection when they do not. Only what the user types leaves,
// through edited(). The editor's keys (undo, redo) reach the editor first,
// never the field's own undo.
TextEdit {
    id: field

    property string value
    property string placeholder
    property color placeholderColor: Theme.colors.textTertiary
    property KnowledgeBlockEditorController controller: null
    property bool applying: false
    // The spacing of the lines as a multiple of their natural height.
    property real lineHeight: 1
    // The text as of its last change.
    property string fieldText: ""

    signal edited(string text)

    function take() {
        if (field.text === field.value)
            return;
        const start = field.selectionStart;
        const end = field.selectionEnd;
        field.applying = true;
        field.text = field.value;
        if (start >= 0 && end <= field.length) {
            field.select(start, end);
        } else {
            field.deselect();
            field.cursorPosition = field.length;
        }
        field.applying = false;
    }

    onValueChanged: field.take()
    Component.onCompleted: field.take()
    // Only a text that differs from the value is the user's: the field
    // also announces the value it took (when it is set up, for one).
    // A change of the paragraphs' look (their line spacing) is announced
    // as a text change too, and is none.
    onTextChanged: {
        if (field.text === field.fieldText)
            return;
        field.fieldText = field.text;
        if (!field.applying && field.text !== field.value)
            field.edited(field.text);
    }

    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    selectByMouse: true
    persistentSelection: false
    selectionColor: Qt.alpha(Theme.theme.primaryColor, 0.35)

    Keys.onPressed: event => {
        if (field.controller !== null && field.controller.editorKey(event.key, event.modifiers,
                                                                     event.nativeScanCode, event.isAutoRepeat))
            event.accepted = true;
    }
    Keys.onShortcutOverride: event => {
        if (field.controller !== null && field.controller.claimsShortcut(event.key, event.modifiers,
                                                                          event.nativeScanCode))
            event.accepted = true;
    }

    TextLineHeight {
        document: field.textDocument
        multiple: field.lineHeight
    }

    Text {
        objectName: "fieldHint"
        visible: field.length === 0 && field.placeholder.length > 0
        width: parent.width
        text: field.placeholder
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: field.font
        lineHeight: field.lineHeight
        color: field.placeholderColor
    }
}
