#pragma once

#include "lodex/format/binary_reader.h"
#include "lodex/format/frame.h"

#include <QByteArray>

#include <array>
#include <memory>
#include <optional>

namespace lodex {

class TypeRegistryImpl;
class ListBoxResolver;

// Decodes values and frames from a byte image. Every read checks its bytes
// against `limit` first; counts are checked against the bytes left before
// anything is allocated, and nesting is bounded, so arbitrary input fails
// with an error instead of misbehaving.
class BinaryReaderImpl final : public BinaryReader {
public:
    BinaryReaderImpl(QByteArray bytes, const TypeRegistryImpl* registry);
    // Over bytes owned by the caller, which must outlive the reader.
    BinaryReaderImpl(const std::uint8_t* data, std::size_t size, const TypeRegistryImpl* registry);

    int readByte() override
    {
        require(1);
        return m_data[m_offset++];
    }
    std::int64_t readInt() override;
    double readDouble() override;
    bool readBool() override;
    QString readString(std::optional<std::int64_t> byteCount = std::nullopt) override;
    std::optional<StoredText> readText() override;
    QByteArray readByteList() override;
    std::vector<std::int64_t> readIntList() override;
    std::vector<double> readDoubleList() override;
    std::vector<bool> readBoolList() override;
    QStringList readStringList() override;
    std::vector<Value> readList() override;
    Value::MapEntries readMap() override;
    Value readLodexList() override;
    Value read() override;
    Key readKey() override;
    std::int64_t availableBytes() const override { return static_cast<std::int64_t>(m_limit - m_offset); }

    // The frame starting at offset(), or none at the end of the usable data
    // (too few bytes, an impossible length, a bad checksum). A frame with a
    // good checksum that fails to decode throws.
    std::optional<Frame> readFrame();

    std::size_t offset() const { return m_offset; }
    void setOffset(std::size_t offset) { m_offset = offset; }
    std::size_t limit() const { return m_limit; }
    std::size_t size() const { return m_size; }

    // Length of a structurally sound frame at `offset` (length field in range
    // and checksum matching), else 0.
    static std::uint32_t frameLengthAt(const std::uint8_t* data, std::size_t size, std::size_t offset);
    // The length field alone: the frame's length when it is possible (at
    // least the overhead, within the bytes), else 0. The checksum is not read.
    static std::uint32_t frameSpanAt(const std::uint8_t* data, std::size_t size, std::size_t offset);
    // Whether the checksum of the frame of `length` bytes at `offset` matches.
    static bool checksumMatches(const std::uint8_t* data, std::size_t offset, std::uint32_t length);
    // Decodes the frame of `length` bytes at `start`, whose length and
    // checksum were checked (frameLengthAt), and moves offset() behind it.
    Frame readCheckedFrame(std::size_t start, std::uint32_t length);

    void setListResolver(ListBoxResolver* resolver) { m_resolver = resolver; }
    // Keeps the bytes read alive for as long as a text left in them
    // (readText) is held; without it every text is decoded as it is read.
    void setOwner(std::shared_ptr<const void> owner) { m_owner = std::move(owner); }

private:
    void limitAvailableBytes(std::int64_t n);
    void resetLimit() { m_limit = m_size; }
    void require(std::uint64_t n) const
    {
        if (n > m_limit - m_offset) {
            notEnoughBytes();
        }
    }
    [[noreturn]] static void notEnoughBytes();
    std::uint32_t readU32();
    std::size_t readCount(std::size_t minElementSize);
    double readIntegerDouble();

    // The string key of the frame being read, and where its bytes lie: a
    // text of the value with the same bytes (a record's own id) shares it.
    QString m_keyText;
    std::size_t m_keyAt = 0;
    std::size_t m_keyBytes = 0;
    // Identifiers recently read (ASCII texts of kSharedMin to kSharedMax
    // bytes, as ids are), by a hash of their bytes: the same id in many
    // records (a tag's, a parent's) is then one string shared by them all.
    static constexpr std::size_t kSharedMin = 16;
    static constexpr std::size_t kSharedMax = 64;
    static constexpr int kSharedSlotBits = 6;
    std::unique_ptr<std::array<QString, std::size_t{1} << kSharedSlotBits>> m_recentIds;
    QByteArray m_owned;
    std::shared_ptr<const void> m_owner;
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_offset = 0;
    std::size_t m_limit;
    const TypeRegistryImpl* m_registry;
    ListBoxResolver* m_resolver;
    int m_depth = 0;
};

} // namespace lodex
