#include "core/services/backup_service.h"

#include "core/data/record_adapters.h"
#include "core/services/notification_service.h"
#include "features/activities/data/models/activity_model.h"
#include "features/knowledge_base/data/models/knowledge_item_model.h"
#include "lodex/engine/lodex_impl.h"
#include "lodex/lodex.h"

#include <QSaveFile>

#include <stdexcept>
#include <vector>

namespace orvane {
namespace {

using Json = BackupService::Json;

const QString kExtension = QStringLiteral("json");

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// Local times are written without an offset and read back as local times.
QString isoText(const QDateTime& value)
{
    return value.toString(Qt::ISODateWithMs);
}

Json dateOrNull(const std::optional<QDateTime>& value)
{
    return value ? Json(utf8(isoText(*value))) : Json(nullptr);
}

template <typename T>
Json orNull(const std::optional<T>& value)
{
    if (!value) {
        return Json(nullptr);
    }
    if constexpr (std::is_same_v<T, QString>) {
        return Json(utf8(*value));
    } else {
        return Json(*value);
    }
}

Json stringList(const QStringList& values)
{
    Json list = Json::array();
    for (const auto& v : values) {
        list.push_back(utf8(v));
    }
    return list;
}

// Reads the keys of one backup element; every error names the element and key.
class ElementReader {
public:
    ElementReader(const Json& json, QString where) : m_json(json), m_where(std::move(where))
    {
        if (!m_json.is_object()) {
            fail(QStringLiteral("is not an object"));
        }
    }

    QString requiredString(const char* key) const
    {
        const Json* v = find(key);
        if (!v || !v->is_string()) {
            failKey(key, QStringLiteral("must be a text"));
        }
        return fromUtf8(v->get<std::string>());
    }
    QString stringOr(const char* key, const QString& fallback) const
    {
        const auto v = optionalString(key);
        return v ? *v : fallback;
    }
    std::optional<QString> optionalString(const char* key) const
    {
        const Json* v = find(key);
        if (!v || v->is_null()) {
            return std::nullopt;
        }
        if (!v->is_string()) {
            failKey(key, QStringLiteral("must be a text or null"));
        }
        return fromUtf8(v->get<std::string>());
    }
    std::optional<qint64> optionalInt(const char* key) const
    {
        const Json* v = find(key);
        if (!v || v->is_null()) {
            return std::nullopt;
        }
        if (!v->is_number_integer()) {
            failKey(key, QStringLiteral("must be an integer or null"));
        }
        return v->get<qint64>();
    }
    qint64 intOr(const char* key, qint64 fallback) const
    {
        const auto v = optionalInt(key);
        return v ? *v : fallback;
    }
    std::optional<int> optionalInt32(const char* key) const
    {
        const auto v = optionalInt(key);
        if (!v) {
            return std::nullopt;
        }
        if (*v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) {
            failKey(key, QStringLiteral("is out of range"));
        }
        return static_cast<int>(*v);
    }
    bool boolOr(const char* key, bool fallback) const
    {
        const Json* v = find(key);
        if (!v || v->is_null()) {
            return fallback;
        }
        if (!v->is_boolean()) {
            failKey(key, QStringLiteral("must be true or false"));
        }
        return v->get<bool>();
    }
    QDateTime requiredDate(const char* key) const
    {
        const auto v = optionalDate(key);
        if (!v) {
            failKey(key, QStringLiteral("is missing"));
        }
        return *v;
    }
    std::optional<QDateTime> optionalDate(const char* key) const
    {
        const auto text = optionalString(key);
        if (!text) {
            return std::nullopt;
        }
        return parseDate(*text, key);
    }
    QStringList stringList(const char* key) const
    {
        QStringList out;
        for (const auto& e : array(key)) {
            if (!e.is_string()) {
                failKey(key, QStringLiteral("must be a list of texts"));
            }
            out.append(fromUtf8(e.get<std::string>()));
        }
        return out;
    }
    QList<int> intList(const char* key) const
    {
        QList<int> out;
        for (const auto& e : array(key)) {
            if (!e.is_number_integer()) {
                failKey(key, QStringLiteral("must be a list of integers"));
            }
            out.append(e.get<int>());
        }
        return out;
    }
    QList<QDateTime> dateList(const char* key) const
    {
        QList<QDateTime> out;
        for (const auto& e : array(key)) {
            if (!e.is_string()) {
                failKey(key, QStringLiteral("must be a list of dates"));
            }
            out.append(parseDate(fromUtf8(e.get<std::string>()), key));
        }
        return out;
    }

private:
    const Json* find(const char* key) const
    {
        const auto it = m_json.find(key);
        return it == m_json.end() ? nullptr : &*it;
    }
    Json array(const char* key) const
    {
        const Json* v = find(key);
        if (!v || v->is_null()) {
            return Json::array();
        }
        if (!v->is_array()) {
            failKey(key, QStringLiteral("must be a list"));
        }
        return *v;
    }
    QDateTime parseDate(const QString& text, const char* key) const
    {
        const auto value = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!value.isValid()) {
            failKey(key, QStringLiteral("is not an ISO-8601 date: ") + text);
        }
        return value;
    }
    [[noreturn]] void failKey(const char* key, const QString& what) const
    {
        fail(QStringLiteral("\"%1\" %2").arg(QString::fromLatin1(key), what));
    }
    [[noreturn]] void fail(const QString& what) const
    {
        throw std::runtime_error(utf8(m_where + QLatin1Char(' ') + what));
    }

