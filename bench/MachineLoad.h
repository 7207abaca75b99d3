#pragma once
// The machine's load, printed beside the figures of a benchmark: the
// machines these run on are shared, and a figure means little without it.

#include <benchmark/benchmark.h>

#include <fstream>

// The 1-minute load average of /proc/loadavg (-1 when it cannot be read).
inline double MachineLoad()
{
    std::ifstream loadavg("/proc/loadavg");
    double load = -1;
    loadavg >> load;
    return load;
}

// The load as the counter "load" of the benchmark, and the slowest run in
// milliseconds as "worst_ms" beside the mean Google Benchmark prints.
inline void ReportLoadAndWorst(benchmark::State &state, double worstSeconds)
{
    state.counters["load"] = MachineLoad();
    state.counters["worst_ms"] = worstSeconds * 1e3;
}
