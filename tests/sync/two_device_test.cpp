// Two installations on one account, each with its own boxes (written inline,
// as in the program), secure store, device id and WebSocket link, kept in
// step through the stand-in server on loopback.
#include "sync_fixture.h"

#include "core/services/sync/sync_wire_format.h"
#include "features/knowledge_base/data/repositories/knowledge_repository_impl.h"
#include "lodex/faulty_file_system.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <semaphore>

#include <functional>

namespace orvane::test {
namespace {

const QString kTags = QStringLiteral("tags");
const QString kActivities = QStringLiteral("activities");
const QString kKnowledge = QStringLiteral("knowledge");

bool quiet(SyncClient& c)
{
    return c.sync->isIdle();
}

Json wireOf(const ActivityModel& m)
{
    return SyncWireFormat::activityToJson(WireActivity{m.toEntity(), m.isDeleted, m.version});
}
Json wireOf(const KnowledgeItemModel& m)
{
    return SyncWireFormat::knowledgeItemToJson(WireKnowledgeItem{m.toEntity(), m.isDeleted, m.version});
}
Json wireOf(const TagModel& m)
{
    return SyncWireFormat::tagToJson(WireTag{m.toEntity(), m.isDeleted, m.version});
}

// A server copy as another device would send it.
Json serverActivity(const QString& id, const QString& title)
{
    WireActivity wire;
    wire.activity.id = id;
    wire.activity.title = title;
    wire.activity.createdAt = QDateTime(QDate(2026, 1, 2), QTime(10, 0));
    wire.activity.updatedAt = QDateTime::currentDateTime();
    return SyncWireFormat::activityToJson(wire);
}

class TwoDeviceFixture : public SyncTest {
public:
    // The cases of the table drive the devices and the server.
    using SyncTest::kEmail;
    using SyncTest::server;

    void SetUp() override
    {
        SyncTest::SetUp();
        a = signedInClient();
        b = signedInClient();
        a->socket.connect();
        b->socket.connect();
        ASSERT_TRUE(waitFor([&] { return server.authenticatedSocketCount(kEmail) == 2; }));
        settle({a.get(), b.get()});
        // What both devices hold before each case.
        a->putTag("t1", "Seed tag");
        a->putActivity("a1", "Seed activity");
        a->putKnowledge("k1", "Seed note");
        settle({a.get(), b.get()});
        ASSERT_EQ(b->activityTitle("a1"), "Seed activity");
    }

    void TearDown() override
    {
        a.reset();
        b.reset();
        SyncTest::TearDown();
    }

    // Waits until the devices are idle with every message the server pushed
    // to them handled: a marker pushed behind everything else has been
    // applied, and nothing was started by what came before it.
    void settle(std::initializer_list<SyncClient*> clients)
    {
        for (int round = 0; round < 100; ++round) {
            ASSERT_TRUE(waitFor([&] {
                return std::all_of(clients.begin(), clients.end(), [](SyncClient* c) { return quiet(*c); });
            }));
            std::vector<int> applied;
            for (SyncClient* c : clients) {
                applied.push_back(c->appliedCount);
            }
            server.pushToAccount(kEmail, Json{{"type", "data_update"}, {"deviceId", "marker"},
                                              {"data", Json{{"tags", Json::array()}}}});
            ASSERT_TRUE(waitFor([&] {
                std::size_t i = 0;
                for (SyncClient* c : clients) {
                    if (c->appliedCount <= applied[i++]) {
                        return false;
                    }
                }
                return true;
            }));
            deliverPosted();
            if (std::all_of(clients.begin(), clients.end(), [](SyncClient* c) { return quiet(*c); })) {
                return;
            }
        }
        FAIL() << "the devices never settled";
    }

    // Each local record's wire form agrees with the server's copy on every
    // key the server holds; deleted records are gone from both devices.
    template <typename Model>
    void expectSame(const QString& type, lodex::Box<Model> SyncService::Boxes::*box)
    {
        const QList<Json> onServer = server.records(kEmail, type);
        for (SyncClient* c : {a.get(), b.get()}) {
            SCOPED_TRACE(c == a.get() ? "device A" : "device B");
            int live = 0;
            for (const Json& record : onServer) {
                const QString id = QString::fromStdString(record.at("id").get<std::string>());
                const auto local = (c->boxes.*box).get(id);
                const auto& kept = c->sync->keptConflicts();
                if (std::any_of(kept.begin(), kept.end(), [&](const SyncConflict& k) { return k.id == id; })) {
                    ++live; // the user's copy waits for the choice
                    continue;
                }
                if (record.at("is_deleted").get<bool>()) {
                    EXPECT_FALSE(local) << type.toStdString() << " " << id.toStdString() << " deleted on the server";
                    continue;
                }
                ++live;
                ASSERT_TRUE(local) << type.toStdString() << " " << id.toStdString() << " missing";
                const Json mine = wireOf(*local);
                for (const auto& [key, value] : record.items()) {
                    if (key != "created_at") {
                        EXPECT_EQ(mine.value(key, Json()), value) << id.toStdString() << "." << key;
                    }
                }
            }
            EXPECT_EQ(static_cast<int>((c->boxes.*box).length()), live) << type.toStdString();
        }
    }

