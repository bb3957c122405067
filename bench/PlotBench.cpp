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
#include "quelvor/display/DigitalRows.h"
#include "quelvor/display/PlotComposer.h"

#include "common/RecordingSurface.h"
#include "common/ScriptedDialogService.h"
#include "common/ui/ImageSurface.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPen>

#include "IdlePlotHost.h"
#include "SideBySide.h"
#include "support/CountingSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace {

using namespace quelvor::display;
using quelvor::record::kAnalogChannels;
using quelvor::record::RecordState;

using IdleHost = bench::IdlePlotHost;
using testsupport::CountingSurface;

std::unique_ptr<RecordState> longRecord(int samples)
{
    auto r = std::make_unique<RecordState>();
    r->SampleCount = samples;
    r->SampleTimeAxis.resize(static_cast<std::size_t>(samples) + 1);
    // As the readers leave it: element 0 at 0, above the times before the
    // trigger at sample 40.
    r->SampleTimeAxis[0] = 0.0f;
    for (int s = 1; s <= samples; ++s)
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

// The screen's pictures of the long record against those of the relay-sized
// one, side by side:
//   change 0  replot: the whole record again (options, bars, layout)
//             (bound 1.5);
//   change 1  scroll: a quarter of the record shown (zoomed in), moved by a
//             tenth of that window, each pass to another place (bound 6: the
//             long record's window is drawn from its summaries anew, the
//             short one's in well under a millisecond);
//   change 2  zoom:   in to a quarter of the record between the bars, each
//             time at another place, and out to the whole record again (the
//             two passes of the two buttons) (bound 3.5).
// Scroll and zoom-in windows are more than the caches keep.
class PlotScreen
{
public:
    explicit PlotScreen(int samples)
        : samples_(samples), record_(longRecord(samples)),
          composer_(*record_, display_, setup_, options_, {&analog_, &digital_, &scale_}, host_,
                    dialogs_)
    {
        display_.PlotStartSample = 1;
        display_.PlotEndSample = samples;
        display_.PlotRedrawPending = false;
        for (int i = 0; i < 20; ++i)
            setup_.AnalogCheckBox[static_cast<std::size_t>(i)] = 1;
        composer_.runPlotPass(); // the per-channel summaries are built once
    }

    void pass(int change, int k)
    {
        const int n = samples_;
        const int quarter = n / 4;
        if (change == 1) {
            display_.PlotStartSample = 1 + (k % 16) * std::max(1, quarter / 10);
            display_.PlotEndSample = display_.PlotStartSample + quarter - 1;
        } else if (change == 2) {
            display_.PlotStartSample = 1 + (k % 16) * (n - quarter) / 16;
            display_.PlotEndSample = display_.PlotStartSample + quarter - 1;
            draw();
            display_.PlotStartSample = 1;
            display_.PlotEndSample = n;
        }
        draw();
    }

private:
    void draw()
    {
        composer_.runPlotPass();
        analog_.flush();
        scale_.flush();
    }

    int samples_;
    std::unique_ptr<RecordState> record_;
    DisplayState display_;
    AnalogSetupChoices setup_;
    PlotOptions options_;
    common::ui::ImageSurface analog_{819, 627};
    common::ui::ImageSurface digital_{819, 1};
    common::ui::ImageSurface scale_{594, 38};
    IdleHost host_;
    common::ScriptedDialogService dialogs_{"Quelvor32"};
    PlotComposer composer_;
};

void plotRatio(benchmark::State& state)
{
    const int change = static_cast<int>(state.range(0));
    PlotScreen shortRecord(342), longOne(2000000);
    bench::SideBySide times;
    int k = 0;
    for (auto _ : state) {
        ++k;
        times.measure([&] { longOne.pass(change, k); });
        times.against([&] { shortRecord.pass(change, k); });
    }
    constexpr double kBounds[] = {1.5, 6, 3.5};
    times.report(state, kBounds[change]);
}
BENCHMARK(plotRatio)
    ->Name("PlotRatio/LongAgainstShort")
    ->ArgName("change")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(160);

// All 272 digital rows (17 words of 16 bits) of a relay-sized record (342
// samples) and of a very long one (2,000,000), drawn on a 900 x 300 screen
// picture scaled as a digital pass scales it, ten rows to the picture; the
// long one may cost at most a few times the short one, as long rows draw per
// pixel column.
//   cold:0  the rows drawn again over the same window (the per-word summaries,
//           the split into columns and what each column holds are kept);
//   cold:1  the first draw after a record was opened: every summary is built
//           afresh (SamplesGeneration moved).
//   secondary:1  the secondary record's rows too;
//   marks:1      "Show Data Points": a busy row of a long record then has a
//                mark in nearly every pixel column, each a circle the screen
//                image must draw, so this case costs what those circles cost.
// DigitalRows/BitSamples: the sixteen states per interval of the ASCII
// records (342 samples, 5456 sixteenths a row).
constexpr int kDigitalWordCount = 17;

std::uint32_t mixed(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Per bit: never on, a slow square wave, short bursts, or sparse noise.
int digitalWord(int rec, int w, int s)
{
    const int t = s + 100 * rec;
    int v = 0;
    for (int b = 0; b < 16; ++b) {
        bool on = false;
        switch (b % 4) {
        case 1:
            on = (t / (1000 + 37 * w)) % 2 == 1;
            break;
        case 2:
            on = t % (5000 + 11 * b) < 10;
            break;
        case 3:
            on = mixed(static_cast<std::uint32_t>(t * 64 + w * 16 + b)) % 8 == 0;
            break;
        default:
            break;
        }
        v |= on ? 1 << b : 0;
    }
    return v;
}

std::unique_ptr<RecordState> makeDigitalRecord(int samples, bool bitSamples)
{
    auto r = std::make_unique<RecordState>();
    r->SampleCount = samples;
    r->SampleTimeAxis.resize(static_cast<std::size_t>(samples) + 1);
    // As the readers leave it: element 0 at 0, above the times before the
    // trigger at sample 40.
    r->SampleTimeAxis[0] = 0.0f;
    for (int s = 1; s <= samples; ++s)
        r->SampleTimeAxis[static_cast<std::size_t>(s)] = static_cast<float>(s - 40) / 1.2f;
    r->SamplePeriod = 1.0f / 1200.0f;
    r->DigitalWordCount = kDigitalWordCount - 1;
    r->DigitalTraces.resize(kDigitalWordCount);
    for (int w = 0; w < kDigitalWordCount; ++w) {
        auto& g = r->DigitalTraces[static_cast<std::size_t>(w)];
        g.AnyBitDisplayed = -1;
        for (int b = 0; b < 16; ++b) {
            g.Bits[static_cast<std::size_t>(b)].Displayed = 1;
            g.Bits[static_cast<std::size_t>(b)].BitName = "IN" + std::to_string(16 * w + b);
        }
    }
    r->OscFile[1].TraceColor = 0xFF00FF;
    if (bitSamples) {
        using quelvor::record::kDigitalWords;
        using quelvor::record::kRelaySamples;
        r->DigitalBitSamples.assign(
            static_cast<std::size_t>(2) * kDigitalWords * 17 * kRelaySamples, 0);
        for (int rec = 0; rec < 2; ++rec)
            for (int w = 0; w < kDigitalWordCount; ++w)
                for (int s = 0; s < kRelaySamples; ++s) {
                    // Sixteenths of one bit from 16 samples of a word.
                    for (int b = 0; b < 16; ++b) {
                        int v = 0;
                        for (int k = 0; k < 16; ++k)
                            v |= ((digitalWord(rec, w, 16 * s + k) >> b) & 1) << (15 - k);
                        r->digitalBitSample(rec, w, b, s) = static_cast<int16_t>(v);
                    }
                }
        r->NoDigitalDataFound = -1;
        r->NoDigitalData = {0, 0};
        return r;
    }
    for (int rec = 0; rec < 2; ++rec) {
        auto& m = r->OscFile[static_cast<std::size_t>(rec)].DigitalWords;
        m.resize(kDigitalWordCount, samples + 1);
        for (int w = 0; w < kDigitalWordCount; ++w)
            for (int s = 0; s <= samples; ++s)
                m.at(w, s) = static_cast<int16_t>(digitalWord(rec, w, s));
    }
    return r;
}

// Made once per kind and length: the long one takes a while.
RecordState& digitalRecord(int samples, bool bitSamples)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<RecordState>> made;
    auto& r = made[{samples, bitSamples}];
    if (!r)
        r = makeDigitalRecord(samples, bitSamples);
    return *r;
}

void digitalRows(benchmark::State& state, bool bitSamples)
{
    const int samples = static_cast<int>(state.range(0));
    const bool cold = state.range(1) != 0;
    RecordState* const record = &digitalRecord(samples, bitSamples);
    DisplayState display;
    PlotOptions options;
    options.mnuDisplayOsc2 = state.range(2) != 0;
    options.mnuShowDataPoints = state.range(3) != 0;
    common::ui::ImageSurface P(900, 300);
    const double t0 = record->SampleTimeAxis[1];
    const double span = record->SampleTimeAxis[static_cast<std::size_t>(samples)] - t0;
    P.setScale(t0 - 0.1 * span, 0, 1.6 * span, 6800.0 / 3 / 2);
    display.NotesColumnX = t0 + 1.016 * span;
    DigitalRows rows(*record, display, options);
    auto drawAll = [&] {
        P.cls();
        for (int n = 0; n < kDigitalWordCount * 16; ++n) {
            const double rowTop = 270 + (n % 10) * 90;
            if (bitSamples)
                rows.Plot_Digital_Traces(P, n / 16, n % 16, rowTop, 1, samples, 1);
            else
                rows.Plot_Digital_Traces_By_File(P, n / 16, n % 16, rowTop, 1, samples, 1);
        }
        P.flush();
    };
    drawAll();
    for (auto _ : state) {
        if (cold)
            ++record->SamplesGeneration;
        drawAll();
    }
}

BENCHMARK_CAPTURE(digitalRows, ByFile, false)
    ->Name("DigitalRows/ImageSurface")
    ->ArgNames({"samples", "cold", "secondary", "marks"})
    ->ArgsProduct({{342, 2000000}, {0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(digitalRows, BitSamples, true)
    ->Name("DigitalRows/BitSamples/ImageSurface")
    ->ArgNames({"samples", "cold", "secondary", "marks"})
    ->ArgsProduct({{342}, {0}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// All rows of the long record against all rows of the relay-sized one, drawn
// again over the same window, side by side (bound 3).
void digitalRatio(benchmark::State& state)
{
    auto rowsOf = [](int samples) {
        struct Rows
        {
            RecordState* record;
            DisplayState display;
            PlotOptions options;
            common::ui::ImageSurface P{900, 300};
            std::unique_ptr<DigitalRows> rows;
        };
        auto r = std::make_unique<Rows>();
        r->record = &digitalRecord(samples, false);
        const double t0 = r->record->SampleTimeAxis[1];
        const double span = r->record->SampleTimeAxis[static_cast<std::size_t>(samples)] - t0;
        r->P.setScale(t0 - 0.1 * span, 0, 1.6 * span, 6800.0 / 3 / 2);
        r->display.NotesColumnX = t0 + 1.016 * span;
        r->options.mnuDisplayOsc2 = true;
        r->rows = std::make_unique<DigitalRows>(*r->record, r->display, r->options);
        return r;
    };
    auto drawAll = [](auto& r, int samples) {
        r.P.cls();
        for (int n = 0; n < kDigitalWordCount * 16; ++n)
            r.rows->Plot_Digital_Traces_By_File(r.P, n / 16, n % 16, 270 + (n % 10) * 90, 1,
                                                samples, 1);
        r.P.flush();
    };
    auto shortRows = rowsOf(342);
    auto longRows = rowsOf(2000000);
    drawAll(*shortRows, 342);
    drawAll(*longRows, 2000000);
    bench::SideBySide times;
    for (auto _ : state) {
        times.measure([&] { drawAll(*longRows, 2000000); });
        times.against([&] { drawAll(*shortRows, 342); });
    }
    times.report(state, 3);
}
BENCHMARK(digitalRatio)
    ->Name("DigitalRowsRatio/LongAgainstShort")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// All rows of the relay-sized record on the screen image against the same
// lines each drawn on its own with the painter's round-ended two-pixel pen,
// as the image drew them before it joined and filled them (bound 0.15).
void digitalAgainstSeparateLines(benchmark::State& state)
{
    RecordState& record = digitalRecord(342, false);
    DisplayState display;
    PlotOptions options;
    const double t0 = record.SampleTimeAxis[1];
    const double span = record.SampleTimeAxis[342] - t0;
    display.NotesColumnX = t0 + 1.016 * span;
    DigitalRows rows(record, display, options);
    auto drawAll = [&](common::DrawingSurface& P) {
        P.setScale(t0 - 0.1 * span, 0, 1.6 * span, 6800.0 / 3 / 2);
        P.cls();
        for (int n = 0; n < kDigitalWordCount * 16; ++n)
            rows.Plot_Digital_Traces_By_File(P, n / 16, n % 16, 270 + (n % 10) * 90, 1, 342, 1);
    };
    common::RecordingSurface recorded(900, 300);
    drawAll(recorded);
    common::ui::ImageSurface P(900, 300);
    QImage separate(900, 300, QImage::Format_RGB32);
    bench::SideBySide times;
    for (auto _ : state) {
        times.measure([&] {
            drawAll(P);
            P.flush();
        });
        times.against([&] {
            separate.fill(Qt::white);
            QPainter painter(&separate);
            painter.setRenderHint(QPainter::Antialiasing, false);
            std::optional<common::Pen> applied; // the pen is set only when it changes
            for (const auto& p : recorded.primitives()) {
                if (p.kind != common::PrimitiveKind::Line)
                    continue;
                if (!applied || !(*applied == p.pen)) {
                    QPen pen(QColor(p.pen.color.red(), p.pen.color.green(), p.pen.color.blue()));
                    pen.setWidth(p.pen.width);
                    pen.setCapStyle(p.pen.width > 1 ? Qt::RoundCap : Qt::FlatCap);
                    painter.setPen(pen);
                    applied = p.pen;
                }
                painter.drawLine(
                    QLineF(std::floor(p.device.from.x + 0.5), std::floor(p.device.from.y + 0.5),
                           std::floor(p.device.to.x + 0.5), std::floor(p.device.to.y + 0.5)));
            }
        });
    }
    state.counters["lines"] = static_cast<double>(recorded.count(common::PrimitiveKind::Line));
    times.report(state, 0.15);
}
BENCHMARK(digitalAgainstSeparateLines)
    ->Name("DigitalRowsRatio/JoinedAgainstSeparateLines")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace
