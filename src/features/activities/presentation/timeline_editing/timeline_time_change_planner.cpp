#include "features/activities/presentation/timeline_editing/timeline_time_change_planner.h"

#include "features/activities/domain/entities/activity_occurrence.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/editing/series_planner.h"

#include <algorithm>

namespace orvane {

namespace {

Activity storedOf(const TimelineTimeChange& change, const ActivitiesSnapshot& held)
{
    const auto found = std::find_if(held.activities.cbegin(), held.activities.cend(),
                                    [&change](const Activity& a) { return a.id == change.activity.id; });
    return found != held.activities.cend() ? *found : change.activity;
}

// The exception without its times, or none when nothing else of it is left.
std::optional<ActivityException> withoutTimes(ActivityException e)
{
    e.overrideDueTime.reset();
    e.overrideEndTime.reset();
    ActivityException bare;
    bare.id = e.id;
    bare.activityId = e.activityId;
    bare.originalDate = e.originalDate;
    bare.createdAt = e.createdAt;
    bare.updatedAt = e.updatedAt;
    if (e == bare) {
        return std::nullopt;
    }
    return e;
}

} // namespace

TimelineTimeChangePlanner::TimelineTimeChangePlanner(const Clock& clock, IdSource newId)
    : m_clock(clock)
    , m_newId(std::move(newId))
{
}

bool TimelineTimeChangePlanner::asksChoice(const Activity& activity)
{
    return activity.periodicity != ActivityPeriodicity::none;
}

ActivitiesCommands TimelineTimeChangePlanner::plan(const TimelineTimeChange& change,
                                                   std::optional<RecurringTimeEditChoice> choice,
                                                   const ActivitiesSnapshot& held) const
{
    const Activity stored = storedOf(change, held);
    if (!asksChoice(stored)) {
        // A split-off occurrence read from the store also holds its times
        // as overrides; they would hide the new ones.
        const Activity own = ActivityOccurrence::isDetached(stored) ? ActivityOccurrence::withoutOverrides(stored) : stored;
        ActivityChanges changes;
        changes.dueDate = DayMath::startOfDay(change.targetDay);
        // The end date keeps its distance from the start date.
        const QDate from = own.dueDate ? DayMath::dayOf(*own.dueDate) : change.day;
        changes.endDate = DayMath::shiftDays(own.endDate, from.daysTo(change.targetDay));
        changes.dueTime = change.start;
        changes.endTime = change.end;
        changes.updatedAt = m_clock.now();
        return {UpdateActivityEvent{own.copyWith(changes)}};
    }
    if (!choice) {
        return {};
    }
    // One counter for every id made here, the series planner's included.
    const SeriesPlanner series(m_clock, [this] { return m_newId(); });
    const SeriesTarget target{stored, change.day, held};
    if (*choice == RecurringTimeEditChoice::thisAndFuture) {
        // The day's own times would keep the moved block where it was while
        // the days after it take the new ones; its other values stay.
        ActivitiesCommands commands;
        SeriesTarget rest = target;
        const QString seriesId = ActivityOccurrence::seriesId(stored);
        for (auto e = rest.held.exceptions.begin(); e != rest.held.exceptions.end();) {
            const bool timed = e->overrideDueTime || e->overrideEndTime;
            if (e->isDeleted || !timed || e->activityId != seriesId || DayMath::dayOf(e->originalDate) != change.day) {
                ++e;
                continue;
            }
            if (std::optional<ActivityException> kept = withoutTimes(*e)) {
                kept->updatedAt = m_clock.now();
                commands.append(SaveActivityExceptionEvent{*kept});
                *e = *kept;
                ++e;
            } else {
                commands.append(DeleteActivityExceptionEvent{e->id});
                e = rest.held.exceptions.erase(e);
            }
        }
        commands.append(series.move(rest, SeriesScope::thisAndFollowing, change.start, change.end));
        return commands;
    }
    if (change.targetDay == change.day) {
        return series.move(target, SeriesScope::thisOnly, change.start, change.end);
    }
    ActivitiesCommands commands = series.remove(target, SeriesScope::thisOnly);
    commands.append(AddActivityEvent{splitOff(change, stored, held)});
    return commands;
}

// The occurrence as it showed on its own day, now a one-off activity of the
// target day that remembers its series and day.
Activity TimelineTimeChangePlanner::splitOff(const TimelineTimeChange& change, const Activity& stored,
                                             const ActivitiesSnapshot& held) const
{
    Activity a = ActivityOccurrence::onDay(stored, held.exceptions, change.day).value_or(change.activity);
    a.id = m_newId();
    a.periodicity = ActivityPeriodicity::none;
    a.rootSeriesId = ActivityOccurrence::seriesId(stored);
    a.originalDueDate = DayMath::startOfDay(change.day);
    if (a.dueDate && a.endDate) {
        const qint64 span = DayMath::dayOf(*a.dueDate).daysTo(DayMath::dayOf(*a.endDate));
        a.endDate = DayMath::startOfDay(change.targetDay.addDays(span));
    } else {
        a.endDate = std::nullopt;
    }
    a.dueDate = DayMath::startOfDay(change.targetDay);
    a.dueTime = change.start;
    a.endTime = change.end;
    a.repeatDays = {};
    a.repeatInterval = 1;
    a.repeatEndDate = std::nullopt;
    a.repeatCount = std::nullopt;
    a.monthlyPattern = std::nullopt;
    a.weekOfMonth = std::nullopt;
    a.completedDates = {};
    a.lastCompletedOn = std::nullopt;
    a.sortOrder = std::nullopt;
    a.createdAt = m_clock.now();
    a.updatedAt = std::nullopt;
    return ActivityOccurrence::withoutOverrides(std::move(a));
}

} // namespace orvane
