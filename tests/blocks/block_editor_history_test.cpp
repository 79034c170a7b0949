// Loading, the change report and the undo history of the block editor.
#include "block_editor_fixture.h"

#include <functional>

namespace orvane::test {
namespace {

using EditorHistoryTest = BlockEditorFixture;

// The opened document is itself the first undo entry, so a count of one means that nothing has
// been recorded since opening.
TEST_F(EditorHistoryTest, OpeningEmptyContentGivesOneParagraphAndReportsNothing)
{
    open(QString());
    EXPECT_EQ(blocks(), QStringList{""});
    ASSERT_EQ(undoCount(), 1u);
    EXPECT_EQ(editor->history().undoStack().back(), serialized());
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(editor->currentBlockIndex(), 0);
}

// Without an injected source the editor takes the program's one id source:
// blocks stored without ids get a new random UUID on every opening.
TEST_F(EditorHistoryTest, BlocksWithoutIdsGetNewUuidsFromTheProgramsIdSource)
{
    const QString stored = R"({"blocks":[{"type":"text","text":"a"}]})";
    // Leaving out the last two constructor arguments selects the default id source; the fixture's
    // own would hide what is tested here.
    const auto firstIdOf = [this, &stored] {
        KnowledgeBlockEditorState opened(stored, [](const QString&) {}, timers.create());
        return opened.document().blocks.at(0).id();
    };
    const QString id = firstIdOf();
    EXPECT_NE(id, firstIdOf());
    // A UUID without braces has 32 hex digits and 4 hyphens, and the character at index 14 is its
    // version, 4 for random ones.
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(id, id.toLower());
    EXPECT_EQ(id.at(14), QLatin1Char('4'));
}

// A document ending in a table gets an empty paragraph after it. The first undo entry already
// includes that paragraph, so undo can't remove it, while the owner hears of it only with the next
// edit.
TEST_F(EditorHistoryTest, TrailingParagraphIsAddedOnLoadAndReportedWithTheFirstChange)
{
    open({para("a", "x"), TableBlock{"t", {{"1"}}}});
    EXPECT_EQ(blocks(), (QStringList{"x", "table", ""}));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(editor->history().undoStack().front(), serialized());
    editor->updateText(0, "xy");
    ASSERT_EQ(reports.size(), 1u);
    // Parsing the report shows that the added paragraph was really written out and isn't just in
    // the editor's memory.
    EXPECT_EQ(describe(BlockSerializer::deserialize(reports[0], ids.generator())), (QStringList{"xy", "table", ""}));
}

// Walks setContent through three inputs: the text given last time, which is ignored; different
// text, which replaces the document; and the editor's own latest report, which is recognised and
// leaves the blocks alone.
TEST_F(EditorHistoryTest, NewContentReplacesTheDocumentButKeepsTheHistory)
{
    const QString first = contentOf({para("a", "один")});
    open(first);
    editor->updateTextType(0, TextBlockType::heading1);
    const std::size_t history = undoCount();

    // The same input as before changes nothing, even after edits.
    editor->setContent(first);
    EXPECT_EQ(blocks(), QStringList{"heading1:один"});

    editor->setContent(contentOf({para("b", "два"), TableBlock{"t", {}}}));
    EXPECT_EQ(blocks(), (QStringList{"два", "table", ""}));
    // The count stays the same because the new document takes the place of the latest entry
    // instead of adding one.
    EXPECT_EQ(undoCount(), history);
    // The single report comes from the type change above; replacing content from outside is not
    // reported.
    EXPECT_EQ(reports.size(), 1u);

    // The page hands back the editor's own report: the document stays as it
    // is, the trailing paragraph's id included.
    editor->updateText(0, "три");
    const QString trailing = idAt(2);
    editor->setContent(reports.back());
    EXPECT_EQ(blocks(), (QStringList{"три", "table", ""}));
    EXPECT_EQ(idAt(2), trailing);
    EXPECT_EQ(serialized(), reports.back());
}

// Content that arrives after the editor opened (a late load, a newer
// stored version) stands where the history is: undo never goes back over it.
TEST_F(EditorHistoryTest, ContentFromOutsideIsNoUndoStep)
{
    const QString loaded = contentOf({para("a", "загружено"), para("b", "")});
    struct Case {
        const char* name;
        std::function<void(KnowledgeBlockEditorState&)> before; // what happened in the editor first
        QStringList afterUndo;                            // the document after one undo
    };
    // In the first two cases the history holds just the opened document, which the load replaces,
    // so undo has nowhere to go. In the third it holds the empty document and the heading; the
    // load replaces the heading, and undo returns to the empty one.
    const Case cases[] = {
        {"late load into the empty editor", [](KnowledgeBlockEditorState&) {}, {"загружено", ""}},
        {"while typing is pending",
         [](KnowledgeBlockEditorState& e) { e.updateText(0, "на"); },
         {"загружено", ""}},
        {"after a recorded change",
         [](KnowledgeBlockEditorState& e) { e.updateTextType(0, TextBlockType::heading1); },
         {""}},
    };
    for (const Case& c : cases) {
        open(QString());
        c.before(*editor);
        const std::size_t reportsBefore = reports.size();
        editor->setContent(loaded);
        EXPECT_EQ(blocks(), (QStringList{"загружено", ""})) << c.name;
        EXPECT_EQ(reports.size(), reportsBefore) << c.name; // never echoed back
        // The loaded document must be the latest entry, since later edits are undone back to that
        // entry.
        EXPECT_EQ(editor->history().undoStack().back(), serialized()) << c.name;
        timers.advance(1000); // a pending snapshot of the replaced document is gone
        EXPECT_EQ(editor->history().undoStack().back(), serialized()) << c.name;

        editor->undo();
        EXPECT_EQ(blocks(), c.afterUndo) << c.name;
        // Typing on the loaded document is undone back to it, not past it.
        open(QString());
        c.before(*editor);
        editor->setContent(loaded);
        // Undo comes before the typing delay has passed, so it has to deal with text that is not
        // yet in the history.
        editor->updateText(0, "загружено!");
        editor->undo();
        EXPECT_EQ(blocks(), (QStringList{"загружено", ""})) << c.name;
    }
}

// The opened document plus 60 changes makes 61 entries, and the limit of 50 drops the oldest 11:
// the opened one and changes 1 to 10. The front is therefore change 11, at index 10 of the list.
TEST_F(EditorHistoryTest, SixtyChangesLeaveTheLatestFifty)
{
    open({para("a", "")});
    std::vector<QString> afterChange;
    for (int i = 1; i <= 60; ++i) {
        // With false as the last argument the change is recorded at once, so no timer needs to run
        // between the rounds.
        editor->updateBlock(0, para("a", QString::number(i)), false);
        afterChange.push_back(serialized());
    }
    const auto& stack = editor->history().undoStack();
    ASSERT_EQ(stack.size(), 50u);
    EXPECT_EQ(stack.front(), afterChange[10]);
    EXPECT_EQ(stack.back(), afterChange[59]);
}

// Undo brings back heading2, which is then the latest entry. Setting heading2 again gives the same
// document, so recording it would add a useless step and wipe the redo entry, yet the owner is
// still told of the edit.
TEST_F(EditorHistoryTest, AChangeToTheSameDocumentRecordsNothingButIsReported)
{
    open({para("a", "x", TextBlockType::heading2)});
    editor->updateTextType(0, TextBlockType::heading1);
    editor->undo();
    ASSERT_EQ(redoCount(), 1u);
    const std::size_t history = undoCount();
    const std::size_t reported = reports.size();

    editor->updateTextType(0, TextBlockType::heading2);
    EXPECT_EQ(undoCount(), history);
    EXPECT_EQ(redoCount(), 1u);
    EXPECT_EQ(reports.size(), reported + 1);
}

// Keys fall at 0, 500 and 1000 ms, and each restarts the 800 ms wait. Nothing is recorded at 1799
// ms and one entry appears at 1800 ms. Reports don't wait: each key gives one at once.
TEST_F(EditorHistoryTest, TypingIsRecordedOnce800MsAfterTheLastKey)
{
    open({para("a", "")});
    for (const char* text : {"a", "ab", "abc"}) {
        editor->updateText(0, text);
        timers.advance(500);
    }
    EXPECT_EQ(reports.size(), 3u);
    EXPECT_EQ(undoCount(), 1u);
    timers.advance(299);
    EXPECT_EQ(undoCount(), 1u);
    timers.advance(1);
    ASSERT_EQ(undoCount(), 2u);
    EXPECT_EQ(editor->history().undoStack().back(), serialized());
}

// The immediate snapshot stores the whole document, so it already holds the typed "ab", and the
// waiting timer is stopped to avoid a second entry. As a result one undo takes back both the
// typing and the checkmark.
TEST_F(EditorHistoryTest, AnImmediateChangeTakesPendingTypingIntoItsSnapshot)
{
    open({para("a", "")});
    editor->updateText(0, "ab");
    timers.advance(100);
    editor->updateChecked(0, true);
    EXPECT_EQ(undoCount(), 2u);
    EXPECT_EQ(timers.activeCount(), 0);
    timers.advance(1000);
    EXPECT_EQ(undoCount(), 2u);
    editor->undo();
    EXPECT_EQ(blocks(), QStringList{""});
}

// The redo entry survives while the typing is only pending; it is dropped when the 800 ms pass and
// the new text enters the history.
TEST_F(EditorHistoryTest, TypingAfterUndoClearsRedoOnlyWhenRecorded)
{
    open({para("a", "")});
    editor->updateTextType(0, TextBlockType::quote);
    editor->undo();
    editor->updateText(0, "z");
    EXPECT_EQ(redoCount(), 1u);
    timers.advance(800);
    EXPECT_EQ(redoCount(), 0u);
}

// The last remaining undo entry is the current document, so it can't be undone. The outcome says
// so through its reported flag, and no callback is made.
TEST_F(EditorHistoryTest, UndoAndRedoWithNothingToDoReportNothing)
{
    open({para("a", "x")});
    EXPECT_FALSE(editor->undo().reported);
    EXPECT_FALSE(editor->redo().reported);
    EXPECT_TRUE(reports.empty());
}

// Pending typing isn't lost by an undo: it moves to the redo side, from where redo brings it back.
// The undo stack stays at one entry, and its timer is stopped so that the restored text isn't
// recorded again later.
TEST_F(EditorHistoryTest, UndoBringsBackTheDocumentBeforePendingTyping)
{
    open({para("a", "start")});
    editor->updateText(0, "start and more");
    ASSERT_TRUE(editor->undo().reported);
    EXPECT_EQ(blocks(), QStringList{"start"});
    EXPECT_EQ(reports.back(), serialized());
    EXPECT_EQ(timers.activeCount(), 0);
    timers.advance(1000);
    EXPECT_EQ(undoCount(), 1u);

    editor->redo();
    EXPECT_EQ(blocks(), QStringList{"start and more"});
    EXPECT_EQ(editor->history().undoStack().back(), serialized());
}

// The text has a double space, a tab and an emoji, which takes two UTF-16 units, so trimming or
// cutting by the wrong unit would show. The split at 8 falls right after "Привет, " and leaves the
// emoji whole in the second half.
TEST_F(EditorHistoryTest, UndoAfterSplitAndMergeRestoresEveryCharacter)
{
    const QString text = QStringLiteral("Привет, мир!  \t😀 конец");
    open({para("a", text, TextBlockType::heading1)});
    const QString loaded = serialized();

    editor->splitTextBlock(0, text.left(8), text.mid(8));
    const QString split = serialized();
    editor->updateText(1, "");
    // Waiting out the delay gives the emptied block an entry of its own. Without it the merge
    // would take that edit into its own snapshot, and the walk below would be one step shorter.
    timers.advance(EditorUndoHistory::kDelayMs);
    editor->mergeWithPreviousBlock(1);
    const QString merged = serialized();
    EXPECT_EQ(blocks(), (QStringList{"heading1:" + text.left(8)}));

    // The history holds four documents: loaded, split, emptied and merged. Three undos go back
    // through them and three redos return. The expected texts are copied before the loop, because
    // each step adds to the reports and would shift positions counted from the end.
    struct Step {
        bool undo;
        QString expected;
    };
    // After each step the last undo entry is the restored document.
    const Step steps[] = {
        {true, reports[reports.size() - 2]}, // before the merge: the emptied second block
        {true, split},
        {true, loaded},
        {false, split},
        {false, reports[reports.size() - 2]},
        {false, merged},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.expected.toStdString());
        const EditOutcome outcome = step.undo ? editor->undo() : editor->redo();
        EXPECT_TRUE(outcome.reported);
        EXPECT_EQ(serialized(), step.expected);
        EXPECT_EQ(reports.back(), step.expected);
        EXPECT_EQ(editor->history().undoStack().back(), step.expected);
    }
    editor->undo();
    editor->undo();
    editor->undo();
    EXPECT_EQ(editor->document().blocks.at(0).as<TextBlock>()->text, text);
    EXPECT_EQ(serialized(), loaded);
    EXPECT_FALSE(editor->undo().reported);
}

// Z needs Ctrl or Meta to act; Shift turns undo into redo, and Alt makes no difference. A held
// key's repeats do nothing, so one long press undoes a single step. Ctrl+Y is left unbound.
TEST_F(EditorHistoryTest, EditorWideKeys)
{
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool repeat;
        EditorKeyAction action;
    };
    const Case cases[] = {
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, false, EditorKeyAction::undo},
        {"Meta+Z", Qt::Key_Z, Qt::MetaModifier, false, EditorKeyAction::undo},
        {"Ctrl+Alt+Z", Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier, false, EditorKeyAction::undo},
        {"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, false, EditorKeyAction::redo},
        {"Meta+Shift+Z", Qt::Key_Z, Qt::MetaModifier | Qt::ShiftModifier, false, EditorKeyAction::redo},
        {"held Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, true, EditorKeyAction::none},
        {"Z", Qt::Key_Z, Qt::NoModifier, false, EditorKeyAction::none},
        {"Shift+Z", Qt::Key_Z, Qt::ShiftModifier, false, EditorKeyAction::none},
        {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier, false, EditorKeyAction::none},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, false, EditorKeyAction::clearSelection},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        EXPECT_EQ(KnowledgeBlockEditorState::keyAction(tc.key, tc.modifiers, tc.repeat), tc.action);
    }
    open({para("a", "x")});
    // The result tells whether the editor took the key. Escape counts as taken even with nothing
    // selected, while a plain letter is left to others.
    EXPECT_TRUE(editor->handleKey(Qt::Key_Escape, Qt::NoModifier, false));
    EXPECT_FALSE(editor->handleKey(Qt::Key_A, Qt::NoModifier, false));
    editor->updateTextType(0, TextBlockType::quote);
    EXPECT_TRUE(editor->handleKey(Qt::Key_Z, Qt::ControlModifier, false));
    EXPECT_EQ(blocks(), QStringList{"x"});
}

