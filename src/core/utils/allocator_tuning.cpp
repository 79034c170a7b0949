#include "core/utils/allocator_tuning.h"

#include "lodex/io/heap_room.h"

#include <QtGlobal>

#include <cstddef>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvane {

void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // Blocks below 64 MB come from the heap, and up to 256 MB freed at its top
    // stay mapped: a 10,000-activity list is about 7 MB.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    // The heap of a thread other than the first is made of 64 MB pieces, and
    // a piece freed whole goes back to the system at once unless the pad kept
    // at a heap's top covers a piece: a box of 100,000 records fills more
    // than one piece on each decoding thread, so every reopen faulted the
    // next piece in afresh, and made it writable a page per system call.
    // With this pad the piece is kept, and a new one is made writable whole.
    // The first thread's heap then grows in steps of 64 MB of address space;
    // pages are taken only when touched.
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
#endif
}

void prepareMainHeap()
{
    // Below the mapping threshold set above, so the room comes from the heap.
    constexpr std::size_t kRoom = 48u * 1024 * 1024;
    lodex::prepareThreadHeap(kRoom);
}

} // namespace orvane
