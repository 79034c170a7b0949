#pragma once

#include <QString>

#include <optional>

namespace orvane {

// The enumerations of an activity. Each is stored by its index, so the
// order of the values is part of the stored format.

enum class ActivityType { habit = 0, task = 1, event = 2 };
enum class ActivityStatus { notStarted = 0, inProgress = 1, completed = 2, cancelled = 3 };
enum class ActivityPriority { low = 0, medium = 1, high = 2, critical = 3 };
enum class ActivityPeriodicity {
    none = 0,
    daily = 1,
    weekdays = 2,
    weekends = 3,
    weekly = 4,
    monthly = 5,
    yearly = 6,
    custom = 7,
};
enum class MonthlyPattern { dayOfMonth = 0, weekOfMonth = 1, lastDayOfMonth = 2 };

// Number of values of each enumeration: stored indices from 0 to count - 1
// are valid.
template <typename E>
constexpr int enumCount();
template <> constexpr int enumCount<ActivityType>() { return 3; }
template <> constexpr int enumCount<ActivityStatus>() { return 4; }
template <> constexpr int enumCount<ActivityPriority>() { return 4; }
template <> constexpr int enumCount<ActivityPeriodicity>() { return 8; }
template <> constexpr int enumCount<MonthlyPattern>() { return 3; }

template <typename E>
constexpr int enumIndex(E value)
{
    return static_cast<int>(value);
}

// The value of a stored index, or none when the index is out of range.
template <typename E>
constexpr std::optional<E> enumFromIndex(qint64 index)
{
    if (index < 0 || index >= enumCount<E>()) {
        return std::nullopt;
    }
    return static_cast<E>(index);
}

// The value's own name ("habit") and its text form ("ActivityType.habit").
QString enumName(ActivityType value);
QString enumName(ActivityStatus value);
QString enumName(ActivityPriority value);
QString enumName(ActivityPeriodicity value);
QString enumName(MonthlyPattern value);

QString toString(ActivityType value);
QString toString(ActivityStatus value);
QString toString(ActivityPriority value);
QString toString(ActivityPeriodicity value);
QString toString(MonthlyPattern value);

} // namespace orvane
