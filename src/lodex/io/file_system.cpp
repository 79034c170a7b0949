#include "lodex/io/file_system.h"

#include <algorithm>
#include <vector>

namespace lodex {

std::int64_t AppendFile::appendFrom(RandomAccessFile& source, std::int64_t offset, std::int64_t size)
{
    constexpr std::int64_t kChunk = 1 << 20;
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
        if (got < want) {
            break;
        }
    }
    return done;
}

} // namespace lodex
