#pragma once

#include <cstddef>
#include <cstdint>

namespace lodex {

// The reflected CRC-32 of IEEE 802.3 (zlib's crc32).
class Crc32 {
public:
    static std::uint32_t compute(const std::uint8_t* bytes, std::size_t offset, std::size_t length);
};

} // namespace lodex
