/*
 * Copies an exception and overwrites only the times that are given, so an override already set can
 * be replaced here but not cleared.
 */
#include "features/activities/domain/entities/activity_exception.h"

namespace orvane {

ActivityException ActivityException::copyWith(const Changes& changes) const
{
    ActivityException e = *this;
    if (changes.overrideDueTime) {
        e.overrideDueTime = changes.overrideDueTime;
    }
    if (changes.overrideEndTime) {
        e.overrideEndTime = changes.overrideEndTime;
    }
    if (changes.updatedAt) {
        e.updatedAt = *changes.updatedAt;
    }
    return e;
}

} // namespace orvane
