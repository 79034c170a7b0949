#include "features/activities/presentation/timeline/timeline_day_layout.h"

#include "features/activities/domain/entities/activity_extensions.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/widgets/activity_helpers.h"

#include <QTime>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

namespace orvane {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

bool isRecurring(const Activity& activity)
{
    return activity.periodicity != ActivityPeriodicity::none;
}

int minuteOfDay(const QDateTime& t)
{
    // One held in local time is read as it is, as DayMath::dayOf does.
    const QTime time = t.timeSpec() == Qt::LocalTime ? t.time() : t.toLocalTime().time();
    // The same as hour * 60 + minute, read at once.
    return time.isValid() ? time.msecsSinceStartOfDay() / 60000 : time.hour() * 60 + time.minute();
}

// The moment a minute count past the day's midnight names, carried into the
// following days by the calendar.
QDateTime momentOf(const QDate& day, int minutes)
{
    const int days = minutes / kMinutesPerDay;
    const int rest = minutes % kMinutesPerDay;
    return QDateTime(day.addDays(days), QTime(rest / 60, rest % 60));
}

struct Span {
    int start = 0;
    int end = 0;
    bool crossed() const { return end < start; }
};

Span spanOf(std::optional<int> startMinute, std::optional<int> endMinute)
{
    const int start = startMinute.value_or(0);
    return {start, endMinute.value_or(start + TimelineDayLayout::kDefaultLengthMinutes)};
}

// Column sets and the trees over them are scratch space, rebuilt per call.
using Bits = std::vector<quint64>;

// First fit: each activity goes into the first column whose last activity
// ends at or before its start, else into a new one. A tree of the columns'
// last ends (its inner nodes hold minimums) finds that column in log time.
// It is grown by doubling as columns open: a day has far fewer columns than
// activities, and every activity walks the tree's height.
std::vector<int> firstFitColumns(const std::vector<Span>& spans, int& columnCount)
{
    constexpr int kUnopened = std::numeric_limits<int>::max();
    std::size_t leaves = 16;
    std::vector<int> lastEnd(2 * leaves, kUnopened);
    const auto grow = [&] {
        std::vector<int> wider(4 * leaves, kUnopened);
        std::copy(lastEnd.cbegin() + static_cast<std::ptrdiff_t>(leaves), lastEnd.cend(),
                  wider.begin() + static_cast<std::ptrdiff_t>(2 * leaves));
        leaves *= 2;
        for (std::size_t node = leaves - 1; node >= 1; --node) {
            wider[node] = std::min(wider[2 * node], wider[2 * node + 1]);
        }
        lastEnd.swap(wider);
    };
    std::vector<int> columnOf(spans.size(), 0);
    columnCount = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const int start = spans[i].start;
        std::size_t node = 1;
        if (lastEnd[1] > start) {
            if (static_cast<std::size_t>(columnCount) == leaves) {
                grow();
            }
            node = leaves + static_cast<std::size_t>(columnCount++);
        } else {
            // Left when the left half has a column free by then; the step
            // is computed, not branched on, as it goes either way at random.
            while (node < leaves) {
                node = 2 * node + (lastEnd[2 * node] > start ? 1 : 0);
            }
        }
        columnOf[i] = static_cast<int>(node - leaves);
        lastEnd[node] = spans[i].end;
        // Above a node whose minimum stays, none changes.
        for (node /= 2; node >= 1; node /= 2) {
            const int least = std::min(lastEnd[2 * node], lastEnd[2 * node + 1]);
            if (lastEnd[node] == least) {
                break;
            }
            lastEnd[node] = least;
        }
    }
    return columnOf;
}

// Timed before untimed; an untimed one has no start to compare by.
std::pair<int, int> startKey(const Activity& a)
{
    const auto s = TimelineDayLayout::startMinutes(a);
    return s ? std::pair(0, *s) : std::pair(1, 0);
}

// The sweep's key: by start, and at one start those of no length first.
int orderKey(const Span& span)
{
    return 2 * span.start + (span.end > span.start ? 1 : 0);
}

