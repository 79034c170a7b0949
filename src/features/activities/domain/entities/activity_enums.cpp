/*
 * Turns the activity enumerations into text in two layers: enumName picks the bare name in a
 * switch, and toString puts the type's name and a dot before it. The names are literals,
 * independent of the stored indices. The switches have no default branch, which lets a compiler
 * warn when a new value has no case.
 */
#include "features/activities/domain/entities/activity_enums.h"

namespace orvane {

QString enumName(ActivityType value)
{
    switch (value) {
    case ActivityType::habit: return QStringLiteral("habit");
    case ActivityType::task: return QStringLiteral("task");
    case ActivityType::event: return QStringLiteral("event");
    }
    // Reached only by a number cast to the enumeration without a range check. The result is a null
    // string, so toString then gives "ActivityType." with nothing after the dot. Values that come
    // through enumFromIndex do not get here.
    return {};
}

QString enumName(ActivityStatus value)
{
    switch (value) {
    case ActivityStatus::notStarted: return QStringLiteral("notStarted");
    case ActivityStatus::inProgress: return QStringLiteral("inProgress");
    case ActivityStatus::completed: return QStringLiteral("completed");
    case ActivityStatus::cancelled: return QStringLiteral("cancelled");
    }
    return {};
}

QString enumName(ActivityPriority value)
{
    switch (value) {
    case ActivityPriority::low: return QStringLiteral("low");
    case ActivityPriority::medium: return QStringLiteral("medium");
    case ActivityPriority::high: return QStringLiteral("high");
    case ActivityPriority::critical: return QStringLiteral("critical");
    }
    return {};
}

// A ninth periodicity needs a case here and a higher enumCount as well, or enumFromIndex would
// turn its stored index 8 into none.
QString enumName(ActivityPeriodicity value)
{
    switch (value) {
    case ActivityPeriodicity::none: return QStringLiteral("none");
    case ActivityPeriodicity::daily: return QStringLiteral("daily");
    case ActivityPeriodicity::weekdays: return QStringLiteral("weekdays");
    case ActivityPeriodicity::weekends: return QStringLiteral("weekends");
    case ActivityPeriodicity::weekly: return QStringLiteral("weekly");
    case ActivityPeriodicity::monthly: return QStringLiteral("monthly");
    case ActivityPeriodicity::yearly: return QStringLiteral("yearly");
    case ActivityPeriodicity::custom: return QStringLiteral("custom");
    }
    return {};
}

QString enumName(MonthlyPattern value)
{
    switch (value) {
    case MonthlyPattern::dayOfMonth: return QStringLiteral("dayOfMonth");
    case MonthlyPattern::weekOfMonth: return QStringLiteral("weekOfMonth");
    case MonthlyPattern::lastDayOfMonth: return QStringLiteral("lastDayOfMonth");
    }
    return {};
}

// The argument's type selects the matching enumName, so the prefix written in each overload has to
// agree with its parameter type.
QString toString(ActivityType value) { return QStringLiteral("ActivityType.") + enumName(value); }
QString toString(ActivityStatus value) { return QStringLiteral("ActivityStatus.") + enumName(value); }
QString toString(ActivityPriority value) { return QStringLiteral("ActivityPriority.") + enumName(value); }
QString toString(ActivityPeriodicity value) { return QStringLiteral("ActivityPeriodicity.") + enumName(value); }
QString toString(MonthlyPattern value) { return QStringLiteral("MonthlyPattern.") + enumName(value); }

} // namespace orvane
