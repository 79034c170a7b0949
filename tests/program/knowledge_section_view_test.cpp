// The knowledge section inside the shell, offscreen, fed from a list held
// here as the holder would keep it: a node tapped and long-pressed, a grid
// card dragged onto another, a favourite swiped away, the window narrowed
// across 600 px and to a phone's width with the graph kept in the middle, a
// grid cell made by a scroll, and pictures of the graph, the grid, the
// list, the favourites and the empty graph in light and dark
// (<build>/program-shots/knowledge-*.png).
#include "support/eventually.h"
#include "app/shell/app_context.h"
#include "app/shell/main_page_controller.h"
#include "core/widgets/overlay_host.h"
#include "features/knowledge_base/presentation/graph/knowledge_graph_canvas.h"
#include "features/knowledge_base/presentation/pages/knowledge_base_page_state.h"
#include "shell_view_support.h"
#include "support/test_paths.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>

namespace orvane {
namespace {

// Shared by countWarnings and the fixture. A Qt message handler is a plain function with no object
// to capture, so the count lives at file scope. SetUp zeroes it and TearDown expects it to be
// still zero, so a single QML warning anywhere in a test fails that test.
int g_warnings = 0;

// Counts warnings, criticals and fatals and prints them to stderr. Debug and info messages are
// dropped, and the previous handler is not called, so they appear nowhere while a test runs.
void countWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        ++g_warnings;
        std::fprintf(stderr, "warning: %s\n", qPrintable(message));
    }
}

// Two adjacent raw literals that join into one JSON document, with the break inside the text
// value. The text is long enough to wrap onto a second line in the cards.
const char kDocument[] = R"({"version":1,"blocks":[{"type":"text","id":"a","text":"Короткая заметка о том, что )"
                         R"(важно не забыть на этой неделе, и ещё немного текста для второй строки"}]})";

// Builds the same items for a given index whatever n is, so a longer list extends a shorter one:
// someItems(9).mid(5) gives ids 6 to 9, which continue someItems(5). Ids start at 1, so index 2 is
// id "3"; the tests move between node index and id this way.
QList<KnowledgeItem> someItems(int n)
{
    const char* titles[] = {"Идеи для отпуска", "Рецепт борща", "Конспект: алгоритмы", "Книги 2026", "План проекта",
                            "Заметки встречи", "Список покупок", "Цитаты"};
    QList<KnowledgeItem> list;
    for (int i = 0; i < n; ++i) {
        KnowledgeItem k;
        k.id = QString::number(i + 1);
        // Only eight titles exist, so the index check also keeps the array access in range. Index
        // 8 becomes "Запись 9".
        k.title = i < 8 ? QString::fromUtf8(titles[i]) : QStringLiteral("Запись %1").arg(i + 1);
        // Every third item has no content at all: ids 3, 6, 9 and so on.
        k.content = i % 3 == 2 ? QString() : QString::fromUtf8(kDocument);
        // Ids 2 and 5 are the only favourites at any list size from five up. The swipe test
        // depends on this for its two rows and its count of 2.
        k.isFavorite = i == 1 || i == 4;
        // Odd indexes stay untagged. Even ones alternate: 0 and 4 get "work", 2 and 6 get "home".
        if (i % 2 == 0) {
            k.tagIds = {i % 4 == 0 ? QStringLiteral("work") : QStringLiteral("home")};
        }
        k.iconName = i % 3 == 0 ? std::optional<QString>(QStringLiteral("lightbulb")) : std::nullopt;
        list.append(k);
    }
    return list;
}

// Flattens a list to its ids, such as "2,3,4,1,5", so a test can compare a whole order in one
// string.
QString order(const QList<KnowledgeItem>& items)
{
    QStringList ids;
    for (const auto& k : items) {
        ids.append(k.id);
    }
    return ids.join(QLatin1Char(','));
}

