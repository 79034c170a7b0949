#include "core/services/backup_service.h"

#include "core/data/record_adapters.h"
#include "core/data/repository_support.h"
#include "core/services/notification_service.h"
#include "core/utils/bounded_json.h"
#include "core/utils/off_thread.h"
#include "features/activities/data/models/activity_model.h"
#include "features/knowledge_base/data/models/knowledge_item_model.h"
#include "lodex/engine/lodex_impl.h"
#include "lodex/lodex.h"

#include <QSaveFile>
#include <QThreadPool>

#include <map>
#include <set>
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
    explicit ElementReader(const Json& json) : m_json(json)
    {
        if (!m_json.is_object()) {
            fail(QStringLiteral("это не объект"));
        }
    }

    QString requiredString(const char* key) const
    {
        const Json* v = find(key);
        if (!v || !v->is_string()) {
            failKey(key, QStringLiteral("должно быть текстом"));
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
            failKey(key, QStringLiteral("должно быть текстом или null"));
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
            failKey(key, QStringLiteral("должно быть целым числом или null"));
        }
        // The store keeps integers exactly only up to 2^53.
        constexpr qint64 kLargest = qint64(1) << 53;
        if (v->is_number_unsigned() ? v->get<std::uint64_t>() > std::uint64_t(kLargest)
                                    : (v->get<qint64>() > kLargest || v->get<qint64>() < -kLargest)) {
            failKey(key, QStringLiteral("слишком велико"));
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
            failKey(key, QStringLiteral("вне допустимых пределов"));
        }
        return static_cast<int>(*v);
    }
    qint64 indexOr(const char* key, qint64 fallback, qint64 last) const
    {
        const qint64 v = intOr(key, fallback);
        if (v < 0 || v > last) {
            failKey(key, QStringLiteral("должно быть от 0 до %1, а не %2").arg(last).arg(v));
        }
        return v;
    }
    bool boolOr(const char* key, bool fallback) const
    {
        const Json* v = find(key);
        if (!v || v->is_null()) {
            return fallback;
        }
        if (!v->is_boolean()) {
            failKey(key, QStringLiteral("должно быть true или false"));
        }
        return v->get<bool>();
    }
    QDateTime requiredDate(const char* key) const
    {
        const auto v = optionalDate(key);
        if (!v) {
            failKey(key, QStringLiteral("отсутствует"));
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
                failKey(key, QStringLiteral("должно быть списком текстов"));
            }
            out.append(fromUtf8(e.get<std::string>()));
        }
        return out;
    }
    QList<int> intList(const char* key) const
    {
        QList<int> out;
        for (const auto& e : array(key)) {
            if (!e.is_number_integer() || e.get<qint64>() < std::numeric_limits<int>::min()
                || e.get<qint64>() > std::numeric_limits<int>::max()) {
                failKey(key, QStringLiteral("должно быть списком целых чисел"));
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
                failKey(key, QStringLiteral("должно быть списком дат"));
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
            failKey(key, QStringLiteral("должно быть списком"));
        }
        return *v;
    }
    QDateTime parseDate(const QString& text, const char* key) const
    {
        const auto value = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!value.isValid()) {
            failKey(key, QStringLiteral("не является датой ISO-8601: ") + text);
        }
        return value;
    }
    [[noreturn]] void failKey(const char* key, const QString& what) const
    {
        fail(QStringLiteral("поле «%1» %2").arg(QString::fromLatin1(key), what));
    }
    [[noreturn]] void fail(const QString& what) const
    {
        throw std::runtime_error(utf8(what));
    }

    const Json& m_json;
};

// A file the import refuses: the text is a plain sentence for the user.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const QString& text) : std::runtime_error(utf8(text)) { }
};

QString kindOfList(const std::string& list)
{
    if (list == "activities") {
        return QStringLiteral("активность");
    }
    if (list == "knowledgeItems") {
        return QStringLiteral("заметка");
    }
    return QStringLiteral("элемент списка «%1»").arg(fromUtf8(list));
}

// Finds the first key given twice in one object while the document is
// parsed, and names the record it is in.
struct DuplicateKeys {
    std::vector<std::set<std::string>> open;
    std::string list; // the top-level key being read
    int element = 0;  // the record of that list being read, from 1
    QString found;

    void see(int depth, Json::parse_event_t event, const Json& parsed)
    {
        switch (event) {
        case Json::parse_event_t::object_start:
            open.emplace_back();
            if (depth == 2) {
                ++element;
            }
            break;
        case Json::parse_event_t::object_end:
            if (!open.empty()) {
                open.pop_back();
            }
            break;
        case Json::parse_event_t::key: {
            const auto& key = parsed.get_ref<const std::string&>();
            if (depth == 1) {
                list = key;
                element = 0;
            }
            if (!open.empty() && !open.back().insert(key).second && found.isEmpty()) {
                const QString where = depth == 1 ? QStringLiteral("в файле")
                                                 : kindOfList(list) + QStringLiteral(" №") + QString::number(element);
                found = where + QStringLiteral(": поле «%1» указано дважды").arg(fromUtf8(key));
            }
            break;
        }
        default:
            break;
        }
    }
};

