/*
 * Checks how ActivityDayList splits activities and their per-day exceptions into overdue, this-day
 * and undated entries, and what can then be done with those entries. Small builders make the
 * records, each taking a callback that changes only the fields a case depends on. The table-driven
 * tests pass them to group() for one fixed day and compare ids in order, so sorting is checked
 * along with membership. The remaining tests follow the entries further: the values shown for an
 * overridden occurrence, their lifetime once the source lists are gone, the preview text, and the
 * reordering that turns a move among undated entries back into a full list.
 */
#include "activity_fixtures.h"

#include "features/activities/presentation/widgets/activity_day_list.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

using test::at;
using P = ActivityPeriodicity;

// Sunday 29 March 2026: the clocks go forward in Berlin, so a day counted
// in hours from it would land on the wrong date.
const QDate kDay(2026, 3, 29);

// Expands the zoned fixture name before gtest pastes it.
#define INSTANTIATE_ZONED(prefix, fixture, ...) INSTANTIATE_TEST_SUITE_P(prefix, fixture, __VA_ARGS__)

// The id doubles as the title, and the creation time is the same for each record, so records that
// differ in nothing else tie on it. The tweak is optional and runs last, which lets it replace any
// of these defaults.
Activity plain(const char* id, std::function<void(Activity&)> tweak = {})
{
    Activity a{
        .id = QString::fromUtf8(id),
        .title = QString::fromUtf8(id),
        .createdAt = at(2026, 1, 1),
    };
    if (tweak) {
        tweak(a);
    }
    return a;
}

Activity daily(const char* id, std::function<void(Activity&)> tweak = {})
{
    // The caller's tweak is nested inside this one so that it runs after the daily defaults and
    // can override them, as "later" does by moving its start to 1 April. Capturing by reference is
    // fine because plain() calls the lambda before it returns.
    return plain(id, [&](Activity& a) {
        a.periodicity = P::daily;
        // The series starts four weeks before kDay, so it occurs on that day unless a case says
        // otherwise. The early start does not make a series overdue: "habit" is expected under
        // this day only.
        a.dueDate = at(2026, 3, 1);
        if (tweak) {
            tweak(a);
        }
    });
}

// The tweak is required here: it is called without a check, and an empty std::function would
// throw. The id comes from the series alone, so two exceptions for one series share it and differ
// only in their contents.
ActivityException exceptionOn(const char* series, QDate day, std::function<void(ActivityException&)> tweak)
{
    ActivityException e{
        .id = QStringLiteral("e-") + QString::fromUtf8(series),
        .activityId = QString::fromUtf8(series),
        .originalDate = day.startOfDay(),
    };
    tweak(e);
    return e;
}

// Keeps the order of the entries, so comparing the result with an expected list fails on a wrong
// sort as well as on a missing or extra entry.
QStringList idsOf(const QList<DayListEntry>& entries)
{
    QStringList ids;
    for (const auto& e : entries) {
        ids.append(e.shown.id);
    }
    return ids;
}

// One row of the grouping table. The order of the activities is the loaded order, which some rows
// rely on for ties, and the three expected lists are in display order. An activity that should not
// be listed is simply absent from all three.
struct GroupCase {
    const char* name;
    QList<Activity> activities;
    QList<ActivityException> exceptions;
    QStringList overdue;
    QStringList thisDay;
    QStringList noDate;
};

class ZONED(ActivityDayListGroups) : public testing::TestWithParam<GroupCase> { };

TEST_P(ZONED(ActivityDayListGroups), SortsIntoOverdueThisDayAndNoDate)
{
    const auto& c = GetParam();
    const auto groups = ActivityDayList::group(c.activities, c.exceptions, kDay);
    // These are non-fatal checks, so an entry that lands in the wrong group is reported both where
    // it is missing and where it turned up.
    EXPECT_EQ(idsOf(groups.overdue), c.overdue);
    EXPECT_EQ(idsOf(groups.thisDay), c.thisDay);
    EXPECT_EQ(idsOf(groups.noDate), c.noDate);
}

const QStringList kNone{};