// A stable sort by small whole keys (minutes of a day, give or take), by
// counting: a day's activities sort in one pass, and where a key's run
// begins is read off the counts instead of searched for.
class KeyedOrder {
public:
    explicit KeyedOrder(const std::vector<int>& keys)
    {
        if (keys.empty()) {
            return;
        }
        const auto [low, high] = std::minmax_element(keys.cbegin(), keys.cend());
        m_low = *low;
        m_firsts.assign(static_cast<std::size_t>(*high - m_low + 2), 0);
        for (const int key : keys) {
            ++m_firsts[key - m_low + 1];
        }
        for (std::size_t k = 1; k < m_firsts.size(); ++k) {
            m_firsts[k] += m_firsts[k - 1];
        }
        m_positions.resize(keys.size());
        std::vector<std::size_t> next = m_firsts;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            m_positions[next[keys[i] - m_low]++] = i;
        }
    }

    // The items, given in the keys' order, sorted by key.
    std::vector<int> applied(const std::vector<int>& items) const
    {
        std::vector<int> sorted;
        sorted.reserve(items.size());
        for (const std::size_t i : m_positions) {
            sorted.push_back(items[i]);
        }
        return sorted;
    }
    // How many keys are below key: where its run begins in the sorted list.
    std::size_t firstFrom(int key) const
    {
        if (m_firsts.empty() || key <= m_low) {
            return 0;
        }
        return m_firsts[std::min(static_cast<std::size_t>(key - m_low), m_firsts.size() - 1)];
    }

private:
    int m_low = 0;
    std::vector<std::size_t> m_firsts; // per key from m_low, the keys below it; last: all
    std::vector<std::size_t> m_positions;
};

// Sets of columns as bit words.
class ColumnSets {
public:
    explicit ColumnSets(int columns) : m_words((columns + 63) / 64) { }

    std::size_t words() const { return m_words; }
    Bits empty() const { return Bits(m_words, 0); }
    static void add(Bits& set, int column) { set[column / 64] |= bit(column); }
    static void remove(Bits& set, int column) { set[column / 64] &= ~bit(column); }
    static void clear(Bits& set) { std::fill(set.begin(), set.end(), 0); }
    void uniteInto(Bits& set, const Bits& other, std::size_t at = 0) const
    {
        for (std::size_t w = 0; w < m_words; ++w) {
            set[w] |= other[at + w];
        }
    }
    static int count(const Bits& set)
    {
        int n = 0;
        for (const quint64 word : set) {
            n += std::popcount(word);
        }
        return n;
    }
    static int countBelow(const Bits& set, int column)
    {
        int n = 0;
        for (int w = 0; w < column / 64; ++w) {
            n += std::popcount(set[w]);
        }
        return n + std::popcount(set[column / 64] & (bit(column) - 1));
    }

private:
    static quint64 bit(int column) { return quint64(1) << (column % 64); }

    std::size_t m_words;
};

// The columns of any run of consecutive activities, from a tree whose nodes
// hold the union of their halves.
class ColumnSetTree {
public:
    ColumnSetTree(const ColumnSets& sets, const std::vector<int>& columns)
        : m_sets(sets)
    {
        while (m_leaves < columns.size()) {
            m_leaves *= 2;
        }
        m_nodes.assign(2 * m_leaves * sets.words(), 0);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const int column = columns[i];
            m_nodes[(m_leaves + i) * sets.words() + column / 64] |= quint64(1) << (column % 64);
        }
        for (std::size_t node = m_leaves - 1; node >= 1; --node) {
            for (std::size_t w = 0; w < sets.words(); ++w) {
                m_nodes[node * sets.words() + w]
                    = m_nodes[2 * node * sets.words() + w] | m_nodes[(2 * node + 1) * sets.words() + w];
            }
        }
    }

    // Adds the columns of positions from .. to - 1 to set.
    void unite(std::size_t from, std::size_t to, Bits& set) const
    {
        for (from += m_leaves, to += m_leaves; from < to; from /= 2, to /= 2) {
            if (from % 2 == 1) {
                m_sets.uniteInto(set, m_nodes, from++ * m_sets.words());
            }
            if (to % 2 == 1) {
                m_sets.uniteInto(set, m_nodes, --to * m_sets.words());
            }
        }
    }

private:
    const ColumnSets& m_sets;
    std::size_t m_leaves = 1;
    Bits m_nodes;
};

