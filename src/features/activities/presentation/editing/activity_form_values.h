#pragma once

#include "features/activities/domain/entities/activity_enums.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace orvane {

// What the detail page's form holds, as the save and delete rules read it.
// The form model fills one of these (the names are the form's); nothing
// here knows about controls.
struct ActivityFormValues {
    QString title{}; // as typed; the rules trim it
    QString description{};
    ActivityType type = ActivityType::task;
    ActivityStatus status = ActivityStatus::notStarted;
    ActivityPriority priority = ActivityPriority::medium;
    ActivityPeriodicity periodicity = ActivityPeriodicity::none;
    std::optional<QDateTime> selectedDate{}; // start date
    std::optional<QDateTime> selectedEndDate{};
    std::optional<QTime> selectedTime{}; // start time of day
    std::optional<QTime> selectedEndTime{};
    std::optional<QString> iconName{}; // the icon's table name
    QStringList tagIds{};
    QStringList knowledgeItemIds{};
    QList<int> repeatDays{};
    int repeatInterval = 1;
    std::optional<QDateTime> repeatEndDate{};
    std::optional<int> repeatCount{};
    std::optional<MonthlyPattern> monthlyPattern{};
    std::optional<int> weekOfMonth{};
    bool pinnedToTimeline = false;
    bool showOnTimeline = true;
    bool showInList = true;
    bool showInCategories = true;
    std::optional<qint64> colorValue{};
    std::optional<int> notificationMinutesBefore{};
};

} // namespace orvane
