/*
 * Turns the calls QML makes for typing, keys, drags and pointer moves into operations on one
 * KnowledgeBlockEditorState, then brings the row model into line with the result. Edits return an
 * EditOutcome that apply() shows: rows first, then scroll and focus requests. Indices, types and
 * block kinds coming from a view are mostly checked here, because a view may still name a block
 * that has moved or gone. The state is made late, by state(), so code that uses m_state directly
 * must either test it or run after a call that goes through state().
 */
#include "knowledge_block_editor_controller.h"

#include "core/animations/ui_timer.h"
#include "features/knowledge_base/presentation/editor/block_kind_edits.h"
#include "features/knowledge_base/presentation/editor/editor_keys.h"
#include "features/knowledge_base/presentation/editor/slash_commands.h"

#include <QColor>
#include <QGuiApplication>
#include <QStyleHints>
#include <QRectF>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

// The ints from QML are cast straight to the domain enums, so both sides must list the same
// entries in the same order. Comparing the last values catches an entry added on one side alone; a
// reordering has to be mirrored by hand.
static_assert(KnowledgeBlockEditorController::Quote == static_cast<int>(TextBlockType::quote));
static_assert(KnowledgeBlockEditorController::Kanban == static_cast<int>(InsertBlockType::kanban));

// QML can pass any int, so the range is checked before the cast. The -1 that slashCommandsFor puts
// in for an unset type fails here and in isInsertType.
bool isTextType(int type)
{
    return type >= KnowledgeBlockEditorController::Paragraph && type <= KnowledgeBlockEditorController::Quote;
}

bool isInsertType(int type)
{
    return type >= KnowledgeBlockEditorController::Table && type <= KnowledgeBlockEditorController::Kanban;
}

} // namespace

// The callbacks use m_state without a null test. That holds because the model has no rows until
// state() has stored m_state and synced the blocks, so a row must not be added earlier. The hint
// and the dragged flag are answered at any width; the other four are false in a narrow window.
KnowledgeBlockEditorController::KnowledgeBlockEditorController(QObject* parent)
    : QObject(parent),
      m_blocks(new BlockListModel(
          BlockListModel::RowState{
              [this](int i) { return m_state->showsHint(i); },
              [this](int i) { return m_wide && m_state->showsHandle(i); },
              [this](int i) { return m_wide && m_state->selection().contains(i); },
              [this](int i) { return m_state->draggedIndex() == i; },
              [this](int i) { return m_wide && m_state->showsEdgeTargets(i); },
              [this](int i) { return m_wide && m_state->isDropTarget(i); },
          },
          this))
{
}

KnowledgeBlockEditorController::~KnowledgeBlockEditorController() = default;

void KnowledgeBlockEditorController::componentComplete()
{
    state();
}

KnowledgeBlockEditorState& KnowledgeBlockEditorController::state()
{
    if (!m_state) {
        m_state = std::make_unique<KnowledgeBlockEditorState>(
            m_content, [this](const QString& content) { emit edited(content); }, UiEnvironment::timers().create(),
            &IdGenerator::newUuid, UiEnvironment::clock());
        m_state->setMarqueeStartDistance(QGuiApplication::styleHints()->startDragDistance());
        // Must come after m_state is assigned, since views built for the new rows ask for row
        // state through the callbacks, which read m_state.
        m_blocks->sync(m_state->document().blocks);
    }
    return *m_state;
}

void KnowledgeBlockEditorController::setContent(const QString& content)
{
    // m_content is the content last set from outside; edits made here do not update it. Setting
    // the same string again after the user has typed is therefore ignored and keeps the typed
    // text.
    if (content == m_content) {
        return;
    }
    m_content = content;
    // Until QML has set every property the content is only kept, so that the
    // history starts from the content the page gave, not a default.
    if (m_state) {
        m_state->setContent(content);
        refreshRows();
    }
    emit contentChanged();
}

