import QtQuick
import Orvane

// The view of one block, the same at top level and inside a column: a text
// block's styled field, or the view of any other kind. What the user does
// leaves through the signals; the row around it says what they change.
Item {
    id: root

    property string kind: "text"
    property string text
    property int textType: KnowledgeBlockEditorController.Paragraph
    property bool checked: false
    property bool wrapsAnywhere: false
    property bool showHint: false
    property bool narrow: false
    // Gives the slash menu its commands.
    property KnowledgeBlockEditorController controller: null
    // Passed to the text field, see StyledTextBlock.
    property var keyHandler: null
    property var shortcutClaim: null

    readonly property bool isText: root.kind === "text"
    readonly property StyledTextBlock textView: root.isText ? textBlock : null
    readonly property bool fieldFocused: root.isText && textBlock.fieldFocused
    readonly property bool menuOpen: slashMenu.visible
    // A command was chosen that left the text as it was: the menu stays
    // closed until the text changes.
    property bool menuDismissed: false

    signal edited(string text)
    signal toggled(bool checked)
    signal caretMoved(int offset)
    signal slashChosen(var command)

    onTextChanged: root.menuDismissed = false

    objectName: "blockView"
    height: root.isText ? textBlock.height : other.height

    StyledTextBlock {
        id: textBlock

        visible: root.isText
        enabled: root.isText
        width: root.width
        text: root.isText ? root.text : ""
        textType: root.textType
        checked: root.checked
        wrapsAnywhere: root.wrapsAnywhere
        showHint: root.showHint
        narrow: root.narrow
        keyHandler: root.keyHandler
        shortcutClaim: root.shortcutClaim
        onEdited: value => root.edited(value)
        onToggled: value => root.toggled(value)
        onCaretMoved: offset => root.caretMoved(offset)
    }

    OtherBlockView {
        id: other

        visible: !root.isText
        width: root.width
        kind: root.isText ? "" : root.kind
    }

    // The slash menu while the text starts with "/", over what follows.
    SlashCommandMenu {
        id: slashMenu

        y: 30
        z: 10
        commands: root.isText && root.controller !== null && textBlock.fieldFocused && !root.menuDismissed
                  ? root.controller.slashCommandsFor(root.text) : []
        onChosen: command => {
            root.menuDismissed = true;
            root.slashChosen(command);
        }
    }
}
