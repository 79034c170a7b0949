#pragma once

#include "lodex/adapters/big_int.h"
#include "lodex/adapters/date_time_without_tz.h"
#include "lodex/registry/type_adapter.h"

#include <QDateTime>

namespace lodex {

// Type 18: milliseconds since the epoch, then 1 for UTC or 0 for local.
class DateTimeWithTimezoneAdapter final : public TypeAdapter<QDateTime> {
public:
    int typeId() const override { return 18; }
    QDateTime read(BinaryReader& reader) override;
    void write(BinaryWriter& writer, const QDateTime& value) override;
};

// Type 16: milliseconds since the epoch, read back as a local date-time.
class DateTimeAdapter final : public TypeAdapter<DateTimeWithoutTZ> {
public:
    int typeId() const override { return 16; }
    DateTimeWithoutTZ read(BinaryReader& reader) override;
    void write(BinaryWriter& writer, const DateTimeWithoutTZ& value) override;
};

// Type 17: a count byte, then the decimal digits.
class BigIntAdapter final : public TypeAdapter<BigInt> {
public:
    int typeId() const override { return 17; }
    BigInt read(BinaryReader& reader) override;
    void write(BinaryWriter& writer, const BigInt& value) override;
};

class TypeRegistryImpl;
// Registers the three built-in adapters in their fixed order (18, 16, 17).
void registerBuiltinAdapters(TypeRegistryImpl& registry);

} // namespace lodex
