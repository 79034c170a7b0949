#pragma once

#include "features/activities/domain/entities/activity.h"
#include "features/activities/domain/entities/activity_exception.h"

#include <QDate>
#include <QDateTime>
#include <QList>

#include <optional>

namespace orvane {

namespace ActivityExtensions {

// Whether the activity has an occurrence on the given local day (the time of
// day is ignored).
bool occursOnDay(const Activity& activity, const QDateTime& day);
bool occursOnDay(const Activity& activity, const QDate& day);
// The same with the days of its due date and repeat end already read (a
// timeline asks each series about many days, and reading a day costs a time
// zone conversion): `start` invalid when it has no due date.
struct SeriesDays {
    QDate start;
    std::optional<QDate> repeatEnd;
};
SeriesDays seriesDaysOf(const Activity& activity);
bool occursOnDay(const Activity& activity, const SeriesDays& days, const QDate& day);

} // namespace ActivityExtensions

namespace ActivityEffective {

// The start time a view places the activity at: the per-occurrence start
// when present, else the activity's own.
inline std::optional<QDateTime> effectiveDueTime(const Activity& activity)
{
    return activity.overrideDueTime ? activity.overrideDueTime : activity.dueTime;
}

inline std::optional<QDateTime> effectiveEndTime(const Activity& activity)
{
    return activity.overrideEndTime ? activity.overrideEndTime : activity.endTime;
}

// The reminder lead in minutes: the per-occurrence one when present.
inline std::optional<int> effectiveNotificationMinutesBefore(const Activity& activity)
{
    return activity.overrideNotificationMinutesBefore ? activity.overrideNotificationMinutesBefore
                                                      : activity.notificationMinutesBefore;
}

} // namespace ActivityEffective

namespace ActivityExceptionList {

// The live exception of the activity's series for that day, in list order,
// or none. Deleted exceptions are passed over.
std::optional<ActivityException> findForActivity(const QList<ActivityException>& exceptions,
                                                 const Activity& activity,
                                                 const QDateTime& date);

} // namespace ActivityExceptionList

} // namespace orvane
