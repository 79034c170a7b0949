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

// Whether the activity is an occurrence split off the series (moved to
// another day) that shows on `from` or later.
bool isMovedCopyFrom(const Activity& a, const QString& seriesId, const QDate& from)
{
    if (!ActivityOccurrence::isDetached(a) || *a.rootSeriesId != seriesId) {
        return false;
    }
    const auto& own = a.dueDate ? a.dueDate : a.dueTime;
    return own && DayMath::dayOf(*own) >= from;
}

template <typename T>
void takeWhenChanged(T& field, const T& before, const T& after)
{
    if (before != after) {
        field = after;
    }
}

// A moved copy of an occurrence takes the values a change of its series
// changed; its day and times are its own.
Activity withChangedValues(Activity copy, const Activity& before, const Activity& after)
{
    copy = ActivityOccurrence::withoutOverrides(std::move(copy));
    takeWhenChanged(copy.title, before.title, after.title);
    takeWhenChanged(copy.description, before.description, after.description);
    takeWhenChanged(copy.type, before.type, after.type);
    takeWhenChanged(copy.priority, before.priority, after.priority);
    takeWhenChanged(copy.iconName, before.iconName, after.iconName);
    takeWhenChanged(copy.tagIds, before.tagIds, after.tagIds);
    takeWhenChanged(copy.knowledgeItemIds, before.knowledgeItemIds, after.knowledgeItemIds);
    takeWhenChanged(copy.colorValue, before.colorValue, after.colorValue);
    takeWhenChanged(copy.notificationMinutesBefore, before.notificationMinutesBefore,
                    after.notificationMinutesBefore);
    return copy;
}

// The day the series split off at `day` starts on. A weekly rule of every
// n >= 2 weeks counts its weeks in blocks of 7 x n days from its first day:
// started on the split day, the blocks would move, so when a weekday of the
// rule comes earlier in the block than the split day, the new series starts
// with the block and hides the days before the split.
QDate splitStart(const Activity& rule, const QDate& first, const QDate& day)
{
    const int n = std::max(1, rule.repeatInterval);
    if (rule.periodicity != ActivityPeriodicity::weekly || n == 1 || rule.repeatDays.isEmpty()) {
        return day;
    }
    const qint64 block = 7LL * n;
    const QDate blockStart = first.addDays(first.daysTo(day) / block * block);
    for (QDate d = blockStart; d < day; d = d.addDays(1)) {
        if (rule.repeatDays.contains(DayMath::weekday(d))) {
            return blockStart;
        }
    }
    return day;
}

} // namespace

SeriesPlanner::SeriesPlanner(const Clock& clock, IdSource newId) : m_clock(clock), m_newId(std::move(newId)) { }

