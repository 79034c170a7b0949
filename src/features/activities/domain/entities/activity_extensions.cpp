/*
 * Decides whether an activity falls on a given local day and finds the live exception for it. The
 * occursOnDay overloads end in the one that takes days already read: it checks the start and the
 * repeat end, then the periodicity's rule, and last the repeat count, which may have to count
 * earlier hits. Nothing is remembered between calls. The helpers rely on that overload for a valid
 * start, a day not before it and an interval n of at least 1.
 */
#include "features/activities/domain/entities/activity_extensions.h"

#include "features/activities/domain/entities/activity_occurrence.h"
#include "features/activities/domain/entities/day_math.h"

#include <algorithm>

namespace orvane {

namespace {

using DayMath::floorMod;
using DayMath::weekday;

bool isWorkday(const QDate& day)
{
    return weekday(day) <= 5;
}

bool matchesMonthlyPattern(const Activity& a, const QDate& start, const QDate& day)
{
    switch (a.monthlyPattern.value_or(MonthlyPattern::dayOfMonth)) {
    case MonthlyPattern::dayOfMonth:
        // A start on the 31st has no occurrence in shorter months; it is not moved to their last
        // day.
        return day.day() == start.day();
    case MonthlyPattern::lastDayOfMonth:
        return DayMath::isLastDayOfMonth(day);
    case MonthlyPattern::weekOfMonth:
        if (weekday(day) != weekday(start) || !a.weekOfMonth) {
            return false;
        }
        // The last such weekday is the one whose next repeat falls in another month: in a month of
        // 30 days, 25 + 7 passes the end, while 23 + 7 = 30 does not.
        if (*a.weekOfMonth == -1) {
            return day.addDays(7).month() != day.month();
        }
        // Weeks are blocks of seven days from the 1st, not calendar weeks: the 15th gives (15 - 1)
        // / 7 + 1 = 3. Week 5 starts on the 29th, so some months have no hit.
        return (day.day() - 1) / 7 + 1 == *a.weekOfMonth;
    }
    return false;
}

// The rule of the periodicity alone, for a day not before the start.
bool matchesRule(const Activity& a, const QDate& start, const QDate& day, int n)
{
    const qint64 d = DayMath::dayDistance(start, day);
    switch (a.periodicity) {
    case ActivityPeriodicity::none:
        return day == start;
    case ActivityPeriodicity::daily:
        return floorMod(d, n) == 0;
    case ActivityPeriodicity::weekdays:
        // The interval counts calendar days, not workdays: from a Monday with n = 3 the candidates
        // are Thursday, Sunday (dropped) and the Wednesday after.
        return floorMod(d, n) == 0 && isWorkday(day);
    case ActivityPeriodicity::weekends:
        return floorMod(d, n) == 0 && !isWorkday(day);
    case ActivityPeriodicity::weekly: {
        // The active week is a block of seven days from the start day, whatever its weekday. With
        // n = 2, d = 0 to 6 is active, 7 to 13 is not, and 14 opens the next block.
        if (floorMod(d, 7LL * n) > 6) {
            return false;
        }
        if (a.repeatDays.isEmpty()) {
            return weekday(day) == weekday(start);
        }
        return a.repeatDays.contains(weekday(day));
    }
    case ActivityPeriodicity::monthly: {
        // Whole calendar months, the day ignored: November 2023 to February 2024 is 12 + 2 - 11 =
        // 3.
        const qint64 months = 12LL * (day.year() - start.year()) + day.month() - start.month();
        return floorMod(months, n) == 0 && matchesMonthlyPattern(a, start, day);
    }
    case ActivityPeriodicity::yearly:
        // A start on 29 February recurs only in leap years.
        return floorMod(day.year() - start.year(), n) == 0 && day.day() == start.day()
            && day.month() == start.month();
    // Unlike weekly, weeks are counted from Monday to Monday, and an empty repeatDays gives no
    // occurrence at all. With n = 2 and a start on Wednesday, the next Monday is already in the
    // skipped week, though weekly would still accept it.
    case ActivityPeriodicity::custom: {
        if (a.repeatDays.isEmpty() || !a.repeatDays.contains(weekday(day))) {
            return false;
        }
        const qint64 weeks = DayMath::dayDistance(DayMath::mondayOf(start), DayMath::mondayOf(day)) / 7;
        return floorMod(weeks, n) == 0;
    }
    }
    return false;
}

// Occurrences from start to day, both included. Weekday rules repeat every
// 7 * n days, so whole periods are counted once and only the rest is walked:
// a series started years ago costs no more than a new one.
template <typename Hit>
qint64 hitsUpTo(const QDate& start, const QDate& day, qint64 period, Hit hit)
{
    // Both ends count, so a series asked about its own start day has a total of 1.
    const qint64 total = DayMath::dayDistance(start, day) + 1;
    qint64 perPeriod = 0;
    qint64 d = 0;
    for (; d < std::min(period, total); ++d) {
        perPeriod += hit(start.addDays(d), d) ? 1 : 0;
    }
    if (total <= period) {
        return perPeriod;
    }
    // With period 14 and total 24, the first loop counted d = 0 to 13 as one whole period, and
    // this walk adds 14 to 23. It holds only for a hit that repeats exactly every `period` days.
    qint64 hits = perPeriod * (total / period);
    for (qint64 r = total - total % period; r < total; ++r) {
        hits += hit(start.addDays(r), r) ? 1 : 0;
    }
    return hits;
}

bool withinRepeatCount(const Activity& a, const QDate& start, const QDate& day, int n, int count)
{
    // No rule hits more than once a day: a count above the days so far
    // cannot be reached yet, and nothing needs counting.
    if (DayMath::dayDistance(start, day) < count) {
        return true;
    }
    // Widened before multiplying, so a large interval cannot overflow an int.
    const qint64 period = 7 * static_cast<qint64>(n);
    switch (a.periodicity) {
    case ActivityPeriodicity::none:
        return true;
    case ActivityPeriodicity::daily:
        // Hits lie at 0, n, 2n and so on, so the division gives the number before this day: with n
        // = 2 and count 3, d = 4 gives 2 and passes, d = 6 gives 3 and fails.
        return DayMath::dayDistance(start, day) / n < count;
    case ActivityPeriodicity::weekdays:
    case ActivityPeriodicity::weekends: {
        const bool wantWorkdays = a.periodicity == ActivityPeriodicity::weekdays;
        // This count includes the day itself, which has already matched the rule; hence <= here,
        // where daily uses <.
        return hitsUpTo(start, day, period, [&](const QDate& t, qint64 d) {
                   return isWorkday(t) == wantWorkdays && floorMod(d, n) == 0;
               })
            <= count;
    }
    case ActivityPeriodicity::weekly:
    case ActivityPeriodicity::custom: // by weekday in every n-th week: 7 * n days repeat too
        return hitsUpTo(start, day, period, [&](const QDate& t, qint64) { return matchesRule(a, start, t, n); })
            <= count;
    // Months and years differ in length, so there is no fixed period in days to multiply by. The
    // walk goes day by day from the start and stops once the count is passed.
    case ActivityPeriodicity::monthly:
    case ActivityPeriodicity::yearly: {
        qint64 hits = 0;
        for (QDate t = start; t <= day; t = t.addDays(1)) {
            if (matchesRule(a, start, t, n) && ++hits > count) {
                return false;
            }
        }
        return true;
    }
    }
    return true;
}

} // namespace

ActivityExtensions::SeriesDays ActivityExtensions::seriesDaysOf(const Activity& activity)
{
    SeriesDays days;
    if (activity.dueDate) {
        days.start = DayMath::dayOf(*activity.dueDate);
    }
    if (activity.repeatEndDate) {
        days.repeatEnd = DayMath::dayOf(*activity.repeatEndDate);
    }
    return days;
}

bool ActivityExtensions::occursOnDay(const Activity& activity, const QDate& day)
{
    return occursOnDay(activity, seriesDaysOf(activity), day);
}

bool ActivityExtensions::occursOnDay(const Activity& activity, const SeriesDays& days, const QDate& day)
{
    if (!days.start.isValid()) {
        return false;
    }
    const QDate& start = days.start;
    if (day < start) {
        return false;
    }
    // The repeat end day itself can still have an occurrence.
    if (days.repeatEnd && day > *days.repeatEnd) {
        return false;
    }
    if (activity.periodicity == ActivityPeriodicity::none) {
        return day == start;
    }
    // n is used as a divisor, so an interval of 0 or less is read as 1.
    const int n = activity.repeatInterval >= 1 ? activity.repeatInterval : 1;
    if (!matchesRule(activity, start, day, n)) {
        return false;
    }
    // An absent count, or one below 1, means no limit.
    if (!activity.repeatCount || *activity.repeatCount < 1) {
        return true;
    }
    return withinRepeatCount(activity, start, day, n, *activity.repeatCount);
}

bool ActivityExtensions::occursOnDay(const Activity& activity, const QDateTime& day)
{
    return occursOnDay(activity, DayMath::dayOf(day));
}

std::optional<ActivityException> ActivityExceptionList::findForActivity(
    const QList<ActivityException>& exceptions, const Activity& activity, const QDateTime& date)
{
    const QString series = ActivityOccurrence::seriesId(activity);
    const QDate day = DayMath::dayOf(date);
    for (const auto& e : exceptions) {
        // The cheap tests come first, so a day is read only for live exceptions of this series.
        if (!e.isDeleted && e.activityId == series && DayMath::dayOf(e.originalDate) == day) {
            return e;
        }
    }
    return std::nullopt;
}

} // namespace orvane
