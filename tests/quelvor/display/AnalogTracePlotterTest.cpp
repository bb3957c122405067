#include "quelvor/display/AnalogTracePlotter.h"
#include "quelvor/display/PlotFigure.h"

#include "quelvor/display/PlotTestRecord.h"

#include "common/RecordingSurface.h"
#include "common/RuntimeError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace quelvor::display;
using common::Color;
using common::PrimitiveKind;
using common::RecordedPrimitive;
using common::RecordingSurface;

namespace {

const Color kMagenta = Color::fromBgr(0xFF00FF);
const Color kBlue = Color::fromBgr(0xFF0000);

// Channel 2 holds 20 + s (reference) and -(20 + s) (secondary); with gain 2
// in the band 100..400 (centre 250) the reference lies at y = 210 - 2s and the
// secondary at y = 290 + 2s, x = s.
struct TracePlotter : ::testing::Test
{
    quelvor::record::RecordState record = plottest::plotRecord(10);
    PlotOptions options;
    SampleSummaryCache cache;
    AnalogTracePlotter plotter{record, options, cache};
    RecordingSurface P{640, 480};

    void SetUp() override
    {
        record.OscFile[1].TraceColor = 0xFF00FF;
        P.setScale(0, 0, 16, 1000);
    }
    void plot(int first, int last)
    {
        plotter.Plot_Analog_Trace(P, 2, 2.0, 100, 300, first, last, 1);
    }
    std::vector<RecordedPrimitive> linesIn(Color c) const
    {
        std::vector<RecordedPrimitive> out;
        for (const auto& p : P.primitivesOf(PrimitiveKind::Line))
            if (p.pen.color == c)
                out.push_back(p);
        return out;
    }
};

void expectSegment(const RecordedPrimitive& p, double x1, double y1, double x2, double y2)
{
    EXPECT_NEAR(p.user.from.x, x1, 1e-4);
    EXPECT_NEAR(p.user.from.y, y1, 1e-4);
    EXPECT_NEAR(p.user.to.x, x2, 1e-4);
    EXPECT_NEAR(p.user.to.y, y2, 1e-4);
}

} // namespace

TEST_F(TracePlotter, PolylinePerRecordThenBlackEndMark)
{
    options.mnuDisplayOsc2 = true;
    P.setForeColor(Color(0, 128, 0));
    plot(1, 4);
    const auto& all = P.primitives();
    ASSERT_EQ(all.size(), 8u); // 3 + 3 segments, 2 end-mark lines
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i].pen.color, Color::black()); // the reference's TraceColor
        expectSegment(all[i], 1 + i, 208 - 2 * i, 2 + i, 206 - 2 * i);
        EXPECT_EQ(all[3 + i].pen.color, kMagenta);
        expectSegment(all[3 + i], 1 + i, 292 + 2 * i, 2 + i, 294 + 2 * i);
    }
    // End mark: bandHeight / 7.5 each way at the last sample, and a tick of a
    // fiftieth of the span towards the left, both black.
    EXPECT_EQ(all[6].pen.color, Color::black());
    expectSegment(all[6], 4, 250 + 40, 4, 250 - 40);
    expectSegment(all[7], 4, 250, 4 - 3.0 / 50, 250);
    EXPECT_EQ(P.foreColor(), Color(0, 128, 0)); // restored
}

TEST_F(TracePlotter, SampleMarksAreBlueOnEveryDrawnSample)
{
    options.mnuShowDataPoints = true;
    options.mnuDisplayOsc2 = true;
    plot(1, 4);
    const auto marks = P.primitivesOf(PrimitiveKind::Arc);
    ASSERT_EQ(marks.size(), 8u); // samples 1..4 of each record
    for (const auto& m : marks) {
        EXPECT_EQ(m.pen.color, kBlue);
        EXPECT_NEAR(m.circle.radius, 16.0 / 450, 1e-6);
    }
    EXPECT_NEAR(marks[0].user.from.x, 1, 1e-6);
    EXPECT_NEAR(marks[3].user.from.x, 4, 1e-6);
    EXPECT_NEAR(marks[3].user.from.y, 202, 1e-4);
    EXPECT_NEAR(marks[7].user.from.y, 298, 1e-4);
}

