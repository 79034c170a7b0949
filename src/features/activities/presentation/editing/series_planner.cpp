#include "features/activities/presentation/editing/series_planner.h"

#include "features/activities/domain/entities/activity_extensions.h"
#include "features/activities/domain/entities/activity_occurrence.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/widgets/activity_helpers.h"

#include <algorithm>

namespace orvane {

namespace {

// The completed days of an activity, the older single-day form included.
QList<QDateTime> completionsOf(const Activity& activity)
{
    if (activity.completedDates.isEmpty() && activity.lastCompletedOn) {
        return {*activity.lastCompletedOn};
    }
    return activity.completedDates;
}

std::optional<QDateTime> latest(const QList<QDateTime>& days)
{
    if (days.isEmpty()) {
        return std::nullopt;
    }
    return *std::max_element(days.begin(), days.end());
}

// Ends the series on the day before `day`, unless it already ends earlier.
ActivityChanges endBefore(const Activity& series, const QDate& day, const QDateTime& now)
{
    const QDate lastDay = day.addDays(-1);
    ActivityChanges changes;
    if (!series.repeatEndDate || DayMath::dayOf(*series.repeatEndDate) > lastDay) {
        changes.repeatEndDate = DayMath::startOfDay(lastDay);
    }
    changes.updatedAt = now;
    return changes;
}

ActivitiesCommands deleteExceptionsFrom(const QList<ActivityException>& exceptions, const QString& seriesId,
                                        const std::optional<QDate>& from)
{
    ActivitiesCommands commands;
    for (const auto& exception : exceptions) {
        if (exception.activityId == seriesId && (!from || DayMath::dayOf(exception.originalDate) >= *from)) {
            commands.append(DeleteActivityExceptionEvent{exception.id});
        }
    }
    return commands;
}

Activity withoutCount(const Activity& series)
{
    ActivityChanges changes;
    changes.resetRepeatCount = true;
    return series.copyWith(changes);
}

} // namespace

SeriesPlanner::SeriesPlanner(const Clock& clock, IdSource newId) : m_clock(clock), m_newId(std::move(newId)) { }

bool SeriesPlanner::isFirstOccurrence(const Activity& series, const QDate& day)
{
    if (!series.dueDate) {
        return true;
    }
    // The first occurrence always counts, so the count cannot hide it.
    const Activity probe = withoutCount(series);
    for (QDate d = DayMath::dayOf(*series.dueDate); d < day; d = d.addDays(1)) {
        if (ActivityExtensions::occursOnDay(probe, d)) {
            return false;
        }
    }
    return true;
}

int SeriesPlanner::occurrencesBefore(const Activity& series, const QDate& day)
{
    if (!series.dueDate) {
        return 0;
    }
    const Activity probe = withoutCount(series);
    int count = 0;
    for (QDate d = DayMath::dayOf(*series.dueDate); d < day; d = d.addDays(1)) {
        if (ActivityExtensions::occursOnDay(probe, d)) {
            ++count;
        }
    }
    return count;
}

// The stored record of the given activity itself: an occurrence copy may hold
// the occurrence's values in its base fields.
Activity SeriesPlanner::storedOrGiven(const SeriesTarget& target) const
{
    for (const auto& a : target.held.activities) {
        if (a.id == target.activity.id) {
            return a;
        }
    }
    return target.activity;
}

Activity SeriesPlanner::storedSeries(const SeriesTarget& target) const
{
    return ActivityOccurrence::storedSeries(target.held.activities, target.activity).value_or(storedOrGiven(target));
}

std::optional<ActivityException> SeriesPlanner::liveException(const SeriesTarget& target)
{
    return ActivityExceptionList::findForActivity(target.held.exceptions, target.activity,
                                                  DayMath::startOfDay(target.day));
}

ActivityException SeriesPlanner::newException(const Activity& activity, const QDate& day) const
{
    const QDateTime now = m_clock.now();
    ActivityException exception;
    exception.id = m_newId();
    exception.activityId = ActivityOccurrence::seriesId(activity);
    exception.originalDate = DayMath::startOfDay(day);
    exception.createdAt = now;
    exception.updatedAt = now;
    return exception;
}

ActivitiesCommands SeriesPlanner::save(const SeriesTarget& target, SeriesScope scope, const SeriesEdit& edit) const
{
    if (!ActivityOccurrence::isInSeries(target.activity)) {
        return {UpdateActivityEvent{target.activity.copyWith(edit.changes)}};
    }
    switch (scope) {
    case SeriesScope::wholeSeries: {
        Activity own = storedOrGiven(target);
        if (ActivityOccurrence::isDetached(own)) {
            // Read from the store, a split-off occurrence's own times also
            // sit in its override fields; left there, they would hide the
            // values saved now.
            own = ActivityOccurrence::withoutOverrides(std::move(own));
        }
        return {UpdateActivityEvent{own.copyWith(edit.changes)}};
    }
    case SeriesScope::thisOnly: {
        const auto live = liveException(target);
        ActivityException exception = edit.occurrence.applyTo(live ? *live : newException(target.activity, target.day));
        exception.updatedAt = m_clock.now();
        return {SaveActivityExceptionEvent{exception}};
    }
    case SeriesScope::thisAndFollowing: {
        const Activity series = storedSeries(target);
        if (isFirstOccurrence(series, target.day)) {
            return rewriteSeries(target, edit.changes);
        }
        return splitSeries(series, target, edit.changes);
    }
    }
    return {};
}

ActivitiesCommands SeriesPlanner::rewriteSeries(const SeriesTarget& target, const ActivityChanges& changes) const
{
    const QString rootId = ActivityOccurrence::seriesId(target.activity);
    const Activity root = storedSeries(target);

    ActivitiesCommands commands = deleteExceptionsFrom(target.held.exceptions, rootId, std::nullopt);
    commands.append(UpdateActivityEvent{root.copyWith(changes)});

    QList<Activity> touched;
    const QDateTime now = m_clock.now();
    for (const auto& a : target.held.activities) {
        const bool member = a.id == target.activity.id || a.rootSeriesId == rootId || a.id == rootId;
        if (member && a.id != rootId) {
            touched.append(a.copyWith({.updatedAt = now}));
        }
    }
    if (!touched.isEmpty()) {
        commands.append(BatchUpdateActivitiesEvent{touched});
    }
    return commands;
}

ActivitiesCommands SeriesPlanner::splitSeries(const Activity& series, const SeriesTarget& target,
                                              const ActivityChanges& changes) const
{
    const QDate day = target.day;
    const QDateTime now = m_clock.now();

    QList<QDateTime> before;
    QList<QDateTime> after;
    for (const auto& done : completionsOf(series)) {
        (DayMath::dayOf(done) < day ? before : after).append(done);
    }

    ActivityChanges ending = endBefore(series, day, now);
    ending.completedDates = before;
    ending.lastCompletedOn = latest(before);
    ending.resetLastCompletedOn = before.isEmpty();
    const Activity ended = series.copyWith(ending);

    // The edited series moved so that its first day lands on the split day;
    // a start date changed in the edit keeps its distance.
    const Activity edited = series.copyWith(changes);
    const qint64 offset = DayMath::dayOf(*series.dueDate).daysTo(day);
    Activity next = edited;
    next.id = m_newId();
    next.createdAt = now;
    next.updatedAt = std::nullopt;
    next.sortOrder = std::nullopt;
    next.rootSeriesId = std::nullopt;
    next.originalDueDate = std::nullopt;
    next = ActivityOccurrence::withoutOverrides(std::move(next));
    next.dueDate = edited.dueDate ? DayMath::startOfDay(DayMath::dayOf(*edited.dueDate).addDays(offset))
                                  : DayMath::startOfDay(day);
    next.endDate = DayMath::shiftDays(edited.endDate, offset);
    next.dueTime = DayMath::shiftDays(edited.dueTime, offset);
    next.endTime = DayMath::shiftDays(edited.endTime, offset);
    next.completedDates = after;
    next.lastCompletedOn = latest(after);
    if (edited.repeatCount && *edited.repeatCount >= 1) {
        // Below 1 would mean "no limit"; the split day itself still counts.
        next.repeatCount = std::max(1, *edited.repeatCount - occurrencesBefore(series, day));
    }

    ActivitiesCommands commands =
        deleteExceptionsFrom(target.held.exceptions, ActivityOccurrence::seriesId(target.activity), day);
    commands.append(UpdateActivityEvent{ended});
    commands.append(AddActivityEvent{next});
    return commands;
}

ActivitiesCommands SeriesPlanner::move(const SeriesTarget& target, SeriesScope scope,
                                       const std::optional<QDateTime>& start,
                                       const std::optional<QDateTime>& end) const
{
    // The series (or a one-off activity) moves by as many days as the
    // occurrence did; its times are written on its own first day.
    const Activity record = storedSeries(target);
    const QDate seriesDay = record.dueDate ? DayMath::dayOf(*record.dueDate) : target.day;
    const qint64 toSeries = target.day.daysTo(seriesDay);
    const qint64 moved = start ? target.day.daysTo(DayMath::dayOf(*start)) : 0;

    SeriesEdit edit;
    edit.changes.dueTime = DayMath::shiftDays(start, toSeries);
    edit.changes.resetDueTime = !start;
    edit.changes.endTime = DayMath::shiftDays(end, toSeries);
    edit.changes.resetEndTime = !end;
    edit.changes.dueDate = DayMath::shiftDays(record.dueDate, moved);
    edit.changes.endDate = DayMath::shiftDays(record.endDate, moved);
    edit.occurrence.times = OccurrenceChange::Times{start, end};
    return save(target, scope, edit);
}

ActivitiesCommands SeriesPlanner::deleteWhole(const Activity& activity,
                                              const QList<ActivityException>& exceptions) const
{
    ActivitiesCommands commands{DeleteActivityEvent{activity.id}};
    commands.append(deleteExceptionsFrom(exceptions, activity.id, std::nullopt));
    return commands;
}

ActivitiesCommands SeriesPlanner::remove(const SeriesTarget& target, SeriesScope scope) const
{
    if (!ActivityOccurrence::isInSeries(target.activity) || scope == SeriesScope::wholeSeries) {
        return deleteWhole(storedOrGiven(target), target.held.exceptions);
    }
    if (scope == SeriesScope::thisOnly) {
        const auto live = liveException(target);
        ActivityException exception = live ? *live : newException(target.activity, target.day);
        exception.isDeleted = true;
        exception.updatedAt = m_clock.now();
        return {SaveActivityExceptionEvent{exception}};
    }
    const Activity series = storedSeries(target);
    if (isFirstOccurrence(series, target.day)) {
        return deleteWhole(series, target.held.exceptions);
    }
    ActivitiesCommands commands =
        deleteExceptionsFrom(target.held.exceptions, ActivityOccurrence::seriesId(target.activity), target.day);
    commands.append(UpdateActivityEvent{series.copyWith(endBefore(series, target.day, m_clock.now()))});
    return commands;
}

ActivitiesCommands SeriesPlanner::completeOnDay(const SeriesTarget& target, const ActivityChanges& changes,
                                                const QDate& day) const
{
    const Activity saved = storedOrGiven(target).copyWith(changes);
    return {UpdateActivityEvent{ActivityHelpers::markCompletedOnDay(saved, DayMath::startOfDay(day), m_clock)}};
}

} // namespace orvane
