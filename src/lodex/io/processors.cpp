#include "lodex/io/processors.h"

#include <QThread>

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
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