const Json& listOrEmpty(const Json& document, const char* key)
{
    static const Json kEmpty = Json::array();
    const auto it = document.find(key);
    if (it == document.end()) {
        return kEmpty;
    }
    if (!it->is_array()) {
        throw ImportError(QStringLiteral("поле «%1» должно быть списком").arg(QString::fromLatin1(key)));
    }
    return *it;
}

// Reads every element of one list, each checked as the store will take it:
// a non-empty id of at most 255 bytes, given once. Errors name the element.
template <typename Model, typename Read>
std::vector<std::shared_ptr<Model>> readElements(const Json& list, const QString& kind, Read read)
{
    std::vector<std::shared_ptr<Model>> out;
    std::map<QString, std::size_t> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& element = list[i];
        QString name = kind + QStringLiteral(" №") + QString::number(i + 1);
        if (const auto id = element.is_object() ? element.find("id") : element.end();
            id != element.end() && id->is_string()) {
            name += QStringLiteral(" (id «%1»)").arg(fromUtf8(id->get<std::string>()).left(40));
        }
        std::shared_ptr<Model> model;
        try {
            model = read(element);
        } catch (const std::exception& e) {
            throw ImportError(name + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
        if (model->id.isEmpty()) {
            throw ImportError(name + QStringLiteral(": пустой id"));
        }
        if (model->id.toUtf8().size() > 255) {
            throw ImportError(name + QStringLiteral(": id длиннее 255 байт"));
        }
        const auto [at, added] = seen.emplace(model->id, i + 1);
        if (!added) {
            throw ImportError(name + QStringLiteral(": такой id уже есть у записи №%1").arg(at->second));
        }
        out.push_back(std::move(model));
    }
    return out;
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

// Copies of the live records, in key order.
template <typename Model>
std::vector<std::shared_ptr<const Model>> liveCopies(const lodex::Box<Model>& box)
{
    std::vector<std::shared_ptr<const Model>> out;
    for (const auto& record : liveRecords(box)) {
        out.push_back(std::make_shared<const Model>(*record));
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

// What a chosen file holds, read and checked off the UI thread: its records,
// or the result that refuses it with the detail for the log. Throws an
// ImportError for a file the user is told about in a sentence of its own.
struct DecodedBackup {
    std::optional<BackupResult> refusal;
    QString logDetail;
    std::vector<std::shared_ptr<ActivityModel>> activities;
    std::vector<std::shared_ptr<KnowledgeItemModel>> items;
};

DecodedBackup decodeBackup(const QByteArray& content)
{
    if (!jsonNestingWithin(content.constBegin(), content.constEnd())) {
        throw ImportError(QStringLiteral("файл не похож на резервную копию: в нём слишком глубокая вложенность"));
    }
    Json document;
    QString duplicateKey;
    try {
        // The parser rejects bytes that are not UTF-8; the library keeps
        // one of two equal keys silently, so they are looked for here.
        DuplicateKeys keys;
        document = Json::parse(content.constBegin(), content.constEnd(),
                               [&keys](int depth, Json::parse_event_t event, Json& parsed) {
                                   keys.see(depth, event, parsed);
                                   return true;
                               });
        duplicateKey = keys.found;
    } catch (const Json::exception& e) {
        return DecodedBackup{
            BackupResult{false, QStringLiteral("Ошибка импорта: файл повреждён или не является резервной копией"),
                         std::nullopt},
            QString::fromUtf8(e.what()), {}, {}};
    }
    if (!duplicateKey.isEmpty()) {
        throw ImportError(duplicateKey);
    }
    if (!document.is_object()) {
        throw ImportError(QStringLiteral("файл не является резервной копией"));
    }
    const auto versionIt = document.find("version");
    if (versionIt == document.end() || versionIt->is_null()) {
        return DecodedBackup{
            BackupResult{false, QStringLiteral("Неподдерживаемая версия резервной копии: версия не указана"),
                         std::nullopt},
            QStringLiteral("the document has no \"version\" key"), {}, {}};
    }
    if (!versionIt->is_number_integer()) {
        throw ImportError(QStringLiteral("версия резервной копии должна быть целым числом"));
    }
    const qint64 version = versionIt->get<qint64>();
    if (version != BackupService::kVersion) {
        return DecodedBackup{
            BackupResult{false, QStringLiteral("Неподдерживаемая версия резервной копии: ") + QString::number(version),
                         std::nullopt},
            QStringLiteral("version %1, this program reads version %2").arg(version).arg(BackupService::kVersion),
            {}, {}};
    }
    // Any JSON object may say "version": 1; only one that holds a list
    // of ours is a backup. Another file would otherwise replace
    // everything stored with nothing.
    const auto holdsList = [&document](const char* key) {
        const auto it = document.find(key);
        return it != document.end() && !it->is_null();
    };
    if (!holdsList("activities") && !holdsList("knowledgeItems")) {
        throw ImportError(QStringLiteral("файл не является резервной копией: в нём нет ни активностей, ни заметок"));
    }
    // Everything is decoded and checked before a box is touched.
    DecodedBackup decoded;
    decoded.activities = readElements<ActivityModel>(listOrEmpty(document, "activities"),
                                                     QStringLiteral("активность"), &BackupService::activityFromJson);
    decoded.items = readElements<KnowledgeItemModel>(listOrEmpty(document, "knowledgeItems"),
                                                     QStringLiteral("заметка"), &BackupService::knowledgeItemFromJson);
    return decoded;
}

// Marks a run on the activity for as long as it lives.
class RunMark {
public:
    explicit RunMark(BackupActivity& activity) : m_activity(activity) { m_activity.begin(); }
    ~RunMark() { m_activity.end(); }
    RunMark(const RunMark&) = delete;
    RunMark& operator=(const RunMark&) = delete;

private:
    BackupActivity& m_activity;
};

} // namespace

void BackupActivity::begin()
{
    if (++m_running == 1) {
        emit runningChanged();
    }
}

void BackupActivity::end()
{
    if (--m_running == 0) {
        emit runningChanged();
    }
}

BackupService::BackupService(lodex::LodexImpl& store, NotificationService& notifications,
                             BackupFileDialogs& dialogs, const Clock& clock, SignedInCheck signedIn,
                             FileWriter writer)
    : m_store(store), m_notifications(notifications), m_dialogs(dialogs), m_clock(clock),
      m_signedIn(std::move(signedIn)), m_write(writer ? std::move(writer) : FileWriter(&writeFileAside)),
      m_pool(std::make_unique<QThreadPool>()), m_activity(std::make_unique<BackupActivity>())
{
    m_pool->setMaxThreadCount(1);
}

BackupService::BackupService(BackupService&&) noexcept = default;

// The pool waits for an export still being written, so the file is whole.
BackupService::~BackupService() = default;

void BackupService::writeFileAside(const QString& path, const std::string& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw std::runtime_error(utf8(file.errorString()));
    }
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())
        || !file.commit()) {
        throw std::runtime_error(utf8(file.errorString()));
    }
}