// The boundaries are calendar days, not spans of hours: 28 March 23:30 is overdue although it is
// only half an hour before kDay, 29 March 23:59 still belongs to the day, and 30 March is in no
// group. For a daily series, a completed date removes just that occurrence, so "doneToday" is left
// out while "doneYesterday" stays. The deletion row gives the live and deleted exceptions in both
// orders, so the result cannot depend on which comes first. In the override row, "moved" goes from
// 06:00 to 20:00 and therefore sorts after "morning" at 07:00.
INSTANTIATE_ZONED(
    Cases, ZONED(ActivityDayListGroups),
    testing::Values(
        GroupCase{"PlainByDate",
                  {plain("yesterday", [](Activity& a) { a.dueDate = at(2026, 3, 28, 23, 30); }),
                   plain("tomorrow", [](Activity& a) { a.dueDate = at(2026, 3, 30); }),
                   plain("today", [](Activity& a) { a.dueDate = at(2026, 3, 29, 23, 59); }),
                   plain("undated")},
                  {},
                  {"yesterday"},
                  {"today"},
                  {"undated"}},
        GroupCase{"CompletedAndHiddenNeverListed",
                  {plain("doneOld",
                         [](Activity& a) {
                             // By its date alone this one would be overdue; the completed status
                             // is what keeps it out.
                             a.dueDate = at(2026, 3, 1);
                             a.status = ActivityStatus::completed;
                         }),
                   plain("doneUndated", [](Activity& a) { a.status = ActivityStatus::completed; }),
                   plain("hidden", [](Activity& a) { a.showInList = false; }),
                   daily("stopped", [](Activity& a) { a.status = ActivityStatus::completed; })},
                  {},
                  kNone,
                  kNone,
                  kNone},
        GroupCase{"TimeWithoutDatePlacedByItsDay",
                  {plain("timeToday", [](Activity& a) { a.dueTime = at(2026, 3, 29, 8, 0); }),
                   plain("timeBefore", [](Activity& a) { a.dueTime = at(2026, 3, 27, 8, 0); })},
                  {},
                  {"timeBefore"},
                  {"timeToday"},
                  kNone},
        GroupCase{"RecurringOncePerIdAndOnlyWhenItOccurs",
                  {daily("habit"), daily("habit", [](Activity& a) { a.title = QStringLiteral("copy"); }),
                   daily("later", [](Activity& a) { a.dueDate = at(2026, 4, 1); }),
                   daily("hiddenFirst", [](Activity& a) { a.showInList = false; }),
                   daily("doneToday", [](Activity& a) { a.completedDates = {at(2026, 3, 29)}; }),
                   daily("doneYesterday", [](Activity& a) { a.completedDates = {at(2026, 3, 28)}; })},
                  {},
                  kNone,
                  {"habit", "doneYesterday"},
                  kNone},
        GroupCase{"DeletedOccurrenceNotListedOnItsDayOnly",
                  {daily("deletedToday"), daily("deletedTomorrow")},
                  {exceptionOn("deletedToday", kDay, [](ActivityException& e) { e.isDeleted = true; }),
                   exceptionOn("deletedTomorrow", kDay.addDays(1), [](ActivityException& e) { e.isDeleted = true; })},
                  kNone,
                  {"deletedTomorrow"},
                  kNone},
        GroupCase{"DeletionWinsOverALiveExceptionOfTheSameDay",
                  {daily("liveThenDeleted"), daily("deletedThenLive")},
                  {exceptionOn("liveThenDeleted", kDay, [](ActivityException& e) { e.overrideTitle = QStringLiteral("x"); }),
                   exceptionOn("liveThenDeleted", kDay, [](ActivityException& e) { e.isDeleted = true; }),
                   exceptionOn("deletedThenLive", kDay, [](ActivityException& e) { e.isDeleted = true; }),
                   exceptionOn("deletedThenLive", kDay, [](ActivityException& e) { e.overrideTitle = QStringLiteral("x"); })},
                  kNone,
                  kNone,
                  kNone},
        GroupCase{"OverriddenTimeSortsTheOccurrence",
                  {daily("morning", [](Activity& a) { a.dueTime = at(2026, 3, 1, 7, 0); }),
                   daily("moved", [](Activity& a) { a.dueTime = at(2026, 3, 1, 6, 0); })},
                  {exceptionOn("moved", kDay, [](ActivityException& e) { e.overrideDueTime = at(2026, 3, 29, 20, 0); })},
                  kNone,
                  {"morning", "moved"},
                  kNone},
        GroupCase{"TimedBeforeUntimedTiesNewerFirst",
                  {plain("untimed", [](Activity& a) { a.dueDate = at(2026, 3, 29); }),
                   plain("nineOld",
                         [](Activity& a) {
                             // Shares 09:00 with "nineNew", so the creation time has to decide
                             // between them.
                             a.dueTime = at(2026, 3, 29, 9, 0);
                             a.createdAt = at(2026, 1, 1);
                         }),
                   plain("nineNew",
                         [](Activity& a) {
                             a.dueTime = at(2026, 3, 29, 9, 0);
                             // A month newer than "nineOld" but loaded after it, so keeping the
                             // loaded order would give the wrong result.
                             a.createdAt = at(2026, 2, 1);
                         }),
                   plain("eight", [](Activity& a) { a.dueTime = at(2026, 3, 29, 8, 0); })},
                  {},
                  kNone,
                  {"eight", "nineNew", "nineOld", "untimed"},
                  kNone},
        GroupCase{"EqualKeysKeepLoadedOrder",
                  {plain("tie1", [](Activity& a) { a.dueTime = at(2026, 3, 20, 9, 0); }),
                   plain("tie2", [](Activity& a) { a.dueTime = at(2026, 3, 21, 9, 0); }),
                   plain("tie3", [](Activity& a) { a.dueTime = at(2026, 3, 22, 9, 0); }),
                   plain("u3", [](Activity& a) { a.sortOrder = 2; }), plain("u1"),
                   plain("u2", [](Activity& a) { a.sortOrder = 0; }),
                   plain("u0", [](Activity& a) { a.sortOrder = -1; })},
                  {},
                  {"tie1", "tie2", "tie3"},
                  kNone,
                  {"u0", "u1", "u2", "u3"}}),
    [](const testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

TEST(ZONED(ActivityDayListShown), OverriddenOccurrenceShowsItsValuesAndKeepsItsStoredIndex)
{
    // "other" has no date and goes to the undated group. It is loaded first so that "run" sits at
    // index 1 and a stored index of 0 would show up as an error.
    const QList<Activity> loaded{plain("other"), daily("run", [](Activity& a) {
                                     a.title = QStringLiteral("Бег");
                                     a.dueTime = at(2026, 3, 1, 7, 0);
                                     a.tagIds = {QStringLiteral("t1")};
                                 })};
    const QList<ActivityException> exceptions{exceptionOn("run", kDay, [](ActivityException& e) {
        e.overrideTitle = QStringLiteral("Долгий бег");
        e.overrideDueTime = at(2026, 3, 29, 10, 30);
        e.overrideEndTime = at(2026, 3, 29, 12, 0);
        // Replaces the series' tags instead of adding to them: the shown entry is expected to have
        // "t2" alone, without "t1".
        e.overrideTagIds = QStringList{QStringLiteral("t2")};
    })};
    const auto today = ActivityDayList::group(loaded, exceptions, kDay);
    // Fatal, because first() below needs a non-empty list.
    ASSERT_EQ(today.thisDay.size(), 1);
    const auto& entry = today.thisDay.first();
    EXPECT_EQ(entry.shown.title, QStringLiteral("Долгий бег"));
    EXPECT_EQ(entry.shown.tagIds, QStringList{QStringLiteral("t2")});
    EXPECT_EQ(ActivityDayList::timeText(entry.shown), QStringLiteral("10:30 → 12:00"));
    EXPECT_EQ(entry.storedIndex, 1);
    EXPECT_TRUE(entry.overridden);
    // The next calendar day has no exception: the series' own values.
    const auto next = ActivityDayList::group(loaded, exceptions, kDay.addDays(1));
    ASSERT_EQ(next.thisDay.size(), 1);
    EXPECT_EQ(next.thisDay.first().shown.title, QStringLiteral("Бег"));
    // With no end time the text is the start alone, without the arrow seen in "10:30 → 12:00".
    EXPECT_EQ(ActivityDayList::timeText(next.thisDay.first().shown), QStringLiteral("07:00"));
    EXPECT_FALSE(next.thisDay.first().overridden);
}

// Entries point into the list they were made from: they keep it, and the
// day's made occurrences, alive after their groups and the caller's list are
// gone or written, and stay whole when copied, moved and assigned in a list.
TEST(ZONED(ActivityDayListShown), EntriesOutliveTheirGroupsAndTheLoadedList)
{
    QList<Activity> loaded{plain("dated", [](Activity& a) { a.dueDate = at(2026, 3, 29); }),
                           daily("run", [](Activity& a) { a.title = QStringLiteral("Бег"); })};
    const QList<ActivityException> exceptions{exceptionOn("run", kDay, [](ActivityException& e) {
        e.overrideTitle = QStringLiteral("Долгий бег");
    })};
    // The lambda limits the lifetimes: both the list passed to group() and the returned groups are
    // destroyed when it ends, leaving only the entries.
    QList<DayListEntry> entries = [&] {
        const QList<Activity> passed = loaded;
        return ActivityDayList::group(passed, exceptions, kDay).thisDay;
    }();
    // The write comes before the clear so that both ways of losing the original are covered.
    // Changing an element must not show through in the entries, which still have to read "dated".
    loaded[0].title = QStringLiteral("written after");
    loaded.clear();
    ASSERT_EQ(entries.size(), 2);
    const auto titles = [](const QList<DayListEntry>& list) {
        QStringList out;
        for (const auto& e : list) {
            out.append(e.shown.title);
        }
        return out;
    };
    const QStringList made = titles(entries);
    EXPECT_TRUE(made.contains(QStringLiteral("dated")) && made.contains(QStringLiteral("Долгий бег"))) << made.join(',').toStdString();

    // With entries [A, B], the insert gives [B, A, B], removing the last gives [B, A], the
    // assignment gives [B, B], and the move swaps two equal items. That exercises copying,
    // shifting and assigning over a live entry, and ends with B twice.
    QList<DayListEntry> moved = entries;
    moved.insert(0, entries.last());
    moved.removeLast();
    moved[1] = moved[0];
    moved.move(0, 1);
    // Drops the source entries before the check, so the moved list has to stand on its own.
    entries = {};
    EXPECT_EQ(titles(moved), (QStringList{made.last(), made.last()}));
}

TEST(ZONED(ActivityDayListShown), PreviewTextShowsThreeNamesAndHowManyMore)
{
    // Fixing the parameter type as QStringList lets the calls below pass plain brace lists.
    const auto preview = [](QStringList names) { return ActivityDayList::previewText(names); };
    EXPECT_EQ(preview({}), QStringLiteral("—"));
    EXPECT_EQ(preview({"A"}), QStringLiteral("A"));
    // Three names is the limit, so no count follows; the fourth name is the first to be counted
    // instead of shown.
    EXPECT_EQ(preview({"A", "B", "C"}), QStringLiteral("A, B, C"));
    EXPECT_EQ(preview({"A", "B", "C", "D"}), QStringLiteral("A, B, C +1"));
    EXPECT_EQ(preview({"A", "B", "C", "D", "E"}), QStringLiteral("A, B, C +2"));
}

struct ReorderCase {
    const char* name;
    qsizetype from;
    // A gap between entries, counted before the moved one is taken out, not its final index.
    // Moving 0 to 2 in u1, u2, u3 puts u1 in front of u3, giving u2, u1, u3, and 3 is the gap
    // after the last entry.
    qsizetype to;
    // The ids of the whole list after the move, or nullopt where the move must be refused.
    std::optional<QStringList> stored;
};

class ZONED(ActivityDayListReorder) : public testing::TestWithParam<ReorderCase> { };

// Loaded: a dated one between the undated ones, which sort u1, u2, u3.
TEST_P(ZONED(ActivityDayListReorder), BuildsTheFullListWithTheUndatedLast)
{
    const QList<Activity> loaded{plain("u2", [](Activity& a) { a.sortOrder = 1; }),
                                 plain("dated", [](Activity& a) { a.dueDate = at(2026, 3, 29); }),
                                 plain("u1", [](Activity& a) { a.sortOrder = 0; }),
                                 plain("done", [](Activity& a) { a.status = ActivityStatus::completed; }),
                                 plain("u3", [](Activity& a) { a.sortOrder = 2; })};
    const auto groups = ActivityDayList::group(loaded, {}, kDay);
    // The positions in each case refer to this sorted order, not to the loaded one, so the test
    // stops if the order is different.
    ASSERT_EQ(idsOf(groups.noDate), (QStringList{"u1", "u2", "u3"}));
    const auto& c = GetParam();
    const auto full = ActivityDayList::reorderNoDate(loaded, groups.noDate, c.from, c.to);
    // Fatal, so the expected list is read below only when it exists.
    ASSERT_EQ(full.has_value(), c.stored.has_value());
    if (full) {
        QStringList ids;
        for (const auto& a : *full) {
            ids.append(a.id);
        }
        EXPECT_EQ(ids, *c.stored);
        // "u2" was loaded at index 0, so wherever it ends up its record must still equal that one.
        EXPECT_EQ(full->at(ids.indexOf("u2")), loaded.at(0)) << "stored records, not shown copies";
    }
}

// "dated" and "done" keep their loaded order ahead of the undated ones, and "done" is kept
// although no group lists it. A move in place still returns a full list rather than nullopt. With
// three undated entries, a source of 3 or a target of 5 is out of range and gives no list.
INSTANTIATE_ZONED(
    Cases, ZONED(ActivityDayListReorder),
    testing::Values(ReorderCase{"FirstBelowSecond", 0, 2, QStringList{"dated", "done", "u2", "u1", "u3"}},
                    ReorderCase{"LastToTop", 2, 0, QStringList{"dated", "done", "u3", "u1", "u2"}},
                    ReorderCase{"FirstToEnd", 0, 3, QStringList{"dated", "done", "u2", "u3", "u1"}},
                    ReorderCase{"InPlace", 1, 1, QStringList{"dated", "done", "u1", "u2", "u3"}},
                    ReorderCase{"FromOutside", 3, 0, std::nullopt},
                    ReorderCase{"PastTheEnd", 0, 5, std::nullopt}),
    [](const testing::TestParamInfo<ReorderCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane
