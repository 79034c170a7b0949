#pragma once

#include <atomic>

namespace lodex {

// The processors this process may run on: fewer than the machine has when
// it is bound to some of them (an affinity mask, a container's share).
// Work split over more threads than this only waits on itself.
int usableProcessors();

// Puts the calling thread behind the process's other threads for the rest of
// its life. The store's threads open boxes while the window's types load and
// its first frame is made; when processors are short, those go first and the
// store takes what they leave, so the first frame no longer waits on both.
void lowerThreadPriority();

// The calling thread's priority on this system's scale, larger for a thread
// that runs first; for tests.
int threadPriority();

// The decoding threads of the whole process. Boxes open together at start-up,
// and each one splitting its file over every processor would put several
// threads on each of them: they then only take turns, and take them from the
// window being built beside them.
class DecodingThreads {
public:
    // Threads granted to one decoding, the calling one included: at least
    // one, at most as many as asked, and no more than the processors that
    // other decodings leave free. Given back when it goes.
    class Grant {
    public:
        Grant(const Grant&) = delete;
        Grant& operator=(const Grant&) = delete;
        ~Grant();
        int threads() const { return m_threads; }

    private:
        friend class DecodingThreads;
        Grant(std::atomic<int>& busy, int threads)
            : m_busy(busy)
            , m_threads(threads)
        {
        }
        std::atomic<int>& m_busy;
        int m_threads;
    };

    static Grant take(int wanted) { return process().take(wanted, usableProcessors()); }

    // Over `processors`; the process's own budget is process().
    Grant take(int wanted, int processors);
    static DecodingThreads& process();

private:
    std::atomic<int> m_busy{0};
};

} // namespace lodex
