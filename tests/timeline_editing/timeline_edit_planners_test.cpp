// The rules that turn a move, a resize or their answer into events.
#include "editing/editing_support.h"
#include "features/activities/presentation/timeline_editing/timeline_move_planner.h"
#include "features/activities/presentation/timeline_editing/timeline_resize_planner.h"
#include "features/activities/presentation/timeline_editing/timeline_time_change_planner.h"
#include "features/activities/presentation/timeline_editing/timeline_time_snap.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {

// Checks the path from a pointer gesture to the commands that store its result. Tables of cases
// build a grid block, run it through start, update and finish of the move or resize planner, and
// compare the resulting time change. A second group passes such changes, with the user's choice
// and the held lists, to the time change planner and compares the exact list of commands, order
// included. A fixed clock and counting ids make stamps and new ids predictable. This printer
// stands outside the unnamed namespace, beside the planners' types, so that GoogleTest finds it by
// argument lookup and can show a failed change readably.
inline void PrintTo(const TimelineTimeChange& c, std::ostream* os)
{
    *os << "Change(" << c.activity.id.toStdString() << " " << c.day.toString(Qt::ISODate).toStdString() << " -> "
        << c.start.toString(Qt::ISODate).toStdString() << " .. "
        << (c.end ? c.end->toString(Qt::ISODate).toStdString() : std::string("none")) << ")";
}

