// Shift of the secondary record against the reference: relay-sized (342
// samples, 21 channels, 18 words) and a recorder's record of 2,000,000
// samples. Each element is written once per shift, so the long one costs
// what copying its arrays costs.
//   first:0  a further shift, from the copy taken before (the usual case).
//   first:1  the first shift of a secondary: the copy is taken too.
#include "quelvor/record/SecondaryShift.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace quelvor::record;

void secondaryShift(benchmark::State& state)
{
    const int samples = static_cast<int>(state.range(0));
    const bool first = state.range(1) != 0;
    RecordState r;
    r.SampleCount = samples;
    for (auto& f : r.OscFile) {
        f.FileType = "CFG";
        f.TimeZeroSample = 40;
        f.AnalogSamples.resize(kAnalogChannels, samples + 1);
        f.DigitalWords.resize(kDigitalWords, samples + 1);
    }
    for (int c = 0; c < kAnalogChannels; ++c)
        for (int s = 1; s <= samples; ++s)
            r.OscFile[1].AnalogSamples.at(c, s) = static_cast<float>(s % 1000) + c;
    for (int w = 0; w < kDigitalWords; ++w)
        for (int s = 1; s <= samples; ++s)
            r.OscFile[1].DigitalWords.at(w, s) = static_cast<int16_t>(s & 0x7FFF);
    int picked = 50;
    for (auto _ : state) {
        if (first)
            r.UnshiftedSecondarySaved = 0;
        shiftSecondaryToSample(r, picked);
        picked = picked == 50 ? 30 : 50;
        benchmark::DoNotOptimize(r.OscFile[1].AnalogSamples.at(0, 100));
    }
    const auto bytesPerShift =
        static_cast<int64_t>(samples) * (kAnalogChannels * 4 + kDigitalWords * 2);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytesPerShift);
}

} // namespace

BENCHMARK(secondaryShift)
    ->ArgNames({"samples", "first"})
    ->ArgsProduct({{342, 2000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
