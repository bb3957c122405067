// The impedance plane's path and the harmonic analysis on a recorder's
// record of 2,000,000 samples, each with the ratio to the simplest pass over
// the same samples, measured in the same run (counter "ratio"):
//   ImpedancePath   the whole record's path, against a loop adding the six
//                   phase channels of every sample once (bound: 10);
//   ImpedanceRedraw an activation's redraw of the kept path on the screen's
//                   picture: points in one pixel are drawn once;
//   Harmonics       8 results of both records over the whole record,
//                   against a loop adding both windows once (bound: 20).
#include "quelvor/analysis/HarmonicAnalysis.h"
#include "quelvor/analysis/ImpedancePlane.h"

#include "common/ScriptedDialogService.h"
#include "common/ui/ImageSurface.h"

#include <benchmark/benchmark.h>

#include "SideBySide.h"

#include <chrono>
#include <cmath>
#include <numbers>

namespace {

using namespace quelvor::analysis;
using quelvor::record::RecordState;

constexpr int kSamples = 2000000;

// A fault from sample 40 on: phase voltages dropping and currents rising,
// with a little noise, 20 samples per cycle.
const RecordState& longRecord()
{
    static const RecordState r = [] {
        RecordState r;
        r.SampleCount = kSamples;
        r.SamplesPerCycle = 20;
        r.SampleRate = 1200;
        r.SystemFrequency = 60;
        r.AnalogPlotList.assign(21, 0);
        for (auto& f : r.OscFile) {
            f.FileType = "CFG";
            f.FileName = "LONG.CFG";
            f.TimeZeroSample = 40;
            f.LineR1PerUnit = 0.1f;
            f.LineX1PerUnit = 0.5f;
            f.K0Magnitude = 2;
            f.AnalogSamples.resize(quelvor::record::kAnalogChannels, kSamples + 1);
        }
        for (int s = 1; s <= kSamples; ++s) {
            const bool fault = s >= 40;
            for (int p = 0; p < 3; ++p) {
                const double a = 2 * std::numbers::pi * s / 20 - p * 2 * std::numbers::pi / 3;
                const double v = (fault && p == 0 ? 30 : 66) * std::sqrt(2.0) * std::cos(a);
                const double i = (fault && p == 0 ? 20 : 2) * std::sqrt(2.0) * std::cos(a - 1.3);
                r.OscFile[0].AnalogSamples.at(6 + p, s) = static_cast<float>(v + 0.01 * (s % 7));
                r.OscFile[0].AnalogSamples.at(p, s) = static_cast<float>(i);
            }
        }
        r.OscFile[1].AnalogSamples = r.OscFile[0].AnalogSamples;
        return r;
    }();
    return r;
}

double phaseSum(const RecordState& r)
{
    double sum = 0;
    const auto& m = r.OscFile[0].AnalogSamples;
    for (const int c : {0, 1, 2, 6, 7, 8}) {
        const float* row = &m.at(c, 0);
        for (int s = 1; s <= r.SampleCount; ++s)
            sum += row[s];
    }
    return sum;
}

void ImpedancePath(benchmark::State& state)
{
    RecordState r = longRecord();
    common::ScriptedDialogService dialogs;
    FaultOptions o;
    o.optOsc1Data = true;
    FaultAnalysisState fs;
    fs.ImpedanceMode = 1;
    // The window keeps its path and computes into its room again.
    std::vector<ImpedancePoint> points;
    computeImpedancePath(points, r, 20, kSamples - 1, o, fs, dialogs);
    bench::SideBySide times;
    for (auto _ : state) {
        times.against([&] { benchmark::DoNotOptimize(phaseSum(r)); });
        times.measure([&] {
            computeImpedancePath(points, r, 20, kSamples - 1, o, fs, dialogs);
            benchmark::DoNotOptimize(points.data());
        });
    }
    times.report(state, 10);
}
BENCHMARK(ImpedancePath)->Unit(benchmark::kMillisecond)->Iterations(5);

void ImpedanceRedraw(benchmark::State& state)
{
    RecordState r = longRecord();
    common::ScriptedDialogService dialogs;
    FaultOptions o;
    o.optOsc1Data = true;
    FaultAnalysisState fs;
    fs.ImpedanceMode = 1;
    const auto path = computeImpedancePath(r, 20, kSamples - 1, o, fs, dialogs);
    common::ui::ImageSurface picture(425, 433);
    PathStyle style;
    style.firstSample = 20;
    style.bar1 = 1000;
    style.bar2 = 5000;
    std::size_t lines = 0;
    bench::SideBySide times;
    for (auto _ : state) {
        times.against([&] { benchmark::DoNotOptimize(phaseSum(r)); });
        times.measure([&] {
            drawImpedanceFrame(picture, 30, 2.5f, 12);
            lines = drawImpedancePath(picture, path, style).lines;
            picture.flush();
        });
    }
    // No bound: it draws what the plane holds.
    state.counters["ratio"] = times.measuredSeconds() / times.againstSeconds();
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(ImpedanceRedraw)->Unit(benchmark::kMillisecond)->Iterations(5);

void Harmonics(benchmark::State& state)
{
    const RecordState& r = longRecord();
    common::ScriptedDialogService dialogs;
    HarmonicChoices c;
    c.listIndex = 7; // channel 6, Va
    c.window = HarmonicWindowSize::Selectable;
    c.file = HarmonicFile::Both;
    c.ticked[7] = true;
    c.txtFrequency = "180";
    HarmonicAnalysis a;
    bench::SideBySide times;
    for (auto _ : state) {
        times.against([&] {
            double sum = 0;
            for (int rec = 0; rec < 2; ++rec) {
                const float* row = &r.OscFile[static_cast<std::size_t>(rec)].AnalogSamples.at(6, 0);
                for (int s = 1; s <= kSamples; ++s)
                    sum += row[s];
            }
            benchmark::DoNotOptimize(sum);
        });
        times.measure([&] {
            HarmonicBars bars{1, kSamples};
            benchmark::DoNotOptimize(computeHarmonics(r, bars, c, a, dialogs));
        });
    }
    times.report(state, 20);
}
BENCHMARK(Harmonics)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
