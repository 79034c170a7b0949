// Gestures on real blocks of a real timeline: long-press moves, handle
// resizes and taps, with the pointer driven through the window and the
// events caught by a recording holder.
#include "support/eventually.h"
#include "app/ui/qml_module.h"
#include "editing/editing_support.h"
#include "timeline/timeline_test_data.h"
#include "features/activities/presentation/timeline/timeline_controller.h"
#include "features/activities/presentation/timeline_editing/timeline_editor.h"

#include "support/warning_counter.h"
#include "support/test_paths.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

using namespace test;

// The fixture's fake clock stands at this moment, so an expected updatedAt can be compared
// exactly.
const QDateTime kNow(QDate(2026, 12, 15), QTime(8, 30));

// Lets a held question answer when the test says so.
class Release : public QObject {
    Q_OBJECT
signals:
    // The coroutine in the last test awaits this signal, so the question stays open until the test
    // emits it.
    void released();
};

// Repeater delegates are children in the item tree only.
void itemsNamed(QQuickItem* root, const QString& name, QList<QQuickItem*>& found)
{
    // Depth first, a parent before its children. A match is searched inside as well, so nested
    // items of the same name are all found.
    for (auto* child : root->childItems()) {
        if (child->objectName() == name) {
            found.append(child);
        }
        itemsNamed(child, name, found);
    }
}

// Gives the first match in depth-first order, or null when there is none.
QQuickItem* itemNamed(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> found;
    itemsNamed(root, name, found);
    return found.value(0, nullptr);
}

// Input goes through the window to the QML items and the editor, and what the editor decides ends
// up in `sent` and `opened`. Nothing feeds a sent command back into `held`: a test that wants to
// see the result on screen changes `held` itself and calls showHeld().
class TimelineGestures : public ::testing::Test {
protected:
    // Qt wants the graphics API chosen before the first window is made, hence once for the suite
    // and not in SetUp().
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        // The long press fires sooner; the tests still wait for it.
        QGuiApplication::styleHints()->setMousePressAndHoldInterval(150);
        view = std::make_unique<QQuickView>();
        // The engine has to be ready before setSource(), which loads the QML at once; the status
        // is checked on the next line.
        prepareEngine(*view->engine());
        view->setSource(QUrl::fromLocalFile(orvane::test::testPath(ORVANE_GESTURE_QML)));
        ASSERT_EQ(view->status(), QQuickView::Ready);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // The root object hands out the widget, and the widget its controller and editor. These
        // are plain pointers into what the view holds, not to be used after view.reset().
        widget = view->rootObject()->property("widget").value<QQuickItem*>();
        ASSERT_NE(widget, nullptr);
        controller = widget->property("controller").value<TimelineController*>();
        editor = widget->property("editor").value<TimelineEditor*>();
        ASSERT_TRUE(controller && editor);

        // Every date in the tests counts from the first day shown, so dayIndex 0 is `base` and
        // dayIndex 2 is base + 2.
        base = controller->navigation().startDay();
        Activity plain = timedActivity("a", base, "09:00", "10:00");
        // Daily since a week before `base`, so the series already runs on every day shown. The
        // exception below changes only the title, and only on base + 2.
        Activity series = timedActivity("s", base.addDays(-7), "13:00", "14:00");
        series.title = "Бег";
        series.periodicity = ActivityPeriodicity::daily;
        ActivityException renamed;
        renamed.id = "x";
        renamed.activityId = "s";
        renamed.originalDate = base.addDays(2).startOfDay();
        renamed.overrideTitle = QString("Бег вечером");
        // The order matters: tests reach the one-off activity as activities[0] and the series as
        // activities[1].
        held = {{plain, series}, {renamed}};
        showHeld();

        editor->setClock(&clock);
        editor->setIdSource(CountingIds{});
        // The first function only records commands, the second returns the current `held`. The
        // editor therefore still reads the old data after it has sent a change.
        editor->setHolder(ActivitiesHolderPort{[this](const ActivitiesCommand& c) { sent.append(c); },
                                               [this] { return held; }});
        // Finishes without suspending, so a test can check `asked` and `sent` right after the
        // mouse release. `answer` is read when the question comes, so it must be set before the
        // release.
        editor->setQuestion([this]() -> QCoro::Task<std::optional<RecurringTimeEditChoice>> {
            ++asked;
            co_return answer;
        });
        // Returns at once, as if the details were closed the moment they opened.
        editor->setDetailOpener([this](ActivityDetailArgs args) -> QCoro::Task<> {
            opened.append(args);
            co_return;
        });

