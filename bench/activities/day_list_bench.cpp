// Cost of sorting the loaded activities into one day's groups, as the desktop
// list does on every state the activities holder emits.
#include "features/activities/presentation/widgets/activity_day_list.h"

#include "program_process.h"

#include <benchmark/benchmark.h>

namespace orvane {
namespace {

const QDate kDay(2027, 3, 10);
constexpr int kExceptionsPerSeries = 4;

// Four in five plain (dated around the day, some undated, some timed), one in
// five a daily or weekly series with overrides and deletions, some on the day.
struct Loaded {
    QList<Activity> activities;
    QList<ActivityException> exceptions;
};

Loaded makeLoaded(int count)
{
    Loaded loaded;
    const QDateTime created(QDate(2027, 1, 1), QTime(12, 0));
    for (int i = 0; i < count; ++i) {
        Activity a{
            .id = QStringLiteral("a%1").arg(i),
            .title = QStringLiteral("Activity %1").arg(i),
            .createdAt = created.addSecs(i),
        };
        if (i % 5 == 0) {
            a.periodicity = i % 10 == 0 ? ActivityPeriodicity::daily : ActivityPeriodicity::weekly;
            a.dueDate = QDate(2027, 1, 4).startOfDay();
            a.repeatDays = {1, 3, 5};
            a.dueTime = QDateTime(QDate(2027, 1, 4), QTime(7 + i % 12, (i * 7) % 60));
            a.completedDates = {QDate(2027, 3, 8).startOfDay(), QDate(2027, 3, 9).startOfDay()};
            for (int k = 0; k < kExceptionsPerSeries; ++k) {
                const QDate on = kDay.addDays(k - (i / 5) % 3);
                loaded.exceptions.append(ActivityException{
                    .id = QStringLiteral("e%1-%2").arg(i).arg(k),
                    .activityId = a.id,
                    .originalDate = on.startOfDay(),
                    .overrideDueTime = QDateTime(on, QTime(6, 30)),
                    .overrideTitle = QStringLiteral("Moved %1").arg(i),
                    .isDeleted = (i + k) % 3 == 0,
                });
            }
        } else if (i % 5 == 1) {
            a.sortOrder = i % 50;
        } else {
            const QDate on = kDay.addDays(i % 7 - 3);
            a.dueDate = on.startOfDay();
            if (i % 2 == 0) {
                a.dueTime = QDateTime(on, QTime(i % 24, i % 60));
            }
            if (i % 11 == 0) {
                a.status = ActivityStatus::completed;
            }
        }
        loaded.activities.append(a);
    }
    return loaded;
}

// Over 5,000, 10,000 and 100,000 loaded activities: the growth with the
// loaded list, whose every activity the grouping reads.
void BM_GroupOneDay(benchmark::State& state)
{
    const Loaded loaded = makeLoaded(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto groups = ActivityDayList::group(loaded.activities, loaded.exceptions, kDay);
        benchmark::DoNotOptimize(groups);
    }
    const auto groups = ActivityDayList::group(loaded.activities, loaded.exceptions, kDay);
    state.counters["overdue"] = double(groups.overdue.size());
    state.counters["thisDay"] = double(groups.thisDay.size());
    state.counters["noDate"] = double(groups.noDate.size());
}
BENCHMARK(BM_GroupOneDay)->Arg(5000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orvane

int main(int argc, char** argv)
{
    return orvane::bench::runBenchmarks(argc, argv);
}
