// What every day shows after a series is split or cut at a day, checked
// against what it showed before over generated series: every rule, with
// and without counts and end dates, with earlier per-day edits, deletions,
// completions and occurrences moved to other days.
#include "editing_support.h"
#include "features/activities/domain/entities/activity_occurrence.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/editing/series_planner.h"
#include "features/activities/presentation/timeline/timeline_day_index.h"
#include "features/activities/presentation/timeline/timeline_day_layout.h"
#include "features/activities/presentation/timeline_editing/timeline_time_change_planner.h"

#include <gtest/gtest.h>

#include <QSet>

#include <random>

namespace orvane {
namespace {

using namespace test;

// The window runs from Monday 5 January 2026 to 8 February 2027. It is longer than a year, so a
// yearly rule can come round again. The lists of days below hold kDays entries, indexed by the
// distance from kFirst.
constexpr int kDays = 400;
const QDate kFirst(2026, 1, 5);
const QDateTime kNow = at(1, 2, 9);

// Turns minutes since midnight into HH:MM, padded to two digits: 825 gives 13:45 and 300 gives
// 05:00. A missing value gives "-", so an untimed entry reads "S ---" once the joining dash is
// added.
QString clock(const std::optional<int>& minutes)
{
    return minutes ? QStringLiteral("%1:%2").arg(*minutes / 60, 2, 10, QChar('0')).arg(*minutes % 60, 2, 10, QChar('0'))
                   : QStringLiteral("-");
}

// What the timeline shows on each day: title, start and end, done or not,
// sorted so that the order of the stored lists does not count.
QList<QStringList> shownDays(const ActivitiesSnapshot& held)
{
    // Going through the index brings in moved copies and exceptions as well as the series, so a
    // copy left behind or lost by a plan shows up as a wrong day.
    const TimelineDayIndex index(held.activities, held.exceptions);
    QList<QStringList> days;
    for (int i = 0; i < kDays; ++i) {
        const QDate day = kFirst.addDays(i);
        QStringList shown;
        for (const auto& a : index.activitiesForProgressDay(day)) {
            // The done mark is part of the text, so a completion that lands in the wrong half of a
            // split changes the entry. The id is left out: a split gives the later part a new one,
            // which must not count as a difference.
            shown.append(QStringLiteral("%1 %2-%3%4")
                             .arg(a.title, clock(TimelineDayLayout::startMinutes(a)),
                                  clock(TimelineDayLayout::endMinutes(a)),
                                  TimelineDayLayout::isDoneOnDay(a, day) ? QStringLiteral(" done") : QString()));
        }
        shown.sort();
        days.append(shown);
    }
    return days;
}

// The days on which the series itself shows (not its moved copies).
QList<QDate> occurrenceDays(const ActivitiesSnapshot& held, const Activity& series)
{
    QList<QDate> days;
    for (int i = 0; i < kDays; ++i) {
        const QDate day = kFirst.addDays(i);
        // A day whose occurrence was deleted or moved away yields nothing, so a day from this list
        // can be given to onDay and its value taken, as long as the snapshot has not changed
        // since.
        if (ActivityOccurrence::onDay(series, held.exceptions, day)) {
            days.append(day);
        }
    }
    return days;
}

// Draws series and histories from one seeded engine, so a seed named in a failure brings back the
// same trial. The draws form one sequence: adding, removing or reordering one shifts those after
// it. The standard fixes the engine but not uniform_int_distribution, so another standard library
// may give other trials for the same seed.
class Generator {
public:
    explicit Generator(unsigned seed) : m_random(seed) { }

    // Gives 0 to n - 1, so n must be at least 1. For the same reason pick needs a list that is not
    // empty.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    const T& pick(const QList<T>& list) { return list[below(static_cast<int>(list.size()))]; }