        // Wait for the scroll to now, then bring the morning into view.
        auto* scroll = widget->findChild<QObject*>(QStringLiteral("scrollAnimation"));
        ASSERT_NE(scroll, nullptr);
        ASSERT_EVENTUALLY(!scroll->property("running").toBool());
        controller->scrollToActivityId(QStringLiteral("a"));
        // Points for the pointer are worked out once with mapToScene(); a scroll still running
        // would carry the blocks away from them.
        ASSERT_EVENTUALLY(!scroll->property("running").toBool());
    }

    void TearDown() override
    {
        // The view goes first, while `held`, `sent` and the other members its callbacks use still
        // exist, and so that warnings from tearing down the QML are counted too. After a test that
        // has already reset it, this does nothing.
        view.reset();
        EXPECT_EQ(warnings.count(), 0);
    }

    // Makes new blocks, so pointers from an earlier block() call must be fetched again afterwards.
    void showHeld() { controller->setLists(held.activities, held.exceptions); }

    // The block of an activity in a day column.
    QQuickItem* block(const QString& id, int dayIndex) const
    {
        // A series has one block per day, all with the same object name, so the name alone is not
        // enough and dayIndex picks the right one. Null means the activity has no block on that
        // day.
        QList<QQuickItem*> blocks;
        itemsNamed(widget, QStringLiteral("activityBlock_") + id, blocks);
        for (auto* item : blocks) {
            if (item->property("block").toMap().value("dayIndex").toInt() == dayIndex) {
                return item;
            }
        }
        return nullptr;
    }

    // fx and fy are fractions of the block's size: 0.5 and 0.3 give the middle of its width, 30 %
    // down, clear of the resize handle at the bottom edge.
    QPoint inBlock(QQuickItem* item, double fx, double fy) const
    {
        return item->mapToScene(QPointF(item->width() * fx, item->height() * fy)).toPoint();
    }

    // Takes pixels in the tap area, where x includes the gutter left of the first day and y counts
    // from midnight.
    QPoint inGrid(double x, double y) const
    {
        auto* area = itemNamed(widget, QStringLiteral("gridTapArea"));
        return area->mapToScene(QPointF(x, y)).toPoint();
    }

    // Moves in small steps, as a hand does, and ends exactly on `to`, because the offset is
    // multiplied before it is divided. A 64 pixel way in 8 steps goes 8, 16 and so on to 64. The
    // button is neither pressed nor released here.
    void drag(QPoint from, QPoint to, int steps = 8)
    {
        for (int i = 1; i <= steps; ++i) {
            QTest::mouseMove(view.get(), from + (to - from) * i / steps);
        }
    }

    // Holds still until the editor reports a move, and only then drags. The button is still down
    // on return, so the caller can look at the gesture under way and must release it.
    void longPressDrag(QPoint from, QPoint to)
    {
        QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
        ASSERT_EVENTUALLY(editor->isMoving());
        drag(from, to);
    }

    // A picture of the gesture under way, for people to look at.
    void picture(const QString& name)
    {
        // Saving does not create folders, so the directory is made first.
        QDir().mkpath(orvane::test::testPath(ORVANE_SCREENS_DIR));
        const QString path = orvane::test::testPath(ORVANE_SCREENS_DIR "/%1.png").arg(name);
        EXPECT_TRUE(view->grabWindow().save(path)) << qPrintable(path);
    }

    // Pixels per hour and per day, read anew from the controller at each call.
    double hour() const { return controller->hourHeight(); }
    double column() const { return controller->dayWidth(); }

    // Declared first, so it is counting before the view exists and is destroyed after it.
    WarningCounter warnings;
    FakeClock clock{kNow};
    std::unique_ptr<QQuickView> view;
    QQuickItem* widget = nullptr;
    TimelineController* controller = nullptr;
    TimelineEditor* editor = nullptr;
    QDate base;
    ActivitiesSnapshot held;
    ActivitiesCommands sent;
    QList<ActivityDetailArgs> opened;
    int asked = 0;
    std::optional<RecurringTimeEditChoice> answer;
};

