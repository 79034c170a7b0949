#pragma once

#include "core/utils/clock.h"
#include "features/activities/presentation/editing/activities_command.h"
#include "features/activities/presentation/editing/id_source.h"
#include "features/activities/presentation/editing/occurrence_change.h"

#include <QDate>

namespace orvane {

// Which part of a series a change reaches.
enum class SeriesScope {
    wholeSeries, // the stored series keeps its overrides
    thisOnly, // one occurrence, through an exception
    thisAndFollowing, // the occurrence and every later one
};

// The activity being changed and what the holder holds around it.
struct SeriesTarget {
    Activity activity{}; // as handed to the editor
    QDate day{}; // the occurrence day the change is made for
    ActivitiesSnapshot held{};
};

// A change: new values for the series, and the groups changed for one
// occurrence (read only by SeriesScope::thisOnly).
struct SeriesEdit {
    ActivityChanges changes{};
    OccurrenceChange occurrence{};
};

// The one place that turns a change to a series into the events to send, in
// order. Editors (the detail page, the timelines) choose a scope; these rules
// decide what is stored. Nothing here sends or waits.
class SeriesPlanner {
public:
    SeriesPlanner(const Clock& clock, IdSource newId);

    // A one-off activity takes the changes whatever the scope; wholeSeries
    // on one split off a series writes them into its own fields. thisOnly
    // saves the day's exception (the live one changed, else a new one);
    // thisAndFollowing ends the stored series the day before and adds a new
    // series with the changes, the later completions and the count left,
    // that occurs on exactly the days the old one did from the day on; the
    // later exceptions and the occurrences moved to a later day go over to
    // it, so each day keeps its own values and deletions. On the series'
    // first shown occurrence it rewrites the whole series, keeping them.
    ActivitiesCommands save(const SeriesTarget& target, SeriesScope scope, const SeriesEdit& edit) const;

    // A new start and end (full local date-times, each optional) for the
    // target's occurrence, the series or its following part.
    ActivitiesCommands move(const SeriesTarget& target, SeriesScope scope, const std::optional<QDateTime>& start,
                            const std::optional<QDateTime>& end) const;

    // wholeSeries removes the activity and its exceptions; thisOnly leaves a
    // deleted exception for the day; thisAndFollowing ends the series the
    // day before (removing it whole on its first shown occurrence) and
    // removes its occurrences moved to that day or later.
    ActivitiesCommands remove(const SeriesTarget& target, SeriesScope scope) const;

    // The series saved with the changes and completed on that day only.
    ActivitiesCommands completeOnDay(const SeriesTarget& target, const ActivityChanges& changes,
                                     const QDate& day) const;

    // Whether no occurrence of the series shows before the day: none lies
    // there, or each one there is deleted.
    static bool isFirstOccurrence(const Activity& series, const QDate& day,
                                  const QList<ActivityException>& exceptions = {});
    // Occurrences of the series before the day, ignoring its repeat count.
    static int occurrencesBefore(const Activity& series, const QDate& day);

private:
    Activity storedOrGiven(const SeriesTarget& target) const;
    Activity storedSeries(const SeriesTarget& target) const;
    static std::optional<ActivityException> liveException(const SeriesTarget& target);
    ActivitiesCommands rewriteSeries(const SeriesTarget& target, const ActivityChanges& changes) const;
    ActivitiesCommands splitSeries(const Activity& series, const SeriesTarget& target,
                                   const ActivityChanges& changes) const;
    ActivitiesCommands deleteWhole(const Activity& activity, const QList<ActivityException>& exceptions) const;
    ActivityException newException(const Activity& activity, const QDate& day) const;

    const Clock& m_clock;
    IdSource m_newId;
};

} // namespace orvane
