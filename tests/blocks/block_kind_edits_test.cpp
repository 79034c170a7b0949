// The edits of callouts, code, tables, column layouts, kanban boards and
// galleries: what each one stores, and how it is recorded for undo.
#include "features/knowledge_base/presentation/editor/block_kind_edits.h"

#include "block_editor_fixture.h"

#include <cmath>
#include <limits>

namespace orvane::test {
namespace {

// Checks the edits of particular block kinds, first as plain functions and then through the
// editor. The functions take a block and return a changed copy, or an empty optional where there
// is nothing to change, so the original can serve as the reference for what must stay. The later
// tests reach blocks by an address of row, column and position, and watch the reports and the
// timing of undo snapshots. They also cover ids renewed on opening and blocks of an unknown kind.
// The helpers up front build containers and boards with predictable ids.
ColumnContainerBlock columnsWithRatios(std::vector<double> ratios)
{
    ColumnContainerBlock container{"c", {}};
    int next = 0;
    for (const double ratio : ratios) {
        container.columns.push_back(LayoutColumn(QStringLiteral("k%1").arg(++next), {para(QString::number(next), "x")},
                                                 ratio));
    }
    return container;
}

std::vector<double> ratiosOf(const ColumnContainerBlock& container)
{
    std::vector<double> ratios;
    for (const LayoutColumn& column : container.columns) {
        ratios.push_back(column.widthRatio);
    }
    return ratios;
}

// NaN makes every ordered comparison false, so a range check alone does not catch it; ratios,
// widths and pointer movement each need a case for it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A divider belongs to the column on its left and the one on its right. What one gains the other
// loses, so the sum of the pair as laid out is kept.
TEST(ColumnDividerDrag, MovesRatioBetweenThePairAsLaidOut)
{
    struct Case {
        const char* name;
        std::vector<double> stored;
        int divider;
        double movement;
        std::vector<double> expected;
    };
    // The rows show 500 pixels moving a ratio by 1.0, so 50 pixels move it by 0.1. The least ratio
    // is 0.2: dragging by 5000 would add 10, but the left column stops at 2.0 - 0.2 = 1.8. A
    // negative ratio is read as 0.2 first, so -1.0 and 1.0 dragged by 100 give 0.4 and 0.8.
    const Case cases[] = {
        {"50 px to the right", {1.0, 1.0}, 0, 50, {1.1, 0.9}},
        {"50 px to the left", {1.0, 1.0}, 0, -50, {0.9, 1.1}},
        {"a long drag stops at the least ratio", {1.0, 1.0}, 0, 5000, {1.8, 0.2}},
        {"and the other way", {1.0, 1.0}, 0, -5000, {0.2, 1.8}},
        {"three columns: the first divider changes the first pair", {1.0, 1.0, 1.0}, 0, 100, {1.2, 0.8, 1.0}},
        {"three columns: the second divider changes the second pair", {1.0, 1.0, 1.0}, 1, -100, {1.0, 0.8, 1.2}},
        // Stored ratios below the least are read as it: the pair of 0.3 and
        // 0 is 0.3 and 0.2 as laid out, so its sum 0.5 is kept.
        {"a pair of 0.3 and 0", {0.3, 0.0}, 0, 50, {0.3, 0.2}},
        {"a pair of 0.3 and 0 dragged left", {0.3, 0.0}, 0, -25, {0.25, 0.25}},
        {"a pair of zeros", {0.0, 0.0}, 0, 500, {0.2, 0.2}},
        {"a negative ratio", {-1.0, 1.0}, 0, 100, {0.4, 0.8}},
        {"ratios that are not numbers read as 1.0", {kNaN, kNaN}, 0, 50, {1.1, 0.9}},
        {"an infinite ratio reads as 1.0", {std::numeric_limits<double>::infinity(), 1.0}, 0, -50, {0.9, 1.1}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        const auto dragged = dragColumnDivider(columnsWithRatios(tc.stored), tc.divider, tc.movement);
        // Even the pair of zeros counts as changed: 0.2 each leaves no room to move, but the
        // ratios as laid out replace the stored ones.
        ASSERT_TRUE(dragged.has_value());
        const std::vector<double> ratios = ratiosOf(*dragged);
        ASSERT_EQ(ratios.size(), tc.expected.size());
        for (std::size_t i = 0; i < ratios.size(); ++i) {
            // Values such as 0.1 have no exact binary form, so the ratios are compared with a
            // tolerance.
            EXPECT_NEAR(ratios[i], tc.expected[i], 1e-9) << "column " << i;
        }
        // Ids and blocks stay.
        for (std::size_t i = 0; i < ratios.size(); ++i) {
            EXPECT_EQ(dragged->columns[i].id, columnsWithRatios(tc.stored).columns[i].id);
            EXPECT_EQ(dragged->columns[i].blocks, columnsWithRatios(tc.stored).columns[i].blocks);
        }
    }
}

TEST(ColumnDividerDrag, AnIndexWithoutAPairChangesNothing)
{
    // Two columns have a single divider, index 0; the last column has no right neighbour to trade
    // with.
    for (const int divider : {-1, 1, 2}) {
        EXPECT_FALSE(dragColumnDivider(columnsWithRatios({1.0, 1.0}), divider, 50).has_value()) << divider;
    }
    EXPECT_FALSE(dragColumnDivider(columnsWithRatios({1.0}), 0, 50).has_value());
    EXPECT_FALSE(dragColumnDivider(columnsWithRatios({}), 0, 50).has_value());
    // A movement that is not a number is refused here, since it would otherwise end up in both
    // stored ratios.
    EXPECT_FALSE(dragColumnDivider(columnsWithRatios({1.0, 1.0}), 0, kNaN).has_value());
}

// The content is at least 400 pixels per column plus 16 for each gap, and takes the offered width
// when that is larger. The ratios then divide what is left after the gaps.
TEST(ColumnLayoutWidths, ShareTheContentByRatiosWithRoomForEachColumn)
{
    struct Case {
        const char* name;
        std::vector<double> ratios;
        double offered;
        double contentWidth;
        std::vector<double> widths;
    };
    // Two columns need 400 + 16 + 400 = 816, so an offer of 700 is exceeded. Three need 3 * 400 +
    // 2 * 16 = 1232. The 400 sets the total and is no floor for a single column: with ratios 0.0
    // and 1.8 the first reads as 0.2 and gets 1000 * 0.2 / 2.0 = 100. An offered width that is not
    // a number falls back to the least width.
    const Case cases[] = {
        {"two columns in 700 px lay out 816 px", {1.0, 1.0}, 700, 816, {400, 400}},
        {"wider than the least", {1.0, 1.0}, 1016, 1016, {500, 500}},
        {"by ratio", {3.0, 1.0}, 1616, 1616, {1200, 400}},
        {"one column", {1.0}, 300, 400, {400}},
        {"three columns", {1.0, 1.0, 1.0}, 100, 1232, {400, 400, 400}},
        {"zero ratios share evenly", {0.0, 0.0}, 1016, 1016, {500, 500}},
        {"a zero ratio takes the least share", {0.0, 1.8}, 1016, 1016, {100, 900}},
        {"a negative ratio too", {-5.0, 1.8}, 1016, 1016, {100, 900}},
        {"not a number reads as 1.0", {kNaN, 1.0}, 1016, 1016, {500, 500}},
        {"an offered width that is not a number", {1.0, 1.0}, kNaN, 816, {400, 400}},
        {"no columns: an empty row", {}, 700, 700, {}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        const ColumnLayout layout = layOutColumns(tc.ratios, tc.offered);
        EXPECT_DOUBLE_EQ(layout.contentWidth, tc.contentWidth);
        ASSERT_EQ(layout.widths.size(), tc.widths.size());
        double left = 0;
        for (std::size_t i = 0; i < tc.widths.size(); ++i) {
            EXPECT_NEAR(layout.widths[i], tc.widths[i], 1e-9) << "column " << i;
            // Each column starts after the widths and gaps before it: widths of 1200 and 400 start
            // at 0 and 1216.
            EXPECT_NEAR(layout.lefts[i], left, 1e-9) << "column " << i;
            left += tc.widths[i] + ColumnLayoutRules::gap;
        }
    }
}

TEST(TableGrowth, RowsAndColumnsTakeTheFirstRowsWidth)
{
    // The edits return a new table, so each result is assigned back before the next step builds on
    // it.
    TableBlock table{"t", {{"a", "b"}, {"c", "d"}}};
    table = addTableRow(table);
    EXPECT_EQ(table.cells, (std::vector<std::vector<QString>>{{"a", "b"}, {"c", "d"}, {"", ""}}));
    table = addTableColumn(table);
    EXPECT_EQ(table.cells, (std::vector<std::vector<QString>>{{"a", "b", ""}, {"c", "d", ""}, {"", "", ""}}));
    EXPECT_EQ(table.id, "t");

    TableBlock bare{"t", {}};
    bare = addTableRow(bare);
    // Without a first row the width is 0, so the new row exists but holds no cells. The next
    // column gives it its first cell.
    EXPECT_EQ(bare.cells, (std::vector<std::vector<QString>>{{}}));
    bare = addTableColumn(bare);
    EXPECT_EQ(bare.cells, (std::vector<std::vector<QString>>{{""}}));
    // A column is added to existing rows; with no rows there is nothing to widen and the grid
    // stays empty.
    EXPECT_EQ(addTableColumn(TableBlock{"t", {}}).cells, (std::vector<std::vector<QString>>{}));
}

TEST(TableTab, MovesInReadingOrderAcrossRowEndsAndStopsAtTheGridsEnds)
{
    using Place = std::optional<TableCellPlace>;
    struct Case {
        int rows;
        int columns;
        TableCellPlace from;
        bool backward;
        Place to;
    };
    // The starting cell must lie in the grid. From {0, 3} a step back would reach the real cell
    // {0, 2}, yet there is no target, because column 3 does not exist. Columns wrap at row ends,
    // but the grid does not wrap from its last cell to its first.
    const Case cases[] = {
        {2, 3, {0, 0}, false, TableCellPlace{0, 1}},
        {2, 3, {0, 2}, false, TableCellPlace{1, 0}}, // on to the next row
        {2, 3, {1, 0}, true, TableCellPlace{0, 2}},  // back to the row before's end
        {2, 3, {1, 2}, false, std::nullopt},         // past the last cell
        {2, 3, {0, 0}, true, std::nullopt},          // before the first
        {1, 1, {0, 0}, false, std::nullopt},
        {2, 3, {2, 0}, false, std::nullopt},         // outside the grid
        {2, 3, {0, 3}, true, std::nullopt},
    };
    for (const Case& tc : cases) {
        EXPECT_EQ(tableCellAfterTab(tc.rows, tc.columns, tc.from, tc.backward), tc.to)
            << tc.from.row << "," << tc.from.column << (tc.backward ? " back" : "");
    }
}

TEST(TableGrowth, RaggedRowsShowEmptyCellsAndFillUpOnlyWhenEdited)
{
    // The width is the first row's: 3. The second row is short, the third
    // longer than the width.
    const TableBlock ragged{"t", {{"a", "b", "c"}, {"d"}, {"e", "f", "g", "h"}}};
    // Reading is lenient: a missing cell or row gives an empty text, and a cell beyond the width,
    // like "h", can still be read although it cannot be edited.
    EXPECT_EQ(tableCellText(ragged, 1, 0), "d");
    EXPECT_EQ(tableCellText(ragged, 1, 2), "");
    EXPECT_EQ(tableCellText(ragged, 2, 3), "h");
    EXPECT_EQ(tableCellText(ragged, 5, 0), "");

    // An edit of a missing cell fills that row up to the width; the others stay.
    const auto edited = setTableCell(ragged, 1, 2, "x");
    // The short row {"d"} is filled with one empty cell so that "x" lands in column 2.
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->cells, (std::vector<std::vector<QString>>{{"a", "b", "c"}, {"d", "", "x"}, {"e", "f", "g", "h"}}));
    // A cell of the longer row inside the width: its extra cell stays.
    EXPECT_EQ(setTableCell(ragged, 2, 0, "E")->cells.at(2), (std::vector<QString>{"E", "f", "g", "h"}));
    // Beyond the width there is no field, so no edit.
    EXPECT_FALSE(setTableCell(ragged, 2, 3, "H").has_value());
    // A row index past the end or below zero adds no row; the edit is refused.
    EXPECT_FALSE(setTableCell(ragged, 3, 0, "x").has_value());
    EXPECT_FALSE(setTableCell(ragged, -1, 0, "x").has_value());

    // A new row has the width; a new column lines up in every row, before
    // the cells a longer row holds beyond the old width.
    EXPECT_EQ(addTableRow(ragged).cells.back(), (std::vector<QString>{"", "", ""}));
    // The column goes in at index 3, the old width. The short row is filled up to that point
    // first, and "h" moves from index 3 to 4, so it stays outside the columns the first row had.
    EXPECT_EQ(addTableColumn(ragged).cells,
              (std::vector<std::vector<QString>>{{"a", "b", "c", ""}, {"d", "", "", ""}, {"e", "f", "g", "", "h"}}));
}

// Builds a board from card ids alone: columns are named col0, col1 and so on, and a card's title
// is its id in lower case. A test can therefore see whether a card's content travelled with its
// id.
KanbanBlock boardOf(std::vector<std::vector<const char*>> columns)
{
    KanbanBlock board{"kb", "Board", {}};
    int column = 0;
    for (const auto& cards : columns) {
        KanbanColumn out{QStringLiteral("col%1").arg(column++), "Column", {}};
        for (const char* card : cards) {
            out.cards.push_back(KanbanCard{QString::fromLatin1(card), QString::fromLatin1(card).toLower(), "d"});
        }
        board.columns.push_back(std::move(out));
    }
    return board;
}

QStringList cardsIn(const KanbanBlock& board, int column)
{
    // Comparing ids is enough for the order; at() throws for a column that does not exist instead
    // of reading past the end.
    QStringList ids;
    for (const KanbanCard& card : board.columns.at(static_cast<std::size_t>(column)).cards) {
        ids << card.id;
    }
    return ids;
}

TEST(KanbanMoves, CardsGoWhereTheyAreDroppedResolvedById)
{
    struct Case {
        const char* name;
        const char* card;
        const char* toColumn;
        int dropIndex;
        QStringList first;
        QStringList second;
    };
    // The drop index is counted with the card still in its column. For B at index 3, taking B out
    // from index 1 shifts the target to 2, which gives A, C, B, D. Index 2 shifts to 1 and
    // restores the old order. In another column nothing is taken out, so the index is used as it
    // is, up to the end.
    const Case cases[] = {
        {"B between C and D", "B", "col0", 3, {"A", "C", "B", "D"}, {"E"}},
        {"B above A", "B", "col0", 0, {"B", "A", "C", "D"}, {"E"}},
        {"B below D", "B", "col0", 4, {"A", "C", "D", "B"}, {"E"}},
        {"B between A and C: the same order", "B", "col0", 2, {"A", "B", "C", "D"}, {"E"}},
        {"D up to the top", "D", "col0", 0, {"D", "A", "B", "C"}, {"E"}},
        {"into another column below its last card", "B", "col1", 1, {"A", "C", "D"}, {"E", "B"}},
        {"into another column above its card", "D", "col1", 0, {"A", "B", "C"}, {"D", "E"}},
        {"an index past the end is held at the end", "A", "col1", 9, {"B", "C", "D"}, {"E", "A"}},
    };
    // The third column is left empty for the move further down.
    const KanbanBlock board = boardOf({{"A", "B", "C", "D"}, {"E"}, {}});
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        const auto moved = moveKanbanCard(board, tc.card, tc.toColumn, tc.dropIndex);
        ASSERT_TRUE(moved.has_value()); // reported, even when the order stays
        EXPECT_EQ(cardsIn(*moved, 0), tc.first);
        EXPECT_EQ(cardsIn(*moved, 1), tc.second);
        EXPECT_EQ(moved->title, board.title);
    }

    // Into an empty column: its only card, with its title and description.
    const auto intoEmpty = moveKanbanCard(board, "C", "col2", 0);
    ASSERT_TRUE(intoEmpty.has_value());
    EXPECT_EQ(cardsIn(*intoEmpty, 2), QStringList{"C"});
    // The whole card is compared, so a move that rebuilt it from the id alone would fail.
    EXPECT_EQ(intoEmpty->columns.at(2).cards.at(0), (KanbanCard{"C", "c", "d"}));

    // Dropped on its own place: nothing to report.
    EXPECT_FALSE(moveKanbanCard(board, "B", "col0", 1).has_value());
}

TEST(KanbanMoves, AMoveAfterTheBoardChangedUnderTheDragTakesTheBoardAsItIs)
{
    // The drag began on B, second card of the first column. Before the drop
    // an undo took A away and another card was dropped above B.
    KanbanBlock changed = boardOf({{"X", "B", "C", "D"}, {"E"}});
    // The call carries the card's id and not its old position, so X and the absence of A do not
    // matter. Index 1 is the place below E.
    const auto moved = moveKanbanCard(changed, "B", "col1", 1);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(cardsIn(*moved, 0), (QStringList{"X", "C", "D"}));
    EXPECT_EQ(cardsIn(*moved, 1), (QStringList{"E", "B"}));

    // The card or the target column is gone: nothing moves.
    EXPECT_FALSE(moveKanbanCard(boardOf({{"A", "C"}, {"E"}}), "B", "col1", 0).has_value());
    EXPECT_FALSE(moveKanbanCard(boardOf({{"A", "B"}}), "B", "col1", 0).has_value());
}

TEST(KanbanMoves, TheInsertIndexComesFromTileMiddlesSkippingTheDraggedTile)
{
    // Tiles of [A, B, C, D] with middles 20, 60, 100, 140; B is the dragged
    // card, faded in its place, and has no middle.
    const std::vector<std::optional<double>> tiles = {20.0, std::nullopt, 100.0, 140.0};
    struct Case {
        double dragTop;
        int index;
    };
    // The result is the position of the first tile whose middle lies below the dragged top. At 20
    // the top has reached A's middle, so A no longer counts, the dragged tile is passed over, and
    // C at position 2 is next. Index 1 does not occur: 2 is what puts B between A and C again.
    const Case cases[] = {{0, 0}, {19.9, 0}, {20, 2}, {60, 2}, {99, 2}, {100, 3}, {139, 3}, {140, 4}, {400, 4}};
    for (const Case& tc : cases) {
        EXPECT_EQ(kanbanInsertIndex(tiles, tc.dragTop), tc.index) << tc.dragTop;
    }
    EXPECT_EQ(kanbanInsertIndex({}, 10), 0);
    // With no middle to compare, the result is the number of tiles, and the dragged one is
    // counted.
    EXPECT_EQ(kanbanInsertIndex({std::nullopt}, 10), 1);
}

TEST(KanbanEdits, RenamesAndAdditionsByIdLeaveTheRestAlone)
{
    const KanbanBlock board = boardOf({{"A", "B"}, {}});
    // A board may have an empty title, unlike a new column, whose blank title is refused below.
    // There is no id to miss, so the result is a plain block.
    EXPECT_EQ(renameKanbanBoard(board, "").title, "");
    const auto column = renameKanbanColumn(board, "col1", "Готово");
    ASSERT_TRUE(column.has_value());
    EXPECT_EQ(column->columns.at(1).title, "Готово");
    // The column that was not renamed must be equal in full, cards included.
    EXPECT_EQ(column->columns.at(0), board.columns.at(0));
    EXPECT_FALSE(renameKanbanColumn(board, "gone", "x").has_value());

    const auto card = renameKanbanCard(board, "B", "новое");
    ASSERT_TRUE(card.has_value());
    // A rename changes the title; the description "d" stays.
    EXPECT_EQ(card->columns.at(0).cards.at(1), (KanbanCard{"B", "новое", "d"}));
    EXPECT_FALSE(renameKanbanCard(board, "gone", "x").has_value());

    // The caller supplies the new card's id. Its title and description start out empty, to be
    // filled in later.
    const auto added = addKanbanCard(board, "col1", "1780000000000");
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->columns.at(1).cards, (std::vector<KanbanCard>{{"1780000000000", "", ""}}));
    EXPECT_FALSE(addKanbanCard(board, "gone", "1").has_value());

