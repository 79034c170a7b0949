// The knowledge editor in the program's window. Taps on it reach the editor
// only, never the main page it covers: the narrow editor's floating toolbar
// lies over the shell's navigation bar and its actions pill, whose buttons
// had taken the same taps (a section switched, the search opened behind the
// editor). The gallery's card dialog can be read in every theme: its
// raised button's caption and its "no colour" swatch stand out from what
// they are drawn on; Tab goes from the card's title to its description. A
// ticked to-do's check mark stands out from its box in every theme. A slash
// command chosen over a kanban board's button leaves the board alone. The
// slash menu keeps inside the editor at the top and the bottom of a note.
// Each callout's sign can be seen in every theme. The wheel over the page's
// margins beside the note scrolls it. A board wider than the note shows
// that it scrolls sideways and takes Shift+wheel, as a wide table does.
// What is typed in a new note's title replaces its stand-in title.
// Lines typed under a board just inserted keep the caret in view, every key
// landing in them.
// A dragged row's card keeps inside the editor by its right edge.
#include "app/shell/main_page_controller.h"
#include "app/router/router.h"
#include "features/knowledge_base/domain/blocks/block_types.h"
#include "features/knowledge_base/presentation/widgets/knowledge_block_editor_controller.h"
#include "program/app_root_fixture.h"

#include "app/theme/ui_theme.h"
#include "core/utils/colour_contrast.h"

#include <QFontMetricsF>
#include <QQmlProperty>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <cmath>
#include <tuple>

namespace orvane {
namespace {

const QString kNote = QStringLiteral("k-note");

class KnowledgeEditorWindow : public test::AppRootFixture {
protected:
    void SetUp() override
    {
        test::AppRootFixture::SetUp();
        install({.guest = true});
    }

    // The window at `width` on the knowledge section with the note's editor
    // pushed over it.
    void openEditor(int width, const QString& content = QStringLiteral(
                                   R"({"version":1,"blocks":[{"type":"text","id":"a","text":"Купить"}]})"),
                    const QString& id = kNote)
    {
        m_window = startInNoteEditor(width, id, content);
        ASSERT_NE(m_window, nullptr);
        ASSERT_NO_FATAL_FAILURE(waitForEditor());
    }

    // A new note's editor, as the knowledge section's add button opens it.
    void openNewNote(int width)
    {
        m_window = startShell(width);
        ASSERT_NE(m_window, nullptr);
        ASSERT_NE(openKnowledgeSection(m_window), nullptr);
        m_root->router()->pushLocation(QStringLiteral("/knowledge/:id"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_root->router()->depth() == 2; }, 5000));
        ASSERT_NO_FATAL_FAILURE(waitForEditor());
    }

    // The program closed and its registry opened again over the same boxes,
    // for the next case to start in.
    void startAfresh()
    {
        stopProgram();
        m_window = nullptr;
        ASSERT_TRUE(m_warnings.has_value());
        EXPECT_EQ(m_warnings->count(), 0);
        m_warnings.reset();
        openRegistry();
    }

    KnowledgeBlockEditorController* editorController() const
    {
        QQuickItem* editor = shown(m_window, "blockEditor");
        return editor ? editor->property("controller").value<KnowledgeBlockEditorController*>() : nullptr;
    }

    // The text field of top-level row `index`.
    QQuickItem* rowField(int index) const
    {
        QQuickItem* row = shown(m_window, qPrintable(QStringLiteral("blockRow_%1").arg(index)));
        return row ? test::findItem(row, QStringLiteral("blockField")) : nullptr;
    }

    // A press at `from`, moves in even steps to `to`, and the release there.
    void dragMouse(QPoint from, QPoint to, int steps = 8)
    {
        QTest::mouseMove(m_window, from);
        QTest::mousePress(m_window, Qt::LeftButton, {}, from);
        for (int i = 1; i <= steps; ++i) {
            QTest::mouseMove(m_window, from + (to - from) * i / steps);
        }
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, to);
    }

    void waitForEditor()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(m_window, "blockEditor") != nullptr; }, 5000));
        // The page has come in: it grows to its size as it fades in.
        QQuickItem* page = shown(m_window, "blockEditor");
        while (page != nullptr && page->objectName() != QLatin1String("page")) {
            page = page->parentItem();
        }
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->property("progress").toDouble() == 1.0; }, 5000));
        drawFrame(m_window);
    }

    // Puts the caret into the row's text field and types "/": `field` and
    // its open slash `menu` are handed back.
    void typeSlash(QQuickItem* row, QQuickItem*& field, QQuickItem*& menu)
    {
        QMetaObject::invokeMethod(row, "focusText", Q_ARG(QVariant, 0));
        field = test::findItem(row, QStringLiteral("blockField"));
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 5000));
        QTest::keyClick(m_window, '/');
        menu = test::findItem(row, QStringLiteral("slashMenu"));
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000));
    }

    QQuickWindow* m_window = nullptr;
};

// The details dialog opened over the editor in a wide window stays whole
// inside the window narrowed below it while it is open, "Готово" within
// reach, and still closes with it.
TEST_F(KnowledgeEditorWindow, TheDetailsDialogStaysInsideAWindowNarrowedBelowIt)
{
    ASSERT_NO_FATAL_FAILURE(openEditor(1400));
    m_window->resize(1400, 900);
    QQuickItem* details = shown(m_window, "editorDetailsButton");
    ASSERT_NE(details, nullptr);
    QTest::mouseClick(m_window, Qt::LeftButton, {},
                      details->mapToScene(QPointF(details->width() / 2, details->height() / 2)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(m_window, "knowledgeDetailsDialog") != nullptr; }, 3000));
    const auto inWindow = [&](const char* name) {
        QQuickItem* found = shown(m_window, name);
        if (found == nullptr) {
            return false;
        }
        const QRectF rect = found->mapRectToScene(QRectF(0, 0, found->width(), found->height()));
        return rect.left() >= 0 && rect.right() <= m_window->width();
    };
    for (const auto& [width, height] : {std::pair{800, 700}, {600, 700}, {599, 700}, {450, 900}}) {
        SCOPED_TRACE(width);
        m_window->resize(width, height);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->contentItem()->width() == width; }, 3000));
        for (const char* name : {"knowledgeDetailsDialog", "detailsDoneButton"}) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return inWindow(name); }, 3000)) << name;
        }
    }
    QQuickItem* done = shown(m_window, "detailsDoneButton");
    ASSERT_NE(done, nullptr);
    QTest::mouseClick(m_window, Qt::LeftButton, {},
                      done->mapToScene(QPointF(done->width() / 2, done->height() / 2)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(m_window, "knowledgeDetailsDialog") == nullptr; }, 3000));
    EXPECT_NE(shown(m_window, "blockEditor"), nullptr) << "the editor stays open";
}

