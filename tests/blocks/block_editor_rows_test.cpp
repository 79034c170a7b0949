// Drag and drop of rows, column layouts and the marquee selection.
#include "block_editor_fixture.h"

namespace orvane::test {
namespace {

using EditorRowsTest = BlockEditorFixture;

// Checks how rows are dragged, dropped into zones or onto row edges, and selected with a marquee.
// A zone is a gap between rows, numbered from 0 above the first row to the row count below the
// last. Tests call the editor as a view would: press, move and release for the marquee, then
// dragStarted and a drop. The row boxes passed to the marquee are computed here, so the expected
// hits follow from plain arithmetic. Most results are compared as the list of texts the fixture's
// blocks() gives for the document.
std::vector<EditorBlock> sixRows()
{
    return {para("r0", "0"), para("r1", "1"), para("r2", "2"), para("r3", "3"), para("r4", "4"), para("r5", "5")};
}

TEST_F(EditorRowsTest, DropZonesAroundTheDraggedRowTakeNoDrop)
{
    open(sixRows());
    editor->dragStarted(2);
    std::vector<int> targets;
    // Six rows have seven zones, so the loop includes zone 6 below the last row.
    for (int zone = 0; zone <= 6; ++zone) {
        if (editor->isDropTarget(zone)) {
            targets.push_back(zone);
        }
    }
    // Zones 2 and 3 are the gaps directly above and below row 2, where a drop would leave it in
    // place.
    EXPECT_EQ(targets, (std::vector<int>{0, 1, 4, 5, 6}));
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(editor->showsEdgeTargets(row), row != 2) << row;
    }
    editor->dragEnded();
    // Targets exist during a drag and vanish with it, even for a zone that took drops a moment
    // ago.
    EXPECT_FALSE(editor->isDropTarget(0));
    EXPECT_FALSE(editor->showsEdgeTargets(0));
}

TEST_F(EditorRowsTest, MovingARow)
{
    struct Case {
        int from;
        int zone;
        QStringList expected;
    };
    // Zones are counted with the dragged row still in place. For {2, 5} row 2 is taken out first,
    // so zone 5 becomes index 4 and the row lands between 4 and 5.
    const Case cases[] = {
        {2, 0, {"2", "0", "1", "3", "4", "5"}},
        {2, 5, {"0", "1", "3", "4", "2", "5"}},
        {2, 6, {"0", "1", "3", "4", "5", "2"}},
        {5, 1, {"0", "5", "1", "2", "3", "4"}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.zone);
        open(sixRows());
        editor->dragStarted(tc.from);
        const EditOutcome outcome = editor->moveBlock(tc.from, tc.zone);
        EXPECT_EQ(blocks(), tc.expected);
        EXPECT_EQ(outcome.snapshot, SnapshotTiming::immediate);
        // The drop itself ends the drag; no dragEnded call is needed before the next one.
        EXPECT_EQ(editor->draggedIndex(), std::nullopt);
    }
    open(sixRows());
    // Zones 2 and 3 border the row itself, zone 9 lies past the last zone 6, and row 8 does not
    // exist. None of these may reach the undo history as an edit.
    EXPECT_FALSE(editor->moveBlock(2, 2).reported);
    EXPECT_FALSE(editor->moveBlock(2, 3).reported);
    EXPECT_FALSE(editor->moveBlock(2, 9).reported);
    EXPECT_FALSE(editor->moveBlock(8, 0).reported);
}

TEST_F(EditorRowsTest, MovingTheTrailingParagraphUpLeavesAnotherBlockLast)
{
    open({para("p", "x"), TableBlock{"t", {}}, para("e", "")});
    editor->moveBlock(2, 0);
    // The table ends up last and no new empty paragraph is added below it.
    EXPECT_EQ(blocks(), (QStringList{"", "x", "table"}));
}

TEST_F(EditorRowsTest, DroppingOnTheEdgeOfARowMakesColumns)
{
    open(sixRows());
    editor->dragStarted(4);
    // The arguments are the dragged row, the target row and whether the drop was on the target's
    // left edge. False puts row 4 to the right of row 1.
    editor->createColumnLayout(4, 1, false);
    EXPECT_EQ(blocks(), (QStringList{"0", "[1 | 4]", "2", "3", "5"}));
    const auto* container = editor->document().blocks[1].as<ColumnContainerBlock>();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->columns[0].widthRatio, 1.0);
    EXPECT_EQ(container->columns[1].widthRatio, 1.0);
    // The moved block keeps its own id, while the container around it gets a new one that is not
    // taken from the rows.
    EXPECT_EQ(container->columns[1].blocks[0].id(), "r4");
    EXPECT_FALSE(container->id.startsWith('r'));
    EXPECT_NE(container->columns[0].id, container->columns[1].id);
    EXPECT_EQ(editor->draggedIndex(), std::nullopt);

