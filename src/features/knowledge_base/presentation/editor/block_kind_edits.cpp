/*
 * Computes block edits by value: an edit copies the block it is given, changes the copy and
 * returns it, so the caller's block stays as it was and a refusal is told apart by an empty
 * result. Layout and divider drags read stored ratios through one function, so a drag starts from
 * the ratios on screen. Kanban edits look an id up in the old board and use the place found in the
 * copy, which holds because both have the same order.
 */
#include "features/knowledge_base/presentation/editor/block_kind_edits.h"

#include <algorithm>
#include <cmath>

namespace orvane {

// ---- Column containers ----

double layoutRatio(double stored)
{
    // NaN has to be caught before std::max, which would hand it back, and an infinite ratio would
    // spoil the total that layOutColumns divides by. Finite values are only raised: 0 and -3 both
    // read as 0.2, while 2.5 stays 2.5.
    if (!std::isfinite(stored)) {
        return 1.0;
    }
    return std::max(stored, ColumnLayoutRules::minRatio);
}

ColumnLayout layOutColumns(const std::vector<double>& storedRatios, double offered)
{
    ColumnLayout layout;
    const auto n = static_cast<double>(storedRatios.size());
    // Without columns the gap count below would be -1, so the offered width is passed on with no
    // columns in it.
    if (storedRatios.empty()) {
        layout.contentWidth = std::isfinite(offered) ? std::max(offered, 0.0) : 0.0;
        return layout;
    }
    const double gaps = (n - 1) * ColumnLayoutRules::gap;
    // Two columns need 2 * 400 + 16 = 816, so an offer of 600 gives content of 816 and an offer of
    // 1000 gives 1000. An offer that is not finite falls back to the least width.
    const double least = n * ColumnLayoutRules::minColumnWidth + gaps;
    layout.contentWidth = std::isfinite(offered) ? std::max(offered, least) : least;
    double total = 0;
    for (const double ratio : storedRatios) {
        total += layoutRatio(ratio);
    }
    double left = 0;
    for (const double ratio : storedRatios) {
        // The ratios share what is left after the gaps. Ratios 1 and 3 in 1016 pixels share 1000,
        // giving widths of 250 and 750 with left edges at 0 and 266.
        const double width = layoutRatio(ratio) / total * (layout.contentWidth - gaps);
        layout.widths.push_back(width);
        layout.lefts.push_back(left);
        left += width + ColumnLayoutRules::gap;
    }
    return layout;
}

std::optional<ColumnContainerBlock> dragColumnDivider(const ColumnContainerBlock& container, int divider,
                                                      double movement)
{
    // A divider needs a column on both sides: three columns accept 0 and 1, and a container with
    // fewer than two columns accepts none.
    if (divider < 0 || divider + 1 >= static_cast<int>(container.columns.size()) || !std::isfinite(movement)) {
        return std::nullopt;
    }
    ColumnContainerBlock changed = container;
    LayoutColumn& left = changed.columns[static_cast<std::size_t>(divider)];
    LayoutColumn& right = changed.columns[static_cast<std::size_t>(divider) + 1];
    // With ratios 1.0 and 1.0, a movement of 250 adds 250 / 500 = 0.5 and gives 1.5 and 0.5. A
    // movement of 1000 would give 3.0 and is held at 1.8, which leaves the right column its 0.2.
    const double l = layoutRatio(left.widthRatio);
    const double sum = l + layoutRatio(right.widthRatio);
    // The pair as laid out sums to at least twice the least ratio, so the
    // bounds stay in order.
    const double newLeft = std::clamp(l + movement / ColumnLayoutRules::pixelsPerRatio, ColumnLayoutRules::minRatio,
                                      sum - ColumnLayoutRules::minRatio);
    left.widthRatio = newLeft;
    right.widthRatio = sum - newLeft;
    return changed;
}

// ---- Tables ----

QString tableCellText(const TableBlock& table, int row, int column)
{
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= table.cells.size()) {
        return {};
    }
    const auto& cells = table.cells[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)] : QString();
}

