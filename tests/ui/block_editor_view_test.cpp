// The block editor in a window, driven with keys and the mouse: each case
// checks the stored document the editor reported and what the views show.
// Any QML warning fails the run.
#include "support/eventually.h"
#include "app/shell/app_context.h"
#include "app/shell/page_navigator.h"
#include "app/ui/qml_module.h"
#include "core/animations/ui_timer.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_stack.h"
#include "block_list_model.h"
#include "knowledge_block_editor_controller.h"
#include "knowledge_editor_page_controller.h"

#include "blocks/block_editor_fixture.h"
#include "support/quick_test_support.h"
#include "support/warning_counter.h"
#include "ui/support/fake_timers.h"
#include "ui/support/knowledge_holders.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFont>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextOption>

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <optional>

namespace orvane {
namespace {

using test::describe;
using test::para;

constexpr const char* kEditorQml = R"(
import QtQuick
import Orvane

Window {
    id: window

    property string content
    property string stored
    property int reports: 0
    property alias overlays: layer
    width: 1000
    height: 700
    visible: true
    color: Theme.theme.scaffoldBackground

    function useTheme(dark) {
        Theme.mode = dark ? Theme.Dark : Theme.Light
        Theme.finishAnimation()
    }

    KnowledgeBlockEditor {
        objectName: "editor"
        anchors.fill: parent
        anchors.margins: 20
        content: window.content
        onEdited: content => { window.stored = content; window.reports += 1; }
    }

    OverlayLayer {
        id: layer
        anchors.fill: parent
    }
}
)";

#if defined(Q_OS_WIN)
constexpr quint32 kZScanCode = 0x2C;
#else
constexpr quint32 kZScanCode = 52;
#endif

class BlockEditorView : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::useSoftwareRendererWhenOffscreen();
        UiEnvironment::set(&clock, &timers);
        m_warnings.emplace();
        prepareEngine(engine);
        AppContext::install(engine, context);
    }

    void TearDown() override
    {
        window.reset();
        QCoreApplication::processEvents();
        EXPECT_EQ(m_warnings->count(), 0);
        m_warnings.reset();
        UiEnvironment::set(nullptr, nullptr);
    }

    void open(std::vector<EditorBlock> blocks, int width = 1000)
    {
        QQmlComponent component(&engine);
        component.setData(kEditorQml, QUrl(QStringLiteral("qrc:/block_editor_host.qml")));
        ASSERT_TRUE(component.isReady()) << qPrintable(component.errorString());
        QObject* object = component.createWithInitialProperties(
            { { QStringLiteral("content"), test::contentOf(std::move(blocks)) },
              { QStringLiteral("width"), width } });
        window.reset(qobject_cast<QQuickWindow*>(object));
        ASSERT_TRUE(window);
        context.setWindowHosts(window->property("overlays").value<OverlayHost*>(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        controller = window->findChild<KnowledgeBlockEditorController*>();
        ASSERT_NE(controller, nullptr);
    }

    // The document as last reported to the page.
    QStringList stored() const
    {
        return describe(BlockSerializer::read(window->property("stored").toString(), ids.generator()).document);
    }
    QStringList shown() const { return describe(controller->state().document()); }
    int reports() const { return window->property("reports").toInt(); }

    QQuickItem* row(int index) const
    {
        return test::findItem(window->contentItem(), QStringLiteral("blockRow_%1").arg(index));
    }
    QQuickItem* field(int index) const { return test::findItem(row(index), QStringLiteral("blockField")); }
    int caret(int index) const { return field(index)->property("cursorPosition").toInt(); }

    void focus(int index, int caretAt)
    {
        QMetaObject::invokeMethod(row(index), "focusText", Q_ARG(QVariant, caretAt));
        ASSERT_EVENTUALLY(field(index)->hasActiveFocus());
    }
    // Latin text, one key event per character.
    void type(const char* text)
    {
        for (const char* c = text; *c != 0; ++c) {
            QTest::keyClick(window.get(), *c);
        }
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(window.get(), Qt::Key(key), modifiers); }
    // A key as a keyboard sends it, with its scan code and the layout's text.
    void nativeKey(int key, Qt::KeyboardModifiers modifiers, quint32 scanCode, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
        QCoreApplication::sendEvent(window.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0, text);
        QCoreApplication::sendEvent(window.get(), &release);
    }
    QPoint centerOf(QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    QPoint handleOf(int index) const
    {
        QQuickItem* handle = test::findItem(row(index), QStringLiteral("dragHandle"));
        return handle->mapToScene(QPointF(handle->width() / 2, handle->height() - 6)).toPoint();
    }
    void mouseMoveTo(QPoint from, QPoint to, int steps = 8)
    {
        for (int i = 1; i <= steps; ++i) {
            QTest::mouseMove(window.get(), from + (to - from) * i / steps);
        }
    }
    // Draws a marquee from the gap above row `first`, on its right, to row
    // `last` (a press in a row's text edits the text).
    void marquee(int first, int last)
    {
        QQuickItem* from = row(first);
        QQuickItem* to = row(last);
        const QPoint start = from->mapToScene(QPointF(from->width() - 10, 3)).toPoint();
        const QPoint end = to->mapToScene(QPointF(to->width() - 30, to->height() - 6)).toPoint();
        QTest::mousePress(window.get(), Qt::LeftButton, {}, start);
        mouseMoveTo(start, end);
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, end);
    }
    // Taps a handle at `at` (hovering it first, as a pointer does) and
    // waits for its block menu.
    QQuickItem* openBlockMenu(QPoint at)
    {
        QTest::mouseMove(window.get(), at);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at);
        QQuickItem* entry = nullptr;
        [&] {
            ASSERT_EVENTUALLY((entry = test::findItem(window->contentItem(), "menuRow0", true)) != nullptr);
            // Until it has come in, the menu is still growing under the pointer.
            QQuickItem* slot = entry;
            while (slot != nullptr && slot->objectName() != QLatin1String("overlayEntry")) {
                slot = slot->parentItem();
            }
            ASSERT_NE(slot, nullptr);
            ASSERT_EVENTUALLY(slot->property("progress").toDouble() >= 1.0);
        }();
        return entry;
    }
    void chooseDelete(QPoint handle)
    {
        QQuickItem* entry = openBlockMenu(handle);
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(entry));
        timers.advance(200); // a menu row acts a moment after the tap
        ASSERT_EVENTUALLY(test::findItem(window->contentItem(), "menuRow0") == nullptr);
    }
    QPoint nestedHandleOf(int container, int column, int position) const
    {
        QQuickItem* nested = test::findItem(row(container), QStringLiteral("nestedRow_%1_%2").arg(column).arg(position));
        QQuickItem* handle = test::findItem(nested, QStringLiteral("dragHandle"));
        return handle->mapToScene(QPointF(handle->width() / 2, handle->height() - 6)).toPoint();
    }

    // Presses a row's handle and drags to `to` without releasing.
    void dragHandle(int index, QPoint to)
    {
        const QPoint from = handleOf(index);
        QTest::mousePress(window.get(), Qt::LeftButton, {}, from);
        mouseMoveTo(from, to, 12);
    }

    test::FakeClock clock;
    test::FakeTimerFactory timers{clock};
    test::CountingIds ids;
    AppContext context{AppContext::Parts{}};
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    KnowledgeBlockEditorController* controller = nullptr;

private:
    std::optional<test::WarningCounter> m_warnings;
};

TEST_F(BlockEditorView, EnterSplitsAtTheCaretAndBackspaceInAnEmptyBlockMerges)
{
    open({ para("a", "abcdef", TextBlockType::heading1), para("b", "tail") });
    focus(0, 3);
    key(Qt::Key_Return);
    EXPECT_EQ(stored(), QStringList({ "heading1:abc", "def", "tail" }));
    ASSERT_EVENTUALLY(field(1)->hasActiveFocus());
    EXPECT_EQ(caret(1), 3); // a new block shows its caret at the end

    // Emptying the new block by keys, then Backspace joins it to the one above.
    for (int i = 0; i < 3; ++i) {
        key(Qt::Key_Backspace);
    }
    EXPECT_EQ(stored(), QStringList({ "heading1:abc", "", "tail" }));
    key(Qt::Key_Backspace);
    EXPECT_EQ(stored(), QStringList({ "heading1:abc", "tail" }));
    ASSERT_EVENTUALLY(field(0)->hasActiveFocus());
    EXPECT_EQ(controller->state().document().blocks.at(0).id(), QString("a"));
}

// Enter on the last line shown, and the caret moving down a tall code
// block, scroll the view so that what is typed is seen; a scroll by the
// wheel is left where it is.
TEST_F(BlockEditorView, TheCaretStaysInSightAsLinesAreAdded)
{
    std::vector<EditorBlock> blocks;
    for (int i = 0; i < 12; ++i) {
        blocks.push_back(para(QStringLiteral("p%1").arg(i), QStringLiteral("line %1").arg(i)));
    }
    blocks.push_back(CodeBlock{ "cd", "", "" });
    open(std::move(blocks));
    QQuickItem* flick = test::findItem(window->contentItem(), QStringLiteral("editorFlick"));
    const QRectF view = flick->mapRectToScene(QRectF(0, 0, flick->width(), flick->height()));
    const auto caretShown = [&](QQuickItem* edit) {
        const QRectF caret = edit->mapRectToScene(edit->property("cursorRectangle").toRectF());
        return view.contains(caret);
    };
    focus(11, 7);
    for (int i = 0; i < 8; ++i) {
        key(Qt::Key_Return);
        type("more");
        QQuickItem* typing = field(12 + i);
        ASSERT_NE(typing, nullptr);
        ASSERT_EVENTUALLY(typing->hasActiveFocus());
        ASSERT_EVENTUALLY(caretShown(typing)) << "after Enter " << i + 1;
    }
    QQuickItem* code = test::findItem(row(20), QStringLiteral("codeField"));
    ASSERT_NE(code, nullptr);
    code->forceActiveFocus();
    for (int i = 0; i < 14; ++i) {
        type("x");
        key(Qt::Key_Return);
    }
    ASSERT_EVENTUALLY(caretShown(code));
    const qreal scrolled = flick->property("contentY").toReal();
    flick->setProperty("contentY", 0);
    EXPECT_EQ(flick->property("contentY").toReal(), 0.0);
    EXPECT_GT(scrolled, 0.0);
}

TEST_F(BlockEditorView, TypingKeepsTheViewAndTheCaretAndDoesNotEchoOutsideChanges)
{
    open({ para("a", "one"), para("b", "two") });
    focus(0, 3);
    QQuickItem* before = field(0);
    type("xy");
    EXPECT_EQ(stored(), QStringList({ "onexy", "two" }));
    EXPECT_EQ(field(0), before);
    EXPECT_EQ(caret(0), 5);

    // New content from the page is shown but never reported back.
    const int reportsBefore = reports();
    window->setProperty("content", test::contentOf({ para("b", "two"), para("a", "changed") }));
    EXPECT_EQ(shown(), QStringList({ "two", "changed" }));
    EXPECT_EQ(field(1), before); // the view moved with its block
    EXPECT_EQ(field(1)->property("text").toString(), QString("changed"));
    EXPECT_EQ(reports(), reportsBefore);
}