    const Json& m_json;
    QString m_where;
};

const Json& listOrEmpty(const Json& document, const char* key)
{
    static const Json kEmpty = Json::array();
    const auto it = document.find(key);
    if (it == document.end() || it->is_null()) {
        return kEmpty;
    }
    if (!it->is_array()) {
        throw std::runtime_error(std::string("\"") + key + "\" must be a list");
    }
    return *it;
}

template <typename Model>
std::vector<std::shared_ptr<Model>> liveRecords(const lodex::Box<Model>& box)
{
    std::vector<std::shared_ptr<Model>> out;
    for (auto& value : box.values()) {
        if (value && !value->isDeleted) {
            out.push_back(std::move(value));
        }
    }
    return out;
}

QStringList activityIds(const lodex::Box<ActivityModel>& box)
{
    QStringList ids;
    for (const auto& value : box.values()) {
        if (value) {
            ids.append(value->id);
        }
    }
    return ids;
}

} // namespace

BackupService::BackupService(lodex::LodexImpl& store, NotificationService& notifications,
                             BackupFileDialogs& dialogs, const Clock& clock, SignedInCheck signedIn)
    : m_store(store), m_notifications(notifications), m_dialogs(dialogs), m_clock(clock),
      m_signedIn(std::move(signedIn))
{
}

QString BackupService::fileNameFor(const QDateTime& localNow) const
{
    return QStringLiteral("orvane_backup_") + localNow.toString(QStringLiteral("yyyy-MM-dd_HH-mm"))
        + QStringLiteral(".json");
}

BackupService::Json BackupService::buildBackupJson() const
{
    Json activities = Json::array();
    for (const auto& m : liveRecords(m_store.box<ActivityModel>(BoxNames::kActivities))) {
        activities.push_back(activityToJson(*m));
    }
    Json items = Json::array();
    for (const auto& m : liveRecords(m_store.box<KnowledgeItemModel>(BoxNames::kKnowledge))) {
        items.push_back(knowledgeItemToJson(*m));
    }
    Json document = Json::object();
    document["version"] = kVersion;
    document["exportedAt"] = utf8(m_clock.now().toUTC().toString(Qt::ISODateWithMs));
    document["activities"] = std::move(activities);
    document["knowledgeItems"] = std::move(items);
    return document;
}

QCoro::Task<BackupResult> BackupService::exportBackup()
{
    try {
        const auto bytes = buildBackupJson().dump(2);
        const QString suggested = fileNameFor(m_clock.now());
        auto choosing = m_dialogs.saveFile(QStringLiteral("Сохранить резервную копию"), suggested,
                                           QStringList{kExtension});
        const std::optional<QString> path = co_await choosing;
        if (!path || path->isEmpty()) {
            co_return BackupResult{false, QStringLiteral("Экспорт отменён"), std::nullopt};
        }
        // Written aside and renamed: a failed write never leaves half a backup.
        QSaveFile file(*path);
        if (!file.open(QIODevice::WriteOnly)) {
            throw std::runtime_error(utf8(file.errorString()));
        }
        if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())
            || !file.commit()) {
            throw std::runtime_error(utf8(file.errorString()));
        }
        co_return BackupResult{true, std::nullopt, *path};
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Export failed"), e);
        co_return BackupResult{false, QStringLiteral("Ошибка экспорта: ") + QString::fromUtf8(e.what()),
                               std::nullopt};
    }
}