void KnowledgeBlockEditorController::setWide(bool wide)
{
    if (wide == m_wide) {
        return;
    }
    m_wide = wide;
    if (m_state) {
        refreshRows();
    } else {
        // refreshRows() would create the state before QML has set the content, so until then the
        // signal alone is sent.
        emit rowStateChanged();
    }
}

int KnowledgeBlockEditorController::draggedIndex() const
{
    return m_state && m_state->draggedIndex() ? *m_state->draggedIndex() : -1;
}

bool KnowledgeBlockEditorController::endZoneIsDropTarget() const
{
    // Zone i lies above row i, so the zone after the last row has the row count as its index: with
    // 3 rows it is zone 3.
    return m_state && m_wide && m_state->isDropTarget(m_blocks->rowCount());
}

bool KnowledgeBlockEditorController::hasSelection() const
{
    return m_state && !m_state->selection().isEmpty();
}

bool KnowledgeBlockEditorController::marqueeShown() const
{
    if (!m_state || !m_wide) {
        return false;
    }
    const BlockSelection& selection = m_state->selection();
    // Both corners are needed: a press without an end corner yet draws no marquee.
    return selection.isSelecting() && selection.start() && selection.end();
}

QPointF KnowledgeBlockEditorController::marqueeStart() const
{
    return m_state ? m_state->selection().start().value_or(QPointF()) : QPointF();
}

QPointF KnowledgeBlockEditorController::marqueeEnd() const
{
    return m_state ? m_state->selection().end().value_or(QPointF()) : QPointF();
}

QString KnowledgeBlockEditorController::currentContent()
{
    return state().currentContent();
}

int KnowledgeBlockEditorController::indexOfBlock(const QString& blockId) const
{
    return m_blocks->indexOf(blockId);
}

void KnowledgeBlockEditorController::refreshRows()
{
    // The model must hold the document's current rows before their state is asked for, because the
    // state answers by row index. Both signals go last so that bindings read the finished result.
    // When the document has not changed, this still refreshes hints, handles and selection.
    m_blocks->sync(state().document().blocks);
    m_blocks->refreshRowState();
    emit rowStateChanged();
    emit selectionChanged();
}

void KnowledgeBlockEditorController::apply(const EditOutcome& outcome)
{
    // A requested block may be new, so its row has to exist before QML looks it up by id. A
    // missing caret becomes -1, which focusRequested defines as the end of the text.
    refreshRows();
    if (outcome.scrollTo) {
        emit scrollRequested(*outcome.scrollTo);
    }
    if (outcome.focus) {
        emit focusRequested(outcome.focus->blockId, outcome.focus->caret.value_or(-1));
    }
}

// Going through state() also makes sure that m_state exists, which callers rely on when they use
// it right after. The pointer refers into the live document, so don't keep it across an edit.
const TextBlock* KnowledgeBlockEditorController::textAt(int index)
{
    const auto& blocks = state().document().blocks;
    if (index < 0 || static_cast<std::size_t>(index) >= blocks.size()) {
        return nullptr;
    }
    return blocks[static_cast<std::size_t>(index)].as<TextBlock>();
}

// ---- Text blocks ----

void KnowledgeBlockEditorController::textEdited(int index, const QString& text)
{
    const TextBlock* block = textAt(index);
    if (block == nullptr || block->text == text) {
        return; // not a text block, or the field took the editor's own text
    }
    apply(m_state->updateText(index, text));
}

void KnowledgeBlockEditorController::setTextType(int index, int type)
{
    if (isTextType(type) && textAt(index) != nullptr) {
        apply(m_state->updateTextType(index, static_cast<TextBlockType>(type)));
    }
}

void KnowledgeBlockEditorController::setChecked(int index, bool checked)
{
    if (textAt(index) != nullptr) {
        apply(m_state->updateChecked(index, checked));
    }
}

void KnowledgeBlockEditorController::cursorMoved(int index, int offset)
{
    if (const TextBlock* block = textAt(index)) {
        m_state->setCursorPosition(block->id, offset);
    }
}