    open(sixRows());
    editor->createColumnLayout(0, 3, true);
    // A new container takes the upper of the two places: row 0 was dragged to row 3, yet the pair
    // stands first. In the case above it stood at row 1 for the same reason.
    EXPECT_EQ(blocks(), (QStringList{"[0 | 3]", "1", "2", "4", "5"}));

    // A row cannot form columns with itself.
    EXPECT_FALSE(editor->createColumnLayout(2, 2, true).reported);
}

TEST_F(EditorRowsTest, DroppingOnTheEdgeOfAContainerAddsAColumn)
{
    // The ratios are unequal and differ from 1.0, so the checks below can tell a kept ratio from a
    // reset one.
    const ColumnContainerBlock two{"c", {{"a", {para("x", "x")}, 2.0}, {"b", {para("y", "y")}, 0.5}}};
    open({para("r0", "0"), para("r1", "1"), para("r2", "2"), two, para("r4", "4")});
    editor->createColumnLayout(1, 3, true);
    EXPECT_EQ(blocks(), (QStringList{"0", "2", "[1 | x | y]", "4"}));
    // The container was row 3 and is now row 2, because the dragged row above it was taken out.
    // Unlike a new container, an existing one stays where it is among the other rows.
    const auto* container = editor->document().blocks[2].as<ColumnContainerBlock>();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->id, "c");
    // The added column starts at 1.0 and the older columns keep their ratios, now one position
    // further right.
    EXPECT_EQ(container->columns[0].widthRatio, 1.0);
    EXPECT_EQ(container->columns[1].widthRatio, 2.0);
    EXPECT_EQ(container->columns[2].widthRatio, 0.5);

    // After the first drop the rows are 0, 2, the container and 4, so index 3 is the row "4" and
    // index 2 the container. The right edge appends the column.
    editor->createColumnLayout(3, 2, false);
    EXPECT_EQ(blocks(), (QStringList{"0", "2", "[1 | x | y | 4]"}));
}

TEST_F(EditorRowsTest, ColumnsAreNotNestedDeeperThanTheReaderGoes)
{
    EditorBlock deep = para("leaf", "");
    // Each pass wraps the result of the one before, so row 0 ends up exactly as deep as the limit
    // allows.
    for (int i = 0; i < BlockSerializer::kMaxContainerDepth; ++i) {
        deep = ColumnContainerBlock{QStringLiteral("c%1").arg(i), {{"", {deep}}}};
    }
    open({deep, para("p", "x")});
    // Pairing row 0 with the paragraph would put one more container around it and pass the limit,
    // so the drop is refused.
    EXPECT_FALSE(editor->createColumnLayout(0, 1, true).reported);
    // A refused drop must leave both rows in place; taking the dragged one out before the depth
    // check would lose it.
    EXPECT_EQ(editor->document().blocks.size(), 2u);
    // Into the deepest container itself it still fits: the depth stays.
    EXPECT_TRUE(editor->createColumnLayout(1, 0, true).reported);
}

TEST_F(EditorRowsTest, HandleMenuDeletesTheBlockOrTheSelection)
{
    open({TableBlock{"t", {}}, para("a", "a"), CodeBlock{"k", "", ""}, para("e", "")});
    // With nothing selected the handle's delete affects its own row. Deleting a whole selection
    // this way is checked in DeletingTheSelection.
    editor->deleteFromHandle(2);
    EXPECT_EQ(blocks(), (QStringList{"table", "a", ""}));
}

