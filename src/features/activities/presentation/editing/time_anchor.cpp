/*
 * Builds a local date-time from one value's day and another's hour and minute, dropping the
 * seconds.
 */
#include "features/activities/presentation/editing/time_anchor.h"

#include "features/activities/domain/entities/day_math.h"

namespace orvane::TimeAnchor {

QDateTime anchorToDate(const QDateTime& date, const QTime& time)
{
    return QDateTime(DayMath::dayOf(date), QTime(time.hour(), time.minute()), Qt::LocalTime);
}

} // namespace orvane::TimeAnchor
