/*
 * Does the date arithmetic of the month calendar and decides which days get a dot. A row number
 * becomes a month, the month a grid size, and the grid a run of cells. The dotted days are
 * computed separately and passed in when the cells are built, so the layout itself knows nothing
 * of activities.
 */
#include "features/activities/presentation/timeline/timeline_month_calendar.h"

#include "core/utils/date_formatter.h"
#include "features/activities/domain/entities/activity_extensions.h"
#include "features/activities/domain/entities/activity_occurrence.h"
#include "features/activities/domain/entities/day_math.h"

#include <algorithm>

namespace orvane {

QDate TimelineMonthCalendar::monthAt(const QDate& today, int offset)
{
    // Starts from the 1st, so the result is a month's first day whatever today's day is.
    return QDate(today.year(), today.month(), 1).addMonths(offset);
}

QDate TimelineMonthCalendar::monthOfRow(const QDate& today, int row)
{
    return monthAt(today, row - kCenterRow);
}

QString TimelineMonthCalendar::title(const QDate& month)
{
    const QString text = DateFormatter(DateFormatter::Language::Russian).format(month, u"LLLL yyyy");
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

TimelineMonthCalendar::Grid TimelineMonthCalendar::grid(const QDate& month)
{
    const QDate first(month.year(), month.month(), 1);
    const int lead = (first.dayOfWeek() - 1) % 7;
    const int days = first.daysInMonth();
    // Adding 6 rounds the division up to whole weeks. December 2026 starts on a Tuesday: lead 1,
    // 31 days, (1 + 31 + 6) / 7 = 5 rows. February 2027 starts on a Monday: (0 + 28 + 6) / 7 = 4
    // rows.
    return {lead, days, (lead + days + 6) / 7};
}

namespace {

bool plainOn(const Activity& a, const QDate& day)
{
    // dueTime counts only when there is no dueDate, even if the two name different days. With
    // neither, the activity has no day and gives no dot.
    const auto& when = a.dueDate ? a.dueDate : a.dueTime;
    return when && DayMath::dayOf(*when) == day;
}

} // namespace

bool TimelineMonthCalendar::hasActivities(const QList<Activity>& activities,
                                          const QList<ActivityException>& exceptions, const QDate& day)
{
    // Stops at the first activity found on the day, as one is enough for a dot.
    return std::any_of(activities.cbegin(), activities.cend(), [&](const Activity& a) {
        if (a.periodicity == ActivityPeriodicity::none) {
            return plainOn(a, day);
        }
        return ActivityExtensions::occursOnDay(a, day) && !ActivityOccurrence::isDeletedOnDay(exceptions, a, day);
    });
}

QSet<int> TimelineMonthCalendar::daysWithActivities(const QList<Activity>& activities,
                                                    const QList<ActivityException>& exceptions, const QDate& month)
{
    const QDate first(month.year(), month.month(), 1);
    // Only a deleted exception of this month can take a dot away: the days
    // need not scan the whole list each.
    QList<ActivityException> deleted;
    for (const auto& e : exceptions) {
        const QDate day = DayMath::dayOf(e.originalDate);
        // The year is compared too, or a deletion in the same month of another year would be kept.
        if (e.isDeleted && day.year() == first.year() && day.month() == first.month()) {
            deleted.append(e);
        }
    }
    QSet<int> dotted;
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        if (hasActivities(activities, deleted, first.addDays(d - 1))) {
            dotted.insert(d);
        }
    }
    return dotted;
}

QList<TimelineMonthCalendar::Cell> TimelineMonthCalendar::cells(const QDate& month, const QDate& today,
                                                              const QSet<int>& dotted)
{
    const Grid g = grid(month);
    const QDate first(month.year(), month.month(), 1);
    QList<Cell> out;
    out.reserve(g.rows * 7);
    for (int k = 0; k < g.rows * 7; ++k) {
        // Turns the cell's position into a day number. With lead 1, cell 0 gives 0 and stays
        // empty, cell 1 gives the 1st; numbers past the month's end are empty cells as well.
        const int day = k - g.lead + 1;
        if (day < 1 || day > g.days) {
            out.append(Cell{});
            continue;
        }
        const QDate date = first.addDays(day - 1);
        // Qt numbers the days of the week from Monday as 1, so 6 and 7 are Saturday and Sunday.
        out.append(Cell{day, date == today, date.dayOfWeek() >= 6, dotted.contains(day)});
    }
    return out;
}

} // namespace orvane