// The current block is compared before and after, so that focus moving within one block does not
// make all rows ask for their state again. The document is untouched, so no sync is needed.
void KnowledgeBlockEditorController::focusEntered(int index)
{
    const std::optional<int> before = state().currentBlockIndex();
    m_state->focusEntered(index);
    if (m_state->currentBlockIndex() != before) {
        m_blocks->refreshRowState();
    }
}

bool KnowledgeBlockEditorController::editorKey(int key, int modifiers, quint32 nativeScanCode, bool autoRepeat)
{
    if (!state().handleKey(editorKeyOf(key, nativeScanCode), Qt::KeyboardModifiers(modifiers), autoRepeat)) {
        return false;
    }
    // Undo and redo keep every view that still has its block, and its focus.
    refreshRows();
    return true;
}

bool KnowledgeBlockEditorController::claimsShortcut(int key, int modifiers, quint32 nativeScanCode) const
{
    // Only asks what the key would do; nothing is carried out until the key arrives at editorKey
    // or textKey.
    const EditorKeyAction action =
        KnowledgeBlockEditorState::keyAction(editorKeyOf(key, nativeScanCode), Qt::KeyboardModifiers(modifiers), false);
    // Escape closes the page unless there is a selection to clear.
    return action == EditorKeyAction::undo || action == EditorKeyAction::redo
           || (action == EditorKeyAction::clearSelection && hasSelection());
}

bool KnowledgeBlockEditorController::textKey(int index, int key, int modifiers, quint32 nativeScanCode,
                                             bool autoRepeat, const QString& text, int selectionStart,
                                             int selectionEnd, bool topLevel)
{
    // The editor's own keys come first and work in nested fields too. The edge keys after them
    // need a top-level text block; elsewhere false leaves the key to the field.
    if (editorKey(key, modifiers, nativeScanCode, autoRepeat)) {
        return true;
    }
    if (!topLevel || textAt(index) == nullptr) {
        return false;
    }
    switch (textEdgeKey(key, text, selectionStart, selectionEnd)) {
    case TextEdgeKey::none:
        return false;
    case TextEdgeKey::split: {
        // The selection may run backwards, so its ends are put in order first. Selected text is
        // dropped by the split: \"Hello world\" with 5 to 6 selected gives \"Hello\" and
        // \"world\". With a collapsed caret both ends are equal and nothing is lost.
        const int from = std::min(selectionStart, selectionEnd);
        const int to = std::max(selectionStart, selectionEnd);
        apply(m_state->splitTextBlock(index, text.left(from), text.mid(to)));
        return true;
    }
    case TextEdgeKey::merge:
        apply(m_state->mergeWithPreviousBlock(index));
        return true;
    case TextEdgeKey::previous:
        apply(m_state->navigateToPreviousBlock(index));
        return true;
    case TextEdgeKey::next:
        apply(m_state->navigateToNextBlock(index));
        return true;
    }
    return false;
}

// ---- The slash menu ----

bool KnowledgeBlockEditorController::opensSlashMenu(const QString& text) const
{
    return slashQueryOf(text).has_value();
}

qreal KnowledgeBlockEditorController::slashMenuY(qreal blockTop, qreal menuHeight, qreal visibleHeight) const
{
    return slashMenuOffset(blockTop, menuHeight, visibleHeight);
}

QVariantList KnowledgeBlockEditorController::slashCommandsFor(const QString& text) const
{
    QVariantList commands;
    // Text that is no slash query gives an empty list.
    const std::optional<QString> query = slashQueryOf(text);
    if (!query) {
        return commands;
    }
    for (const SlashCommand* command : filterSlashCommands(*query)) {
        commands.append(QVariantMap{
            { QStringLiteral("icon"), command->icon },
            { QStringLiteral("label"), command->label },
            { QStringLiteral("subtitle"), command->subtitle },
            { QStringLiteral("textType"), command->textType ? static_cast<int>(*command->textType) : -1 },
            { QStringLiteral("insertType"), command->insertType ? static_cast<int>(*command->insertType) : -1 },
        });
    }
    return commands;
}

