/*
 * Builds, reads, compares, hashes and prints values held in one variant, whose active alternative
 * is the value's kind. The static builders fill the variant, wrapping most lists and maps in
 * shared immutable blocks, so copying such a value copies a pointer rather than the elements. The
 * getters check the kind first and return zero, an empty container or null on a mismatch instead
 * of throwing. Printing, hashing and comparing switch on the kind and go through those getters,
 * recursing into nested lists and maps, while adapter-held objects answer for themselves through
 * their holder.
 */
#include "lodex/format/value.h"

#include "lodex/format/lodex_list.h"
#include "lodex/lodex_object.h"

#include <QHash>

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>

namespace lodex {

namespace detail {

// Turns a runtime type into a short readable name. When demangling fails, the mangled name goes
// through the same trimming.
QString demangledName(const std::type_info& info)
{
    int status = 0;
    // With a null buffer the demangler allocates the result with malloc, so it must be released
    // with free, and only after the QString has copied it. On failure the pointer is null, which
    // free accepts.
    char* raw = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    QString name = status == 0 && raw ? QString::fromLatin1(raw) : QString::fromLatin1(info.name());
    std::free(raw);
    // Drop namespace qualifiers: "orvane::ActivityModel" reads "ActivityModel".
    const auto angle = name.indexOf(QLatin1Char('<'));
    // The search for the last "::" stops at the first '<', so qualifiers inside template arguments
    // are left alone: "std::vector<lodex::Value>" gives head "std::vector" and ends as
    // "vector<lodex::Value>".
    const auto head = angle < 0 ? name : name.left(angle);
    const auto colon = head.lastIndexOf(QLatin1String("::"));
    if (colon >= 0) {
        name = name.mid(colon + 2);
    }
    return name;
}

} // namespace detail

namespace {

// Gives the getters that return references something to refer to when the kind does not match. The
// static object outlives the call; a local one would leave the reference dangling.
template <typename T>
const T& emptyOf()
{
    static const T empty;
    return empty;
}

QString doubleText(double d)
{
    if (std::isnan(d)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(d)) {
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    // Whole numbers keep one decimal so that they differ from integers in text: 3 as a double
    // reads "3.0". From 1e21 upwards the general form below takes over, avoiding long runs of
    // digits.
    if (d == std::trunc(d) && std::fabs(d) < 1e21) {
        return QString::number(d, 'f', 1);
    }
    // Seventeen significant digits are enough to tell any two doubles apart, at the price of
    // longer text: 0.1 reads "0.10000000000000001".
    return QString::number(d, 'g', 17);
}

// Formats each item with the given function and separates them with commas; an empty container
// gives "[]".
template <typename C, typename F>
QString joinList(const C& items, F text)
{
    QString out = QStringLiteral("[");
    bool first = true;
    for (const auto& item : items) {
        if (!first) {
            out += QStringLiteral(", ");
        }
        first = false;
        out += text(item);
    }
    return out + QStringLiteral("]");
}

} // namespace

Value Value::bytes(QByteArray v)
{
    Value out;
    out.m_data = std::move(v);
    return out;
}

Value Value::intList(std::vector<std::int64_t> v)
{
    Value out;
    out.m_data = std::make_shared<const std::vector<std::int64_t>>(std::move(v));
    return out;
}

Value Value::doubleList(std::vector<double> v)
{
    Value out;
    out.m_data = std::make_shared<const std::vector<double>>(std::move(v));
    return out;
}

Value Value::boolList(std::vector<bool> v)
{
    Value out;
    out.m_data = std::make_shared<const std::vector<bool>>(std::move(v));
    return out;
}

Value Value::stringList(QStringList v)
{
    // Held as it is: a QStringList is shared on copy already, and a list
    // read from a file then costs no block of its own.
    Value out;
    out.m_data = std::move(v);
    return out;
}

Value Value::list(std::vector<Value> v)
{
    Value out;
    out.m_data = std::make_shared<const std::vector<Value>>(std::move(v));
    return out;
}

Value Value::map(MapEntries v)
{
    Value out;
    out.m_data = std::make_shared<const MapEntries>(std::move(v));
    return out;
}

// The pointer is stored as given, so a null one still makes a value of kind LodexList. Code that
// reads it back has to test for null.
Value Value::lodexList(std::shared_ptr<LodexList> v)
{
    Value out;
    out.m_data = std::move(v);
    return out;
}

// No conversion takes place: a Double holding 3.0 gives 0 here, just as a string does.
std::int64_t Value::toInt() const
{
    return kind() == Kind::Int ? std::get<std::int64_t>(m_data) : 0;
}

double Value::toDouble() const
{
    if (kind() == Kind::Double) {
        return std::get<double>(m_data);
    }
    // An Int is widened, which rounds magnitudes beyond 2^53 that a double cannot hold exactly.
    // Any other kind becomes 0.0 through toInt().
    return static_cast<double>(toInt());
}

bool Value::toBool() const
{
    return kind() == Kind::Bool && std::get<bool>(m_data);
}

QString Value::toStringValue() const
{
    return kind() == Kind::String ? std::get<QString>(m_data) : QString();
}

QByteArray Value::toBytes() const
{
    return kind() == Kind::ByteList ? std::get<QByteArray>(m_data) : QByteArray();
}

// The returned reference points into the shared block, so it stays valid only while some Value
// still holds that block. Dereferencing relies on the builders, which always store an allocated
// block, even for an empty list.
#define LODEX_LIST_GETTER(Name, Kind_, Type)                                                                 \
    const Type& Value::Name() const                                                                          \
    {                                                                                                        \
        if (kind() == Kind::Kind_) {                                                                         \
            return *std::get<std::shared_ptr<const Type>>(m_data);                                           \
        }                                                                                                    \
        return emptyOf<Type>();                                                                              \
    }

LODEX_LIST_GETTER(toIntList, IntList, std::vector<std::int64_t>)
LODEX_LIST_GETTER(toDoubleList, DoubleList, std::vector<double>)
LODEX_LIST_GETTER(toBoolList, BoolList, std::vector<bool>)
LODEX_LIST_GETTER(toList, List, std::vector<Value>)
LODEX_LIST_GETTER(toMap, Map, Value::MapEntries)
#undef LODEX_LIST_GETTER

const QStringList& Value::toStringList() const
{
    // This list sits inside the variant itself, so the reference ends with this Value or its next
    // assignment, even if copies of the Value live on.
    return kind() == Kind::StringList ? std::get<QStringList>(m_data) : emptyOf<QStringList>();
}

std::shared_ptr<LodexList> Value::toLodexList() const
{
    return kind() == Kind::LodexList ? std::get<std::shared_ptr<LodexList>>(m_data) : nullptr;
}

const ObjectHolder* Value::holder() const
{
    return kind() == Kind::Object ? std::get<std::shared_ptr<const ObjectHolder>>(m_data).get() : nullptr;
}

std::shared_ptr<LodexObject> Value::lodexObject() const
{
    const auto* h = holder();
    return h ? h->lodexObject() : nullptr;
}

bool Value::isList() const
{
    switch (kind()) {
    case Kind::ByteList:
    case Kind::IntList:
    case Kind::DoubleList:
    case Kind::BoolList:
    case Kind::StringList:
    case Kind::List:
    case Kind::LodexList:
        return true;
    default:
        return false;
    }
}

// Copies the elements out one level deep: a list nested in a mixed list stays one element. Kinds
// that are not lists, maps included, give an empty vector.
std::vector<Value> Value::listElements() const
{
    std::vector<Value> out;
    switch (kind()) {
    case Kind::ByteList:
        for (char c : std::get<QByteArray>(m_data)) {
            // Going through an unsigned byte first keeps values in 0 to 255: byte 0xFF becomes
            // 255, not -1 where char is signed.
            out.emplace_back(static_cast<int>(static_cast<std::uint8_t>(c)));
        }
        break;
    case Kind::IntList:
        for (auto v : toIntList()) {
            out.emplace_back(v);
        }
        break;
    case Kind::DoubleList:
        for (auto v : toDoubleList()) {
            out.emplace_back(v);
        }
        break;
    case Kind::BoolList:
        for (bool v : toBoolList()) {
            out.emplace_back(v);
        }
        break;
    case Kind::StringList:
        for (const auto& v : toStringList()) {
            out.emplace_back(v);
        }
        break;
    case Kind::List:
        out = toList();
        break;
    case Kind::LodexList:
        if (auto l = toLodexList()) {
            for (const auto& o : l->toList()) {
                out.push_back(Value::object(o));
            }
        }
        break;
    default:
        break;
    }
    return out;
}

QString Value::typeName() const
{
    switch (kind()) {
    case Kind::Null: return QStringLiteral("Null");
    case Kind::Int: return QStringLiteral("int");
    case Kind::Double: return QStringLiteral("double");
    case Kind::Bool: return QStringLiteral("bool");
    case Kind::String: return QStringLiteral("String");
    case Kind::ByteList: return QStringLiteral("Uint8List");
    case Kind::IntList: return QStringLiteral("List<int>");
    case Kind::DoubleList: return QStringLiteral("List<double>");
    case Kind::BoolList: return QStringLiteral("List<bool>");
    case Kind::StringList: return QStringLiteral("List<String>");
    case Kind::List: return QStringLiteral("List<dynamic>");
    case Kind::Map: return QStringLiteral("Map<dynamic, dynamic>");
    case Kind::LodexList: return QStringLiteral("LodexList");
    case Kind::Object: return holder()->typeName();
    }
    return {};
}

// Strings are written without quotes or escapes, so the text cannot be parsed back: a list of "a"
// and "b" and a list of the single string "a, b" both read [a, b].
QString Value::toString() const
{
    switch (kind()) {
    case Kind::Null: return QStringLiteral("null");
    case Kind::Int: return QString::number(toInt());
    case Kind::Double: return doubleText(toDouble());
    case Kind::Bool: return toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::String: return toStringValue();
    case Kind::ByteList: {
        const auto b = toBytes();
        return joinList(b, [](char c) { return QString::number(static_cast<std::uint8_t>(c)); });
    }
    case Kind::IntList: return joinList(toIntList(), [](std::int64_t v) { return QString::number(v); });
    case Kind::DoubleList: return joinList(toDoubleList(), [](double v) { return doubleText(v); });
    case Kind::BoolList:
        return joinList(toBoolList(), [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); });
    case Kind::StringList: return joinList(toStringList(), [](const QString& v) { return v; });
    case Kind::List: return joinList(toList(), [](const Value& v) { return v.toString(); });
    case Kind::Map: {
        QString out = QStringLiteral("{");
        bool first = true;
        for (const auto& [k, v] : toMap()) {
            if (!first) {
                out += QStringLiteral(", ");
            }
            first = false;
            out += k.toString() + QStringLiteral(": ") + v.toString();
        }
        return out + QStringLiteral("}");
    }
    case Kind::LodexList: {
        auto l = toLodexList();
        return l ? l->toString() : QStringLiteral("[]");
    }
    case Kind::Object: return holder()->text();
    }
    return {};
}

std::size_t Value::hash() const
{
    // Mixing in the kind separates values with equal payloads, such as Int 1 and Bool true, which
    // operator== also treats as different.
    const std::size_t seed = static_cast<std::size_t>(kind()) * 0x9e3779b97f4a7c15ULL;
    switch (kind()) {
    case Kind::Null: return seed;
    case Kind::Int: return seed ^ std::hash<std::int64_t>()(toInt());
    case Kind::Double: return seed ^ std::hash<double>()(toDouble());
    case Kind::Bool: return seed ^ (toBool() ? 1U : 0U);
    case Kind::String: return seed ^ qHash(std::get<QString>(m_data));
    case Kind::ByteList: return seed ^ qHash(std::get<QByteArray>(m_data));
    case Kind::Object: return seed ^ holder()->hash();
    default: {
        // Containers hash by size only: equal containers still hash equal.
        return seed ^ static_cast<std::size_t>(listElements().size() + toMap().size());
    }
    }
}

bool operator==(const Value& a, const Value& b)
{
    // Kinds must match before anything else, so Int 3 differs from Double 3.0 and an IntList
    // differs from a mixed List with the same numbers. The std::get calls below also depend on
    // this, as they throw on the wrong alternative.
    if (a.kind() != b.kind()) {
        return false;
    }
    using Kind = Value::Kind;
    switch (a.kind()) {
    case Kind::Null: return true;
    case Kind::Int: return a.toInt() == b.toInt();
    // Ordinary floating-point comparison: NaN is unequal even to itself, while 0.0 equals -0.0.
    case Kind::Double: return a.toDouble() == b.toDouble();
    case Kind::Bool: return a.toBool() == b.toBool();
    case Kind::String: return std::get<QString>(a.m_data) == std::get<QString>(b.m_data);
    case Kind::ByteList: return std::get<QByteArray>(a.m_data) == std::get<QByteArray>(b.m_data);
    case Kind::IntList: return a.toIntList() == b.toIntList();
    case Kind::DoubleList: return a.toDoubleList() == b.toDoubleList();
    case Kind::BoolList: return a.toBoolList() == b.toBoolList();
    case Kind::StringList: return a.toStringList() == b.toStringList();
    case Kind::List: return a.toList() == b.toList();
    // Entries are compared in stored order, so {a: 1, b: 2} and {b: 2, a: 1} are unequal.
    case Kind::Map: return a.toMap() == b.toMap();
    // Compares the pointers, not the contents: two separate lists with the same objects are
    // unequal.
    case Kind::LodexList: return a.toLodexList() == b.toLodexList();
    case Kind::Object: return a.holder()->equals(*b.holder());
    }
    return false;
}

} // namespace lodex