// Counts for a day in any order: a sweep over the activities by start. The
// columns an activity overlaps are those of the ones running at its start and
// of the ones starting before its end; both come as column sets, so that a
// crowded day costs a few words per activity rather than a look at every
// neighbour. One that ends before it starts overlaps nothing and stays alone.
void countInAnyOrder(const std::vector<Span>& spans, const std::vector<int>& columnOf, int columnCount,
                     std::vector<TimelineDayLayout::Placement>& placements)
{
    const ColumnSets sets(columnCount);
    std::vector<int> order; // by start; at one start, those of no length first
    std::vector<int> byEnd; // those of some length, by end
    std::vector<int> orderKeys;
    std::vector<int> endKeys;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (!spans[i].crossed()) {
            order.push_back(static_cast<int>(i));
            orderKeys.push_back(orderKey(spans[i]));
            if (spans[i].end > spans[i].start) {
                byEnd.push_back(static_cast<int>(i));
                endKeys.push_back(spans[i].end);
            }
        }
    }
    const KeyedOrder byStart(orderKeys);
    order = byStart.applied(order);
    byEnd = KeyedOrder(endKeys).applied(byEnd);
    std::vector<int> columnsInOrder;
    columnsInOrder.reserve(order.size());
    for (const int m : order) {
        columnsInOrder.push_back(columnOf[m]);
    }
    const ColumnSetTree starting(sets, columnsInOrder);

    std::vector<int> runningIn(static_cast<std::size_t>(columnCount), 0);
    Bits running = sets.empty();
    Bits met = sets.empty();
    std::size_t entered = 0;
    std::size_t left = 0;
    for (const int a : order) {
        const Span& span = spans[a];
        for (; entered < order.size() && spans[order[entered]].start < span.start; ++entered) {
            const int m = order[entered];
            if (spans[m].end > spans[m].start && runningIn[columnOf[m]]++ == 0) {
                sets.add(running, columnOf[m]);
            }
        }
        for (; left < byEnd.size() && spans[byEnd[left]].end <= span.start; ++left) {
            if (--runningIn[columnOf[byEnd[left]]] == 0) {
                sets.remove(running, columnOf[byEnd[left]]);
            }
        }
        // Starting within the span; one of no length at its very start
        // touches it without overlapping.
        starting.unite(byStart.firstFrom(2 * span.start + 1), byStart.firstFrom(2 * span.end), met);
        sets.uniteInto(met, running);
        TimelineDayLayout::Placement& placed = placements[a];
        sets.add(met, placed.column);
        placed.count = sets.count(met);
        placed.rank = sets.countBelow(met, placed.column);
        sets.clear(met);
    }
}

// Counts of whole values in a small range: how many lie below a bound.
class CountTree {
public:
    // For values from low to high, both included.
    CountTree(int low, int high) : m_low(low), m_counts(static_cast<std::size_t>(high - low + 2), 0) { }

    void add(int value, int delta)
    {
        for (auto k = static_cast<std::size_t>(value - m_low + 1); k < m_counts.size(); k += k & (~k + 1)) {
            m_counts[k] += delta;
        }
    }
    int below(int value) const
    {
        int n = 0;
        for (auto k = static_cast<std::size_t>(std::clamp(value - m_low, 0, static_cast<int>(m_counts.size()) - 1));
             k > 0; k -= k & (~k + 1)) {
            n += m_counts[k];
        }
        return n;
    }

private:
    int m_low;
    std::vector<int> m_counts;
};

// Whole values from low to high grouped by a key in that range, kept in the
// order they were given: a bucket per key, read as one array.
class Buckets {
public:
    Buckets(int low, int high, const std::vector<std::pair<int, int>>& keyed)
        : m_low(low)
        , m_firsts(static_cast<std::size_t>(high - low + 2), 0)
        , m_values(keyed.size())
    {
        for (const auto& entry : keyed) {
            ++m_firsts[static_cast<std::size_t>(entry.first - m_low + 1)];
        }
        for (std::size_t k = 1; k < m_firsts.size(); ++k) {
            m_firsts[k] += m_firsts[k - 1];
        }
        std::vector<std::size_t> next(m_firsts.cbegin(), m_firsts.cend() - 1);
        for (const auto& entry : keyed) {
            m_values[next[static_cast<std::size_t>(entry.first - m_low)]++] = entry.second;
        }
    }

    template <typename Visit>
    void forEachAt(int key, Visit visit) const
    {
        const auto k = static_cast<std::size_t>(key - m_low);
        for (std::size_t i = m_firsts[k]; i < m_firsts[k + 1]; ++i) {
            visit(m_values[i]);
        }
    }

private:
    int m_low;
    std::vector<std::size_t> m_firsts;
    std::vector<int> m_values;
};