    EXPECT_FALSE(addKanbanColumn(board, "   ", "1").has_value());
    // The title is trimmed before it is stored, and the column goes to the end without cards.
    const auto grown = addKanbanColumn(board, "  Позже ", "1780000000001");
    ASSERT_TRUE(grown.has_value());
    EXPECT_EQ(grown->columns.back(), (KanbanColumn{"1780000000001", "Позже", {}}));
}

TEST(GallerySaves, TheDialogsValuesBecomeTheCard)
{
    // One card has a colour and no text, the other has text and no colour, so both optional parts
    // are seen in each state.
    const GalleryBlock gallery{"g", {{"1", "Первая", "", 0xFF7C3AED}, {"2", "Вторая", "текст", std::nullopt}}};
    // A blank title is refused.
    for (const char* blank : {"", "   ", "\t\n"}) {
        EXPECT_FALSE(galleryTitleAccepted(blank));
        // The refusal holds for a new card and for an edit of an existing one, so an edit cannot
        // blank out a title either.
        EXPECT_FALSE(saveGalleryCard(gallery, std::nullopt, {blank, "x", std::nullopt}, "9").has_value());
        EXPECT_FALSE(saveGalleryCard(gallery, QString("1"), {blank, "x", std::nullopt}, "9").has_value());
    }
    // A new card goes at the end, trimmed, with the new id.
    const auto added = saveGalleryCard(gallery, std::nullopt, {"  Новая ", "   ", 0xFF16A34A}, "1780000000000");
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->items.size(), 3u);
    // A blank description is allowed and becomes empty once trimmed; the title is the part that
    // must not be blank.
    EXPECT_EQ(added->items.back(), (GalleryItem{"1780000000000", "Новая", "", 0xFF16A34A}));
    EXPECT_EQ(added->id, "g");

