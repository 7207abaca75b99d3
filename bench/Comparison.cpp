/*
 * Times each way once per round and turns the sums into counters and a result per operation.
 * Resets run after the clock is read, so their cost stays out of the figures.
 */
#include "Comparison.h"

#include "MachineLoad.h"

#include <algorithm>
#include <chrono>

std::vector<double> CompareWays(benchmark::State &state, int operationsPerRound, const std::vector<TBenchWay> &ways,
                                const std::string &reference)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> seconds(ways.size(), 0.0);
    std::vector<double> worst(ways.size(), 0.0);
    std::size_t round = 0;
    for (auto _ : state) {
        double first = 0;
        // A different way starts each round: none always runs on a cold cache.
        for (std::size_t k = 0; k < ways.size(); ++k) {
            // With three ways, round 1 runs them in the order 1, 2, 0.
            const std::size_t i = (round + k) % ways.size();
            const auto start = Clock::now();
            ways[i].Run(operationsPerRound);
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            if (ways[i].Reset)
                ways[i].Reset();
            seconds[i] += elapsed;
            worst[i] = std::max(worst[i], elapsed / double(operationsPerRound));
            // Way 0 is picked by its index, not by its turn. The benchmark must be registered with
            // UseManualTime for this time to count.
            if (i == 0)
                first = elapsed;
        }
        state.SetIterationTime(first);
        ++round;
    }
    const double operations = double(operationsPerRound) * double(state.iterations());
    // Stays 0 when no way bears the reference name, and then no ratio counters are written.
    double referenceSeconds = 0;
    for (std::size_t i = 0; i < ways.size(); ++i)
        if (ways[i].Name == reference)
            referenceSeconds = seconds[i];
    for (std::size_t i = 0; i < ways.size(); ++i) {
        state.counters[ways[i].Name + "_us"] = seconds[i] / operations * 1e6;
        state.counters[ways[i].Name + "_worst_us"] = worst[i] * 1e6;
        if (referenceSeconds > 0 && ways[i].Name != reference)
            state.counters[ways[i].Name + "_x"] = seconds[i] / referenceSeconds;
    }
    state.counters["load"] = MachineLoad();
    state.SetItemsProcessed(int64_t(operations));
    std::vector<double> perOperation;
    for (const double s : seconds)
        perOperation.push_back(operations > 0 ? s / operations : 0);
    return perOperation;
}
