#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

namespace lodex {

class LodexObject;
class LodexList;
class Value;

// Types a value of type T also belongs to, for adapter lookup: a value
// "belongs to" each type listed here (see TypeRegistryImpl).
template <typename T>
struct ValueBases {
    using Types = std::tuple<>;
};

// Type-erased holder of a value that an adapter writes and reads.
class ObjectHolder {
public:
    virtual ~ObjectHolder() = default;
    virtual std::type_index exactType() const = 0;
    // Pointer to the held value seen as `type` (its own type or one it belongs
    // to), or null.
    virtual const void* as(std::type_index type) const = 0;
    virtual bool equals(const ObjectHolder& other) const = 0;
    virtual QString text() const = 0;
    virtual QString typeName() const = 0;
    virtual std::size_t hash() const = 0;
    virtual std::shared_ptr<LodexObject> lodexObject() const { return {}; }
};

namespace detail {

QString demangledName(const std::type_info& info);
QString objectText(const void* address);

template <typename T>
struct IsSharedPtr : std::false_type { };
template <typename U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {
    using Element = U;
};

template <typename T>
concept EqualityComparable = requires(const T& a, const T& b) {
    { a == b } -> std::convertible_to<bool>;
};

template <typename T>
concept HasText = requires(const T& a) {
    { a.toString() } -> std::convertible_to<QString>;
};

template <typename T>
class TypedHolder final : public ObjectHolder {
public:
    explicit TypedHolder(T value) : m_value(std::move(value)) { }

    std::type_index exactType() const override
    {
        if constexpr (IsSharedPtr<T>::value) {
            if (m_value) {
                return std::type_index(typeid(*m_value));
            }
            return std::type_index(typeid(typename IsSharedPtr<T>::Element));
        } else {
            return std::type_index(typeid(T));
        }
    }

    const void* as(std::type_index type) const override
    {
        if (type == std::type_index(typeid(T))) {
            return &m_value;
        }
        const void* found = nullptr;
        std::apply([&](auto... bases) { ((found = found ? found : asBase(type, bases)), ...); },
                   typename ValueBases<T>::Types{});
        return found;
    }

    bool equals(const ObjectHolder& other) const override
    {
        const auto* p = static_cast<const T*>(other.as(std::type_index(typeid(T))));
        if (!p || other.exactType() != exactType()) {
            return false;
        }
        if constexpr (EqualityComparable<T>) {
            return m_value == *p;
        } else {
            return &m_value == p;
        }
    }

    QString text() const override
    {
        if constexpr (IsSharedPtr<T>::value) {
            if constexpr (HasText<typename IsSharedPtr<T>::Element>) {
                return m_value ? m_value->toString() : QStringLiteral("null");
            } else {
                return QStringLiteral("Instance of '%1'").arg(typeName());
            }
        } else if constexpr (HasText<T>) {
            return m_value.toString();
        } else {
            return QStringLiteral("Instance of '%1'").arg(typeName());
        }
    }

    QString typeName() const override
    {
        if constexpr (IsSharedPtr<T>::value) {
            return m_value ? demangledName(typeid(*m_value)) : demangledName(typeid(typename IsSharedPtr<T>::Element));
        } else {
            return demangledName(typeid(T));
        }
    }

    std::size_t hash() const override
    {
        if constexpr (IsSharedPtr<T>::value) {
            return std::hash<const void*>()(m_value.get());
        } else {
            return std::hash<std::string>()(text().toStdString());
        }
    }

    std::shared_ptr<LodexObject> lodexObject() const override
    {
        if constexpr (IsSharedPtr<T>::value) {
            if constexpr (std::is_base_of_v<LodexObject, typename IsSharedPtr<T>::Element>) {
                return std::static_pointer_cast<LodexObject>(m_value);
            }
        }
        return {};
    }

    const T& value() const { return m_value; }

private:
    template <typename B>
    const void* asBase(std::type_index type, B) const
    {
        if (type == std::type_index(typeid(B))) {
            return static_cast<const B*>(&m_value);
        }
        return nullptr;
    }

    T m_value;
};

} // namespace detail

// One value of the typed encoding. Lists carry their declared element type:
// a byte, integer, floating-point, boolean or string list is its own kind,
// and a mixed list (which may hold nulls and any other value) is `List`.
class Value {
public:
    enum class Kind : std::uint8_t {
        Null,
        Int,
        Double,
        Bool,
        String,
        ByteList,
        IntList,
        DoubleList,
        BoolList,
        StringList,
        List,
        Map,
        LodexList,
        Object,
    };
    using MapEntries = std::vector<std::pair<Value, Value>>;

    Value() = default;
    Value(std::nullptr_t) { }
    Value(int v) : m_data(std::int64_t{v}) { }
    Value(std::int64_t v) : m_data(v) { }
    Value(double v) : m_data(v) { }
    Value(bool v) : m_data(v) { }
    Value(const QString& v) : m_data(v) { }
    Value(const char* v) : m_data(QString::fromUtf8(v)) { }

    static Value bytes(QByteArray v);
    static Value intList(std::vector<std::int64_t> v);
    static Value doubleList(std::vector<double> v);
    static Value boolList(std::vector<bool> v);
    static Value stringList(QStringList v);
    static Value list(std::vector<Value> v);
    static Value map(MapEntries v);
    static Value lodexList(std::shared_ptr<LodexList> v);

    // A value written by the adapter registered for T (date-times, records
    // as std::shared_ptr<Record>, ...).
    template <typename T>
    static Value object(T v)
    {
        Value out;
        out.m_data = std::shared_ptr<const ObjectHolder>(std::make_shared<detail::TypedHolder<T>>(std::move(v)));
        return out;
    }

    Kind kind() const { return static_cast<Kind>(m_data.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    std::int64_t toInt() const;   // Int only, else 0
    double toDouble() const;      // Double or Int
    bool toBool() const;          // Bool only
    QString toStringValue() const; // String only
    QByteArray toBytes() const;
    const std::vector<std::int64_t>& toIntList() const;
    const std::vector<double>& toDoubleList() const;
    const std::vector<bool>& toBoolList() const;
    const QStringList& toStringList() const;
    const std::vector<Value>& toList() const;
    const MapEntries& toMap() const;
    std::shared_ptr<LodexList> toLodexList() const;
    const ObjectHolder* holder() const;
    std::shared_ptr<LodexObject> lodexObject() const;

    // Any list kind, as mixed values.
    bool isList() const;
    std::vector<Value> listElements() const;

    // The held adapter value seen as T (its own type or one it belongs to).
    template <typename T>
    const T* objectIf() const
    {
        const auto* h = holder();
        return h ? static_cast<const T*>(h->as(std::type_index(typeid(T)))) : nullptr;
    }

    QString typeName() const;
    // Text form like the store's debug output: null, 3, 3.0, true, [a, b], {k: v}.
    QString toString() const;
    std::size_t hash() const;

    friend bool operator==(const Value& a, const Value& b);
    friend bool operator!=(const Value& a, const Value& b) { return !(a == b); }

private:
    std::variant<std::monostate, std::int64_t, double, bool, QString, QByteArray,
                 std::shared_ptr<const std::vector<std::int64_t>>, std::shared_ptr<const std::vector<double>>,
                 std::shared_ptr<const std::vector<bool>>, QStringList,
                 std::shared_ptr<const std::vector<Value>>, std::shared_ptr<const MapEntries>,
                 std::shared_ptr<LodexList>, std::shared_ptr<const ObjectHolder>>
        m_data;
};

struct ValueHash {
    std::size_t operator()(const Value& v) const { return v.hash(); }
};

} // namespace lodex
