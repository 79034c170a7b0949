/*
 * Pins down on which calendar days an activity occurs, for each repeat rule and its interval,
 * count, end date and chosen weekdays. Most tests build activities by adjusting copies of a base
 * series and pass rows of activity, day and expected answer to one table runner. The last two
 * tests stand apart: one covers the effective due time and the lookup of exceptions to a series,
 * the other compares a counted rule with the same rule left open, day by day. Throughout, the due
 * date is the anchor from which intervals and counts run.
 */
#include "activity_fixtures.h"

#include "features/activities/domain/entities/activity_extensions.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

using test::series;
using P = ActivityPeriodicity;

// One row of a table: what is asked and the answer expected. The activity is held by value, so
// several rows can use the same one without affecting each other.
struct Case {
    const char* name;
    Activity activity;
    QDate day;
    bool occurs;
};

// Takes the activity by value, changes that copy and returns it, so the base stays as it was and
// variants can be stacked: every2Count3 below keeps the interval of 2 from every2 and adds only a
// count.
Activity with(Activity a, const std::function<void(Activity&)>& tweak)
{
    tweak(a);
    return a;
}

// Asks the same question three ways for each row: with a plain date, with the last minute of the
// day and with its first moment. A failed check does not stop the later rows, and since many rows
// share a name, the trace adds the day to tell them apart.
void runTable(const std::vector<Case>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on " + c.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(ActivityExtensions::occursOnDay(c.activity, c.day), c.occurs);
        // Any time of the asked day gives the same answer.
        EXPECT_EQ(ActivityExtensions::occursOnDay(c.activity, QDateTime(c.day, QTime(23, 59))), c.occurs);
        // startOfDay gives the first moment that exists on that day, which need not be 00:00 in a
        // zone that changes its clocks at midnight.
        EXPECT_EQ(ActivityExtensions::occursOnDay(c.activity, c.day.startOfDay()), c.occurs);
    }
}

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

// 2026-06-01 is a Monday.
const QDate kMon = d(2026, 6, 1);

TEST(ZONED(DomainRecurrence), BasicRules)
{
    // Without a due date the rule has no anchor, so even a daily series occurs on no day asked
    // here.
    const Activity noDue = with(series(P::daily, kMon), [](Activity& a) { a.dueDate.reset(); });
    const Activity once = series(P::none, kMon);
    // The end date, 20 May, lies before the due date, 1 June, and it wins: the activity does not
    // occur even on its own day.
    const Activity onceEnded = with(once, [](Activity& a) { a.repeatEndDate = d(2026, 5, 20).startOfDay(); });
    // An interval of 0, like the -3 below, must still give the day after the start, as an interval
    // of 1 would. Neither may divide by zero or silence the series.
    const Activity dailyZero = with(series(P::daily, kMon), [](Activity& a) { a.repeatInterval = 0; });
    const Activity dailyNeg = with(series(P::daily, kMon), [](Activity& a) { a.repeatInterval = -3; });
    const Activity every2 = with(series(P::daily, kMon), [](Activity& a) { a.repeatInterval = 2; });
    // The count includes the start: 1, 3 and 5 June are the three occurrences, so 7 June is
    // refused although it fits the interval.
    const Activity every2Count3 = with(every2, [](Activity& a) { a.repeatCount = 3; });
    // Zero means no limit, not no occurrences. 1 July is 30 days after the start, an even
    // distance, so it still matches.
    const Activity every2CountZero = with(every2, [](Activity& a) { a.repeatCount = 0; });
    // The end is compared by day and is inclusive. It is stored as midnight on 10 June, yet 23:59
    // on that day still has to count.
    const Activity ended = with(series(P::daily, kMon), [](Activity& a) { a.repeatEndDate = QDateTime(d(2026, 6, 10), QTime(0, 0)); });
    // From 23:30 on 1 June to midnight on 3 June only 24.5 hours pass, but the days are two apart.
    // Dividing elapsed time by 24 hours would give one day and miss the occurrence.
    const Activity lateStart = with(every2, [](Activity& a) { a.dueDate = QDateTime(kMon, QTime(23, 30)); });

    runTable({
        {"no due date", noDue, kMon, false},
        {"no due date", noDue, kMon.addDays(1), false},
        {"one-off on its day", once, kMon, true},
        {"one-off next day", once, kMon.addDays(1), false},
        {"one-off day before", once, kMon.addDays(-1), false},
        {"one-off ended before its day", onceEnded, kMon, false},
        {"daily interval 0", dailyZero, kMon.addDays(1), true},
        {"daily interval -3", dailyNeg, kMon.addDays(1), true},
        {"daily before start", dailyZero, kMon.addDays(-1), false},
        {"every 2 days, start", every2, d(2026, 6, 1), true},
        {"every 2 days", every2, d(2026, 6, 2), false},
        {"every 2 days", every2, d(2026, 6, 3), true},
        {"every 2 days", every2, d(2026, 6, 5), true},
        {"every 2 days, 3 times", every2Count3, d(2026, 6, 5), true},
        {"every 2 days, 3 times", every2Count3, d(2026, 6, 7), false},
        {"count 0 is no limit", every2CountZero, d(2026, 7, 1), true},
        {"end day itself", ended, d(2026, 6, 10), true},
        {"day after end", ended, d(2026, 6, 11), false},
        {"start time of day ignored", lateStart, d(2026, 6, 3), true},
        {"start time of day ignored", lateStart, d(2026, 6, 2), false},
    });
}