std::optional<TableBlock> setTableCell(const TableBlock& table, int row, int column, const QString& text)
{
    // The column is checked against the table's width and not the row's own length, so a cell
    // missing from a short row can still be written.
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= table.cells.size()
        || column >= table.columnCount()) {
        return std::nullopt;
    }
    TableBlock changed = table;
    auto& cells = changed.cells[static_cast<std::size_t>(row)];
    // The row is resized only when it is too short, since resizing a longer one to the width would
    // cut its extra cells off.
    if (cells.size() < static_cast<std::size_t>(changed.columnCount())) {
        cells.resize(static_cast<std::size_t>(changed.columnCount()));
    }
    cells[static_cast<std::size_t>(column)] = text;
    return changed;
}

TableBlock addTableRow(const TableBlock& table)
{
    TableBlock changed = table;
    changed.cells.emplace_back(static_cast<std::size_t>(table.columnCount()));
    return changed;
}

TableBlock addTableColumn(const TableBlock& table)
{
    // The width is taken once from the unchanged table, so the new cell lands at the same index in
    // each row. With a width of 2, a row of a becomes a, empty, empty, and a row of a, b, c
    // becomes a, b, empty, c.
    const auto width = static_cast<std::size_t>(table.columnCount());
    TableBlock changed = table;
    for (auto& cells : changed.cells) {
        if (cells.size() < width) {
            cells.resize(width);
        }
        cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(width), QString());
    }
    return changed;
}

std::optional<TableCellPlace> tableCellAfterTab(int rowCount, int columnCount, TableCellPlace from, bool backward)
{
    if (from.row < 0 || from.row >= rowCount || from.column < 0 || from.column >= columnCount) {
        return std::nullopt;
    }
    // Cells are numbered in reading order. In 2 rows of 3, Tab from row 0, column 2 gives 0 * 3 +
    // 2 + 1 = 3, which is row 1, column 0; Tab from the last cell gives 6 and is refused. The
    // check above also rules out a column count of zero, so the division is defined.
    const int next = from.row * columnCount + from.column + (backward ? -1 : 1);
    if (next < 0 || next >= rowCount * columnCount) {
        return std::nullopt;
    }
    return TableCellPlace{next / columnCount, next % columnCount};
}

// ---- Kanban boards ----

std::optional<KanbanCardPlace> findKanbanCard(const KanbanBlock& board, const QString& cardId)
{
    // Columns are searched left to right and cards top to bottom; if an id occurs twice, the first
    // match wins.
    for (std::size_t c = 0; c < board.columns.size(); ++c) {
        const auto& cards = board.columns[c].cards;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            if (cards[i].id == cardId) {
                return KanbanCardPlace{static_cast<int>(c), static_cast<int>(i)};
            }
        }
    }
    return std::nullopt;
}

std::optional<int> findKanbanColumn(const KanbanBlock& board, const QString& columnId)
{
    for (std::size_t c = 0; c < board.columns.size(); ++c) {
        if (board.columns[c].id == columnId) {
            return static_cast<int>(c);
        }
    }
    return std::nullopt;
}

std::optional<KanbanBlock> moveKanbanCard(const KanbanBlock& board, const QString& cardId,
                                          const QString& toColumnId, int toIndex)
{
    const auto from = findKanbanCard(board, cardId);
    const auto to = findKanbanColumn(board, toColumnId);
    if (!from || !to) {
        return std::nullopt;
    }
    const bool sameColumn = from->column == *to;
    if (sameColumn && from->card == toIndex) {
        return std::nullopt;
    }
    KanbanBlock changed = board;
    auto& source = changed.columns[static_cast<std::size_t>(from->column)].cards;
    // The card is taken out before the erase that destroys its slot. Within one column `source`
    // and `target` are the same list, so the size used below already lacks the card.
    KanbanCard moved = source[static_cast<std::size_t>(from->card)];
    source.erase(source.begin() + from->card);
    auto& target = changed.columns[static_cast<std::size_t>(*to)].cards;
    // The drop index still counts the moved card, so a later place in the same column shifts down
    // by one: in A, B, C, dropping A at 2 inserts at 1 and gives B, A, C. An index outside the
    // column goes to the nearer end.
    int at = sameColumn && from->card < toIndex ? toIndex - 1 : toIndex;
    at = std::clamp(at, 0, static_cast<int>(target.size()));
    target.insert(target.begin() + at, std::move(moved));
    return changed;
}

