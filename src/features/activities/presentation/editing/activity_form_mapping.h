#pragma once

#include "features/activities/domain/entities/activity.h"
#include "features/activities/presentation/editing/activity_form_values.h"
#include "features/activities/presentation/editing/occurrence_change.h"

#include <QDateTime>

#include <optional>

namespace orvane {

// How the detail form becomes activity values.
namespace ActivityFormMapping {

// The form's start and end times placed on a day.
struct AnchoredTimes {
    std::optional<QDateTime> start{};
    std::optional<QDateTime> end{};
};

// The values of an activity that an occurrence may override: the
// occurrence's own when present, else the activity's.
struct EffectiveValues {
    std::optional<QDateTime> dueTime{};
    std::optional<QDateTime> endTime{};
    std::optional<int> notificationMinutesBefore{};
    QString title{};
    std::optional<QString> iconName{};
    QString description{};
    ActivityType type = ActivityType::task;
    ActivityPriority priority = ActivityPriority::medium;
    std::optional<qint64> colorValue{};
    QStringList tagIds{};
    QStringList knowledgeItemIds{};
};

// The first failed check of the trimmed title and description, by the
// rules the use cases apply; none when the form may be sent.
std::optional<QString> validate(const ActivityFormValues& form);

// Both times sit on the form's start date. Without one, an existing
// activity keeps the date its start time carries; only a new one (or one
// without a start) anchors on `now`.
AnchoredTimes anchorTimes(const ActivityFormValues& form, const std::optional<Activity>& activity,
                          const QDateTime& now);

// The same times placed on another day (an occurrence's).
AnchoredTimes onDay(const AnchoredTimes& times, const QDate& day);

EffectiveValues effectiveValues(const Activity& activity);

// The whole form as changes to an activity: a field the form leaves empty is
// cleared. Identity, creation, completion, ordering, series links and
// overrides are untouched.
ActivityChanges wholeFormChanges(const ActivityFormValues& form, const AnchoredTimes& times, const QDateTime& now);

// The whole form as changes to the series of an occurrence opened with its
// day's own times, icon or reminder (in the override fields): those the form
// did not change keep the series' values, so that one day's values do not
// spread to the series.
ActivityChanges seriesChanges(const ActivityFormValues& form, const AnchoredTimes& times,
                              const OccurrenceChange& changed, const Activity& occurrence, const QDateTime& now);

Activity newActivity(const ActivityFormValues& form, const AnchoredTimes& times, const QString& id,
                     const QDateTime& now);

// The groups in which the form differs from the effective values, with the
// form's values. Status, periodicity, recurrence, dates and display flags
// are not compared; times compare by hour and minute only.
OccurrenceChange changedGroups(const EffectiveValues& effective, const ActivityFormValues& form,
                               const AnchoredTimes& times);

} // namespace ActivityFormMapping

} // namespace orvane