class KnowledgeSectionView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The graphics API has to be chosen before the first QQuickWindow exists, and once is
        // enough for the process, hence the static initialiser. Software rendering lets the window
        // be drawn and grabbed without a GPU.
        static const bool software = [] {
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            return true;
        }();
        (void)software;
        g_warnings = 0;
        m_previous = qInstallMessageHandler(countWarnings);
        // Saving an image does not create missing directories, so the folder must exist before
        // shoot runs.
        QDir().mkpath(orvane::test::testPath(ORVANE_SHOTS_DIR));
        controller.setSettingsLoaded(true);
    }
    void TearDown() override
    {
        // The view goes first, while the counting handler is still installed, so warnings raised
        // during its destruction count too. It also has to go before the fixture's members do:
        // m_context is declared after view and would otherwise be destroyed while the view still
        // used it.
        view.reset();
        qInstallMessageHandler(m_previous);
        EXPECT_EQ(g_warnings, 0);
    }

    // The shell on the knowledge section, its state fed from `held`.
    void show(int width, int themeMode = 0)
    {
        view = test::showShell(controller, width, 720, themeMode,
                               [this](QQmlEngine& engine) { AppContext::install(engine, m_context); });
        // Needs the view to exist, as the host is looked up by window. overlays() and the closeAll
        // calls reach the dialogs through this host.
        m_context.setWindowHosts(OverlayHost::forWindow(view.get()), nullptr);
        controller.navigateTo(1);
        // The state object belongs to the QML tree of this view, so the pointer is fetched again
        // on each show and is stale after view.reset() until then.
        state = view->rootObject()->findChild<KnowledgeBasePageState*>();
        ASSERT_NE(state, nullptr);
        KnowledgeBasePageState::Sources sources;
        // Reads `held` at the time of the call. A test can therefore change the list later and
        // make the page see it with state->refresh().
        sources.items = [this] { return held; };
        sources.tags = [] {
            return QList<Tag>{{.id = "work", .name = "Работа", .color = 0xFF4CAF50},
                              {.id = "home", .name = "Дом", .color = 0xFFFF9800}};
        };
        // As the holder stores an update and a reorder, then emits.
        sources.update = [this](const KnowledgeItem& item) {
            // Recorded before it is applied, so a test sees what the page sent even if no held
            // item has that id.
            updates.append(item);
            for (auto& k : held) {
                if (k.id == item.id) {
                    k = item;
                }
            }
            // The page does not see the stored change until it reads `held` again; the same holds
            // for the reorder below.
            state->refresh();
        };
        sources.reorder = [this](const QList<KnowledgeItem>& items) {
            // One entry per call, so the length of `reorders` tells how many times the page asked
            // for a reorder.
            reorders.append(order(items));
            held = items;
            state->refresh();
        };
        // Only the location is noted and no page is opened, so the section stays on screen after a
        // tap and the test can carry on with it.
        sources.push = [this](const QString& location, const QVariant&) { pushes.append(location); };
        state->setSources(sources);
    }

    QQuickItem* find(const QString& name) const { return test::findItem(view->rootObject(), name); }

    KnowledgeGraphCanvas* canvas() const
    {
        return view->rootObject()->findChild<KnowledgeGraphCanvas*>(QStringLiteral("knowledgeGraphCanvas"));
    }

    // Turns a node's model position into a window pixel: the canvas transform gives item
    // coordinates, mapToScene gives window ones. The index must be below the node count. The
    // result holds only for the moment of the call, since a running graph moves its nodes, so the
    // tests wait for isSettled() before pressing.
    QPoint nodeInWindow(int node) const
    {
        const GraphNode& n = canvas()->model().nodes()[static_cast<std::size_t>(node)];
        return canvas()->mapToScene(canvas()->transform().toView({n.x, n.y})).toPoint();
    }

    void tap(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // Holds a grid card until it lifts, then carries it over another card;
    // the caller releases it.
    void carry(QQuickItem* card, QQuickItem* onto)
    {
        auto* grid = find(QStringLiteral("knowledgeDesktopGrid"));
        ASSERT_NE(grid, nullptr);
        // Both centres are taken before the press, so the path does not depend on how cells shift
        // during the drag.
        const QPoint from = card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint();
        const QPoint to = onto->mapToScene(QPointF(onto->width() / 2, onto->height() / 2)).toPoint();
        QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
        // The id is set once the hold has been recognised. Waiting for it keeps the moves below
        // from starting while the press is still an undecided hold.
        ASSERT_EVENTUALLY(!grid->property("draggedId").toString().isEmpty());
        for (int i = 1; i <= 10; ++i) {
            // Multiplying before dividing makes the tenth step land exactly on the target. For a
            // distance of 300 px the pointer goes 30, 60, and so on up to 300.
            QTest::mouseMove(view.get(), from + (to - from) * i / 10);
        }
    }

    QPoint centreOf(QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    int overlays() const { return m_context.overlayHost()->entries()->rowCount(); }

    // Every dialog and sheet has finished coming in.
    bool overlaysSettled() const
    {
        // With no entries this returns true at once, so callers also look for the dialog, sheet or
        // row they are waiting for.
        QQuickItem* layer = find(QStringLiteral("overlays"));
        for (QQuickItem* slot : layer->childItems()) {
            if (slot->objectName() == QLatin1String("overlayEntry") && slot->property("progress").toDouble() < 1.0) {
                return false;
            }
        }
        return true;
    }

    // The section switch and the first grid cells have grown in.
    bool entered(const QString& lastCell = {}) const
    {
        // Compared exactly, because the scale reaches 1.0 only when the switch has finished
        // growing.
        if (find(QStringLiteral("sectionSwitcher"))->scale() != 1.0) {
            return false;
        }
        if (lastCell.isEmpty()) {
            return true;
        }
        // A cell that has not been made yet counts as not entered, which lets callers poll this
        // from the start. With no cell named, as for the graph, the switch alone decides.
        QQuickItem* cell = find(lastCell);
        QQuickItem* content = cell ? test::findItem(cell, QStringLiteral("listItemContent")) : nullptr;
        return content && content->opacity() == 1.0;
    }

    // Saves the current window under a name such as knowledge-graph-1000-dark.png; mode 0 is light
    // and anything else dark. A failed save is reported but does not stop the remaining pictures.
    void shoot(const char* name, int themeMode)
    {
        const QString path = orvane::test::testPath(ORVANE_SHOTS_DIR "/knowledge-%1-%2.png")
                                 .arg(QLatin1String(name), QLatin1String(themeMode == 0 ? "light" : "dark"));
        EXPECT_TRUE(view->grabWindow().save(path)) << qPrintable(path);
    }

    MainPageController controller;
    std::unique_ptr<QQuickView> view;
    KnowledgeBasePageState* state = nullptr;
    // Five items unless a test replaces them. Replace them before show(), or call state->refresh()
    // afterwards.
    QList<KnowledgeItem> held = someItems(5);
    QList<KnowledgeItem> updates;
    QStringList reorders;
    QStringList pushes;
    AppContext m_context{AppContext::Parts{}};
    QtMessageHandler m_previous = nullptr;
};

TEST_F(KnowledgeSectionView, ANodeTapPushesTheEditorAndALongPressTogglesTheFavourite)
{
    show(1000);
    ASSERT_NE(canvas(), nullptr);
    ASSERT_EVENTUALLY_WITHIN(canvas()->isSettled(), kGraphRestMs);
    // Nodes keep the order of the list, so node 2 is the item with id "3".
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, nodeInWindow(2));
    EXPECT_EQ(pushes, QStringList{QStringLiteral("/knowledge/3")});

    // Node 0 is id "1", which starts out unstarred, so the toggle must send it as a favourite. The
    // release comes only after the canvas reports the hold; an earlier one would be a tap.
    QTest::mousePress(view.get(), Qt::LeftButton, {}, nodeInWindow(0));
    ASSERT_EVENTUALLY(canvas()->isHolding());
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, nodeInWindow(0));
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates[0].id, QStringLiteral("1"));
    EXPECT_TRUE(updates[0].isFavorite);
    EXPECT_EQ(pushes.size(), 1) << "a long press opens nothing";
    // The favourite flag changed: the graph runs again from where it was.
    EXPECT_FALSE(canvas()->isSettled());
    EXPECT_TRUE(canvas()->model().nodes()[0].isFavorite());
}