TEST_F(TimelineGestures, LongPressMovesABlockAcrossHoursAndDays)
{
    QQuickItem* a = block("a", 0);
    ASSERT_NE(a, nullptr);
    const QPoint from = inBlock(a, 0.5, 0.3);
    const QPoint to = from + QPoint(qRound(column()), qRound(hour()));
    longPressDrag(from, to);

    EXPECT_TRUE(a->property("moving").toBool());
    // The block started at 09:00 and went down one hour, so its top is at 10 hours from midnight.
    // The exact match shows it snaps to the grid, although the pointer moved by whole pixels.
    EXPECT_DOUBLE_EQ(a->y(), 10 * hour());
    // The block's data keeps the x it was laid out with, and only the item itself is shifted by a
    // column.
    EXPECT_NEAR(a->x(), a->property("block").toMap().value("x").toDouble() + column(), 1.0);
    EXPECT_EQ(editor->moveLabel(), "10:00");
    ASSERT_EVENTUALLY_EQ(a->opacity(), 0.88);
    picture(QStringLiteral("timeline-move"));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, to);

    EXPECT_FALSE(editor->isMoving());
    // The whole activity is compared, so a change to any other compared field fails too. The
    // length is kept: 09:00–10:00 becomes 10:00–11:00, and both times carry the new date.
    Activity moved = held.activities[0];
    moved.dueDate = base.addDays(1).startOfDay();
    moved.dueTime = QDateTime(base.addDays(1), QTime(10, 0));
    moved.endTime = QDateTime(base.addDays(1), QTime(11, 0));
    moved.updatedAt = kNow;
    EXPECT_EQ(sent, ActivitiesCommands{UpdateActivityEvent{moved}});
    EXPECT_EQ(asked, 0) << "a one-off activity is not asked about";
    EXPECT_TRUE(opened.isEmpty()) << "a long press is no tap";

    // The holder hands the change back: the block stays where it was dropped.
    held.activities[0] = moved;
    showHeld();
    QQuickItem* landed = block("a", 1);
    ASSERT_NE(landed, nullptr);
    EXPECT_DOUBLE_EQ(landed->y(), 10 * hour());
    EXPECT_EQ(block("a", 0), nullptr);
}

TEST_F(TimelineGestures, ARebuildUnderAGestureEndsIt)
{
    QQuickItem* a = block("a", 0);
    ASSERT_NE(a, nullptr);
    const QPoint from = inBlock(a, 0.5, 0.3);
    longPressDrag(from, from + QPoint(0, qRound(hour())));
    ASSERT_TRUE(editor->isMoving());
    // The holder reports a change while the block is held: new blocks are
    // made, and the old ones go at the next turn of the event loop.
    held.activities.append(timedActivity("b", base.addDays(2), "15:00"));
    showHeld();
    // Deferred deletions normally wait for the event loop; this carries them out now. `a` must not
    // be used from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor->isMoving());
    // The button is still down from the gesture that was cut short. Its release must send nothing,
    // and it has to come before the next press.
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, from + QPoint(0, qRound(hour())));
    EXPECT_TRUE(sent.isEmpty());

    // The next long press starts a move again.
    QQuickItem* again = block("a", 0);
    ASSERT_NE(again, nullptr);
    // `from` still fits, since "a" kept its day and time. With no distance to go, the long press
    // alone has to start the move.
    longPressDrag(from, from);
    EXPECT_TRUE(editor->isMoving());
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, from);
}

