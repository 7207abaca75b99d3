#pragma once
// Side-by-side figures for one piece of work done in several ways: our
// layer, the bare statement used the same way, and the engine's limit (the
// statement prepared once inside one open transaction). The ways take turns
// within every round, so a load that comes and goes on a shared machine falls
// on all of them alike.
//
// Each way's time per operation becomes a counter "<name>_us", its slowest
// round (per operation) "<name>_worst_us" beside that mean, and its ratio to
// the way named as the reference a counter "<name>_x". The machine's load
// when the figures were taken is the counter "load". The benchmark's own
// time is the first way's.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

struct TBenchWay {
    std::string Name;
    // Does `operations` operations of the work.
    std::function<void(int operations)> Run;
    // Undoes what Run did, outside the timing (none when empty), so that
    // every round meets the same data.
    std::function<void()> Reset = {};
};

// Answers each way's seconds per operation, in the order of `ways`.
std::vector<double> CompareWays(benchmark::State &state, int operationsPerRound, const std::vector<TBenchWay> &ways,
                                const std::string &reference = "limit");