// The timers outlive the editor, so one left running could fire for an object that is gone.
// Destroying the editor stops it without a final snapshot or report; the typed text was already
// reported when it was entered.
TEST_F(EditorHistoryTest, DisposalDropsAPendingSnapshot)
{
    open({para("a", "")});
    editor->updateText(0, "x");
    EXPECT_EQ(timers.activeCount(), 1);
    const std::size_t reported = reports.size();
    editor.reset();
    EXPECT_EQ(timers.activeCount(), 0);
    EXPECT_EQ(reports.size(), reported);
}

// ---- Content that cannot be written back as it was read ----

TEST_F(EditorHistoryTest, UnreadableContentIsKeptUntilTheFirstEdit)
{
    const QString deep = QString::fromStdString([] {
        std::string open;
        std::string close;
        // Builds containers nested two levels beyond the limit. The readable text block after them
        // sits at the top level, so there is something to edit.
        for (int i = 0; i < BlockSerializer::kMaxContainerDepth + 2; ++i) {
            open += R"({"type":"column_container","id":"c)" + std::to_string(i) + R"(","columns":[{"blocks":[)";
            close += "]}]}";
        }
        return R"({"version":1,"blocks":[)" + open + close + R"(,{"type":"text","id":"p","text":"x"}]})";
    }());
    const QString cases[] = {QStringLiteral(R"({"blocks":[{"type":"text","text":5}]})"), deep};
    for (const QString& content : cases) {
        SCOPED_TRACE(content.left(60).toStdString());
        reports.clear();
        open(content);
        // As long as nothing is edited the stored text is returned as it came, not written anew
        // from the blocks, which would lose the parts that could not be read.
        EXPECT_EQ(editor->currentContent(), content);
        EXPECT_TRUE(reports.empty());

        // Editing the last block ends that state: from here the content is what the editor
        // serializes and reports.
        editor->updateText(static_cast<int>(editor->document().blocks.size()) - 1, "new");
        EXPECT_NE(editor->currentContent(), content);
        EXPECT_EQ(editor->currentContent(), reports.back());

        // Undoing the edit gives the stored text back, unread parts included.
        editor->undo();
        EXPECT_EQ(reports.back(), content);
        EXPECT_EQ(editor->currentContent(), content);
    }
}

