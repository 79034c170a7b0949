// Forced synchronisation of 1,000 and 10,000 records against the test
// server, and its parts: queueing every record, building the request, and
// applying a reply of the same size, or of part of the box with the
// repositories watching as in the running program.
#include "core/data/record_adapters.h"
#include "core/network/api_client.h"
#include "core/network/memory_secure_storage.h"
#include "core/services/auth_service.h"
#include "core/services/connectivity_fake.h"
#include "core/services/sync/sync_wire_format.h"
#include "core/services/sync_service.h"
#include "core/utils/clock.h"
#include "core/utils/logger.h"
#include "features/activities/data/repositories/activities_repository_impl.h"
#include "features/knowledge_base/data/repositories/knowledge_repository_impl.h"
#include "features/tags/data/repositories/tags_repository_impl.h"
#include "lodex/lodex.h"
#include "program_process.h"
#include "server/test_sync_server.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

namespace orvane {
namespace {

using Json = nlohmann::ordered_json;

// Three passes, since handling one event may post another that only a later pass delivers. It does
// not wait for work that has yet to post its event.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// One signed-in installation over a temporary store, with N activities.
struct Env {
    explicit Env(int records)
    {
        // The server has to be running before its url() is read for the client below.
        server.start();
        server.addAccount(QStringLiteral("bench@example.org"), QStringLiteral("Bench-Pass-1"));
        api = std::make_unique<ApiClient>(auth, ApiClient::Options{server.url(), std::chrono::milliseconds(120'000)});
        // The write limit and the record adapters are set before the first box is opened. Each
        // waitFor runs the event loop until its box is open, so the boxes open one after another.
        bench::setUpAsTheProgramsEngine(engine);
        engine.init(dir.path());
        registerRecordAdapters(engine);
        boxes = SyncService::Boxes{
            QCoro::waitFor(engine.openBox<ActivityModel>(BoxNames::kActivities)),
            QCoro::waitFor(engine.openBox<KnowledgeItemModel>(BoxNames::kKnowledge)),
            QCoro::waitFor(engine.openBox<TagModel>(BoxNames::kTags)),
            QCoro::waitFor(engine.openBox<SyncQueueEntry>(BoxNames::kSyncQueue)),
        };
        // The records go straight into the box in one putAll, before the SyncService exists, so
        // nothing is queued for them here.
        std::vector<std::pair<lodex::Key, std::shared_ptr<ActivityModel>>> batch;
        for (int i = 0; i < records; ++i) {
            auto m = std::make_shared<ActivityModel>();
            // The number is padded to six digits, so 42 gives "activity-000042" and the text order
            // of the keys is the order of the numbers.
            m->id = QStringLiteral("activity-%1").arg(i, 6, 10, QLatin1Char('0'));
            m->title = QStringLiteral("Activity %1").arg(i);
            m->description = QStringLiteral("A description of a typical length for one activity.");
            m->createdAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
            m->updatedAt = QDateTime(QDate(2026, 1, 2), QTime(8, 0));
            m->tagIds = {QStringLiteral("tag-1"), QStringLiteral("tag-2")};
            batch.emplace_back(m->id, m);
        }
        QCoro::waitFor(boxes.activities.putAll(batch));
        // Signing in needs the ApiClient made above and the account added to the server. Without a
        // session the benchmarks would measure nothing useful, so a failure ends the process.
        if (!QCoro::waitFor(auth.login(QStringLiteral("bench@example.org"), QStringLiteral("Bench-Pass-1"))).ok()) {
            qFatal("sign-in failed");
        }
        // Quiet timers: only the benchmark starts synchronisations.
        sync = std::make_unique<SyncService>(
            SyncService::Dependencies{api->httpClient(), auth, storage, connectivity, SystemClock::instance()}, boxes,
            SyncService::Options{1000.0});
        QCoro::waitFor(sync->init());
        QCoro::waitFor(sync->setSyncEnabled(false));
        // Lets events left by the set-up run now, so that they do not fall into a benchmark's
        // first iteration.
        settle();
    }
    // The service goes first because it was given the client's HTTP client and the boxes. The
    // engine is closed while its folder still exists: the members, and with them the
    // QTemporaryDir, are destroyed after this body.
    ~Env()
    {
        sync.reset();
        api.reset();
        QCoro::waitFor(engine.close());
    }

    // Waits for the clearing and then delivers its events, so the next iteration starts from an
    // empty queue with nothing pending.
    void clearQueue()
    {
        QCoro::waitFor(boxes.queue.clear());
        settle();
    }

    // The order of the members matters: they are made from top to bottom and destroyed in reverse.
    // The folder outlives the engine that stores in it, and storage exists before auth is built
    // from it.
    test::TestSyncServer server;
    QTemporaryDir dir;
    lodex::LodexImpl engine;
    SyncService::Boxes boxes;
    MemorySecureStorage storage;
    AuthService auth{storage};
    std::unique_ptr<ApiClient> api;
    FakeConnectivity connectivity;
    std::unique_ptr<SyncService> sync;
};

// Times the queueEverything call alone. The events it leaves behind and the emptying of the queue
// run with the timer stopped, so every iteration fills an empty queue.
void BM_QueueEveryRecord(benchmark::State& state)
{
    Env env(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        env.sync->queueEverything();
        state.PauseTiming();
        settle();
        env.clearQueue();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The queue is filled once, before the loop, so its cost is not in the result; the loop times
// collecting the changes and turning them into text.
void BM_BuildRequest(benchmark::State& state)
{
    Env env(static_cast<int>(state.range(0)));
    env.sync->queueEverything();
    settle();
    for (auto _ : state) {
        auto local = env.sync->prepareLocalChanges();
        // The request is built around an empty change set and is not turned into text; the text
        // that is timed is that of local.changes.
        const Json request = SyncWireFormat::syncAllRequest(std::nullopt, QStringLiteral("device"), SyncChanges{});
        std::string body = local.changes.dump();
        // Nothing reads these two values, so without DoNotOptimize the compiler could drop the
        // work that makes them.
        benchmark::DoNotOptimize(body);
        benchmark::DoNotOptimize(request);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The reply is made from the box's own records, so each record in it meets a stored one with the
// same id. The same reply is applied in every iteration.
void BM_ApplyReply(benchmark::State& state)
{
    Env env(static_cast<int>(state.range(0)));
    Json activities = Json::array();
    for (const auto& m : env.boxes.activities.values()) {
        Json form = SyncWireFormat::activityToJson(WireActivity{m->toEntity(), false, 2});
        // Replaces the creation time with one fixed text, the same date and time the records got
        // in Env.
        form["created_at"] = "2026-01-01T08:00:00.000";
        activities.push_back(std::move(form));
    }
    const Json data{{"activities", activities}};
    for (auto _ : state) {
        QCoro::waitFor(env.sync->applyServerData(data, true, true));
    }
    // Items are records over all iterations: 3 iterations of 10,000 records count as 30,000, from
    // which the library works out the rate.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A reply of state.range(1) records into a box of state.range(0), with the
// three repositories built and listened to: each change event the apply step
// causes may rebuild a whole list.
void BM_ApplyReplyWatched(benchmark::State& state)
{
    Env env(static_cast<int>(state.range(0)));
    // Env does not open the exceptions box, but the activities repository needs it.
    auto exceptions = QCoro::waitFor(env.engine.openBox<ActivityExceptionModel>(BoxNames::kActivityExceptions));
    ActivitiesRepositoryImpl activities(env.boxes.activities, exceptions, SystemClock::instance());
    KnowledgeRepositoryImpl knowledge(env.boxes.knowledge, SystemClock::instance());
    TagsRepositoryImpl tags(env.boxes.tags, SystemClock::instance());
    // Declared before the subscriptions, whose callbacks hold a reference to it, so it is
    // destroyed after them.
    std::size_t lists = 0;
    auto activityLists = activities.watchActivities().listen([&lists](const auto&) { ++lists; });
    auto knowledgeLists = knowledge.watchItems().listen([&lists](const auto&) { ++lists; });
    auto tagLists = tags.watchTags().listen([&lists](const auto&) { ++lists; });
    settle();

    Json reply = Json::array();
    const auto records = env.boxes.activities.values();
    // Stops at the smaller of the box and the requested reply: with 10000 and 1000 it takes the
    // first 1,000 records. std::cmp_less compares the unsigned index with the signed argument
    // without converting either.
    for (std::size_t i = 0; i < records.size() && std::cmp_less(i, state.range(1)); ++i) {
        Json form = SyncWireFormat::activityToJson(WireActivity{records[i]->toEntity(), false, 2});
        form["created_at"] = "2026-01-01T08:00:00.000";
        reply.push_back(std::move(form));
    }
    const Json data{{"activities", reply}};
    // Lists delivered while the subscriptions were being set up are not counted; from here on the
    // counter holds what the loop causes.
    lists = 0;
    for (auto _ : state) {
        QCoro::waitFor(env.sync->applyServerData(data, true, true));
        settle(); // the lists the apply step caused
    }
    // The average for one iteration: 9 lists over 3 iterations are shown as 3.
    state.counters["lists"] = static_cast<double>(lists) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(1));
}

// Times a whole forced synchronisation, the server's work included. The events left after syncAll
// are delivered with the timer stopped.
void BM_ForcedSyncAgainstServer(benchmark::State& state)
{
    Env env(static_cast<int>(state.range(0)));
    int completed = 0;
    env.sync->onSyncComplete = [&completed] { ++completed; };
    QString error;
    env.sync->onSyncError = [&error](const QString& message) { error = message; };
    for (auto _ : state) {
        QCoro::waitFor(env.sync->syncAll(true));
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
    // A synchronisation that fails early would look like a fast one, so the run is marked as
    // failed unless each iteration completed. The message is the last error reported, cut to 300
    // characters.
    if (completed != static_cast<int>(state.iterations())) {
        state.SkipWithError(("a synchronisation did not complete: " + error.left(300)).toStdString().c_str());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same synchronisation with the server's own work taken out: one real
// synchronisation stores the records on the server, and from then on the
// server answers every "/sync/all" with the reply it would give, prepared
// once. What is left is the program's side: queueing, the request, the
// reply's reading and writing, and the loopback transfer both ways.
void BM_ForcedSyncAgainstPreparedReply(benchmark::State& state)
{
    Env env(static_cast<int>(state.range(0)));
    int completed = 0;
    env.sync->onSyncComplete = [&completed] { ++completed; };
    QString error;
    env.sync->onSyncError = [&error](const QString& message) { error = message; };
    QCoro::waitFor(env.sync->syncAll(true));
    settle();
    // Without this first synchronisation the server holds no records to prepare a reply from, so
    // the benchmark ends before its loop.
    if (completed != 1) {
        state.SkipWithError(("the first synchronisation did not complete: " + error.left(300)).toStdString().c_str());
        return;
    }
    const QString email = QStringLiteral("bench@example.org");
    Json data = Json::object();
    for (const char* type : {"tags", "activities", "knowledge"}) {
        Json list = Json::array();
        for (const Json& record : env.server.records(email, QString::fromLatin1(type))) {
            list.push_back(record);
        }
        data[type] = std::move(list);
    }
    // The text and its serverTime are made once, so every iteration receives the same bytes.
    const Json reply{{"conflicts", Json::array()},
                     {"data", std::move(data)},
                     {"serverTime", test::TestSyncServer::isoNow().toStdString()}};
    test::TestSyncServer::Script prepared;
    prepared.status = 200;
    prepared.body = QByteArray::fromStdString(reply.dump());
    // The script has to last for all iterations, so it is not limited to a number of uses.
    prepared.times = -1;
    env.server.script(QStringLiteral("/sync/all"), prepared);
    // Drops the first synchronisation from the count, so that the check after the loop can compare
    // it with the iterations.
    completed = 0;
    for (auto _ : state) {
        QCoro::waitFor(env.sync->syncAll(true));
        state.PauseTiming();
        settle();
        // Requests kept by the server are dropped after each iteration, so they do not pile up
        // over the run.
        env.server.clearRequests();
        state.ResumeTiming();
    }
    if (completed != static_cast<int>(state.iterations())) {
        state.SkipWithError(("a synchronisation did not complete: " + error.left(300)).toStdString().c_str());
    }
    state.counters["reply_bytes"] = static_cast<double>(prepared.body.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_QueueEveryRecord)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildRequest)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
// Three fixed iterations here; for the two benchmarks above the library chooses the number itself.
BENCHMARK(BM_ApplyReply)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
// The first number is the size of the box, the second that of the reply. The first two rows differ
// only in the box, the last two only in the reply.
BENCHMARK(BM_ApplyReplyWatched)
    ->Args({1000, 1000})
    ->Args({10000, 1000})
    ->Args({10000, 10000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ForcedSyncAgainstServer)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
// 100,000 records make a reply of some 75 MB, past the client's reply limit.
BENCHMARK(BM_ForcedSyncAgainstPreparedReply)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace orvane

// The application object comes first because the benchmarks run its event loop. Log messages go to
// an empty sink, so writing them out is not part of the times.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    orvane::Logger::setSink([](const QString&) {});
    return orvane::bench::runBenchmarks(argc, argv);
}
