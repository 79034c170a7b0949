/*
 * Default file operations for platforms that offer nothing faster: a copy through a memory buffer,
 * and a whole-file image that owns the bytes readAll returned.
 */
#include "lodex/io/file_system.h"

#include <algorithm>
#include <vector>

namespace lodex {

std::int64_t AppendFile::appendFrom(RandomAccessFile& source, std::int64_t offset, std::int64_t size)
{
    constexpr std::int64_t kChunk = 1 << 20;
    // A copy of 2.5 MiB goes as pieces of 1, 1 and 0.5 MiB; one below 1 MiB allocates only its own
    // size.
    std::vector<char> buffer(static_cast<std::size_t>(std::min(size, kChunk)));
    std::int64_t done = 0;
    while (done < size) {
        const auto want = std::min(size - done, kChunk);
        const auto got = source.read(offset + done, buffer.data(), want);
        if (got <= 0) {
            break;
        }
        append(buffer.data(), got);
        done += got;
        // A short read counts as the end of the source, so the loop stops without asking again.
        if (got < want) {
            break;
        }
    }
    return done;
}

namespace {

class BufferImage final : public FileImage {
public:
    explicit BufferImage(QByteArray bytes) : m_bytes(std::move(bytes)) { }
    const std::uint8_t* data() const override { return reinterpret_cast<const std::uint8_t*>(m_bytes.constData()); }
    std::size_t size() const override { return static_cast<std::size_t>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

} // namespace

std::shared_ptr<const FileImage> imageOfBytes(QByteArray bytes)
{
    return std::make_shared<BufferImage>(std::move(bytes));
}

std::shared_ptr<const FileImage> FileSystem::readImage(const QString& path)
{
    return imageOfBytes(readAll(path));
}

} // namespace lodex
