// Runs the binary in a zone with daylight saving. The zone is set before
// main, so it is in force before Qt first reads it.
#include <cstdlib>
#include <ctime>

namespace {
const bool kZoneSet = [] {
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    return true;
}();
} // namespace
