// Cost of the activities repository's whole-list re-emission: one box event
// rebuilds, converts and sorts every live activity.
#include "core/data/record_adapters.h"
#include "core/utils/clock.h"
#include "features/activities/data/repositories/activities_repository_impl.h"
#include "lodex/lodex.h"
#include "program_process.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace orvane {
namespace {

// Sets up an engine, the activities box and a repository over a folder, and times the repository's
// lists, its reordering and the opening itself. A Store opens its boxes on construction, fills
// them if asked, and closes the engine on destruction, so the benchmarks that read from files
// first create and destroy one Store to leave records in a folder, then open others there. Box and
// repository share the same records: a put on the box makes the repository send its watchers a new
// list. Lists arrive through the Qt event loop, so the benchmarks pump events until they come.
class Store {
public:
    explicit Store(int count)
    {
        open(m_dir.path());
        fill(count);
    }
    // Over the boxes in a folder, read back from their files, with count
    // more activities.
    explicit Store(const QString& folder, int count = 0)
    {
        open(folder);
        fill(count);
    }
    ~Store()
    {
        // The repository works over the engine's boxes, so it goes first; the last settle runs
        // events queued by the closing while the engine object still exists.
        repository.reset();
        QCoro::waitFor(m_engine->close());
        settle();
    }

    static void settle()
    {
        // A handled event may queue another, hence several passes; processEvents does not wait for
        // events that are yet to come.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
    }

    lodex::Box<ActivityModel> activities;
    std::unique_ptr<ActivitiesRepositoryImpl> repository;

private:
    void fill(int count)
    {
        // A Store that only reopens a folder writes nothing and keeps the records it read.
        if (count == 0) {
            return;
        }
        std::vector<std::pair<lodex::Key, std::shared_ptr<ActivityModel>>> batch;
        const QDateTime base(QDate(2026, 1, 1), QTime(8, 0));
        for (int i = 0; i < count; ++i) {
            // The fields vary with i to give the list mixed work: 12 is daily, due 12 days after
            // base and has sortOrder 12, while 1 has no period, due date or sortOrder. Every odd i
            // is undated, which BM_ReorderUndated counts on. The zero-padded id makes 1
            // "activity-000001", the key BM_WatchReemission looks up.
            const Activity a{
                .id = QStringLiteral("activity-%1").arg(i, 6, 10, QLatin1Char('0')),
                .title = QStringLiteral("Дело %1").arg(i),
                .description = QStringLiteral("описание"),
                .periodicity = i % 3 == 0 ? ActivityPeriodicity::daily : ActivityPeriodicity::none,
                .dueDate = i % 2 == 0 ? std::optional<QDateTime>(base.addDays(i % 60)) : std::nullopt,
                .tagIds = {QStringLiteral("t1"), QStringLiteral("t2")},
                .createdAt = base.addSecs(i),
                .completedDates = {base, base.addDays(1)},
                .sortOrder = i % 4 == 0 ? std::optional<int>(i) : std::nullopt,
            };
            batch.emplace_back(a.id, ActivityModel::fromEntity(a));
        }
        QCoro::waitFor(activities.putAll(batch));
        settle();
    }

    // The order matters: the engine gets its folder and the record adapters before a box is
    // opened, and the repository is built over boxes already open.
    void open(const QString& folder)
    {
        m_engine = std::make_unique<lodex::LodexImpl>();
        bench::setUpAsTheProgramsEngine(*m_engine);
        m_engine->init(folder);
        registerRecordAdapters(*m_engine);
        activities = QCoro::waitFor(m_engine->openBox<ActivityModel>(BoxNames::kActivities));
        auto exceptions = QCoro::waitFor(m_engine->openBox<ActivityExceptionModel>(BoxNames::kActivityExceptions));
        repository = std::make_unique<ActivitiesRepositoryImpl>(activities, exceptions, SystemClock::instance());
        settle();
    }

