/*
 * Checks the exact commands, and their order, that SeriesPlanner returns for saving, removing,
 * moving and completing under the different scopes. Most tests are tables: a row builds a target,
 * calls the planner on it and builds the expected commands, and runTable compares the two with a
 * fixed clock and a new id counter. The expected values start from the same fixtures as the target
 * and change just the fields the plan may touch, so a stray change to another field fails too. The
 * commands are compared but not applied to a snapshot.
 */
#include "editing_support.h"
#include "features/activities/presentation/editing/series_planner.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

using namespace test;

// The planner's clock stands still at this time, so the created and updated stamps can be compared
// exactly.
const QDateTime kNow = at(12, 15, 9);

// The target and the expected commands are functions, so they are built separately when the row
// runs and share no objects. The name goes into the trace of a failure.
struct PlanCase {
    const char* name;
    std::function<SeriesTarget()> target;
    std::function<ActivitiesCommands(const SeriesPlanner&, const SeriesTarget&)> plan;
    std::function<ActivitiesCommands()> expected;
};

// The planner is made anew for each row, so the first id it hands out is "id-1" whatever ran
// before. A mismatch is not fatal, and the later rows still run.
void runTable(const std::vector<PlanCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock(kNow);
        const SeriesPlanner planner(clock, CountingIds{});
        EXPECT_EQ(c.plan(planner, c.target()), c.expected());
    }
}

Activity oneOff()
{
    // It has neither a repeat rule nor an end time, so the plans for it are expected to change or
    // delete the activity itself and to make no exception.
    return Activity{.id = "o", .title = "Письмо", .dueDate = midnight(12, 10), .dueTime = at(12, 10, 9),
                    .createdAt = at(12, 1, 8)};
}

// Split off "s" for 4 December, as the timelines used to store one.
Activity member()
{
    // The link to the series is rootSeriesId. The due date and the original date are the same
    // here, so this occurrence was split off without leaving its day.
    return Activity{.id = "m", .title = "Бег", .dueDate = midnight(12, 4), .createdAt = at(12, 3, 8),
                    .rootSeriesId = QString("s"), .originalDueDate = midnight(12, 4)};
}

// An occurrence copy of "s" whose base fields hold the occurrence's values.
Activity occurrenceCopy()
{
    // The id stays that of the series while the title and start differ. A planner that wrote this
    // copy back would turn one evening's values into those of the whole series.
    Activity copy = dailySeries();
    copy.title = "Бег вечером";
    copy.dueTime = at(12, 10, 19);
    return copy;
}

// For activities the planner stamps by itself, such as moved copies. A plain save of the target
// leaves updatedAt to the edit, which is why several expected updates below go without this.
Activity stamped(Activity a)
{
    a.updatedAt = kNow;
    return a;
}

// An exception the planner has just made carries the same time in both stamps. One that existed
// before is expected to get a new updatedAt alone.
ActivityException freshException(const QString& id, const QString& series, const QDateTime& day)
{
    ActivityException e = exceptionOf(id, series, day);
    e.createdAt = kNow;
    e.updatedAt = kNow;
    return e;
}

// The title is set in both halves so that one edit serves the different scopes: a save of one day
// reads occurrence, the wider scopes read changes.
SeriesEdit titled(const QString& title)
{
    SeriesEdit edit;
    edit.changes.title = title;
    edit.occurrence.title = title;
    return edit;
}

auto saving(SeriesScope scope, SeriesEdit edit)
{
    // The edit is captured by value, because the row calls this after the arguments of saving are
    // gone.
    return [scope, edit](const SeriesPlanner& p, const SeriesTarget& t) { return p.save(t, scope, edit); };
}

auto removing(SeriesScope scope)
{
    return [scope](const SeriesPlanner& p, const SeriesTarget& t) { return p.remove(t, scope); };
}

// Three overrides of "s" and one of another series, in list order.
QList<ActivityException> overrides()
{
    // The tests pick from this list by position, so its order matters. y1 shares its day with x2
    // but belongs to "t", which catches a search by day alone, and x1 lies before the 10th, where
    // the splits and cuts fall.
    return {exceptionOf("x1", "s", midnight(12, 3)), exceptionOf("y1", "t", midnight(12, 10)),
            exceptionOf("x2", "s", midnight(12, 10)), exceptionOf("x3", "s", midnight(12, 14))};
}