void KnowledgeBlockEditorController::chooseSlashTextType(int index, int type)
{
    if (!isTextType(type) || textAt(index) == nullptr) {
        return;
    }
    // The id is copied because the edits below may invalidate the pointer that textAt returned.
    const QString blockId = textAt(index)->id;
    // This outcome is dropped on purpose of order: the apply() below refreshes the rows once, when
    // the block is both empty and of its new type.
    m_state->updateText(index, QString());
    apply(m_state->updateTextType(index, static_cast<TextBlockType>(type)));
    // Sent after apply(), so it has the last word over any focus the outcome asked for; the
    // emptied block takes the caret at 0.
    emit focusRequested(blockId, 0);
}

void KnowledgeBlockEditorController::chooseSlashInsert(int insertType)
{
    insertBlockAtEnd(insertType);
}

// ---- Other kinds and nested blocks ----

void KnowledgeBlockEditorController::deleteBlock(int index)
{
    apply(state().deleteBlock(index));
}

// Resolves container, column and position in turn and gives null at the first that is out of range
// or of another kind. Negative values are tested before the cast, which would turn them into huge
// sizes. The pointer is valid only until the next edit.
const TextBlock* KnowledgeBlockEditorController::nestedText(int containerIndex, int column, int position)
{
    const auto& blocks = state().document().blocks;
    if (containerIndex < 0 || static_cast<std::size_t>(containerIndex) >= blocks.size()) {
        return nullptr;
    }
    const auto* container = blocks[static_cast<std::size_t>(containerIndex)].as<ColumnContainerBlock>();
    if (container == nullptr || column < 0 || static_cast<std::size_t>(column) >= container->columns.size()) {
        return nullptr;
    }
    const auto& nested = container->columns[static_cast<std::size_t>(column)].blocks;
    if (position < 0 || static_cast<std::size_t>(position) >= nested.size()) {
        return nullptr;
    }
    return nested[static_cast<std::size_t>(position)].as<TextBlock>();
}

void KnowledgeBlockEditorController::updateNested(int containerIndex, int column, int position,
                                                  const TextBlock::Changes& changes)
{
    const TextBlock* block = nestedText(containerIndex, column, position);
    if (block == nullptr) {
        return;
    }
    // The change is made on a copy, and the document is altered only through m_state. Checking an
    // already checked box gives an equal copy and ends at the next test.
    TextBlock changed = block->copyWith(changes);
    if (changed == *block) {
        return; // the field took the editor's own text
    }
    // Typing waits for the pause before it is an undo step; the rest counts
    // at once.
    const bool debounced = changes.text.has_value();
    apply(m_state->updateNestedBlock(containerIndex, column, position, std::move(changed), debounced));
}

void KnowledgeBlockEditorController::nestedTextEdited(int containerIndex, int column, int position,
                                                      const QString& text)
{
    updateNested(containerIndex, column, position, { .text = text });
}

void KnowledgeBlockEditorController::setNestedTextType(int containerIndex, int column, int position, int type)
{
    if (isTextType(type)) {
        updateNested(containerIndex, column, position, { .type = static_cast<TextBlockType>(type) });
    }
}

// Emptying and retyping are two calls because updateNested treats any change that carries text as
// typing and delays it. Sent alone, the type change counts at once. The second call looks the
// block up again, so it starts from the emptied text.
void KnowledgeBlockEditorController::chooseNestedSlashTextType(int containerIndex, int column, int position, int type)
{
    if (!isTextType(type) || nestedText(containerIndex, column, position) == nullptr) {
        return;
    }
    updateNested(containerIndex, column, position, { .text = QString() });
    updateNested(containerIndex, column, position, { .type = static_cast<TextBlockType>(type) });
}

void KnowledgeBlockEditorController::setNestedChecked(int containerIndex, int column, int position, bool checked)
{
    updateNested(containerIndex, column, position, { .checked = checked });
}

