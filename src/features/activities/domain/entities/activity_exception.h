#pragma once

#include "features/activities/domain/entities/activity_enums.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// The override of one occurrence of a recurring series. An absent override
// leaves the series' own value in force for that occurrence.
struct ActivityException {
    QString id{};
    QString activityId{}; // the series id: rootSeriesId of the activity, else its id
    QDateTime originalDate{}; // the occurrence day it replaces, a local midnight
    std::optional<QDateTime> overrideDueTime{};
    std::optional<QDateTime> overrideEndTime{};
    std::optional<int> overrideNotificationMinutesBefore{};
    std::optional<QString> overrideTitle{};
    std::optional<QString> overrideIconName{};
    std::optional<QString> overrideDescription{};
    std::optional<ActivityType> overrideType{};
    std::optional<ActivityPriority> overridePriority{};
    std::optional<qint64> overrideColorValue{};
    std::optional<QStringList> overrideTagIds{};
    std::optional<QStringList> overrideKnowledgeItemIds{};
    bool isDeleted = false;
    QDateTime createdAt{};
    QDateTime updatedAt{};

    struct Changes {
        std::optional<QDateTime> overrideDueTime{};
        std::optional<QDateTime> overrideEndTime{};
        std::optional<QDateTime> updatedAt{};
    };
    // New start, end and update times, each kept when not given; every
    // other field is copied.
    ActivityException copyWith(const Changes& changes) const;

    friend bool operator==(const ActivityException& a, const ActivityException& b) = default;
};

} // namespace orvane
