#pragma once
// Two things timed side by side in one benchmark loop, and their ratio set
// against a bound: the counters "ratio" and "bound", which the benchmark run
// lists at its end (a ratio above its bound fails the run). Measured in the
// same run, a ratio does not depend on how fast this machine is today.

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

template <typename F>
double secondsOf(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// measured and against: seconds summed over the loop's iterations. Also
// shown per iteration in milliseconds ("ms", "against_ms").
inline void reportRatio(benchmark::State& state, double measured, double against, double bound)
{
    const double n = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1;
    state.counters["ratio"] = against > 0 ? measured / against : 0;
    state.counters["bound"] = bound;
    state.counters["ms"] = 1000 * measured / n;
    state.counters["against_ms"] = 1000 * against / n;
}

} // namespace bench