void KnowledgeBlockEditorController::deleteNestedBlock(int containerIndex, int column, int position)
{
    apply(state().deleteNestedBlock(containerIndex, column, position));
}

// ---- The views of the other kinds ----

BlockAddress KnowledgeBlockEditorController::addressOf(int row, int column, int position)
{
    // For a top-level block the given position is ignored and set to -1, so every such call yields
    // the same address.
    return column < 0 ? BlockAddress{row, std::nullopt, -1} : BlockAddress{row, column, position};
}

// Gives null both when no block is at the address and when it is of another kind. It goes through
// state(), so m_state exists afterwards; the pointer must not outlive an edit.
template <typename Kind>
const Kind* KnowledgeBlockEditorController::kindAt(int row, int column, int position)
{
    const EditorBlock* block = state().blockAt(addressOf(row, column, position));
    return block != nullptr ? block->as<Kind>() : nullptr;
}

// The common last step of most block edits below. The helpers in orvane return a changed copy, or
// none when there is nothing to store, and both none and an equal copy end here without an edit.
// Pass debounced as true for edits that wait for a pause before becoming an undo step, false for
// those that count at once.
template <typename Kind>
void KnowledgeBlockEditorController::replace(int row, int column, int position, const std::optional<Kind>& changed,
                                             bool debounced)
{
    const Kind* now = kindAt<Kind>(row, column, position);
    // An equal block is what the view took from the editor, not an edit.
    if (now == nullptr || !changed || *changed == *now) {
        return;
    }
    apply(m_state->replaceBlock(addressOf(row, column, position), *changed, debounced));
}

void KnowledgeBlockEditorController::closeBlock(int row, int column, int position)
{
    apply(state().closeBlock(addressOf(row, column, position)));
}

void KnowledgeBlockEditorController::editCalloutText(int row, int column, int position, const QString& text)
{
    if (const auto* callout = kindAt<CalloutBlock>(row, column, position)) {
        CalloutBlock changed = *callout;
        changed.text = text;
        // Kind is named because it cannot be deduced from a plain CalloutBlock when the parameter
        // is a std::optional. Other callers wrap the value in std::optional instead.
        replace<CalloutBlock>(row, column, position, changed, true);
    }
}

void KnowledgeBlockEditorController::editCode(int row, int column, int position, const QString& code)
{
    if (const auto* block = kindAt<CodeBlock>(row, column, position)) {
        CodeBlock changed = *block;
        changed.code = code;
        replace<CodeBlock>(row, column, position, changed, true);
    }
}

void KnowledgeBlockEditorController::editTableCell(int row, int column, int position, int cellRow, int cellColumn,
                                                   const QString& text)
{
    const auto* table = kindAt<TableBlock>(row, column, position);
    // A field that shows its cell's text unchanged (a missing cell of a
    // short row shows empty) has nothing to store.
    if (table != nullptr && tableCellText(*table, cellRow, cellColumn) != text) {
        replace(row, column, position, setTableCell(*table, cellRow, cellColumn, text), true);
    }
}

void KnowledgeBlockEditorController::addTableRow(int row, int column, int position)
{
    if (const auto* table = kindAt<TableBlock>(row, column, position)) {
        // The orvane:: prefix is required: inside this method the bare name finds the member
        // function, which hides the free function of the same name. The same goes for the other
        // calls written this way.
        replace(row, column, position, std::optional(orvane::addTableRow(*table)), true);
    }
}

void KnowledgeBlockEditorController::addTableColumn(int row, int column, int position)
{
    if (const auto* table = kindAt<TableBlock>(row, column, position)) {
        replace(row, column, position, std::optional(orvane::addTableColumn(*table)), true);
    }
}

QVariantList KnowledgeBlockEditorController::tableCellAfterTab(int rowCount, int columnCount, int cellRow,
                                                               int cellColumn, bool backward) const
{
    const std::optional<TableCellPlace> next =
        orvane::tableCellAfterTab(rowCount, columnCount, {cellRow, cellColumn}, backward);
    if (!next) {
        return {};
    }
    return {next->row, next->column};
}

