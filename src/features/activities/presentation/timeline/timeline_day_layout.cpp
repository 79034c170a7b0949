#include "features/activities/presentation/timeline/timeline_day_layout.h"

#include "features/activities/domain/entities/activity_extensions.h"
#include "features/activities/domain/entities/activity_occurrence.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/widgets/activity_helpers.h"

#include <QTime>

#include <algorithm>
#include <tuple>

namespace orvane {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

const QList<ActivityException>& seriesExceptions(const TimelineDayLayout::ExceptionIndex& index,
                                                 const Activity& activity)
{
    static const QList<ActivityException> kNone;
    const auto found = index.constFind(ActivityOccurrence::seriesId(activity));
    return found == index.cend() ? kNone : *found;
}

bool isRecurring(const Activity& activity)
{
    return activity.periodicity != ActivityPeriodicity::none;
}

bool plainFallsOnDay(const Activity& activity, const QDate& day)
{
    const auto onDay = [&day](const std::optional<QDateTime>& t) { return t && DayMath::dayOf(*t) == day; };
    return onDay(activity.dueTime) || onDay(activity.dueDate);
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

bool overlaps(const Span& a, const Span& b)
{
    if (a.crossed() || b.crossed()) {
        return false;
    }
    return a.start < b.end && b.start < a.end;
}

// Pass 1: first fit into the columns in input order.
QList<int> assignColumns(const QList<Span>& spans, QList<QList<int>>& columns)
{
    QList<int> columnOf(spans.size(), 0);
    QList<int> lastEnd;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const auto fit = std::find_if(lastEnd.begin(), lastEnd.end(),
                                      [&](int end) { return end <= spans[i].start; });
        const int column = static_cast<int>(fit - lastEnd.begin());
        if (fit == lastEnd.end()) {
            lastEnd.append(spans[i].end);
            columns.append(QList<int>{});
        } else {
            *fit = spans[i].end;
        }
        columns[column].append(static_cast<int>(i));
        columnOf[i] = column;
    }
    return columnOf;
}

// Whether column k holds an activity overlapping span a. With starts in
// ascending order, a column's uncrossed members have ascending starts and
// ends, so the last one starting before a ends has the latest end of those
// that could overlap.
bool columnOverlaps(const QList<int>& members, const QList<Span>& spans, const Span& a, bool sortedInput)
{
    if (!sortedInput) {
        return std::any_of(members.begin(), members.end(), [&](int m) { return overlaps(spans[m], a); });
    }
    auto it = std::partition_point(members.begin(), members.end(), [&](int m) { return spans[m].start < a.end; });
    while (it != members.begin()) {
        --it;
        if (!spans[*it].crossed()) {
            return overlaps(spans[*it], a);
        }
    }
    return false;
}

// Timed before untimed; an untimed one has no start to compare by.
std::pair<int, int> startKey(const Activity& a)
{
    const auto s = TimelineDayLayout::startMinutes(a);
    return s ? std::pair(0, *s) : std::pair(1, 0);
}

// The grid order with each start read once rather than at every comparison.
QList<Activity> sortedForGrid(QList<Activity> list)
{
    QList<std::pair<std::pair<int, int>, qsizetype>> keys;
    keys.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        keys.append({startKey(list[i]), i});
    }
    std::sort(keys.begin(), keys.end(), [&list](const auto& x, const auto& y) {
        return std::tuple(x.first, list[x.second].createdAt, list[x.second].id, x.second)
            < std::tuple(y.first, list[y.second].createdAt, list[y.second].id, y.second);
    });
    QList<Activity> sorted;
    sorted.reserve(list.size());
    for (const auto& key : keys) {
        sorted.append(std::move(list[key.second]));
    }
    return sorted;
}

} // namespace

TimelineDayLayout::ExceptionIndex TimelineDayLayout::indexExceptions(const QList<ActivityException>& exceptions)
{
    ExceptionIndex index;
    for (const auto& e : exceptions) {
        index[e.activityId].append(e);
    }
    return index;
}

QList<Activity> TimelineDayLayout::activitiesForDay(const QList<Activity>& activities,
                                                    const ExceptionIndex& exceptions, const QDate& day)
{
    QList<Activity> result;
    const QDateTime midnight = DayMath::startOfDay(day);
    for (const auto& activity : activities) {
        if (!activity.showOnTimeline || activity.status == ActivityStatus::completed) {
            continue;
        }
        if (!isRecurring(activity)) {
            if (plainFallsOnDay(activity, day)) {
                result.append(activity);
            }
            continue;
        }
        if (ActivityHelpers::isCompletedOnDay(activity, midnight)) {
            continue;
        }
        if (auto shown = ActivityOccurrence::onDay(activity, seriesExceptions(exceptions, activity), day)) {
            result.append(std::move(*shown));
        }
    }
    return sortedForGrid(std::move(result));
}

QList<Activity> TimelineDayLayout::activitiesForProgressDay(const QList<Activity>& activities,
                                                            const ExceptionIndex& exceptions, const QDate& day)
{
    QList<Activity> result;
    for (const auto& activity : activities) {
        if (!isRecurring(activity)) {
            if (plainFallsOnDay(activity, day)) {
                result.append(activity);
            }
            continue;
        }
        if (activity.status == ActivityStatus::completed) {
            continue;
        }
        if (auto shown = ActivityOccurrence::onDay(activity, seriesExceptions(exceptions, activity), day)) {
            result.append(std::move(*shown));
        }
    }
    return result;
}

std::optional<int> TimelineDayLayout::startMinutes(const Activity& activity)
{
    const auto start = ActivityEffective::effectiveDueTime(activity);
    return start ? std::optional<int>(minuteOfDay(*start)) : std::nullopt;
}

std::optional<int> TimelineDayLayout::endMinutes(const Activity& activity)
{
    const auto end = ActivityEffective::effectiveEndTime(activity);
    return end ? std::optional<int>(minuteOfDay(*end)) : std::nullopt;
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
    const bool sorted = std::is_sorted(spans.begin(), spans.end(),
                                       [](const Span& a, const Span& b) { return a.start < b.start; });
    QList<QList<int>> columns;
    const QList<int> columnOf = assignColumns(spans, columns);

    QList<Placement> result(timed.size());
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const int own = columnOf[i];
        int rank = 0;
        int count = 0;
        for (int k = 0; k < columns.size(); ++k) {
            if (k == own || columnOverlaps(columns[k], spans, spans[i], sorted)) {
                ++count;
                rank += k < own ? 1 : 0;
            }
        }
        result[i] = {rank, count, own};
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