// Rows as laid out: 22 pixels of handle, then the content box; 7-pixel gaps.
BlockSelection::RowBoxes rowBoxes(const EditorDocument& document)
{
    BlockSelection::RowBoxes boxes;
    // Rows cover 7 to 37, 44 to 74, 81 to 111, 118 to 148 and so on. The marquee coordinates in
    // the tests below are chosen against these numbers.
    double top = 7;
    for (const EditorBlock& block : document.blocks) {
        // A column container has no handle strip to its left, so its box starts at 0 and a marquee
        // that stays within the first 22 pixels can still hit it.
        const double left = block.is<ColumnContainerBlock>() ? 0 : 22;
        boxes.push_back(QRectF(left, top, 400 - left, 30));
        top += 30 + 7;
    }
    return boxes;
}

TEST_F(EditorRowsTest, MarqueeHitTest)
{
    open({para("a", "0"), para("b", "1"), para("c", "2"),
          ColumnContainerBlock{"cc", {{"l", {para("n", "")}}}}, para("d", "4")});
    const BlockSelection::RowBoxes rows = rowBoxes(editor->document());
    struct Case {
        const char* what;
        QPointF from;
        QPointF to;
        std::set<int> selected;
    };
    // A row is hit when the marquee overlaps it, not when it merely touches its edge: 37 to 44 is
    // exactly the gap between rows 0 and 1. The straight drags have no width or no height, which
    // QRectF::intersects alone counts as no overlap, yet they must still select the rows they
    // cross.
    const Case cases[] = {
        {"rows 1 and 2", {100, 50}, {200, 90}, {1, 2}},
        {"corners in either order", {200, 90}, {100, 50}, {1, 2}},
        {"over the handle column only", {5, 10}, {18, 180}, {3}},
        {"inside a gap, edges on the rows", {100, 37}, {300, 44}, {}},
        {"a straight vertical drag", {100, 20}, {100, 100}, {0, 1, 2}},
        {"a straight horizontal line inside a row", {30, 20}, {300, 20}, {0}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        EXPECT_EQ(BlockSelection::hitRows(tc.from, tc.to, rows), tc.selected);
    }
    BlockSelection::RowBoxes unlaid = rows;
    // A row without a box, such as one not laid out yet, is skipped while the others keep their
    // indices.
    unlaid[1].reset();
    EXPECT_EQ(BlockSelection::hitRows({100, 20}, {100, 100}, unlaid), (std::set<int>{0, 2}));
}

TEST_F(EditorRowsTest, MarqueeStartsAfterThreePixelsAndKeepsItsSelection)
{
    open({para("a", "0"), para("b", "1"), para("c", "2")});
    const BlockSelection::RowBoxes rows = rowBoxes(editor->document());
    editor->selectionPressed({100, 20});
    // The pointer has gone about 2.2 pixels, below the three needed, so even the marquee's end
    // stays at the press.
    editor->selectionMoved({101, 22}, rows);
    EXPECT_TRUE(editor->selection().isEmpty());
    EXPECT_EQ(editor->selection().end(), QPointF(100, 20));
    editor->selectionMoved({100, 60}, rows);
    // From y 20 to 60 the drag crosses row 0 (7 to 37) and row 1 (44 to 74).
    EXPECT_EQ(editor->selection().selected(), (std::set<int>{0, 1}));
    // Coming back near the press changes nothing.
    editor->selectionMoved({100, 21}, rows);
    EXPECT_EQ(editor->selection().end(), QPointF(100, 60));
    EXPECT_TRUE(editor->selection().isSelecting());

    editor->selectionReleased();
    EXPECT_FALSE(editor->selection().isSelecting());
    // The release drops the rectangle but keeps the selected rows for the commands that follow.
    EXPECT_EQ(editor->selection().start(), std::nullopt);
    EXPECT_EQ(editor->selection().selected(), (std::set<int>{0, 1}));
    EXPECT_TRUE(editor->showsHandle(0));
    // While rows are selected one handle is shown, on the first selected row, and it stands for
    // the whole selection.
    EXPECT_FALSE(editor->showsHandle(1));
    EXPECT_FALSE(editor->showsHandle(2));

    // Moves after the release, such as plain hovering, must not restart the marquee.
    editor->selectionMoved({100, 100}, rows);
    EXPECT_EQ(editor->selection().selected(), (std::set<int>{0, 1}));

    // Escape counts as handled here because there is a selection to clear; the handles of the
    // other rows then come back.
    EXPECT_TRUE(editor->handleKey(Qt::Key_Escape, Qt::NoModifier, false));
    EXPECT_TRUE(editor->selection().isEmpty());
    EXPECT_TRUE(editor->showsHandle(2));

    // A press that never moves far enough selects nothing.
    editor->selectionPressed({100, 20});
    editor->selectionMoved({102, 20}, rows);
    editor->selectionReleased();
    EXPECT_TRUE(editor->selection().isEmpty());
}

// A press on a row's content edits it: it empties the selection and draws
// no marquee however far the pointer then goes, so Backspace reaches the
// text. From a gap or a margin the marquee waits for the platform's drag
// distance, never less than three pixels.
TEST_F(EditorRowsTest, OnlyAPressOffTheRowsStartsTheMarqueePastTheDragDistance)
{
    struct Case {
        const char* what;
        QPointF press;
        QPointF moved;
        bool started;
        std::set<int> selected;
        QStringList left;
    };
    // The start distance is set to 10 below. A wobble of (4, 3) is 5 pixels long, so it would pass
    // the least distance of three but stays under this one. From the gap it therefore starts a
    // marquee that selects nothing.
    const Case cases[] = {
        {"a wobble inside a paragraph", {100, 20}, {104, 23}, false, {}, {"0", "1", "2"}},
        {"a drag over words of a paragraph", {100, 20}, {180, 20}, false, {}, {"0", "1", "2"}},
        {"a drag from a paragraph down the rows", {100, 20}, {100, 100}, false, {}, {"0", "1", "2"}},
        {"a wobble in the gap below a row", {100, 40}, {104, 43}, true, {}, {"0", "1", "2"}},
        {"a drag from the gap", {100, 40}, {100, 90}, true, {1, 2}, {"0"}},
        {"a drag from the handle column", {10, 20}, {100, 60}, true, {0, 1}, {"2"}},
        {"a drag from the margin left of the rows", {-40, 20}, {100, 60}, true, {0, 1}, {"2"}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        open({para("a", "0"), para("b", "1"), para("c", "2")});
        editor->setMarqueeStartDistance(10);
        const BlockSelection::RowBoxes rows = rowBoxes(editor->document());
        // A selection left from before is emptied by every press.
        editor->selectionPressed({5, 0}, std::nullopt, rows);
        editor->selectionMoved({120, 120}, rows);
        editor->selectionReleased();
        // Guards the setup: without a selection here, the check that the press empties it would
        // prove nothing.
        ASSERT_FALSE(editor->selection().isEmpty());

        // The result tells whether the press began a marquee. It is already true for the wobble in
        // the gap, before the pointer has moved.
        EXPECT_EQ(editor->selectionPressed(tc.press, std::nullopt, rows), tc.started);
        EXPECT_TRUE(editor->selection().isEmpty());
        editor->selectionMoved(tc.moved, rows);
        editor->selectionReleased();
        EXPECT_EQ(editor->selection().selected(), tc.selected);
        // Backspace goes to the text unless rows are selected.
        EXPECT_EQ(editor->handleKey(Qt::Key_Backspace, Qt::NoModifier, false), !tc.selected.empty());
        // Where rows were selected, Backspace has deleted them; otherwise the document is as it
        // was opened.
        EXPECT_EQ(blocks(), tc.left);
    }

    // The drag distance is never below three pixels.
    editor->setMarqueeStartDistance(1);
    // The smaller value is raised to the least distance rather than stored.
    EXPECT_EQ(editor->selection().startDistance(), BlockSelection::kStartDistance);
}

// Adds a helper that selects chosen rows through the public marquee calls, including sets with
// gaps that a real drag over laid-out rows would not produce.
class SelectionMoveTest : public BlockEditorFixture {
protected:
    void select(std::initializer_list<int> rows)
    {
        const BlockSelection::RowBoxes boxes = rowBoxes(editor->document());
        // Boxes start out empty and just the wanted rows get theirs. The long vertical drag then
        // passes over every position but can hit nothing else.
        BlockSelection::RowBoxes only(boxes.size());
        for (const int row : rows) {
            only[static_cast<std::size_t>(row)] = boxes[static_cast<std::size_t>(row)];
        }
        // The press is above the first row, whose box begins at y 7.
        editor->selectionPressed({100, 0});
        editor->selectionMoved({100, 1000}, only);
        editor->selectionReleased();
    }
};

TEST_F(SelectionMoveTest, DroppingASelectedRowMovesTheWholeSelection)
{
    struct Case {
        std::initializer_list<int> selected;
        int zone;
        QStringList expected;
        bool changed;
    };
    // Selected rows are taken out together and put back in their order. For {1, 2} and zone 5, two
    // rows leave from above the zone, so they go in at index 3. A zone from the first selected row
    // to just below the last changes nothing, even when unselected rows lie between them, as with
    // {1, 4} and zone 3.
    const Case cases[] = {
        {{1, 2}, 5, {"0", "3", "4", "1", "2", "5"}, true},
        {{3, 4}, 0, {"3", "4", "0", "1", "2", "5"}, true},
        {{1, 4}, 3, {"0", "1", "2", "3", "4", "5"}, false},
        {{1, 4}, 5, {"0", "1", "2", "3", "4", "5"}, false},
        {{1, 4}, 6, {"0", "2", "3", "5", "1", "4"}, true},
        {{1, 4}, 0, {"1", "4", "0", "2", "3", "5"}, true},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.zone);
        open(sixRows());
        select(tc.selected);
        const int dragged = *tc.selected.begin();
        editor->dragStarted(dragged);
        // Starting the drag on a selected row keeps the selection, which is how the drop knows to
        // move more than one row.
        ASSERT_FALSE(editor->selection().isEmpty());
        const EditOutcome outcome = editor->moveBlock(dragged, tc.zone);
        EXPECT_EQ(outcome.reported, tc.changed);
        EXPECT_EQ(blocks(), tc.expected);
        // The drop uses up the selection and the drag even when the order stays the same.
        EXPECT_TRUE(editor->selection().isEmpty());
        EXPECT_EQ(editor->draggedIndex(), std::nullopt);
    }
}

TEST_F(SelectionMoveTest, APressOnTheSelectionsHandleKeepsTheSelection)
{
    open(sixRows());
    select({2, 3});
    // The second argument names the row whose handle was pressed. Row 2 is the first selected row
    // and so the one showing the handle; clearing the selection here would make the coming drag
    // move a single row.
    editor->selectionPressed({10, 90}, 2);
    EXPECT_EQ(editor->selection().selected(), (std::set<int>{2, 3}));
    EXPECT_FALSE(editor->selection().isSelecting());
    editor->dragStarted(2);
    editor->moveBlock(2, 0);
    EXPECT_EQ(blocks(), (QStringList{"2", "3", "0", "1", "4", "5"}));

    // The handle of any other row, or a press elsewhere, starts anew.
    select({2, 3});
    // Row 3 is selected too, but the selection's handle belongs to row 2, so this press clears the
    // selection.
    editor->selectionPressed({10, 120}, 3);
    EXPECT_TRUE(editor->selection().isEmpty());
    select({2, 3});
    editor->selectionPressed({100, 90});
    EXPECT_TRUE(editor->selection().isEmpty());
}

TEST_F(SelectionMoveTest, DraggingAnUnselectedRowClearsTheSelection)
{
    open(sixRows());
    select({1, 2});
    editor->dragStarted(4);
    // A drag of a row outside the selection concerns that row alone, so rows 1 and 2 stay behind.
    EXPECT_TRUE(editor->selection().isEmpty());
    editor->moveBlock(4, 0);
    EXPECT_EQ(blocks(), (QStringList{"4", "0", "1", "2", "3", "5"}));
}

TEST_F(SelectionMoveTest, DeletingTheSelection)
{
    open({TableBlock{"t", {}}, para("a", "a"), CodeBlock{"k", "", ""}, para("e", "")});
    select({0, 2});
    // Row 0 belongs to the selection, so its handle deletes both selected rows, in one edit that
    // is recorded at once.
    const EditOutcome outcome = editor->deleteFromHandle(0);
    EXPECT_EQ(blocks(), (QStringList{"a", ""}));
    EXPECT_EQ(outcome.snapshot, SnapshotTiming::immediate);
    EXPECT_TRUE(editor->selection().isEmpty());

    open({para("a", "a"), TableBlock{"t", {}}});
    select({0, 1});
    editor->deleteSelectedBlocks();
    // The document must not become empty: when every block is deleted, one empty paragraph takes
    // their place.
    EXPECT_EQ(blocks(), QStringList{""});
}

} // namespace
} // namespace orvane::test
