// Encoding and decoding of frame batches, beside CRC-32 alone over the same
// bytes. The argument of encoding and decoding is 1 with the local zone read
// once, as the program runs, and 0 with the C library checking the zone file
// on every local date-time conversion (when TZ is unset).
#include "bench_record.h"
#include "program_process.h"

#include "core/utils/local_time_zone.h"

#include "lodex/engine/frame_helper.h"
#include "lodex/format/binary_reader_impl.h"
#include "lodex/format/binary_writer_impl.h"
#include "lodex/format/crc32.h"
#include "lodex/registry/type_registry_impl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace lodex;
using namespace lodex::bench;

namespace {

struct Data {
    TypeRegistryImpl registry;
    std::vector<Frame> frames;
    QByteArray encoded;
    std::vector<std::size_t> lengths;

    explicit Data(int count)
    {
        registerBuiltinAdapters(registry);
        registry.registerAdapter(std::make_shared<BenchRecordAdapter>());
        for (int i = 0; i < count; ++i) {
            const auto key = uuidKey();
            frames.emplace_back(key, Value::object(makeRecord(key, i)));
        }
        BinaryWriterImpl writer(&registry);
        for (const auto& f : frames) {
            lengths.push_back(static_cast<std::size_t>(writer.writeFrame(f)));
        }
        encoded = writer.toBytes();
    }
};

void pinZone(const benchmark::State& state)
{
    if (state.range(0) != 0) {
        orvane::LocalTimeZone::pin();
    } else {
        orvane::LocalTimeZone::unpin();
    }
}

Data& data()
{
    static Data d(1000);
    return d;
}

void BM_EncodeBatch(benchmark::State& state)
{
    pinZone(state);
    auto& d = data();
    for (auto _ : state) {
        BinaryWriterImpl writer(&d.registry);
        for (const auto& f : d.frames) {
            writer.writeFrame(f);
        }
        benchmark::DoNotOptimize(writer.data());
    }
    state.SetBytesProcessed(state.iterations() * d.encoded.size());
    state.counters["frame_bytes"] = static_cast<double>(d.encoded.size()) / static_cast<double>(d.frames.size());
}
BENCHMARK(BM_EncodeBatch)->Arg(0)->Arg(1);

void BM_DecodeBatch(benchmark::State& state)
{
    pinZone(state);
    auto& d = data();
    for (auto _ : state) {
        BinaryReaderImpl reader(reinterpret_cast<const std::uint8_t*>(d.encoded.constData()),
                                static_cast<std::size_t>(d.encoded.size()), &d.registry);
        int n = 0;
        while (auto f = reader.readFrame()) {
            ++n;
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * d.encoded.size());
}
BENCHMARK(BM_DecodeBatch)->Arg(0)->Arg(1);

void BM_Crc32Only(benchmark::State& state)
{
    auto& d = data();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Crc32::compute(reinterpret_cast<const std::uint8_t*>(d.encoded.constData()), 0,
                                                static_cast<std::size_t>(d.encoded.size())));
    }
    state.SetBytesProcessed(state.iterations() * d.encoded.size());
}
BENCHMARK(BM_Crc32Only);

// CRC-32 frame by frame, as reading checks it (~300 bytes a call): argument
// 1 is the carry-less multiply path where the CPU has it, 0 the table.
void BM_Crc32PerFrame(benchmark::State& state)
{
    auto& d = data();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(d.encoded.constData());
    const bool fast = state.range(0) != 0;
    for (auto _ : state) {
        std::size_t offset = 0;
        for (const auto length : d.lengths) {
            benchmark::DoNotOptimize(fast ? Crc32::compute(bytes, offset, length - 4)
                                          : Crc32::computeWithTable(bytes, offset, length - 4));
            offset += length;
        }
    }
    state.SetBytesProcessed(state.iterations() * d.encoded.size());
}
BENCHMARK(BM_Crc32PerFrame)->Arg(0)->Arg(1);

// A box image of 100,000 records decoded as opening does (checks, records,
// sorted keys), on the argument's number of threads; freeing the result is
// outside the clock. One decoding takes long enough that the library runs
// only one or two, the first of them into a heap not yet faulted in, so
// each thread count is repeated and the rows to compare are the medians and
// the min-max range of the repetitions.
void BM_DecodeImage(benchmark::State& state)
{
    orvane::LocalTimeZone::pin();
    static const Data image(100'000);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.encoded.constData());
    const auto size = static_cast<std::size_t>(image.encoded.size());
    for (auto _ : state) {
        auto decoded = FrameHelper::decodeFrames(bytes, size, image.registry, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(decoded.frames.live.size());
        state.PauseTiming();
        decoded = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * image.encoded.size());
}
BENCHMARK(BM_DecodeImage)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return orvane::bench::runBenchmarks(argc, argv);
}
