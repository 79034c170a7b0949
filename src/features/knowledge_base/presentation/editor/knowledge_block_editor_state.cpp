/*
 * Holds the open document as a list of blocks and applies typing, structural edits, drags, marquee
 * selection and undo to it. An edit changes the list first and then ends in emitChange, which
 * clears the selection, records or schedules a snapshot and reports the serialized text. Undo and
 * redo go through restore, which reports without recording. The outcome returned tells the caller
 * whether the content changed and which block to focus or scroll to. Rows are addressed by index,
 * but the current block is remembered by id, so it is still found after rows move.
 */
#include "features/knowledge_base/presentation/editor/knowledge_block_editor_state.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace orvane {
namespace {

// Cards and columns are edited by id, so ids repeated inside one board or
// gallery (older versions made them from the clock alone) are renewed too.
template <typename Items>
void renewRepeated(Items& items, QSet<QString>& seen, const BlockIdSource& newId)
{
    // The first item with an id keeps it and later ones get a new one: a, a, b becomes a, new, b.
    // The caller owns `seen` and so decides how far ids must differ.
    for (auto& item : items) {
        if (seen.contains(item.id)) {
            item.id = newId();
        }
        seen.insert(item.id);
    }
}

void renewInside(EditorBlock& block, const BlockIdSource& newId)
{
    if (auto* gallery = block.as<GalleryBlock>()) {
        QSet<QString> seen;
        renewRepeated(gallery->items, seen, newId);
    } else if (auto* board = block.as<KanbanBlock>()) {
        QSet<QString> columns;
        renewRepeated(board->columns, columns, newId);
        // One set serves the cards of all columns, because a card is looked up by id across the
        // whole board. Columns have their own set, so a card and a column may share an id.
        QSet<QString> cards;
        for (KanbanColumn& column : board->columns) {
            renewRepeated(column.cards, cards, newId);
        }
    }
}

void renewDuplicates(std::vector<EditorBlock>& blocks, QSet<QString>& seen, const BlockIdSource& newId)
{
    for (EditorBlock& block : blocks) {
        if (seen.contains(block.id())) {
            block.setId(newId());
        }
        seen.insert(block.id());
        renewInside(block, newId);
        // Nested blocks are checked against the same set as the rows, at any depth. The
        // container's id is entered before those of its blocks, so in a clash between them the
        // container keeps it.
        if (auto* container = block.as<ColumnContainerBlock>()) {
            for (LayoutColumn& column : container->columns) {
                renewDuplicates(column.blocks, seen, newId);
            }
        }
    }
}

} // namespace

KnowledgeBlockEditorState::KnowledgeBlockEditorState(const QString& content, ChangeHandler onChanged,
                                                     std::unique_ptr<UiTimer> snapshotTimer, BlockIdSource newId,
                                                     const Clock& clock)
    : m_onChanged(std::move(onChanged)),
      m_newId(std::move(newId)),
      m_itemIds(clock),
      m_history(std::move(snapshotTimer), [this] { return BlockSerializer::serialize(m_document); })
{
    // Loading sets the snapshot the history starts with, so it has to come first. It does not call
    // the change handler, so opening a document reports nothing.
    load(content);
    m_history.start(m_loadedSnapshot);
    // Row 0 exists even for empty content, because load puts a paragraph into an empty document.
    setCurrent(0);
}

QString KnowledgeBlockEditorState::currentContent() const
{
    // Until an edit is made, content whose reading was not faithful is handed back word for word,
    // so a save does not replace it with what could be read of it.
    if (m_keepUnreadContent && m_unreadContent) {
        return *m_unreadContent;
    }
    return BlockSerializer::serialize(m_document);
}

void KnowledgeBlockEditorState::load(const QString& content)
{
    m_contentInput = content;
    BlockReading reading = BlockSerializer::read(content, m_newId);
    m_document = std::move(reading.document);
    // Both repairs come before the snapshot is taken. Otherwise the untouched document would
    // differ from the first snapshot, and undo would take the repairs for an edit of the user.
    renewDuplicateIds();
    ensureTrailingTextBlock();
    m_loadedSnapshot = BlockSerializer::serialize(m_document);
    // The original text is kept for as long as this load lasts, while the flag says whether it
    // still stands for the document. An edit clears the flag, and undoing back to the loaded state
    // sets it again.
    m_unreadContent = reading.isFaithful() ? std::nullopt : std::optional<QString>(content);
    m_keepUnreadContent = m_unreadContent.has_value();
    m_lastReport = m_keepUnreadContent ? content : m_loadedSnapshot;
}