void KnowledgeBlockEditorController::moveColumnDivider(int row, int divider, qreal movement)
{
    // Only a top-level container has dividers to move, hence -1 for column and position. The new
    // widths count as an undo step at once.
    if (const auto* container = kindAt<ColumnContainerBlock>(row, -1, -1)) {
        replace(row, -1, -1, dragColumnDivider(*container, divider, movement), false);
    }
}

QVariantMap KnowledgeBlockEditorController::columnLayout(const QVariantList& ratios, qreal width) const
{
    std::vector<double> stored;
    stored.reserve(static_cast<std::size_t>(ratios.size()));
    for (const QVariant& ratio : ratios) {
        bool ok = false;
        const double value = ratio.toDouble(&ok);
        // An entry that is not a number becomes NaN instead of being left out, so the others keep
        // their column: 0.5, \"x\", 0.3 becomes 0.5, NaN, 0.3.
        stored.push_back(ok ? value : std::nan(""));
    }
    const ColumnLayout layout = layOutColumns(stored, width);
    QVariantList widths;
    QVariantList lefts;
    for (std::size_t i = 0; i < layout.widths.size(); ++i) {
        widths.append(layout.widths[i]);
        lefts.append(layout.lefts[i]);
    }
    return {{QStringLiteral("contentWidth"), layout.contentWidth},
            {QStringLiteral("widths"), widths},
            {QStringLiteral("lefts"), lefts}};
}

void KnowledgeBlockEditorController::renameKanbanBoard(int row, int column, int position, const QString& title)
{
    if (const auto* board = kindAt<KanbanBlock>(row, column, position)) {
        replace(row, column, position, std::optional(orvane::renameKanbanBoard(*board, title)), true);
    }
}

void KnowledgeBlockEditorController::renameKanbanColumn(int row, int column, int position, const QString& columnId,
                                                        const QString& title)
{
    if (const auto* board = kindAt<KanbanBlock>(row, column, position)) {
        replace(row, column, position, orvane::renameKanbanColumn(*board, columnId, title), true);
    }
}

QString KnowledgeBlockEditorController::addKanbanCard(int row, int column, int position, const QString& columnId)
{
    const auto* board = kindAt<KanbanBlock>(row, column, position);
    if (board == nullptr) {
        return {};
    }
    const QString cardId = m_state->newItemId();
    // The id is made first and given to the helper, so the same id can be returned to the view. By
    // then replace() has synced the rows, and the card is in the model. None means that no card
    // was added, and the result is empty.
    const auto changed = orvane::addKanbanCard(*board, columnId, cardId);
    if (!changed) {
        return {};
    }
    replace(row, column, position, changed, true);
    return cardId;
}

void KnowledgeBlockEditorController::renameKanbanCard(int row, int column, int position, const QString& cardId,
                                                      const QString& title)
{
    if (const auto* board = kindAt<KanbanBlock>(row, column, position)) {
        replace(row, column, position, orvane::renameKanbanCard(*board, cardId, title), true);
    }
}

bool KnowledgeBlockEditorController::addKanbanColumn(int row, int column, int position, const QString& title)
{
    // Trimming serves the test only; the title is passed on as typed. If the board itself is gone,
    // the answer is still true, so the dialog closes with nothing added.
    if (title.trimmed().isEmpty()) {
        return false;
    }
    if (const auto* board = kindAt<KanbanBlock>(row, column, position)) {
        replace(row, column, position, orvane::addKanbanColumn(*board, title, m_state->newItemId()), true);
    }
    return true;
}

void KnowledgeBlockEditorController::moveKanbanCard(int row, int column, int position, const QString& cardId,
                                                    const QString& toColumnId, int toIndex)
{
    const auto* board = kindAt<KanbanBlock>(row, column, position);
    if (board == nullptr) {
        return;
    }
    const auto changed = orvane::moveKanbanCard(*board, cardId, toColumnId, toIndex);
    if (changed) {
        // A drop that leaves the order as it was is still reported.
        apply(m_state->replaceBlock(addressOf(row, column, position), *changed, true));
    }
}

