// Random sequences of editor operations, arguments out of range included:
// the document stays well formed after each, and undo walks back through
// every recorded state in order.
#include "block_editor_fixture.h"

#include <random>

namespace orvane::test {
namespace {

// Runs seeded random sequences of editor operations against the fixture's editor and checks the
// document and the undo history after each step. Indices are drawn from just outside the valid
// range as well as inside it, so refused calls mix with real edits. The test keeps its own list of
// distinct serialized states. After the last step it walks that list backwards with undo and
// forwards again with redo.
class EditorRandomTest : public BlockEditorFixture {
protected:
    // Both ends are included. The standard library chooses how the engine's numbers are mapped, so
    // a seed repeats its sequence with the same library, not necessarily with another.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    void randomOperation()
    {
        const int count = static_cast<int>(editor->document().blocks.size());
        // With three blocks i runs from -1 to 3, and both ends name no block. The range of j is
        // one wider because a drop zone equal to count is valid: it lies below the last row.
        const int i = pick(-1, count);
        const int j = pick(-1, count + 1);
        switch (pick(0, 13)) {
        case 0:
            editor->insertBlockAtIndex(static_cast<InsertBlockType>(pick(0, 8)), i, pick(0, 1) ? std::optional<int>(pick(-2, 12)) : std::nullopt);
            break;
        case 1:
            editor->focusEntered(i);
            editor->insertBlockAtEnd(static_cast<InsertBlockType>(pick(0, 8)));
            break;
        case 2:
            editor->splitTextBlock(i, QStringLiteral("до%1").arg(pick(0, 9)), QStringLiteral("после%1").arg(pick(0, 9)));
            break;
        case 3:
            editor->mergeWithPreviousBlock(i);
            break;
        case 4:
            editor->deleteBlock(i);
            break;
        case 5:
            editor->moveBlock(i, j);
            break;
        case 6:
            editor->createColumnLayout(i, j, pick(0, 1) == 1);
            break;
        case 7:
            editor->focusEntered(i);
            editor->changeCurrentBlockType(static_cast<TextBlockType>(pick(0, 7)));
            break;
        case 8:
            editor->updateChecked(i, pick(0, 1) == 1);
            break;
        case 9:
            editor->updateText(i, QStringLiteral("текст %1").arg(pick(0, 99)));
            // Text edits are recorded after a delay. Without this step the top of the undo stack
            // would lag behind the document when the test compares them.
            timers.advance(EditorUndoHistory::kDelayMs);
            break;
        case 10: {
            editor->selectionPressed({100, 0});
            BlockSelection::RowBoxes rows;
            for (int r = 0; r < count; ++r) {
                // About one row in three gets a box, so the vertical drag below selects a random
                // set with holes, possibly an empty one.
                rows.push_back(pick(0, 2) == 0 ? std::optional<QRectF>(QRectF(22, r * 37 + 7, 300, 30)) : std::nullopt);
            }
            editor->selectionMoved({100, 10000}, rows);
            editor->selectionReleased();
            if (pick(0, 1) == 1) {
                editor->moveSelectedBlocks(j);
            } else {
                editor->deleteSelectedBlocks();
            }
            break;
        }
        case 11:
            editor->deleteNestedBlock(i, pick(0, 2), pick(0, 2));
            break;
        case 12:
            editor->updateNestedBlock(i, pick(0, 2), pick(0, 2), para(QStringLiteral("n%1").arg(pick(0, 999)), "вложенный"), false);
            break;
        default:
            editor->deleteFromHandle(i);
        }
    }

    std::mt19937 random;
};

TEST_F(EditorRandomTest, OperationsKeepTheDocumentWellFormedAndUndoable)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        random.seed(seed);
        open({para("a", "первый"), TableBlock{"t", {{"1"}}}, para("b", "второй")});
        std::vector<QString> states{serialized()};
        for (int step = 0; step < 120; ++step) {
            randomOperation();
            const QString now = serialized();
            ASSERT_EQ(BlockSerializer::serialize(BlockSerializer::deserialize(now, ids.generator())), now);
            // This set hides the fixture's ids from here on, so the round trip above, which needs
            // the fixture's generator, has to stay before it.
            QSet<QString> ids;
            for (const EditorBlock& block : editor->document().blocks) {
                ASSERT_FALSE(ids.contains(block.id())) << now.toStdString();
                ids.insert(block.id());
            }
            ASSERT_FALSE(editor->document().blocks.empty());
            ASSERT_EQ(editor->history().undoStack().back(), now);
            ASSERT_LE(editor->history().undoStack().size(), 50u);
            // A refused or ineffective operation adds no state, as an undo step must lead to
            // different content.
            if (now != states.back()) {
                states.push_back(now);
            }
        }
        // The stack holds the current state too, so 50 entries allow 49 undos. With 80 states the
        // walk ends at states[30], and the next undo reports nothing.
        const std::size_t reachable = std::min<std::size_t>(states.size(), 50);
        for (std::size_t k = 1; k < reachable; ++k) {
            ASSERT_TRUE(editor->undo().reported);
            ASSERT_EQ(serialized(), states[states.size() - 1 - k]);
        }
        EXPECT_FALSE(editor->undo().reported);
        for (std::size_t k = reachable - 1; k > 0; --k) {
            ASSERT_TRUE(editor->redo().reported);
            // Redo retraces the same states upwards: with 80 of them it starts at states[31] and
            // ends at states[79].
            ASSERT_EQ(serialized(), states[states.size() - k]);
        }
        EXPECT_FALSE(editor->redo().reported);
    }
}

} // namespace
} // namespace orvane::test