void KnowledgeBlockEditorState::setContent(const QString& content)
{
    // A page that still passes the text it opened with must not reset the edits made since, so an
    // unchanged input is ignored whatever the document holds now.
    if (content == m_contentInput) {
        return;
    }
    if (content == m_lastReport) {
        // The page hands back what the editor reported: it reads back into
        // the document the editor holds.
        m_contentInput = content;
        return;
    }
    // Taken before load replaces the document, for the comparison below.
    const QString before = BlockSerializer::serialize(m_document);
    load(content);
    m_history.replaceLatest(m_loadedSnapshot);
    // The selection holds row indexes, which mean nothing in a different document. If the new
    // content comes to the same document, they still fit and stay.
    if (m_loadedSnapshot != before) {
        m_selection.clear();
    }
}

bool KnowledgeBlockEditorState::inDocument(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_document.blocks.size();
}

const TextBlock* KnowledgeBlockEditorState::textBlockAt(int index) const
{
    return inDocument(index) ? m_document.blocks[static_cast<std::size_t>(index)].as<TextBlock>() : nullptr;
}

void KnowledgeBlockEditorState::ensureTrailingTextBlock()
{
    // Gives the user a line to type in below a last row that is not text, and turns an empty
    // document into one paragraph. The empty test comes first because back() needs an element.
    if (m_document.blocks.empty() || !m_document.blocks.back().is<TextBlock>()) {
        m_document.blocks.emplace_back(emptyParagraph(m_newId));
    }
}

void KnowledgeBlockEditorState::renewDuplicateIds()
{
    QSet<QString> seen;
    renewDuplicates(m_document.blocks, seen, m_newId);
}

std::optional<int> KnowledgeBlockEditorState::currentBlockIndex() const
{
    if (!m_currentBlockId) {
        return std::nullopt;
    }
    const auto& blocks = m_document.blocks;
    // Searched anew on each call, so the index follows the block when rows move and is none once
    // the block has left the top level.
    const auto it = std::find_if(blocks.begin(), blocks.end(),
                                 [this](const EditorBlock& block) { return block.id() == *m_currentBlockId; });
    if (it == blocks.end()) {
        return std::nullopt;
    }
    return static_cast<int>(it - blocks.begin());
}

void KnowledgeBlockEditorState::setCurrent(int index)
{
    // An index outside the document leaves the current block as it was.
    if (inDocument(index)) {
        m_currentBlockId = m_document.blocks[static_cast<std::size_t>(index)].id();
    }
}

void KnowledgeBlockEditorState::focusEntered(int index)
{
    // Focus on a row that is not text does not change the current block, so a later insert or type
    // change still works from the last text row.
    if (textBlockAt(index) != nullptr) {
        setCurrent(index);
    }
}

bool KnowledgeBlockEditorState::showsHint(int index) const
{
    const TextBlock* text = textBlockAt(index);
    // Without a current block the optional is empty and equals no index, so no row shows the hint.
    return text != nullptr && text->text.isEmpty() && currentBlockIndex() == index;
}

void KnowledgeBlockEditorState::setCursorPosition(const QString& blockId, int offset)
{
    // Offsets are kept by block id for insertBlockAtEnd to read later. One can lie past the end if
    // the text has shrunk since, which insertBlockAtIndex handles by clamping.
    m_cursorPositions.insert(blockId, offset);
}

EditOutcome KnowledgeBlockEditorState::emitChange(SnapshotTiming timing)
{
    // From the first edit on, the serialized document is the content, and the original text no
    // longer stands in for it.
    m_keepUnreadContent = false;
    m_selection.clear();
    const QString text = BlockSerializer::serialize(m_document);
    if (timing == SnapshotTiming::immediate) {
        m_history.recordNow(text);
    } else if (timing == SnapshotTiming::debounced) {
        m_history.recordLater();
    }
    // Set before the handler runs, since the handler may pass the text straight back to
    // setContent, which then has to recognise it as the editor's own.
    m_lastReport = text;
    m_onChanged(text);
    return EditOutcome{true, timing, std::nullopt, std::nullopt};
}

