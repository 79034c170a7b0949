// Editing the horizontal strip: the drag's start test, modes and clamps, the
// drop snapped to quarter hours, and what the editor sends for a drop, a
// completion and a click, caught by a recording holder.
#include "editing/editing_support.h"
#include "timeline_editing/recording_session.h"
#include "timeline/timeline_test_data.h"
#include "features/activities/presentation/editing/series_planner.h"
#include "features/activities/presentation/timeline/horizontal_timeline_controller.h"
#include "features/activities/presentation/timeline_editing/horizontal_timeline_drag.h"
#include "features/activities/presentation/timeline_editing/horizontal_timeline_editor.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <qcoro/qcorotask.h>

#include <vector>

namespace orvane {

// GoogleTest finds this by the namespace of its argument, so it stands outside the unnamed
// namespace. It makes a failed comparison print the days and times instead of raw bytes.
inline void PrintTo(const TimelineTimeChange& c, std::ostream* os)
{
    *os << "Change(" << c.activity.id.toStdString() << " " << c.day.toString(Qt::ISODate).toStdString() << " -> "
        << c.targetDay.toString(Qt::ISODate).toStdString() << " " << c.start.toString(Qt::ISODate).toStdString()
        << " .. " << (c.end ? c.end->toString(Qt::ISODate).toStdString() : std::string("none")) << ")";
}

namespace {

using namespace test;

const QDate kStart(2026, 12, 15);
constexpr int kBefore = 7;
// Seven days, the start day and seven more, each 1200 px wide: 24 hours of 50 px. The helpers
// below rest on this scale, where a quarter hour is 12.5 px.
constexpr double kContent = 15 * 1200;

QDateTime on(int dayOffset, int hour, int minute = 0)
{
    return QDateTime(kStart.addDays(dayOffset), QTime(hour, minute));
}

Activity plain(const QString& id, const QDateTime& start, std::optional<QDateTime> end)
{
    // The due date is the midnight of the start's day and the due time the full moment, so both
    // name the same day. A missing end stays missing.
    return Activity{.id = id, .title = id, .dueDate = start.date().startOfDay(), .dueTime = start,
                    .endTime = end, .createdAt = at(12, 1, 8)};
}

// The block of `shown` on the start day (offset 0) of a strip of 7 + 7 days.
HorizontalDragBlock blockOf(const Activity& shown, int offset = 0)
{
    // The width comes from clock times alone, so start and end are taken to lie on one day. 10:00
    // to 11:00 gives a left edge of 7 * 1200 + 10 * 50 = 8900 and a width of 50; a block without
    // an end is 120 wide, and none is narrower than a quarter hour.
    const QTime start = shown.dueTime->time();
    const double hours = start.hour() + start.minute() / 60.0;
    double width = 120;
    if (shown.endTime) {
        const QTime end = shown.endTime->time();
        width = std::max(12.5, (end.hour() + end.minute() / 60.0 - hours) * 50);
    }
    return {shown, kStart.addDays(offset), offset, (offset + kBefore) * 1200 + hours * 50, width};
}

double xOf(int offset, int hour, int minute)
{
    // The same scale as the blocks, without any snapping: 10:52 on the start day is 8400 + 543.33,
    // about 8943.33.
    return (offset + kBefore) * 1200 + (hour + minute / 60.0) * 50;
}

TEST(HorizontalTimelineDrag, StartTestAndModes)
{
    struct Start {
        double dx;
        double dy;
        bool starts;
    };
    // A drag needs more than 8 px sideways in either direction, and a sideways distance above 1.5
    // times the vertical one. Both limits are strict: 8 px does not start, nor does 9 against 6,
    // while 9 against 5.9 does.
    for (const auto& c : std::vector<Start>{{8, 0, false}, {8.5, 0, true}, {-9, 0, true}, {9, 6, false},
                                            {9, 5.9, true}, {30, 25, false}}) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        EXPECT_EQ(HorizontalTimelineDrag::startsDrag(c.dx, c.dy), c.starts);
    }
    struct Mode {
        double x;
        HorizontalDragMode mode;
    };
    // The block is 100 px wide with a 12 px zone at each edge. The borders themselves belong to
    // the move: 12 and 88 move the block, 11 and 88.5 resize it.
    for (const auto& c : std::vector<Mode>{{0, HorizontalDragMode::resizeLeft}, {11, HorizontalDragMode::resizeLeft},
                                           {12, HorizontalDragMode::move}, {88, HorizontalDragMode::move},
                                           {88.5, HorizontalDragMode::resizeRight}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(HorizontalTimelineDrag::modeAt(c.x, 100), c.mode);
    }
}

TEST(HorizontalTimelineDrag, ClampsAndDrops)
{
    const Activity hour = plain("a", on(0, 10), on(0, 11));
    const Activity long1020 = plain("b", on(0, 10), on(0, 11, 20));
    const Activity open = plain("c", on(0, 9), std::nullopt);
    const Activity early = plain("d", on(-7, 1), on(-7, 2));
    struct Case {
        const char* name;
        HorizontalDragBlock block;
        double pressX;
        double dx;
        HorizontalDragMode mode;
        // The live geometry, which follows the pointer and is clamped but not snapped. The
        // snapping shows in expected alone, so the two can differ by some minutes.
        double left;
        double width;
        TimelineTimeChange expected;
    };
    // Times snap to the nearest quarter: 10:52 is 7 minutes from 10:45 and 8 from 11:00, so it
    // goes back, and 10:53 goes on. 23:55 would round to the next midnight, so it is held at 23:45
    // while its end may pass into the next day. A right resize that adds 10 px adds 12 minutes,
    // making 11:20 into 11:32 and then 11:30. A block without an end is resized from its drawn 120
    // px: 30 more make 150, three hours.
    const std::vector<Case> cases{
        {"a move to 10:52 starts at 10:45", blockOf(hour), 30, 52.0 / 60 * 50, HorizontalDragMode::move,
         xOf(0, 10, 52), 50, {hour, kStart, kStart, on(0, 10, 45), on(0, 11, 45)}},
        {"a move to 10:53 starts at 11:00", blockOf(hour), 30, 53.0 / 60 * 50, HorizontalDragMode::move,
         xOf(0, 10, 53), 50, {hour, kStart, kStart, on(0, 11), on(0, 12)}},
        {"a move to 23:55 stays on its day at 23:45", blockOf(hour), 30, (13 + 55.0 / 60) * 50,
         HorizontalDragMode::move, xOf(0, 23, 55), 50, {hour, kStart, kStart, on(0, 23, 45), on(1, 0, 45)}},
        {"a move into the next day", blockOf(hour), 30, 1200 - 2 * 50, HorizontalDragMode::move, xOf(1, 8, 0), 50,
         {hour, kStart, kStart.addDays(1), on(1, 8), on(1, 9)}},
        {"a move past the left end stops at x 0", blockOf(early, -7), 30, -500, HorizontalDragMode::move, 0, 50,
         {early, kStart.addDays(-7), kStart.addDays(-7), on(-7, 0), on(-7, 1)}},
        {"a move past the right end stops with the block inside", blockOf(hour), 30, 1e6, HorizontalDragMode::move,
         kContent - 50, 50, {hour, kStart, kStart.addDays(7), on(7, 23, 0), on(8, 0, 0)}},
        {"a move without an end keeps none", blockOf(open), 60, 50, HorizontalDragMode::move, xOf(0, 10, 0), 120,
         {open, kStart, kStart, on(0, 10), std::nullopt}},
        {"10:00 to 11:20 widened 10 px ends 11:30", blockOf(long1020), 80, 10, HorizontalDragMode::resizeRight,
         xOf(0, 10, 0), 80.0 / 60 * 50 + 10, {long1020, kStart, kStart, on(0, 10), on(0, 11, 30)}},
        {"a right resize stops at the day's 23:45", blockOf(hour), 45, 1e6, HorizontalDragMode::resizeRight,
         xOf(0, 10, 0), 13.75 * 50, {hour, kStart, kStart, on(0, 10), on(0, 23, 45)}},
        {"a right resize keeps a quarter hour", blockOf(hour), 45, -400, HorizontalDragMode::resizeRight,
         xOf(0, 10, 0), 12.5, {hour, kStart, kStart, on(0, 10), on(0, 10, 15)}},
        {"a right resize gives an end", blockOf(open), 115, 30, HorizontalDragMode::resizeRight, xOf(0, 9, 0), 150,
         {open, kStart, kStart, on(0, 9), on(0, 12)}},
        {"a left resize stops 12.5 px before the right edge", blockOf(hour), 5, 400, HorizontalDragMode::resizeLeft,
         xOf(0, 11, 0) - 12.5, 12.5, {hour, kStart, kStart, on(0, 10, 45), on(0, 11)}},
        {"a left resize stops at the day's midnight", blockOf(hour), 5, -2000, HorizontalDragMode::resizeLeft,
         xOf(0, 0, 0), 11 * 50, {hour, kStart, kStart, on(0, 0), on(0, 11)}},
        {"a left resize to 9:20", blockOf(hour), 5, -40.0 / 60 * 50, HorizontalDragMode::resizeLeft,
         xOf(0, 9, 20), 100.0 / 60 * 50, {hour, kStart, kStart, on(0, 9, 15), on(0, 11)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HorizontalTimelineDrag drag;
        // The drag picks its mode from the press position inside the block, so pressX decides what
        // dx will do: 5 takes the left edge of a 50 px block, 45 the right one and 30 its middle.
        drag.start(c.block, {kStart, kBefore, kContent}, c.pressX);
        EXPECT_EQ(drag.mode(), c.mode);
        drag.update(c.dx);
        EXPECT_NEAR(drag.left(), c.left, 1e-9);
        EXPECT_NEAR(drag.width(), c.width, 1e-9);
        // Finishing hands out the change and ends the drag. A second finish gives nothing, so one
        // drag cannot be dropped twice.
        EXPECT_EQ(drag.finish(), c.expected);
        EXPECT_FALSE(drag.isActive());
        EXPECT_EQ(drag.finish(), std::nullopt);
    }
}

TEST(HorizontalTimelineDrag, AMoveKeepsTheShownLength)
{
    // An override moved the start to its own day; the end still carries the
    // series' first date: the length is the minutes between the clock times.
    const Activity shown = plain("s", on(0, 9), at(12, 1, 10, 30));
    HorizontalTimelineDrag drag;
    // The width of 75 px stands for the 90 minutes from 9:00 to 10:30. A shift of 50 px is one
    // hour, so the block must end at 11:30 on its new day; subtracting the full dates would give a
    // negative length.
    drag.start({shown, kStart, 0, xOf(0, 9, 0), 75}, {kStart, kBefore, kContent}, 30);
    drag.update(50);
    const auto change = drag.finish();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->start, on(0, 10));
    EXPECT_EQ(change->end, on(0, 11, 30));
}

// A strip over a recording holder, the pointer driven through the editor.
class StripEditing : public ::testing::Test, protected RecordingSession {
protected:
    void SetUp() override
    {
        controller.setClock(&clock);
        controller.setStartDay(kStart.startOfDay());
        controller.setViewWidth(1000);
        controller.componentComplete();
        // Puts the left edge of the view at the start day's midnight, past the seven days before
        // it. This follows componentComplete(), once the start day and the view width are set.
        controller.setViewX(7 * 1200);
        editor.setController(&controller);
        // From here the session's commands, questions and opened details land in the fixture's
        // sent, asked and opened, and its questions are answered with answer.
        attach(editor.session(), clock);
    }

    void hold(const QList<Activity>& activities, const QList<ActivityException>& exceptions = {})
    {
        // The holder and the strip get the same lists, so the blocks under the pointer and the
        // stored activities behind them agree.
        held = {activities, exceptions};
        controller.setLists(activities, exceptions);
    }

    // Presses 30 px into the block and drags it dx sideways.
    void dragBy(const QString& id, int offset, double dx, double pressX = 30)
    {
        // The pointer starts at 500, 300 and moves in two steps, so the drag first begins and then
        // goes on. The shift is measured from the press, and the pixels spent on the start test
        // are not lost: a dx of 50 is a full hour. A press at 30 px lies between the edge zones of
        // a one-hour block, 12 to 38 px, and so moves it.
        editor.press(id, offset, pressX, 500, 300, true);
        editor.pointerMoved(500 + dx / 2, 300);
        editor.pointerMoved(500 + dx, 300);
        editor.release();
    }

    test::FakeClock clock{at(12, 15, 8, 30)};
    HorizontalTimelineController controller;
    HorizontalTimelineEditor editor;
};

TEST_F(StripEditing, APlainMoveToTheNextDayIsSentAtOnce)
{
    const Activity a = plain("a", on(0, 10), on(0, 11));
    hold({a});
    QSignalSpy changed(&editor, &HorizontalTimelineEditor::changed);
    QSignalSpy drags(&editor, &HorizontalTimelineEditor::dragChanged);
    // A day of 1200 px plus an hour of 50 takes 10:00 to 11:00 on the next day.
    dragBy("a", 0, 1200 + 50);

    // The whole activity is compared, so a drop that touched any field beyond the day, the two
    // times and the update stamp would fail.
    Activity moved = a;
    moved.dueDate = kStart.addDays(1).startOfDay();
    moved.dueTime = on(1, 11);
    moved.endTime = on(1, 12);
    moved.updatedAt = clock.now();
    EXPECT_EQ(sent, ActivitiesCommands{UpdateActivityEvent{moved}});
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(opened.isEmpty()) << "a drag is no click";
    EXPECT_FALSE(editor.isDragging());
    // At the least the drag's start and its end are announced.
    EXPECT_GE(drags.count(), 2);
}

TEST_F(StripEditing, ASmallOrSteepPanMovesNothingAndOnlyAStillClickOpens)
{
    hold({plain("a", on(0, 10), on(0, 11))});
    // 8 px sideways, or steeper than 1.5: no drag, and no click either.
    editor.press("a", 0, 30, 500, 300, true);
    // Exactly 8 px is still below the limit. The next point is 12 px sideways but 10 down, a ratio
    // of 1.2, so it is refused for its slope and not for its length.
    editor.pointerMoved(508, 300);
    EXPECT_FALSE(editor.isDragging());
    editor.pointerMoved(512, 310);
    EXPECT_FALSE(editor.isDragging());
    editor.release();
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    // A press that is no mouse's never drags, and its tap opens the detail.
    editor.press("a", 0, 30, 500, 300, false);
    editor.pointerMoved(560, 300);
    EXPECT_FALSE(editor.isDragging());
    editor.release();
    EXPECT_TRUE(sent.isEmpty());
    editor.press("a", 0, 30, 500, 300, true);
    editor.release();
    ASSERT_EQ(opened.size(), 1);
}

TEST_F(StripEditing, AClickOpensTheStoredActivityForTheBlocksDay)
{
    Activity series = dailyActivity("s", kStart.addDays(-3), "13:00", "14:00");
    ActivityException renamed = exceptionOf("x", "s", kStart.addDays(1).startOfDay());
    renamed.overrideTitle = QString("Бег вечером");
    hold({series}, {renamed});
    QSignalSpy changed(&editor, &HorizontalTimelineEditor::changed);
    // Offset 1 is the day after the start day, the one with the renamed occurrence, so the block
    // shown differs from the series in its title.
    editor.press("s", 1, 30, 500, 300, true);
    editor.release();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].activity, series) << "the stored series, not the day's copy";
    EXPECT_EQ(opened[0].initialDueDate, kStart.addDays(1).startOfDay());
    EXPECT_EQ(changed.count(), 1) << "told once the detail has closed";
}

TEST_F(StripEditing, AnOccurrenceMoveAsksAndKeysTheExceptionByItsOwnDay)
{
    const Activity series = dailyActivity("s", kStart.addDays(-3), "13:00", "14:00");
    hold({series});
    QSignalSpy changed(&editor, &HorizontalTimelineEditor::changed);
    // The occurrence on the start day with the lists as held now. The planner gets it further
    // down, to work out how many commands the split should take.
    const SeriesTarget target{series, kStart, held};

    // Dismissed: nothing.
    answer = std::nullopt;
    // The question is asked on the drop, and without an answer the whole change is discarded.
    dragBy("s", 0, 50);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(sent.isEmpty());

    // "Только это" on its own day: that day's exception, not the drop's.
    answer = RecurringTimeEditChoice::thisOnly;
    dragBy("s", 0, 50);
    ASSERT_EQ(sent.size(), 1);
    const auto* saved = std::get_if<SaveActivityExceptionEvent>(&sent[0]);
    ASSERT_NE(saved, nullptr);
    // The exception is keyed by the day on which the series places the occurrence, and the new
    // times go into its overrides: 13:00 to 14:00 moved by 50 px becomes 14:00 to 15:00.
    EXPECT_EQ(saved->exception.originalDate, kStart.startOfDay());
    EXPECT_EQ(saved->exception.overrideDueTime, on(0, 14));
    EXPECT_EQ(saved->exception.overrideEndTime, on(0, 15));
    EXPECT_EQ(changed.count(), 0) << "a this-only change is not told";

    // "Только это" onto the next day: off its own day, split off on the next.
    sent.clear();
    // A shift of exactly one day keeps the clock time. An exception belongs to one day of the
    // series, so the change takes two commands, in this order: delete the occurrence on its own
    // day, then add a one-off that names the series as its root.
    dragBy("s", 0, 1200);
    ASSERT_EQ(sent.size(), 2);
    const auto* gone = std::get_if<SaveActivityExceptionEvent>(&sent[0]);
    ASSERT_NE(gone, nullptr);
    EXPECT_TRUE(gone->exception.isDeleted);
    EXPECT_EQ(gone->exception.originalDate, kStart.startOfDay());
    const auto* kept = std::get_if<AddActivityEvent>(&sent[1]);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->activity.rootSeriesId, QString("s"));
    EXPECT_EQ(kept->activity.dueTime, on(1, 13));
    EXPECT_EQ(kept->activity.periodicity, ActivityPeriodicity::none);

