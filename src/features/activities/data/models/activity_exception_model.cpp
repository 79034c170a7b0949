#include "features/activities/data/models/activity_exception_model.h"

#include <algorithm>

namespace orvane {

namespace {

template <typename E>
bool inRange(const std::optional<qint64>& index)
{
    return !index || (*index >= 0 && *index < enumCount<E>());
}

template <typename E>
std::optional<E> clamped(const std::optional<qint64>& index)
{
    if (!index) {
        return std::nullopt;
    }
    return static_cast<E>(std::clamp<qint64>(*index, 0, enumCount<E>() - 1));
}

template <typename E>
std::optional<qint64> indexOf(const std::optional<E>& value)
{
    if (!value) {
        return std::nullopt;
    }
    return enumIndex(*value);
}

} // namespace

std::shared_ptr<ActivityExceptionModel> ActivityExceptionModel::fromEntity(const ActivityException& e)
{
    auto m = std::make_shared<ActivityExceptionModel>();
    m->id = e.id;
    m->activityId = e.activityId;
    m->originalDate = e.originalDate;
    m->overrideDueTime = e.overrideDueTime;
    m->overrideEndTime = e.overrideEndTime;
    m->overrideNotificationMinutesBefore = e.overrideNotificationMinutesBefore;
    m->overrideTitle = e.overrideTitle;
    m->overrideIconName = e.overrideIconName;
    m->isDeleted = e.isDeleted;
    m->createdAt = e.createdAt;
    m->updatedAt = e.updatedAt;
    m->overrideDescription = e.overrideDescription;
    m->overrideType = indexOf(e.overrideType);
    m->overridePriority = indexOf(e.overridePriority);
    m->overrideColorValue = e.overrideColorValue;
    m->overrideTagIds = e.overrideTagIds;
    m->overrideKnowledgeItemIds = e.overrideKnowledgeItemIds;
    return m;
}

bool ActivityExceptionModel::hasOutOfRangeIndex() const
{
    return !inRange<ActivityType>(overrideType) || !inRange<ActivityPriority>(overridePriority);
}

ActivityException ActivityExceptionModel::toEntity() const
{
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
        .overrideType = clamped<ActivityType>(overrideType),
        .overridePriority = clamped<ActivityPriority>(overridePriority),
        .overrideColorValue = overrideColorValue,
        .overrideTagIds = overrideTagIds,
        .overrideKnowledgeItemIds = overrideKnowledgeItemIds,
        .isDeleted = isDeleted,
        .createdAt = createdAt,
        .updatedAt = updatedAt,
    };
}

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