EditOutcome KnowledgeBlockEditorState::restore(const std::optional<QString>& snapshot)
{
    if (!snapshot) {
        return {};
    }
    m_document = BlockSerializer::deserialize(*snapshot, m_newId);
    m_selection.clear();
    // Back at the loaded state, the original text counts again if its reading was not faithful, so
    // undoing every edit gives back exactly what was loaded.
    m_keepUnreadContent = m_unreadContent.has_value() && *snapshot == m_loadedSnapshot;
    // The report is made here because emitChange would clear the flag just set and report the
    // serialized reading instead of the original text.
    m_lastReport = currentContent();
    m_onChanged(m_lastReport);
    return EditOutcome{true, SnapshotTiming::none, std::nullopt, std::nullopt};
}

EditOutcome KnowledgeBlockEditorState::undo()
{
    // Passing the live text lets the history notice typing whose delayed snapshot has not been
    // taken yet.
    return restore(m_history.undo(BlockSerializer::serialize(m_document)));
}

EditOutcome KnowledgeBlockEditorState::redo()
{
    return restore(m_history.redo(BlockSerializer::serialize(m_document)));
}

EditorKeyAction KnowledgeBlockEditorState::keyAction(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    // Holding the keys down undoes one step and does not run through the whole history.
    if (autoRepeat) {
        return EditorKeyAction::none;
    }
    if (key == Qt::Key_Z && (modifiers & (Qt::ControlModifier | Qt::MetaModifier))) {
        return (modifiers & Qt::ShiftModifier) ? EditorKeyAction::redo : EditorKeyAction::undo;
    }
    if (key == Qt::Key_Escape) {
        return EditorKeyAction::clearSelection;
    }
    return EditorKeyAction::none;
}

bool KnowledgeBlockEditorState::handleKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    // While rows are selected, Delete and Backspace remove them rather than
    // a character of the field that happens to hold the focus.
    if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && !m_selection.isEmpty()) {
        // A repeat is still consumed, but it takes a fresh press to delete the rows.
        if (!autoRepeat) {
            deleteSelectedBlocks();
        }
        return true;
    }
    // A shortcut counts as handled even when there is nothing to undo or redo.
    switch (keyAction(key, modifiers, autoRepeat)) {
    case EditorKeyAction::none:
        return false;
    case EditorKeyAction::undo:
        undo();
        return true;
    case EditorKeyAction::redo:
        redo();
        return true;
    case EditorKeyAction::clearSelection:
        clearSelection();
        return true;
    }
    return false;
}

// ---- Block edits ----

EditOutcome KnowledgeBlockEditorState::updateBlock(int index, EditorBlock block, bool debounced)
{
    if (!inDocument(index)) {
        return {};
    }
    // The block is replaced together with its id. A replacement for the current block needs the
    // same id, or there is no current block afterwards.
    m_document.blocks[static_cast<std::size_t>(index)] = std::move(block);
    return emitChange(debounced ? SnapshotTiming::debounced : SnapshotTiming::immediate);
}

EditOutcome KnowledgeBlockEditorState::updateText(int index, const QString& text)
{
    const TextBlock* block = textBlockAt(index);
    if (block == nullptr) {
        return {};
    }
    // Typing is debounced, so letters typed in quick succession share one snapshot; a changed type
    // or check mark is recorded at once as its own undo step.
    return updateBlock(index, block->copyWith({.text = text}), true);
}

EditOutcome KnowledgeBlockEditorState::updateTextType(int index, TextBlockType type)
{
    const TextBlock* block = textBlockAt(index);
    if (block == nullptr) {
        return {};
    }
    return updateBlock(index, block->copyWith({.type = type}), false);
}

EditOutcome KnowledgeBlockEditorState::updateChecked(int index, bool checked)
{
    const TextBlock* block = textBlockAt(index);
    if (block == nullptr) {
        return {};
    }
    return updateBlock(index, block->copyWith({.checked = checked}), false);
}

namespace {

// The column list of block `index`, when it is a container with a block at
// `position` of column `column`.
template <typename Blocks>
Blocks* nestedColumn(Blocks& blocks, int index, int column, int position)
{
    // `Blocks` is deduced as const for blockAt and as mutable for the edits, so both share these
    // checks. Each index is tested before it is used, from the outside in, and an empty column has
    // no valid position.
    if (index < 0 || static_cast<std::size_t>(index) >= blocks.size()) {
        return nullptr;
    }
    auto* container = blocks[static_cast<std::size_t>(index)].template as<ColumnContainerBlock>();
    if (container == nullptr || column < 0 || static_cast<std::size_t>(column) >= container->columns.size()) {
        return nullptr;
    }
    auto& nested = container->columns[static_cast<std::size_t>(column)].blocks;
    if (position < 0 || static_cast<std::size_t>(position) >= nested.size()) {
        return nullptr;
    }
    return &nested;
}

} // namespace

