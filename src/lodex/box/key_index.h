#pragma once

#include "lodex/box/key_slot_table.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace lodex {

// The map from key to value of one box: an open-addressing hash table
// (linear probing) over a dense array of entries, with the key order kept
// beside it and brought up to date only when an ordered result is asked for.
//
// Most writes to a box overwrite present keys, which leaves the order as it
// is; keys added since the last ordered read wait in a list that is sorted
// and merged in then, and removed keys are dropped from the order then. So
// a batch of new keys costs one hash insert each, and a read in key order
// after it one sort of the new keys and one linear merge.
template <typename V>
class KeyIndex {
public:
    KeyIndex() = default;
    KeyIndex(const KeyIndex&) = delete;
    KeyIndex& operator=(const KeyIndex&) = delete;

    std::size_t length() const { return m_table.size(); }
    // Grows with every insert, removal and reset: two equal readings hold
    // the same entries.
    std::uint64_t changeCount() const { return m_changes; }

    const V* get(const Key& key) const
    {
        const auto slot = find(key);
        return slot == KeySlotTable::kNone ? nullptr : &m_entries[m_table.entryAt(slot)].second;
    }
    V* get(const Key& key)
    {
        const auto slot = find(key);
        return slot == KeySlotTable::kNone ? nullptr : &m_entries[m_table.entryAt(slot)].second;
    }

    // See KeySlotTable::fetchAhead.
    void fetchAhead(const std::vector<std::uint32_t>& tags, std::size_t i) const
    {
        m_table.fetchAhead(tags, i, [this](std::uint32_t index) {
            return index < m_entries.size() ? &m_entries[index].first : nullptr;
        });
    }

    // Returns the value the key had, if any.
    std::optional<V> insert(const Key& key, V value) { return insert(key, KeySlotTable::tagOf(key), std::move(value)); }
    // The same, for a key whose KeySlotTable::tagOf is known.
    std::optional<V> insert(const Key& key, std::uint32_t tag, V value)
    {
        ++m_changes;
        const auto slot = find(key, tag);
        if (slot != KeySlotTable::kNone) {
            return std::exchange(m_entries[m_table.entryAt(slot)].second, std::move(value));
        }
        const auto index = addEntry(key, std::move(value));
        m_table.insertNew(tag, index);
        m_pending.push_back(index);
        return std::nullopt;
    }

    // Returns the removed value, if the key was present.
    std::optional<V> remove(const Key& key) { return remove(key, KeySlotTable::tagOf(key)); }
    std::optional<V> remove(const Key& key, std::uint32_t tag)
    {
        const auto slot = find(key, tag);
        if (slot == KeySlotTable::kNone) {
            return std::nullopt;
        }
        ++m_changes;
        const std::uint32_t index = m_table.entryAt(slot);
        auto& [entryKey, entryValue] = m_entries[index];
        std::optional<V> out(std::exchange(entryValue, V{}));
        entryKey = Key();
        m_live[index] = 0;
        // Its place in the order is dropped at the next ordered read; until
        // then the entry may not be reused.
        m_retired.push_back(index);
        m_table.eraseAt(slot);
        if (m_retired.size() > 64 && m_retired.size() > m_table.size()) {
            updateOrder(); // many removals and no ordered read: give the entries back
        }
        return out;
    }

    void clear()
    {
        ++m_changes;
        m_entries = {};
        m_live = {};
        m_table.reset();
        m_order = {};
        m_pending = {};
        m_retired = {};
        m_free = {};
    }

    // Replaces the content by entries in ascending key order without
    // repeated keys: no key comparison at all, and the list itself becomes
    // the entries. `tags`, when given, holds each key's KeySlotTable::tagOf,
    // so no key is read.
    void assignSorted(std::vector<std::pair<Key, V>> sorted, const std::vector<std::uint32_t>& tags = {})
    {
        std::vector<std::uint32_t> order(sorted.size());
        std::iota(order.begin(), order.end(), std::uint32_t{0});
        assign(std::move(sorted), tags, std::move(order));
    }

