/*
 * Decodes keys, values and whole frames from one byte buffer, owned or borrowed, by moving a
 * single offset forward under a limit. A frame is measured and checksummed first; then the limit
 * is narrowed to its body, the key is read, and the rest goes through the type-byte dispatch in
 * read(), which recurses for lists and maps and hands unlisted types to registered adapters. The
 * offset, limit, nesting depth and current key text are shared by all these steps, so a reader
 * serves one decoding at a time.
 */
#include "lodex/format/binary_reader_impl.h"

#include "lodex/format/crc32.h"
#include "lodex/format/format_constants.h"
#include "lodex/format/list_box.h"
#include "lodex/format/lodex_list_impl.h"
#include "lodex/format/utf8.h"
#include "lodex/lodex_error.h"
#include "lodex/registry/type_registry_impl.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace lodex {

namespace {

// Built byte by byte, lowest first, so neither alignment nor the host's byte order matters: 10 01
// 00 00 in hex gives 16 + 256 = 272. Nothing is bounds-checked here; callers must have done that.
std::uint32_t loadU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace

void BinaryReaderImpl::notEnoughBytes()
{
    throw RangeError(QStringLiteral("Not enough bytes available."));
}

// m_data points into m_owned, not into the argument, so m_owned has to be declared, and thereby
// initialised, before it.
BinaryReaderImpl::BinaryReaderImpl(QByteArray bytes, const TypeRegistryImpl* registry)
    : m_owned(std::move(bytes)),
      m_data(reinterpret_cast<const std::uint8_t*>(m_owned.constData())),
      m_size(static_cast<std::size_t>(m_owned.size())),
      m_limit(m_size),
      m_registry(registry),
      m_resolver(globalListBoxResolver())
{
}

// Borrows the bytes without copying: they must outlive the reader.
BinaryReaderImpl::BinaryReaderImpl(const std::uint8_t* data, std::size_t size, const TypeRegistryImpl* registry)
    : m_data(data), m_size(size), m_limit(size), m_registry(registry), m_resolver(globalListBoxResolver())
{
}

void BinaryReaderImpl::limitAvailableBytes(std::int64_t n)
{
    // Tested before the cast, which would turn a negative count into a huge one.
    if (n < 0) {
        notEnoughBytes();
    }
    require(static_cast<std::uint64_t>(n));
    // Counted from the current offset, not from the start of the buffer.
    m_limit = m_offset + static_cast<std::size_t>(n);
}

std::uint32_t BinaryReaderImpl::readU32()
{
    require(4);
    const auto v = loadU32(m_data + m_offset);
    m_offset += 4;
    return v;
}

double BinaryReaderImpl::readDouble()
{
    require(8);
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        bits |= static_cast<std::uint64_t>(m_data[m_offset + static_cast<std::size_t>(i)]) << (8 * i);
    }
    m_offset += 8;
    return std::bit_cast<double>(bits);
}

// The upper bound is 2^63, which a double holds exactly while 2^63 - 1 is not representable, hence
// >= above; -2^63 itself fits and passes.
double BinaryReaderImpl::readIntegerDouble()
{
    const double d = readDouble();
    // Converting NaN, an infinity or a value outside the 64-bit range to an
    // integer is undefined; refuse it.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) {
        throw RangeError(QStringLiteral("Integer out of range: %1").arg(d));
    }
    return d;
}

// Integers are stored as doubles, so beyond 2^53 not each one can be represented. A fraction is
// dropped towards zero: -2.7 becomes -2.
std::int64_t BinaryReaderImpl::readInt()
{
    return static_cast<std::int64_t>(std::trunc(readIntegerDouble()));
}

bool BinaryReaderImpl::readBool()
{
    return readByte() != 0;
}

