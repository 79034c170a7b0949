#pragma once

#include "core/navigation/route_args.h"
#include "features/activities/domain/entities/activity.h"
#include "features/activities/presentation/editing/recurrence_enums.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace orvane {

// Every editable value of the activity detail page. Filled once from the
// page's arguments; the pickers, rows and the recurrence editor change it;
// the save rules read it.
struct ActivityDetailForm {
    QString title;
    QString description;
    ActivityType type = ActivityType::task;
    ActivityStatus status = ActivityStatus::notStarted;
    ActivityPriority priority = ActivityPriority::medium;
    ActivityPeriodicity periodicity = ActivityPeriodicity::none;
    QList<int> repeatDays;
    int repeatInterval = 1;
    std::optional<QDateTime> repeatEndDate;
    std::optional<int> repeatCount;
    std::optional<MonthlyPattern> monthlyPattern;
    std::optional<int> weekOfMonth;
    QString intervalText = QStringLiteral("1");
    QString repeatCountText = QStringLiteral("10");
    CustomUnit customUnit = CustomUnit::weeks;
    EndMode endMode = EndMode::never;
    std::optional<QDateTime> selectedDate;
    std::optional<QDateTime> selectedEndDate;
    std::optional<QTime> selectedTime;
    std::optional<QTime> selectedEndTime;
    QStringList tagIds;
    QStringList knowledgeItemIds;
    std::optional<QString> iconName; // a name of the icon table
    std::optional<qint64> colorValue;
    bool pinnedToTimeline = false;
    bool showOnTimeline = true;
    bool showInList = true;
    bool showInCategories = true;
    std::optional<int> notificationMinutesBefore;

    // A new activity: the given type (task when none) starting on
    // initialDueDate without a time. An existing one: its base fields,
    // except that the two times, the icon and the reminder prefer the
    // occurrence's override values.
    static ActivityDetailForm fromArgs(const ActivityDetailArgs& args);
    static EndMode endModeOf(const Activity& activity);

    bool hasAnyDateTime() const;

    friend bool operator==(const ActivityDetailForm&, const ActivityDetailForm&) = default;
};

} // namespace orvane
