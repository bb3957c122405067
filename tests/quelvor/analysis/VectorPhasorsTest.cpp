// The phasor vector window's arithmetic and pictures: the one-cycle phasor
// that starts at a sample, the legend and cycle texts, the scroll range, the
// automatic sequence, the scales, the target list, and the dial and printed
// page as the recording surface reads them.

#include "quelvor/analysis/VectorPhasors.h"

#include "common/NumberFormat.h"
#include "common/RecordingSurface.h"
#include "quelvor/analysis/PhasorMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using namespace quelvor::analysis;
using common::PrimitiveKind;
using common::RecordingSurface;
using quelvor::record::RecordState;

namespace {

constexpr int kColumns = quelvor::record::kRelaySamples;

// Channel 0 of record `file` given by value(k) over the relay arrays.
RecordState channelRecord(const std::function<double(int)>& value, int file = 0)
{
    RecordState r;
    r.SampleCount = kColumns;
    r.SamplesPerCycle = 20;
    r.OscFile[static_cast<size_t>(file)].AnalogSamples.resize(quelvor::record::kAnalogChannels,
                                                              kColumns);
    for (int k = 1; k < kColumns; ++k)
        r.OscFile[static_cast<size_t>(file)].AnalogSamples.at(0, k) = static_cast<float>(value(k));
    return r;
}

std::function<double(int)> wave(double peak, double degrees)
{
    return [=](int k) {
        return peak * std::cos(2 * std::numbers::pi * k / 20 + degrees * std::numbers::pi / 180);
    };
}

std::vector<std::string> texts(const RecordingSurface& s)
{
    std::vector<std::string> out;
    for (const auto& p : s.primitivesOf(PrimitiveKind::Text))
        out.push_back(p.text);
    return out;
}

const common::RecordedPrimitive* textPrimitive(const RecordingSurface& s, const std::string& text)
{
    for (const auto& p : s.primitives())
        if (p.kind == PrimitiveKind::Text && p.text == text)
            return &p;
    return nullptr;
}

} // namespace

TEST(VectorPhasor, SteadyWaveGivesItsPhasorWhereverTheWindowStands)
{
    const RecordState r = channelRecord(wave(100, 45));
    for (int start : {1, 7, 150, 322}) {
        const VectorPhasor p = Compute_Vector_Phasor(r, 0, 0, start, 20);
        EXPECT_NEAR(p.Real, 50, 1e-3) << start;
        EXPECT_NEAR(p.Imag, 50, 1e-3) << start;
        EXPECT_EQ(p.Magnitude, 70.71) << start; // 70.7106... cut, not rounded
        EXPECT_EQ(phasorLegendText("Ia ", p.Magnitude, p.Angle), "Ia   = 070.7 < 045") << start;
    }
}

TEST(VectorPhasor, AnglesOfEveryQuadrantAndTheWrapAtFullTurn)
{
    const struct
    {
        double degrees;
        const char* shown;
    } cases[] = {{1, "001"},   {135, "135"},  {225, "225"},
                 {300, "300"}, {-0.4, "360"}, // 359.6 rounds up to a full turn
                 {-45, "315"}};
    for (const auto& c : cases) {
        const VectorPhasor p =
            Compute_Vector_Phasor(channelRecord(wave(10, c.degrees)), 0, 0, 41, 20);
        EXPECT_GE(p.Angle, 0.0f) << c.degrees;
        EXPECT_LE(p.Angle, static_cast<float>(2 * kPi)) << c.degrees;
        const std::string legend = phasorLegendText("Ia ", p.Magnitude, p.Angle);
        EXPECT_EQ(legend.substr(legend.size() - 3), c.shown) << c.degrees;
    }
}

