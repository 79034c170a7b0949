// Runs the box store and SQLite (WAL, a table of key and blob; synchronous=
// NORMAL and synchronous=OFF) side by side on the same records of ~300 bytes
// under UUID string keys, and prints each figure's median over three runs
// with its range and the ratios store/SQLite. Both sides encode their records
// inside the timed part, every overwrite round writes distinct records, and
// the reopen is repeated, taking the sides in turn. Every timed part starts
// from a settled heap. With --reopen only the reopen is timed, more often,
// from a settled heap and then from a warm one (the memory the last reopen
// freed kept for the next), with each side's phases and page faults.
#include "bench_record.h"
#include "program_process.h"

#include "core/utils/process_setup.h"
#include "lodex/engine/frame_helper.h"
#include "lodex/format/binary_reader_impl.h"
#include "lodex/format/binary_writer_impl.h"
#include "lodex/io/file_system.h"
#include "lodex/lodex.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstdio>
#include <cstring>
#if defined(__linux__)
#include <sys/resource.h>
#endif

using namespace lodex;
using namespace lodex::bench;

namespace {

constexpr int kRecords = 100000;
constexpr int kBatch = 1000;

struct Data {
    std::vector<QString> keys;
    std::vector<std::shared_ptr<BenchRecord>> records;
};

void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

class Sqlite {
public:
    Sqlite(const QString& path, const char* synchronous)
    {
        check(sqlite3_open(path.toUtf8().constData(), &m_db), m_db);
        exec("PRAGMA journal_mode=WAL");
        exec((QByteArray("PRAGMA synchronous=") + synchronous).constData());
        exec("CREATE TABLE IF NOT EXISTS records (key TEXT PRIMARY KEY, value BLOB)");
        check(sqlite3_prepare_v2(m_db, "INSERT OR REPLACE INTO records VALUES (?, ?)", -1, &m_put, nullptr), m_db);
    }
    ~Sqlite()
    {
        sqlite3_finalize(m_put);
        sqlite3_close(m_db);
    }
    void exec(const char* sql) { check(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), m_db); }
    void put(const QByteArray& key, const QByteArray& value)
    {
        sqlite3_bind_text(m_put, 1, key.constData(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_blob(m_put, 2, value.constData(), static_cast<int>(value.size()), SQLITE_STATIC);
        check(sqlite3_step(m_put), m_db);
        sqlite3_reset(m_put);
    }
    // Steps through every row, reading its key and blob without decoding:
    // SQLite's own part of a load.
    std::int64_t stepAll()
    {
        sqlite3_stmt* all = nullptr;
        check(sqlite3_prepare_v2(m_db, "SELECT key, value FROM records", -1, &all, nullptr), m_db);
        std::int64_t bytes = 0;
        while (sqlite3_step(all) == SQLITE_ROW) {
            bytes += static_cast<std::int64_t>(std::strlen(reinterpret_cast<const char*>(sqlite3_column_text(all, 0))));
            bytes += sqlite3_column_bytes(all, 1);
        }
        sqlite3_finalize(all);
        return bytes;
    }
    // Loads every record into memory, decoded like the store does. The
    // records are handed back so that freeing them stays outside the clock,
    // as the store's box is closed outside it.
    std::vector<std::pair<QString, Value>> loadAll(const TypeRegistryImpl& registry)
    {
        sqlite3_stmt* all = nullptr;
        check(sqlite3_prepare_v2(m_db, "SELECT key, value FROM records", -1, &all, nullptr), m_db);
        std::vector<std::pair<QString, Value>> out;
        while (sqlite3_step(all) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
            const auto* blob = static_cast<const std::uint8_t*>(sqlite3_column_blob(all, 1));
            BinaryReaderImpl reader(blob, static_cast<std::size_t>(sqlite3_column_bytes(all, 1)), &registry);
            out.emplace_back(QString::fromUtf8(key), reader.read());
        }
        sqlite3_finalize(all);
        return out;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_put = nullptr;
};


// One figure of every run: the store, SQLite with synchronous=NORMAL and
// with synchronous=OFF (the store does not sync on a write either).
struct Figure {
    const char* name;
    std::vector<double> store, normal, off;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const Figure& f)
{
    const auto range = [](const std::vector<double>& v) {
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        return std::pair{*lo, *hi};
    };
    const auto [slo, shi] = range(f.store);
    const auto [nlo, nhi] = range(f.normal);
    const auto [olo, ohi] = range(f.off);
    std::printf("%-40s store %8.1f [%.0f-%.0f]  NORMAL %8.1f [%.0f-%.0f]  OFF %8.1f [%.0f-%.0f] ms"
                "   store/NORMAL %.2f  store/OFF %.2f\n",
                f.name, median(f.store), slo, shi, median(f.normal), nlo, nhi, median(f.off), olo, ohi,
                median(f.store) / median(f.normal), median(f.store) / median(f.off));
    std::fflush(stdout);
}

// Hands the C library's deferred work back before a timed part: small blocks
// freed by the part before (the other side's records, a closed box's) are
// otherwise swept together by the next large allocation, inside the next
// side's clock. Each side then starts from a heap like a new process's.
void settleHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

double msSince(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// The process's page faults so far.
double pageFaults()
{
#if defined(__linux__)
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) == 0) {
        return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
    }
#endif
    return 0;
}

// The process's processor time so far, every thread's, in milliseconds: a
// figure that other work on the same cores does not stretch.
double cpuMs()
{
#if defined(__linux__)
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) == 0) {
        const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
        return ms(usage.ru_utime) + ms(usage.ru_stime);
    }
#endif
    return 0;
}

