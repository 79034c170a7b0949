#pragma once

#include "core/data/models/sync_queue_entry.h"
#include "core/error/failure.h"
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
struct SyncAllReply;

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
    // A server's cursor this far ahead of the local clock is refused: stored,
    // it would hide every change made before that time.
    static constexpr qint64 kMaxCursorLeadSecs = 24 * 60 * 60;
    // What a failure may tell the user; the server's body can be megabytes.
    static constexpr qsizetype kMaxMessageLength = 500;

    static inline const QString kTypeTag = QStringLiteral("tag");
    static inline const QString kTypeActivity = QStringLiteral("activity");
    static inline const QString kTypeKnowledge = QStringLiteral("knowledge");
    // The account the local records were last synchronised with. Not among
    // the keys a sign-out deletes: it must outlive the account's session.
    static inline const QString kDataAccountKey = QStringLiteral("sync_data_account");
    // The records whose queue entry could not be written, as a JSON list of
    // [type, id] pairs: queued again at the next start.
    static inline const QString kUnqueuedKey = QStringLiteral("sync_unqueued");
    static inline const QString& kDiskFullMessage = kDiskFullText;

    // Why a synchronisation failed, for messages that say it once per kind.
    enum class FailureKind { Offline, Network, Server, Other, DiskFull };
    Q_ENUM(FailureKind)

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
    // The user's answer after accountChoiceNeeded: keep the local records
    // and send them to this account, or delete them first; then a forced
    // synchronisation runs.
    QCoro::Task<void> resolveAccountChange(bool keepLocalData);
    bool isAccountChoicePending() const { return m_accountChoicePending; }
    // The question was put off: the next refused synchronisation asks again.
    void deferAccountChoice() { m_accountChoicePending = false; }

    // Conflicts on records this device changed, until resolved: their local
    // versions and queue entries are kept, they are not sent again, and
    // the server's later copies of them wait here instead of being applied.
    const QList<SyncConflict>& keptConflicts() const { return m_keptConflicts; }

    lodex::Stream<std::monostate> dataApplied() const { return m_dataApplied.stream(); }

    bool isSyncing() const { return m_isSyncing; }
    bool isApplying() const { return m_isApplying; }
    const std::optional<QDateTime>& lastSyncAt() const { return m_lastSyncAt; }
    bool isAutoSyncArmed() const;
    // Nothing running, armed or about to start.
    bool isIdle() const;
    bool isGuardRetryArmed() const;
    bool hasPendingWsData() const { return m_pendingWsData.has_value(); }
    // Records whose queue entry could not be written yet.
    int unqueuedCount() const { return static_cast<int>(m_unqueued.size()); }
    // The ids of type "activity", "knowledge" or "tag" being written from the server.
    const QSet<QString>& applyingIds(const QString& type) const;

    std::function<void(const QList<SyncConflict>&)> onConflicts;
    std::function<void()> onSyncStart;
    std::function<void()> onSyncComplete;
    std::function<void(const QString& message)> onSyncError;

Q_SIGNALS:
    void syncingChanged(bool syncing);
    void lastSyncAtChanged();
    // A synchronisation or a pull ended well.
    void syncSucceeded();
    // A failure while no onSyncError was set.
    void failedUnheard(orvane::SyncService::FailureKind kind, const QString& message);
    // Conflicts were kept (see keptConflicts) while no onConflicts was set.
    void conflictsKept(int count);
    // The local records were synchronised with another account than the one
    // signed in: nothing is sent until resolveAccountChange.
    void accountChoiceNeeded();

public:
    struct LocalChanges {
        Json changes = Json::object();
        // The records the forms of `changes` were made from, by queue key.
        // The records are never changed in place, so each form can be made
        // again from its record when it is needed, instead of being kept.
        QHash<QString, std::shared_ptr<const lodex::LodexObject>> sentRecords;
        // The queue entries the request carries, as they were when it was
        // built; an entry replaced since then is not theirs to remove.
        std::vector<std::pair<QString, std::shared_ptr<SyncQueueEntry>>> processed;
    };
    // Exposed for the benchmark: the parts of one synchronisation.
    LocalChanges prepareLocalChanges() const;
    void queueEverything();
    QCoro::Task<void> applyServerData(Json data, bool merge = true, bool skipIfLocalNewer = false);