TEST_F(TracePlotter, OneSampleRangeAndNoRecordShown)
{
    options.mnuShowDataPoints = true;
    options.mnuDisplayOsc2 = true;
    plot(3, 3);
    EXPECT_EQ(P.count(PrimitiveKind::Arc), 2u); // one mark per record
    const auto lines = P.primitivesOf(PrimitiveKind::Line);
    ASSERT_EQ(lines.size(), 2u);             // only the end mark
    expectSegment(lines[1], 3, 250, 3, 250); // its tick has no length

    P.clearRecording();
    options.mnuDisplayOsc1 = false;
    options.mnuDisplayOsc2 = false;
    plot(1, 4);
    ASSERT_EQ(P.primitives().size(), 2u);
    EXPECT_EQ(P.count(PrimitiveKind::Arc), 0u);
    for (const auto& p : P.primitives())
        EXPECT_EQ(p.pen.color, Color::black());
}

TEST_F(TracePlotter, FailingReferenceTraceGivesWayToTheSecondary)
{
    options.mnuDisplayOsc2 = true;
    record.OscFile[0].AnalogSamples.resizeKeepingContents(21, 3); // samples 0..2 only
    plot(1, 4);
    EXPECT_EQ(linesIn(Color::black()).size(), 1u + 2u); // one segment, the end mark
    EXPECT_EQ(linesIn(kMagenta).size(), 3u);

    // A failing secondary trace ends the call before the end mark.
    P.clearRecording();
    record.OscFile[1].AnalogSamples.resizeKeepingContents(21, 3);
    try {
        plot(1, 4);
        FAIL() << "the secondary's failure is passed on";
    } catch (const common::RuntimeException& e) {
        EXPECT_EQ(e.error().number, common::err::SubscriptOutOfRange);
    }
    EXPECT_EQ(linesIn(Color::black()).size(), 1u);
    EXPECT_EQ(linesIn(kMagenta).size(), 1u);
}

TEST_F(TracePlotter, LongTraceDrawsPerPixelColumn)
{
    // 20000 noisy samples across 640 pixel columns.
    record = plottest::plotRecord(20000);
    std::mt19937 random(5);
    std::normal_distribution<float> noise(0, 30);
    for (int s = 0; s <= 20000; ++s)
        record.OscFile[0].AnalogSamples.at(2, s) = 100 * std::sin(s * 0.002f) + noise(random);
    P.setScale(1, 0, 19999, 1000);
    plot(1, 20000);
    const std::size_t perColumn = P.count(PrimitiveKind::Line);
    EXPECT_LE(perColumn, 3u * 640u + 2u);
    // Every line stays inside the range the samples reach.
    for (const auto& p : P.primitivesOf(PrimitiveKind::Line)) {
        EXPECT_GE(std::min(p.user.from.x, p.user.to.x), 1 - 1e-9);
        EXPECT_LE(std::max(p.user.from.x, p.user.to.x), 20000 + 1e-9);
    }

    P.clearRecording();
    plotter.setRendering(TraceRendering::EverySegment);
    plot(1, 20000);
    EXPECT_EQ(P.count(PrimitiveKind::Line), 19999u + 2u);

    // Marks on: segments and marks interleave, so every segment is drawn.
    P.clearRecording();
    plotter.setRendering(TraceRendering::Auto);
    options.mnuShowDataPoints = true;
    plot(1, 20000);
    EXPECT_EQ(P.count(PrimitiveKind::Line), 19999u + 2u);
}

