#pragma once

namespace orvane {

// What the program's main sets up in its process before anything else runs:
// the local zone read once (stored date-times are converted by the thousand
// at start and on every list), freed memory kept for reuse (every list
// rebuild frees lists of megabytes) and the first thread's heap readied in
// large pages. The benchmarks call the same, so that
// they measure the program's process, not the C library's defaults.
void setUpProcess();

} // namespace orvane
