/*
 * Tells whether an edit touched one occurrence of a series and writes the touched groups into its
 * exception. applyTo() works on its own copy, so the caller's exception stays as it was until the
 * result is stored.
 */
#include "features/activities/presentation/editing/occurrence_change.h"

namespace orvane {

namespace {

template <typename Field, typename Change>
void replaceWhenChanged(Field& field, const Change& change)
{
    if (change) {
        // Unwraps one optional layer only: an icon change that holds nullopt still passes the test
        // and clears the override.
        field = *change;
    }
}

} // namespace

bool OccurrenceChange::any() const
{
    return times || notificationMinutesBefore || title || iconName || description || type || priority
           || colorValue || tagIds || knowledgeItemIds;
}

ActivityException OccurrenceChange::applyTo(ActivityException exception) const
{
    // Start and end travel together, so a group without an end also clears an earlier end
    // override.
    if (times) {
        exception.overrideDueTime = times->start;
        exception.overrideEndTime = times->end;
    }
    replaceWhenChanged(exception.overrideNotificationMinutesBefore, notificationMinutesBefore);
    replaceWhenChanged(exception.overrideTitle, title);
    replaceWhenChanged(exception.overrideIconName, iconName);
    replaceWhenChanged(exception.overrideDescription, description);
    replaceWhenChanged(exception.overrideType, type);
    replaceWhenChanged(exception.overridePriority, priority);
    replaceWhenChanged(exception.overrideColorValue, colorValue);
    replaceWhenChanged(exception.overrideTagIds, tagIds);
    replaceWhenChanged(exception.overrideKnowledgeItemIds, knowledgeItemIds);
    return exception;
}

} // namespace orvane