// Tries two shortcuts before decoding: the text of the current frame's key, then a table of
// recently read texts. Both return a shared QString instead of allocating a new one. The count is
// in bytes, not characters.
QString BinaryReaderImpl::readString(std::optional<std::int64_t> byteCount)
{
    const std::uint64_t n = byteCount ? static_cast<std::uint64_t>(*byteCount) : readU32();
    if (byteCount && *byteCount < 0) {
        notEnoughBytes();
    }
    require(n);
    // m_keyBytes is 0 until the frame's key has been read, and n > 0 keeps an empty string from
    // matching then.
    if (n == m_keyBytes && n > 0 && std::memcmp(m_data + m_offset, m_data + m_keyAt, m_keyBytes) == 0) {
        m_offset += m_keyBytes;
        return m_keyText;
    }
    QString* recent = nullptr;
    // kSharedMin must be at least 8, or the loads below would leave the text. Under 16 bytes they
    // overlap, which is harmless: for 12 bytes they cover 0-7 and 4-11.
    if (n >= kSharedMin && n <= kSharedMax) {
        const std::uint8_t* p = m_data + m_offset;
        std::uint64_t head;
        std::uint64_t tail;
        std::memcpy(&head, p, 8);
        std::memcpy(&tail, p + n - 8, 8);
        // The product's top bits pick the slot, so it stays within the table. Texts that collide
        // merely replace one another, as the full text is compared before a hit counts.
        const auto slot = ((head ^ (tail * 0x9E3779B97F4A7C15ULL) ^ n) * 0x9E3779B97F4A7C15ULL) >> (64 - kSharedSlotBits);
        if (!m_recentIds) {
            m_recentIds = std::make_unique<std::array<QString, std::size_t{1} << kSharedSlotBits>>();
        }
        recent = &(*m_recentIds)[static_cast<std::size_t>(slot)];
        // Only ASCII texts are kept, so equal Latin-1 means equal bytes.
        if (static_cast<std::uint64_t>(recent->size()) == n &&
            QLatin1StringView(reinterpret_cast<const char*>(p), static_cast<qsizetype>(n)) == *recent) {
            m_offset += static_cast<std::size_t>(n);
            return *recent;
        }
    }
    QString out;
    if (!utf8::decode(m_data + m_offset, static_cast<std::size_t>(n), out)) {
        throw FormatError(QStringLiteral("Malformed UTF-8 string."));
    }
    m_offset += static_cast<std::size_t>(n);
    // As many units as bytes: every byte was ASCII.
    if (recent && static_cast<std::uint64_t>(out.size()) == n) {
        *recent = out;
    }
    return out;
}

// Peeks at the type byte, so a value of another type leaves the offset where it was for read() to
// take. At the end of the data it throws rather than returning none.
std::optional<StoredText> BinaryReaderImpl::readText()
{
    require(1);
    if (m_data[m_offset] != format::kTypeString) {
        return std::nullopt;
    }
    ++m_offset;
    if (m_owner) {
        // Shorter texts cost less to decode than to keep in place.
        constexpr std::uint64_t kInPlaceFrom = 1024;
        const std::size_t at = m_offset;
        const std::uint64_t n = readU32();
        require(n);
        if (n >= kInPlaceFrom) {
            const std::uint8_t* bytes = m_data + m_offset;
            // Checked now because decoding is put off: malformed bytes must fail this read, not a
            // later use of the text.
            if (!utf8::isValid(bytes, static_cast<std::size_t>(n))) {
                throw FormatError(QStringLiteral("Malformed UTF-8 string."));
            }
            m_offset += static_cast<std::size_t>(n);
            return StoredText::inPlace(m_owner, bytes, static_cast<std::size_t>(n), &utf8::decode);
        }
        // Back to the byte count, which readString() reads again for itself.
        m_offset = at;
    }
    return StoredText(readString());
}

// Divides rather than multiplies, so a huge count cannot overflow the test. With 20 bytes left and
// 8 per element, 20 / 8 = 2, so a count of 3 is refused.
std::size_t BinaryReaderImpl::readCount(std::size_t minElementSize)
{
    const std::uint64_t n = readU32();
    // Each element takes at least minElementSize bytes: a count that cannot
    // fit in what is left is refused before anything is allocated.
    if (minElementSize > 0 && n > (m_limit - m_offset) / minElementSize) {
        notEnoughBytes();
    }
    return static_cast<std::size_t>(n);
}