// Ids must be unique over the whole document, columns included. The first "a" and the container
// "c" keep theirs, while the later "a" blocks and the paragraph "c" inside the container get new
// ones.
TEST_F(EditorHistoryTest, DuplicateBlockIdsAreRenewedOnLoad)
{
    open({para("a", "1"), para("a", "2"),
          ColumnContainerBlock{"c", {{"l", {para("a", "3"), para("c", "4")}}, {"r", {para("b", "5")}}}}, para("b", "6")});
    QSet<QString> seen;
    // The lambda calls itself for the blocks in columns, which is why it is held in a named
    // std::function.
    const std::function<void(const std::vector<EditorBlock>&)> collect = [&](const std::vector<EditorBlock>& list) {
        for (const EditorBlock& block : list) {
            EXPECT_FALSE(seen.contains(block.id())) << block.id().toStdString();
            seen.insert(block.id());
            if (const auto* container = block.as<ColumnContainerBlock>()) {
                for (const LayoutColumn& column : container->columns) {
                    collect(column.blocks);
                }
            }
        }
    };
    collect(editor->document().blocks);
    EXPECT_EQ(idAt(0), "a");
    EXPECT_EQ(idAt(2), "c");
    // Four blocks at the top and three in the columns make seven different ids.
    EXPECT_EQ(seen.size(), 7);
}

