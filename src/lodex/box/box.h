#pragma once

#include "lodex/box/box_base_impl.h"
#include "lodex/format/value.h"

#include <type_traits>

namespace lodex {

// A box typed by its record kind: Box<ActivityModel> holds
// std::shared_ptr<ActivityModel> values; Box<Value> holds any values. A Box is
// a cheap handle; copies refer to the same open box.
template <typename T>
class Box {
public:
    using Stored = std::conditional_t<std::is_same_v<T, Value>, Value, std::shared_ptr<T>>;

    Box() = default;
    explicit Box(std::shared_ptr<BoxBaseImpl> impl) : m_impl(std::move(impl)) { }

    static QString recordTypeName()
    {
        if constexpr (std::is_same_v<T, Value>) {
            return QStringLiteral("dynamic");
        } else {
            return detail::demangledName(typeid(T));
        }
    }

    bool isValid() const { return static_cast<bool>(m_impl); }
    QString name() const { return m_impl->name(); }
    bool isOpen() const { return m_impl->isOpen(); }
    QString path() const { return m_impl->path(); }

    // The key's value; none (null) when absent or stored as null.
    Stored get(const Key& key) const { return fromValue(m_impl->get(key)); }
    bool containsKey(const Key& key) const { return m_impl->containsKey(key); }
    std::vector<Key> keys() const { return m_impl->keys(); }
    // In key order.
    std::vector<Stored> values() const
    {
        const std::vector<Value> values = m_impl->values();
        std::vector<Stored> out;
        out.reserve(values.size());
        for (const auto& v : values) {
            out.push_back(fromValue(v));
        }
        return out;
    }
    std::int64_t length() const { return m_impl->length(); }
    // Equal readings mean unchanged contents (see BoxBaseImpl::changeCount).
    std::uint64_t changeCount() const { return m_impl->changeCount(); }
    bool isEmpty() const { return length() == 0; }
    std::vector<std::pair<Key, Stored>> toMap() const
    {
        std::vector<std::pair<Key, Stored>> out;
        for (auto& [k, v] : m_impl->toMap()) {
            out.emplace_back(k, fromValue(v));
        }
        return out;
    }

    QCoro::Task<void> put(const Key& key, const Stored& value) { return m_impl->put(key, toValue(value)); }
    QCoro::Task<void> putAll(const std::vector<std::pair<Key, Stored>>& entries)
    {
        return m_impl->putAll(toValues(entries));
    }
    // Writes what the file can hold; the entries it cannot are left out and handed back.
    QCoro::Task<std::vector<BoxBaseImpl::Refused>> putAllStorable(const std::vector<std::pair<Key, Stored>>& entries)
    {
        return m_impl->putAllStorable(toValues(entries));
    }
    QCoro::Task<void> deleteKey(const Key& key) { return m_impl->deleteKey(key); }
    QCoro::Task<void> deleteAll(std::vector<Key> keys) { return m_impl->deleteAll(std::move(keys)); }
    QCoro::Task<std::int64_t> clear() { return m_impl->clear(); }
    QCoro::Task<void> compact() { return m_impl->compact(); }
    Stream<BoxEvent> watch(const std::optional<Key>& key = std::nullopt) const { return m_impl->watch(key); }
    // The same events, one call per delivery: for listeners that rebuild
    // something from the whole box.
    Stream<BoxEventBatch> watchBatches() const { return m_impl->watchBatches(); }
    QCoro::Task<void> close() { return m_impl->close(); }

    BoxBaseImpl& impl() const { return *m_impl; }
    std::int64_t deletedEntries() const { return m_impl->deletedEntries(); }

    static Value toValue(const Stored& v)
    {
        if constexpr (std::is_same_v<T, Value>) {
            return v;
        } else {
            return v ? Value::object<std::shared_ptr<T>>(v) : Value();
        }
    }
    static Stored fromValue(const Value& v)
    {
        if constexpr (std::is_same_v<T, Value>) {
            return v;
        } else {
            const auto* p = v.objectIf<std::shared_ptr<T>>();
            return p ? *p : nullptr;
        }
    }

private:
    static std::vector<std::pair<Key, Value>> toValues(const std::vector<std::pair<Key, Stored>>& entries)
    {
        std::vector<std::pair<Key, Value>> values;
        values.reserve(entries.size());
        for (const auto& [k, v] : entries) {
            values.emplace_back(k, toValue(v));
        }
        return values;
    }

    std::shared_ptr<BoxBaseImpl> m_impl;
};

} // namespace lodex