// Medians and ranges of one quantity for the store and SQLite OFF.
void reportPair(const char* name, const std::vector<double>& store, const std::vector<double>& off,
                const char* unit)
{
    const auto [slo, shi] = std::minmax_element(store.begin(), store.end());
    const auto [olo, ohi] = std::minmax_element(off.begin(), off.end());
    std::printf("  %-44s store %9.2f [%.2f-%.2f]  OFF %9.2f [%.2f-%.2f] %s\n", name, median(store), *slo, *shi,
                median(off), *olo, *ohi, unit);
}

using Batch = std::vector<std::pair<Key, std::shared_ptr<BenchRecord>>>;

// Records for the keys [0, count), distinct for every `round`.
std::vector<Batch> batchesOf(const Data& data, int count, int batchSize, int round)
{
    std::vector<Batch> out;
    for (int b = 0; b < count; b += batchSize) {
        auto& batch = out.emplace_back();
        for (int i = b; i < std::min(count, b + batchSize); ++i) {
            const auto& key = data.keys[static_cast<std::size_t>(i)];
            batch.emplace_back(key, makeRecord(key, i + round * kRecords));
        }
    }
    return out;
}

constexpr int kSingles = 10000;
constexpr int kRuns = 3;
constexpr int kReopens = 5;

// The engine over `folder` as the program's, and the records' keys.
void setUp(LodexImpl& engine, const QString& folder, Data& data)
{
    orvane::bench::setUpAsTheProgramsEngine(engine);
    engine.init(folder);
    engine.registerAdapter(std::make_shared<BenchRecordAdapter>());
    for (int i = 0; i < kRecords; ++i) {
        data.keys.push_back(uuidKey());
    }
}

