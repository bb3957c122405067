// The number forms on a block of values as the exports and reports write them.
#include "common/NumberFormat.h"
#include "common/NumberParse.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Values or texts handled in one benchmark iteration; the item rates multiply the iteration count
// by this, so they read per number, not per block.
constexpr std::size_t kCount = 4096;

// Sample-like values: mostly a few hundred units, some tiny, some large.
std::vector<double> sampleValues()
{
    // The fixed seed gives every benchmark in a build the same values, so their timings can be
    // compared.
    std::mt19937 random(1234);
    std::normal_distribution<double> wave(0.0, 300.0);
    std::uniform_real_distribution<double> scale(-6.0, 8.0);
    std::vector<double> values(kCount);
    // Every eighth value, 512 of the 4096, is a positive power of ten between 1E-6 and 1E8; the
    // rest scatter around zero with both signs.
    for (std::size_t i = 0; i < kCount; ++i)
        values[i] = i % 8 == 0 ? std::pow(10.0, scale(random)) : wave(random);
    return values;
}

std::vector<float> sampleSingles()
{
    // Kept in a named vector because both iterators must come from the same one; the range
    // constructor then narrows each double to float.
    const auto doubles = sampleValues();
    return {doubles.begin(), doubles.end()};
}

void formatPattern(benchmark::State& state, const char* pattern)
{
    // Built before the timed loop, so only the formatting is measured.
    const auto values = sampleSingles();
    for (auto _ : state) {
        for (float v : values)
            benchmark::DoNotOptimize(common::formatNumber(v, pattern));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}
BENCHMARK_CAPTURE(formatPattern, fieldValue, "###0.00");
BENCHMARK_CAPTURE(formatPattern, version, "#0.000000");
BENCHMARK_CAPTURE(formatPattern, optionalDecimals, "###0.0####");

void shortestSingles(benchmark::State& state)
{
    const auto values = sampleSingles();
    for (auto _ : state) {
        for (float v : values)
            benchmark::DoNotOptimize(common::printText(v));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}
BENCHMARK(shortestSingles);

// Takes the same values as shortestSingles, but without narrowing them to float first.
void shortestDoubles(benchmark::State& state)
{
    const auto values = sampleValues();
    for (auto _ : state) {
        for (double v : values)
            benchmark::DoNotOptimize(common::shortestText(v));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}
BENCHMARK(shortestDoubles);

void leadingNumbers(benchmark::State& state)
{
    // Fixed-width fields, configuration values and typed entries.
    const std::vector<std::string> texts = {"  12.34", "-1234.5", "     0", "3.040000",
                                            "1.5E-07", "60",      "&HFFFF", "12abc",
                                            "",        " -0.25 ", "99999",  "1 2 3"};
    std::vector<std::string> fields;
    // Cycles through the twelve texts; 4096 is 341 * 12 + 4, so the first four occur once more
    // than the others.
    for (std::size_t i = 0; i < kCount; ++i)
        fields.push_back(texts[i % texts.size()]);
    for (auto _ : state) {
        for (const auto& f : fields)
            benchmark::DoNotOptimize(common::tryLeadingNumber(f));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * fields.size()));
}
BENCHMARK(leadingNumbers);

} // namespace