private:
    void setSyncing(bool syncing);
    void setLastSyncAt(std::optional<QDateTime> at);
    bool cursorTooFarAhead(const QDateTime& cursor) const;
    // Throws for a reply whose cursor would skip changes to come.
    void checkCursor(const SyncAllReply& reply) const;
    static FailureKind failureKindOf(const std::exception& e);
    void reportFailure(FailureKind kind, QString message);
    bool hasLocalData() const;
    void forgetKeptConflict(const SyncConflict& conflict);
    QCoro::Task<void> adoptVersion(const QString& type, const QString& id, qint64 version);
    void addToSyncQueue(const QString& type, const QString& entityId);
    void putQueueEntry(const QString& type, const QString& entityId, bool retry);
    void queueWriteFailed(const QString& type, const QString& entityId, const std::exception& error);
    void queueWriteSucceeded(const QString& type, const QString& entityId);
    void retryUnqueued();
    void storeUnqueued();
    // The one rule that keeps server data out of the queue: every record
    // written from the server is noted here before its write, and its change
    // event, whenever it comes, is recognised by the very object written.
    void noteServerWrite(const QString& type, const QString& id, std::shared_ptr<const lodex::LodexObject> record);
    bool takeServerWrite(const QString& type, const QString& id, const lodex::LodexObject* record);
    template <typename Model>
    QCoro::Task<void> putFromServer(lodex::Box<Model>& box, const QString& type, std::shared_ptr<Model> record);
    template <typename Model>
    QCoro::Task<void> dropVersions(lodex::Box<Model>& box, const QString& type);
    bool isKept(const QString& type, const QString& id) const;
    // Held back from this reply's writes: in conflict now, or kept.
    bool isHeldInConflict(const QString& type, const QString& id) const;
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
    void catchUpIfDropped();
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
    // An automatic synchronisation's look at the switch is waiting for the
    // secure store; changes made meanwhile want one more look after it.
    bool m_autoSyncChecking = false;
    bool m_autoSyncAgain = false;
    // syncAll and handleIncomingWsData calls not ended, also those still
    // making their checks.
    int m_syncCalls = 0;
    // Runs the synchronisation that the guard refused, once the guard ends.
    QTimer* m_guardTimer;
    // The records posted by the running synchronisation, by queue key, and
    // the queue entries as they were when it was posted.
    QHash<QString, std::shared_ptr<const lodex::LodexObject>> m_sentRecords;
    QHash<QString, std::shared_ptr<SyncQueueEntry>> m_inFlight;
    bool m_hasInFlight = false;
    QSet<QString> m_applyingTagIds;
    QSet<QString> m_applyingActivityIds;
    QSet<QString> m_applyingKnowledgeIds;
    // (type, id) → the records written from the server whose change events
    // have not been seen yet, oldest first.
    QHash<QString, QList<std::shared_ptr<const lodex::LodexObject>>> m_serverWrites;
    // (type, id) of records queued only by a forced synchronisation, with no
    // edit of this device behind them: a conflict on them is the server's.
    QSet<QString> m_forcedOnly;
    // (type, id) → (type, id) of records whose queue write failed.
    QHash<QString, std::pair<QString, QString>> m_unqueued;
    int m_retriesInFlight = 0;
    bool m_diskFullTold = false;
    // A "data_update" was dropped while data was applied: a synchronisation
    // catches up once the apply ends.
    bool m_catchUpNeeded = false;
    std::optional<Json> m_pendingWsData;
    QList<SyncConflict> m_keptConflicts;
    // Queue keys of the records the running synchronisation found in conflict.
    QSet<QString> m_conflictKeys;
    bool m_accountChoicePending = false;
    std::vector<lodex::Subscription> m_subscriptions;
    lodex::StreamController<std::monostate> m_dataApplied;
    // (type, entity id) → queue key, so queueing is a lookup, not a scan.
    QHash<QString, QString> m_queueIndex;
    // queue key → (type, entity id) key of m_queueIndex, for removals.
    QHash<QString, QString> m_queueIndexKeyOf;
    bool m_queueIndexBuilt = false;
};

} // namespace orvane
