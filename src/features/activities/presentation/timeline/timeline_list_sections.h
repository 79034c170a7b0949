#pragma once

#include "core/utils/clock.h"
#include "features/activities/presentation/editing/activities_command.h"
#include "features/activities/presentation/widgets/activity_day_list.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// The timeline's list of one day: the day's activities, the overdue ones and
// the undated ones, grouped as the activities section groups them, and what
// a card's check circle sends.
namespace TimelineListSections {

enum class Kind { day = 0, overdue = 1, undated = 2 };

struct Section {
    Kind kind = Kind::day;
    QString title;
    QList<DayListEntry> entries;
};

// Day, overdue, undated; an empty group has no section.
QList<Section> sections(const DayListGroups& groups, const QDate& day, const QDate& today);
// "Сегодня", else "15 декабря".
QString dayTitle(const QDate& day, const QDate& today);

// Where a dragged tile lands, counted before it is taken out (as the
// reorder of undated activities takes it): past every other tile whose
// centre is above the dragged tile's centre.
qsizetype dropTarget(const QList<double>& centres, qsizetype from, double centre);

struct Completion {
    ActivitiesCommands apply;
    ActivitiesCommands undo; // the stored record exactly as it was
};
// Marks the stored activity with that id done on the day: a plain one
// completed, a series for that day only. None when it is not stored or is
// already done that day, so an undo can never take back an earlier
// completion.
std::optional<Completion> complete(const QList<Activity>& stored, const QString& id, const QDate& day,
                                   const Clock& clock);

} // namespace TimelineListSections
} // namespace orvane
