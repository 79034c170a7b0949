#pragma once

#include "features/activities/domain/entities/activity.h"
#include "features/activities/domain/entities/activity_exception.h"
#include "features/activities/domain/entities/activity_extensions.h"
#include "features/activities/presentation/timeline/timeline_day_list.h"

#include <QDate>
#include <QHash>
#include <QList>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace orvane {

// The lists a timeline rebuild reads, prepared once for all the days it
// shows: one-off activities filed under the days they fall on, and each
// series with its exceptions and completions turned into days. A day then
// costs the series plus the one-off activities of that day, not a walk over
// every activity and every exception with a time zone conversion each.
// Holds shared copies of the lists; build one per change of the lists.
class TimelineDayIndex {
public:
    // The days a one-off activity shows on: the vertical grid takes the day
    // of its start and the day of its due date; the horizontal strip only
    // the day of its start.
    enum class PlainDays { startAndDueDate, startOnly };

    TimelineDayIndex(const QList<Activity>& activities, const QList<ActivityException>& exceptions,
                     PlainDays plainDays = PlainDays::startAndDueDate);

    // The grid's and the card view's activities of the day, occurrences with
    // the day's overrides written in, in the grid order
    // (TimelineDayLayout::gridLess).
    TimelineDayList dayListFor(const QDate& day) const;
    // Of those, the ones with a start time, which the hour grid lays out;
    // the others are not built at all.
    TimelineDayList timedDayListFor(const QDate& day) const;
    // The same as values.
    QList<Activity> activitiesForDay(const QDate& day) const { return dayListFor(day).toList(); }
    QList<Activity> timedActivitiesForDay(const QDate& day) const { return timedDayListFor(day).toList(); }
    // How many those are, without building them.
    qsizetype timedCountForDay(const QDate& day) const;
    // The most of those on any day from first to last, both included.
    qsizetype longestTimedDay(const QDate& first, const QDate& last) const;
    // The activities the day's progress header counts (done out of total),
    // in input order.
    TimelineDayList progressDayListFor(const QDate& day) const;
    QList<Activity> activitiesForProgressDay(const QDate& day) const { return progressDayListFor(day).toList(); }
    // How many of those are done on the day (TimelineDayLayout::isDoneOnDay),
    // out of how many, without building them: a day's overrides change
    // nothing that counts, and the index holds each series' completion days.
    struct Progress {
        qsizetype done = 0;
        qsizetype total = 0;
    };
    Progress progressForDay(const QDate& day) const;
    // Whether the index was made from these very lists (shared, so not
    // changed since): a rebuild for another reason can keep it.
    bool isOver(const QList<Activity>& activities, const QList<ActivityException>& exceptions,
                PlainDays plainDays = PlainDays::startAndDueDate) const
    {
        return m_plainDays == plainDays && m_activities.isSharedWith(activities)
            && m_exceptions.isSharedWith(exceptions);
    }

private:
    // The grid's sort key of a shown activity: {0, start minute}, or {1, 0}
    // when it has no start. Read once, as reading a minute costs a time zone
    // conversion.
    using StartKey = std::pair<int, int>;
    // The order's next key, the creation time, is kept beside the start:
    // read out of the activity, it would bring a cold activity into the
    // cache for every comparison of every day.
    struct Live {
        QDate day;
        qsizetype exception = 0;
        StartKey start;
    };
    // A stretch of one of the index's flat lists of days: a series' days
    // lie together there, not in small lists of their own each day's walk
    // would reach for one by one.
    struct Stretch {
        qsizetype first = 0;
        qsizetype count = 0;
    };
    struct Series {
        qsizetype activity = 0;
        bool onGrid = false; // shown on the timeline
        ActivityExtensions::SeriesDays days;
        StartKey start;
        QDateTime created;
        // Its end as TimelineDayLayout::endMinutes reads it, for the days it
        // shows as it is stored.
        std::optional<int> end;
        Stretch deletedDays; // in m_days
        // The first live exception of each day, in list order; in m_live.
        Stretch liveDays;
        Stretch completedDays; // in m_days
    };
    struct Plain {
        qsizetype activity = 0;
        bool onGrid = false; // shown on the timeline and not completed
        StartKey start;
        QDateTime created;
    };

    // An activity of the day and the exception it shows with, if any.
    struct Pick {
        qsizetype activity = 0;
        qsizetype exception = -1;
        StartKey start;
        // The creation time kept in the index's series or plain record.
        const QDateTime* created = nullptr;
        // The end read with the index (a series shown as stored), or none
        // yet: read from the shown activity when listed.
        const std::optional<int>* end = nullptr;
    };
    // The day's picks in input order: the grid's (shown on the timeline, not
    // done that day) or the progress header's.
    QList<Pick> picks(const QDate& day, bool forGrid) const;
    TimelineDayList dayList(const QDate& day, bool timedOnly) const;
    // The list of the picks in the order given: each occurrence an
    // exception changes is made once, the others are the loaded ones.
    template <typename Picks, typename PickOf>
    TimelineDayList listOf(const Picks& picks, PickOf pickOf) const;
    // Visits every series in order. Each day's walk reaches into every
    // series' activity and lists, far apart and mostly cold: what deciding
    // its day reads is asked for a few series ahead.
    template <typename Visit>
    void forEachSeries(Visit visit) const;
    // The series' pick of the day, or none when it does not show then.
    std::optional<Pick> occurrence(const Series& series, const QDate& day) const;
    // The grid's sort key of the activity shown with that exception (none
    // when negative), read without building it.
    StartKey startKey(const Activity& activity, qsizetype exception) const;
    bool isCompletedOn(const Series& series, const QDate& day) const { return holds(series.completedDays, day); }
    bool holds(const Stretch& days, const QDate& day) const
    {
        const auto first = m_days.cbegin() + days.first;
        return std::find(first, first + days.count, day) != first + days.count;
    }
    // Counts the day's timed grid picks.
    qsizetype timedCount(const QDate& day, const QList<Plain>& plains) const;

    PlainDays m_plainDays = PlainDays::startAndDueDate;
    QList<Activity> m_activities;
    QList<ActivityException> m_exceptions;
    QHash<QDate, QList<Plain>> m_plainByDay;
    QList<Series> m_series;
    std::vector<QDate> m_days;
    std::vector<Live> m_live;
};

} // namespace orvane
