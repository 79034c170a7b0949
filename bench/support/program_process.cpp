/*
 * Sets the process up before the benchmark library reads the command line, and returns 1 without
 * running a benchmark when an argument stays unrecognised.
 */
#include "program_process.h"

#include "core/utils/process_setup.h"

#include <benchmark/benchmark.h>

namespace orvane::bench {

int runBenchmarks(int argc, char** argv)
{
    setUpProcess();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace orvane::bench