// The current position follows the block, not the index: deleting block 0 moves it from 2 to 1,
// and the type change still lands on "3".
TEST_F(EditorHistoryTest, CurrentBlockFollowsItsBlockAndIsGoneWithIt)
{
    open({para("a", "1"), para("b", "2"), para("c", "3")});
    editor->focusEntered(2);
    editor->deleteBlock(0);
    EXPECT_EQ(editor->currentBlockIndex(), 1);
    editor->changeCurrentBlockType(TextBlockType::heading3);
    EXPECT_EQ(blocks(), (QStringList{"2", "heading3:3"}));

    // Deleting the current block leaves no current one, and a type change then alters nothing
    // instead of hitting a neighbour.
    editor->deleteBlock(1);
    EXPECT_EQ(editor->currentBlockIndex(), std::nullopt);
    editor->changeCurrentBlockType(TextBlockType::heading1);
    EXPECT_EQ(blocks(), (QStringList{"2"}));
}

TEST_F(EditorHistoryTest, SelectionIsClearedWhenTheDocumentChanges)
{
    open({para("a", "1"), para("b", "2"), para("c", "3")});
    // Rows are 20 high with gaps of 7, starting at 0, 27 and 54. A drag from y 5 to y 30 touches
    // the first two and stops short of the third.
    const BlockSelection::RowBoxes rows = {QRectF(22, 0, 100, 20), QRectF(22, 27, 100, 20), QRectF(22, 54, 100, 20)};
    const auto select = [&] {
        editor->selectionPressed({30, 5});
        editor->selectionMoved({30, 30}, rows);
        editor->selectionReleased();
        // A failed ASSERT inside a lambda leaves only the lambda, so the test would go on with the
        // wrong selection.
        ASSERT_EQ(editor->selection().selected(), (std::set<int>{0, 1}));
    };
    select();
    // The edited block is outside the selection, and the selection is cleared all the same.
    editor->updateText(2, "33");
    EXPECT_TRUE(editor->selection().isEmpty());

    select();
    // There is an edit to take back here, the "33" typed above, so this undo does change the
    // document.
    editor->undo();
    EXPECT_TRUE(editor->selection().isEmpty());

    select();
    editor->setContent(contentOf({para("x", "other")}));
    EXPECT_TRUE(editor->selection().isEmpty());
}

} // namespace
} // namespace orvane::test
