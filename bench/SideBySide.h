#pragma once
// Two things timed side by side in one benchmark loop, and their ratio set
// against a bound: the counters "ratio" and "bound", which the benchmark run
// lists at its end (a ratio above its bound fails the run). Measured in the
// same run, a ratio does not depend on how fast this machine is today; taken
// per iteration, where the two sides ran one after the other, and then the
// median over the iterations, it does not depend on a moment when the machine
// was busy with something else either.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

template <typename F>
double secondsOf(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The seconds of each iteration's two sides. Time each side once per
// iteration, one right after the other.
class SideBySide
{
public:
    template <typename F>
    void measure(F&& f)
    {
        measured_.push_back(secondsOf(f));
    }
    template <typename F>
    void against(F&& f)
    {
        against_.push_back(secondsOf(f));
    }

    // Sets "ratio" (the median over the iterations of measured / against,
    // each side first divided by its `units`, e.g. the bytes it wrote),
    // "bound", and the median milliseconds of each side ("ms",
    // "against_ms").
    void report(benchmark::State& state, double bound, double measuredUnits = 1,
                double againstUnits = 1) const
    {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < std::min(measured_.size(), against_.size()); ++i)
            if (against_[i] > 0)
                ratios.push_back((measured_[i] / measuredUnits) / (against_[i] / againstUnits));
        state.counters["ratio"] = median(ratios);
        state.counters["bound"] = bound;
        state.counters["ms"] = 1000 * median(measured_);
        state.counters["against_ms"] = 1000 * median(against_);
    }

    // The median seconds of each side.
    double measuredSeconds() const { return median(measured_); }
    double againstSeconds() const { return median(against_); }

private:
    std::vector<double> measured_;
    std::vector<double> against_;
};

} // namespace bench