QCoro::Task<BackupResult> BackupService::importBackup()
{
    try {
        auto choosing = m_dialogs.openFile(QStringLiteral("Выбрать резервную копию"), QStringList{kExtension});
        const std::optional<QByteArray> content = co_await choosing;
        if (!content) {
            co_return BackupResult{false, QStringLiteral("Импорт отменён"), std::nullopt};
        }
        // The parser rejects bytes that are not UTF-8.
        const Json document = Json::parse(content->constBegin(), content->constEnd());
        if (!document.is_object()) {
            throw std::runtime_error("the backup is not a JSON object");
        }
        qint64 version = 0;
        if (const auto it = document.find("version"); it != document.end()) {
            if (!it->is_number_integer()) {
                throw std::runtime_error("\"version\" must be an integer");
            }
            version = it->get<qint64>();
        }
        if (version != kVersion) {
            co_return BackupResult{
                false, QStringLiteral("Неподдерживаемая версия резервной копии: ") + QString::number(version),
                std::nullopt};
        }
        auto restoring = restoreFromJson(document);
        co_await restoring;
        co_return BackupResult{true, QStringLiteral("Данные восстановлены"), std::nullopt};
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Import failed"), e);
        co_return BackupResult{false, QStringLiteral("Ошибка импорта: ") + QString::fromUtf8(e.what()),
                               std::nullopt};
    }
}

QCoro::Task<> BackupService::clearAllData()
{
    bool signedIn = false;
    if (m_signedIn) {
        auto asking = m_signedIn();
        signedIn = co_await asking;
    }
    if (signedIn) {
        auto marking = markAllDeleted();
        co_await marking;
        co_return;
    }
    auto activities = m_store.box<ActivityModel>(BoxNames::kActivities);
    auto knowledge = m_store.box<KnowledgeItemModel>(BoxNames::kKnowledge);
    const QStringList removed = activityIds(activities);
    auto clearingActivities = activities.clear();
    co_await clearingActivities;
    auto cancelling = cancelReminders(removed);
    co_await cancelling;
    auto clearingKnowledge = knowledge.clear();
    co_await clearingKnowledge;
}

QCoro::Task<> BackupService::markAllDeleted()
{
    const QDateTime now = m_clock.now();
    auto activities = m_store.box<ActivityModel>(BoxNames::kActivities);
    std::vector<std::pair<lodex::Key, std::shared_ptr<ActivityModel>>> deletedActivities;
    QStringList removed;
    for (const auto& record : liveRecords(activities)) {
        deletedActivities.emplace_back(record->id, record->copyWith({.updatedAt = now, .isDeleted = true}));
        removed.append(record->id);
    }
    if (!deletedActivities.empty()) {
        auto writing = activities.putAll(deletedActivities);
        co_await writing;
    }
    auto cancelling = cancelReminders(removed);
    co_await cancelling;
    auto knowledge = m_store.box<KnowledgeItemModel>(BoxNames::kKnowledge);
    std::vector<std::pair<lodex::Key, std::shared_ptr<KnowledgeItemModel>>> deletedItems;
    for (const auto& record : liveRecords(knowledge)) {
        deletedItems.emplace_back(record->id, record->copyWith(now, {.isDeleted = true}));
    }
    if (!deletedItems.empty()) {
        auto writing = knowledge.putAll(deletedItems);
        co_await writing;
    }
}