// Each toolbar button over a button of the shell: the editor takes the tap
// (the heading is set, the commands sheet opens) and the shell stays as it
// was, on the knowledge section with no search.
TEST_F(KnowledgeEditorWindow, TheNarrowToolbarsTapsStayOnTheEditor)
{
    openEditor(500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(m_window, "editorToolbarButton0") != nullptr; }, 5000));
    struct Case {
        const char* button;
        const char* shellButtonUnder;
        const char* editorShows;
    };
    const Case cases[] = {
        {"editorToolbarButton0", "floatingNavItem0", nullptr},
        {"editorToolbarButton5", "searchAction", "editorCommandsSheet"},
    };
    MainPageController& shell = *m_root->controller();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QQuickItem* button = shown(m_window, c.button);
        QQuickItem* under = shown(m_window, c.shellButtonUnder);
        ASSERT_TRUE(button && under);
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        ASSERT_TRUE(under->contains(under->mapFromScene(centre))) << "the case needs the shell's button under it";

        clickCentre(m_window, button);
        if (c.editorShows != nullptr) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown(m_window, c.editorShows) != nullptr; }, 5000));
        }
        drawFrame(m_window);
        QCoreApplication::processEvents();
        EXPECT_EQ(shell.currentIndex(), 1);
        EXPECT_EQ(shown(m_window, "searchSheet"), nullptr);
        EXPECT_EQ(m_root->router()->depth(), 2);
        if (c.editorShows != nullptr) {
            QTest::keyClick(m_window, Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown(m_window, c.editorShows) == nullptr; }, 5000));
        }
    }
    // The heading button made the paragraph the editor opened with a heading.
    QQuickItem* editor = shown(m_window, "blockEditor");
    ASSERT_NE(editor, nullptr);
    auto* blocks = editor->property("controller").value<KnowledgeBlockEditorController*>();
    ASSERT_NE(blocks, nullptr);
    EXPECT_TRUE(blocks->currentContent().contains(QStringLiteral("heading1"))) << qPrintable(blocks->currentContent());
}

// A slash command chosen where the menu hangs over a kanban board's "add
// card" button: the paragraph becomes the heading, and the board gets no
// card.
TEST_F(KnowledgeEditorWindow, ASlashCommandOverABoardLeavesTheBoardAlone)
{
    openEditor(1000, QStringLiteral(R"({"version":1,"blocks":[{"type":"text","id":"a","text":""},)"
                                    R"({"type":"kanban","id":"k","title":"","columns":[)"
                                    R"({"id":"c1","title":"Todo","cards":[]},{"id":"c2","title":"Done","cards":[]}]}]})"));
    QQuickItem* row = shown(m_window, "blockRow_0");
    ASSERT_NE(row, nullptr);
    QQuickItem* field = nullptr;
    QQuickItem* menu = nullptr;
    ASSERT_NO_FATAL_FAILURE(typeSlash(row, field, menu));
    drawFrame(m_window);

    // The entry over the middle of the first column's "add card" button.
    QQuickItem* addCard = test::findItem(shown(m_window, "kanbanColumn_c1"), QStringLiteral("addCardFooter"));
    ASSERT_NE(addCard, nullptr);
    const QPointF target = addCard->mapToScene(QPointF(addCard->width() / 2, addCard->height() / 2));
    const QVariantList commands = menu->property("commands").toList();
    int chosen = -1;
    for (int i = 0; i < commands.size() && chosen < 0; ++i) {
        QQuickItem* entry = test::findItem(menu, QStringLiteral("slashCommand_%1").arg(i));
        if (entry != nullptr && entry->contains(entry->mapFromScene(target))) {
            chosen = i;
        }
    }
    ASSERT_GE(chosen, 0) << "the case needs an entry over the button";
    const int textType = commands.at(chosen).toMap().value(QStringLiteral("textType")).toInt();
    ASSERT_GE(textType, 0) << "a text type, so that the board stays where it is";

    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, target.toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 5000));
    drawFrame(m_window);
    auto* blocks = shown(m_window, "blockEditor")->property("controller").value<KnowledgeBlockEditorController*>();
    ASSERT_NE(blocks, nullptr);
    const QString content = blocks->currentContent();
    EXPECT_FALSE(content.contains(QStringLiteral(R"("cards":[{)"))) << qPrintable(content);
    EXPECT_TRUE(content.contains(QStringLiteral(R"("id":"a","text":"","blockType":"heading)"))) << qPrintable(content);
    EXPECT_TRUE(field->hasActiveFocus()) << "the heading keeps the caret";
}

// A slash typed into the first block of a long note and into its last
// one, with the list scrolled to its end: the menu hangs inside the
// editor's visible part each time, under the block where there is room and
// over it at the bottom (it hung below the window there, where the list
// could not be scrolled to show it), and its entry under the pointer is
// the one taken.
TEST_F(KnowledgeEditorWindow, TheSlashMenuHangsInsideTheEditorAtEitherEnd)
{
    QString blocks;
    const int count = 16;
    for (int i = 0; i < count; ++i) {
        blocks += QStringLiteral(R"(%1{"type":"text","id":"b%2","text":"%3"})")
                      .arg(i == 0 ? "" : ",")
                      .arg(i)
                      .arg(i == 0 || i == count - 1 ? QString() : QStringLiteral("line %1").arg(i));
    }
    openEditor(1000, QStringLiteral(R"({"version":1,"blocks":[%1]})").arg(blocks));
    m_window->resize(1000, 600);
    QQuickItem* flick = shown(m_window, "editorFlick");
    ASSERT_NE(flick, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return flick->height() < 600; }, 3000));
    auto* controller = shown(m_window, "blockEditor")->property("controller").value<KnowledgeBlockEditorController*>();
    ASSERT_NE(controller, nullptr);

    for (const auto& [index, atEnd, below] : {std::tuple{0, false, true}, {count - 1, true, false}}) {
        SCOPED_TRACE(index);
        if (atEnd) {
            QMetaObject::invokeMethod(flick, "positionViewAtEnd");
        }
        drawFrame(m_window);
        QQuickItem* row = shown(m_window, qPrintable(QStringLiteral("blockRow_%1").arg(index)));
        ASSERT_NE(row, nullptr);
        QQuickItem* field = nullptr;
        QQuickItem* menu = nullptr;
        ASSERT_NO_FATAL_FAILURE(typeSlash(row, field, menu));
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->height() > 100; }, 5000));
        drawFrame(m_window);

        const QRectF shownPart = flick->mapRectToScene(QRectF(0, 0, flick->width(), flick->height()));
        const QRectF menuRect = menu->mapRectToScene(QRectF(0, 0, menu->width(), menu->height()));
        const QRectF fieldRect = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
        EXPECT_GE(menuRect.top(), shownPart.top());
        EXPECT_LE(menuRect.bottom(), shownPart.bottom());
        EXPECT_EQ(menuRect.top() > fieldRect.top(), below);
        EXPECT_FALSE(menuRect.intersects(fieldRect)) << "the typed command stays in sight";

        // The first entry, "Заголовок 1", taken where it is drawn.
        QQuickItem* entry = test::findItem(menu, QStringLiteral("slashCommand_0"));
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier,
                          entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)).toPoint());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 5000));
        EXPECT_TRUE(controller->currentContent().contains(
            QStringLiteral(R"("id":"b%1","text":"","blockType":"heading1")").arg(index)))
            << qPrintable(controller->currentContent());
    }
}

