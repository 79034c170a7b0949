#pragma once

namespace orvane {

// Every list rebuild allocates and frees lists of several megabytes. By
// default the C library maps such blocks afresh and gives freed memory back
// at once, so each rebuild faults its pages in again; this keeps freed
// memory for reuse instead (up to a bound). Nothing to do on Windows.
void keepFreedMemoryForReuse();

// Readies the first thread's heap for what a start builds on it (the
// window's objects, a list of 10,000 activities is 6.8 MB) in the system's
// large pages where it has them. Called after keepFreedMemoryForReuse, which
// keeps the room once it is freed.
void prepareMainHeap();

} // namespace orvane
