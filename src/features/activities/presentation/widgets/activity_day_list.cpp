#include "features/activities/presentation/widgets/activity_day_list.h"

#include "features/activities/domain/entities/activity_extensions.h"
#include "features/activities/domain/entities/activity_occurrence.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/widgets/activity_helpers.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <vector>

namespace orvane {

namespace {

bool isRecurring(const Activity& a)
{
    return a.periodicity != ActivityPeriodicity::none;
}

// The day's exceptions by series id: the only ones an occurrence of that day
// reads, so the rest of a long exception list is not scanned per activity.
QHash<QString, QList<ActivityException>> exceptionsOfDay(const QList<ActivityException>& exceptions,
                                                        const QDate& day)
{
    QHash<QString, QList<ActivityException>> bySeries;
    bySeries.reserve(exceptions.size() / 4);
    for (const auto& e : exceptions) {
        if (DayMath::dayOf(e.originalDate) == day) {
            bySeries[e.activityId].append(e);
        }
    }
    return bySeries;
}

int sortKey(const DayListEntry& e)
{
    return e.shown.sortOrder.value_or(0);
}

int startMinuteOf(const Activity& a)
{
    const auto start = ActivityEffective::effectiveDueTime(a);
    if (!start) {
        return -1;
    }
    const QTime t = start->toLocalTime().time();
    return t.hour() * 60 + t.minute();
}

// The creation moment on the local wall clock, in milliseconds: no time-zone
// lookup for a local date-time (an instant would cost one per entry). Only
// two creations inside the repeated hour of a clock change could swap.
qint64 localMs(const QDateTime& t)
{
    if (!t.isValid()) {
        return 0; // a record without a creation time sorts as the oldest
    }
    const QDateTime local = t.timeSpec() == Qt::LocalTime ? t : t.toLocalTime();
    return local.date().toJulianDay() * 86'400'000 + local.time().msecsSinceStartOfDay();
}

DayListEntry entryOf(const Activity& shown, qsizetype storedIndex, bool overridden)
{
    return {shown, storedIndex, overridden, startMinuteOf(shown), localMs(shown.createdAt)};
}

bool byKeys(const DayListEntry& a, const DayListEntry& b)
{
    if ((a.startMinute < 0) != (b.startMinute < 0)) {
        return a.startMinute >= 0;
    }
    if (a.startMinute != b.startMinute) {
        return a.startMinute < b.startMinute;
    }
    return a.createdMs > b.createdMs;
}

// Sorts positions and moves each entry once: an entry holds a whole
// activity, too heavy to shuffle through every step of a sort.
template <class Less>
void sortStable(QList<DayListEntry>& entries, Less less)
{
    std::vector<qsizetype> order(static_cast<size_t>(entries.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype x, qsizetype y) { return less(entries.at(x), entries.at(y)); });
    QList<DayListEntry> sorted;
    sorted.reserve(entries.size());
    for (const qsizetype i : order) {
        sorted.append(std::move(entries[i]));
    }
    entries = std::move(sorted);
}

} // namespace

bool ActivityDayList::isDoneOnDay(const Activity& activity, const QDate& day)
{
    if (activity.status == ActivityStatus::completed) {
        return true;
    }
    return isRecurring(activity) && ActivityHelpers::isCompletedOnDay(activity, DayMath::startOfDay(day));
}

DayListGroups ActivityDayList::group(const QList<Activity>& activities, const QList<ActivityException>& exceptions,
                                     const QDate& day)
{
    DayListGroups groups;
    const auto dayExceptions = exceptionsOfDay(exceptions, day);
    QSet<QString> seenSeries;
    seenSeries.reserve(activities.size());
    const QDateTime dayStart = DayMath::startOfDay(day);
    for (qsizetype i = 0; i < activities.size(); ++i) {
        const Activity& a = activities.at(i);
        if (!a.showInList) {
            continue;
        }
        if (!isRecurring(a)) {
            if (a.status == ActivityStatus::completed) {
                continue;
            }
            const auto& when = a.dueDate ? a.dueDate : a.dueTime;
            if (!when) {
                groups.noDate.append(entryOf(a, i, false));
                continue;
            }
            const QDate date = DayMath::dayOf(*when);
            if (date < day) {
                groups.overdue.append(entryOf(a, i, false));
            } else if (date == day) {
                groups.thisDay.append(entryOf(a, i, false));
            }
            continue;
        }
        if (seenSeries.contains(a.id)) {
            continue;
        }
        seenSeries.insert(a.id);
        if (a.status == ActivityStatus::completed || !ActivityExtensions::occursOnDay(a, day)
            || ActivityHelpers::isCompletedOnDay(a, dayStart)) {
            continue;
        }
        // Most series have nothing on the day: only those that do are read
        // through the occurrence helpers, over the day's few exceptions.
        const auto found = dayExceptions.constFind(ActivityOccurrence::seriesId(a));
        if (found == dayExceptions.cend()) {
            groups.thisDay.append(entryOf(a, i, false));
            continue;
        }
        if (ActivityOccurrence::isDeletedOnDay(*found, a, day)) {
            continue;
        }
        const auto live = ActivityExceptionList::findForActivity(*found, a, dayStart);
        groups.thisDay.append(entryOf(live ? ActivityOccurrence::withException(a, *live) : a, i, live.has_value()));
    }
    sortStable(groups.overdue, byKeys);
    sortStable(groups.thisDay, byKeys);
    sortStable(groups.noDate, [](const DayListEntry& x, const DayListEntry& y) { return sortKey(x) < sortKey(y); });
    return groups;
}

bool ActivityDayList::byTime(const Activity& a, const Activity& b)
{
    return byKeys(entryOf(a, -1, false), entryOf(b, -1, false));
}

QString ActivityDayList::timeText(const Activity& shown)
{
    const auto start = ActivityEffective::effectiveDueTime(shown);
    if (!start) {
        return {};
    }
    const auto hhmm = [](const QDateTime& t) { return t.toLocalTime().time().toString(QStringLiteral("HH:mm")); };
    QString text = hhmm(*start);
    if (const auto end = ActivityEffective::effectiveEndTime(shown)) {
        text += QStringLiteral(" → ") + hhmm(*end);
    }
    return text;
}

QString ActivityDayList::previewText(const QStringList& names)
{
    if (names.isEmpty()) {
        return QStringLiteral("—");
    }
    constexpr qsizetype kShown = 3;
    QString text = names.first(std::min(kShown, names.size())).join(QStringLiteral(", "));
    if (names.size() > kShown) {
        text += QStringLiteral(" +") + QString::number(names.size() - kShown);
    }
    return text;
}

std::optional<QList<Activity>> ActivityDayList::reorderNoDate(const QList<Activity>& activities,
                                                              const QList<DayListEntry>& noDate, qsizetype from,
                                                              qsizetype to)
{
    return reorderNoDate(activities, activities, noDate, from, to);
}

std::optional<QList<Activity>> ActivityDayList::reorderNoDate(const QList<Activity>& full,
                                                              const QList<Activity>& shown,
                                                              const QList<DayListEntry>& noDate, qsizetype from,
                                                              qsizetype to)
{
    const qsizetype n = noDate.size();
    if (from < 0 || from >= n || to < 0) {
        return std::nullopt;
    }
    if (from < to) {
        --to;
    }
    if (to >= n) {
        return std::nullopt;
    }
    QList<Activity> moved;
    moved.reserve(n);
    QSet<QString> ids;
    for (const auto& e : noDate) {
        moved.append(shown.at(e.storedIndex));
        ids.insert(e.shown.id);
    }
    moved.move(from, to);
    QList<Activity> result;
    result.reserve(full.size());
    for (const auto& a : full) {
        if (!ids.contains(a.id)) {
            result.append(a);
        }
    }
    result.append(moved);
    return result;
}

} // namespace orvane
