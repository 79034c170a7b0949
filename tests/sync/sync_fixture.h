/*
 * Runs whole installations against a test sync server inside one process, so tests can write
 * records on one client and see them reach the server or another client. A client opens its boxes
 * in a temporary folder, starts a sync engine over them and routes the link's events into that
 * engine. Local writes go straight into the boxes, and the engine hears of them through posted
 * change events, which the helpers deliver before they return. The fixture starts the server
 * before a client is made, hands out signed-in clients and keeps the log lines of the test.
 */
#pragma once

#include "sync_client.h"

#include "core/data/record_adapters.h"
#include "core/services/connectivity_fake.h"
#include "core/services/sync_service.h"
#include "core/utils/clock.h"
#include "core/utils/logger.h"
#include "lodex/io/file_system.h"
#include "lodex/lodex.h"
#include "support/fake_clock.h"

#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace orvane::test {

using Json = nlohmann::ordered_json;

// An installation with its own store folder, secure store and device id,
// its sync engine wired to its WebSocket link as start-up does.
struct SyncClient : LinkClient {
    // `timeScale` reaches the sync engine only: the base is built without it, so the WebSocket
    // link keeps kTimeScale even in a quiet client. `clock` is held by reference and must outlive
    // the client.
    explicit SyncClient(TestSyncServer& server, const Clock& clock = SystemClock::instance(),
                        double timeScale = kTimeScale,
                        std::shared_ptr<lodex::FileSystem> files = lodex::defaultFileSystem())
        : LinkClient(server), engine(std::move(files)), m_clock(clock), m_timeScale(timeScale)
    {
        EXPECT_TRUE(dir.isValid());
        // Small writes are made inline, as in the program: their change
        // events then come after the write has been reported done.
        engine.setInlineWriteLimit(lodex::LodexImpl::kDefaultInlineWriteLimit);
        engine.init(dir.path());
        registerRecordAdapters(engine);
        SyncService::Boxes boxes{
            QCoro::waitFor(engine.openBox<ActivityModel>(BoxNames::kActivities)),
            QCoro::waitFor(engine.openBox<KnowledgeItemModel>(BoxNames::kKnowledge)),
            QCoro::waitFor(engine.openBox<TagModel>(BoxNames::kTags)),
            QCoro::waitFor(engine.openBox<SyncQueueEntry>(BoxNames::kSyncQueue)),
        };
        // The local variable hides the member, hence `this->`. startEngine hands the member to the
        // engine, so it is filled first, and a restart reuses the same boxes.
        this->boxes = boxes;
        startEngine();
    }

    // A new sync engine over the same boxes and secure store, as at the
    // program's next start.
    void restartEngine()
    {
        EXPECT_TRUE(waitFor([this] { return !sync->isSyncing() && !sync->isApplying(); }));
        // Without this reset two engines would briefly share the boxes, since the assignment in
        // startEngine destroys the old one only after the new one is built.
        sync.reset();
        startEngine();
    }

    void startEngine()
    {
        sync = std::make_unique<SyncService>(
            SyncService::Dependencies{api.httpClient(), auth, storage, connectivity, m_clock}, boxes,
            SyncService::Options{m_timeScale});
        // The callbacks are set once init has finished, so what init itself reports is not
        // counted.
        QCoro::waitFor(sync->init());
        sync->onSyncStart = [this] { ++started; };
        sync->onSyncComplete = [this] { ++completed; };
        sync->onSyncError = [this](const QString& message) { errors.append(message); };
        // The link's callbacks look `sync` up when they fire, so after a restart they reach the
        // new engine.
        socket.onConnected = [this] { sync->scheduleAutoSync(); };
        socket.onSyncNeeded = [this] { sync->scheduleAutoSync(); };
        socket.onDataUpdate = [this](const Json& data) { sync->handleIncomingWsData(data); };
        applied = sync->dataApplied().listen([this](const std::monostate&) { ++appliedCount; });
    }

    ~SyncClient()
    {
        // The link is cut first because its callbacks use `sync`, which is null while closing the
        // store runs the event loop. The wait lets running work finish before its engine goes;
        // after 3 s the teardown goes on regardless.
        socket.disconnect();
        waitFor([this] { return !sync->isSyncing() && !sync->isApplying(); }, 3000);
        sync.reset();
        QCoro::waitFor(engine.close());
    }

    void enableSync() { QCoro::waitFor(sync->setSyncEnabled(true)); }

    // Runs one synchronisation to its end, and the listeners of its writes;
    // an automatic one already running is let finish first.
    void syncNow(bool force = false)
    {
        EXPECT_TRUE(waitFor([this] { return !sync->isSyncing() && !sync->isApplying(); }));
        QCoro::waitFor(sync->syncAll(force));
        deliverPosted();
    }

