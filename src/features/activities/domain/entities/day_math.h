#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

namespace orvane {

// The one place that knows about days. Every day step and day distance goes
// by the calendar, never by elapsed time, so a clock change (a 23- or 25-hour
// day) cannot move an occurrence to another day.
namespace DayMath {

// The local calendar day of an instant. One held in local time is read as
// it is: the toolkit's conversion would only copy it, at the cost of a call
// for every date a day list or a timeline reads.
inline QDate dayOf(const QDateTime& t)
{
    return t.timeSpec() == Qt::LocalTime ? t.date() : t.toLocalTime().date();
}

// The local midnight that begins the day (at the first valid moment of the
// day should midnight itself be skipped by a clock change).
QDateTime startOfDay(const QDate& day);
inline QDateTime dateOnly(const QDateTime& t)
{
    return startOfDay(dayOf(t));
}

// The same local time of day `days` calendar days later (earlier when
// negative), whatever zone the instant is held in: a time held in UTC would
// move by an hour across a clock change.
inline QDateTime shiftDays(const QDateTime& t, qint64 days)
{
    return t.toLocalTime().addDays(days);
}
inline std::optional<QDateTime> shiftDays(const std::optional<QDateTime>& t, qint64 days)
{
    return t ? std::optional<QDateTime>(shiftDays(*t, days)) : std::nullopt;
}

// Calendar days from a to b (negative when b is before a).
inline qint64 dayDistance(const QDate& a, const QDate& b)
{
    return a.daysTo(b);
}
inline qint64 dayDistance(const QDateTime& a, const QDateTime& b)
{
    return dayOf(a).daysTo(dayOf(b));
}

// 1 = Monday ... 7 = Sunday.
inline int weekday(const QDate& day)
{
    return day.dayOfWeek();
}

inline bool isSameDay(const QDateTime& a, const QDateTime& b)
{
    return dayOf(a) == dayOf(b);
}
inline bool isSameDay(const std::optional<QDateTime>& a, const QDateTime& b)
{
    return a.has_value() && isSameDay(*a, b);
}

// The Monday of the day's Monday-based week.
inline QDate mondayOf(const QDate& day)
{
    return day.addDays(1 - day.dayOfWeek());
}

inline bool isLastDayOfMonth(const QDate& day)
{
    return day.day() == day.daysInMonth();
}

// x mod m in 0 .. m - 1 for m >= 1, also for negative x.
inline qint64 floorMod(qint64 x, qint64 m)
{
    const qint64 r = x % m;
    return r < 0 ? r + m : r;
}

} // namespace DayMath

} // namespace orvane
