// The harmonic analysis on records of known harmonic content: the worked
// magnitudes, the windows between the bars, the refusals with their texts,
// the result lines, the bar graph and the tip over a bar.

#include "quelvor/analysis/HarmonicAnalysis.h"

#include "common/RecordingSurface.h"
#include "common/ScriptedDialogService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace quelvor::analysis;
using quelvor::record::RecordState;

namespace {

// Channel 0 ("Ia ", amperes) of both records holds the same signal, a
// function of the sample number; 60 Hz, 20 samples per cycle, 1200/s.
template <typename Signal>
RecordState signalRecord(int count, Signal signal)
{
    RecordState r;
    r.SampleCount = count;
    r.SamplesPerCycle = 20;
    r.SampleRate = 1200;
    r.SystemFrequency = 60;
    r.AnalogChannelNames[0] = "Ia ";
    r.RelayChannelUnits[0] = "A";
    for (auto& f : r.OscFile) {
        f.FileName = "F.OSC";
        f.FileType = "OSC";
        f.AnalogSamples.resize(quelvor::record::kAnalogChannels, count + 1);
    }
    for (int k = 0; k <= count; ++k) {
        const float v = static_cast<float>(signal(k));
        r.OscFile[0].AnalogSamples.at(0, k) = v;
        r.OscFile[1].AnalogSamples.at(0, k) = v;
    }
    r.AnalogPlotList.assign(21, 0);
    for (int i = 0; i < 21; ++i)
        r.AnalogPlotList[static_cast<std::size_t>(i)] = static_cast<int16_t>(i);
    return r;
}

double sine60(int k)
{
    return 100 * std::sin(2 * std::numbers::pi * k / 20);
}

HarmonicChoices oneCycleOfIa()
{
    HarmonicChoices c;
    c.listIndex = 1;
    return c;
}

struct HarmonicRun
{
    HarmonicOutcome outcome;
    HarmonicAnalysis a;
    HarmonicBars bars;
    std::vector<std::string> messages;
};

HarmonicRun run(const RecordState& r, HarmonicBars bars, const HarmonicChoices& c)
{
    common::ScriptedDialogService dialogs{"Quelvor32"};
    HarmonicRun out;
    out.outcome = computeHarmonics(r, bars, c, out.a, dialogs);
    out.bars = bars;
    out.messages = dialogs.messageTexts();
    return out;
}

} // namespace

