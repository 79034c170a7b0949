/*
 * Carries an ActivityException into a model and back, and compares two models field by field. The
 * model can hold type and priority overrides that lie outside their enums: hasOutOfRangeIndex()
 * reports them and toEntity() clamps them. The methods list the fields by hand, so a new one has
 * to be added to each list.
 */
#include "features/activities/data/models/activity_exception_model.h"

#include "core/data/models/model_field_helpers.h"

namespace orvane {

std::shared_ptr<ActivityExceptionModel> ActivityExceptionModel::fromEntity(const ActivityException& e)
{
    auto m = std::make_shared<ActivityExceptionModel>();
    m->id = e.id;
    m->activityId = e.activityId;
    m->originalDate = e.originalDate;
    m->isDeleted = e.isDeleted;
    m->createdAt = e.createdAt;
    m->updatedAt = e.updatedAt;
    // Brings over the override fields, which the assignments above leave out.
    copyOccurrenceOverrides(*m, e);
    return m;
}

// This has to be asked of the model, since after toEntity() the clamped value no longer shows that
// the index was out of range.
bool ActivityExceptionModel::hasOutOfRangeIndex() const
{
    return !enumIndexInRange<ActivityType>(overrideType) || !enumIndexInRange<ActivityPriority>(overridePriority);
}

ActivityException ActivityExceptionModel::toEntity() const
{
    // Designated initializers must follow the order in which ActivityException declares its
    // members; a member left out takes its default without an error.
    return ActivityException{
        .id = id,
        .activityId = activityId,
        .originalDate = originalDate,
        .overrideDueTime = overrideDueTime,
        .overrideEndTime = overrideEndTime,
        .overrideNotificationMinutesBefore = overrideNotificationMinutesBefore,
        .overrideTitle = overrideTitle,
        .overrideIconName = overrideIconName,
        .overrideDescription = overrideDescription,
        .overrideType = clampedEnum<ActivityType>(overrideType),
        .overridePriority = clampedEnum<ActivityPriority>(overridePriority),
        .overrideColorValue = overrideColorValue,
        .overrideTagIds = overrideTagIds,
        .overrideKnowledgeItemIds = overrideKnowledgeItemIds,
        .isDeleted = isDeleted,
        .createdAt = createdAt,
        .updatedAt = updatedAt,
    };
}

// Compares contents, whereas == on the shared pointers that fromEntity() returns would only
// compare addresses.
bool ActivityExceptionModel::sameFields(const ActivityExceptionModel& o) const
{
    return id == o.id && activityId == o.activityId && originalDate == o.originalDate
        && overrideDueTime == o.overrideDueTime && overrideEndTime == o.overrideEndTime
        && overrideNotificationMinutesBefore == o.overrideNotificationMinutesBefore
        && overrideTitle == o.overrideTitle && overrideIconName == o.overrideIconName
        && isDeleted == o.isDeleted && createdAt == o.createdAt && updatedAt == o.updatedAt
        && overrideDescription == o.overrideDescription && overrideType == o.overrideType
        && overridePriority == o.overridePriority && overrideColorValue == o.overrideColorValue
        && overrideTagIds == o.overrideTagIds && overrideKnowledgeItemIds == o.overrideKnowledgeItemIds;
}

} // namespace orvane