// A row made while the editor has no width (a page still being laid out)
// gets its text once the editor has one, and is edited as any other.
TEST_F(BlockEditorView, ARowMadeWithoutAWidthShowsItsTextOnceItHasOne)
{
    open({ para("a", "one") });
    auto* editor = test::findItem(window->contentItem(), QStringLiteral("editor"));
    ASSERT_NE(editor, nullptr);
    QQmlProperty(editor, QStringLiteral("anchors.fill")).write(QVariant::fromValue<QQuickItem*>(nullptr));
    editor->setWidth(0);
    window->setProperty("content", test::contentOf({ para("b", "two"), para("a", "one") }));
    ASSERT_EVENTUALLY(field(0) != nullptr && field(1) != nullptr);
    editor->setWidth(600);
    ASSERT_EVENTUALLY(field(0)->width() > 0);
    EXPECT_EQ(field(0)->property("text").toString(), QString("two"));
    EXPECT_EQ(field(1)->property("text").toString(), QString("one"));
    focus(0, 3);
    type("!");
    EXPECT_EQ(stored(), QStringList({ "two!", "one" }));
}

TEST_F(BlockEditorView, ArrowsLeaveABlockOnlyAtItsEdges)
{
    open({ para("a", "first"), TableBlock::empty(ids.generator()), para("b", "se\ncond") });
    focus(2, 5);
    key(Qt::Key_Up); // inside the text: the caret moves up a line
    EXPECT_TRUE(field(2)->hasActiveFocus());
    EXPECT_LT(caret(2), 3);
    focus(2, 0);
    key(Qt::Key_Up); // at the start: over the table into the first block, at its end
    ASSERT_EVENTUALLY(field(0)->hasActiveFocus());
    EXPECT_EQ(caret(0), 5);
    key(Qt::Key_Down);
    ASSERT_EVENTUALLY(field(2)->hasActiveFocus());
    EXPECT_EQ(caret(2), 0);
    EXPECT_EQ(reports(), 0);
}

TEST_F(BlockEditorView, TheSlashMenuFiltersAndChoosesByMouseKeepingTheFocus)
{
    open({ para("a", "Hello") });
    focus(0, 5);
    key(Qt::Key_Return);
    ASSERT_EVENTUALLY(field(1)->hasActiveFocus());
    type("/");
    QQuickItem* menu = test::findItem(row(1), QStringLiteral("slashMenu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EVENTUALLY(menu->isVisible());
    EXPECT_EQ(menu->property("commands").toList().size(), 17);
    type("list");
    ASSERT_EVENTUALLY_EQ(menu->property("commands").toList().size(), 2);
    type("zz");
    ASSERT_EVENTUALLY(!menu->isVisible()); // nothing matches

    // "/listzz" away, slash included: a second slash would be read as part
    // of the query.
    for (int i = 0; i < 7; ++i) {
        key(Qt::Key_Backspace);
    }
    type("/quo");
    ASSERT_EVENTUALLY_EQ(menu->property("commands").toList().size(), 1);
    QQuickItem* quote = test::findItem(menu, QStringLiteral("slashCommand_0"));
    ASSERT_NE(quote, nullptr);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(quote));
    EXPECT_EQ(stored(), QStringList({ "Hello", "quote:" }));
    EXPECT_TRUE(field(1)->hasActiveFocus());
    EXPECT_FALSE(menu->isVisible());

    // An insert keeps the typed command in the paragraph before the new block.
    type("/tab");
    ASSERT_EVENTUALLY_EQ(menu->property("commands").toList().size(), 1);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(test::findItem(menu, "slashCommand_0")));
    EXPECT_EQ(stored(), QStringList({ "Hello", "/tab", "table", "" }));
    ASSERT_EVENTUALLY(field(3)->hasActiveFocus());
}

TEST_F(BlockEditorView, UndoAndRedoKeysUnderLatinAndCyrillicLayouts)
{
    struct Layout {
        const char* name;
        int key;
        QString text;
    };
    const Layout layouts[] = { { "latin", Qt::Key_Z, "z" }, { "cyrillic", 0x042F, QString::fromUtf8("я") } };
    for (const Layout& layout : layouts) {
        open({ para("a", "one") });
        focus(0, 3);
        type("ab");
        timers.advance(1000); // the typing pause makes it an undo step
        EXPECT_EQ(stored(), QStringList({ "oneab" })) << layout.name;

        nativeKey(layout.key, Qt::ControlModifier, kZScanCode, layout.text);
        EXPECT_EQ(stored(), QStringList({ "one" })) << layout.name;
        EXPECT_EQ(field(0)->property("text").toString(), QString("one")) << layout.name;
        nativeKey(layout.key, Qt::ControlModifier | Qt::ShiftModifier, kZScanCode, layout.text);
        EXPECT_EQ(stored(), QStringList({ "oneab" })) << layout.name;
        // The field's own undo never runs: the text is the editor's.
        EXPECT_EQ(field(0)->property("text").toString(), QString("oneab")) << layout.name;
        EXPECT_TRUE(field(0)->hasActiveFocus()) << layout.name;
    }
}

TEST_F(BlockEditorView, DraggingARowMovesItAndDroppingOnAnEdgeMakesColumns)
{
    open({ para("a", "A"), para("b", "B"), para("c", "C"), para("d", "D") });
    // Row 0 below row 2: onto the zone above row 3.
    QQuickItem* zone3 = test::findItem(row(3), QStringLiteral("dropZone_3"));
    dragHandle(0, zone3->mapToScene(QPointF(300, zone3->height() / 2)).toPoint());
    ASSERT_EVENTUALLY(test::findItem(window->contentItem(), "dragCard")->isVisible());
    EXPECT_EQ(controller->draggedIndex(), 0);
    EXPECT_FALSE(controller->hasSelection()); // a press on a handle draws no marquee
    // For people to look at: the drag card and the drop zone under it.
    // The card reaches a drop target through an event of its own: the
    // release drops only once the zone holds the drag. On a busy machine the
    // drag can start after the last move, so the hand moves on once more, as
    // a person's does.
    const QPoint over3 = zone3->mapToScene(QPointF(300, zone3->height() / 2)).toPoint();
    mouseMoveTo(over3, over3 + QPoint(4, 0), 2);
    ASSERT_EVENTUALLY(zone3->property("hovered").toBool());
    window->grabWindow().save(orvane::test::testPath(ORVANE_SHOTS_DIR "/block-editor-mid-drag.png"));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, over3 + QPoint(4, 0));
    ASSERT_EVENTUALLY_EQ(stored(), QStringList({ "B", "C", "A", "D" }));
    EXPECT_EQ(controller->draggedIndex(), -1);

    // Row 3 ("D") onto the right edge of row 0 ("B").
    QQuickItem* edge = test::findItem(row(0), QStringLiteral("edgeRight_0"));
    dragHandle(3, QPoint(0, 0));
    ASSERT_EVENTUALLY(edge->isVisible());
    mouseMoveTo(QPoint(0, 0), centerOf(edge));
    ASSERT_EVENTUALLY(edge->property("containsDrag").toBool());
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, centerOf(edge));
    ASSERT_EVENTUALLY_EQ(stored(), QStringList({ "[B | D]", "C", "A" }));
}

TEST_F(BlockEditorView, AMarqueeOverThreeRowsSelectsThemAndTheKeysDeleteThem)
{
    for (const int deleteKey : { Qt::Key_Backspace, Qt::Key_Delete }) {
        SCOPED_TRACE(deleteKey);
        open({ para("a", "A"), para("b", "B"), para("c", "C"), para("d", "D"), para("e", "E") });
        focus(1, 0);
        QQuickItem* from = row(1);
        QQuickItem* to = row(3);
        // From the gap above row 1, off the text.
        const QPoint start = from->mapToScene(QPointF(from->width() - 10, 3)).toPoint();
        const QPoint end = to->mapToScene(QPointF(to->width() - 30, to->height() - 6)).toPoint();
        QTest::mousePress(window.get(), Qt::LeftButton, {}, start);
        mouseMoveTo(start, end);
        ASSERT_EVENTUALLY(test::findItem(window->contentItem(), "marquee")->isVisible());
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, end);
        EXPECT_EQ(controller->state().selection().selected(), (std::set<int>{ 1, 2, 3 }));
        EXPECT_TRUE(row(1)->property("selected").toBool());
        EXPECT_FALSE(row(0)->property("selected").toBool());
        // Only the first selected row keeps its handle.
        EXPECT_TRUE(row(1)->property("handleVisible").toBool());
        EXPECT_FALSE(row(2)->property("handleVisible").toBool());
        EXPECT_FALSE(row(0)->property("handleVisible").toBool());
        // The caret stays in row 1's text; the key still removes the rows,
        // not a character.
        ASSERT_TRUE(field(1)->hasActiveFocus());

        key(deleteKey);
        EXPECT_EQ(stored(), QStringList({ "A", "E" }));
        EXPECT_EQ(reports(), 1);
        EXPECT_FALSE(controller->hasSelection());
        EXPECT_TRUE(row(0)->property("handleVisible").toBool());
        // Without a selection the key is the field's again.
        focus(0, 1);
        key(deleteKey == Qt::Key_Backspace ? Qt::Key_Backspace : Qt::Key_Left);
        EXPECT_EQ(reports(), deleteKey == Qt::Key_Backspace ? 2 : 1);
    }

    // Escape in a text empties a new selection and changes no block.
    marquee(0, 1);
    ASSERT_TRUE(controller->hasSelection());
    focus(0, 0);
    key(Qt::Key_Escape);
    EXPECT_FALSE(controller->hasSelection());
    EXPECT_TRUE(row(0)->property("handleVisible").toBool());
    EXPECT_EQ(stored(), QStringList({ "A", "E" }));
}

TEST_F(BlockEditorView, TheBlockMenuOfAHandleDeletesItsBlockItsNestedBlockOrTheSelection)
{
    open({ para("a", "A"), para("b", "B"),
           ColumnContainerBlock{ "c",
                                 { LayoutColumn("k1", { para("x", "X"), DividerBlock{ "d" } }),
                                   LayoutColumn("k2", { CodeBlock{ "code", "int x;", "" } }) } },
           para("e", "E"), para("f", "F") });

    // Dismissed, the menu changes nothing.
    openBlockMenu(handleOf(1));
    QQuickItem* barrier = test::findItem(window->contentItem(), "barrier", true);
    ASSERT_NE(barrier, nullptr);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(900, 650));
    ASSERT_EVENTUALLY(test::findItem(window->contentItem(), "menuRow0") == nullptr);
    EXPECT_EQ(reports(), 0);

    chooseDelete(handleOf(1));
    EXPECT_EQ(stored(), QStringList({ "A", "[X,divider | code]", "E", "F" }));

    // A nested block's menu removes that block only; its column stays even
    // when it becomes empty.
    chooseDelete(nestedHandleOf(1, 0, 1));
    EXPECT_EQ(stored(), QStringList({ "A", "[X | code]", "E", "F" }));
    chooseDelete(nestedHandleOf(1, 1, 0));
    EXPECT_EQ(stored(), QStringList({ "A", "[X | ]", "E", "F" }));

    // With rows selected, the first selected row's handle keeps the selection
    // when pressed, and its menu deletes all of them.
    marquee(2, 3);
    ASSERT_EQ(controller->state().selection().selected(), (std::set<int>{ 2, 3 }));
    chooseDelete(handleOf(2));
    EXPECT_EQ(stored(), QStringList({ "A", "[X | ]", "" }));
    EXPECT_FALSE(controller->hasSelection());
}

