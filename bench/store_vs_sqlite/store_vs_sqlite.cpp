// Runs the box store and SQLite (WAL, synchronous=NORMAL, a table of key and
// blob) side by side on the same 100,000 records of ~300 bytes under UUID
// string keys, and prints each figure with the ratio store/SQLite.
#include "bench_record.h"

#include "core/utils/local_time_zone.h"
#include "lodex/format/binary_reader_impl.h"
#include "lodex/format/binary_writer_impl.h"
#include "lodex/lodex.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>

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
    explicit Sqlite(const QString& path)
    {
        check(sqlite3_open(path.toUtf8().constData(), &m_db), m_db);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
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
    // Loads every record into memory, decoded like the store does.
    std::size_t loadAll(const TypeRegistryImpl& registry)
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
        return out.size();
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_put = nullptr;
};

void report(const char* name, double store, double sqlite)
{
    std::printf("%-44s store %9.1f ms   sqlite %9.1f ms   store/sqlite %.2f\n", name, store, sqlite, store / sqlite);
    std::fflush(stdout);
}

QCoro::Task<void> run(QString folder)
{
    LodexImpl engine;
    engine.init(folder);
    engine.registerAdapter(std::make_shared<BenchRecordAdapter>());

    Data data;
    for (int i = 0; i < kRecords; ++i) {
        data.keys.push_back(uuidKey());
        data.records.push_back(makeRecord(data.keys.back(), i));
    }
    // SQLite stores the same encoded record as its blob.
    auto encode = [&](const std::shared_ptr<BenchRecord>& r) {
        BinaryWriterImpl w(&engine);
        w.write(Value::object(r));
        return w.toBytes();
    };
    std::vector<QByteArray> blobs;
    std::vector<QByteArray> keys;
    for (int i = 0; i < kRecords; ++i) {
        blobs.push_back(encode(data.records[static_cast<std::size_t>(i)]));
        keys.push_back(data.keys[static_cast<std::size_t>(i)].toUtf8());
    }
    std::printf("%d records, %lld bytes each on average\n", kRecords,
                static_cast<long long>(blobs[0].size() + keys[0].size() + 10));

    QElapsedTimer t;
    double store = 0;
    double sql = 0;
    {
        auto box = co_await engine.openBox<BenchRecord>(QStringLiteral("single"));
        Sqlite db(folder + QStringLiteral("/single.sqlite"));
        t.start();
        for (int i = 0; i < kRecords; ++i) {
            co_await box.put(data.keys[static_cast<std::size_t>(i)], data.records[static_cast<std::size_t>(i)]);
        }
        store = static_cast<double>(t.nsecsElapsed()) / 1e6;
        t.start();
        for (int i = 0; i < kRecords; ++i) {
            db.put(keys[static_cast<std::size_t>(i)], blobs[static_cast<std::size_t>(i)]);
        }
        sql = static_cast<double>(t.nsecsElapsed()) / 1e6;
        report("one put per call, awaited (100,000)", store, sql);
    }

    auto box = co_await engine.openBox<BenchRecord>(QStringLiteral("batched"));
    {
        Sqlite db(folder + QStringLiteral("/batched.sqlite"));
        // Records are made before timing, as SQLite's blobs are.
        std::vector<std::vector<std::pair<Key, std::shared_ptr<BenchRecord>>>> batches;
        for (int b = 0; b < kRecords; b += kBatch) {
            auto& batch = batches.emplace_back();
            for (int i = b; i < b + kBatch; ++i) {
                batch.emplace_back(data.keys[static_cast<std::size_t>(i)],
                                   makeRecord(data.keys[static_cast<std::size_t>(i)], i));
            }
        }
        t.start();
        for (const auto& batch : batches) {
            co_await box.putAll(batch);
        }
        store = static_cast<double>(t.nsecsElapsed()) / 1e6;
        t.start();
        for (int b = 0; b < kRecords; b += kBatch) {
            db.exec("BEGIN");
            for (int i = b; i < b + kBatch; ++i) {
                db.put(keys[static_cast<std::size_t>(i)], blobs[static_cast<std::size_t>(i)]);
            }
            db.exec("COMMIT");
        }
        sql = static_cast<double>(t.nsecsElapsed()) / 1e6;
        report("batches of 1,000 (100,000)", store, sql);
    }
    co_await box.close();
    {
        t.start();
        auto reopened = co_await engine.openBox<BenchRecord>(QStringLiteral("batched"));
        const auto n = reopened.length();
        store = static_cast<double>(t.nsecsElapsed()) / 1e6;
        t.start();
        Sqlite db(folder + QStringLiteral("/batched.sqlite"));
        const auto m = db.loadAll(engine);
        sql = static_cast<double>(t.nsecsElapsed()) / 1e6;
        std::printf("(loaded %lld and %zu records)\n", static_cast<long long>(n), m);
        report("reopen and load every record", store, sql);

        Sqlite db2(folder + QStringLiteral("/batched.sqlite"));
        std::vector<std::vector<std::pair<Key, std::shared_ptr<BenchRecord>>>> rounds;
        for (int round = 0; round < 3; ++round) {
            for (int b = 0; b < kRecords; b += kBatch) {
                auto& batch = rounds.emplace_back();
                for (int i = b; i < b + kBatch; ++i) {
                    batch.emplace_back(data.keys[static_cast<std::size_t>(i)],
                                       makeRecord(data.keys[static_cast<std::size_t>(i)], i + round));
                }
            }
        }
        t.start();
        for (const auto& batch : rounds) {
            co_await reopened.putAll(batch);
        }
        co_await reopened.compact();
        store = static_cast<double>(t.nsecsElapsed()) / 1e6;
        t.start();
        for (int round = 0; round < 3; ++round) {
            for (int b = 0; b < kRecords; b += kBatch) {
                db2.exec("BEGIN");
                for (int i = b; i < b + kBatch; ++i) {
                    db2.put(keys[static_cast<std::size_t>(i)], blobs[static_cast<std::size_t>(i)]);
                }
                db2.exec("COMMIT");
            }
        }
        db2.exec("VACUUM");
        sql = static_cast<double>(t.nsecsElapsed()) / 1e6;
        report("overwrite every key 3x in batches, compact", store, sql);
    }
    co_await engine.close();
}

QCoro::Task<void> runAndQuit(QString folder)
{
    co_await run(folder);
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    orvane::LocalTimeZone::pin(); // as the program runs
    QTemporaryDir dir;
    QTimer::singleShot(0, [&] { runAndQuit(dir.path()); });
    return app.exec();
}
