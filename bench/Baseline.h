#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

// The fastest of a few runs of `work`. A benchmark times itself and its
// baseline this way, in the same run, to report how many times the baseline
// it costs.
inline double bestSeconds(const std::function<void()> &work, int runs = 5)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}