TEST(ZONED(DomainRecurrence), WeekdaysWeekendsWeeklyCustom)
{
    const QDate sat = d(2026, 6, 6);
    // The start is a Saturday, which the rule skips and which does not use up the count. The five
    // occurrences are Monday 8 to Friday 12 June, so Monday 15 June is refused.
    const Activity weekdays5 = with(series(P::weekdays, sat), [](Activity& a) { a.repeatCount = 5; });
    const Activity weekends = series(P::weekends, kMon);
    // The interval counts days from the start, not weekends. From 6 June, Sunday the 7th is 1 day
    // on and Saturday the 13th is 7, both odd and refused, while Sunday the 14th is 8 days on and
    // matches.
    const Activity weekends2 = with(series(P::weekends, sat), [](Activity& a) { a.repeatInterval = 2; });
    // The two occurrences are 6 and 14 June. 20 June is 14 days on and fits the interval, so it is
    // the count alone that refuses it.
    const Activity weekends2Count = with(weekends2, [](Activity& a) { a.repeatCount = 2; });
    const QDate wed = d(2026, 6, 3);
    // Weeks here are blocks of seven days from the start, not calendar weeks. Block 0 is 3 to 9
    // June, so Monday the 8th matches; Monday the 15th is in block 1 and is skipped; Wednesday the
    // 17th opens block 2 and matches again. Weekdays are numbered from Monday as 1.
    const Activity weekly2 = with(series(P::weekly, wed), [](Activity& a) {
        a.repeatInterval = 2;
        a.repeatDays = {1, 3};
    });
    // With no weekdays chosen, the weekly rule falls back to the weekday of the due date, here
    // Wednesday.
    const Activity weeklyEmpty = series(P::weekly, wed);
    // The count is of occurrences, not weeks: 1, 3 and 8 June use it up, so 10 June is refused.
    const Activity weeklyCount3 = with(series(P::weekly, kMon), [](Activity& a) {
        a.repeatDays = {1, 3};
        a.repeatCount = 3;
    });
    const QDate sun = d(2026, 6, 7);
    // Unlike the weekly rule, custom counts calendar weeks that begin on Monday. Sunday 7 June
    // closes week 0, so Monday the 8th falls in week 1 and is skipped, the 15th in week 2 matches,
    // and the 22nd in week 3 is skipped. Blocks of seven days from the start would give the
    // opposite answers.
    const Activity custom2 = with(series(P::custom, sun), [](Activity& a) {
        a.repeatInterval = 2;
        a.repeatDays = {1};
    });
    // Custom has no fallback to the due weekday: with no days chosen it does not occur even on its
    // start day.
    const Activity customEmpty = series(P::custom, kMon);
    // The Monday start is not a chosen day and takes nothing from the count, so 2 and 4 June are
    // the two occurrences.
    const Activity customCount2 = with(series(P::custom, kMon), [](Activity& a) {
        a.repeatDays = {2, 4};
        a.repeatCount = 2;
    });

    runTable({
        {"weekdays x5 from Saturday", weekdays5, sat, false},
        {"weekdays x5 from Saturday", weekdays5, d(2026, 6, 7), false},
        {"weekdays x5 from Saturday", weekdays5, d(2026, 6, 8), true},
        {"weekdays x5 from Saturday", weekdays5, d(2026, 6, 12), true},
        {"weekdays x5 from Saturday", weekdays5, d(2026, 6, 15), false},
        {"weekends", weekends, d(2026, 6, 5), false},
        {"weekends", weekends, d(2026, 6, 6), true},
        {"weekends", weekends, d(2026, 6, 7), true},
        {"weekends every 2nd day", weekends2, d(2026, 6, 7), false},
        {"weekends every 2nd day", weekends2, d(2026, 6, 13), false},
        {"weekends every 2nd day", weekends2, d(2026, 6, 14), true},
        {"weekends every 2nd day x2", weekends2Count, d(2026, 6, 14), true},
        {"weekends every 2nd day x2", weekends2Count, d(2026, 6, 20), false},
        {"weekends every 2nd day x2", weekends2Count, d(2026, 6, 28), false},
        {"weekly n=2 start Wednesday", weekly2, wed, true},
        {"weekly n=2 Monday +5", weekly2, d(2026, 6, 8), true},
        {"weekly n=2 Monday +12", weekly2, d(2026, 6, 15), false},
        {"weekly n=2 Wednesday +14", weekly2, d(2026, 6, 17), true},
        {"weekly n=2 Tuesday in block", weekly2, d(2026, 6, 9), false},
        {"weekly empty days: due weekday", weeklyEmpty, d(2026, 6, 10), true},
        {"weekly empty days: other weekday", weeklyEmpty, d(2026, 6, 11), false},
        {"weekly x3", weeklyCount3, d(2026, 6, 8), true},
        {"weekly x3", weeklyCount3, d(2026, 6, 10), false},
        {"custom n=2 from Sunday: next Monday", custom2, d(2026, 6, 8), false},
        {"custom n=2 from Sunday: Monday +8", custom2, d(2026, 6, 15), true},
        {"custom n=2 from Sunday: Monday +15", custom2, d(2026, 6, 22), false},
        {"custom empty days", customEmpty, kMon, false},
        {"custom empty days", customEmpty, d(2026, 6, 8), false},
        {"custom x2", customCount2, d(2026, 6, 2), true},
        {"custom x2", customCount2, d(2026, 6, 4), true},
        {"custom x2", customCount2, d(2026, 6, 9), false},
    });
}

