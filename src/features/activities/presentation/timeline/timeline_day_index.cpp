#include "features/activities/presentation/timeline/timeline_day_index.h"

#include "core/utils/id_hash.h"
#include "core/utils/prefetch.h"
#include "features/activities/domain/entities/activity_extensions.h"
#include "features/activities/domain/entities/activity_occurrence.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/timeline/timeline_day_layout.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace orvane {

namespace {

// Appends the day to the stretch at the end of days unless it holds it.
void addOnce(std::vector<QDate>& days, qsizetype first, const QDate& day)
{
    if (std::find(days.cbegin() + first, days.cend(), day) == days.cend()) {
        days.push_back(day);
    }
}

struct IdHash {
    std::size_t operator()(QStringView id) const noexcept { return idHash(id); }
};

} // namespace

TimelineDayIndex::TimelineDayIndex(const QList<Activity>& activities, const QList<ActivityException>& exceptions,
                                   PlainDays plainDays)
    : m_plainDays(plainDays)
    , m_activities(activities)
    , m_exceptions(exceptions)
{
    // Room for every activity as a series: grown by appends the list would
    // copy itself into new pages on the way, while room never used is never
    // touched.
    m_series.reserve(m_activities.size());
    // A long list was mostly just made and is cold: each activity is asked
    // for a few places ahead.
    constexpr qsizetype kAhead = 4;
    for (qsizetype i = 0; i < m_activities.size(); ++i) {
        if (i + kAhead < m_activities.size()) {
            prefetchObject(m_activities.at(i + kAhead));
        }
        const Activity& a = m_activities.at(i);
        if (a.periodicity == ActivityPeriodicity::none) {
            const bool onGrid = a.showOnTimeline && a.status != ActivityStatus::completed;
            // At most two days, the start's and the due date's, once each.
            std::array<QDate, 2> days;
            std::size_t count = 0;
            for (const auto* t : {&a.dueTime, &a.dueDate}) {
                if (plainDays == PlainDays::startOnly && t == &a.dueDate) {
                    break;
                }
                if (*t) {
                    const QDate day = DayMath::dayOf(**t);
                    if (count == 0 || days[0] != day) {
                        days[count++] = day;
                    }
                }
            }
            const StartKey start = count > 0 ? startKey(a, -1) : StartKey{};
            for (std::size_t d = 0; d < count; ++d) {
                m_plainByDay[days[d]].append({i, onGrid, start, a.createdAt});
            }
            continue;
        }
        // A completed series shows on no day and counts on none.
        if (a.status == ActivityStatus::completed) {
            continue;
        }
        // The completions as isCompletedOnDay reads them: the dates when
        // there are any, else the last completion.
        const auto completedFrom = static_cast<qsizetype>(m_days.size());
        if (a.completedDates.isEmpty()) {
            if (a.lastCompletedOn) {
                m_days.push_back(DayMath::dayOf(*a.lastCompletedOn));
            }
        } else {
            for (const auto& done : a.completedDates) {
                addOnce(m_days, completedFrom, DayMath::dayOf(done));
            }
        }
        m_series.append({i, a.showOnTimeline, ActivityExtensions::seriesDaysOf(a), startKey(a, -1), a.createdAt,
                         TimelineDayLayout::endMinutes(a), {}, {},
                         {completedFrom, static_cast<qsizetype>(m_days.size()) - completedFrom}});
    }
    if (m_exceptions.isEmpty()) {
        return;
    }
    // Activities sharing a series id share its exceptions: each id leads a
    // chain of its series in list order. The ids are looked up once per
    // exception: a plain hash of the characters costs a fraction of the
    // seeded string hash.
    std::unordered_map<QStringView, qsizetype, IdHash> chainOf;
    chainOf.reserve(static_cast<std::size_t>(m_series.size()));
    std::vector<qsizetype> nextInChain(static_cast<std::size_t>(m_series.size()), -1);
    for (qsizetype s = m_series.size() - 1; s >= 0; --s) {
        const Activity& a = m_activities.at(m_series[s].activity);
        const QStringView id = a.rootSeriesId ? QStringView(*a.rootSeriesId) : QStringView(a.id);
        const auto [chain, added] = chainOf.try_emplace(id, s);
        if (!added) {
            nextInChain[static_cast<std::size_t>(s)] = chain->second;
            chain->second = s;
        }
    }
    // Each series' deleted and live days get room for all its exceptions
    // of each kind, counted first, so that they lie together.
    std::vector<qsizetype> firstOf(static_cast<std::size_t>(m_exceptions.size()), -1);
    std::vector<qsizetype> deletedRoom(static_cast<std::size_t>(m_series.size()), 0);
    std::vector<qsizetype> liveRoom(static_cast<std::size_t>(m_series.size()), 0);
    for (qsizetype e = 0; e < m_exceptions.size(); ++e) {
        const ActivityException& exception = m_exceptions.at(e);
        const auto found = chainOf.find(QStringView(exception.activityId));
        if (found == chainOf.end()) {
            continue;
        }
        firstOf[static_cast<std::size_t>(e)] = found->second;
        auto& room = exception.isDeleted ? deletedRoom : liveRoom;
        for (qsizetype s = found->second; s >= 0; s = nextInChain[static_cast<std::size_t>(s)]) {
            ++room[static_cast<std::size_t>(s)];
        }
    }
    qsizetype deletedEnd = static_cast<qsizetype>(m_days.size());
    qsizetype liveEnd = 0;
    for (qsizetype s = 0; s < m_series.size(); ++s) {
        m_series[s].deletedDays.first = deletedEnd;
        m_series[s].liveDays.first = liveEnd;
        deletedEnd += deletedRoom[static_cast<std::size_t>(s)];
        liveEnd += liveRoom[static_cast<std::size_t>(s)];
    }
    m_days.resize(static_cast<std::size_t>(deletedEnd));
    m_live.resize(static_cast<std::size_t>(liveEnd));
    for (qsizetype e = 0; e < m_exceptions.size(); ++e) {
        const qsizetype first = firstOf[static_cast<std::size_t>(e)];
        if (first < 0) {
            continue;
        }
        const ActivityException& exception = m_exceptions.at(e);
        const QDate day = DayMath::dayOf(exception.originalDate);
        for (qsizetype s = first; s >= 0; s = nextInChain[static_cast<std::size_t>(s)]) {
            Series& series = m_series[s];
            if (exception.isDeleted) {
                if (!holds(series.deletedDays, day)) {
                    m_days[static_cast<std::size_t>(series.deletedDays.first + series.deletedDays.count++)] = day;
                }
                continue;
            }
            const auto from = m_live.begin() + series.liveDays.first;
            const auto sameDay = [&day](const Live& live) { return live.day == day; };
            if (std::none_of(from, from + series.liveDays.count, sameDay)) {
                m_live[static_cast<std::size_t>(series.liveDays.first + series.liveDays.count++)]
                    = {day, e, startKey(m_activities.at(series.activity), e)};
            }
        }
    }
}

