#include "features/activities/presentation/editing/occurrence_change.h"

namespace orvane {

bool OccurrenceChange::any() const
{
    return times || notificationMinutesBefore || title || iconName || description || type || priority
           || colorValue || tagIds || knowledgeItemIds;
}

ActivityException OccurrenceChange::applyTo(ActivityException exception) const
{
    if (times) {
        exception.overrideDueTime = times->start;
        exception.overrideEndTime = times->end;
    }
    if (notificationMinutesBefore) {
        exception.overrideNotificationMinutesBefore = *notificationMinutesBefore;
    }
    if (title) {
        exception.overrideTitle = *title;
    }
    if (iconName) {
        exception.overrideIconName = *iconName;
    }
    if (description) {
        exception.overrideDescription = *description;
    }
    if (type) {
        exception.overrideType = *type;
    }
    if (priority) {
        exception.overridePriority = *priority;
    }
    if (colorValue) {
        exception.overrideColorValue = *colorValue;
    }
    if (tagIds) {
        exception.overrideTagIds = *tagIds;
    }
    if (knowledgeItemIds) {
        exception.overrideKnowledgeItemIds = *knowledgeItemIds;
    }
    return exception;
}

} // namespace orvane