bool SeriesPlanner::isFirstOccurrence(const Activity& series, const QDate& day,
                                      const QList<ActivityException>& exceptions)
{
    if (!series.dueDate) {
        return true;
    }
    // The first occurrence always counts, so the count cannot hide it.
    const Activity probe = withoutCount(series);
    for (QDate d = DayMath::dayOf(*series.dueDate); d < day; d = d.addDays(1)) {
        if (ActivityExtensions::occursOnDay(probe, d) && !ActivityOccurrence::isDeletedOnDay(exceptions, series, d)) {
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
        if (isFirstOccurrence(series, target.day, target.held.exceptions)) {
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
    const Activity rewritten = root.copyWith(changes);

    // The per-day values stay: a day shows its own values over the new ones.
    ActivitiesCommands commands{UpdateActivityEvent{rewritten}};

    QList<Activity> touched;
    const QDateTime now = m_clock.now();
    for (const auto& a : target.held.activities) {
        const bool member = a.id == target.activity.id || a.rootSeriesId == rootId || a.id == rootId;
        if (!member || a.id == rootId) {
            continue;
        }
        const Activity base = isMovedCopyFrom(a, rootId, target.day) ? withChangedValues(a, root, rewritten) : a;
        touched.append(base.copyWith({.updatedAt = now}));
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
    const QString seriesId = ActivityOccurrence::seriesId(target.activity);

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

    // The edited series moved so that its first day lands where the split
    // starts it; a start date changed in the edit keeps its distance.
    const Activity edited = series.copyWith(changes);
    const QDate first = DayMath::dayOf(*series.dueDate);
    const QDate start = splitStart(edited, first, day);
    const qint64 offset = first.daysTo(start);
    const qint64 moved = edited.dueDate ? first.daysTo(DayMath::dayOf(*edited.dueDate)) : 0;
    Activity next = edited;
    next.id = m_newId();
    next.createdAt = now;
    next.updatedAt = std::nullopt;
    next.sortOrder = std::nullopt;
    next.rootSeriesId = std::nullopt;
    next.originalDueDate = std::nullopt;
    next = ActivityOccurrence::withoutOverrides(std::move(next));
    next.dueDate = DayMath::startOfDay(start.addDays(moved));
    next.endDate = DayMath::shiftDays(edited.endDate, offset);
    next.dueTime = DayMath::shiftDays(edited.dueTime, offset);
    next.endTime = DayMath::shiftDays(edited.endTime, offset);
    next.completedDates = after;
    next.lastCompletedOn = latest(after);

    // Days of the new series before the split day showed the old series'
    // occurrences; they stay hidden in the new one.
    QList<QDate> hidden;
    const Activity rule = withoutCount(next);
    for (QDate d = start.addDays(moved); d < day.addDays(moved); d = d.addDays(1)) {
        if (ActivityExtensions::occursOnDay(rule, d)) {
            hidden.append(d);
        }
    }
    if (edited.repeatCount && *edited.repeatCount >= 1) {
        // Below 1 would mean "no limit"; the split day itself still counts.
        const int left = *edited.repeatCount - occurrencesBefore(series, day);
        next.repeatCount = std::max(1, left) + static_cast<int>(hidden.size());
    }

    // The old series ends first and the new one comes last, so that no day
    // shows twice or loses its own values in between.
    ActivitiesCommands commands{UpdateActivityEvent{ended}};
    // Every day from the split on keeps its own values and deletions, now
    // under the new series.
    for (ActivityException exception : target.held.exceptions) {
        if (exception.activityId == seriesId && DayMath::dayOf(exception.originalDate) >= day) {
            exception.activityId = next.id;
            exception.updatedAt = now;
            commands.append(SaveActivityExceptionEvent{exception});
        }
    }
    for (const auto& d : hidden) {
        ActivityException exception = newException(next, d);
        exception.isDeleted = true;
        commands.append(SaveActivityExceptionEvent{exception});
    }
    commands.append(AddActivityEvent{next});

    // Occurrences moved to a day from the split on belong to the new series.
    QList<Activity> copies;
    for (const auto& a : target.held.activities) {
        if (isMovedCopyFrom(a, seriesId, day)) {
            Activity copy = withChangedValues(a, series, edited);
            copy.rootSeriesId = next.id;
            copy.updatedAt = now;
            copies.append(copy);
        }
    }
    if (!copies.isEmpty()) {
        commands.append(BatchUpdateActivitiesEvent{copies});
    }
    return commands;
}

ActivitiesCommands SeriesPlanner::move(const SeriesTarget& target, SeriesScope scope,
                                       const std::optional<QDateTime>& start,
                                       const std::optional<QDateTime>& end) const
{
    // The series (or a one-off activity) moves by as many days as the
    // occurrence did; its times are written on its own first day.
    const Activity record = target.activity.periodicity == ActivityPeriodicity::none ? storedOrGiven(target)
                                                                                     : storedSeries(target);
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
    const QString seriesId = ActivityOccurrence::seriesId(target.activity);
    ActivitiesCommands commands;
    if (isFirstOccurrence(series, target.day, target.held.exceptions)) {
        commands = deleteWhole(series, target.held.exceptions);
    } else {
        // Ended first, so that no later day shows again in between.
        commands.append(UpdateActivityEvent{series.copyWith(endBefore(series, target.day, m_clock.now()))});
        commands.append(deleteExceptionsFrom(target.held.exceptions, seriesId, target.day));
    }
    // Nothing of the series shows from the day on: occurrences moved there
    // go too.
    for (const auto& a : target.held.activities) {
        if (isMovedCopyFrom(a, seriesId, target.day)) {
            commands.append(DeleteActivityEvent{a.id});
        }
    }
    return commands;
}

ActivitiesCommands SeriesPlanner::completeOnDay(const SeriesTarget& target, const ActivityChanges& changes,
                                                const QDate& day) const
{
    const Activity saved = storedOrGiven(target).copyWith(changes);
    return {UpdateActivityEvent{ActivityHelpers::markCompletedOnDay(saved, DayMath::startOfDay(day), m_clock)}};
}

} // namespace orvane
