#include "core/services/sync_service.h"

#include "core/network/http_client.h"
#include "core/services/auth_service.h"
#include "core/services/connectivity.h"
#include "core/services/secure_storage.h"
#include "core/services/sync/http_failure.h"
#include "core/services/sync/sync_failure_text.h"
#include "core/services/sync/sync_wire_format.h"
#include "core/utils/clock.h"
#include "core/utils/id_generator.h"
#include "core/utils/text_prefix.h"
#include "lodex/lodex_error.h"

#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <coroutine>
#include <stdexcept>

namespace orvane {

namespace {

const QString kOfflineMessage = QStringLiteral("Нет подключения к интернету");

QString queueKey(const QString& type, const QString& entityId)
{
    return type + QChar(u'\n') + entityId;
}

// The server's time is far ahead of this device's clock: one of the two is wrong.
class CursorAhead : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reply the server sent but that cannot be used.
HttpFailure malformedReply(const QString& why)
{
    return HttpFailure(ApiError(ApiError::Kind::InvalidReply, why));
}

// The reply to a POST of "/sync/all". A failed request, a success status
// the protocol does not define (it carries no data: nothing may be applied
// and the queue must stay) and an unreadable body all throw.
// The reply's tree is taken over, not copied.
SyncAllReply syncAllReplyOf(HttpResult result)
{
    if (!result.ok()) {
        throw HttpFailure(result.error());
    }
    HttpResponse response = std::move(result).value();
    if (response.statusCode != 200) {
        throw HttpFailure(ApiError(ApiError::Kind::InvalidReply,
                                   QStringLiteral("Unexpected status %1").arg(response.statusCode),
                                   response.statusCode, response.body));
    }
    ApiResult<SyncAllReply> parsed = SyncWireFormat::readSyncAllReply(std::move(response.data));
    if (!parsed.ok()) {
        throw HttpFailure(parsed.error());
    }
    return std::move(parsed).value();
}

// One sentence per kind of failure; what the error and the server said is
// in the "Sync failed" / "Pull failed" log line.
QString userMessage(const QString& prefix, const std::exception& e)
{
    QString sentence = SyncFailureText::kUnexpected;
    if (const auto* http = dynamic_cast<const HttpFailure*>(&e)) {
        sentence = SyncFailureText::of(http->apiError);
    } else if (dynamic_cast<const CursorAhead*>(&e) != nullptr) {
        sentence = SyncFailureText::kClockAhead;
    } else if (dynamic_cast<const lodex::LodexError*>(&e) != nullptr
               || dynamic_cast<const lodex::IoError*>(&e) != nullptr) {
        sentence = SyncFailureText::kLocalWrite;
    }
    return prefix + QStringLiteral(": ") + sentence;
}

std::optional<qint64> wireVersion(const nlohmann::ordered_json& element)
{
    const auto it = element.find("version");
    if (it == element.end() || !it->is_number()) {
        return std::nullopt;
    }
    return static_cast<qint64>(it->is_number_float() ? std::trunc(it->get<double>()) : it->get<double>());
}

bool wireDeleted(const nlohmann::ordered_json& element)
{
    const auto it = element.find("is_deleted");
    return it != element.end() && it->is_boolean() && it->get<bool>();
}

QString wireId(const nlohmann::ordered_json& element)
{
    const auto it = element.find("id");
    return it != element.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Whether a server element is the form we sent, apart from what the server
// stamps on it.
bool sameContent(nlohmann::ordered_json sent, nlohmann::ordered_json received)
{
    for (const char* key : {"version", "created_at"}) {
        sent.erase(key);
        received.erase(key);
    }
    return sent == received;
}

// Whether a conflict's two copies hold the same record: nothing for the
// user to choose between.
bool sameRecord(nlohmann::ordered_json local, nlohmann::ordered_json server)
{
    for (const char* key : {"version", "created_at", "updated_at"}) {
        local.erase(key);
        server.erase(key);
    }
    return local == server;
}

std::optional<int> toIntVersion(const std::optional<qint64>& v)
{
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

// Conversions between the stored records and the wire forms.
nlohmann::ordered_json toWire(const TagModel& m)
{
    return SyncWireFormat::tagToJson(WireTag{m.toEntity(), m.isDeleted, toIntVersion(m.version)});
}
nlohmann::ordered_json toWire(const ActivityModel& m)
{
    return SyncWireFormat::activityToJson(WireActivity{m.toEntity(), m.isDeleted, toIntVersion(m.version)});
}
nlohmann::ordered_json toWire(const KnowledgeItemModel& m)
{
    return SyncWireFormat::knowledgeItemToJson(WireKnowledgeItem{m.toEntity(), m.isDeleted, toIntVersion(m.version)});
}

template <typename T>
T valueOrThrow(ApiResult<T> result)
{
    if (!result.ok()) {
        throw std::runtime_error(result.error().toString().toStdString());
    }
    return std::move(result).value();
}

std::shared_ptr<TagModel> tagFromWire(const nlohmann::ordered_json& json, const Clock& clock,
                                      const std::shared_ptr<TagModel>&, bool)
{
    WireTag wire = valueOrThrow(SyncWireFormat::tagFromJson(json, clock));
    auto model = TagModel::fromEntity(wire.tag);
    model->isDeleted = wire.isDeleted;
    model->version = wire.version;
    return model;
}

std::shared_ptr<KnowledgeItemModel> knowledgeFromWire(const nlohmann::ordered_json& json, const Clock&,
                                                      const std::shared_ptr<KnowledgeItemModel>& local, bool)
{
    WireKnowledgeItem wire = valueOrThrow(SyncWireFormat::knowledgeItemFromJson(json));
    auto model = KnowledgeItemModel::fromEntity(wire.item);
    model->isDeleted = wire.isDeleted;
    model->version = wire.version;
    if (local) {
        // Not on the wire: the server cannot have changed them.
        model->categoryId = local->categoryId;
        if (!wire.hasFullWidth) {
            model->isFullWidth = local->isFullWidth;
        }
    }
    return model;
}

std::shared_ptr<ActivityModel> activityFromWire(const nlohmann::ordered_json& json, const Clock&,
                                                const std::shared_ptr<ActivityModel>& local, bool merge)
{
    WireActivity wire = valueOrThrow(SyncWireFormat::activityFromJson(json));
    auto model = ActivityModel::fromEntity(wire.activity);
    model->isDeleted = wire.isDeleted;
    model->version = wire.version;
    if (!local) {
        return model;
    }
    // Fields the wire form does not carry keep their local values, also for
    // a pull: a series' links and overrides exist only on this device.
    if (!wire.hasRepeatCount) {
        model->repeatCount = local->repeatCount;
    }
    if (!wire.hasMonthlyPattern) {
        model->monthlyPattern = local->monthlyPattern;
    }
    model->weekOfMonth = local->weekOfMonth;
    model->rootSeriesId = local->rootSeriesId;
    model->originalDueDate = local->originalDueDate;
    model->overrideDueTime = local->overrideDueTime;
    model->overrideEndTime = local->overrideEndTime;
    model->overrideNotificationMinutesBefore = local->overrideNotificationMinutesBefore;
    model->overrideTitle = local->overrideTitle;
    model->overrideIconName = local->overrideIconName;
    model->overrideDescription = local->overrideDescription;
    model->overrideType = local->overrideType;
    model->overridePriority = local->overridePriority;
    model->overrideColorValue = local->overrideColorValue;
    model->overrideTagIds = local->overrideTagIds;
    model->overrideKnowledgeItemIds = local->overrideKnowledgeItemIds;
    if (merge) {
        if (!model->dueTime) {
            model->dueTime = local->dueTime;
        }
        if (!model->endTime) {
            model->endTime = local->endTime;
        }
        if (!model->colorValue) {
            model->colorValue = local->colorValue;
        }
        if (!model->notificationMinutesBefore) {
            model->notificationMinutesBefore = local->notificationMinutesBefore;
        }
        if (model->completedDates.isEmpty()) {
            model->completedDates = local->completedDates;
        }
        if (model->repeatDays.isEmpty()) {
            model->repeatDays = local->repeatDays;
        }
    }
    return model;
}

template <typename Model>
struct ModelTraits;
template <>
struct ModelTraits<TagModel> {
    static constexpr auto convert = &tagFromWire;
};
template <>
struct ModelTraits<ActivityModel> {
    static constexpr auto convert = &activityFromWire;
};
template <>
struct ModelTraits<KnowledgeItemModel> {
    static constexpr auto convert = &knowledgeFromWire;
};

// Resumes after the events posted to the context before it: the change
// events of the box writes made so far, which a store delivers as posted
// calls (also those of writes completed inline).
struct AfterPostedEvents {
    QObject* context;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        QMetaObject::invokeMethod(context, [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept { }
};

// Marks the ids of one write from the server as being applied, until the
// scope ends (also on an error). What keeps them out of the queue is
// noteServerWrite, not this: their change events may come later.
class ApplyingScope {
public:
    ApplyingScope(QSet<QString>& ids, QStringList idList) : m_ids(ids), m_idList(std::move(idList))
    {
        for (const QString& id : m_idList) {
            m_ids.insert(id);
        }
    }
    ~ApplyingScope()
    {
        for (const QString& id : m_idList) {
            m_ids.remove(id);
        }
    }
    ApplyingScope(const ApplyingScope&) = delete;
    ApplyingScope& operator=(const ApplyingScope&) = delete;

private:
    QSet<QString>& m_ids;
    QStringList m_idList;
};

} // namespace

SyncService::SyncService(Dependencies deps, Boxes boxes, QObject* parent)
    : SyncService(deps, std::move(boxes), Options{1.0}, parent)
{
}

SyncService::SyncService(Dependencies deps, Boxes boxes, Options options, QObject* parent)
    : QObject(parent),
      m_http(deps.http),
      m_auth(deps.auth),
      m_storage(deps.storage),
      m_connectivity(deps.connectivity),
      m_clock(deps.clock),
      m_boxes(std::move(boxes)),
      m_options(options),
      m_autoSyncTimer(new QTimer(this)),
      m_guardTimer(new QTimer(this))
{
    m_autoSyncTimer->setSingleShot(true);
    m_guardTimer->setSingleShot(true);
    connect(m_autoSyncTimer, &QTimer::timeout, this, [this] { syncAll(false); });
    connect(m_guardTimer, &QTimer::timeout, this, [this] {
        if (m_isApplying) {
            // Not lost: it runs once the apply has ended.
            m_catchUpNeeded = true;
        } else if (!m_isSyncing) {
            syncAll(false);
        }
    });
}

SyncService::~SyncService() = default;

void SyncService::setSyncing(bool syncing)
{
    if (m_isSyncing != syncing) {
        m_isSyncing = syncing;
        Q_EMIT syncingChanged(syncing);
    }
}

bool SyncService::cursorTooFarAhead(const QDateTime& cursor) const
{
    return cursor > m_clock.now().addSecs(kMaxCursorLeadSecs);
}

void SyncService::checkCursor(const SyncAllReply& reply) const
{
    if (reply.serverTime && cursorTooFarAhead(*reply.serverTime)) {
        throw CursorAhead("The reply's serverTime " + SyncWireFormat::formatDateTime(*reply.serverTime).toStdString()
                          + " is more than a day ahead of this device's clock");
    }
}

void SyncService::setLastSyncAt(std::optional<QDateTime> at)
{
    if (m_lastSyncAt != at) {
        m_lastSyncAt = std::move(at);
        Q_EMIT lastSyncAtChanged();
    }
}

SyncService::FailureKind SyncService::failureKindOf(const std::exception& e)
{
    if (const auto* http = dynamic_cast<const HttpFailure*>(&e)) {
        const bool answered =
            http->apiError.hasResponse() || http->apiError.kind() == ApiError::Kind::InvalidReply;
        return answered ? FailureKind::Server : FailureKind::Network;
    }
    return FailureKind::Other;
}

void SyncService::reportFailure(FailureKind kind, QString message)
{
    if (message.size() > kMaxMessageLength) {
        message = textPrefix(message, kMaxMessageLength - 1).toString();
        message.append(u'…');
    }
    if (onSyncError) {
        onSyncError(message);
    } else {
        Q_EMIT failedUnheard(kind, message);
    }
}

bool SyncService::hasLocalData() const
{
    // The queue alone is not data: an entry whose record is gone sends nothing.
    return !m_boxes.activities.isEmpty() || !m_boxes.knowledge.isEmpty() || !m_boxes.tags.isEmpty();
}

void SyncService::forgetKeptConflict(const SyncConflict& conflict)
{
    m_keptConflicts.removeIf([&conflict](const SyncConflict& kept) {
        return kept.type == conflict.type && kept.id == conflict.id;
    });
}

QCoro::Task<void> SyncService::adoptVersion(const QString& type, const QString& id, qint64 version)
{
    auto adopt = [&](auto& box) -> std::optional<QCoro::Task<void>> {
        const auto local = box.get(id);
        if (!local) {
            return std::nullopt;
        }
        auto updated = std::make_shared<std::remove_cvref_t<decltype(*local)>>(*local);
        updated->version = version;
        return putFromServer(box, type, std::move(updated));
    };
    std::optional<QCoro::Task<void>> write;
    if (type == kTypeTag) {
        write = adopt(m_boxes.tags);
    } else if (type == kTypeActivity) {
        write = adopt(m_boxes.activities);
    } else if (type == kTypeKnowledge) {
        write = adopt(m_boxes.knowledge);
    }
    if (write) {
        co_await std::move(*write);
    }
}

void SyncService::noteServerWrite(const QString& type, const QString& id,
                                  std::shared_ptr<const lodex::LodexObject> record)
{
    m_serverWrites[queueKey(type, id)].append(std::move(record));
}

bool SyncService::takeServerWrite(const QString& type, const QString& id, const lodex::LodexObject* record)
{
    const auto it = m_serverWrites.find(queueKey(type, id));
    if (it == m_serverWrites.end() || !record) {
        return false;
    }
    QList<std::shared_ptr<const lodex::LodexObject>>& written = *it;
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (written[i].get() == record) {
            // Events come in write order: the server writes noted before
            // this one were refused or replaced unseen.
            written.remove(0, i + 1);
            if (written.isEmpty()) {
                m_serverWrites.erase(it);
            }
            return true;
        }
    }
    return false;
}

template <typename Model>
QCoro::Task<void> SyncService::putFromServer(lodex::Box<Model>& box, const QString& type, std::shared_ptr<Model> record)
{
    const QString id = record->id;
    noteServerWrite(type, id, record);
    co_await box.put(id, std::move(record));
}

template <typename Model>
QCoro::Task<void> SyncService::dropVersions(lodex::Box<Model>& box, const QString& type)
{
    std::vector<std::pair<lodex::Key, std::shared_ptr<Model>>> batch;
    for (const auto& [key, record] : box.toMap()) {
        if (record && record->version) {
            auto copy = std::make_shared<Model>(*record);
            copy->version = std::nullopt;
            noteServerWrite(type, key.toString(), copy);
            batch.emplace_back(key, std::move(copy));
        }
    }
    if (!batch.empty()) {
        co_await box.putAll(std::move(batch));
    }
}

bool SyncService::isKept(const QString& type, const QString& id) const
{
    return std::any_of(m_keptConflicts.cbegin(), m_keptConflicts.cend(),
                       [&](const SyncConflict& kept) { return kept.type == type && kept.id == id; });
}

bool SyncService::isHeldInConflict(const QString& type, const QString& id) const
{
    return m_conflictKeys.contains(queueKey(type, id)) || isKept(type, id);
}

QCoro::Task<void> SyncService::resolveAccountChange(bool keepLocalData)
{
    QPointer<SyncService> self(this);
    if (m_isSyncing) {
        m_logger.warning(QStringLiteral("Sync already in progress"));
        co_return;
    }
    const std::optional<QString> account = co_await m_storage.read(SecureStorage::kUserId);
    if (!self || !account || account->isEmpty()) {
        co_return;
    }
    try {
        if (!keepLocalData) {
            // Deletions of whole records are not queued: nothing of the other
            // account's data is sent or kept.
            auto queue = m_boxes.queue.clear();
            co_await queue;
            auto activities = m_boxes.activities.clear();
            co_await activities;
            auto knowledge = m_boxes.knowledge.clear();
            co_await knowledge;
            auto tags = m_boxes.tags.clear();
            co_await tags;
            if (!self) {
                co_return;
            }
            m_keptConflicts.clear();
            rebuildQueueIndex();
            setLastSyncAt(std::nullopt);
            auto forgetting = m_storage.remove(SecureStorage::kLastSyncAt);
            co_await forgetting;
            m_dataApplied.add(std::monostate{});
        }
        if (keepLocalData) {
            // The version numbers are the old account's: kept, they would
            // hide this account's updates and overwrite them unasked. The
            // records go to this account as new ones.
            co_await dropVersions(m_boxes.tags, kTypeTag);
            co_await dropVersions(m_boxes.activities, kTypeActivity);
            co_await dropVersions(m_boxes.knowledge, kTypeKnowledge);
            if (!self) {
                co_return;
            }
            m_keptConflicts.clear();
        }
        co_await m_storage.write(kDataAccountKey, *account);
    } catch (const std::exception& e) {
        if (self) {
            m_logger.error(QStringLiteral("Failed to take the local data to this account"), e,
                           QStringLiteral("SyncService::resolveAccountChange"));
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    m_accountChoicePending = false;
    co_await syncAll(true);
}

int SyncService::scaled(std::chrono::milliseconds interval) const
{
    const double ms = static_cast<double>(interval.count()) * m_options.timeScale;
    return static_cast<int>(std::max(1.0, std::round(ms)));
}

bool SyncService::isIdle() const
{
    return !m_isSyncing && !m_isApplying && !m_autoSyncChecking && m_syncCalls == 0 && !isAutoSyncArmed()
        && !isGuardRetryArmed() && !m_pendingWsData && !m_catchUpNeeded;
}

bool SyncService::isAutoSyncArmed() const
{
    return m_autoSyncTimer->isActive();
}

bool SyncService::isGuardRetryArmed() const
{
    return m_guardTimer->isActive();
}

QSet<QString>& SyncService::applyingSet(const QString& type)
{
    if (type == kTypeTag) {
        return m_applyingTagIds;
    }
    if (type == kTypeKnowledge) {
        return m_applyingKnowledgeIds;
    }
    return m_applyingActivityIds;
}

const QSet<QString>& SyncService::applyingIds(const QString& type) const
{
    return const_cast<SyncService*>(this)->applyingSet(type);
}

QCoro::Task<void> SyncService::init()
{
    const std::optional<QString> stored = co_await m_storage.read(SecureStorage::kLastSyncAt);
    if (stored) {
        const std::optional<QDateTime> cursor = SyncWireFormat::parseDateTime(*stored);
        if (cursor && cursorTooFarAhead(*cursor)) {
            // Kept by an earlier version: the next synchronisation fetches everything.
            m_logger.warning(QStringLiteral("Dropping the stored sync cursor %1: it is ahead of this device's clock")
                                 .arg(*stored));
            setLastSyncAt(std::nullopt);
        } else {
            setLastSyncAt(cursor);
        }
    }
    rebuildQueueIndex();
    if (m_subscriptions.empty()) {
        watchBox(kTypeActivity, m_boxes.activities.watch());
        watchBox(kTypeKnowledge, m_boxes.knowledge.watch());
        watchBox(kTypeTag, m_boxes.tags.watch());
        m_subscriptions.push_back(m_boxes.queue.watch().listen([this](const lodex::BoxEvent& event) {
            // Entries removed by anyone drop out of the index.
            if (event.deleted || event.value.isNull()) {
                forgetQueueKey(event.key.toString());
            }
        }));
    }
    // Changes whose queue write failed in the last run. After the watchers
    // are on: the secure store may be slow or fail.
    QPointer<SyncService> self(this);
    std::optional<QString> unqueued;
    try {
        unqueued = co_await m_storage.read(kUnqueuedKey);
    } catch (const std::exception& e) {
        if (self) {
            m_logger.warning(QStringLiteral("Failed to read the changes not queued"), e);
        }
    }
    if (!self || !unqueued) {
        co_return;
    }
    const Json list = Json::parse(unqueued->toStdString(), nullptr, false);
    if (list.is_array()) {
        for (const Json& pair : list) {
            if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string()) {
                const QString type = QString::fromStdString(pair[0].get<std::string>());
                const QString id = QString::fromStdString(pair[1].get<std::string>());
                m_unqueued.insert(queueKey(type, id), {type, id});
            }
        }
    }
    retryUnqueued();
}

void SyncService::watchBox(const QString& type, lodex::Stream<lodex::BoxEvent> events)
{
    m_subscriptions.push_back(events.listen([this, type](const lodex::BoxEvent& event) {
        if (event.deleted || event.value.isNull()) {
            return;
        }
        const QString id = event.key.toString();
        // Only the records written from the server stay out of the queue;
        // the user's own edits are queued, also those made while the
        // server's write of the same record was on its way.
        if (takeServerWrite(type, id, event.value.lodexObject().get())) {
            return;
        }
        m_forcedOnly.remove(queueKey(type, id));
        addToSyncQueue(type, id);
        scheduleAutoSync();
    }));
}

void SyncService::forgetQueueKey(const QString& key)
{
    const auto it = m_queueIndexKeyOf.find(key);
    if (it == m_queueIndexKeyOf.end()) {
        return;
    }
    if (m_queueIndex.value(*it) == key) {
        m_queueIndex.remove(*it);
    }
    m_queueIndexKeyOf.erase(it);
}

void SyncService::rebuildQueueIndex()
{
    m_queueIndex.clear();
    m_queueIndexKeyOf.clear();
    for (const auto& [key, entry] : m_boxes.queue.toMap()) {
        if (entry) {
            const QString k = queueKey(entry->type, entry->entityId);
            // The first entry in key order wins, as a scan would find it.
            if (!m_queueIndex.contains(k)) {
                m_queueIndex.insert(k, key.toString());
                m_queueIndexKeyOf.insert(key.toString(), k);
            }
        }
    }
    m_queueIndexBuilt = true;
}

bool SyncService::isQueued(const QString& type, const QString& entityId) const
{
    return m_queueIndex.contains(queueKey(type, entityId));
}

bool SyncService::hasUnsentChange(const QString& type, const QString& entityId) const
{
    const auto it = m_queueIndex.constFind(queueKey(type, entityId));
    if (it == m_queueIndex.constEnd()) {
        return false;
    }
    if (!m_hasInFlight) {
        return true;
    }
    const auto snapshot = m_inFlight.constFind(*it);
    return snapshot == m_inFlight.constEnd() || m_boxes.queue.get(*it) != *snapshot;
}

std::shared_ptr<SyncQueueEntry> SyncService::makeQueueEntry(const QString& type, const QString& entityId)
{
    if (!m_queueIndexBuilt) {
        rebuildQueueIndex();
    }
    const QString k = queueKey(type, entityId);
    auto it = m_queueIndex.find(k);
    if (it != m_queueIndex.end()) {
        const auto existing = m_boxes.queue.get(*it);
        if (!existing || existing->type != type || existing->entityId != entityId) {
            m_queueIndex.erase(it);
            it = m_queueIndex.end();
        }
    }
    const QString id = it != m_queueIndex.end() ? *it : IdGenerator::newUuid();
    m_queueIndex.insert(k, id);
    m_queueIndexKeyOf.insert(id, k);
    return std::make_shared<SyncQueueEntry>(id, type, entityId, m_clock.now());
}

void SyncService::addToSyncQueue(const QString& type, const QString& entityId)
{
    // A write that succeeds may mean the disk has room again.
    retryUnqueued();
    putQueueEntry(type, entityId, false);
}

void SyncService::putQueueEntry(const QString& type, const QString& entityId, bool retry)
{
    auto entry = makeQueueEntry(type, entityId);
    const QString key = entry->id;
    if (retry) {
        ++m_retriesInFlight;
    }
    // The index changes at once; the write is not waited for, but its
    // failure is remembered, or the change would never be sent.
    [](QPointer<SyncService> self, lodex::Box<SyncQueueEntry> box, QString k, std::shared_ptr<SyncQueueEntry> e,
       QString type, QString id, bool retry, Logger logger) -> QCoro::Task<void> {
        std::optional<std::runtime_error> failure;
        try {
            co_await box.put(k, e);
        } catch (const std::exception& error) {
            failure.emplace(error.what());
        }
        if (!self) {
            if (failure) {
                logger.warning(QStringLiteral("Failed to queue a change"), *failure);
            }
            co_return;
        }
        if (retry) {
            --self->m_retriesInFlight;
        }
        if (failure) {
            self->queueWriteFailed(type, id, *failure);
        } else {
            self->queueWriteSucceeded(type, id);
        }
    }(QPointer<SyncService>(this), m_boxes.queue, key, std::move(entry), type, entityId, retry, m_logger);
}

void SyncService::queueWriteFailed(const QString& type, const QString& entityId, const std::exception& error)
{
    m_logger.warning(QStringLiteral("Failed to queue a change of %1 %2").arg(type, entityId), error);
    m_unqueued.insert(queueKey(type, entityId), {type, entityId});
    storeUnqueued();
    if (!m_diskFullTold) {
        m_diskFullTold = true;
        reportFailure(FailureKind::DiskFull, kDiskFullMessage);
    }
}

void SyncService::queueWriteSucceeded(const QString& type, const QString& entityId)
{
    if (m_unqueued.remove(queueKey(type, entityId)) == 0) {
        return;
    }
    if (m_unqueued.isEmpty()) {
        m_diskFullTold = false;
    }
    storeUnqueued();
}

void SyncService::retryUnqueued()
{
    // One round at a time: while the disk stays full, every write would
    // otherwise try all of them again.
    if (m_unqueued.isEmpty() || m_retriesInFlight > 0) {
        return;
    }
    const auto pending = m_unqueued.values();
    for (const auto& [type, id] : pending) {
        putQueueEntry(type, id, true);
    }
}

void SyncService::storeUnqueued()
{
    Json list = Json::array();
    for (const auto& [type, id] : std::as_const(m_unqueued)) {
        list.push_back(Json::array({type.toStdString(), id.toStdString()}));
    }
    // Kept outside the boxes, which may be what cannot be written.
    [](SecureStorage& storage, bool empty, QString text, Logger logger) -> QCoro::Task<void> {
        try {
            if (empty) {
                co_await storage.remove(kUnqueuedKey);
            } else {
                co_await storage.write(kUnqueuedKey, text);
            }
        } catch (const std::exception& error) {
            logger.warning(QStringLiteral("Failed to remember the changes not queued"), error);
        }
    }(m_storage, m_unqueued.isEmpty(), QString::fromStdString(list.dump()), m_logger);
}

void SyncService::queueEverything()
{
    std::vector<std::pair<lodex::Key, std::shared_ptr<SyncQueueEntry>>> batch;
    QHash<QString, std::size_t> positions;
    auto add = [&](const QString& type, const QString& id) {
        if (!isQueued(type, id)) {
            m_forcedOnly.insert(queueKey(type, id));
        }
        auto entry = makeQueueEntry(type, id);
        const QString key = entry->id;
        if (const auto p = positions.constFind(key); p != positions.constEnd()) {
            batch[*p].second = std::move(entry);
        } else {
            positions.insert(key, batch.size());
            batch.emplace_back(key, std::move(entry));
        }
    };
    for (const auto& [key, tag] : m_boxes.tags.toMap()) {
        add(kTypeTag, key.toString());
    }
    for (const auto& [key, activity] : m_boxes.activities.toMap()) {
        add(kTypeActivity, key.toString());
    }
    for (const auto& [key, item] : m_boxes.knowledge.toMap()) {
        add(kTypeKnowledge, key.toString());
    }
    if (batch.empty()) {
        return;
    }
    [](QPointer<SyncService> self, lodex::Box<SyncQueueEntry> box, auto entries, Logger logger) -> QCoro::Task<void> {
        std::optional<std::runtime_error> failure;
        try {
            co_await box.putAll(entries);
        } catch (const std::exception& error) {
            failure.emplace(error.what());
        }
        if (!failure) {
            co_return;
        }
        if (!self) {
            logger.warning(QStringLiteral("Failed to queue a change"), *failure);
            co_return;
        }
        for (const auto& [key, entry] : entries) {
            self->queueWriteFailed(entry->type, entry->entityId, *failure);
        }
    }(QPointer<SyncService>(this), m_boxes.queue, std::move(batch), m_logger);
}

QCoro::Task<bool> SyncService::isSyncEnabled()
{
    const std::optional<QString> value = co_await m_storage.read(SecureStorage::kSyncEnabled);
    co_return value && *value == QLatin1String("true");
}

QCoro::Task<void> SyncService::setSyncEnabled(bool enabled)
{
    co_await m_storage.write(SecureStorage::kSyncEnabled, enabled ? QStringLiteral("true") : QStringLiteral("false"));
}

bool SyncService::isOnline() const
{
    return m_connectivity.isOnline();
}

bool SyncService::guardActive(qint64* remainingMs) const
{
    if (!m_lastSyncTimeMs) {
        return false;
    }
    const qint64 elapsed = m_clock.steadyMs() - *m_lastSyncTimeMs;
    if (elapsed >= kGuard.count()) {
        return false;
    }
    if (remainingMs) {
        *remainingMs = kGuard.count() - elapsed;
    }
    return true;
}

QCoro::Task<void> SyncService::scheduleAutoSync()
{
    // The keychain answers one request at a time: a read per changed record
    // (an import changes thousands at once) would queue every other request
    // of the program, such as clearing's sign-in check, behind all of them.
    // So one look at the switch runs at a time, and the changes made while
    // it waits get one more look, begun after them.
    if (m_autoSyncChecking) {
        m_autoSyncAgain = true;
        co_return;
    }
    QPointer<SyncService> self(this);
    m_autoSyncChecking = true;
    bool enabled = false;
    try {
        do {
            m_autoSyncAgain = false;
            enabled = co_await isSyncEnabled();
            if (!self) {
                co_return;
            }
        } while (m_autoSyncAgain);
    } catch (...) {
        // A look that failed must not keep every later one from starting.
        if (self) {
            m_autoSyncChecking = false;
        }
        throw;
    }
    m_autoSyncChecking = false;
    if (!enabled || m_isSyncing || m_isApplying) {
        co_return;
    }
    qint64 remaining = 0;
    if (guardActive(&remaining)) {
        // Not dropped: the synchronisation runs once the guard has passed.
        if (!m_autoSyncTimer->isActive() && !m_guardTimer->isActive()) {
            m_guardTimer->start(scaled(std::chrono::milliseconds(remaining)));
        }
        co_return;
    }
    m_guardTimer->stop();
    m_autoSyncTimer->start(scaled(kDebounce));
}

QCoro::Task<void> SyncService::flushSync()
{
    QPointer<SyncService> self(this);
    const bool enabled = co_await isSyncEnabled();
    if (!self || !enabled) {
        co_return;
    }
    m_autoSyncTimer->stop();
    m_guardTimer->stop();
    if (!m_isSyncing && !m_isApplying) {
        syncAll(false);
    }
}

SyncService::LocalChanges SyncService::prepareLocalChanges() const
{
    LocalChanges local;
    QStringList tagIds;
    QStringList activityIds;
    QStringList knowledgeIds;
    QSet<QString> seen;
    const auto entries = m_boxes.queue.toMap();
    local.processed.reserve(entries.size());
    for (const auto& [key, entry] : entries) {
        local.processed.emplace_back(key.toString(), entry);
        if (!entry || seen.contains(queueKey(entry->type, entry->entityId))) {
            continue;
        }
        seen.insert(queueKey(entry->type, entry->entityId));
        if (isKept(entry->type, entry->entityId)) {
            // Waits for the user's choice; sent again, it would only be
            // refused again.
            continue;
        }
        if (entry->type == kTypeTag) {
            tagIds.append(entry->entityId);
        } else if (entry->type == kTypeActivity) {
            activityIds.append(entry->entityId);
        } else if (entry->type == kTypeKnowledge) {
            knowledgeIds.append(entry->entityId);
        }
    }
    SyncChanges changes;
    for (const QString& id : tagIds) {
        if (const auto tag = m_boxes.tags.get(id)) {
            changes.tags.push_back(toWire(*tag));
            local.sentRecords.insert(queueKey(kTypeTag, tag->id), tag);
        } else {
            m_logger.warning(QStringLiteral("Tag ") + id + QStringLiteral(" in queue but not found in box (already deleted?)"));
        }
    }
    for (const QString& id : activityIds) {
        if (const auto activity = m_boxes.activities.get(id)) {
            changes.activities.push_back(toWire(*activity));
            local.sentRecords.insert(queueKey(kTypeActivity, activity->id), activity);
        } else {
            m_logger.warning(QStringLiteral("Activity ") + id
                             + QStringLiteral(" in queue but not found in box (already deleted?)"));
        }
    }
    for (const QString& id : knowledgeIds) {
        if (const auto item = m_boxes.knowledge.get(id)) {
            changes.knowledge.push_back(toWire(*item));
            local.sentRecords.insert(queueKey(kTypeKnowledge, item->id), item);
        } else {
            m_logger.warning(QStringLiteral("Knowledge ") + id
                             + QStringLiteral(" in queue but not found in box (already deleted?)"));
        }
    }
    local.changes = std::move(changes).toJson();
    return local;
}

template <typename Model>
QCoro::Task<void> SyncService::applyList(const Json& data, const char* key, const QString& type,
                                         lodex::Box<Model>& box, bool merge, bool skipIfLocalNewer)
{
    const auto listIt = data.find(key);
    if (listIt == data.end() || listIt->is_null()) {
        co_return;
    }
    if (!listIt->is_array()) {
        m_logger.warning(QStringLiteral("Skipping server data \"%1\": not a list").arg(QString::fromLatin1(key)));
        co_return;
    }
    // The whole list is written as one batch: its watchers see one change
    // instead of one per record. A record listed twice is written once, as
    // its later element makes it from the earlier one.
    std::vector<std::pair<lodex::Key, std::shared_ptr<Model>>> batch;
    QHash<QString, std::size_t> slotOf;
    QStringList ids;
    for (const Json& element : *listIt) {
        std::shared_ptr<Model> model;
        QString id;
        try {
            if (!element.is_object()) {
                throw std::runtime_error("not an object");
            }
            id = wireId(element);
            std::shared_ptr<Model> local;
            if (const auto slot = slotOf.constFind(id); slot != slotOf.constEnd()) {
                local = batch[*slot].second;
            } else if (!id.isEmpty()) {
                local = box.get(id);
            }
            if (isHeldInConflict(type, id)) {
                // In conflict: the local version stays until the user
                // chooses, and the choice is offered with the server's
                // latest copy.
                for (SyncConflict& kept : m_keptConflicts) {
                    if (kept.type == type && kept.id == id
                        && wireVersion(element).value_or(0) >= wireVersion(kept.server).value_or(0)) {
                        kept.server = element;
                    }
                }
                continue;
            }
            if (skipIfLocalNewer && local && !wireDeleted(element) && local->version) {
                const auto incoming = wireVersion(element);
                if (incoming && *incoming < *local->version) {
                    continue;
                }
            }
            if (skipIfLocalNewer && local && hasUnsentChange(type, id)) {
                // The user changed this record after the request was built (or
                // since the last synchronisation): overwriting it would lose the
                // change. The echo of our own last push only brings its version;
                // anything else waits for the next push, where the server sees
                // the versions and reports a conflict.
                const auto sent = m_sentRecords.constFind(queueKey(type, id));
                const auto* sentRecord = sent != m_sentRecords.constEnd() ? dynamic_cast<const Model*>(sent->get())
                                                                          : nullptr;
                const auto incoming = wireVersion(element);
                if (sentRecord && incoming && sameContent(toWire(*sentRecord), element)) {
                    auto updated = std::make_shared<Model>(*local);
                    updated->version = *incoming;
                    model = std::move(updated);
                } else {
                    m_logger.warning(QStringLiteral("Keeping the unsent local change of %1 %2").arg(type, id));
                    continue;
                }
            } else {
                model = ModelTraits<Model>::convert(element, m_clock, local, merge);
            }
            id = model->id;
        } catch (const std::exception& e) {
            // One bad element must not hold back the rest of the reply.
            m_logger.warning(QStringLiteral("Skipping malformed %1 record %2").arg(type, id), e);
            continue;
        }
        if (const auto slot = slotOf.constFind(id); slot != slotOf.constEnd()) {
            batch[*slot].second = std::move(model);
        } else {
            slotOf.insert(id, batch.size());
            ids.push_back(id);
            batch.emplace_back(id, std::move(model));
        }
    }
    if (batch.empty()) {
        co_return;
    }
    for (const auto& [key, model] : batch) {
        noteServerWrite(type, key.toString(), model);
    }
    ApplyingScope scope(applyingSet(type), std::move(ids));
    // A record the store cannot hold (an over-long id, a number past 2^53)
    // is skipped like a malformed one instead of failing the whole reply.
    auto write = box.putAllStorable(batch);
    const auto refused = co_await write;
    for (const auto& entry : refused) {
        m_logger.warning(QStringLiteral("Skipping %1 record %2 the store cannot hold: %3")
                             .arg(type, entry.key.toString().left(64), entry.reason));
        if (const auto slot = slotOf.constFind(entry.key.toString()); slot != slotOf.constEnd()) {
            takeServerWrite(type, entry.key.toString(), batch[*slot].second.get());
        }
    }
}

QCoro::Task<void> SyncService::applyServerData(Json data, bool merge, bool skipIfLocalNewer)
{
    m_isApplying = true;
    QPointer<SyncService> self(this);
    std::exception_ptr failure;
    // A user's edit whose change event has not come yet would look unsent-free
    // and be overwritten: its event is let through first.
    co_await AfterPostedEvents{this};
    if (!self) {
        co_return;
    }
    try {
        if (!data.is_object()) {
            throw std::runtime_error("Server data is not an object");
        }
        co_await applyList(data, "tags", kTypeTag, m_boxes.tags, merge, skipIfLocalNewer);
        co_await applyList(data, "activities", kTypeActivity, m_boxes.activities, merge, skipIfLocalNewer);
        co_await applyList(data, "knowledge", kTypeKnowledge, m_boxes.knowledge, merge, skipIfLocalNewer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        m_lastSyncTimeMs = m_clock.steadyMs();
        m_isApplying = false;
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<void> SyncService::clearProcessedQueueEntries(const LocalChanges& local)
{
    std::vector<lodex::Key> keys;
    keys.reserve(local.processed.size());
    for (const auto& [key, snapshot] : local.processed) {
        // An entry touched again while the request was out holds a change the
        // server has not seen: it stays for the next synchronisation, and so
        // does the change of a record in conflict.
        if (m_boxes.queue.get(key) == snapshot && !(snapshot && isHeldInConflict(snapshot->type, snapshot->entityId))) {
            if (snapshot) {
                m_forcedOnly.remove(queueKey(snapshot->type, snapshot->entityId));
            }
            keys.emplace_back(key);
            // At once, not when the deletion events arrive: the purge that
            // follows asks whether a deletion is still queued.
            forgetQueueKey(key);
        }
    }
    if (!keys.empty()) {
        co_await m_boxes.queue.deleteAll(std::move(keys));
    }
}

QCoro::Task<void> SyncService::purgeLocalDeleted()
{
    try {
        // A deletion still waiting in the queue must reach the server first.
        auto collect = [this](const auto& box, const QString& type) {
            std::vector<lodex::Key> keys;
            for (const auto& [key, record] : box.toMap()) {
                if (record && record->isDeleted && !isQueued(type, key.toString())) {
                    keys.push_back(key);
                }
            }
            return keys;
        };
        if (auto keys = collect(m_boxes.activities, kTypeActivity); !keys.empty()) {
            co_await m_boxes.activities.deleteAll(std::move(keys));
        }
        if (auto keys = collect(m_boxes.knowledge, kTypeKnowledge); !keys.empty()) {
            co_await m_boxes.knowledge.deleteAll(std::move(keys));
        }
        if (auto keys = collect(m_boxes.tags, kTypeTag); !keys.empty()) {
            co_await m_boxes.tags.deleteAll(std::move(keys));
        }
    } catch (const std::exception& e) {
        m_logger.warning(QStringLiteral("Failed to purge soft-deleted records"), e);
    }
}

QCoro::Task<void> SyncService::syncAll(bool force)
{
    if (m_isSyncing) {
        m_logger.warning(QStringLiteral("Sync already in progress"));
        co_return;
    }
    QPointer<SyncService> self(this);
    ++m_syncCalls;
    const auto ended = qScopeGuard([self] {
        if (self) {
            --self->m_syncCalls;
        }
    });
    if (!isOnline()) {
        m_logger.warning(QStringLiteral("No internet connection"));
        reportFailure(FailureKind::Offline, kOfflineMessage);
        co_return;
    }
    const bool authenticated = co_await m_auth.isAuthenticated();
    if (!self) {
        co_return;
    }
    if (!authenticated) {
        m_logger.warning(QStringLiteral("User not authenticated"));
        co_return;
    }
    // A guest has no account: its data never leaves the device.
    const std::optional<QString> token = co_await m_auth.getAccessToken();
    if (!self || !token || token->isEmpty()) {
        co_return;
    }
    const bool enabled = co_await isSyncEnabled();
    if (!self || (!enabled && !force)) {
        co_return;
    }
    if (m_isSyncing) {
        m_logger.warning(QStringLiteral("Sync already in progress"));
        co_return;
    }
    const std::optional<QString> account = co_await m_storage.read(SecureStorage::kUserId);
    const std::optional<QString> owner = co_await m_storage.read(kDataAccountKey);
    if (!self || m_isSyncing) {
        co_return;
    }
    if (owner && !owner->isEmpty() && account && *owner != *account && hasLocalData()) {
        // The local records were synchronised with another account: nothing
        // of them leaves the device until the user has chosen.
        m_logger.warning(QStringLiteral("Local data belongs to another account; waiting for the user's choice"));
        if (!m_accountChoicePending) {
            m_accountChoicePending = true;
            Q_EMIT accountChoiceNeeded();
        }
        co_return;
    }
    if (force) {
        setLastSyncAt(std::nullopt);
        queueEverything();
    }

    setSyncing(true);
    m_guardTimer->stop();
    if (onSyncStart) {
        onSyncStart();
    }
    const QDateTime start = m_clock.now();
    bool succeeded = false;
    // Changes whose queue write failed go with this one if the disk has room.
    retryUnqueued();
    try {
        const QString deviceId = co_await m_auth.getDeviceId();
        if (!self) {
            co_return;
        }
        LocalChanges local = prepareLocalChanges();
        Json request = Json::object();
        request["lastSyncAt"] = SyncWireFormat::dateTimeOrNull(m_lastSyncAt);
        request["deviceId"] = deviceId.toStdString();
        request["changes"] = std::move(local.changes);
        HttpResult result = co_await m_http.post(QStringLiteral("/sync/all"), std::move(request));
        if (!self) {
            co_return;
        }
        SyncAllReply reply = syncAllReplyOf(std::move(result));
        checkCursor(reply);
        for (const QString& why : std::as_const(reply.skippedConflicts)) {
            m_logger.warning(QStringLiteral("Skipping a malformed conflict: ") + why);
        }
        if (!reply.data) {
            throw malformedReply("Sync reply has no data object");
        }
        // The records in conflict keep their local versions and queue entries
        // until the user has chosen; the rest of the reply is applied, so the
        // versions the server gave the other records are not reported as
        // conflicts next time. A conflict on a record this device did not
        // change (sent only by a forced synchronisation) or whose two copies
        // agree is no choice: the server's copy is taken.
        m_conflictKeys.clear();
        QList<SyncConflict> conflicts;
        for (const SyncConflict& conflict : std::as_const(reply.conflicts)) {
            const QString key = queueKey(conflict.type, conflict.id);
            if (m_forcedOnly.contains(key) || sameRecord(conflict.local, conflict.server)) {
                const auto list = conflict.type == kTypeTag        ? "tags"
                                  : conflict.type == kTypeActivity ? "activities"
                                  : conflict.type == kTypeKnowledge ? "knowledge"
                                                                    : nullptr;
                if (list) {
                    Json& target = (*reply.data)[list];
                    if (!target.is_array()) {
                        target = Json::array();
                    }
                    target.push_back(conflict.server);
                }
                continue;
            }
            m_conflictKeys.insert(key);
            conflicts.append(conflict);
        }
        if (!reply.conflicts.isEmpty()) {
            m_logger.warning(QStringLiteral("Sync conflicts detected: %1").arg(reply.conflicts.size()));
        }
        {
            m_sentRecords = local.sentRecords;
            m_inFlight.clear();
            m_inFlight.reserve(static_cast<qsizetype>(local.processed.size()));
            for (const auto& [key, snapshot] : local.processed) {
                m_inFlight.insert(key, snapshot);
            }
            m_hasInFlight = true;
            try {
                co_await applyServerData(std::move(*reply.data), true, true);
            } catch (...) {
                if (self) {
                    m_hasInFlight = false;
                    m_inFlight.clear();
                    m_sentRecords.clear();
                }
                throw;
            }
            if (!self) {
                co_return;
            }
            m_hasInFlight = false;
            m_inFlight.clear();
            m_sentRecords.clear();
            // The server's clock is the cursor: it is what the server compares
            // its change times with, and the client's clock may be off.
            setLastSyncAt(reply.serverTime.value_or(start));
            co_await m_storage.write(SecureStorage::kLastSyncAt, SyncWireFormat::formatDateTime(*m_lastSyncAt));
            if (account && !account->isEmpty() && owner != account) {
                co_await m_storage.write(kDataAccountKey, *account);
            }
            co_await clearProcessedQueueEntries(local);
            co_await purgeLocalDeleted();
            if (!self) {
                co_return;
            }
            m_dataApplied.add(std::monostate{});
            succeeded = true;
            Q_EMIT syncSucceeded();
            // Kept until resolved, whoever hears of them: not sent again
            // meanwhile, and each offered once.
            bool added = false;
            for (const SyncConflict& conflict : std::as_const(conflicts)) {
                forgetKeptConflict(conflict);
                m_keptConflicts.append(conflict);
                added = true;
            }
            if (conflicts.isEmpty()) {
                if (onSyncComplete) {
                    onSyncComplete();
                }
            } else if (onConflicts) {
                // After the writes, so a resolution started from here runs.
                onConflicts(conflicts);
            } else if (added) {
                m_logger.warning(QStringLiteral("Keeping %1 conflict(s) for the user").arg(conflicts.size()));
                Q_EMIT conflictsKept(static_cast<int>(m_keptConflicts.size()));
            }
        }
    } catch (const std::exception& e) {
        if (!self) {
            co_return;
        }
        m_conflictKeys.clear();
        m_logger.error(QStringLiteral("Sync failed"), e, QStringLiteral("SyncService::syncAll"));
        reportFailure(failureKindOf(e), userMessage(QStringLiteral("Ошибка синхронизации"), e));
    }
    endSync(succeeded);
}

void SyncService::endSync(bool succeeded)
{
    m_lastSyncTimeMs = m_clock.steadyMs();
    m_autoSyncTimer->stop();
    setSyncing(false);
    catchUpIfDropped();
    if (m_pendingWsData) {
        Json data = std::move(*m_pendingWsData);
        m_pendingWsData.reset();
        handleIncomingWsData(std::move(data));
    }
    // Changes made while the request was out are still queued: they go with
    // the next synchronisation once the guard has passed. Those in conflict
    // wait for the user instead.
    bool moreToSend = false;
    if (succeeded) {
        for (const auto& [key, entry] : m_boxes.queue.toMap()) {
            if (entry && !isHeldInConflict(entry->type, entry->entityId)) {
                moreToSend = true;
                break;
            }
        }
    }
    m_conflictKeys.clear();
    if (moreToSend) {
        scheduleAutoSync();
    }
}

void SyncService::catchUpIfDropped()
{
    if (m_catchUpNeeded && !m_isSyncing && !m_isApplying) {
        m_catchUpNeeded = false;
        scheduleAutoSync();
    }
}

QCoro::Task<void> SyncService::handleIncomingWsData(Json data)
{
    QPointer<SyncService> self(this);
    ++m_syncCalls;
    const auto ended = qScopeGuard([self] {
        if (self) {
            --self->m_syncCalls;
        }
    });
    const bool enabled = co_await isSyncEnabled();
    if (!self || !enabled) {
        co_return;
    }
    if (m_isSyncing) {
        m_pendingWsData = std::move(data);
        co_return;
    }
    if (m_isApplying) {
        // Dropped: what it carried is fetched once the running apply ends.
        m_catchUpNeeded = true;
        co_return;
    }
    try {
        co_await applyServerData(std::move(data), true, true);
        if (!self) {
            co_return;
        }
        co_await purgeLocalDeleted();
        if (!self) {
            co_return;
        }
        m_lastSyncTimeMs = m_clock.steadyMs();
        m_dataApplied.add(std::monostate{});
    } catch (const std::exception& e) {
        if (self) {
            m_logger.error(QStringLiteral("Failed to apply WS data_update"), e,
                           QStringLiteral("SyncService::handleIncomingWsData"));
        }
    }
    if (self) {
        catchUpIfDropped();
    }
}

QCoro::Task<void> SyncService::pullFromServer()
{
    if (m_isSyncing) {
        m_logger.warning(QStringLiteral("Sync already in progress"));
        co_return;
    }
    QPointer<SyncService> self(this);
    if (!isOnline()) {
        reportFailure(FailureKind::Offline, kOfflineMessage);
        co_return;
    }
    const bool authenticated = co_await m_auth.isAuthenticated();
    if (!self || !authenticated) {
        co_return;
    }
    const std::optional<QString> token = co_await m_auth.getAccessToken();
    if (!self || !token || token->isEmpty() || m_isSyncing) {
        co_return;
    }
    setSyncing(true);
    if (onSyncStart) {
        onSyncStart();
    }
    try {
        const QString deviceId = co_await m_auth.getDeviceId();
        if (!self) {
            co_return;
        }
        HttpResult result = co_await m_http.post(QStringLiteral("/sync/all"), SyncWireFormat::pullRequest(deviceId));
        if (!self) {
            co_return;
        }
        SyncAllReply reply = syncAllReplyOf(std::move(result));
        checkCursor(reply);
        if (!reply.data) {
            throw malformedReply("Pull reply has no data object");
        }
        if (!reply.serverTime) {
            throw malformedReply("Pull reply has no serverTime");
        }
        co_await applyServerData(std::move(*reply.data), false, false);
        if (!self) {
            co_return;
        }
        setLastSyncAt(*reply.serverTime);
        co_await m_storage.write(SecureStorage::kLastSyncAt, SyncWireFormat::formatDateTime(*m_lastSyncAt));
        if (!self) {
            co_return;
        }
        m_dataApplied.add(std::monostate{});
        m_lastSyncTimeMs = m_clock.steadyMs();
        Q_EMIT syncSucceeded();
        if (onSyncComplete) {
            onSyncComplete();
        }
    } catch (const std::exception& e) {
        if (!self) {
            co_return;
        }
        m_logger.error(QStringLiteral("Pull failed"), e, QStringLiteral("SyncService::pullFromServer"));
        reportFailure(failureKindOf(e), userMessage(QStringLiteral("Ошибка загрузки"), e));
    }
    setSyncing(false);
    catchUpIfDropped();
}

QCoro::Task<void> SyncService::resolveConflict(SyncConflict conflict, bool useLocal)
{
    QPointer<SyncService> self(this);
    try {
        if (useLocal) {
            // What this device holds now, which may be newer than the copy
            // the conflict was reported with.
            if (conflict.type == kTypeTag) {
                if (const auto local = m_boxes.tags.get(conflict.id)) {
                    conflict.local = toWire(*local);
                }
            } else if (conflict.type == kTypeActivity) {
                if (const auto local = m_boxes.activities.get(conflict.id)) {
                    conflict.local = toWire(*local);
                }
            } else if (conflict.type == kTypeKnowledge) {
                if (const auto local = m_boxes.knowledge.get(conflict.id)) {
                    conflict.local = toWire(*local);
                }
            }
            HttpResult result = co_await m_http.post(QStringLiteral("/sync/resolve-conflict"),
                                                     conflict.resolveWithLocalRequest());
            if (!result.ok()) {
                throw HttpFailure(result.error());
            }
            if (!self) {
                co_return;
            }
            // The server stored this version under a new number: the local
            // record takes it, or the forced synchronisation below would
            // send an older number and be refused again.
            const auto version = result.value().data.is_object() ? wireVersion(result.value().data) : std::nullopt;
            if (version) {
                co_await adoptVersion(conflict.type, conflict.id, *version);
            }
        } else if (conflict.type == kTypeTag) {
            co_await putFromServer(m_boxes.tags, kTypeTag, tagFromWire(conflict.server, m_clock, nullptr, false));
        } else if (conflict.type == kTypeActivity) {
            const auto local = m_boxes.activities.get(wireId(conflict.server));
            co_await putFromServer(m_boxes.activities, kTypeActivity,
                                   activityFromWire(conflict.server, m_clock, local, false));
        } else if (conflict.type == kTypeKnowledge) {
            const auto local = m_boxes.knowledge.get(wireId(conflict.server));
            co_await putFromServer(m_boxes.knowledge, kTypeKnowledge,
                                   knowledgeFromWire(conflict.server, m_clock, local, false));
        }
        if (!self) {
            co_return;
        }
        forgetKeptConflict(conflict);
        co_await syncAll(true);
    } catch (const std::exception& e) {
        m_logger.error(QStringLiteral("Failed to resolve conflict"), e, QStringLiteral("SyncService::resolveConflict"));
        throw;
    }
}

} // namespace orvane
