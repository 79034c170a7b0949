#pragma once

namespace lodex {

// The processors this process may run on: fewer than the machine has when
// it is bound to some of them (an affinity mask, a container's share).
// Work split over more threads than this only waits on itself.
int usableProcessors();

} // namespace lodex