TEST_F(KnowledgeSectionView, AGraphOnAHiddenSectionDoesNotStep)
{
    show(1000);
    ASSERT_NE(canvas(), nullptr);
    // The graph is not given time to settle first, so it is the hiding itself that has to stop the
    // ticking.
    controller.navigateTo(0);
    EXPECT_FALSE(canvas()->isTicking());
    const int steps = canvas()->model().stepsSinceRebuild();
    const std::size_t nodesBefore = canvas()->model().nodes().size();
    held.append(someItems(9).mid(5));
    state->refresh();
    // Lets queued work run, so a step or rebuild that was merely postponed would show up in the
    // checks below.
    QCoreApplication::processEvents();
    // The new list waits for the section to show: no nodes are built or
    // stepped for a graph nobody sees.
    EXPECT_FALSE(canvas()->isTicking());
    // The canvas already holds the nine items while its model still has the old nodes.
    EXPECT_EQ(canvas()->itemsVariant().value<QList<KnowledgeItem>>().size(), 9);
    EXPECT_EQ(canvas()->model().nodes().size(), nodesBefore);
    // At most, not equal: the count may start over but must not grow while the section is hidden.
    EXPECT_LE(canvas()->model().stepsSinceRebuild(), steps);
    controller.navigateTo(1);
    // Checked without waiting: showing the section builds the nodes before navigateTo returns.
    EXPECT_EQ(canvas()->model().nodes().size(), 9u);
    EXPECT_TRUE(canvas()->isTicking());
    ASSERT_EVENTUALLY_WITHIN(canvas()->isSettled(), kGraphRestMs);
}

