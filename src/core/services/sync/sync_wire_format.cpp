/*
 * Translates records between the program's types and the JSON of the synchronisation protocol.
 * Outgoing records are written key by key, with null for values that are not set. Incoming ones go
 * through a Reader, which finds keys and checks their kinds; a mismatch is thrown as a WireError
 * deep inside and caught in the public function, which returns it as an ApiError, so a record is
 * either read whole or refused. Dates and colours have their own text forms, shared by both
 * directions, and the last part wraps the records into the "/sync/all" request and takes its reply
 * apart.
 */
#include "core/services/sync/sync_wire_format.h"

#include "core/utils/bounded_json.h"
#include "core/utils/clock.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace orvane {

namespace {

using Json = nlohmann::ordered_json;

// Thrown inside the readers only; every public reader turns it into an ApiError.
class WireError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Never returns, so code after a failed check may rely on the checked value without a branch of
// its own.
[[noreturn]] void fail(const QString& what)
{
    throw WireError(what.toStdString());
}

ApiError toApiError(const WireError& error)
{
    return ApiError(ApiError::Kind::InvalidReply, QString::fromStdString(error.what()));
}

std::string str(const QString& text)
{
    return text.toStdString();
}

QString qstr(const Json& value)
{
    // The caller must have checked is_string: on another kind get throws the JSON library's own
    // exception, which the catches for WireError do not take.
    return QString::fromStdString(value.get<std::string>());
}

// Any JSON number cut to an integer.
std::optional<qint64> cutNumber(const Json& value)
{
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        // Cut toward zero: 2.9 gives 2 and -2.9 gives -2. Infinity is refused here, since it has
        // no integer to be cut to.
        const double number = std::trunc(value.get<double>());
        if (!std::isfinite(number) || number < double(std::numeric_limits<qint64>::min())
            || number > double(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return static_cast<qint64>(number);
    }
    return std::nullopt;
}

int clampIndex(qint64 index, int count)
{
    // With a count of 4, index 9 becomes 3 and -1 becomes 0, so the later cast to an enumeration
    // stays within its range.
    return static_cast<int>(std::clamp<qint64>(index, 0, count - 1));
}

// Reads the keys of one incoming element, naming the element in errors.
class Reader {
public:
    // Keeps a reference, so the JSON must outlive the reader. The check here is also what lets
    // find take the value as an object without testing it again.
    Reader(const Json& json, const char* kind) : m_json(json), m_kind(kind)
    {
        if (!json.is_object()) {
            fail(QStringLiteral("%1 is not an object").arg(QLatin1String(kind)));
        }
    }

    // The value under the key, or none when the key is absent or null. The
    // keys are mostly asked for in the order they arrive in, so the search
    // starts after the key found last.
    const Json* find(const char* key) const
    {
        // An ordered object is a vector of pairs, which allows access by position.
        const auto& object = m_json.get_ref<const Json::object_t&>();
        const std::size_t count = object.size();
        const std::size_t length = std::strlen(key);
        for (std::size_t i = 0; i < count; ++i) {
            // Wraps round the end: with 5 keys and the search starting at 3, the positions tried
            // are 3, 4, 0, 1, 2. Each key is looked at once whatever the order of the object.
            const std::size_t at = m_next + i < count ? m_next + i : m_next + i - count;
            const auto& [name, value] = *(object.cbegin() + static_cast<std::ptrdiff_t>(at));
            if (name.size() == length && std::memcmp(name.data(), key, length) == 0) {
                // Moves on only after a hit; a key that is absent costs a full round and leaves
                // the starting point where it was. The member is mutable because it only speeds up
                // the search and does not change a result.
                m_next = at + 1 < count ? at + 1 : 0;
                return value.is_null() ? nullptr : &value;
            }
        }
        return nullptr;
    }

    [[noreturn]] void wrong(const char* key, const char* what) const
    {
        // Gives texts such as "activity.title is not a text".
        fail(QStringLiteral("%1.%2 is not %3").arg(QLatin1String(m_kind), QLatin1String(key), QLatin1String(what)));
    }

    QString requiredText(const char* key) const
    {
        const Json* value = find(key);
        // Null counts as missing here too, because find returns no value for it.
        if (!value || !value->is_string()) {
            wrong(key, "a text");
        }
        return qstr(*value);
    }

    std::optional<QString> optionalText(const char* key) const
    {
        const Json* value = find(key);
        if (!value) {
            return std::nullopt;
        }
        if (!value->is_string()) {
            wrong(key, "a text");
        }
        return qstr(*value);
    }

    // The second argument is the answer for a missing or null key. A value of another kind, such
    // as 1 or "true", is an error and does not fall back to it.
    bool flag(const char* key, bool absent) const
    {
        const Json* value = find(key);
        if (!value) {
            return absent;
        }
        if (!value->is_boolean()) {
            wrong(key, "a boolean");
        }
        return value->get<bool>();
    }

    std::optional<qint64> optionalNumber(const char* key) const
    {
        const Json* value = find(key);
        if (!value) {
            return std::nullopt;
        }
        // None from this method means the key was missing or null; a value that is present but no
        // number fails instead, so callers can use value_or for defaults without hiding bad data.
        const std::optional<qint64> number = cutNumber(*value);
        if (!number) {
            wrong(key, "a number");
        }
        return number;
    }

    std::optional<int> optionalInt(const char* key) const
    {
        const std::optional<qint64> number = optionalNumber(key);
        // Checked before the narrowing cast, which would otherwise turn 4294967297 into 1.
        if (number && (*number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())) {
            wrong(key, "a 32-bit number");
        }
        return number ? std::optional<int>(static_cast<int>(*number)) : std::nullopt;
    }

    // Absent or unreadable gives none.
    std::optional<QDateTime> lenientDateTime(const char* key) const
    {
        const Json* value = find(key);
        if (!value || !value->is_string()) {
            return std::nullopt;
        }
        return SyncWireFormat::parseDateTime(qstr(*value));
    }

    QDateTime requiredDateTime(const char* key) const
    {
        const std::optional<QDateTime> value = SyncWireFormat::parseDateTime(requiredText(key));
        if (!value) {
            wrong(key, "an ISO-8601 date-time");
        }
        return *value;
    }

    std::optional<QDateTime> optionalDateTime(const char* key) const
    {
        const std::optional<QString> text = optionalText(key);
        if (!text) {
            return std::nullopt;
        }
        const std::optional<QDateTime> value = SyncWireFormat::parseDateTime(*text);
        if (!value) {
            wrong(key, "an ISO-8601 date-time");
        }
        return value;
    }

    // An integer is the index itself (clamped as the stored record is);
    // a text is looked up; anything else gives the fallback.
    int code(const char* key, int count, std::initializer_list<std::pair<const char*, int>> codes, int fallback) const
    {
        const Json* value = find(key);
        if (!value) {
            return fallback;
        }
        // For a count of 4, the number 2 gives 2 and the number 7 gives 3. A number with a
        // fraction part, even 2.0, is no integer for this test and ends at the fallback.
        if (value->is_number_integer()) {
            return clampIndex(value->get<qint64>(), count);
        }
        if (value->is_string()) {
            const std::string text = value->get<std::string>();
            // The comparison is exact, including case, and an unknown name is no error: a code
            // added by a newer server is read as the fallback.
            for (const auto& [name, index] : codes) {
                if (text == name) {
                    return index;
                }
            }
        }
        return fallback;
    }

    const Json* raw(const char* key) const { return find(key); }
    const char* kind() const { return m_kind; }

private:
    const Json& m_json;
    const char* m_kind;
    mutable std::size_t m_next = 0;
};

// A text that holds a JSON list, or none.
std::optional<Json> decodedList(const Json& value)
{
    // Needs a text: get_ref throws the library's own exception on any other kind, so both list
    // readers and textList test is_string first.
    const Json decoded = parseBoundedJson<Json>(value.get_ref<const std::string&>());
    if (decoded.is_discarded() || !decoded.is_array()) {
        return std::nullopt;
    }
    return decoded;
}

QString elementText(const Json& element)
{
    // An element that is no text is kept as its JSON, so the number 5 becomes "5" and null becomes
    // "null".
    return element.is_string() ? qstr(element) : QString::fromStdString(element.dump());
}

QList<int> readIntegers(const Json& elements, bool fromObjectValues)
{
    QList<int> list;
    auto add = [&list](const Json& element) {
        // Elements are cut like single numbers, so 3.0 is taken as 3. One element that is no
        // number, or is outside 32 bits, fails the whole list and with it the record.
        const std::optional<qint64> number = cutNumber(element);
        if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
            fail(QStringLiteral("an integer list holds %1").arg(QString::fromStdString(element.dump())));
        }
        list.append(static_cast<int>(*number));
    };
    // An object stands for a list by its values, in their order in the text: {"a":1,"b":3} gives 1
    // and 3, and the keys are ignored.
    if (fromObjectValues) {
        for (const auto& [key, element] : elements.items()) {
            add(element);
        }
    } else {
        for (const Json& element : elements) {
            add(element);
        }
    }
    return list;
}

QList<QDateTime> readDates(const Json& elements)
{
    QList<QDateTime> list;
    for (const Json& element : elements) {
        const std::optional<QDateTime> date =
            element.is_string() ? SyncWireFormat::parseDateTime(qstr(element)) : std::nullopt;
        // One unreadable date fails the whole list instead of being left out, so no completed day
        // disappears unnoticed.
        if (!date) {
            fail(QStringLiteral("a date list holds %1").arg(QString::fromStdString(element.dump())));
        }
        list.append(*date);
    }
    return list;
}

QList<int> integerListOf(const Json* value)
{
    if (!value) {
        return {};
    }
    if (value->is_array()) {
        return readIntegers(*value, false);
    }
    if (value->is_object()) {
        return readIntegers(*value, true);
    }
    // The list may arrive packed in a text, such as "[1,3]". A text that decodes to something
    // other than a list gives an empty one, but a bad element inside a decoded list still fails.
    if (value->is_string()) {
        const std::optional<Json> decoded = decodedList(*value);
        return decoded ? readIntegers(*decoded, false) : QList<int>();
    }
    return {};
}

QList<QDateTime> dateListOf(const Json* value)
{
    if (!value) {
        return {};
    }
    if (value->is_array()) {
        return readDates(*value);
    }
    // Takes the same forms as the integer list except an object, which gives an empty list here.
    if (value->is_string()) {
        const std::optional<Json> decoded = decodedList(*value);
        return decoded ? readDates(*decoded) : QList<QDateTime>();
    }
    return {};
}

// An object with room for its keys: the map under an ordered object
// copies, not moves, its elements each time it grows.
Json objectFor(std::size_t keys)
{
    Json json = Json::object();
    json.get_ref<Json::object_t&>().reserve(keys);
    return json;
}

Json textsToJson(const QStringList& texts)
{
    Json list = Json::array();
    for (const QString& text : texts) {
        list.push_back(str(text));
    }
    return list;
}

Json optionalText(const std::optional<QString>& text)
{
    // An unset value is written as null and not left out, so the key is present in each record
    // sent.
    return text ? Json(str(*text)) : Json(nullptr);
}

template <typename T>
Json optionalNumber(const std::optional<T>& number)
{
    return number ? Json(*number) : Json(nullptr);
}

const char* typeCode(ActivityType type)
{
    switch (type) {
    case ActivityType::habit: return "habit";
    case ActivityType::event: return "event";
    // The task case leaves the switch and shares the return below, which also covers a value
    // outside the enumeration. The two functions that follow are built the same way.
    case ActivityType::task: break;
    }
    return "task";
}

const char* statusCode(ActivityStatus status)
{
    switch (status) {
    case ActivityStatus::inProgress: return "inProgress";
    case ActivityStatus::completed: return "completed";
    case ActivityStatus::cancelled: return "cancelled";
    case ActivityStatus::notStarted: break;
    }
    // The wire name differs from the enumerator: notStarted goes out as "pending". The reader
    // takes "pending", "notStarted" and "not_started" alike.
    return "pending";
}

const char* priorityCode(ActivityPriority priority)
{
    switch (priority) {
    case ActivityPriority::low: return "low";
    case ActivityPriority::high: return "high";
    case ActivityPriority::critical: return "critical";
    case ActivityPriority::medium: break;
    }
    return "medium";
}

// The six periodicity codes name stored indices 0 to 5, not the
// periodicities themselves. Indices 6 and 7 have no code: they travel as the
// index, which the incoming side takes as the index itself.
Json periodicityCode(ActivityPeriodicity periodicity)
{
    static const char* const codes[] = {"none", "daily", "weekly", "monthly", "yearly", "custom"};
    const int index = enumIndex(periodicity);
    if (index >= 0 && index < 6) {
        return codes[index];
    }
    return index;
}

} // namespace