    // "Это и последующие": the series split at the occurrence's day.
    sent.clear();
    answer = RecurringTimeEditChoice::thisAndFuture;
    dragBy("s", 0, 50);
    int ids = 100;
    // This planner numbers its ids by itself, so the new activity's id need not match the one that
    // was sent. The test therefore compares the number of commands and single fields, not whole
    // commands.
    const SeriesPlanner planner(clock, [&ids] { return QStringLiteral("id-%1").arg(++ids); });
    const ActivitiesCommands split = planner.move(target, SeriesScope::thisAndFollowing, on(0, 14), on(0, 15));
    ASSERT_EQ(sent.size(), split.size());
    const auto* ended = std::get_if<UpdateActivityEvent>(&sent[0]);
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(ended->activity.dueTime, series.dueTime) << "earlier occurrences keep their times";
    EXPECT_TRUE(ended->activity.repeatEndDate);
    const auto* added = std::get_if<AddActivityEvent>(&sent.last());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->activity.dueTime, on(0, 14));
    // One notice over the whole test: the dismissed drop and both this-only drops added none, and
    // just the split is told.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(StripEditing, ADetachedOccurrenceIsEditedAsAOneOff)
{
    Activity detached = plain("m", on(0, 9), on(0, 10));
    // It came from the series and was due two days earlier there, but is now stored as an activity
    // of its own. So the drop asks no question and updates "m" itself.
    detached.rootSeriesId = QString("s");
    detached.originalDueDate = kStart.addDays(-2).startOfDay();
    detached.overrideDueTime = on(0, 9);
    detached.overrideEndTime = on(0, 10);
    hold({dailySeries(), detached});
    // 100 px are two hours, from 9:00 to 11:00. The old override of 9:00 has to go, or it would
    // still decide the time shown.
    dragBy("m", 0, 100);
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(sent.size(), 1);
    const auto* update = std::get_if<UpdateActivityEvent>(&sent[0]);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->activity.id, "m");
    EXPECT_EQ(update->activity.dueTime, on(0, 11));
    EXPECT_FALSE(update->activity.overrideDueTime) << "its overrides would hide the new times";
}