QByteArray BinaryReaderImpl::readByteList()
{
    // The count check already proves that n bytes are there; the QByteArray then copies them, so
    // the result does not depend on the buffer.
    const auto n = readCount(1);
    QByteArray out(reinterpret_cast<const char*>(m_data + m_offset), static_cast<qsizetype>(n));
    m_offset += n;
    return out;
}

std::vector<std::int64_t> BinaryReaderImpl::readIntList()
{
    const auto n = readCount(8);
    std::vector<std::int64_t> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(readInt());
    }
    return out;
}

std::vector<double> BinaryReaderImpl::readDoubleList()
{
    const auto n = readCount(8);
    std::vector<double> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(readDouble());
    }
    return out;
}

std::vector<bool> BinaryReaderImpl::readBoolList()
{
    const auto n = readCount(1);
    std::vector<bool> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(readBool());
    }
    return out;
}

QStringList BinaryReaderImpl::readStringList()
{
    // Even an empty string takes its four-byte count.
    const auto n = readCount(4);
    QStringList out;
    out.reserve(static_cast<qsizetype>(n));
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(readString());
    }
    return out;
}

std::vector<Value> BinaryReaderImpl::readList()
{
    // The smallest element is a null, a type byte alone.
    const auto n = readCount(1);
    std::vector<Value> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(read());
    }
    return out;
}

// Entries keep the order of the file: a:1, b:2, a:3 gives a:3, b:2. The map of positions finds a
// repeated key without searching the entries.
Value::MapEntries BinaryReaderImpl::readMap()
{
    const auto n = readCount(2);
    Value::MapEntries out;
    out.reserve(n);
    std::unordered_map<Value, std::size_t, ValueHash> positions;
    positions.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        Value k = read();
        Value v = read();
        // A repeated key keeps its first position and takes the later value.
        auto [it, inserted] = positions.emplace(k, out.size());
        // emplace copied the key, so the original may be moved; the position it stored is the
        // index this append fills.
        if (inserted) {
            out.emplace_back(std::move(k), std::move(v));
        } else {
            out[it->second].second = std::move(v);
        }
    }
    return out;
}

// Layout: element count, name length in one byte, name, keys. The name is widened byte by byte
// rather than decoded as UTF-8. Two bytes is the least a key takes: the tag and zero length of an
// empty string key.
Value BinaryReaderImpl::readLodexList()
{
    const auto n = readCount(2);
    const int nameLength = readByte();
    require(static_cast<std::uint64_t>(nameLength));
    QString name;
    name.reserve(nameLength);
    for (int i = 0; i < nameLength; ++i) {
        name.append(QChar(static_cast<char16_t>(m_data[m_offset++])));
    }
    std::vector<Key> keys;
    keys.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        keys.push_back(readKey());
    }
    return Value::lodexList(std::make_shared<LodexListImpl>(std::move(name), std::move(keys), m_resolver));
}

// Recursion through lists, maps and adapters comes back here, so the depth test bounds the stack
// that corrupt or deeply nested data can use.
Value BinaryReaderImpl::read()
{
    if (m_depth >= format::kMaxNestingDepth) {
        throw LodexError(QStringLiteral("Values are nested too deeply. Frame might be corrupted."));
    }
    ++m_depth;
    // Counts down on exceptions too; otherwise a failed value would leave less depth for later
    // ones on the same reader.
    struct DepthGuard {
        int& depth;
        ~DepthGuard() { --depth; }
    } guard{m_depth};

    const int type = readByte();
    switch (type) {
    case format::kTypeNull: return {};
    case format::kTypeInt: return Value(readInt());
    case format::kTypeDouble: return Value(readDouble());
    case format::kTypeBool: return Value(readBool());
    case format::kTypeString: return Value(readString());
    case format::kTypeByteList: return Value::bytes(readByteList());
    case format::kTypeIntList: return Value::intList(readIntList());
    case format::kTypeDoubleList: return Value::doubleList(readDoubleList());
    case format::kTypeBoolList: return Value::boolList(readBoolList());
    case format::kTypeStringList: return Value::stringList(readStringList());
    case format::kTypeList: return Value::list(readList());
    case format::kTypeMap: return Value::map(readMap());
    case format::kTypeLodexList: return readLodexList();
    default: break;
    }
    // Reached only by ids the switch does not list, so an adapter registered under a built-in id
    // would not be consulted here. Without a registry such ids fail as unknown.
    const ResolvedAdapter* resolved = m_registry ? m_registry->findAdapterForTypeId(type) : nullptr;
    if (!resolved) {
        throw LodexError(
            QStringLiteral("Cannot read, unknown typeId: %1. Did you forget to register an adapter?").arg(type));
    }
    return resolved->adapter->read(*this);
}