// The rows move from one-off activities through the whole series and single days to this and
// following, which here covers the cases that rewrite the series in place. Real splits are tested
// further down.
TEST(EditingSeriesPlanner, SavesEachScope)
{
    runTable({
        {"a one-off activity takes the changes whatever the scope",
         [] { return SeriesTarget{oneOff(), QDate(2026, 12, 10), {}}; },
         saving(SeriesScope::thisOnly, titled("Письмо 2")),
         [] {
             // Even with a scope of one day there is a plain update and no exception, since there
             // is no series to depart from.
             Activity a = oneOff();
             a.title = "Письмо 2";
             return ActivitiesCommands{UpdateActivityEvent{a}};
         }},
        {"the whole series starts from the stored series, not from an occurrence copy",
         [] { return SeriesTarget{occurrenceCopy(), QDate(2026, 12, 10), {{dailySeries()}, {}}}; },
         saving(SeriesScope::wholeSeries, SeriesEdit{{.description = QString("по лесу")}, {}}),
         [] {
             // The title and time must stay those of the stored series, although the target's
             // activity carries the evening ones.
             Activity a = dailySeries();
             a.description = "по лесу";
             return ActivitiesCommands{UpdateActivityEvent{a}};
         }},
        {"this only: a new exception of the day with only the changed groups",
         [] {
             // The snapshot already has an exception on the 12th, but for series "t". It must not
             // be reused, so a new one with "id-1" is expected.
             return SeriesTarget{dailySeries(), QDate(2026, 12, 12),
                                 {{dailySeries()}, {exceptionOf("y", "t", midnight(12, 12))}}};
         },
         saving(SeriesScope::thisOnly, titled("Бег 12")),
         [] {
             ActivityException e = freshException("id-1", "s", midnight(12, 12));
             e.overrideTitle = "Бег 12";
             return ActivitiesCommands{SaveActivityExceptionEvent{e}};
         }},
        {"this only: the live exception of the day changes, a deleted one is passed over",
         [] {
             // The deleted exception stands first in the list, so a search that took the first
             // match for the day would pick the wrong one.
             ActivityException gone = exceptionOf("x0", "s", midnight(12, 12));
             gone.isDeleted = true;
             ActivityException live = exceptionOf("x1", "s", midnight(12, 12));
             live.overrideDescription = "короче";
             live.overrideDueTime = at(12, 12, 6);
             return SeriesTarget{dailySeries(), QDate(2026, 12, 12), {{dailySeries()}, {gone, live}}};
         },
         [](const SeriesPlanner& p, const SeriesTarget& t) {
             SeriesEdit edit = titled("Бег 12");
             // Times are one group: the start is replaced with 07:00 and the end stays empty. The
             // description is not part of the edit, so "короче" has to survive.
             edit.occurrence.times = OccurrenceChange::Times{at(12, 12, 7), std::nullopt};
             return p.save(t, SeriesScope::thisOnly, edit);
         },
         [] {
             // The id is kept, so the save replaces the existing exception and does not add a
             // second one for the same day.
             ActivityException e = exceptionOf("x1", "s", midnight(12, 12));
             e.overrideDescription = "короче";
             e.overrideTitle = "Бег 12";
             e.overrideDueTime = at(12, 12, 7);
             e.updatedAt = kNow;
             return ActivitiesCommands{SaveActivityExceptionEvent{e}};
         }},
        {"this only on a split-off occurrence belongs to its root series",
         [] { return SeriesTarget{member(), QDate(2026, 12, 4), {{dailySeries(), member()}, {}}}; },
         saving(SeriesScope::thisOnly, titled("Бег 4")),
         [] {
             // The exception names "s", not "m". The copy's own id would tie it to an activity
             // that does not repeat.
             ActivityException e = freshException("id-1", "s", midnight(12, 4));
             e.overrideTitle = "Бег 4";
             return ActivitiesCommands{SaveActivityExceptionEvent{e}};
         }},
        {"this and following on the first occurrence rewrites the series and keeps its overrides",
         [] {
             // Another activity stands first in the snapshot, so the root has to be found by its
             // id and not by its position.
             const Activity other{.id = "t", .title = "Чтение", .createdAt = at(12, 1, 8)};
             return SeriesTarget{dailySeries(), QDate(2026, 12, 1), {{other, dailySeries(), member()}, overrides()}};
         },
         saving(SeriesScope::thisAndFollowing, titled("Бег 2")),
         [] {
             // The series keeps its id, so its exceptions still point to it and need no command.
             // The moved copy is a separate activity and is updated on its own, after the root.
             Activity root = dailySeries();
             root.title = "Бег 2";
             // The occurrence moved to the 4th takes the new title too.
             Activity moved = stamped(member());
             moved.title = "Бег 2";
             return ActivitiesCommands{UpdateActivityEvent{root}, BatchUpdateActivitiesEvent{{moved}}};
         }},
        {"this and following on the first shown occurrence, the days before it deleted, rewrites too",
         [] {
             // With the 1st deleted, the 2nd is the first day that shows. A split there would
             // leave behind an old series with nothing to show.
             ActivityException gone = exceptionOf("g", "s", midnight(12, 1));
             gone.isDeleted = true;
             return SeriesTarget{dailySeries(), QDate(2026, 12, 2), {{dailySeries()}, {gone}}};
         },
         saving(SeriesScope::thisAndFollowing, titled("Бег 2")),
         [] {
             Activity root = dailySeries();
             root.title = "Бег 2";
             return ActivitiesCommands{UpdateActivityEvent{root}};
         }},
        {"this and following on the first occurrence when the start day itself does not occur",
         [] {
             // The series starts on Wednesday the 2nd but repeats on Mondays, so its first
             // occurrence is the 7th. Comparing the day with the due date alone would split here.
             // The rewrite also leaves the due date on the 2nd.
             Activity weekly = dailySeries();
             weekly.periodicity = ActivityPeriodicity::weekly;
             weekly.dueDate = midnight(12, 2); // a Wednesday
             weekly.repeatDays = {1};
             return SeriesTarget{weekly, QDate(2026, 12, 7), {{weekly}, {}}};
         },
         saving(SeriesScope::thisAndFollowing, titled("Бег 2")),
         [] {
             Activity weekly = dailySeries();
             weekly.periodicity = ActivityPeriodicity::weekly;
             weekly.dueDate = midnight(12, 2);
             weekly.repeatDays = {1};
             weekly.title = "Бег 2";
             return ActivitiesCommands{UpdateActivityEvent{weekly}};
         }},
        {"this and following while the root is not loaded: the given activity stands for it",
         [] { return SeriesTarget{dailySeries(), QDate(2026, 12, 1), {}}; },
         saving(SeriesScope::thisAndFollowing, titled("Бег 2")),
         [] {
             // With an empty snapshot there is no stored series to start from, so the target's own
             // activity is changed and written.
             Activity root = dailySeries();
             root.title = "Бег 2";
             return ActivitiesCommands{UpdateActivityEvent{root}};
         }},
    });
}

