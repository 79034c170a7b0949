/*
 * Moves an activity between its domain entity and its stored model, and copies or compares stored
 * models. Going in, enumerations become indices; coming out, the indices are clamped and some
 * values are derived, so the two conversions are not exact inverses. Copying and comparing share
 * one macro list of replaceable fields, which has to grow with the model: a field left out of it
 * could not be changed through copyWith and would be ignored by sameFields.
 */
#include "features/activities/data/models/activity_model.h"

#include "core/data/models/model_field_helpers.h"
#include "features/activities/domain/entities/day_math.h"

namespace orvane {

// The fields a copy may replace: all but id, createdAt and version.
#define ORVANE_ACTIVITY_MODEL_SETTABLE(X)                                                              \
    X(title) X(description) X(type) X(status) X(priority) X(periodicity) X(dueDate) X(dueTime)           \
    X(iconName) X(updatedAt) X(endDate) X(endTime) X(knowledgeItemIds) X(lastCompletedOn) X(sortOrder)  \
    X(tagIds) X(repeatDays) X(repeatEndDate) X(repeatInterval) X(pinnedToTimeline) X(showOnTimeline)    \
    X(showInList) X(showInCategories) X(completedDates) X(isDeleted) X(colorValue)                     \
    X(notificationMinutesBefore) X(repeatCount) X(monthlyPattern) X(weekOfMonth) X(rootSeriesId)       \
    X(originalDueDate) X(overrideDueTime) X(overrideEndTime) X(overrideNotificationMinutesBefore)      \
    X(overrideTitle) X(overrideIconName) X(overrideDescription) X(overrideType) X(overridePriority)    \
    X(overrideColorValue) X(overrideTagIds) X(overrideKnowledgeItemIds)

std::shared_ptr<ActivityModel> ActivityModel::fromEntity(const Activity& a)
{
    auto m = std::make_shared<ActivityModel>();
    m->id = a.id;
    m->title = a.title;
    m->description = a.description;
    // The stored number is the enumeration's index, so reordering the enumerators would change the
    // meaning of records already saved.
    m->type = enumIndex(a.type);
    m->status = enumIndex(a.status);
    m->priority = enumIndex(a.priority);
    m->periodicity = enumIndex(a.periodicity);
    m->dueDate = a.dueDate;
    m->dueTime = a.dueTime;
    m->iconName = a.iconName;
    m->createdAt = a.createdAt;
    m->updatedAt = a.updatedAt;
    m->endDate = a.endDate;
    m->endTime = a.endTime;
    m->knowledgeItemIds = a.knowledgeItemIds;
    m->lastCompletedOn = a.lastCompletedOn;
    m->sortOrder = a.sortOrder;
    m->tagIds = a.tagIds;
    m->repeatDays = a.repeatDays;
    m->repeatEndDate = a.repeatEndDate;
    m->repeatInterval = a.repeatInterval;
    m->pinnedToTimeline = a.pinnedToTimeline;
    m->showOnTimeline = a.showOnTimeline;
    m->showInList = a.showInList;
    m->showInCategories = a.showInCategories;
    m->completedDates = a.completedDates;
    // The entity carries neither a deletion flag nor a server version, so both start afresh. A
    // caller replacing an existing record has to restore them from the stored one, as
    // updateActivity does together with createdAt.
    m->isDeleted = false;
    m->colorValue = a.colorValue;
    m->notificationMinutesBefore = a.notificationMinutesBefore;
    m->repeatCount = a.repeatCount;
    m->monthlyPattern = storedIndexOf(a.monthlyPattern);
    m->weekOfMonth = a.weekOfMonth;
    m->version = std::nullopt;
    m->rootSeriesId = a.rootSeriesId;
    m->originalDueDate = a.originalDueDate;
    // No line above assigns an override field; they are all left to this helper.
    copyOccurrenceOverrides(*m, a);
    return m;
}

Activity ActivityModel::toEntity() const
{
    // Clamped once and used twice, so the test for a detached occurrence below agrees with the
    // periodicity the entity reports.
    const auto clampedPeriodicity = clampedEnum<ActivityPeriodicity>(periodicity);

    // Worked on as a copy, since this method is const and the stored record must stay as it is. A
    // list that already has entries wins, and lastCompletedOn then adds nothing to it.
    QList<QDateTime> completed = completedDates;
    if (completed.isEmpty() && lastCompletedOn) {
        // The older single-completion form still reads as done on that day.
        completed.append(DayMath::dateOnly(*lastCompletedOn));
    }

    // An occurrence split off a series keeps its own times in dueTime and
    // friends; the views read them as the occurrence's overrides.
    const bool detached = rootSeriesId && clampedPeriodicity == ActivityPeriodicity::none && !overrideDueTime;

    // Designated initializers must follow the declaration order of Activity, so a new field goes
    // in at its matching place. When detached is true, all three timing overrides are replaced
    // together: with dueTime 09:00, endTime 10:00, a 15-minute notification and no
    // overrideDueTime, the overrides become 09:00, 10:00 and 15, even if overrideEndTime held
    // something else.
    return Activity{
        .id = id,
        .title = title,
        .description = description,
        .type = clampedEnum<ActivityType>(type),
        .status = clampedEnum<ActivityStatus>(status),
        .priority = clampedEnum<ActivityPriority>(priority),
        .periodicity = clampedPeriodicity,
        .dueDate = dueDate,
        .endDate = endDate,
        .dueTime = dueTime,
        .endTime = endTime,
        .iconName = iconName,
        .tagIds = tagIds,
        .knowledgeItemIds = knowledgeItemIds,
        .createdAt = createdAt,
        .updatedAt = updatedAt,
        .lastCompletedOn = lastCompletedOn,
        .completedDates = std::move(completed),
        .sortOrder = sortOrder,
        .repeatDays = repeatDays,
        .repeatEndDate = repeatEndDate,
        .repeatInterval = repeatInterval,
        .repeatCount = repeatCount,
        .monthlyPattern = clampedEnum<MonthlyPattern>(monthlyPattern),
        .weekOfMonth = weekOfMonth,
        .pinnedToTimeline = pinnedToTimeline,
        .showOnTimeline = showOnTimeline,
        .showInList = showInList,
        .showInCategories = showInCategories,
        .colorValue = colorValue,
        .notificationMinutesBefore = notificationMinutesBefore,
        .rootSeriesId = rootSeriesId,
        .originalDueDate = originalDueDate,
        .overrideDueTime = detached ? dueTime : overrideDueTime,
        .overrideEndTime = detached ? endTime : overrideEndTime,
        .overrideNotificationMinutesBefore = detached ? notificationMinutesBefore : overrideNotificationMinutesBefore,
        .overrideTitle = overrideTitle,
        .overrideIconName = overrideIconName,
        .overrideDescription = overrideDescription,
        .overrideType = clampedEnum<ActivityType>(overrideType),
        .overridePriority = clampedEnum<ActivityPriority>(overridePriority),
        .overrideColorValue = overrideColorValue,
        .overrideTagIds = overrideTagIds,
        .overrideKnowledgeItemIds = overrideKnowledgeItemIds,
    };
}

std::shared_ptr<ActivityModel> ActivityModel::copyWith(const ActivityModelChanges& c) const
{
    // Copying the whole record first is what preserves id, createdAt and version, which the macro
    // list leaves out.
    auto m = std::make_shared<ActivityModel>(*this);
#define ORVANE_TAKE(name) takeIfGiven(m->name, c.name);
    // Expands to one takeIfGiven call per listed field, so each name must exist in both the model
    // and ActivityModelChanges. An empty optional means "keep", so a copy cannot clear a field
    // such as dueDate; updateActivity builds its record with fromEntity instead.
    ORVANE_ACTIVITY_MODEL_SETTABLE(ORVANE_TAKE)
#undef ORVANE_TAKE
    return m;
}

bool ActivityModel::sameFields(const ActivityModel& o) const
{
// Each expansion begins with &&, which lets the list follow directly after the three comparisons
// written out by hand.
#define ORVANE_SAME(name) && name == o.name
    return id == o.id && createdAt == o.createdAt && version == o.version ORVANE_ACTIVITY_MODEL_SETTABLE(ORVANE_SAME);
#undef ORVANE_SAME
}

} // namespace orvane