bool inStartOrder(const std::vector<Span>& spans)
{
    return std::is_sorted(spans.cbegin(), spans.cend(), [](const Span& a, const Span& b) { return a.start < b.start; });
}

// Counts for a day in start order, as the day lists hand it over; the cost
// does not grow with the number of columns. Placed first fit in that order,
// a column's activities (less those that end before they start) follow one
// another without overlapping, and every column left of an activity's own
// is taken at its start by one that began no later and runs on past it.
//
// So the count is the columns less those the activity's span misses. A
// column misses span (s, e) when the ones of it that end by s are followed
// by one that starts at e or later: it is missed while s lies between the
// ends of two of its activities and e is at most the start of the second.
// Each such stretch is one piece (s from, s to, e at most); a sweep over s
// keeps the pieces it is in, counted by their bound. One of no length
// misses its own column, which still counts.
//
// The rank is the column itself, for all those columns left of it overlap
// the activity; only one of no length misses those taken by activities of
// some length that start with it, as two spans that only meet do not
// overlap.
void countInStartOrder(const std::vector<Span>& spans, const std::vector<int>& columnOf, int columnCount,
                       std::vector<TimelineDayLayout::Placement>& placements)
{
    int low = 0;
    int high = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        low = std::min({low, spans[i].start, spans[i].end});
        high = std::max({high, spans[i].start, spans[i].end});
    }
    // Past every value: the ends of a column's first and last stretch.
    const int before = low - 1;
    const int after = high + 1;
    std::vector<std::pair<int, int>> byFrom; // (s from, e at most)
    std::vector<std::pair<int, int>> byTo;   // (s to, e at most)
    byFrom.reserve(spans.size() + static_cast<std::size_t>(columnCount));
    byTo.reserve(byFrom.capacity());
    std::vector<int> lastEnd(static_cast<std::size_t>(columnCount), before);
    const auto addPiece = [&](int from, int to, int bound) {
        if (from < to) {
            byFrom.emplace_back(from, bound);
            byTo.emplace_back(to, bound);
        }
    };
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (!spans[i].crossed()) {
            int& end = lastEnd[static_cast<std::size_t>(columnOf[i])];
            addPiece(end, spans[i].end, spans[i].start);
            end = spans[i].end;
        }
    }
    for (const int end : lastEnd) {
        addPiece(end, after, after);
    }
    const Buckets entering(before, after, byFrom);
    const Buckets leaving(before, after, byTo);
    CountTree bounds(before, after);
    int missing = 0;
    int swept = before - 1;
    CountTree sameStart(0, std::max(0, columnCount - 1));
    std::vector<int> sameStartColumns;
    // Whether the activities of this start include one of no length: only
    // then are the columns of the others counted.
    bool pointAtStart = false;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const Span& span = spans[i];
        if (i == 0 || span.start != spans[i - 1].start) {
            for (const int column : sameStartColumns) {
                sameStart.add(column, -1);
            }
            sameStartColumns.clear();
            pointAtStart = false;
            for (std::size_t j = i; j < spans.size() && spans[j].start == span.start && !pointAtStart; ++j) {
                pointAtStart = spans[j].end == spans[j].start;
            }
        }
        if (span.crossed()) {
            continue;
        }
        for (; swept < span.start; ) {
            ++swept;
            entering.forEachAt(swept, [&](int bound) {
                bounds.add(bound, 1);
                ++missing;
            });
            leaving.forEachAt(swept, [&](int bound) {
                bounds.add(bound, -1);
                --missing;
            });
        }
        const int column = columnOf[i];
        const int missed = missing - bounds.below(span.end);
        TimelineDayLayout::Placement& placed = placements[i];
        if (span.end > span.start) {
            placed.count = columnCount - missed;
            placed.rank = column;
            if (pointAtStart) {
                sameStart.add(column, 1);
                sameStartColumns.push_back(column);
            }
        } else {
            placed.count = columnCount - missed + 1;
            placed.rank = column - sameStart.below(column);
        }
    }
}

