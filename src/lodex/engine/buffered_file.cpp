/*
 * Buffers file access in both directions: the reader serves bytes from a window over the file, and
 * the writer gathers appends into larger ones. Call loadBytes before take, which does no check of
 * its own.
 */
#include "lodex/engine/buffered_file.h"

#include <cstring>

namespace lodex {

BufferedFileReader::BufferedFileReader(RandomAccessFile& file, std::int64_t bufferSize)
    : m_file(file), m_buffer(static_cast<std::size_t>(bufferSize))
{
}

// Returns the unread bytes in the buffer; fewer than `n` means the read came up short. With a
// buffer of 10, 3 unread and `n` 5, the 3 move to the front and up to 7 are read behind them.
std::int64_t BufferedFileReader::loadBytes(std::int64_t n)
{
    const std::int64_t unread = m_loaded - m_pos;
    if (unread >= n) {
        return unread;
    }
    if (static_cast<std::int64_t>(m_buffer.size()) < n) {
        std::vector<char> bigger(static_cast<std::size_t>(n));
        std::memcpy(bigger.data(), m_buffer.data() + m_pos, static_cast<std::size_t>(unread));
        m_buffer = std::move(bigger);
    } else if (unread > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, static_cast<std::size_t>(unread));
    }
    m_pos = 0;
    m_loaded = unread;
    const auto room = static_cast<std::int64_t>(m_buffer.size()) - m_loaded;
    const auto got = m_file.read(m_fileOffset, m_buffer.data() + m_loaded, room);
    m_loaded += got;
    m_fileOffset += got;
    return m_loaded;
}

void BufferedFileReader::skipTo(std::int64_t position)
{
    const auto distance = position - this->position();
    if (distance <= 0) {
        return;
    }
    if (distance <= m_loaded - m_pos) {
        m_pos += distance;
        return;
    }
    m_fileOffset = position;
    m_loaded = 0;
    m_pos = 0;
}

// The pointer holds until the next loadBytes, which may move or replace the buffer.
const char* BufferedFileReader::take(std::int64_t n)
{
    const char* p = m_buffer.data() + m_pos;
    m_pos += n;
    return p;
}

void BufferedFileWriter::add(const char* data, std::int64_t n)
{
    m_builder.append(data, static_cast<qsizetype>(n));
    if (m_builder.size() >= kFlushThreshold) {
        flush();
    }
}

void BufferedFileWriter::flush()
{
    if (m_builder.isEmpty()) {
        return;
    }
    m_file.append(m_builder.constData(), m_builder.size());
    m_builder.clear();
}

} // namespace lodex
