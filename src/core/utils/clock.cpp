/*
 * Reads wall time through Qt and interval time from the standard steady clock, whose epoch is
 * arbitrary, so only differences between readings mean anything.
 */
#include "core/utils/clock.h"

#include <chrono>

namespace orvane {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::steadyMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

const SystemClock& SystemClock::instance()
{
    static const SystemClock clock;
    return clock;
}

} // namespace orvane