template <typename Visit>
void TimelineDayIndex::forEachSeries(Visit visit) const
{
    constexpr qsizetype kAhead = 6;
    const qsizetype count = m_series.size();
    for (qsizetype s = 0; s < count; ++s) {
        if (s + kAhead < count) {
            const Series& next = m_series.at(s + kAhead);
            const Activity& a = m_activities.at(next.activity);
            // The rule's fields lie on three lines of the activity.
            __builtin_prefetch(&a.periodicity);
            __builtin_prefetch(&a.repeatDays);
            __builtin_prefetch(&a.repeatInterval);
            __builtin_prefetch(m_days.data() + next.completedDays.first);
            __builtin_prefetch(m_days.data() + next.deletedDays.first);
            __builtin_prefetch(m_live.data() + next.liveDays.first);
        }
        visit(m_series.at(s));
    }
}

std::optional<TimelineDayIndex::Pick> TimelineDayIndex::occurrence(const Series& series, const QDate& day) const
{
    if (holds(series.deletedDays, day)
        || !ActivityExtensions::occursOnDay(m_activities[series.activity], series.days, day)) {
        return std::nullopt;
    }
    const auto first = m_live.cbegin() + series.liveDays.first;
    for (auto live = first; live != first + series.liveDays.count; ++live) {
        if (live->day == day) {
            return Pick{series.activity, live->exception, live->start, &series.created, nullptr};
        }
    }
    return Pick{series.activity, -1, series.start, &series.created, &series.end};
}

