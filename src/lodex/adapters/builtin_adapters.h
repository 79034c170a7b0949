#pragma once

#include "lodex/adapters/big_int.h"
#include "lodex/adapters/date_time_without_tz.h"
#include "lodex/registry/type_adapter.h"

#include <QDateTime>

#include <array>
#include <cstdint>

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

// While one lives on a thread, that thread's local date-time reads convert
// each stored instant once: the records of a box decoded together share many
// (the midnights of completion and due days). The conversions it keeps stay
// valid while it lives, so it spans one decoding pass and no longer.
class LocalTimeMemo {
public:
    LocalTimeMemo();
    ~LocalTimeMemo();
    LocalTimeMemo(const LocalTimeMemo&) = delete;
    LocalTimeMemo& operator=(const LocalTimeMemo&) = delete;

    // The local date-time of ms, from the memo when it holds it.
    QDateTime local(std::int64_t ms);

private:
    struct Entry {
        std::int64_t ms;
        QDateTime value;
    };
    static constexpr std::size_t kEntries = 256;
    std::array<Entry, kEntries> m_entries;
    LocalTimeMemo* m_outer;
};

class TypeRegistryImpl;
// Registers the three built-in adapters in their fixed order (18, 16, 17).
void registerBuiltinAdapters(TypeRegistryImpl& registry);

} // namespace lodex
