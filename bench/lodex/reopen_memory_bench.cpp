// Close-and-reopen cycles of one box of 100,000 records: the time of each
// reopen (the whole file read and every record decoded), the heap an open
// box holds a record, and what the
// process holds after the cycles: resident memory, its peak and its threads.
// A closed box must give back its records and its I/O thread.
#include "bench_record.h"
#include "program_process.h"

#include "lodex/lodex.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace lodex;
using namespace lodex::bench;

namespace {

constexpr int kRecords = 100'000;

// A field of /proc/self/status, in its own unit (kB for memory).
double statusField(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble();
        }
    }
    return 0;
}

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return orvane::bench::runBenchmarks(argc, argv);
}