// ---- value forms ----

QString SyncWireFormat::formatDateTime(const QDateTime& value)
{
    // The text carries no offset, so its meaning depends on the local zone of whoever reads it;
    // parseDateTime reads such a text as local time, too.
    const QDateTime local = value.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    const int year = date.year();
    // The fixed layout has room for exactly four year digits, so other years, and invalid times,
    // go through the format string.
    if (!local.isValid() || year < 1000 || year > 9999) {
        return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    }
    // Every record sends its times: written digit by digit instead of
    // through the format string, which is read anew on each call.
    char16_t text[23];
    auto put = [&text](int at, int number, int digits) {
        // Fills the field from its last digit backwards, which gives the leading zeros: 7 in two
        // digits becomes "07". The number must fit the field, as higher digits are dropped.
        for (int i = digits - 1; i >= 0; --i) {
            text[at + i] = static_cast<char16_t>(u'0' + number % 10);
            number /= 10;
        }
    };
    put(0, year, 4);
    text[4] = u'-';
    put(5, date.month(), 2);
    text[7] = u'-';
    put(8, date.day(), 2);
    text[10] = u'T';
    put(11, time.hour(), 2);
    text[13] = u':';
    put(14, time.minute(), 2);
    text[16] = u':';
    put(17, time.second(), 2);
    text[19] = u'.';
    put(20, time.msec(), 3);
    // The buffer has no terminating zero, so its length is passed along; the string copies the
    // characters out of it.
    return QString(reinterpret_cast<const QChar*>(text), 23);
}