QString BackupService::fileNameFor(const QDateTime& localNow) const
{
    return QStringLiteral("orvane_backup_") + localNow.toString(QStringLiteral("yyyy-MM-dd_HH-mm"))
        + QStringLiteral(".json");
}

BackupService::Snapshot BackupService::takeSnapshot() const
{
    return Snapshot{liveCopies(m_store.box<ActivityModel>(BoxNames::kActivities)),
                    liveCopies(m_store.box<KnowledgeItemModel>(BoxNames::kKnowledge)), m_clock.now()};
}

BackupService::Json BackupService::documentOf(const Snapshot& snapshot)
{
    Json activities = Json::array();
    for (const auto& m : snapshot.activities) {
        activities.push_back(activityToJson(*m));
    }
    Json items = Json::array();
    for (const auto& m : snapshot.items) {
        items.push_back(knowledgeItemToJson(*m));
    }
    Json document = Json::object();
    document["version"] = kVersion;
    document["exportedAt"] = utf8(snapshot.exportedAt.toUTC().toString(Qt::ISODateWithMs));
    document["activities"] = std::move(activities);
    document["knowledgeItems"] = std::move(items);
    return document;
}

BackupService::Json BackupService::buildBackupJson() const
{
    return documentOf(takeSnapshot());
}

QCoro::Task<BackupResult> BackupService::exportBackup()
{
    const RunMark running(*m_activity);
    try {
        // Taken before the dialog, as the document was built before it: the
        // file holds the records as they were when the export began.
        auto snapshot = std::make_shared<const Snapshot>(takeSnapshot());
        const QString suggested = fileNameFor(m_clock.now());
        auto choosing = m_dialogs.saveFile(QStringLiteral("Сохранить резервную копию"), suggested,
                                           QStringList{kExtension});
        const std::optional<QString> path = co_await choosing;
        if (!path || path->isEmpty()) {
            co_return BackupResult{false, QStringLiteral("Экспорт отменён"), std::nullopt};
        }
        auto writing = runOffThread(*m_pool, [snapshot = std::move(snapshot), path = *path, write = m_write] {
            write(path, documentOf(*snapshot).dump(2));
            return true;
        });
        co_await writing;
        co_return BackupResult{true, std::nullopt, *path};
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Export failed"), e);
        co_return BackupResult{false, QStringLiteral("Ошибка экспорта: ") + QString::fromUtf8(e.what()),
                               std::nullopt};
    }
}