TEST(ZONED(DomainRecurrence), MonthlyPatterns)
{
    // A month without a 31st is skipped; the occurrence is not moved to its last day.
    const Activity dom31 = series(P::monthly, d(2026, 1, 31));
    // Skipped months do not use up the count either: 31 January and 31 March are the two, so 31
    // May is refused.
    const Activity dom31Count2 = with(dom31, [](Activity& a) { a.repeatCount = 2; });
    const Activity every2Months = with(series(P::monthly, d(2026, 1, 15)), [](Activity& a) { a.repeatInterval = 2; });
    // The due date only fixes where the series starts. Its day number, 15, plays no part under
    // this pattern, and the first occurrence is 31 January.
    const Activity last = with(series(P::monthly, d(2026, 1, 15)), [](Activity& a) {
        a.monthlyPattern = MonthlyPattern::lastDayOfMonth;
    });
    // The interval counts from the start month, so January and March match and February does not.
    const Activity last2 = with(last, [](Activity& a) { a.repeatInterval = 2; });
    // 2026-01-02 is a Friday.
    const Activity lastFriday = with(series(P::monthly, d(2026, 1, 2)), [](Activity& a) {
        a.monthlyPattern = MonthlyPattern::weekOfMonth;
        // -1 stands for the last such weekday of the month, and the weekday is that of the due
        // date. The start, 2 January, is therefore not an occurrence itself; 30 January is the
        // first.
        a.weekOfMonth = -1;
    });
    const Activity secondFriday = with(lastFriday, [](Activity& a) { a.weekOfMonth = 2; });
    // A fifth Friday is not the same as the last one. July 2026 has one on the 31st, but February
    // has only four, so its last Friday, the 27th, must not match.
    const Activity fifthFriday = with(lastFriday, [](Activity& a) { a.weekOfMonth = 5; });
    // The pattern needs a week number. When it is absent nothing matches, and there is no fallback
    // to the week of the due date.
    const Activity noWeek = with(lastFriday, [](Activity& a) { a.weekOfMonth.reset(); });

    runTable({
        {"day 31", dom31, d(2026, 1, 31), true},
        {"day 31 in February", dom31, d(2026, 2, 28), false},
        {"day 31", dom31, d(2026, 3, 31), true},
        {"day 31 in April", dom31, d(2026, 4, 30), false},
        {"day 31", dom31, d(2026, 5, 31), true},
        {"day 31 in June", dom31, d(2026, 6, 30), false},
        {"day 31 in September", dom31, d(2026, 9, 30), false},
        {"day 31 in November", dom31, d(2026, 11, 30), false},
        {"day 31", dom31, d(2026, 12, 31), true},
        {"day 31 x2", dom31Count2, d(2026, 3, 31), true},
        {"day 31 x2", dom31Count2, d(2026, 5, 31), false},
        {"every 2 months", every2Months, d(2026, 2, 15), false},
        {"every 2 months", every2Months, d(2026, 3, 15), true},
        {"last day, 31-day month", last, d(2026, 1, 31), true},
        {"last day, not last", last, d(2026, 1, 30), false},
        {"last day, 28-day month", last, d(2026, 2, 28), true},
        {"last day, 29-day month", last, d(2028, 2, 29), true},
        {"last day, 29-day month, 28th", last, d(2028, 2, 28), false},
        {"last day, 30-day month", last, d(2026, 4, 30), true},
        {"last day, 30-day month, 29th", last, d(2026, 4, 29), false},
        {"last day", last, d(2026, 3, 31), true},
        {"last day every 2 months", last2, d(2026, 2, 28), false},
        {"last day every 2 months", last2, d(2026, 3, 31), true},
        {"last Friday", lastFriday, d(2026, 1, 30), true},
        {"last Friday, not last", lastFriday, d(2026, 1, 23), false},
        {"last Friday, start itself", lastFriday, d(2026, 1, 2), false},
        {"last Friday of February", lastFriday, d(2026, 2, 27), true},
        {"last Friday on the 31st", lastFriday, d(2026, 7, 31), true},
        {"last Friday on the 31st, 24th", lastFriday, d(2026, 7, 24), false},
        {"last Friday, a Thursday", lastFriday, d(2026, 7, 30), false},
        {"second Friday", secondFriday, d(2026, 1, 9), true},
        {"second Friday, third", secondFriday, d(2026, 1, 16), false},
        {"second Friday", secondFriday, d(2026, 7, 10), true},
        {"fifth Friday", fifthFriday, d(2026, 7, 31), true},
        {"fifth Friday, none in February", fifthFriday, d(2026, 2, 27), false},
        {"absent week never matches", noWeek, d(2026, 1, 9), false},
        {"absent week never matches", noWeek, d(2026, 1, 30), false},
    });
}

