#pragma once

#include "lodex/format/key.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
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

    std::size_t length() const { return m_length; }

    const V* get(const Key& key) const
    {
        const auto slot = find(key);
        return slot == kNone ? nullptr : &m_entries[m_table[slot].entry].value;
    }
    V* get(const Key& key)
    {
        const auto slot = find(key);
        return slot == kNone ? nullptr : &m_entries[m_table[slot].entry].value;
    }

    // Returns the value the key had, if any.
    std::optional<V> insert(const Key& key, V value)
    {
        if ((m_length + 1) * 4 > m_table.size() * 3) {
            grow();
        }
        const std::uint32_t tag = tagOf(key);
        for (std::size_t i = home(tag);; i = (i + 1) & mask()) {
            Slot& slot = m_table[i];
            if (slot.entry == kEmpty) {
                slot = Slot{addEntry(key, std::move(value), tag), tag};
                m_pending.push_back(slot.entry);
                ++m_length;
                return std::nullopt;
            }
            if (slot.tag == tag && m_entries[slot.entry].key == key) {
                return std::exchange(m_entries[slot.entry].value, std::move(value));
            }
        }
    }

    // Returns the removed value, if the key was present.
    std::optional<V> remove(const Key& key)
    {
        const auto slot = find(key);
        if (slot == kNone) {
            return std::nullopt;
        }
        const std::uint32_t index = m_table[slot].entry;
        Entry& entry = m_entries[index];
        std::optional<V> out(std::exchange(entry.value, V{}));
        entry.key = Key();
        entry.live = false;
        // Its place in the order is dropped at the next ordered read; until
        // then the entry may not be reused.
        m_retired.push_back(index);
        --m_length;
        eraseSlot(slot);
        if (m_retired.size() > 64 && m_retired.size() > m_length) {
            updateOrder(); // many removals and no ordered read: give the entries back
        }
        return out;
    }

    void clear()
    {
        m_entries = {};
        m_table = {};
        m_order = {};
        m_pending = {};
        m_retired = {};
        m_free = {};
        m_length = 0;
    }

    // Replaces the content by entries in ascending key order without
    // repeated keys: no key comparison at all.
    void assignSorted(std::vector<std::pair<Key, V>> sorted)
    {
        clear();
        std::size_t capacity = kMinCapacity;
        while (sorted.size() * 4 > capacity * 3) {
            capacity *= 2;
        }
        m_table.assign(capacity, Slot{});
        m_entries.reserve(sorted.size());
        m_order.reserve(sorted.size());
        for (auto& [key, value] : sorted) {
            const std::uint32_t tag = tagOf(key);
            const auto index = static_cast<std::uint32_t>(m_entries.size());
            m_entries.push_back(Entry{std::move(key), std::move(value), tag, true});
            std::size_t i = home(tag);
            while (m_table[i].entry != kEmpty) {
                i = (i + 1) & mask();
            }
            m_table[i] = Slot{index, tag};
            m_order.push_back(index);
        }
        m_length = sorted.size();
    }

    // In key order.
    template <typename F>
    void forEach(F&& f) const
    {
        updateOrder();
        for (const auto index : m_order) {
            const Entry& e = m_entries[index];
            f(e.key, e.value);
        }
    }

    // In no particular order, without bringing the order up to date.
    template <typename F>
    void forEachUnordered(F&& f) const
    {
        for (const Entry& e : m_entries) {
            if (e.live) {
                f(e.key, e.value);
            }
        }
    }

private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    static constexpr std::size_t kNone = SIZE_MAX;
    static constexpr std::size_t kMinCapacity = 16;

    struct Entry {
        Key key;
        V value;
        std::uint32_t tag;
        bool live;
    };
    struct Slot {
        std::uint32_t entry = kEmpty;
        std::uint32_t tag = 0;
    };

    static std::uint32_t tagOf(const Key& key)
    {
        const auto h = static_cast<std::uint64_t>(key.hash());
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }
    std::size_t mask() const { return m_table.size() - 1; }
    // Fibonacci hashing: the tag's high bits pick the slot.
    std::size_t home(std::uint32_t tag) const
    {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(tag) * 0x9E3779B97F4A7C15ULL) >> 32) & mask();
    }

    std::size_t find(const Key& key) const
    {
        if (m_length == 0) {
            return kNone;
        }
        const std::uint32_t tag = tagOf(key);
        for (std::size_t i = home(tag);; i = (i + 1) & mask()) {
            const Slot& slot = m_table[i];
            if (slot.entry == kEmpty) {
                return kNone;
            }
            if (slot.tag == tag && m_entries[slot.entry].key == key) {
                return i;
            }
        }
    }

    std::uint32_t addEntry(const Key& key, V value, std::uint32_t tag)
    {
        if (!m_free.empty()) {
            const auto index = m_free.back();
            m_free.pop_back();
            m_entries[index] = Entry{key, std::move(value), tag, true};
            return index;
        }
        m_entries.push_back(Entry{key, std::move(value), tag, true});
        return static_cast<std::uint32_t>(m_entries.size() - 1);
    }

    // Linear probing without tombstones: later slots of the probe sequence
    // move back into the gap.
    void eraseSlot(std::size_t gap)
    {
        std::size_t j = gap;
        for (;;) {
            j = (j + 1) & mask();
            if (m_table[j].entry == kEmpty) {
                break;
            }
            const std::size_t k = home(m_table[j].tag);
            // The slot stays when its home lies cyclically in (gap, j].
            const bool stays = gap <= j ? (gap < k && k <= j) : (gap < k || k <= j);
            if (!stays) {
                m_table[gap] = m_table[j];
                gap = j;
            }
        }
        m_table[gap] = Slot{};
    }

    void grow()
    {
        std::vector<Slot> old = std::move(m_table);
        m_table.assign(std::max(kMinCapacity, old.size() * 2), Slot{});
        for (const Slot& s : old) {
            if (s.entry == kEmpty) {
                continue;
            }
            std::size_t i = home(s.tag);
            while (m_table[i].entry != kEmpty) {
                i = (i + 1) & mask();
            }
            m_table[i] = s;
        }
    }

    void updateOrder() const
    {
        if (m_pending.empty() && m_retired.empty()) {
            return;
        }
        const auto dead = [this](std::uint32_t index) { return !m_entries[index].live; };
        if (!m_retired.empty()) {
            m_order.erase(std::remove_if(m_order.begin(), m_order.end(), dead), m_order.end());
            m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(), dead), m_pending.end());
        }
        const auto before = [this](std::uint32_t a, std::uint32_t b) {
            return Key::compare(m_entries[a].key, m_entries[b].key) < 0;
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

    std::vector<Entry> m_entries;
    std::vector<Slot> m_table;
    std::size_t m_length = 0;
    // The live entries in key order as of the last ordered read; those added
    // since; those removed since (reusable once dropped from the order); and
    // those free for reuse.
    mutable std::vector<std::uint32_t> m_order;
    mutable std::vector<std::uint32_t> m_pending;
    mutable std::vector<std::uint32_t> m_retired;
    mutable std::vector<std::uint32_t> m_free;
};

} // namespace lodex
