#pragma once

#include "lodex/format/binary_writer.h"
#include "lodex/format/frame.h"

#include <memory>

namespace lodex {

class TypeRegistryImpl;

// Encodes values and frames into a growable buffer. Values the format cannot
// hold (see Key::checkStorable, integers beyond 2^53, over-long names) are
// rejected with ArgumentError, so nothing is encoded that reads back
// differently.
class BinaryWriterImpl final : public BinaryWriter {
public:
    static constexpr std::size_t kInitialBufferSize = 4096;
    static constexpr std::int64_t kMaxSafeInteger = 9007199254740992LL; // 2^53
    // Texts up to this many code units are encoded in one pass.
    static constexpr std::size_t kOnePassUnits = 4096;

    explicit BinaryWriterImpl(const TypeRegistryImpl* registry);

    // Inline, so that the encoder's own type and count bytes cost no call.
    void writeByte(int byte) override
    {
        reserve(1);
        m_buffer[m_offset++] = static_cast<std::uint8_t>(byte & 0xFF);
    }
    void writeInt(std::int64_t value) override;
    void writeDouble(double value) override;
    void writeBool(bool value) override;
    void writeString(const QString& value, bool writeByteCount = true) override;
    void writeByteList(const QByteArray& bytes) override;
    void writeIntList(const std::vector<std::int64_t>& list) override;
    void writeDoubleList(const std::vector<double>& list) override;
    void writeBoolList(const std::vector<bool>& list) override;
    void writeStringList(const QStringList& list) override;
    void writeList(const std::vector<Value>& list) override;
    void writeMap(const Value::MapEntries& map) override;
    void writeLodexList(LodexList& list) override;
    void write(const Value& value) override;

    void writeKey(const Key& key);
    // Appends one frame and returns its length.
    std::int64_t writeFrame(const Frame& frame);

    QByteArray toBytes() const;
    std::int64_t offset() const { return static_cast<std::int64_t>(m_offset); }
    const std::uint8_t* data() const { return m_buffer.get(); }

private:
    void reserve(std::size_t n)
    {
        if (m_capacity - m_offset < n) {
            grow(n);
        }
    }
    void grow(std::size_t n);
    void writeU32(std::uint32_t value)
    {
        reserve(4);
        writeU32At(m_offset, value);
        m_offset += 4;
    }
    void writeU32At(std::size_t position, std::uint32_t value)
    {
        for (std::size_t i = 0; i < 4; ++i) {
            m_buffer[position + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
    void writeCount(std::size_t count);
    void writeRaw(const void* data, std::size_t n);

    const TypeRegistryImpl* m_registry;
    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::size_t m_capacity = 0;
    std::size_t m_offset = 0;
    int m_depth = 0;
};

} // namespace lodex
