#include "sync_fixture.h"

#include "core/services/sync/sync_failure_text.h"
#include "core/services/sync/sync_wire_format.h"

#include <QSignalSpy>

namespace orvane::test {
namespace {

const QString kTags = QStringLiteral("tags");
const QString kActivities = QStringLiteral("activities");
const QString kKnowledge = QStringLiteral("knowledge");

TEST_F(SyncTest, SyncTwoClientsEditSyncAndConverge)
{
    auto a = quietClient();
    auto b = quietClient();
    ASSERT_NE(a->deviceId(), b->deviceId());

    a->putTag("t1", "Work");
    a->putActivity("a1", "Run");
    a->putKnowledge("k1", "Notes");
    a->syncNow();
    ASSERT_TRUE(a->errors.isEmpty()) << a->errors.join('\n').toStdString();
    EXPECT_EQ(a->completed, 1);
    EXPECT_TRUE(a->boxes.queue.isEmpty());
    EXPECT_EQ(serverText(kTags, "t1", "name"), "Work");
    EXPECT_EQ(serverText(kActivities, "a1", "title"), "Run");
    EXPECT_EQ(serverText(kKnowledge, "k1", "title"), "Notes");

    b->syncNow();
    EXPECT_EQ(b->boxes.tags.get("t1")->name, "Work");
    EXPECT_EQ(b->activityTitle("a1"), "Run");
    EXPECT_EQ(b->boxes.knowledge.get("k1")->title, "Notes");
    EXPECT_GE(b->appliedCount, 1);

    b->putActivity("a1", "Run 5 km");
    b->putKnowledge("k1", "Notes", /*deleted=*/true);
    b->putTag("t1", "Work", /*deleted=*/true);
    b->syncNow();
    EXPECT_EQ(serverText(kActivities, "a1", "title"), "Run 5 km");
    EXPECT_TRUE(serverRecord(kKnowledge, "k1")->at("is_deleted").get<bool>());
    EXPECT_TRUE(serverRecord(kTags, "t1")->at("is_deleted").get<bool>());
    EXPECT_FALSE(b->boxes.knowledge.containsKey("k1")); // purged after the deletion went out
    EXPECT_FALSE(b->boxes.tags.containsKey("t1"));

    a->syncNow();
    EXPECT_EQ(a->activityTitle("a1"), "Run 5 km");
    EXPECT_FALSE(a->boxes.knowledge.containsKey("k1"));
    EXPECT_FALSE(a->boxes.tags.containsKey("t1"));
    EXPECT_TRUE(a->boxes.queue.isEmpty());
    EXPECT_TRUE(b->boxes.queue.isEmpty());
}

TEST_F(SyncTest, SyncQueueKeepsOneEntryPerRecordWithItsFirstKey)
{
    auto a = quietClient();
    QCoro::waitFor(a->sync->setSyncEnabled(false)); // the queue fills anyway
    a->putActivity("a1", "One");
    ASSERT_EQ(a->boxes.queue.length(), 1);
    const auto first = a->boxes.queue.values().front();
    a->putActivity("a1", "Two");
    a->putActivity("a1", "Three");
    a->putTag("a1", "Same id, other type");
    ASSERT_EQ(a->boxes.queue.length(), 2);
    const auto entry = a->boxes.queue.get(first->id);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->entityId, "a1");
    EXPECT_EQ(entry->type, "activity");
    EXPECT_GE(entry->addedAt, first->addedAt);
    EXPECT_EQ(a->queued("tag"), QStringList{"a1"});

    // Nothing is posted while synchronisation is off, except a forced run.
    a->syncNow();
    EXPECT_EQ(syncRequests(), 0);
    a->syncNow(/*force=*/true);
    EXPECT_EQ(syncRequests(), 1);
    EXPECT_TRUE(a->boxes.queue.isEmpty());
}

TEST_F(SyncTest, SyncForcedWithEmptyBoxesSendsNoChangesAndNoCursor)
{
    auto a = quietClient();
    a->syncNow(/*force=*/true);
    const auto requests = server.requests(QStringLiteral("/sync/all"));
    ASSERT_EQ(requests.size(), 1);
    const Json body = requests.front().json();
    EXPECT_TRUE(body.at("lastSyncAt").is_null());
    EXPECT_EQ(body.at("changes"), Json::object());
    EXPECT_EQ(QString::fromStdString(body.at("deviceId").get<std::string>()), a->deviceId());
}

TEST_F(SyncTest, SyncConflictGoesToTheCallbackAndIsResolved)
{
    auto a = quietClient();
    auto b = quietClient();
    a->putActivity("a1", "Original");
    a->syncNow();
    b->syncNow();
    b->putActivity("a1", "From B");
    b->syncNow(); // server version 2
    a->putActivity("a1", "From A"); // still at version 1

    QList<SyncConflict> conflicts;
    a->sync->onConflicts = [&conflicts](const QList<SyncConflict>& list) { conflicts = list; };
    a->syncNow();
    ASSERT_EQ(conflicts.size(), 1);
    EXPECT_EQ(conflicts.front().type, "activity");
    EXPECT_EQ(conflicts.front().id, "a1");
    EXPECT_TRUE(logged(QStringLiteral("Sync conflicts detected: 1")));
    EXPECT_EQ(a->activityTitle("a1"), "From A"); // nothing applied
    EXPECT_EQ(a->queued("activity"), QStringList{"a1"}); // queue untouched
    EXPECT_EQ(a->completed, 1);

    QCoro::waitFor(a->sync->resolveConflict(conflicts.front(), /*useLocal=*/true));
    deliverPosted();
    EXPECT_EQ(serverText(kActivities, "a1", "title"), "From A");
    EXPECT_EQ(a->activityTitle("a1"), "From A");
    b->syncNow();
    EXPECT_EQ(b->activityTitle("a1"), "From A");
}

// With nobody to ask (the sync settings page closed), a conflict keeps the
// offline edit and its queue entry, the rest of the reply is applied, and the
// conflict waits for the user; keeping the local version then settles it.
TEST_F(SyncTest, SyncConflictWithoutCallbackIsKeptWithTheLocalEdit)
{
    auto a = quietClient();
    auto b = quietClient();
    a->putActivity("a1", "Original");
    a->syncNow();
    b->syncNow();
    b->putActivity("a1", "From B");
    b->putActivity("a2", "New on B");
    b->syncNow();
    a->putActivity("a1", "From A");
    a->sync->onConflicts = nullptr;
    QSignalSpy kept(a->sync.get(), &SyncService::conflictsKept);
    a->syncNow();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.front().front().toInt(), 1);
    ASSERT_EQ(a->sync->keptConflicts().size(), 1);
    EXPECT_EQ(a->sync->keptConflicts().front().id, "a1");
    EXPECT_EQ(a->activityTitle("a1"), "From A") << "the offline edit is not overwritten";
    EXPECT_EQ(a->activityTitle("a2"), "New on B") << "the rest of the reply is applied";
    EXPECT_EQ(a->queued("activity"), QStringList{"a1"}) << "the edit is still to be sent";
    EXPECT_TRUE(logged(QStringLiteral("Keeping 1 conflict(s) for the user")));

