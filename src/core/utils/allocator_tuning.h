#pragma once

namespace orvane {

// Every list rebuild allocates and frees lists of several megabytes. By
// default the C library maps such blocks afresh and gives freed memory back
// at once, so each rebuild faults its pages in again; this keeps freed
// memory for reuse instead (up to a bound). Nothing to do on Windows.
void keepFreedMemoryForReuse();

} // namespace orvane