// Narrowed from a wide window to a phone's width, the graph stays in the
// middle of the canvas it is drawn on, every node inside it.
TEST_F(KnowledgeSectionView, NarrowingTheWindowKeepsTheGraphInTheMiddle)
{
    // 1200 rather than 1400: the picture run's virtual screen is 1280 wide.
    show(1200);
    ASSERT_NE(canvas(), nullptr);
    ASSERT_EVENTUALLY_WITHIN(canvas()->isSettled(), kGraphRestMs);
    for (const int width : {500, 1200, 360}) {
        view->resize(width, 720);
        // Waits for the layout to follow the resize. Going from 500 to 1200, the old canvas is at
        // most about 500 px wide and fails the lower bound of 600, so the loop cannot go on with
        // the previous layout.
        ASSERT_EVENTUALLY(canvas()->width() < width + 1 && canvas()->width() > width / 2);
        const QRectF shown = canvas()->mapRectToScene(QRectF(0, 0, canvas()->width(), canvas()->height()));
        QRectF nodes;
        for (int i = 0; i < static_cast<int>(canvas()->model().nodes().size()); ++i) {
            const QPointF at = nodeInWindow(i);
            // A null rectangle marks the first node. Each point is given a size of 1 by 1 because
            // Qt treats a rectangle without size as null and would lose it when uniting.
            nodes = nodes.isNull() ? QRectF(at, QSizeF(1, 1)) : nodes.united(QRectF(at, QSizeF(1, 1)));
            EXPECT_TRUE(shown.contains(at)) << "node " << i << " at " << at.x() << " of " << width << " px";
        }
        // The middle of the nodes' bounding box may be off by a quarter of the canvas width, 90 px
        // on a canvas of 360, since the layout is not symmetric.
        EXPECT_NEAR(nodes.center().x(), shown.center().x(), shown.width() / 4) << width;
    }
}

TEST_F(KnowledgeSectionView, DraggingAGridCardOntoAnotherSendsOneReorder)
{
    show(1000);
    state->setShowList(true);
    QQuickItem* first = nullptr;
    QQuickItem* fourth = nullptr;
    // The pointers are assigned inside the polled condition, so the cells found by the last poll
    // are the ones used.
    ASSERT_EVENTUALLY((first = find(QStringLiteral("gridCell_1"))) && (fourth = find(QStringLiteral("gridCell_4"))));
    auto* grid = find(QStringLiteral("knowledgeDesktopGrid"));
    ASSERT_NE(grid, nullptr);
    // An ASSERT inside carry leaves only carry; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(carry(first, fourth));
    EXPECT_EQ(grid->property("draggedId").toString(), QStringLiteral("1"));
    const QPoint to = centreOf(fourth);
    auto* border = test::findItem(fourth, QStringLiteral("hoverBorder"));
    ASSERT_NE(border, nullptr);
    // The border at full strength shows that the fourth card has been taken as the drop target
    // before the button is let go.
    ASSERT_EVENTUALLY(border->opacity() == 1.0);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, to);
    // Card 1 takes the fourth place and those between move up: 1,2,3,4,5 without 1 is 2,3,4,5, and
    // putting 1 at index 3 gives 2,3,4,1,5.
    EXPECT_EQ(reorders, QStringList{QStringLiteral("2,3,4,1,5")});
    EXPECT_TRUE(pushes.isEmpty()) << "a drag is not a tap";
    EXPECT_TRUE(grid->property("draggedId").toString().isEmpty());

    // Dropped back onto itself: nothing.
    QQuickItem* moved = nullptr;
    // Waits until card 1 rests where card 4 was, as a press aimed at a card still moving could
    // miss it.
    ASSERT_EVENTUALLY((moved = find(QStringLiteral("gridCell_1"))) && centreOf(moved) == to);
    const QPoint at = moved->mapToScene(QPointF(moved->width() / 2, moved->height() / 2)).toPoint();
    QTest::mousePress(view.get(), Qt::LeftButton, {}, at);
    ASSERT_EVENTUALLY(grid->property("draggedId").toString() == QStringLiteral("1"));
    // Ten pixels is a real movement but stays within the same card, so the drop target is the card
    // itself.
    QTest::mouseMove(view.get(), at + QPoint(10, 10));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, at + QPoint(10, 10));
    EXPECT_EQ(reorders.size(), 1);
}

