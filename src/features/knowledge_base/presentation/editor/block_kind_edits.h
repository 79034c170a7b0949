#pragma once

#include "features/knowledge_base/domain/blocks/editor_block_model.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

namespace orvane {

// The edits of the block kinds other than text, as plain functions from the
// block as it is now to the block to store. A result of none means the edit
// changes nothing (a card or column no longer there, a refused title).

// ---- Column containers ----

struct ColumnLayoutRules {
    static constexpr double minRatio = 0.2;
    // Room each column keeps, and the divider area between two columns.
    static constexpr double minColumnWidth = 400;
    static constexpr double gap = 16;
    // Pointer travel that moves a ratio of 1.0 between two neighbours.
    static constexpr double pixelsPerRatio = 500;
};

// A stored ratio as layout and divider drags read it: 1.0 when it is not a
// number or infinite (as it is written), and at least minRatio. Stored
// content can hold zero or negative ratios; they stay stored until the user
// drags that divider.
double layoutRatio(double stored);

struct ColumnLayout {
    double contentWidth = 0;
    std::vector<double> widths;
    // The left edge of each column in the content.
    std::vector<double> lefts;
};

// The columns of a container in `offered` logical pixels: the content is at
// least minColumnWidth per column plus the gaps (wider than the view means
// it scrolls sideways), shared out by the ratios as read above.
ColumnLayout layOutColumns(const std::vector<double>& storedRatios, double offered);

// Divider `divider` (between columns divider and divider + 1) moved by
// `movement` pixels: the pair's ratios as laid out shift by movement /
// pixelsPerRatio, neither below minRatio, their sum kept.
std::optional<ColumnContainerBlock> dragColumnDivider(const ColumnContainerBlock& container, int divider,
                                                      double movement);

// ---- Tables ----

// The text shown in a cell; a row shorter than the table's width shows its
// missing cells empty.
QString tableCellText(const TableBlock& table, int row, int column);

// A cell inside the width edited; a short row is filled up to the width with
// empty cells first. Cells of a longer row beyond the width are kept.
std::optional<TableBlock> setTableCell(const TableBlock& table, int row, int column, const QString& text);

// A row of width empty cells at the bottom (a row without cells when the
// table has none).
TableBlock addTableRow(const TableBlock& table);

// Every row filled up to the width, then an empty cell in the new last
// column of each; cells of longer rows beyond the old width come after it.
TableBlock addTableColumn(const TableBlock& table);

struct TableCellPlace {
    int row = 0;
    int column = 0;
    friend bool operator==(const TableCellPlace&, const TableCellPlace&) = default;
};

// Where Tab (or Shift+Tab, `backward`) goes from a cell of a grid of
// `rowCount` by `columnCount`: the next (previous) cell in reading order,
// across the end of a row to the next row's first cell (the start to the
// row before's last); none past the last cell, before the first, or from a
// cell outside the grid.
std::optional<TableCellPlace> tableCellAfterTab(int rowCount, int columnCount, TableCellPlace from, bool backward);

// ---- Kanban boards ----

struct KanbanCardPlace {
    int column = -1;
    int card = -1;
};

std::optional<KanbanCardPlace> findKanbanCard(const KanbanBlock& board, const QString& cardId);
std::optional<int> findKanbanColumn(const KanbanBlock& board, const QString& columnId);

// The card with `cardId` dropped into the column with `toColumnId` at drop
// index `toIndex` (the index among that column's cards as shown, the moved
// card's own place included). None when the card or the column is gone, or
// when the card is dropped on its own place.
std::optional<KanbanBlock> moveKanbanCard(const KanbanBlock& board, const QString& cardId,
                                          const QString& toColumnId, int toIndex);

// Where a dragged card goes in a column: the index of the first tile whose
// vertical middle is below `dragTop`; tiles not shown (none: the dragged
// card's own, faded in place) are skipped. Past the last tile: the count.
int kanbanInsertIndex(const std::vector<std::optional<double>>& tileMiddles, double dragTop);

KanbanBlock renameKanbanBoard(const KanbanBlock& board, const QString& title);
std::optional<KanbanBlock> renameKanbanColumn(const KanbanBlock& board, const QString& columnId,
                                              const QString& title);
// A card with `newCardId` and an empty title at the end of the column.
std::optional<KanbanBlock> addKanbanCard(const KanbanBlock& board, const QString& columnId,
                                         const QString& newCardId);
std::optional<KanbanBlock> renameKanbanCard(const KanbanBlock& board, const QString& cardId, const QString& title);
// A column titled with the trimmed title; none for a blank title.
std::optional<KanbanBlock> addKanbanColumn(const KanbanBlock& board, const QString& title,
                                           const QString& newColumnId);

// ---- Galleries ----

// The card colours the dialog offers, in its order (ARGB).
inline constexpr std::array<quint32, 6> kGalleryCardColors = {0xFF7C3AED, 0xFF2563EB, 0xFF16A34A,
                                                              0xFFD97706, 0xFFDC2626, 0xFF0891B2};

struct GalleryCardDraft {
    QString title;
    QString description;
    std::optional<quint32> color;
};

// Whether the dialog may save: the trimmed title is not empty.
bool galleryTitleAccepted(const QString& title);

// The dialog's values saved as the card with `cardId` (kept in its place and
// with its id) or, without an id, as a new card with `newCardId` at the end.
// Title and description are trimmed. None for a blank title or a card no
// longer there.
std::optional<GalleryBlock> saveGalleryCard(const GalleryBlock& gallery, const std::optional<QString>& cardId,
                                            const GalleryCardDraft& draft, const QString& newCardId);
std::optional<GalleryBlock> deleteGalleryCard(const GalleryBlock& gallery, const QString& cardId);

} // namespace orvane
