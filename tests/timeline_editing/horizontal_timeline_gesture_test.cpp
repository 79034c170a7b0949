// The mouse on real blocks of a real horizontal strip: drags that move and
// stretch blocks, the buttons and devices that never drag, clicks that open
// the detail or complete, with the events caught by a recording holder, and
// pictures of the strip on today and of a block mid-drag.
#include "support/eventually.h"
#include "app/ui/qml_module.h"
#include "editing/editing_support.h"
#include "timeline_editing/recording_session.h"
#include "timeline/timeline_test_data.h"
#include "features/activities/presentation/timeline/horizontal_timeline_controller.h"
#include "features/activities/presentation/timeline_editing/horizontal_timeline_editor.h"

#include "support/warning_counter.h"
#include "support/test_paths.h"

#include <QDir>
#include <QPointingDevice>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

using namespace test;

// Sends synthetic mouse and touch input to a horizontal strip in a real QQuickView window and
// checks what comes out. SetUp loads the scene, gives the controller a fixed clock and three
// activities, and attaches the editor's session to the recording base. A test finds a block by
// object name, turns a point on it into window coordinates and sends press, moves and release. It
// then reads block geometry and editor state mid-drag, and `sent`, `opened` and `asked` after the
// drop. The recorder does not apply commands to `held`, so blocks keep their original times from
// one drag to the next.
void itemsNamed(QQuickItem* root, const QString& name, QList<QQuickItem*>& found)
{
    for (auto* child : root->childItems()) {
        if (child->objectName() == name) {
            found.append(child);
        }
        itemsNamed(child, name, found);
    }
}

// Takes the first match in depth-first order, or null when nothing matches, so callers assert on
// the result before using it.
QQuickItem* childNamed(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> found;
    itemsNamed(root, name, found);
    return found.value(0, nullptr);
}

// The recorder is a base class, so it outlives the fixture's own members, the view among them. The
// session's callbacks capture its `this` and need it for as long as the view exists.
class StripGestures : public ::testing::Test, protected RecordingSession {
protected:
    // Qt takes the graphics API only before the first quick window sets up its scene graph, hence
    // once per suite and ahead of any view.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override { load(0); }

    void load(int themeMode)
    {
        // A test may call load() again for another theme. The old view goes first, and every raw
        // pointer below is then fetched anew from the new scene.
        view.reset();
        view = std::make_unique<QQuickView>();
        prepareEngine(*view->engine());
        view->setInitialProperties({{QStringLiteral("themeMode"), themeMode}});
        view->setSource(QUrl::fromLocalFile(orvane::test::testPath(ORVANE_STRIP_QML)));
        ASSERT_EQ(view->status(), QQuickView::Ready);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        widget = view->rootObject()->property("widget").value<QQuickItem*>();
        ASSERT_NE(widget, nullptr);
        controller = widget->property("controller").value<HorizontalTimelineController*>();
        editor = widget->property("editor").value<HorizontalTimelineEditor*>();
        scroller = widget->property("flickable").value<QQuickItem*>();
        ASSERT_TRUE(controller && editor && scroller);
        // The opening scroll runs first; then the day is shown from 08:00.
        ASSERT_EVENTUALLY(controller->initialScrollDone());
        controller->setClock(&clock);
        controller->tick();

        Activity a = timedActivity("a", kDay, "09:00", "11:00");
        a.title = "Утренняя пробежка";
        Activity open = timedActivity("b", kDay, "10:30");
        open.title = "Обед";
        open.type = ActivityType::task;
        // The series starts a week back, so today's block is a later occurrence. Choosing "this
        // and future" on it therefore splits the series instead of rewriting it.
        Activity series = timedActivity("s", kDay.addDays(-7), "12:00", "13:00");
        series.title = "Созвон с командой";
        series.periodicity = ActivityPeriodicity::daily;
        series.type = ActivityType::event;
        series.status = ActivityStatus::inProgress;
        held = {{a, open, series}, {}};
        controller->setLists(held.activities, held.exceptions);

        attach(editor->session(), clock);
        // An hour is 50 px and a day 1200 px, with seven days before today: 8400 + 400 = 8800 puts
        // 08:00 at the left edge. Block "a" at 09:00 then starts 50 px into the view and is 100 px
        // wide.
        scroller->setProperty("contentX", 7 * 1200 + 8 * 50);
        ASSERT_NE(block("a"), nullptr);
    }

