#pragma once

#include <cstdint>
#include <functional>

namespace lodex {

// Decides after each batch whether to compact: (live keys, superseded frames).
using CompactionStrategy = std::function<bool(std::int64_t entries, std::int64_t deletedEntries)>;

inline bool defaultCompactionStrategy(std::int64_t entries, std::int64_t deletedEntries)
{
    // With no keys left the ratio is infinite.
    return deletedEntries > 60 &&
           (entries == 0 || static_cast<double>(deletedEntries) / static_cast<double>(entries) > 0.15);
}

} // namespace lodex
