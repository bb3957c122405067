#include "quelvor/display/TimeScales.h"

#include "quelvor/display/PlotTestRecord.h"

#include "quelvor/display/PlotGeometry.h"

#include "common/NumberFormat.h"
#include "common/RecordingSurface.h"
#include "common/RuntimeError.h"
#include "support/PlainNumber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    Draw_Time_Scale(scale, record, display);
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
        EXPECT_EQ(t[1 + i].user.from.y, 110);
    }
    // The positive numbers stand at their marks, their leading blank keeping
    // their digits clear; the "-" of a negative one stands a blank's width
    // (and at least three pixels) right of its mark, where it touches nothing.
    EXPECT_EQ(t[2].user.from.x, 40);
    EXPECT_EQ(t[3].user.from.x, 60);
    const double blank = std::abs(scale.textWidth(" "));
    const double pixel = 165.0 / 640.0;
    EXPECT_GE(t[1].user.from.x, 20 + blank - 1e-9);
    EXPECT_GE(t[1].user.from.x, 20 + 3 * pixel - 1e-9);
    EXPECT_LT(t[1].user.from.x + std::abs(scale.textWidth("-1")), 40);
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
    EXPECT_NO_THROW(Draw_Time_Scale(scale, record, display));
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
    Draw_Time_Scale_Ms(scale, record, display);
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
    EXPECT_THROW(Draw_Time_Scale_Ms(scale, record, display), common::RuntimeException);
}

TEST_F(TimeScales, ManySamplesDrawOneTickPerColumn)
{
    record = plottest::plotRecord(100000);
    record.OscFile[0].TimeZeroSample = 40;
    record.SamplesPerCycle = 20;
    display.PlotRange = {1, 100000, 1};
    scale.setScale(-10000, 0, 160000, 400);
    Draw_Time_Scale(scale, record, display);
    // Per pixel column at most a sample tick, a cycle mark, two half-cycle
    // lines and a plain tick.
    EXPECT_LE(scale.count(PrimitiveKind::Line), 640u * 5u + 2u);
    // 5000 cycles in 400 pixels: a number every 500 cycles, not one per
    // column (" 4500 " is 33 pixels wide). The caption, at x -5 here, covers
    // the place of cycle 0.
    std::vector<std::string> numbers;
    for (const auto& p : texts())
        numbers.push_back(p.text);
    EXPECT_EQ(numbers,
              (std::vector<std::string>{"Cyc: ", " 500 ", " 1000 ", " 1500 ", " 2000 ", " 2500 ",
                                        " 3000 ", " 3500 ", " 4000 ", " 4500 "}));
}

namespace {

// Only what the scales read: a 60 Hz record on a uniform time axis, time zero
// at sample 40.
quelvor::record::RecordState uniformRecord(int samples, int perCycle)
{
    quelvor::record::RecordState r;
    r.SampleCount = samples;
    r.SamplesPerCycle = static_cast<int16_t>(perCycle);
    r.OscFile[0].TimeZeroSample = 40;
    r.SampleTimeAxis.resize(static_cast<std::size_t>(samples) + 1);
    const double period = 1000.0 / (60.0 * perCycle);
    for (int s = 0; s <= samples; ++s)
        r.SampleTimeAxis[static_cast<std::size_t>(s)] = static_cast<float>((s - 40) * period);
    return r;
}

struct ScaleCase
{
    const char* name;
    int samples;
    int perCycle;
    SampleRange range;
    int width; // of the time-scale picture, pixels
};

// The scale as the plot pass draws it: the range's picture window, in the
// time-scale picture's share of the plot width (0.58 / 0.8 of it).
struct DrawnScale
{
    quelvor::record::RecordState record;
    RecordingSurface scale;
    double first = 0; // device x of the range's first and last samples
    double last = 0;