TEST_F(BlockEditorView, DraggingABlockInsideAColumnShowsTheCardAndDropsNowhere)
{
    open({ para("a", "A"),
           ColumnContainerBlock{ "c", { LayoutColumn("k1", { para("x", "X") }), LayoutColumn("k2", { para("y", "Y") }) } },
           para("b", "B") });
    QQuickItem* zone0 = test::findItem(row(0), QStringLiteral("dropZone_0"));
    const QPoint target = zone0->mapToScene(QPointF(300, zone0->height() / 2)).toPoint();
    const QPoint from = nestedHandleOf(1, 0, 0);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, from);
    mouseMoveTo(from, target, 12);
    QQuickItem* card = test::findItem(window->contentItem(), "dragCard");
    ASSERT_EVENTUALLY(card->isVisible());
    EXPECT_EQ(controller->draggedIndex(), -1); // no zone or edge takes it
    EXPECT_FALSE(zone0->property("active").toBool());
    EXPECT_FALSE(controller->hasSelection()); // nor does the drag draw a marquee
    EXPECT_FALSE(test::findItem(window->contentItem(), "marquee")->isVisible());
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, target);
    ASSERT_EVENTUALLY(!card->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(reports(), 0);
    EXPECT_EQ(shown(), QStringList({ "A", "[X | Y]", "B" }));
}

TEST_F(BlockEditorView, EveryKindInAColumnIsShownAsAtTopLevel)
{
    const BlockIdSource newId = ids.generator();
    std::vector<EditorBlock> kinds = { para("t", "Заметка", TextBlockType::heading2),
                                       TextBlock{ "todo", "Дело", TextBlockType::checkbox, false },
                                       CalloutBlock{ "cl", CalloutVariant::warning, "Внимание" },
                                       CodeBlock{ "cd", "x", "" },
                                       TableBlock::empty(newId),
                                       DividerBlock{ "dv" },
                                       GalleryBlock::empty(newId),
                                       KanbanBlock::empty(newId) };
    std::vector<EditorBlock> nested;
    for (const EditorBlock& block : kinds) {
        nested.push_back(std::visit(
            [](auto copy) -> EditorBlock {
                copy.id = "n_" + copy.id;
                return copy;
            },
            static_cast<const EditorBlock::variant&>(block)));
    }
    nested.push_back(ColumnContainerBlock{ "inner", { LayoutColumn("ik", { para("deep", "deep") }) } });
    std::vector<EditorBlock> blocks = kinds;
    blocks.push_back(ColumnContainerBlock{ "c", { LayoutColumn("k1", nested), LayoutColumn("k2", {}) } });
    open(blocks, 1400);
    // Every kind's real view is in the window, the column's too.
    window->setHeight(3200);
    const int container = static_cast<int>(kinds.size());
    ASSERT_EVENTUALLY(window->contentItem()->height() == 3200 && row(container) != nullptr);
    window->grabWindow().save(orvane::test::testPath(ORVANE_SHOTS_DIR "/block-editor-columns.png"));

    for (int i = 0; i < container; ++i) {
        SCOPED_TRACE(i);
        QQuickItem* top = test::findItem(row(i), QStringLiteral("blockView"));
        QQuickItem* inColumn = test::findItem(
            test::findItem(row(container), QStringLiteral("nestedRow_0_%1").arg(i)), QStringLiteral("blockView"));
        ASSERT_NE(inColumn, nullptr);
        EXPECT_TRUE(inColumn->isVisible());
        EXPECT_GT(inColumn->height(), 0);
        EXPECT_EQ(inColumn->height(), top->height());
        EXPECT_EQ(inColumn->property("kind"), top->property("kind"));
    }
    // A container inside a column shows nothing of its own.
    QQuickItem* inner = test::findItem(row(container), QStringLiteral("nestedRow_0_%1").arg(container));
    EXPECT_EQ(test::findItem(inner, QStringLiteral("blockView"))->height(), 0);

    // The nested text views edit their blocks.
    QQuickItem* todo = test::findItem(row(container), QStringLiteral("nestedRow_0_1"));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(test::findItem(todo, QStringLiteral("checkboxMarker"))));
    const auto* column = controller->state().document().blocks.at(static_cast<std::size_t>(container))
                             .as<ColumnContainerBlock>();
    ASSERT_NE(column, nullptr);
    EXPECT_TRUE(column->columns.at(0).blocks.at(1).as<TextBlock>()->checked);
    EXPECT_EQ(reports(), 1);

    // Their slash menu sets a text type; inserting is not for a column, so
    // an insert command only closes the menu.
    QQuickItem* heading = test::findItem(row(container), QStringLiteral("nestedRow_0_0"));
    QQuickItem* headingField = test::findItem(heading, QStringLiteral("blockField"));
    headingField->forceActiveFocus();
    ASSERT_TRUE(headingField->hasActiveFocus());
    key(Qt::Key_A, Qt::ControlModifier);
    type("/quo");
    QQuickItem* menu = test::findItem(heading, QStringLiteral("slashMenu"));
    ASSERT_EVENTUALLY(menu->property("commands").toList().size() == 1);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(test::findItem(menu, "slashCommand_0")));
    const auto nestedAt = [this, container](int position) {
        return *controller->state().document().blocks.at(static_cast<std::size_t>(container))
                    .as<ColumnContainerBlock>()->columns.at(0).blocks.at(static_cast<std::size_t>(position))
                    .as<TextBlock>();
    };
    EXPECT_EQ(nestedAt(0).type, TextBlockType::quote);
    EXPECT_EQ(nestedAt(0).text, QString());
    EXPECT_TRUE(headingField->hasActiveFocus());

    type("/tab");
    ASSERT_EVENTUALLY(menu->isVisible());
    const int reportsBefore = reports();
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(test::findItem(menu, "slashCommand_0")));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(reports(), reportsBefore);
    EXPECT_EQ(nestedAt(0).text, QString("/tab"));
    EXPECT_EQ(controller->state().document().blocks.size(), kinds.size() + 2); // no table was inserted
}

TEST_F(BlockEditorView, MarkersHintsAndANarrowWindowWithoutHandles)
{
    open({ para("a", "", TextBlockType::checkbox), para("b", "x", TextBlockType::quote) }, 700);
    focus(0, 0);
    QQuickItem* hint = test::findItem(row(0), QStringLiteral("blockHint"));
    ASSERT_EVENTUALLY(hint->isVisible());
    EXPECT_EQ(hint->property("text").toString(), QString("Задача"));
    EXPECT_FALSE(test::findItem(row(1), QStringLiteral("blockHint"))->isVisible());
    EXPECT_TRUE(test::findItem(row(0), QStringLiteral("checkboxMarker"))->isVisible());
    EXPECT_TRUE(test::findItem(row(1), QStringLiteral("quoteMarker"))->isVisible());
    EXPECT_TRUE(field(1)->property("font").value<QFont>().italic());
    EXPECT_FALSE(row(0)->property("handleVisible").toBool()); // narrow: no handles

    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      centerOf(test::findItem(row(0), QStringLiteral("checkboxMarker"))));
    EXPECT_EQ(stored(), QStringList({ "checkbox:", "quote:x" }));
    EXPECT_TRUE(controller->state().document().blocks.at(0).as<TextBlock>()->checked);
    EXPECT_TRUE(field(0)->property("font").value<QFont>().strikeOut());
    // Markup in the text stays text.
    focus(1, 1);
    type("<b>");
    EXPECT_EQ(field(1)->property("textFormat").toInt(), 0); // TextEdit.PlainText
    EXPECT_EQ(stored(), QStringList({ "checkbox:", "quote:x<b>" }));
}

// ---- The views of the other kinds, at top level and inside a column ----

// Each case runs with its block at the top of the document and again as the
// first block of a column layout, where the view's own close button does
// nothing.
class BlockKindViews : public BlockEditorView, public ::testing::WithParamInterface<bool> {
protected:
    bool nested() const { return GetParam(); }
    std::vector<EditorBlock> documentWith(const EditorBlock& block) const
    {
        if (nested()) {
            return { ColumnContainerBlock{ "c", { LayoutColumn("k1", { block }), LayoutColumn("k2", { para("y", "Y") }) } },
                     para("p", "") };
        }
        return { block, para("p", "") };
    }
    void openWith(const EditorBlock& block) { open(documentWith(block)); }
    QQuickItem* host() const
    {
        return nested() ? test::findItem(row(0), QStringLiteral("nestedRow_0_0")) : row(0);
    }
    QQuickItem* inView(const char* name) const { return test::findItem(host(), QString::fromLatin1(name)); }
    // The block as last stored, and as the editor holds it.
    static EditorBlock blockOf(const EditorDocument& document, bool nested)
    {
        const EditorBlock& first = document.blocks.at(0);
        return nested ? first.as<ColumnContainerBlock>()->columns.at(0).blocks.at(0) : first;
    }
    EditorBlock storedBlock() const
    {
        return blockOf(BlockSerializer::read(window->property("stored").toString(), ids.generator()).document, nested());
    }
    EditorBlock shownBlock() const { return blockOf(controller->state().document(), nested()); }
    std::size_t undoSteps() const { return controller->state().history().undoStack().size(); }
    void click(QQuickItem* item) { QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(item)); }
    void undoKey() { nativeKey(Qt::Key_Z, Qt::ControlModifier, kZScanCode, QStringLiteral("z")); }
    // The close button: deletes at top level, does nothing in a column.
    void expectCloseButtonRule()
    {
        const int before = reports();
        click(inView("closeButton"));
        if (nested()) {
            EXPECT_EQ(reports(), before);
            EXPECT_EQ(shown().size(), 2);
        } else {
            EXPECT_EQ(reports(), before + 1);
            EXPECT_EQ(shown(), QStringList({ "" }));
        }
    }
};

