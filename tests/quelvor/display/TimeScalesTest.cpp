#include "quelvor/display/TimeScales.h"

#include "quelvor/display/PlotTestRecord.h"

#include "common/RecordingSurface.h"
#include "common/RuntimeError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace quelvor::display;
using common::PrimitiveKind;
using common::RecordedPrimitive;
using common::RecordingSurface;

namespace {

// A vertical line of the scale at x, from y1 to y2.
struct Mark
{
    double x, y1, y2;
    bool operator==(const Mark&) const = default;
};

struct TimeScales : ::testing::Test
{
    // t(s) = s; time zero at sample 40; 20 samples to a cycle.
    quelvor::record::RecordState record = plottest::plotRecord(120);
    DisplayState display;
    SampleSummaryCache cache;
    RecordingSurface scale{640, 40};

    void SetUp() override
    {
        record.OscFile[0].TimeZeroSample = 40;
        record.SamplesPerCycle = 20;
        display.LabelLeft = -5;
        scale.setScale(-5, 0, 160, 400);
    }
    std::vector<Mark> marksAt(double x) const
    {
        std::vector<Mark> out;
        for (const auto& p : scale.primitivesOf(PrimitiveKind::Line))
            if (p.user.from.x == x && p.user.to.x == x)
                out.push_back({x, p.user.from.y, p.user.to.y});
        return out;
    }
    std::vector<RecordedPrimitive> texts() const { return scale.primitivesOf(PrimitiveKind::Text); }
};

} // namespace

TEST_F(TimeScales, CyclesMarkSamplesHalfCyclesAndNumberedCycles)
{
    display.PlotRange = {15, 65, 1};
    Draw_Time_Scale(scale, record, display, cache);
    struct Case
    {
        int sample;
        std::vector<Mark> marks;
    };
    const Case cases[] = {
        {40, {{40, 0, 100}, {40, 100, 400}}},                 // time zero: cycle 0
        {60, {{60, 0, 100}, {60, 100, 400}}},                 // cycle 1
        {20, {{20, 0, 100}, {20, 100, 400}}},                 // cycle -1
        {50, {{50, 0, 100}, {50, 100, 175}, {50, 225, 400}}}, // half cycles
        {30, {{30, 0, 100}, {30, 100, 175}, {30, 225, 400}}},
        {41, {{41, 0, 100}, {41, 300, 400}}}, // other samples
        {15, {{15, 0, 100}, {15, 300, 400}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(marksAt(c.sample), c.marks) << c.sample;

    const auto t = texts();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].text, "Cyc: ");
    EXPECT_EQ(t[0].user.from.x, -5);
    EXPECT_EQ(t[0].user.from.y, 0);
    const std::pair<double, const char*> numbers[] = {{20, "-1 "}, {40, " 0 "}, {60, " 1 "}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(t[1 + i].text, numbers[i].second);
        EXPECT_EQ(t[1 + i].user.from.x, numbers[i].first);
        EXPECT_EQ(t[1 + i].user.from.y, 110);
    }
    // The two rules across the range, and the pen left at 1.
    const auto lines = scale.primitivesOf(PrimitiveKind::Line);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].user, (common::Segment{{15, 0}, {65, 0}}));
    EXPECT_EQ(lines.back().user, (common::Segment{{15, 390}, {65, 390}}));
    EXPECT_EQ(scale.drawWidth(), 1);
}

TEST_F(TimeScales, OddCycleHasNoHalfMarksAndMissingSamplesAreLeftOut)
{
    record.SamplesPerCycle = 25;
    display.PlotRange = {40, 125, 1}; // the axis ends at sample 120
    EXPECT_NO_THROW(Draw_Time_Scale(scale, record, display, cache));
    for (const auto& p : scale.primitivesOf(PrimitiveKind::Line)) {
        EXPECT_NE(p.user.to.y, 175) << "no half-cycle marks";
        EXPECT_LE(std::max(p.user.from.x, p.user.to.x), 120);
    }
    EXPECT_EQ(marksAt(52), (std::vector<Mark>{{52, 0, 100}, {52, 300, 400}}));
    EXPECT_EQ(marksAt(65), (std::vector<Mark>{{65, 0, 100}, {65, 100, 400}}));
    // Samples 40..120 drawn, 121..125 and the rules (which need sample 125)
    // left out.
    EXPECT_EQ(scale.count(PrimitiveKind::Line), 81u * 2u);
}

TEST_F(TimeScales, MillisecondsLabelEveryTwentiethSampleFromTheFirst)
{
    for (auto& t : record.SampleTimeAxis)
        t -= 40.4f; // time zero between samples: labels round down
    display.PlotRange = {1, 45, 1};
    Draw_Time_Scale_Ms(scale, record, display, cache);
    const auto lines = scale.primitivesOf(PrimitiveKind::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].pen.width, 2); // the rule along the top edge
    EXPECT_NEAR(lines[0].user.from.x, 1 - 40.4, 1e-4);
    EXPECT_EQ(lines[0].user.from.y, 0);
    EXPECT_EQ(lines[1].pen.width, 1);
    const auto t = texts();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].text, "Ms:");
    EXPECT_EQ(t[0].user.from.x, -5);
    EXPECT_EQ(t[0].user.from.y, 200);
    // Samples 1, 21, 41 at -39.4, -19.4, 0.6 ms.
    const std::pair<double, const char*> labels[] = {{-40, "-40 "}, {-20, "-20 "}, {0, " 0 "}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(t[1 + i].text, labels[i].second);
        EXPECT_EQ(t[1 + i].user.from.x, labels[i].first);
        EXPECT_EQ(t[1 + i].user.from.y, 200);
        EXPECT_EQ(marksAt(labels[i].first), (std::vector<Mark>{{labels[i].first, 100, 200}}));
    }
    // One 100-unit tick per sample plus the rule and three label ticks.
    EXPECT_EQ(lines.size(), 45u + 1u + 3u);
    EXPECT_EQ(scale.drawWidth(), 1);

    display.PlotRange = {1, 125, 1};
    EXPECT_THROW(Draw_Time_Scale_Ms(scale, record, display, cache), common::RuntimeException);
}

TEST_F(TimeScales, ManySamplesDrawOneTickPerColumn)
{
    record = plottest::plotRecord(100000);
    record.OscFile[0].TimeZeroSample = 40;
    record.SamplesPerCycle = 20;
    display.PlotRange = {1, 100000, 1};
    scale.setScale(-10000, 0, 160000, 400);
    Draw_Time_Scale(scale, record, display, cache);
    // Per pixel column at most a sample tick, a cycle mark, two half-cycle
    // lines and a plain tick; one cycle number per column.
    EXPECT_LE(scale.count(PrimitiveKind::Line), 640u * 5u + 2u);
    EXPECT_LE(scale.count(PrimitiveKind::Text), 641u);
    EXPECT_GT(scale.count(PrimitiveKind::Text), 300u);
}