    QList<int> weekdays(int least)
    {
        QList<int> days;
        for (int d = 1; d <= 7; ++d) {
            if (chance(35)) {
                days.append(d);
            }
        }
        // Tops the list up to the least number, drawing again on a duplicate. A least above 7
        // would loop forever. The days stay in the order drawn: 5 from the first pass and then 2
        // give {5, 2}.
        while (days.size() < least) {
            const int d = 1 + below(7);
            if (!days.contains(d)) {
                days.append(d);
            }
        }
        return days;
    }

    Activity series()
    {
        // The start falls between 5 January and 4 May, which leaves at least 280 days of the
        // window after it.
        const QDate start = kFirst.addDays(below(120));
        Activity s{.id = "s", .title = "S", .dueDate = start.startOfDay(), .createdAt = kNow.addDays(-30)};
        s.repeatInterval = 1 + below(3);
        // Nine values cover seven rules: weekly and monthly take two each, as both come in several
        // forms.
        switch (below(9)) {
        case 0:
            s.periodicity = ActivityPeriodicity::daily;
            break;
        case 1:
            s.periodicity = ActivityPeriodicity::weekdays;
            break;
        case 2:
            s.periodicity = ActivityPeriodicity::weekends;
            break;
        case 3:
        case 4:
            s.periodicity = ActivityPeriodicity::weekly;
            // The list is sometimes left empty, so that a weekly rule without named days is tried
            // too. The start need not be one of the named days, so its own day may not occur.
            s.repeatDays = chance(15) ? QList<int>{} : weekdays(2);
            break;
        case 5:
            s.periodicity = ActivityPeriodicity::monthly;
            s.monthlyPattern = MonthlyPattern::dayOfMonth;
            break;
        case 6:
            s.periodicity = ActivityPeriodicity::monthly;
            if (chance(50)) {
                s.monthlyPattern = MonthlyPattern::lastDayOfMonth;
            } else {
                s.monthlyPattern = MonthlyPattern::weekOfMonth;
                // The week number comes from the start day: the 7th gives 1, the 8th gives 2 and
                // the 31st gives 5.
                s.weekOfMonth = chance(30) ? -1 : (start.day() - 1) / 7 + 1;
            }
            break;
        case 7:
            s.periodicity = ActivityPeriodicity::yearly;
            // With an interval of two or three years the series could not come round again within
            // the window.
            s.repeatInterval = 1;
            break;
        default:
            s.periodicity = ActivityPeriodicity::custom;
            s.repeatDays = weekdays(1);
            break;
        }
        if (chance(35)) {
            // The count and the end date are drawn separately, so a series may have both, one or
            // neither.
            s.repeatCount = 1 + below(60);
        }
        if (chance(35)) {
            s.repeatEndDate = start.addDays(20 + below(380)).startOfDay();
        }
        if (chance(80)) {
            // Some are held in UTC, as a server may send them.
            QDateTime due(start, QTime(6 + below(14), 15 * below(4)));
            std::optional<QDateTime> end;
            if (chance(70)) {
                // The end comes 30 to 105 minutes after the start. The latest start is 19:45, so
                // the latest end is 21:30 and stays on the same day.
                end = due.addSecs(60 * (30 + 15 * below(6)));
            }
            if (chance(30)) {
                // toUTC keeps the instant but changes the clock time it is held in, and near
                // midnight possibly the date. A planner that reads these without going back to
                // local time gives different days away from UTC.
                due = due.toUTC();
                end = end ? std::optional(end->toUTC()) : std::nullopt;
            }
            s.dueTime = due;
            s.endTime = end;
        }
        return s;
    }