// The series as stored before a split on 10 December: three completed
// days, a count of 20.
Activity completedSeries()
{
    Activity s = dailySeries();
    // The dates are out of order and lastCompletedOn is not the latest of them, so a split that
    // copied the value or took the last entry would differ from one that looks for the latest date
    // in each part.
    s.completedDates = {midnight(12, 3), midnight(12, 12), midnight(12, 10)};
    s.lastCompletedOn = midnight(12, 10);
    s.repeatCount = 20;
    s.sortOrder = 3;
    return s;
}

// The events of a split with no overrides to drop: `old` ends the day
// before `day`, `next` is the new series.
ActivitiesCommands splitOn(const QDate& day, Activity old, Activity next)
{
    // Subtracting a calendar day and then taking its start gives midnight even where the clocks
    // change. The old series keeps its repeat count, as the end date now stops it first or the
    // count already has.
    old.repeatEndDate = day.addDays(-1).startOfDay();
    old.updatedAt = kNow;
    next.id = "id-1";
    next.createdAt = kNow;
    return {UpdateActivityEvent{old}, AddActivityEvent{next}};
}

TEST(EditingSeriesPlanner, ThisAndFollowingSplitsAtTheDay)
{
    runTable({
        {"the old series keeps its past, the new one starts on the day with the rest",
         [] { return SeriesTarget{occurrenceCopy(), QDate(2026, 12, 10), {{completedSeries()}, overrides()}}; },
         [](const SeriesPlanner& p, const SeriesTarget& t) {
             // Times as the form gives them: on the series' first day.
             SeriesEdit edit = titled("Бег 2");
             // The planner has to carry these times from the 1st to the split day: 07:00 on 1
             // December becomes 07:00 on the 10th.
             edit.changes.dueTime = at(12, 1, 7);
             edit.changes.endTime = at(12, 1, 8);
             edit.changes.updatedAt = kNow;
             return p.save(t, SeriesScope::thisAndFollowing, edit);
         },
         [] {
             Activity old = completedSeries();
             old.repeatEndDate = midnight(12, 9);
             // Completions are divided at the day. The old part keeps the 3rd, and its
             // lastCompletedOn is worked out again from what is left.
             old.completedDates = {midnight(12, 3)};
             old.lastCompletedOn = midnight(12, 3);
             old.updatedAt = kNow;

             Activity next = completedSeries();
             next.id = "id-1";
             next.title = "Бег 2";
             next.createdAt = kNow;
             // The place in the manual order is not taken over, while the old series keeps its 3.
             next.sortOrder = std::nullopt;
             next.dueDate = midnight(12, 10);
             next.dueTime = at(12, 10, 7);
             next.endTime = at(12, 10, 8);
             // The split day itself belongs to the new part. The dates keep their stored order,
             // and the latest of them, the 12th, becomes lastCompletedOn although it is not the
             // last in the list.
             next.completedDates = {midnight(12, 12), midnight(12, 10)};
             next.lastCompletedOn = midnight(12, 12);
             next.repeatCount = 11; // nine occurrences lie before the day
             // The overrides of the 10th and the 14th go over to the new series.
             ActivitiesCommands commands{UpdateActivityEvent{old}};
             // These positions are x2 and x3. x1 on the 3rd stays with the old series and y1
             // belongs to another one. The exceptions keep their ids, so saving them moves them
             // instead of making copies.
             for (int i : {2, 3}) {
                 ActivityException moved = overrides()[i];
                 moved.activityId = "id-1";
                 moved.updatedAt = kNow;
                 commands.append(SaveActivityExceptionEvent{moved});
             }
             commands.append(AddActivityEvent{next});
             return commands;
         }},
        {"a moved start date keeps its distance, a count already used up keeps the day itself",
         [] {
             Activity s = dailySeries();
             // A daily series of five from the 1st is used up on the 5th, and nine days lie before
             // the 10th. Five minus nine would be negative, so the new count is held at 1.
             s.repeatCount = 5;
             return SeriesTarget{s, QDate(2026, 12, 10), {{s}, {}}};
         },
         [](const SeriesPlanner& p, const SeriesTarget& t) {
             return p.save(t, SeriesScope::thisAndFollowing, SeriesEdit{{.dueDate = midnight(12, 2)}, {}});
         },
         [] {
             Activity old = dailySeries();
             old.repeatCount = 5;
             Activity next = dailySeries();
             // The edit moves the start from the 1st to the 2nd, one day later. The same distance
             // from the split day gives the 11th.
             next.dueDate = midnight(12, 11);
             next.dueTime = at(12, 10, 9);
             next.endTime = at(12, 10, 10);
             next.repeatCount = 1;
             return splitOn(QDate(2026, 12, 10), old, next);
         }},
        {"the count left is counted in occurrences, not days",
         [] {
             Activity s = dailySeries();
             s.periodicity = ActivityPeriodicity::weekly;
             s.repeatDays = {2, 4}; // from Tuesday 1 December: the 1st, 3rd and 8th lie before
             s.repeatCount = 6;
             return SeriesTarget{s, QDate(2026, 12, 10), {{s}, {}}};
         },
         saving(SeriesScope::thisAndFollowing, SeriesEdit{}),
         [] {
             Activity old = dailySeries();
             old.periodicity = ActivityPeriodicity::weekly;
             old.repeatDays = {2, 4};
             old.repeatCount = 6;
             // Copied before splitOn sets the end date on the old series, so the new one is not
             // given that end.
             Activity next = old;
             next.dueDate = midnight(12, 10);
             next.dueTime = at(12, 10, 9);
             next.endTime = at(12, 10, 10);
             // Three of the six lie before the day, which leaves the 10th, 15th and 17th.
             // Subtracting the nine days instead would leave too few.
             next.repeatCount = 3;
             return splitOn(QDate(2026, 12, 10), old, next);
         }},
        {"moving this and the following to the next day starts the new series there",
         [] { return SeriesTarget{dailySeries(), QDate(2026, 12, 10), {{dailySeries()}, {}}}; },
         [](const SeriesPlanner& p, const SeriesTarget& t) {
             return p.move(t, SeriesScope::thisAndFollowing, at(12, 11, 7), at(12, 11, 8));
         },
         [] {
             // The old series ends on the 9th and the new one starts on the 11th, so the 10th
             // itself no longer shows anything.
             Activity next = dailySeries();
             next.dueDate = midnight(12, 11);
             next.dueTime = at(12, 11, 7);
             next.endTime = at(12, 11, 8);
             return splitOn(QDate(2026, 12, 10), dailySeries(), next);
         }},
    });
}