    void TearDown() override
    {
        view.reset();
        EXPECT_EQ(warnings.count(), 0);
    }

    QQuickItem* block(const QString& id, int offset = 0) const
    {
        // A daily series has one block per day, all with the same object name, so the day offset
        // picks the right one; 0 is today.
        QList<QQuickItem*> blocks;
        itemsNamed(widget, QStringLiteral("stripBlock_") + id, blocks);
        for (auto* item : blocks) {
            if (item->property("block").toMap().value("dayOffset").toInt() == offset) {
                return item;
            }
        }
        return nullptr;
    }

    QPoint at(QQuickItem* item, double x, double fy = 0.5) const
    {
        // `x` is in pixels from the block's left edge, while `fy` is a fraction of its height.
        return item->mapToScene(QPointF(x, item->height() * fy)).toPoint();
    }

    void mouseDrag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton, bool release = true)
    {
        QTest::mousePress(view.get(), button, {}, from);
        constexpr int kSteps = 8;
        // The path is cut into eight moves so that the drag passes through positions in between,
        // as a hand would. A 110 px drag first moves 14 px (13.75 rounded), and the last step
        // lands exactly on `to`. Each move reports the button as held. With `release` false the
        // button stays down and the caller must release it.
        for (int i = 1; i <= kSteps; ++i) {
            QMouseEvent move(QEvent::MouseMove, from + (to - from) * i / kSteps,
                             view->mapToGlobal(from + (to - from) * i / kSteps), Qt::NoButton, button, {});
            QCoreApplication::sendEvent(view.get(), &move);
        }
        if (release) {
            QTest::mouseRelease(view.get(), button, {}, to);
        }
    }

    void picture(const QString& name)
    {
        QDir().mkpath(orvane::test::testPath(ORVANE_SCREENS_DIR));
        const QString path = orvane::test::testPath(ORVANE_SCREENS_DIR "/%1.png").arg(name);
        EXPECT_TRUE(view->grabWindow().save(path)) << qPrintable(path);
    }

    const QDate kDay = QDate::currentDate();
    // Counting starts before SetUp loads the scene and is read after the view is destroyed, so
    // warnings from loading and from teardown count too.
    WarningCounter warnings;
    // Today's date with a fixed time of day: the now marker and the `updatedAt` stamps can be
    // compared exactly.
    FakeClock clock{QDateTime(QDate::currentDate(), QTime(10, 15))};
    std::unique_ptr<QQuickView> view;
    QQuickItem* widget = nullptr;
    QQuickItem* scroller = nullptr;
    HorizontalTimelineController* controller = nullptr;
    HorizontalTimelineEditor* editor = nullptr;
};