// A drop in a scrolled grid leaves the grid where it was, the dropped card
// in the target's place.
TEST_F(KnowledgeSectionView, ADropKeepsTheGridScrolled)
{
    held = someItems(40);
    show(1000);
    state->setShowList(true);
    QQuickItem* grid = nullptr;
    ASSERT_EVENTUALLY((grid = find(QStringLiteral("knowledgeGrid"))) != nullptr && entered(QStringLiteral("gridCell_10")));
    // Scrolled relative to the current value rather than set to 250, as a view's content need not
    // begin at 0. The value is then read back, so the final check compares with what the grid
    // really took.
    grid->setProperty("contentY", grid->property("contentY").toDouble() + 250);
    const double scrolled = grid->property("contentY").toDouble();
    QQuickItem* card = nullptr;
    QQuickItem* target = nullptr;
    ASSERT_EVENTUALLY((card = find(QStringLiteral("gridCell_16"))) && (target = find(QStringLiteral("gridCell_12"))));
    // Noted before the drag, because card 12 gives up this place to card 16.
    const QPoint place = centreOf(target);
    ASSERT_NO_FATAL_FAILURE(carry(card, target));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, place);
    ASSERT_EQ(reorders.size(), 1);
    // Found afresh: a reset model would have made new cells.
    ASSERT_EVENTUALLY((card = find(QStringLiteral("gridCell_16"))) && centreOf(card) == place);
    EXPECT_EQ(grid->property("contentY").toDouble(), scrolled);
}

TEST_F(KnowledgeSectionView, NarrowingAcross600SwapsTheGridAndTheList)
{
    show(1000);
    state->setShowList(true);
    ASSERT_EVENTUALLY(find(QStringLiteral("knowledgeDesktopGrid")) != nullptr);
    view->resize(599, 720);
    ASSERT_EVENTUALLY(find(QStringLiteral("knowledgeCardList")) != nullptr);
    // The wide grid is gone from the tree, not just hidden, while the choice of list over graph
    // survives the swap.
    EXPECT_EQ(find(QStringLiteral("knowledgeDesktopGrid")), nullptr);
    EXPECT_TRUE(state->showList());
    ASSERT_EVENTUALLY(find(QStringLiteral("listCard_1")) != nullptr);
    tap(find(QStringLiteral("listCard_2")));
    ASSERT_EVENTUALLY(pushes == QStringList{QStringLiteral("/knowledge/2")});
    view->resize(1000, 720);
    ASSERT_EVENTUALLY(find(QStringLiteral("knowledgeDesktopGrid")) != nullptr);
    // The return button brings the graph back.
    tap(find(QStringLiteral("knowledgeReturnToGraph")));
    EXPECT_FALSE(state->showList());
}