QCoro::Task<> BackupService::restoreFromJson(const Json& document)
{
    // Everything is decoded before a box is touched: a malformed file
    // leaves the stored data as it was.
    std::vector<std::shared_ptr<ActivityModel>> activities;
    const Json& activityList = listOrEmpty(document, "activities");
    for (const auto& element : activityList) {
        activities.push_back(activityFromJson(element));
    }
    std::vector<std::shared_ptr<KnowledgeItemModel>> items;
    const Json& itemList = listOrEmpty(document, "knowledgeItems");
    for (const auto& element : itemList) {
        items.push_back(knowledgeItemFromJson(element));
    }

    auto clearing = clearAllData();
    co_await clearing;

    auto activityBox = m_store.box<ActivityModel>(BoxNames::kActivities);
    for (const auto& m : activities) {
        auto writing = activityBox.put(m->id, m);
        co_await writing;
    }
    auto knowledgeBox = m_store.box<KnowledgeItemModel>(BoxNames::kKnowledge);
    for (const auto& m : items) {
        auto writing = knowledgeBox.put(m->id, m);
        co_await writing;
    }
    for (const auto& m : activities) {
        const Activity entity = m->toEntity();
        if (m->isDeleted || !NotificationService::isRemindable(entity)) {
            continue;
        }
        auto scheduling = m_notifications.scheduleActivityNotification(entity);
        co_await scheduling;
    }
}

QCoro::Task<> BackupService::cancelReminders(QStringList activityIds)
{
    for (const auto& id : activityIds) {
        auto cancelling = m_notifications.cancelActivityNotification(id);
        co_await cancelling;
    }
}

BackupService::Json BackupService::activityToJson(const ActivityModel& m)
{
    Json j = Json::object();
    j["id"] = utf8(m.id);
    j["title"] = utf8(m.title);
    j["description"] = utf8(m.description);
    j["type"] = m.type;
    j["status"] = m.status;
    j["priority"] = m.priority;
    j["periodicity"] = m.periodicity;
    j["dueDate"] = dateOrNull(m.dueDate);
    j["endDate"] = dateOrNull(m.endDate);
    j["dueTime"] = dateOrNull(m.dueTime);
    j["endTime"] = dateOrNull(m.endTime);
    j["iconName"] = orNull(m.iconName);
    j["tagIds"] = stringList(m.tagIds);
    j["knowledgeItemIds"] = stringList(m.knowledgeItemIds);
    j["createdAt"] = utf8(isoText(m.createdAt));
    j["updatedAt"] = dateOrNull(m.updatedAt);
    j["lastCompletedOn"] = dateOrNull(m.lastCompletedOn);
    j["sortOrder"] = orNull(m.sortOrder);
    // The rest of the stored record, so a restore loses nothing.
    Json completed = Json::array();
    for (const auto& d : m.completedDates) {
        completed.push_back(utf8(isoText(d)));
    }
    j["completedDates"] = std::move(completed);
    Json days = Json::array();
    for (int d : m.repeatDays) {
        days.push_back(d);
    }
    j["repeatDays"] = std::move(days);
    j["repeatEndDate"] = dateOrNull(m.repeatEndDate);
    j["repeatInterval"] = m.repeatInterval;
    j["repeatCount"] = orNull(m.repeatCount);
    j["monthlyPattern"] = orNull(m.monthlyPattern);
    j["weekOfMonth"] = orNull(m.weekOfMonth);
    j["pinnedToTimeline"] = m.pinnedToTimeline;
    j["showOnTimeline"] = m.showOnTimeline;
    j["showInList"] = m.showInList;
    j["showInCategories"] = m.showInCategories;
    j["colorValue"] = orNull(m.colorValue);
    j["notificationMinutesBefore"] = orNull(m.notificationMinutesBefore);
    j["isDeleted"] = m.isDeleted;
    j["version"] = orNull(m.version);
    j["rootSeriesId"] = orNull(m.rootSeriesId);
    j["originalDueDate"] = dateOrNull(m.originalDueDate);
    j["overrideDueTime"] = dateOrNull(m.overrideDueTime);
    j["overrideEndTime"] = dateOrNull(m.overrideEndTime);
    j["overrideNotificationMinutesBefore"] = orNull(m.overrideNotificationMinutesBefore);
    j["overrideTitle"] = orNull(m.overrideTitle);
    j["overrideIconName"] = orNull(m.overrideIconName);
    return j;
}