int KnowledgeBlockEditorController::kanbanInsertIndex(const QVariantList& middles, qreal dragTop) const
{
    std::vector<std::optional<double>> tiles;
    tiles.reserve(static_cast<std::size_t>(middles.size()));
    for (const QVariant& middle : middles) {
        bool ok = false;
        const double value = middle.toDouble(&ok);
        // A tile that is not shown keeps its slot as nullopt, so that positions still match the
        // tiles: 20, null, 100 stays three entries long.
        tiles.push_back(middle.isValid() && !middle.isNull() && ok ? std::optional(value) : std::nullopt);
    }
    return orvane::kanbanInsertIndex(tiles, dragTop);
}

bool KnowledgeBlockEditorController::saveGalleryCard(int row, int column, int position, const QString& cardId,
                                                     const QString& title, const QString& description,
                                                     const QString& color)
{
    // The title is judged before the gallery is looked up, so a refused title keeps the dialog
    // open even if the block has gone. With an accepted title and no gallery, the dialog closes
    // and nothing is saved.
    if (!galleryTitleAccepted(title)) {
        return false;
    }
    const auto* gallery = kindAt<GalleryBlock>(row, column, position);
    if (gallery == nullptr) {
        return true;
    }
    GalleryCardDraft draft{title, description, std::nullopt};
    // An empty or unreadable colour leaves the draft without one. \"#ff336699\" is stored as
    // 0xff336699, the same alpha-first order that galleryColors() hands out.
    if (const QColor parsed = QColor::fromString(color); !color.isEmpty() && parsed.isValid()) {
        draft.color = parsed.rgba();
    }
    const std::optional<QString> existing = cardId.isEmpty() ? std::nullopt : std::optional(cardId);
    // An id is drawn only for a new card; for an existing one the empty string is passed.
    const QString newId = existing ? QString() : m_state->newItemId();
    replace(row, column, position, orvane::saveGalleryCard(*gallery, existing, draft, newId), false);
    return true;
}

void KnowledgeBlockEditorController::deleteGalleryCard(int row, int column, int position, const QString& cardId)
{
    if (const auto* gallery = kindAt<GalleryBlock>(row, column, position)) {
        replace(row, column, position, orvane::deleteGalleryCard(*gallery, cardId), false);
    }
}

void KnowledgeBlockEditorController::setViewDragging(bool dragging)
{
    if (dragging == m_viewDragging) {
        return;
    }
    m_viewDragging = dragging;
    // Cleared at the start of a drag, not at its end. Without a state there is no selection, and
    // none is created for it.
    if (dragging && m_state) {
        m_state->clearSelection();
        refreshRows();
    }
    emit viewDraggingChanged();
}

QStringList KnowledgeBlockEditorController::galleryColors() const
{
    QStringList colors;
    for (const quint32 argb : kGalleryCardColors) {
        colors << QColor::fromRgba(argb).name(QColor::HexArgb);
    }
    return colors;
}

// ---- Page actions ----

void KnowledgeBlockEditorController::insertBlockAtEnd(int insertType)
{
    if (isInsertType(insertType)) {
        apply(state().insertBlockAtEnd(static_cast<InsertBlockType>(insertType)));
    }
}

void KnowledgeBlockEditorController::changeCurrentBlockType(int type)
{
    if (isTextType(type)) {
        apply(state().changeCurrentBlockType(static_cast<TextBlockType>(type)));
    }
}

void KnowledgeBlockEditorController::undo()
{
    // Unlike the undo key in editorKey, which only refreshes the rows, this passes on the focus
    // and scroll that the outcome asks for.
    apply(state().undo());
}

void KnowledgeBlockEditorController::redo()
{
    apply(state().redo());
}

// ---- Rows ----

void KnowledgeBlockEditorController::dragStarted(int index)
{
    state().dragStarted(index);
    // The document has not changed yet; the refresh shows the dragged row and its possible
    // targets.
    refreshRows();
}

