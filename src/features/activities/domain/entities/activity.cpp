/*
 * Builds the changed copy by passing each settable field through one of two take() overloads.
 * Whether the field itself is optional decides which one applies. A field with no take() line
 * comes through from the initial copy.
 */
#include "features/activities/domain/entities/activity.h"

namespace orvane {

namespace {

// For fields that hold a value at all times: an absent change keeps the current one. Emptying such
// a field means giving an empty value, for example an empty list for tagIds.
template <typename T>
void take(T& field, const std::optional<T>& given)
{
    if (given) {
        field = *given;
    }
}

// For fields that may be absent. The plain overload cannot match here, as its T would have to be
// two types at once. Since an absent change already means "keep", clearing needs the separate
// flag.
template <typename T>
void take(std::optional<T>& field, const std::optional<T>& given, bool reset = false)
{
    if (reset) {
        field.reset();
    } else if (given) {
        field = given;
    }
}

} // namespace

Activity Activity::copyWith(const ActivityChanges& c) const
{
    Activity a = *this;
    take(a.title, c.title);
    take(a.description, c.description);
    take(a.type, c.type);
    take(a.status, c.status);
    take(a.priority, c.priority);
    take(a.periodicity, c.periodicity);
    take(a.dueDate, c.dueDate, c.resetDueDate);
    take(a.endDate, c.endDate, c.resetEndDate);
    take(a.dueTime, c.dueTime, c.resetDueTime);
    take(a.endTime, c.endTime, c.resetEndTime);
    take(a.iconName, c.iconName, c.resetIconName);
    take(a.tagIds, c.tagIds);
    take(a.knowledgeItemIds, c.knowledgeItemIds);
    // No clock is read here: updatedAt moves only when the caller gives it.
    take(a.updatedAt, c.updatedAt);
    take(a.lastCompletedOn, c.lastCompletedOn, c.resetLastCompletedOn);
    take(a.completedDates, c.completedDates);
    take(a.repeatDays, c.repeatDays);
    take(a.repeatEndDate, c.repeatEndDate, c.resetRepeatEndDate);
    take(a.repeatInterval, c.repeatInterval);
    take(a.repeatCount, c.repeatCount, c.resetRepeatCount);
    take(a.monthlyPattern, c.monthlyPattern, c.resetMonthlyPattern);
    take(a.weekOfMonth, c.weekOfMonth, c.resetWeekOfMonth);
    take(a.pinnedToTimeline, c.pinnedToTimeline);
    take(a.showOnTimeline, c.showOnTimeline);
    take(a.showInList, c.showInList);
    take(a.showInCategories, c.showInCategories);
    take(a.colorValue, c.colorValue, c.resetColorValue);
    take(a.notificationMinutesBefore, c.notificationMinutesBefore, c.resetNotificationMinutesBefore);
    // The override fields pass no reset flag, so they can be set or replaced but not cleared here;
    // ActivityOccurrence::withoutOverrides does the clearing.
    take(a.overrideDueTime, c.overrideDueTime);
    take(a.overrideEndTime, c.overrideEndTime);
    take(a.overrideNotificationMinutesBefore, c.overrideNotificationMinutesBefore);
    take(a.overrideTitle, c.overrideTitle);
    take(a.overrideIconName, c.overrideIconName);
    return a;
}

} // namespace orvane