    // Declared before m_engine, so the folder is removed only after the engine is gone. A Store
    // given another folder leaves this one unused.
    QTemporaryDir m_dir;
    std::unique_ptr<lodex::LodexImpl> m_engine;
};

// The watcher holds the list it was sent, as the program's do, until the
// next one comes.
void BM_WatchReemission(benchmark::State& state)
{
    Store store(static_cast<int>(state.range(0)));
    // The listener writes to held and emissions by reference, so both are declared before the
    // subscription and outlive it.
    QList<Activity> held;
    std::size_t emissions = 0;
    auto subscription = store.repository->watchActivities().listen([&](const Result<QList<Activity>>& r) {
        held = r.value();
        ++emissions;
    });
    // Lets the list sent on subscribing arrive now, so that it is not taken for the answer to the
    // first put.
    Store::settle();
    const auto record = store.activities.get(QStringLiteral("activity-000001"));
    for (auto _ : state) {
        // Read before the put, so that a list sent during the call still ends the wait below.
        const std::size_t before = emissions;
        // copyWith with no changes gives a new object of equal content, so the list keeps its
        // length and each iteration does the same work. The task is held and awaited only after
        // the list has come.
        auto put = store.activities.put(QStringLiteral("activity-000001"), record->copyWith({}));
        while (emissions == before) {
            QCoreApplication::processEvents();
        }
        QCoro::waitFor(std::move(put));
    }
    state.counters["listed"] = static_cast<double>(held.size());
}
BENCHMARK(BM_WatchReemission)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The first list after the box was read from its file, as at a start: the
// records just decoded, not yet walked by anyone.
void BM_FirstListAfterOpening(benchmark::State& state)
{
    const QTemporaryDir home;
    // Destroyed at once: this Store only writes the records and closes the engine, leaving files
    // for the loop to open.
    std::make_unique<Store>(home.path(), static_cast<int>(state.range(0))).reset();
    qsizetype listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Opening and decoding are not timed here; only the getActivities call below is.
        auto store = std::make_unique<Store>(home.path());
        state.ResumeTiming();
        listed = QCoro::waitFor(store->repository->getActivities()).value().size();
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_FirstListAfterOpening)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(20);

// Opening the box of 10,000 activities from its file, decoded on the
// calling thread alone: what a start spends on the records.
void BM_OpenTheActivitiesBox(benchmark::State& state)
{
    const QTemporaryDir home;
    std::make_unique<Store>(home.path(), 10000).reset();
    for (auto _ : state) {
        // The whole constructor is timed: engine set-up, both boxes, the repository and settling.
        // With count left at 0 nothing is written.
        auto store = std::make_unique<Store>(home.path());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTheActivitiesBox)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_ReorderUndated(benchmark::State& state)
{
    // Twice the number wanted, as only odd activities lack a due date: 1,000 asked for means 2,000
    // stored.
    Store store(static_cast<int>(state.range(0)) * 2);
    QList<Activity> undated;
    for (const auto& a : QCoro::waitFor(store.repository->getActivities()).value()) {
        if (!a.dueDate && !a.dueTime && undated.size() < state.range(0)) {
            undated.push_back(a);
        }
    }
    std::size_t emissions = 0;
    auto subscription =
        store.repository->watchActivities().listen([&](const Result<QList<Activity>>&) { ++emissions; });
    Store::settle();
    const std::size_t first = emissions; // the deferred current list
    for (auto _ : state) {
        // Reversed each time, so that every reorder really changes the order.
        std::reverse(undated.begin(), undated.end());
        // The reorder is one batch: one list.
        const std::size_t target = emissions + 1;
        const Result<void> done = QCoro::waitFor(store.repository->reorderActivities(undated));
        if (done.isFailure()) {
            state.SkipWithError("reorder failed");
            break;
        }
        // The list may have come while waitFor ran its event loop; then this loop ends at once.
        while (emissions < target) { // until the stream is quiet
            QCoreApplication::processEvents();
        }
    }
    // Lists per reorder, without those from subscribing: with first at 1 and one list for each of
    // three reorders, (4 - 1) / 3 = 1.
    state.counters["emissions"] =
        static_cast<double>(emissions - first) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReorderUndated)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace orvane

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return orvane::bench::runBenchmarks(argc, argv);
}