void KnowledgeBlockEditorController::dragEnded()
{
    state().dragEnded();
    refreshRows();
}

void KnowledgeBlockEditorController::dropOnZone(int from, int zone)
{
    // The zone is a gap, not a row: zone 0 is above the first row, and with 3 rows zone 3 is the
    // end zone.
    apply(state().moveBlock(from, zone));
}

void KnowledgeBlockEditorController::dropOnEdge(int from, int target, bool insertLeft)
{
    apply(state().createColumnLayout(from, target, insertLeft));
}

void KnowledgeBlockEditorController::deleteFromHandle(int index)
{
    apply(state().deleteFromHandle(index));
}

// ---- Selection ----

namespace {

// Box i belongs to row i, so a row that is not laid out must still add an entry; skipping it would
// shift every later box to the wrong row.
BlockSelection::RowBoxes toRowBoxes(const QVariantList& rowBoxes)
{
    BlockSelection::RowBoxes boxes;
    boxes.reserve(static_cast<std::size_t>(rowBoxes.size()));
    for (const QVariant& box : rowBoxes) {
        if (box.canConvert<QRectF>() && box.isValid()) {
            boxes.emplace_back(box.toRectF());
        } else {
            boxes.emplace_back(std::nullopt);
        }
    }
    return boxes;
}

} // namespace

bool KnowledgeBlockEditorController::selectionPressed(qreal x, qreal y, int handleRow, const QVariantList& rowBoxes)
{
    // A press on a handle starts a drag or opens the block menu, never a
    // marquee; on the selection's own handle the selection stays for it.
    if (!m_wide || handleRow >= 0) {
        return false;
    }
    const bool started = state().selectionPressed(QPointF(x, y), std::nullopt, toRowBoxes(rowBoxes));
    // Done even when no marquee started, as the press may still have changed the selection.
    refreshRows();
    return started;
}

void KnowledgeBlockEditorController::selectionMoved(qreal x, qreal y, const QVariantList& rowBoxes)
{
    if (!m_wide || !state().selection().isSelecting()) {
        return;
    }
    const BlockSelection::RowBoxes boxes = toRowBoxes(rowBoxes);
    // Both values are copied, since the move changes the selection in place. Pointer moves come
    // often, so rows are asked again only when the selected set differs, and the marquee is
    // redrawn only when its end corner moved.
    const std::set<int> before = m_state->selection().selected();
    const std::optional<QPointF> endBefore = m_state->selection().end();
    m_state->selectionMoved(QPointF(x, y), boxes);
    if (m_state->selection().selected() != before) {
        m_blocks->refreshRowState();
        emit rowStateChanged();
    }
    if (m_state->selection().end() != endBefore) {
        emit selectionChanged();
    }
}

void KnowledgeBlockEditorController::selectionReleased()
{
    if (!state().selection().isSelecting()) {
        return;
    }
    m_state->selectionReleased();
    // Lets QML read marqueeShown again, which is false once selecting has ended.
    emit selectionChanged();
}

void KnowledgeBlockEditorController::clearSelection()
{
    state().clearSelection();
    refreshRows();
}

// Takes the larger of two offsets. With a view of 1000 and top at 2000, aligned is 1800. A block
// 300 high needs just 1300 to be whole, so 1800 wins. At 900 high it needs 1900, which puts its
// bottom at the view's bottom. At 1500 high it cannot fit, and the min caps the offset at 2000,
// its own top.
double KnowledgeBlockEditorController::revealOffset(double top, double height, double viewHeight, double start,
                                                   double end)
{
    const double aligned = top - viewHeight * kRevealAlignment;
    const double wholeInView = std::min(top, top + height - viewHeight);
    // std::clamp requires the lower bound not to exceed the upper one. If end is below start, the
    // upper bound is raised to start and the result is start.
    return std::clamp(std::max(aligned, wholeInView), start, std::max(start, end));
}

} // namespace orvane