QList<TimelineDayLayout::Placement> placementsOf(const std::vector<Span>& spans)
{
    int columnCount = 0;
    const std::vector<int> columnOf = firstFitColumns(spans, columnCount);
    std::vector<TimelineDayLayout::Placement> placements(spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        placements[i] = {0, 1, columnOf[i]};
    }
    if (inStartOrder(spans)) {
        countInStartOrder(spans, columnOf, columnCount, placements);
    } else {
        countInAnyOrder(spans, columnOf, columnCount, placements);
    }
    return QList<TimelineDayLayout::Placement>(placements.cbegin(), placements.cend());
}

} // namespace

std::optional<int> TimelineDayLayout::minutesOfDay(const std::optional<QDateTime>& time)
{
    return time ? std::optional<int>(minuteOfDay(*time)) : std::nullopt;
}

std::optional<int> TimelineDayLayout::startMinutes(const Activity& activity)
{
    return minutesOfDay(ActivityEffective::effectiveDueTime(activity));
}

std::optional<int> TimelineDayLayout::endMinutes(const Activity& activity)
{
    return minutesOfDay(ActivityEffective::effectiveEndTime(activity));
}

std::optional<int> TimelineDayLayout::lengthMinutes(const Activity& activity)
{
    return lengthMinutes(startMinutes(activity), endMinutes(activity));
}

std::optional<int> TimelineDayLayout::lengthMinutes(std::optional<int> start, std::optional<int> end)
{
    if (!start || !end) {
        return std::nullopt;
    }
    const int length = *end - *start;
    return length < 0 ? length + 24 * 60 : length;
}

bool TimelineDayLayout::gridLess(const Activity& a, const Activity& b)
{
    return std::tuple(startKey(a), a.createdAt, a.id) < std::tuple(startKey(b), b.createdAt, b.id);
}

QList<TimelineDayLayout::Placement> TimelineDayLayout::resolveColumns(const QList<Activity>& timed)
{
    std::vector<Span> spans;
    spans.reserve(static_cast<std::size_t>(timed.size()));
    for (const auto& activity : timed) {
        spans.push_back(spanOf(startMinutes(activity), endMinutes(activity)));
    }
    return placementsOf(spans);
}

QList<TimelineDayLayout::Placement> TimelineDayLayout::resolveColumns(const TimelineDayList& timed)
{
    std::vector<Span> spans;
    spans.reserve(static_cast<std::size_t>(timed.size()));
    for (qsizetype i = 0; i < timed.size(); ++i) {
        spans.push_back(spanOf(timed.entry(i).startMinute, timed.entry(i).endMinute));
    }
    return placementsOf(spans);
}

bool TimelineDayLayout::isDoneOnDay(const Activity& activity, const QDate& day)
{
    if (activity.status == ActivityStatus::completed) {
        return true;
    }
    return isRecurring(activity) && ActivityHelpers::isCompletedOnDay(activity, DayMath::startOfDay(day));
}

bool TimelineDayLayout::isDoneOnDay(const Activity& activity, const QDateTime& dayStart)
{
    if (activity.status == ActivityStatus::completed) {
        return true;
    }
    return isRecurring(activity) && ActivityHelpers::isCompletedOnDay(activity, dayStart);
}

bool TimelineDayLayout::isActivityPast(const Activity& activity, const QDate& day, const QDateTime& now)
{
    const QDate today = DayMath::dayOf(now);
    if (day != today) {
        return day < today;
    }
    const auto start = startMinutes(activity);
    if (!start) {
        return false;
    }
    const auto end = endMinutes(activity);
    int endAt = end.value_or(*start + kDefaultLengthMinutes);
    if (end && *start >= *end) {
        endAt += kMinutesPerDay;
    }
    return now > momentOf(day, endAt);
}

double TimelineDayLayout::hourHeight(double windowWidth)
{
    return windowWidth >= kDesktopWidth ? 50 : 80;
}

double TimelineDayLayout::dayWidth(double gridWidth, int daysCount)
{
    const double free = gridWidth - kGridPadLeft - kGridPadRight - kGutter;
    return daysCount > 0 ? std::max(0.0, free / daysCount) : 0.0;
}

