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

namespace orvane {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

bool isRecurring(const Activity& activity)
{
    return activity.periodicity != ActivityPeriodicity::none;
}

int minuteOfDay(const QDateTime& t)
{
    const QTime time = t.toLocalTime().time();
    return time.hour() * 60 + time.minute();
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

Span spanOf(const Activity& activity)
{
    const int start = TimelineDayLayout::startMinutes(activity).value_or(0);
    const int end = TimelineDayLayout::endMinutes(activity).value_or(start + TimelineDayLayout::kDefaultLengthMinutes);
    return {start, end};
}

// First fit: each activity goes into the first column whose last activity
// ends at or before its start, else into a new one. A tree of the columns'
// last ends (its inner nodes hold minimums) finds that column in log time.
QList<int> firstFitColumns(const QList<Span>& spans, int& columnCount)
{
    constexpr int kUnopened = std::numeric_limits<int>::max();
    qsizetype leaves = 1;
    while (leaves < spans.size()) {
        leaves *= 2;
    }
    QList<int> lastEnd(2 * leaves, kUnopened);
    QList<int> columnOf(spans.size(), 0);
    columnCount = 0;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        qsizetype node = 1;
        if (lastEnd[1] > spans[i].start) {
            node = leaves + columnCount++;
        } else {
            while (node < leaves) {
                node = lastEnd[2 * node] <= spans[i].start ? 2 * node : 2 * node + 1;
            }
        }
        columnOf[i] = static_cast<int>(node - leaves);
        lastEnd[node] = spans[i].end;
        for (node /= 2; node >= 1; node /= 2) {
            lastEnd[node] = std::min(lastEnd[2 * node], lastEnd[2 * node + 1]);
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

// Sets of columns as bit words.
class ColumnSets {
public:
    explicit ColumnSets(int columns) : m_words((columns + 63) / 64) { }

    qsizetype words() const { return m_words; }
    QList<quint64> empty() const { return QList<quint64>(m_words, 0); }
    static void add(QList<quint64>& set, int column) { set[column / 64] |= bit(column); }
    static void remove(QList<quint64>& set, int column) { set[column / 64] &= ~bit(column); }
    static void clear(QList<quint64>& set) { std::fill(set.begin(), set.end(), 0); }
    void uniteInto(QList<quint64>& set, const QList<quint64>& other, qsizetype at = 0) const
    {
        for (qsizetype w = 0; w < m_words; ++w) {
            set[w] |= other[at + w];
        }
    }
    static int count(const QList<quint64>& set)
    {
        int n = 0;
        for (const quint64 word : set) {
            n += std::popcount(word);
        }
        return n;
    }
    static int countBelow(const QList<quint64>& set, int column)
    {
        int n = 0;
        for (int w = 0; w < column / 64; ++w) {
            n += std::popcount(set[w]);
        }
        return n + std::popcount(set[column / 64] & (bit(column) - 1));
    }

private:
    static quint64 bit(int column) { return quint64(1) << (column % 64); }

    qsizetype m_words;
};

// The columns of any run of consecutive activities, from a tree whose nodes
// hold the union of their halves.
class ColumnSetTree {
public:
    ColumnSetTree(const ColumnSets& sets, const QList<int>& columns)
        : m_sets(sets)
    {
        while (m_leaves < columns.size()) {
            m_leaves *= 2;
        }
        m_nodes = QList<quint64>(2 * m_leaves * sets.words(), 0);
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const int column = columns[i];
            m_nodes[(m_leaves + i) * sets.words() + column / 64] |= quint64(1) << (column % 64);
        }
        for (qsizetype node = m_leaves - 1; node >= 1; --node) {
            for (qsizetype w = 0; w < sets.words(); ++w) {
                m_nodes[node * sets.words() + w]
                    = m_nodes[2 * node * sets.words() + w] | m_nodes[(2 * node + 1) * sets.words() + w];
            }
        }
    }

    // Adds the columns of positions from .. to - 1 to set.
    void unite(qsizetype from, qsizetype to, QList<quint64>& set) const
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
    qsizetype m_leaves = 1;
    QList<quint64> m_nodes;
};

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

bool TimelineDayLayout::gridLess(const Activity& a, const Activity& b)
{
    return std::tuple(startKey(a), a.createdAt, a.id) < std::tuple(startKey(b), b.createdAt, b.id);
}

QList<TimelineDayLayout::Placement> TimelineDayLayout::resolveColumns(const QList<Activity>& timed)
{
    QList<Span> spans;
    spans.reserve(timed.size());
    for (const auto& activity : timed) {
        spans.append(spanOf(activity));
    }
    int columnCount = 0;
    const QList<int> columnOf = firstFitColumns(spans, columnCount);
    QList<Placement> result(timed.size());
    for (qsizetype i = 0; i < spans.size(); ++i) {
        result[i] = {0, 1, columnOf[i]};
    }

    // Counts: a sweep over the activities by start. The columns an activity
    // overlaps are those of the ones running at its start and of the ones
    // starting before its end; both come as column sets, so that a crowded
    // day costs a few words per activity rather than a look at every
    // neighbour. One that ends before it starts overlaps nothing and stays
    // alone.
    const ColumnSets sets(columnCount);
    QList<int> order; // by start; at one start, those of no length first
    QList<int> byEnd; // those of some length, by end
    for (qsizetype i = 0; i < spans.size(); ++i) {
        if (!spans[i].crossed()) {
            order.append(static_cast<int>(i));
            if (spans[i].end > spans[i].start) {
                byEnd.append(static_cast<int>(i));
            }
        }
    }
    const auto orderKey = [&spans](int m) { return std::pair(spans[m].start, spans[m].end > spans[m].start); };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return orderKey(a) < orderKey(b); });
    std::stable_sort(byEnd.begin(), byEnd.end(), [&spans](int a, int b) { return spans[a].end < spans[b].end; });
    QList<int> columnsInOrder;
    QList<std::pair<int, bool>> keysInOrder;
    columnsInOrder.reserve(order.size());
    keysInOrder.reserve(order.size());
    for (const int m : order) {
        columnsInOrder.append(columnOf[m]);
        keysInOrder.append(orderKey(m));
    }
    const ColumnSetTree starting(sets, columnsInOrder);
    const auto firstFrom = [&keysInOrder](std::pair<int, bool> key) {
        return std::lower_bound(keysInOrder.cbegin(), keysInOrder.cend(), key) - keysInOrder.cbegin();
    };

    QList<int> runningIn(columnCount, 0);
    QList<quint64> running = sets.empty();
    QList<quint64> met = sets.empty();
    qsizetype entered = 0;
    qsizetype left = 0;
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
        starting.unite(firstFrom({span.start, true}), firstFrom({span.end, false}), met);
        sets.uniteInto(met, running);
        Placement& placed = result[a];
        sets.add(met, placed.column);
        placed.count = sets.count(met);
        placed.rank = sets.countBelow(met, placed.column);
        sets.clear(met);
    }
    return result;
}

bool TimelineDayLayout::isDoneOnDay(const Activity& activity, const QDate& day)
{
    if (activity.status == ActivityStatus::completed) {
        return true;
    }
    return isRecurring(activity) && ActivityHelpers::isCompletedOnDay(activity, DayMath::startOfDay(day));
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

std::optional<TimelineDayLayout::NowLine> TimelineDayLayout::nowLine(const QList<QDate>& days,
                                                                     const QList<QList<Activity>>& dayLists,
                                                                     const QDateTime& now, double hourHeight,
                                                                     double dayWidth)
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
        for (const auto& activity : index < dayLists.size() ? dayLists[index] : QList<Activity>{}) {
            const auto start = startMinutes(activity);
            if (!activity.dueTime || !start) {
                continue;
            }
            const int end = endMinutes(activity).value_or(*start);
            first = first ? std::min(*first, *start) : *start;
            last = last ? std::max(*last, end) : end;
        }
        if (!first || nowMinute < *first || nowMinute > *last) {
            return std::nullopt;
        }
    }
    return NowLine{index, index * dayWidth + kGutter, (time.hour() + time.minute() / 60.0) * hourHeight - 1,
                   dayWidth};
}

} // namespace orvane