TEST(HarmonicAnalysis, WorkedMagnitudesOverWindowsOfEveryLength)
{
    struct Case
    {
        const char* name;
        int count;
        HarmonicWindowSize window;
        HarmonicBars bars;
        int N;
        const char* magnitude;
    };
    const Case cases[] = {
        {"one cycle", 200, HarmonicWindowSize::OneCycle, {1, 0}, 20, "70.71068"},
        {"two cycles", 200, HarmonicWindowSize::Selectable, {41, 80}, 40, "70.71068"},
        {"relay record", 342, HarmonicWindowSize::Selectable, {1, 340}, 340, "70.71068"},
        // The angle of a late sample keeps its fraction of a turn (32-bit
        // angles and sums gave 71.17236). What is left is the 32-bit 1/20's
        // own error: 0.0015 of a turn over the window.
        {"two million samples",
         2000000,
         HarmonicWindowSize::Selectable,
         {1, 2000000},
         2000000,
         "70.71042"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const RecordState r = signalRecord(k.count, sine60);
        HarmonicChoices c = oneCycleOfIa();
        c.window = k.window;
        const HarmonicRun out = run(r, k.bars, c);
        ASSERT_EQ(out.outcome, HarmonicOutcome::Computed);
        EXPECT_EQ(out.a.WindowLength, k.N);
        EXPECT_EQ(out.a.ResultLines[3], std::string("Harmonic 1 (60 Hz) = ") + k.magnitude + "  A");
        for (std::size_t i = 1; i < 7; ++i)
            EXPECT_LT(out.a.HarmonicMagnitude[0][i], 1e-4) << "harmonic " << i + 1;
        EXPECT_EQ(out.a.ResultLines[9].rfind("Harmonic 7 (420 Hz) = ", 0), 0u);
    }
}

TEST(HarmonicAnalysis, EnteredFrequency)
{
    const RecordState constant = signalRecord(200, [](int) { return 10.0; });
    const RecordState sine = signalRecord(200, sine60);
    struct Case
    {
        const RecordState* record;
        const char* text;
        std::string line10;
    };
    const Case cases[] = {
        {&constant, "0", "0 Hz = 14.14214  A"},
        {&constant, "", "0 Hz = 14.14214  A"}, // an empty box is 0 Hz
        {&sine, "599.9", "599.9 Hz = "},
        {&sine, "60", "60 Hz = 70.71068  A"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        HarmonicChoices c = oneCycleOfIa();
        c.ticked[7] = true;
        c.txtFrequency = k.text;
        const HarmonicRun out = run(*k.record, {1, 0}, c);
        ASSERT_EQ(out.outcome, HarmonicOutcome::Computed);
        EXPECT_EQ(out.a.ResultLines[10].substr(0, k.line10.size()), k.line10);
    }
}

// Magnitudes carry the unit the record's channel is kept in: kA once the
// open has turned its currents to kA.
TEST(HarmonicAnalysis, MagnitudesCarryTheShownUnit)
{
    for (const char* unit : {" A", " kA"}) {
        SCOPED_TRACE(unit);
        RecordState r = signalRecord(200, sine60);
        r.CurrentUnit = unit;
        r.OscFile[0].CurrentsInKilo = std::string(unit) == " kA" ? -1 : 0;
        const HarmonicRun out = run(r, {1, 0}, oneCycleOfIa());
        ASSERT_EQ(out.outcome, HarmonicOutcome::Computed);
        EXPECT_EQ(out.a.ResultLines[3], std::string("Harmonic 1 (60 Hz) = 70.71068 ") + unit);
    }
}

TEST(HarmonicAnalysis, RefusalsKeepThePreviousResults)
{
    const RecordState r = signalRecord(200, sine60);
    const std::string tooLarge =
        "The frequency value entered is too large.  It must be less than one half the sample "
        "frequency.  The sample frequency for this file is 1200Hz, so the largest frequency "
        "entered must be less than 600Hz.";
    const std::string interval = "A valid interval has not been selected.Use the left and right "
                                 "selection bars to select a region for the frequency analysis.";
    struct Case
    {
        const char* name;
        HarmonicBars bars;
        HarmonicWindowSize window;
        const char* frequency; // ticks the entered frequency when set
        int count;
        std::string message;
    };
    const Case cases[] = {
        {"half the rate", {1, 0}, HarmonicWindowSize::OneCycle, "600", 200, tooLarge},
        {"no number",
         {1, 0},
         HarmonicWindowSize::OneCycle,
         "abc",
         200,
         "The frequency entered is not a number.  Enter the frequency to examine in Hz."},
        {"no second bar", {30, 0}, HarmonicWindowSize::Selectable, nullptr, 200, interval},
        {"no first bar", {0, 50}, HarmonicWindowSize::Selectable, nullptr, 200, interval},
        {"no bar, one cycle", {0, 0}, HarmonicWindowSize::OneCycle, nullptr, 200, interval},
        {"shorter than a cycle", {1, 0}, HarmonicWindowSize::OneCycle, nullptr, 12, interval},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const RecordState rec = k.count == 200 ? r : signalRecord(k.count, sine60);
        HarmonicChoices c = oneCycleOfIa();
        c.window = k.window;
        if (k.frequency) {
            c.ticked[7] = true;
            c.txtFrequency = k.frequency;
        }
        common::ScriptedDialogService dialogs{"Quelvor32"};
        HarmonicAnalysis a;
        a.ResultLines[0] = "before";
        HarmonicBars bars = k.bars;
        EXPECT_EQ(computeHarmonics(rec, bars, c, a, dialogs), HarmonicOutcome::Refused);
        ASSERT_EQ(dialogs.messageTexts().size(), 1u);
        EXPECT_EQ(dialogs.messageTexts()[0], k.message);
        EXPECT_EQ(a.ResultLines[0], "before");
    }
    // The warning's own title, no icon.
    common::ScriptedDialogService dialogs{"Quelvor32"};
    HarmonicChoices c = oneCycleOfIa();
    c.ticked[7] = true;
    c.txtFrequency = "600";
    HarmonicAnalysis a;
    HarmonicBars bars{1, 0};
    computeHarmonics(r, bars, c, a, dialogs);
    EXPECT_EQ(dialogs.last().message.title, "Warning");
    EXPECT_EQ(dialogs.last().message.icon, common::Icon::None);
    // No list entry: nothing at all.
    c.listIndex = -1;
    EXPECT_EQ(computeHarmonics(r, bars, c, a, dialogs), HarmonicOutcome::NoSignal);
}

TEST(HarmonicAnalysis, WindowsFromTheBars)
{
    const RecordState r = signalRecord(200, sine60);
    // The first bar leaves room for a cycle; the second bar is asked to
    // follow the one-cycle window.
    HarmonicRun out = run(r, {195, 0}, oneCycleOfIa());
    EXPECT_EQ(out.bars.SelectionBar1Sample, 180);
    EXPECT_EQ(out.a.end, 199);
    EXPECT_EQ(out.a.secondBarTo, 199);
    // Bars in either order; the caption names the range low to high.
    HarmonicChoices c = oneCycleOfIa();
    c.window = HarmonicWindowSize::Selectable;
    out = run(r, {120, 101}, c);
    EXPECT_EQ(out.a.WindowLength, 20);
    EXPECT_EQ(out.a.caption, "Harmonic Anlysis for: Ia  - samples [ 101, 120 ]");
    EXPECT_EQ(out.a.ResultLines[0],
              "Calculation for sample interval [ 101, 120 ]  --  (Window Length is: 20 )");
    EXPECT_EQ(out.a.ResultLines[1], "Magnitude for Frequency Component of Ia  at:");
    EXPECT_FALSE(out.a.secondBarTo);
    out = run(r, {77, 77}, c);
    EXPECT_EQ(out.a.WindowLength, 1);
}

TEST(HarmonicAnalysis, FileChoicesInTheLines)
{
    RecordState r = signalRecord(200, sine60);
    // The secondary record holds half the signal.
    for (int k = 0; k <= 200; ++k)
        r.OscFile[1].AnalogSamples.at(0, k) = static_cast<float>(sine60(k) / 2);
    HarmonicChoices c = oneCycleOfIa();
    c.ticked[7] = true;
    c.txtFrequency = "60";
    c.file = HarmonicFile::Both;
    HarmonicRun out = run(r, {1, 0}, c);
    EXPECT_EQ(out.a.ResultLines[3], "Harmonic 1 (60 Hz) = 70.71068  A,  35.35534  A");
    EXPECT_EQ(out.a.ResultLines[10], "60 Hz = 70.71068  A, 35.35534  A");
    c.file = HarmonicFile::Secondary;
    out = run(r, {1, 0}, c);
    EXPECT_EQ(out.a.ResultLines[3], "Harmonic 1 (60 Hz) = 35.35534  A");
    EXPECT_FLOAT_EQ(out.a.MaxMagnitude, 35.35534f);
}

TEST(HarmonicAnalysis, BarGraphAndItsTip)
{
    const RecordState r = signalRecord(200, sine60);
    const HarmonicRun out = run(r, {1, 0}, oneCycleOfIa());
    common::RecordingSurface s(600, 300);
    drawHarmonicResults(s, out.a, oneCycleOfIa(), true, r);
    // 0 to 600 Hz: 40 minor and 10 labelled major ticks.
    std::vector<std::string> labels;
    for (const auto& p : s.primitivesOf(common::PrimitiveKind::Text))
        labels.push_back(p.text);
    for (int hz = 60; hz <= 600; hz += 60)
        EXPECT_NE(std::find(labels.begin(), labels.end(), std::to_string(hz)), labels.end()) << hz;
    // Seven bars at 60 to 420 Hz, 24 Hz wide.
    std::vector<common::RecordedPrimitive> bars;
    for (const auto& p : s.primitivesOf(common::PrimitiveKind::Box))
        if (p.fill.style == common::FillStyle::Solid)
            bars.push_back(p);
    ASSERT_EQ(bars.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_NEAR(bars[i].user.from.x, 60.0 * (i + 1) - 12, 1e-4);
        EXPECT_NEAR(bars[i].user.to.x, 60.0 * (i + 1) + 12, 1e-4);
    }
    // The tip over the fundamental's bar, none beside it.
    const double top = s.scaleTop();
    const auto tip = harmonicBarAt(out.a, oneCycleOfIa(), 55, 30, top);
    ASSERT_TRUE(tip);
    EXPECT_NEAR(tip->value, 70.71068, 1e-4);
    EXPECT_EQ(tip->color, common::Color(255, 192, 192));
    EXPECT_FALSE(harmonicBarAt(out.a, oneCycleOfIa(), 90, 30, top));
    // Both records: the halves of a split bar, not its centre line.
    HarmonicChoices both = oneCycleOfIa();
    both.file = HarmonicFile::Both;
    const HarmonicRun two = run(r, {1, 0}, both);
    EXPECT_EQ(harmonicBarAt(two.a, both, 55, 30, top)->color, common::Color(255, 192, 192));
    EXPECT_EQ(harmonicBarAt(two.a, both, 65, 30, top)->color, common::Color(255, 192, 255));
    EXPECT_FALSE(harmonicBarAt(two.a, both, 60, 30, top));
}

// The x axis of pictures of every width and records of every rate: a tick
// every 60 Hz, and labels a blank apart at least, every tick labelled where
// there is room (the window's design picture, 361 x 161 pixels, at 1920
// samples a second had "60 120180240300...").
TEST(HarmonicAnalysis, AxisLabelsStandApartEveryTickStays)
{
    const struct
    {
        int width, height;
        double rate;
        bool everyTickLabelled;
    } cases[] = {{600, 300, 1200, true},  {361, 161, 1200, true}, {361, 161, 1920, false},
                 {361, 161, 4800, false}, {120, 80, 1920, false}, {1200, 300, 1920, true}};
    for (const auto& c : cases) {
        const std::string at =
            std::to_string(c.width) + " px, " + std::to_string(static_cast<int>(c.rate)) + " /s";
        common::RecordingSurface s(c.width, c.height);
        GraphAxes g;
        g.xMax = c.rate / 2;
        DrawGraphAxes(s, g);
        const double labelTop = s.scaleHeight() / 23;
        const int ticks = static_cast<int>(g.xMax / 60);
        int majorTicks = 0;
        for (const auto& p : s.primitivesOf(common::PrimitiveKind::Line))
            if (p.user.from.y == 0 && std::fabs(p.user.to.y - labelTop) < 1e-9)
                ++majorTicks;
        EXPECT_EQ(majorTicks, ticks) << at;

        std::vector<common::RecordedPrimitive> labels;
        for (const auto& p : s.primitivesOf(common::PrimitiveKind::Text))
            if (std::fabs(p.user.from.y - labelTop) < 1e-9)
                labels.push_back(p);
        ASSERT_FALSE(labels.empty()) << at;
        std::sort(labels.begin(), labels.end(),
                  [](const auto& a, const auto& b) { return a.device.from.x < b.device.from.x; });
        const double pixelsPerUnit = c.width / s.scaleWidth();
        const double blank = s.textWidth(" ") * pixelsPerUnit;
        for (std::size_t i = 0; i + 1 < labels.size(); ++i) {
            const double right =
                labels[i].device.from.x + s.textWidth(labels[i].text) * pixelsPerUnit;
            EXPECT_GE(labels[i + 1].device.from.x - right, blank - 1e-9)
                << at << ": " << labels[i].text << " and " << labels[i + 1].text;
        }
        // Each label names its tick, at a steady stride of whole ticks.
        const int first = std::stoi(labels[0].text);
        for (std::size_t i = 0; i < labels.size(); ++i)
            EXPECT_EQ(std::stoi(labels[i].text), first * static_cast<int>(i + 1)) << at;
        EXPECT_EQ(first % 60, 0) << at;
        if (c.everyTickLabelled)
            EXPECT_EQ(static_cast<int>(labels.size()), ticks) << at;
        else
            EXPECT_LT(static_cast<int>(labels.size()), ticks) << at;
    }
}

// A record of 960 samples a cycle on the window's pictures (the design's
// and a wider one): 480 major and 1920 minor ticks would stand less than a
// pixel apart, a band that hid the axis. The ticks drawn stand apart, the
// axis line is whole, and each label stands on a tick of its own.
TEST(HarmonicAnalysis, TicksOfManySamplesACycleStandApart)
{
    for (const int width : {361, 480}) {
        SCOPED_TRACE(std::to_string(width) + " px");
        common::RecordingSurface s(width, 161);
        GraphAxes g;
        g.xMax = 57600.0 / 2;
        DrawGraphAxes(s, g);
        const double pixelsPerUnit = width / s.scaleWidth();
        const double labelTop = s.scaleHeight() / 23;
        bool axis = false;
        std::vector<double> ticks; // device x
        std::vector<double> major;
        for (const auto& p : s.primitivesOf(common::PrimitiveKind::Line)) {
            if (p.user.from.y == 0 && p.user.to.y == 0 && p.user.from.x == 0 &&
                p.user.to.x == g.xMax)
                axis = true;
            else if (p.user.from.y == 0 && p.user.from.x == p.user.to.x && p.user.to.y < 0) {
                ticks.push_back(p.user.from.x * pixelsPerUnit);
                if (std::fabs(p.user.to.y - labelTop) < 1e-9)
                    major.push_back(p.user.from.x);
            }
        }
        EXPECT_TRUE(axis);
        std::sort(ticks.begin(), ticks.end());
        ASSERT_GE(ticks.size(), 5u);
        for (std::size_t i = 0; i + 1 < ticks.size(); ++i)
            EXPECT_GE(ticks[i + 1] - ticks[i], 2 - 1e-9) << "tick at " << ticks[i] << " px";
        std::size_t labels = 0;
        for (const auto& p : s.primitivesOf(common::PrimitiveKind::Text)) {
            if (std::fabs(p.user.from.y - labelTop) >= 1e-9)
                continue;
            ++labels;
            const double hz = std::stoi(p.text);
            EXPECT_NE(std::find(major.begin(), major.end(), hz), major.end()) << p.text;
        }
        EXPECT_GE(labels, 4u);
    }
}

TEST(HarmonicAnalysis, PrintedPage)
{
    const RecordState r = signalRecord(200, sine60);
    const HarmonicRun out = run(r, {1, 0}, oneCycleOfIa());
    // Text: the eleven lines, blank ones included, from 1.4 in and 1.5 in.
    common::RecordingSurface page(816, 1056);
    printHarmonicPage(page, out.a, false, {});
    EXPECT_EQ(page.scaleMode(), common::ScaleMode::Inches);
    const auto texts = page.primitivesOf(common::PrimitiveKind::Text);
    ASSERT_EQ(texts.size(), 10u); // line 10 (the entered frequency) is empty
    const double line = page.textHeight();
    EXPECT_NEAR(texts[0].user.from.x, 1.4, 1e-9);
    EXPECT_NEAR(texts[0].user.from.y, 1.5, 1e-9);
    EXPECT_EQ(texts[3].text, out.a.ResultLines[3]);
    EXPECT_NEAR(texts[9].user.from.y, 1.5 + 9 * line, 1e-9);
    EXPECT_NEAR(page.currentY(), 1.5 + 11 * line, 1e-9);
    // Bar graph: the picture, 5 in by 2 in at the same place.
    std::array<double, 4> placed{};
    printHarmonicPage(page, out.a, true, [&](double l, double t, double w, double h) {
        placed = {l, t, w, h};
    });
    EXPECT_EQ(placed, (std::array<double, 4>{1.4, 1.5, 5, 2}));
    // On papers too narrow for it beside its margin, the picture stands
    // whole on the page: nearer the edge, then smaller in its proportions.
    const struct
    {
        double inches; // the printable width
        std::array<double, 4> expected;
    } narrow[] = {{5.5, {0.5, 1.5, 5, 2}}, {4.0, {0, 1.5, 4, 1.6}}};
    for (const auto& paper : narrow) {
        common::RecordingSurface small(static_cast<int>(paper.inches * 96), 800);
        printHarmonicPage(small, out.a, true, [&](double l, double t, double w, double h) {
            placed = {l, t, w, h};
        });
        for (size_t i = 0; i < placed.size(); ++i)
            EXPECT_NEAR(placed[i], paper.expected[i], 1e-9) << paper.inches << " in, " << i;
    }
}
