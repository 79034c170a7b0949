#pragma once

#include <algorithm>
#include <cstdint>

namespace lodex {

// The system copies a write into the file page by page and stops between
// two pages when the process is killed: the frames before the cut would
// then read back as a batch half written. A write cut at page boundaries
// and made last piece first can only be cut before its first piece, while
// its start is still a hole that reads as zeros, where no frame begins:
// the whole write is then dropped as a damaged tail, or it is all there.
constexpr std::int64_t kWritePage = 4096;

// Calls write(offset, size) for the pieces of [start, start + size) that
// page boundaries cut, from the last to the first.
template <typename Write>
void forEachPieceLastFirst(std::int64_t start, std::int64_t size, Write&& write)
{
    std::int64_t end = start + size;
    while (end > start) {
        const std::int64_t pieceStart = std::max(start, (end - 1) / kWritePage * kWritePage);
        write(pieceStart, end - pieceStart);
        end = pieceStart;
    }
}

} // namespace lodex
