/*
 * Converts a vertical grid position to a quarter-hour time and formats it.
 */
#include "features/activities/presentation/timeline_editing/timeline_time_snap.h"

#include <algorithm>
#include <cmath>

namespace orvane {

QTime TimelineTimeSnap::offsetToTime(double y, double hourHeight)
{
    if (hourHeight <= 0) {
        return QTime(0, 0);
    }
    // With hourHeight 60, y 67.5 gives 68 minutes, then 75, so 01:15.
    const double minutes = std::round(y / hourHeight * 60);
    const auto snapped = static_cast<int>(std::round(minutes / kStepMinutes) * kStepMinutes);
    // Without the upper bound, 1440 minutes would make the invalid QTime(24, 0).
    const int kept = std::clamp(snapped, 0, kLastStartMinute);
    return QTime(kept / 60, kept % 60);
}

QDateTime TimelineTimeSnap::buildDateTime(const QDate& day, const QTime& time)
{
    return QDateTime(day, QTime(time.hour(), time.minute()));
}

QString TimelineTimeSnap::label(const QTime& time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

} // namespace orvane
