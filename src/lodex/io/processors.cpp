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

} // namespace lodex
