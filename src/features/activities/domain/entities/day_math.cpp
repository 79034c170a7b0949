/*
 * Asks Qt for the day's first moment in local time.
 */
#include "features/activities/domain/entities/day_math.h"

namespace orvane::DayMath {

QDateTime startOfDay(const QDate& day)
{
    return day.startOfDay(Qt::LocalTime);
}

} // namespace orvane::DayMath
