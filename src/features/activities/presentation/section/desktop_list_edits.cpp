/*
 * Turns one gesture on a list row into commands built from a snapshot, without changing that
 * snapshot. The lookup comes first and pairs the stored record with the copy shown on the day,
 * which differs when a series has a live exception there. Time and link changes then branch on
 * that: an overridden day goes to the series planner for that occurrence alone, while the rest
 * update the stored record. Completion and progress work on the stored record in both cases. An id
 * that is not in the snapshot yields no commands.
 */
#include "features/activities/presentation/section/desktop_list_edits.h"

#include "features/activities/domain/entities/activity_extensions.h"
#include "features/activities/domain/entities/activity_occurrence.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/editing/series_planner.h"
#include "features/activities/presentation/widgets/activity_day_list.h"
#include "features/activities/presentation/widgets/activity_helpers.h"

namespace orvane {

namespace {

// Works on its own copy, so the caller's list stays as it was. From a, b, a the id a gives b,
// since removeAll takes out repeats, and the id c gives a, b, a, c.
QStringList toggled(QStringList ids, const QString& id)
{
    if (ids.contains(id)) {
        ids.removeAll(id);
    } else {
        ids.append(id);
    }
    return ids;
}

} // namespace

// The clock is kept by reference and has to outlive this object; the id source is moved in and
// handed to the planners made later.
DesktopListEdits::DesktopListEdits(const Clock& clock, IdSource newId) : m_clock(clock), m_newId(std::move(newId)) { }

// The first activity with the id decides the result. A plain one has no occurrences, so its stored
// and shown copies are equal and the day plays no part; for a series the exceptions are searched
// at the start of the day.
std::optional<DesktopListEdits::Row> DesktopListEdits::rowOf(const ActivitiesSnapshot& held, const QString& id,
                                                             const QDate& day)
{
    for (const auto& a : held.activities) {
        if (a.id != id) {
            continue;
        }
        if (a.periodicity == ActivityPeriodicity::none) {
            return Row{a, a, false};
        }
        const auto live = ActivityExceptionList::findForActivity(held.exceptions, a, DayMath::startOfDay(day));
        return Row{a, live ? ActivityOccurrence::withException(a, *live) : a, live.has_value()};
    }
    return std::nullopt;
}

std::optional<DesktopListEdits::Completion> DesktopListEdits::toggleComplete(const ActivitiesSnapshot& held,
                                                                             const QString& id,
                                                                             const QDate& day) const
{
    const auto row = rowOf(held, id, day);
    if (!row) {
        return std::nullopt;
    }
    const Activity& a = row->stored;
    // Done is read from the stored record for this day, so a series can be done on one day and
    // open on the next.
    const bool done = ActivityDayList::isDoneOnDay(a, day);
    Activity next;
    if (a.periodicity == ActivityPeriodicity::none) {
        // Unchecking goes to notStarted, so an activity that was in progress does not get that
        // status back by a second toggle. Only the undo command, which carries the whole old
        // record, restores it.
        next = a.copyWith({.status = done ? ActivityStatus::notStarted : ActivityStatus::completed,
                           .updatedAt = m_clock.now()});
    } else {
        const QDateTime dayStart = DayMath::startOfDay(day);
        next = done ? ActivityHelpers::unmarkCompletedOnDay(a, dayStart, m_clock)
                    : ActivityHelpers::markCompletedOnDay(a, dayStart, m_clock);
    }
    return Completion{{UpdateActivityEvent{next}}, {UpdateActivityEvent{a}}};
}

ActivitiesCommands DesktopListEdits::toggleInProgress(const ActivitiesSnapshot& held, const QString& id) const
{
    // The outcome depends on the stored record alone, so no day is passed.
    const auto row = rowOf(held, id, {});
    if (!row) {
        return {};
    }
    const Activity& a = row->stored;
    // The guard covers plain activities only. A series whose status is completed passes it and
    // becomes inProgress.
    if (a.periodicity == ActivityPeriodicity::none && a.status == ActivityStatus::completed) {
        return {};
    }
    const auto status = a.status == ActivityStatus::inProgress ? ActivityStatus::notStarted : ActivityStatus::inProgress;
    return {UpdateActivityEvent{a.copyWith({.status = status, .updatedAt = m_clock.now()})}};
}

std::optional<QDateTime> DesktopListEdits::pickerTime(const ActivitiesSnapshot& held, const QString& id,
                                                      const QDate& day, TimeField field) const
{
    const auto row = rowOf(held, id, day);
    if (!row) {
        return std::nullopt;
    }
    // An end without a value falls back to the start, and a start without one to midnight. With a
    // due time of 09:30 and no end, both pickers open at 09:30.
    const QDateTime start = ActivityEffective::effectiveDueTime(row->shown).value_or(DayMath::startOfDay(day));
    if (field == TimeField::start) {
        return start;
    }
    return ActivityEffective::effectiveEndTime(row->shown).value_or(start);
}

ActivitiesCommands DesktopListEdits::moveTimes(const ActivitiesSnapshot& held, const Row& row, const QDate& day,
                                               const std::optional<QDateTime>& start,
                                               const std::optional<QDateTime>& end) const
{
    // Hands the planner the stored record with the day and snapshot, and limits the move to this
    // one occurrence.
    const SeriesPlanner planner(m_clock, m_newId);
    return planner.move(SeriesTarget{row.stored, day, held}, SeriesScope::thisOnly, start, end);
}

ActivitiesCommands DesktopListEdits::setTime(const ActivitiesSnapshot& held, const QString& id, const QDate& day,
                                             TimeField field, const QTime& picked) const
{
    const auto row = rowOf(held, id, day);
    const auto from = pickerTime(held, id, day, field);
    if (!row || !from || !picked.isValid()) {
        return {};
    }
    // The local date is taken because the new value is built in local time. In a zone three hours
    // ahead of UTC, a held 22:30 UTC is 01:30 on the next local day, and that day is kept. Seconds
    // of the picked time are dropped, so 14:05:40 becomes 14:05.
    const QDateTime t(from->toLocalTime().date(), QTime(picked.hour(), picked.minute()));
    if (row->overridden) {
        const bool start = field == TimeField::start;
        // The move takes both ends, so the one that was not picked is passed on with its shown
        // value.
        return moveTimes(held, *row, day, start ? t : ActivityEffective::effectiveDueTime(row->shown),
                         start ? ActivityEffective::effectiveEndTime(row->shown) : t);
    }
    ActivityChanges changes{.updatedAt = m_clock.now()};
    (field == TimeField::start ? changes.dueTime : changes.endTime) = t;
    return {UpdateActivityEvent{row->stored.copyWith(changes)}};
}

ActivitiesCommands DesktopListEdits::clearTime(const ActivitiesSnapshot& held, const QString& id,
                                               const QDate& day) const
{
    const auto row = rowOf(held, id, day);
    if (!row) {
        return {};
    }
    // The stored record comes first in the list, and the occurrence's own command, if needed,
    // follows it. Both are worked out from the same snapshot, taken before either is applied.
    ActivitiesCommands commands{UpdateActivityEvent{
        row->stored.copyWith({.updatedAt = m_clock.now(), .resetDueTime = true, .resetEndTime = true})}};
    if (row->overridden) {
        // Without its own times the day would show the series' again.
        commands.append(moveTimes(held, *row, day, std::nullopt, std::nullopt));
    }
    return commands;
}

ActivitiesCommands DesktopListEdits::relink(const ActivitiesSnapshot& held, const QString& id, const QDate& day,
                                            const QString& linkId, bool tags) const
{
    const auto row = rowOf(held, id, day);
    if (!row) {
        return {};
    }
    // Starts from the shown ids, so on an overridden day the toggle acts on the links that
    // occurrence has.
    const QStringList next = toggled(tags ? row->shown.tagIds : row->shown.knowledgeItemIds, linkId);
    if (row->overridden) {
        // Only the one list is filled in the edit; the other fields keep their defaults.
        SeriesEdit edit;
        (tags ? edit.occurrence.tagIds : edit.occurrence.knowledgeItemIds) = next;
        const SeriesPlanner planner(m_clock, m_newId);
        return planner.save(SeriesTarget{row->stored, day, held}, SeriesScope::thisOnly, edit);
    }
    ActivityChanges changes{.updatedAt = m_clock.now()};
    (tags ? changes.tagIds : changes.knowledgeItemIds) = next;
    return {UpdateActivityEvent{row->stored.copyWith(changes)}};
}

ActivitiesCommands DesktopListEdits::toggleTag(const ActivitiesSnapshot& held, const QString& id, const QDate& day,
                                               const QString& tagId) const
{
    return relink(held, id, day, tagId, true);
}

ActivitiesCommands DesktopListEdits::toggleKnowledge(const ActivitiesSnapshot& held, const QString& id,
                                                     const QDate& day, const QString& itemId) const
{
    return relink(held, id, day, itemId, false);
}

} // namespace orvane
