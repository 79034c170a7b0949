/*
 * Builds the sections of a day's list from ready-made groups, finds the place of a dropped tile,
 * and turns a tap on a check circle into a pair of commands. The functions keep no state: the day,
 * the stored activities and the clock come from the caller. Completing sends nothing itself; it
 * returns the commands to apply and to undo.
 */
#include "features/activities/presentation/timeline/timeline_list_sections.h"

#include "core/utils/date_formatter.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/widgets/activity_helpers.h"

#include <algorithm>

namespace orvane {

QString TimelineListSections::dayTitle(const QDate& day, const QDate& today)
{
    if (day == today) {
        return QStringLiteral("Сегодня");
    }
    return DateFormatter(DateFormatter::Language::Russian).format(day, u"d MMMM");
}

QList<TimelineListSections::Section> TimelineListSections::sections(const DayListGroups& groups, const QDate& day,
                                                                    const QDate& today)
{
    QList<Section> out;
    const auto add = [&out](Kind kind, const QString& title, const QList<DayListEntry>& entries) {
        if (!entries.isEmpty()) {
            out.append(Section{kind, title, entries});
        }
    };
    add(Kind::day, dayTitle(day, today), groups.thisDay);
    add(Kind::overdue, QStringLiteral("Просроченные"), groups.overdue);
    add(Kind::undated, QStringLiteral("Без даты"), groups.noDate);
    return out;
}

qsizetype TimelineListSections::dropTarget(const QList<double>& centres, qsizetype from, double centre)
{
    qsizetype place = 0;
    for (qsizetype i = 0; i < centres.size(); ++i) {
        // The dragged tile's own centre is skipped, and a tile with exactly the same centre isn't
        // passed.
        if (i != from && centres[i] < centre) {
            ++place;
        }
    }
    // The count leaves out the dragged tile, so places after its own move up by one. With centres
    // 48, 144, 240 and tile 1 dropped at 250, two others lie above, giving 3, the end of the list;
    // dropped at 100 it gives 1, its old place.
    return place > from ? place + 1 : place;
}

std::optional<TimelineListSections::Completion> TimelineListSections::complete(const QList<Activity>& stored,
                                                                               const QString& id, const QDate& day,
                                                                               const Clock& clock)
{
    const auto found = std::find_if(stored.cbegin(), stored.cend(), [&id](const Activity& a) { return a.id == id; });
    if (found == stored.cend() || ActivityDayList::isDoneOnDay(*found, day)) {
        return std::nullopt;
    }
    const Activity& a = *found;
    // A series keeps its own status path: the helper marks the one day, given as that day's start.
    const Activity done = a.periodicity == ActivityPeriodicity::none
        ? a.copyWith({.status = ActivityStatus::completed, .updatedAt = clock.now()})
        : ActivityHelpers::markCompletedOnDay(a, DayMath::startOfDay(day), clock);
    return Completion{{UpdateActivityEvent{done}}, {UpdateActivityEvent{a}}};
}

} // namespace orvane