// The title bar is transparent: cards scrolled up must not show through
// it. Its picture is the same before and after a scroll of the grid (wide)
// and of the list (narrow).
TEST_F(KnowledgeSectionView, ScrolledCardsStayOutOfTheTitleBar)
{
    held = someItems(40);
    // The grid's cells grow in one after another; the list's cards do not.
    for (const auto& [width, cards, card, grown] : {std::tuple{1000, "knowledgeGrid", "gridCell_10", true},
                                                    std::tuple{599, "knowledgeList", "listCard_3", false}}) {
        SCOPED_TRACE(width);
        // The old window is destroyed before the next is made. `state` points into it and must not
        // be used until show() sets it again.
        view.reset();
        show(width);
        state->setShowList(true);
        QQuickItem* scroller = nullptr;
        ASSERT_EVENTUALLY((scroller = find(QLatin1String(cards))) != nullptr);
        ASSERT_EVENTUALLY(find(QLatin1String(card)) != nullptr && entered(grown ? QLatin1String(card) : QString()));
        QQuickItem* header = find(QStringLiteral("knowledgeBaseHeader"));
        ASSERT_NE(header, nullptr);
        // The title bar's area in window coordinates, used to crop the grabbed image; the two
        // match when a window unit is one image pixel.
        const QRect band = header->mapRectToScene(QRectF(0, 0, header->width(), header->height())).toRect();
        // Taken after the entrance animations have ended, so that the scroll is the only thing
        // that can change the picture.
        const QImage before = view->grabWindow().copy(band);
        scroller->setProperty("contentY", scroller->property("contentY").toDouble() + 150);
        EXPECT_TRUE(view->grabWindow().copy(band) == before) << "cards show through the title bar";
    }
}

TEST_F(KnowledgeSectionView, AGridCellMadeByAScrollShowsAtOnce)
{
    // Enough items that the last cell lies far below the window and is made only when scrolled to.
    held = someItems(400);
    show(1000);
    state->setShowList(true);
    QQuickItem* grid = nullptr;
    ASSERT_EVENTUALLY((grid = find(QStringLiteral("knowledgeGrid"))) != nullptr);
    ASSERT_EVENTUALLY(find(QStringLiteral("gridCell_1")) != nullptr);
    auto* firstAnimation = test::findItem(find(QStringLiteral("gridCell_1")), QStringLiteral("listItemContent"));
    ASSERT_NE(firstAnimation, nullptr);
    // A cell of the first screen does animate, which gives the opposite check on the last cell its
    // meaning.
    EXPECT_TRUE(firstAnimation->parentItem()->property("animate").toBool());
    // The lowest scroll position: content 10000 px high in a grid of 700 gives 9300.
    grid->setProperty("contentY", grid->property("contentHeight").toDouble() - grid->height());
    QQuickItem* last = nullptr;
    ASSERT_EVENTUALLY((last = find(QStringLiteral("gridCell_400"))) != nullptr);
    auto* content = test::findItem(last, QStringLiteral("listItemContent"));
    ASSERT_NE(content, nullptr);
    EXPECT_FALSE(content->parentItem()->property("animate").toBool());
    // Full opacity and no vertical offset are the end state of the entrance, expected here as soon
    // as the cell is found.
    EXPECT_EQ(content->opacity(), 1.0);
    EXPECT_EQ(content->y(), 0.0);
}

TEST_F(KnowledgeSectionView, ASwipedFavouriteLeavesTheSheetAndIsSentUnstarred)
{
    // Below 600 px the favourites open as a sheet; the pictures test meets the dialog at 1000.
    show(599);
    auto* button = find(QStringLiteral("graphShowFavorites"));
    tap(button);
    ASSERT_EVENTUALLY(overlays() == 1);
    QQuickItem* row = nullptr;
    // The row's position is read next, so the sheet must have stopped moving or the press would
    // land beside it.
    ASSERT_EVENTUALLY((row = find(QStringLiteral("favoriteRow_2"))) != nullptr && overlaysSettled());
    ASSERT_NE(find(QStringLiteral("favoritesSheet")), nullptr);
    // Starts at 80 % of the row and goes left by 6 % a step to 20 %. On a row 500 px wide that is
    // from 400 to 100 in steps of 30.
    const QPoint start = row->mapToScene(QPointF(row->width() * 0.8, row->height() / 2)).toPoint();
    QTest::mousePress(view.get(), Qt::LeftButton, {}, start);
    for (int i = 1; i <= 10; ++i) {
        QTest::mouseMove(view.get(), start - QPoint(static_cast<int>(row->width() * 0.06 * i), 0));
    }
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, start - QPoint(static_cast<int>(row->width() * 0.6), 0));
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates[0].id, QStringLiteral("2"));
    EXPECT_FALSE(updates[0].isFavorite);
    ASSERT_EVENTUALLY(find(QStringLiteral("favoriteRow_2")) == nullptr);
    // The count stays as it was when the sheet opened; the other row stays.
    EXPECT_EQ(find(QStringLiteral("favoritesCount"))->property("text").toString(), QStringLiteral("2"));
    ASSERT_NE(find(QStringLiteral("favoriteRow_5")), nullptr);

    // Choosing a favourite closes the sheet, then opens the editor.
    tap(find(QStringLiteral("favoriteRow_5")));
    ASSERT_EVENTUALLY(pushes == QStringList{QStringLiteral("/knowledge/5")});
    ASSERT_EVENTUALLY(overlays() == 0);
}