// Each field's lines are spaced as its kind asks: text blocks and callouts
// at 1.5 their height, code at 1.6, table cells at 1.4. Lines the user adds
// take the same spacing, and the spacing is no edit: the note holds exactly
// what it was opened with and what was typed (a text block's field once
// took its empty look, before its text came, for the user's edit).
TEST_F(KnowledgeEditorWindow, EachFieldSpacesItsLinesAsItsKindAsks)
{
    openEditor(1000, QStringLiteral(R"({"version":1,"blocks":[{"type":"text","id":"a","text":"one\ntwo"},)"
                                    R"({"type":"callout","id":"c","text":"one\ntwo","variant":"info"},)"
                                    R"({"type":"code","id":"d","code":"one\ntwo","language":"plain"},)"
                                    R"({"type":"table","id":"t","cells":[["one\ntwo","b"],["c","d"]]}]})"));
    const auto lineSpacing = [](QQuickItem* field) {
        QTextDocument* text = field->property("textDocument").value<QQuickTextDocument*>()->textDocument();
        QList<double> percents;
        for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
            percents.push_back(block.blockFormat().lineHeightType() == QTextBlockFormat::ProportionalHeight
                                   ? block.blockFormat().lineHeight()
                                   : 100.0);
        }
        return percents;
    };
    const struct {
        const char* name;
        double multiple;
    } fields[] = {{"blockField", 1.5}, {"calloutField", 1.5}, {"codeField", 1.6}, {"cellField", 1.4}};
    for (const auto& kind : fields) {
        QQuickItem* field = test::findItem(m_window->contentItem(), QString::fromLatin1(kind.name), true);
        ASSERT_NE(field, nullptr) << kind.name;
        EXPECT_EQ(lineSpacing(field), (QList<double>{kind.multiple * 100, kind.multiple * 100})) << kind.name;
        // Two lines take twice the spaced height of one, laid out in whole
        // pixels.
        const double natural = std::ceil(QFontMetricsF(field->property("font").value<QFont>()).height());
        const double height = field->property("contentHeight").toDouble();
        EXPECT_NEAR(height, 2 * kind.multiple * natural, 1.5) << kind.name;
    }

    auto* blocks = shown(m_window, "blockEditor")->property("controller").value<KnowledgeBlockEditorController*>();
    ASSERT_NE(blocks, nullptr);
    EXPECT_TRUE(blocks->currentContent().contains(QStringLiteral(R"("id":"a","text":"one\ntwo")")))
        << qPrintable(blocks->currentContent());

    // A line typed into the callout is spaced like the others, and only
    // the keys typed are edits: spacing the lines is none.
    QStringList edits;
    QObject::connect(blocks, &KnowledgeBlockEditorController::edited, [&](const QString& content) { edits.push_back(content); });
    QQuickItem* callout = test::findItem(m_window->contentItem(), QStringLiteral("calloutField"), true);
    callout->forceActiveFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return callout->hasActiveFocus(); }, 5000));
    callout->setProperty("cursorPosition", 7);
    QTest::keyClick(m_window, Qt::Key_Return);
    test::typeText(m_window, QStringLiteral("три"));
    EXPECT_EQ(lineSpacing(callout), (QList<double>{150, 150, 150}));
    ASSERT_FALSE(edits.isEmpty());
    EXPECT_LE(edits.size(), 4);
    EXPECT_TRUE(edits.last().contains(QStringLiteral(R"("id":"c","variant":"info","text":"one\ntwo\nтри")"))) << qPrintable(edits.last());
}

// In the light and the dark theme: the raised button's caption on its fill,
// the "no colour" swatch's cross on the swatch and its chosen ring on the
// dialog.
TEST_F(KnowledgeEditorWindow, TheGalleryCardDialogReadsInEachTheme)
{
    openEditor(1000, QStringLiteral(R"({"version":1,"blocks":[{"type":"gallery","id":"g","items":[]}]})"));
    UiTheme* themes = theme();
    ASSERT_NE(themes, nullptr);
    for (const auto& [mode, name] : {std::pair{UiTheme::Light, "light"}, std::pair{UiTheme::Dark, "dark"}}) {
        SCOPED_TRACE(name);
        themes->setMode(mode);
        themes->finishAnimation();
        QQuickItem* add = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (add = shown(m_window, "addCardButton")) != nullptr; }, 5000));
        drawFrame(m_window);
        clickCentre(m_window, add);
        QQuickItem* dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = shown(m_window, "galleryCardDialog")) != nullptr; }, 5000));

        QQuickItem* save = test::findItem(dialog, QStringLiteral("saveButton"));
        ASSERT_NE(save, nullptr);
        EXPECT_GE(contrastRatio(save->property("textColor").value<QColor>(), save->property("color").value<QColor>()), 4.5);

        QQuickItem* none = test::findItem(dialog, QStringLiteral("swatchNone"));
        ASSERT_NE(none, nullptr);
        ASSERT_FALSE(none->childItems().isEmpty());
        const QColor swatch = none->property("color").value<QColor>();
        const QColor cross = none->childItems().constFirst()->property("color").value<QColor>();
        EXPECT_GE(contrastRatio(cross, swatch), 2.0);
        EXPECT_GT(QQmlProperty::read(none, QStringLiteral("border.width")).toDouble(), 0.0) << "chosen for a new card";
        const QColor ring = QQmlProperty::read(none, QStringLiteral("border.color")).value<QColor>();
        EXPECT_GE(contrastRatio(ring, dialog->property("color").value<QColor>()), 3.0);

        // A colour chosen: its ring stands out from the dialog (the white
        // one alone was lost on the light dialog).
        QQuickItem* blue = test::findItem(dialog, QStringLiteral("swatch_1"));
        ASSERT_NE(blue, nullptr);
        clickCentre(m_window, blue);
        QQuickItem* chosen = test::findItem(blue, QStringLiteral("swatchRing"));
        ASSERT_NE(chosen, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return chosen->isVisible(); }, 5000));
        EXPECT_GT(chosen->width(), blue->width()) << "round the swatch, not on it";
        const QColor mark = QQmlProperty::read(chosen, QStringLiteral("border.color")).value<QColor>();
        EXPECT_GE(contrastRatio(mark, dialog->property("color").value<QColor>()), 3.0);
        EXPECT_EQ(QQmlProperty::read(none, QStringLiteral("border.width")).toDouble(), 0.0);
        // Back to no colour, so that Escape closes the unchanged dialog.
        clickCentre(m_window, none);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !chosen->isVisible(); }, 5000));

        QTest::keyClick(m_window, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(m_window, "galleryCardDialog") == nullptr; }, 5000));
    }
    themes->setMode(UiTheme::Light);
    themes->finishAnimation();
}

