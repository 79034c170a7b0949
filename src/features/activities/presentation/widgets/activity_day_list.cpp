#include "features/activities/presentation/widgets/activity_day_list.h"

#include "features/activities/domain/entities/activity_extensions.h"
#include "features/activities/domain/entities/activity_occurrence.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/widgets/activity_helpers.h"

#include <QHash>
#include <QSet>

#include <algorithm>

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
    const QList<ActivityException> none;
    QSet<QString> seenSeries;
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
                groups.noDate.append({a, i, false});
                continue;
            }
            const QDate date = DayMath::dayOf(*when);
            if (date < day) {
                groups.overdue.append({a, i, false});
            } else if (date == day) {
                groups.thisDay.append({a, i, false});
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
        const auto found = dayExceptions.constFind(ActivityOccurrence::seriesId(a));
        const auto& own = found == dayExceptions.cend() ? none : *found;
        const auto shown = ActivityOccurrence::onDay(a, own, day);
        if (!shown) {
            continue;
        }
        const bool overridden = std::any_of(own.begin(), own.end(), [](const auto& e) { return !e.isDeleted; });
        groups.thisDay.append({*shown, i, overridden});
    }
    const auto timeOrder = [](const DayListEntry& x, const DayListEntry& y) { return byTime(x.shown, y.shown); };
    std::stable_sort(groups.overdue.begin(), groups.overdue.end(), timeOrder);
    std::stable_sort(groups.thisDay.begin(), groups.thisDay.end(), timeOrder);
    std::stable_sort(groups.noDate.begin(), groups.noDate.end(),
                     [](const DayListEntry& x, const DayListEntry& y) { return sortKey(x) < sortKey(y); });
    return groups;
}

bool ActivityDayList::byTime(const Activity& a, const Activity& b)
{
    const auto ta = ActivityEffective::effectiveDueTime(a);
    const auto tb = ActivityEffective::effectiveDueTime(b);
    if (ta.has_value() != tb.has_value()) {
        return ta.has_value();
    }
    if (ta) {
        const QTime la = ta->toLocalTime().time();
        const QTime lb = tb->toLocalTime().time();
        const int ma = la.hour() * 60 + la.minute();
        const int mb = lb.hour() * 60 + lb.minute();
        if (ma != mb) {
            return ma < mb;
        }
    }
    return a.createdAt > b.createdAt;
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
        moved.append(activities.at(e.storedIndex));
        ids.insert(e.shown.id);
    }
    moved.move(from, to);
    QList<Activity> full;
    full.reserve(activities.size());
    for (const auto& a : activities) {
        if (!ids.contains(a.id)) {
            full.append(a);
        }
    }
    full.append(moved);
    return full;
}

} // namespace orvane
