#pragma once

#include "lodex/io/file_system.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace lodex {

// Forward-only buffered reading of a file (compaction input).
class BufferedFileReader {
public:
    static constexpr std::int64_t kDefaultBufferSize = 64000;

    explicit BufferedFileReader(RandomAccessFile& file, std::int64_t bufferSize = kDefaultBufferSize);

    // Makes n unread bytes available when the file has them; returns how many
    // are available (below n only at the end of the file).
    std::int64_t loadBytes(std::int64_t n);
    // Moves forward to an absolute file position.
    void skipTo(std::int64_t position);
    // The next n loaded bytes; advances past them.
    const char* take(std::int64_t n);
    std::int64_t position() const { return m_fileOffset - (m_loaded - m_pos); }

private:
    RandomAccessFile& m_file;
    std::vector<char> m_buffer;
    std::int64_t m_loaded = 0;
    std::int64_t m_pos = 0;
    std::int64_t m_fileOffset = 0;
};

// Gathers output and appends it in chunks of at least 64000 bytes.
class BufferedFileWriter {
public:
    static constexpr std::int64_t kFlushThreshold = 64000;

    explicit BufferedFileWriter(AppendFile& file) : m_file(file) { }

    void add(const char* data, std::int64_t n);
    void flush();

private:
    AppendFile& m_file;
    QByteArray m_builder;
};

} // namespace lodex