// Each callout's sign, as drawn, stands out from the callout's fill in the
// light and the dark theme. Without a colour emoji font the warning sign
// falls back to a plain glyph, which was drawn black: unseen on the dark
// fill.
TEST_F(KnowledgeEditorWindow, EachCalloutsSignReadsInEachTheme)
{
    const QStringList variants{"info", "warning", "success", "error"};
    QString blocks;
    for (const QString& variant : variants) {
        blocks += QStringLiteral(R"(%1{"type":"callout","id":"%2","text":"","variant":"%2"})")
                      .arg(blocks.isEmpty() ? "" : ",", variant);
    }
    openEditor(1000, QStringLiteral(R"({"version":1,"blocks":[%1]})").arg(blocks));
    UiTheme* themes = theme();
    ASSERT_NE(themes, nullptr);
    for (const auto& [mode, name] : {std::pair{UiTheme::Light, "light"}, std::pair{UiTheme::Dark, "dark"}}) {
        SCOPED_TRACE(name);
        themes->setMode(mode);
        themes->finishAnimation();
        drawFrame(m_window);
        const QImage picture = m_window->grabWindow();
        const qreal ratio = picture.devicePixelRatio();
        for (int i = 0; i < variants.size(); ++i) {
            SCOPED_TRACE(variants.at(i).toStdString());
            QQuickItem* row = shown(m_window, qPrintable(QStringLiteral("blockRow_%1").arg(i)));
            ASSERT_NE(row, nullptr);
            QQuickItem* frame = test::findItem(row, QStringLiteral("calloutFrame"));
            QQuickItem* sign = test::findItem(row, QStringLiteral("calloutEmoji"));
            ASSERT_NE(frame, nullptr);
            ASSERT_NE(sign, nullptr);
            // The fill, just inside the frame's border below the sign.
            const QPointF inside = frame->mapToScene(QPointF(6, frame->height() - 6));
            const QColor fill = picture.pixelColor((inside * ratio).toPoint());
            const QRect box = sign->mapRectToScene(QRectF(0, 0, sign->width(), sign->height())).toRect();
            double best = 1;
            for (int y = box.top(); y <= box.bottom(); ++y) {
                for (int x = box.left(); x <= box.right(); ++x) {
                    best = std::max(best, contrastRatio(picture.pixelColor(QPoint(x, y) * ratio), fill));
                }
            }
            EXPECT_GE(best, 2.0);
        }
    }
    themes->setMode(UiTheme::Light);
    themes->finishAnimation();
}

// A gallery card typed as a user does: the title, Tab, the description,
// Enter, then back. Tab moves to the description (it went nowhere, so the
// description ran on into the title), and the stored note has each in its
// own field.
TEST_F(KnowledgeEditorWindow, TabMovesFromAGalleryCardsTitleToItsDescription)
{
    openEditor(1000, QStringLiteral(R"({"version":1,"blocks":[{"type":"gallery","id":"g","items":[]}]})"));
    QQuickItem* add = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (add = shown(m_window, "addCardButton")) != nullptr; }, 5000));
    clickCentre(m_window, add);
    QQuickItem* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = shown(m_window, "galleryCardDialog")) != nullptr; }, 5000));
    QQuickItem* title = test::findItem(dialog, QStringLiteral("cardTitleInput"));
    QQuickItem* description = test::findItem(dialog, QStringLiteral("cardDescriptionInput"));
    ASSERT_TRUE(title && description);
    ASSERT_TRUE(QTest::qWaitFor([&] { return title->hasActiveFocus(); }, 5000));

    const auto type = [&](const char* text) {
        for (const char* c = text; *c != '\0'; ++c) {
            QTest::keyClick(m_window, *c);
        }
    };
    type("Idea");
    QTest::keyClick(m_window, Qt::Key_Tab);
    EXPECT_TRUE(description->hasActiveFocus());
    type("Later");
    QTest::keyClick(m_window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(title->hasActiveFocus()) << "Shift+Tab goes back to the title";
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(m_window, "galleryCardDialog") == nullptr; }, 5000));

    clickCentre(m_window, shown(m_window, "editorBackButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_root->router()->depth() == 1; }, 5000));
    QString stored;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto reading = m_locator->ref<KnowledgeRepository>().getItems();
        const auto read = QCoro::waitFor(reading);
        if (read.isSuccess()) {
            for (const KnowledgeItem& k : read.value()) {
                if (k.id == kNote) {
                    stored = k.content;
                }
            }
        }
        return stored.contains(QStringLiteral("Idea"));
    }, 5000)) << qPrintable(stored);
    EXPECT_TRUE(stored.contains(QStringLiteral(R"("title":"Idea","description":"Later")"))) << qPrintable(stored);
}