TEST_F(StripGestures, OnlyThePrimaryMouseButtonDrags)
{
    QQuickItem* a = block("a");
    const double x = a->x();
    // 150 px is three hours, far more than snapping could hide, so an accepted drag would show up
    // in `sent`.
    mouseDrag(at(a, 60), at(a, 60) + QPoint(150, 0), Qt::RightButton);
    mouseDrag(at(a, 60), at(a, 60) + QPoint(150, 0), Qt::MiddleButton);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_DOUBLE_EQ(block("a")->x(), x);

    // A finger pans the strip, never the block.
    // Kept for the process, as the toolkit keeps every device it knows.
    static QPointingDevice* const touch = QTest::createTouchDevice();
    const QPoint from = at(a, 60);
    // The temporary touch sequence delivers its event when the statement ends, so each statement
    // is one separate touch event.
    QTest::touchEvent(view.get(), touch).press(0, from);
    for (int i = 1; i <= 6; ++i) {
        QTest::touchEvent(view.get(), touch).move(0, from + QPoint(25 * i, 0));
    }
    // Checked before the release as well, because letting go would end a drag and the later check
    // alone would miss it.
    EXPECT_FALSE(editor->isDragging());
    QTest::touchEvent(view.get(), touch).release(0, from + QPoint(150, 0));
    EXPECT_FALSE(editor->isDragging());
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(StripGestures, AStillClickOpensTheDetailAndTheCircleCompletes)
{
    // The signal is looked up by its text signature, since `widget` is known here only as a plain
    // QQuickItem.
    QSignalSpy changed(widget, SIGNAL(changed()));
    QQuickItem* s = block("s");
    ASSERT_NE(s, nullptr);
    // Right of the check circle, clear of the edges.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, at(s, 35));
    ASSERT_EVENTUALLY_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].activity, held.activities[2]);
    // The detail gets the series as stored, with its start a week ago, plus the day of the clicked
    // occurrence.
    EXPECT_EQ(opened[0].initialDueDate, kDay.startOfDay());
    EXPECT_TRUE(sent.isEmpty());

    QQuickItem* check = childNamed(block("a"), QStringLiteral("stripBlockCheck"));
    ASSERT_NE(check, nullptr);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, check->mapToScene(QPointF(9, 9)).toPoint());
    ASSERT_EQ(sent.size(), 1);
    Activity done = held.activities[0];
    done.status = ActivityStatus::completed;
    done.updatedAt = clock.now();
    EXPECT_EQ(sent[0], ActivitiesCommand{UpdateActivityEvent{done}});
    EXPECT_EQ(opened.size(), 1) << "the circle opens nothing";
    // One signal for the click that opened the detail and one for the completion.
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(StripGestures, TheCursorTellsMoveFromResize)
{
    QQuickItem* a = block("a");
    auto* pointer = childNamed(a, QStringLiteral("stripBlockPointer"));
    ASSERT_NE(pointer, nullptr);
    QTest::mouseMove(view.get(), at(a, a->width() / 2));
    EXPECT_EQ(pointer->cursor().shape(), Qt::OpenHandCursor);
    // The block is 100 px wide: its middle is a move, and 4 px inside either end is a resize.
    QTest::mouseMove(view.get(), at(a, 4));
    EXPECT_EQ(pointer->cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(view.get(), at(a, a->width() - 4));
    EXPECT_EQ(pointer->cursor().shape(), Qt::SizeHorCursor);
}

TEST_F(StripGestures, AMoveFollowsThePointerAndDropsOnAQuarter)
{
    QQuickItem* a = block("a");
    const double x = a->x();
    const QPoint from = at(a, 60);
    mouseDrag(from, from + QPoint(110, 0), Qt::LeftButton, false);
    ASSERT_TRUE(editor->isDragging());
    // While the button is down the block follows the raw pixels; snapping to quarters happens only
    // in the dropped times.
    EXPECT_DOUBLE_EQ(a->x(), x + 110);
    ASSERT_EVENTUALLY_EQ(a->opacity(), 0.85);
    picture(QStringLiteral("strip-drag-light"));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, from + QPoint(110, 0));
    EXPECT_FALSE(editor->isDragging());

    // 9:00 + 110 px = 11:12, which lands on 11:15.
    Activity moved = held.activities[0];
    moved.dueDate = kDay.startOfDay();
    moved.dueTime = QDateTime(kDay, QTime(11, 15));
    moved.endTime = QDateTime(kDay, QTime(13, 15));
    moved.updatedAt = clock.now();
    EXPECT_EQ(sent, ActivitiesCommands{UpdateActivityEvent{moved}});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_DOUBLE_EQ(block("a")->x(), x) << "the block waits for the holder's lists";
}

