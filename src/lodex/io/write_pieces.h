#pragma once

#include <algorithm>
#include <cstdint>

namespace lodex {

// The system copies a write into the file page by page and stops between
// two pages when the process is killed: the frames before the cut would
// then read back as a batch half written. A write cut at page boundaries
// and made last piece first can only be cut before its first piece, while
// its start is still a hole that reads as zeros, where no frame begins:
// the whole write is then dropped as an unfinished tail, or it is all there.
constexpr std::int64_t kWritePage = 4096;

// The length field that starts every frame.
constexpr std::int64_t kLengthField = 4;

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

// Calls write(offset, size) for the pieces the box file's handle writes a
// batch in, in that order; none crosses a page boundary. A batch within one
// page is one piece. Otherwise the first frame's length field comes last,
// and first of all the rest of the page that holds the field's end: a kill
// between two pieces then leaves the field zero right before written bytes,
// which a page or sector zeroed by a failing disk never does (such zeros
// run for hundreds of bytes), so an unfinished write is told from damage
// even where the batch starts on a page boundary.
template <typename Write>
void forEachPieceOfBatch(std::int64_t start, std::int64_t size, Write&& write)
{
    const std::int64_t end = start + size;
    if (size <= 0) {
        return;
    }
    if (size <= kLengthField || start / kWritePage == (end - 1) / kWritePage) {
        write(start, size);
        return;
    }
    const std::int64_t fieldEnd = start + kLengthField;
    const std::int64_t firstEnd = std::min(end, (fieldEnd / kWritePage + 1) * kWritePage);
    write(fieldEnd, firstEnd - fieldEnd);
    forEachPieceLastFirst(firstEnd, end - firstEnd, write);
    forEachPieceLastFirst(start, kLengthField, write);
}

} // namespace lodex