// A to-do ticked with a tap, in each theme: its check mark stands out from
// the box's fill (it was white on the dark themes' white fill).
TEST_F(KnowledgeEditorWindow, ATickedToDoShowsItsCheckMarkInEachTheme)
{
    openEditor(1000, QStringLiteral(R"({"version":1,"blocks":[)"
                                    R"({"type":"text","id":"a","text":"Купить","blockType":"checkbox","checked":false}]})"));
    UiTheme* themes = theme();
    ASSERT_NE(themes, nullptr);
    QQuickItem* box = shown(m_window, "checkboxMarker");
    ASSERT_NE(box, nullptr);
    clickCentre(m_window, box);
    auto* blocks = shown(m_window, "blockEditor")->property("controller").value<KnowledgeBlockEditorController*>();
    ASSERT_NE(blocks, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return blocks->currentContent().contains(QStringLiteral(R"("checked":true)")); },
                                5000))
        << qPrintable(blocks->currentContent());
    for (const auto& [mode, name] : {std::pair{UiTheme::Light, "light"}, std::pair{UiTheme::Dark, "dark"},
                                     std::pair{UiTheme::AmoledBlack, "black"}}) {
        SCOPED_TRACE(name);
        themes->setMode(mode);
        themes->finishAnimation();
        drawFrame(m_window);
        QQuickItem* check = shown(m_window, "checkboxCheck");
        ASSERT_NE(check, nullptr) << "a ticked box shows its mark";
        EXPECT_GE(contrastRatio(check->property("color").value<QColor>(), box->property("color").value<QColor>()), 3.0);
    }
    themes->setMode(UiTheme::Light);
    themes->finishAnimation();
}


// A row dragged onto the right edge of another, by the window's right side:
// the drag card ("Перемещение блока...") stays whole inside the editor
// instead of running past the window, and the drop still lands on the edge
// under the pointer, making columns.
TEST_F(KnowledgeEditorWindow, TheDragCardStaysInsideTheEditorByItsRightEdge)
{
    openEditor(1000, QStringLiteral(R"({"version":1,"blocks":[)"
                                    R"({"type":"text","id":"a","text":"A"},{"type":"text","id":"b","text":"B"}]})"));
    QQuickItem* editor = shown(m_window, "blockEditor");
    auto* controller = editor->property("controller").value<KnowledgeBlockEditorController*>();
    ASSERT_NE(controller, nullptr);
    QQuickItem* moved = shown(m_window, "blockRow_1");
    ASSERT_NE(moved, nullptr);
    QQuickItem* handle = test::findItem(moved, QStringLiteral("dragHandle"));
    ASSERT_NE(handle, nullptr);
    const QPoint from = handle->mapToScene(QPointF(handle->width() / 2, handle->height() - 6)).toPoint();
    QQuickItem* edge = test::findItem(shown(m_window, "blockRow_0"), QStringLiteral("edgeRight_0"));
    ASSERT_NE(edge, nullptr);

    QTest::mouseMove(m_window, from);
    QTest::mousePress(m_window, Qt::LeftButton, {}, from);
    QQuickItem* card = test::findItem(editor, QStringLiteral("dragCard"));
    ASSERT_NE(card, nullptr);
    const QPoint steps = QPoint(0, -40);
    for (int i = 1; i <= 8; ++i) {
        QTest::mouseMove(m_window, from + steps * i / 8);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->isVisible() && edge->isVisible(); }, 5000));
    const QPoint target = edge->mapToScene(QPointF(edge->width() / 2, edge->height() / 2)).toPoint();
    const QPoint start = from + steps;
    for (int i = 1; i <= 12; ++i) {
        QTest::mouseMove(m_window, start + (target - start) * i / 12);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return edge->property("containsDrag").toBool(); }, 5000));
    drawFrame(m_window);

    const QRectF editorRect = editor->mapRectToScene(QRectF(0, 0, editor->width(), editor->height()));
    const QRectF cardRect = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    EXPECT_GT(target.x() + card->width(), editorRect.right()) << "the pointer is near enough the edge to matter";
    EXPECT_GE(cardRect.left(), editorRect.left());
    EXPECT_LE(cardRect.right(), editorRect.right());
    EXPECT_LE(cardRect.right(), m_window->width());

    QTest::mouseRelease(m_window, Qt::LeftButton, {}, target);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card->isVisible(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->currentContent().contains(QStringLiteral("column")); }, 5000))
        << qPrintable(controller->currentContent());
}

// A press in a paragraph's text is text editing, however the pointer
// wobbles while held or drags over a few words: no row is selected, and the
// next Backspace takes one character or the words, never the rows (a 3-4 px
// wobble had drawn the marquee, and Backspace then deleted the whole row).
TEST_F(KnowledgeEditorWindow, APressInAParagraphsTextNeverSelectsRows)
{
    const QString note = QStringLiteral(R"({"version":1,"blocks":[)"
                                        R"({"type":"text","id":"a","text":"Купить хлеб и молоко"},)"
                                        R"({"type":"text","id":"b","text":"Позвонить"}]})");
    struct Case {
        const char* what;
        QPoint moved;
    };
    const Case cases[] = {
        {"a 4 px wobble", {4, 3}},
        {"a 3 px wobble", {-3, 1}},
        {"a drag over a few words", {90, 0}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        ASSERT_NO_FATAL_FAILURE(openEditor(1400, note, kNote + QString::fromLatin1(tc.what)));
        KnowledgeBlockEditorController* controller = editorController();
        ASSERT_NE(controller, nullptr);
        QQuickItem* field = rowField(0);
        ASSERT_NE(field, nullptr);
        const QString before = field->property("text").toString();
        const QPoint from = field->mapToScene(QPointF(40, field->height() / 2)).toPoint();
        dragMouse(from, from + tc.moved, 4);
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 5000));
        EXPECT_FALSE(controller->hasSelection());
        const int selected = field->property("selectedText").toString().size();

        QTest::keyClick(m_window, Qt::Key_Backspace);
        ASSERT_EQ(controller->state().document().blocks.size(), 2U) << qPrintable(controller->currentContent());
        const QString after = field->property("text").toString();
        EXPECT_EQ(after.size(), before.size() - std::max(1, selected)) << qPrintable(after);
        ASSERT_NE(rowField(1), nullptr);
        EXPECT_EQ(rowField(1)->property("text").toString(), QStringLiteral("Позвонить"));
        ASSERT_NO_FATAL_FAILURE(startAfresh());
    }
}