TEST_P(BlockKindViews, TypingInACalloutKeepsTheCaretWhenTheTextIsReplacedFromOutside)
{
    openWith(CalloutBlock{ "cl", CalloutVariant::warning, "Hello" });
    QQuickItem* frame = inView("calloutFrame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(inView("calloutEmoji")->property("text").toString(), QString::fromUtf8("⚠️"));
    QQuickItem* edit = inView("calloutField");
    edit->forceActiveFocus();
    edit->setProperty("cursorPosition", 5);
    const std::size_t stepsBefore = undoSteps();
    type("ab");
    EXPECT_EQ(storedBlock(), EditorBlock(CalloutBlock{ "cl", CalloutVariant::warning, "Helloab" }));
    EXPECT_EQ(edit->property("cursorPosition").toInt(), 7);
    EXPECT_EQ(undoSteps(), stepsBefore); // the burst is one step, after the pause
    timers.advance(1000);
    EXPECT_EQ(undoSteps(), stepsBefore + 1);

    // A longer text from outside keeps the caret where it was; a shorter one
    // than the caret drops the selection without failing. Neither is an edit.
    const int reportsBefore = reports();
    window->setProperty("content", test::contentOf(documentWith(CalloutBlock{ "cl", CalloutVariant::warning, "Helloab, world" })));
    EXPECT_EQ(edit->property("text").toString(), QString("Helloab, world"));
    EXPECT_EQ(edit->property("cursorPosition").toInt(), 7);
    window->setProperty("content", test::contentOf(documentWith(CalloutBlock{ "cl", CalloutVariant::warning, "Hi" })));
    EXPECT_EQ(edit->property("text").toString(), QString("Hi"));
    EXPECT_EQ(edit->property("selectionStart").toInt(), edit->property("selectionEnd").toInt());
    EXPECT_EQ(reports(), reportsBefore);
    // Undo is the editor's, never the field's own.
    type("!");
    EXPECT_EQ(edit->property("text").toString(), QString("Hi!"));
    timers.advance(1000);
    undoKey();
    EXPECT_EQ(edit->property("text").toString(), QString("Hi"));
    EXPECT_TRUE(edit->hasActiveFocus());
    EXPECT_EQ(shownBlock(), EditorBlock(CalloutBlock{ "cl", CalloutVariant::warning, "Hi" }));
    expectCloseButtonRule();
}

TEST_P(BlockKindViews, TypingInACodeBlockAndItsHeader)
{
    openWith(CodeBlock{ "cd", "", "" });
    EXPECT_EQ(inView("codeLanguage")->property("text").toString(), QString("code"));
    QQuickItem* edit = inView("codeField");
    EXPECT_TRUE(inView("fieldHint")->isVisible());
    // Two empty lines at least.
    EXPECT_GE(inView("codeFrame")->height(), 44 + 8 + 2 * 14 * 1.6 + 14 - 1);
    edit->forceActiveFocus();
    type("int x;");
    key(Qt::Key_Return); // a line feed inside the block, not a new block
    type("x++;");
    EXPECT_EQ(storedBlock(), EditorBlock(CodeBlock{ "cd", "int x;\nx++;", "" }));
    EXPECT_EQ(shown().size(), 2);
    const int caretBefore = edit->property("cursorPosition").toInt();
    window->setProperty("content", test::contentOf(documentWith(CodeBlock{ "cd", "int x;\nx++;\nreturn x;", "cpp" })));
    EXPECT_EQ(edit->property("cursorPosition").toInt(), caretBefore);
    EXPECT_EQ(inView("codeLanguage")->property("text").toString(), QString("cpp"));
    expectCloseButtonRule();
}

TEST_P(BlockKindViews, ATableGrowsAndAnUndoOfACellKeepsTheFocus)
{
    openWith(TableBlock{ "t", { { "a", "b" }, { "c", "d" } } });
    const std::size_t stepsBefore = undoSteps();
    click(inView("addRowStrip"));
    EXPECT_EQ(storedBlock(), EditorBlock(TableBlock{ "t", { { "a", "b" }, { "c", "d" }, { "", "" } } }));
    click(inView("addColumnStrip"));
    EXPECT_EQ(storedBlock(), EditorBlock(TableBlock{ "t", { { "a", "b", "" }, { "c", "d", "" }, { "", "", "" } } }));
    ASSERT_NE(inView("cell_2_2"), nullptr);
    timers.advance(1000);
    EXPECT_EQ(undoSteps(), stepsBefore + 1); // the table's edits wait for the pause too

    QQuickItem* cell = test::findItem(inView("cell_0_0"), QStringLiteral("cellField"));
    cell->forceActiveFocus();
    cell->setProperty("cursorPosition", 1);
    type("xy");
    EXPECT_EQ(storedBlock(), EditorBlock(TableBlock{ "t", { { "axy", "b", "" }, { "c", "d", "" }, { "", "", "" } } }));
    timers.advance(1000);
    EXPECT_EQ(undoSteps(), stepsBefore + 2);
    undoKey();
    EXPECT_EQ(shownBlock(), EditorBlock(TableBlock{ "t", { { "a", "b", "" }, { "c", "d", "" }, { "", "", "" } } }));
    // The same shape: the cell is updated in place and keeps the focus.
    EXPECT_EQ(test::findItem(inView("cell_0_0"), QStringLiteral("cellField")), cell);
    EXPECT_EQ(cell->property("text").toString(), QString("a"));
    EXPECT_TRUE(cell->hasActiveFocus());
    // Undoing the growth rebuilds the cells.
    undoKey();
    EXPECT_EQ(shownBlock(), EditorBlock(TableBlock{ "t", { { "a", "b" }, { "c", "d" } } }));
    EXPECT_EQ(inView("cell_0_2"), nullptr);
    expectCloseButtonRule();
}

// A cell that grows with its lines takes its whole row with it, so the
// cells beside it keep to the grid's lines and the rows below move down.
TEST_P(BlockKindViews, ACellOfSeveralLinesMakesItsWholeRowTaller)
{
    openWith(TableBlock{ "t", { { "", "b", "c" }, { "d", "e", "f" } } });
    QQuickItem* first = inView("cell_0_0");
    ASSERT_NE(first, nullptr);
    const qreal oneLine = first->height();
    EXPECT_GE(oneLine, 44);
    QQuickItem* edit = test::findItem(first, QStringLiteral("cellField"));
    edit->forceActiveFocus();
    type("milk");
    key(Qt::Key_Return);
    type("bread");
    EXPECT_EQ(storedBlock(), EditorBlock(TableBlock{ "t", { { "milk\nbread", "b", "c" }, { "d", "e", "f" } } }));
    ASSERT_EVENTUALLY(first->height() > oneLine + 10);
    for (const char* name : { "cell_0_1", "cell_0_2" }) {
        EXPECT_EQ(inView(name)->height(), first->height()) << name;
    }
    // The rows below are placed again in the next layout pass.
    const auto sharedLineGap = [&] {
        const QRectF below = inView("cell_1_0")->mapRectToScene(QRectF(0, 0, 1, 1));
        const QRectF above = first->mapRectToScene(QRectF(0, 0, 1, first->height()));
        return std::abs(below.top() - (above.bottom() - 1));
    };
    ASSERT_EVENTUALLY(sharedLineGap() <= 0.5);
    EXPECT_EQ(inView("cell_1_1")->height(), oneLine);
    // The row shrinks back when its lines go.
    for (int i = 0; i < 6; ++i) {
        key(Qt::Key_Backspace);
    }
    ASSERT_EVENTUALLY(first->height() == oneLine);
    EXPECT_EQ(inView("cell_0_2")->height(), oneLine);
}

TEST_P(BlockKindViews, ARaggedTableShowsMissingCellsEmptyAndFillsARowOnlyWhenEdited)
{
    openWith(TableBlock{ "t", { { "a", "b", "c" }, { "d" }, { "e", "f", "g", "h" } } });
    EXPECT_EQ(test::findItem(inView("cell_1_2"), "cellField")->property("text").toString(), QString());
    EXPECT_EQ(inView("cell_2_3"), nullptr); // beyond the width: no field
    EXPECT_EQ(reports(), 0);
    QQuickItem* cell = test::findItem(inView("cell_1_2"), QStringLiteral("cellField"));
    cell->forceActiveFocus();
    type("z");
    EXPECT_EQ(storedBlock(), EditorBlock(TableBlock{ "t", { { "a", "b", "c" }, { "d", "", "z" }, { "e", "f", "g", "h" } } }));
}

TEST_P(BlockKindViews, AKanbanCardDraggedIntoAnotherColumnAndANewCardTyped)
{
    openWith(KanbanBlock{ "kb", "Доска",
                          { KanbanColumn{ "todo", "К выполнению", { { "c1", "One", "" }, { "c2", "Two", "" } } },
                            KanbanColumn{ "doing", "В процессе", { { "c3", "Three", "" } } },
                            KanbanColumn{ "done", "Готово", {} } } });
    QQuickItem* card = inView("kanbanCard_c1");
    QQuickItem* target = inView("kanbanColumn_doing");
    ASSERT_NE(card, nullptr);
    ASSERT_NE(target, nullptr);
    const QPoint from = centerOf(card);
    const QPoint to = target->mapToScene(QPointF(target->width() / 2, target->height() - 20)).toPoint();
    QTest::mousePress(window.get(), Qt::LeftButton, {}, from);
    mouseMoveTo(from, to, 16);
    QQuickItem* image = inView("kanbanDragImage");
    ASSERT_EVENTUALLY(image->isVisible());
    EXPECT_DOUBLE_EQ(card->opacity(), 0.3);
    EXPECT_FALSE(controller->hasSelection()); // no marquee while a card is dragged
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, to);
    ASSERT_EVENTUALLY(!image->isVisible());
    const EditorBlock boardBlock = storedBlock();
    const auto* board = boardBlock.as<KanbanBlock>();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->columns.size(), 3u);
    EXPECT_EQ(board->columns.at(0).cards, (std::vector<KanbanCard>{ { "c2", "Two", "" } }));
    EXPECT_EQ(board->columns.at(1).cards, (std::vector<KanbanCard>{ { "c3", "Three", "" }, { "c1", "One", "" } }));

    // A new card shows at once as a focused field.
    clock.set(QDateTime::fromMSecsSinceEpoch(1780000000000));
    click(test::findItem(inView("kanbanColumn_doing"), QStringLiteral("addCardFooter")));
    QQuickItem* added = inView("kanbanCard_1780000000000");
    ASSERT_NE(added, nullptr);
    QQuickItem* addedField = test::findItem(added, QStringLiteral("cardField"));
    ASSERT_EVENTUALLY(addedField->hasActiveFocus());
    type("New");
    const EditorBlock typedBlock = storedBlock();
    const auto* typed = typedBlock.as<KanbanBlock>();
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->columns.at(1).cards,
              (std::vector<KanbanCard>{ { "c3", "Three", "" }, { "c1", "One", "" }, { "1780000000000", "New", "" } }));
    EXPECT_TRUE(typed->columns.at(2).cards.empty());
    expectCloseButtonRule();
}