EditOutcome KnowledgeBlockEditorState::updateNestedBlock(int containerIndex, int column, int position, EditorBlock block,
                                                         bool debounced)
{
    auto* nested = nestedColumn(m_document.blocks, containerIndex, column, position);
    if (nested == nullptr) {
        return {};
    }
    (*nested)[static_cast<std::size_t>(position)] = std::move(block);
    return emitChange(debounced ? SnapshotTiming::debounced : SnapshotTiming::immediate);
}

EditOutcome KnowledgeBlockEditorState::deleteNestedBlock(int containerIndex, int column, int position)
{
    auto* nested = nestedColumn(m_document.blocks, containerIndex, column, position);
    if (nested == nullptr) {
        return {};
    }
    // The column stays even when its last block goes. The top-level rows are unchanged, so no
    // trailing paragraph is needed.
    nested->erase(nested->begin() + position);
    return emitChange(SnapshotTiming::immediate);
}

const EditorBlock* KnowledgeBlockEditorState::blockAt(const BlockAddress& at) const
{
    // The pointer returned goes into m_document, so it must not be kept across an edit, undo or
    // load.
    if (!at.nested()) {
        return inDocument(at.row) ? &m_document.blocks[static_cast<std::size_t>(at.row)] : nullptr;
    }
    const auto* nested = nestedColumn(m_document.blocks, at.row, *at.column, at.position);
    return nested != nullptr ? &(*nested)[static_cast<std::size_t>(at.position)] : nullptr;
}

EditOutcome KnowledgeBlockEditorState::replaceBlock(const BlockAddress& at, EditorBlock block, bool debounced)
{
    if (at.nested()) {
        return updateNestedBlock(at.row, *at.column, at.position, std::move(block), debounced);
    }
    return updateBlock(at.row, std::move(block), debounced);
}

EditOutcome KnowledgeBlockEditorState::closeBlock(const BlockAddress& at)
{
    return at.nested() ? EditOutcome{} : deleteBlock(at.row);
}

// ---- Structure ----

EditOutcome KnowledgeBlockEditorState::deleteBlock(int index)
{
    if (!inDocument(index)) {
        return {};
    }
    m_document.blocks.erase(m_document.blocks.begin() + index);
    // The erase may have removed the last text row or the only row, so the trailing paragraph is
    // restored before the text is serialized and reported.
    ensureTrailingTextBlock();
    return emitChange(SnapshotTiming::immediate);
}

EditOutcome KnowledgeBlockEditorState::deleteBlockById(const QString& id)
{
    std::erase_if(m_document.blocks, [&id](const EditorBlock& block) { return block.id() == id; });
    ensureTrailingTextBlock();
    return emitChange(SnapshotTiming::immediate);
}

EditOutcome KnowledgeBlockEditorState::changeCurrentBlockType(TextBlockType type)
{
    std::optional<QString> changed;
    if (const auto index = currentBlockIndex()) {
        EditorBlock& block = m_document.blocks[static_cast<std::size_t>(*index)];
        if (auto* text = block.as<TextBlock>()) {
            text->type = type;
            // The id is copied before the report, as the handler may replace the document that
            // `text` points into.
            changed = text->id;
        }
    }
    EditOutcome outcome = emitChange(SnapshotTiming::immediate);
    if (changed) {
        outcome.focus = FocusRequest{*changed, std::nullopt};
    }
    return outcome;
}

EditOutcome KnowledgeBlockEditorState::insertBlockAtEnd(InsertBlockType type)
{
    const auto index = currentBlockIndex();
    std::optional<int> caret;
    if (const TextBlock* text = index ? textBlockAt(*index) : nullptr) {
        // A caret that was never stored counts as 0, which leaves the whole text below the new
        // block.
        caret = m_cursorPositions.value(text->id, 0);
    }
    // The new block goes in at the current one. Only when there is none does the index lie past
    // the last row, which appends.
    return insertBlockAtIndex(type, index.value_or(static_cast<int>(m_document.blocks.size())), caret);
}

