// The print window's run (analog page, digital pages, notes page) on the
// recording surface, for a relay-sized record (342 samples) and a very long
// one (2,000,000): the long run may cost at most 6 times the short one, as
// traces, ticks and digital rows print per printer dot. The per-channel and
// per-word summaries are built before timing starts (once per record, as
// the print window keeps them between runs).
//   dpi  the page's resolution: an A4 page at 96 dots per inch (the
//        recording surface's own; this pair carries the bound) and at 300,
//        where the long run grows with the page's dots, not its samples.
#include "quelvor/export/PrintedPages.h"

#include "common/RecordingSurface.h"

#include <benchmark/benchmark.h>

#include "SideBySide.h"

#include <cmath>
#include <memory>
#include <random>
#include <string>

namespace {

using quelvor::record::kAnalogChannels;
using quelvor::record::RecordState;

constexpr int kWords = 4;

std::unique_ptr<RecordState> printRecord(int samples)
{
    auto r = std::make_unique<RecordState>();
    r->SampleCount = samples;
    r->SampleTimeAxis.resize(static_cast<std::size_t>(samples) + 1);
    // As the readers leave it: element 0 at 0, above the times before the
    // trigger at sample 40.
    r->SampleTimeAxis[0] = 0.0f;
    for (int s = 1; s <= samples; ++s)
        r->SampleTimeAxis[static_cast<std::size_t>(s)] = static_cast<float>(s - 40) / 1.2f;
    auto& rec = r->OscFile[0];
    rec.FileName = "LONG.CFG";
    rec.TraceColor = 0xFF;
    rec.AnalogSamples.resize(kAnalogChannels, samples + 1);
    std::mt19937 random(11);
    std::normal_distribution<float> noise(0.0f, 5.0f);
    for (int c = 0; c < kAnalogChannels; ++c) {
        const float amplitude = c < 6 ? 400.0f : 60000.0f;
        for (int s = 0; s <= samples; ++s)
            rec.AnalogSamples.at(c, s) =
                amplitude * std::sin(static_cast<float>(s) * 0.314159f + c) +
                amplitude * 0.01f * noise(random);
        r->AnalogChannelNames[static_cast<std::size_t>(c)] = "Ch" + std::to_string(c) + " ";
        r->AnalogChannelUnits[static_cast<std::size_t>(c)] = c < 6 ? "A" : "V";
    }
    // Digital words that change now and then: a bit flips every few hundred
    // samples.
    rec.DigitalWords.resize(kWords, samples + 1);
    for (int w = 0; w < kWords; ++w)
        for (int s = 0; s <= samples; ++s)
            rec.DigitalWords.at(w, s) = static_cast<int16_t>((s / (97 + 31 * w)) * 0x1F3);
    r->DigitalWordCount = kWords - 1;
    r->DigitalTraces.resize(kWords);
    for (int w = 0; w < kWords; ++w) {
        auto& g = r->DigitalTraces[static_cast<std::size_t>(w)];
        g.GroupName = "Group " + std::to_string(w);
        g.AnyBitDisplayed = -1;
        for (int b = 0; b < 16; ++b) {
            g.Bits[static_cast<std::size_t>(b)] = {"Bit " + std::to_string(b), 1, -1};
        }
    }
    r->MaxCurrentValue = 430;
    r->MaxVoltageValue = 64500;
    r->CurrentUnit = " A";
    r->VoltageUnit = " V";
    return r;
}

// The print window with its sources, summaries built (once per record).
class PrintJob
{
public:
    PrintJob(int samples, double dpi)
        : record_(printRecord(samples)), in_(*record_, display_, setup_, options_),
          page_(static_cast<int>(8.27 * dpi), static_cast<int>(11.69 * dpi), dpi)
    {
        display_.PlotStartSample = 1;
        display_.PlotEndSample = samples;
        display_.PlotRange = {1, samples, 1};
        display_.AnalogPlotCount = 12;
        display_.AnalogPlotHeight = 0.99 * 6800 / 12;
        display_.VoltageGain = 0.5 * display_.AnalogPlotHeight / record_->MaxVoltageValue;
        display_.CurrentGain = 0.5 * display_.AnalogPlotHeight / record_->MaxCurrentValue;
        display_.NotesColumnX = record_->SampleTimeAxis.back();
        display_.Markers.MarkerCount = 3;
        for (int k = 1; k <= 3; ++k) {
            display_.Markers.MarkerXs[static_cast<std::size_t>(k)] = 10.0 * k;
            display_.Markers.MarkerYs[static_cast<std::size_t>(k)] = 500.0 * k;
            display_.Markers.MarkerNoteTexts[static_cast<std::size_t>(k)] =
                std::to_string(k) + ". 12.5 A, " + std::to_string(10 * k) + " ms";
        }
        for (int i = 0; i < 12; ++i)
            setup_.AnalogCheckBox[static_cast<std::size_t>(i)] = 1;
        in_.NotesLoaded = true;
        in_.notesTitle = "Long record";
        in_.notesText = "Fault on line 4.\r\nBreaker opened after 3 cycles.";
        run(); // the summaries are built once
    }

    // The whole run; the primitives of all its pages.
    std::size_t run()
    {
        std::size_t primitives = 0;
        page_.clearRecording();
        pages_.PrintAll(page_, in_, {}, false, [&] {
            primitives += page_.primitives().size();
            page_.clearRecording();
            return true;
        });
        return primitives + page_.primitives().size();
    }

private:
    std::unique_ptr<RecordState> record_;
    quelvor::display::DisplayState display_;
    quelvor::display::AnalogSetupChoices setup_;
    quelvor::display::PlotOptions options_;
    quelvor::exporting::PrintSources in_;
    common::RecordingSurface page_;
    quelvor::exporting::PrintedPages pages_;
};

void printRun(benchmark::State& state)
{
    PrintJob job(static_cast<int>(state.range(0)), static_cast<double>(state.range(1)));
    std::size_t primitives = 0;
    for (auto _ : state)
        primitives = job.run();
    state.counters["primitives"] = static_cast<double>(primitives);
}

// The long run against the short one at 96 dots per inch, side by side
// (bound 6).
void printRatio(benchmark::State& state)
{
    PrintJob shortJob(342, 96), longJob(2000000, 96);
    bench::SideBySide times;
    for (auto _ : state) {
        times.measure([&] { benchmark::DoNotOptimize(longJob.run()); });
        times.against([&] { benchmark::DoNotOptimize(shortJob.run()); });
    }
    times.report(state, 6);
}
BENCHMARK(printRatio)
    ->Name("PrintRatio/LongAgainstShort")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

BENCHMARK(printRun)
    ->Name("PrintRun/RecordingSurface")
    ->ArgNames({"samples", "dpi"})
    ->ArgsProduct({{342, 2000000}, {96, 300}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