    // An edit keeps the id and the place; the no-colour swatch clears the colour.
    const auto edited = saveGalleryCard(gallery, QString("1"), {"Иная", " описание ", std::nullopt}, "9");
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->items.at(0), (GalleryItem{"1", "Иная", "описание", std::nullopt}));
    EXPECT_EQ(edited->items.at(1), gallery.items.at(1));
    // A card deleted meanwhile is not brought back.
    EXPECT_FALSE(saveGalleryCard(gallery, QString("gone"), {"x", "", std::nullopt}, "9").has_value());

    // Deletion looks the card up by id, so an unknown id gives no result instead of removing a
    // neighbour.
    const auto deleted = deleteGalleryCard(gallery, "1");
    ASSERT_TRUE(deleted.has_value());
    EXPECT_EQ(deleted->items, (std::vector<GalleryItem>{gallery.items.at(1)}));
    EXPECT_FALSE(deleteGalleryCard(gallery, "gone").has_value());
}

// ---- Through the editor state ----

using BlockKindEditorTest = BlockEditorFixture;

TEST_F(BlockKindEditorTest, ViewsCloseButtonsDeleteAtTopLevelAndDoNothingInAColumn)
{
    open({CalloutBlock{"cl", CalloutVariant::info, "x"},
          ColumnContainerBlock{"c", {LayoutColumn("k1", {DividerBlock{"d"}}), LayoutColumn("k2", {})}},
          para("p", "")});
    // The address is row 1, column 0, block 0, the divider inside the container. Closing it there
    // sends no report and leaves the document as it was.
    EXPECT_FALSE(editor->closeBlock({1, 0, 0}).reported);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(blocks(), (QStringList{"callout", "[divider | ]", ""}));
    // An address without a column names the top-level row itself, and its position is then given
    // as -1.
    EXPECT_TRUE(editor->closeBlock({0, std::nullopt, -1}).reported);
    EXPECT_EQ(blocks(), (QStringList{"[divider | ]", ""}));
}