int kanbanInsertIndex(const std::vector<std::optional<double>>& tileMiddles, double dragTop)
{
    for (std::size_t i = 0; i < tileMiddles.size(); ++i) {
        // With middles of 20, none and 60, a top at 30 gives 2. A top at exactly 60 counts as past
        // that tile and gives 3, so skipped tiles keep their place in the numbering that
        // moveKanbanCard expects.
        if (tileMiddles[i] && dragTop < *tileMiddles[i]) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(tileMiddles.size());
}

KanbanBlock renameKanbanBoard(const KanbanBlock& board, const QString& title)
{
    KanbanBlock changed = board;
    changed.title = title;
    return changed;
}

namespace {

// The board with the column of `columnId` changed by `change`; none when the
// column is gone.
template <typename Change>
std::optional<KanbanBlock> withColumn(const KanbanBlock& board, const QString& columnId, Change change)
{
    const auto column = findKanbanColumn(board, columnId);
    if (!column) {
        return std::nullopt;
    }
    KanbanBlock changed = board;
    // `change` works on the column inside the copy and its result is not looked at, so an edit
    // that may refuse has to do so before it gets here.
    change(changed.columns[static_cast<std::size_t>(*column)]);
    return changed;
}

} // namespace

std::optional<KanbanBlock> renameKanbanColumn(const KanbanBlock& board, const QString& columnId,
                                              const QString& title)
{
    return withColumn(board, columnId, [&title](KanbanColumn& column) { column.title = title; });
}

std::optional<KanbanBlock> addKanbanCard(const KanbanBlock& board, const QString& columnId,
                                         const QString& newCardId)
{
    return withColumn(board, columnId,
                      [&newCardId](KanbanColumn& column) { column.cards.push_back(KanbanCard{newCardId, {}, {}}); });
}

std::optional<KanbanBlock> renameKanbanCard(const KanbanBlock& board, const QString& cardId, const QString& title)
{
    const auto place = findKanbanCard(board, cardId);
    if (!place) {
        return std::nullopt;
    }
    // The title is stored as given, blanks included, unlike the title of a new column, which is
    // trimmed and must not be blank.
    KanbanBlock changed = board;
    changed.columns[static_cast<std::size_t>(place->column)].cards[static_cast<std::size_t>(place->card)].title =
        title;
    return changed;
}

std::optional<KanbanBlock> addKanbanColumn(const KanbanBlock& board, const QString& title,
                                           const QString& newColumnId)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    KanbanBlock changed = board;
    changed.columns.push_back(KanbanColumn{newColumnId, trimmed, {}});
    return changed;
}

// ---- Galleries ----

bool galleryTitleAccepted(const QString& title)
{
    return !title.trimmed().isEmpty();
}

std::optional<GalleryBlock> saveGalleryCard(const GalleryBlock& gallery, const std::optional<QString>& cardId,
                                            const GalleryCardDraft& draft, const QString& newCardId)
{
    if (!galleryTitleAccepted(draft.title)) {
        return std::nullopt;
    }
    // The card is built whole from the draft, so a draft without a colour clears the colour the
    // card had.
    GalleryItem card{cardId.value_or(newCardId), draft.title.trimmed(), draft.description.trimmed(), draft.color};
    GalleryBlock changed = gallery;
    if (!cardId) {
        changed.items.push_back(std::move(card));
        return changed;
    }
    const auto it = std::find_if(changed.items.begin(), changed.items.end(),
                                 [&cardId](const GalleryItem& item) { return item.id == *cardId; });
    // An id that is given but not found is refused and not added, so saving a card deleted in the
    // meantime does not bring it back.
    if (it == changed.items.end()) {
        return std::nullopt;
    }
    *it = std::move(card);
    return changed;
}

std::optional<GalleryBlock> deleteGalleryCard(const GalleryBlock& gallery, const QString& cardId)
{
    GalleryBlock changed = gallery;
    const auto it = std::find_if(changed.items.begin(), changed.items.end(),
                                 [&cardId](const GalleryItem& item) { return item.id == cardId; });
    // Erasing the end iterator is undefined, so a missing card has to leave here.
    if (it == changed.items.end()) {
        return std::nullopt;
    }
    changed.items.erase(it);
    return changed;
}

} // namespace orvane