    DrawnScale(const ScaleCase& c, bool ms)
        : record(uniformRecord(c.samples, c.perCycle)), scale(c.width, 40)
    {
        const auto t = [&](int s) { return record.SampleTimeAxis[static_cast<std::size_t>(s)]; };
        const HorizontalWindow window = plotHorizontalWindow(t(c.range.first), t(c.range.last));
        scale.setScale(window.xLeft, 0, window.xWidth * 0.58 / 0.8, 400);
        DisplayState display;
        display.PlotRange = c.range;
        display.LabelLeft = static_cast<float>(window.xLeft);
        if (ms)
            Draw_Time_Scale_Ms(scale, record, display);
        else
            Draw_Time_Scale(scale, record, display);
        first = scale.toDeviceX(t(c.range.first));
        last = scale.toDeviceX(t(c.range.last));
    }
    // The labels, without the caption.
    std::vector<RecordedPrimitive> labels() const
    {
        auto t = scale.primitivesOf(PrimitiveKind::Text);
        t.erase(t.begin());
        return t;
    }
    std::size_t ticksFrom(double y1, double y2) const
    {
        return static_cast<std::size_t>(std::ranges::count_if(
            scale.primitivesOf(PrimitiveKind::Line), [&](const RecordedPrimitive& p) {
                return p.user.from.y == y1 && p.user.to.y == y2 && p.user.from.x == p.user.to.x;
            }));
    }
};

// Where a text printed at device x shows its characters (blanks show
// nothing), by the recording surface's fixed metrics: 8.25 points at 96 dpi
// is an em of 11 pixels, 5.5 to a character.
constexpr double kChar = 5.5;
std::pair<double, double> shownAt(double x, const std::string& text)
{
    return {x + kChar * static_cast<double>(text.find_first_not_of(' ')),
            x + kChar * static_cast<double>(text.find_last_not_of(' ') + 1)};
}

} // namespace

// Long records gave a solid band of ticks and numbers printed over each
// other and past the end of the axis.
TEST(TimeScalesCrowded, MarksStayApartAndLabelsClearOfEachOtherAndTheEnds)
{
    const ScaleCase cases[] = {
        {"550 cycles, 900 pixels", 11040, 20, {1, 11040, 1}, 900},
        {"550 cycles, 300 pixels", 11040, 20, {1, 11040, 1}, 300},
        {"2,000,000 samples", 2000000, 80, {1, 2000000, 1}, 900},
        {"2,000,000 samples, left part", 2000000, 80, {1, 1200000, 1}, 1200},
    };
    for (const ScaleCase& c : cases) {
        for (const bool ms : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (ms ? ", milliseconds" : ", cycles"));
            const DrawnScale d(c, ms);
            const auto lines = d.scale.primitivesOf(PrimitiveKind::Line);
            EXPECT_LE(lines.size(), static_cast<std::size_t>(c.width));
            // Every vertical line a column of its own with a blank one beside.
            std::vector<double> columns;
            for (const auto& p : lines)
                if (p.device.from.x == p.device.to.x)
                    columns.push_back(p.device.from.x);
            std::ranges::sort(columns);
            columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
            for (std::size_t i = 1; i < columns.size(); ++i)
                ASSERT_GE(columns[i] - columns[i - 1], 2.0 - 1e-9) << "near x " << columns[i];

            const auto labels = d.labels();
            ASSERT_GE(labels.size(), 4u);
            // The caption's characters end first, at the picture's left edge.
            double end = shownAt(0, ms ? "Ms:" : "Cyc: ").second;
            const double start =
                ms ? d.scale.toDeviceX(std::floor(
                         d.record.SampleTimeAxis[static_cast<std::size_t>(c.range.first)]))
                   : d.first; // the whole millisecond of the first sample
            std::vector<double> values;
            for (const auto& l : labels) {
                const double x = l.device.from.x;
                const auto [left, right] = shownAt(x, l.text);
                EXPECT_GE(left, end + kChar) << l.text << " not a blank clear of the text before";
                end = right;
                EXPECT_LE(right, 1.0 * c.width) << l.text << " runs past the picture";
                EXPECT_GE(x, start) << l.text;
                // On a drawn mark.
                const double markEnd = ms ? 200 : 400;
                EXPECT_TRUE(std::ranges::any_of(lines, [&](const RecordedPrimitive& p) {
                    return p.user.from.x == l.user.from.x && p.user.to.x == l.user.from.x &&
                           p.user.from.y == 100 && p.user.to.y == markEnd;
                })) << l.text;
                // No mark cuts its characters (an em of 11 pixels is 110
                // units in the 40-pixel picture, a line 137.5).
                const double top = l.user.from.y;
                EXPECT_FALSE(std::ranges::any_of(lines,
                                                 [&](const RecordedPrimitive& p) {
                                                     const auto [y1, y2] =
                                                         std::minmax(p.user.from.y, p.user.to.y);
                                                     return p.device.from.x == p.device.to.x &&
                                                            p.device.from.x > left &&
                                                            p.device.from.x <= right && y2 > top &&
                                                            y1 < top + 137.5;
                                                 }))
                    << l.text << " cut by a mark";
                values.push_back(testsupport::plainNumber(l.text));
            }
            // Evenly spaced: a cycle step of 1, 2 or 5 x 10^k; whole
            // milliseconds of evenly spaced samples, each rounded down.
            const double step = values[1] - values[0];
            for (std::size_t i = 1; i < values.size(); ++i)
                EXPECT_NEAR(values[i] - values[i - 1], step, ms ? 1.0 : 0.0) << labels[i].text;
            if (!ms) {
                double decade = 1;
                while (step >= 10 * decade)
                    decade *= 10;
                EXPECT_TRUE(step == decade || step == 2 * decade || step == 5 * decade) << step;
            }
        }
    }
}

