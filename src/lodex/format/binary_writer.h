/*
 * Abstract interface for appending values to a binary encoding. The methods for one type append a
 * bare payload with no type byte, so whoever decodes it must read the same types in the same
 * order, while write adds the type byte that makes a value self-describing.
 */
#pragma once

#include "lodex/format/key.h"
#include "lodex/format/value.h"

#include <cstdint>

namespace lodex {

class LodexList;

// The encoder as adapters see it.
class BinaryWriter {
public:
    virtual ~BinaryWriter() = default;
    virtual void writeByte(int byte) = 0;
    virtual void writeInt(std::int64_t value) = 0;
    virtual void writeDouble(double value) = 0;
    virtual void writeBool(bool value) = 0;
    // With writeByteCount false nothing marks where the text ends, so its length must be known
    // from elsewhere when reading.
    virtual void writeString(const QString& value, bool writeByteCount = true) = 0;
    virtual void writeByteList(const QByteArray& bytes) = 0;
    virtual void writeIntList(const std::vector<std::int64_t>& list) = 0;
    virtual void writeDoubleList(const std::vector<double>& list) = 0;
    virtual void writeBoolList(const std::vector<bool>& list) = 0;
    virtual void writeStringList(const QStringList& list) = 0;
    virtual void writeList(const std::vector<Value>& list) = 0;
    virtual void writeMap(const Value::MapEntries& map) = 0;
    virtual void writeLodexList(LodexList& list) = 0;
    // A typed value: its type byte, then its payload.
    virtual void write(const Value& value) = 0;
};

} // namespace lodex
