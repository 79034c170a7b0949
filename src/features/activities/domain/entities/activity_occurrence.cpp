/*
 * Works out what one occurrence of a series looks like by laying the exception for its day over
 * the activity. The series id ties the two together, and the lookups compare it. An exception can
 * be applied in two ways: withException writes into the activity's own fields, while
 * withDayOverrides fills the override fields and leaves the own values readable. onDay combines
 * deletion, the recurrence rule and the live exception. Results are copies, so nothing changes in
 * the lists passed in.
 */
#include "features/activities/domain/entities/activity_occurrence.h"

#include "features/activities/domain/entities/activity_extensions.h"
#include "features/activities/domain/entities/day_math.h"

#include <algorithm>

namespace orvane {

namespace {

// For fields that may be absent; the overload below serves those that hold a value at all times.
// Neither can clear a field.
template <typename T>
void replaceWhenGiven(std::optional<T>& field, const std::optional<T>& value)
{
    if (value) {
        field = value;
    }
}

template <typename T>
void replaceWhenGiven(T& field, const std::optional<T>& value)
{
    if (value) {
        field = *value;
    }
}

} // namespace

// An activity that carries a root id answers with that id, so it shares the exceptions of its
// series; one without a root is its own series.
QString ActivityOccurrence::seriesId(const Activity& activity)
{
    return activity.rootSeriesId.value_or(activity.id);
}

bool ActivityOccurrence::isInSeries(const Activity& activity)
{
    return activity.rootSeriesId.has_value() || activity.periodicity != ActivityPeriodicity::none;
}

// Detached means it still points to its series but no longer recurs. A recurring activity with a
// root id is in a series without being detached.
bool ActivityOccurrence::isDetached(const Activity& activity)
{
    return activity.rootSeriesId.has_value() && activity.periodicity == ActivityPeriodicity::none;
}

// Works on its own by-value copy. An override field added to Activity needs a line here too, or
// its value would survive the clearing.
Activity ActivityOccurrence::withoutOverrides(Activity activity)
{
    activity.overrideDueTime = std::nullopt;
    activity.overrideEndTime = std::nullopt;
    activity.overrideNotificationMinutesBefore = std::nullopt;
    activity.overrideTitle = std::nullopt;
    activity.overrideIconName = std::nullopt;
    activity.overrideDescription = std::nullopt;
    activity.overrideType = std::nullopt;
    activity.overridePriority = std::nullopt;
    activity.overrideColorValue = std::nullopt;
    activity.overrideTagIds = std::nullopt;
    activity.overrideKnowledgeItemIds = std::nullopt;
    return activity;
}

// Keeps the order of the list and includes deleted exceptions.
QList<ActivityException> ActivityOccurrence::exceptionsOfSeries(const QList<ActivityException>& exceptions,
                                                                const Activity& activity)
{
    const QString series = seriesId(activity);
    QList<ActivityException> found;
    for (const auto& e : exceptions) {
        if (e.activityId == series) {
            found.append(e);
        }
    }
    return found;
}

// Unlike findForActivity this also returns deleted exceptions, so the caller has to look at
// isDeleted. When several match, the first in the list wins.
std::optional<ActivityException> ActivityOccurrence::exceptionOnDay(const QList<ActivityException>& exceptions,
                                                                   const Activity& activity, const QDate& day)
{
    const QString series = seriesId(activity);
    for (const auto& e : exceptions) {
        if (e.activityId == series && DayMath::dayOf(e.originalDate) == day) {
            return e;
        }
    }
    return std::nullopt;
}

// Looks through all matches instead of the first one, so a deletion counts even when a live
// exception for the same day stands before it.
bool ActivityOccurrence::isDeletedOnDay(const QList<ActivityException>& exceptions, const Activity& activity,
                                        const QDate& day)
{
    const QString series = seriesId(activity);
    return std::any_of(exceptions.begin(), exceptions.end(), [&](const ActivityException& e) {
        return e.isDeleted && e.activityId == series && DayMath::dayOf(e.originalDate) == day;
    });
}

// The id stays that of the activity, and isDeleted is not looked at. Override fields already on
// the activity are kept, and ActivityEffective would still prefer those over the times written
// here.
Activity ActivityOccurrence::withException(const Activity& activity, const ActivityException& exception)
{
    Activity copy = activity;
    replaceWhenGiven(copy.dueTime, exception.overrideDueTime);
    replaceWhenGiven(copy.endTime, exception.overrideEndTime);
    replaceWhenGiven(copy.title, exception.overrideTitle);
    replaceWhenGiven(copy.iconName, exception.overrideIconName);
    replaceWhenGiven(copy.notificationMinutesBefore, exception.overrideNotificationMinutesBefore);
    replaceWhenGiven(copy.description, exception.overrideDescription);
    replaceWhenGiven(copy.type, exception.overrideType);
    replaceWhenGiven(copy.priority, exception.overridePriority);
    replaceWhenGiven(copy.colorValue, exception.overrideColorValue);
    replaceWhenGiven(copy.tagIds, exception.overrideTagIds);
    replaceWhenGiven(copy.knowledgeItemIds, exception.overrideKnowledgeItemIds);
    return copy;
}

std::optional<Activity> ActivityOccurrence::onDay(const Activity& activity,
                                                  const QList<ActivityException>& exceptions, const QDate& day)
{
    // A one-off activity is returned as stored; exceptions play no part, not even deleted ones.
    if (activity.periodicity == ActivityPeriodicity::none) {
        return ActivityExtensions::occursOnDay(activity, day) ? std::optional<Activity>(activity) : std::nullopt;
    }
    // A deletion beats a live exception for the same day.
    if (isDeletedOnDay(exceptions, activity, day) || !ActivityExtensions::occursOnDay(activity, day)) {
        return std::nullopt;
    }
    const auto live = ActivityExceptionList::findForActivity(exceptions, activity, day.startOfDay());
    return live ? withException(activity, *live) : activity;
}

// Does not check that the series occurs on the day or that the day was deleted: in both cases an
// activity still comes back, so that question belongs to onDay.
Activity ActivityOccurrence::withDayOverrides(const Activity& activity, const QList<ActivityException>& exceptions,
                                              const QDate& day)
{
    if (activity.periodicity == ActivityPeriodicity::none) {
        return activity;
    }
    const auto live = ActivityExceptionList::findForActivity(exceptions, activity, DayMath::startOfDay(day));
    if (!live) {
        return activity;
    }
    Activity copy = activity;
    // Only start, end, icon and reminder lead are carried over; a title in the exception does not
    // reach the result. An override the exception leaves absent keeps what the activity already
    // had.
    replaceWhenGiven(copy.overrideDueTime, live->overrideDueTime);
    replaceWhenGiven(copy.overrideEndTime, live->overrideEndTime);
    replaceWhenGiven(copy.overrideIconName, live->overrideIconName);
    replaceWhenGiven(copy.overrideNotificationMinutesBefore, live->overrideNotificationMinutesBefore);
    return copy;
}

// For an activity without a root id this finds its own stored record; for one with a root id, the
// root's. None when the list no longer holds it.
std::optional<Activity> ActivityOccurrence::storedSeries(const QList<Activity>& stored, const Activity& occurrence)
{
    const QString series = seriesId(occurrence);
    for (const auto& a : stored) {
        if (a.id == series) {
            return a;
        }
    }
    return std::nullopt;
}

} // namespace orvane
