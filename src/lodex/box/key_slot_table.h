#pragma once

#include "lodex/format/key.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lodex {

// The hash table part of a map whose keys live in an array of entries kept
// by the owner: open addressing with linear probing over (tag, entry number)
// slots, no tombstones. The tag, 32 bits of the key's hash, picks the home
// slot and spares most key comparisons; a table is rebuilt from tags alone.
class KeySlotTable {
public:
    static constexpr std::size_t kNone = SIZE_MAX;
    static constexpr std::uint32_t kNoEntry = UINT32_MAX;

    static std::uint32_t tagOf(const Key& key)
    {
        const auto h = static_cast<std::uint64_t>(key.hash());
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }

    std::size_t size() const { return m_size; }

    // The position of the slot with `tag` whose entry `matches`, or kNone.
    template <typename Matches>
    std::size_t find(std::uint32_t tag, Matches&& matches) const
    {
        if (m_size == 0) {
            return kNone;
        }
        for (std::size_t i = home(tag);; i = (i + 1) & mask()) {
            const Slot& slot = m_slots[i];
            if (slot.entry == kEmpty) {
                return kNone;
            }
            if (slot.tag == tag && matches(slot.entry)) {
                return i;
            }
        }
    }

    // A batch looks its keys up in a table of many random keys, each lookup
    // waiting on memory for the slot, then the entry, then the key's text.
    // Called before the lookup of key `i` of the batch (`tags` holds the
    // batch's tags), this starts those loads for the keys further on, one
    // step a key: the home slot of the key 3 * kAhead on, the entry of the
    // key 2 * kAhead on (its slot is in reach by then) and the text of the
    // key kAhead on (its entry is). `keyAt` gives the key of an entry
    // number, or null for a number that is no entry.
    template <typename KeyAt>
    void fetchAhead(const std::vector<std::uint32_t>& tags, std::size_t i, KeyAt&& keyAt) const
    {
        constexpr std::size_t kAhead = 6;
        if (m_slots.empty()) {
            return;
        }
        if (i + 3 * kAhead < tags.size()) {
            __builtin_prefetch(&m_slots[home(tags[i + 3 * kAhead])]);
        }
        if (i + 2 * kAhead < tags.size()) {
            if (const Key* key = keyAt(entryAtHome(tags[i + 2 * kAhead]))) {
                __builtin_prefetch(key);
            }
        }
        if (i + kAhead < tags.size()) {
            const Key* key = keyAt(entryAtHome(tags[i + kAhead]));
            if (key && key->isString()) {
                __builtin_prefetch(key->stringRef().constData());
            }
        }
    }

    std::uint32_t entryAt(std::size_t position) const { return m_slots[position].entry; }
    void setEntryAt(std::size_t position, std::uint32_t entry) { m_slots[position].entry = entry; }

    // Adds an entry whose key is not in the table.
    void insertNew(std::uint32_t tag, std::uint32_t entry)
    {
        if ((m_size + 1) * 4 > m_slots.size() * 3) {
            rehash(std::max(kMinCapacity, m_slots.size() * 2));
        }
        place(tag, entry);
        ++m_size;
    }

    void eraseAt(std::size_t gap)
    {
        std::size_t j = gap;
        for (;;) {
            j = (j + 1) & mask();
            if (m_slots[j].entry == kEmpty) {
                break;
            }
            const std::size_t k = home(m_slots[j].tag);
            // A slot stays where it is when its home lies cyclically in (gap, j].
            const bool stays = gap <= j ? (gap < k && k <= j) : (gap < k || k <= j);
            if (!stays) {
                m_slots[gap] = m_slots[j];
                gap = j;
            }
        }
        m_slots[gap] = Slot{};
        --m_size;
    }

    // Empties the table, keeping room for `expected` entries.
    void reset(std::size_t expected = 0)
    {
        m_slots.assign(capacityFor(expected), Slot{});
        m_size = 0;
    }

    // After the owner moved its entries: each slot's entry number `e`
    // becomes `moved[e]`. The slots stay where they are, so this is one pass
    // in memory order instead of a rebuild. Returns false, changing nothing,
    // when a table built for the entries now held would have another size;
    // the owner then rebuilds it with reset and insertNew.
    bool renumber(const std::vector<std::uint32_t>& moved)
    {
        if (capacityFor(m_size) != m_slots.size()) {
            return false;
        }
        for (Slot& slot : m_slots) {
            if (slot.entry != kEmpty) {
                slot.entry = moved[slot.entry];
            }
        }
        return true;
    }

private:
    static constexpr std::uint32_t kEmpty = kNoEntry;
    static constexpr std::size_t kMinCapacity = 16;

    struct Slot {
        std::uint32_t entry = kEmpty;
        std::uint32_t tag = 0;
    };

    static std::size_t capacityFor(std::size_t expected)
    {
        std::size_t capacity = expected == 0 ? 0 : kMinCapacity;
        while (expected * 4 > capacity * 3) {
            capacity *= 2;
        }
        return capacity;
    }

    std::size_t mask() const { return m_slots.size() - 1; }
    // Fibonacci hashing of the tag.
    std::size_t home(std::uint32_t tag) const
    {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(tag) * 0x9E3779B97F4A7C15ULL) >> 32) & mask();
    }

    // The entry in the home slot of `tag` when that slot holds the tag
    // (where most finds end), else kNoEntry.
    std::uint32_t entryAtHome(std::uint32_t tag) const
    {
        const Slot& slot = m_slots[home(tag)];
        return slot.tag == tag ? slot.entry : kNoEntry;
    }

    void place(std::uint32_t tag, std::uint32_t entry)
    {
        std::size_t i = home(tag);
        while (m_slots[i].entry != kEmpty) {
            i = (i + 1) & mask();
        }
        m_slots[i] = Slot{entry, tag};
    }

    void rehash(std::size_t capacity)
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(capacity, Slot{});
        for (const Slot& s : old) {
            if (s.entry != kEmpty) {
                place(s.tag, s.entry);
            }
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_size = 0;
};

} // namespace lodex