    void expectConverged(int keptOnB = 0)
    {
        expectSame(kTags, &SyncService::Boxes::tags);
        expectSame(kActivities, &SyncService::Boxes::activities);
        expectSame(kKnowledge, &SyncService::Boxes::knowledge);
        EXPECT_TRUE(a->sync->keptConflicts().isEmpty());
        EXPECT_EQ(b->sync->keptConflicts().size(), keptOnB);
        if (keptOnB == 0) {
            EXPECT_TRUE(a->boxes.queue.isEmpty());
            EXPECT_TRUE(b->boxes.queue.isEmpty());
        }
    }

    // B stops hearing the server: no link, no network.
    void takeOffline(SyncClient& c)
    {
        c.socket.disconnect();
        ASSERT_TRUE(waitFor([&] { return server.authenticatedSocketCount(kEmail) == 1; }));
        c.connectivity.setOnline(false);
    }
    void bringOnline(SyncClient& c)
    {
        c.connectivity.setOnline(true);
        c.socket.connect();
        ASSERT_TRUE(waitFor([&] { return server.authenticatedSocketCount(kEmail) == 2; }));
    }

    // Both edit a1 while B is offline; B's synchronisation on coming back
    // reports exactly one conflict, which it keeps without sending it again.
    void conflictOnB()
    {
        takeOffline(*b);
        b->putActivity("a1", "Edited on B");
        a->putActivity("a1", "Edited on A");
        settle({a.get()});
        QSignalSpy kept(b->sync.get(), &SyncService::conflictsKept);
        bringOnline(*b);
        settle({a.get(), b.get()});
        ASSERT_EQ(b->sync->keptConflicts().size(), 1);
        EXPECT_EQ(b->sync->keptConflicts().front().id, "a1");
        EXPECT_EQ(b->activityTitle("a1"), "Edited on B"); // the user's edit is kept
        // Another change of B's goes out; the conflict is not offered or
        // sent again, and B still takes A's other changes.
        const int before = static_cast<int>(server.requests(QStringLiteral("/sync/all")).size());
        b->putTag("t1", "Tag edited on B");
        a->putKnowledge("k1", "Note edited on A");
        settle({a.get(), b.get()});
        EXPECT_EQ(kept.size(), 1);
        EXPECT_EQ(b->boxes.knowledge.get("k1")->title, "Note edited on A");
        const auto sent = server.requests(QStringLiteral("/sync/all"));
        for (qsizetype i = before; i < sent.size(); ++i) {
            for (const Json& change : sent[i].json().at("changes").value("activities", Json::array())) {
                EXPECT_NE(change.at("id"), "a1");
            }
        }
        expectConverged(1);
    }

