#pragma once

#include "features/activities/domain/entities/activity_enums.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

struct ActivityChanges;

// A habit, task or event. An immutable value in use: nobody changes one in
// place; a change is a new value built with copyWith() and handed to the
// repository. Built by its creators with every field given (designated
// initialisers keep that readable). Equality runs over every field in
// declaration order; lists compare element by element, date-times by instant.
struct Activity {
    QString id{};
    QString title{};
    QString description{};
    ActivityType type = ActivityType::habit;
    ActivityStatus status = ActivityStatus::notStarted;
    ActivityPriority priority = ActivityPriority::low;
    ActivityPeriodicity periodicity = ActivityPeriodicity::none;
    std::optional<QDateTime> dueDate{};
    std::optional<QDateTime> endDate{};
    std::optional<QDateTime> dueTime{};
    std::optional<QDateTime> endTime{};
    std::optional<QString> iconName{};
    QStringList tagIds{};
    QStringList knowledgeItemIds{};
    QDateTime createdAt{};
    std::optional<QDateTime> updatedAt{};
    std::optional<QDateTime> lastCompletedOn{};
    QList<QDateTime> completedDates{};
    std::optional<int> sortOrder{};
    QList<int> repeatDays{}; // 1 = Monday ... 7 = Sunday
    std::optional<QDateTime> repeatEndDate{};
    int repeatInterval = 1;
    std::optional<int> repeatCount{};
    std::optional<MonthlyPattern> monthlyPattern{};
    std::optional<int> weekOfMonth{}; // 1..5, or -1 for the last
    bool pinnedToTimeline = false;
    bool showOnTimeline = true;
    bool showInList = true;
    bool showInCategories = true;
    std::optional<qint64> colorValue{}; // 32-bit ARGB
    std::optional<int> notificationMinutesBefore{};
    std::optional<QString> rootSeriesId{};
    std::optional<QDateTime> originalDueDate{};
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

    // A field left absent in `changes` keeps its value; a true reset flag
    // makes its field absent whatever value is given for it. id, createdAt,
    // sortOrder, rootSeriesId, originalDueDate and the last six override
    // fields cannot be set here.
    Activity copyWith(const ActivityChanges& changes) const;

    friend bool operator==(const Activity& a, const Activity& b) = default;
};

// The settable fields of Activity::copyWith, in the order of Activity.
struct ActivityChanges {
    std::optional<QString> title{};
    std::optional<QString> description{};
    std::optional<ActivityType> type{};
    std::optional<ActivityStatus> status{};
    std::optional<ActivityPriority> priority{};
    std::optional<ActivityPeriodicity> periodicity{};
    std::optional<QDateTime> dueDate{};
    std::optional<QDateTime> endDate{};
    std::optional<QDateTime> dueTime{};
    std::optional<QDateTime> endTime{};
    std::optional<QString> iconName{};
    std::optional<QStringList> tagIds{};
    std::optional<QStringList> knowledgeItemIds{};
    std::optional<QDateTime> updatedAt{};
    std::optional<QDateTime> lastCompletedOn{};
    std::optional<QList<QDateTime>> completedDates{};
    std::optional<QList<int>> repeatDays{};
    std::optional<QDateTime> repeatEndDate{};
    std::optional<int> repeatInterval{};
    std::optional<int> repeatCount{};
    std::optional<MonthlyPattern> monthlyPattern{};
    std::optional<int> weekOfMonth{};
    std::optional<bool> pinnedToTimeline{};
    std::optional<bool> showOnTimeline{};
    std::optional<bool> showInList{};
    std::optional<bool> showInCategories{};
    std::optional<qint64> colorValue{};
    std::optional<int> notificationMinutesBefore{};
    std::optional<QDateTime> overrideDueTime{};
    std::optional<QDateTime> overrideEndTime{};
    std::optional<int> overrideNotificationMinutesBefore{};
    std::optional<QString> overrideTitle{};
    std::optional<QString> overrideIconName{};

    bool resetColorValue = false;
    bool resetDueDate = false;
    bool resetDueTime = false;
    bool resetEndDate = false;
    bool resetEndTime = false;
    bool resetIconName = false;
    bool resetLastCompletedOn = false;
    bool resetMonthlyPattern = false;
    bool resetNotificationMinutesBefore = false;
    bool resetRepeatCount = false;
    bool resetRepeatEndDate = false;
    bool resetWeekOfMonth = false;
};

} // namespace orvane