SyncWireFormat::Json SyncWireFormat::dateTimeOrNull(const std::optional<QDateTime>& value)
{
    // An invalid time is sent as null, the same as one that is not set.
    return value && value->isValid() ? Json(str(formatDateTime(*value))) : Json(nullptr);
}

namespace {

// "yyyy-MM-ddTHH:mm:ss.zzz" in local time, the form this program and the
// server write, read without the general pattern (two or more times in
// every record of a reply). None for a text of another form, which the
// pattern then reads.
std::optional<std::optional<QDateTime>> parseCommonDateTime(const QString& text)
{
    // The two levels of optional answer different questions. An empty outer one says the text has
    // another form and the pattern should try it; a full outer one with nothing inside says the
    // form is right but the time does not exist, and the search ends there. The length is 23: ten
    // characters of date, the T, and twelve of time.
    if (text.size() != 23) {
        return std::nullopt;
    }
    const QChar* c = text.constData();
    auto digits = [c](int at, int count, int* value) {
        int number = 0;
        for (int i = at; i < at + count; ++i) {
            const char16_t ch = c[i].unicode();
            if (ch < u'0' || ch > u'9') {
                return false;
            }
            number = number * 10 + (ch - u'0');
        }
        *value = number;
        return true;
    };
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    // The separators are tested along with the digits, because another form may also have 23
    // characters, such as one with fewer fraction digits and a zone.
    if (c[4] != u'-' || c[7] != u'-' || c[10] != u'T' || c[13] != u':' || c[16] != u':' || c[19] != u'.'
        || !digits(0, 4, &year) || !digits(5, 2, &month) || !digits(8, 2, &day) || !digits(11, 2, &hour)
        || !digits(14, 2, &minute) || !digits(17, 2, &second) || !digits(20, 3, &msec)) {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid()) {
        // Reached by "2025-02-30T10:00:00.000", for example: the pattern would refuse it for the
        // same reason.
        return std::optional<QDateTime>();
    }
    const QDateTime local(date, time, Qt::LocalTime);
    return local.isValid() ? std::optional<QDateTime>(local) : std::optional<QDateTime>();
}

} // namespace

