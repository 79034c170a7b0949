#pragma once

#include "lodex/adapters/big_int.h"
#include "lodex/adapters/date_time_without_tz.h"
#include "lodex/registry/type_adapter.h"

#include <QDateTime>

#include <array>
#include <cstddef>
#include <cstdint>

namespace lodex {

constexpr int kDateTimeTypeId = 16;
constexpr int kDateTimeWithTimezoneTypeId = 18;

// Type 18: milliseconds since the epoch, then 1 for UTC or 0 for local.
class DateTimeWithTimezoneAdapter final : public TypeAdapter<QDateTime> {
public:
    int typeId() const override { return kDateTimeWithTimezoneTypeId; }
    QDateTime read(BinaryReader& reader) override;
    void write(BinaryWriter& writer, const QDateTime& value) override;
};

// Type 16: milliseconds since the epoch, read back as a local date-time.
class DateTimeAdapter final : public TypeAdapter<DateTimeWithoutTZ> {
public:
    int typeId() const override { return kDateTimeTypeId; }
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
//
// A conversion runs one at a time for the whole process (a lock inside Qt
// and one inside the C library), and threads decoding at once that convert
// by turns move the conversion's data between their cores at every turn.
// A decoding thread therefore collects the stored instants a run of frames
// seems to hold and converts them all in one turn before it decodes them.
class LocalTimeMemo {
public:
    LocalTimeMemo();
    ~LocalTimeMemo();
    LocalTimeMemo(const LocalTimeMemo&) = delete;
    LocalTimeMemo& operator=(const LocalTimeMemo&) = delete;

    // The local date-time of ms, from the memo when it holds it.
    QDateTime local(std::int64_t ms);

    // Notes the stored local instants that `bytes` seem to hold: every
    // place that reads as a local date-time value of either kind. A place
    // that only looks like one costs a conversion never used; one missed is
    // converted when it is read.
    void collect(const std::uint8_t* bytes, std::size_t size);
    // Converts the instants collected since the last call that the memo
    // does not hold, in one turn.
    void convertCollected();

private:
    struct Entry {
        std::int64_t ms;
        QDateTime value;
    };
    // Room for the instants of a run of frames converted together, few of
    // them falling on one entry. Held inline: a block this large taken from
    // the heap while the decoding threads start makes the C library sweep
    // its lists of small free blocks (a closed box's records) there.
    static constexpr std::size_t kEntries = 1024;
    // Beyond this many collected at once, the rest are left to their reads.
    static constexpr std::size_t kMaxCollected = 256;

    Entry& entryOf(std::int64_t ms);

    std::array<Entry, kEntries> m_entries;
    std::array<std::int64_t, kMaxCollected> m_collected;
    std::size_t m_collectedCount = 0;
    LocalTimeMemo* m_outer;
};

class TypeRegistryImpl;
// Registers the three built-in adapters in their fixed order (18, 16, 17).
void registerBuiltinAdapters(TypeRegistryImpl& registry);

} // namespace lodex