// A drag that starts off the text, in the editor area's margin beside the
// note or below its last block, draws the marquee over the rows it crosses;
// Escape clears it.
TEST_F(KnowledgeEditorWindow, ADragFromOffTheTextSelectsRows)
{
    ASSERT_NO_FATAL_FAILURE(openEditor(1400, QStringLiteral(R"({"version":1,"blocks":[)"
                                                             R"({"type":"text","id":"a","text":"Один"},)"
                                                             R"({"type":"text","id":"b","text":"Два"},)"
                                                             R"({"type":"text","id":"c","text":"Три"}]})")));
    KnowledgeBlockEditorController* controller = editorController();
    ASSERT_NE(controller, nullptr);
    QQuickItem* editor = shown(m_window, "blockEditor");
    const auto middle = [&](int index) {
        QQuickItem* field = rowField(index);
        return field->mapToScene(QPointF(field->width() / 2, field->height() / 2)).toPoint();
    };
    const int left = editor->mapToScene(QPointF(0, 0)).toPoint().x();
    const int below = editor->mapToScene(QPointF(0, editor->height() - 40)).toPoint().y();
    struct Case {
        const char* what;
        QPoint from;
        QPoint to;
        std::set<int> selected;
    };
    const Case cases[] = {
        {"from the margin beside the note", QPoint(left - 30, middle(0).y()), QPoint(left + 200, middle(1).y()), {0, 1}},
        {"from below the last block", QPoint(middle(0).x(), below), middle(1), {1, 2}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        ASSERT_GT(left, 60) << "the editor has a margin at this width";
        dragMouse(tc.from, tc.to, 12);
        EXPECT_EQ(controller->state().selection().selected(), tc.selected);
        QTest::keyClick(m_window, Qt::Key_Escape);
        EXPECT_FALSE(controller->hasSelection());
        EXPECT_NE(shown(m_window, "blockEditor"), nullptr) << "Escape cleared the rows and kept the page";
    }
}

// A click on the editor area that no block takes puts the caret into the
// first text block of a new note: what is typed next lands there.
TEST_F(KnowledgeEditorWindow, AClickOffTheBlocksTypesIntoTheFirstTextBlock)
{
    struct Case {
        const char* what;
        int width;
        bool beside;
    };
    const Case cases[] = {
        {"200 px below the block, wide", 1400, false},
        {"in the margin beside the note, wide", 1400, true},
        {"200 px below the block, narrow", 480, false},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        ASSERT_NO_FATAL_FAILURE(openNewNote(tc.width));
        QQuickItem* field = rowField(0);
        ASSERT_NE(field, nullptr);
        EXPECT_FALSE(field->hasActiveFocus());
        const QPointF bottom = field->mapToScene(QPointF(field->width() / 2, field->height()));
        const QPointF at = tc.beside
            ? QPointF(shown(m_window, "blockEditor")->mapToScene(QPointF(-30, 0)).x(), bottom.y() + 40)
            : bottom + QPointF(0, 200);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, at.toPoint());
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 5000));
        for (const char c : std::string("Hi there")) {
            QTest::keyClick(m_window, c);
        }
        EXPECT_EQ(field->property("text").toString(), QStringLiteral("Hi there"));
        ASSERT_NO_FATAL_FAILURE(startAfresh());
    }
}

// A stored note of `count` text blocks, "Line 0" to "Line <count - 1>".
QString linesNote(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        lines << QStringLiteral(R"({"type":"text","id":"p%1","text":"Line %1"})").arg(i);
    }
    return QStringLiteral(R"({"version":1,"blocks":[%1]})").arg(lines.join(","));
}

// The plain wheel over `area` is the note's; Shift with the wheel scrolls
// it sideways to its far end while the note stays where it was, the near
// edge's cue coming in and the far edge's going.
void expectShiftWheelScrollsSideways(QQuickWindow* window, QQuickItem* list, QQuickItem* area,
                                     const std::function<bool(const char*)>& cue, const char* nearFade,
                                     const char* farFade)
{
    const double noteAt = list->property("contentY").toDouble();
    const QPointF at = area->mapToScene(QPointF(area->width() / 2, area->height() / 2));
    const auto wheel = [&](Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window, &event);
    };
    wheel(Qt::NoModifier);
    EXPECT_EQ(area->property("contentX").toDouble(), 0.0) << "the plain wheel is the note's";
    wheel(Qt::ShiftModifier);
    EXPECT_GT(area->property("contentX").toDouble(), 0.0);
    EXPECT_EQ(list->property("contentY").toDouble(), noteAt);
    EXPECT_TRUE(cue(nearFade));
    for (int i = 0; i < 40; ++i) {
        wheel(Qt::ShiftModifier);
    }
    EXPECT_DOUBLE_EQ(area->property("contentX").toDouble(),
                     area->property("contentWidth").toDouble() - area->width());
    EXPECT_FALSE(cue(farFade)) << "nothing more past the far edge";
}

// A table wider than the note shows that it goes on (its far edge fades,
// a bar under it shows the part in view) and Shift with the wheel scrolls it
// sideways, the note staying where it was; a table that fits shows neither,
// and the plain wheel leaves a table alone.
TEST_F(KnowledgeEditorWindow, AWideTableShowsThatItScrollsAndShiftWheelScrollsIt)
{
    const auto table = [](const char* id, int columns) {
        QStringList cells;
        for (int i = 0; i < columns; ++i) {
            cells << QStringLiteral("\"c%1\"").arg(i);
        }
        return QStringLiteral(R"({"type":"table","id":"%1","cells":[[%2],[%2]]})").arg(id, cells.join(","));
    };
    const QString note = QStringLiteral(R"({"version":1,"blocks":[%1,%2]})").arg(table("wide", 9), table("fits", 2));
    for (const int width : {1400, 480}) {
        SCOPED_TRACE(width);
        ASSERT_NO_FATAL_FAILURE(openEditor(width, note, kNote + QString::number(width)));
        QQuickItem* wide = test::findItem(shown(m_window, "blockRow_0"), QStringLiteral("tableArea"));
        QQuickItem* fits = test::findItem(shown(m_window, "blockRow_1"), QStringLiteral("tableArea"));
        ASSERT_NE(wide, nullptr);
        ASSERT_NE(fits, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return wide->property("contentWidth").toDouble() > wide->width(); }, 5000));
        drawFrame(m_window);
        const auto cue = [&](QQuickItem* area, const char* name) {
            QQuickItem* item = test::findItem(area->parentItem(), QString::fromLatin1(name));
            return item != nullptr && item->isVisible();
        };
        EXPECT_TRUE(cue(wide, "tableFadeRight"));
        EXPECT_FALSE(cue(wide, "tableFadeLeft"));
        EXPECT_TRUE(cue(wide, "tableScrollThumb"));
        for (const char* name : {"tableFadeRight", "tableFadeLeft", "tableScrollThumb"}) {
            EXPECT_FALSE(cue(fits, name)) << name;
        }

        QQuickItem* list = shown(m_window, "editorFlick");
        ASSERT_NE(list, nullptr);
        expectShiftWheelScrollsSideways(m_window, list, wide, [&](const char* name) { return cue(wide, name); },
                                        "tableFadeLeft", "tableFadeRight");
        ASSERT_NO_FATAL_FAILURE(startAfresh());
    }
}