TEST_F(BlockKindEditorTest, ReplacingABlockByAddressReachesTopLevelAndNestedBlocks)
{
    open({CodeBlock{"cd", "", ""},
          ColumnContainerBlock{"c", {LayoutColumn("k1", {CodeBlock{"n", "", ""}}), LayoutColumn("k2", {})}},
          para("p", "")});
    ASSERT_NE(editor->blockAt({1, 0, 0}), nullptr);
    EXPECT_EQ(editor->blockAt({1, 0, 0})->id(), "n");
    // Column 1 exists but is empty, so its position 0 has no block; the caller gets null, as for a
    // row past the end.
    EXPECT_EQ(editor->blockAt({1, 1, 0}), nullptr);
    EXPECT_EQ(editor->blockAt({0, 0, 0}), nullptr); // not a container
    EXPECT_EQ(editor->blockAt({3, std::nullopt, -1}), nullptr);

    const EditOutcome nested = editor->replaceBlock({1, 0, 0}, CodeBlock{"n", "int x;", ""}, true);
    // The last argument chooses the recording. True, as for typing, delays the snapshot so that
    // several changes can share an undo step; false records it at once.
    EXPECT_EQ(nested.snapshot, SnapshotTiming::debounced);
    EXPECT_EQ(editor->blockAt({1, 0, 0})->as<CodeBlock>()->code, "int x;");
    const EditOutcome top = editor->replaceBlock({0, std::nullopt, -1}, CodeBlock{"cd", "y", ""}, false);
    EXPECT_EQ(top.snapshot, SnapshotTiming::immediate);
    // The delay concerns the undo snapshot and not the report: both replacements have been
    // reported although no timer was advanced.
    EXPECT_EQ(reports.size(), 2u);
    // Replacing needs an existing block and does not insert one into the empty column.
    EXPECT_FALSE(editor->replaceBlock({1, 1, 0}, DividerBlock{"z"}, false).reported);
}