TimelineDayLayout::BlockGeometry TimelineDayLayout::blockGeometry(int startMinute, std::optional<int> endMinute,
                                                                  const Placement& placement, int dayIndex,
                                                                  double hourHeight, double dayWidth)
{
    const double startHours = startMinute / 60.0;
    const double base = std::clamp(hourHeight, kMinBaseHeight, kMaxBaseHeight);
    double slot = base;
    if (endMinute) {
        slot = std::max(base, (*endMinute / 60.0 - startHours) * hourHeight);
    }
    const int count = std::max(1, placement.count);
    const double gap = count > 1 ? 1 : 0;
    const double share = std::max(0.0, (dayWidth - (count - 1) * gap - 1) / count);
    BlockGeometry g;
    g.x = dayIndex * dayWidth + kGutter + placement.rank * (share + gap) + 1;
    g.y = startHours * hourHeight;
    g.width = std::max(0.0, share - kBlockInset);
    g.height = std::max(0.0, slot - kBlockInset);
    return g;
}

TimelineDayLayout::Hairline TimelineDayLayout::hairline(double logicalThickness, double devicePixelRatio)
{
    const double pixel = 1 / (devicePixelRatio > 0 ? devicePixelRatio : 1);
    if (logicalThickness <= 0 || logicalThickness >= pixel) {
        return {std::max(0.0, logicalThickness), 1};
    }
    return {pixel, logicalThickness / pixel};
}

double TimelineDayLayout::snapToPixel(double position, double devicePixelRatio)
{
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    return std::round(position * ratio) / ratio;
}

QList<TimelineDayLayout::HourLine> TimelineDayLayout::hourLines(double hourHeight)
{
    QList<HourLine> lines;
    lines.reserve(25);
    for (int hour = 0; hour <= 24; ++hour) {
        HourLine line;
        line.hour = hour;
        line.y = hour * hourHeight;
        line.strong = hour % 3 == 0 && hour != 0 && hour != 24;
        if (hour < 24) {
            line.label = QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
        }
        lines.append(line);
    }
    return lines;
}

namespace {

// The now line over the visible days; with one day shown, only within the
// span its timed activities cover, which spanOf reads off the day's list:
// it calls visit(start, end) for each of them.
template <typename Lists, typename SpanOf>
std::optional<TimelineDayLayout::NowLine> nowLineOver(const QList<QDate>& days, const Lists& dayLists,
                                                      const QDateTime& now, double hourHeight, double dayWidth,
                                                      SpanOf spanOf)
{
    const auto today = std::find(days.begin(), days.end(), DayMath::dayOf(now));
    if (today == days.end()) {
        return std::nullopt;
    }
    const int index = static_cast<int>(today - days.begin());
    const QTime time = now.toLocalTime().time();
    const int nowMinute = time.hour() * 60 + time.minute();
    if (days.size() == 1) {
        std::optional<int> first;
        std::optional<int> last;
        if (index < dayLists.size()) {
            spanOf(dayLists[index], [&](int start, int end) {
                first = first ? std::min(*first, start) : start;
                last = last ? std::max(*last, end) : end;
            });
        }
        if (!first || nowMinute < *first || nowMinute > *last) {
            return std::nullopt;
        }
    }
    return TimelineDayLayout::NowLine{index, index * dayWidth + TimelineDayLayout::kGutter,
                                      (time.hour() + time.minute() / 60.0) * hourHeight - 1, dayWidth};
}

} // namespace

std::optional<TimelineDayLayout::NowLine> TimelineDayLayout::nowLine(const QList<QDate>& days,
                                                                     const QList<QList<Activity>>& dayLists,
                                                                     const QDateTime& now, double hourHeight,
                                                                     double dayWidth)
{
    return nowLineOver(days, dayLists, now, hourHeight, dayWidth, [](const QList<Activity>& list, auto visit) {
        for (const auto& activity : list) {
            const auto start = startMinutes(activity);
            if (activity.dueTime && start) {
                visit(*start, endMinutes(activity).value_or(*start));
            }
        }
    });
}

std::optional<TimelineDayLayout::NowLine> TimelineDayLayout::nowLineOfDayLists(const QList<QDate>& days,
                                                                               const QList<TimelineDayList>& dayLists,
                                                                               const QDateTime& now,
                                                                               double hourHeight, double dayWidth)
{
    return nowLineOver(days, dayLists, now, hourHeight, dayWidth, [](const TimelineDayList& list, auto visit) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            const auto& entry = list.entry(i);
            if (entry.shown->dueTime && entry.startMinute) {
                visit(*entry.startMinute, entry.endMinute.value_or(*entry.startMinute));
            }
        }
    });
}

} // namespace orvane