TEST_P(BlockKindViews, AGalleryCardIsAddedEditedAndDeletedInItsDialog)
{
    openWith(GalleryBlock{ "g", {} });
    ASSERT_TRUE(inView("galleryPlaceholder")->isVisible());
    clock.set(QDateTime::fromMSecsSinceEpoch(1780000000000));
    const auto dialog = [this] { return test::findItem(window->contentItem(), QStringLiteral("galleryCardDialog"), true); };
    const auto inDialog = [&dialog](const char* name) { return test::findItem(dialog(), QString::fromLatin1(name)); };

    click(inView("galleryPlaceholder"));
    ASSERT_EVENTUALLY(dialog() != nullptr);
    ASSERT_EVENTUALLY(inDialog("cardTitleInput")->hasActiveFocus());
    EXPECT_EQ(inDialog("dialogHeading")->property("text").toString(), QString("Новая карточка"));
    type("  ");
    click(inDialog("saveButton")); // a blank title: nothing happens
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(reports(), 0);
    type("Card ");
    click(inDialog("swatch_1"));
    const std::size_t stepsBefore = undoSteps();
    click(inDialog("saveButton"));
    ASSERT_EVENTUALLY(dialog() == nullptr);
    EXPECT_EQ(storedBlock(), EditorBlock(GalleryBlock{ "g", { { "1780000000000", "Card", "", 0xFF2563EB } } }));
    EXPECT_EQ(undoSteps(), stepsBefore + 1); // at once

    // Editing keeps the id and the place; the no-colour swatch clears the colour.
    click(inView("galleryCard_0"));
    ASSERT_EVENTUALLY(dialog() != nullptr);
    EXPECT_EQ(inDialog("dialogHeading")->property("text").toString(), QString("Редактировать"));
    EXPECT_EQ(inDialog("cardTitleInput")->property("text").toString(), QString("Card"));
    inDialog("cardDescriptionInput")->forceActiveFocus();
    type(" about ");
    click(inDialog("swatchNone"));
    click(inDialog("saveButton"));
    ASSERT_EVENTUALLY(dialog() == nullptr);
    EXPECT_EQ(storedBlock(), EditorBlock(GalleryBlock{ "g", { { "1780000000000", "Card", "about", std::nullopt } } }));
    EXPECT_EQ(test::findItem(inView("galleryCard_0"), "cardDescription")->property("text").toString(), QString("about"));

    // A tap outside keeps what was typed.
    click(inView("galleryAddCell"));
    ASSERT_EVENTUALLY(dialog() != nullptr);
    ASSERT_EVENTUALLY(inDialog("cardTitleInput")->hasActiveFocus());
    type("Second");
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EVENTUALLY(dialog() == nullptr);
    const EditorBlock twoBlock = storedBlock();
    const auto* two = twoBlock.as<GalleryBlock>();
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(two->items.size(), 2u);
    EXPECT_EQ(two->items.at(1).title, QString("Second"));
    EXPECT_EQ(two->items.at(1).id, QString("1780000000001"));

    click(inView("galleryCard_0"));
    ASSERT_EVENTUALLY(dialog() != nullptr);
    click(inDialog("deleteButton"));
    ASSERT_EVENTUALLY(dialog() == nullptr);
    const EditorBlock leftBlock = storedBlock();
    const auto* left = leftBlock.as<GalleryBlock>();
    ASSERT_NE(left, nullptr);
    ASSERT_EQ(left->items.size(), 1u);
    EXPECT_EQ(left->items.at(0).title, QString("Second"));
    expectCloseButtonRule();
}

TEST_P(BlockKindViews, ADividersCloseButtonFollowsTheRule)
{
    openWith(DividerBlock{ "dv" });
    EXPECT_TRUE(inView("dividerLine")->isVisible());
    expectCloseButtonRule();
}

// For people to look at: one note holding every kind at top level and
// inside a two-column layout, light and dark.
TEST_F(BlockEditorView, PicturesOfEveryKindAtTopLevelAndInColumns)
{
    const auto kinds = [](const QString& prefix) {
        return std::vector<EditorBlock>{
            para(prefix + "h", "Заголовок", TextBlockType::heading2),
            CalloutBlock{ prefix + "ci", CalloutVariant::info, "Выноска с информацией" },
            CalloutBlock{ prefix + "cw", CalloutVariant::warning, "" },
            CodeBlock{ prefix + "cd", "int main() {\n    return 0;\n}", "cpp" },
            TableBlock{ prefix + "t", { { "Задача", "Срок" }, { "Отчёт", "пятница" } } },
            DividerBlock{ prefix + "dv" },
            GalleryBlock{ prefix + "g",
                          { { prefix + "g1", "Первая карточка", "с описанием в две строки, которое не помещается", 0xFF7C3AED },
                            { prefix + "g2", "Вторая", "", std::nullopt } } },
            KanbanBlock{ prefix + "kb", "Доска",
                         { KanbanColumn{ prefix + "k1", "К выполнению", { { prefix + "kc1", "Купить книги", "" } } },
                           KanbanColumn{ prefix + "k2", "Готово", { { prefix + "kc2", "", "" } } } } },
        };
    };
    std::vector<EditorBlock> blocks = kinds("top_");
    blocks.push_back(UnknownBlock{ "u", "mermaid", R"({"type":"mermaid","id":"u","source":"graph TD; A-->B"})" });
    std::vector<EditorBlock> left = kinds("l_");
    std::vector<EditorBlock> right = { GalleryBlock{ "r_g", {} }, CodeBlock{ "r_cd", "", "" },
                                       TableBlock{ "r_t", { { "a", "b", "c" }, { "d" } } } };
    blocks.push_back(ColumnContainerBlock{ "c", { LayoutColumn("k1", left, 1.2), LayoutColumn("k2", right, 0.8) } });
    open(blocks, 1200);
    // The window as tall as the note, so that every row is in the picture.
    QQuickItem* flick = test::findItem(window->contentItem(), QStringLiteral("editorFlick"));
    window->setHeight(3000);
    ASSERT_EVENTUALLY(window->contentItem()->height() == 3000 && row(static_cast<int>(blocks.size())) != nullptr);
    const int height = static_cast<int>(flick->property("contentHeight").toDouble()) + 60;
    window->setHeight(height);
    ASSERT_EVENTUALLY(window->contentItem()->height() == height);
    const QString dir = orvane::test::testPath(ORVANE_SHOTS_DIR "/ui-gallery");
    QDir().mkpath(dir);
    for (const bool dark : { false, true }) {
        QMetaObject::invokeMethod(window.get(), "useTheme", Q_ARG(QVariant, dark));
        QCoreApplication::processEvents();
        const QImage picture = window->grabWindow();
        ASSERT_FALSE(picture.isNull());
        picture.save(dir + (dark ? "/block-kinds-dark.png" : "/block-kinds-light.png"));
    }
    QMetaObject::invokeMethod(window.get(), "useTheme", Q_ARG(QVariant, false));
    EXPECT_EQ(reports(), 0);
}

INSTANTIATE_TEST_SUITE_P(TopLevelAndInAColumn, BlockKindViews, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("InAColumn") : std::string("TopLevel");
                         });

TEST_F(BlockEditorView, AKanbanColumnIsNamedInItsDialogAndRenamedInPlace)
{
    open({ KanbanBlock{ "kb", "", { KanbanColumn{ "todo", "Todo", {} } } }, para("p", "") });
    clock.set(QDateTime::fromMSecsSinceEpoch(1780000000000));
    const auto dialog = [this] { return test::findItem(window->contentItem(), QStringLiteral("kanbanColumnDialog"), true); };
    const auto columns = [this] {
        const EditorDocument document = BlockSerializer::read(window->property("stored").toString(), ids.generator()).document;
        return document.blocks.at(0).as<KanbanBlock>()->columns;
    };
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(test::findItem(row(0), QStringLiteral("addColumnButton"))));
    ASSERT_EVENTUALLY(dialog() != nullptr);
    ASSERT_EVENTUALLY(test::findItem(dialog(), QStringLiteral("columnNameInput"))->hasActiveFocus());
    type("   ");
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(test::findItem(dialog(), QStringLiteral("addButton"))));
    EXPECT_NE(dialog(), nullptr); // blanks add nothing
    EXPECT_EQ(reports(), 0);
    type("Later ");
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(test::findItem(dialog(), QStringLiteral("addButton"))));
    ASSERT_EVENTUALLY(dialog() == nullptr);
    ASSERT_EQ(columns().size(), 2u);
    EXPECT_EQ(columns().at(1), (KanbanColumn{ "1780000000000", "Later", {} }));

    // A name typed and the dialog closed by Escape is added, not lost.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(test::findItem(row(0), QStringLiteral("addColumnButton"))));
    ASSERT_EVENTUALLY(dialog() != nullptr);
    ASSERT_EVENTUALLY(test::findItem(dialog(), QStringLiteral("columnNameInput"))->hasActiveFocus());
    type("Done");
    window->property("overlays").value<OverlayHost*>()->dismissTop();
    ASSERT_EVENTUALLY(dialog() == nullptr);
    ASSERT_EQ(columns().size(), 3u);
    EXPECT_EQ(columns().at(2).title, QString("Done"));

    // The column's title field renames it with every key; emptied, it shows its hint.
    QQuickItem* title = test::findItem(test::findItem(row(0), QStringLiteral("kanbanColumn_todo")), QStringLiteral("columnTitle"));
    title->forceActiveFocus();
    title->setProperty("cursorPosition", 4);
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_Backspace);
    }
    EXPECT_EQ(columns().at(0).title, QString());
    EXPECT_TRUE(test::findItem(title, QStringLiteral("fieldHint"))->isVisible());
}

TEST_F(BlockEditorView, DraggingAColumnDividerShiftsWidthBetweenItsNeighbours)
{
    open({ ColumnContainerBlock{ "c", { LayoutColumn("k1", { para("x", "X") }), LayoutColumn("k2", { para("y", "Y") }),
                                        LayoutColumn("k3", { para("z", "Z") }) } },
           para("p", "") },
         1400);
    QQuickItem* divider = test::findItem(row(0), QStringLiteral("columnDivider_0"));
    ASSERT_NE(divider, nullptr);
    EXPECT_EQ(test::findItem(row(0), QStringLiteral("columnDivider_2")), nullptr);
    const QPoint from = centerOf(divider);
    const std::size_t stepsBefore = controller->state().history().undoStack().size();
    QTest::mousePress(window.get(), Qt::LeftButton, {}, from);
    mouseMoveTo(from, from + QPoint(50, 0), 5);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, from + QPoint(50, 0));
    const EditorDocument document = BlockSerializer::read(window->property("stored").toString(), ids.generator()).document;
    const auto* container = document.blocks.at(0).as<ColumnContainerBlock>();
    ASSERT_NE(container, nullptr);
    EXPECT_NEAR(container->columns.at(0).widthRatio, 1.1, 1e-9);
    EXPECT_NEAR(container->columns.at(1).widthRatio, 0.9, 1e-9);
    EXPECT_DOUBLE_EQ(container->columns.at(2).widthRatio, 1.0);
    // Each drag update is an undo step of its own, taken at once.
    EXPECT_EQ(controller->state().history().undoStack().size(), stepsBefore + 5);
    EXPECT_FALSE(controller->hasSelection());
    QQuickItem* first = test::findItem(row(0), QStringLiteral("column_0"));
    QQuickItem* second = test::findItem(row(0), QStringLiteral("column_1"));
    EXPECT_NEAR(first->width() / second->width(), 1.1 / 0.9, 1e-6);
}

TEST_F(BlockEditorView, TwoColumnsInANarrowViewKeepTheirRoomAndScrollSideways)
{
    open({ ColumnContainerBlock{ "c", { LayoutColumn("k1", { para("x", "X") }, 0.0), LayoutColumn("k2", { para("y", "Y") }, -1.0) } },
           para("p", "") },
         740);
    QQuickItem* scroller = test::findItem(row(0), QStringLiteral("columnsScroller"));
    ASSERT_NE(scroller, nullptr);
    EXPECT_DOUBLE_EQ(scroller->property("contentWidth").toDouble(), 816);
    EXPECT_TRUE(scroller->property("interactive").toBool());
    // Ratios of 0 and -1 lay out as the least ratio each: two equal columns.
    EXPECT_DOUBLE_EQ(test::findItem(row(0), QStringLiteral("column_0"))->width(), 400);
    EXPECT_DOUBLE_EQ(test::findItem(row(0), QStringLiteral("column_1"))->width(), 400);
    EXPECT_EQ(reports(), 0); // the stored ratios stay
}