TEST_F(KnowledgeSectionView, WithNothingLoadedTheGraphIsEmptyAndTheListSaysSo)
{
    held.clear();
    show(599);
    ASSERT_NE(canvas(), nullptr);
    EXPECT_TRUE(canvas()->isEmpty());
    EXPECT_TRUE(find(QStringLiteral("knowledgeGraphEmpty"))->isVisible());
    // The buttons stay available on an empty graph, and the list button is used below to leave it.
    for (const char* button : {"graphZoomIn", "graphZoomOut", "graphReset", "graphShowList", "graphShowFavorites"}) {
        ASSERT_NE(find(QLatin1String(button)), nullptr) << button;
        EXPECT_TRUE(find(QLatin1String(button))->isVisible()) << button;
    }
    // A graph without nodes must come to rest too instead of ticking on.
    ASSERT_EVENTUALLY_WITHIN(canvas()->isSettled(), kGraphRestMs);
    tap(find(QStringLiteral("graphShowList")));
    ASSERT_EVENTUALLY(find(QStringLiteral("knowledgeListEmpty")) != nullptr);
    EXPECT_TRUE(find(QStringLiteral("knowledgeListEmpty"))->isVisible());
}

// The pictures: each layout in light and dark.
TEST_F(KnowledgeSectionView, Pictures)
{
    held = someItems(24);
    for (int mode : {0, 1}) {
        // Each theme gets a fresh window, because the mode is passed when the shell is made.
        view.reset();
        show(1000, mode);
        ASSERT_EVENTUALLY_WITHIN(canvas()->isSettled() && entered(), kGraphRestMs);
        canvas()->zoomIn();
        canvas()->zoomIn();
        shoot("graph-1000", mode);

        tap(find(QStringLiteral("graphShowFavorites")));
        ASSERT_EVENTUALLY(find(QStringLiteral("favoritesDialog")) != nullptr && overlaysSettled());
        shoot("favorites-dialog", mode);
        // Waiting for the count to reach zero keeps the dialog out of the next picture.
        m_context.overlayHost()->closeAll();
        ASSERT_EVENTUALLY(overlays() == 0);

        state->setShowList(true);
        ASSERT_EVENTUALLY(entered(QStringLiteral("gridCell_10")));
        shoot("grid-1000", mode);

        view->resize(599, 720);
        ASSERT_EVENTUALLY(find(QStringLiteral("listCard_1")) != nullptr);
        shoot("list-599", mode);

        // Back to the graph first, since the favourites button tapped next is the graph's own.
        state->setShowList(false);
        tap(find(QStringLiteral("graphShowFavorites")));
        ASSERT_EVENTUALLY(find(QStringLiteral("favoritesSheet")) != nullptr && overlaysSettled());
        shoot("favorites-sheet", mode);
        m_context.overlayHost()->closeAll();
        ASSERT_EVENTUALLY(overlays() == 0);

        held.clear();
        state->refresh();
        view->resize(1000, 720);
        // Both the emptied list and the wider layout must have reached the canvas. The 900 px
        // bound rules out the narrow canvas of 599.
        ASSERT_EVENTUALLY(canvas()->isEmpty() && canvas()->width() > 900);
        shoot("graph-empty-1000", mode);
        // Refilled before the next round, whose show() feeds the new page from `held`.
        held = someItems(24);
    }
}

} // namespace
} // namespace orvane