// Where nothing is crowded every sample keeps its tick and every cycle (every
// twentieth sample) its label: the relay's own record in a window on a
// 1024-pixel screen (1.5 pixels to a sample), and a long record zoomed into
// three cycles.
TEST(TimeScalesCrowded, UncrowdedScalesKeepEveryTickAndLabel)
{
    const ScaleCase cases[] = {
        {"relay record, 594 pixels", 340, 20, {1, 340, 1}, 594},
        {"2,000,000 samples, three cycles", 2000000, 80, {100000, 100240, 1}, 900},
    };
    for (const ScaleCase& c : cases) {
        for (const bool ms : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (ms ? ", milliseconds" : ", cycles"));
            const DrawnScale d(c, ms);
            const auto t = [&](int s) {
                return d.record.SampleTimeAxis[static_cast<std::size_t>(s)];
            };
            const std::size_t samples = static_cast<std::size_t>(c.range.last - c.range.first + 1);
            EXPECT_EQ(d.ticksFrom(0, 100), samples);
            std::vector<std::string> expected;
            std::size_t halves = 0;
            for (int s = c.range.first; s <= c.range.last; ++s) {
                const int k = s - 40;
                if (!ms && k % c.perCycle == 0)
                    expected.push_back(common::printText(k / c.perCycle));
                if (!ms && (k % c.perCycle + c.perCycle) % c.perCycle == c.perCycle / 2)
                    ++halves;
                if (ms && (s - 1) % 20 == 0)
                    expected.push_back(common::printText(static_cast<long long>(std::floor(t(s)))));
            }
            std::vector<std::string> printed;
            for (const auto& l : d.labels())
                printed.push_back(l.text);
            EXPECT_EQ(printed, expected);
            if (!ms) {
                // Every half cycle keeps its mark, whole or, where a number
                // would meet it, below the numbers' row.
                const auto below = static_cast<std::size_t>(std::ranges::count_if(
                    d.scale.primitivesOf(PrimitiveKind::Line), [](const RecordedPrimitive& p) {
                        return p.user.from.x == p.user.to.x && p.user.to.y == 400 &&
                               p.user.from.y > 225 && p.user.from.y < 400 && p.user.from.y != 300;
                    }));
                EXPECT_EQ(d.ticksFrom(100, 175), d.ticksFrom(225, 400));
                EXPECT_EQ(d.ticksFrom(225, 400) + below, halves);
            }
        }
    }
}
