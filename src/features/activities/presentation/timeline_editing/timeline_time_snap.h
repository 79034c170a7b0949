#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace orvane {

// Grid positions to times of day, in the quarter-hour steps that moves and
// resizes land on.
namespace TimelineTimeSnap {

inline constexpr int kStepMinutes = 15;
// The last quarter of the day: a drop at or past the grid's bottom lands
// here instead of folding back to an earlier hour.
inline constexpr int kLastStartMinute = 24 * 60 - kStepMinutes;

// The time of day for a vertical grid position y (0 at midnight), rounded
// to the nearest whole minute and then to the nearest quarter, halves away
// from zero, kept within 00:00 .. 23:45.
QTime offsetToTime(double y, double hourHeight);

// The local date-time of the day at that hour and minute.
QDateTime buildDateTime(const QDate& day, const QTime& time);

// "HH:mm".
QString label(const QTime& time);

} // namespace TimelineTimeSnap

} // namespace orvane
