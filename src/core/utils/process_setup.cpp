/*
 * Pins the local time zone, then applies the two heap settings in turn.
 */
#include "core/utils/process_setup.h"

#include "core/utils/allocator_tuning.h"
#include "core/utils/local_time_zone.h"

namespace orvane {

void setUpProcess()
{
    LocalTimeZone::pin();
    keepFreedMemoryForReuse();
    prepareMainHeap();
}

} // namespace orvane
