#pragma once

#include "features/activities/domain/entities/activity.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace orvane::test {

inline const QDate kToday(2026, 12, 15); // a Tuesday

// A plain activity on the day from start to end ("HH:mm"; an empty end
// means none).
inline Activity timedActivity(const QString& id, const QDate& day, const QString& start, const QString& end = {})
{
    Activity a;
    a.id = id;
    a.title = id;
    a.createdAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    a.dueDate = QDateTime(day, QTime(0, 0));
    a.dueTime = QDateTime(day, QTime::fromString(start, QStringLiteral("HH:mm")));
    if (!end.isEmpty()) {
        a.endTime = QDateTime(day, QTime::fromString(end, QStringLiteral("HH:mm")));
    }
    return a;
}

inline Activity dailyActivity(const QString& id, const QDate& from, const QString& start, const QString& end = {})
{
    Activity a = timedActivity(id, from, start, end);
    a.periodicity = ActivityPeriodicity::daily;
    return a;
}

} // namespace orvane::test