TEST_F(BlockKindEditorTest, NewItemIdsAreMillisecondsThatNeverRepeat)
{
    open(QString());
    // The clock is fixed, so both ids below are asked for in the same millisecond.
    clock.set(QDateTime::fromMSecsSinceEpoch(1780000000000));
    const QString first = editor->newItemId();
    EXPECT_EQ(first, "1780000000000");
    // The second id is one more than the first although the clock has not moved. Two cards added
    // in quick succession therefore stay distinct, which the lookups by id depend on.
    EXPECT_EQ(editor->newItemId(), "1780000000001"); // the same millisecond
}

TEST_F(BlockKindEditorTest, RepeatedCardAndColumnIdsAreRenewedOnOpening)
{
    // The id "x" occurs twice within one column and once in the other, to cover repeats inside a
    // column and across the board.
    KanbanBlock board{"kb", "", {KanbanColumn{"same", "a", {{"x", "1", ""}, {"x", "2", ""}}},
                                 KanbanColumn{"same", "b", {{"x", "3", ""}}}}};
    GalleryBlock gallery{"g", {{"y", "a", "", std::nullopt}, {"y", "b", "", std::nullopt}}};
    open({board, gallery, para("p", "")});
    const auto* opened = editor->document().blocks.at(0).as<KanbanBlock>();
    ASSERT_NE(opened, nullptr);
    // The first holder of an id keeps it and the later ones get new ids, so a reference to the
    // first still finds the same item.
    EXPECT_EQ(opened->columns.at(0).id, "same");
    EXPECT_NE(opened->columns.at(1).id, "same");
    EXPECT_EQ(opened->columns.at(0).cards.at(0).id, "x");
    EXPECT_NE(opened->columns.at(0).cards.at(1).id, "x");
    // This card is alone in its column, yet it is renewed, because moves and renames search the
    // whole board for a card id.
    EXPECT_NE(opened->columns.at(1).cards.at(0).id, "x");
    // The new ids must differ from each other as well, not just from the repeated one.
    EXPECT_NE(opened->columns.at(1).cards.at(0).id, opened->columns.at(0).cards.at(1).id);
    const auto* cards = editor->document().blocks.at(1).as<GalleryBlock>();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->items.at(0).id, "y");
    EXPECT_NE(cards->items.at(1).id, "y");
}

