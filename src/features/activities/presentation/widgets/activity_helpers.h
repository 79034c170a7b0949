#pragma once

#include "core/utils/clock.h"
#include "features/activities/domain/entities/activity.h"

#include <QDateTime>

#include <optional>

namespace orvane {

// Per-day completion of an activity. Completing one day of a recurring
// activity never completes the series and never touches its status.
namespace ActivityHelpers {

// Appends the day's local midnight to completedDates and makes it
// lastCompletedOn; returns the activity itself when the day is already there.
Activity markCompletedOnDay(const Activity& activity, const QDateTime& day, const Clock& clock);

// Drops the day, sorts the rest ascending and sets lastCompletedOn to the
// latest remaining day (absent when none). Always a new, stamped value.
Activity unmarkCompletedOnDay(const Activity& activity, const QDateTime& day, const Clock& clock);

// Falls back to lastCompletedOn when completedDates is empty.
bool isCompletedOnDay(const Activity& activity, const QDateTime& day);

bool isSameDay(const std::optional<QDateTime>& first, const QDateTime& second);

} // namespace ActivityHelpers

} // namespace orvane
