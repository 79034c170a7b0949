/*
 * Turns values, keys and whole frames into little-endian bytes appended at m_offset of one
 * growable buffer. Each append reserves room, stores its bytes and then moves m_offset; bytes
 * beyond m_offset do not count as written. write picks the type byte and hands the payload to the
 * matching method, and lists, maps and adapters come back to it for nested values. writeFrame
 * wraps a key and value in a length and a checksum, and takes back everything it appended if any
 * step throws.
 */
#include "lodex/format/binary_writer_impl.h"

#include "lodex/format/crc32.h"
#include "lodex/format/format_constants.h"
#include "lodex/format/lodex_list.h"
#include "lodex/format/utf8.h"
#include "lodex/lodex_error.h"
#include "lodex/lodex_object.h"
#include "lodex/registry/type_registry_impl.h"

#include <bit>
#include <cstring>
#include <limits>

namespace lodex {

BinaryWriterImpl::BinaryWriterImpl(const TypeRegistryImpl* registry)
    : m_registry(registry), m_buffer(new std::uint8_t[kInitialBufferSize]), m_capacity(kInitialBufferSize)
{
}

void BinaryWriterImpl::grow(std::size_t n)
{
    // Doubling before rounding up keeps repeated small appends from reallocating each time: with
    // 4000 bytes used and 200 wanted, 8400 becomes 16384.
    const std::size_t wanted = std::bit_ceil(2 * (m_offset + n));
    std::unique_ptr<std::uint8_t[]> bigger(new std::uint8_t[wanted]);
    // Only the bytes before m_offset move over, so room has to be reserved before anything is
    // stored past it. Pointers into the old buffer are dead after the next line.
    std::memcpy(bigger.get(), m_buffer.get(), m_offset);
    m_buffer = std::move(bigger);
    m_capacity = wanted;
}

void BinaryWriterImpl::writeRaw(const void* data, std::size_t n)
{
    reserve(n);
    // memcpy must not be given a null pointer, even for zero bytes.
    if (n > 0) {
        std::memcpy(m_buffer.get() + m_offset, data, n);
    }
    m_offset += n;
}

void BinaryWriterImpl::writeCount(std::size_t count)
{
    // Counts are stored in four bytes; a larger one would be silently cut by the cast.
    if (count > std::numeric_limits<std::uint32_t>::max()) {
        throw ArgumentError(QStringLiteral("Too many elements to store: %1.").arg(count));
    }
    writeU32(static_cast<std::uint32_t>(count));
}

void BinaryWriterImpl::writeInt(std::int64_t value)
{
    // Integers are stored as doubles, which are exact up to 2^53. 2^53 itself passes, but 2^53 + 1
    // would round to 2^53 and is refused.
    if (value > kMaxSafeInteger || value < -kMaxSafeInteger) {
        throw ArgumentError(
            QStringLiteral("Integer %1 cannot be stored exactly: its magnitude is above 2^53.").arg(value));
    }
    writeDouble(static_cast<double>(value));
}

void BinaryWriterImpl::writeDouble(double value)
{
    // Shifting the bit pattern gives the same byte order on every host, lowest byte first: 1.0 is
    // stored as 00 00 00 00 00 00 F0 3F.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    reserve(8);
    for (int i = 0; i < 8; ++i) {
        m_buffer[m_offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    m_offset += 8;
}

void BinaryWriterImpl::writeBool(bool value)
{
    writeByte(value ? 1 : 0);
}

void BinaryWriterImpl::writeString(const QString& value, bool writeByteCount)
{
    const std::size_t prefix = writeByteCount ? 4 : 0;
    // Texts of the usual size are encoded in one pass into room for their
    // longest form; long ones are measured first rather than given three
    // times their size.
    if (static_cast<std::size_t>(value.size()) <= kOnePassUnits) {
        // A UTF-16 unit needs at most three bytes of UTF-8; a surrogate pair takes four for its
        // two units.
        reserve(prefix + 3 * static_cast<std::size_t>(value.size()));
        // The text goes behind a gap for its byte count, which is known only afterwards. m_offset
        // has not moved yet, so a refused string appends nothing.
        const auto n = utf8::encodeChecked(value, m_buffer.get() + m_offset + prefix);
        if (n < 0) {
            throw ArgumentError(QStringLiteral("A string with an unpaired surrogate cannot be stored."));
        }
        if (writeByteCount) {
            writeU32At(m_offset, static_cast<std::uint32_t>(n));
        }
        m_offset += prefix + static_cast<std::size_t>(n);
        return;
    }
    const auto n = utf8::encodedLength(value);
    if (n < 0) {
        throw ArgumentError(QStringLiteral("A string with an unpaired surrogate cannot be stored."));
    }
    // The count is in UTF-8 bytes, not in characters, and is written only once the text is known
    // to be encodable.
    if (writeByteCount) {
        writeCount(static_cast<std::size_t>(n));
    }
    reserve(static_cast<std::size_t>(n));
    utf8::encode(value, m_buffer.get() + m_offset);
    m_offset += static_cast<std::size_t>(n);
}

void BinaryWriterImpl::writeByteList(const QByteArray& bytes)
{
    writeCount(static_cast<std::size_t>(bytes.size()));
    writeRaw(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Elements carry no type bytes of their own: three integers take 4 + 3 * 8 = 28 bytes.
void BinaryWriterImpl::writeIntList(const std::vector<std::int64_t>& list)
{
    writeCount(list.size());
    for (auto v : list) {
        writeInt(v);
    }
}

void BinaryWriterImpl::writeDoubleList(const std::vector<double>& list)
{
    writeCount(list.size());
    for (auto v : list) {
        writeDouble(v);
    }
}

void BinaryWriterImpl::writeBoolList(const std::vector<bool>& list)
{
    writeCount(list.size());
    for (bool v : list) {
        writeBool(v);
    }
}

void BinaryWriterImpl::writeStringList(const QStringList& list)
{
    writeCount(static_cast<std::size_t>(list.size()));
    for (const auto& s : list) {
        writeString(s);
    }
}

void BinaryWriterImpl::writeList(const std::vector<Value>& list)
{
    // Each element goes through write and so has its own type byte, which lets kinds mix and
    // counts nested lists towards the depth limit.
    writeCount(list.size());
    for (const auto& v : list) {
        write(v);
    }
}

void BinaryWriterImpl::writeMap(const Value::MapEntries& map)
{
    // Counts pairs, not values: a count of 2 is followed by four typed values, key before value,
    // in the order of the entries.
    writeCount(map.size());
    for (const auto& [k, v] : map) {
        write(k);
        write(v);
    }
}

void BinaryWriterImpl::writeLodexList(LodexList& list)
{
    const auto& objects = list.toList();
    const auto name = list.boxName();
    // The name's length is stored in one byte and each character in another, hence both limits.
    // They are checked before the first byte is appended.
    if (name.size() > 255) {
        throw ArgumentError(QStringLiteral("Box name too long to store: %1 characters, at most 255 are allowed.")
                                .arg(name.size()));
    }
    for (QChar c : name) {
        if (c.unicode() > 0xFF) {
            throw ArgumentError(QStringLiteral("Box name \"%1\" has characters that cannot be stored.").arg(name));
        }
    }
    writeCount(objects.size());
    writeByte(static_cast<int>(name.size()));
    for (QChar c : name) {
        writeByte(c.unicode());
    }
    for (const auto& o : objects) {
        // Objects are stored as references by key, so one without a key cannot be represented.
        // Throwing here leaves the count, name and earlier keys in the buffer; writeFrame discards
        // them.
        if (!o->key()) {
            throw LodexError(QStringLiteral("This object is currently not in a box."));
        }
        writeKey(*o->key());
    }
}

void BinaryWriterImpl::write(const Value& value)
{
    using Kind = Value::Kind;
    // The guard below does not exist yet when this throws, so the level is given back by hand.
    if (++m_depth > format::kMaxNestingDepth) {
        --m_depth;
        throw ArgumentError(QStringLiteral("Values are nested too deeply to store."));
    }
    // Restores the depth on every way out, including exceptions from nested values or adapters, so
    // the writer stays usable after a failed write.
    struct DepthGuard {
        int& depth;
        ~DepthGuard() { --depth; }
    } guard{m_depth};

    switch (value.kind()) {
    case Kind::Null: writeByte(format::kTypeNull); return;
    case Kind::Int: writeByte(format::kTypeInt); writeInt(value.toInt()); return;
    case Kind::Double: writeByte(format::kTypeDouble); writeDouble(value.toDouble()); return;
    case Kind::Bool: writeByte(format::kTypeBool); writeBool(value.toBool()); return;
    case Kind::String: writeByte(format::kTypeString); writeString(value.toStringValue()); return;
    case Kind::ByteList: writeByte(format::kTypeByteList); writeByteList(value.toBytes()); return;
    case Kind::IntList: writeByte(format::kTypeIntList); writeIntList(value.toIntList()); return;
    case Kind::DoubleList: writeByte(format::kTypeDoubleList); writeDoubleList(value.toDoubleList()); return;
    case Kind::BoolList: writeByte(format::kTypeBoolList); writeBoolList(value.toBoolList()); return;
    case Kind::StringList: writeByte(format::kTypeStringList); writeStringList(value.toStringList()); return;
    case Kind::List: writeByte(format::kTypeList); writeList(value.toList()); return;
    case Kind::Map: writeByte(format::kTypeMap); writeMap(value.toMap()); return;
    case Kind::LodexList: writeByte(format::kTypeLodexList); writeLodexList(*value.toLodexList()); return;
    case Kind::Object: break;
    }
    // Objects have no fixed type byte; it comes from the registered adapter. The lookup precedes
    // any output, and a writer without a registry treats every object as unknown.
    const ResolvedAdapter* resolved = m_registry ? m_registry->findAdapterForValue(value) : nullptr;
    if (!resolved) {
        throw LodexError(QStringLiteral("Cannot write, unknown type: %1. Did you forget to register an adapter?")
                             .arg(value.typeName()));
    }
    writeByte(resolved->typeId);
    // The adapter gets this same writer, so values it passes to write count as nested in this one.
    resolved->adapter->write(*this, value);
}

void BinaryWriterImpl::writeKey(const Key& key)
{
    const auto& s = key.stringRef();
    // Longer keys cannot fit in 255 bytes; checkStorable says why.
    if (key.isInt() || s.size() > 255) {
        key.checkStorable();
    }
    if (key.isInt()) {
        writeByte(format::kKeyInt);
        writeU32(static_cast<std::uint32_t>(key.toInt()));
        return;
    }
    reserve(2 + 3 * static_cast<std::size_t>(s.size()));
    // Encodes past the two bytes for type and length, which are filled in once the length is
    // known. The length has one byte here, not four as in writeString, so 100 characters of three
    // bytes each pass the check above but are refused at 300 bytes.
    const auto n = utf8::encodeChecked(s, m_buffer.get() + m_offset + 2);
    if (n < 0 || n > 255) {
        key.checkStorable(); // throws what the key is refused for
    }
    m_buffer[m_offset] = static_cast<std::uint8_t>(format::kKeyString);
    m_buffer[m_offset + 1] = static_cast<std::uint8_t>(n);
    m_offset += 2 + static_cast<std::size_t>(n);
}

std::int64_t BinaryWriterImpl::writeFrame(const Frame& frame)
{
    const std::size_t start = m_offset;
    try {
        // Holds the place of the length, which is patched in once the key and value are written.
        writeU32(0);
        writeKey(frame.key);
        // A deleted frame ends after its key, without even a type byte, which sets it apart from a
        // frame storing null.
        if (!frame.deleted) {
            write(frame.value);
        }
        // The length covers the whole frame, including its own field and the four checksum bytes
        // still to come. A deleted frame with an integer key has 4 + 5 + 4 = 13.
        const std::size_t length = m_offset - start + 4;
        if (length > std::numeric_limits<std::uint32_t>::max()) {
            throw ArgumentError(QStringLiteral("Frame too large to store: %1 bytes.").arg(length));
        }
        // Must come before the checksum, which covers the length field too.
        writeU32At(start, static_cast<std::uint32_t>(length));
        writeU32(Crc32::compute(m_buffer.get(), start, m_offset - start));
        return static_cast<std::int64_t>(length);
    } catch (...) {
        // Leave no half frame behind in the buffer.
        m_offset = start;
        throw;
    }
}

QByteArray BinaryWriterImpl::toBytes() const
{
    // Copies the bytes, so the result stays valid when the buffer later grows or the writer is
    // destroyed, unlike the pointer from data().
    return QByteArray(reinterpret_cast<const char*>(m_buffer.get()), static_cast<qsizetype>(m_offset));
}

} // namespace lodex
