#pragma once

#include "lodex/format/key.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace lodex {

// Where the frames of a box file lie, on the box's I/O thread: every frame
// appended since the last compaction in file order, each marked live while
// it is its key's last frame. Compaction reads the live frames in file order
// from here without sorting, and merges neighbours into runs it copies in
// one piece: after batched overwrites the live frames lie in long runs.
class DiskMap {
public:
    struct Run {
        std::int64_t offset = 0;
        std::int64_t length = 0;
    };

    // The frame at `offset` is now the key's live frame; frames come in
    // ascending offsets.
    void put(const Key& key, std::int64_t offset, std::int64_t length)
    {
        const auto [it, added] = m_slotOf.try_emplace(key, 0);
        if (!added) {
            m_slots[it->second].owner = nullptr;
        }
        it->second = m_slots.size();
        m_slots.push_back(Slot{offset, length, &it->second});
    }

    // A deletion frame: the key has no live frame any more.
    void erase(const Key& key)
    {
        const auto it = m_slotOf.find(key);
        if (it != m_slotOf.end()) {
            m_slots[it->second].owner = nullptr;
            m_slotOf.erase(it);
        }
    }

    void clear()
    {
        m_slotOf.clear();
        m_slots.clear();
    }

    std::size_t size() const { return m_slotOf.size(); }

    // The live frames in file order, neighbours merged.
    std::vector<Run> liveRuns() const
    {
        std::vector<Run> runs;
        for (const Slot& s : m_slots) {
            if (!s.owner) {
                continue;
            }
            if (!runs.empty() && runs.back().offset + runs.back().length == s.offset) {
                runs.back().length += s.length;
            } else {
                runs.push_back(Run{s.offset, s.length});
            }
        }
        return runs;
    }

    // After the live frames were copied, in file order, to the start of a
    // new file: only they remain, at their new offsets. Returns the new
    // file's length.
    std::int64_t keepLiveFramesPacked()
    {
        std::size_t kept = 0;
        std::int64_t offset = 0;
        for (Slot& s : m_slots) {
            if (!s.owner) {
                continue;
            }
            *s.owner = kept;
            m_slots[kept++] = Slot{offset, s.length, s.owner};
            offset += s.length;
        }
        m_slots.resize(kept);
        return offset;
    }

private:
    struct Slot {
        std::int64_t offset;
        std::int64_t length;
        std::size_t* owner; // the key's entry in m_slotOf; null once superseded
    };

    std::unordered_map<Key, std::size_t, KeyHash> m_slotOf;
    std::vector<Slot> m_slots;
};

} // namespace lodex