EditOutcome KnowledgeBlockEditorState::insertBlockAtIndex(InsertBlockType type, int atBlockIndex,
                                                          std::optional<int> cursorPosition)
{
    EditorBlock created = blockForInsert(type, m_newId);
    const QString createdId = created.id();
    auto& blocks = m_document.blocks;
    // Without a caret, or on a row that is not text, nothing is split and the new block goes below
    // the row.
    const TextBlock* split = cursorPosition ? textBlockAt(atBlockIndex) : nullptr;
    std::optional<FocusRequest> focus;
    if (split != nullptr) {
        // For "Hello" in row 3 with the caret at 2, row 3 becomes "He", row 4 the new block and
        // row 5 "llo", which becomes current. An offset past the end splits at the end.
        const int at = std::clamp(*cursorPosition, 0, static_cast<int>(split->text.size()));
        // Both halves are unchecked paragraphs with new ids, whatever type the split block had.
        TextBlock before{m_newId(), split->text.left(at), TextBlockType::paragraph, false};
        TextBlock after{m_newId(), split->text.mid(at), TextBlockType::paragraph, false};
        const QString afterId = after.id;
        // `split` points at the row overwritten here, so both halves have to be cut from it
        // beforehand.
        const auto position = blocks.begin() + atBlockIndex;
        *position = std::move(before);
        blocks.insert(blocks.begin() + atBlockIndex + 1, {std::move(created), std::move(after)});
        setCurrent(atBlockIndex + 2);
        focus = FocusRequest{afterId, std::nullopt};
        ensureTrailingTextBlock();
    } else {
        const int position = inDocument(atBlockIndex) ? atBlockIndex + 1 : static_cast<int>(blocks.size());
        blocks.insert(blocks.begin() + position, std::move(created));
        setCurrent(position);
        ensureTrailingTextBlock();
        // When a block that is not text was appended, the row below is the paragraph just added
        // and takes the focus. If the row below is missing or not text, no focus is asked for.
        if (const TextBlock* next = textBlockAt(position + 1)) {
            focus = FocusRequest{next->id, std::nullopt};
        }
    }
    EditOutcome outcome = emitChange(SnapshotTiming::immediate);
    // Focus and scroll target are filled in afterwards, because emitChange builds its outcome
    // without them.
    outcome.focus = std::move(focus);
    outcome.scrollTo = createdId;
    return outcome;
}

EditOutcome KnowledgeBlockEditorState::splitTextBlock(int index, const QString& before, const QString& after)
{
    auto* text = inDocument(index) ? m_document.blocks[static_cast<std::size_t>(index)].as<TextBlock>() : nullptr;
    if (text == nullptr) {
        return {};
    }
    // The first half stays in the old block, with its id and type, and the second half becomes a
    // new unchecked paragraph.
    text->text = before;
    TextBlock next{m_newId(), after, TextBlockType::paragraph, false};
    const QString nextId = next.id;
    // The insert may move the whole list in memory, so `text` must not be used after it.
    m_document.blocks.insert(m_document.blocks.begin() + index + 1, std::move(next));
    setCurrent(index + 1);
    EditOutcome outcome = emitChange(SnapshotTiming::immediate);
    outcome.focus = FocusRequest{nextId, std::nullopt};
    return outcome;
}

EditOutcome KnowledgeBlockEditorState::mergeWithPreviousBlock(int index)
{
    if (index <= 0 || !inDocument(index)) {
        return {};
    }
    auto& blocks = m_document.blocks;
    auto* previous = blocks[static_cast<std::size_t>(index - 1)].as<TextBlock>();
    const auto* current = blocks[static_cast<std::size_t>(index)].as<TextBlock>();
    if (previous == nullptr || current == nullptr) {
        return {};
    }
    // The joined text keeps the upper block's id and type. It is appended before the erase because
    // `current` points into the row that goes.
    previous->text += current->text;
    const QString previousId = previous->id;
    blocks.erase(blocks.begin() + index);
    setCurrent(index - 1);
    EditOutcome outcome = emitChange(SnapshotTiming::immediate);
    outcome.focus = FocusRequest{previousId, std::nullopt};
    return outcome;
}