std::optional<QDateTime> SyncWireFormat::parseDateTime(const QString& text)
{
    if (const auto common = parseCommonDateTime(text)) {
        return *common;
    }
    // Takes the separators as optional, so "20250305", "2025-03-05 09:07" and
    // "2025-03-05T09:07:00,5+0300" all match. Minutes, seconds and the zone may be left out, but a
    // zone needs at least an hour before it.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[Tt ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?\s*([Zz]|[+-]\d\d(?::?\d\d)?)?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // A group that took no part in the match is empty, and toInt gives 0 for it, so a date alone
    // means midnight.
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // Brings the fraction to milliseconds: "5" becomes "500", "123456" is cut to "123" without
    // rounding, and a missing one becomes "000".
    QString fraction = match.captured(7).left(3);
    while (fraction.size() < 3) {
        fraction.append(u'0');
    }
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(), fraction.toInt());
    // The pattern checks only the number of digits; month 13, hour 24 or second 60 are refused
    // here.
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    const QString zone = match.captured(8);
    // Without a zone the time is local, which matches what formatDateTime writes.
    if (zone.isEmpty()) {
        const QDateTime local(date, time, Qt::LocalTime);
        return local.isValid() ? std::optional<QDateTime>(local) : std::nullopt;
    }
    if (zone.compare(QLatin1String("Z"), Qt::CaseInsensitive) == 0) {
        return QDateTime(date, time, Qt::UTC);
    }
    const int sign = zone.startsWith(u'-') ? -1 : 1;
    // For "+05:30" the digits are "0530", giving 5 * 3600 + 30 * 60 = 19800 seconds. For "-03" the
    // minutes are an empty text, read as 0, giving -10800.
    const QString digits = QString(zone.mid(1)).remove(u':');
    const int offset = sign * (digits.left(2).toInt() * 3600 + digits.mid(2, 2).toInt() * 60);
    return QDateTime(date, time, QTimeZone(offset));
}

