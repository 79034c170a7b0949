#pragma once

#include <cstdint>

// Byte layout of box files: frames of [u32 length][key][typed value][u32 crc],
// little-endian, no header or trailer.
namespace lodex::format {

constexpr std::uint8_t kKeyInt = 0;
constexpr std::uint8_t kKeyString = 1;

constexpr std::uint8_t kTypeNull = 0;
constexpr std::uint8_t kTypeInt = 1;
constexpr std::uint8_t kTypeDouble = 2;
constexpr std::uint8_t kTypeBool = 3;
constexpr std::uint8_t kTypeString = 4;
constexpr std::uint8_t kTypeByteList = 5;
constexpr std::uint8_t kTypeIntList = 6;
constexpr std::uint8_t kTypeDoubleList = 7;
constexpr std::uint8_t kTypeBoolList = 8;
constexpr std::uint8_t kTypeStringList = 9;
constexpr std::uint8_t kTypeList = 10;
constexpr std::uint8_t kTypeMap = 11;
constexpr std::uint8_t kTypeLodexList = 12;

// Length field and checksum.
constexpr std::int64_t kFrameOverhead = 8;

// Nested lists and maps (and adapters reading fields) recurse; a bound keeps
// crafted files from exhausting the stack.
constexpr int kMaxNestingDepth = 64;

} // namespace lodex::format
