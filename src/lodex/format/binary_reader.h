#pragma once

#include "lodex/format/key.h"
#include "lodex/format/stored_text.h"
#include "lodex/format/value.h"

#include <cstdint>
#include <optional>

namespace lodex {

// The decoder as adapters see it.
class BinaryReader {
public:
    virtual ~BinaryReader() = default;
    virtual int readByte() = 0;
    virtual std::int64_t readInt() = 0;
    virtual double readDouble() = 0;
    virtual bool readBool() = 0;
    // Reads byteCount bytes of UTF-8, or a u32 count first when none is given.
    virtual QString readString(std::optional<std::int64_t> byteCount = std::nullopt) = 0;
    // When the next value is a string: it, type byte and all; else none, and
    // nothing is read. Over a box's file a long one is checked and left
    // undecoded where it lies.
    virtual std::optional<StoredText> readText() = 0;
    virtual QByteArray readByteList() = 0;
    virtual std::vector<std::int64_t> readIntList() = 0;
    virtual std::vector<double> readDoubleList() = 0;
    virtual std::vector<bool> readBoolList() = 0;
    virtual QStringList readStringList() = 0;
    virtual std::vector<Value> readList() = 0;
    virtual Value::MapEntries readMap() = 0;
    virtual Value readLodexList() = 0;
    // A typed value: its type byte, then its payload.
    virtual Value read() = 0;
    virtual Key readKey() = 0;
    virtual std::int64_t availableBytes() const = 0;
};

} // namespace lodex
