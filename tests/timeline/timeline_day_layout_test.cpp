// Which activities a day shows, their order, their columns, the block and
// grid geometry, past dimming and the now line.
#include "features/activities/presentation/timeline/timeline_card_layout.h"
#include "features/activities/presentation/timeline/timeline_day_index.h"
#include "features/activities/presentation/timeline/timeline_day_layout.h"
#include "features/activities/domain/entities/activity_occurrence.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/widgets/activity_helpers.h"
#include "timeline_test_data.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cmath>

namespace orvane {
namespace {

using namespace TimelineDayLayout;
using test::dailyActivity;
using test::kToday;
using test::timedActivity;

QStringList idsOf(const QList<Activity>& list)
{
    QStringList ids;
    for (const auto& a : list) {
        ids << a.id;
    }
    return ids;
}

// An exception that changes nothing yet: callers add the override or the deletion. originalDate is
// the midnight of the day it replaces.
ActivityException exceptionOn(const QString& series, const QDate& day)
{
    ActivityException e;
    e.id = series + day.toString(Qt::ISODate);
    e.activityId = series;
    e.originalDate = QDateTime(day, QTime(0, 0));
    return e;
}

TEST(TimelineDayLists, SelectsWhatEachDayShowsAndCounts)
{
    // One list holds a case for each rule, and two neighbouring days are read, so that a rule
    // bound to Tuesday can be seen to end on Wednesday.
    const QDate tuesday = kToday;
    const QDate wednesday = kToday.addDays(1);
    Activity plain = timedActivity("plain", tuesday, "10:00", "11:00");
    Activity donePlain = timedActivity("donePlain", tuesday, "12:00");
    // A finished plain activity leaves the grid but still counts in the progress, as done.
    donePlain.status = ActivityStatus::completed;
    Activity hidden = timedActivity("hidden", tuesday, "13:00");
    // Hidden from the grid, yet part of the day's progress.
    hidden.showOnTimeline = false;
    Activity doneSeries = dailyActivity("doneSeries", tuesday.addDays(-7), "07:00");
    // A series finished as a whole is in neither list on either day, unlike a finished plain
    // activity.
    doneSeries.status = ActivityStatus::completed;
    Activity tuesdayDone = dailyActivity("tuesdayDone", tuesday.addDays(-7), "08:00");
    // Finishing one day takes the series off the grid for that day and counts there as done; on
    // Wednesday it is back at 08:00.
    tuesdayDone.completedDates = {QDateTime(tuesday, QTime(0, 0))};
    Activity deleted = dailyActivity("deleted", tuesday.addDays(-7), "09:00");
    Activity renamed = dailyActivity("renamed", tuesday.addDays(-7), "14:30");
    ActivityException rename = exceptionOn("renamed", tuesday);
    rename.overrideTitle = QStringLiteral("Новое имя");
    ActivityException removal = exceptionOn("deleted", tuesday);
    // The removal covers Tuesday alone, for the grid and for the progress, so "deleted" is
    // expected again on Wednesday.
    removal.isDeleted = true;
    // A split-off day whose date and time lie on different days shows on both.
    Activity twoDays = timedActivity("twoDays", tuesday, "16:00");
    twoDays.dueDate = QDateTime(wednesday, QTime(0, 0));

    const QList<Activity> all{plain, donePlain, hidden, doneSeries, tuesdayDone, deleted, renamed, twoDays};
    const TimelineDayIndex index(all, {rename, removal});

    const auto tue = index.activitiesForDay(tuesday);
    // The grid is ordered by start, 10:00, 14:30, 16:00.
    EXPECT_EQ(idsOf(tue), (QStringList{"plain", "renamed", "twoDays"}));
    EXPECT_EQ(tue[1].title, QStringLiteral("Новое имя"));
    EXPECT_EQ(startMinutes(tue[1]), 14 * 60 + 30);
    EXPECT_EQ(idsOf(index.activitiesForDay(wednesday)),
              (QStringList{"tuesdayDone", "deleted", "renamed", "twoDays"}));

    // Progress entries keep the order of the input instead of being sorted by time, which is why
    // donePlain comes before tuesdayDone.
    const auto progress = index.activitiesForProgressDay(tuesday);
    EXPECT_EQ(idsOf(progress), (QStringList{"plain", "donePlain", "hidden", "tuesdayDone", "renamed", "twoDays"}));
    const auto done = std::count_if(progress.begin(), progress.end(),
                                    [&](const Activity& a) { return isDoneOnDay(a, tuesday); });
    EXPECT_EQ(done, 2); // donePlain, and tuesdayDone on its day
    EXPECT_FALSE(isDoneOnDay(tuesdayDone, wednesday));
}

// A kept day list must stay readable after the index and the source list have left the inner
// scope, and after the list it was copied from is reset. The minutes are checked as well as the
// titles, since they are stored beside the activities.
TEST(TimelineDayLists, ListsOutliveTheirIndexAndTheLoadedList)
{
    TimelineDayList kept;
    {
        QList<Activity> loaded{dailyActivity("renamed", kToday.addDays(-3), "09:00", "09:45"),
                               timedActivity("plain", kToday, "10:00", "11:00")};
        ActivityException rename = exceptionOn("renamed", kToday);
        rename.overrideTitle = QStringLiteral("Новое имя");
        rename.overrideDueTime = QDateTime(kToday, QTime(12, 0));
        const TimelineDayIndex index(loaded, {rename});
        kept = index.dayListFor(kToday);
        // A later write to the loaded list leaves what was listed as it was.
        loaded[1].title = QStringLiteral("changed");
    }
    const TimelineDayList copy = kept;
    // Resetting the original must not empty the copy; from here on the copy is the last list that
    // holds the entries.
    kept = TimelineDayList();
    ASSERT_EQ(copy.size(), 2);
    EXPECT_EQ(copy[0].title, "plain");
    EXPECT_EQ(copy.entry(0).startMinute, 10 * 60);
    EXPECT_EQ(copy.entry(0).endMinute, 11 * 60);
    EXPECT_EQ(copy[1].title, QStringLiteral("Новое имя"));
    EXPECT_EQ(copy.entry(1).startMinute, 12 * 60);
    // Moving the start does not move the end: the occurrence starts at minute 720 and still ends
    // at 585. The list has to hand over this backward span as it is, without swapping or wrapping
    // it.
    EXPECT_EQ(copy.entry(1).endMinute, 9 * 60 + 45);
}

// The expected order is start time, then creation time, then id, with untimed activities last. So
// "c" leads the 09:00 group because it is a minute older, "a" precedes "b" by id, and "untimedOld"
// precedes "untimedSame" by id before the newer one.
TEST(TimelineDayLists, GridOrderIsStrictAndIndependentOfInputOrder)
{
    Activity a = timedActivity("a", kToday, "09:00");
    Activity b = timedActivity("b", kToday, "09:00");
    Activity c = timedActivity("c", kToday, "09:00");
    c.createdAt = a.createdAt.addSecs(-60);
    Activity early = timedActivity("early", kToday, "08:59");
    Activity untimedOld = timedActivity("untimedOld", kToday, "00:00");
    untimedOld.dueTime.reset();
    Activity untimedNew = untimedOld;
    untimedNew.id = "untimedNew";
    untimedNew.createdAt = untimedOld.createdAt.addDays(1);
    Activity untimedSame = untimedOld;
    untimedSame.id = "untimedSame";

    QList<Activity> input{untimedNew, b, untimedSame, c, a, early, untimedOld};
    const QStringList expected{"early", "c", "a", "b", "untimedOld", "untimedSame", "untimedNew"};
    // next_permutation starts from the order it is given and stops after the last one, so the list
    // has to begin sorted by the same comparison. All 7! = 5040 input orders are then tried.
    std::sort(input.begin(), input.end(), [](const Activity& x, const Activity& y) { return x.id < y.id; });
    do {
        EXPECT_EQ(idsOf(TimelineDayIndex(input, {}).activitiesForDay(kToday)), expected);
    } while (std::next_permutation(input.begin(), input.end(),
                                   [](const Activity& x, const Activity& y) { return x.id < y.id; }));
}

// The day lists by their rules, every activity and exception looked at for
// every day.
QList<Activity> gridByDefinition(const QList<Activity>& all, const QList<ActivityException>& exceptions,
                                 const QDate& day)
{
    // A slow model of the grid to compare the index with. It goes through the whole list for one
    // day and calls the domain helpers directly, using no index.
    QList<Activity> shown;
    for (const auto& a : all) {
        // A completed status takes out plain activities and whole series alike; completion of a
        // single day is handled below.
        if (!a.showOnTimeline || a.status == ActivityStatus::completed) {
            continue;
        }
        // A plain activity belongs to a day if its time or its date lies there, and an activity
        // that matches both is still added once.
        if (a.periodicity == ActivityPeriodicity::none) {
            if (DayMath::isSameDay(a.dueTime, day.startOfDay()) || DayMath::isSameDay(a.dueDate, day.startOfDay())) {
                shown.append(a);
            }
        } else if (!ActivityHelpers::isCompletedOnDay(a, day.startOfDay())) {
            // The occurrence, not the series record, is added, so that overrides of title and time
            // take part in the sort and the comparison. No occurrence means that the day is not in
            // the series or was deleted.
            if (auto occurrence = ActivityOccurrence::onDay(a, exceptions, day)) {
                shown.append(*occurrence);
            }
        }
    }
    std::stable_sort(shown.begin(), shown.end(), gridLess);
    return shown;
}

QList<Activity> progressByDefinition(const QList<Activity>& all, const QList<ActivityException>& exceptions,
                                     const QDate& day)
{
    // Differs from the grid in three ways: showOnTimeline is not looked at, completed plain
    // activities stay in, and a series day already completed is kept so that it can count as done.
    QList<Activity> counted;
    for (const auto& a : all) {
        if (a.periodicity == ActivityPeriodicity::none) {
            if (DayMath::isSameDay(a.dueTime, day.startOfDay()) || DayMath::isSameDay(a.dueDate, day.startOfDay())) {
                counted.append(a);
            }
        } else if (a.status != ActivityStatus::completed) {
            if (auto occurrence = ActivityOccurrence::onDay(a, exceptions, day)) {
                counted.append(*occurrence);
            }
        }
    }
    // Returned unsorted: the index is expected to give progress entries in the order of the input.
    return counted;
}

TEST(TimelineDayLists, MatchesTheRulesOnMixedLists)
{
    // The fixed seed gives the same lists in each run, so a round and day named in a failure can
    // be reproduced.
    QRandomGenerator rng(1812);
    // The upper bound is exclusive: someDay(0, 10) gives today up to nine days on, the same ten
    // days that the checks go through.
    const auto someDay = [&](int from, int to) { return kToday.addDays(rng.bounded(from, to)); };
    const auto atMinute = [&](const QDate& day) { return QDateTime(day, QTime(0, 0)).addSecs(rng.bounded(0, 1440) * 60); };
    for (int round = 0; round < 30; ++round) {
        QList<Activity> all;
        QList<ActivityException> exceptions;
        const int n = rng.bounded(1, 40);
        for (int i = 0; i < n; ++i) {
            Activity a = timedActivity(QStringLiteral("a%1").arg(i), someDay(-3, 10), "09:00");
            // In about one case of three the time lies a day after the date, which puts a plain
            // activity on two days.
            a.dueTime = atMinute(DayMath::dayOf(*a.dueDate).addDays(rng.bounded(0, 3) == 0 ? 1 : 0));
            a.createdAt = a.createdAt.addSecs(rng.bounded(0, 3) * 60); // ties broken by id
            a.showOnTimeline = rng.bounded(0, 6) != 0;
            a.status = rng.bounded(0, 6) == 0 ? ActivityStatus::completed : ActivityStatus::notStarted;
            // About two in three become series. The others stay plain, and some of those name a
            // root series.
            if (rng.bounded(0, 3) != 0) {
                // The date is drawn again after the time was set, so the two can lie weeks apart.
                // Starts reach back to 30 days before today, so that some repeat counts and end
                // dates run out before or within the checked days.
                a.dueDate = QDateTime(someDay(-30, 3), QTime(0, 0));
                a.periodicity = std::array{ActivityPeriodicity::daily, ActivityPeriodicity::weekdays,
                                           ActivityPeriodicity::weekly}[rng.bounded(0, 3)];
                a.repeatInterval = rng.bounded(1, 3);
                if (rng.bounded(0, 2) == 0) {
                    a.repeatCount = rng.bounded(1, 20);
                }
                if (rng.bounded(0, 4) == 0) {
                    a.repeatEndDate = QDateTime(someDay(0, 10), QTime(0, 0));
                }
                if (rng.bounded(0, 2) == 0) {
                    // Completions carry a time of day, 18:00 here and 07:00 below, so they match a
                    // day only when compared by day and not by exact moment.
                    a.completedDates = {QDateTime(someDay(0, 10), QTime(18, 0))};
                } else if (rng.bounded(0, 2) == 0) {
                    a.lastCompletedOn = QDateTime(someDay(0, 10), QTime(7, 0));
                }
            } else if (rng.bounded(0, 4) == 0) {
                a.rootSeriesId = QStringLiteral("a%1").arg(rng.bounded(0, n)); // split off a series
            }
            if (rng.bounded(0, 5) == 0) {
                a.overrideDueTime = atMinute(kToday); // its own start wins over an exception's
            }
            if (rng.bounded(0, 8) == 0) {
                // Leaves some activities without a due time, for which the timed lists and counts
                // have to differ from the full day.
                a.dueTime.reset();
            }
            all.append(a);
        }
        const int exceptionCount = rng.bounded(0, 3 * n);
        for (int e = 0; e < exceptionCount; ++e) {
            // The range goes two past the last activity, so some exceptions belong to no series at
            // all. Several may also fall on the same day of one series, and then the index has to
            // pick the same one as the model.
            ActivityException x = exceptionOn(QStringLiteral("a%1").arg(rng.bounded(0, n + 2)), someDay(0, 10));
            x.id = QStringLiteral("x%1").arg(e);
            x.isDeleted = rng.bounded(0, 4) == 0;
            if (rng.bounded(0, 2) == 0) {
                // The id as the title shows in the occurrence which exception was applied, so
                // picking another one fails the comparison.
                x.overrideTitle = x.id;
            }
            if (rng.bounded(0, 2) == 0) {
                x.overrideDueTime = atMinute(DayMath::dayOf(x.originalDate));
            }
            exceptions.append(x);
        }
        const TimelineDayIndex index(all, exceptions);
        // The second mode treats plain activities differently, so it is not held against the model
        // above. Its counts are checked against its own lists.
        const TimelineDayIndex strip(all, exceptions, TimelineDayIndex::PlainDays::startOnly);
        qsizetype longest = 0;
        qsizetype longestOfStrip = 0;
        for (int d = 0; d < 10; ++d) {
            const QDate day = kToday.addDays(d);
            EXPECT_TRUE(index.activitiesForDay(day) == gridByDefinition(all, exceptions, day))
                << "round " << round << ", day " << d << ": " << idsOf(index.activitiesForDay(day)).join(' ').toStdString()
                << " instead of " << idsOf(gridByDefinition(all, exceptions, day)).join(' ').toStdString();
            const QList<Activity> counted = progressByDefinition(all, exceptions, day);
            EXPECT_TRUE(index.activitiesForProgressDay(day) == counted) << "round " << round << ", day " << d;
            // The header counts without building the occurrences.
            const auto progress = index.progressForDay(day);
            EXPECT_EQ(progress.total, counted.size()) << "round " << round << ", day " << d;
            EXPECT_EQ(progress.done, std::count_if(counted.begin(), counted.end(),
                                                   [&day](const Activity& a) { return isDoneOnDay(a, day); }))
                << "round " << round << ", day " << d;
            // The timed lists are the grid without the activities that have no start. A start at
            // midnight is minute 0 but still a value, so it stays.
            QList<Activity> timed = gridByDefinition(all, exceptions, day);
            timed.removeIf([](const Activity& a) { return !startMinutes(a); });
            EXPECT_TRUE(index.timedActivitiesForDay(day) == timed) << "round " << round << ", day " << d;
            // The lists the controllers read: the same activities with their
            // minutes read as the layout reads them, the same columns and
            // the same now line over a day shown alone.
            for (const TimelineDayList& listed : {index.dayListFor(day), index.timedDayListFor(day)}) {
                for (qsizetype i = 0; i < listed.size(); ++i) {
                    EXPECT_EQ(listed.entry(i).startMinute, startMinutes(listed[i])) << "round " << round << ", day " << d;
                    EXPECT_EQ(listed.entry(i).endMinute, endMinutes(listed[i])) << "round " << round << ", day " << d;
                }
                // Columns are computed once from the stored minutes and once from the activities
                // themselves. Different results would mean that the two overloads read starts or
                // ends in different ways.
                EXPECT_EQ(resolveColumns(listed), resolveColumns(listed.toList())) << "round " << round << ", day " << d;
            }
            EXPECT_TRUE(index.timedDayListFor(day).toList() == timed) << "round " << round << ", day " << d;
            const QDateTime at(day, QTime(0, 0).addSecs(rng.bounded(0, 1440) * 60));
            // One day is passed, so the line appears only within the span of that day's
            // activities. A random minute falls inside on some days and outside on others, and
            // both forms have to agree on which.
            const auto line = nowLineOfDayLists({day}, {index.timedDayListFor(day)}, at, 50, 100);
            const auto lineOfValues = nowLine({day}, {timed}, at, 50, 100);
            EXPECT_EQ(line.has_value(), lineOfValues.has_value()) << "round " << round << ", day " << d;
            // Counted without building them, as the strip's rows are.
            EXPECT_EQ(index.timedCountForDay(day), timed.size()) << "round " << round << ", day " << d;
            EXPECT_EQ(strip.timedCountForDay(day), strip.timedActivitiesForDay(day).size())
                << "round " << round << ", day " << d;
            // The longest day is gathered from the lists themselves and compared after the loop
            // with the direct answer for the whole range.
            longest = std::max(longest, timed.size());
            longestOfStrip = std::max(longestOfStrip, strip.timedActivitiesForDay(day).size());
            // The card view is made from the timed ones alone: the same cards
            // as from the whole day.
            EXPECT_TRUE(TimelineCardLayout::cards(index.timedActivitiesForDay(day))
                        == TimelineCardLayout::cards(gridByDefinition(all, exceptions, day)))
                << "round " << round << ", day " << d;
        }
        // Both ends of the range are included: day 0 to day 9 are the ten days just visited. A
        // range that ends before it starts holds no day and gives 0.
        EXPECT_EQ(index.longestTimedDay(kToday, kToday.addDays(9)), longest) << "round " << round;
        EXPECT_EQ(strip.longestTimedDay(kToday, kToday.addDays(9)), longestOfStrip) << "round " << round;
        EXPECT_EQ(index.longestTimedDay(kToday.addDays(1), kToday), 0) << "round " << round;
    }
}

// A Placement reads as position among the columns it shares the width with, number of those
// columns, and the column taken. {1, 2, 1} is the second of two, in column 1.
struct ColumnCase {
    const char* name;
    QList<QPair<QString, QString>> spans; // start, end ("" for none)
    QList<Placement> expected;
};

TEST(TimelineColumns, PlacesOverlapsSideBySide)
{
    // In the chain the third activity takes column 0 again, since the first has ended by 10:00, so
    // three activities need two columns. The 22:00 to 01:00 case keeps the full width but still
    // takes column 1, because column 0 is busy until 23:59. The last case shows that the count is
    // local: 13:00 has no neighbour and a count of 1.
    const QList<ColumnCase> cases{
        {"empty", {}, {}},
        {"alone", {{"09:00", "10:00"}}, {{0, 1, 0}}},
        {"chain of three",
         {{"09:00", "10:00"}, {"09:30", "10:30"}, {"10:00", "11:00"}},
         {{0, 2, 0}, {1, 2, 1}, {0, 2, 0}}},
        {"touching ends share a column", {{"09:00", "10:00"}, {"10:00", "11:00"}}, {{0, 1, 0}, {0, 1, 0}}},
        {"no end lasts 30 minutes", {{"09:00", ""}, {"09:29", ""}, {"09:30", ""}}, {{0, 2, 0}, {1, 2, 1}, {0, 2, 0}}},
        {"three at once", {{"09:00", "10:00"}, {"09:00", "10:00"}, {"09:00", "10:00"}},
         {{0, 3, 0}, {1, 3, 1}, {2, 3, 2}}},
        {"after midnight overlaps nothing", {{"09:00", "23:59"}, {"22:00", "01:00"}}, {{0, 1, 0}, {0, 1, 1}}},
        {"a short one beside a long one",
         {{"08:00", "12:00"}, {"09:00", "09:30"}, {"13:00", "14:00"}},
         {{0, 2, 0}, {1, 2, 1}, {0, 1, 0}}},
    };
    for (const auto& c : cases) {
        QList<Activity> timed;
        for (const auto& [start, end] : c.spans) {
            timed.append(timedActivity(QString::number(timed.size()), kToday, start, end));
        }
        EXPECT_EQ(resolveColumns(timed), c.expected) << c.name;
    }
}

// The placement by its definition: every pair compared.
QList<Placement> placementByDefinition(const QList<Activity>& timed)
{
    // Start and end in minutes of the day. The end may be smaller than the start when an activity
    // runs past midnight.
    struct S { int s; int e; };
    QList<S> spans;
    for (const auto& a : timed) {
        // Requires a start on each activity; one without would be read through an empty optional.
        const int s = *startMinutes(a);
        spans.append({s, endMinutes(a).value_or(s + 30)});
    }
    // Backward spans overlap nothing, and spans that only touch do not overlap. A span of zero
    // length counts when it lies strictly inside another: 10:00 to 10:00 overlaps 09:00 to 11:00,
    // but not a span that starts at 10:00.
    const auto overlap = [](S a, S b) { return a.e >= a.s && b.e >= b.s && a.s < b.e && b.s < a.e; };
    QList<int> lastEnd;
    QList<int> column;
    for (const auto& s : spans) {
        int k = 0;
        // Takes the first column whose latest end is not after this start. An end equal to the
        // start frees the column, which lets touching activities share it.
        while (k < lastEnd.size() && lastEnd[k] > s.s) {
            ++k;
        }
        if (k == lastEnd.size()) {
            lastEnd.append(s.e);
        } else {
            // The end is overwritten, not raised to a maximum. After 22:00 to 01:00 it becomes 60,
            // so that span does not hold its column for later ones.
            lastEnd[k] = s.e;
        }
        column.append(k);
    }
    QList<Placement> result;
    for (int i = 0; i < spans.size(); ++i) {
        // Starts with its own column because a span of zero length or a backward one does not
        // overlap even itself under the rule above.
        QList<int> set{column[i]};
        for (int j = 0; j < spans.size(); ++j) {
            // Columns are counted, not neighbours: two neighbours one after the other in the same
            // column take one share of the width.
            if (overlap(spans[i], spans[j]) && !set.contains(column[j])) {
                set.append(column[j]);
            }
        }
        // Sorting makes the position follow the column order. With columns 2 and 0 in the set, an
        // activity in column 2 gets position 1 of 2.
        std::sort(set.begin(), set.end());
        result.append({static_cast<int>(set.indexOf(column[i])), static_cast<int>(set.size()), column[i]});
    }
    return result;
}

TEST(TimelineColumns, MatchesTheDefinitionOnBusyDays)
{
    // Seeded, so that the round number in a failure message is enough to find the same day again.
    QRandomGenerator rng(18);
    // Rounds 40 to 47 crowd over a hundred into two hours: more columns
    // than one word of a column set holds. The last ones start on quarter
    // hours with lengths of whole quarters, many of none: spans that start
    // together or only meet, and points among them.
    for (int round = 0; round < 64; ++round) {
        const bool crowded = round >= 40;
        const bool tied = round >= 48;
        QList<Activity> timed;
        const int n = crowded ? rng.bounded(100, 160) : rng.bounded(1, 60);
        for (int i = 0; i < n; ++i) {
            // The wide rounds spread starts over the whole day; the crowded ones pack them between
            // 10:00 and 12:00.
            int start = crowded ? rng.bounded(10 * 60, 12 * 60) : rng.bounded(0, 24 * 60);
            int length = rng.bounded(-120, 240); // some cross midnight, some have none
            if (tied) {
                // -15 ends before it starts, -70 has no end.
                constexpr std::array kLengths{0, 0, 0, 15, 30, 45, 60, 90, -15, -70};
                // Eight possible starts, 10:00 to 11:45, for at least a hundred activities
                // guarantee many that begin together.
                start = 10 * 60 + 15 * static_cast<int>(rng.bounded(8));
                length = kLengths[rng.bounded(static_cast<quint32>(kLengths.size()))];
            }
            Activity a = timedActivity(QString::number(i), kToday, QTime(0, 0).addSecs(start * 60).toString("HH:mm"));
            // Lengths of -60 and below stand for "no end". Shorter negative ones are kept and give
            // an end before the start.
            if (length > -60) {
                // The remainder of a negative number is negative in C++, hence the added 1440 and
                // the second remainder: a start at 00:10 with length -50 gives -40, which becomes
                // 1400, or 23:20.
                a.endTime = QDateTime(kToday, QTime(0, 0).addSecs(((start + length) % 1440 + 1440) % 1440 * 60));
            }
            timed.append(a);
        }
        // Sorted as the grid hands them over, and unsorted.
        EXPECT_EQ(resolveColumns(timed), placementByDefinition(timed)) << "unsorted round " << round;
        // The unsorted comparison above has to come first, since this sorts the list in place.
        // Column choice depends on the input order, so both results are checked against the model
        // for their own order.
        std::stable_sort(timed.begin(), timed.end(), gridLess);
        EXPECT_EQ(resolveColumns(timed), placementByDefinition(timed)) << "sorted round " << round;
    }
}

// The hour height switches at a window width of 600: 80 below, 50 from there on. Window widths on
// both sides of the edge pin down which one 600 itself belongs to.
TEST(TimelineGeometry, HourHeightAndBlocksAt599And600)
{
    struct Case {
        double window;
        double hour;
        double baseBlock; // block height without an end, less the inset
    };
    for (const Case c : {Case{599, 80, 50}, Case{600, 50, 44}, Case{1200, 50, 44}, Case{320, 80, 50}}) {
        const double h = hourHeight(c.window);
        EXPECT_EQ(h, c.hour) << c.window;
        // Ten minutes before midnight without an end: the block keeps its base height instead of
        // being cut at the end of the day. At 50 per hour it starts near 1191.7 and is 44 high.
        const auto late = blockGeometry(23 * 60 + 50, std::nullopt, {0, 1, 0}, 0, h, 100);
        EXPECT_DOUBLE_EQ(late.height, c.baseBlock) << c.window;
        EXPECT_GT(late.y + late.height + 6, 24 * h) << "reaches below the last line at " << c.window;
        // 22:00-01:00 ends before it starts: the base height.
        EXPECT_DOUBLE_EQ(blockGeometry(22 * 60, 60, {0, 1, 0}, 0, h, 100).height, c.baseBlock) << c.window;
        // Two hours less the inset of 6, so 94 at 50 per hour and 154 at 80.
        EXPECT_DOUBLE_EQ(blockGeometry(9 * 60, 11 * 60, {0, 1, 0}, 0, h, 100).height, 2 * h - 6) << c.window;
    }
}

TEST(TimelineGeometry, ColumnsSplitTheDayAndNeverGoNegative)
{
    // 3 days in a 379-pixel grid box: (379 - 39 - 40) / 3 = 100 per day.
    EXPECT_DOUBLE_EQ(dayWidth(379, 3), 100);
    const auto second = blockGeometry(9 * 60, 10 * 60, {1, 2, 1}, 2, 50, 100);
    // One of the day's 100 is taken by its separator and one by the space between the two columns,
    // which leaves 49 for each. The block is then 43 wide and starts at 291, in the third day.
    const double share = (100 - 1 - 1) / 2.0;
    EXPECT_DOUBLE_EQ(second.x, 2 * 100 + 40 + share + 1 + 1);
    EXPECT_DOUBLE_EQ(second.width, share - 6);
    EXPECT_DOUBLE_EQ(second.y, 9 * 50);
    EXPECT_DOUBLE_EQ(blockGeometry(9 * 60, 10 * 60, {0, 1, 0}, 0, 50, 100).width, 100 - 1 - 6);

    // Grids narrower than their gutter and padding, and crowded days.
    for (const double grid : {0.0, 20.0, 79.0, 90.0}) {
        for (const int days : {1, 7, 14}) {
            const double w = dayWidth(grid, days);
            EXPECT_GE(w, 0) << grid << " " << days;
            // The last of count columns in the last day is the tightest place. With 40 columns the
            // spaces between them alone can use up the day, and the width then has to stop at 0.
            for (const int count : {1, 3, 40}) {
                const auto g = blockGeometry(0, 0, {count - 1, count, 0}, days - 1, 50, w);
                EXPECT_GE(g.width, 0);
                EXPECT_GE(g.height, 0);
            }
        }
    }
    // No days must give a width of 0 rather than a division by zero.
    EXPECT_EQ(dayWidth(500, 0), 0);
}

TEST(TimelineGeometry, HourLines)
{
    const auto lines = hourLines(50);
    // Twenty-four hours need 25 lines. The last closes the day at 24 * 50 = 1200 and has no label.
    ASSERT_EQ(lines.size(), 25);
    EXPECT_EQ(lines[0].label, "00:00");
    EXPECT_EQ(lines[23].label, "23:00");
    EXPECT_TRUE(lines[24].label.isEmpty());
    EXPECT_DOUBLE_EQ(lines[24].y, 1200);
    QList<int> strong;
    for (const auto& l : lines) {
        if (l.strong) {
            strong << l.hour;
        }
    }
    // Each third hour is strong, except the two outer lines at 0 and 24.
    EXPECT_EQ(strong, (QList<int>{3, 6, 9, 12, 15, 18, 21}));
}

TEST(TimelineGeometry, HalfPixelLinesCoverAWholeDevicePixel)
{
    struct Case {
        double thickness;
        double ratio;
        Hairline drawn;
    };
    // Half a unit at ratio 1.5 is 0.75 of a device pixel. It is drawn one device pixel thick, 1 /
    // 1.5, with the missing part turned into an opacity of 0.75. At ratio 2 it already fills a
    // pixel and stays unchanged. A ratio of 0 is treated as 1, and a thickness of 0 stays 0.
    for (const Case c : {Case{0.5, 1, {1, 0.5}}, Case{0.5, 2, {0.5, 1}}, Case{0.5, 1.5, {1 / 1.5, 0.75}},
                         Case{1, 1, {1, 1}}, Case{0.5, 0, {1, 0.5}}, Case{0, 1, {0, 1}}}) {
        const Hairline h = hairline(c.thickness, c.ratio);
        EXPECT_DOUBLE_EQ(h.thickness, c.drawn.thickness) << c.thickness << " at " << c.ratio;
        EXPECT_DOUBLE_EQ(h.opacity, c.drawn.opacity) << c.thickness << " at " << c.ratio;
    }
    // Every separator of a 7-day grid 1100 wide starts on a pixel's edge,
    // whatever the fraction of its column width.
    const double w = dayWidth(1100, 7);
    for (int d = 1; d < 7; ++d) {
        // The width per day is 1021 / 7, about 145.86, so unsnapped separators would fall between
        // pixels.
        const double x = snapToPixel(d * w + kGutter, 1);
        EXPECT_DOUBLE_EQ(x, std::round(x)) << d;
        // Snapping goes to the nearest pixel, so it may move a line by half a unit at most; more
        // would make the day columns visibly uneven.
        EXPECT_LE(std::abs(x - (d * w + kGutter)), 0.5) << d;
        // At ratio 2 a position may end in .5, hence the check that twice the value is whole.
        EXPECT_DOUBLE_EQ(std::fmod(snapToPixel(d * w + kGutter, 2) * 2, 1), 0) << d;
    }
}

TEST(TimelinePast, ByDayAndByEnd)
{
    const QDateTime noon(kToday, QTime(12, 0));
    struct Case {
        const char* name;
        QDate day;
        QString start;
        QString end;
        QDateTime now;
        bool past;
    };
    // The end itself is not past yet: 11:30 plus the assumed 30 minutes is exactly noon and stays
    // bright, while 11:29 is over at 11:59. An end equal to the start is handled like one after
    // midnight and does not dim on its own day.
    const QList<Case> cases{
        {"yesterday", kToday.addDays(-1), "23:00", "23:30", noon, true},
        {"tomorrow", kToday.addDays(1), "01:00", "", noon, false},
        {"ended", kToday, "10:00", "11:00", noon, true},
        {"running", kToday, "11:00", "13:00", noon, false},
        {"no end: 30 minutes", kToday, "11:30", "", noon, false},
        {"no end, over", kToday, "11:29", "", noon, true},
        // Ends after midnight: never dimmed on its own day.
        {"past midnight, evening", kToday, "22:00", "01:00", QDateTime(kToday, QTime(23, 59)), false},
        {"past midnight, the next day", kToday, "22:00", "01:00", QDateTime(kToday.addDays(1), QTime(1, 1)), true},
        {"ends at its start", kToday, "10:00", "10:00", noon, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isActivityPast(timedActivity("a", c.day, c.start, c.end), c.day, c.now), c.past) << c.name;
    }
}

TEST(TimelineNowLine, ShowsOnTodayAndWithinOneColumnsSpan)
{
    const QDateTime now(kToday, QTime(12, 30));
    // The last activity has no end, so the span closes at its start, 12:00. The 30 minutes assumed
    // for columns and dimming are not added here; a now of 12:15 would already be outside.
    const QList<Activity> day{timedActivity("a", kToday, "09:00", "10:00"), timedActivity("b", kToday, "12:00")};
    // One column: between the first start and the last end (or start) only.
    EXPECT_FALSE(nowLine({kToday}, {day}, now, 50, 100)) << "after the last one";
    const auto inside = nowLine({kToday}, {day}, QDateTime(kToday, QTime(9, 30)), 50, 100);
    ASSERT_TRUE(inside);
    // 9.5 hours at 50 each, moved up by 1.
    EXPECT_DOUBLE_EQ(inside->y, 9.5 * 50 - 1);
    EXPECT_DOUBLE_EQ(inside->x, 40);
    EXPECT_FALSE(nowLine({kToday}, {day}, QDateTime(kToday, QTime(8, 59)), 50, 100)) << "before the first";
    // A single day with nothing timed has no span for now to lie in, so the line is left out.
    EXPECT_FALSE(nowLine({kToday}, {{}}, now, 50, 100)) << "no timed activity";
    // Several columns: always, in today's column.
    const auto three = nowLine({kToday.addDays(-1), kToday, kToday.addDays(1)}, {{}, {}, {}}, now, 50, 100);
    ASSERT_TRUE(three);
    // The days need not begin with today. Its position in the list, 1, also moves the line right
    // by one day width, 100 + 40 = 140.
    EXPECT_EQ(three->dayIndex, 1);
    EXPECT_DOUBLE_EQ(three->x, 140);
    EXPECT_DOUBLE_EQ(three->width, 100);
    // Today is not among the days, so there is no line even with several columns.
    EXPECT_FALSE(nowLine({kToday.addDays(1), kToday.addDays(2)}, {{}, {}}, now, 50, 100));
}

} // namespace
} // namespace orvane
