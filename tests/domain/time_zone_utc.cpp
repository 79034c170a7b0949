// Runs the binary in a zone without daylight saving. The zone is set before
// main, so it is in force before Qt first reads it.
#include <cstdlib>
#include <ctime>

namespace {
const bool kZoneSet = [] {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    return true;
}();
} // namespace
