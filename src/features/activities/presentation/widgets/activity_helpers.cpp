/*
 * Records on which days an activity was completed, returning changed copies and leaving the input
 * as it was. Marking and unmarking write the list of days and lastCompletedOn together, while the
 * check trusts the list first.
 */
#include "features/activities/presentation/widgets/activity_helpers.h"

#include "features/activities/domain/entities/day_math.h"

#include <algorithm>

namespace orvane::ActivityHelpers {

Activity markCompletedOnDay(const Activity& activity, const QDateTime& day, const Clock& clock)
{
    const QDateTime midnight = DayMath::dateOnly(day);
    for (const auto& done : activity.completedDates) {
        if (DayMath::isSameDay(done, midnight)) {
            return activity;
        }
    }
    QList<QDateTime> dates = activity.completedDates;
    dates.append(midnight);
    return activity.copyWith({
        .updatedAt = clock.now(),
        .lastCompletedOn = midnight,
        .completedDates = std::move(dates),
    });
}

Activity unmarkCompletedOnDay(const Activity& activity, const QDateTime& day, const Clock& clock)
{
    QList<QDateTime> dates;
    dates.reserve(activity.completedDates.size());
    for (const auto& done : activity.completedDates) {
        if (!DayMath::isSameDay(done, day)) {
            dates.append(done);
        }
    }
    // Marking appends in call order, so the list may be unsorted. Removing the 3rd from 5, 3, 4
    // leaves 5, 4; sorted, the last element is the latest day, 5.
    std::stable_sort(dates.begin(), dates.end());
    std::optional<QDateTime> latest;
    if (!dates.isEmpty()) {
        latest = dates.last();
    }
    // With no day left, latest is empty and the reset flag asks for the field to be cleared.
    return activity.copyWith({
        .updatedAt = clock.now(),
        .lastCompletedOn = latest,
        .completedDates = std::move(dates),
        .resetLastCompletedOn = !latest.has_value(),
    });
}

bool isCompletedOnDay(const Activity& activity, const QDateTime& day)
{
    // Once the list holds any day, lastCompletedOn is no longer consulted.
    if (activity.completedDates.isEmpty()) {
        return isSameDay(activity.lastCompletedOn, day);
    }
    return std::any_of(activity.completedDates.begin(), activity.completedDates.end(),
                       [&](const QDateTime& done) { return DayMath::isSameDay(done, day); });
}

bool isSameDay(const std::optional<QDateTime>& first, const QDateTime& second)
{
    return DayMath::isSameDay(first, second);
}

} // namespace orvane::ActivityHelpers