TEST(ZONED(DomainRecurrence), Yearly)
{
    // In a year without 29 February the occurrence is dropped, not shifted to 28 February or 1
    // March.
    const Activity leap = series(P::yearly, d(2024, 2, 29));
    // 2028 is a leap year but only four years on, so 2032 is the next match.
    const Activity leap8 = with(leap, [](Activity& a) { a.repeatInterval = 8; });
    // A count of 1 leaves only the start.
    const Activity once = with(series(P::yearly, d(2026, 3, 5)), [](Activity& a) { a.repeatCount = 1; });

    runTable({
        {"29 Feb start", leap, d(2024, 2, 29), true},
        {"29 Feb: not on 28 Feb", leap, d(2025, 2, 28), false},
        {"29 Feb: not on 1 Mar", leap, d(2026, 3, 1), false},
        {"29 Feb: next leap year", leap, d(2028, 2, 29), true},
        {"29 Feb every 8 years", leap8, d(2028, 2, 29), false},
        {"29 Feb every 8 years", leap8, d(2032, 2, 29), true},
        {"yearly once", once, d(2026, 3, 5), true},
        {"yearly once", once, d(2027, 3, 5), false},
    });
}

// Around the clock changes of 2026 (Europe: 29 March and 25 October; North
// America: 8 March and 1 November) and 2027 (Europe: 31 October, the last day
// of the month). Every answer is the calendar's, whatever the local zone.
TEST(ZONED(DomainRecurrence), AcrossClockChanges)
{
    // In a zone that changes on 29 March, midnight on the 28th to midnight on the 30th is 47
    // hours. Whole days taken from that would be 1, and the 30th would wrongly be refused.
    const Activity every2Spring = with(series(P::daily, d(2026, 3, 28)), [](Activity& a) { a.repeatInterval = 2; });
    const Activity every2SpringUs = with(series(P::daily, d(2026, 3, 7)), [](Activity& a) { a.repeatInterval = 2; });
    // The opposite case: the 25-hour day makes the same two-day step 49 hours long.
    const Activity every2Autumn = with(series(P::daily, d(2026, 10, 24)), [](Activity& a) { a.repeatInterval = 2; });
    const Activity every2AutumnUs = with(series(P::daily, d(2026, 10, 31)), [](Activity& a) { a.repeatInterval = 2; });
    // A daily rule with interval 7 must stay on Sundays. 5 April is 14 days from the start, though
    // an hour short of that in elapsed time where the clocks went forward.
    const Activity weekly7 = with(series(P::daily, d(2026, 3, 22)), [](Activity& a) { a.repeatInterval = 7; });
    const Activity daily3 = with(series(P::daily, d(2026, 3, 27)), [](Activity& a) { a.repeatCount = 3; });
    // 26 March is a Thursday, so the five are 26, 27, 30 and 31 March and 1 April. The count has
    // to run across the weekend of the change without gaining or losing a day.
    const Activity weekdays5 = with(series(P::weekdays, d(2026, 3, 26)), [](Activity& a) { a.repeatCount = 5; });
    const Activity weekends2 = with(series(P::weekends, d(2026, 3, 28)), [](Activity& a) { a.repeatInterval = 2; });
    const Activity fortnightly = with(series(P::weekly, d(2026, 3, 18)), [](Activity& a) {
        a.repeatInterval = 2;
        a.repeatDays = {3};
    });
    const Activity weeklyCount2 = with(series(P::weekly, d(2026, 3, 23)), [](Activity& a) {
        a.repeatDays = {1};
        a.repeatCount = 2;
    });
    // Calendar weeks are counted from Monday 23 March: 30 March is week 1 and is skipped, 6 April
    // is week 2.
    const Activity custom2 = with(series(P::custom, d(2026, 3, 23)), [](Activity& a) {
        a.repeatInterval = 2;
        a.repeatDays = {1};
    });
    // Where 31 October 2027 has 25 hours, adding 24 hours to its midnight still lands on the 31st.
    // A last-day check made that way would miss it.
    const Activity lastOct = with(series(P::monthly, d(2027, 10, 1)), [](Activity& a) {
        a.monthlyPattern = MonthlyPattern::lastDayOfMonth;
    });
    const Activity lastOct2026 = with(lastOct, [](Activity& a) { a.dueDate = QDate(2026, 10, 1).startOfDay(); });
    // 2027-10-03 is a Sunday; the last Sunday of October 2027 is the 31st.
    const Activity lastSunday = with(series(P::monthly, d(2027, 10, 3)), [](Activity& a) {
        a.monthlyPattern = MonthlyPattern::weekOfMonth;
        a.weekOfMonth = -1;
    });
    // February 2026 has no 29th, so after the start the next match is 29 March, the day of the
    // European change.
    const Activity dom29 = series(P::monthly, d(2026, 1, 29));
    const Activity yearly = series(P::yearly, d(2026, 3, 29));
    // Start and end both fall on European change days. 25 October is 210 days after the start and
    // matches as the inclusive end day; 27 October is 212 days on and fits the interval too, so
    // only the end date refuses it.
    const Activity onChangeDay = with(series(P::daily, d(2026, 3, 29)), [](Activity& a) {
        a.dueDate = QDateTime(QDate(2026, 3, 29), QTime(3, 30));
        a.repeatInterval = 2;
        a.repeatEndDate = QDate(2026, 10, 25).startOfDay();
    });

    runTable({
        {"every 2 days over spring change", every2Spring, d(2026, 3, 29), false},
        {"every 2 days over spring change", every2Spring, d(2026, 3, 30), true},
        {"every 2 days over spring change", every2Spring, d(2026, 4, 1), true},
        {"every 2 days over US spring change", every2SpringUs, d(2026, 3, 9), true},
        {"every 2 days over US spring change", every2SpringUs, d(2026, 3, 8), false},
        {"every 2 days over autumn change", every2Autumn, d(2026, 10, 25), false},
        {"every 2 days over autumn change", every2Autumn, d(2026, 10, 26), true},
        {"every 2 days over US autumn change", every2AutumnUs, d(2026, 11, 2), true},
        {"every 7 days", weekly7, d(2026, 3, 29), true},
        {"every 7 days", weekly7, d(2026, 4, 5), true},
        {"every 7 days", weekly7, d(2026, 4, 4), false},
        {"daily x3", daily3, d(2026, 3, 29), true},
        {"daily x3", daily3, d(2026, 3, 30), false},
        {"weekdays x5", weekdays5, d(2026, 3, 31), true},
        {"weekdays x5", weekdays5, d(2026, 4, 1), true},
        {"weekdays x5", weekdays5, d(2026, 4, 2), false},
        {"weekends every 2nd day", weekends2, d(2026, 3, 29), false},
        {"weekends every 2nd day", weekends2, d(2026, 4, 4), false},
        {"weekends every 2nd day", weekends2, d(2026, 4, 5), true},
        {"fortnightly Wednesday", fortnightly, d(2026, 3, 25), false},
        {"fortnightly Wednesday", fortnightly, d(2026, 4, 1), true},
        {"weekly x2", weeklyCount2, d(2026, 3, 30), true},
        {"weekly x2", weeklyCount2, d(2026, 4, 6), false},
        {"custom every 2nd week", custom2, d(2026, 3, 30), false},
        {"custom every 2nd week", custom2, d(2026, 4, 6), true},
        {"last day of October 2027", lastOct, d(2027, 10, 31), true},
        {"last day of October 2027, 30th", lastOct, d(2027, 10, 30), false},
        {"last day of October 2026", lastOct2026, d(2026, 10, 31), true},
        {"last Sunday of October 2027", lastSunday, d(2027, 10, 31), true},
        {"last Sunday of October 2027, 24th", lastSunday, d(2027, 10, 24), false},
        {"day 29 on the change day", dom29, d(2026, 3, 29), true},
        {"yearly on the change day", yearly, d(2027, 3, 29), true},
        {"start on the change day", onChangeDay, d(2026, 3, 31), true},
        {"start on the change day", onChangeDay, d(2026, 3, 30), false},
        {"end on the change day", onChangeDay, d(2026, 10, 25), true},
        {"end on the change day, after", onChangeDay, d(2026, 10, 27), false},
    });
}

