#pragma once

// Every benchmark runs in a process set up as the program's: through here,
// never by calling the parts of the set-up one by one, so that a benchmark
// cannot miss one the program gains.
namespace orvane::bench {

// Sets the process up as the program's main does (setUpProcess), then runs
// the benchmarks the command line selects. An application object the
// benchmarks need is made before, as the program makes its own.
int runBenchmarks(int argc, char** argv);

// The program's store engine (lodex::Lodex()) appends small writes on the
// caller's thread; a benchmark's own engine is given the same limit.
template <typename Engine>
void setUpAsTheProgramsEngine(Engine& engine)
{
    engine.setInlineWriteLimit(Engine::kDefaultInlineWriteLimit);
}

} // namespace orvane::bench
