// Overwriting every key of a box of 20,000 records three times in batches of
// 1,000, with the compactions this causes: the store's overwrite path; and
// batches of new records into an empty box.
#include "bench_record.h"
#include "program_process.h"

#include "lodex/lodex.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace lodex;
using namespace lodex::bench;

namespace {

// Times two ways of writing a box through putAll: replacing records under keys it already holds,
// and adding records under new keys. Each benchmark sets up its own engine over a temporary
// folder, builds its batches while the clock is paused, then awaits one putAll after another with
// the clock running.
constexpr int kRecords = 20'000;
constexpr int kBatch = 1'000;

void BM_OverwriteInBatches(benchmark::State& state)
{
    // Declared before the engine, so destroyed after it: the folder outlives the engine that keeps
    // its files there.
    QTemporaryDir dir;
    LodexImpl engine;
    orvane::bench::setUpAsTheProgramsEngine(engine);
    engine.init(dir.path());
    engine.registerAdapter(std::make_shared<BenchRecordAdapter>());
    auto box = QCoro::waitFor(engine.openBox<BenchRecord>(QStringLiteral("records")));
    std::vector<QString> keys;
    std::vector<std::pair<Key, std::shared_ptr<BenchRecord>>> batch;
    for (int i = 0; i < kRecords; ++i) {
        // Kept so that the timed rounds write under these same keys instead of adding new ones.
        keys.push_back(uuidKey());
        batch.emplace_back(keys.back(), makeRecord(keys.back(), i));
    }
    QCoro::waitFor(box.putAll(batch));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Distinct records every round, made before the clock runs.
        std::vector<std::vector<std::pair<Key, std::shared_ptr<BenchRecord>>>> batches;
        for (int pass = 0; pass < 3; ++pass, ++round) {
            for (int start = 0; start < kRecords; start += kBatch) {
                auto& b = batches.emplace_back();
                // Nothing stops this loop at the end of keys, so kRecords must stay a multiple of
                // kBatch: 20,000 / 1,000 gives 20 batches a pass and 60 an iteration.
                for (int i = start; i < start + kBatch; ++i) {
                    // round runs on across passes and iterations, so the numbers keep rising:
                    // record 5 gets 40,005 in round 2 and 160,005 in round 8, the last.
                    b.emplace_back(keys[static_cast<std::size_t>(i)],
                                   makeRecord(keys[static_cast<std::size_t>(i)], i + round * kRecords));
                }
            }
        }
        state.ResumeTiming();
        for (const auto& b : batches) {
            QCoro::waitFor(box.putAll(b));
        }
    }
    state.SetItemsProcessed(state.iterations() * 3 * kRecords);
    // After the loop, so closing is not in the measured time.
    QCoro::waitFor(box.close());
}
BENCHMARK(BM_OverwriteInBatches)->Unit(benchmark::kMillisecond)->Iterations(3);

// Writing 100,000 new records in batches of 1,000 into an empty box: the
// index grows by a key per record.
void BM_NewKeysInBatches(benchmark::State& state)
{
    constexpr int kNew = 100'000;
    QTemporaryDir dir;
    LodexImpl engine;
    orvane::bench::setUpAsTheProgramsEngine(engine);
    engine.init(dir.path());
    engine.registerAdapter(std::make_shared<BenchRecordAdapter>());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::vector<std::pair<Key, std::shared_ptr<BenchRecord>>>> batches;
        for (int start = 0; start < kNew; start += kBatch) {
            auto& b = batches.emplace_back();
            for (int i = start; i < start + kBatch; ++i) {
                const auto key = uuidKey();
                b.emplace_back(key, makeRecord(key, i));
            }
        }
        // A fresh name each iteration (new0, new1, new2) means that no earlier iteration's records
        // are in the box; opening it is not timed.
        auto box = QCoro::waitFor(engine.openBox<BenchRecord>(QStringLiteral("new%1").arg(round++)));
        state.ResumeTiming();
        for (const auto& b : batches) {
            QCoro::waitFor(box.putAll(b));
        }
        state.PauseTiming();
        QCoro::waitFor(box.close());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kNew);
}
BENCHMARK(BM_NewKeysInBatches)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // QCoro::waitFor runs a Qt event loop, which needs the application object to exist first.
    QCoreApplication app(argc, argv);
    return orvane::bench::runBenchmarks(argc, argv);
}