// A board whose columns are wider than the note shows that it goes on, as a
// wide table does (its far edge fades, a bar under it shows the part in
// view), and Shift with the wheel scrolls it sideways, the note staying
// where it was; the same board in a wide window fits and shows neither.
TEST_F(KnowledgeEditorWindow, AWideBoardShowsThatItScrollsAndShiftWheelScrollsIt)
{
    const QString note = QStringLiteral(R"({"version":1,"blocks":[{"type":"kanban","id":"k","title":"Board","columns":[)"
                                        R"({"id":"c1","title":"Todo","cards":[{"id":"a","title":"One"}]},)"
                                        R"({"id":"c2","title":"Doing","cards":[]},)"
                                        R"({"id":"c3","title":"Done","cards":[]}]},)"
                                        R"({"type":"text","id":"p","text":"After"}]})");
    for (const auto& [width, scrolls] : {std::pair{480, true}, {1400, false}}) {
        SCOPED_TRACE(width);
        ASSERT_NO_FATAL_FAILURE(openEditor(width, note, kNote + QString::number(width)));
        QQuickItem* board = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (board = test::findItem(shown(m_window, "blockRow_0"), QStringLiteral("kanbanBoard"))); },
            5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return board->property("contentWidth").toDouble() > 600; }, 5000));
        drawFrame(m_window);
        const auto cue = [&](const char* name) {
            QQuickItem* item = test::findItem(board->parentItem(), QString::fromLatin1(name));
            return item != nullptr && item->isVisible();
        };
        ASSERT_EQ(board->property("contentWidth").toDouble() > board->width(), scrolls);
        EXPECT_EQ(cue("kanbanFadeRight"), scrolls);
        EXPECT_FALSE(cue("kanbanFadeLeft"));
        EXPECT_EQ(cue("kanbanScrollThumb"), scrolls);
        if (!scrolls) {
            ASSERT_NO_FATAL_FAILURE(startAfresh());
            continue;
        }

        QQuickItem* list = shown(m_window, "editorFlick");
        ASSERT_NE(list, nullptr);
        expectShiftWheelScrollsSideways(m_window, list, board, cue, "kanbanFadeLeft", "kanbanFadeRight");
        ASSERT_NO_FATAL_FAILURE(startAfresh());
    }
}

// A kanban board inserted at the end of a long note comes to rest wholly in
// view, however much it grows as it measures its columns (it had come to
// rest cut by the view's bottom edge).
TEST_F(KnowledgeEditorWindow, ANewKanbanBoardComesToRestWhollyInView)
{
    const QString note = linesNote(24);
    for (const int width : {1400, 480}) {
        SCOPED_TRACE(width);
        ASSERT_NO_FATAL_FAILURE(openEditor(width, note, kNote + QString::number(width)));
        KnowledgeBlockEditorController* controller = editorController();
        ASSERT_NE(controller, nullptr);
        QQuickItem* list = shown(m_window, "editorFlick");
        ASSERT_NE(list, nullptr);
        QMetaObject::invokeMethod(shown(m_window, "blockEditor"), "shownRowAt", Q_ARG(QVariant, 23));
        QQuickItem* last = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (last = rowField(23)) != nullptr; }, 5000));
        QMetaObject::invokeMethod(shown(m_window, "blockRow_23"), "focusText", Q_ARG(QVariant, -1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return last->hasActiveFocus(); }, 5000));

        controller->insertBlockAtEnd(static_cast<int>(InsertBlockType::kanban));
        QQuickItem* board = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (board = shown(m_window, "blockRow_24")) != nullptr; }, 5000));
        ASSERT_EQ(board->property("kind").toString(), QStringLiteral("kanban"));
        const auto inView = [&] {
            const double top = list->property("contentY").toDouble();
            const double bottom = top + list->height() - list->property("bottomMargin").toDouble();
            return board->y() >= top - 0.5 && board->y() + board->height() <= bottom + 0.5;
        };
        // At rest: in view, and still there a frame later.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const double before = list->property("contentY").toDouble();
            const double height = board->height();
            drawFrame(m_window);
            return inView() && list->property("contentY").toDouble() == before && board->height() == height;
        }, 8000)) << "board " << board->y() << "+" << board->height() << " view " << list->property("contentY").toDouble()
                  << "+" << list->height();
        ASSERT_NO_FATAL_FAILURE(startAfresh());
    }
}

// A tap on a block's own button is that block's: the table's add-column
// strip adds a column and the focus does not jump to the first text block.
TEST_F(KnowledgeEditorWindow, ATapOnABlocksButtonLeavesTheFirstBlockAlone)
{
    openEditor(1400, QStringLiteral(R"({"version":1,"blocks":[{"type":"text","id":"a","text":"First"},)"
                                    R"({"type":"table","id":"t","cells":[["",""],["",""]]}]})"));
    KnowledgeBlockEditorController* controller = editorController();
    ASSERT_NE(controller, nullptr);
    QQuickItem* strip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (strip = shown(m_window, "addColumnStrip")) != nullptr; }, 5000));
    drawFrame(m_window);
    clickCentre(m_window, strip);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->currentContent().contains(QStringLiteral(R"(["","",""])")); },
                                5000))
        << qPrintable(controller->currentContent());
    drawFrame(m_window);
    EXPECT_FALSE(rowField(0)->hasActiveFocus());
}