TEST(ZONED(DomainRecurrence), EffectiveDueTimeAndExceptionLookup)
{
    Activity a = series(P::daily, kMon);
    a.dueTime = QDateTime(kMon, QTime(7, 0));
    EXPECT_EQ(ActivityEffective::effectiveDueTime(a), a.dueTime);
    // The override wins over the plain due time while both are set; with neither, the result is
    // empty, not a default time.
    a.overrideDueTime = QDateTime(kMon, QTime(9, 0));
    EXPECT_EQ(ActivityEffective::effectiveDueTime(a), a.overrideDueTime);
    a.dueTime.reset();
    a.overrideDueTime.reset();
    EXPECT_FALSE(ActivityEffective::effectiveDueTime(a).has_value());

    auto exception = [](QString id, QString series, QDate day, bool deleted) {
        return ActivityException{
            .id = std::move(id),
            .activityId = std::move(series),
            .originalDate = day.startOfDay(),
            .isDeleted = deleted,
            .createdAt = day.startOfDay(),
            .updatedAt = day.startOfDay(),
        };
    };
    const QDate day = d(2026, 6, 3);
    // The order matters. Each entry before e-live fails one test: other series, the child's own
    // id, deleted, wrong day. e-later would fit as well, so the lookup must return the first
    // match.
    const QList<ActivityException> list = {
        exception("e-other", "other", day, false),
        exception("e-own-id", "child", day, false),
        exception("e-deleted", "root", day, true),
        exception("e-wrong-day", "root", day.addDays(1), false),
        exception("e-live", "root", day, false),
        exception("e-later", "root", day, false),
    };
    Activity child = series(P::daily, kMon);
    child.id = "child";
    // An activity that belongs to a root series is looked up by the root's id, so e-own-id is
    // passed over although it names the child. The query at 18:45 shows that only the day is
    // compared.
    child.rootSeriesId = QStringLiteral("root");
    const auto found = ActivityExceptionList::findForActivity(list, child, QDateTime(day, QTime(18, 45)));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->id, "e-live");

    Activity root = series(P::daily, kMon);
    root.id = "root";
    EXPECT_EQ(ActivityExceptionList::findForActivity(list, root, day.startOfDay())->id, "e-live");
    EXPECT_FALSE(ActivityExceptionList::findForActivity(list, root, d(2026, 6, 5).startOfDay()).has_value());

    // The same id as the child but without a root series: now its own id is the key, and e-own-id
    // is found.
    Activity plain = series(P::daily, kMon);
    plain.id = "child";
    EXPECT_EQ(ActivityExceptionList::findForActivity(list, plain, day.startOfDay())->id, "e-own-id");
}