// A block kind of a later version shows as a read-only card and is written
// back unchanged when the blocks around it are edited.
TEST_F(BlockEditorView, ABlockOfAnUnknownKindIsShownReadOnlyAndKeptAsStored)
{
    const QString mermaid = R"({"type":"mermaid","id":"m","source":"graph TD; A-->B"})";
    const QString stored = QStringLiteral(R"({"version":1,"blocks":[%1,{"type":"text","id":"a","text":"one","blockType":"paragraph"}]})")
                               .arg(mermaid);
    QQmlComponent component(&engine);
    component.setData(kEditorQml, QUrl(QStringLiteral("qrc:/block_editor_host.qml")));
    window.reset(qobject_cast<QQuickWindow*>(component.createWithInitialProperties({ { QStringLiteral("content"), stored } })));
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    controller = window->findChild<KnowledgeBlockEditorController*>();
    ASSERT_NE(controller, nullptr);
    QQuickItem* card = test::findItem(row(0), QStringLiteral("unknownView"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_TRUE(test::findItem(card, QStringLiteral("unknownTitle"))->property("text").toString().contains("mermaid"));
    EXPECT_EQ(test::findItem(card, QStringLiteral("unknownContent"))->property("text").toString(), mermaid);
    focus(1, 3);
    type("!");
    EXPECT_EQ(window->property("stored").toString(),
              QStringLiteral(R"({"version":1,"blocks":[%1,{"type":"text","id":"a","text":"one!","blockType":"paragraph"}]})")
                  .arg(mermaid));
}

constexpr const char* kPageQml = R"(
import QtQuick
import Orvane

Window {
    id: window

    property KnowledgeEditorCallbacks callbacks
    width: 1000
    height: 700
    visible: true
    color: "white"

    KnowledgeEditorPage {
        anchors.fill: parent
        callbacks: window.callbacks
    }
}
)";

class BlockEditorPageView : public BlockEditorView {
protected:
    KnowledgeItem itemWith(const QString& id, const QString& title, std::vector<EditorBlock> blocks) const
    {
        KnowledgeItem item;
        item.id = id;
        item.title = title;
        item.content = test::contentOf(std::move(blocks));
        item.createdAt = clock.now();
        return item;
    }
    // Every save of the page lands in `saved`.
    static std::unique_ptr<KnowledgeEditorCallbacks> callbacksSavingTo(const KnowledgeItem& item,
                                                                       std::vector<KnowledgeItem>& saved)
    {
        KnowledgeEditorArgs args;
        args.item = item;
        args.save = KnowledgeEditorArgs::Save::given;
        args.onSave = [&saved](const KnowledgeItem& given) { saved.push_back(given); };
        return std::make_unique<KnowledgeEditorCallbacks>(args, nullptr);
    }
    // The page, given its item's callbacks when it is made (none: later).
    void openPage(KnowledgeEditorCallbacks* callbacks)
    {
        QQmlComponent component(&engine);
        component.setData(kPageQml, QUrl(QStringLiteral("qrc:/block_editor_page_host.qml")));
        ASSERT_TRUE(component.isReady()) << qPrintable(component.errorString());
        window.reset(qobject_cast<QQuickWindow*>(component.createWithInitialProperties(
            { { QStringLiteral("callbacks"), QVariant::fromValue(callbacks) } })));
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        controller = window->findChild<KnowledgeBlockEditorController*>();
        ASSERT_NE(controller, nullptr);
    }
};

TEST_F(BlockEditorPageView, ThePageSavesTheTypedBlocksAfterAPauseAndOnlyWithATitle)
{
    std::vector<KnowledgeItem> saved;
    KnowledgeItem item = itemWith(QStringLiteral("k1"), QStringLiteral("Заметка"), { para("a", "Hello") });
    item.isFavorite = true;
    const std::unique_ptr<KnowledgeEditorCallbacks> callbacks = callbacksSavingTo(item, saved);
    openPage(callbacks.get());
    EXPECT_EQ(shown(), QStringList({ "Hello" }));

    focus(0, 5);
    key(Qt::Key_Return);
    type("/");
    ASSERT_EVENTUALLY(test::findItem(row(1), QStringLiteral("slashMenu"))->isVisible());
    window->grabWindow().save(orvane::test::testPath(ORVANE_SHOTS_DIR "/knowledge-editor-page-slash-menu.png"));
    key(Qt::Key_Backspace);
    type("World");
    timers.advance(1499);
    EXPECT_TRUE(saved.empty());
    timers.advance(1);
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved[0].id, QString("k1"));
    EXPECT_EQ(saved[0].title, QString("Заметка"));
    EXPECT_TRUE(saved[0].isFavorite);
    EXPECT_EQ(saved[0].updatedAt, clock.now());
    EXPECT_EQ(describe(BlockSerializer::read(saved[0].content, ids.generator()).document),
              QStringList({ "Hello", "World" }));

    // A blank title saves nothing, by the pause or by the action.
    auto* page = window->findChild<KnowledgeEditorPageController*>();
    ASSERT_NE(page, nullptr);
    page->setTitle(QStringLiteral("  "));
    type("!");
    timers.advance(2000);
    EXPECT_FALSE(page->save());
    EXPECT_EQ(saved.size(), 1U);
    page->setTitle(QStringLiteral(" Итог "));
    EXPECT_TRUE(page->save());
    ASSERT_EQ(saved.size(), 2U);
    EXPECT_EQ(saved[1].title, QString("Итог"));
    EXPECT_EQ(describe(BlockSerializer::read(saved[1].content, ids.generator()).document),
              QStringList({ "Hello", "World!" }));
}

// A long run without a space in the title and in a block: that block wraps
// anywhere over many lines while a paragraph of words keeps wrapping at
// them, the app bar shows the title's start, and the block is still edited
// and saved whole. A megabyte of it had taken minutes to show; how long it
// takes is timed in bench/block_editor.
TEST_F(BlockEditorPageView, ALongRunWithoutSpacesWrapsAnywhereAndStaysEditable)
{
    std::vector<KnowledgeItem> saved;
    const QString run(1024 * 1024, QLatin1Char('x'));
    const QString words = QStringLiteral("Заметка о планах на неделю: купить книги и дописать отчёт.");
    const std::unique_ptr<KnowledgeEditorCallbacks> callbacks =
        callbacksSavingTo(itemWith(QStringLiteral("k3"), run, { para("b", words), para("a", run) }), saved);
    openPage(callbacks.get());
    ASSERT_EVENTUALLY(field(1) != nullptr && field(1)->property("text").toString() == run);
    EXPECT_EQ(field(0)->property("wrapMode").toInt(), static_cast<int>(QTextOption::WrapAtWordBoundaryOrAnywhere));
    EXPECT_EQ(field(1)->property("wrapMode").toInt(), static_cast<int>(QTextOption::WrapAnywhere));
    EXPECT_GT(field(1)->property("lineCount").toInt(), 1000);
    EXPECT_LE(field(1)->width(), row(1)->width());
    // Such a run is not shaped; words are.
    EXPECT_FALSE(field(0)->property("font").value<QFont>().styleStrategy() & QFont::PreferNoShaping);
    EXPECT_TRUE(field(1)->property("font").value<QFont>().styleStrategy() & QFont::PreferNoShaping);
    auto* page = window->findChild<KnowledgeEditorPageController*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->appBarTitle(), run.left(KnowledgeEditorPageController::kAppBarTitleLength));
    EXPECT_EQ(page->title(), run);

    focus(1, static_cast<int>(run.size()));
    type("!");
    page->setTitle(QStringLiteral("Длинная")); // a title that long is refused
    EXPECT_TRUE(page->save());
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(describe(BlockSerializer::read(saved[0].content, ids.generator()).document),
              QStringList({ words, run + QLatin1Char('!') }));
    // Spaces put back into it: word wrapping again.
    controller->textEdited(1, QStringLiteral("x ").repeated(600));
    ASSERT_EVENTUALLY(field(1)->property("wrapMode").toInt() == static_cast<int>(QTextOption::WrapAtWordBoundaryOrAnywhere));
}

// Wrapping anywhere starts at a run of a thousand characters without a space.
// Where the list comes to rest for a new block: its top at a fifth of the
// view, lifted so that a block too tall for that shows its bottom too, its
// top at the view's top when it is taller than the view, within the list.
TEST(BlockEditorReveal, ANewBlockIsBroughtWhollyIntoViewWhenItFits)
{
    struct Case {
        const char* what;
        double top, height;
        double offset;
    };
    // A view of 500 over content that scrolls from 0 to 2000.
    const Case cases[] = {
        {"a short block", 1000, 100, 900},
        {"a block that would pass the bottom", 1000, 450, 950},
        {"a block as tall as the view", 1000, 500, 1000},
        {"a block taller than the view", 1000, 800, 1000},
        {"near the start", 50, 100, 0},
        {"near the end", 2400, 100, 2000},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        EXPECT_DOUBLE_EQ(KnowledgeBlockEditorController::revealOffset(tc.top, tc.height, 500, 0, 2000), tc.offset);
    }
    EXPECT_DOUBLE_EQ(KnowledgeBlockEditorController::revealOffset(300, 100, 500, 0, -20), 0) << "content shorter than the view";
}

TEST(BlockListModelWrap, ARunOfAThousandWithoutASpaceWrapsAnywhere)
{
    const qsizetype limit = BlockListModel::kLongestWord;
    const std::pair<QString, bool> cases[] = {
        { QString(), false },
        { QString(limit - 1, QLatin1Char('x')), false },
        { QString(limit, QLatin1Char('x')), true },
        { QString(limit - 1, QLatin1Char('x')) + QLatin1Char(' ') + QString(limit - 1, QLatin1Char('x')), false },
        { QStringLiteral("слово ").repeated(1000), false },
        { QStringLiteral("a\n") + QString(limit, QChar(0x4E2D)), true },
    };
    for (const auto& [text, anywhere] : cases) {
        EXPECT_EQ(BlockListModel::wrapsAnywhere(text), anywhere) << text.size();
    }
}

// The item reaches the page after its editor was made (the route hands it
// over late): what it brings is where undo starts, and it is never saved
// back as an edit.
TEST_F(BlockEditorPageView, AnItemLoadedLateIsNoUndoStepAndIsNotSavedBack)
{
    std::vector<KnowledgeItem> saved;
    const std::unique_ptr<KnowledgeEditorCallbacks> callbacks = callbacksSavingTo(
        itemWith(QStringLiteral("k2"), QStringLiteral("Поздняя"), { para("a", "Hello"), para("b", "World") }), saved);
    openPage(nullptr);
    EXPECT_EQ(shown(), QStringList({ "" }));

    window->setProperty("callbacks", QVariant::fromValue(callbacks.get()));
    EXPECT_EQ(shown(), QStringList({ "Hello", "World" }));
    ASSERT_EVENTUALLY(field(1) != nullptr && field(1)->property("text").toString() == QLatin1String("World"));

    focus(1, 5);
    nativeKey(Qt::Key_Z, Qt::ControlModifier, kZScanCode, QStringLiteral("z"));
    EXPECT_EQ(shown(), QStringList({ "Hello", "World" }));
    timers.advance(2000);
    EXPECT_TRUE(saved.empty()); // nothing was edited

    // Typing on it is undone back to the loaded text, not past it.
    type("!");
    timers.advance(1000);
    nativeKey(Qt::Key_Z, Qt::ControlModifier, kZScanCode, QStringLiteral("z"));
    EXPECT_EQ(shown(), QStringList({ "Hello", "World" }));
    nativeKey(Qt::Key_Z, Qt::ControlModifier, kZScanCode, QStringLiteral("z"));
    EXPECT_EQ(shown(), QStringList({ "Hello", "World" }));
    timers.advance(2000);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(describe(BlockSerializer::read(saved.back().content, ids.generator()).document),
              QStringList({ "Hello", "World" }));
}

