// One redraw of the phasor vector window's content: the twelve one-cycle
// phasors, the target list and the arrows, for a relay record of 342
// samples and a recorder's record of 2,000,000. A redraw reads one cycle,
// so both cost the same.
#include "common/RecordingSurface.h"
#include "quelvor/analysis/VectorPhasors.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace quelvor::analysis;
using namespace quelvor::record;

void vectorRedraw(benchmark::State& state)
{
    const int samples = static_cast<int>(state.range(0));
    RecordState r;
    r.SampleCount = samples;
    r.SamplesPerCycle = 20;
    r.OscFile[0].FileType = "CFG";
    r.OscFile[0].AnalogSamples.resize(kVectorChannels, samples + 1);
    for (int c = 0; c < kVectorChannels; ++c)
        for (int s = 1; s <= samples; ++s)
            r.OscFile[0].AnalogSamples.at(c, s) = static_cast<float>(100 * std::cos(0.314 * s + c));
    r.OscFile[0].DigitalWords.resize(kDigitalWords, samples + 1);
    r.DigitalTraces.resize(kDigitalWords);
    r.DigitalWordCount = kDigitalWords - 1;
    const auto colours = vectorColours();
    common::RecordingSurface dial(433, 441);
    dial.setScale(-125, 125, 250, -250);
    int start = samples / 2;
    for (auto _ : state) {
        dial.clearRecording();
        for (int c = 0; c < kVectorChannels; ++c) {
            const VectorPhasor p = Compute_Vector_Phasor(r, 0, c, start, 20);
            drawPhasorArrow(dial,
                            {"Ia ", p.Magnitude, p.Real, p.Imag, 10, colours[c], true, {10, -8}});
        }
        benchmark::DoNotOptimize(vectorTargets(r, 0, start));
        start = start == samples / 2 ? samples / 2 + 1 : samples / 2;
    }
}

} // namespace

BENCHMARK(vectorRedraw)->Arg(342)->Arg(2000000);
