/*
 * Translates between the detail form and stored activities, for new activities, whole edits and
 * edits of one occurrence. The form's clock times must first be placed on a day with anchorTimes,
 * and onDay can move them to another day. The resulting pair goes into newActivity,
 * wholeFormChanges or changedGroups. For an occurrence, changedGroups compares the form with
 * effectiveValues, and seriesChanges uses such a comparison to decide which of the series' own
 * values to put back.
 */
#include "features/activities/presentation/editing/activity_form_mapping.h"

#include "core/utils/validators.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/editing/time_anchor.h"

namespace orvane::ActivityFormMapping {

namespace {

// Two absent times are equal, and an absent one differs from any present one. Date and seconds are
// ignored, so Monday 09:30:45 equals Friday 09:30:00.
bool sameClockTime(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b)
{
    if (!a || !b) {
        return a.has_value() == b.has_value();
    }
    // Both are converted to local time first, so a value kept in UTC compares by the hour the user
    // sees.
    const QTime ta = a->toLocalTime().time();
    const QTime tb = b->toLocalTime().time();
    return ta.hour() == tb.hour() && ta.minute() == tb.minute();
}

// A field the form leaves empty is cleared in the activity, not kept.
template <typename T>
void setOrReset(std::optional<T>& field, bool& reset, const std::optional<T>& value)
{
    field = value;
    reset = !value;
}

// Keeps the local clock time and replaces the date; an absent time stays absent.
std::optional<QDateTime> onDayOf(const std::optional<QDateTime>& t, const QDate& day)
{
    if (!t) {
        return std::nullopt;
    }
    return TimeAnchor::anchorToDate(DayMath::startOfDay(day), t->toLocalTime().time());
}

} // namespace

std::optional<QString> validate(const ActivityFormValues& form)
{
    // The title is checked first, so a bad description is reported only once the title passes.
    if (auto message = Validators::validateTitle(form.title.trimmed())) {
        return message;
    }
    return Validators::validateDescription(form.description.trimmed());
}

AnchoredTimes anchorTimes(const ActivityFormValues& form, const std::optional<Activity>& activity,
                          const QDateTime& now)
{
    // Falls through from the form's date to the activity's start, then to now. For an activity
    // starting on 3 May and a form without a date, a new time of 10:00 lands on 3 May, not on
    // today.
    QDateTime day = now;
    if (form.selectedDate) {
        day = *form.selectedDate;
    } else if (activity) {
        // The occurrence's own start wins over the series' start. An end time alone does not
        // count, so such an activity anchors on now.
        if (auto start = activity->overrideDueTime ? activity->overrideDueTime : activity->dueTime) {
            day = *start;
        }
    }
    return {TimeAnchor::anchorToDate(day, form.selectedTime), TimeAnchor::anchorToDate(day, form.selectedEndTime)};
}

AnchoredTimes onDay(const AnchoredTimes& times, const QDate& day)
{
    return {onDayOf(times.start, day), onDayOf(times.end, day)};
}

EffectiveValues effectiveValues(const Activity& a)
{
    // An override that is present wins even when it is empty, such as an empty description or tag
    // list; only an absent one falls back to the activity's value.
    return {
        .dueTime = a.overrideDueTime ? a.overrideDueTime : a.dueTime,
        .endTime = a.overrideEndTime ? a.overrideEndTime : a.endTime,
        .notificationMinutesBefore =
            a.overrideNotificationMinutesBefore ? a.overrideNotificationMinutesBefore : a.notificationMinutesBefore,
        .title = a.overrideTitle.value_or(a.title),
        .iconName = a.overrideIconName ? a.overrideIconName : a.iconName,
        .description = a.overrideDescription.value_or(a.description),
        .type = a.overrideType.value_or(a.type),
        .priority = a.overridePriority.value_or(a.priority),
        .colorValue = a.overrideColorValue ? a.overrideColorValue : a.colorValue,
        .tagIds = a.overrideTagIds.value_or(a.tagIds),
        .knowledgeItemIds = a.overrideKnowledgeItemIds.value_or(a.knowledgeItemIds),
    };
}

ActivityChanges wholeFormChanges(const ActivityFormValues& form, const AnchoredTimes& times, const QDateTime& now)
{
    ActivityChanges c;
    c.title = form.title.trimmed();
    c.description = form.description.trimmed();
    c.type = form.type;
    c.status = form.status;
    c.priority = form.priority;
    c.periodicity = form.periodicity;
    c.repeatDays = form.repeatDays;
    c.repeatInterval = form.repeatInterval;
    c.tagIds = form.tagIds;
    c.knowledgeItemIds = form.knowledgeItemIds;
    c.showOnTimeline = form.showOnTimeline;
    c.showInList = form.showInList;
    c.showInCategories = form.showInCategories;
    // A pin needs a start time, so the form's flag is dropped when there is none. newActivity
    // applies the same rule.
    c.pinnedToTimeline = form.pinnedToTimeline && times.start.has_value();

    // An empty optional alone would not say whether to keep or clear the stored value, so each
    // field travels with a reset flag. An empty repeatCount sets resetRepeatCount to true; a count
    // of 5 sets it to false.
    setOrReset(c.repeatEndDate, c.resetRepeatEndDate, form.repeatEndDate);
    setOrReset(c.repeatCount, c.resetRepeatCount, form.repeatCount);
    setOrReset(c.monthlyPattern, c.resetMonthlyPattern, form.monthlyPattern);
    setOrReset(c.weekOfMonth, c.resetWeekOfMonth, form.weekOfMonth);
    setOrReset(c.dueDate, c.resetDueDate, form.selectedDate);
    setOrReset(c.endDate, c.resetEndDate, form.selectedEndDate);
    setOrReset(c.dueTime, c.resetDueTime, times.start);
    setOrReset(c.endTime, c.resetEndTime, times.end);
    setOrReset(c.iconName, c.resetIconName, form.iconName);
    setOrReset(c.colorValue, c.resetColorValue, form.colorValue);
    setOrReset(c.notificationMinutesBefore, c.resetNotificationMinutesBefore, form.notificationMinutesBefore);

    c.updatedAt = now;
    return c;
}

ActivityChanges seriesChanges(const ActivityFormValues& form, const AnchoredTimes& times,
                              const OccurrenceChange& changed, const Activity& occurrence, const QDateTime& now)
{
    // Starts from the whole form, then puts back the series' values where the form merely shows
    // the day's override.
    ActivityChanges c = wholeFormChanges(form, times, now);
    // With a series at 09:00 and this day moved to 11:00, the form opens showing 11:00. If the
    // times were not edited, 09:00 is written back here; otherwise the whole series would move to
    // 11:00. Start and end are restored together, even if only one was overridden.
    if (!changed.times && (occurrence.overrideDueTime || occurrence.overrideEndTime)) {
        setOrReset(c.dueTime, c.resetDueTime, occurrence.dueTime);
        setOrReset(c.endTime, c.resetEndTime, occurrence.endTime);
    }
    if (!changed.iconName && occurrence.overrideIconName) {
        setOrReset(c.iconName, c.resetIconName, occurrence.iconName);
    }
    if (!changed.notificationMinutesBefore && occurrence.overrideNotificationMinutesBefore) {
        setOrReset(c.notificationMinutesBefore, c.resetNotificationMinutesBefore, occurrence.notificationMinutesBefore);
    }
    return c;
}

Activity newActivity(const ActivityFormValues& form, const AnchoredTimes& times, const QString& id,
                     const QDateTime& now)
{
    // The text is trimmed as in validate, so what is stored is what was checked.
    return Activity{
        .id = id,
        .title = form.title.trimmed(),
        .description = form.description.trimmed(),
        .type = form.type,
        .status = form.status,
        .priority = form.priority,
        .periodicity = form.periodicity,
        .dueDate = form.selectedDate,
        .endDate = form.selectedEndDate,
        .dueTime = times.start,
        .endTime = times.end,
        .iconName = form.iconName,
        .tagIds = form.tagIds,
        .knowledgeItemIds = form.knowledgeItemIds,
        .createdAt = now,
        .repeatDays = form.repeatDays,
        .repeatEndDate = form.repeatEndDate,
        .repeatInterval = form.repeatInterval,
        .repeatCount = form.repeatCount,
        .monthlyPattern = form.monthlyPattern,
        .weekOfMonth = form.weekOfMonth,
        .pinnedToTimeline = form.pinnedToTimeline && times.start.has_value(),
        .showOnTimeline = form.showOnTimeline,
        .showInList = form.showInList,
        .showInCategories = form.showInCategories,
        .colorValue = form.colorValue,
        .notificationMinutesBefore = form.notificationMinutesBefore,
    };
}

OccurrenceChange changedGroups(const EffectiveValues& effective, const ActivityFormValues& form,
                               const AnchoredTimes& times)
{
    OccurrenceChange change;
    // Start and end form one group: a change to either records both, so the unchanged one is
    // carried along.
    if (!sameClockTime(effective.dueTime, times.start) || !sameClockTime(effective.endTime, times.end)) {
        change.times = OccurrenceChange::Times{times.start, times.end};
    }
    if (effective.notificationMinutesBefore != form.notificationMinutesBefore) {
        change.notificationMinutesBefore = form.notificationMinutesBefore;
    }
    // Compared after trimming, so a trailing space typed after an unchanged title is not recorded
    // as a change.
    if (effective.title != form.title.trimmed()) {
        change.title = form.title.trimmed();
    }
    if (effective.iconName != form.iconName) {
        change.iconName = form.iconName;
    }
    if (effective.description != form.description.trimmed()) {
        change.description = form.description.trimmed();
    }
    if (effective.type != form.type) {
        change.type = form.type;
    }
    if (effective.priority != form.priority) {
        change.priority = form.priority;
    }
    if (effective.colorValue != form.colorValue) {
        change.colorValue = form.colorValue;
    }
    // Lists compare element by element, so the same tags in another order count as a change.
    if (effective.tagIds != form.tagIds) {
        change.tagIds = form.tagIds;
    }
    if (effective.knowledgeItemIds != form.knowledgeItemIds) {
        change.knowledgeItemIds = form.knowledgeItemIds;
    }
    return change;
}

} // namespace orvane::ActivityFormMapping
