/*
 * Writes the stored activities and knowledge items to a JSON backup file, replaces both boxes from
 * such a file, and clears them. An export copies the live records first, asks for a path, then
 * builds and writes the text on a one-thread pool. An import reads the chosen device on that pool:
 * the parser's events build the document, and the elements of the two record lists are turned into
 * models and dropped as they end. The boxes are touched only after the whole file has been read
 * and checked. Reminders follow the boxes: old ones are cancelled once the records have changed,
 * and an import then schedules new ones. Exports and imports are counted on a shared activity
 * object, and clearing refuses to start while one runs.
 */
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

#include <QIODevice>
#include <QSaveFile>
#include <QThreadPool>

#include <istream>
#include <optional>
#include <stdexcept>
#include <streambuf>
#include <unordered_map>
#include <vector>

namespace orvane {
namespace {

using Json = BackupService::Json;

// Handed to both dialogs without a dot; fileNameFor puts the dotted ending on the suggested name
// itself.
const QString kExtension = QStringLiteral("json");

// The JSON library keeps its strings in UTF-8, so text crosses through this helper and fromUtf8.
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

// An unset date is written as null, not left out; optionalDate reads null and a missing key alike.
Json dateOrNull(const std::optional<QDateTime>& value)
{
    return value ? Json(utf8(isoText(*value))) : Json(nullptr);
}

// An unset value becomes null. The type test is made at compile time, so a QString goes through
// utf8 and other types are handed to the JSON constructor as they are.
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
    // Throws at once for anything but an object, so the methods below can look up keys without
    // testing again. The element is held by reference and has to outlive the reader.
    explicit ElementReader(const Json& json) : m_json(json)
    {
        if (!m_json.is_object()) {
            fail(QStringLiteral("это не объект"));
        }
    }

    // Null counts as wrong here, the same as a missing key. Empty text passes: an empty id is
    // refused later by ListReader::add, while an empty title is accepted.
    QString requiredString(const char* key) const
    {
        const Json* v = find(key);
        if (!v || !v->is_string()) {
            failKey(key, QStringLiteral("должно быть текстом"));
        }
        return fromUtf8(v->get<std::string>());
    }
    // The fallback stands in for a missing key or null only; a value of another type still throws.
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
    // A number written as 1.0 is a float to the parser and is refused, though its value is whole.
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
        // Unsigned values are compared as unsigned, because 18446744073709551615 would turn into
        // -1 as a qint64 and slip through. 9007199254740992 (2^53) is still taken,
        // 9007199254740993 is not.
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
    // Narrows in two steps: 2147483648 passes optionalInt but is refused here, so the cast below
    // cannot change the value.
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
    // Both ends are allowed: with last = 2 the values 0, 1 and 2 pass and 3 throws. A missing key
    // or null gives the fallback, which goes through the same check.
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
    // A missing key and null give the same error; text that is no date has already thrown in
    // parseDate.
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
    // A missing key or null gives an empty list, but one element of a wrong type refuses the whole
    // record.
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
    // An unreadable date is reported under the list's key with its text, not with its place in the
    // list.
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
    // Null pointer means the key is absent. A key whose value is JSON null gives a real pointer,
    // which is why callers test for both. The pointer leads into the element, so nothing is
    // copied.
    const Json* find(const char* key) const
    {
        const auto it = m_json.find(key);
        return it == m_json.end() ? nullptr : &*it;
    }
    // Returns a reference so that callers can loop without copying; the shared empty list gives
    // the reference something lasting to point at when the key is missing or null.
    const Json& array(const char* key) const
    {
        static const Json kEmpty = Json::array();
        const Json* v = find(key);
        if (!v || v->is_null()) {
            return kEmpty;
        }
        if (!v->is_array()) {
            failKey(key, QStringLiteral("должно быть списком"));
        }
        return *v;
    }
    // Text without an offset becomes a local time, text ending in Z a UTC time. Qt answers
    // unreadable text with an invalid date and no exception, so the check here is what turns it
    // into an error.
    QDateTime parseDate(const QString& text, const char* key) const
    {
        const auto value = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!value.isValid()) {
            failKey(key, QStringLiteral("не является датой ISO-8601: ") + text);
        }
        return value;
    }
    // Not returning is part of the contract: callers use the pointer or value they have just
    // tested right after this call.
    [[noreturn]] void failKey(const char* key, const QString& what) const
    {
        fail(QStringLiteral("поле «%1» %2").arg(QString::fromLatin1(key), what));
    }
    // Throws a plain runtime_error, not an ImportError: this class does not know which record it
    // reads. ListReader::add catches it and puts the kind and number in front, and decodeBackup
    // throws the finished sentence as an ImportError.
    [[noreturn]] void fail(const QString& what) const
    {
        throw std::runtime_error(utf8(what));
    }