QCoro::Task<void> run(QString folder)
{
    LodexImpl engine;
    Data data;
    setUp(engine, folder, data);
    // Both sides encode inside the timed part: the store in its put, SQLite
    // here, into its blob.
    auto encode = [&](const std::shared_ptr<BenchRecord>& r) {
        BinaryWriterImpl w(&engine);
        w.write(Value::object(r));
        return w.toBytes();
    };
    auto sqlitePut = [&](Sqlite& db, const Batch& batch) {
        for (const auto& [key, record] : batch) {
            db.put(key.toString().toUtf8(), encode(record));
        }
    };
    std::printf("%d records, %lld bytes each on average; medians of %d runs [range]\n", kRecords,
                static_cast<long long>(encode(makeRecord(data.keys[0], 0)).size() + data.keys[0].size() + 10),
                kRuns);

    Figure singles{"one put per call, awaited (10,000)", {}, {}, {}};
    Figure batched{"batches of 1,000 (100,000)", {}, {}, {}};
    Figure reopen{"reopen and load every record (100,000)", {}, {}, {}};
    Figure overwrite{"overwrite every key 3x in batches, compact", {}, {}, {}};
    // Page faults per record of every reopen, not medians of runs.
    Figure reopenFaults{"", {}, {}, {}};
    QElapsedTimer t;
    for (int runIndex = 0; runIndex < kRuns; ++runIndex) {
        const QString tag = QString::number(runIndex);
        const auto sqliteFile = [&](const char* name, const char* sync) {
            return folder + QStringLiteral("/%1-%2-%3.sqlite").arg(QLatin1String(name), QLatin1String(sync), tag);
        };
        // Times work on the file `name` in both SQLite modes, into figure.
        const auto timeSqlite = [&](Figure& figure, const char* name, const auto& work) {
            for (const char* sync : {"NORMAL", "OFF"}) {
                Sqlite db(sqliteFile(name, sync), sync);
                settleHeap();
                t.start();
                work(db);
                (std::strcmp(sync, "OFF") == 0 ? figure.off : figure.normal).push_back(msSince(t));
            }
        };
        {
            const auto ones = batchesOf(data, kSingles, 1, 0);
            auto box = co_await engine.openBox<BenchRecord>(QStringLiteral("single") + tag);
            settleHeap();
            t.start();
            for (const auto& one : ones) {
                co_await box.put(one[0].first, one[0].second);
            }
            singles.store.push_back(msSince(t));
            co_await box.close();
            timeSqlite(singles, "single", [&](Sqlite& db) {
                for (const auto& one : ones) {
                    sqlitePut(db, one);
                }
            });
        }
        const QString boxName = QStringLiteral("batched") + tag;
        {
            const auto batches = batchesOf(data, kRecords, kBatch, 0);
            auto box = co_await engine.openBox<BenchRecord>(boxName);
            settleHeap();
            t.start();
            for (const auto& batch : batches) {
                co_await box.putAll(batch);
            }
            batched.store.push_back(msSince(t));
            co_await box.close();
            timeSqlite(batched, "batched", [&](Sqlite& db) {
                for (const auto& batch : batches) {
                    db.exec("BEGIN");
                    sqlitePut(db, batch);
                    db.exec("COMMIT");
                }
            });
        }
        // Reopened in turn, several times: no side is always the cold one.
        std::vector<double> store, normal, off;
        for (int i = 0; i < kReopens; ++i) {
            settleHeap();
            double faults = pageFaults();
            t.start();
            auto box = co_await engine.openBox<BenchRecord>(boxName);
            const auto n = box.length();
            store.push_back(msSince(t));
            reopenFaults.store.push_back((pageFaults() - faults) / kRecords);
            co_await box.close();
            for (const char* sync : {"NORMAL", "OFF"}) {
                settleHeap();
                faults = pageFaults();
                t.start();
                Sqlite db(sqliteFile("batched", sync), sync);
                const auto records = db.loadAll(engine);
                const bool isOff = std::strcmp(sync, "OFF") == 0;
                (isOff ? off : normal).push_back(msSince(t));
                (isOff ? reopenFaults.off : reopenFaults.normal).push_back((pageFaults() - faults) / kRecords);
                if (static_cast<std::int64_t>(records.size()) != n) {
                    std::fprintf(stderr, "loaded %lld and %zu records\n", static_cast<long long>(n), records.size());
                    std::exit(1);
                }
            }
        }
        reopen.store.push_back(median(store));
        reopen.normal.push_back(median(normal));
        reopen.off.push_back(median(off));
        {
            std::vector<Batch> rounds;
            for (int round = 1; round <= 3; ++round) {
                for (auto& batch : batchesOf(data, kRecords, kBatch, round)) {
                    rounds.push_back(std::move(batch));
                }
            }
            auto box = co_await engine.openBox<BenchRecord>(boxName);
            settleHeap();
            t.start();
            for (const auto& batch : rounds) {
                co_await box.putAll(batch);
            }
            co_await box.compact();
            overwrite.store.push_back(msSince(t));
            co_await box.close();
            timeSqlite(overwrite, "batched", [&](Sqlite& db) {
                for (const auto& batch : rounds) {
                    db.exec("BEGIN");
                    sqlitePut(db, batch);
                    db.exec("COMMIT");
                }
                db.exec("VACUUM");
            });
        }
        std::printf("run %d of %d done\n", runIndex + 1, kRuns);
        std::fflush(stdout);
    }
    for (const auto* f : {&singles, &batched, &reopen, &overwrite}) {
        report(*f);
    }
    std::printf("reopen, page faults per record (every reopen): store %.3f  NORMAL %.3f  OFF %.3f\n",
                median(reopenFaults.store), median(reopenFaults.normal), median(reopenFaults.off));
    co_await engine.close();
}

