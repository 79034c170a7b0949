#include "lodex/adapters/builtin_adapters.h"

#include "lodex/lodex_error.h"
#include "lodex/registry/type_registry_impl.h"

#include <atomic>
#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#endif
#include <limits>
#include <mutex>
#include <thread>

namespace lodex {

namespace {

constexpr std::int64_t kMaxMillis = 8'640'000'000'000'000LL;

std::int64_t checkedMillis(const QDateTime& value)
{
    if (!value.isValid()) {
        throw ArgumentError(QStringLiteral("An invalid date-time cannot be stored."));
    }
    const auto ms = value.toMSecsSinceEpoch();
    if (ms < -kMaxMillis || ms > kMaxMillis) {
        throw ArgumentError(QStringLiteral("Date-time out of the storable range: %1 ms.").arg(ms));
    }
    return ms;
}

// A local conversion takes a lock inside Qt and another inside the C
// library, and a thread that finds either taken sleeps in the kernel until
// woken: box files decoded on several threads at once spent more time
// sleeping and waking there than converting. The conversions run one at a
// time either way; this lock in front of them spins briefly instead.
class LocalConversionLock {
public:
    void lock()
    {
        // A waiter reads the flag until it clears and only then tries to
        // take it: trying all along would pull the flag's cache line away
        // from the thread that holds it, slowing its conversion and its
        // release.
        for (int spins = 0; m_taken.test_and_set(std::memory_order_acquire);) {
            while (m_taken.test(std::memory_order_relaxed)) {
                if (++spins >= kSpinsBeforeYield) {
                    std::this_thread::yield();
                } else {
                    pause();
                }
            }
        }
    }
    void unlock() { m_taken.clear(std::memory_order_release); }

private:
    static void pause()
    {
#if defined(__x86_64__) || defined(_M_X64)
        _mm_pause();
#endif
    }

    static constexpr int kSpinsBeforeYield = 1000;
    std::atomic_flag m_taken;
};

QDateTime convertToLocal(std::int64_t ms)
{
    static LocalConversionLock conversions;
    const std::lock_guard lock(conversions);
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
}

thread_local LocalTimeMemo* t_memo = nullptr;

// No stored instant lies this far out, so it marks an empty entry.
constexpr std::int64_t kNoMillis = std::numeric_limits<std::int64_t>::min();

QDateTime localFromMillis(std::int64_t ms)
{
    return t_memo ? t_memo->local(ms) : convertToLocal(ms);
}

std::int64_t readMillis(BinaryReader& reader)
{
    const auto ms = reader.readInt();
    if (ms < -kMaxMillis || ms > kMaxMillis) {
        throw RangeError(QStringLiteral("Date-time out of range: %1 ms.").arg(ms));
    }
    return ms;
}

} // namespace

LocalTimeMemo::LocalTimeMemo() : m_outer(t_memo)
{
    for (auto& e : m_entries) {
        e.ms = kNoMillis;
    }
    t_memo = this;
}

LocalTimeMemo::~LocalTimeMemo()
{
    t_memo = m_outer;
}

QDateTime LocalTimeMemo::local(std::int64_t ms)
{
    // Midnights lie whole days apart, a multiple of 1024 ms: the low bits
    // alone would put them all in one entry.
    const auto slot = static_cast<std::size_t>((static_cast<std::uint64_t>(ms) * 0x9E3779B97F4A7C15ULL) >> 56);
    Entry& e = m_entries[slot % kEntries];
    if (e.ms != ms) {
        e.value = convertToLocal(ms);
        e.ms = ms;
    }
    return e.value;
}

BigInt BigInt::parse(const QString& text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    const auto digits = QStringView(text).mid(negative ? 1 : 0);
    if (digits.isEmpty()) {
        throw FormatError(QStringLiteral("Invalid integer: \"%1\"").arg(text));
    }
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            throw FormatError(QStringLiteral("Invalid integer: \"%1\"").arg(text));
        }
    }
    qsizetype first = 0;
    while (first < digits.size() - 1 && digits[first] == QLatin1Char('0')) {
        ++first;
    }
    BigInt out;
    const auto canonical = digits.mid(first).toString();
    out.m_digits = (negative && canonical != QLatin1String("0")) ? QLatin1Char('-') + canonical : canonical;
    return out;
}

QDateTime DateTimeWithTimezoneAdapter::read(BinaryReader& reader)
{
    const auto ms = readMillis(reader);
    const bool utc = reader.readByte() == 1;
    return utc ? QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC) : localFromMillis(ms);
}

void DateTimeWithTimezoneAdapter::write(BinaryWriter& writer, const QDateTime& value)
{
    writer.writeInt(checkedMillis(value));
    writer.writeBool(value.timeSpec() == Qt::UTC);
}

DateTimeWithoutTZ DateTimeAdapter::read(BinaryReader& reader)
{
    return DateTimeWithoutTZ(localFromMillis(readMillis(reader)));
}

void DateTimeAdapter::write(BinaryWriter& writer, const DateTimeWithoutTZ& value)
{
    writer.writeInt(checkedMillis(value));
}

BigInt BigIntAdapter::read(BinaryReader& reader)
{
    const int count = reader.readByte();
    return BigInt::parse(reader.readString(count));
}

void BigIntAdapter::write(BinaryWriter& writer, const BigInt& value)
{
    const auto text = value.toString();
    if (text.size() > 255) {
        throw ArgumentError(
            QStringLiteral("Integer too long to store: %1 characters, at most 255 are allowed.").arg(text.size()));
    }
    writer.writeByte(static_cast<int>(text.size()));
    writer.writeString(text, false);
}

void registerBuiltinAdapters(TypeRegistryImpl& registry)
{
    registry.registerAdapter<QDateTime>(std::make_shared<DateTimeWithTimezoneAdapter>(), true);
    registry.registerAdapter<DateTimeWithoutTZ>(std::make_shared<DateTimeAdapter>(), true);
    registry.registerAdapter<BigInt>(std::make_shared<BigIntAdapter>(), true);
}

} // namespace lodex
