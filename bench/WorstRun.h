#pragma once
// The slowest run of a way, kept beside the mean that the comparison
// reports: each timed run is measured and the longest kept.

#include <algorithm>
#include <chrono>
#include <functional>

struct Slowest {
    template <class F>
    void time(F &&run)
    {
        const auto start = std::chrono::steady_clock::now();
        run();
        worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    double worst = 0;
};

// A way of CompareWays that runs the body once per operation, timed.
template <class F>
std::function<void(int)> timed(Slowest &worst, F body)
{
    return [&worst, body](int ops) {
        for (int i = 0; i < ops; ++i)
            worst.time(body);
    };
}
