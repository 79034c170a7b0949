// The structure operations of the block editor: what each does to the
// document, how it is recorded, where the focus goes.
#include "block_editor_fixture.h"

namespace orvane::test {
namespace {

using EditorOperationsTest = BlockEditorFixture;

// The upper half keeps the block's id and type; the lower half is a new paragraph, even below a
// heading. Focus and current index both move to the new block.
TEST_F(EditorOperationsTest, EnterSplitsKeepingTheBlockAndContinuesWithAParagraph)
{
    open({para("a", "first"), para("h", "abcdef", TextBlockType::heading1)});
    editor->focusEntered(1);
    const EditOutcome outcome = editor->splitTextBlock(1, "abc", "def");
    EXPECT_EQ(blocks(), (QStringList{"first", "heading1:abc", "def"}));
    EXPECT_EQ(idAt(1), "h");
    EXPECT_NE(idAt(2), "h");
    EXPECT_EQ(outcome.snapshot, SnapshotTiming::immediate);
    ASSERT_TRUE(outcome.focus);
    EXPECT_EQ(*outcome.focus, (FocusRequest{idAt(2), std::nullopt}));
    EXPECT_EQ(editor->currentBlockIndex(), 2);
    // An index outside the document is refused without a change or a report.
    EXPECT_FALSE(editor->splitTextBlock(5, "x", "y").reported);

    editor->splitTextBlock(2, "def", "");
    // The hint shows only on an empty block that is current: block 3 qualifies, block 2 holds
    // "def", and moving the focus away hides it on block 3.
    EXPECT_TRUE(editor->showsHint(3));
    EXPECT_FALSE(editor->showsHint(2));
    editor->focusEntered(0);
    EXPECT_FALSE(editor->showsHint(3));
}

// Despite its name, insertBlockAtEnd works at the current text block. It replaces that block with
// the text before the caret, the new block and the text after it. With the caret at 5, "Hello
// world" becomes "Hello", the table and " world".
TEST_F(EditorOperationsTest, InsertingSplitsTheCurrentTextBlockAtItsCaret)
{
    struct Case {
        const char* what;
        std::optional<int> caret; // as last reported by the block
        QStringList expected;
    };
    // A caret that was never reported counts as 0, and one past the end is limited to the text's
    // length, so 50 acts as 11 here.
    const Case cases[] = {
        {"in the middle", 5, {"a", "b", "Hello", "table", " world"}},
        {"at the start", 0, {"a", "b", "", "table", "Hello world"}},
        {"never reported", std::nullopt, {"a", "b", "", "table", "Hello world"}},
        {"past the end", 50, {"a", "b", "Hello world", "table", ""}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        open({para("p", "a"), para("q", "b"), para("h", "Hello world", TextBlockType::heading2)});
        editor->focusEntered(2);
        if (tc.caret) {
            editor->setCursorPosition("h", *tc.caret);
        }
        const EditOutcome outcome = editor->insertBlockAtEnd(InsertBlockType::table);
        EXPECT_EQ(blocks(), tc.expected);
        // Neither half keeps the old id or the heading type; both are new paragraphs.
        for (int i = 2; i < 5; ++i) {
            EXPECT_NE(idAt(i), "h");
        }
        // Typing continues in the paragraph after the table, while the view scrolls to the table
        // itself.
        EXPECT_EQ(editor->currentBlockIndex(), 4);
        EXPECT_EQ(outcome.focus, (FocusRequest{idAt(4), std::nullopt}));
        EXPECT_EQ(outcome.scrollTo, idAt(3));
        EXPECT_EQ(outcome.snapshot, SnapshotTiming::immediate);
        EXPECT_EQ(editor->document().blocks[3].as<TableBlock>()->cells,
                  (std::vector<std::vector<QString>>{{"", ""}, {"", ""}}));
    }
}

// No focus call is needed, because block 0 is current after opening. The caret at 4 is the end of
// "Plan", so the second half is the empty paragraph that takes the focus.
TEST_F(EditorOperationsTest, KanbanAtTheEndOfTheLastParagraph)
{
    open({para("p", "Plan")});
    editor->setCursorPosition("p", 4);
    const EditOutcome outcome = editor->insertBlockAtEnd(InsertBlockType::kanban);
    EXPECT_EQ(blocks(), (QStringList{"Plan", "kanban", ""}));
    EXPECT_EQ(outcome.focus, (FocusRequest{idAt(2), std::nullopt}));
    const auto* board = editor->document().blocks[1].as<KanbanBlock>();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->columns.size(), 3u);
    EXPECT_EQ(board->columns[0].title, "К выполнению");
    EXPECT_EQ(board->columns[1].title, "В процессе");
    EXPECT_EQ(board->columns[2].title, "Готово");
    EXPECT_TRUE(board->title.isEmpty());
}

TEST_F(EditorOperationsTest, InsertingWithoutATextBlockAtTheCurrentIndex)
{
    // A current table (a plain insert makes the new block current): the
    // next block goes right after it, and the text block after that one
    // takes the focus.
    open({para("p", "x")});
    editor->insertBlockAtIndex(InsertBlockType::table, 0, std::nullopt);
    ASSERT_EQ(editor->currentBlockIndex(), 1);
    EditOutcome outcome = editor->insertBlockAtEnd(InsertBlockType::calloutWarning);
    EXPECT_EQ(blocks(), (QStringList{"x", "table", "callout", ""}));
    EXPECT_EQ(editor->document().blocks[2].as<CalloutBlock>()->variant, CalloutVariant::warning);
    // Without a split, the current index and the focus differ: the callout is current, but the
    // request names the paragraph after it.
    EXPECT_EQ(editor->currentBlockIndex(), 2);
    EXPECT_EQ(outcome.focus, (FocusRequest{idAt(3), std::nullopt}));

    // The current block is gone: the new block is appended, and the trailing
    // paragraph after it takes the focus.
    open({para("p", "x"), para("q", "y")});
    editor->focusEntered(1);
    editor->deleteBlock(1);
    ASSERT_EQ(editor->currentBlockIndex(), std::nullopt);
    outcome = editor->insertBlockAtEnd(InsertBlockType::divider);
    EXPECT_EQ(blocks(), (QStringList{"x", "divider", ""}));
    EXPECT_EQ(outcome.focus, (FocusRequest{idAt(2), std::nullopt}));

    // Nothing after the new block but another kind: the focus stays.
    open({CodeBlock{"k", "", ""}, DividerBlock{"d"}, para("q", "")});
    // The gallery goes in after index 0. Only its direct neighbour is considered for the focus, so
    // the paragraph further down is not chosen.
    const EditOutcome none = editor->insertBlockAtIndex(InsertBlockType::gallery, 0, std::nullopt);
    EXPECT_EQ(blocks(), (QStringList{"code", "gallery", "divider", ""}));
    EXPECT_FALSE(none.focus.has_value());
}

// An insert without a caret leaves the text block at the index whole and puts the new block after
// it. None of these kinds is text, so an empty paragraph is added at the end, giving three blocks.
TEST_F(EditorOperationsTest, EveryInsertKindMakesItsBlock)
{
    struct Case {
        InsertBlockType type;
        QString kind;
    };
    const Case cases[] = {
        {InsertBlockType::table, "table"},     {InsertBlockType::calloutInfo, "callout"},
        {InsertBlockType::calloutError, "callout"}, {InsertBlockType::code, "code"},
        {InsertBlockType::divider, "divider"}, {InsertBlockType::gallery, "gallery"},
        {InsertBlockType::kanban, "kanban"},
    };
    for (const Case& tc : cases) {
        open({para("p", "")});
        editor->insertBlockAtIndex(tc.type, 0, std::nullopt);
        EXPECT_EQ(blocks(), (QStringList{"", tc.kind, ""}));
    }
}

// Merging removes the lower block and sends the focus to the one above, which keeps its id. The
// refused cases are a callout in between, the first block with nothing above it, and an index
// outside the document.
TEST_F(EditorOperationsTest, MergeOnlyIntoATextBlockRightAbove)
{
    open({para("x", "x"), para("e", "")});
    const EditOutcome merged = editor->mergeWithPreviousBlock(1);
    EXPECT_EQ(blocks(), QStringList{"x"});
    EXPECT_EQ(merged.focus, (FocusRequest{"x", std::nullopt}));
    EXPECT_EQ(editor->currentBlockIndex(), 0);

    open({para("x", "x"), CalloutBlock{"c", CalloutVariant::info, ""}, para("e", "")});
    EXPECT_FALSE(editor->mergeWithPreviousBlock(2).reported);
    EXPECT_FALSE(editor->mergeWithPreviousBlock(0).reported);
    EXPECT_FALSE(editor->mergeWithPreviousBlock(7).reported);
    EXPECT_TRUE(reports.empty());
}

// Going down from "alpha" passes over the column container, text inside it included, and lands at
// the start of "beta". Going up lands at offset 5, the end of "alpha". These moves change the
// current block but neither the reports nor the history.
TEST_F(EditorOperationsTest, MovingBetweenTextBlocksSkipsOtherKinds)
{
    open({TableBlock{"t", {}}, DividerBlock{"d"}, para("a", "alpha"),
          ColumnContainerBlock{"c", {{"l", {para("n", "inside")}}}}, para("b", "beta")});
    // Only a table and a divider lie above, so there is nowhere to go and no focus is asked for.
    EXPECT_FALSE(editor->navigateToPreviousBlock(2).focus.has_value());

    const EditOutcome down = editor->navigateToNextBlock(2);
    EXPECT_EQ(down.focus, (FocusRequest{"b", 0}));
    EXPECT_EQ(editor->currentBlockIndex(), 4);
    EXPECT_FALSE(down.reported);

    const EditOutcome up = editor->navigateToPreviousBlock(4);
    EXPECT_EQ(up.focus, (FocusRequest{"a", 5}));
    EXPECT_EQ(editor->currentBlockIndex(), 2);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(undoCount(), 1u);
}

// A code block has no text type, so the document stays equal to what it was, yet the call is still
// reported. On a text block the type changes and the focus returns to it.
TEST_F(EditorOperationsTest, TypeChangeOfTheCurrentBlock)
{
    open({CodeBlock{"k", "x", "c"}, para("p", "text")});
    editor->focusEntered(0);
    const QString before = serialized();
    EditOutcome outcome = editor->changeCurrentBlockType(TextBlockType::heading2);
    EXPECT_TRUE(outcome.reported);
    EXPECT_EQ(reports.back(), before);
    EXPECT_FALSE(outcome.focus.has_value());

    editor->focusEntered(1);
    outcome = editor->changeCurrentBlockType(TextBlockType::checkbox);
    EXPECT_EQ(blocks(), (QStringList{"code", "checkbox:text"}));
    EXPECT_EQ(outcome.focus, (FocusRequest{"p", std::nullopt}));
    const std::size_t history = undoCount();
    // Choosing the same type twice adds no undo step, because the document equals the latest
    // entry.
    editor->changeCurrentBlockType(TextBlockType::checkbox);
    EXPECT_EQ(blocks(), (QStringList{"code", "checkbox:text"}));
    EXPECT_EQ(undoCount(), history);
}

// The three indices are the block, the column and the position inside the column. The last
// argument of the update chooses between a delayed snapshot, as for typing, and an immediate one,
// as for a checkmark.
TEST_F(EditorOperationsTest, EditsInsideColumns)
{
    open({ColumnContainerBlock{"c", {{"l", {para("n", "left")}}, {"r", {TextBlock{"m", "", TextBlockType::checkbox, false}}}}},
          para("p", "")});
    EXPECT_EQ(editor->updateNestedBlock(0, 0, 0, para("n", "left!"), true).snapshot, SnapshotTiming::debounced);
    EXPECT_EQ(editor->updateNestedBlock(0, 1, 0, TextBlock{"m", "", TextBlockType::checkbox, true}, false).snapshot,
              SnapshotTiming::immediate);
    EXPECT_EQ(blocks(), (QStringList{"[left! | checkbox:]", ""}));
    EXPECT_TRUE(editor->document().blocks[0].as<ColumnContainerBlock>()->columns[1].blocks[0].as<TextBlock>()->checked);

    // Removing the last block of a column keeps the column, so the layout still has two.
    EXPECT_EQ(editor->deleteNestedBlock(0, 1, 0).snapshot, SnapshotTiming::immediate);
    EXPECT_EQ(blocks(), (QStringList{"[left! | ]", ""}));
    EXPECT_EQ(editor->document().blocks[0].as<ColumnContainerBlock>()->columns.size(), 2u);

    // Refused in turn: a position in a column that is now empty, a block that is not a container,
    // and a third column that doesn't exist.
    EXPECT_FALSE(editor->updateNestedBlock(0, 1, 0, para("z", ""), true).reported);
    EXPECT_FALSE(editor->updateNestedBlock(1, 0, 0, para("z", ""), true).reported);
    EXPECT_FALSE(editor->deleteNestedBlock(0, 2, 0).reported);
}

// After the deletion the table would be last, so a fresh paragraph with a new id takes the old
// one's place. Deleting the table then leaves that paragraph alone, and the document is not empty.
TEST_F(EditorOperationsTest, DeletingTheTrailingParagraphAddsANewOne)
{
    open({TableBlock{"t", {}}, para("p", "")});
    editor->deleteBlockById("p");
    EXPECT_EQ(blocks(), (QStringList{"table", ""}));
    EXPECT_NE(idAt(1), "p");

    editor->deleteBlock(0);
    EXPECT_EQ(blocks(), QStringList{""});
    EXPECT_FALSE(editor->deleteBlock(3).reported);
}

// With one block, index 1 is the first one past the end; negative indices are refused the same
// way.
TEST_F(EditorOperationsTest, UpdatesOutsideTheDocumentDoNothing)
{
    open({para("p", "x")});
    EXPECT_FALSE(editor->updateBlock(1, para("p", "y"), false).reported);
    EXPECT_FALSE(editor->updateBlock(-1, para("p", "y"), false).reported);
    EXPECT_FALSE(editor->updateText(2, "y").reported);
    EXPECT_TRUE(reports.empty());
}

} // namespace
} // namespace orvane::test