// A block kind a later version writes is kept as stored and written back
// unchanged when the blocks around it are edited.
TEST_F(BlockKindEditorTest, AnUnknownKindSurvivesEditsOfTheOtherBlocksAndUndo)
{
    // The nested object, the boolean and the fraction are there to show that fields the editor
    // does not understand come back exactly as written.
    const QString mermaid = R"({"type":"mermaid","id":"m","source":"graph TD; A-->B","theme":{"dark":true,"n":1.5}})";
    // This one has no id and sits inside a column, so keeping it must depend neither on an id nor
    // on being at the top level.
    const QString nested = R"({"type":"mermaid","source":"x"})";
    const QString stored =
        QStringLiteral(R"({"version":1,"blocks":[{"type":"text","id":"a","text":"до","blockType":"paragraph"},%1,)"
                       R"({"type":"column_container","id":"c","columns":[{"id":"k","widthRatio":1.0,"blocks":[%2]}]},)"
                       R"({"type":"text","id":"b","text":"после","blockType":"paragraph"}]})")
            .arg(mermaid, nested);
    open(stored);
    // Two texts, the unknown block and the container: nothing is dropped or added on opening.
    ASSERT_EQ(editor->document().blocks.size(), 4u);
    const auto* unknown = editor->document().blocks.at(1).as<UnknownBlock>();
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->id, "m");
    EXPECT_EQ(unknown->type, "mermaid");
    // Compared as text, so the order of the keys and the form of the numbers must survive too, not
    // just the values.
    EXPECT_EQ(editor->currentContent(), stored);

    editor->updateText(0, "до правки");
    ASSERT_EQ(reports.size(), 1u);
    // The expected text is the stored one with a single replacement, so any other difference in
    // the output fails the test.
    QString expected = stored;
    expected.replace(QStringLiteral(R"("text":"до")"), QStringLiteral(R"("text":"до правки")"));
    EXPECT_EQ(reports.back(), expected);
    // Lets the delayed snapshot of the text edit be recorded before the delete. The undo below can
    // then return to the edited text instead of the state as opened.
    timers.advance(1000);
    editor->deleteBlock(3);
    EXPECT_TRUE(reports.back().contains(mermaid));
    EXPECT_TRUE(reports.back().contains(nested));
    editor->undo();
    // Undo restores the document from a recorded state, so the unknown blocks must survive in the
    // history too.
    EXPECT_EQ(reports.back(), expected);
}

} // namespace
} // namespace orvane::test
