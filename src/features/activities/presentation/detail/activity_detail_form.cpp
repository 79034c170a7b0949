/*
 * Builds the values the activity detail page edits. For a new activity it starts from the form's
 * defaults and the given type and date; for a stored one it copies the entity field by field,
 * choosing between occurrence overrides and base values where both exist. The recurrence end is
 * stored as two separate optionals and is folded here into one mode.
 */
#include "features/activities/presentation/detail/activity_detail_form.h"

#include "core/widgets/app_icons.h"

namespace orvane {

namespace {

// Picks the override when there is one, so 14:30 over a base of 09:00 gives 14:30. An absent
// override falls through to the base, and neither gives no time.
std::optional<QTime> timeOfDay(const std::optional<QDateTime>& preferred, const std::optional<QDateTime>& fallback)
{
    const std::optional<QDateTime>& source = preferred ? preferred : fallback;
    if (!source) {
        return std::nullopt;
    }
    const QTime time = source->time();
    // Seconds are dropped, so 09:15:42 becomes 09:15 and two forms with the same visible time
    // compare equal.
    return QTime(time.hour(), time.minute());
}

} // namespace

EndMode ActivityDetailForm::endModeOf(const Activity& activity)
{
    // The count is asked first, so an activity holding both a count and an end date reads as
    // afterCount.
    if (activity.repeatCount) {
        return EndMode::afterCount;
    }
    if (activity.repeatEndDate) {
        return EndMode::byDate;
    }
    return EndMode::never;
}

ActivityDetailForm ActivityDetailForm::fromArgs(const ActivityDetailArgs& args)
{
    ActivityDetailForm form;
    if (!args.activity) {
        // The other fields keep the defaults of the struct.
        form.type = args.initialType.value_or(ActivityType::task);
        form.selectedDate = args.initialDueDate;
        return form;
    }
    const Activity& a = *args.activity;
    form.title = a.title;
    form.description = a.description;
    form.type = a.type;
    form.status = a.status;
    form.priority = a.priority;
    form.periodicity = a.periodicity;
    form.repeatDays = a.repeatDays;
    form.repeatInterval = a.repeatInterval;
    form.repeatEndDate = a.repeatEndDate;
    form.repeatCount = a.repeatCount;
    form.monthlyPattern = a.monthlyPattern;
    form.weekOfMonth = a.weekOfMonth;
    // The text fields mirror the numbers: an interval of 3 gives "3". Without a count the text is
    // "10" while repeatCount itself stays empty.
    form.intervalText = QString::number(a.repeatInterval);
    form.repeatCountText = a.repeatCount ? QString::number(*a.repeatCount) : QStringLiteral("10");
    form.endMode = endModeOf(a);
    form.selectedDate = a.dueDate;
    form.selectedEndDate = a.endDate;
    form.selectedTime = timeOfDay(a.overrideDueTime, a.dueTime);
    form.selectedEndTime = timeOfDay(a.overrideEndTime, a.endTime);
    form.tagIds = a.tagIds;
    form.knowledgeItemIds = a.knowledgeItemIds;
    // Through the table, so a stored number or an unknown name reads as no icon.
    form.iconName = AppIcons::iconToName(AppIcons::iconFromName(a.overrideIconName ? a.overrideIconName : a.iconName));
    form.colorValue = a.colorValue;
    form.pinnedToTimeline = a.pinnedToTimeline;
    form.showOnTimeline = a.showOnTimeline;
    form.showInList = a.showInList;
    form.showInCategories = a.showInCategories;
    // An override of 0 minutes still wins, because the test is for presence and not for a non-zero
    // value.
    form.notificationMinutesBefore = a.overrideNotificationMinutesBefore ? a.overrideNotificationMinutesBefore
                                                                         : a.notificationMinutesBefore;
    return form;
}

bool ActivityDetailForm::hasAnyDateTime() const
{
    return selectedDate || selectedEndDate || selectedTime || selectedEndTime;
}

} // namespace orvane
