#pragma once

#include <QStringView>

#include <cstddef>
#include <cstdint>

namespace orvane {

// FNV-1a over the UTF-16 units of an id, for hash keys that live within one
// list rebuild: the toolkit's seeded string hash cost most of a rebuild.
inline std::size_t idHash(QStringView id, std::size_t seed = 0) noexcept
{
    std::uint64_t hash = 14695981039346656037ULL ^ seed;
    for (const QChar c : id) {
        hash = (hash ^ c.unicode()) * 1099511628211ULL;
    }
    return static_cast<std::size_t>(hash);
}

} // namespace orvane
