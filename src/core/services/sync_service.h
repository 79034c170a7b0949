#pragma once

#include "core/data/models/sync_queue_entry.h"
#include "core/services/sync/sync_conflict.h"
#include "core/utils/logger.h"
#include "features/activities/data/models/activity_model.h"
#include "features/knowledge_base/data/models/knowledge_item_model.h"
#include "features/tags/data/models/tag_model.h"
#include "lodex/box/box.h"
#include "lodex/util/stream.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QTimer;

namespace orvane {

class AuthService;
class Clock;
class Connectivity;
class HttpClient;
class SecureStorage;

// Keeps the local boxes and the sync server in step: every local write of an
// activity, knowledge item or tag lands in the queue box "sync_queue" (one
// entry per record), the queue is posted to "/sync/all", and the reply's
// records are written back under the version rule. Changes pushed over the
// WebSocket link are applied the same way. Everything runs on the UI thread.
class SyncService : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    static constexpr std::chrono::milliseconds kDebounce{500};
    static constexpr std::chrono::milliseconds kGuard{2000};

    static inline const QString kTypeTag = QStringLiteral("tag");
    static inline const QString kTypeActivity = QStringLiteral("activity");
    static inline const QString kTypeKnowledge = QStringLiteral("knowledge");

    struct Boxes {
        lodex::Box<ActivityModel> activities;
        lodex::Box<KnowledgeItemModel> knowledge;
        lodex::Box<TagModel> tags;
        lodex::Box<SyncQueueEntry> queue;
    };

    struct Dependencies {
        HttpClient& http;
        AuthService& auth;
        SecureStorage& storage;
        Connectivity& connectivity;
        const Clock& clock;
    };

    struct Options {
        // Multiplies the debounce and guard timers so tests can run them fast;
        // the guard itself is measured on the clock.
        double timeScale = 1.0;
    };

    SyncService(Dependencies deps, Boxes boxes, QObject* parent = nullptr);
    SyncService(Dependencies deps, Boxes boxes, Options options, QObject* parent = nullptr);
    ~SyncService() override;

    QCoro::Task<void> init();

    QCoro::Task<bool> isSyncEnabled();
    QCoro::Task<void> setSyncEnabled(bool enabled);
    bool isOnline() const;

    QCoro::Task<void> scheduleAutoSync();
    QCoro::Task<void> flushSync();
    QCoro::Task<void> syncAll(bool force = false);
    QCoro::Task<void> pullFromServer();
    // Passes its errors on.
    QCoro::Task<void> resolveConflict(SyncConflict conflict, bool useLocal);
    QCoro::Task<void> handleIncomingWsData(Json data);

    lodex::Stream<std::monostate> dataApplied() const { return m_dataApplied.stream(); }

    bool isSyncing() const { return m_isSyncing; }
    bool isApplying() const { return m_isApplying; }
    const std::optional<QDateTime>& lastSyncAt() const { return m_lastSyncAt; }
    bool isAutoSyncArmed() const;
    bool isGuardRetryArmed() const;
    bool hasPendingWsData() const { return m_pendingWsData.has_value(); }
    // The ids of type "activity", "knowledge" or "tag" being written from the server.
    const QSet<QString>& applyingIds(const QString& type) const;

    std::function<void(const QList<SyncConflict>&)> onConflicts;
    std::function<void()> onSyncStart;
    std::function<void()> onSyncComplete;
    std::function<void(const QString& message)> onSyncError;

    struct LocalChanges {
        Json changes = Json::object();
        // The queue entries the request carries, as they were when it was
        // built; an entry replaced since then is not theirs to remove.
        std::vector<std::pair<QString, std::shared_ptr<SyncQueueEntry>>> processed;
    };
    // Exposed for the benchmark: the parts of one synchronisation.
    LocalChanges prepareLocalChanges() const;
    void queueEverything();
    QCoro::Task<void> applyServerData(Json data, bool merge = true, bool skipIfLocalNewer = false);

private:
    void addToSyncQueue(const QString& type, const QString& entityId);
    std::shared_ptr<SyncQueueEntry> makeQueueEntry(const QString& type, const QString& entityId);
    QCoro::Task<void> clearProcessedQueueEntries(const LocalChanges& local);
    QCoro::Task<void> purgeLocalDeleted();
    bool isQueued(const QString& type, const QString& entityId) const;
    // A local change the server has not seen yet: queued, and not carried
    // unchanged by the request whose reply is being applied.
    bool hasUnsentChange(const QString& type, const QString& entityId) const;
    void rebuildQueueIndex();
    void forgetQueueKey(const QString& key);
    void watchBox(const QString& type, lodex::Stream<lodex::BoxEvent> events);
    void endSync(bool succeeded);
    void markApplied();
    bool guardActive(qint64* remainingMs) const;
    int scaled(std::chrono::milliseconds interval) const;
    QSet<QString>& applyingSet(const QString& type);

    template <typename Model>
    QCoro::Task<void> applyList(const Json& data, const char* key, const QString& type,
                                lodex::Box<Model>& box, bool merge, bool skipIfLocalNewer);

    HttpClient& m_http;
    AuthService& m_auth;
    SecureStorage& m_storage;
    Connectivity& m_connectivity;
    const Clock& m_clock;
    Boxes m_boxes;
    Options m_options;
    Logger m_logger{QStringLiteral("SyncService")};

    bool m_isSyncing = false;
    bool m_isApplying = false;
    std::optional<QDateTime> m_lastSyncAt;
    // Steady-clock milliseconds of the end of the last synchronisation,
    // pull or application of server data.
    std::optional<qint64> m_lastSyncTimeMs;
    QTimer* m_autoSyncTimer;
    // Runs the synchronisation that the guard refused, once the guard ends.
    QTimer* m_guardTimer;
    // The forms posted by the running synchronisation, by queue key, and the
    // queue entries as they were when it was posted.
    QHash<QString, Json> m_sentForms;
    QHash<QString, std::shared_ptr<SyncQueueEntry>> m_inFlight;
    bool m_hasInFlight = false;
    QSet<QString> m_applyingTagIds;
    QSet<QString> m_applyingActivityIds;
    QSet<QString> m_applyingKnowledgeIds;
    QSet<const lodex::LodexObject*> m_applyingRecords; // the very objects written from the server
    std::optional<Json> m_pendingWsData;
    std::vector<lodex::Subscription> m_subscriptions;
    lodex::StreamController<std::monostate> m_dataApplied;
    // (type, entity id) → queue key, so queueing is a lookup, not a scan.
    QHash<QString, QString> m_queueIndex;
    // queue key → (type, entity id) key of m_queueIndex, for removals.
    QHash<QString, QString> m_queueIndexKeyOf;
    bool m_queueIndexBuilt = false;
};

} // namespace orvane