    QCoro::waitFor(a->sync->resolveConflict(a->sync->keptConflicts().front(), /*useLocal=*/true));
    deliverPosted();
    EXPECT_TRUE(a->sync->keptConflicts().isEmpty());
    EXPECT_EQ(serverText(kActivities, "a1", "title"), "From A");
    // The local record took the server's new version: no conflict again.
    a->syncNow();
    EXPECT_EQ(kept.size(), 1);
    b->syncNow();
    EXPECT_EQ(b->activityTitle("a1"), "From A");
}

TEST_F(SyncTest, SyncResolvingWithTheServerVersionWritesItAndSyncs)
{
    auto a = quietClient();
    a->putTag("t1", "Mine");
    SyncConflict conflict{"tag", "t1", Json::object(),
                          Json{{"id", "t1"}, {"name", "Theirs"}, {"color", "#112233"}, {"version", 4}}, "newer"};
    QCoro::waitFor(a->sync->resolveConflict(conflict, /*useLocal=*/false));
    deliverPosted();
    EXPECT_EQ(serverText(kTags, "t1", "name"), "Theirs");
    EXPECT_EQ(a->boxes.tags.get("t1")->name, "Theirs");
}

TEST_F(SyncTest, SyncPullReplacesLocalRecordsAndKeepsTheQueue)
{
    auto a = quietClient();
    auto b = quietClient();
    b->putActivity("a1", "Server copy");
    b->syncNow();
    a->syncNow();
    // A local edit with a higher version than the server's.
    auto local = std::make_shared<ActivityModel>(*a->boxes.activities.get("a1"));
    local->title = QStringLiteral("Local copy");
    local->version = 99;
    local->weekOfMonth = 2;
    QCoro::waitFor(a->boxes.activities.put("a1", local));
    deliverPosted();
    ASSERT_EQ(a->queued("activity"), QStringList{"a1"});

    QCoro::waitFor(a->sync->pullFromServer());
    deliverPosted();
    EXPECT_EQ(a->activityTitle("a1"), "Server copy");
    EXPECT_EQ(a->boxes.activities.get("a1")->weekOfMonth, 2); // not on the wire: kept
    EXPECT_EQ(a->queued("activity"), QStringList{"a1"});
    const auto pull = server.requests(QStringLiteral("/sync/all")).back().json();
    EXPECT_TRUE(pull.at("lastSyncAt").is_null());
    EXPECT_EQ(pull.at("changes"), Json::object());
    ASSERT_TRUE(a->sync->lastSyncAt());
}

TEST_F(SyncTest, SyncWebSocketUpdateFromTheOtherDeviceIsAppliedAtOnce)
{
    auto a = signedInClient();
    auto b = signedInClient();
    a->socket.connect();
    b->socket.connect();
    ASSERT_TRUE(waitFor([&] { return server.authenticatedSocketCount(kEmail) == 2; }));
    // Let the syncs started on connect settle.
    ASSERT_TRUE(waitFor([&] { return a->completed >= 1 && b->completed >= 1; }));
    const QByteArray aDevice = a->deviceId().toUtf8();
    auto requestsOfA = [&] {
        int n = 0;
        for (const auto& r : server.requests(QStringLiteral("/sync/all"))) {
            n += r.header("X-Device-ID") == aDevice ? 1 : 0;
        }
        return n;
    };
    const int aRequests = requestsOfA();
    const int aApplied = a->appliedCount;

    b->putActivity("a1", "Pushed");
    b->putTag("t1", "Pushed tag");
    QCoro::waitFor(b->sync->flushSync());
    ASSERT_TRUE(waitFor([&] { return a->activityTitle("a1") == "Pushed"; }));
    ASSERT_TRUE(waitFor([&] { return a->boxes.tags.containsKey("t1"); }));
    EXPECT_EQ(requestsOfA(), aRequests); // applied from the socket, not fetched
    EXPECT_TRUE(waitFor([&] { return a->appliedCount > aApplied; }));
    deliverPosted();
    EXPECT_TRUE(a->boxes.queue.isEmpty()); // applied records are not queued again

    // The echo of a device's own change is ignored by that device only.
    Json data{{"activities", Json::array({*server.record(kEmail, kActivities, "a1")})}};
    data["activities"][0]["title"] = "Echo";
    data["activities"][0]["version"] = 50;
    server.pushToAccount(kEmail, Json{{"type", "data_update"}, {"deviceId", a->deviceId().toStdString()}, {"data", data}});
    ASSERT_TRUE(waitFor([&] { return b->activityTitle("a1") == "Echo"; }));
    // A later message to A alone: once it is applied, the echo before it
    // on the same socket has been handled too.
    const Json marker{{"tags", Json::array({Json{{"id", "marker"}, {"name", "Marker"}, {"color", "#123456"}}})}};
    server.pushToAccount(kEmail, Json{{"type", "data_update"}, {"deviceId", "someone-else"}, {"data", marker}},
                         b->deviceId());
    ASSERT_TRUE(waitFor([&] { return a->boxes.tags.containsKey("marker"); }));
    EXPECT_EQ(a->activityTitle("a1"), "Pushed");
}