TEST(VectorPhasor, WindowsWithoutSamplesGiveZeroAtAngleZero)
{
    const RecordState zero = channelRecord([](int) { return 0.0; });
    const RecordState steady = channelRecord(wave(100, 45));
    RecordState empty;
    const struct
    {
        const char* what;
        const RecordState& record;
        int channel, start, length;
    } cases[] = {
        {"zero channel", zero, 0, 100, 20},
        {"window past the arrays", steady, 0, 400, 20},
        {"window before the arrays", steady, 0, -60, 20},
        {"no window length (not activated yet)", steady, 0, 100, 0},
        {"no record", empty, 0, 1, 20},
        {"channel past the arrays", steady, 30, 1, 20},
    };
    for (const auto& c : cases) {
        const VectorPhasor p = Compute_Vector_Phasor(c.record, 0, c.channel, c.start, c.length);
        EXPECT_EQ(p.Magnitude, 0) << c.what;
        EXPECT_EQ(p.Angle, 0.0f) << c.what;
        EXPECT_EQ(phasorLegendText("Ia ", p.Magnitude, p.Angle), "Ia   = 000.0 < 000") << c.what;
    }
}

TEST(VectorPhasor, WindowReachingPastTheRecordAddsOnlyWhatTheArraysHold)
{
    // Samples 332 to 341 are in the arrays, 342 to 351 are not.
    const RecordState r = channelRecord(wave(100, 45));
    const VectorPhasor p = Compute_Vector_Phasor(r, 0, 0, 332, 20);
    EXPECT_NEAR(p.Magnitude, 35.35, 0.02); // half a cycle of the wave
}

TEST(VectorPhasor, ReadsTheAnalysedRecord)
{
    RecordState r = channelRecord(wave(100, 90), 1);
    EXPECT_EQ(Compute_Vector_Phasor(r, 0, 0, 1, 20).Magnitude, 0);
    EXPECT_EQ(Compute_Vector_Phasor(r, 1, 0, 1, 20).Magnitude, 70.71);
}

TEST(VectorWindow, CycleReadoutAfterAChangeAndWhileDragging)
{
    RecordState r;
    r.SamplesPerCycle = 20;
    r.OscFile[0].TimeZeroSample = 21;
    EXPECT_EQ(vectorCycleText(r, 1, "00.000"), "Cycle -01.000 to -00.050");
    EXPECT_EQ(vectorCycleText(r, 1, "0.000"), "Cycle -1.000 to -0.050");
    EXPECT_EQ(vectorCycleText(r, 41, "00.000"), "Cycle 01.000 to 01.950");
    r.SamplesPerCycle = 0;
    EXPECT_EQ(vectorCycleText(r, 1, "00.000"), "Cycle  to ");
}

TEST(VectorWindow, ScrollMaximumNeverBelowItsMinimum)
{
    const struct
    {
        int samples, perCycle, maximum;
    } cases[] = {{342, 20, 323}, {20, 20, 1},   {10, 20, 1},
                 {0, 20, 1},     {342, 0, 343}, {2000000, 20, 1999981}};
    for (const auto& c : cases)
        EXPECT_EQ(vectorScrollMaximum(c.samples, c.perCycle), c.maximum)
            << c.samples << "/" << c.perCycle;
}

TEST(VectorWindow, AutomaticSequenceCountsTo322ThenStartsOver)
{
    // 342 samples, 20 per cycle: the scroll bar runs 1 to 323.
    EXPECT_EQ(sequenceSteps(1, 323, 342, 20), std::vector<int>{2});
    EXPECT_EQ(sequenceSteps(321, 323, 342, 20), (std::vector<int>{322, 1}));
    EXPECT_EQ(sequenceSteps(322, 323, 342, 20), std::vector<int>{323}); // moved there by hand
    EXPECT_EQ(sequenceSteps(323, 323, 342, 20), std::vector<int>{1});
    // A whole run from 1 visits 2 to 322 and comes back to 1.
    int value = 1, ticks = 0, highest = 0;
    do {
        for (int v : sequenceSteps(value, 323, 342, 20)) {
            highest = std::max(highest, v);
            value = v;
        }
        ++ticks;
    } while (value != 1 && ticks < 1000);
    EXPECT_EQ(ticks, 321);
    EXPECT_EQ(highest, 322);
    // A record shorter than a cycle: the bar stays at 1.
    EXPECT_EQ(sequenceSteps(1, 1, 10, 20), std::vector<int>{1});
}

