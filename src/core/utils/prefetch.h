#pragma once

#include <cstddef>

namespace orvane {

// Asks for the memory of an object a few places ahead of its turn in a long
// walk over cold objects, so that the misses of the next ones overlap the
// work on this one instead of following each other.
inline void prefetchLines(const void* begin, std::size_t size)
{
    constexpr std::size_t kLine = 64;
    const auto* bytes = static_cast<const char*>(begin);
    for (std::size_t offset = 0; offset < size; offset += kLine) {
        __builtin_prefetch(bytes + offset);
    }
}

template <typename T>
void prefetchObject(const T& object)
{
    prefetchLines(&object, sizeof(T));
}

} // namespace orvane