template <typename Picks, typename PickOf>
TimelineDayList TimelineDayIndex::listOf(const Picks& picks, PickOf pickOf) const
{
    TimelineDayList list;
    list.m_loaded = m_activities;
    // The made occurrences first, all of them: their list never grows
    // after an entry points into it.
    qsizetype madeCount = 0;
    for (const auto& p : picks) {
        madeCount += pickOf(p).exception >= 0 ? 1 : 0;
    }
    list.m_made.reserve(madeCount);
    for (const auto& p : picks) {
        if (const Pick& pick = pickOf(p); pick.exception >= 0) {
            list.m_made.append(ActivityOccurrence::withException(m_activities[pick.activity],
                                                                 m_exceptions[pick.exception]));
        }
    }
    list.m_entries.reserve(static_cast<std::size_t>(std::size(picks)));
    qsizetype made = 0;
    for (const auto& p : picks) {
        const Pick& pick = pickOf(p);
        const Activity& shown = pick.exception < 0 ? list.m_loaded.at(pick.activity) : list.m_made.at(made++);
        list.m_entries.push_back({&shown, pick.start.first == 0 ? std::optional<int>(pick.start.second) : std::nullopt,
                                  pick.end != nullptr ? *pick.end : TimelineDayLayout::endMinutes(shown)});
    }
    return list;
}

TimelineDayIndex::StartKey TimelineDayIndex::startKey(const Activity& activity, qsizetype exception) const
{
    // As on the built occurrence: its own override first, then the start
    // the exception writes in, then its own.
    std::optional<QDateTime> start = activity.overrideDueTime;
    if (!start && exception >= 0) {
        start = m_exceptions[exception].overrideDueTime;
    }
    if (!start) {
        start = activity.dueTime;
    }
    const auto minutes = TimelineDayLayout::minutesOfDay(start);
    return minutes ? std::pair(0, *minutes) : std::pair(1, 0);
}

QList<TimelineDayIndex::Pick> TimelineDayIndex::picks(const QDate& day, bool forGrid) const
{
    // Both sources are in input order: merged, the list is too.
    // Read in place: the picks point into the records.
    static const QList<Plain> kNone;
    const auto ofDay = m_plainByDay.constFind(day);
    const QList<Plain>& plains = ofDay == m_plainByDay.cend() ? kNone : *ofDay;
    auto plain = plains.cbegin();
    QList<Pick> result;
    // At most every series and every plain one: grown by appends, the list
    // would be copied over and over on a full day.
    result.reserve(m_series.size() + plains.size());
    const auto takePlainsBefore = [&](qsizetype position) {
        for (; plain != plains.cend() && plain->activity < position; ++plain) {
            if (!forGrid || plain->onGrid) {
                result.append({plain->activity, -1, plain->start, &plain->created, nullptr});
            }
        }
    };
    forEachSeries([&](const Series& series) {
        if (forGrid && (!series.onGrid || isCompletedOn(series, day))) {
            return;
        }
        if (const auto pick = occurrence(series, day)) {
            takePlainsBefore(series.activity);
            result.append(*pick);
        }
    });
    takePlainsBefore(m_activities.size());
    return result;
}

TimelineDayList TimelineDayIndex::dayListFor(const QDate& day) const
{
    return dayList(day, false);
}

TimelineDayList TimelineDayIndex::timedDayListFor(const QDate& day) const
{
    return dayList(day, true);
}

qsizetype TimelineDayIndex::timedCountForDay(const QDate& day) const
{
    return timedCount(day, m_plainByDay.value(day));
}

