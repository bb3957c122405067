// Long digital rows drawn per pixel column must give the screen image exactly
// the pixels that drawing every interval gives.
#include "quelvor/display/DigitalRows.h"

#include "quelvor/display/DigitalTestRecord.h"

#include "common/ui/ImageSurface.h"
#include "support/CountingSurface.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace quelvor::display;
using common::ui::ImageSurface;
using quelvor::record::RecordState;

namespace {

std::uint32_t hashOf(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Bit by bit: never, always, slow square, noise, lone pulses, every other
// interval, one burst, sparse noise ..., and the sign bit a square wave. The
// secondary record is the reference shifted by 50 samples.
int wordValue(int rec, int w, int s)
{
    const int t = s + 50 * rec;
    const std::uint32_t h = hashOf(static_cast<std::uint32_t>(t * 31 + w));
    int v = 0;
    v |= 1 << 1;
    v |= ((t / 137) % 2) << 2;
    v |= static_cast<int>(h & 1U) << 3;
    v |= (t % 997 == 0 ? 1 : 0) << 4;
    v |= (t & 1) << 5;
    v |= (t >= 1200 && t < 1500 ? 1 : 0) << 6;
    v |= static_cast<int>((h >> 3) % 50 == 0) << 7;
    v |= static_cast<int>((h >> 9) % 400 == 0) << 8;
    v |= ((t / (40 + w)) % 2) << 9;
    v |= ((t / 500) % 2) << 15;
    return v;
}

int bitSampleValue(int rec, int w, int b, int s)
{
    switch (b) {
    case 0:
        return 0;
    case 1:
        return 0xFFFF;
    case 2: // on from the middle of an interval to the middle of the next
        return (s / 7) % 2 == 0 ? 0x00FF : 0xFF00;
    case 15:
        return (s / 20) % 2 == 0 ? 0x8000 : 0;
    default:
        return static_cast<int>(
            hashOf(static_cast<std::uint32_t>((s + 3 * rec) * 97 + w * 17 + b)) & 0xFFFF);
    }
}

struct Case
{
    const char* name;
    bool bitSamples;    // Plot_Digital_Traces, else Plot_Digital_Traces_By_File
    int samples;        // of the reference
    int secondary;      // samples of the secondary (0: none)
    bool reference;     // mnuDisplayOsc1
    bool second;        // mnuDisplayOsc2
    bool marks;         // mnuShowDataPoints
    int width;          // pixels
    double scaleHeight; // logical height over 120 pixels: from 1000 on a row's two records meet
};

const Case kCases[] = {
    {"words, reference", false, 3000, 3000, true, false, false, 200, 400},
    {"words, reference, marks", false, 3000, 3000, true, false, true, 200, 400},
    {"words, both", false, 3000, 3000, true, true, false, 157, 400},
    {"words, both, marks", false, 3000, 3000, true, true, true, 200, 400},
    {"words, both, marks, rows touching", false, 3000, 3000, true, true, true, 900, 1000},
    {"words, both, rows touching", false, 3000, 3000, true, true, false, 157, 1000},
    {"words, both, rows on each other", false, 3000, 3000, true, true, false, 200, 2400},
    {"words, only secondary, marks", false, 3000, 3000, false, true, true, 200, 400},
    {"words, short secondary, marks", false, 3000, 1801, true, true, true, 200, 400},
    {"words, short reference", false, 1500, 3000, true, true, false, 200, 1000},
    {"words, no secondary", false, 3000, 0, true, true, true, 200, 400},
    {"sixteenths, reference", true, 341, 341, true, false, false, 200, 400},
    {"sixteenths, both, marks", true, 341, 341, true, true, true, 200, 400},
    {"sixteenths, both, marks, rows touching", true, 341, 341, true, true, true, 900, 1000},
    {"sixteenths, only secondary", true, 341, 341, false, true, false, 157, 400},
    {"sixteenths, short table", true, 341, 341, true, true, true, 200, 400},
};

RecordState recordOf(const Case& c)
{
    RecordState r;
    digitaltest::frame(r, c.samples, 2, 0.8333333f, 40);
    if (c.bitSamples) {
        digitaltest::fillBitSamples(r, bitSampleValue);
        r.SamplePeriod = 0.8333333f / 1000.0f;
        if (std::string(c.name).find("short table") != std::string::npos)
            r.DigitalBitSamples.resize(r.DigitalBitSamples.size() / 2 + 5000);
    } else {
        const int samples[2] = {c.samples + 1, c.secondary == 0 ? 0 : c.secondary + 1};
        digitaltest::fillWords(r, 2, samples, wordValue);
        if (std::string(c.name).find("short reference") != std::string::npos) {
            // The axis and the secondary reach further than the reference.
            digitaltest::frame(r, c.secondary, 2, 0.8333333f, 40);
        }
    }
    return r;
}

// The rows of word 0 and a few of word 1, stacked over the picture as the
// pass would.
template <typename Surface>
void drawRows(Surface& s, const RecordState& record, const Case& c, TraceRendering rendering)
{
    PlotOptions options;
    options.mnuDisplayOsc1 = c.reference;
    options.mnuDisplayOsc2 = c.second;
    options.mnuShowDataPoints = c.marks;
    DisplayState display;
    const int last = record.SampleCount;
    const double t0 = record.SampleTimeAxis[1];
    const double span = record.SampleTimeAxis[static_cast<std::size_t>(last)] - t0;
    s.setScale(t0 - 0.1 * span, 0, 1.6 * span, c.scaleHeight);
    display.NotesColumnX = t0 + 1.016 * span;
    DigitalRows rows(record, display, options);
    rows.setRendering(rendering);
    constexpr int kRows = 20;
    for (int n = 0; n < kRows; ++n) {
        const double rowTop = 60 + n * (c.scaleHeight - 90) / kRows;
        if (c.bitSamples)
            rows.Plot_Digital_Traces(s, n / 16, n % 16, rowTop, 1, last, 1);
        else
            rows.Plot_Digital_Traces_By_File(s, n / 16, n % 16, rowTop, 1, last, 1);
    }
}

QImage drawn(const RecordState& record, const Case& c, TraceRendering rendering)
{
    ImageSurface s(c.width, 120);
    s.cls();
    drawRows(s, record, c, rendering);
    return s.image().copy();
}

// Counted, not recorded: drawing every interval makes many primitives.
long primitivesOf(const RecordState& record, const Case& c, TraceRendering rendering)
{
    testsupport::CountingSurface s(c.width, 120);
    drawRows(s, record, c, rendering);
    return s.primitives;
}

std::string differences(const QImage& a, const QImage& b)
{
    std::string out;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ < 8)
                out += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ:" + out;
}

} // namespace

TEST(DigitalRowPixels, PerColumnSamePixelsAsEveryInterval)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const RecordState record = recordOf(c);
        const QImage every = drawn(record, c, TraceRendering::EverySegment);
        const QImage perColumn = drawn(record, c, TraceRendering::Auto);
        EXPECT_EQ(differences(every, perColumn), "");
        // The comparison is worth something only if the rows were drawn per
        // column, and drew something.
        EXPECT_LT(primitivesOf(record, c, TraceRendering::Auto),
                  primitivesOf(record, c, TraceRendering::EverySegment) / 4);
        EXPECT_NE(every, QImage(every.size(), every.format()));
    }
}