// Lines typed under a board just inserted keep the caret in view: the board
// is brought into sight, then the view follows the typing. It had held the
// board in view while the caret went down past the view's bottom, until the
// row typed in was scrolled away with the focus and later keys were lost.
TEST_F(KnowledgeEditorWindow, TypingUnderANewBoardKeepsTheCaretInView)
{
    const QString note = linesNote(10);
    for (const int width : {1400, 480}) {
        SCOPED_TRACE(width);
        ASSERT_NO_FATAL_FAILURE(openEditor(width, note, kNote + QString::number(width)));
        KnowledgeBlockEditorController* controller = editorController();
        QQuickItem* list = shown(m_window, "editorFlick");
        ASSERT_TRUE(controller && list);
        QMetaObject::invokeMethod(shown(m_window, "blockRow_9"), "focusText", Q_ARG(QVariant, -1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return rowField(9) && rowField(9)->hasActiveFocus(); }, 5000));
        controller->insertBlockAtEnd(static_cast<int>(InsertBlockType::kanban));
        QQuickItem* after = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (after = rowField(11)) != nullptr && after->hasActiveFocus(); },
                                    5000));

        const auto caretInView = [&] {
            QQuickItem* field = m_window->activeFocusItem();
            if (field == nullptr || field->objectName() != QLatin1String("blockField")) {
                return false;
            }
            const QRectF caret = field->property("cursorRectangle").toRectF();
            const QRectF inList = field->mapRectToItem(list, caret);
            const double bottom = list->height() - list->property("bottomMargin").toDouble();
            return inList.top() >= -0.5 && inList.bottom() <= bottom + 0.5;
        };
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(m_window, 'r');
            QTest::keyClick(m_window, Qt::Key_Return);
            drawFrame(m_window);
        }
        QTest::keyClick(m_window, 'r');
        // At rest with the caret in view, and still so a frame later.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const double before = list->property("contentY").toDouble();
            drawFrame(m_window);
            return caretInView() && list->property("contentY").toDouble() == before;
        }, 8000)) << "view at " << list->property("contentY").toDouble() << " of "
                  << list->property("contentHeight").toDouble() << ", focus in "
                  << qPrintable(m_window->activeFocusItem() ? m_window->activeFocusItem()->objectName() : QString());
        // Nothing typed went elsewhere: every line holds its "r".
        EXPECT_EQ(controller->currentContent().count(QStringLiteral(R"("text":"r")")), 31)
            << qPrintable(controller->currentContent());
        ASSERT_NO_FATAL_FAILURE(startAfresh());
    }
}

// A tap on the narrow editor's floating toolbar acts on the block being
// typed in: the focus stays there instead of going to the first block.
TEST_F(KnowledgeEditorWindow, TheNarrowToolbarActsOnTheBlockTypedIn)
{
    openEditor(480, QStringLiteral(R"({"version":1,"blocks":[{"type":"text","id":"a","text":"First"},)"
                                   R"({"type":"text","id":"b","text":"Second"}]})"));
    QMetaObject::invokeMethod(shown(m_window, "blockRow_1"), "focusText", Q_ARG(QVariant, -1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowField(1)->hasActiveFocus(); }, 5000));
    QQuickItem* heading = shown(m_window, "editorToolbarButton0");
    ASSERT_NE(heading, nullptr);
    drawFrame(m_window);
    clickCentre(m_window, heading);
    drawFrame(m_window);
    EXPECT_FALSE(rowField(0)->hasActiveFocus());
    EXPECT_TRUE(rowField(1)->hasActiveFocus());
}

// The wheel turned beside the note's column, over the page's margins left
// and right of it, scrolls the note as it does over the column (it did
// nothing there).
TEST_F(KnowledgeEditorWindow, TheWheelOverThePagesMarginsScrollsTheNote)
{
    ASSERT_NO_FATAL_FAILURE(openEditor(1400, linesNote(60)));
    QQuickItem* editor = shown(m_window, "blockEditor");
    QQuickItem* list = shown(m_window, "editorFlick");
    QQuickItem* area = shown(m_window, "editorArea");
    ASSERT_TRUE(editor && list && area);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("contentHeight").toDouble() > 2 * list->height(); }, 5000));
    const double y = area->mapToScene(QPointF(0, area->height() / 2)).y();
    for (const int x : {200, 1250}) {
        SCOPED_TRACE(x);
        const QPointF at(x, y);
        ASSERT_FALSE(editor->contains(editor->mapFromScene(at))) << "the case needs a point beside the column";
        const double before = list->property("contentY").toDouble();
        QWheelEvent event(at, m_window->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(m_window, &event);
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("contentY").toDouble() > before + 1; }, 3000));
    }
    // Turned back, it goes back to the note's top and no further.
    for (int i = 0; i < 40; ++i) {
        const QPointF at(200, y);
        QWheelEvent event(at, m_window->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(m_window, &event);
    }
    EXPECT_DOUBLE_EQ(list->property("contentY").toDouble(), list->property("originY").toDouble());
}

// A new note's title field holds its stand-in title "Без названия" all
// selected when the field is clicked, so that what is typed replaces it
// (it had gone after it); an existing note's title is kept and typed after.
TEST_F(KnowledgeEditorWindow, TypingANewNotesTitleReplacesItsStandIn)
{
    struct Case {
        bool newNote;
        QString typed;
        QString title;
    };
    const Case cases[] = {
        {true, QStringLiteral("Plan"), QStringLiteral("Plan")},
        {false, QStringLiteral(" now"), QStringLiteral("Notes now")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newNote);
        if (c.newNote) {
            ASSERT_NO_FATAL_FAILURE(openNewNote(1400));
        } else {
            ASSERT_NO_FATAL_FAILURE(openEditor(1400));
        }
        QQuickItem* pageItem = shown(m_window, "knowledgeEditorPage");
        ASSERT_NE(pageItem, nullptr);
        QObject* page = pageItem->property("controller").value<QObject*>();
        ASSERT_NE(page, nullptr);
        if (!c.newNote) {
            page->setProperty("title", QStringLiteral("Notes"));
        }
        clickCentre(m_window, shown(m_window, "editorDetailsButton"));
        QQuickItem* field = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (field = shown(m_window, "detailsTitleField")) != nullptr; }, 3000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(m_window, "knowledgeDetailsDialog")->opacity() == 1.0; }, 3000));
        drawFrame(m_window);
        // Pressed at the end of its text, as a user clicks after a word.
        const QPointF end = field->mapToScene(QPointF(field->property("contentWidth").toDouble() - 1,
                                                      field->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, end.toPoint());
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 3000));
        for (const QChar ch : c.typed) {
            QTest::keyClick(m_window, ch.toLatin1());
        }
        EXPECT_EQ(field->property("text").toString(), c.title) << qPrintable(field->property("text").toString());
        EXPECT_EQ(page->property("title").toString(), c.title) << qPrintable(page->property("title").toString());
        ASSERT_NO_FATAL_FAILURE(startAfresh());
    }
}

} // namespace
} // namespace orvane