    // Local writes, as the repositories make them; each returns once the
    // sync engine has seen it.
    void putTag(const QString& id, const QString& name, bool deleted = false)
    {
        // Unlike the other two put helpers this builds a fresh record: only the creation time and
        // the version are carried over from a stored tag. A deletion is also a put, with the flag
        // set, so the record stays in the box.
        auto old = boxes.tags.get(id);
        auto m = std::make_shared<TagModel>();
        m->id = id;
        m->name = name;
        m->color = 0xFF4CAF50;
        m->createdAt = old ? old->createdAt : QDateTime(QDate(2026, 1, 2), QTime(10, 0));
        m->updatedAt = QDateTime::currentDateTime();
        m->isDeleted = deleted;
        m->version = old ? old->version : std::nullopt;
        QCoro::waitFor(boxes.tags.put(id, m));
        deliverPosted();
    }
    void putActivity(const QString& id, const QString& title, bool deleted = false)
    {
        auto old = boxes.activities.get(id);
        // An edit changes a copy, which keeps the fields not set here and leaves the object got
        // from the box as it was.
        auto m = old ? std::make_shared<ActivityModel>(*old) : std::make_shared<ActivityModel>();
        m->id = id;
        m->title = title;
        if (!old) {
            m->createdAt = QDateTime(QDate(2026, 1, 2), QTime(10, 0));
        }
        // This is the real time even when the client was given another clock.
        m->updatedAt = QDateTime::currentDateTime();
        m->isDeleted = deleted;
        QCoro::waitFor(boxes.activities.put(id, m));
        deliverPosted();
    }
    void putKnowledge(const QString& id, const QString& title, bool deleted = false)
    {
        auto old = boxes.knowledge.get(id);
        auto m = old ? std::make_shared<KnowledgeItemModel>(*old) : std::make_shared<KnowledgeItemModel>();
        m->id = id;
        m->title = title;
        // Every call replaces the content with a document without blocks, also when only the title
        // was meant to change.
        m->content = QStringLiteral("{\"version\":1,\"blocks\":[]}");
        if (!old) {
            m->createdAt = QDateTime(QDate(2026, 1, 2), QTime(10, 0));
        }
        m->updatedAt = QDateTime::currentDateTime();
        m->isDeleted = deleted;
        QCoro::waitFor(boxes.knowledge.put(id, m));
        deliverPosted();
    }

    QString activityTitle(const QString& id) const
    {
        // A missing record and an empty title compare equal here; a record flagged deleted still
        // gives its title.
        const auto m = boxes.activities.get(id);
        return m ? m->title : QString();
    }

    QStringList queued(const QString& type) const
    {
        QStringList ids;
        for (const auto& entry : boxes.queue.values()) {
            if (entry && entry->type == type) {
                ids.append(entry->entityId);
            }
        }
        // Sorted, so a test can compare the list whatever the order of the queue; an id queued
        // twice appears twice.
        ids.sort();
        return ids;
    }

    // Declared before the store, so the folder is removed only after the store is gone.
    QTemporaryDir dir;
    lodex::LodexImpl engine;
    const Clock& m_clock;
    double m_timeScale;
    SyncService::Boxes boxes;
    FakeConnectivity connectivity;
    std::unique_ptr<SyncService> sync;
    lodex::Subscription applied;
    // These counts and the errors add up over the client's life; restartEngine does not clear
    // them.
    int started = 0;
    int completed = 0;
    int appliedCount = 0;
    QStringList errors;
};

class SyncTest : public ::testing::Test {
protected:
    static inline const QString kEmail = QStringLiteral("anna@example.org");
    static inline const QString kPassword = QStringLiteral("Secret-Pass-123");

    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        server.addAccount(kEmail, kPassword);
        // The sink captures the fixture, so TearDown must take it out before `logLines` is
        // destroyed.
        Logger::setSink([this](const QString& line) { logLines.append(line); });
    }
    void TearDown() override
    {
        Logger::resetSink();
        if (HasFailure()) {
            for (const auto& line : logLines) {
                std::fprintf(stderr, "%s\n", qPrintable(line));
            }
        }
    }

    std::unique_ptr<SyncClient> quietClient() { return signedInClient(SystemClock::instance(), true); }

    // Automatic synchronisations run after 0.5 ms; with `quiet` they wait
    // 500 s, so only the test starts them.
    std::unique_ptr<SyncClient> signedInClient(const Clock& clock = SystemClock::instance(), bool quiet = false)
    {
        // The scale multiplies a delay of half a second: 0.5 s × 0.001 is 0.5 ms, 0.5 s × 1000 is
        // 500 s.
        auto client = std::make_unique<SyncClient>(server, clock, quiet ? 1000.0 : kTimeScale);
        // A failed sign-in marks the test as failed but returns only from signIn, so the lines
        // after it still run.
        client->signIn(kEmail, kPassword);
        client->enableSync();
        return client;
    }

    bool logged(const QString& text) const
    {
        for (const auto& line : logLines) {
            if (line.contains(text)) {
                return true;
            }
        }
        return false;
    }

    std::optional<Json> serverRecord(const QString& type, const QString& id) const
    {
        return server.record(kEmail, type, id);
    }
    QString serverText(const QString& type, const QString& id, const char* key) const
    {
        // A missing record, a missing key and a value that is not a string, such as a number, all
        // give an empty text; serverRecord tells them apart.
        const auto r = serverRecord(type, id);
        return r && r->contains(key) && r->at(key).is_string() ? QString::fromStdString(r->at(key).get<std::string>())
                                                                 : QString();
    }
    // Counts the requests of all clients of the test together, so with several clients compare the
    // count before and after a step.
    int syncRequests() const { return static_cast<int>(server.requests(QStringLiteral("/sync/all")).size()); }

    TestSyncServer server;
    QStringList logLines;
};

} // namespace orvane::test