// The axis as a COMTRADE reader leaves it: element 0 at 0, above the
// negative times before a trigger after sample 1. The samples drawn never
// fall, so the long trace still goes per pixel column; a fall inside the
// range drawn takes every segment.
TEST_F(TracePlotter, ReadersAxisWithItsTriggerAfterSampleOneDrawsPerColumn)
{
    record = plottest::plotRecord(20000);
    for (int s = 1; s <= 20000; ++s)
        record.SampleTimeAxis[static_cast<std::size_t>(s)] = static_cast<float>(s - 45);
    record.SampleTimeAxis[0] = 0;
    for (int s = 0; s <= 20000; ++s)
        record.OscFile[0].AnalogSamples.at(2, s) = 100 * std::sin(s * 0.01f);
    P.setScale(-44, 0, 19999, 1000);
    plot(1, 20000);
    EXPECT_LE(P.count(PrimitiveKind::Line), 3u * 640u + 2u);

    SampleSummaryCache fresh;
    EXPECT_TRUE(fresh.isNonDecreasing(record.SampleTimeAxis, 1, 20000));
    EXPECT_FALSE(fresh.isNonDecreasing(record.SampleTimeAxis, 0, 20000));
    record.SampleTimeAxis[9000] = -1; // a fall at 9000 and a rise after it
    SampleSummaryCache broken;
    EXPECT_FALSE(broken.isNonDecreasing(record.SampleTimeAxis, 1, 20000));
    EXPECT_TRUE(broken.isNonDecreasing(record.SampleTimeAxis, 9000, 20000));
    EXPECT_TRUE(broken.isNonDecreasing(record.SampleTimeAxis, 1, 8999));
    record.SampleTimeAxis[100] = std::nanf("");
    SampleSummaryCache nan;
    EXPECT_FALSE(nan.isNonDecreasing(record.SampleTimeAxis, 50, 150));
    EXPECT_FALSE(nan.isNonDecreasing(record.SampleTimeAxis, 100, 150));
    EXPECT_TRUE(nan.isNonDecreasing(record.SampleTimeAxis, 101, 150));
}

TEST_F(TracePlotter, LongTraceSummariesFollowTheWindowAndChangedSamples)
{
    record = plottest::plotRecord(20000); // channel 2: 20 + s
    P.setScale(1, 0, 19999, 100000);
    // The topmost pixel row the trace reaches, and the row of a value.
    auto topRow = [&] {
        double row = 1e300;
        for (const auto& p : linesIn(Color::black()))
            row =
                std::min({row, std::floor(p.device.from.y + 0.5), std::floor(p.device.to.y + 0.5)});
        return row;
    };
    auto rowOf = [&](double value) { return std::floor(P.toDeviceY(250 - 2 * value) + 0.5); };
    plot(1, 20000);
    EXPECT_EQ(topRow(), rowOf(20020));
    P.clearRecording();
    plot(1, 10000); // another window: summarised afresh
    EXPECT_EQ(topRow(), rowOf(10020));

    // Samples rewritten in place: seen once the cache is told.
    for (int s = 0; s <= 20000; ++s)
        record.OscFile[0].AnalogSamples.at(2, s) = s % 2 == 0 ? 5000.0f : 0.0f;
    cache.invalidate();
    P.clearRecording();
    plot(1, 10000);
    EXPECT_EQ(topRow(), rowOf(5000));
}

TEST(PlotFigure, RulerWithEightTicksAndLongerZeroTick)
{
    RecordingSurface P(640, 480);
    P.setScale(0, 0, 100, 1000);
    P.setForeColor(Color(10, 20, 30));
    // Band 0..1000 (centre 500), gain 2.5: ruler value 186.04, H = 465.1.
    Draw_Plot_Figure(P, 10, 60, 2.5, 0, 1000);
    const auto lines = P.primitivesOf(PrimitiveKind::Line);
    ASSERT_EQ(lines.size(), 10u);
    const double h = 465.1;
    expectSegment(lines[0], 10, 500 + h, 10, 500 - h);
    const double offsets[] = {h, -h, 3 * h / 4, -3 * h / 4, h / 2, -h / 2, h / 4, -h / 4};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        expectSegment(lines[1 + i], 10, 500 + offsets[i], 9, 500 + offsets[i]);
    }
    expectSegment(lines[9], 10, 500, 8, 500);
    for (const auto& l : lines)
        EXPECT_EQ(l.pen.color, Color(10, 20, 30));
    EXPECT_EQ(P.count(PrimitiveKind::Text), 0u);
}
