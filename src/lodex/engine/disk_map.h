#pragma once

#include "lodex/box/key_slot_table.h"

#include <cstdint>
#include <vector>

namespace lodex {

// Where a key's frame lies in a box file.
struct LiveFrame {
    Key key;
    std::int64_t offset = 0;
    std::int64_t length = 0;
    std::uint32_t tag = 0; // KeySlotTable::tagOf(key)
    // In the I/O thread's map: whether it is still its key's last frame.
    bool live = true;
};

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
    // ascending offsets. `tag` is the key's KeySlotTable::tagOf.
    void put(const Key& key, std::uint32_t tag, std::int64_t offset, std::int64_t length)
    {
        const auto index = static_cast<std::uint32_t>(m_frames.size());
        const auto slot = find(key, tag);
        if (slot != KeySlotTable::kNone) {
            m_frames[m_table.entryAt(slot)].live = false;
            m_table.setEntryAt(slot, index);
        } else {
            m_table.insertNew(tag, index);
        }
        m_frames.push_back(LiveFrame{key, offset, length, tag, true});
    }

    // put for a key the map does not hold, whose tag is known.
    void putNew(Key key, std::uint32_t tag, std::int64_t offset, std::int64_t length)
    {
        m_table.insertNew(tag, static_cast<std::uint32_t>(m_frames.size()));
        m_frames.push_back(LiveFrame{std::move(key), offset, length, tag, true});
    }

    // Replaces the content by the live frames of distinct keys in file
    // order: the list itself becomes the map's, no frame is copied.
    void assignLive(std::vector<LiveFrame> frames)
    {
        m_frames = std::move(frames);
        // A list with much room to spare (a file of many superseded frames)
        // is not kept at that size.
        if (m_frames.capacity() > m_frames.size() + m_frames.size() / 4 + 64) {
            m_frames.shrink_to_fit();
        }
        m_table.reset(m_frames.size());
        for (std::size_t i = 0; i < m_frames.size(); ++i) {
            m_frames[i].live = true;
            m_table.insertNew(m_frames[i].tag, static_cast<std::uint32_t>(i));
        }
    }

    // A deletion frame: the key has no live frame any more.
    void erase(const Key& key, std::uint32_t tag)
    {
        const auto slot = find(key, tag);
        if (slot != KeySlotTable::kNone) {
            m_frames[m_table.entryAt(slot)].live = false;
            m_table.eraseAt(slot);
        }
    }

    // See KeySlotTable::fetchAhead.
    void fetchAhead(const std::vector<std::uint32_t>& tags, std::size_t i) const
    {
        m_table.fetchAhead(tags, i, [this](std::uint32_t index) {
            return index < m_frames.size() ? &m_frames[index].key : nullptr;
        });
    }

    // Empties the map, keeping room for `expected` frames.
    void clear(std::size_t expected = 0)
    {
        m_frames.clear();
        m_frames.reserve(expected);
        m_table.reset(expected);
    }

    std::size_t size() const { return m_table.size(); }

    // The live frames in file order, neighbours merged.
    std::vector<Run> liveRuns() const
    {
        std::vector<Run> runs;
        for (const LiveFrame& f : m_frames) {
            if (!f.live) {
                continue;
            }
            if (!runs.empty() && runs.back().offset + runs.back().length == f.offset) {
                runs.back().length += f.length;
            } else {
                runs.push_back(Run{f.offset, f.length});
            }
        }
        return runs;
    }

    // After the live frames were copied, in file order, to the start of a
    // new file: only they remain, at their new offsets. Returns the new
    // file's length.
    std::int64_t keepLiveFramesPacked()
    {
        // The table holds exactly the live frames; it learns where each went.
        std::vector<std::uint32_t> moved(m_frames.size());
        std::uint32_t kept = 0;
        std::int64_t offset = 0;
        for (std::size_t i = 0; i < m_frames.size(); ++i) {
            LiveFrame& f = m_frames[i];
            if (!f.live) {
                continue;
            }
            f.offset = offset;
            offset += f.length;
            if (kept != i) {
                m_frames[kept] = std::move(f);
            }
            moved[i] = kept++;
        }
        m_frames.resize(kept);
        if (!m_table.renumber(moved)) {
            // Rebuilt from the stored tags: no key is hashed again.
            m_table.reset(kept);
            for (std::uint32_t i = 0; i < kept; ++i) {
                m_table.insertNew(m_frames[i].tag, i);
            }
        }
        return offset;
    }

private:
    std::size_t find(const Key& key, std::uint32_t tag) const
    {
        return m_table.find(tag, [&](std::uint32_t index) { return m_frames[index].key == key; });
    }

    std::vector<LiveFrame> m_frames;
    KeySlotTable m_table;
};

} // namespace lodex