namespace {

using namespace test;

// Later than every creation time set in `plain`, so a stamp written by the planner cannot be
// mistaken for one that was already there.
const QDateTime kNow = at(12, 15, 9);
// At 50 px an hour a quarter is 12.5 px and a whole day 1200 px; the expected pixel values below
// follow from this.
constexpr double kHour = 50;
constexpr double kColumn = 200;

// Times of day on 10 December.
QDateTime dec10(int hour, int minute = 0)
{
    return at(12, 10, hour, minute);
}

Activity plain(const QString& id, const QDateTime& start, std::optional<QDateTime> end)
{
    // `dueDate` is the midnight of the start's day, while `dueTime` carries date and time
    // together. Expected results have to change both when a block changes day.
    return Activity{.id = id, .title = id, .dueDate = start.date().startOfDay(), .dueTime = start,
                    .endTime = end, .createdAt = at(12, 1, 8)};
}

// A block of a `days`-day grid at H = 50, in column `dayIndex`, showing
// `shown` on 10 December plus the column.
TimelineGestureBlock blockOf(const Activity& shown, int dayIndex = 0, int days = 3, double hour = kHour)
{
    // Only the time of day sets the block's position. The day comes from the column, so an
    // activity whose stored date differs from the day it is shown on can still be placed.
    const QTime start = shown.dueTime->time();
    TimelineGestureBlock b;
    b.shown = shown;
    b.day = QDate(2026, 12, 10).addDays(dayIndex);
    b.dayIndex = dayIndex;
    b.daysCount = days;
    b.hourHeight = hour;
    b.dayWidth = kColumn;
    b.top = (start.hour() + start.minute() / 60.0) * hour;
    // An open end counts as length 0. An end stored before its start gives a negative length, and
    // the least height below replaces it.
    const double length = shown.endTime ? shown.dueTime->secsTo(*shown.endTime) / 3600.0 * hour : 0;
    // The least height is one hour kept between 44 and 56 px: 50 at the usual scale, 56 at 80 px
    // an hour. An activity of 15 minutes is thus drawn 50 px tall, not 12.5, so height alone does
    // not tell its length.
    b.height = std::max(std::clamp(hour, 44.0, 56.0), length);
    return b;
}

TEST(TimelineTimeSnap, SnapsToQuartersWithinTheDay)
{
    struct Case {
        const char* name;
        double y;
        double hour;
        QTime expected;
    };
    // The offset is rounded to whole minutes first and to quarters second. 37 px past 9:00 is 44.4
    // minutes, then 44, then 45. The turning point between :15 and :30 is 22.5, hence the pair 22
    // and 23. Rounding 23:55 would give 24:00, which is no time of this day, so the result is held
    // at 23:45.
    const std::vector<Case> cases{
        {"midnight", 0, kHour, QTime(0, 0)},
        {"above the grid stays at midnight", -40, kHour, QTime(0, 0)},
        {"44.4 minutes round to 44, then to 45", 9 * kHour + 37, kHour, QTime(9, 45)},
        {"22 minutes go down", 22.0 / 60 * kHour, kHour, QTime(0, 15)},
        {"23 minutes go up", 23.0 / 60 * kHour, kHour, QTime(0, 30)},
        {"23:50 gives the last quarter", (23 + 50.0 / 60) * kHour, kHour, QTime(23, 45)},
        {"23:55 does not fold back to 23:00", (23 + 55.0 / 60) * kHour, kHour, QTime(23, 45)},
        {"the grid's bottom does not fold back", 24 * kHour, kHour, QTime(23, 45)},
        {"below the grid", 25 * 80, 80, QTime(23, 45)},
        {"another hour height", 10.25 * 80, 80, QTime(10, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TimelineTimeSnap::offsetToTime(c.y, c.hour), c.expected);
    }
}

TEST(TimelineMovePlanner, FollowsThePointerAndDropsOnQuarters)
{
    struct Case {
        const char* name;
        TimelineGestureBlock block;
        QPointF delta;
        double top;
        double dayShift;
        TimelineTimeChange expected;
    };
    const Activity hour = plain("a", dec10(9), dec10(10));
    const Activity open = plain("b", dec10(9), std::nullopt);
    // The top is held between 0 and 1200 less the block's height: a 50 px block stops at 1150,
    // which is 23:00, and its end falls on the next midnight. The column is held to the grid: from
    // column 1 of 3 the shift stays within -1 and 1. During the drag the shift is fractional, and
    // finish rounds it, so 1.6 columns become two days. The end follows from the start plus the
    // length.
    const std::vector<Case> cases{
        {"1.6 columns right and 37 px down land two days later at 9:45", blockOf(hour), {1.6 * kColumn, 37},
         9 * kHour + 37, 1.6,
         {hour, QDate(2026, 12, 10), QDate(2026, 12, 12), at(12, 12, 9, 45), at(12, 12, 10, 45)}},
        {"above midnight stops at midnight", blockOf(hour), {0, -2000}, 0, 0,
         {hour, QDate(2026, 12, 10), QDate(2026, 12, 10), dec10(0), dec10(1)}},
        {"below the grid stops where the block still fits", blockOf(hour), {0, 5000}, 24 * kHour - 50, 0,
         {hour, QDate(2026, 12, 10), QDate(2026, 12, 10), dec10(23), at(12, 11, 0)}},
        {"right of the last column stops at the last day", blockOf(hour, 1), {9 * kColumn, 0}, 9 * kHour, 1,
         {hour, QDate(2026, 12, 11), QDate(2026, 12, 12), at(12, 12, 9), at(12, 12, 10)}},
        {"left of the first column stops at the first day", blockOf(hour, 1), {-9 * kColumn, 0}, 9 * kHour, -1,
         {hour, QDate(2026, 12, 11), QDate(2026, 12, 10), dec10(9), dec10(10)}},
        {"one column ignores sideways movement", blockOf(hour, 0, 1), {3 * kColumn, 0}, 9 * kHour, 0,
         {hour, QDate(2026, 12, 10), QDate(2026, 12, 10), dec10(9), dec10(10)}},
        {"an hour from 10:00 to 14:15 ends at 15:15", blockOf(plain("c", dec10(10), dec10(11))), {0, 4.25 * kHour},
         14.25 * kHour, 0,
         {plain("c", dec10(10), dec10(11)), QDate(2026, 12, 10), QDate(2026, 12, 10), dec10(14, 15), dec10(15, 15)}},
        {"without an end keeps none", blockOf(open), {0, kHour}, 10 * kHour, 0,
         {open, QDate(2026, 12, 10), QDate(2026, 12, 10), dec10(10), std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TimelineMovePlanner planner;
        // The gesture starts away from the origin, so a planner that used the pointer's position
        // instead of its distance from the start would fail.
        planner.start(c.block, {300, 400});
        planner.update(QPointF(300, 400) + c.delta);
        EXPECT_DOUBLE_EQ(planner.top(), c.top);
        EXPECT_DOUBLE_EQ(planner.dayShift(), c.dayShift);
        EXPECT_EQ(planner.finish(), c.expected);
        EXPECT_FALSE(planner.isActive());
        // finish() also ends the gesture. A second call has nothing to return, so one drop cannot
        // be turned into two changes.
        EXPECT_EQ(planner.finish(), std::nullopt) << "a finished move gives nothing twice";
    }
}

TEST(TimelineMovePlanner, KeepsTheShownLengthWhateverTheStoredDates)
{
    // An occurrence whose start an override moved to its own day, while its
    // end still carries the series' first date; and one past midnight.
    Activity overridden = plain("s", at(12, 12, 9), at(12, 1, 10));
    Activity late = plain("n", dec10(22), at(12, 11, 1));
    late.endTime = dec10(1); // stored on the start's date: it ends after midnight
    struct Case {
        const char* name;
        Activity shown;
        double dy;
        QDateTime start;
        QDateTime end;
    };
    // The length is taken from the times of day, not from the stored dates. 9:00 to 10:00 is one
    // hour although the end's date lies eleven days before the start's. 22:00 to 01:00 is three
    // hours across midnight, so a start moved to 21:00 ends at 0:00 on the 11th. The new dates
    // come from the block's day: the first case lands on the 10th although its stored start is on
    // the 12th.
    const std::vector<Case> cases{
        {"an override's start with the series' end date", overridden, kHour, dec10(10), dec10(11)},
        {"an end before the start runs past midnight", late, -kHour, dec10(21), at(12, 11, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TimelineGestureBlock block = blockOf(c.shown);
        block.top = c.shown.dueTime->time().hour() * kHour;
        TimelineMovePlanner planner;
        planner.start(block, {0, 0});
        planner.update({0, c.dy});
        const auto change = planner.finish();
        // Stops here if there is no change, since the lines below read through the optional.
        ASSERT_TRUE(change);
        EXPECT_EQ(change->start, c.start);
        EXPECT_EQ(change->end, c.end);
    }
}

TEST(TimelineResizePlanner, ChangesTheEndWithinTheGrid)
{
    struct Case {
        const char* name;
        TimelineGestureBlock block;
        double dy;
        double height;
        std::optional<TimelineTimeChange> expected;
    };
    const Activity nine = plain("a", dec10(9), dec10(10));
    const Activity ten = plain("t", dec10(22), dec10(23));
    const Activity lateOpen = plain("l", dec10(23, 30), std::nullopt);
    // Starts in the last quarter the grid can express, so no end on a quarter could come after it.
    const Activity last = plain("z", dec10(23, 45), std::nullopt);
    // An occurrence copy: its start still carries the series' first date.
    const Activity occurrence = plain("s", at(12, 1, 9), at(12, 1, 10));
    const QDate day(2026, 12, 10);
    // The height has a floor of 56 px and a ceiling of the room left in the grid, and the ceiling
    // wins. From 9:00, 56 px reach 10:07, which snaps down to 10:00. From 23:30 only 25 px are
    // left, less than the floor; they reach midnight, which snaps to 23:45. From 23:45 the same
    // snap gives an end equal to the start, so there is no change at all.
    const std::vector<Case> cases{
        {"never shorter than 56 px: 9:00 ends no earlier than 10:00", blockOf(nine), -500, 56,
         TimelineTimeChange{nine, day, day, dec10(9), dec10(10)}},
        {"25 px down from an hour gives 10:30", blockOf(nine), 25, 75,
         TimelineTimeChange{nine, day, day, dec10(9), dec10(10, 30)}},
        {"the grid's bottom gives the last quarter", blockOf(ten), 5000, 2 * kHour,
         TimelineTimeChange{ten, day, day, dec10(22), dec10(23, 45)}},
        {"near the bottom the room left wins over the least height", blockOf(lateOpen), -30, 25,
         TimelineTimeChange{lateOpen, day, day, dec10(23, 30), dec10(23, 45)}},
        {"in the last quarter there is no later end", blockOf(last), 40, 12.5, std::nullopt},
        {"the start is written on the block's day", blockOf(occurrence), 50, 100,
         TimelineTimeChange{occurrence, day, day, dec10(9), dec10(11)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TimelineResizePlanner planner;
        planner.start(c.block, 300);
        // A resize takes just the vertical position; unlike a move, it has no column to follow.
        planner.update(300 + c.dy);
        EXPECT_DOUBLE_EQ(planner.height(), c.height);
        EXPECT_EQ(planner.finish(), c.expected);
        EXPECT_FALSE(planner.isActive());
    }
}

// Split off the daily series "s" for 3 December by an earlier move.
Activity splitMember()
{
    return splitOffDailySeries(QDate(2026, 12, 3));
}

// The 10 December occurrence of "s" as shown, its base fields holding the
// day's values.
Activity shownOn10(const QString& title = "Бег")
{
    Activity a = dailySeries();
    a.title = title;
    return a;
}

ActivityException titledOn10()
{
    // Overrides the title and leaves the times alone, so the tests can tell whether a change of
    // times keeps the other overrides.
    ActivityException e = exceptionOf("x10", "s", midnight(12, 10));
    e.overrideTitle = QString("Бег вечером");
    return e;
}

// `choice` is empty when the user gave no answer or none was needed. `held` lists the activities
// first and the exceptions second. `expected` is compared as a whole, so an extra, missing or
// reordered command fails the case.
struct ChangeCase {
    const char* name;
    TimelineTimeChange change;
    std::optional<RecurringTimeEditChoice> choice;
    ActivitiesSnapshot held;
    ActivitiesCommands expected;
};

void runChanges(const std::vector<ChangeCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock(kNow);
        // A new planner for each case starts the ids again, so the first id drawn is "id-1"
        // whatever cases ran before.
        const TimelineTimeChangePlanner planner(clock, CountingIds{});
        EXPECT_EQ(planner.plan(c.change, c.choice, c.held), c.expected);
    }
}

TEST(TimelineTimeChangePlanner, UpdatesOneOffActivitiesAtOnce)
{
    const Activity a = plain("a", dec10(9), dec10(10));
    const Activity open = plain("b", dec10(9), std::nullopt);
    Activity movedA = a;
    movedA.dueDate = midnight(12, 12);
    movedA.dueTime = at(12, 12, 11);
    movedA.endTime = at(12, 12, 12);
    movedA.updatedAt = kNow;
    Activity movedOpen = open;
    movedOpen.dueTime = dec10(11);
    movedOpen.updatedAt = kNow;
    // Due 10, ends 11 December: moved to the 12th, it ends on the 13th.
    Activity spanning = a;
    // The planner has to carry this one-day distance along: a start moved by two days moves the
    // end date by two days as well.
    spanning.endDate = midnight(12, 11);
    Activity movedSpanning = movedA;
    movedSpanning.endDate = midnight(12, 13);
    // Copied from the split-off activity, so the expected result keeps its link to the series;
    // only date, times and the update stamp differ.
    Activity movedMember = splitMember();
    movedMember.dueDate = midnight(12, 4);
    movedMember.dueTime = at(12, 4, 7);
    movedMember.endTime = at(12, 4, 8);
    movedMember.updatedAt = kNow;
    // Read back from the store, a split-off occurrence's times show as its
    // overrides too; the move must not leave the old ones there.
    Activity readMember = splitMember();
    // The expected activity of this case has no override times. If the planner changed only the
    // base times, the old overrides would remain beside the new values and the comparison would
    // fail.
    readMember.overrideDueTime = readMember.dueTime;
    readMember.overrideEndTime = readMember.endTime;
    EXPECT_FALSE(TimelineTimeChangePlanner::asksChoice(a));
    // An occurrence already split off stands alone, so there are no other days to ask about,
    // although it still points to its series.
    EXPECT_FALSE(TimelineTimeChangePlanner::asksChoice(splitMember()));
    EXPECT_TRUE(TimelineTimeChangePlanner::asksChoice(dailySeries()));
    runChanges({
        {"a moved one-off activity takes the target day as its date",
         {a, QDate(2026, 12, 10), QDate(2026, 12, 12), at(12, 12, 11), at(12, 12, 12)},
         std::nullopt,
         {{a}, {}},
         {UpdateActivityEvent{movedA}}},
        {"the end date keeps its distance from the start date",
         {spanning, QDate(2026, 12, 10), QDate(2026, 12, 12), at(12, 12, 11), at(12, 12, 12)},
         std::nullopt,
         {{spanning}, {}},
         {UpdateActivityEvent{movedSpanning}}},
        {"without an end it keeps none",
         {open, QDate(2026, 12, 10), QDate(2026, 12, 10), dec10(11), std::nullopt},
         std::nullopt,
         {{open}, {}},
         {UpdateActivityEvent{movedOpen}}},
        {"an occurrence split off a series is a one-off, the choice aside",
         {splitMember(), QDate(2026, 12, 3), QDate(2026, 12, 4), at(12, 4, 7), at(12, 4, 8)},
         RecurringTimeEditChoice::thisAndFuture,
         {{dailySeries(), splitMember()}, {}},
         {UpdateActivityEvent{movedMember}}},
        {"a split-off occurrence read from the store drops its stale override times",
         {readMember, QDate(2026, 12, 3), QDate(2026, 12, 4), at(12, 4, 7), at(12, 4, 8)},
         std::nullopt,
         {{dailySeries(), readMember}, {}},
         {UpdateActivityEvent{movedMember}}},
    });
}

TEST(TimelineTimeChangePlanner, ChangesOneOccurrenceOfASeries)
{
    // The first id drawn goes to the new exception. It is keyed by the occurrence's own day, and
    // both stamps are the current time because nothing existed before.
    ActivityException fresh = exceptionOf("id-1", "s", midnight(12, 10));
    fresh.createdAt = kNow;
    fresh.updatedAt = kNow;
    fresh.overrideDueTime = dec10(11);
    fresh.overrideEndTime = dec10(12);

    // An exception already held for the day is reused: its id, title and creation stamp stay, and
    // no new id is drawn.
    ActivityException retimed = titledOn10();
    retimed.overrideDueTime = dec10(11);
    retimed.overrideEndTime = dec10(12);
    retimed.updatedAt = kNow;

    // Moved to 12 December: gone from its own day, kept on the target day.
    ActivityException goneFrom10 = exceptionOf("id-1", "s", midnight(12, 10));
    goneFrom10.createdAt = kNow;
    goneFrom10.updatedAt = kNow;
    goneFrom10.isDeleted = true;
    Activity on12 = dailySeries();
    on12.id = "id-2";
    on12.periodicity = ActivityPeriodicity::none;
    // The root series and the original date record which occurrence this activity replaces, while
    // it no longer repeats itself.
    on12.rootSeriesId = QString("s");
    on12.originalDueDate = midnight(12, 10);
    on12.dueDate = midnight(12, 12);
    on12.dueTime = at(12, 12, 11);
    on12.endTime = at(12, 12, 12);
    on12.createdAt = kNow;

    ActivityException titledGone = titledOn10();
    titledGone.isDeleted = true;
    titledGone.updatedAt = kNow;
    Activity titledOn12 = on12;
    // Here the exception held for the 10th is the one marked gone, so the first id drawn goes to
    // the new activity: "id-1" instead of "id-2". The overridden title becomes its own title.
    titledOn12.id = "id-1";
    titledOn12.title = "Бег вечером";

    const QDate d10(2026, 12, 10);
    const QDate d12(2026, 12, 12);
    // None of these cases updates the series itself; a change to one occurrence shows only in its
    // exception and, on another day, in the activity split off.
    runChanges({
        {"no choice changes nothing", {shownOn10(), d10, d12, at(12, 12, 11), at(12, 12, 12)}, std::nullopt,
         {{dailySeries()}, {}}, {}},
        {"this only, same day: a new exception with the times",
         {shownOn10(), d10, d10, dec10(11), dec10(12)}, RecurringTimeEditChoice::thisOnly,
         {{dailySeries()}, {}}, {SaveActivityExceptionEvent{fresh}}},
        {"this only on a day that has an exception updates its times and keeps its title",
         {shownOn10("Бег вечером"), d10, d10, dec10(11), dec10(12)}, RecurringTimeEditChoice::thisOnly,
         {{dailySeries()}, {titledOn10()}}, {SaveActivityExceptionEvent{retimed}}},
        {"this only to another day: off its own day, split off on the target day",
         {shownOn10(), d10, d12, at(12, 12, 11), at(12, 12, 12)}, RecurringTimeEditChoice::thisOnly,
         {{dailySeries()}, {}}, {SaveActivityExceptionEvent{goneFrom10}, AddActivityEvent{on12}}},
        {"the day's exception is the one marked gone, its values move along",
         {shownOn10("Бег вечером"), d10, d12, at(12, 12, 11), at(12, 12, 12)}, RecurringTimeEditChoice::thisOnly,
         {{dailySeries()}, {titledOn10()}}, {SaveActivityExceptionEvent{titledGone}, AddActivityEvent{titledOn12}}},
    });
}

// The exception as it goes over to the series split off at its day.
ActivityException movedTo(ActivityException e, const QString& series)
{
    // The override keeps its own id, its day and its values; only the owning series and the update
    // stamp change.
    e.activityId = series;
    e.updatedAt = kNow;
    return e;
}

// The exception with times of its own, 07:00 to 10:00 on its day.
ActivityException retimed(ActivityException e)
{
    // The times are built on the override's own day, so the helper fits an exception of any date.
    const QDate day = e.originalDate.date();
    e.overrideDueTime = QDateTime(day, QTime(7, 0));
    e.overrideEndTime = QDateTime(day, QTime(10, 0));
    return e;
}

TEST(TimelineTimeChangePlanner, ThisAndFutureSplitsTheSeriesAtTheOccurrence)
{
    // The series ends on 9 December; a new one starts on the 10th with the
    // new times; the 10th's and later overrides go over to it, the 3rd's
    // stays.
    Activity ended = dailySeries();
    // The repeat end is the last day the old series still covers. The day before the occurrence
    // keeps both series from showing on the 10th.
    ended.repeatEndDate = midnight(12, 9);
    ended.updatedAt = kNow;
    Activity next = dailySeries();
    // The new series is a full copy with its own id, so it goes on repeating daily and has no end
    // date from the split.
    next.id = "id-1";
    next.dueDate = midnight(12, 10);
    next.dueTime = dec10(11);
    next.endTime = dec10(12);
    next.createdAt = kNow;
    // Dropped on the 12th: the new series starts there.
    Activity nextOn12 = next;
    // The end of the old series depends on the occurrence's own day and not on the drop day: it is
    // still the 9th when the new series starts on the 12th.
    nextOn12.dueDate = midnight(12, 12);
    nextOn12.dueTime = at(12, 12, 11);
    nextOn12.endTime = at(12, 12, 12);
    // On its first day the whole series changes and keeps its overrides.
    Activity rewritten = dailySeries();
    // Nothing lies before the first day, so there is nothing to split off: the series keeps its
    // id, and its overrides need no new owner.
    rewritten.dueTime = at(12, 1, 11);
    rewritten.endTime = at(12, 1, 12);

    // One override before the split, one on its day and one after it, so a boundary that is off by
    // a day would move the wrong ones.
    const QList<ActivityException> overrides{exceptionOf("x3", "s", midnight(12, 3)), titledOn10(),
                                             exceptionOf("x14", "s", midnight(12, 14))};
    const QDate d10(2026, 12, 10);
    const auto thisAndFuture = RecurringTimeEditChoice::thisAndFuture;
    // Order matters in the expected lists: the old series is ended, its overrides go over, and the
    // new series is added last. When the moved day has times of its own, a save without them comes
    // first, still under "s", and the later save under "id-1" has none either. If the times were
    // all an exception held, as with "x1" on the first day, it is deleted instead of being saved
    // empty, while the override on the 3rd is left alone.
    runChanges({
        {"a move on a later day", {shownOn10(), d10, d10, dec10(11), dec10(12)}, thisAndFuture,
         {{dailySeries()}, overrides},
         {UpdateActivityEvent{ended}, SaveActivityExceptionEvent{movedTo(titledOn10(), "id-1")},
          SaveActivityExceptionEvent{movedTo(overrides[2], "id-1")}, AddActivityEvent{next}}},
        {"a move to another day starts the new series there",
         {shownOn10(), d10, QDate(2026, 12, 12), at(12, 12, 11), at(12, 12, 12)}, thisAndFuture,
         {{dailySeries()}, {}}, {UpdateActivityEvent{ended}, AddActivityEvent{nextOn12}}},
        {"a resize on the first day rewrites the series",
         {dailySeries(), QDate(2026, 12, 1), QDate(2026, 12, 1), at(12, 1, 11), at(12, 1, 12)}, thisAndFuture,
         {{dailySeries()}, overrides},
         {UpdateActivityEvent{rewritten}}},
        // The moved day's own times would keep it where it was.
        {"a move on a later day takes the day's times off and keeps its title",
         {shownOn10(), d10, d10, dec10(11), dec10(12)}, thisAndFuture,
         {{dailySeries()}, {retimed(titledOn10())}},
         {SaveActivityExceptionEvent{movedTo(titledOn10(), "s")}, UpdateActivityEvent{ended},
          SaveActivityExceptionEvent{movedTo(titledOn10(), "id-1")}, AddActivityEvent{next}}},
        {"a move on the first day drops a day that only had times",
         {dailySeries(), QDate(2026, 12, 1), QDate(2026, 12, 1), at(12, 1, 11), at(12, 1, 12)}, thisAndFuture,
         {{dailySeries()}, {retimed(exceptionOf("x1", "s", midnight(12, 1))), overrides[0]}},
         {DeleteActivityExceptionEvent{"x1"}, UpdateActivityEvent{rewritten}}},
    });
}

} // namespace
} // namespace orvane
