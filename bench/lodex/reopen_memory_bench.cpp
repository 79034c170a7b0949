// Close-and-reopen cycles of one box of 100,000 records: the time of each
// reopen (the whole file read and every record decoded), the heap an open
// box holds a record, and what the
// process holds after the cycles: resident memory, its peak and its threads.
// A closed box must give back its records and its I/O thread.
// BM_ReopenGrowth: the reopen of a box of 10,000, 100,000 and 1,000,000
// records, each reopened three times after it was written; the counters
// us_a_record (wall) and cpu_us_a_record (processor time of every thread)
// show whether the time grows with the records alone. The decoding threads
// run below normal priority, so on a loaded machine the wall time mostly
// counts their waits for a processor, and the processor time is the figure
// to compare.
#include "bench_record.h"
#include "process_status.h"
#include "program_process.h"

#include "lodex/lodex.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace lodex;
using namespace lodex::bench;

namespace {

using orvane::bench::statusField;

constexpr int kRecords = 100'000;

// The bytes the heap hands out now, small blocks and mapped ones.
double heapInUse()
{
#if defined(__GLIBC__)
    const auto info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

void BM_CloseReopenCycles(benchmark::State& state)
{
    QTemporaryDir dir;
    LodexImpl engine;
    orvane::bench::setUpAsTheProgramsEngine(engine);
    engine.init(dir.path());
    engine.registerAdapter(std::make_shared<BenchRecordAdapter>());
    {
        auto box = QCoro::waitFor(engine.openBox<BenchRecord>(QStringLiteral("records")));
        std::vector<std::pair<Key, std::shared_ptr<BenchRecord>>> batch;
        for (int i = 0; i < kRecords; ++i) {
            const auto key = uuidKey();
            batch.emplace_back(key, makeRecord(key, i));
        }
        QCoro::waitFor(box.putAll(batch));
        QCoro::waitFor(box.close());
    }
    const int cycles = static_cast<int>(state.range(0));
    double firstRss = 0;
    double lastRss = 0;
    double heapPerRecord = 0;
    for (auto _ : state) {
        for (int cycle = 0; cycle < cycles; ++cycle) {
            state.PauseTiming();
            const double heapBefore = heapInUse();
            state.ResumeTiming();
            auto box = QCoro::waitFor(engine.openBox<BenchRecord>(QStringLiteral("records")));
            benchmark::DoNotOptimize(box.length());
            state.PauseTiming();
            // What the open box holds a record: its index, frames and objects.
            heapPerRecord = (heapInUse() - heapBefore) / kRecords;
            state.ResumeTiming();
            QCoro::waitFor(box.close());
            QCoreApplication::processEvents();
            state.PauseTiming();
            lastRss = statusField("VmRSS");
            if (cycle == 0 && firstRss == 0) {
                firstRss = lastRss;
            }
            state.ResumeTiming();
        }
    }
    state.counters["rss_after_first_MB"] = firstRss / 1024;
    state.counters["rss_after_last_MB"] = lastRss / 1024;
    state.counters["peak_MB"] = statusField("VmHWM") / 1024;
    state.counters["threads"] = statusField("Threads");
    state.counters["heap_bytes_a_record"] = heapPerRecord;
    state.SetItemsProcessed(state.iterations() * cycles * kRecords);
}
BENCHMARK(BM_CloseReopenCycles)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReopenGrowth(benchmark::State& state)
{
    const auto records = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    LodexImpl engine;
    orvane::bench::setUpAsTheProgramsEngine(engine);
    engine.init(dir.path());
    engine.registerAdapter(std::make_shared<BenchRecordAdapter>());
    {
        // Written in batches, so that only one batch is made at a time.
        constexpr int kBatch = 10'000;
        auto box = QCoro::waitFor(engine.openBox<BenchRecord>(QStringLiteral("records")));
        for (int first = 0; first < records; first += kBatch) {
            std::vector<std::pair<Key, std::shared_ptr<BenchRecord>>> batch;
            for (int i = first; i < std::min(records, first + kBatch); ++i) {
                const auto key = uuidKey();
                batch.emplace_back(key, makeRecord(key, i));
            }
            QCoro::waitFor(box.putAll(batch));
        }
        QCoro::waitFor(box.close());
    }
    QElapsedTimer clock;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const std::clock_t cpuBegan = std::clock();
        clock.start();
        auto box = QCoro::waitFor(engine.openBox<BenchRecord>(QStringLiteral("records")));
        const double wall = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(wall);
        wallSeconds += wall;
        cpuSeconds += static_cast<double>(std::clock() - cpuBegan) / CLOCKS_PER_SEC;
        if (box.length() != records) {
            state.SkipWithError("the box lost records");
        }
        QCoro::waitFor(box.close());
        QCoreApplication::processEvents();
    }
    state.counters["us_a_record"] = wallSeconds * 1e6 / static_cast<double>(state.iterations() * records);
    state.counters["cpu_us_a_record"] = cpuSeconds * 1e6 / static_cast<double>(state.iterations() * records);
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_ReopenGrowth)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return orvane::bench::runBenchmarks(argc, argv);
}
