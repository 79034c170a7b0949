import QtQuick
import Orvane

// One text block: its type's marker and a plain text field in the type's
// style. The block never changes the document: what the user does leaves
// through the signals, and keys go to `keyHandler` first. The text shown
// follows `text`; taking it is no edit, so a change made elsewhere never
// comes back as one.
Item {
    id: root

    property string text
    property int textType: KnowledgeBlockEditorController.Paragraph
    property bool checked: false
    // Set for text with a very long run without spaces (see BlockListModel).
    property bool wrapsAnywhere: false
    property bool showHint: false
    // Text is larger in a narrow window.
    property bool narrow: false
    // Called with the key event before the field sees it; returns whether
    // the key was taken.
    property var keyHandler: null
    // Called with a shortcut-override event; returns whether the block
    // claims the key before the window's shortcuts.
    property var shortcutClaim: null
    readonly property alias field: edit
    readonly property bool fieldFocused: edit.activeFocus

    signal edited(string text)
    signal toggled(bool checked)
    signal caretMoved(int offset)

    // Sizes of the text and the markers.
    readonly property int baseSize: root.narrow ? 17 : 14
    // The spacing of every kind's lines, as a multiple of their height.
    readonly property real lineHeight: 1.5
    readonly property int checkboxSize: 18
    readonly property int bulletSize: 6
    readonly property int quoteBarWidth: 3
    readonly property int markerGap: 8
    readonly property int quoteGap: 12

    readonly property int fontSize: {
        switch (root.textType) {
        case KnowledgeBlockEditorController.Heading1:
            return root.baseSize + 10;
        case KnowledgeBlockEditorController.Heading2:
            return root.baseSize + 6;
        case KnowledgeBlockEditorController.Heading3:
            return root.baseSize + 3;
        default:
            return root.baseSize;
        }
    }
    readonly property int fontWeight: {
        switch (root.textType) {
        case KnowledgeBlockEditorController.Heading1:
        case KnowledgeBlockEditorController.Heading2:
            return Font.DemiBold;
        case KnowledgeBlockEditorController.Heading3:
            return Font.Medium;
        default:
            return Font.Normal;
        }
    }
    readonly property string hintText: {
        switch (root.textType) {
        case KnowledgeBlockEditorController.Heading1:
            return "Заголовок 1";
        case KnowledgeBlockEditorController.Heading2:
            return "Заголовок 2";
        case KnowledgeBlockEditorController.Heading3:
            return "Заголовок 3";
        case KnowledgeBlockEditorController.BulletList:
        case KnowledgeBlockEditorController.NumberedList:
            return "Элемент списка";
        case KnowledgeBlockEditorController.Checkbox:
            return "Задача";
        case KnowledgeBlockEditorController.Quote:
            return "Цитата";
        default:
            return "Начните писать или введите \"/\" для команд...";
        }
    }
    readonly property bool isQuote: root.textType === KnowledgeBlockEditorController.Quote
    readonly property real markerWidth: {
        switch (root.textType) {
        case KnowledgeBlockEditorController.Checkbox:
            return root.checkboxSize + root.markerGap;
        case KnowledgeBlockEditorController.BulletList:
            return root.bulletSize + root.markerGap;
        case KnowledgeBlockEditorController.NumberedList:
            return numberMarker.implicitWidth + root.markerGap;
        case KnowledgeBlockEditorController.Quote:
            return root.quoteBarWidth + root.quoteGap;
        default:
            return 0;
        }
    }

    property bool applying: false
    property bool completed: false
    // The field's text as of its last change.
    property string fieldText: ""
    // A text held back until the field has its width.
    property bool textWaits: false

    // A field handed its text before it is complete and has its width lays
    // the text out at no width first: a long block then becomes a line per
    // glyph, and its first layout takes minutes. The text waits for both.
    function showText() {
        root.textWaits = !root.completed || edit.width <= 0;
        if (root.textWaits || edit.text === root.text)
            return;
        root.applying = true;
        edit.text = root.text;
        root.applying = false;
    }

    // A collapsed caret, clamped to the text.
    function setCursorPosition(offset) {
        edit.cursorPosition = Math.max(0, Math.min(offset, edit.length));
    }

    onTextChanged: root.showText()
    Component.onCompleted: {
        root.completed = true;
        root.showText();
    }

    implicitHeight: Math.max(edit.implicitHeight, root.checkboxSize + 2)

    // The check box.
    Rectangle {
        objectName: "checkboxMarker"
        visible: root.textType === KnowledgeBlockEditorController.Checkbox
        y: 2
        width: root.checkboxSize
        height: root.checkboxSize
        radius: 4
        border.width: 2
        border.color: root.checked ? Theme.theme.primaryColor : Theme.colors.textTertiary
        color: root.checked ? Theme.theme.primaryColor : "transparent"

        // The fill is the theme's text colour, so the mark takes the page's
        // background: white on the light theme's dark fill, dark on the
        // dark themes' white one.
        IconGlyph {
            objectName: "checkboxCheck"
            anchors.centerIn: parent
            visible: root.checked
            name: "check"
            size: 14
            color: Theme.colors.background
        }

        TapHandler {
            onTapped: root.toggled(!root.checked)
        }
    }

    Rectangle {
        objectName: "bulletMarker"
        visible: root.textType === KnowledgeBlockEditorController.BulletList
        y: 8
        width: root.bulletSize
        height: root.bulletSize
        radius: root.bulletSize / 2
        color: Theme.colors.textSecondary
    }

    Text {
        id: numberMarker

        objectName: "numberMarker"
        visible: root.textType === KnowledgeBlockEditorController.NumberedList
        text: "1."
        textFormat: Text.PlainText
        font.pixelSize: root.fontSize
        font.weight: root.fontWeight
        color: Theme.colors.textPrimary
    }

    Rectangle {
        objectName: "quoteMarker"
        visible: root.isQuote
        width: root.quoteBarWidth
        height: edit.height
        radius: 2
        color: Qt.alpha(Theme.theme.primaryColor, 0.5)
    }

    TextEdit {
        id: edit

        objectName: "blockField"
        x: root.markerWidth
        width: root.width - root.markerWidth
        textFormat: TextEdit.PlainText
        wrapMode: root.wrapsAnywhere ? TextEdit.WrapAnywhere : TextEdit.Wrap
        selectByMouse: true
        persistentSelection: false
        font.pixelSize: root.fontSize
        font.weight: root.fontWeight
        font.italic: root.isQuote
        // Shaping a run that long only kerns it, and took most of its first
        // frame.
        font.preferShaping: !root.wrapsAnywhere
        font.strikeout: root.checked && root.textType === KnowledgeBlockEditorController.Checkbox
        color: root.isQuote ? Qt.alpha(Theme.colors.textSecondary, 0.7) : Theme.colors.textPrimary
        selectionColor: Qt.alpha(Theme.theme.primaryColor, 0.35)
        selectedTextColor: Theme.colors.textPrimary

        onWidthChanged: {
            if (root.textWaits)
                root.showText();
        }
        Keys.onPressed: event => {
            if (root.keyHandler !== null && root.keyHandler(event))
                event.accepted = true;
        }
        Keys.onShortcutOverride: event => {
            if (root.shortcutClaim !== null && root.shortcutClaim(event))
                event.accepted = true;
        }
        onTextChanged: {
            // The field also announces a change of its paragraphs' look
            // (their line spacing), which leaves the text as it was.
            if (edit.text === root.fieldText)
                return;
            root.fieldText = edit.text;
            root.caretMoved(root.applying ? -1 : edit.cursorPosition);
            if (!root.applying)
                root.edited(edit.text);
        }
        onCursorPositionChanged: {
            if (!root.applying)
                root.caretMoved(edit.cursorPosition);
        }

        TextLineHeight {
            document: edit.textDocument
            multiple: root.lineHeight
        }

        Text {
            objectName: "blockHint"
            visible: root.showHint && edit.length === 0
            width: parent.width
            text: root.hintText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: edit.font
            lineHeight: root.lineHeight
            color: Qt.alpha(Theme.colors.textTertiary, 0.5)
        }
    }
}
