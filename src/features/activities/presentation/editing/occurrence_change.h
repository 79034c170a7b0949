#pragma once

#include "features/activities/domain/entities/activity_exception.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace orvane {

// The groups of values changed for one occurrence of a series. An engaged
// member means its group changed and holds the occurrence's new value; that
// value may itself be absent, which leaves the occurrence with the series'
// value.
struct OccurrenceChange {
    struct Times {
        std::optional<QDateTime> start{};
        std::optional<QDateTime> end{};
        friend bool operator==(const Times&, const Times&) = default;
    };

    std::optional<Times> times{};
    std::optional<std::optional<int>> notificationMinutesBefore{};
    std::optional<QString> title{};
    std::optional<std::optional<QString>> iconName{};
    std::optional<QString> description{};
    std::optional<ActivityType> type{};
    std::optional<ActivityPriority> priority{};
    std::optional<std::optional<qint64>> colorValue{};
    std::optional<QStringList> tagIds{};
    std::optional<QStringList> knowledgeItemIds{};

    bool any() const;

    // The exception with every changed group replaced; the others stay.
    ActivityException applyTo(ActivityException exception) const;

    friend bool operator==(const OccurrenceChange&, const OccurrenceChange&) = default;
};

} // namespace orvane