    std::unique_ptr<SyncClient> a;
    std::unique_ptr<SyncClient> b;
};

struct Case {
    const char* name;
    // "/sync/all" requests of both devices together, from the first change
    // until everything has gone round.
    int maxRequests;
    std::function<void(TwoDeviceFixture&)> act;
};

class TwoDeviceCases : public TwoDeviceFixture, public ::testing::WithParamInterface<Case> { };

TEST_P(TwoDeviceCases, SyncSettlesConvergesAndGoesQuiet)
{
    const Case& c = GetParam();
    const int before = syncRequests();
    c.act(*this);
    if (HasFatalFailure()) {
        return;
    }
    settle({a.get(), b.get()});
    const int used = syncRequests() - before;
    EXPECT_LE(used, c.maxRequests);
    expectConverged();
    // Nothing is armed and nothing more comes once it has gone round.
    settle({a.get(), b.get()});
    EXPECT_EQ(syncRequests() - before, used);
}

const Case kCases[] = {
    {"EditOnA", 1, [](TwoDeviceFixture& t) { t.a->putActivity("a1", "Edited on A"); }},
    {"EditOnB", 1, [](TwoDeviceFixture& t) { t.b->putActivity("a1", "Edited on B"); }},
    {"DeleteOnA", 1,
     [](TwoDeviceFixture& t) {
         t.a->putActivity("a1", "Seed activity", /*deleted=*/true);
         t.settle({t.a.get(), t.b.get()});
         EXPECT_FALSE(t.b->boxes.activities.containsKey("a1")); // removed on B, not kept as deleted
     }},
    {"CreateOnBoth", 2,
     [](TwoDeviceFixture& t) {
         t.a->putTag("tA", "From A");
         t.b->putTag("tB", "From B");
         t.b->putKnowledge("kB", "Note from B");
     }},
    {"ThreeHundredServerEditsOfTwentyRecords", 4,
     [](TwoDeviceFixture& t) {
         for (int i = 0; i < 300; ++i) {
             const QString id = QStringLiteral("r%1").arg(i % 20);
             t.server.putRecord(TwoDeviceFixture::kEmail, kActivities,
                                serverActivity(id, QStringLiteral("Server edit %1").arg(i)),
                                QStringLiteral("other-device"));
         }
         t.settle({t.a.get(), t.b.get()});
         for (int r = 0; r < 20; ++r) {
             const QString id = QStringLiteral("r%1").arg(r);
             EXPECT_EQ(t.a->activityTitle(id), QStringLiteral("Server edit %1").arg(280 + r));
             EXPECT_EQ(t.b->activityTitle(id), QStringLiteral("Server edit %1").arg(280 + r));
         }
     }},
    {"ConflictKeepingThisDevice", 6,
     [](TwoDeviceFixture& t) {
         t.conflictOnB();
         QCoro::waitFor(t.b->sync->resolveConflict(t.b->sync->keptConflicts().front(), /*useLocal=*/true));
         t.settle({t.a.get(), t.b.get()});
         EXPECT_EQ(t.a->activityTitle("a1"), "Edited on B");
     }},
    {"ConflictTakingTheServers", 6,
     [](TwoDeviceFixture& t) {
         t.conflictOnB();
         QCoro::waitFor(t.b->sync->resolveConflict(t.b->sync->keptConflicts().front(), /*useLocal=*/false));
         t.settle({t.a.get(), t.b.get()});
         EXPECT_EQ(t.b->activityTitle("a1"), "Edited on A");
     }},
    {"DeviceThatEditedNothingKeepsNoConflict", 3,
     [](TwoDeviceFixture& t) {
         t.takeOffline(*t.b);
         t.a->putActivity("a1", "Edited on A");
         t.a->putTag("t1", "Tag edited on A");
         t.settle({t.a.get()});
         // A forced synchronisation (as after signing in) sends B's stale copies.
         t.b->connectivity.setOnline(true);
         t.b->syncNow(/*force=*/true);
         EXPECT_TRUE(t.b->sync->keptConflicts().isEmpty());
         EXPECT_EQ(t.b->activityTitle("a1"), "Edited on A");
         t.bringOnline(*t.b);
     }},
    {"SeriesFieldsAndFullWidthArriveOnB", 3,
     [](TwoDeviceFixture& t) {
         auto series = std::make_shared<ActivityModel>(*t.a->boxes.activities.get("a1"));
         series->repeatCount = 10;
         series->monthlyPattern = static_cast<qint64>(MonthlyPattern::weekOfMonth);
         series->updatedAt = QDateTime::currentDateTime();
         QCoro::waitFor(t.a->boxes.activities.put("a1", series));
         auto wide = std::make_shared<KnowledgeItemModel>(*t.a->boxes.knowledge.get("k1"));
         wide->isFullWidth = true;
         wide->updatedAt = QDateTime::currentDateTime();
         QCoro::waitFor(t.a->boxes.knowledge.put("k1", wide));
         deliverPosted();
         t.settle({t.a.get(), t.b.get()});
         EXPECT_EQ(t.b->boxes.activities.get("a1")->repeatCount, 10);
         EXPECT_EQ(t.b->boxes.activities.get("a1")->monthlyPattern, static_cast<qint64>(MonthlyPattern::weekOfMonth));
         EXPECT_TRUE(t.b->boxes.knowledge.get("k1")->isFullWidth);

         // A server copy without the keys leaves the local values alone.
         Json bare = *t.server.record(TwoDeviceFixture::kEmail, kActivities, "a1");
         bare.erase("repeat_count");
         bare.erase("monthly_pattern");
         bare["title"] = "Renamed elsewhere";
         t.server.putRecord(TwoDeviceFixture::kEmail, kActivities, bare, QStringLiteral("older-client"));
         t.settle({t.a.get(), t.b.get()});
         EXPECT_EQ(t.b->activityTitle("a1"), "Renamed elsewhere");
         EXPECT_EQ(t.b->boxes.activities.get("a1")->repeatCount, 10);
         EXPECT_EQ(t.a->boxes.activities.get("a1")->repeatCount, 10);
     }},
};

INSTANTIATE_TEST_SUITE_P(Sync, TwoDeviceCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// ---- single faults ----

class SyncFaultTest : public SyncTest { };

TEST_F(SyncFaultTest, SyncMalformedConflictEntryCostsOnlyItself)
{
    auto a = quietClient();
    Json reply{{"conflicts", Json::array({Json{{"type", "activity"}, {"id", 5}}})},
               {"data", Json{{"activities", Json::array({serverActivity("good", "Good record")})}}},
               {"serverTime", TestSyncServer::isoNow().toStdString()}};
    reply["data"]["activities"][0]["created_at"] = "2026-01-02T10:00:00.000";
    reply["data"]["activities"][0]["version"] = 1;
    server.script(QStringLiteral("/sync/all"),
                  TestSyncServer::Script{.status = 200, .body = QByteArray::fromStdString(reply.dump())});
    a->syncNow();
    EXPECT_EQ(a->activityTitle("good"), "Good record");
    EXPECT_TRUE(a->sync->keptConflicts().isEmpty());
    EXPECT_TRUE(a->errors.isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("Skipping a malformed conflict")));
}

// The queue entry of a saved record fails to be written (a full disk);
// once the store takes writes again, the change still reaches the server,
// and the user hears of it once.
struct QueueFailureCase {
    const char* name;
    std::function<void(SyncClient&)> recover;
};

class SyncQueueFailureTest : public SyncTest, public ::testing::WithParamInterface<QueueFailureCase> { };

TEST_P(SyncQueueFailureTest, SyncChangeWhoseQueueWriteFailedStillReachesTheServer)
{
    auto files = std::make_shared<lodex::test::FaultyFileSystem>();
    auto a = std::make_unique<SyncClient>(server, SystemClock::instance(), 1000.0, files);
    a->signIn(kEmail, kPassword);
    a->enableSync();

    auto m = std::make_shared<ActivityModel>();
    m->id = QStringLiteral("lost");
    m->title = QStringLiteral("Saved on a full disk");
    m->createdAt = QDateTime(QDate(2026, 1, 2), QTime(10, 0));
    QCoro::waitFor(a->boxes.activities.put(m->id, m));
    // The record is written; the queue entry its change event makes is not.
    files->failAppendsToBox = 1;
    deliverPosted();
    ASSERT_TRUE(waitFor([&] { return a->sync->unqueuedCount() == 1; }));
    // The disk is still full at the next change: its entry and the retry
    // of the first both fail, and the user is not told again.
    auto second = std::make_shared<ActivityModel>(*m);
    second->id = QStringLiteral("second");
    QCoro::waitFor(a->boxes.activities.put(second->id, second));
    files->failAppendsToBox = 2;
    deliverPosted();
    ASSERT_TRUE(waitFor([&] { return a->sync->unqueuedCount() == 2 && files->failAppendsToBox == 0; }));
    EXPECT_EQ(a->errors, QStringList{SyncService::kDiskFullMessage});
    ASSERT_TRUE(a->storage.value(SyncService::kUnqueuedKey).has_value());

    GetParam().recover(*a);
    a->syncNow();
    EXPECT_EQ(a->sync->unqueuedCount(), 0);
    EXPECT_EQ(serverText(kActivities, "lost", "title"), "Saved on a full disk");
    EXPECT_EQ(serverText(kActivities, "second", "title"), "Saved on a full disk");
    EXPECT_FALSE(a->storage.value(SyncService::kUnqueuedKey).has_value());
    EXPECT_EQ(a->errors.count(SyncService::kDiskFullMessage), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sync, SyncQueueFailureTest,
    ::testing::Values(QueueFailureCase{"NextWrite", [](SyncClient& c) { c.putTag("other", "A later write"); }},
                      QueueFailureCase{"NextSync", [](SyncClient&) {}},
                      QueueFailureCase{"NextStart", [](SyncClient& c) { c.restartEngine(); }}),
    [](const ::testing::TestParamInfo<QueueFailureCase>& info) { return std::string(info.param.name); });

TEST_F(SyncFaultTest, SyncDataUpdateDroppedWhileApplyingIsFetched)
{
    // The store's I/O thread holds the first apply's batch until released.
    auto files = std::make_shared<lodex::test::FaultyFileSystem>();
    std::atomic<bool> hold{false};
    std::binary_semaphore gate{0};
    files->onBoxAppend = [&] {
        if (hold && QThread::currentThread() != QCoreApplication::instance()->thread()) {
            gate.acquire();
        }
    };
    auto a = std::make_unique<SyncClient>(server, SystemClock::instance(), kTimeScale, files);
    a->signIn(kEmail, kPassword);
    a->enableSync();
    // Past the inline write limit, so this apply is still running when the
    // next message comes.
    Json big = Json::array();
    for (int i = 0; i < 20; ++i) {
        Json record = serverActivity(QStringLiteral("big%1").arg(i), QString(2000, u'x'));
        record["created_at"] = "2026-01-02T10:00:00.000";
        big.push_back(record);
    }
    const Json latest = server.putRecord(kEmail, kActivities, serverActivity("late", "Pushed while applying"),
                                         QStringLiteral("other-device"), /*push=*/false);
    const int before = syncRequests();
    hold = true;
    auto first = a->sync->handleIncomingWsData(Json{{"activities", big}});
    ASSERT_TRUE(waitFor([&] { return a->sync->isApplying(); }));
    QCoro::waitFor(a->sync->handleIncomingWsData(Json{{"activities", Json::array({latest})}}));
    EXPECT_NE(a->activityTitle("late"), "Pushed while applying"); // dropped
    hold = false;
    gate.release();
    QCoro::waitFor(std::move(first));
    ASSERT_TRUE(waitFor([&] { return a->activityTitle("late") == "Pushed while applying"; }));
    EXPECT_EQ(syncRequests(), before + 1);
}

// Keeping the local records for another account sends them to it as new
// ones, and the device then takes that account's updates.
TEST_F(SyncFaultTest, SyncMergedIntoAnotherAccountGoesOutAsNewAndTakesItsUpdates)
{
    const QString other = QStringLiteral("boris@example.org");
    server.addAccount(other, kPassword);
    auto a = quietClient();
    a->putActivity("a1", "Mine");
    // Several rounds on the first account leave a high version behind.
    for (int i = 0; i < 3; ++i) {
        a->putActivity("a1", QStringLiteral("Mine %1").arg(i));
        a->syncNow();
    }
    ASSERT_GE(a->boxes.activities.get("a1")->version.value_or(0), 3);

    a->signIn(other, kPassword);
    a->syncNow();
    ASSERT_TRUE(a->sync->isAccountChoicePending());
    QCoro::waitFor(a->sync->resolveAccountChange(/*keepLocalData=*/true));
    deliverPosted();
    const Json sent = server.requests(QStringLiteral("/sync/all")).back().json();
    ASSERT_EQ(sent.at("changes").at("activities").size(), 1u);
    EXPECT_TRUE(sent.at("changes").at("activities")[0].at("version").is_null());
    EXPECT_EQ(server.record(other, kActivities, "a1")->at("version"), 1);

    Json update = *server.record(other, kActivities, "a1");
    update["title"] = "Edited in the other account";
    server.putRecord(other, kActivities, update, QStringLiteral("other-device"), /*push=*/false);
    a->syncNow();
    EXPECT_EQ(a->activityTitle("a1"), "Edited in the other account");
    EXPECT_TRUE(a->sync->keptConflicts().isEmpty());
}

// The editor adds a new note again on each save of the session that
// created it: the sends after the first carry the version it was given.
TEST_F(SyncFaultTest, SyncNewNoteCarriesItsVersionOnItsNextSends)
{
    auto a = quietClient();
    KnowledgeRepositoryImpl notes(a->boxes.knowledge, SystemClock::instance());
    KnowledgeItem note;
    note.id = QStringLiteral("note");
    note.title = QStringLiteral("First draft");
    note.createdAt = QDateTime::currentDateTime();
    ASSERT_TRUE(QCoro::waitFor(notes.addItem(note)).isSuccess());
    deliverPosted();
    a->syncNow();
    ASSERT_EQ(a->boxes.knowledge.get("note")->version, 1);
    for (const char* title : {"Second draft", "Third draft"}) {
        note.title = QString::fromLatin1(title);
        ASSERT_TRUE(QCoro::waitFor(notes.addItem(note)).isSuccess());
        deliverPosted();
        a->syncNow();
        const Json sent = server.requests(QStringLiteral("/sync/all")).back().json();
        EXPECT_FALSE(sent.at("changes").at("knowledge")[0].at("version").is_null()) << title;
    }
    EXPECT_EQ(serverText(kKnowledge, "note", "title"), "Third draft");
    EXPECT_EQ(a->boxes.knowledge.get("note")->version, 3);
}

} // namespace
} // namespace orvane::test
