#include "features/activities/presentation/widgets/activity_day_list.h"

#include "core/utils/id_hash.h"
#include "features/activities/domain/entities/activity_extensions.h"
#include "features/activities/domain/entities/activity_occurrence.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/widgets/activity_helpers.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace orvane {

namespace {

bool isRecurring(const Activity& a)
{
    return a.periodicity != ActivityPeriodicity::none;
}

// How far ahead of its turn a loaded record's memory is asked for: a long
// loaded list does not fit the caches, and every record is read.
constexpr qsizetype kAhead = 8;

// The fields of an activity the grouping reads of every one.
void prefetchListedFields(const Activity& a)
{
    __builtin_prefetch(&a.periodicity);
    __builtin_prefetch(&a.dueTime);
    __builtin_prefetch(&a.createdAt);
    __builtin_prefetch(&a.showInList);
}

// An id as a hash key: a view into a string of the loaded lists, which
// outlive one grouping, hashed by FNV-1a. The toolkit's own string hash
// was most of a grouping's cost; these keys are few and short.
struct IdKey {
    QStringView id;
    friend bool operator==(IdKey a, IdKey b) { return a.id == b.id; }
};

size_t qHash(IdKey key, size_t seed = 0)
{
    return idHash(key.id, seed);
}

// The day's exceptions, chained by series id in list order: the only ones
// an occurrence of that day reads, so the rest of a long exception list is
// not scanned per activity.
class DayExceptions {
public:
    DayExceptions(const QList<ActivityException>& exceptions, const QDate& day)
        : m_exceptions(exceptions), m_next(static_cast<size_t>(exceptions.size()), -1)
    {
        for (qsizetype i = 0; i < exceptions.size(); ++i) {
            if (i + kAhead < exceptions.size()) {
                __builtin_prefetch(&exceptions.at(i + kAhead).originalDate);
            }
            const ActivityException& e = exceptions.at(i);
            if (DayMath::dayOf(e.originalDate) != day) {
                continue;
            }
            Chain& chain = m_chains[IdKey{e.activityId}];
            if (chain.last >= 0) {
                m_next[static_cast<size_t>(chain.last)] = i;
            } else {
                chain.first = i;
            }
            chain.last = i;
        }
    }

