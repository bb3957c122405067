// One analog plot pass (layout, rulers, traces, time scale) of a 21-channel
// record, relay-sized (342 samples) and very long (2,000,000): the long one
// may cost at most a few times the short one, as long traces draw per pixel
// column. The per-channel summaries are built before timing starts (they are
// built once per record opened).
//   ImageSurface     the screen's pictures: the whole pass a user waits for,
//                    drawing included; this pair carries the bound.
//   RecordingSurface what the tests see.
//   CountingSurface  only the pass's own work, without drawing.
//   newWindow:0  an unchanged window plotted again (selection bars, options,
//                layout changes): the split into pixel columns and the
//                per-column summaries of the previous pass are reused.
//   newWindow:1  the first pass after the window moved: every pass starts at
//                another of kWindows first samples (a new range and a new
//                horizontal scale), more than the caches keep, so the split
//                into columns and every column's summary are worked out
//                afresh, as after a scroll or zoom.
#include "quelvor/display/PlotComposer.h"

#include "common/RecordingSurface.h"
#include "common/ScriptedDialogService.h"
#include "common/ui/ImageSurface.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace quelvor::display;
using quelvor::record::kAnalogChannels;
using quelvor::record::RecordState;

struct IdleHost : PlotHost
{
    void hideBanner() override {}
    void Hide_Popup_Tip() override {}
    void setBusyPointer(bool) override {}
    int analogScrollValue() const override { return 0; }
    void setAnalogScrollToMinimum() override {}
    void setAnalogScrollBar(bool, int16_t) override {}
    int digitalScrollValue() const override { return 0; }
    void enablePlotButtons() override {}
    void Show_Plot_Time_Range() override {}
};

// A surface that only counts, to see the pass's own cost without recording.
class CountingSurface : public common::DrawingSurface
{
public:
    CountingSurface(int width, int height) { setDeviceGeometry(width, height, 96, 96); }
    long primitives = 0;

protected:
    void deviceClear(common::Color) override { ++primitives; }
    void deviceLine(const common::Segment&, const common::Segment&, const common::Pen&) override
    {
        ++primitives;
    }
    void deviceBox(const common::Segment&, const common::Segment&, const common::Pen&,
                   const common::Fill&) override
    {
        ++primitives;
    }
    void deviceArc(const common::DeviceArc&, const common::UserCircle&, const common::Pen&,
                   const common::Fill&) override
    {
        ++primitives;
    }
    void devicePoint(common::PointF, common::PointF, const common::Pen&) override { ++primitives; }
    void deviceText(common::PointF, common::PointF, std::string_view, common::Color, bool,
                    common::Color) override
    {
        ++primitives;
    }
    void deviceFontChanged(const common::FontSpec&) override {}
    common::DeviceFontMetrics deviceFontMetrics() const override { return {11, 14, 6}; }
    double deviceTextWidth(std::string_view text) const override
    {
        return 6.0 * static_cast<double>(text.size());
    }
};

std::unique_ptr<RecordState> longRecord(int samples)
{
    auto r = std::make_unique<RecordState>();
    r->SampleCount = samples;
    r->SampleTimeAxis.resize(static_cast<std::size_t>(samples) + 1);
    for (int s = 0; s <= samples; ++s)
        r->SampleTimeAxis[static_cast<std::size_t>(s)] = static_cast<float>(s - 40) / 1.2f;
    auto& m = r->OscFile[0].AnalogSamples;
    m.resize(kAnalogChannels, samples + 1);
    std::mt19937 random(11);
    std::normal_distribution<float> noise(0.0f, 5.0f);
    for (int c = 0; c < kAnalogChannels; ++c) {
        const float amplitude = c < 6 ? 400.0f : 60000.0f;
        for (int s = 0; s <= samples; ++s)
            m.at(c, s) = amplitude * std::sin(static_cast<float>(s) * 0.314159f + c) +
                         amplitude * 0.01f * noise(random);
        r->AnalogChannelNames[static_cast<std::size_t>(c)] = "Ch" + std::to_string(c) + " ";
        r->AnalogChannelUnits[static_cast<std::size_t>(c)] = c < 6 ? "A" : "V";
    }
    r->MaxCurrentValue = 430;
    r->MaxVoltageValue = 64500;
    return r;
}

// Screen-sized pictures of the main window at 1024 x 768.
template <typename Surface>
void plotPass(benchmark::State& state)
{
    const int samples = static_cast<int>(state.range(0));
    const bool newWindow = state.range(1) != 0;
    const auto record = longRecord(samples);
    DisplayState display;
    display.PlotStartSample = 1;
    display.PlotEndSample = samples;
    display.PlotRedrawPending = false;
    AnalogSetupChoices setup;
    for (int i = 0; i < 20; ++i)
        setup.AnalogCheckBox[static_cast<std::size_t>(i)] = 1;
    PlotOptions options;
    Surface analog(819, 627);
    Surface digital(819, 1);
    Surface scale(594, 38);
    IdleHost host;
    common::ScriptedDialogService dialogs("Quelvor32");
    PlotComposer composer(*record, display, setup, options, {&analog, &digital, &scale}, host,
                          dialogs);
    composer.runPlotPass(); // the per-channel summaries are built once
    // More windows than SampleSummaryCache keeps splits of; the short record
    // loses at most 16 of its 342 samples this way.
    constexpr int kWindows = 16;
    int pass = 0;
    for (auto _ : state) {
        if (newWindow)
            display.PlotStartSample = 2 + pass++ % kWindows;
        composer.runPlotPass();
        if constexpr (std::is_same_v<Surface, common::ui::ImageSurface>) {
            // The pass is over when the pictures are complete.
            analog.flush();
            scale.flush();
        } else if constexpr (std::is_same_v<Surface, common::RecordingSurface>) {
            state.counters["primitives"] =
                static_cast<double>(analog.primitives().size() + scale.primitives().size());
            analog.clearRecording();
            scale.clearRecording();
        } else {
            state.counters["primitives"] =
                static_cast<double>(analog.primitives + scale.primitives);
            analog.primitives = 0;
            scale.primitives = 0;
        }
    }
}

BENCHMARK(plotPass<common::ui::ImageSurface>)
    ->Name("PlotPass/ImageSurface")
    ->ArgNames({"samples", "newWindow"})
    ->ArgsProduct({{342, 2000000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(plotPass<common::RecordingSurface>)
    ->Name("PlotPass/RecordingSurface")
    ->ArgNames({"samples", "newWindow"})
    ->ArgsProduct({{342, 2000000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(plotPass<CountingSurface>)
    ->Name("PlotPass/CountingSurface")
    ->ArgNames({"samples", "newWindow"})
    ->ArgsProduct({{342, 2000000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