    const Json& m_json;
};

// A file the import refuses: the text is a plain sentence for the user.
class ImportError : public std::runtime_error {
public:
    // importBackup shows this text to the user, while other exceptions get a general sentence and
    // go to the log.
    explicit ImportError(const QString& text) : std::runtime_error(utf8(text)) { }
};

// Names the record kind in the message about a key given twice; a top-level key other than the two
// record lists is quoted by its own name.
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

// Null is refused here, unlike in ElementReader::array. decodeBackup calls this just for the check
// and ignores the result, because the elements have left the tree by then.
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

struct QStringHash {
    std::size_t operator()(const QString& text) const noexcept { return qHash(text); }
};

// Takes the elements of one list as they are read, each checked as the
// store will take it: a non-empty id of at most 255 bytes, given once. The
// first error names the element; the elements after it are not read.
template <typename Model>
class ListReader {
public:
    using Read = std::shared_ptr<Model> (*)(const Json&);
    ListReader(QString kind, Read read) : m_kind(std::move(kind)), m_read(read) { }

    // Takes the next element of the list, numbered from 1 for the messages. The element is dropped
    // by the caller afterwards, so the model has to hold copies of what it needs.
    void add(const Json& element)
    {
        const std::size_t number = ++m_count;
        if (failed()) {
            return;
        }
        std::shared_ptr<Model> model;
        // The error is kept, not passed up through the parser, so the rest of the file is still
        // parsed. That lets decodeBackup report broken JSON, a repeated key or a wrong version
        // ahead of a bad record.
        try {
            model = m_read(element);
        } catch (const std::exception& e) {
            fail(element, number, QString::fromUtf8(e.what()));
            return;
        }
        if (model->id.isEmpty()) {
            fail(element, number, QStringLiteral("пустой id"));
            return;
        }
        // A UTF-16 unit takes one to three bytes in UTF-8.
        if (model->id.size() > 255 || (model->id.size() * 3 > 255 && model->id.toUtf8().size() > 255)) {
            // 85 units can take at most 255 bytes and are accepted without converting. 100
            // Cyrillic letters might take 300, are converted, turn out to take 200 and pass; 150
            // of them take 300 and end here. Over 255 units is too long in any script, as a unit
            // takes at least one byte.
            fail(element, number, QStringLiteral("id длиннее 255 байт"));
            return;
        }
        // emplace leaves an existing entry alone, so on a repeat at->second is the number of the
        // earlier record with this id.
        const auto [at, added] = m_seen.emplace(model->id, number);
        if (!added) {
            fail(element, number, QStringLiteral("такой id уже есть у записи №%1").arg(at->second));
            return;
        }
        m_records.push_back(std::move(model));
    }
    // Relies on fail never leaving the text empty, which holds because it always writes the kind
    // and number.
    bool failed() const { return !m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    // Gives the records away and leaves the reader without them, so it is meant to be called once,
    // after failed() has been asked.
    std::vector<std::shared_ptr<Model>> take()
    {
        m_seen = {};
        return std::move(m_records);
    }

private:
    // Builds a sentence such as «заметка №2 (id «n1»): такой id уже есть у записи №1», with the id
    // cut to 40 units. The records gathered so far are freed at once, since a file with an error
    // is not restored.
    void fail(const Json& element, std::size_t number, const QString& what)
    {
        QString name = m_kind + QStringLiteral(" №") + QString::number(number);
        // The id is added only when the element is an object with a text id; otherwise both sides
        // of the comparison are end() and the number alone names the record.
        if (const auto id = element.is_object() ? element.find("id") : element.end();
            id != element.end() && id->is_string()) {
            name += QStringLiteral(" (id «%1»)").arg(fromUtf8(id->get<std::string>()).left(40));
        }
        m_error = name + QStringLiteral(": ") + what;
        m_records = {};
        m_seen = {};
    }

    QString m_kind;
    Read m_read;
    std::size_t m_count = 0;
    std::vector<std::shared_ptr<Model>> m_records;
    // From an id to the number of the record that brought it, for the message about a repeat.
    std::unordered_map<QString, std::size_t, QStringHash> m_seen;
    QString m_error;
};

// Hands the parser the chosen file a megabyte at a time.
class DeviceReader final : public std::streambuf {
public:
    // The buffer is 1048576 bytes and is filled again for each piece. The device is held by
    // reference and must stay open while the parser runs.
    explicit DeviceReader(QIODevice& device) : m_device(device), m_buffer(1 << 20) { }
    // Why the file could not be read to its end, if it could not.
    const QString& error() const { return m_error; }

protected:
    // The stream calls this when it has used up the buffer. It refills the buffer and returns the
    // next character without consuming it, as the streambuf contract asks. The parser sees a
    // failed read as an ordinary end of file, so error() has to be asked to tell the two apart.
    int_type underflow() override
    {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        if (!m_error.isEmpty()) {
            return traits_type::eof();
        }
        const qint64 read = m_device.read(m_buffer.data(), static_cast<qint64>(m_buffer.size()));
        if (read < 0) {
            m_error = m_device.errorString();
            // An empty error means success to the caller, so a device that gives no reason still
            // needs some text here.
            if (m_error.isEmpty()) {
                m_error = QStringLiteral("the file could not be read");
            }
            return traits_type::eof();
        }
        if (read == 0) {
            return traits_type::eof();
        }
        // The readable range covers only what this read delivered: after a short read of 300 bytes
        // it ends at 300, and older bytes behind it are not seen.
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + read);
        return traits_type::to_int_type(*gptr());
    }

private:
    QIODevice& m_device;
    std::vector<char> m_buffer;
    QString m_error;
};