TEST(EditingSeriesPlanner, SplitCountsCalendarDaysAcrossTheClockChange)
{
    // In zones with summer time the clocks move on 29 March; the split
    // day keeps its time of day and the old series ends at the midnight
    // before it.
    Activity s = dailySeries();
    // The 20th to the 31st is eleven calendar days. Where the clocks go forward in between, adding
    // eleven times 24 hours to 09:00 would give 10:00. In a zone without summer time the test
    // passes either way.
    s.dueDate = QDate(2026, 3, 20).startOfDay();
    s.dueTime = QDateTime(QDate(2026, 3, 20), QTime(9, 0));
    s.endTime = std::nullopt;
    FakeClock clock(kNow);
    const SeriesPlanner planner(clock, CountingIds{});
    const auto commands =
        planner.save({s, QDate(2026, 3, 31), {{s}, {}}}, SeriesScope::thisAndFollowing, titled("Бег 2"));
    // Stops the test here if the plan is not a split, because the lines below index both commands
    // and expect their exact types.
    ASSERT_EQ(commands.size(), 2);
    const auto& old = std::get<UpdateActivityEvent>(commands[0]).activity;
    const auto& next = std::get<AddActivityEvent>(commands[1]).activity;
    EXPECT_EQ(old.repeatEndDate, QDate(2026, 3, 30).startOfDay());
    EXPECT_EQ(next.dueDate, QDate(2026, 3, 31).startOfDay());
    EXPECT_EQ(next.dueTime, QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
    // The days from the 20th to the 30th make eleven. The day asked about is not counted, which is
    // what lets the remaining count include it.
    EXPECT_EQ(SeriesPlanner::occurrencesBefore(s, QDate(2026, 3, 31)), 11);

    // Held in UTC, as a server may send them, the times still keep their
    // local time of day.
    Activity utc = s;
    // In a zone one hour ahead of UTC, 09:00 is held as 08:00. Eleven days later, with summer
    // time, 08:00 UTC would be 10:00 local, so the shift has to be made in local time.
    utc.dueTime = utc.dueTime->toUTC();
    utc.endTime = QDateTime(QDate(2026, 3, 20), QTime(10, 0)).toUTC();
    const auto fromUtc =
        planner.save({utc, QDate(2026, 3, 31), {{utc}, {}}}, SeriesScope::thisAndFollowing, titled("Бег 2"));
    ASSERT_EQ(fromUtc.size(), 2);
    const auto& nextUtc = std::get<AddActivityEvent>(fromUtc[1]).activity;
    // QDateTime compares instants, so this holds whether the planner returns the time in UTC or in
    // local form.
    EXPECT_EQ(nextUtc.dueTime, QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
    EXPECT_EQ(nextUtc.endTime, QDateTime(QDate(2026, 3, 31), QTime(10, 0)));
}

// Depending on the scope and the day, a removal leaves a deleted exception, shortens the series or
// deletes it. Each row also fixes which exceptions and moved copies go along.
TEST(EditingSeriesPlanner, RemovesEachScope)
{
    runTable({
        {"a one-off activity goes with its exceptions",
         [] {
             // Of the two exceptions only "z" belongs to the activity. The other is x1 of series
             // "s" and must be left alone.
             return SeriesTarget{oneOff(), QDate(2026, 12, 10),
                                 {{oneOff()}, {exceptionOf("z", "o", midnight(12, 10)), overrides()[0]}}};
         },
         removing(SeriesScope::thisOnly),
         [] { return ActivitiesCommands{DeleteActivityEvent{"o"}, DeleteActivityExceptionEvent{"z"}}; }},
        {"this only leaves a deleted exception for the day",
         [] { return SeriesTarget{dailySeries(), QDate(2026, 12, 12), {{dailySeries()}, overrides()}}; },
         removing(SeriesScope::thisOnly),
         [] {
             // No exception exists for the 12th, so a new one is made with the deleted mark. The
             // series itself is not touched.
             ActivityException e = freshException("id-1", "s", midnight(12, 12));
             e.isDeleted = true;
             return ActivitiesCommands{SaveActivityExceptionEvent{e}};
         }},
        {"this only turns the day's live exception into a deleted one",
         [] { return SeriesTarget{dailySeries(), QDate(2026, 12, 10), {{dailySeries()}, overrides()}}; },
         removing(SeriesScope::thisOnly),
         [] {
             // This is x2. Its id is reused, so the day does not end up with both a live and a
             // deleted exception.
             ActivityException e = overrides()[2];
             e.isDeleted = true;
             e.updatedAt = kNow;
             return ActivitiesCommands{SaveActivityExceptionEvent{e}};
         }},
        {"this and following ends the stored series the day before, then drops the later overrides",
         [] { return SeriesTarget{occurrenceCopy(), QDate(2026, 12, 10), {{completedSeries()}, overrides()}}; },
         removing(SeriesScope::thisAndFollowing),
         [] {
             // Unlike a split, a cut leaves the completions and the count as stored: the dates on
             // the 10th and 12th stay in the list. Just the end date and the stamp change. x1 on
             // the 3rd lies before the cut and stays.
             Activity s = completedSeries();
             s.repeatEndDate = midnight(12, 9);
             s.updatedAt = kNow;
             return ActivitiesCommands{UpdateActivityEvent{s}, DeleteActivityExceptionEvent{"x2"},
                                       DeleteActivityExceptionEvent{"x3"}};
         }},
        {"this and following removes the occurrences moved to the day or later, not those moved before it",
         [] {
             // The helper gives the id "m", so this copy is renamed to keep the two apart. What
             // counts is where a copy lies now: the 6th is before the cut and stays, the 13th
             // goes.
             Activity early = splitOffDailySeries(QDate(2026, 12, 6));
             early.id = "early";
             const Activity late = splitOffDailySeries(QDate(2026, 12, 13));
             return SeriesTarget{dailySeries(), QDate(2026, 12, 10), {{dailySeries(), early, late}, {}}};
         },
         removing(SeriesScope::thisAndFollowing),
         [] {
             Activity s = dailySeries();
             s.repeatEndDate = midnight(12, 9);
             s.updatedAt = kNow;
             return ActivitiesCommands{UpdateActivityEvent{s}, DeleteActivityEvent{"m"}};
         }},
        {"this and following keeps an end that is already earlier",
         [] {
             Activity s = dailySeries();
             // The cut would end the series on the 9th. Writing that over the 5th would bring back
             // four days that had already been ended, so the earlier date wins. The stamp is still
             // renewed.
             s.repeatEndDate = midnight(12, 5);
             return SeriesTarget{s, QDate(2026, 12, 10), {{s}, {}}};
         },
         removing(SeriesScope::thisAndFollowing),
         [] {
             Activity s = dailySeries();
             s.repeatEndDate = midnight(12, 5);
             s.updatedAt = kNow;
             return ActivitiesCommands{UpdateActivityEvent{s}};
         }},
        {"this and following on the first occurrence deletes the series with its exceptions",
         [] { return SeriesTarget{dailySeries(), QDate(2026, 12, 1), {{dailySeries()}, overrides()}}; },
         removing(SeriesScope::thisAndFollowing),
         [] {
             // Nothing would remain before the 1st, so the series is deleted instead of being
             // given an end before its start. y1 of the other series stays.
             return ActivitiesCommands{DeleteActivityEvent{"s"}, DeleteActivityExceptionEvent{"x1"},
                                       DeleteActivityExceptionEvent{"x2"}, DeleteActivityExceptionEvent{"x3"}};
         }},
    });
}

TEST(EditingSeriesPlanner, MovesAndCompletes)
{
    runTable({
        {"moving one occurrence overrides its times only",
         [] { return SeriesTarget{dailySeries(), QDate(2026, 12, 12), {{dailySeries()}, {}}}; },
         [](const SeriesPlanner& p, const SeriesTarget& t) {
             return p.move(t, SeriesScope::thisOnly, at(12, 12, 7), at(12, 12, 8));
         },
         [] {
             // The title and description overrides stay unset, so a later rename of the series
             // still reaches this day.
             ActivityException e = freshException("id-1", "s", midnight(12, 12));
             e.overrideDueTime = at(12, 12, 7);
             e.overrideEndTime = at(12, 12, 8);
             return ActivitiesCommands{SaveActivityExceptionEvent{e}};
         }},
        {"moving the whole series writes the times on its first day",
         [] { return SeriesTarget{dailySeries(), QDate(2026, 12, 12), {{dailySeries()}, {}}}; },
         [](const SeriesPlanner& p, const SeriesTarget& t) {
             return p.move(t, SeriesScope::wholeSeries, at(12, 12, 11), at(12, 12, 12));
         },
         [] {
             // The planner takes 11:00 and 12:00 from the 12th and writes them on the 1st. The
             // start date must not follow the day that was dragged, or the occurrences before it
             // would be lost.
             Activity s = dailySeries();
             s.dueTime = at(12, 1, 11);
             s.endTime = at(12, 1, 12);
             return ActivitiesCommands{UpdateActivityEvent{s}};
         }},
        {"a one-off activity moved to the next day takes the day along",
         [] { return SeriesTarget{oneOff(), QDate(2026, 12, 10), {{oneOff()}, {}}}; },
         [](const SeriesPlanner& p, const SeriesTarget& t) {
             return p.move(t, SeriesScope::thisOnly, at(12, 11, 14), std::nullopt);
         },
         [] {
             Activity a = oneOff();
             // The due date has to follow the new time, or the activity would be listed on one day
             // with a time on another. The missing end stays missing.
             a.dueDate = midnight(12, 11);
             a.dueTime = at(12, 11, 14);
             return ActivitiesCommands{UpdateActivityEvent{a}};
         }},
        {"today only completes the stored series and keeps its status",
         [] { return SeriesTarget{occurrenceCopy(), QDate(2026, 12, 10), {{dailySeries()}, {}}}; },
         [](const SeriesPlanner& p, const SeriesTarget& t) {
             // The day to complete is passed separately and may differ from the target's day: the
             // target is the 10th, the completion goes to the 15th.
             return p.completeOnDay(t, {.title = QString("Бег 2")}, QDate(2026, 12, 15));
         },
         [] {
             // The stored series is the base again, so the copy's evening start is not saved. The
             // new title comes from the changes and is written in the same update as the
             // completion.
             Activity s = dailySeries();
             s.title = "Бег 2";
             s.completedDates = {midnight(12, 15)};
             s.lastCompletedOn = midnight(12, 15);
             s.updatedAt = kNow;
             return ActivitiesCommands{UpdateActivityEvent{s}};
         }},
    });
}

} // namespace
} // namespace orvane