EditOutcome KnowledgeBlockEditorState::navigateToPreviousBlock(int index)
{
    const int count = static_cast<int>(m_document.blocks.size());
    // An index past the end starts at the last row: 9 in a document of 3 rows starts at row 2.
    // Rows that are not text are passed over.
    for (int j = std::min(index, count) - 1; j >= 0; --j) {
        if (const TextBlock* text = textBlockAt(j)) {
            setCurrent(j);
            return EditOutcome{false, SnapshotTiming::none, FocusRequest{text->id, static_cast<int>(text->text.size())},
                               std::nullopt};
        }
    }
    return {};
}

EditOutcome KnowledgeBlockEditorState::navigateToNextBlock(int index)
{
    const int count = static_cast<int>(m_document.blocks.size());
    // A negative index starts at row 0. The caret goes to the start of the row found, whereas
    // moving up puts it at the end.
    for (int j = std::max(index + 1, 0); j < count; ++j) {
        if (const TextBlock* text = textBlockAt(j)) {
            setCurrent(j);
            return EditOutcome{false, SnapshotTiming::none, FocusRequest{text->id, 0}, std::nullopt};
        }
    }
    return {};
}

// ---- Rows, drag and drop ----

void KnowledgeBlockEditorState::dragStarted(int index)
{
    m_draggedIndex = index;
    // Dragging a selected row moves the whole selection in moveBlock, while dragging any other row
    // gives the selection up.
    if (!m_selection.contains(index)) {
        m_selection.clear();
    }
}

void KnowledgeBlockEditorState::dragEnded()
{
    m_draggedIndex.reset();
}

bool KnowledgeBlockEditorState::isDropTarget(int zone) const
{
    // Zone z lies above row z, so n rows have the zones 0 to n. Zones 2 and 3 are no targets for
    // row 2, since a drop there would leave it where it is.
    return m_draggedIndex && zone != *m_draggedIndex && zone != *m_draggedIndex + 1 && zone >= 0
           && zone <= static_cast<int>(m_document.blocks.size());
}

bool KnowledgeBlockEditorState::showsEdgeTargets(int index) const
{
    // Edge targets make columns out of one dragged row, so they are hidden while a selection
    // exists.
    return m_draggedIndex && *m_draggedIndex != index && m_selection.isEmpty() && inDocument(index);
}

bool KnowledgeBlockEditorState::showsHandle(int index) const
{
    if (!inDocument(index) || m_document.blocks[static_cast<std::size_t>(index)].is<ColumnContainerBlock>()) {
        return false;
    }
    // A selection has one handle, on its first row, which acts for all the selected rows.
    return m_selection.isEmpty() || m_selection.first() == index;
}

EditOutcome KnowledgeBlockEditorState::moveBlock(int from, int to)
{
    if (!m_selection.isEmpty() && m_selection.contains(from)) {
        return moveSelectedBlocks(to);
    }
    auto& blocks = m_document.blocks;
    if (to == from || to == from + 1 || !inDocument(from) || to < 0 || to > static_cast<int>(blocks.size())) {
        return {};
    }
    EditorBlock moved = std::move(blocks[static_cast<std::size_t>(from)]);
    blocks.erase(blocks.begin() + from);
    // Taking the row out moves the later ones up by one. In A, B, C, D, moving row 0 to zone 3
    // inserts at 2 and gives B, C, A, D.
    blocks.insert(blocks.begin() + (from < to ? to - 1 : to), std::move(moved));
    m_draggedIndex.reset();
    return emitChange(SnapshotTiming::immediate);
}

EditOutcome KnowledgeBlockEditorState::createColumnLayout(int dragged, int target, bool insertLeft)
{
    if (target == dragged || !inDocument(dragged) || !inDocument(target)) {
        return {};
    }
    auto& blocks = m_document.blocks;
    const EditorBlock& moved = blocks[static_cast<std::size_t>(dragged)];
    const EditorBlock& onto = blocks[static_cast<std::size_t>(target)];
    // The container is built from copies, so a refusal because of its depth leaves the document
    // untouched.
    EditorBlock container;
    if (const auto* existing = onto.as<ColumnContainerBlock>()) {
        ColumnContainerBlock grown = *existing;
        LayoutColumn column{m_newId(), {moved}, 1.0};
        grown.columns.insert(insertLeft ? grown.columns.begin() : grown.columns.end(), std::move(column));
        container = std::move(grown);
    } else {
        container = insertLeft ? ColumnContainerBlock::fromTwoBlocks(moved, onto, m_newId)
                               : ColumnContainerBlock::fromTwoBlocks(onto, moved, m_newId);
    }
    // What could not be read back is never made.
    if (containerDepth(container) > BlockSerializer::kMaxContainerDepth) {
        return {};
    }
    // `onto` refers into the list, so its kind is asked for before any row is erased.
    if (onto.is<ColumnContainerBlock>()) {
        // Erasing a row above the target moves the target up by one: with row 1 dragged onto row
        // 3, the grown container goes into row 2.
        if (dragged < target) {
            blocks.erase(blocks.begin() + dragged);
            blocks[static_cast<std::size_t>(target - 1)] = std::move(container);
        } else {
            blocks[static_cast<std::size_t>(target)] = std::move(container);
            blocks.erase(blocks.begin() + dragged);
        }
    } else {
        // The new container takes the upper of the two places. Erasing the lower row on the page
        // first keeps the upper index right.
        const int lower = std::min(dragged, target);
        blocks.erase(blocks.begin() + std::max(dragged, target));
        blocks[static_cast<std::size_t>(lower)] = std::move(container);
    }
    m_draggedIndex.reset();
    return emitChange(SnapshotTiming::immediate);
}

