/*
 * Checks how completed days are recorded on an activity, removed and queried. Marking and
 * unmarking return a new value holding the list of days, the last completed day and an updatedAt
 * taken from the fake clock, which the queries then read. The times passed in vary within a day,
 * because only the local day should count.
 */
#include "activity_fixtures.h"

#include "features/activities/presentation/widgets/activity_helpers.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::at;
using test::midnight;

// GoogleTest builds a new fixture for each test, so clock steps and edits to base do not carry
// over. The tests must name it through ZONED as well, or the class would not be found.
class ZONED(DomainCompletion) : public ::testing::Test {
protected:
    test::FakeClock clock{at(2026, 5, 21, 8, 0)};
    Activity base = test::series(ActivityPeriodicity::daily, QDate(2026, 5, 1));
};

TEST_F(ZONED(DomainCompletion), MarkAppendsLocalMidnightAndStamps)
{
    // The time of day is dropped: 23:59 on 10 May is stored as the start of 10 May, and asking at
    // 00:01 that day finds it.
    const Activity a = ActivityHelpers::markCompletedOnDay(base, at(2026, 5, 10, 23, 59), clock);
    EXPECT_EQ(a.completedDates, QList<QDateTime>{midnight(2026, 5, 10)});
    EXPECT_EQ(a.lastCompletedOn, midnight(2026, 5, 10));
    EXPECT_EQ(a.updatedAt, clock.now());
    EXPECT_EQ(a.status, base.status) << "completion never touches the status";
    EXPECT_TRUE(ActivityHelpers::isCompletedOnDay(a, at(2026, 5, 10, 0, 1)));
    EXPECT_FALSE(ActivityHelpers::isCompletedOnDay(a, at(2026, 5, 11, 0, 1)));

    // Marking an earlier day appends it and makes it the last completed one.
    clock.advanceMs(60'000);
    // The list keeps the order of marking, 10 May and then 3 May. The clock was moved first so
    // that the new stamp differs from the earlier one.
    const Activity b = ActivityHelpers::markCompletedOnDay(a, at(2026, 5, 3, 12, 0), clock);
    EXPECT_EQ(b.completedDates, (QList<QDateTime>{midnight(2026, 5, 10), midnight(2026, 5, 3)}));
    EXPECT_EQ(b.lastCompletedOn, midnight(2026, 5, 3));
    EXPECT_EQ(b.updatedAt, clock.now());
}

TEST_F(ZONED(DomainCompletion), MarkingTheSameDayTwiceReturnsTheSameValue)
{
    const Activity a = ActivityHelpers::markCompletedOnDay(base, at(2026, 5, 10, 8, 0), clock);
    clock.advanceMs(3'600'000);
    // The clock has moved on, yet the old updatedAt remains: a repeated mark changes nothing, not
    // even the stamp.
    const Activity again = ActivityHelpers::markCompletedOnDay(a, at(2026, 5, 10, 22, 0), clock);
    EXPECT_EQ(again, a);
    EXPECT_EQ(again.updatedAt, a.updatedAt);
}

TEST_F(ZONED(DomainCompletion), UnmarkKeepsTheRestSortedWithTheLatestLast)
{
    Activity a = base;
    // Deliberately unsorted. Removing 10 May from 10, 3, 20 would leave 3, 20 in any case; the
    // second half keeps all three days and so shows the sorting.
    a.completedDates = {midnight(2026, 5, 10), midnight(2026, 5, 3), midnight(2026, 5, 20)};
    a.lastCompletedOn = midnight(2026, 5, 20);

    const Activity b = ActivityHelpers::unmarkCompletedOnDay(a, at(2026, 5, 10, 15, 0), clock);
    EXPECT_EQ(b.completedDates, (QList<QDateTime>{midnight(2026, 5, 3), midnight(2026, 5, 20)}));
    EXPECT_EQ(b.lastCompletedOn, midnight(2026, 5, 20));
    EXPECT_EQ(b.updatedAt, clock.now());

    // A day that is not there still sorts, sets the latest and stamps.
    Activity c = a;
    // Set to a day that is not the latest, so the expected 20 May has to be worked out from the
    // list rather than carried over.
    c.lastCompletedOn = midnight(2026, 5, 3);
    const Activity d = ActivityHelpers::unmarkCompletedOnDay(c, at(2026, 5, 15), clock);
    EXPECT_EQ(d.completedDates, (QList<QDateTime>{midnight(2026, 5, 3), midnight(2026, 5, 10), midnight(2026, 5, 20)}));
    EXPECT_EQ(d.lastCompletedOn, midnight(2026, 5, 20));
    EXPECT_EQ(d.updatedAt, clock.now());
}

TEST_F(ZONED(DomainCompletion), UnmarkingTheOnlyDayLeavesNothing)
{
    const Activity a = ActivityHelpers::markCompletedOnDay(base, at(2026, 5, 10), clock);
    const Activity b = ActivityHelpers::unmarkCompletedOnDay(a, at(2026, 5, 10, 18, 0), clock);
    EXPECT_TRUE(b.completedDates.isEmpty());
    // The last day must be cleared along with the list. Queries fall back to it when the list is
    // empty, so a leftover value would still report 10 May as completed.
    EXPECT_FALSE(b.lastCompletedOn.has_value());
    EXPECT_FALSE(ActivityHelpers::isCompletedOnDay(b, at(2026, 5, 10)));
}

TEST_F(ZONED(DomainCompletion), LastCompletedOnStandsInForAnEmptyList)
{
    Activity a = base;
    a.lastCompletedOn = at(2026, 5, 7, 14, 0);
    EXPECT_TRUE(ActivityHelpers::isCompletedOnDay(a, at(2026, 5, 7, 0, 0)));
    EXPECT_FALSE(ActivityHelpers::isCompletedOnDay(a, at(2026, 5, 8, 0, 0)));
    // Once the list has entries it alone decides.
    a.completedDates = {midnight(2026, 5, 9)};
    // lastCompletedOn still says 7 May, but it is no longer consulted.
    EXPECT_FALSE(ActivityHelpers::isCompletedOnDay(a, at(2026, 5, 7)));
    EXPECT_TRUE(ActivityHelpers::isCompletedOnDay(a, at(2026, 5, 9, 23, 0)));
}

TEST_F(ZONED(DomainCompletion), IsSameDay)
{
    // An absent date matches no day.
    EXPECT_FALSE(ActivityHelpers::isSameDay(std::nullopt, at(2026, 5, 7)));
    EXPECT_TRUE(ActivityHelpers::isSameDay(at(2026, 5, 7, 0, 0), at(2026, 5, 7, 23, 59)));
    EXPECT_FALSE(ActivityHelpers::isSameDay(at(2026, 5, 7, 23, 59), at(2026, 5, 8, 0, 0)));
    // Day and month agree here and only the year differs.
    EXPECT_FALSE(ActivityHelpers::isSameDay(at(2026, 5, 7), at(2025, 5, 7)));
}

} // namespace
} // namespace orvane