TEST_F(SyncTest, SyncRequiredFromTheOtherDeviceStartsASynchronisation)
{
    auto a = signedInClient();
    a->socket.connect();
    ASSERT_TRUE(waitFor([&] { return a->completed == 1; })); // the one started on connect
    const int before = syncRequests();
    server.pushToAccount(kEmail, Json{{"type", "sync_required"}, {"deviceId", "someone-else"}});
    ASSERT_TRUE(waitFor([&] { return syncRequests() > before; }));
    ASSERT_TRUE(waitFor([&] { return a->completed == 2; }));
}

TEST_F(SyncTest, SyncWebSocketDataDuringASyncWaitsAndOnlyTheLastIsApplied)
{
    auto a = quietClient();
    server.script(QStringLiteral("/sync/all"), TestSyncServer::Script{.hold = true});
    auto task = a->sync->syncAll();
    ASSERT_TRUE(waitFor([&] { return server.heldCount(QStringLiteral("/sync/all")) == 1; }));
    ASSERT_TRUE(a->sync->isSyncing());
    auto tagData = [](const char* name) {
        return Json{{"tags", Json::array({Json{{"id", "t1"}, {"name", name}, {"color", "#123456"}}})}};
    };
    QCoro::waitFor(a->sync->handleIncomingWsData(tagData("First")));
    QCoro::waitFor(a->sync->handleIncomingWsData(tagData("Second")));
    EXPECT_TRUE(a->sync->hasPendingWsData());
    EXPECT_FALSE(a->boxes.tags.containsKey("t1"));
    server.release(QStringLiteral("/sync/all"));
    QCoro::waitFor(std::move(task));
    ASSERT_TRUE(waitFor([&] { return a->boxes.tags.containsKey("t1"); }));
    EXPECT_EQ(a->boxes.tags.get("t1")->name, "Second");
    EXPECT_FALSE(a->sync->hasPendingWsData());
}