// Builds the document as the library's parser does, except that each
// element of the top-level lists "activities" and "knowledgeItems" is handed
// to its reader as soon as it ends and then dropped: a large backup is never
// held whole, neither as text nor as a tree. Also finds the first key given
// twice in one object (the library would keep one of two equal keys
// silently) and naming the record it is in, and stops at arrays and objects
// nested deeper than kMaxJsonNesting.
class BackupReader {
public:
    // Both readers are kept by reference, because decodeBackup asks them for errors and records
    // after parsing.
    BackupReader(ListReader<ActivityModel>& activities, ListReader<KnowledgeItemModel>& items)
        : m_activities(activities), m_items(items)
    {
    }

    // After a full parse this holds the top-level keys, with the two record lists present but
    // empty. After a stopped parse it is incomplete, so the error getters come first.
    const Json& document() const { return m_root; }
    bool tooDeep() const { return m_tooDeep; }
    const std::optional<QString>& parseError() const { return m_parseError; }
    const QString& duplicateKey() const { return m_duplicateKey; }

    // The parser's events.
    bool null() { return value(Json(nullptr)); }
    // These events return true to go on; a false from any event makes the library stop parsing.
    bool boolean(bool v) { return value(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return value(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return value(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return value(Json(v)); }
    bool string(Json::string_t& v) { return value(Json(std::move(v))); }
    // JSON text has no binary values, but the library's event interface requires this method.
    bool binary(Json::binary_t& v) { return value(Json::binary(static_cast<const Json::binary_t::container_type&>(v))); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    // Opens the slot for the value that follows. Depth 1 is the document's own object, so a key
    // called "activities" inside a record does not change the current list.
    bool key(Json::string_t& key)
    {
        const std::size_t depth = m_open.size();
        if (depth == 1) {
            m_list = key == "activities" ? List::Activities : key == "knowledgeItems" ? List::Items : List::None;
            m_listName = key;
            m_element = 0;
        }
        auto& object = m_open.back().container->get_ref<Json::object_t&>();
        const auto [at, added] = object.emplace(key, Json());
        // A repeated key keeps its first entry in the object and the new value is written over it.
        // That does no harm to the import, because decodeBackup refuses the file on this message.
        // Just the first repeat is remembered.
        if (!added && m_duplicateKey.isEmpty()) {
            const QString where = depth == 1
                ? QStringLiteral("в файле")
                : kindOfList(m_listName) + QStringLiteral(" №") + QString::number(m_element);
            m_duplicateKey = where + QStringLiteral(": поле «%1» указано дважды").arg(fromUtf8(key));
        }
        // The entry may move when the object grows, but the parser delivers this key's value
        // before another key of the same object.
        m_slot = &at->second;
        return true;
    }
    // Reached on broken JSON, and also when the source ends early. A stop at too deep nesting does
    // not come through here, which is why it has its own flag.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e)
    {
        m_parseError = QString::fromUtf8(e.what());
        return false;
    }

private:
    enum class List { None, Activities, Items };
    // The pointer leads into the tree under m_root. It stays valid because a container does not
    // grow while one inside it is open.
    struct Open {
        Json* container;
        bool streamed; // a top-level list whose elements are handed on
    };

    // Puts a value where the parser stands: at the key just read, at the end
    // of the open array, or as the document.
    Json* place(Json&& v)
    {
        // Nothing is open, so this value is the whole document, be it an object or a bare number.
        if (m_open.empty()) {
            m_root = std::move(v);
            return &m_root;
        }
        Json& top = *m_open.back().container;
        if (top.is_array()) {
            auto& array = top.get_ref<Json::array_t&>();
            array.push_back(std::move(v));
            return &array.back();
        }
        *m_slot = std::move(v);
        return m_slot;
    }
    // A plain value may itself be an element of a record list: for "activities": [5] the 5 is
    // handed on, and ElementReader refuses it as not an object.
    bool value(Json&& v)
    {
        place(std::move(v));
        handOn();
        return true;
    }
    // Refuses a container when kMaxJsonNesting of them are already open; returning false ends the
    // parse.
    bool open(Json&& container)
    {
        const std::size_t depth = m_open.size();
        if (depth >= static_cast<std::size_t>(kMaxJsonNesting)) {
            m_tooDeep = true;
            return false;
        }
        // With the document and one of its lists open, an object starting now is the next record.
        // The number is quoted by key() if that record repeats a key.
        if (depth == 2 && container.is_object()) {
            ++m_element;
        }
        // Worked out before place moves the container away, since is_array() would no longer hold
        // afterwards. Depth 1 means the array is the direct value of a top-level key.
        const bool streamed = depth == 1 && container.is_array() && m_root.is_object() && m_list != List::None;
        m_open.push_back(Open{place(std::move(container)), streamed});
        return true;
    }
    bool close()
    {
        // Popping comes first: the closed value is then the last one in its parent, and handOn
        // looks at the parent.
        m_open.pop_back();
        handOn();
        return true;
    }
    // A whole element of a streamed list goes to its reader and out of the tree.
    void handOn()
    {
        // For {"activities":[{"id":"a"}]} the text "a" arrives while the record is on top, which
        // is not streamed, so it stays. When the record closes, the list is on top and the record
        // is handed on. When the list closes, the document is on top and nothing happens.
        if (m_open.empty() || !m_open.back().streamed) {
            return;
        }
        auto& list = m_open.back().container->get_ref<Json::array_t&>();
        if (m_list == List::Activities) {
            m_activities.add(list.back());
        } else if (!m_activities.failed()) {
            // Only the first error is told, and the activities' comes first.
            m_items.add(list.back());
        }
        // Runs after a skipped element too, so a record list never holds more than one element.
        list.pop_back();
    }

    ListReader<ActivityModel>& m_activities;
    ListReader<KnowledgeItemModel>& m_items;
    Json m_root;
    std::vector<Open> m_open;
    // Points at the entry made by the latest key(), and is used only when the innermost open
    // container is an object.
    Json* m_slot = nullptr;
    List m_list = List::None;
    std::string m_listName; // the top-level key being read
    int m_element = 0;      // the object of that key's list being read, from 1
    bool m_tooDeep = false;
    std::optional<QString> m_parseError;
    QString m_duplicateKey;
};

// Leaves out empty values and records marked as deleted, which stay in the box until it is cleared
// or replaced.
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
        // The pool's thread reads these copies while the application may go on changing its
        // records, so the box's own objects are not shared with it.
        out.push_back(std::make_shared<const Model>(*record));
    }
    return out;
}

// Includes records marked as deleted, unlike liveRecords. Callers ask before they clear or replace
// the box, because the ids are gone afterwards.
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
    // When this is set the record lists are empty and must not be restored.
    std::optional<BackupResult> refusal;
    QString logDetail;
    std::vector<std::shared_ptr<ActivityModel>> activities;
    std::vector<std::shared_ptr<KnowledgeItemModel>> items;
};

// Runs on the pool's thread and touches no box. The file is read once to its end or first stop,
// and then the findings are judged in a fixed order, from the file as a whole down to single
// records, so that the broadest cause is the one reported.
DecodedBackup decodeBackup(QIODevice& device)
{
    const auto refused = [](QString message, QString detail) {
        return DecodedBackup{BackupResult{false, std::move(message), std::nullopt}, std::move(detail), {}, {}};
    };
    ListReader<ActivityModel> activities(QStringLiteral("активность"), &BackupService::activityFromJson);
    ListReader<KnowledgeItemModel> items(QStringLiteral("заметка"), &BackupService::knowledgeItemFromJson);
    BackupReader reader(activities, items);
    {
        DeviceReader source(device);
        std::istream in(&source);
        // The parser rejects bytes that are not UTF-8.
        Json::sax_parse(in, &reader);
        // Asked before the parser's own error: a failed read cuts the text short, and the user
        // would otherwise be told the file is damaged.
        if (!source.error().isEmpty()) {
            return refused(QStringLiteral("Ошибка импорта: не удалось прочитать выбранный файл"), source.error());
        }
    }
    // Has to be asked before the document is used, because the parse stopped midway without
    // recording a parse error.
    if (reader.tooDeep()) {
        throw ImportError(QStringLiteral("файл не похож на резервную копию: в нём слишком глубокая вложенность"));
    }
    if (reader.parseError()) {
        return refused(QStringLiteral("Ошибка импорта: файл повреждён или не является резервной копией"),
                       *reader.parseError());
    }
    if (!reader.duplicateKey().isEmpty()) {
        throw ImportError(reader.duplicateKey());
    }
    const Json& document = reader.document();
    if (!document.is_object()) {
        throw ImportError(QStringLiteral("файл не является резервной копией"));
    }
    // The version may stand after the lists in the file, so records have been read by now. Judging
    // it before their errors means a file of another version is refused for its version, not for a
    // field this program does not understand.
    const auto versionIt = document.find("version");
    if (versionIt == document.end() || versionIt->is_null()) {
        return refused(QStringLiteral("Неподдерживаемая версия резервной копии: версия не указана"),
                       QStringLiteral("the document has no \"version\" key"));
    }
    // Text such as "1" and the float 1.0 are both refused here.
    if (!versionIt->is_number_integer()) {
        throw ImportError(QStringLiteral("версия резервной копии должна быть целым числом"));
    }
    const qint64 version = versionIt->get<qint64>();
    if (version != BackupService::kVersion) {
        return refused(
            QStringLiteral("Неподдерживаемая версия резервной копии: ") + QString::number(version),
            QStringLiteral("version %1, this program reads version %2").arg(version).arg(BackupService::kVersion));
    }
    // Any JSON object may say "version": 1; only one that holds a list
    // of ours is a backup. Another file would otherwise replace
    // everything stored with nothing.
    const auto holdsList = [&document](const char* key) {
        // Null does not count as a list, but an empty one does: a file with "activities": [] and
        // the right version is accepted, and restoring it leaves both boxes empty.
        const auto it = document.find(key);
        return it != document.end() && !it->is_null();
    };
    if (!holdsList("activities") && !holdsList("knowledgeItems")) {
        throw ImportError(QStringLiteral("файл не является резервной копией: в нём нет ни активностей, ни заметок"));
    }
    // Everything was decoded and checked while the file was read, before a
    // box is touched.
    listOrEmpty(document, "activities");
    // Activities are judged first, whatever the order in the file; BackupReader also stops reading
    // items once an activity has failed.
    if (activities.failed()) {
        throw ImportError(activities.error());
    }
    listOrEmpty(document, "knowledgeItems");
    if (items.failed()) {
        throw ImportError(items.error());
    }
    DecodedBackup decoded;
    decoded.activities = activities.take();
    decoded.items = items.take();
    return decoded;
}

// Marks a run on the activity for as long as it lives.
class RunMark {
public:
    // Held as a local of the export and import coroutines, it lasts across their awaits and ends
    // the run on every way out, exceptions included. A copy would call end() twice for one
    // begin(), so copying is ruled out.
    explicit RunMark(BackupActivity& activity) : m_activity(activity) { m_activity.begin(); }
    ~RunMark() { m_activity.end(); }
    RunMark(const RunMark&) = delete;
    RunMark& operator=(const RunMark&) = delete;

private:
    BackupActivity& m_activity;
};

} // namespace