TEST(VectorWindow, SpinScalesWrapAt50And1)
{
    const struct
    {
        float scale, step;
        bool up;
        float result;
    } cases[] = {
        {10, 10, true, 20},
        {40, 10, true, 50},
        {50, 10, true, 1},
        {45, 10, true, 1},
        {10, 10, false, 50},
        {5, 10, false, 50},
        {1, 1, false, 50},
        {50, 1, true, 1},
        {2, 1, false, 1},
        {49, 1, true, 50},
        {10, 0.1f, true, 10.0f + 0.1f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stepVectorScale(c.scale, c.step, c.up), c.result)
            << c.scale << (c.up ? " + " : " - ") << c.step;
}

// A record in primary kilovolts reaches below scale 1, as far as its largest
// phasor still lies inside the dial; one whose phasors fit at 1 keeps 1 to 50.
TEST(VectorWindow, ScaleGoesBelowOneOnlyWhereTheLargestPhasorExceedsTheDial)
{
    const struct
    {
        double largest;
        float bottom;
    } bottoms[] = {{0, 1},         {67, 1},        {100, 1},    {100.5, 0.9f}, {134, 0.7f},
                   {142.85, 0.7f}, {142.86, 0.6f}, {500, 0.2f}, {1000, 0.1f},  {5000, 0.1f}};
    for (const auto& b : bottoms) {
        EXPECT_FLOAT_EQ(vectorScaleBottom(b.largest), b.bottom) << b.largest;
        if (b.largest <= 1000) {
            EXPECT_LE(b.largest * vectorScaleBottom(b.largest), 100.0001) << b.largest;
        }
    }

    // Down by tenths from 1 to the bottom, then round to 50 and up to it again.
    std::vector<std::string> seen;
    float scale = 1;
    for (int i = 0; i < 4; ++i) {
        scale = stepVectorScale(scale, 0.1f, false, 0.7f);
        seen.push_back(common::formatNumber(scale, "#0.0"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0.9", "0.8", "0.7", "50.0"}));
    EXPECT_EQ(stepVectorScale(50, 1, true, 0.7f), 0.7f);
    EXPECT_EQ(stepVectorScale(0.7f, 1, false, 0.7f), 50.0f);
    EXPECT_FLOAT_EQ(stepVectorScale(0.7f, 1, true, 0.7f), 1.7f);
}

// The window opens at the design's scale (10 for currents, 1 for voltages)
// where the largest phasor lies on the dial there; past it, at the largest
// tenth where it does: 552 A of a primary record at 0.1, 23.8 A at 4.2.
TEST(VectorWindow, OpeningScaleIsTheDesignsUnlessTheLargestPhasorPassesTheDial)
{
    const struct
    {
        double largest;
        float design, opening;
    } cases[] = {{0, 10, 10},      {9.5, 10, 10}, {10, 10, 10},      {10.2, 10, 9.8f},
                 {23.8, 10, 4.2f}, {95.5, 10, 1}, {100.5, 10, 0.9f}, {552, 10, 0.1f},
                 {5000, 10, 0.1f}, {67, 1, 1},    {134, 1, 0.7f},    {2400, 1, 0.1f}};
    for (const auto& c : cases) {
        const float opening = vectorOpeningScale(c.largest, c.design);
        EXPECT_FLOAT_EQ(opening, c.opening) << c.largest << " at " << c.design;
        if (c.largest <= 1000) {
            EXPECT_LE(c.largest * opening, 100.0001) << c.largest;
        }
    }
}

// The largest phasor of any window on the scroll bar: the fault cycles'
// 141.42 kV peak gives 100 RMS, whatever window holds them.
TEST(VectorWindow, LargestPhasorIsThatOfTheStrongestWindow)
{
    RecordState r = channelRecord([](int k) {
        const double peak = k > 100 && k <= 160 ? 141.42 : 30;
        return peak * std::cos(2 * std::numbers::pi * k / 20 + 0.3);
    });
    r.OscFile[0].AnalogSamples.at(1, 5) = 2000; // a spike on a channel not asked for
    const int channels[] = {0, 2};
    double brute = 0;
    for (int start = 1; start <= vectorScrollMaximum(r.SampleCount, 20); ++start)
        brute = std::max(brute, Compute_Vector_Phasor(r, 0, 0, start, 20).Magnitude);
    EXPECT_NEAR(largestVectorMagnitude(r, 0, channels, 20), brute, 0.011);
    EXPECT_NEAR(largestVectorMagnitude(r, 0, channels, 20), 100, 0.01);
    EXPECT_EQ(largestVectorMagnitude(r, 1, channels, 20), 0); // record 1 holds nothing
    EXPECT_EQ(largestVectorMagnitude(r, 0, channels, 0), 0);
}

namespace {

// Eighteen named groups; bit b of group g is named "g.b".
RecordState digitalRecord()
{
    RecordState r;
    r.DigitalTraces.resize(quelvor::record::kDigitalWords);
    for (int g = 0; g < quelvor::record::kDigitalWords; ++g)
        for (int b = 0; b < 16; ++b)
            r.DigitalTraces[static_cast<size_t>(g)].Bits[b].BitName =
                std::to_string(g) + "." + std::to_string(b);
    r.OscFile[0].DigitalWords.resize(quelvor::record::kDigitalWords, kColumns);
    r.DigitalWordCount = quelvor::record::kDigitalWords - 1;
    return r;
}

void show(RecordState& r, int g, int b, bool inUse = true)
{
    auto& group = r.DigitalTraces[static_cast<size_t>(g)];
    group.AnyBitDisplayed = -1;
    group.Bits[b].Displayed = 1;
    group.Bits[b].InUse = inUse ? -1 : 0;
}

} // namespace

TEST(VectorTargets, WordsListDisplayedBitsSetAtTheFirstSample)
{
    RecordState r = digitalRecord();
    auto& words = r.OscFile[0].DigitalWords;
    show(r, 0, 3, false);              // the words path does not look at InUse
    show(r, 0, 5);                     // set only at a later sample
    show(r, 2, 15);                    // the sign bit
    words.at(0, 40) = 1 << 3 | 1 << 4; // bit 4 is set but not chosen
    words.at(0, 41) = 1 << 5;
    words.at(2, 40) = static_cast<int16_t>(0x8000);
    show(r, 17, 0);
    words.at(17, 40) = 1;
    EXPECT_EQ(vectorTargets(r, 0, 40), (std::vector<std::string>{"0.3", "2.15", "17.0"}));
    // A group whose AnyBitDisplayed is not -1 is skipped.
    r.DigitalTraces[2].AnyBitDisplayed = 1;
    EXPECT_EQ(vectorTargets(r, 0, 40), (std::vector<std::string>{"0.3", "17.0"}));
    // Outside the arrays and the table: nothing, no fault.
    EXPECT_TRUE(vectorTargets(r, 0, 400).empty());
    r.DigitalWordCount = 40;
    EXPECT_EQ(vectorTargets(r, 0, 40).size(), 2u);
}

TEST(VectorTargets, SeparateBitsUpToTheLastStatusChannel)
{
    RecordState r = digitalRecord();
    r.NoDigitalDataFound = -1;
    const int sample = 100;
    auto set = [&](int channel) {
        show(r, channel / 16, channel % 16);
        r.digitalBitSample(0, channel / 16, channel % 16, sample) = 1;
    };
    set(0);
    set(200);
    set(287);                                // the last of 288 channels: group 17, bit 15
    r.digitalBitSample(0, 1, 1, sample) = 1; // set but not in use
    show(r, 1, 1, false);
    r.DigitalNameOffset = 288;
    EXPECT_EQ(vectorTargets(r, 0, sample), (std::vector<std::string>{"0.0", "12.8", "17.15"}));
    // The offset counts channels: 200 stops before channel 200.
    r.DigitalNameOffset = 200;
    EXPECT_EQ(vectorTargets(r, 0, sample), std::vector<std::string>{"0.0"});
    r.DigitalNameOffset = 0;
    EXPECT_TRUE(vectorTargets(r, 0, sample).empty());
    // A count past the table or a sample past the arrays reads nothing more.
    r.DigitalNameOffset = 1000;
    EXPECT_EQ(vectorTargets(r, 0, sample).size(), 3u);
    EXPECT_TRUE(vectorTargets(r, 0, 342).empty());
    EXPECT_TRUE(vectorTargets(r, 0, -1).empty());
    // The secondary record's bits when it is the one analysed.
    EXPECT_TRUE(vectorTargets(r, 1, sample).empty());
}

TEST(VectorDial, TicksEveryFiveDegreesAndAnglesEveryThirty)
{
    RecordingSurface s(433, 441);
    s.setScale(-125, 125, 250, -250);
    drawVectorDial(s, 0.98f);
    EXPECT_EQ(s.count(PrimitiveKind::Line), 2u + 72u);
    ASSERT_EQ(s.count(PrimitiveKind::Arc), 1u);
    EXPECT_EQ(s.primitivesOf(PrimitiveKind::Arc)[0].circle.radius, 100);
    EXPECT_EQ(texts(s), (std::vector<std::string>{"0", "30", "60", "90", "120", "150", "180", "210",
                                                  "240", "270", "300", "330"}));
    const auto lines = s.primitivesOf(PrimitiveKind::Line);
    // Long tick at 0 degrees, short one at 5, y pulled in by the aspect.
    EXPECT_NEAR(lines[2].user.from.x, 90, 1e-9);
    EXPECT_NEAR(lines[2].user.to.x, 110, 1e-9);
    EXPECT_NEAR(lines[3].user.from.y, 95 * std::sin(5 * kPi / 180) * 0.98, 1e-4);
    // "90" is centred on its point: its cell straddles x = 0 and lies below
    // y = 117 x aspect by half its height.
    const auto* ninety = textPrimitive(s, "90");
    ASSERT_NE(ninety, nullptr);
    EXPECT_NEAR(ninety->user.from.x, -s.textWidth("90") / 2, 1e-4);
    EXPECT_NEAR(ninety->user.from.y, (117 - s.textHeight("90") / 2) * 0.98, 1e-4);
    EXPECT_GT(ninety->user.from.y, 117 * 0.98);
}

TEST(VectorDial, ArrowNamedOnlyAboveFiveUnits)
{
    const struct
    {
        double magnitude;
        float scale;
        bool labels;
        bool named;
    } cases[] = {{0.501, 10, true, true}, {0.5, 10, true, false}, {70.71, 1, false, false}};
    for (const auto& c : cases) {
        RecordingSurface s(433, 441);
        s.setScale(-125, 125, 250, -250);
        const common::Color colour(0, 0, 255);
        drawPhasorArrow(s, {"Vb ",
                            c.magnitude,
                            30,
                            -40.0f,
                            c.scale,
                            colour,
                            c.labels,
                            {s.textWidth("Vb "), s.textHeight("Vb ")}});
        const auto lines = s.primitivesOf(PrimitiveKind::Line);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].user.to, (common::PointF{30 * c.scale, -40 * c.scale}));
        EXPECT_EQ(lines[0].pen.color, colour);
        EXPECT_EQ(lines[1].pen.width, 2);
        EXPECT_EQ(lines[2].pen.width, 3);
        EXPECT_NEAR(lines[2].user.to.x, 30 * c.scale * 0.95, 1e-3);
        EXPECT_EQ(s.count(PrimitiveKind::Text), c.named ? 1u : 0u) << c.magnitude;
        if (c.named) {
            const auto text = s.primitivesOf(PrimitiveKind::Text)[0];
            EXPECT_EQ(text.pen.color, colour);
            EXPECT_NEAR(text.user.from.x, 30 * c.scale - s.textWidth("Vb ") / 2 + 7, 1e-3);
            EXPECT_NEAR(text.user.from.y, -40 * c.scale - s.textHeight("Vb ") / 2 - 7, 1e-3);
        }
    }
}

namespace {

VectorPrintPage samplePage()
{
    VectorPrintPage page;
    page.notesTitle = "Feeder 7 fault";
    page.cycleCaption = "Cycle 01.000 to 01.950";
    page.voltageScale = 1;
    page.currentScale = 2;
    page.recordTitleLine = "File: /data/Sample.krv";
    page.triggerTime = "03/14/2025 10:15:22.250";
    const char* names[] = {"Ia ", "Ib ", "Ic ", "Ip ", "3Io ", "3I2a ",
                           "Va ", "Vb ", "Vc ", "Vs ", "3Vo ", "3V2a "};
    for (int i = 0; i < kVectorChannels; ++i)
        page.names[static_cast<size_t>(i)] = names[i];
    page.tables.VectorColour = vectorColours();
    return page;
}

} // namespace

TEST(VectorPrint, HeaderTableAndDiagramOnAPortraitPage)
{
    VectorPrintPage page = samplePage();
    page.ticked[0] = page.ticked[7] = true;
    page.tables.VectorMagnitude[0] = 1234.5;
    page.tables.VectorAngle[0] = static_cast<float>(7.4 * kPi / 180);
    page.tables.VectorReal[0] = 50;
    page.tables.VectorImag[0] = 6;
    page.tables.VectorMagnitude[7] = 66.1;
    page.tables.VectorAngle[7] = static_cast<float>(240 * kPi / 180);
    page.tables.VectorReal[7] = -33;
    page.tables.VectorImag[7] = -57;
    RecordingSurface s(816, 1056); // letter portrait at 96 dpi
    drawVectorPrintPage(s, page);

    const auto* scaleLine = textPrimitive(s, "Cycle 01.000 to 01.950 (Scale: V x 1, I x 2)");
    ASSERT_NE(scaleLine, nullptr);
    EXPECT_EQ(scaleLine->user.from, (common::PointF{0, 40}));
    EXPECT_FALSE(scaleLine->font.bold);
    const auto* title = textPrimitive(s, "Feeder 7 fault");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font, (common::FontSpec{"Arial", 12, true}));
    ASSERT_NE(textPrimitive(s, "File: /data/Sample.krv"), nullptr);
    EXPECT_EQ(textPrimitive(s, "03/14/2025 10:15:22.250")->user.from.x, 230);
    ASSERT_NE(textPrimitive(s, "PHASORS"), nullptr);
    // Current and voltage columns start level at y = 390.
    const auto* current = textPrimitive(s, "Ia = 1234.5 < 007");
    const auto* voltage = textPrimitive(s, "Vb = 066.1 < 240");
    ASSERT_NE(current, nullptr);
    ASSERT_NE(voltage, nullptr);
    EXPECT_EQ(current->user.from, (common::PointF{0, 390}));
    EXPECT_EQ(voltage->user.from, (common::PointF{60, 390}));

    EXPECT_EQ(s.scaleLeft(), -175);
    EXPECT_EQ(s.scaleWidth(), 350);
    // Axes, 25 tick pairs, the ring's 72 ticks and two arrows of four strokes.
    EXPECT_EQ(s.count(PrimitiveKind::Line), 2u + 50u + 72u + 8u);
    const auto lines = s.primitivesOf(PrimitiveKind::Line);
    const auto& shaft = lines[2 + 50 + 72];
    EXPECT_EQ(shaft.user.to, (common::PointF{100, 12})); // real and imaginary x 2
    EXPECT_EQ(shaft.pen.width, 2);
    EXPECT_EQ(lines[2 + 50 + 72 + 3].pen.width, 9);
    EXPECT_EQ(s.drawWidth(), 2);
    for (const char* name : {"Ia ", "Vb "})
        EXPECT_NE(textPrimitive(s, name), nullptr) << name;
}

TEST(VectorPrint, NothingTickedLeavesTheFrameAndALandscapePageWidens)
{
    RecordingSurface s(1056, 816);
    drawVectorPrintPage(s, samplePage());
    EXPECT_EQ(s.scaleLeft(), -300);
    EXPECT_EQ(s.scaleWidth(), 600);
    EXPECT_EQ(s.count(PrimitiveKind::Line), 2u + 50u + 72u); // no arrow
    EXPECT_EQ(s.count(PrimitiveKind::Arc), 1u);
    // Title, scale line, two record lines, the heading, twelve angles.
    EXPECT_EQ(s.count(PrimitiveKind::Text), 5u + 12u);
    for (const auto& t : texts(s))
        EXPECT_EQ(t.find(" < "), std::string::npos) << t;
}
