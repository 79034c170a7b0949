import QtQuick
import Orvane

// The view of one block, the same at top level and inside a column: a text
// block's styled field, or the view of any other kind. What the user does
// leaves through the signals; the row around it says what they change.
Item {
    id: root

    property string kind: "text"
    // The block's fields for the views of the other kinds, and where it is
    // (see BlockKindView).
    property var block: ({})
    property int rowIndex: -1
    property int columnIndex: -1
    property int position: -1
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
    // The editor's scrolled list, when the block is one of its rows: the
    // slash menu keeps inside its visible part.
    property Flickable viewport: null

    readonly property bool isText: root.kind === "text"
    readonly property StyledTextBlock textView: root.isText ? textBlock : null
    // The view of a kind other than text, once made.
    readonly property BlockKindView kindView: kindLoader.item as BlockKindView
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
    height: root.isText ? textBlock.height : (root.kindView !== null ? root.kindView.height : 0)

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

    // A container inside a column shows nothing of its own.
    Loader {
        id: kindLoader

        width: root.width
        active: !root.isText && root.kind !== "columns" && root.kind !== ""
        sourceComponent: {
            switch (root.kind) {
            case "callout":
                return calloutView;
            case "code":
                return codeView;
            case "table":
                return tableView;
            case "divider":
                return dividerView;
            case "gallery":
                return galleryView;
            case "kanban":
                return kanbanView;
            default:
                return unknownView;
            }
        }
        onLoaded: {
            const view = kindLoader.item as BlockKindView;
            view.width = Qt.binding(() => kindLoader.width);
            view.block = Qt.binding(() => root.block);
            view.controller = Qt.binding(() => root.controller);
            view.rowIndex = Qt.binding(() => root.rowIndex);
            view.columnIndex = Qt.binding(() => root.columnIndex);
            view.position = Qt.binding(() => root.position);
        }
    }

    Component {
        id: calloutView
        CalloutBlockView {}
    }
    Component {
        id: codeView
        CodeBlockView {}
    }
    Component {
        id: tableView
        TableBlockView {}
    }
    Component {
        id: dividerView
        DividerBlockView {}
    }
    Component {
        id: galleryView
        GalleryBlockView {}
    }
    Component {
        id: kanbanView
        KanbanBlockView {}
    }
    Component {
        id: unknownView
        UnknownBlockView {}
    }

    // The slash menu while the text starts with "/", over what follows.
    SlashCommandMenu {
        id: slashMenu

        // Read again as the menu opens, as its height follows the query and
        // as the list scrolls; the list's bottom margin lies under the
        // narrow editor's toolbar.
        y: root.viewport !== null && root.controller !== null && slashMenu.visible
           ? root.controller.slashMenuY(root.mapToItem(root.viewport.contentItem, 0, 0).y - root.viewport.contentY,
                                        slashMenu.height, root.viewport.height - root.viewport.bottomMargin)
           : 30
        z: 10
        commands: root.isText && root.controller !== null && textBlock.fieldFocused && !root.menuDismissed
                  ? root.controller.slashCommandsFor(root.text) : []
        onChosen: command => {
            root.menuDismissed = true;
            root.slashChosen(command);
        }
    }
}