// The editor page as the program shows it: on a page stack above another
// page, with the overlay layer, the navigator and Escape wired as the
// window wires them, saving through the knowledge holder.
constexpr const char* kStackQml = R"(
import QtQuick
import Orvane

Window {
    id: window

    property alias stack: stack
    property alias overlays: overlays
    property alias navigator: navigator
    width: 1000
    height: 700
    visible: true
    color: Theme.theme.scaffoldBackground

    function useTheme(dark) {
        Theme.mode = dark ? Theme.Dark : Theme.Light
        Theme.finishAnimation()
    }

    PageStackView {
        id: stack
        objectName: "pageStack"
        anchors.fill: parent
        overlayHost: overlays
    }

    OverlayLayer {
        id: overlays
        anchors.fill: parent
        dismissOnEscape: false
    }

    PageNavigator {
        id: navigator
        stack: stack
        overlayHost: overlays
    }

    Shortcut {
        sequence: "Esc"
        onActivated: navigator.back()
    }
}
)";

constexpr const char* kBelowQml = R"(
import QtQuick
Rectangle { objectName: "pageBelow"; color: "lightgrey" }
)";

class EditorPageOnStack : public BlockEditorView {
protected:
    void SetUp() override
    {
        BlockEditorView::SetUp();
        below.setData(kBelowQml, QUrl(QStringLiteral("qrc:/below.qml")));
    }
    void TearDown() override
    {
        closeWindow();
        BlockEditorView::TearDown();
    }

    // The window and every page and overlay it released, before the fake
    // timers they hold go.
    void closeWindow()
    {
        window.reset();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The window at `width`, a page below, and the editor pushed on `item`
    // (none: a new one) with the opener's delete.
    void openEditor(std::optional<KnowledgeItem> item, int width = 1000, bool showToolbar = true)
    {
        holders.start(showToolbar);
        QQmlComponent component(&engine);
        component.setData(kStackQml, QUrl(QStringLiteral("qrc:/editor_stack_host.qml")));
        ASSERT_TRUE(component.isReady()) << qPrintable(component.errorString());
        window.reset(qobject_cast<QQuickWindow*>(
            component.createWithInitialProperties({{QStringLiteral("width"), width}})));
        ASSERT_TRUE(window);
        stack = window->property("stack").value<PageStack*>();
        auto* overlays = window->property("overlays").value<OverlayHost*>();
        context.setWindowHosts(overlays, stack, window->property("navigator").value<PageNavigator*>());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        stack->push(&below, {}, PageEntry::Instant);

        KnowledgeEditorArgs args;
        args.item = item;
        args.save = item ? KnowledgeEditorArgs::Save::update : KnowledgeEditorArgs::Save::add;
        if (item) {
            args.onDelete = [this](const QString& id) { holders.knowledge.add(DeleteKnowledgeItemEvent{id}); };
        }
        callbacks = std::make_unique<KnowledgeEditorCallbacks>(std::move(args), &holders.knowledge);
        editorEntry = stack->push(QUrl(QStringLiteral("qrc:/Orvane/KnowledgeEditorPage.qml")),
                                  {{QStringLiteral("callbacks"), QVariant::fromValue(callbacks.get())}});
        ASSERT_EVENTUALLY(editorEntry->contentItem() != nullptr);
        page = editorEntry->contentItem()->findChild<KnowledgeEditorPageController*>();
        ASSERT_NE(page, nullptr);
        page->setKnowledgeBloc(&holders.knowledge);
        page->setSettingsBloc(&holders.settings);
        page->setTagsBloc(&holders.tags);
        controller = editorEntry->contentItem()->findChild<KnowledgeBlockEditorController*>();
        ASSERT_NE(controller, nullptr);
        ASSERT_EVENTUALLY(field(0) != nullptr && field(0)->isVisible());
    }

    QQuickItem* find(const char* name) const { return test::findItem(window->contentItem(), QLatin1String(name)); }
    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(item));
        timers.advance(200); // pressed feedback acts a moment after the tap
    }

    void useTheme(bool dark)
    {
        QMetaObject::invokeMethod(window.get(), "useTheme", Q_ARG(QVariant, dark));
        QCoreApplication::processEvents();
    }
    // Every page and overlay has finished coming in.
    static bool settled(QQuickItem* item)
    {
        const QString name = item->objectName();
        if ((name == QLatin1String("page") || name == QLatin1String("overlayEntry"))
            && item->property("progress").toDouble() < 1.0) {
            return false;
        }
        const auto children = item->childItems();
        return std::all_of(children.begin(), children.end(), [](QQuickItem* child) { return settled(child); });
    }
    // Waits for what is coming in to settle, then saves the window.
    void shot(const QString& name)
    {
        timers.advance(1000);
        ASSERT_EVENTUALLY(settled(window->contentItem()));
        const QString dir = orvane::test::testPath(ORVANE_SHOTS_DIR "/ui-gallery");
        QDir().mkpath(dir);
        EXPECT_TRUE(window->grabWindow().save(QStringLiteral("%1/knowledge-editor-%2.png").arg(dir, name)));
    }

    // A stored item of the given blocks.
    KnowledgeItem note(const QString& title, std::vector<EditorBlock> blocks) const
    {
        KnowledgeItem item;
        item.id = QStringLiteral("k1");
        item.title = title;
        item.content = test::contentOf(std::move(blocks));
        item.createdAt = clock.now();
        return item;
    }

    test::KnowledgeHolders holders{clock};
    QQmlComponent below{&engine};
    std::unique_ptr<KnowledgeEditorCallbacks> callbacks;
    PageStack* stack = nullptr;
    QPointer<PageEntry> editorEntry;
    QPointer<KnowledgeEditorPageController> page;
};

TEST_F(EditorPageOnStack, ANewItemTypedAndLeftByItsBackButtonIsAddedOnceAndThePageCloses)
{
    openEditor(std::nullopt);
    EXPECT_EQ(test::findItem(window->contentItem(), "editorTitle")->property("text").toString(),
              QStringLiteral("Без названия"));
    focus(0, 0);
    type("Hello");
    // Left within the autosave's wait: the typing is in the one write.
    click(find("editorBackButton"));
    ASSERT_EQ(holders.knowledgeRepository.added.size(), 1);
    EXPECT_TRUE(holders.knowledgeRepository.updated.isEmpty());
    const KnowledgeItem added = holders.knowledgeRepository.added.first();
    EXPECT_EQ(added.title, QStringLiteral("Без названия"));
    EXPECT_EQ(describe(BlockSerializer::read(added.content, ids.generator()).document), QStringList({"Hello"}));
    EXPECT_TRUE(editorEntry.isNull() || editorEntry->isClosing());
    EXPECT_EQ(stack->depth(), 1);
    timers.advance(5000);
    EXPECT_EQ(holders.knowledgeRepository.writes(), 1);
}

TEST_F(EditorPageOnStack, EscapeSavesAndKeepsThePageAndClearsASelectionFirst)
{
    openEditor(note(QStringLiteral("Заметка"), {para("a", "A"), para("b", "B"), para("c", "C")}));

    // Typing then Escape: written at once, the page stays.
    focus(0, 1);
    type("x");
    key(Qt::Key_Escape);
    ASSERT_EQ(holders.knowledgeRepository.updated.size(), 1);
    EXPECT_EQ(describe(BlockSerializer::read(holders.knowledgeRepository.updated.first().content, ids.generator())
                           .document),
              QStringList({"Ax", "B", "C"}));
    EXPECT_FALSE(editorEntry->isClosing());
    EXPECT_EQ(stack->depth(), 2);

    // With rows selected Escape clears the selection and nothing else,
    // also when the marquee began below the rows, away from any text.
    marquee(0, 1);
    ASSERT_TRUE(controller->hasSelection());
    key(Qt::Key_Escape);
    EXPECT_FALSE(controller->hasSelection());
    EXPECT_EQ(holders.knowledgeRepository.writes(), 1);
    EXPECT_FALSE(editorEntry->isClosing());
    window->contentItem()->forceActiveFocus();
    {
        QQuickItem* last = row(2);
        const QPoint start = last->mapToScene(QPointF(last->width() - 20, last->height() + 60)).toPoint();
        const QPoint end = row(1)->mapToScene(QPointF(row(1)->width() - 30, 6)).toPoint();
        QTest::mousePress(window.get(), Qt::LeftButton, {}, start);
        mouseMoveTo(start, end);
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, end);
    }
    ASSERT_TRUE(controller->hasSelection());
    key(Qt::Key_Escape);
    EXPECT_FALSE(controller->hasSelection());
    EXPECT_EQ(holders.knowledgeRepository.writes(), 1);
    EXPECT_FALSE(editorEntry->isClosing());

    // A tap below the last row puts the caret in the first block.
    QQuickItem* flick = find("editorFlick");
    ASSERT_NE(flick, nullptr);
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      flick->mapToScene(QPointF(flick->width() / 2, flick->height() - 20)).toPoint());
    ASSERT_EVENTUALLY(field(0)->hasActiveFocus());
    type("y");
    timers.advance(1500);
    ASSERT_EQ(holders.knowledgeRepository.updated.size(), 2);
    EXPECT_EQ(describe(BlockSerializer::read(holders.knowledgeRepository.updated.last().content, ids.generator())
                           .document)
                  .first(),
              QStringLiteral("Axy"));
}

TEST_F(EditorPageOnStack, TheToolbarsFollowTheSettingAndActOnTheEditor)
{
    for (const int width : {1000, 500}) {
        SCOPED_TRACE(width);
        openEditor(std::nullopt, width, false);
        EXPECT_FALSE(find("editorDesktopToolbar")->isVisible());
        EXPECT_FALSE(find("editorBottomToolbar")->isVisible());
        EXPECT_TRUE(find("editorStarButton")->isVisible());
        EXPECT_TRUE(find("editorDetailsButton")->isVisible());
        closeWindow();
    }
    openEditor(std::nullopt, 1000);
    ASSERT_TRUE(find("editorDesktopToolbar")->isVisible());
    EXPECT_FALSE(find("editorBottomToolbar")->isVisible());
    // The editor is at most 800 wide unless full width.
    EXPECT_EQ(find("blockEditor")->width(), 800);
    focus(0, 0);
    click(find("editorDesktopButton0")); // heading 1
    EXPECT_EQ(shown(), QStringList({"heading1:"}));
    click(find("editorDesktopButton8")); // table
    EXPECT_TRUE(shown().contains(QStringLiteral("table")));
    window->grabWindow().save(orvane::test::testPath(ORVANE_SHOTS_DIR "/knowledge-editor-desktop.png"));
}