TEST_F(SyncTest, SyncVersionRuleSkipsOnlyOlderNonDeletions)
{
    auto a = quietClient();
    struct Case {
        const char* name;
        std::optional<qint64> local;
        Json incomingVersion;
        bool deleted;
        bool applied;
    };
    const std::vector<Case> cases{
        {"older", 5, 3, false, false},
        {"older deletion", 5, 3, true, true},
        {"equal", 5, 5, false, true},
        {"newer", 5, 6, false, true},
        {"no local version", std::nullopt, 3, false, true},
        {"no incoming version", 5, nullptr, false, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString id = QStringLiteral("v%1").arg(++n);
        a->putTag(id, "Local");
        auto m = std::make_shared<TagModel>(*a->boxes.tags.get(id));
        m->version = c.local;
        QCoro::waitFor(a->boxes.tags.put(id, m));
        deliverPosted();
        QCoro::waitFor(a->boxes.queue.clear());
        deliverPosted();
        Json element{{"id", id.toStdString()}, {"name", "Server"}, {"is_deleted", c.deleted}, {"version", c.incomingVersion}};
        QCoro::waitFor(a->sync->applyServerData(Json{{"tags", Json::array({element})}}, true, true));
        EXPECT_EQ(a->boxes.tags.get(id)->name == "Server", c.applied) << c.name;
    }
}

TEST_F(SyncTest, SyncMergeKeepsLocalFieldsTheServerLeftEmpty)
{
    auto a = quietClient();
    auto local = std::make_shared<ActivityModel>();
    local->id = QStringLiteral("a1");
    local->title = QStringLiteral("Local");
    local->createdAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    local->dueTime = QDateTime(QDate(2026, 1, 1), QTime(9, 30));
    local->repeatDays = {1, 3, 5};
    local->monthlyPattern = 1;
    local->weekOfMonth = 2;
    local->colorValue = 0xFF112233;
    QCoro::waitFor(a->boxes.activities.put("a1", local));
    deliverPosted();
    QCoro::waitFor(a->boxes.queue.clear());
    deliverPosted();
    const Json element{{"id", "a1"}, {"title", "Server"}, {"created_at", "2026-01-01T08:00:00.000"},
                       {"updated_at", "2026-01-03T08:00:00.000"}, {"repeat_days", Json::array()}};
    QCoro::waitFor(a->sync->applyServerData(Json{{"activities", Json::array({element})}}, true, true));
    const auto merged = a->boxes.activities.get("a1");
    EXPECT_EQ(merged->title, "Server");
    EXPECT_EQ(merged->dueTime, local->dueTime);
    EXPECT_EQ(merged->repeatDays, (QList<int>{1, 3, 5}));
    EXPECT_EQ(merged->monthlyPattern, 1);
    EXPECT_EQ(merged->weekOfMonth, 2);
    EXPECT_EQ(merged->colorValue, 0xFF112233);
}

TEST_F(SyncTest, SyncMalformedRecordsAreSkippedAndTheRestApplied)
{
    auto a = quietClient();
    auto b = quietClient();
    server.putRecord(kEmail, kActivities, Json{{"id", "bad"}, {"title", 42}, {"updated_at", "2026-01-01T00:00:00"}}, {}, false);
    server.putRecord(kEmail, kTags, Json{{"id", "bad-tag"}, {"name", "x"}, {"is_deleted", "yes"}}, {}, false);
    b->putActivity("good", "Good one");
    b->putTag("t-good", "Fine");
    b->syncNow();
    a->syncNow();
    EXPECT_TRUE(a->errors.isEmpty()) << a->errors.join('\n').toStdString();
    EXPECT_EQ(a->completed, 1);
    EXPECT_EQ(a->activityTitle("good"), "Good one");
    EXPECT_TRUE(a->boxes.tags.containsKey("t-good"));
    EXPECT_FALSE(a->boxes.activities.containsKey("bad"));
    EXPECT_FALSE(a->boxes.tags.containsKey("bad-tag"));
    EXPECT_TRUE(logged(QStringLiteral("Skipping malformed activity record bad")));
    EXPECT_TRUE(logged(QStringLiteral("Skipping malformed tag record bad-tag")));

    // The same over the WebSocket path.
    const Json data{{"activities", Json::array({Json{{"id", "x"}}, Json{{"id", "ws-good"}, {"title", "Via socket"},
                                                                        {"created_at", "2026-01-01T00:00:00"},
                                                                        {"updated_at", "2026-01-01T00:00:00"}}})}};
    QCoro::waitFor(a->sync->handleIncomingWsData(data));
    EXPECT_EQ(a->activityTitle("ws-good"), "Via socket");
}

// A record that reads well but that the store cannot hold is skipped like a
// malformed one: the rest of its list is applied and the cursor moves.
TEST_F(SyncTest, SyncRecordsTheStoreCannotHoldAreSkippedAndTheCursorMoves)
{
    auto a = quietClient();
    auto b = quietClient();
    const std::string longId(300, 'i');
    server.putRecord(kEmail, kTags, Json{{"id", "t-huge"}, {"name", "Huge"}, {"color", qint64(1) << 60}}, {}, false);
    server.putRecord(kEmail, kActivities, Json{{"id", longId}, {"title", "Long id"}, {"type", "task"}}, {}, false);
    b->putActivity("good", "Good one");
    b->putTag("t-good", "Fine");
    b->syncNow();
    a->syncNow();
    EXPECT_TRUE(a->errors.isEmpty()) << a->errors.join('\n').toStdString();
    EXPECT_EQ(a->completed, 1);
    EXPECT_EQ(a->activityTitle("good"), "Good one");
    EXPECT_TRUE(a->boxes.tags.containsKey("t-good"));
    EXPECT_FALSE(a->boxes.tags.containsKey("t-huge"));
    EXPECT_EQ(a->boxes.activities.length(), 1);
    EXPECT_TRUE(logged(QStringLiteral("Skipping tag record t-huge the store cannot hold")));
    EXPECT_TRUE(logged(QStringLiteral("Skipping activity record iiii")));
    ASSERT_TRUE(a->sync->lastSyncAt());
    const QDateTime cursor = *a->sync->lastSyncAt();

    // The cursor moved: the next synchronisation brings only what changed since.
    b->putActivity("later", "Later one");
    b->syncNow();
    a->syncNow();
    EXPECT_EQ(a->activityTitle("later"), "Later one");
    EXPECT_GT(*a->sync->lastSyncAt(), cursor);
    const Json sent = server.requests(QStringLiteral("/sync/all")).back().json();
    EXPECT_EQ(QString::fromStdString(sent.at("lastSyncAt").get<std::string>()), SyncWireFormat::formatDateTime(cursor));
}

TEST_F(SyncTest, SyncUserEditWhileServerDataIsAppliedIsQueued)
{
    auto a = signedInClient();
    QCoro::waitFor(a->sync->setSyncEnabled(false));
    Json tags = Json::array();
    // Past the inline write limit: the batch goes through the store's I/O
    // thread, so the apply is still running when the user edits.
    const std::string name = "Server " + std::string(2000, 'x');
    for (int i = 0; i < 20; ++i) {
        tags.push_back(Json{{"id", QStringLiteral("s%1").arg(i).toStdString()}, {"name", name}});
    }
    auto applying = a->sync->applyServerData(Json{{"tags", tags}, {"knowledge", Json::array()}}, true, true);
    ASSERT_TRUE(a->sync->isApplying());
    // The user edits one of the tags being written (before that write has
    // completed), another tag and a knowledge item in the meantime.
    a->putTag("s3", "Renamed");
    a->putTag("mine", "Mine");
    a->putKnowledge("k-mine", "Mine");
    QCoro::waitFor(std::move(applying));
    deliverPosted();
    EXPECT_EQ(a->queued("tag"), (QStringList{"mine", "s3"}));
    EXPECT_EQ(a->queued("knowledge"), QStringList{"k-mine"});
    EXPECT_TRUE(a->sync->applyingIds("tag").isEmpty());
}

TEST_F(SyncTest, SyncEditDuringASyncStaysQueuedAndIsSentNext)
{
    auto a = signedInClient();
    // Queued while synchronisation is off, so that the test starts the first one.
    QCoro::waitFor(a->sync->setSyncEnabled(false));
    a->putActivity("a1", "Before");
    a->putTag("t1", "Tag");
    ASSERT_TRUE(waitFor([&] { return a->queued("activity") == QStringList{"a1"} && a->queued("tag") == QStringList{"t1"}; }));
    a->enableSync();
    // Both the first synchronisation and its follow-up wait for the test.
    server.script(QStringLiteral("/sync/all"), TestSyncServer::Script{.hold = true, .times = 2});
    auto task = a->sync->syncAll();
    ASSERT_TRUE(waitFor([&] { return server.heldCount(QStringLiteral("/sync/all")) == 1; }));
    const auto queuedBefore = a->boxes.queue.values();
    a->putActivity("a1", "During");  // touched again while the request is out
    a->putTag("t1", "Tag", true);    // a deletion made meanwhile
    // Each edit replaces its queue entry once its change event has arrived.
    ASSERT_TRUE(waitFor([&] {
        for (const auto& entry : queuedBefore) {
            if (a->boxes.queue.get(entry->id) == entry) {
                return false;
            }
        }
        return true;
    }));
    server.release(QStringLiteral("/sync/all"));
    QCoro::waitFor(std::move(task));
    EXPECT_EQ(serverText(kActivities, "a1", "title"), "Before");
    EXPECT_EQ(a->queued("activity"), QStringList{"a1"});
    EXPECT_EQ(a->queued("tag"), QStringList{"t1"});
    EXPECT_TRUE(a->boxes.tags.containsKey("t1")); // not purged before it is sent
    EXPECT_EQ(a->activityTitle("a1"), "During"); // the echo of the first push does not undo it
    // but brings the version the server gave the form it was sent
    EXPECT_EQ(a->boxes.activities.get("a1")->version, serverRecord(kActivities, "a1")->at("version").get<qint64>());

    // The follow-up starts by itself once the guard has passed.
    ASSERT_TRUE(waitFor([&] { return server.heldCount(QStringLiteral("/sync/all")) == 1; }));
    server.release(QStringLiteral("/sync/all"));
    ASSERT_TRUE(waitFor([&] { return serverText(kActivities, "a1", "title") == "During"; }));
    ASSERT_TRUE(waitFor([&] { return a->boxes.queue.isEmpty(); }));
    EXPECT_TRUE(serverRecord(kTags, "t1")->at("is_deleted").get<bool>());
    EXPECT_TRUE(waitFor([&] { return !a->boxes.tags.containsKey("t1"); })); // purged once sent
}

TEST_F(SyncTest, SyncCursorIsTheServersClock)
{
    // The client's clock runs four years ahead of the server's.
    FakeClock clock(QDateTime(QDate(2030, 6, 1), QTime(12, 0)));
    auto a = signedInClient(clock, /*quiet=*/true);
    auto b = quietClient();
    a->syncNow();
    const auto first = server.requests(QStringLiteral("/sync/all")).back();
    Q_UNUSED(first);
    ASSERT_TRUE(a->sync->lastSyncAt());
    EXPECT_LT(a->sync->lastSyncAt()->date().year(), 2030);
    b->putActivity("a1", "Later change");
    b->syncNow();
    a->syncNow();
    EXPECT_EQ(a->activityTitle("a1"), "Later change");
    EXPECT_EQ(a->storage.value(SecureStorage::kLastSyncAt),
              SyncWireFormat::formatDateTime(*a->sync->lastSyncAt()));
}

// A cursor more than a day ahead of this device's clock would hide every
// change made before it: the reply is refused whole, and one kept by an
// earlier version is dropped at start.
TEST_F(SyncTest, SyncCursorMoreThanADayAheadIsRefused)
{
    auto a = quietClient();
    auto b = quietClient();
    a->syncNow();
    ASSERT_TRUE(a->sync->lastSyncAt());
    const QDateTime cursor = *a->sync->lastSyncAt();
    a->putTag("t-mine", "Mine");
    server.script(QStringLiteral("/sync/all"),
                  TestSyncServer::Script{.status = 200,
                                         .body = R"({"conflicts":[],"data":{"tags":[{"id":"t-far","name":"Far"}]},)"
                                                 R"("serverTime":"9999-12-31T00:00:00.000"})"});
    a->syncNow();
    ASSERT_EQ(a->errors.size(), 1);
    EXPECT_EQ(a->errors.front(), "Ошибка синхронизации: " + SyncFailureText::kClockAhead);
    EXPECT_TRUE(logged(QStringLiteral("more than a day ahead")));
    EXPECT_EQ(a->sync->lastSyncAt(), cursor);
    EXPECT_FALSE(a->boxes.tags.containsKey("t-far"));
    EXPECT_EQ(a->queued("tag"), QStringList{"t-mine"});
    // The next good reply goes on from the old cursor: a later change arrives.
    b->putActivity("a1", "Later change");
    b->syncNow();
    a->errors.clear();
    a->syncNow();
    EXPECT_TRUE(a->errors.isEmpty());
    EXPECT_EQ(a->activityTitle("a1"), "Later change");

    // The bound, against this device's clock: the server's clock is real.
    for (const auto& [lead, accepted] : {std::pair{23, true}, std::pair{25, false}}) {
        SCOPED_TRACE(lead);
        FakeClock behind(QDateTime::currentDateTime().addSecs(-lead * 3600));
        auto c = signedInClient(behind, /*quiet=*/true);
        c->syncNow();
        EXPECT_EQ(c->errors.isEmpty(), accepted);
        EXPECT_EQ(c->sync->lastSyncAt().has_value(), accepted);
        EXPECT_EQ(c->activityTitle("a1") == "Later change", accepted);
    }

    // A stored cursor in the year 9999 is dropped: the next synchronisation asks for everything.
    auto d = quietClient();
    d->storage.setValue(SecureStorage::kLastSyncAt, QStringLiteral("9999-12-31T00:00:00.000"));
    QCoro::waitFor(d->sync->init());
    EXPECT_FALSE(d->sync->lastSyncAt().has_value());
    EXPECT_TRUE(logged(QStringLiteral("Dropping the stored sync cursor 9999-12-31T00:00:00.000")));
    d->syncNow();
    EXPECT_EQ(d->activityTitle("a1"), "Later change");
}

// The user reads the status and a plain reason; the server's body goes to
// the log, cut short, never megabytes of it.
TEST_F(SyncTest, SyncFailureShowsTheStatusAndLogsTheStartOfTheBody)
{
    auto a = quietClient();
    a->putTag("t1", "Tag");
    const QByteArray body = "<html><body>" + QByteArray(20 * 1024 * 1024, 'e') + "</body></html>";
    server.script(QStringLiteral("/sync/all"), TestSyncServer::Script{.status = 500, .body = body});
    a->syncNow();
    ASSERT_EQ(a->errors.size(), 1);
    EXPECT_EQ(a->errors.front(),
              "Ошибка синхронизации: сбой на сервере (500 — внутренняя ошибка сервера). Попробуйте позже.");
    EXPECT_TRUE(logged(QStringLiteral("; body: <html><body>eee")));
    for (const QString& line : logLines) {
        EXPECT_LT(line.size(), 4000) << "the body is cut in the log";
    }
    EXPECT_EQ(a->queued("tag"), QStringList{"t1"});

    server.script(QStringLiteral("/sync/all"), TestSyncServer::Script{.malformedJson = true});
    QCoro::waitFor(a->sync->pullFromServer());
    ASSERT_EQ(a->errors.size(), 2);
    EXPECT_EQ(a->errors.back(), "Ошибка загрузки: ответ сервера не удалось прочитать. Попробуйте позже.");
}

TEST_F(SyncTest, SyncGuardDefersTheTriggerInsteadOfDroppingIt)
{
    // Starts at the server's time, which is real: a day behind it, the cursor would be refused.
    FakeClock clock(QDateTime::currentDateTime());
    auto a = signedInClient(clock);
    a->syncNow();
    ASSERT_EQ(syncRequests(), 1);

    clock.advanceMs(1999);
    QCoro::waitFor(a->sync->scheduleAutoSync());
    EXPECT_FALSE(a->sync->isAutoSyncArmed());
    EXPECT_TRUE(a->sync->isGuardRetryArmed());
    ASSERT_TRUE(waitFor([&] { return a->completed == 2; })); // runs when the guard ends
    EXPECT_EQ(syncRequests(), 2);

    clock.advanceMs(2000);
    QCoro::waitFor(a->sync->scheduleAutoSync());
    EXPECT_TRUE(a->sync->isAutoSyncArmed());
    EXPECT_FALSE(a->sync->isGuardRetryArmed());
    ASSERT_TRUE(waitFor([&] { return syncRequests() == 3; }));
}

// Pausing the program: a pending trigger, debounced or waiting for the
// guard, gives way to one synchronisation at once. The clock is the test's
// and the timers are slowed down, so only flushSync can start a run.
TEST_F(SyncTest, SyncFlushRunsAtOnceInsteadOfTheDebounceOrTheGuard)
{
    // Starts at the server's time, which is real: a day behind it, the cursor would be refused.
    FakeClock clock(QDateTime::currentDateTime());
    auto a = signedInClient(clock, /*quiet=*/true);
    a->syncNow();
    ASSERT_EQ(syncRequests(), 1);

    // Nothing armed: it synchronises at once, the guard notwithstanding.
    clock.advanceMs(100);
    QCoro::waitFor(a->sync->flushSync());
    ASSERT_TRUE(waitFor([&] { return a->completed == 2; }));
    EXPECT_EQ(syncRequests(), 2);

    // A trigger inside the guard waits for its end; flushing drops the wait.
    clock.advanceMs(1999);
    QCoro::waitFor(a->sync->scheduleAutoSync());
    ASSERT_TRUE(a->sync->isGuardRetryArmed());
    QCoro::waitFor(a->sync->flushSync());
    EXPECT_FALSE(a->sync->isGuardRetryArmed());
    EXPECT_FALSE(a->sync->isAutoSyncArmed());
    ASSERT_TRUE(waitFor([&] { return a->completed == 3; }));
    EXPECT_EQ(syncRequests(), 3);

    // After the guard the trigger is debounced; flushing drops the debounce.
    clock.advanceMs(2000);
    QCoro::waitFor(a->sync->scheduleAutoSync());
    ASSERT_TRUE(a->sync->isAutoSyncArmed());
    QCoro::waitFor(a->sync->flushSync());
    EXPECT_FALSE(a->sync->isAutoSyncArmed());
    ASSERT_TRUE(waitFor([&] { return a->completed == 4; }));
    EXPECT_EQ(syncRequests(), 4);
    // Nothing is left to run later.
    EXPECT_FALSE(a->sync->isAutoSyncArmed());
    EXPECT_FALSE(a->sync->isGuardRetryArmed());
}

TEST_F(SyncTest, SyncFlushStartsNothingWhileSyncingOrSwitchedOff)
{
    // Starts at the server's time, which is real: a day behind it, the cursor would be refused.
    FakeClock clock(QDateTime::currentDateTime());
    auto a = signedInClient(clock, /*quiet=*/true);
    server.script(QStringLiteral("/sync/all"), TestSyncServer::Script{.hold = true});
    auto task = a->sync->syncAll();
    ASSERT_TRUE(waitFor([&] { return server.heldCount(QStringLiteral("/sync/all")) == 1; }));
    QCoro::waitFor(a->sync->flushSync());
    EXPECT_FALSE(a->sync->isAutoSyncArmed());
    server.release(QStringLiteral("/sync/all"));
    QCoro::waitFor(std::move(task));
    EXPECT_EQ(syncRequests(), 1);
    EXPECT_EQ(a->started, 1);

    // Switched off: the armed debounce stays and nothing is posted.
    clock.advanceMs(2000);
    QCoro::waitFor(a->sync->scheduleAutoSync());
    ASSERT_TRUE(a->sync->isAutoSyncArmed());
    QCoro::waitFor(a->sync->setSyncEnabled(false));
    QCoro::waitFor(a->sync->flushSync());
    EXPECT_TRUE(a->sync->isAutoSyncArmed());
    EXPECT_EQ(a->started, 1);
    EXPECT_EQ(syncRequests(), 1);
}

TEST_F(SyncTest, SyncGuestNeverPostsItsData)
{
    SyncClient guest(server);
    ASSERT_TRUE(QCoro::waitFor(guest.auth.setGuestMode()).ok());
    guest.enableSync();
    guest.putActivity("a1", "Private");
    // The ordinary run the edit asks for, at once instead of after the debounce.
    QCoro::waitFor(guest.sync->flushSync());
    guest.syncNow(true);
    QCoro::waitFor(guest.sync->pullFromServer());
    EXPECT_EQ(syncRequests(), 0);
    EXPECT_EQ(guest.started, 0);
    EXPECT_EQ(guest.queued("activity"), QStringList{"a1"});
}

TEST_F(SyncTest, SyncStopsWhenOfflineOrSignedOut)
{
    auto a = signedInClient();
    a->connectivity.setOnline(false);
    a->syncNow();
    QCoro::waitFor(a->sync->pullFromServer());
    EXPECT_EQ(a->errors, (QStringList{"Нет подключения к интернету", "Нет подключения к интернету"}));
    EXPECT_TRUE(logged(QStringLiteral("No internet connection")));

    SyncClient nobody(server);
    nobody.enableSync();
    nobody.syncNow();
    EXPECT_TRUE(logged(QStringLiteral("User not authenticated")));
    EXPECT_EQ(syncRequests(), 0);
}

TEST_F(SyncTest, SyncOtherSuccessStatusIsReportedAsAnError)
{
    auto a = quietClient();
    a->putTag("t1", "Tag");
    server.script(QStringLiteral("/sync/all"), TestSyncServer::Script{.status = 202, .body = "{\"queued\":true}"});
    a->syncNow();
    ASSERT_EQ(a->errors.size(), 1);
    EXPECT_EQ(a->errors.front(), "Ошибка синхронизации: сервер ответил неожиданно (202).");
    EXPECT_EQ(a->completed, 0);
    EXPECT_EQ(a->queued("tag"), QStringList{"t1"});
    EXPECT_FALSE(a->sync->isSyncing());
}

// Every fault of the server leaves the edits queued; the next good
// synchronisation delivers all of them.
TEST_F(SyncTest, SyncNothingIsLostUnderServerFaults)
{
    auto a = quietClient();
    struct Fault {
        const char* name;
        TestSyncServer::Script script;
        const char* message;
    };
    const std::vector<Fault> faults{
        {"dropped", TestSyncServer::Script{.dropConnection = true, .times = -1}, "Ошибка синхронизации"},
        {"500", TestSyncServer::Script{.status = 500, .times = -1}, "Ошибка синхронизации: сбой на сервере (500"},
        {"malformed", TestSyncServer::Script{.malformedJson = true, .times = -1}, "Ошибка синхронизации"},
        {"hang", TestSyncServer::Script{.hang = true, .times = -1}, "Ошибка синхронизации"},
    };
    int edits = 0;
    for (const auto& fault : faults) {
        for (int i = 0; i < 3; ++i, ++edits) {
            a->putActivity(QStringLiteral("a%1").arg(edits), QStringLiteral("Edit %1").arg(edits));
            a->putTag(QStringLiteral("t%1").arg(edits), QStringLiteral("Tag %1").arg(edits));
            a->putKnowledge(QStringLiteral("k%1").arg(edits), QStringLiteral("Note %1").arg(edits));
        }
        a->errors.clear();
        server.script(QStringLiteral("/sync/all"), fault.script);
        a->syncNow();
        ASSERT_EQ(a->errors.size(), 1) << fault.name;
        EXPECT_TRUE(a->errors.front().startsWith(QString::fromUtf8(fault.message))) << fault.name;
        EXPECT_EQ(a->boxes.queue.length(), 3 * edits) << fault.name;
        EXPECT_FALSE(a->sync->isSyncing());
        EXPECT_TRUE(logged(QStringLiteral("Sync failed")));
        server.clearScripts();
    }
    a->errors.clear();
    a->syncNow();
    ASSERT_TRUE(a->errors.isEmpty()) << a->errors.join('\n').toStdString();
    EXPECT_TRUE(a->boxes.queue.isEmpty());
    EXPECT_EQ(server.records(kEmail, kActivities).size(), edits);
    EXPECT_EQ(server.records(kEmail, kTags).size(), edits);
    EXPECT_EQ(server.records(kEmail, kKnowledge).size(), edits);
    for (int i = 0; i < edits; ++i) {
        EXPECT_EQ(serverText(kActivities, QStringLiteral("a%1").arg(i), "title"), QStringLiteral("Edit %1").arg(i));
    }
}

TEST_F(SyncTest, SyncSignalsTheRunningFlagAndTheLastTime)
{
    auto a = quietClient();
    a->putTag("t1", "Tag");
    QList<bool> running;
    QObject::connect(a->sync.get(), &SyncService::syncingChanged, [&running](bool on) { running.append(on); });
    QSignalSpy last(a->sync.get(), &SyncService::lastSyncAtChanged);
    QSignalSpy succeeded(a->sync.get(), &SyncService::syncSucceeded);
    a->syncNow(/*force=*/true);
    EXPECT_EQ(running, (QList<bool>{true, false}));
    EXPECT_GE(last.size(), 1);
    EXPECT_TRUE(a->sync->lastSyncAt().has_value());
    EXPECT_EQ(succeeded.size(), 1);
    QCoro::waitFor(a->sync->pullFromServer());
    EXPECT_EQ(running, (QList<bool>{true, false, true, false}));
    EXPECT_EQ(succeeded.size(), 2);
}

// Without the page's error callback, failures are told by kind for the
// shell to show; with it, only the callback hears them.
TEST_F(SyncTest, SyncFailuresNobodyHearsAreSignalledByKind)
{
    auto a = quietClient();
    a->putTag("t1", "Tag");
    QList<SyncService::FailureKind> kinds;
    QObject::connect(a->sync.get(), &SyncService::failedUnheard,
                     [&kinds](SyncService::FailureKind kind, const QString&) { kinds.append(kind); });
    a->syncNow();
    EXPECT_TRUE(kinds.isEmpty()) << "the callback is set";
    a->putTag("t2", "Another");

    a->sync->onSyncError = nullptr;
    // Each fault for every request, retries included.
    for (const TestSyncServer::Script& fault :
         {TestSyncServer::Script{.status = 500, .times = -1}, TestSyncServer::Script{.dropConnection = true, .times = -1},
          TestSyncServer::Script{.status = 200, .body = "{\"conflicts\":[]}", .times = -1}}) {
        server.clearScripts();
        server.script(QStringLiteral("/sync/all"), fault);
        a->syncNow();
    }
    server.clearScripts();
    a->connectivity.setOnline(false);
    a->syncNow();
    // A reply without its data is the server's fault like a 500.
    EXPECT_EQ(kinds, (QList<SyncService::FailureKind>{SyncService::FailureKind::Server,
                                                      SyncService::FailureKind::Network,
                                                      SyncService::FailureKind::Server,
                                                      SyncService::FailureKind::Offline}));
    EXPECT_EQ(a->queued("tag"), QStringList{"t2"});
}

class SyncAccountChange : public SyncTest, public ::testing::WithParamInterface<bool> { };

// Signing out keeps the records and the queue; another account signing in
// on the same device gets nothing of them until the user has chosen.
TEST_P(SyncAccountChange, AnotherAccountGetsNothingUntilTheUserChooses)
{
    const bool keep = GetParam();
    const QString other = QStringLiteral("boris@example.org");
    server.addAccount(other, kPassword);
    auto a = quietClient();
    a->putActivity("a1", "Anna's plan");
    a->syncNow();
    ASSERT_TRUE(serverRecord(kActivities, "a1").has_value());
    a->putTag("t1", "Anna's unsent tag");
    QCoro::waitFor(a->auth.logout());

    // The same account again: no question.
    a->signIn(kEmail, kPassword);
    a->enableSync();
    QSignalSpy asked(a->sync.get(), &SyncService::accountChoiceNeeded);
    a->syncNow();
    EXPECT_TRUE(asked.isEmpty());
    a->putTag("t2", "Anna's second tag");
    QCoro::waitFor(a->auth.logout());

    server.putRecord(other, kActivities, Json{{"id", "b1"}, {"title", "Boris's plan"}, {"type", "task"}}, {}, false);
    a->signIn(other, kPassword);
    a->enableSync();
    const int before = syncRequests();
    a->syncNow(/*force=*/true);
    a->syncNow();
    EXPECT_EQ(asked.size(), 1) << "asked once";
    EXPECT_TRUE(a->sync->isAccountChoicePending());
    EXPECT_EQ(syncRequests(), before) << "nothing was sent";
    EXPECT_TRUE(server.records(other, kActivities).size() == 1);

    QCoro::waitFor(a->sync->resolveAccountChange(keep));
    deliverPosted();
    EXPECT_FALSE(a->sync->isAccountChoicePending());
    EXPECT_EQ(a->activityTitle("b1"), "Boris's plan") << "the account's own data arrives either way";
    if (keep) {
        EXPECT_TRUE(server.record(other, kActivities, "a1").has_value());
        EXPECT_TRUE(server.record(other, kTags, "t2").has_value());
        EXPECT_EQ(a->activityTitle("a1"), "Anna's plan");
    } else {
        EXPECT_FALSE(server.record(other, kActivities, "a1").has_value());
        EXPECT_FALSE(server.record(other, kTags, "t2").has_value());
        EXPECT_EQ(a->boxes.activities.get("a1"), nullptr);
        EXPECT_EQ(a->boxes.tags.get("t2"), nullptr);
    }
    EXPECT_EQ(serverText(kActivities, "a1", "title"), "Anna's plan") << "the first account keeps its own";
    // Decided for good: the next synchronisation asks nothing.
    a->syncNow();
    EXPECT_EQ(asked.size(), 1);
}

// Queue entries whose records are gone send nothing: with no records left
// there is nothing to ask about, and the new account synchronises at once.
TEST_F(SyncTest, AnotherAccountIsNotAskedAboutAQueueWithoutRecords)
{
    const QString other = QStringLiteral("boris@example.org");
    server.addAccount(other, kPassword);
    auto a = quietClient();
    a->putActivity("a1", "Anna's plan");
    a->syncNow();
    a->putTag("t1", "Anna's unsent tag");
    QCoro::waitFor(a->boxes.activities.deleteKey(QStringLiteral("a1")));
    QCoro::waitFor(a->boxes.tags.deleteKey(QStringLiteral("t1")));
    ASSERT_EQ(a->queued("tag"), QStringList{"t1"});
    QCoro::waitFor(a->auth.logout());

    server.putRecord(other, kActivities, Json{{"id", "b1"}, {"title", "Boris's plan"}, {"type", "task"}}, {}, false);
    a->signIn(other, kPassword);
    a->enableSync();
    QSignalSpy asked(a->sync.get(), &SyncService::accountChoiceNeeded);
    const int before = syncRequests();
    a->syncNow();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(a->sync->isAccountChoicePending());
    EXPECT_EQ(syncRequests(), before + 1);
    EXPECT_EQ(a->activityTitle("b1"), "Boris's plan");
    EXPECT_TRUE(a->boxes.queue.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Choice, SyncAccountChange, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? std::string("KeepAndMerge") : std::string("ClearFirst"); });

} // namespace
} // namespace orvane::test