// A repeat count over many periods: the n-th occurrence is the last one,
// counted one day at a time without the count, for the daily, weekday and
// monthly rules (also before as many days as the count have passed).
TEST(RecurrenceRepeatCount, EndsAtTheCountedOccurrenceLongAfterTheStart)
{
    // A Wednesday, so for weekends and for the Tuesday and Friday rules the start is no occurrence
    // and the count must begin at the first real match.
    const QDate start(2024, 3, 13);
    for (const P periodicity : {P::daily, P::weekdays, P::weekends, P::weekly, P::custom, P::monthly}) {
        for (const int interval : {1, 2, 3}) {
            // With 37 the monthly rule never reaches its count inside the 700 days, so there the
            // counted series must equal the open one throughout.
            for (const int count : {1, 4, 37}) {
                const Activity open = with(series(periodicity, start), [&](Activity& a) {
                    a.repeatInterval = interval;
                    // Only the weekly and custom rules get chosen weekdays; the others are given
                    // an empty list.
                    a.repeatDays
                        = periodicity == P::weekly || periodicity == P::custom ? QList<int>{2, 5} : QList<int>{};
                });
                const Activity counted = with(open, [&](Activity& a) { a.repeatCount = count; });
                int seen = 0;
                for (QDate day = start; day < start.addDays(700); day = day.addDays(1)) {
                    const bool occurs = ActivityExtensions::occursOnDay(open, day);
                    // The day is added before the comparison, so the last counted occurrence still
                    // passes. Daily with interval 2 and count 4 accepts 13, 15, 17 and 19 March;
                    // on the 21st seen becomes 5 and the counted series must refuse.
                    seen += occurs ? 1 : 0;
                    // Stops at the first wrong day, since one miscount would otherwise fail again
                    // on many later days.
                    ASSERT_EQ(ActivityExtensions::occursOnDay(counted, day), occurs && seen <= count)
                        << enumName(periodicity).toStdString() << " every " << interval << " count " << count
                        << " on " << day.toString(Qt::ISODate).toStdString();
                }
            }
        }
    }
}

} // namespace
} // namespace orvane