constexpr int kPhaseReopens = 9;

// One side's figures over the reopens of one heap state.
struct Side {
    std::vector<double> ms, faults, cpu;
};

// The reopen alone, kPhaseReopens times each side in turn, from a settled
// heap and then from a warm one; then each side's phases, from either heap:
// the store's reading of the file, finding its frames, decoding on its
// threads and merging their lists (the same decoding as an opening, without
// binding the records to a box), and the rest of its opening (the index, the
// I/O thread's map, binding); SQLite's stepping through its rows without
// decoding, and the decoding.
QCoro::Task<void> runReopen(QString folder)
{
    LodexImpl engine;
    Data data;
    setUp(engine, folder, data);
    const QString boxName = QStringLiteral("reopen");
    const QString sqlitePath = folder + QStringLiteral("/reopen-OFF.sqlite");
    {
        const auto batches = batchesOf(data, kRecords, kBatch, 0);
        auto box = co_await engine.openBox<BenchRecord>(boxName);
        for (const auto& batch : batches) {
            co_await box.putAll(batch);
        }
        co_await box.close();
        Sqlite db(sqlitePath, "OFF");
        for (const auto& batch : batches) {
            db.exec("BEGIN");
            for (const auto& [key, record] : batch) {
                BinaryWriterImpl w(&engine);
                w.write(Value::object(record));
                db.put(key.toString().toUtf8(), w.toBytes());
            }
            db.exec("COMMIT");
        }
    }
    std::printf("%d records; %d reopens of each side in turn per heap state; medians [range]\n", kRecords,
                kPhaseReopens);
    QElapsedTimer t;
    for (const bool warm : {false, true}) {
        Side store, off;
        for (int i = 0; i < kPhaseReopens; ++i) {
            if (!warm) {
                settleHeap();
            }
            double faults = pageFaults();
            double cpu = cpuMs();
            t.start();
            auto box = co_await engine.openBox<BenchRecord>(boxName);
            const auto n = box.length();
            store.ms.push_back(msSince(t));
            store.cpu.push_back(cpuMs() - cpu);
            store.faults.push_back((pageFaults() - faults) / kRecords);
            co_await box.close();
            if (!warm) {
                settleHeap();
            }
            faults = pageFaults();
            cpu = cpuMs();
            t.start();
            Sqlite db(sqlitePath, "OFF");
            const auto records = db.loadAll(engine);
            off.ms.push_back(msSince(t));
            off.cpu.push_back(cpuMs() - cpu);
            off.faults.push_back((pageFaults() - faults) / kRecords);
            if (static_cast<std::int64_t>(records.size()) != n) {
                std::fprintf(stderr, "loaded %lld and %zu records\n", static_cast<long long>(n), records.size());
                std::exit(1);
            }
        }
        std::printf("%s heap: store/SQLite OFF %.2f\n", warm ? "warm" : "settled", median(store.ms) / median(off.ms));
        reportPair("reopen and load", store.ms, off.ms, "ms");
        reportPair("  processor time, all threads", store.cpu, off.cpu, "ms");
        reportPair("page faults per record", store.faults, off.faults, "");
    }

    // The phases, from a settled heap and then from a warm one.
    const QString boxFile = folder + QLatin1Char('/') + boxName + QStringLiteral(".lodex");
    const auto fs = defaultFileSystem();
    for (const bool warm : {false, true}) {
        const auto settle = [warm] {
            if (!warm) {
                settleHeap();
            }
        };
        Side read, walk, decode, merge, whole, open, steps, loads;
        std::vector<std::vector<double>> threadMs, threadFaults;
        for (int i = 0; i < kPhaseReopens; ++i) {
            settle();
            double faults = pageFaults();
            t.start();
            {
                const auto image = fs->readImage(boxFile);
                read.ms.push_back(msSince(t));
                read.faults.push_back((pageFaults() - faults) / kRecords);
                DecodeProfile profile;
                faults = pageFaults();
                const auto decoded = FrameHelper::decodeImage(image->data(), image->size(), engine, {}, &profile);
                whole.ms.push_back(msSince(t));
                whole.faults.push_back((pageFaults() - faults) / kRecords);
                walk.ms.push_back(static_cast<double>(profile.walkNs) / 1e6);
                decode.ms.push_back(static_cast<double>(profile.decodeNs) / 1e6);
                merge.ms.push_back(static_cast<double>(profile.mergeNs) / 1e6);
                threadMs.resize(profile.threadNs.size());
                threadFaults.resize(profile.threadNs.size());
                for (std::size_t k = 0; k < profile.threadNs.size(); ++k) {
                    threadMs[k].push_back(static_cast<double>(profile.threadNs[k]) / 1e6);
                    threadFaults[k].push_back(static_cast<double>(profile.threadFaults[k]) / kRecords);
                }
            }
            settle();
            faults = pageFaults();
            t.start();
            auto box = co_await engine.openBox<BenchRecord>(boxName);
            open.ms.push_back(msSince(t));
            open.faults.push_back((pageFaults() - faults) / kRecords);
            co_await box.close();
            settle();
            faults = pageFaults();
            t.start();
            Sqlite db(sqlitePath, "OFF");
            db.stepAll();
            steps.ms.push_back(msSince(t));
            steps.faults.push_back((pageFaults() - faults) / kRecords);
            settle();
            faults = pageFaults();
            t.start();
            const auto records = db.loadAll(engine);
            loads.ms.push_back(msSince(t));
            loads.faults.push_back((pageFaults() - faults) / kRecords);
        }
        const auto show = [](const char* name, const std::vector<double>& v, const char* unit) {
            const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
            std::printf("  %-48s %9.2f [%.2f-%.2f] %s\n", name, median(v), *lo, *hi, unit);
        };
        std::printf("phases, %s heap\n", warm ? "warm" : "settled");
        show("store: read the file (mapped)", read.ms, "ms");
        show("store: find the frames, before the threads", walk.ms, "ms");
        show("store: decode on the threads (wall)", decode.ms, "ms");
        for (std::size_t k = 0; k < threadMs.size(); ++k) {
            std::printf("  store:   thread %zu %9.2f ms, %.3f page faults per record\n", k, median(threadMs[k]),
                        median(threadFaults[k]));
        }
        show("store: merge the threads' lists", merge.ms, "ms");
        show("store: all of the decoding", whole.ms, "ms");
        show("store:   its page faults per record", whole.faults, "");
        show("store: a whole opening", open.ms, "ms");
        show("store:   its page faults per record", open.faults, "");
        std::printf("  %-48s %9.2f ms\n", "store: the rest of an opening (medians' difference)",
                    median(open.ms) - median(whole.ms));
        show("SQLite OFF: step through the rows", steps.ms, "ms");
        show("SQLite OFF:   its page faults per record", steps.faults, "");
        show("SQLite OFF: step and decode", loads.ms, "ms");
        show("SQLite OFF:   its page faults per record", loads.faults, "");
    }
    std::fflush(stdout);
    co_await engine.close();
}

QCoro::Task<void> runAndQuit(QString folder, bool reopenOnly)
{
    if (reopenOnly) {
        co_await runReopen(folder);
    } else {
        co_await run(folder);
    }
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    orvane::setUpProcess();
    const bool reopenOnly = argc > 1 && std::strcmp(argv[1], "--reopen") == 0;
    QTemporaryDir dir;
    QTimer::singleShot(0, [&] { runAndQuit(dir.path(), reopenOnly); });
    return app.exec();
}