    // As ActivityOccurrence::isDeletedOnDay and findForActivity read the
    // day: deleted when any of the series' exceptions says so, else the
    // first live one, if any, gives the occurrence its values.
    struct Found {
        bool deleted = false;
        qsizetype live = -1;
    };
    Found find(const QString& series) const
    {
        Found found;
        const auto chain = m_chains.constFind(IdKey{series});
        for (qsizetype i = chain == m_chains.cend() ? -1 : chain->first; i >= 0; i = m_next[static_cast<size_t>(i)]) {
            if (m_exceptions.at(i).isDeleted) {
                found.deleted = true;
            } else if (found.live < 0) {
                found.live = i;
            }
        }
        return found;
    }

private:
    struct Chain {
        qsizetype first = -1;
        qsizetype last = -1;
    };
    const QList<ActivityException>& m_exceptions;
    QHash<IdKey, Chain> m_chains;
    std::vector<qsizetype> m_next;
};

int startMinuteOf(const Activity& a)
{
    const auto start = ActivityEffective::effectiveDueTime(a);
    if (!start) {
        return -1;
    }
    const QTime t = start->timeSpec() == Qt::LocalTime ? start->time() : start->toLocalTime().time();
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

// A listed activity before its entry is made: its place in the loaded list,
// the day's occurrence when an exception gave it its own values, and its
// keys. These light records are what the sorts move.
struct Pending {
    qsizetype storedIndex = -1;
    qsizetype shownIndex = -1; // into the day's copies; -1 for the stored record
    int startMinute = -1;
    qint64 createdMs = 0;
    int sortOrder = 0;
};

Pending pendingOf(const Activity& shown, qsizetype storedIndex, qsizetype shownIndex)
{
    return {storedIndex, shownIndex, startMinuteOf(shown), localMs(shown.createdAt), shown.sortOrder.value_or(0)};
}

template <class Keys>
bool byKeys(const Keys& a, const Keys& b)
{
    if ((a.startMinute < 0) != (b.startMinute < 0)) {
        return a.startMinute >= 0;
    }
    if (a.startMinute != b.startMinute) {
        return a.startMinute < b.startMinute;
    }
    return a.createdMs > b.createdMs;
}

// The entries point into the lists they hold (shared, read only), so
// `occurrences` must be complete before the first entry is made.
template <class Less>
QList<DayListEntry> sortedEntries(std::vector<Pending>& pending, const QList<Activity>& activities,
                                  const QList<Activity>& occurrences, Less less)
{
    std::stable_sort(pending.begin(), pending.end(), less);
    QList<DayListEntry> entries;
    entries.reserve(static_cast<qsizetype>(pending.size()));
    for (const Pending& p : pending) {
        const bool overridden = p.shownIndex >= 0;
        const QList<Activity>& holder = overridden ? occurrences : activities;
        entries.append(DayListEntry{holder, holder.at(overridden ? p.shownIndex : p.storedIndex), p.storedIndex,
                                    overridden, p.startMinute, p.createdMs});
    }
    return entries;
}

} // namespace

DayListEntry::DayListEntry(QList<Activity> holder, const Activity& shown, qsizetype storedIndex, bool overridden,
                           int startMinute, qint64 createdMs)
    : holder(std::move(holder))
    , shown(shown)
    , storedIndex(storedIndex)
    , overridden(overridden)
    , startMinute(startMinute)
    , createdMs(createdMs)
{
}

DayListEntry& DayListEntry::operator=(const DayListEntry& other)
{
    if (this != &other) {
        DayListEntry copy(other);
        std::destroy_at(this);
        std::construct_at(this, std::move(copy));
    }
    return *this;
}

DayListEntry& DayListEntry::operator=(DayListEntry&& other) noexcept
{
    if (this != &other) {
        DayListEntry taken(std::move(other));
        std::destroy_at(this);
        std::construct_at(this, std::move(taken));
    }
    return *this;
}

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
    const DayExceptions dayExceptions(exceptions, day);
    QSet<IdKey> seenSeries;
    seenSeries.reserve(std::count_if(activities.cbegin(), activities.cend(), isRecurring));
    QList<Activity> occurrences; // the day's overridden ones, made once
    std::vector<Pending> overdue;
    std::vector<Pending> thisDay;
    std::vector<Pending> noDate;
    const QDateTime dayStart = DayMath::startOfDay(day);
    for (qsizetype i = 0; i < activities.size(); ++i) {
        if (i + kAhead < activities.size()) {
            prefetchListedFields(activities.at(i + kAhead));
        }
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
                noDate.push_back(pendingOf(a, i, -1));
                continue;
            }
            const QDate date = DayMath::dayOf(*when);
            if (date < day) {
                overdue.push_back(pendingOf(a, i, -1));
            } else if (date == day) {
                thisDay.push_back(pendingOf(a, i, -1));
            }
            continue;
        }
        const auto seen = seenSeries.size();
        seenSeries.insert(IdKey{a.id});
        if (seenSeries.size() == seen) {
            continue;
        }
        if (a.status == ActivityStatus::completed || !ActivityExtensions::occursOnDay(a, day)
            || ActivityHelpers::isCompletedOnDay(a, dayStart)) {
            continue;
        }
        const auto found = dayExceptions.find(ActivityOccurrence::seriesId(a));
        if (found.deleted) {
            continue;
        }
        if (found.live < 0) {
            thisDay.push_back(pendingOf(a, i, -1));
            continue;
        }
        occurrences.append(ActivityOccurrence::withException(a, exceptions.at(found.live)));
        thisDay.push_back(pendingOf(occurrences.constLast(), i, occurrences.size() - 1));
    }
    DayListGroups groups;
    groups.overdue = sortedEntries(overdue, activities, occurrences, byKeys<Pending>);
    groups.thisDay = sortedEntries(thisDay, activities, occurrences, byKeys<Pending>);
    groups.noDate = sortedEntries(noDate, activities, occurrences,
                                  [](const Pending& x, const Pending& y) { return x.sortOrder < y.sortOrder; });
    return groups;
}

bool ActivityDayList::byTime(const Activity& a, const Activity& b)
{
    return byKeys(pendingOf(a, -1, -1), pendingOf(b, -1, -1));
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