EditOutcome KnowledgeBlockEditorState::deleteFromHandle(int index)
{
    // With a selection the handle stands for all of it, so `index` is not looked at.
    if (!m_selection.isEmpty()) {
        return deleteSelectedBlocks();
    }
    if (!inDocument(index)) {
        return {};
    }
    return deleteBlockById(m_document.blocks[static_cast<std::size_t>(index)].id());
}

// ---- Selection ----

bool KnowledgeBlockEditorState::selectionPressed(QPointF position, std::optional<int> handleRow,
                                                 const BlockSelection::RowBoxes& rows)
{
    // A press on the selection's own handle begins a drag of the selected rows, so the selection
    // must survive it and no marquee starts.
    if (handleRow && !m_selection.isEmpty() && m_selection.first() == handleRow) {
        return false;
    }
    if (BlockSelection::onRow(position, rows)) {
        m_selection.clear();
        return false;
    }
    m_selection.press(position);
    return true;
}

void KnowledgeBlockEditorState::selectionMoved(QPointF position, const BlockSelection::RowBoxes& rows)
{
    m_selection.move(position, rows);
}

void KnowledgeBlockEditorState::selectionReleased()
{
    m_selection.release();
}

void KnowledgeBlockEditorState::clearSelection()
{
    m_selection.clear();
}

EditOutcome KnowledgeBlockEditorState::moveSelectedBlocks(int to)
{
    std::vector<int> indexes;
    for (const int index : m_selection.selected()) {
        // Rows selected before an edit shortened the document are left out.
        if (inDocument(index)) {
            indexes.push_back(index);
        }
    }
    m_draggedIndex.reset();
    auto& blocks = m_document.blocks;
    const int count = static_cast<int>(indexes.size());
    // A drop inside the selection is refused: with rows 1 and 3 selected, zones 2, 3 and 4 do
    // nothing. Zone 1 is allowed and brings both rows together there.
    if (indexes.empty() || to < 0 || to > static_cast<int>(blocks.size())
        || (indexes.front() < to && to <= indexes.back() + 1)) {
        m_selection.clear();
        return {};
    }
    std::vector<EditorBlock> moved;
    moved.reserve(indexes.size());
    for (const int index : indexes) {
        moved.push_back(blocks[static_cast<std::size_t>(index)]);
    }
    // Rows are erased from the highest index down, so the lower indexes still fit.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        blocks.erase(blocks.begin() + *it);
    }
    // Targets inside the selection are already refused, so either all moved rows lay above the
    // target or none did. In A, B, C, D, E, moving rows 0 and 2 to zone 5 inserts at 5 - 2 = 3 and
    // gives B, D, E, A, C.
    const int at = indexes.front() < to ? to - count : to;
    blocks.insert(blocks.begin() + at, std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
    m_selection.clear();
    return emitChange(SnapshotTiming::immediate);
}

EditOutcome KnowledgeBlockEditorState::deleteSelectedBlocks()
{
    const std::set<int> selected = m_selection.selected();
    // Going from the highest row down keeps the remaining indexes right, and indexes no longer in
    // the document are skipped.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        if (inDocument(*it)) {
            m_document.blocks.erase(m_document.blocks.begin() + *it);
        }
    }
    m_selection.clear();
    ensureTrailingTextBlock();
    return emitChange(SnapshotTiming::immediate);
}

} // namespace orvane