// The tooltip of a toolbar button reaches over the note beside the bar; it
// is drawn over the blocks there, in either theme, not under them.
TEST_F(EditorPageOnStack, AToolbarTooltipIsDrawnOverTheBlocksBesideIt)
{
    QString code;
    for (int line = 0; line < 60; ++line) {
        code += QStringLiteral("int line%1 = 0;\n").arg(line);
    }
    openEditor(note(QStringLiteral("Код"), {para("p", "Над кодом"), CodeBlock{"cd", code, ""}}));
    timers.advance(1000);
    ASSERT_EVENTUALLY(settled(window->contentItem()));
    QQuickItem* frame = find("codeFrame");
    QQuickItem* button = find("editorDesktopButton12"); // the info callout
    QQuickItem* tip = find("editorToolbarTooltip");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(tip, nullptr);
    QTest::mouseMove(window.get(), centerOf(button));
    ASSERT_EVENTUALLY(tip->isVisible());
    // A point of the tooltip's own fill, clear of its text and corners.
    const QPointF inside = tip->mapToScene(QPointF(tip->width() - 4, tip->height() / 2));
    ASSERT_TRUE(frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height())).contains(inside))
        << "the code block is not under the tooltip";
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        useTheme(dark);
        timers.advance(1000);
        ASSERT_TRUE(tip->isVisible());
        const QImage picture = window->grabWindow();
        const qreal ratio = picture.devicePixelRatio();
        const QColor seen = picture.pixelColor((inside * ratio).toPoint());
        const QColor fill = tip->property("color").value<QColor>();
        EXPECT_EQ(seen.rgb(), fill.rgb()) << qPrintable(seen.name()) << " where the tooltip is " << qPrintable(fill.name());
    }
}

// A board whose columns are wider than the editor shows its add-column
// button whole in its header, beside the delete button, and its columns
// scroll; one that fits has the button right after its last column. At the
// desktop's width and a phone's; nothing covers the button.
TEST_F(EditorPageOnStack, AKanbanBoardsAddColumnButtonIsNeverCutOff)
{
    const auto sceneRect = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    const KanbanBlock wide{"kb", "Доска", {KanbanColumn{"k1", "К выполнению", {}}, KanbanColumn{"k2", "В процессе", {}},
                                           KanbanColumn{"k3", "Готово", {}}}};
    const KanbanBlock narrow{"kb", "Доска", {KanbanColumn{"k1", "К выполнению", {}}}};
    for (const int width : {1400, 500}) {
        for (const KanbanBlock& board : {wide, narrow}) {
            SCOPED_TRACE(testing::Message() << width << " px, " << board.columns.size() << " columns");
            openEditor(note(QStringLiteral("Доска"), {para("p", "Над доской"), board}), width);
            QQuickItem* view = nullptr;
            ASSERT_EVENTUALLY((view = find("kanbanView")) != nullptr && view->isVisible());
            QQuickItem* button = find("addColumnButton");
            QQuickItem* columns = find("kanbanBoard");
            ASSERT_NE(button, nullptr);
            ASSERT_NE(columns, nullptr);
            const QRectF shown = sceneRect(button);
            EXPECT_TRUE(sceneRect(view).contains(shown));
            EXPECT_TRUE(QRectF(0, 0, window->width(), window->height()).contains(shown));
            EXPECT_FALSE(sceneRect(columns).intersects(shown)) << "the columns run under the button";
            QQuickItem* last = find(board.columns.size() == 1 ? "kanbanColumn_k1" : "kanbanColumn_k3");
            ASSERT_NE(last, nullptr);
            // Three columns and the button are wider than the editor's 800 px.
            const bool inHeader = board.columns.size() == 3;
            if (inHeader && width == 500) {
                EXPECT_TRUE(columns->property("interactive").toBool()) << "the columns scroll";
            }
            // In the board's own units: a narrow page draws it scaled down.
            const auto inView = [view](QQuickItem* item) { return view->mapRectFromItem(item, QRectF(0, 0, item->width(), item->height())); };
            if (inHeader) {
                QQuickItem* remove = find("closeButton");
                EXPECT_FALSE(sceneRect(find("boardTitle")).intersects(shown));
                EXPECT_FALSE(sceneRect(remove).intersects(shown));
                EXPECT_NEAR(sceneRect(remove).center().y(), shown.center().y(), 0.5);
                EXPECT_NEAR(sceneRect(columns).width(), sceneRect(view).width(), 0.5) << "the columns keep the width";
            } else {
                EXPECT_NEAR(inView(button).left() - inView(last).right(), 20, 0.5);
                EXPECT_NEAR(inView(button).top(), inView(last).top(), 0.5);
            }
            click(button);
            ASSERT_EVENTUALLY(test::findItem(window->contentItem(), QStringLiteral("kanbanColumnDialog"), true) != nullptr);
            closeWindow();
        }
    }
}

// Tab and Shift+Tab in a table's cells go to the next and the previous
// cell, across row ends, and stop at the table's ends; no tab is typed, and
// every cell keeps what was typed in it, as the page stores it.
TEST_F(EditorPageOnStack, TabMovesBetweenTableCellsKeepingTheirText)
{
    openEditor(note(QStringLiteral("Таблица"), {para("p", "Над таблицей"), TableBlock{"t", {{"", ""}, {"", ""}}}}));
    const auto cell = [this](int row, int column) {
        return test::findItem(find(qPrintable(QStringLiteral("cell_%1_%2").arg(row).arg(column))), QStringLiteral("cellField"));
    };
    ASSERT_EVENTUALLY(cell(1, 1) != nullptr);
    const auto tab = [this] { key(Qt::Key_Tab); };
    const auto backTab = [this] { key(Qt::Key_Backtab, Qt::ShiftModifier); };
    click(cell(0, 0));
    ASSERT_TRUE(cell(0, 0)->hasActiveFocus());
    type("ab");
    tab();
    EXPECT_TRUE(cell(0, 1)->hasActiveFocus());
    type("cd");
    tab(); // on to the next row
    EXPECT_TRUE(cell(1, 0)->hasActiveFocus());
    type("ef");
    backTab(); // back to the end of the row before, the caret after its text
    EXPECT_TRUE(cell(0, 1)->hasActiveFocus());
    type("!");
    tab();
    tab();
    tab(); // the last cell: Tab stays
    EXPECT_TRUE(cell(1, 1)->hasActiveFocus());
    type("g");
    click(cell(0, 0));
    key(Qt::Key_Home);
    backTab(); // the first cell: Shift+Tab stays
    EXPECT_TRUE(cell(0, 0)->hasActiveFocus());
    type("z");
    const TableBlock typed{"t", {{"zab", "cd!"}, {"ef", "g"}}};
    EXPECT_EQ(controller->state().document().blocks.at(1), EditorBlock(typed));
    click(find("editorBackButton"));
    ASSERT_FALSE(holders.knowledgeRepository.updated.isEmpty());
    const EditorDocument saved =
        BlockSerializer::read(holders.knowledgeRepository.updated.last().content, ids.generator()).document;
    ASSERT_GE(saved.blocks.size(), 2u); // and the paragraph the editor keeps after a table
    EXPECT_EQ(saved.blocks.at(1), EditorBlock(typed));
}

TEST_F(EditorPageOnStack, TypingIsWrittenWhenTheRouteIsReplacedOrTheWindowCloses)
{
    const KnowledgeItem item = note(QStringLiteral("Заметка"), {para("a", "A")});
    for (const bool closeWindowFirst : {false, true}) {
        SCOPED_TRACE(closeWindowFirst);
        holders.knowledgeRepository.updated.clear();
        openEditor(item);
        focus(0, 1);
        type("q");
        if (closeWindowFirst) {
            window->close();
        } else {
            stack->clear();
        }
        ASSERT_EQ(holders.knowledgeRepository.updated.size(), 1);
        EXPECT_EQ(describe(BlockSerializer::read(holders.knowledgeRepository.updated.first().content, ids.generator())
                               .document),
                  QStringList({"Aq"}));
        closeWindow();
        timers.advance(5000);
        EXPECT_EQ(holders.knowledgeRepository.updated.size(), 1);
    }
}

TEST_F(EditorPageOnStack, DeletingFromTheDialogEndsOnThePageBelowWithNoWriteAfter)
{
    openEditor(note(QStringLiteral("Заметка"), {para("a", "A")}));
    focus(0, 1);
    type("z"); // an autosave pending

    click(find("editorDetailsButton"));
    ASSERT_EVENTUALLY(find("knowledgeDetailsDialog") != nullptr);
    ASSERT_EVENTUALLY(find("detailsDeleteCard") != nullptr && find("detailsDeleteCard")->isVisible());
    click(find("detailsDeleteCard"));
    ASSERT_EVENTUALLY(find("questionButton1") != nullptr);
    click(find("questionButton1"));
    ASSERT_EQ(holders.knowledgeRepository.deleted, QStringList{QStringLiteral("k1")});
    EXPECT_TRUE(editorEntry.isNull() || editorEntry->isClosing());
    EXPECT_EQ(stack->depth(), 1);
    EXPECT_NE(find("pageBelow"), nullptr);
    timers.advance(5000);
    EXPECT_EQ(holders.knowledgeRepository.writes(), 0);
}

// Pictures for people to look at, light and dark: the desktop page with its
// toolbar at 800 px and at full width, the details dialog and the delete
// question, the commands sheet, and the narrow page with its floating bar
// and the details page.
TEST_F(EditorPageOnStack, PicturesOfThePageItsPanelsAndSheets)
{
    KnowledgeItem item = note(QStringLiteral("Заметки о проекте"),
                              {para("a", "Цели на неделю"), para("b", "Собрать отзывы"), para("c", "Подготовить план")});
    item.iconName = QStringLiteral("lightbulb");
    item.isFavorite = true;
    for (const bool dark : {false, true}) {
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        openEditor(item, 1200);
        useTheme(dark);
        shot(QStringLiteral("desktop-") + theme);
        page->detailsClosed(page->tagIds(), page->icon(), true);
        shot(QStringLiteral("desktop-full-width-") + theme);
        click(find("editorDetailsButton"));
        ASSERT_EVENTUALLY(find("knowledgeDetailsDialog") != nullptr);
        shot(QStringLiteral("details-dialog-") + theme);
        click(find("detailsDeleteCard"));
        ASSERT_EVENTUALLY(find("questionButton0") != nullptr);
        shot(QStringLiteral("delete-confirm-") + theme);
        click(find("questionButton0"));
        key(Qt::Key_Escape);
        ASSERT_EVENTUALLY(find("knowledgeDetailsDialog") == nullptr);
        page->showCommandsSheet();
        ASSERT_EVENTUALLY(find("editorCommandsSheet") != nullptr);
        shot(QStringLiteral("commands-sheet-") + theme);
        key(Qt::Key_Escape);
        closeWindow();

        openEditor(item, 420);
        useTheme(dark);
        shot(QStringLiteral("narrow-") + theme);
        click(find("editorDetailsButton"));
        ASSERT_EVENTUALLY(find("knowledgeDetailsPage") != nullptr);
        shot(QStringLiteral("details-page-") + theme);
        closeWindow();
    }
}

} // namespace
} // namespace orvane