// Counts runs and signals only the change from idle. If an import starts during an export, the
// count goes 1, 2, 1, 0 and the signal comes twice: at the first 1 and at 0.
void BackupActivity::begin()
{
    if (++m_running == 1) {
        emit runningChanged();
    }
}

// Each call must match an earlier begin(), or the count would never meet 0 at the right moment.
void BackupActivity::end()
{
    if (--m_running == 0) {
        emit runningChanged();
    }
}

// An empty writer means writeFileAside. An empty signedIn is allowed as well: clearAllData then
// acts as if nobody is signed in.
BackupService::BackupService(lodex::LodexImpl& store, NotificationService& notifications,
                             BackupFileDialogs& dialogs, const Clock& clock, SignedInCheck signedIn,
                             FileWriter writer)
    : m_store(store), m_notifications(notifications), m_dialogs(dialogs), m_clock(clock),
      m_signedIn(std::move(signedIn)), m_write(writer ? std::move(writer) : FileWriter(&writeFileAside)),
      m_pool(std::make_unique<QThreadPool>()), m_activity(std::make_unique<BackupActivity>())
{
    // With a single thread, writing an export and decoding an import wait for each other, even if
    // both were asked for at once.
    m_pool->setMaxThreadCount(1);
}

BackupService::BackupService(BackupService&&) noexcept = default;