TEST_F(StripGestures, BothEdgesResize)
{
    QQuickItem* a = block("a");
    QPoint from = at(a, 4);
    // Grabbed 4 px inside the left edge and pulled 50 px, one hour: the start goes from 9:00 to
    // 8:00, the end stays at 11:00 and the width grows from 100 to 150. The button stays down so
    // that mode and width can be read mid-drag.
    mouseDrag(from, from - QPoint(50, 0), Qt::LeftButton, false);
    EXPECT_EQ(editor->dragMode(), static_cast<int>(HorizontalDragMode::resizeLeft));
    EXPECT_DOUBLE_EQ(a->width(), 150);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, from - QPoint(50, 0));
    ASSERT_EQ(sent.size(), 1);
    auto* update = std::get_if<UpdateActivityEvent>(&sent[0]);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->activity.dueTime, QDateTime(kDay, QTime(8, 0)));
    EXPECT_EQ(update->activity.endTime, QDateTime(kDay, QTime(11, 0)));

    // The first resize was only recorded, so the block is back at 9:00 to 11:00. 75 px is an hour
    // and a half, which gives 12:30 with the start still at 9:00.
    a = block("a");
    from = at(a, a->width() - 4);
    mouseDrag(from, from + QPoint(75, 0));
    ASSERT_EQ(sent.size(), 2);
    update = std::get_if<UpdateActivityEvent>(&sent[1]);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->activity.dueTime, QDateTime(kDay, QTime(9, 0)));
    EXPECT_EQ(update->activity.endTime, QDateTime(kDay, QTime(12, 30)));
}

TEST_F(StripGestures, ASeriesDropWaitsForTheAnswer)
{
    QSignalSpy changed(widget, SIGNAL(changed()));
    const QPoint from = at(block("s"), 35);
    // 50 px is one hour, so 12:00 becomes 13:00. Both points serve all three drags, as the block
    // returns to its place after each drop.
    const QPoint to = from + QPoint(50, 0);

    answer = std::nullopt; // "Отмена", or the dialog dismissed
    mouseDrag(from, to);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(sent.isEmpty());

    answer = RecurringTimeEditChoice::thisOnly;
    mouseDrag(from, to);
    ASSERT_EQ(sent.size(), 1);
    const auto* saved = std::get_if<SaveActivityExceptionEvent>(&sent[0]);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->exception.originalDate, kDay.startOfDay());
    EXPECT_EQ(saved->exception.overrideDueTime, QDateTime(kDay, QTime(13, 0)));
    EXPECT_EQ(changed.count(), 0);

    // Emptied so that the last command below belongs to the third drag. A split sends several
    // commands, and the new series comes last.
    sent.clear();
    answer = RecurringTimeEditChoice::thisAndFuture;
    mouseDrag(from, to);
    ASSERT_FALSE(sent.isEmpty());
    const auto* added = std::get_if<AddActivityEvent>(&sent.last());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->activity.dueTime, QDateTime(kDay, QTime(13, 0)));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(asked, 3);
}

TEST_F(StripGestures, PicturesOfTodayInBothThemes)
{
    for (const int mode : {0, 1}) {
        const QString theme = mode == 0 ? QStringLiteral("light") : QStringLiteral("dark");
        load(mode);
        // Today from 08:00, with the now marker at 10:15.
        auto* marker = childNamed(widget, QStringLiteral("stripNowMarker"));
        ASSERT_NE(marker, nullptr);
        EXPECT_TRUE(marker->isVisible());
        // 8400 px for the seven earlier days plus 512.5 for 10:15, less 5: the marker's left edge
        // is at 8907.5.
        EXPECT_DOUBLE_EQ(marker->x(), 7 * 1200 + 10.25 * 50 - 5);
        picture(QStringLiteral("strip-today-") + theme);
        if (mode == 1) {
            QQuickItem* a = block("a");
            const QPoint from = at(a, 60);
            mouseDrag(from, from + QPoint(110, 0), Qt::LeftButton, false);
            ASSERT_EVENTUALLY_EQ(a->opacity(), 0.85);
            picture(QStringLiteral("strip-drag-dark"));
            QTest::mouseRelease(view.get(), Qt::LeftButton, {}, from + QPoint(110, 0));
        }
    }
}

} // namespace
} // namespace orvane