    // Earlier per-day edits, deletions, moves and completions, made as the
    // detail page and the timeline make them.
    void history(ActivitiesSnapshot& held, const FakeClock& clock, CountingIds& ids)
    {
        // Both planners draw from the caller's counter, so ids made here do not collide with each
        // other or with those the test draws later.
        const auto newId = [&ids] { return ids(); };
        const SeriesPlanner planner(clock, newId);
        const TimelineTimeChangePlanner timeline(clock, newId);
        const int edits = below(6);
        for (int k = 0; k < edits; ++k) {
            // Read again in each round, because the events applied below may have replaced the
            // stored series, for instance with a new completion. The series must stay first in the
            // list.
            const Activity series = held.activities.first();
            const QList<QDate> days = occurrenceDays(held, series);
            // Deletions and moves take days away, so the list can run out before the edits do.
            if (days.isEmpty()) {
                return;
            }
            const QDate day = pick(days);
            const SeriesTarget target{series, day, held};
            switch (below(5)) {
            case 0: {
                SeriesEdit edit;
                edit.occurrence.title = QStringLiteral("E%1").arg(k);
                applyTo(held, planner.save(target, SeriesScope::thisOnly, edit));
                break;
            }
            case 1:
                // The start, 05:30 to 05:34, lies before the earliest generated one of 06:00, so
                // the override can be told from the series' own time.
                applyTo(held, planner.move(target, SeriesScope::thisOnly, QDateTime(day, QTime(5, 30 + k)),
                                           QDateTime(day, QTime(23, k))));
                break;
            case 2:
                applyTo(held, planner.remove(target, SeriesScope::thisOnly));
                break;
            case 3: {
                // One to four days later or earlier. The copy may land next to a regular
                // occurrence, on the far side of a later split day, or before the window.
                const QDate to = day.addDays(chance(50) ? 1 + below(4) : -1 - below(4));
                // A drag starts from the occurrence as shown, with its earlier overrides, not from
                // the stored series.
                const Activity shown = ActivityOccurrence::onDay(series, held.exceptions, day).value();
                const TimelineTimeChange change{shown, day, to, QDateTime(to, QTime(4, 45)),
                                                QDateTime(to, QTime(5, 15))};
                applyTo(held, timeline.plan(change, RecurringTimeEditChoice::thisOnly, held));
                break;
            }
            default: {
                Activity done = series;
                // The same day can be drawn twice and the days come in no order, so completedDates
                // may hold duplicates and is not sorted. lastCompletedOn is the day of the last
                // round here, not the latest date.
                done.completedDates.append(day.startOfDay());
                done.lastCompletedOn = day.startOfDay();
                applyTo(held, {UpdateActivityEvent{done}});
                break;
            }
            }
        }
    }

private:
    std::mt19937 m_random;
};

// The snapshot is the one before the plan under test, and the series still shows on the day after
// its whole history.
struct Trial {
    ActivitiesSnapshot held;
    QDate day;
    QString seriesId;
};

// A generated series with its history and a day it shows on, or none when
// it shows on no day of the window.
std::optional<Trial> trial(Generator& g, const FakeClock& clock, CountingIds& ids)
{
    ActivitiesSnapshot held;
    // A one-off on 14 February outside the series. It has to show unchanged, which catches a plan
    // that touches more than its own series.
    const Activity other{.id = "o", .title = "O", .dueDate = kFirst.addDays(40).startOfDay(),
                         .createdAt = kNow.addDays(-40)};
    held.activities = {g.series(), other};
    g.history(held, clock, ids);
    const QList<QDate> days = occurrenceDays(held, held.activities.first());
    if (days.isEmpty()) {
        return std::nullopt;
    }
    return Trial{held, g.pick(days), QStringLiteral("s")};
}

bool isMovedCopyOf(const Activity& a, const QString& seriesId, const QDate& from)
{
    // The day itself counts. The test for a due date must come before it is dereferenced.
    return a.rootSeriesId == seriesId && a.dueDate && DayMath::dayOf(*a.dueDate) >= from;
}

// Days before `day` as shown before; from it on, as `after` shows them.
QList<QStringList> joined(const QList<QStringList>& before, const QList<QStringList>& after, const QDate& day)
{
    QList<QStringList> days;
    for (int i = 0; i < kDays; ++i) {
        days.append(kFirst.addDays(i) < day ? before[i] : after[i]);
    }
    return days;
}

void expectSameDays(const QList<QStringList>& got, const QList<QStringList>& expected, const std::string& trace)
{
    for (int i = 0; i < kDays; ++i) {
        if (got[i] != expected[i]) {
            // Stops at the first day that differs, as one wrong rule could otherwise report
            // hundreds. The failure is not fatal, so the remaining seeds still run.
            ADD_FAILURE() << trace << "\n  on " << kFirst.addDays(i).toString(Qt::ISODate).toStdString()
                          << "\n  shows    " << got[i].join(", ").toStdString() << "\n  expected "
                          << expected[i].join(", ").toStdString();
            return;
        }
    }
}

std::string describe(const Trial& t, unsigned seed)
{
    const Activity& s = t.held.activities.first();
    // Each arg call fills the lowest marker left, so the calls must keep the order of the markers.
    return QStringLiteral("seed %1: periodicity %2 every %3, days {%4}, from %5, count %6, until %7, split on %8, "
                          "%9 exceptions, %10 activities")
        .arg(seed)
        .arg(static_cast<int>(s.periodicity))
        .arg(s.repeatInterval)
        .arg([&] {
            QStringList days;
            for (const int d : s.repeatDays) {
                days.append(QString::number(d));
            }
            return days.join(',');
        }())
        .arg(s.dueDate->date().toString(Qt::ISODate))
        .arg(s.repeatCount ? QString::number(*s.repeatCount) : QStringLiteral("-"))
        .arg(s.repeatEndDate ? s.repeatEndDate->date().toString(Qt::ISODate) : QStringLiteral("-"))
        .arg(t.day.toString(Qt::ISODate))
        .arg(t.held.exceptions.size())
        .arg(t.held.activities.size())
        .toStdString();
}

// The expected days are built without the planner: the same change is made by hand to the whole
// series, and only the days from the split on are taken from that. How the split is stored does
// not matter as long as the days agree.
TEST(EditingSeriesPlannerDays, ThisAndFollowingKeepsEveryDayAndTakesTheNewValuesFromTheDay)
{
    QSet<int> rules;
    int splits = 0;
    for (unsigned seed = 1; seed <= 250; ++seed) {
        Generator g(seed);
        FakeClock clock(kNow);
        CountingIds ids;
        const auto t = trial(g, clock, ids);
        if (!t) {
            continue;
        }
        rules.insert(static_cast<int>(t->held.activities.first().periodicity));
        // On the first occurrence nothing lies before the day, so the plan rewrites the series.
        // Such a trial is still checked but does not count as a split.
        if (!SeriesPlanner::isFirstOccurrence(t->held.activities.first(), t->day, t->held.exceptions)) {
            ++splits;
        }
        const Activity series = t->held.activities.first();
        const bool retimed = g.chance(50);
        const bool fromTimeline = retimed && g.chance(50); // a drag changes the times alone
        const QDate first = DayMath::dayOf(*series.dueDate);
        const QDateTime start(first, QTime(13, 45));
        const QDateTime end(first, QTime(14, 30));

        // The same change made to the whole series, shown from the day on.
        ActivitiesSnapshot whole = t->held;
        for (auto& a : whole.activities) {
            // Exceptions are left alone, so a day renamed E2 earlier keeps that title. Moved
            // copies take the new title but keep their own times, hence the narrower condition for
            // the times below.
            if (!fromTimeline && (a.id == t->seriesId || isMovedCopyOf(a, t->seriesId, t->day))) {
                a.title = "N";
            }
            if (retimed && a.id == t->seriesId) {
                a.dueTime = start;
                a.endTime = end;
            }
        }
        // The dragged occurrence itself takes the new times too.
        for (auto& e : whole.exceptions) {
            // Without this, a day moved to 05:30 earlier would be expected to stay there although
            // it was just dragged to 13:45. Other days keep their overrides.
            if (fromTimeline && e.activityId == t->seriesId && DayMath::dayOf(e.originalDate) == t->day) {
                e.overrideDueTime.reset();
                e.overrideEndTime.reset();
            }
        }

        ActivitiesSnapshot after = t->held;
        const auto newId = [&ids] { return ids(); };
        // This may carry an earlier title such as E1. If the planner built the new series from it,
        // the following days would show E1 as well.
        const Activity shown = ActivityOccurrence::onDay(series, t->held.exceptions, t->day).value();
        if (fromTimeline) {
            const TimelineTimeChangePlanner timeline(clock, newId);
            const TimelineTimeChange change{shown, t->day, t->day, QDateTime(t->day, QTime(13, 45)),
                                            QDateTime(t->day, QTime(14, 30))};
            applyTo(after, timeline.plan(change, RecurringTimeEditChoice::thisAndFuture, t->held));
        } else {
            // From the detail page opened on the day's occurrence.
            SeriesEdit edit;
            edit.changes.title = QString("N");
            if (retimed) {
                edit.changes.dueTime = start;
                edit.changes.endTime = end;
            }
            edit.changes.updatedAt = kNow;
            const SeriesPlanner planner(clock, newId);
            applyTo(after, planner.save({shown, t->day, t->held}, SeriesScope::thisAndFollowing, edit));
        }
        SCOPED_TRACE(describe(*t, seed) + (retimed ? ", new times" : "") + (fromTimeline ? " from the timeline" : ""));
        expectSameDays(shownDays(after), joined(shownDays(t->held), shownDays(whole), t->day),
                       "after the split");
    }
    // Every rule came up, and most trials split rather than rewrote.
    EXPECT_EQ(rules.size(), 7);
    // Guards the generator: if its odds changed so that most days picked were first occurrences,
    // the test would still pass while hardly trying a split.
    EXPECT_GT(splits, 150);
}

TEST(EditingSeriesPlannerDays, ThisAndFollowingRemovedShowsNothingOfTheSeriesFromTheDay)
{
    for (unsigned seed = 1000; seed <= 1200; ++seed) {
        Generator g(seed);
        FakeClock clock(kNow);
        CountingIds ids;
        const auto t = trial(g, clock, ids);
        if (!t) {
            continue;
        }
        ActivitiesSnapshot none = t->held;
        // Moved copies show on their own day only: those before the day do
        // not count from it on.
        none.activities.removeIf([&](const Activity& a) { return a.id == t->seriesId || a.rootSeriesId == t->seriesId; });
        // The exceptions stay in the expected snapshot, since without their series they have
        // nothing to show.
        ActivitiesSnapshot after = t->held;
        const SeriesPlanner planner(clock, [&ids] { return ids(); });
        const Activity shown = ActivityOccurrence::onDay(t->held.activities.first(), t->held.exceptions, t->day).value();
        applyTo(after, planner.remove({shown, t->day, t->held}, SeriesScope::thisAndFollowing));
        SCOPED_TRACE(describe(*t, seed));
        expectSameDays(shownDays(after), joined(shownDays(t->held), shownDays(none), t->day), "after the delete");
    }
}

// The day's entries as shownDays writes them.
QStringList on(const ActivitiesSnapshot& held, const QDate& day)
{
    // The distance from kFirst is used directly as an index, so the day must lie inside the
    // window.
    return shownDays(held)[static_cast<int>(kFirst.daysTo(day))];
}

// The cases as they were met in use.
TEST(EditingSeriesPlannerDays, TheReportedCases)
{
    FakeClock clock(kNow);
    CountingIds ids;
    const SeriesPlanner planner(clock, [&ids] { return ids(); });
    const TimelineTimeChangePlanner timeline(clock, [&ids] { return ids(); });
    SeriesEdit renamed;
    renamed.changes.title = QString("N");

    {
        SCOPED_TRACE("every 2 weeks on Monday and Wednesday from Monday 30 November, split on Wednesday 16 December");
        Activity s{.id = "s", .title = "S", .periodicity = ActivityPeriodicity::weekly,
                   .dueDate = midnight(11, 30), .createdAt = kNow, .repeatDays = {1, 3}, .repeatInterval = 2};
        ActivitiesSnapshot held{{s}, {}};
        applyTo(held, planner.save({s, QDate(2026, 12, 16), held}, SeriesScope::thisAndFollowing, renamed));
        QList<QDate> shown;
        for (QDate d(2026, 12, 14); d <= QDate(2027, 1, 12); d = d.addDays(1)) {
            if (!on(held, d).isEmpty()) {
                shown.append(d);
            }
        }
        // The new series starts on a Wednesday but must keep the old rhythm of weeks. The week of
        // 14 December is on, so Monday the 21st stays empty and the 28th is next.
        EXPECT_EQ(shown, (QList<QDate>{{2026, 12, 14}, {2026, 12, 16}, {2026, 12, 28}, {2026, 12, 30}, {2027, 1, 11}}));
        EXPECT_EQ(on(held, QDate(2026, 12, 14)), QStringList{"S ---"});
        EXPECT_EQ(on(held, QDate(2026, 12, 16)), QStringList{"N ---"});
    }

    Activity daily{.id = "d", .title = "D", .periodicity = ActivityPeriodicity::daily, .dueDate = midnight(12, 1),
                   .dueTime = at(12, 1, 9), .endTime = at(12, 1, 10), .createdAt = kNow};
    {
        SCOPED_TRACE("the 12th moved to the 13th, then split or cut from the 10th");
        ActivitiesSnapshot held{{daily}, {}};
        const TimelineTimeChange move{daily, QDate(2026, 12, 12), QDate(2026, 12, 13), at(12, 13, 15),
                                      at(12, 13, 16)};
        applyTo(held, timeline.plan(move, RecurringTimeEditChoice::thisOnly, held));
        // The split and the cut both start from the same snapshot with the move in it, so neither
        // sees the other's result.
        ActivitiesSnapshot split = held;
        applyTo(split, planner.save({daily, QDate(2026, 12, 10), held}, SeriesScope::thisAndFollowing, renamed));
        EXPECT_EQ(on(split, QDate(2026, 12, 9)), QStringList{"D 09:00-10:00"});
        EXPECT_EQ(on(split, QDate(2026, 12, 12)), QStringList{});
        // The regular occurrence of the 13th and the copy moved there both take the new title, and
        // the copy keeps its 15:00.
        EXPECT_EQ(on(split, QDate(2026, 12, 13)), (QStringList{"N 09:00-10:00", "N 15:00-16:00"}));
        ActivitiesSnapshot cut = held;
        applyTo(cut, planner.remove({daily, QDate(2026, 12, 10), held}, SeriesScope::thisAndFollowing));
        EXPECT_EQ(on(cut, QDate(2026, 12, 9)), QStringList{"D 09:00-10:00"});
        // The copy came from the 12th and now lies on the 13th, both past the cut, so it has to go
        // with the series.
        EXPECT_EQ(on(cut, QDate(2026, 12, 13)), QStringList{});
    }
    {
        SCOPED_TRACE("the 10th at 07:00 and the 11th deleted, split on the 5th");
        ActivitiesSnapshot held{{daily}, {}};
        applyTo(held, planner.move({daily, QDate(2026, 12, 10), held}, SeriesScope::thisOnly, at(12, 10, 7),
                                   at(12, 10, 8)));
        applyTo(held, planner.remove({daily, QDate(2026, 12, 11), held}, SeriesScope::thisOnly));
        // Both exceptions belong to the old series and must follow their days to the new one.
        // Otherwise the 10th would fall back to 09:00 and the 11th would show again.
        applyTo(held, planner.save({daily, QDate(2026, 12, 5), held}, SeriesScope::thisAndFollowing, renamed));
        EXPECT_EQ(on(held, QDate(2026, 12, 10)), QStringList{"N 07:00-08:00"});
        EXPECT_EQ(on(held, QDate(2026, 12, 11)), QStringList{});
        EXPECT_EQ(on(held, QDate(2026, 12, 12)), QStringList{"N 09:00-10:00"});
    }
}

} // namespace
} // namespace orvane
