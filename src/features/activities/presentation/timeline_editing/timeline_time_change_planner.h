#pragma once

#include "core/utils/clock.h"
#include "features/activities/presentation/editing/activities_command.h"
#include "features/activities/presentation/editing/id_source.h"

#include <QDate>
#include <QDateTime>

#include <optional>

namespace orvane {

// The answer to "Изменить время?" for an occurrence of a series.
enum class RecurringTimeEditChoice {
    thisOnly,
    thisAndFuture,
};

// A new start and end for a block, as a move or a resize left it.
struct TimelineTimeChange {
    Activity activity{}; // as shown on its day, the day's overrides written in
    QDate day{}; // the occurrence's own day, where the gesture began
    QDate targetDay{}; // where it was dropped; the same day for a resize
    QDateTime start{};
    std::optional<QDateTime> end{};

    friend bool operator==(const TimelineTimeChange&, const TimelineTimeChange&) = default;
};

// Turns a time change of a block into the events to send. A one-off activity
// (one split off a series included) is updated at once; an occurrence of a
// series needs a choice: thisOnly overrides that day's times, or, when it was
// dropped on another day, takes the occurrence off its own day and keeps it
// as an activity split off the series on the target day; thisAndFuture
// takes that day's own times off and splits the series at the occurrence's day
// (SeriesPlanner).
class TimelineTimeChangePlanner {
public:
    TimelineTimeChangePlanner(const Clock& clock, IdSource newId);

    // Whether the change waits for a RecurringTimeEditChoice.
    static bool asksChoice(const Activity& activity);

    // No choice for a series changes nothing. `held` is what the holder
    // holds now: the stored record is looked up there by id.
    ActivitiesCommands plan(const TimelineTimeChange& change, std::optional<RecurringTimeEditChoice> choice,
                            const ActivitiesSnapshot& held) const;

private:
    Activity splitOff(const TimelineTimeChange& change, const Activity& stored,
                      const ActivitiesSnapshot& held) const;

    const Clock& m_clock;
    IdSource m_newId;
};

} // namespace orvane
