#pragma once

#include "features/activities/domain/entities/activity.h"
#include "features/activities/domain/entities/activity_exception.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

namespace orvane {

// The month calendar: a list of months running both ways from the current
// month, one Monday-first grid of day cells per month, and which days have
// activities.
namespace TimelineMonthCalendar {

// Months listed on each side of the current month: 500 years each way.
inline constexpr int kMonthsEachWay = 6000;
inline constexpr int kRowCount = 2 * kMonthsEachWay;
// The row of the current month; rows above it are the months before.
inline constexpr int kCenterRow = kMonthsEachWay;

// The first day of the month `offset` months after today's month (before
// it when negative), the year carried over.
QDate monthAt(const QDate& today, int offset);
// The list row of a month: the centre row holds today's month.
QDate monthOfRow(const QDate& today, int row);

// "Декабрь 2026": the nominative month, capitalised.
QString title(const QDate& month);

struct Grid {
    int lead = 0; // empty cells before the 1st, Monday first
    int days = 0;
    int rows = 0;
};
Grid grid(const QDate& month);

// Whether the day shows a dot: a series occurs on it and that occurrence was
// not deleted, or a plain activity is due on it (its dueDate, else the day
// of its dueTime). Completion and the list flags do not count, nor do an
// occurrence's overrides: they keep it on its day.
bool hasActivities(const QList<Activity>& activities, const QList<ActivityException>& exceptions,
                   const QDate& day);
// The days of the month that have a dot.
QSet<int> daysWithActivities(const QList<Activity>& activities, const QList<ActivityException>& exceptions,
                             const QDate& month);

struct Cell {
    int day = 0; // 0 for an empty cell
    bool today = false;
    bool weekend = false;
    bool dot = false;
    friend bool operator==(const Cell&, const Cell&) = default;
};
// rows × 7 cells.
QList<Cell> cells(const QDate& month, const QDate& today, const QSet<int>& dotted);

} // namespace TimelineMonthCalendar
} // namespace orvane