qsizetype TimelineDayIndex::timedCount(const QDate& day, const QList<Plain>& plains) const
{
    // The picks of the grid, counted without listing them.
    qsizetype count = std::count_if(plains.cbegin(), plains.cend(),
                                    [](const Plain& plain) { return plain.onGrid && plain.start.first == 0; });
    forEachSeries([&](const Series& series) {
        if (!series.onGrid || isCompletedOn(series, day)) {
            return;
        }
        if (const auto pick = occurrence(series, day); pick && pick->start.first == 0) {
            ++count;
        }
    });
    return count;
}

qsizetype TimelineDayIndex::longestTimedDay(const QDate& first, const QDate& last) const
{
    qsizetype longest = 0;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        longest = std::max(longest, timedCountForDay(day));
    }
    return longest;
}

TimelineDayList TimelineDayIndex::dayList(const QDate& day, bool timedOnly) const
{
    // Sorted as TimelineDayLayout::gridLess orders them, input order last.
    // The picks come in input order with their starts read: sorted by start
    // by counting, which keeps that order, so that only picks of one start
    // are compared further.
    QList<Pick> found = picks(day, true);
    if (timedOnly) {
        found.removeIf([](const Pick& pick) { return pick.start.first != 0; });
    }
    int low = std::numeric_limits<int>::max();
    int high = std::numeric_limits<int>::min();
    for (const Pick& pick : std::as_const(found)) {
        if (pick.start.first == 0) {
            low = std::min(low, pick.start.second);
            high = std::max(high, pick.start.second);
        }
    }
    if (low > high) {
        low = high = 0;
    }
    // The start as one whole key: the untimed ones after every minute.
    const auto keyOf = [low, untimed = high + 1](const Pick& pick) {
        return static_cast<std::size_t>((pick.start.first == 0 ? pick.start.second : untimed) - low);
    };
    std::vector<qsizetype> firsts(static_cast<std::size_t>(high - low) + 3, 0);
    for (const Pick& pick : std::as_const(found)) {
        ++firsts[keyOf(pick) + 1];
    }
    for (std::size_t k = 1; k < firsts.size(); ++k) {
        firsts[k] += firsts[k - 1];
    }
    std::vector<qsizetype> order(static_cast<std::size_t>(found.size()));
    {
        std::vector<qsizetype> next(firsts.cbegin(), firsts.cend() - 1);
        for (qsizetype i = 0; i < found.size(); ++i) {
            order[static_cast<std::size_t>(next[keyOf(found.at(i))]++)] = i;
        }
    }
    const auto later = [&](qsizetype x, qsizetype y) {
        const Pick& a = found.at(x);
        const Pick& b = found.at(y);
        if (*a.created != *b.created) {
            return *a.created < *b.created;
        }
        return std::tie(m_activities[a.activity].id, x) < std::tie(m_activities[b.activity].id, y);
    };
    for (std::size_t k = 0; k + 1 < firsts.size(); ++k) {
        if (firsts[k + 1] - firsts[k] > 1) {
            std::sort(order.begin() + firsts[k], order.begin() + firsts[k + 1], later);
        }
    }
    return listOf(order, [&found](qsizetype i) -> const Pick& { return found.at(i); });
}

TimelineDayIndex::Progress TimelineDayIndex::progressForDay(const QDate& day) const
{
    // The picks of activitiesForProgressDay, counted: a plain activity is
    // done when completed; a series in the index is not completed, and is
    // done on the days of its completions.
    Progress progress;
    for (const auto& plain : m_plainByDay.value(day)) {
        ++progress.total;
        if (m_activities[plain.activity].status == ActivityStatus::completed) {
            ++progress.done;
        }
    }
    forEachSeries([&](const Series& series) {
        if (occurrence(series, day)) {
            ++progress.total;
            if (isCompletedOn(series, day)) {
                ++progress.done;
            }
        }
    });
    return progress;
}

TimelineDayList TimelineDayIndex::progressDayListFor(const QDate& day) const
{
    return listOf(picks(day, false), [](const Pick& pick) -> const Pick& { return pick; });
}

} // namespace orvane
