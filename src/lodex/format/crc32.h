#pragma once

#include <cstddef>
#include <cstdint>

namespace lodex {

// The reflected CRC-32 of IEEE 802.3 (zlib's crc32).
class Crc32 {
public:
    // Folds 64 bytes at a time with the CPU's carry-less multiply where it
    // has one, else the table-driven form; both give the same result.
    static std::uint32_t compute(const std::uint8_t* bytes, std::size_t offset, std::size_t length);
    // The table-driven form alone.
    static std::uint32_t computeWithTable(const std::uint8_t* bytes, std::size_t offset, std::size_t length);
    // Whether compute takes the carry-less multiply path on this CPU.
    static bool usesCarrylessMultiply();
};

} // namespace lodex
