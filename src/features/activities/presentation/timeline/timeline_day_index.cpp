#include "features/activities/presentation/timeline/timeline_day_index.h"

#include "features/activities/domain/entities/activity_extensions.h"
#include "features/activities/domain/entities/activity_occurrence.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/timeline/timeline_day_layout.h"

#include <algorithm>

namespace orvane {

namespace {

void addOnce(QList<QDate>& days, const QDate& day)
{
    if (!days.contains(day)) {
        days.append(day);
    }
}

// The completions as isCompletedOnDay reads them: the dates when there are
// any, else the last completion.
QList<QDate> completedDaysOf(const Activity& activity)
{
    QList<QDate> days;
    if (activity.completedDates.isEmpty()) {
        if (activity.lastCompletedOn) {
            days.append(DayMath::dayOf(*activity.lastCompletedOn));
        }
        return days;
    }
    for (const auto& done : activity.completedDates) {
        addOnce(days, DayMath::dayOf(done));
    }
    return days;
}

} // namespace

TimelineDayIndex::TimelineDayIndex(const QList<Activity>& activities, const QList<ActivityException>& exceptions)
    : m_activities(activities)
    , m_exceptions(exceptions)
{
    for (qsizetype i = 0; i < m_activities.size(); ++i) {
        const Activity& a = m_activities[i];
        if (a.periodicity == ActivityPeriodicity::none) {
            const bool onGrid = a.showOnTimeline && a.status != ActivityStatus::completed;
            QList<QDate> days;
            for (const auto& t : {a.dueTime, a.dueDate}) {
                if (t) {
                    addOnce(days, DayMath::dayOf(*t));
                }
            }
            for (const auto& day : days) {
                m_plainByDay[day].append({i, onGrid});
            }
            continue;
        }
        // A completed series shows on no day and counts on none.
        if (a.status == ActivityStatus::completed) {
            continue;
        }
        m_series.append({i, a.showOnTimeline, {}, {}, completedDaysOf(a)});
    }
    // Activities sharing a series id share its exceptions.
    QHash<QString, QList<qsizetype>> sharing;
    for (qsizetype s = 0; s < m_series.size(); ++s) {
        sharing[ActivityOccurrence::seriesId(m_activities[m_series[s].activity])].append(s);
    }
    for (qsizetype e = 0; e < m_exceptions.size(); ++e) {
        const ActivityException& exception = m_exceptions[e];
        const auto found = sharing.constFind(exception.activityId);
        if (found == sharing.cend()) {
            continue;
        }
        const QDate day = DayMath::dayOf(exception.originalDate);
        for (const qsizetype s : *found) {
            Series& series = m_series[s];
            if (exception.isDeleted) {
                addOnce(series.deletedDays, day);
            } else if (std::none_of(series.liveDays.begin(), series.liveDays.end(),
                                    [&day](const auto& live) { return live.first == day; })) {
                series.liveDays.append({day, e});
            }
        }
    }
}

std::optional<Activity> TimelineDayIndex::occurrence(const Series& series, const QDate& day) const
{
    const Activity& activity = m_activities[series.activity];
    if (series.deletedDays.contains(day) || !ActivityExtensions::occursOnDay(activity, day)) {
        return std::nullopt;
    }
    for (const auto& [liveDay, e] : series.liveDays) {
        if (liveDay == day) {
            return ActivityOccurrence::withException(activity, m_exceptions[e]);
        }
    }
    return activity;
}

QList<Activity> TimelineDayIndex::dayList(const QDate& day, bool forGrid) const
{
    // Both sources are in input order: merged, the list is too.
    const QList<Plain> plains = m_plainByDay.value(day);
    auto plain = plains.cbegin();
    QList<Activity> result;
    result.reserve(plains.size() + m_series.size());
    const auto takePlainsBefore = [&](qsizetype position) {
        for (; plain != plains.cend() && plain->activity < position; ++plain) {
            if (!forGrid || plain->onGrid) {
                result.append(m_activities[plain->activity]);
            }
        }
    };
    for (const auto& series : m_series) {
        if (forGrid && (!series.onGrid || series.completedDays.contains(day))) {
            continue;
        }
        if (auto shown = occurrence(series, day)) {
            takePlainsBefore(series.activity);
            result.append(std::move(*shown));
        }
    }
    takePlainsBefore(m_activities.size());
    return result;
}

QList<Activity> TimelineDayIndex::activitiesForDay(const QDate& day) const
{
    return TimelineDayLayout::sortedForGrid(dayList(day, true));
}

QList<Activity> TimelineDayIndex::activitiesForProgressDay(const QDate& day) const
{
    return dayList(day, false);
}

} // namespace orvane