    // The same for entries in any order, `order` holding their places in
    // ascending key order: the entries stay where they are.
    void assign(std::vector<std::pair<Key, V>> entries, const std::vector<std::uint32_t>& tags,
                std::vector<std::uint32_t> order)
    {
        clear();
        m_table.reset(entries.size());
        m_entries = std::move(entries);
        // A list with much room to spare (a file of many superseded frames)
        // is not kept at that size.
        if (m_entries.capacity() > m_entries.size() + m_entries.size() / 4 + 64) {
            m_entries.shrink_to_fit();
        }
        m_live.assign(m_entries.size(), 1);
        m_order = std::move(order);
        const bool tagged = tags.size() == m_entries.size();
        for (std::uint32_t index = 0; index < m_entries.size(); ++index) {
            m_table.insertNew(tagged ? tags[index] : KeySlotTable::tagOf(m_entries[index].first), index);
        }
    }

    // In key order.
    template <typename F>
    void forEach(F&& f) const
    {
        updateOrder();
        for (const auto index : m_order) {
            const auto& [key, value] = m_entries[index];
            f(key, value);
        }
    }

    // In no particular order, without bringing the order up to date.
    template <typename F>
    void forEachUnordered(F&& f) const
    {
        for (std::size_t index = 0; index < m_entries.size(); ++index) {
            if (m_live[index]) {
                f(m_entries[index].first, m_entries[index].second);
            }
        }
    }

private:
    std::size_t find(const Key& key, std::uint32_t tag) const
    {
        return m_table.find(tag, [&](std::uint32_t index) { return m_entries[index].first == key; });
    }
    std::size_t find(const Key& key) const { return find(key, KeySlotTable::tagOf(key)); }

    std::uint32_t addEntry(const Key& key, V value)
    {
        if (!m_free.empty()) {
            const auto index = m_free.back();
            m_free.pop_back();
            m_entries[index] = {key, std::move(value)};
            m_live[index] = 1;
            return index;
        }
        m_entries.emplace_back(key, std::move(value));
        m_live.push_back(1);
        return static_cast<std::uint32_t>(m_entries.size() - 1);
    }

    void updateOrder() const
    {
        if (m_pending.empty() && m_retired.empty()) {
            return;
        }
        const auto dead = [this](std::uint32_t index) { return m_live[index] == 0; };
        if (!m_retired.empty()) {
            m_order.erase(std::remove_if(m_order.begin(), m_order.end(), dead), m_order.end());
            m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(), dead), m_pending.end());
        }
        const auto before = [this](std::uint32_t a, std::uint32_t b) {
            return Key::compare(m_entries[a].first, m_entries[b].first) < 0;
        };
        std::sort(m_pending.begin(), m_pending.end(), before);
        if (m_order.empty()) {
            m_order.swap(m_pending);
        } else if (!m_pending.empty()) {
            std::vector<std::uint32_t> merged;
            merged.reserve(m_order.size() + m_pending.size());
            std::merge(m_order.begin(), m_order.end(), m_pending.begin(), m_pending.end(), std::back_inserter(merged),
                       before);
            m_order.swap(merged);
        }
        m_pending.clear();
        m_free.insert(m_free.end(), m_retired.begin(), m_retired.end());
        m_retired.clear();
    }

    // Each entry's key and value, and whether it holds a key: a removed
    // entry waits for reuse. The pairs are the list a box file's replay
    // hands over, taken as they are.
    std::vector<std::pair<Key, V>> m_entries;
    std::uint64_t m_changes = 0;
    std::vector<char> m_live;
    KeySlotTable m_table;
    // The live entries in key order as of the last ordered read; those added
    // since; those removed since (reusable once dropped from the order); and
    // those free for reuse.
    mutable std::vector<std::uint32_t> m_order;
    mutable std::vector<std::uint32_t> m_pending;
    mutable std::vector<std::uint32_t> m_retired;
    mutable std::vector<std::uint32_t> m_free;
};

} // namespace lodex
