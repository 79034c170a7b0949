#include "lodex/io/processors.h"

#include <QThread>

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#elif defined(_WIN32)
#define NOMINMAX
#include <windows.h>
#endif

namespace lodex {

int usableProcessors()
{
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return std::max(1, CPU_COUNT(&set));
    }
#endif
    return std::max(1, QThread::idealThreadCount());
}

#if defined(__linux__)
namespace {

// A nice value of 10 leaves a thread about a tenth of a processor that a
// thread of the default value also wants.
constexpr int kNicerBy = 10;
constexpr int kNicest = 19;

} // namespace

void lowerThreadPriority()
{
    // Set from the process's own value, not the thread's: a thread started by
    // a lowered one is already there and stays level with it.
    errno = 0;
    const int processNice = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    if (errno != 0) {
        return;
    }
    const auto self = static_cast<id_t>(gettid());
    const int lowered = std::min(kNicest, processNice + kNicerBy);
    if (getpriority(PRIO_PROCESS, self) < lowered) {
        // A failure leaves the thread as it was: only slower to yield.
        setpriority(PRIO_PROCESS, self, lowered);
    }
}

int threadPriority()
{
    return -getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
}
#elif defined(_WIN32)
void lowerThreadPriority()
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}

int threadPriority()
{
    return GetThreadPriority(GetCurrentThread());
}
#else
void lowerThreadPriority() { }

int threadPriority()
{
    return 0;
}
#endif

DecodingThreads::Grant::~Grant()
{
    m_busy.fetch_sub(m_threads, std::memory_order_relaxed);
}

DecodingThreads::Grant DecodingThreads::take(int wanted, int processors)
{
    wanted = std::max(1, wanted);
    int busy = m_busy.load(std::memory_order_relaxed);
    int granted = 1;
    do {
        // The calling thread decodes whatever the others hold.
        granted = std::clamp(processors - busy, 1, wanted);
    } while (!m_busy.compare_exchange_weak(busy, busy + granted, std::memory_order_relaxed));
    return Grant(m_busy, granted);
}

DecodingThreads& DecodingThreads::process()
{
    static DecodingThreads threads;
    return threads;
}

} // namespace lodex