std::shared_ptr<ActivityModel> BackupService::activityFromJson(const Json& json)
{
    const ElementReader r(json, QStringLiteral("activity"));
    auto m = std::make_shared<ActivityModel>();
    m->id = r.requiredString("id");
    m->title = r.requiredString("title");
    m->description = r.stringOr("description", QString());
    m->type = r.intOr("type", 0);
    m->status = r.intOr("status", 0);
    m->priority = r.intOr("priority", 0);
    m->periodicity = r.intOr("periodicity", 0);
    m->dueDate = r.optionalDate("dueDate");
    m->endDate = r.optionalDate("endDate");
    m->dueTime = r.optionalDate("dueTime");
    m->endTime = r.optionalDate("endTime");
    m->iconName = r.optionalString("iconName");
    m->tagIds = r.stringList("tagIds");
    m->knowledgeItemIds = r.stringList("knowledgeItemIds");
    m->createdAt = r.requiredDate("createdAt");
    m->updatedAt = r.optionalDate("updatedAt");
    m->lastCompletedOn = r.optionalDate("lastCompletedOn");
    m->sortOrder = r.optionalInt32("sortOrder");
    // Absent in older backups: those keep a new record's defaults.
    m->completedDates = r.dateList("completedDates");
    m->repeatDays = r.intList("repeatDays");
    m->repeatEndDate = r.optionalDate("repeatEndDate");
    m->repeatInterval = static_cast<int>(r.optionalInt32("repeatInterval").value_or(1));
    m->repeatCount = r.optionalInt32("repeatCount");
    m->monthlyPattern = r.optionalInt("monthlyPattern");
    m->weekOfMonth = r.optionalInt32("weekOfMonth");
    m->pinnedToTimeline = r.boolOr("pinnedToTimeline", false);
    m->showOnTimeline = r.boolOr("showOnTimeline", true);
    m->showInList = r.boolOr("showInList", true);
    m->showInCategories = r.boolOr("showInCategories", true);
    m->colorValue = r.optionalInt("colorValue");
    m->notificationMinutesBefore = r.optionalInt32("notificationMinutesBefore");
    m->isDeleted = r.boolOr("isDeleted", false);
    m->version = r.optionalInt("version");
    m->rootSeriesId = r.optionalString("rootSeriesId");
    m->originalDueDate = r.optionalDate("originalDueDate");
    m->overrideDueTime = r.optionalDate("overrideDueTime");
    m->overrideEndTime = r.optionalDate("overrideEndTime");
    m->overrideNotificationMinutesBefore = r.optionalInt32("overrideNotificationMinutesBefore");
    m->overrideTitle = r.optionalString("overrideTitle");
    m->overrideIconName = r.optionalString("overrideIconName");
    return m;
}

BackupService::Json BackupService::knowledgeItemToJson(const KnowledgeItemModel& m)
{
    Json j = Json::object();
    j["id"] = utf8(m.id);
    j["title"] = utf8(m.title);
    j["content"] = utf8(m.content);
    j["tags"] = stringList(m.tags);
    j["categoryId"] = orNull(m.categoryId);
    j["iconName"] = orNull(m.iconName);
    j["tagIds"] = stringList(m.tagIds);
    j["createdAt"] = utf8(isoText(m.createdAt));
    j["updatedAt"] = dateOrNull(m.updatedAt);
    j["sortOrder"] = orNull(m.sortOrder);
    j["isFavorite"] = m.isFavorite;
    j["isFullWidth"] = m.isFullWidth;
    j["isDeleted"] = m.isDeleted;
    j["version"] = orNull(m.version);
    return j;
}

std::shared_ptr<KnowledgeItemModel> BackupService::knowledgeItemFromJson(const Json& json)
{
    const ElementReader r(json, QStringLiteral("knowledge item"));
    auto m = std::make_shared<KnowledgeItemModel>();
    m->id = r.requiredString("id");
    m->title = r.requiredString("title");
    m->content = r.stringOr("content", QString());
    m->tags = r.stringList("tags");
    m->categoryId = r.optionalString("categoryId");
    m->iconName = r.optionalString("iconName");
    m->tagIds = r.stringList("tagIds");
    m->createdAt = r.requiredDate("createdAt");
    m->updatedAt = r.optionalDate("updatedAt");
    m->sortOrder = r.optionalInt32("sortOrder");
    m->isFavorite = r.boolOr("isFavorite", false);
    m->isFullWidth = r.boolOr("isFullWidth", false);
    m->isDeleted = r.boolOr("isDeleted", false);
    m->version = r.optionalInt("version");
    return m;
}

} // namespace orvane
