#pragma once

#include "core/animations/ui_timer.h"
#include "core/utils/id_generator.h"
#include "features/knowledge_base/domain/blocks/block_serializer.h"
#include "features/knowledge_base/domain/blocks/editor_block_model.h"
#include "features/knowledge_base/presentation/editor/block_selection.h"
#include "features/knowledge_base/presentation/editor/editor_undo_history.h"

#include <QHash>
#include <QString>
#include <Qt>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// How a change is recorded for undo; every change is reported at once.
enum class SnapshotTiming { none, immediate, debounced };

// Where the focus goes once the views of the changed document exist.
struct FocusRequest {
    QString blockId;
    // A collapsed caret at this offset (clamped to the text by the view);
    // none leaves the caret to the text field, which shows it at the end.
    std::optional<int> caret{};

    friend bool operator==(const FocusRequest&, const FocusRequest&) = default;
};

// What an operation did: whether the document changed and how the change
// was recorded, where the focus goes and which block to scroll into sight.
struct EditOutcome {
    bool reported = false; // onChanged was called
    SnapshotTiming snapshot = SnapshotTiming::none;
    std::optional<FocusRequest> focus{};
    std::optional<QString> scrollTo{};
};

// A block of the document: the top-level block at `row`, or, with a column,
// the block at `position` of that column of the container at `row`.
struct BlockAddress {
    int row = -1;
    std::optional<int> column{};
    int position = -1;

    bool nested() const { return column.has_value(); }
};

// What an editor-wide key does.
enum class EditorKeyAction { none, undo, redo, clearSelection };

// The block editor's state: the document being edited, the current block,
// the caret offsets of the text blocks, the row being dragged, the marquee
// selection and the undo history. Every change of the document is reported
// through onChanged as the new content string.
class KnowledgeBlockEditorState {
public:
    using ChangeHandler = std::function<void(const QString& content)>;

    // `clock` times the ids of new kanban columns and cards and gallery cards.
    KnowledgeBlockEditorState(const QString& content, ChangeHandler onChanged, std::unique_ptr<UiTimer> snapshotTimer,
                              BlockIdSource newId = &IdGenerator::newUuid,
                              const Clock& clock = SystemClock::instance());

    KnowledgeBlockEditorState(const KnowledgeBlockEditorState&) = delete;
    KnowledgeBlockEditorState& operator=(const KnowledgeBlockEditorState&) = delete;

    const EditorDocument& document() const { return m_document; }
    // The content to store: the document, or, until the first edit, the
    // stored text itself when reading it could not keep everything it held.
    QString currentContent() const;

    // A new content input: read when it differs from the previous one and
    // from the editor's own last report. It takes the place of the latest
    // undo snapshot and is not reported; the earlier snapshots, the current
    // block and the caret offsets stay.
    void setContent(const QString& content);

    // ---- Current block, caret and focus ----
    // The current top-level block, tracked by id; none once it is gone.
    std::optional<int> currentBlockIndex() const;
    // Focus entered the top-level text block at `index`.
    void focusEntered(int index);
    // The placeholder shows on the current block only, while it is empty.
    bool showsHint(int index) const;
    void setCursorPosition(const QString& blockId, int offset);

