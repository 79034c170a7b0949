#pragma once

#include "features/activities/domain/entities/activity_exception.h"
#include "lodex/lodex_object.h"

#include <memory>

namespace orvane {

// The stored form of an activity exception; the override enumerations are
// indices. It has no server version.
class ActivityExceptionModel final : public lodex::LodexObject {
public:
    QString id;
    QString activityId;
    QDateTime originalDate;
    std::optional<QDateTime> overrideDueTime;
    std::optional<QDateTime> overrideEndTime;
    std::optional<int> overrideNotificationMinutesBefore;
    std::optional<QString> overrideTitle;
    std::optional<QString> overrideIconName;
    bool isDeleted = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QString> overrideDescription;
    std::optional<qint64> overrideType;
    std::optional<qint64> overridePriority;
    std::optional<qint64> overrideColorValue;
    std::optional<QStringList> overrideTagIds;
    std::optional<QStringList> overrideKnowledgeItemIds;

    static std::shared_ptr<ActivityExceptionModel> fromEntity(const ActivityException& exception);

    // True when a stored override index names no enumeration value (data
    // written by something newer or damaged).
    bool hasOutOfRangeIndex() const;

    // Field for field. An out-of-range override index is clamped into its
    // enumeration, so one odd record cannot cost the others (or its own
    // deletion flag) their place in the list.
    ActivityException toEntity() const;

    bool sameFields(const ActivityExceptionModel& other) const;
};

} // namespace orvane