// The pool waits for an export still being written, so the file is whole.
BackupService::~BackupService() = default;

// QSaveFile writes to a temporary file and puts it in place on commit, so an older backup at this
// path survives a failed write. Leaving by an exception before the commit discards the temporary
// file.
void BackupService::writeFileAside(const QString& path, const std::string& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw std::runtime_error(utf8(file.errorString()));
    }
    // The commit is tried only when all bytes were accepted; a short write must not replace the
    // old file.
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())
        || !file.commit()) {
        throw std::runtime_error(utf8(file.errorString()));
    }
}

// 5 March 2024, 09:07 gives orvane_backup_2024-03-05_09-07.json. The time uses a dash because
// Windows does not allow a colon in file names. Two exports within one minute are offered the same
// name.
QString BackupService::fileNameFor(const QDateTime& localNow) const
{
    return QStringLiteral("orvane_backup_") + localNow.toString(QStringLiteral("yyyy-MM-dd_HH-mm"))
        + QStringLiteral(".json");
}

// Reads both boxes in one go without an await between them, so the activities and items belong to
// the same moment.
BackupService::Snapshot BackupService::takeSnapshot() const
{
    return Snapshot{liveCopies(m_store.box<ActivityModel>(BoxNames::kActivities)),
                    liveCopies(m_store.box<KnowledgeItemModel>(BoxNames::kKnowledge)), m_clock.now()};
}