    // ---- Undo ----
    EditOutcome undo();
    EditOutcome redo();
    const EditorUndoHistory& history() const { return m_history; }
    // Key-down events only; auto-repeated presses do nothing.
    static EditorKeyAction keyAction(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
    // Runs the key's action; returns whether the key was consumed. Delete
    // and Backspace delete the selected rows while there are any.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);

    // ---- Block edits reported by the views ----
    EditOutcome updateBlock(int index, EditorBlock block, bool debounced);
    EditOutcome updateText(int index, const QString& text);
    EditOutcome updateTextType(int index, TextBlockType type);
    EditOutcome updateChecked(int index, bool checked);
    // The block at `position` of column `column` of the container at
    // `containerIndex`.
    EditOutcome updateNestedBlock(int containerIndex, int column, int position, EditorBlock block, bool debounced);
    EditOutcome deleteNestedBlock(int containerIndex, int column, int position);
    // The block at `at`, or null.
    const EditorBlock* blockAt(const BlockAddress& at) const;
    // The block at `at` replaced (same id); nothing when there is none.
    EditOutcome replaceBlock(const BlockAddress& at, EditorBlock block, bool debounced);
    // A view's own close button: deletes a top-level block; inside a column
    // it does nothing (blocks there go through their row's menu).
    EditOutcome closeBlock(const BlockAddress& at);
    // The id of a new kanban column or card or gallery card: the clock's
    // milliseconds, never the same twice.
    QString newItemId() { return m_itemIds.newMillisecondId(); }

    // ---- Structure ----
    EditOutcome deleteBlock(int index);
    EditOutcome deleteBlockById(const QString& id);
    EditOutcome changeCurrentBlockType(TextBlockType type);
    EditOutcome insertBlockAtEnd(InsertBlockType type);
    EditOutcome insertBlockAtIndex(InsertBlockType type, int atBlockIndex, std::optional<int> cursorPosition);
    EditOutcome splitTextBlock(int index, const QString& before, const QString& after);
    EditOutcome mergeWithPreviousBlock(int index);
    EditOutcome navigateToPreviousBlock(int index);
    EditOutcome navigateToNextBlock(int index);

    // ---- Rows, drag and drop ----
    std::optional<int> draggedIndex() const { return m_draggedIndex; }
    void dragStarted(int index);
    void dragEnded();
    // Whether drop zone `zone` (0 .. block count) takes a drop now.
    bool isDropTarget(int zone) const;
    // Whether row `index` shows its edge targets now.
    bool showsEdgeTargets(int index) const;
    // Whether row `index` shows its drag handle (in a wide window).
    bool showsHandle(int index) const;
    EditOutcome moveBlock(int from, int to);
    EditOutcome createColumnLayout(int dragged, int target, bool insertLeft);
    // The handle's menu entry "delete" of row `index`: the whole selection
    // when there is one, else that block.
    EditOutcome deleteFromHandle(int index);

    // ---- Selection ----
    const BlockSelection& selection() const { return m_selection; }
    // A press inside the editor. On a row's content (`rows`: the rows'
    // boxes) it edits text or the block there: the selection is emptied and
    // no marquee starts, so a click that wobbles or a drag over a few words
    // never selects rows for the next Backspace. Elsewhere (the gaps, the
    // margins) it starts a marquee, except a press on the handle of the row
    // that carries the selection's handle (`handleRow`): that press is the
    // start of moving or deleting the whole selection, so the selection
    // stays. Returns whether a marquee started.
    bool selectionPressed(QPointF position, std::optional<int> handleRow = std::nullopt,
                          const BlockSelection::RowBoxes& rows = {});
    // The platform's drag distance, which a marquee's pointer must pass.
    void setMarqueeStartDistance(double distance) { m_selection.setStartDistance(distance); }
    void selectionMoved(QPointF position, const BlockSelection::RowBoxes& rows);
    void selectionReleased();
    void clearSelection();
    EditOutcome moveSelectedBlocks(int to);
    EditOutcome deleteSelectedBlocks();

private:
    bool inDocument(int index) const;
    // The top-level text block at `index`, or null.
    const TextBlock* textBlockAt(int index) const;
    void load(const QString& content);
    void ensureTrailingTextBlock();
    void renewDuplicateIds();
    void setCurrent(int index);
    EditOutcome emitChange(SnapshotTiming timing);
    EditOutcome restore(const std::optional<QString>& snapshot);

    ChangeHandler m_onChanged;
    BlockIdSource m_newId;
    IdGenerator m_itemIds;
    EditorDocument m_document;
    QString m_contentInput;
    QString m_lastReport;
    // Stored text that could not be read whole (JSON of another shape,
    // nesting beyond the reader's bound) is what the editor gives back until
    // the user edits, and again when undo returns to the document as loaded.
    std::optional<QString> m_unreadContent;
    bool m_keepUnreadContent = false;
    QString m_loadedSnapshot;
    std::optional<QString> m_currentBlockId;
    QHash<QString, int> m_cursorPositions;
    std::optional<int> m_draggedIndex;
    BlockSelection m_selection;
    EditorUndoHistory m_history;
};

} // namespace orvane
