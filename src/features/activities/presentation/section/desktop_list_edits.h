#pragma once

#include "core/utils/clock.h"
#include "features/activities/presentation/editing/activities_command.h"
#include "features/activities/presentation/editing/id_source.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace orvane {

// What a list row changes, as the events to send. Every change starts from
// the stored activity with that id, never from the row's shown copy (which
// may carry an occurrence's values). On a day whose occurrence has its own
// values (a live exception), a time, tag or knowledge change is a change of
// that occurrence and goes through the series planner; otherwise it changes
// the stored record. Nothing here sends or waits.
class DesktopListEdits {
public:
    enum class TimeField { start, end };

    struct Completion {
        ActivitiesCommands apply;
        ActivitiesCommands undo; // the stored activity exactly as it was
    };

    DesktopListEdits(const Clock& clock, IdSource newId);

    // Completed and back for a plain activity; for a series, the day only.
    std::optional<Completion> toggleComplete(const ActivitiesSnapshot& held, const QString& id,
                                             const QDate& day) const;
    // Nothing for a completed plain activity; for a series, its status.
    ActivitiesCommands toggleInProgress(const ActivitiesSnapshot& held, const QString& id) const;

    // The date-time the time picker opens on: the shown start (or the end
    // for the end field, else the start), else the day's midnight.
    std::optional<QDateTime> pickerTime(const ActivitiesSnapshot& held, const QString& id, const QDate& day,
                                        TimeField field) const;
    // The picked time on the date of pickerTime: the date never changes.
    ActivitiesCommands setTime(const ActivitiesSnapshot& held, const QString& id, const QDate& day, TimeField field,
                               const QTime& picked) const;
    // Both times removed from the stored record; an occurrence with its own
    // values also drops its own, so the row shows no time.
    ActivitiesCommands clearTime(const ActivitiesSnapshot& held, const QString& id, const QDate& day) const;

    // Unlinks every occurrence of a linked id, else appends it.
    ActivitiesCommands toggleTag(const ActivitiesSnapshot& held, const QString& id, const QDate& day,
                                 const QString& tagId) const;
    ActivitiesCommands toggleKnowledge(const ActivitiesSnapshot& held, const QString& id, const QDate& day,
                                       const QString& itemId) const;

private:
    struct Row {
        Activity stored;
        Activity shown;
        bool overridden = false;
    };
    static std::optional<Row> rowOf(const ActivitiesSnapshot& held, const QString& id, const QDate& day);
    ActivitiesCommands moveTimes(const ActivitiesSnapshot& held, const Row& row, const QDate& day,
                                 const std::optional<QDateTime>& start, const std::optional<QDateTime>& end) const;
    ActivitiesCommands relink(const ActivitiesSnapshot& held, const QString& id, const QDate& day,
                              const QString& linkId, bool tags) const;

    const Clock& m_clock;
    IdSource m_newId;
};

} // namespace orvane