// Works from the snapshot alone and uses neither the boxes nor the service, which is what lets the
// export call it on the pool's thread.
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
    // Written in UTC with a trailing Z, unlike the records' local times. The import does not read
    // this key.
    document["exportedAt"] = utf8(snapshot.exportedAt.toUTC().toString(Qt::ISODateWithMs));
    document["activities"] = std::move(activities);
    document["knowledgeItems"] = std::move(items);
    return document;
}

// Builds the document on the calling thread, without a dialog or a file.
BackupService::Json BackupService::buildBackupJson() const
{
    return documentOf(takeSnapshot());
}

QCoro::Task<BackupResult> BackupService::exportBackup()
{
    // Marked before the dialog opens, so the time the user spends choosing a path counts as
    // running and clearAllData refuses meanwhile.
    const RunMark running(*m_activity);
    try {
        // Taken before the dialog, as the document was built before it: the
        // file holds the records as they were when the export began.
        auto snapshot = std::make_shared<const Snapshot>(takeSnapshot());
        const QString suggested = fileNameFor(m_clock.now());
        auto choosing = m_dialogs.saveFile(QStringLiteral("Сохранить резервную копию"), suggested,
                                           QStringList{kExtension});
        const std::optional<QString> path = co_await choosing;
        // An empty path is treated as a cancel, the same as none.
        if (!path || path->isEmpty()) {
            co_return BackupResult{false, QStringLiteral("Экспорт отменён"), std::nullopt};
        }
        auto writing = runOffThread(*m_pool, [snapshot = std::move(snapshot), path = *path, write = m_write] {
            // The lambda has its own path, writer and share of the snapshot, so it does not reach
            // back into the service. Turning the records into indented text happens here too, off
            // the UI thread.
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

// Ends in one of three ways: cancelled, refused with a sentence for the user, or restored. Up to
// the call of restore nothing stored has changed.
QCoro::Task<BackupResult> BackupService::importBackup()
{
    const RunMark running(*m_activity);
    try {
        auto choosing = m_dialogs.openFileForReading(QStringLiteral("Выбрать резервную копию"), QStringList{kExtension});
        std::unique_ptr<QIODevice> content;
        // A picker that fails gets its own answer about reading the file; left to the last handler
        // below, the error would be told as a failure to save.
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
        // No device means the user cancelled, which is not logged as an error.
        if (!content) {
            co_return BackupResult{false, QStringLiteral("Импорт отменён"), std::nullopt};
        }
        // The file is read a piece at a time on the service's thread.
        auto decoding = runOffThread(*m_pool, [device = std::shared_ptr<QIODevice>(std::move(content))] {
            // The lambda owns the device, so it lives as long as the decoding needs it. A shared
            // pointer is used because a lambda holding a unique_ptr cannot be copied.
            return decodeBackup(*device);
        });
        DecodedBackup decoded = co_await decoding;
        // A refusal carries two texts: a sentence for the user and a technical detail that goes
        // only to the log.
        if (decoded.refusal) {
            m_log.error(QStringLiteral("Import failed"), decoded.logDetail);
            co_return *decoded.refusal;
        }
        auto restoring = restore(std::move(decoded.activities), std::move(decoded.items));
        co_await restoring;
        co_return BackupResult{true, QStringLiteral("Данные восстановлены"), std::nullopt};
    } catch (const ImportError& e) {
        // This handler must stand before the general one, since ImportError is itself a
        // std::exception and its sentence would be lost there.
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

// Throws while an export or import runs. Signed in, the records stay in the boxes marked as
// deleted; otherwise both boxes are emptied.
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
        // Asked again because an export or import may have begun while the answer was awaited.
        refuseWhileRunning();
    }
    if (signedIn) {
        auto marking = markAllDeleted();
        co_await marking;
        co_return;
    }
    auto activities = m_store.box<ActivityModel>(BoxNames::kActivities);
    auto knowledge = m_store.box<KnowledgeItemModel>(BoxNames::kKnowledge);
    // Taken before the clearing, as the box can no longer name its records afterwards.
    const QStringList removed = activityIds(activities);
    auto clearingActivities = activities.clear();
    co_await clearingActivities;
    // Comes after the clearing, so if that throws, the activities that remain keep their
    // reminders.
    auto cancelling = cancelReminders(removed);
    co_await cancelling;
    auto clearingKnowledge = knowledge.clear();
    co_await clearingKnowledge;
}

QCoro::Task<> BackupService::markAllDeleted()
{
    // One time for the whole run, so the activities and items marked here share the same
    // updatedAt.
    const QDateTime now = m_clock.now();
    auto activities = m_store.box<ActivityModel>(BoxNames::kActivities);
    std::vector<std::pair<lodex::Key, std::shared_ptr<ActivityModel>>> deletedActivities;
    QStringList removed;
    // Records already marked are passed over and keep the time of their own deletion.
    for (const auto& record : liveRecords(activities)) {
        // A changed copy is made and the box's own object left alone, so the box shows the
        // deletion only once putAll has stored it.
        deletedActivities.emplace_back(record->id, record->copyWith({.updatedAt = now, .isDeleted = true}));
        removed.append(record->id);
    }
    // With no live records there is nothing to write, and the store is not called.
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

// Expects lists checked by ListReader: the ids serve as keys, so they have to be non-empty, short
// enough and unique within their list. An empty list empties its box.
QCoro::Task<> BackupService::restore(std::vector<std::shared_ptr<ActivityModel>> activities,
                                     std::vector<std::shared_ptr<KnowledgeItemModel>> items)
{
    // Both boxes take their new contents in one step of the store: a full
    // disk or a crash leaves the stored data as it was.

    auto activityBox = m_store.box<ActivityModel>(BoxNames::kActivities);
    auto knowledgeBox = m_store.box<KnowledgeItemModel>(BoxNames::kKnowledge);
    // The ids of the records about to be replaced, needed below when the box already holds the new
    // ones.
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

    // The order matters twice. After the replacement, so that a failed one leaves the old
    // reminders with the old data; and before the scheduling, since an id found in both the old
    // and the new records would otherwise lose its new reminder.
    auto cancelling = cancelReminders(removed);
    co_await cancelling;
    for (const auto& m : activities) {
        const Activity entity = m->toEntity();
        // A file may hold records marked as deleted; they are stored as they are but get no
        // reminder.
        if (m->isDeleted || !NotificationService::isRemindable(entity)) {
            continue;
        }
        auto scheduling = m_notifications.scheduleActivityNotification(entity);
        co_await scheduling;
    }
}

// The list is taken by value so that the coroutine has its own copy across the awaits. Reminders
// are cancelled one after another, and an exception leaves the rest uncancelled.
QCoro::Task<> BackupService::cancelReminders(QStringList activityIds)
{
    for (const auto& id : activityIds) {
        auto cancelling = m_notifications.cancelActivityNotification(id);
        co_await cancelling;
    }
}

// Has to stay in step with activityFromJson: a field written here but not read there is lost on a
// restore. Unset values are written as null, so an exported record has the same keys whatever it
// holds.
BackupService::Json BackupService::activityToJson(const ActivityModel& m)
{
    Json j = Json::object();
    j["id"] = utf8(m.id);
    j["title"] = utf8(m.title);
    j["description"] = utf8(m.description);
    // These four are written as numbers; activityFromJson accepts them only within fixed ranges,
    // so a new value here needs a wider range there.
    j["type"] = m.type;
    j["status"] = m.status;
    j["priority"] = m.priority;
    j["periodicity"] = m.periodicity;
    j["dueDate"] = dateOrNull(m.dueDate);
    j["endDate"] = dateOrNull(m.endDate);
    // Times are written as a full date and time, like the dates, and read back by the same method.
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
    // False throughout an export, because takeSnapshot leaves out deleted records; the key matters
    // for callers that convert a record directly.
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

// Only id, title and createdAt must be present. The other fields fall back to a default when
// missing or null, but a wrong type or range throws at the first bad field. Unknown keys are
// ignored.
std::shared_ptr<ActivityModel> BackupService::activityFromJson(const Json& json)
{
    const ElementReader r(json);
    auto m = std::make_shared<ActivityModel>();
    m->id = r.requiredString("id");
    m->title = r.requiredString("title");
    m->description = r.stringOr("description", QString());
    // The last argument is the highest number allowed: a type of 2 passes and 3 refuses the
    // record.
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
    // Missing or null means an interval of 1.
    m->repeatInterval = static_cast<int>(r.optionalInt32("repeatInterval").value_or(1));
    m->repeatCount = r.optionalInt32("repeatCount");
    m->monthlyPattern = r.optionalInt("monthlyPattern");
    m->weekOfMonth = r.optionalInt32("weekOfMonth");
    m->pinnedToTimeline = r.boolOr("pinnedToTimeline", false);
    // The three show flags default to true, so a record from a file without them stays visible;
    // pinning defaults to false.
    m->showOnTimeline = r.boolOr("showOnTimeline", true);
    m->showInList = r.boolOr("showInList", true);
    m->showInCategories = r.boolOr("showInCategories", true);
    m->colorValue = r.optionalInt("colorValue");
    m->notificationMinutesBefore = r.optionalInt32("notificationMinutesBefore");
    m->isDeleted = r.boolOr("isDeleted", false);
    // The record's own version, unrelated to the file's "version", which decodeBackup checks.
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

// The counterpart of knowledgeItemFromJson; the two need the same keys, or a restore drops what
// only one of them knows.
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

// Follows the same rules as activityFromJson: id, title and createdAt are required, and the first
// bad field throws. Missing content becomes empty text.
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
    // The three flags are off when missing, so an item without them is neither a favorite nor
    // deleted.
    m->isFavorite = r.boolOr("isFavorite", false);
    m->isFullWidth = r.boolOr("isFullWidth", false);
    m->isDeleted = r.boolOr("isDeleted", false);
    m->version = r.optionalInt("version");
    return m;
}

} // namespace orvane
