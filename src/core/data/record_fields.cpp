/*
 * Decodes a stored record into values reachable by field index, and encodes one in the same
 * layout. The reader's constructor consumes every index and value pair from the stream; the typed
 * getters then look a field up, check its kind and convert it, throwing on a mismatch. Required
 * getters also throw when the field is missing or null, while the others give a fallback, an empty
 * list or no value. Writing goes straight to the stream, the field count first and then the pairs.
 */
#include "core/data/record_fields.h"

#include "lodex/lodex_error.h"

#include <algorithm>

namespace orvane {

namespace {

QString kindName(const lodex::Value& v)
{
    return v.typeName();
}

lodex::Value dateTimeValue(const QDateTime& dt)
{
    return lodex::Value::object<QDateTime>(dt);
}

} // namespace

// The values are destroyed by hand, and only the first m_size of them, since slots past that hold
// none.
RecordReader::InlineValues::~InlineValues()
{
    for (std::size_t i = 0; i < m_size; ++i) {
        (*this)[i].~Value();
    }
}

// Puts a value into the inline slots, or into the overflow list once those are used up. Slots are
// handed out in rising order, so a slot equal to the current size is new and is appended, while a
// lower one belongs to a repeated field and is overwritten.
template <typename Make>
void RecordReader::store(std::size_t slot, Make&& make)
{
    if (slot < kInlineFields) {
        if (slot == m_inline.size()) {
            m_inline.append(make);
        } else {
            m_inline[slot] = make();
        }
        return;
    }
    // Overflow positions start again at zero: slot kInlineFields is element 0 here.
    if (slot - kInlineFields == m_overflow.size()) {
        m_overflow.push_back(make());
    } else {
        m_overflow[slot - kInlineFields] = make();
    }
}

// Gives each distinct index the next free slot in order of arrival. Indices 0, 3, 0 take slots 0,
// 1 and 0 again, leaving m_count at 2. Fields named in textFields are first tried as stored text
// and are kept apart in m_texts.
RecordReader::RecordReader(lodex::BinaryReader& reader, const char* recordName, std::initializer_list<int> textFields)
    : m_recordName(recordName)
{
    // A slot of -1 means the record has no such field, which find() relies on.
    m_slot.fill(-1);
    const int count = reader.readByte();
    for (int i = 0; i < count; ++i) {
        const int index = reader.readByte();
        auto& slot = m_slot[static_cast<std::size_t>(index & 0xFF)];
        if (slot < 0) {
            slot = static_cast<std::int16_t>(m_count++);
        }
        // A repeated index keeps the later value.
        if (std::find(textFields.begin(), textFields.end(), index) != textFields.end()) {
            // An earlier text must go even if this occurrence turns out not to be text, because
            // requiredText() searches m_texts first and would return the outdated one.
            std::erase_if(m_texts, [index](const auto& t) { return t.first == index; });
            if (auto text = reader.readText()) {
                m_texts.emplace_back(index, std::move(*text));
                // The null placeholder keeps slots and stored values in step for later appends. It
                // also makes find() treat the field as absent, so the text is reached through
                // requiredText() alone.
                store(static_cast<std::size_t>(slot), [] { return lodex::Value(); });
                continue;
            }
        }
        // Also reached when a text field yielded no text, which is then decoded like any other
        // value.
        store(static_cast<std::size_t>(slot), [&reader] { return reader.read(); });
    }
}

const lodex::Value& RecordReader::at(std::size_t slot) const
{
    return slot < kInlineFields ? m_inline[slot] : m_overflow[slot - kInlineFields];
}

// Returns null both for a field that is absent and for one stored as null, so the getters treat
// the two alike. The index is used unmasked and must lie within the slot table.
const lodex::Value* RecordReader::find(int index) const
{
    const auto slot = m_slot[static_cast<std::size_t>(index)];
    if (slot < 0) {
        return nullptr;
    }
    const auto& v = at(static_cast<std::size_t>(slot));
    return v.isNull() ? nullptr : &v;
}

// Never returns: callers dereference or convert right after it without a further check. A missing
// field 3 reads "SyncQueueEntry field 3: required date-time is missing".
void RecordReader::fail(int index, const QString& what) const
{
    throw lodex::TypeError(QStringLiteral("%1 field %2: %3").arg(QLatin1String(m_recordName)).arg(index).arg(what));
}

QString RecordReader::asString(int index, const lodex::Value& v) const
{
    if (v.kind() != lodex::Value::Kind::String) {
        fail(index, QStringLiteral("expected a string, found ") + kindName(v));
    }
    return v.toStringValue();
}

qint64 RecordReader::asInt(int index, const lodex::Value& v) const
{
    if (v.kind() != lodex::Value::Kind::Int) {
        fail(index, QStringLiteral("expected an integer, found ") + kindName(v));
    }
    return v.toInt();
}

QDateTime RecordReader::asDateTime(int index, const lodex::Value& v) const
{
    const auto* dt = v.objectIf<QDateTime>();
    if (!dt) {
        fail(index, QStringLiteral("expected a date-time, found ") + kindName(v));
    }
    return QDateTime(*dt);
}

// Accepts the dedicated string list kind as it is, or another list kind whose elements are all
// strings. One element of another kind fails the whole field, while an empty list passes.
QStringList RecordReader::asStringList(int index, const lodex::Value& v) const
{
    if (v.kind() == lodex::Value::Kind::StringList) {
        return v.toStringList();
    }
    if (!v.isList()) {
        fail(index, QStringLiteral("expected a list of strings, found ") + kindName(v));
    }
    const auto elements = v.listElements();
    QStringList out;
    out.reserve(static_cast<qsizetype>(elements.size()));
    for (const auto& e : elements) {
        if (e.kind() != lodex::Value::Kind::String) {
            fail(index, QStringLiteral("expected a list of strings, found an element ") + kindName(e));
        }
        out.append(e.toStringValue());
    }
    return out;
}

QString RecordReader::requiredString(int index) const
{
    const auto* v = find(index);
    if (!v) {
        fail(index, QStringLiteral("required string is missing"));
    }
    return asString(index, *v);
}

std::optional<QString> RecordReader::optionalString(int index) const
{
    const auto* v = find(index);
    if (!v) {
        return std::nullopt;
    }
    return asString(index, *v);
}

qint64 RecordReader::requiredInt(int index) const
{
    const auto* v = find(index);
    if (!v) {
        fail(index, QStringLiteral("required integer is missing"));
    }
    return asInt(index, *v);
}

// The fallback covers only a missing or null field; a value of the wrong kind still throws.
qint64 RecordReader::intOr(int index, qint64 fallback) const
{
    const auto* v = find(index);
    return v ? asInt(index, *v) : fallback;
}

std::optional<qint64> RecordReader::optionalInt(int index) const
{
    const auto* v = find(index);
    if (!v) {
        return std::nullopt;
    }
    return asInt(index, *v);
}

double RecordReader::requiredDouble(int index) const
{
    const auto* v = find(index);
    if (!v) {
        fail(index, QStringLiteral("required number is missing"));
    }
    // The field is known to be present, so the 0.0 is never returned and the call serves for its
    // kind check.
    return doubleOr(index, 0.0);
}

double RecordReader::doubleOr(int index, double fallback) const
{
    const auto* v = find(index);
    if (!v) {
        return fallback;
    }
    // Integers are not converted: a field stored as the integer 2 fails here, while 2.0 passes.
    if (v->kind() != lodex::Value::Kind::Double) {
        fail(index, QStringLiteral("expected a floating-point number, found ") + kindName(*v));
    }
    return v->toDouble();
}

bool RecordReader::requiredBool(int index) const
{
    const auto* v = find(index);
    if (!v) {
        fail(index, QStringLiteral("required boolean is missing"));
    }
    return boolOr(index, false);
}

bool RecordReader::boolOr(int index, bool fallback) const
{
    const auto* v = find(index);
    if (!v) {
        return fallback;
    }
    if (v->kind() != lodex::Value::Kind::Bool) {
        fail(index, QStringLiteral("expected a boolean, found ") + kindName(*v));
    }
    return v->toBool();
}

QDateTime RecordReader::requiredDateTime(int index) const
{
    const auto* v = find(index);
    if (!v) {
        fail(index, QStringLiteral("required date-time is missing"));
    }
    return asDateTime(index, *v);
}

std::optional<QDateTime> RecordReader::optionalDateTime(int index) const
{
    const auto* v = find(index);
    if (!v) {
        return std::nullopt;
    }
    return asDateTime(index, *v);
}

// Looks among the texts kept apart by the constructor first. A field that was not named there, or
// was not read as text, is found as an ordinary string instead.
lodex::StoredText RecordReader::requiredText(int index) const
{
    for (const auto& [at, text] : m_texts) {
        if (at == index) {
            return text;
        }
    }
    return requiredString(index);
}

QStringList RecordReader::requiredStringList(int index) const
{
    const auto* v = find(index);
    if (!v) {
        fail(index, QStringLiteral("required list is missing"));
    }
    return asStringList(index, *v);
}

QStringList RecordReader::stringListOrEmpty(int index) const
{
    const auto* v = find(index);
    return v ? asStringList(index, *v) : QStringList();
}

std::optional<QStringList> RecordReader::optionalStringList(int index) const
{
    const auto* v = find(index);
    if (!v) {
        return std::nullopt;
    }
    return asStringList(index, *v);
}

// A dedicated integer list needs no check per element; in any other list kind, asInt() rejects the
// first element that is not an integer.
QList<int> RecordReader::intListOrEmpty(int index) const
{
    const auto* v = find(index);
    if (!v) {
        return {};
    }
    QList<int> out;
    if (v->kind() == lodex::Value::Kind::IntList) {
        const auto& stored = v->toIntList();
        out.reserve(static_cast<qsizetype>(stored.size()));
        for (auto i : stored) {
            out.append(static_cast<int>(i));
        }
        return out;
    }
    if (!v->isList()) {
        fail(index, QStringLiteral("expected a list of integers, found ") + kindName(*v));
    }
    const auto elements = v->listElements();
    out.reserve(static_cast<qsizetype>(elements.size()));
    for (const auto& e : elements) {
        out.append(static_cast<int>(asInt(index, e)));
    }
    return out;
}

// A missing or null field gives an empty list, but a single element of another kind makes the
// whole read throw.
QList<QDateTime> RecordReader::dateTimeListOrEmpty(int index) const
{
    const auto* v = find(index);
    if (!v) {
        return {};
    }
    if (!v->isList()) {
        fail(index, QStringLiteral("expected a list of date-times, found ") + kindName(*v));
    }
    // The mixed list they are stored as is read in place; any other list
    // kind is taken element by element, and fails on its first one.
    const auto dateTimes = [&](const std::vector<lodex::Value>& elements) {
        QList<QDateTime> out;
        out.reserve(static_cast<qsizetype>(elements.size()));
        for (const auto& e : elements) {
            out.append(asDateTime(index, e));
        }
        return out;
    };
    if (v->kind() == lodex::Value::Kind::List) {
        return dateTimes(v->toList());
    }
    return dateTimes(v->listElements());
}

// The count is written at once, before any field, so the caller must know it beforehand and then
// write exactly that many fields. The reader loops by this number.
RecordWriter::RecordWriter(lodex::BinaryWriter& writer, int fieldCount) : m_writer(writer)
{
    m_writer.writeByte(fieldCount);
}

// Every field() overload ends here, which keeps the index byte directly before its value, as the
// reader expects.
void RecordWriter::put(int index, const lodex::Value& value)
{
    m_writer.writeByte(index);
    m_writer.write(value);
}

void RecordWriter::field(int index, const QString& value)
{
    put(index, lodex::Value(value));
}

// An empty optional is still written, as a null under its index, so the field count stays the same
// whatever is set. On reading, find() turns that null back into no value.
void RecordWriter::field(int index, const std::optional<QString>& value)
{
    put(index, value ? lodex::Value(*value) : lodex::Value());
}

void RecordWriter::field(int index, qint64 value)
{
    put(index, lodex::Value(static_cast<std::int64_t>(value)));
}

void RecordWriter::field(int index, const std::optional<qint64>& value)
{
    put(index, value ? lodex::Value(static_cast<std::int64_t>(*value)) : lodex::Value());
}

// Widened to 64 bits, so it is stored as the same integer kind as the qint64 overloads and reads
// back through the same getters.
void RecordWriter::field(int index, const std::optional<int>& value)
{
    put(index, value ? lodex::Value(static_cast<std::int64_t>(*value)) : lodex::Value());
}

void RecordWriter::field(int index, double value)
{
    put(index, lodex::Value(value));
}

void RecordWriter::field(int index, bool value)
{
    put(index, lodex::Value(value));
}

void RecordWriter::field(int index, const QDateTime& value)
{
    put(index, dateTimeValue(value));
}

void RecordWriter::field(int index, const std::optional<QDateTime>& value)
{
    put(index, value ? dateTimeValue(*value) : lodex::Value());
}

void RecordWriter::field(int index, const QStringList& value)
{
    put(index, lodex::Value::stringList(value));
}

// No value is stored as null and an empty list as a list, so optionalStringList() can tell them
// apart.
void RecordWriter::field(int index, const std::optional<QStringList>& value)
{
    put(index, value ? lodex::Value::stringList(*value) : lodex::Value());
}

// Uses the dedicated integer list kind, which intListOrEmpty() takes without checking each
// element.
void RecordWriter::field(int index, const QList<int>& value)
{
    std::vector<std::int64_t> list(value.begin(), value.end());
    put(index, lodex::Value::intList(std::move(list)));
}

void RecordWriter::field(int index, const QList<QDateTime>& value)
{
    // Date-times have no list kind of their own: a mixed list of type-18 values.
    std::vector<lodex::Value> list;
    list.reserve(static_cast<std::size_t>(value.size()));
    for (const auto& dt : value) {
        list.push_back(dateTimeValue(dt));
    }
    put(index, lodex::Value::list(std::move(list)));
}

} // namespace orvane