// Integer keys are unsigned 32-bit, 0 to 4294967295. String keys have a one-byte length, so at
// most 255 bytes of UTF-8.
Key BinaryReaderImpl::readKey()
{
    const int tag = readByte();
    if (tag == format::kKeyInt) {
        return Key(static_cast<std::int64_t>(readU32()));
    }
    if (tag == format::kKeyString) {
        const int n = readByte();
        return Key(readString(n));
    }
    throw LodexError(QStringLiteral("Unsupported key type. Frame might be corrupted."));
}

// Checks the length field alone, not the checksum; 0 means no frame can lie here. The length
// includes its own four bytes: at offset 90 of 100, a length of 12 is refused since 8 > 6.
std::uint32_t BinaryReaderImpl::frameSpanAt(const std::uint8_t* data, std::size_t size, std::size_t offset)
{
    if (offset > size || size - offset < 4) {
        return 0;
    }
    const std::uint64_t length = loadU32(data + offset);
    if (length < static_cast<std::uint64_t>(format::kFrameOverhead) || length - 4 > size - offset - 4) {
        return 0;
    }
    return static_cast<std::uint32_t>(length);
}

// The checksum is the frame's last four bytes and covers all before it, length field included. The
// span must already be known to fit.
bool BinaryReaderImpl::checksumMatches(const std::uint8_t* data, std::size_t offset, std::uint32_t length)
{
    const auto bodyEnd = offset + length - 4;
    return loadU32(data + bodyEnd) == Crc32::compute(data, offset, length - 4);
}

std::uint32_t BinaryReaderImpl::frameLengthAt(const std::uint8_t* data, std::size_t size, std::size_t offset)
{
    const auto length = frameSpanAt(data, size, offset);
    return length != 0 && checksumMatches(data, offset, length) ? length : 0;
}

// None leaves the offset unmoved and does not tell the end of the data from a cut frame or a wrong
// checksum.
std::optional<Frame> BinaryReaderImpl::readFrame()
{
    const std::size_t start = m_offset;
    const auto length = frameLengthAt(m_data, m_limit, start);
    if (length == 0) {
        return std::nullopt;
    }
    return readCheckedFrame(start, length);
}

// The caller must have verified length and checksum; neither is tested again.
Frame BinaryReaderImpl::readCheckedFrame(std::size_t start, std::uint32_t length)
{
    m_offset = start + 4;
    const auto bodyEnd = start + length - 4;
    // Leaves only key and value readable, so a value cannot run into the checksum, and reaching
    // the limit after the key means that no value follows.
    limitAvailableBytes(static_cast<std::int64_t>(length) - format::kFrameOverhead);
    // Runs on exceptions as well, so the next frame starts with the full limit and is not compared
    // with this frame's key.
    struct LimitGuard {
        BinaryReaderImpl& reader;
        ~LimitGuard()
        {
            reader.resetLimit();
            reader.m_keyBytes = 0;
            reader.m_keyText = QString();
        }
    } guard{*this};

    Frame frame;
    const std::size_t keyStart = m_offset;
    frame.key = readKey();
    if (frame.key.isString()) {
        // A tag byte and a length byte before the key's text.
        m_keyAt = keyStart + 2;
        m_keyBytes = m_offset - m_keyAt;
        m_keyText = frame.key.stringRef();
    }
    // A stored null still has its type byte, so it is not mistaken for a deletion.
    if (m_offset == m_limit) {
        frame.deleted = true;
    } else {
        frame.value = read();
    }
    frame.length = length;
    frame.offset = static_cast<std::int64_t>(start);
    // Set from the frame's length, not from where the value ended: an adapter that reads too
    // little does not shift the next frame.
    m_offset = bodyEnd + 4;
    return frame;
}

} // namespace lodex
