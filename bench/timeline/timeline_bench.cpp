// The vertical timeline's work per rebuild: the day lists, the progress list
// and the grid layout of 14 days, from 500 to 1,000,000 activities; and the
// horizontal strip's rebuild over 5,000 activities at 15 and 115 loaded days
// (every day counted for the rows, the days near the view built). A fifth of
// them recur (daily, on weekdays or weekly, with a repeat count) from three
// years back, each series with a few exceptions; the rest are one-off
// activities spread over two months around the shown days.
#include "features/activities/presentation/timeline/timeline_day_index.h"
#include "features/activities/presentation/timeline/horizontal_timeline_controller.h"
#include "features/activities/presentation/timeline/horizontal_timeline_layout.h"
#include "features/activities/presentation/timeline/timeline_day_layout.h"
#include "program_process.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>

namespace orvane {
namespace {

namespace Layout = TimelineDayLayout;

const QDate kStart(2026, 12, 14);
constexpr int kDays = 14;

struct Lists {
    QList<Activity> activities;
    QList<ActivityException> exceptions;
};

Lists listsOf(int count)
{
    QRandomGenerator rng(2026);
    Lists lists;
    for (int i = 0; i < count; ++i) {
        Activity a;
        a.id = QStringLiteral("a%1").arg(i);
        a.title = QStringLiteral("Занятие %1").arg(i);
        a.createdAt = QDateTime(QDate(2023, 1, 1), QTime(8, 0)).addSecs(i * 60);
        const int startMinute = rng.bounded(6 * 60, 22 * 60);
        const int length = rng.bounded(15, 120);
        const bool recurring = i % 5 == 0;
        const QDate day = recurring ? kStart.addYears(-3).addDays(rng.bounded(0, 30))
                                    : kStart.addDays(rng.bounded(-23, 37));
        a.dueDate = QDateTime(day, QTime(0, 0));
        a.dueTime = QDateTime(day, QTime(0, 0)).addSecs(startMinute * 60);
        a.endTime = a.dueTime->addSecs(length * 60);
        a.type = static_cast<ActivityType>(i % 3);
        if (recurring) {
            switch (i % 3) {
            case 0:
                a.periodicity = ActivityPeriodicity::daily;
                break;
            case 1:
                a.periodicity = ActivityPeriodicity::weekdays;
                break;
            default:
                a.periodicity = ActivityPeriodicity::weekly;
                a.repeatDays = {1 + i % 7};
            }
            a.repeatCount = 2000;
            for (int k = 0; k < 4; ++k) {
                ActivityException e;
                e.id = QStringLiteral("e%1-%2").arg(i).arg(k);
                e.activityId = a.id;
                e.originalDate = QDateTime(kStart.addDays(k * 5 - 3), QTime(0, 0));
                e.isDeleted = k == 1;
                if (k != 1) {
                    e.overrideTitle = QStringLiteral("Перенесено");
                    e.overrideDueTime = e.originalDate.addSecs((startMinute + 30) * 60);
                }
                lists.exceptions.append(e);
            }
            a.completedDates = {QDateTime(kStart.addDays(2), QTime(0, 0))};
        }
        lists.activities.append(a);
    }
    return lists;
}

void dayListsAndLayout(benchmark::State& state)
{
    const Lists lists = listsOf(static_cast<int>(state.range(0)));
    qsizetype blocks = 0;
    for (auto _ : state) {
        const TimelineDayIndex index(lists.activities, lists.exceptions);
        blocks = 0;
        for (int d = 0; d < kDays; ++d) {
            const QDate day = kStart.addDays(d);
            const TimelineDayList timed = index.dayListFor(day);
            const auto placements = Layout::resolveColumns(timed);
            for (qsizetype i = 0; i < timed.size(); ++i) {
                const auto& entry = timed.entry(i);
                const auto g = Layout::blockGeometry(entry.startMinute.value_or(0), entry.endMinute, placements[i], d,
                                                     50, 100);
                benchmark::DoNotOptimize(g);
            }
            blocks += timed.size();
        }
        benchmark::DoNotOptimize(index.progressDayListFor(kStart));
    }
    state.counters["blocks"] = static_cast<double>(blocks);
    // The time a block: flat from 10,000 to 1,000,000 activities when the
    // work grows with the blocks shown.
    state.counters["a_block"] = benchmark::Counter(static_cast<double>(blocks),
                                                   benchmark::Counter::kIsIterationInvariantRate
                                                       | benchmark::Counter::kInvert);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(dayListsAndLayout)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void stripRebuild(benchmark::State& state)
{
    const auto loaded = static_cast<int>(state.range(0));
    const int side = (loaded - 1) / 2;
    // Two copies that share nothing: each rebuild makes a new day index, as
    // a change from the holder does.
    const Lists first = listsOf(5000);
    const Lists second = listsOf(5000);
    HorizontalTimelineController strip;
    strip.setStartDay(QDateTime(kStart, QTime(0, 0)));
    strip.setViewWidth(1200);
    strip.componentComplete();
    strip.loadDays(side, side);
    strip.setViewX(side * HorizontalTimelineLayout::kDayWidth + 400);
    bool flip = false;
    for (auto _ : state) {
        const Lists& lists = flip ? first : second;
        flip = !flip;
        strip.setLists(lists.activities, lists.exceptions);
        benchmark::DoNotOptimize(strip.blocks().size());
    }
    state.counters["rows"] = strip.rows();
    state.counters["blocks"] = static_cast<double>(strip.blocks().size());
}
BENCHMARK(stripRebuild)->Arg(15)->Arg(115)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orvane

int main(int argc, char** argv)
{
    // The strip's controller runs timers.
    QCoreApplication app(argc, argv);
    return orvane::bench::runBenchmarks(argc, argv);
}
