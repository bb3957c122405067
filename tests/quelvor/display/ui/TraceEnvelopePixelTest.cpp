// Long traces drawn per pixel column must give the screen
// image exactly the pixels that drawing every segment gives.
#include "quelvor/display/AnalogTracePlotter.h"

#include "common/ui/ImageSurface.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>

using namespace quelvor::display;
using common::ui::ImageSurface;
using quelvor::record::RecordState;

namespace {

// The row that recordOf fills and drawn plots; the two must agree, and it must stay below
// kAnalogChannels.
constexpr int kChannel = 3;

// recordOf calls value once for each s from 0 to samples, in rising order, handing every call the
// same generator, so a signal's noise depends on that order.
struct Signal
{
    const char* name;
    int samples;
    std::function<float(int, std::mt19937&)> value;
};

// A record whose channel kChannel holds the signal in both slots (the
// secondary shifted and scaled, so that the two traces cross).
RecordState recordOf(const Signal& signal)
{
    RecordState r;
    // Seeded afresh for each record, so a signal's samples don't depend on the signals before it
    // in the table.
    std::mt19937 random(7);
    r.SampleTimeAxis.resize(static_cast<std::size_t>(signal.samples) + 1);
    for (auto& f : r.OscFile)
        f.AnalogSamples.resize(quelvor::record::kAnalogChannels, signal.samples + 1);
    for (int s = 0; s <= signal.samples; ++s) {
        // Time zero falls at sample 40: sample 1 lies at -39 x 0.8333333 = -32.5.
        r.SampleTimeAxis[static_cast<std::size_t>(s)] = static_cast<float>(s - 40) * 0.8333333f;
        const float v = signal.value(s, random);
        r.OscFile[0].AnalogSamples.at(kChannel, s) = v;
        // The two slots are equal where v = 0.6 v + 20, at v = 50; a NaN in the first slot is a
        // NaN in the second too.
        r.OscFile[1].AnalogSamples.at(kChannel, s) = 0.6f * v + 20.0f;
    }
    r.SampleCount = signal.samples;
    return r;
}

QImage drawn(const RecordState& record, TraceRendering rendering, int width, int height,
             bool leftMargin)
{
    PlotOptions options;
    options.mnuDisplayOsc2 = true;
    // A new cache for each drawing, so neither rendering can reuse summaries made for the other.
    SampleSummaryCache cache;
    AnalogTracePlotter plotter(record, options, cache);
    plotter.setRendering(rendering);
    ImageSurface s(width, height);
    s.cls();
    // Sample 1, not 0, starts the span, as in the range plotted below.
    const double t0 = record.SampleTimeAxis[1];
    const double t1 = record.SampleTimeAxis[static_cast<std::size_t>(record.SampleCount)];
    const double span = t1 - t0;
    // As the plot pass scales it, or the trace across the whole width.
    if (leftMargin)
        s.setScale(t0 - 0.1 * span, 0, 1.6 * span, 1000);
    else
        s.setScale(t0, 0, span, 1000);
    plotter.Plot_Analog_Trace(s, kChannel, 2.0, 100, 800, 1, record.SampleCount, 1);
    // A deep copy, since the surface ends with this call.
    return s.image().copy();
}

// Pixels that differ, listed for the failure message (at most a few).
std::string differences(const QImage& a, const QImage& b)
{
    // Both images must have the same size. The count runs on after the list stops at eight: 12
    // differing pixels give "12 pixels differ:" and eight positions. Equal images give an empty
    // string.
    std::string out;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ < 8)
                out += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ:" + out;
}

float noisySine(int s, std::mt19937& random)
{
    std::normal_distribution<float> noise(0.0f, 40.0f);
    return 150.0f * std::sin(static_cast<float>(s) * 0.013f) + noise(random);
}

const Signal kSignals[] = {
    {"noisy sine, 5000 samples", 5000, noisySine},
    {"noisy sine, 300 samples", 300, noisySine},
    {"noisy sine, 401 samples", 401, noisySine},
    {"pure sine", 5000, [](int s, std::mt19937&) { return 180.0f * std::sin(s * 0.01f); }},
    {"slow ramp (flat columns)", 5000, [](int s, std::mt19937&) { return s * 0.01f - 25.0f; }},
    {"constant", 5000, [](int, std::mt19937&) { return 12.5f; }},
    {"square wave", 5000,
     [](int s, std::mt19937&) { return (s / 137) % 2 == 0 ? 150.0f : -150.0f; }},
    {"spikes far outside the band", 5000,
     [](int s, std::mt19937& random) { return s % 701 == 0 ? 1.0e5f : noisySine(s, random); }},
    {"missing values", 5000,
     [](int s, std::mt19937& random) {
         // Missing at samples 997, 1994 and so on to 4985, so the gaps lie inside the trace.
         return s % 997 == 0 ? std::numeric_limits<float>::quiet_NaN() : noisySine(s, random);
     }},
};

} // namespace

TEST(TraceEnvelope, SamePixelsAsEverySegment)
{
    for (const Signal& signal : kSignals) {
        // Built once per signal, so both renderings draw the same noise.
        const RecordState record = recordOf(signal);
        // Across the whole width, 5000 samples make about 25 to a column at 200 and 31.8 at 157,
        // where column edges fall between samples.
        for (const int width : {200, 157}) {
            for (const bool margin : {false, true}) {
                SCOPED_TRACE(std::string(signal.name) + ", width " + std::to_string(width) +
                             (margin ? ", plot margins" : ""));
                const QImage everySegment =
                    drawn(record, TraceRendering::EverySegment, width, 120, margin);
                const QImage envelope = drawn(record, TraceRendering::Auto, width, 120, margin);
                EXPECT_EQ(differences(everySegment, envelope), "");
            }
        }
    }
}