TEST_F(TimelineGestures, TheBottomHandleResizesInQuarterHours)
{
    QQuickItem* a = block("a", 0);
    ASSERT_NE(a, nullptr);
    const double height = a->height();
    // Five pixels above the lower edge lands on the handle. A resize needs no long press, so the
    // drag follows the press directly.
    const QPoint from = inBlock(a, 0.5, 1.0) - QPoint(0, 5);
    const QPoint to = from + QPoint(0, qRound(hour()));
    QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
    drag(from, to);

    EXPECT_TRUE(editor->isResizing());
    EXPECT_DOUBLE_EQ(a->height(), height + hour());
    EXPECT_EQ(editor->resizeLabel(), "→ 11:00");
    EXPECT_DOUBLE_EQ(a->y(), 9 * hour()) << "the start stays";
    picture(QStringLiteral("timeline-resize"));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, to);

    // Only the end differs from the stored times: 10:00 plus the dragged hour is 11:00.
    Activity resized = held.activities[0];
    resized.dueTime = QDateTime(base, QTime(9, 0));
    resized.endTime = QDateTime(base, QTime(11, 0));
    resized.updatedAt = kNow;
    EXPECT_EQ(sent, ActivitiesCommands{UpdateActivityEvent{resized}});
    EXPECT_FALSE(editor->isResizing());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(TimelineGestures, TapsOpenTheStoredActivityOrANewOneOnTheDay)
{
    // The signal is given by name because QQuickItem has no such member for a pointer to refer to.
    QSignalSpy changed(widget, SIGNAL(changed()));
    // The series' block on the third day shows that day's title.
    QQuickItem* renamed = block("s", 2);
    ASSERT_NE(renamed, nullptr);
    ASSERT_EQ(renamed->property("block").toMap().value("title").toString(), "Бег вечером");
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, inBlock(renamed, 0.5, 0.3));
    ASSERT_EVENTUALLY_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].activity, held.activities[1]) << "the stored series, not the day's copy";
    EXPECT_EQ(opened[0].initialDueDate, base.addDays(2).startOfDay());
    EXPECT_FALSE(opened[0].initialType);

    // The gutter opens nothing; free space in the second column a new task
    // on its day, whatever the height.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, inGrid(20, 11.5 * hour()));
    // The gutter takes the first 40 pixels, so 1.5 columns beyond it is the middle of the second
    // day. 11:30 is free, between "a" until 10:00 and "s" from 13:00.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, inGrid(40 + 1.5 * column(), 11.5 * hour()));
    ASSERT_EVENTUALLY_EQ(opened.size(), 2);
    EXPECT_FALSE(opened[1].activity);
    EXPECT_EQ(opened[1].initialType, ActivityType::task);
    EXPECT_EQ(opened[1].initialDueDate, base.addDays(1).startOfDay());
    EXPECT_EQ(changed.count(), 2) << "each closed overlay is reported";
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(TimelineGestures, ASeriesMoveWaitsForTheAnswer)
{
    QQuickItem* s = block("s", 0);
    ASSERT_NE(s, nullptr);
    const QPoint from = inBlock(s, 0.5, 0.3);

    // "Отмена": nothing is sent and the block is back in its place.
    answer = std::nullopt;
    longPressDrag(from, from + QPoint(0, qRound(hour())));
    EXPECT_TRUE(block("s", 1)->y() == 13 * hour()) << "only the dragged day's block moves";
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, from + QPoint(0, qRound(hour())));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(sent.isEmpty());
    // No rebuild took place, so `s` is still the same item, and `from` can be used again for the
    // second drag.
    EXPECT_DOUBLE_EQ(s->y(), 13 * hour());

    // "Только это" onto the next day: the occurrence leaves its own day and
    // is kept on the target day, split off the series.
    answer = RecurringTimeEditChoice::thisOnly;
    const QPoint to = from + QPoint(qRound(column()), 0);
    longPressDrag(from, to);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, to);
    EXPECT_EQ(asked, 2);
    // The cancelled move sent nothing, so both commands come from this one: first the exception
    // that removes the day from the series, then the separate activity.
    ASSERT_EQ(sent.size(), 2);
    const auto* gone = std::get_if<SaveActivityExceptionEvent>(&sent[0]);
    ASSERT_NE(gone, nullptr);
    EXPECT_TRUE(gone->exception.isDeleted);
    EXPECT_EQ(gone->exception.originalDate, base.startOfDay());
    const auto* kept = std::get_if<AddActivityEvent>(&sent[1]);
    ASSERT_NE(kept, nullptr);
    // The new activity remembers its series and the day it came from. It keeps 13:00, as the drag
    // was only sideways, and must not repeat, or one moved day would become a second daily series.
    EXPECT_EQ(kept->activity.rootSeriesId, QString("s"));
    EXPECT_EQ(kept->activity.originalDueDate, base.startOfDay());
    EXPECT_EQ(kept->activity.dueTime, QDateTime(base.addDays(1), QTime(13, 0)));
    EXPECT_EQ(kept->activity.periodicity, ActivityPeriodicity::none);
}

TEST_F(TimelineGestures, NothingIsSentOnceTheTimelineIsGone)
{
    Release release;
    bool answered = false;
    // Replaces the fixture's question, so `asked` and `answer` play no part in this test.
    editor->setQuestion([&release, &answered]() -> QCoro::Task<std::optional<RecurringTimeEditChoice>> {
        auto released = qCoro(&release, &Release::released);
        co_await std::move(released);
        answered = true;
        co_return RecurringTimeEditChoice::thisAndFuture;
    });
    QQuickItem* s = block("s", 0);
    ASSERT_NE(s, nullptr);
    const QPoint from = inBlock(s, 0.5, 0.3);
    longPressDrag(from, from + QPoint(0, qRound(hour())));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, from + QPoint(0, qRound(hour())));
    EXPECT_FALSE(answered);
    // The widget goes while the question is still open; `widget`, `controller`, `editor` and `s`
    // are dangling from here on.
    view.reset();
    emit release.released();
    ASSERT_EVENTUALLY(answered);
    // The answer was thisAndFuture, not a cancel, so an empty list shows that the change was
    // dropped because the timeline had gone.
    EXPECT_TRUE(sent.isEmpty());
}

} // namespace
} // namespace orvane

#include "timeline_gesture_test.moc"