QString SyncWireFormat::colorToText(qint64 argb)
{
    // Only the lower 24 bits travel, so the alpha part is lost: 0xFF00AB0C becomes "#00AB0C", with
    // zeros filled in on the left up to six digits.
    return u'#' + QStringLiteral("%1").arg(argb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

std::optional<qint64> SyncWireFormat::colorFromText(const QString& text)
{
    QString hex = text;
    const qsizetype hash = hex.indexOf(u'#');
    if (hash >= 0) {
        hex.remove(hash, 1);
    }
    // Lets toLongLong see nothing but digits, as it would otherwise take a sign or surrounding
    // spaces as well.
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]{1,14}$"));
    if (!hexDigits.match(hex).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    // The alpha byte is put in front as text: "2196F3" is read as FF2196F3, fully opaque. With 14
    // digits the result needs 64 bits and overflows the signed number, so ok is false and the text
    // is refused.
    const qint64 value = (QStringLiteral("FF") + hex).toLongLong(&ok, 16);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QStringList SyncWireFormat::textList(const Json& value)
{
    QStringList list;
    if (value.is_array()) {
        for (const Json& element : value) {
            list.append(elementText(element));
        }
    } else if (value.is_object()) {
        for (const auto& [key, element] : value.items()) {
            list.append(QString::fromStdString(key));
        }
    } else if (value.is_string()) {
        if (const std::optional<Json> decoded = decodedList(value)) {
            for (const Json& element : *decoded) {
                list.append(elementText(element));
            }
        }
    }
    // Any other kind, or a text that holds no list, leaves the result empty; this reader has no
    // error of its own to report.
    return list;
}

ApiResult<QList<int>> SyncWireFormat::integerList(const Json& value)
{
    try {
        // A null is passed on as a missing value, so both give an empty list and not an error.
        return integerListOf(value.is_null() ? nullptr : &value);
    } catch (const WireError& error) {
        return toApiError(error);
    }
}

ApiResult<QList<QDateTime>> SyncWireFormat::dateList(const Json& value)
{
    try {
        return dateListOf(value.is_null() ? nullptr : &value);
    } catch (const WireError& error) {
        return toApiError(error);
    }
}

// ---- outgoing ----

SyncWireFormat::Json SyncWireFormat::activityToJson(const WireActivity& wire)
{
    const Activity& a = wire.activity;
    // One place for each key written below. A key added there should raise this number, or the
    // object outgrows its space and copies its elements.
    Json json = objectFor(31);
    json["id"] = str(a.id);
    json["title"] = str(a.title);
    json["description"] = str(a.description);
    json["type"] = typeCode(a.type);
    json["status"] = statusCode(a.status);
    json["priority"] = priorityCode(a.priority);
    json["periodicity"] = periodicityCode(a.periodicity);
    json["due_date"] = dateTimeOrNull(a.dueDate);
    json["end_date"] = dateTimeOrNull(a.endDate);
    json["due_time"] = dateTimeOrNull(a.dueTime);
    json["end_time"] = dateTimeOrNull(a.endTime);
    json["icon_name"] = optionalText(a.iconName);
    json["pinned_to_timeline"] = a.pinnedToTimeline;
    json["show_on_timeline"] = a.showOnTimeline;
    json["show_in_list"] = a.showInList;
    json["show_in_categories"] = a.showInCategories;
    Json completed = Json::array();
    for (const QDateTime& day : a.completedDates) {
        completed.push_back(str(formatDateTime(day)));
    }
    json["completed_dates"] = std::move(completed);
    Json repeatDays = Json::array();
    for (const int day : a.repeatDays) {
        repeatDays.push_back(day);
    }
    json["repeat_days"] = std::move(repeatDays);
    json["repeat_interval"] = a.repeatInterval;
    json["repeat_end_date"] = dateTimeOrNull(a.repeatEndDate);
    // A record without a place in the order is sent as 0, so the receiving side cannot tell it
    // from one placed first.
    json["order_index"] = a.sortOrder.value_or(0);
    json["last_completed_on"] = dateTimeOrNull(a.lastCompletedOn);
    json["tag_ids"] = textsToJson(a.tagIds);
    json["knowledge_item_ids"] = textsToJson(a.knowledgeItemIds);
    json["is_deleted"] = wire.isDeleted;
    json["updated_at"] = dateTimeOrNull(a.updatedAt);
    // Passes through colorToText, so the alpha part of the stored colour is not sent.
    json["color_value"] = a.colorValue ? Json(str(colorToText(*a.colorValue))) : Json(nullptr);
    json["notification_minutes_before"] = optionalNumber(a.notificationMinutesBefore);
    json["version"] = optionalNumber(wire.version);
    // Beyond the common form: without them a series would run on for ever,
    // or on other days, on the other devices.
    json["repeat_count"] = optionalNumber(a.repeatCount);
    json["monthly_pattern"] = a.monthlyPattern ? Json(static_cast<int>(*a.monthlyPattern)) : Json(nullptr);
    return json;
}

SyncWireFormat::Json SyncWireFormat::knowledgeItemToJson(const WireKnowledgeItem& wire)
{
    const KnowledgeItem& k = wire.item;
    // The number again matches the keys written below, as it does for tags.
    Json json = objectFor(12);
    json["id"] = str(k.id);
    json["title"] = str(k.title);
    json["content"] = str(k.content);
    json["content_type"] = "markdown";
    json["icon_name"] = optionalText(k.iconName);
    json["is_favorite"] = k.isFavorite;
    json["tag_ids"] = textsToJson(k.tagIds);
    json["order_index"] = k.sortOrder.value_or(0);
    json["is_deleted"] = wire.isDeleted;
    json["updated_at"] = dateTimeOrNull(k.updatedAt);
    json["version"] = optionalNumber(wire.version);
    json["is_full_width"] = k.isFullWidth; // beyond the common form
    return json;
}

SyncWireFormat::Json SyncWireFormat::tagToJson(const WireTag& wire)
{
    const Tag& t = wire.tag;
    Json json = objectFor(8);
    json["id"] = str(t.id);
    json["name"] = str(t.name);
    json["color"] = str(colorToText(t.color));
    // Sent as "icon", while activities and knowledge items use "icon_name"; tagFromJson accepts
    // both.
    json["icon"] = optionalText(t.iconName);
    json["order_index"] = t.sortOrder.value_or(0);
    json["is_deleted"] = wire.isDeleted;
    json["updated_at"] = dateTimeOrNull(t.updatedAt);
    json["version"] = optionalNumber(wire.version);
    return json;
}

// ---- incoming ----

ApiResult<WireActivity> SyncWireFormat::activityFromJson(const Json& json)
{
    try {
        // Throws when the element is no object, so it has to stand inside the try block.
        const Reader r(json, "activity");
        WireActivity wire;
        Activity& a = wire.activity;
        a.id = r.requiredText("id");
        a.title = r.requiredText("title");
        a.description = r.optionalText("description").value_or(QString());
        // The numbers in these tables are cast straight to the enumerations, so they must follow
        // the enumerators' values; changing the order of an enumeration means changing its table
        // as well.
        a.type = static_cast<ActivityType>(
            r.code("type", enumCount<ActivityType>(), {{"habit", 0}, {"task", 1}, {"event", 2}}, 1));
        a.status = static_cast<ActivityStatus>(r.code("status", enumCount<ActivityStatus>(),
                                                      {{"pending", 0},
                                                       {"notStarted", 0},
                                                       {"not_started", 0},
                                                       {"inProgress", 1},
                                                       {"in_progress", 1},
                                                       {"completed", 2},
                                                       {"cancelled", 3}},
                                                      0));
        a.priority = static_cast<ActivityPriority>(r.code(
            "priority", enumCount<ActivityPriority>(), {{"low", 0}, {"medium", 1}, {"high", 2}, {"critical", 3}}, 1));
        a.periodicity = static_cast<ActivityPeriodicity>(
            r.code("periodicity", enumCount<ActivityPeriodicity>(),
                   {{"none", 0}, {"daily", 1}, {"weekly", 2}, {"monthly", 3}, {"yearly", 4}, {"custom", 5}}, 0));
        // An unreadable text in these six leaves the field unset and keeps the record, while
        // created_at and updated_at further down must be present and valid.
        a.dueDate = r.lenientDateTime("due_date");
        a.endDate = r.lenientDateTime("end_date");
        a.dueTime = r.lenientDateTime("due_time");
        a.endTime = r.lenientDateTime("end_time");
        a.repeatEndDate = r.lenientDateTime("repeat_end_date");
        a.lastCompletedOn = r.lenientDateTime("last_completed_on");
        a.iconName = r.optionalText("icon_name");
        a.pinnedToTimeline = r.flag("pinned_to_timeline", false);
        // The three visibility flags default to true, so a record from a sender that leaves them
        // out stays visible.
        a.showOnTimeline = r.flag("show_on_timeline", true);
        a.showInList = r.flag("show_in_list", true);
        a.showInCategories = r.flag("show_in_categories", true);
        a.completedDates = dateListOf(r.raw("completed_dates"));
        a.repeatDays = integerListOf(r.raw("repeat_days"));
        // A missing interval means every single period, hence 1 and not 0.
        a.repeatInterval = r.optionalInt("repeat_interval").value_or(1);
        a.sortOrder = r.optionalInt("order_index");
        // A missing list and an empty one give the same result: the record has no links.
        a.tagIds = r.raw("tag_ids") ? textList(*r.raw("tag_ids")) : QStringList();
        a.knowledgeItemIds = r.raw("knowledge_item_ids") ? textList(*r.raw("knowledge_item_ids")) : QStringList();
        wire.isDeleted = r.flag("is_deleted", false);
        a.createdAt = r.requiredDateTime("created_at");
        a.updatedAt = r.requiredDateTime("updated_at");
        if (const Json* color = r.raw("color_value")) {
            if (!color->is_string()) {
                r.wrong("color_value", "a colour text");
            }
            // An absent colour is fine and leaves the field unset, but one that is present and
            // cannot be read refuses the record.
            a.colorValue = colorFromText(qstr(*color));
            if (!a.colorValue) {
                r.wrong("color_value", "a hexadecimal colour");
            }
        }
        a.notificationMinutesBefore = r.optionalInt("notification_minutes_before");
        wire.version = r.optionalInt("version");
        // A server or an older client that leaves these out keeps the local values.
        wire.hasRepeatCount = json.contains("repeat_count");
        // A null also gives none here; the flag set just above tells it apart from an absent key,
        // so null can clear the value while absence keeps the local one.
        a.repeatCount = r.optionalInt("repeat_count");
        wire.hasMonthlyPattern = json.contains("monthly_pattern");
        // A number outside the enumeration leaves the pattern unset instead of being clamped,
        // since the nearest index would name a different pattern. A value that is no number still
        // fails.
        if (const std::optional<int> pattern = r.optionalInt("monthly_pattern");
            pattern && *pattern >= 0 && *pattern < enumCount<MonthlyPattern>()) {
            a.monthlyPattern = static_cast<MonthlyPattern>(*pattern);
        }
        return wire;
    } catch (const WireError& error) {
        return toApiError(error);
    }
}

ApiResult<WireKnowledgeItem> SyncWireFormat::knowledgeItemFromJson(const Json& json)
{
    try {
        const Reader r(json, "knowledge");
        WireKnowledgeItem wire;
        KnowledgeItem& k = wire.item;
        k.id = r.requiredText("id");
        k.title = r.requiredText("title");
        k.content = r.optionalText("content").value_or(QString());
        k.tagIds = r.raw("tag_ids") ? textList(*r.raw("tag_ids")) : QStringList();
        // The ids fill both fields, so the two lists agree after reading.
        k.tags = k.tagIds;
        k.iconName = r.optionalText("icon_name");
        k.isFavorite = r.flag("is_favorite", false);
        if (const Json* order = r.raw("order_index")) {
            // Stricter than the other records: optionalInt alone would cut 2.7 to 2, while here a
            // number with a fraction part refuses the item.
            if (!order->is_number_integer()) {
                r.wrong("order_index", "an integer");
            }
            k.sortOrder = r.optionalInt("order_index");
        }
        wire.isDeleted = r.flag("is_deleted", false);
        k.createdAt = r.requiredDateTime("created_at");
        k.updatedAt = r.requiredDateTime("updated_at");
        wire.version = r.optionalInt("version");
        k.categoryId = std::nullopt;
        // Notes whether the key was sent at all, because the flag below is false both for an
        // absent key and for a sent false.
        wire.hasFullWidth = json.contains("is_full_width");
        k.isFullWidth = r.flag("is_full_width", false);
        return wire;
    } catch (const WireError& error) {
        return toApiError(error);
    }
}

ApiResult<WireTag> SyncWireFormat::tagFromJson(const Json& json, const Clock& clock)
{
    try {
        const Reader r(json, "tag");
        WireTag wire;
        Tag& t = wire.tag;
        t.id = r.requiredText("id");
        t.name = r.requiredText("name");
        // Stays in place when the colour is missing, null or neither an integer nor a text; only a
        // text that is no colour refuses the tag.
        t.color = kDefaultTagColor;
        if (const Json* color = r.raw("color")) {
            if (color->is_number_integer()) {
                // A number is taken as it stands, alpha included, while a text gets the opaque
                // alpha from colorFromText.
                t.color = color->get<qint64>();
            } else if (color->is_string()) {
                const std::optional<qint64> parsed = colorFromText(qstr(*color));
                if (!parsed) {
                    r.wrong("color", "a hexadecimal colour");
                }
                t.color = *parsed;
            }
        }
        // The longer name wins when both are present; a null under it counts as absent and lets
        // "icon" be read.
        t.iconName = r.raw("icon_name") ? r.optionalText("icon_name") : r.optionalText("icon");
        t.sortOrder = r.optionalInt("order_index");
        wire.isDeleted = r.flag("is_deleted", false);
        // Unlike the other two records, a tag may come without a creation time and then gets the
        // current one. A time that is present but unreadable still fails.
        t.createdAt = r.optionalDateTime("created_at").value_or(clock.now());
        t.updatedAt = r.optionalDateTime("updated_at");
        wire.version = r.optionalInt("version");
        return wire;
    } catch (const WireError& error) {
        return toApiError(error);
    }
}

// ---- "/sync/all" ----

SyncWireFormat::Json SyncChanges::toJson() const&
{
    // Works on a copy, so the caller keeps its lists and the assembling is written only once, in
    // the overload below.
    return SyncChanges(*this).toJson();
}

SyncWireFormat::Json SyncChanges::toJson() &&
{
    SyncWireFormat::Json json = SyncWireFormat::Json::object();
    // An empty list is left out altogether, so a run without local changes gives an empty object.
    // The lists are moved into the result, and the changes should not be used again afterwards.
    if (!tags.empty()) {
        json["tags"] = std::move(tags);
    }
    if (!activities.empty()) {
        json["activities"] = std::move(activities);
    }
    if (!knowledge.empty()) {
        json["knowledge"] = std::move(knowledge);
    }
    return json;
}

SyncWireFormat::Json SyncWireFormat::syncAllRequest(const std::optional<QDateTime>& lastSyncAt,
                                                    const QString& deviceId, const SyncChanges& changes)
{
    Json body = Json::object();
    // Null when this device has not synchronised yet.
    body["lastSyncAt"] = dateTimeOrNull(lastSyncAt);
    body["deviceId"] = str(deviceId);
    body["changes"] = changes.toJson();
    return body;
}

SyncWireFormat::Json SyncWireFormat::pullRequest(const QString& deviceId)
{
    // Asks with no last time and an empty "changes" object, so nothing local is sent along.
    return syncAllRequest(std::nullopt, deviceId, SyncChanges{});
}

ApiResult<SyncAllReply> SyncWireFormat::readSyncAllReply(const Json& body)
{
    // For callers that keep the body: the copy is what the other overload takes apart.
    return readSyncAllReply(Json(body));
}

ApiResult<SyncAllReply> SyncWireFormat::readSyncAllReply(Json&& body)
{
    // An empty answer counts as success with nothing to apply, whereas any other value that is no
    // object is an error.
    if (body.is_null()) {
        return SyncAllReply{};
    }
    if (!body.is_object()) {
        return ApiError(ApiError::Kind::InvalidReply, QStringLiteral("the sync reply is not an object"));
    }
    SyncAllReply reply;
    const auto conflicts = body.find("conflicts");
    if (conflicts != body.end() && !conflicts->is_null()) {
        // A list of the wrong kind fails the whole reply, while a single bad conflict inside it is
        // only noted and passed over.
        if (!conflicts->is_array()) {
            return ApiError(ApiError::Kind::InvalidReply, QStringLiteral("conflicts is not a list"));
        }
        for (const Json& element : *conflicts) {
            ApiResult<SyncConflict> conflict = SyncConflict::fromJson(element);
            if (!conflict.ok()) {
                // Costs only itself: the rest of the reply is still applied.
                reply.skippedConflicts.append(conflict.error().toString());
                continue;
            }
            reply.conflicts.append(std::move(conflict).value());
        }
    }
    const auto data = body.find("data");
    if (data != body.end() && !data->is_null()) {
        if (!data->is_object()) {
            return ApiError(ApiError::Kind::InvalidReply, QStringLiteral("data is not an object"));
        }
        // Moved and not copied, as this can be the bulk of the reply; the body is incomplete from
        // here on.
        reply.data = std::move(*data);
    }
    const auto serverTime = body.find("serverTime");
    // A missing or unreadable time leaves the field unset without failing the reply, so whoever
    // uses it must test for that.
    if (serverTime != body.end() && serverTime->is_string()) {
        reply.serverTime = parseDateTime(qstr(*serverTime));
    }
    return reply;
}

} // namespace orvane