QCoro::Task<BackupResult> BackupService::importBackup()
{
    const RunMark running(*m_activity);
    try {
        auto choosing = m_dialogs.openFile(QStringLiteral("Выбрать резервную копию"), QStringList{kExtension});
        std::optional<QByteArray> content;
        std::exception_ptr unreadable;
        try {
            content = co_await choosing;
        } catch (...) {
            unreadable = std::current_exception();
        }
        if (unreadable) {
            try {
                std::rethrow_exception(unreadable);
            } catch (const std::exception& e) {
                m_log.error(QStringLiteral("Import failed"), e);
            }
            co_return BackupResult{false, QStringLiteral("Ошибка импорта: не удалось прочитать выбранный файл"),
                                   std::nullopt};
        }
        if (!content) {
            co_return BackupResult{false, QStringLiteral("Импорт отменён"), std::nullopt};
        }
        auto decoding = runOffThread(*m_pool, [bytes = std::move(*content)] { return decodeBackup(bytes); });
        DecodedBackup decoded = co_await decoding;
        if (decoded.refusal) {
            m_log.error(QStringLiteral("Import failed"), decoded.logDetail);
            co_return *decoded.refusal;
        }
        auto restoring = restore(std::move(decoded.activities), std::move(decoded.items));
        co_await restoring;
        co_return BackupResult{true, QStringLiteral("Данные восстановлены"), std::nullopt};
    } catch (const ImportError& e) {
        m_log.error(QStringLiteral("Import failed"), e);
        co_return BackupResult{false, QStringLiteral("Ошибка импорта: ") + QString::fromUtf8(e.what()),
                               std::nullopt};
    } catch (const std::exception& e) {
        // The store's own refusals and disk errors: the detail is for the log.
        m_log.error(QStringLiteral("Import failed"), e);
        co_return BackupResult{
            false,
            withDiskFullCause(QStringLiteral("Ошибка импорта: данные не удалось сохранить, прежние данные не изменены"),
                              isDiskFull(e)),
            std::nullopt};
    }
}

QCoro::Task<> BackupService::clearAllData()
{
    const auto refuseWhileRunning = [this] {
        if (isRunning()) {
            throw std::runtime_error("идёт экспорт или импорт данных");
        }
    };
    refuseWhileRunning();
    bool signedIn = false;
    if (m_signedIn) {
        auto asking = m_signedIn();
        signedIn = co_await asking;
        refuseWhileRunning();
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

QCoro::Task<> BackupService::restore(std::vector<std::shared_ptr<ActivityModel>> activities,
                                     std::vector<std::shared_ptr<KnowledgeItemModel>> items)
{
    // Both boxes take their new contents in one step of the store: a full
    // disk or a crash leaves the stored data as it was.

    auto activityBox = m_store.box<ActivityModel>(BoxNames::kActivities);
    auto knowledgeBox = m_store.box<KnowledgeItemModel>(BoxNames::kKnowledge);
    const QStringList removed = activityIds(activityBox);
    lodex::LodexImpl::BoxContents newActivities{BoxNames::kActivities, {}};
    for (const auto& m : activities) {
        newActivities.entries.emplace_back(m->id, lodex::Box<ActivityModel>::toValue(m));
    }
    lodex::LodexImpl::BoxContents newItems{BoxNames::kKnowledge, {}};
    for (const auto& m : items) {
        newItems.entries.emplace_back(m->id, lodex::Box<KnowledgeItemModel>::toValue(m));
    }
    std::vector<lodex::LodexImpl::BoxContents> contents;
    contents.push_back(std::move(newActivities));
    contents.push_back(std::move(newItems));
    auto replacing = m_store.replaceContents(std::move(contents));
    co_await replacing;

    auto cancelling = cancelReminders(removed);
    co_await cancelling;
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
    const ElementReader r(json);
    auto m = std::make_shared<ActivityModel>();
    m->id = r.requiredString("id");
    m->title = r.requiredString("title");
    m->description = r.stringOr("description", QString());
    m->type = r.indexOr("type", 0, 2);
    m->status = r.indexOr("status", 0, 3);
    m->priority = r.indexOr("priority", 0, 3);
    m->periodicity = r.indexOr("periodicity", 0, 7);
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
    const ElementReader r(json);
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