TEST_F(StripEditing, CompletingAnOccurrenceMarksItsDayOnly)
{
    Activity series = dailyActivity("s", kStart.addDays(-3), "13:00", "14:00");
    ActivityException renamed = exceptionOf("x", "s", kStart.startOfDay());
    renamed.overrideTitle = QString("Бег вечером");
    renamed.overrideDueTime = on(0, 18);
    const Activity plainOne = plain("a", on(0, 9), on(0, 10));
    hold({series, plainOne}, {renamed});
    QSignalSpy changed(&editor, &HorizontalTimelineEditor::changed);
    // The day shows a renamed occurrence at 18:00, but the update must carry the stored series:
    // its own title and its 13:00 stay, and the start day joins its completed dates. Sending the
    // shown copy would spread one day's override over the whole series.
    editor.complete("s", 0);
    ASSERT_EQ(sent.size(), 1);
    const auto* update = std::get_if<UpdateActivityEvent>(&sent[0]);
    ASSERT_NE(update, nullptr);
    EXPECT_TRUE(update->activity.completedDates.contains(kStart.startOfDay()));
    EXPECT_EQ(update->activity.title, series.title);
    EXPECT_EQ(update->activity.dueTime, series.dueTime);
    editor.complete("a", 0);
    ASSERT_EQ(sent.size(), 2);
    // An activity that does not repeat has no days to mark, so its status changes instead,
    // together with the update stamp.
    Activity done = plainOne;
    done.status = ActivityStatus::completed;
    done.updatedAt = clock.now();
    EXPECT_EQ(sent[1], ActivitiesCommand{UpdateActivityEvent{done}});
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(StripEditing, TheStripHoldsStillDuringADrag)
{
    hold({plain("a", on(0, 10), on(0, 11))});
    editor.press("a", 0, 30, 500, 300, true);
    editor.pointerMoved(600, 300);
    ASSERT_TRUE(editor.isDragging());
    // The dragged edge follows the pointer without snapping: 8900 for 10:00 plus 100 gives 9000.
    EXPECT_DOUBLE_EQ(editor.dragLeft(), xOf(0, 10, 0) + 100);
    // New lists wait for the drop; the blocks stay as they were.
    const QVariantList before = controller.blocks();
    controller.setLists({plain("a", on(0, 10), on(0, 11)), plain("b", on(0, 12), std::nullopt)}, {});
    EXPECT_EQ(controller.blocks(), before);
    // The block went away under the pointer: nothing is dropped.
    editor.abandon();
    // Abandoning ends the drag without a command and lets the waiting lists in, so the second
    // block appears now.
    EXPECT_FALSE(editor.isDragging());
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(controller.blocks().size(), 2);
    // A cancelled pan drops the block where it is.
    editor.press("a", 0, 30, 500, 300, true);
    editor.pointerMoved(550, 300);
    // Unlike abandoning, cancelling counts as a drop at the last position, here 50 px or one hour
    // later, and sends its command.
    editor.cancel();
    ASSERT_EQ(sent.size(), 1);
}

} // namespace
} // namespace orvane
