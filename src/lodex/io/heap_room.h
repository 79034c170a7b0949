#pragma once

#include <cstddef>

#if defined(__GLIBC__)
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#endif

namespace lodex {

// Readies the calling thread's heap for about `bytes` of new blocks, so that
// filling it costs the system as little as it can:
// - The C library's heap of a thread other than the first grows a page at a
//   time, one system call each (about 3,800 of them for 10,000 decoded
//   activities); this grows it once.
// - The room is marked for the system's large pages where it offers them
//   (Linux's transparent huge pages, in "madvise" mode by default), so the
//   first touches of 2 MB take one page fault instead of 512. On a machine
//   where a fault costs tens of microseconds, a start over 10,000
//   activities faulted 3,900 pages on its decoding threads and 9,000 on its
//   UI thread; with the rooms 1,400 and 2,300.
// No page is touched, so none is taken from the system until it is used.
// The room stays only when the process keeps freed memory (the program's
// process set-up), and only for `bytes` below its mapping threshold.
inline void prepareThreadHeap(std::size_t bytes)
{
#if defined(__GLIBC__)
    // The volatile keeps the pair from being optimised away.
    void* volatile block = std::malloc(bytes);
    if (block != nullptr) {
        const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        const auto start = reinterpret_cast<std::uintptr_t>(block);
        const auto first = (start + page - 1) & ~(page - 1);
        const auto last = (start + bytes) & ~(page - 1);
        if (last > first) {
            // Only advice: where large pages are off, nothing changes.
            ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
        }
    }
    std::free(block);
#else
    (void)bytes;
#endif
}

} // namespace lodex
