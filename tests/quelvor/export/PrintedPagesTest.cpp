// The printed pages on the recording surface: the run's order and pages,
// the analog page's header, bands and scales, the time axes, the digital
// pages' layout and the notes page, including large records.

#include "quelvor/export/PrintedPages.h"

#include "ExportTestRecord.h"
#include "common/RecordingSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using common::PrimitiveKind;
using common::RecordedPrimitive;
using common::RecordingSurface;
using quelvor::exporting::PrintedPages;
using quelvor::exporting::PrintParts;
using quelvor::exporting::PrintSources;

namespace {

// A KRV720-like record of `samples` samples at 1200 samples/s, time zero at
// sample `zero`, the whole record plotted with channels 0, 6 and 7.
struct Fixture
{
    quelvor::record::RecordState records;
    quelvor::display::DisplayState display;
    quelvor::display::AnalogSetupChoices setup;
    quelvor::display::PlotOptions options;
    std::string notesTitle;
    std::string notesText;
    bool notesLoaded = false;

    explicit Fixture(int samples = 200, int zero = 40)
        : records(testsupport::exportTestRecord(samples))
    {
        records.OscFile[0].TimeZeroSample = static_cast<int16_t>(zero);
        records.SampleTimeAxis.resize(static_cast<std::size_t>(samples) + 1);
        for (int s = 0; s <= samples; ++s)
            records.SampleTimeAxis[static_cast<std::size_t>(s)] =
                static_cast<float>(s - zero) * records.SamplePeriod * 1000.0f;
        for (int s = 1; s <= samples; ++s)
            for (int c = 0; c < 21; ++c)
                records.OscFile[0].AnalogSamples.at(c, s) = static_cast<float>(std::sin(s * 0.3));
        records.OscFile[0].TraceColor = 0xFF;
        display.PlotStartSample = 1;
        display.PlotEndSample = samples;
        display.PlotRange = {1, samples, 1};
        display.AnalogPlotCount = 3;
        display.AnalogPlotHeight = 0.99 * 6800 / 3;
        display.VoltageGain = 100;
        display.CurrentGain = 200;
        display.NotesColumnX = 200;
        for (int c : {0, 6, 7})
            setup.AnalogCheckBox[static_cast<std::size_t>(c)] = 1;
    }
    PrintSources sources() const
    {
        PrintSources in{records, display, setup, options};
        in.notesTitle = notesTitle;
        in.notesText = notesText;
        in.NotesLoaded = notesLoaded;
        return in;
    }
    void tickBits(int word, int count)
    {
        auto& g = records.DigitalTraces[static_cast<std::size_t>(word)];
        g.AnyBitDisplayed = -1;
        g.GroupName = "Group" + std::to_string(word);
        for (int b = 0; b < count; ++b) {
            g.Bits[static_cast<std::size_t>(b)].Displayed = 1;
            g.Bits[static_cast<std::size_t>(b)].InUse = -1;
        }
    }
};

// An A4 page at 96 dpi that notes each new page in its recording.
struct Page : RecordingSurface
{
    Page() : RecordingSurface(794, 1123, 96) {}
    std::vector<std::size_t> breaks; // primitives drawn before each new page
    PrintedPages::NewPage newPage()
    {
        return [this] {
            breaks.push_back(primitives().size());
            return true;
        };
    }
    std::vector<RecordedPrimitive> texts() const { return primitivesOf(PrimitiveKind::Text); }
    const RecordedPrimitive* text(const std::string& t) const
    {
        for (const auto& p : primitives())
            if (p.kind == PrimitiveKind::Text && p.text == t)
                return &p;
        return nullptr;
    }
    std::size_t indexOf(const std::string& t) const
    {
        for (std::size_t i = 0; i < primitives().size(); ++i)
            if (primitives()[i].kind == PrimitiveKind::Text && primitives()[i].text == t)
                return i;
        return std::string::npos;
    }
    // Lines from (x, y1) to (x, y2) within rounding.
    bool hasVertical(double x, double y1, double y2) const
    {
        for (const auto& p : primitives())
            if (p.kind == PrimitiveKind::Line && std::abs(p.user.from.x - x) < 1e-3 &&
                std::abs(p.user.to.x - x) < 1e-3 && std::abs(p.user.from.y - y1) < 1e-3 &&
                std::abs(p.user.to.y - y2) < 1e-3)
                return true;
        return false;
    }
};

double T(const Fixture& f, int s)
{
    return f.records.SampleTimeAxis[static_cast<std::size_t>(s)];
}

// The analog page's scale over the plotted window.
void analogScale(Page& page, const Fixture& f)
{
    const double W = T(f, f.display.PlotEndSample) - T(f, f.display.PlotStartSample);
    page.setScale(T(f, f.display.PlotStartSample) - 0.265 * W, -1800, 1.45 * W, 12000);
}

} // namespace

TEST(PrintedPages, RunOrderAndPages)
{
    Fixture f;
    f.tickBits(0, 2);
    f.notesLoaded = true;
    struct Case
    {
        PrintParts parts;
        std::vector<const char*> order; // first text of each part, in order
        std::size_t breaks;
    };
    const Case cases[] = {
        {{true, true, true}, {"File: FAULT.KRV", "Page: 1", "Notes Information"}, 2},
        {{false, true, true}, {"Page: 1", "Notes Information"}, 1},
        {{false, false, true}, {"Notes Information"}, 0},
        {{true, false, true}, {"File: FAULT.KRV", "Notes Information"}, 1},
        {{false, false, false}, {}, 0},
    };
    for (const auto& c : cases) {
        Page page;
        PrintedPages pages;
        pages.PrintAll(page, f.sources(), c.parts, false, page.newPage());
        ASSERT_EQ(page.breaks.size(), c.breaks);
        if (c.order.empty()) {
            EXPECT_TRUE(page.primitives().empty());
            continue;
        }
        // Part n begins after break n - 1 and before break n.
        for (std::size_t n = 0; n < c.order.size(); ++n) {
            const std::size_t at = page.indexOf(c.order[n]);
            ASSERT_NE(at, std::string::npos) << c.order[n];
            EXPECT_EQ(at, n == 0 ? 0u : page.breaks[n - 1]) << c.order[n];
        }
    }
}

TEST(PrintedPages, AnalogHeaderBandsAndAxis)
{
    Fixture f;
    f.records.MaxVoltageValue = 27.416 * 1.075;
    f.records.VoltageUnit = " kV";
    f.records.MaxCurrentValue = 0;
    f.setup.MSOption = true;
    f.setup.CycOption = false;
    Page page;
    PrintedPages pages;
    pages.PrintAnalogTraces(page, f.sources(), true);
    EXPECT_EQ(pages.PrintInColor, 1);
    ASSERT_NE(page.text("VScale =  27.41 kV"), nullptr);
    ASSERT_NE(page.text("IScale =  0 A"), nullptr);
    // Legend and record lines from y = -1200 at x 0, one line apart.
    const auto texts = page.texts();
    EXPECT_EQ(texts[0].text, "File: FAULT.KRV");
    EXPECT_EQ(texts[0].user.from.x, 0);
    EXPECT_EQ(texts[0].user.from.y, -1200);
    EXPECT_EQ(texts[2].text, "North Station   ");
    EXPECT_GT(texts[2].user.from.y, texts[1].user.from.y);

    // Bands 2640 high at 0, 2640, 5280 in channel order, names at 0.4 of
    // their height, the axis (pen 2) at 7920.
    const double W = T(f, 200) - T(f, 1);
    const double textX = T(f, 1) - 0.265 * W + 0.12 * 1.45 * W;
    EXPECT_NEAR(pages.PrintTextX, textX, 1e-3);
    const std::pair<const char*, double> names[] = {{"Ia ", 0}, {"Va ", 2640}, {"Vb ", 5280}};
    for (const auto& [name, top] : names) {
        const auto* t = page.text(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_NEAR(t->user.from.y, top + 0.4 * 2640, 1e-3) << name;
        EXPECT_NEAR(t->user.from.x, textX, 1e-3) << name;
        // The band's start mark runs BH / 7.5 either side of its zero line.
        EXPECT_TRUE(page.hasVertical(T(f, 1), top + 1320 + 352, top + 1320 - 352)) << name;
    }
    bool axis = false;
    for (const auto& p : page.primitivesOf(PrimitiveKind::Line))
        axis = axis || (p.pen.width == 2 && p.user.from.y == 7920 && p.user.to.y == 7920);
    EXPECT_TRUE(axis);
    EXPECT_EQ(pages.PrintRowY, 7920);
}

TEST(PrintedPages, BandsFollowTheBoxesTickedNow)
{
    // One channel at the last plot, five ticked now: five bands that fill the
    // same 7920 units, traces scaled with them. None ticked: header only.
    struct Case
    {
        std::vector<int> ticked;
        int plotted;
        std::vector<double> nameYs;
    };
    const Case cases[] = {
        {{0, 1, 2, 6, 7}, 1, {633.6, 2217.6, 3801.6, 5385.6, 6969.6}},
        {{0, 6, 7}, 3, {1056, 3696, 6336}},
        {{}, 3, {}},
        {{0, 6}, 0, {}},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.setup.AnalogCheckBox = {};
        for (int i : c.ticked)
            f.setup.AnalogCheckBox[static_cast<std::size_t>(i)] = 1;
        f.display.AnalogPlotCount = c.plotted;
        Page page;
        PrintedPages pages;
        pages.PrintAnalogTraces(page, f.sources(), false);
        std::vector<double> ys;
        for (const auto& t : page.texts())
            if (t.user.from.y >= 0 && t.text.back() == ' ') // the channel names
                ys.push_back(t.user.from.y);
        ASSERT_EQ(ys.size(), c.nameYs.size());
        for (std::size_t i = 0; i < ys.size(); ++i)
            EXPECT_NEAR(ys[i], c.nameYs[i], 1e-2);
        if (c.nameYs.empty()) {
            EXPECT_TRUE(page.primitivesOf(PrimitiveKind::Line).empty());
        }
    }
}

TEST(PrintedPages, MarkersScaleFromScreenBands)
{
    Fixture f;
    f.display.Markers.MarkerCount = 1;
    f.display.Markers.MarkerXs[1] = 12.5;
    // 10 units below the top of the second screen band.
    f.display.Markers.MarkerYs[1] = f.display.AnalogPlotHeight + 10;
    Page page;
    PrintedPages pages;
    pages.PrintAnalogTraces(page, f.sources(), false);
    const double R = 2640 / f.display.AnalogPlotHeight;
    EXPECT_TRUE(page.hasVertical(12.5, 2640 + R * (10 - 25), 2640 + R * (10 + 25)));
    const auto* number = page.text(" 1 ");
    ASSERT_NE(number, nullptr);
    EXPECT_NEAR(number->user.from.x, 12.5 - 0.012 * 199, 1e-9);
}

TEST(PrintedPages, MillisecondLabels)
{
    // 1200 samples/s from -32.5 ms to 133 ms: every multiple of 10 from -10
    // to 100 is labelled, although several are not exact in 32 bits; 110
    // gets its long tick alone.
    Fixture f(200, 40);
    Page page;
    analogScale(page, f);
    PrintedPages pages;
    pages.PrintRowY = 5000;
    pages.PrintPlotGrid(page, f.sources());
    std::vector<std::string> labels;
    for (const auto& t : page.texts())
        labels.push_back(t.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"-10", "0", "10", "20", "30", "40", "50", "60",
                                                "70", "80", "90", "100"}));
    EXPECT_NEAR(page.text("-10")->user.from.x, -12, 1e-9);
    EXPECT_EQ(page.text("-10")->user.from.y, 5200);
    EXPECT_TRUE(page.hasVertical(110, 5100, 5200));
    EXPECT_TRUE(page.hasVertical(50, 5100, 5200));
    EXPECT_EQ(pages.PrintRowY, 5000);
    // One short tick per sample besides the axis and the 12 + 1 long ticks.
    EXPECT_EQ(page.count(PrimitiveKind::Line), 1u + 200u + 13u);
}

TEST(PrintedPages, CycleTicksAndNumbers)
{
    Fixture f(140, 60);
    Page page;
    analogScale(page, f);
    PrintedPages pages;
    pages.PrintRowY = 1000;
    pages.PrintCycleTicks(page, f.sources(), 300);
    EXPECT_EQ(pages.PrintRowY, 1600);
    for (int k : {-30, -10, 10, 30})
        EXPECT_TRUE(page.hasVertical(T(f, 60 + k), 1100, 1175)) << k;
    for (int c : {-2, 0, 3}) {
        const double x = T(f, 60 + 20 * c);
        EXPECT_TRUE(page.hasVertical(x, 1100, 1300)) << c;
        EXPECT_TRUE(page.hasVertical(x, 300, 1000)) << c; // the cycle line from TopY
        const auto* t = page.text(std::to_string(c));
        ASSERT_NE(t, nullptr) << c;
        EXPECT_NEAR(t->user.from.x, x, 1e-9);
        EXPECT_EQ(t->user.from.y, 1300);
    }
    // Odd cycles have no half-cycle ticks; TopY 0 draws no cycle lines.
    f.records.SamplesPerCycle = 21;
    Page odd;
    analogScale(odd, f);
    pages.PrintRowY = 1000;
    pages.PrintCycleTicks(odd, f.sources(), 0);
    for (const auto& p : odd.primitivesOf(PrimitiveKind::Line)) {
        EXPECT_NE(p.user.to.y - p.user.from.y, 75);
        EXPECT_GE(p.user.from.y, 1000);
    }
}

// The time axes as a page of `dpi` dots per inch prints them, portrait or
// landscape, in the pages' 7-point font: the cycle axis at y 1000 with cycle
// lines from 300, or the millisecond axis at 5000.
struct PrintedAxis
{
    Page page;
    std::vector<RecordedPrimitive> lines;
    std::vector<RecordedPrimitive> texts;
    PrintedAxis(const Fixture& f, double dpi, bool landscape, bool ms)
    {
        const double inches[] = {8.27, 11.69};
        page.resize(static_cast<int>(inches[landscape ? 1 : 0] * dpi),
                    static_cast<int>(inches[landscape ? 0 : 1] * dpi), dpi);
        analogScale(page, f);
        page.setFontSize(7);
        PrintedPages pages;
        pages.PrintRowY = ms ? 5000 : 1000;
        if (ms)
            pages.PrintPlotGrid(page, f.sources());
        else
            pages.PrintCycleTicks(page, f.sources(), 300);
        lines = page.primitivesOf(PrimitiveKind::Line);
        texts = page.texts();
    }
    // The xs of the lines from y1 to y2, in device dots, left to right.
    std::vector<double> at(double y1, double y2) const
    {
        std::vector<double> xs;
        for (const auto& p : lines)
            if (p.user.from.y == y1 && p.user.to.y == y2 && p.user.from.x == p.user.to.x)
                xs.push_back(p.device.from.x);
        std::ranges::sort(xs);
        return xs;
    }
};

// A relay's record (342 samples) prints every tick, mark, cycle line and
// number on any page, as the short window always did.
TEST(PrintedPages, RelayRecordsKeepEveryTickAndNumber)
{
    const Fixture f(342, 40);
    for (const double dpi : {96.0, 300.0, 1200.0}) {
        for (const bool landscape : {false, true}) {
            SCOPED_TRACE(std::to_string(dpi) + (landscape ? " dpi, landscape" : " dpi, portrait"));
            const PrintedAxis cycles(f, dpi, landscape, false);
            EXPECT_EQ(cycles.at(1000, 1100).size(), 342u);
            std::vector<std::string> numbers;
            for (int c = -1; c <= 15; ++c)
                numbers.push_back(std::to_string(c));
            std::vector<std::string> printed;
            for (const auto& t : cycles.texts)
                printed.push_back(t.text);
            EXPECT_EQ(printed, numbers);
            EXPECT_EQ(cycles.at(1100, 1300).size(), numbers.size());
            EXPECT_EQ(cycles.at(300, 1000).size(), numbers.size());
            EXPECT_EQ(cycles.at(1100, 1175).size(), 17u);

            const PrintedAxis ms(f, dpi, landscape, true);
            EXPECT_EQ(ms.at(5000, 5100).size(), 342u);
            EXPECT_EQ(ms.at(5100, 5200).size(), 13u);
            EXPECT_EQ(ms.texts.size(), 12u);
        }
    }
}

// Longer records thin their axes to a ruler: marks at least 3 points (and 4
// dots) apart, every 1, 2, 5, 10 ... cycles; numbers on every n-th mark of
// the same series, a blank's width clear of one another, each with its
// cycle line; no tick per sample where samples lie closer than half a point.
TEST(PrintedPages, LongRecordsThinTheirAxes)
{
    struct Case
    {
        int samples;
        double dpi;
        bool landscape;
    };
    for (const Case c : {Case{2000, 1200, false}, Case{40000, 300, true}, Case{400000, 96, false},
                         Case{400000, 1200, true}}) {
        const Fixture f(c.samples, 40);
        for (const bool ms : {false, true}) {
            SCOPED_TRACE(std::to_string(c.samples) + " samples at " + std::to_string(c.dpi) +
                         " dpi" + (ms ? ", milliseconds" : ", cycles"));
            const PrintedAxis axis(f, c.dpi, c.landscape, ms);
            const double Y = ms ? 5000 : 1000;
            EXPECT_TRUE(axis.at(Y, Y + 100).empty());
            const auto marks = axis.at(Y + 100, Y + (ms ? 200 : 300));
            ASSERT_FALSE(marks.empty());
            const double apart = std::max(3 * c.dpi / 72, 4.0);
            for (std::size_t i = 1; i < marks.size(); ++i)
                ASSERT_GE(marks[i] - marks[i - 1], apart - 1e-6) << i;
            EXPECT_LE(axis.lines.size(),
                      static_cast<std::size_t>(axis.page.deviceWidth() / apart) + 2);

            ASSERT_GE(axis.texts.size(), ms ? 1u : 4u);
            double end = -1e300;
            std::vector<long> numbers;
            for (const auto& t : axis.texts) {
                const double x = t.device.from.x;
                EXPECT_GE(x, end) << t.text << " not a blank clear of the number before";
                end = x + std::abs(axis.page.toDeviceX(axis.page.textWidth(t.text + " ")) -
                                   axis.page.toDeviceX(0));
                EXPECT_TRUE(std::ranges::binary_search(marks, t.device.from.x)) << t.text;
                numbers.push_back(std::stol(t.text));
            }
            if (ms)
                continue;
            EXPECT_EQ(axis.at(300, 1000).size(), numbers.size());
            const long step = numbers[1] - numbers[0];
            long decade = 1;
            while (step >= 10 * decade)
                decade *= 10;
            EXPECT_TRUE(step == decade || step == 2 * decade || step == 5 * decade) << step;
            for (std::size_t i = 1; i < numbers.size(); ++i)
                EXPECT_EQ(numbers[i] - numbers[i - 1], step);
        }
    }
}

TEST(PrintedPages, DigitalGroupsPagesAndTitles)
{
    // Four groups of 16 ticked rows (words 1, 4, 6, 9): three to a page.
    for (const bool cycles : {false, true}) {
        Fixture f;
        f.setup.MSOption = !cycles;
        f.setup.CycOption = cycles;
        for (int w : {1, 4, 6, 9})
            f.tickBits(w, 16);
        Page page;
        PrintedPages pages;
        int ends = 0;
        double yAfterThree = 0;
        auto newPage = [&] {
            yAfterThree = pages.PrintRowY;
            page.breaks.push_back(page.primitives().size());
            ++ends;
            return true;
        };
        pages.PrintDigitalTraces(page, f.sources(), false, newPage);
        ASSERT_EQ(ends, 1);
        EXPECT_EQ(yAfterThree, cycles ? 9234 : 7434);
        EXPECT_LT(page.indexOf("Page: 1"), page.breaks[0]);
        EXPECT_EQ(page.indexOf("Page: 2"), page.breaks[0]);
        EXPECT_GT(page.indexOf("Group9  (  10  )"), page.breaks[0]);
        const auto* title = page.text("Group4  (  5  )");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->user.from.x, -30);
        EXPECT_EQ(title->user.from.y, 252 + (378 + 126 * 16 + (cycles ? 600 : 0)));
    }
}

TEST(PrintedPages, DigitalRowsAsRunsOfEqualState)
{
    Fixture f(200, 40);
    f.tickBits(0, 2);
    f.records.DigitalTraces[0].Bits[1].InUse = 0; // ticked but not in use: no row
    // Bit 0 set on samples 50..99.
    for (int s = 50; s < 100; ++s)
        f.records.OscFile[0].DigitalWords.at(0, s) = 1;
    f.options.mnuShowDataPoints = true;
    Page page;
    PrintedPages pages;
    pages.PrintDigitalTraces(page, f.sources(), false, page.newPage());
    std::vector<RecordedPrimitive> grey;
    std::vector<RecordedPrimitive> thick;
    std::size_t ticks = 0;
    for (const auto& p : page.primitivesOf(PrimitiveKind::Line)) {
        if (p.pen.color == common::Color(192, 192, 192))
            grey.push_back(p);
        else if (p.pen.width == 4)
            thick.push_back(p);
        else if (p.pen.color == common::Color(0, 0, 255))
            ++ticks;
    }
    ASSERT_EQ(thick.size(), 1u);
    EXPECT_EQ(thick[0].user.from.x, T(f, 50));
    EXPECT_EQ(thick[0].user.to.x, T(f, 100));
    EXPECT_EQ(thick[0].pen.color, common::Color(255, 0, 0));
    ASSERT_EQ(grey.size(), 2u);
    EXPECT_EQ(grey[0].user.to.x, T(f, 50));
    EXPECT_EQ(grey[1].user.from.x, T(f, 100));
    EXPECT_EQ(ticks, 50u);
    EXPECT_NE(page.text("G0B0"), nullptr);
    EXPECT_EQ(page.text("G0B1"), nullptr);
}

TEST(PrintedPages, DigitalHeaderStaysOnThePageForLateWindows)
{
    // A window from 100 ms: -30 ms lies left of the page, so the header and
    // titles go to the page's left edge.
    Fixture f(300, 40);
    f.display.PlotStartSample = 160;
    f.display.PlotRange = {160, 300, 1};
    f.tickBits(2, 1);
    Page page;
    PrintedPages pages;
    pages.PrintDigitalTraces(page, f.sources(), false, page.newPage());
    const double left = page.scaleLeft();
    EXPECT_NEAR(left, T(f, 160) - 0.15 * (T(f, 300) - T(f, 160)), 1e-3);
    EXPECT_EQ(page.text("Page: 1")->user.from.x, left);
    EXPECT_EQ(page.text("Group2  (  3  )")->user.from.x, left);
}

TEST(PrintedPages, OneSampleWindowPrints)
{
    Fixture f;
    f.display.PlotStartSample = f.display.PlotEndSample = 50;
    f.display.PlotRange = {50, 50, 1};
    f.tickBits(0, 1);
    f.setup.MSOption = true;
    Page page;
    PrintedPages pages;
    EXPECT_NO_THROW(pages.PrintAll(page, f.sources(), {}, false, page.newPage()));
    EXPECT_GT(page.scaleWidth(), 0);
}

TEST(PrintedPages, NotesPageBlocks)
{
    Fixture f;
    f.notesLoaded = true;
    f.notesTitle = "Relay test";
    f.notesText = "first\r\nsecond";
    f.display.Markers.MarkerCount = 2;
    f.display.Markers.MarkerNoteTexts[1] = "1. 10 A, 5 ms";
    f.display.Markers.MarkerNoteTexts[2] = "2. 20 A, 9 ms";
    Page page;
    PrintedPages pages;
    pages.PrintNotesInformation(page, f.sources(), page.newPage());
    std::vector<std::string> lines;
    for (const auto& t : page.texts())
        lines.push_back(t.text);
    // (Empty lines draw nothing but take their line.)
    EXPECT_EQ(lines, (std::vector<std::string>{"Notes Information", "TITLE:", "Relay test",
                                               "TEXT:", "first", "second",
                                               "Note Markers:", "1. 10 A, 5 ms", "2. 20 A, 9 ms"}));
    const auto texts = page.texts();
    EXPECT_EQ(texts[0].user.from.x, 0);
    EXPECT_EQ(texts[0].user.from.y, 200);
    EXPECT_TRUE(texts[0].font.bold && texts[0].font.underline);
    // "TITLE:" two heading lines down, at the left edge.
    page.setFontSize(12);
    const double headingLine = page.textHeight();
    EXPECT_EQ(texts[1].user.from.x, -10);
    EXPECT_NEAR(texts[1].user.from.y, 200 + 2 * headingLine, 1e-6);
    EXPECT_FALSE(texts[2].font.bold || texts[2].font.underline);
    EXPECT_LT(texts[2].font.size, 12);
    EXPECT_EQ(texts[7].user.from.x, 0);
    EXPECT_EQ(texts[8].user.from.x, 0);

    // Markers only: the block starts at y 200 with its empty line.
    f.notesLoaded = false;
    Page markers;
    pages.PrintNotesInformation(markers, f.sources(), markers.newPage());
    EXPECT_EQ(markers.texts()[0].text, "Note Markers:");
    EXPECT_NEAR(markers.texts()[0].user.from.y, 200 + headingLine, 1e-6);
    EXPECT_EQ(markers.texts().size(), 3u);
}

TEST(PrintedPages, NotesContinueOnNewPagesAndWrap)
{
    Fixture f;
    f.notesLoaded = true;
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    text += std::string(60, 'w') + " " + std::string(300, 'x');
    f.notesText = text;
    Page page;
    PrintedPages pages;
    pages.PrintNotesInformation(page, f.sources(), page.newPage());
    ASSERT_GE(page.breaks.size(), 1u);
    const double right = page.scaleLeft() + page.scaleWidth();
    for (const auto& t : page.texts()) {
        EXPECT_LE(t.user.from.y + page.textHeight(), 10200 + 1e-6) << t.text;
        EXPECT_LE(t.user.from.x + page.textWidth(t.text), right + 1e-6) << t.text;
    }
    // Nothing is lost: every line is there, the long ones in pieces.
    std::string all;
    for (const auto& t : page.texts())
        all += t.text;
    EXPECT_NE(all.find("line 199"), std::string::npos);
    EXPECT_EQ(std::count(all.begin(), all.end(), 'x'), 300);
    // The first piece of a page continues at the top.
    EXPECT_EQ(page.primitives()[page.breaks[0]].user.from.y, 200);
}

TEST(PrintedPages, LargeRecordsPrintPerPrinterDot)
{
    // 400,000 samples: the trace, ticks and rows take a few per dot and
    // still cover the samples' extremes.
    const int n = 400000;
    Fixture f(n, 40);
    auto& a = f.records.OscFile[0].AnalogSamples;
    a.at(0, 123457) = 50; // one spike
    f.tickBits(0, 1);
    for (int s = 1000; s < 2000; ++s)
        f.records.OscFile[0].DigitalWords.at(0, s) = 1;
    f.setup.AnalogCheckBox = {};
    f.setup.AnalogCheckBox[0] = 1;
    f.display.AnalogPlotCount = 1;
    Page page;
    PrintedPages pages;
    pages.PrintAll(page, f.sources(), {true, true, false}, false, page.newPage());
    const std::size_t dots = 794;
    EXPECT_LT(page.count(PrimitiveKind::Line), 12 * dots);
    const double K = f.display.CurrentGain; // one band printed, one plotted
    double top = 1e300;
    for (const auto& p : page.primitivesOf(PrimitiveKind::Line))
        if (p.pen.color == common::Color(255, 0, 0))
            top = std::min({top, p.user.from.y, p.user.to.y});
    EXPECT_NEAR(top, 3960 - 50 * K, 1e-6);
    bool set = false;
    for (const auto& p : page.primitivesOf(PrimitiveKind::Line))
        set = set || (p.pen.width == 4 && p.user.from.x <= T(f, 1000) && p.user.to.x >= T(f, 1999));
    EXPECT_TRUE(set);
}

TEST(PrintedPages, SecondaryLevelLines)
{
    // The secondary's set state 34 below the row, in its colour; only with a
    // secondary open and shown.
    struct Case
    {
        bool open;
        bool shown;
        std::size_t secondaryLines;
    };
    for (const Case c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
        Fixture f(100, 40);
        f.tickBits(0, 1);
        f.records.OscFile[1].TraceColor = 0xFF00; // green
        f.records.OscFile[1].DigitalWords.resize(quelvor::record::kDigitalWords, 101);
        for (int s = 10; s < 20; ++s)
            f.records.OscFile[1].DigitalWords.at(0, s) = 1;
        f.options.mnuDisplayOsc2 = c.shown;
        auto in = f.sources();
        in.SecondaryFileOpen = c.open;
        Page page;
        PrintedPages pages;
        pages.PrintDigitalTraces(page, in, false, page.newPage());
        std::vector<RecordedPrimitive> green;
        for (const auto& p : page.primitivesOf(PrimitiveKind::Line))
            if (p.pen.color == common::Color(0, 255, 0))
                green.push_back(p);
        ASSERT_EQ(green.size(), c.secondaryLines);
        if (!green.empty()) {
            EXPECT_EQ(green[0].user.from.y, 630 + 34);
            EXPECT_EQ(green[0].user.from.x, T(f, 10));
            EXPECT_EQ(green[0].user.to.x, T(f, 20));
        }
    }
}

TEST(PrintedPages, DigitalSectionRowsInSixteenths)
{
    // Records read with a digital section: every bit of a shown group gets
    // a row; the sixteen states of an interval join with their neighbours.
    Fixture f(60, 40);
    f.records.NoDigitalDataFound = -1;
    f.records.NoDigitalData = {0, -1};
    f.records.DigitalBitSamples.assign(
        2u * quelvor::record::kDigitalWords * 17 * quelvor::record::kRelaySamples, 0);
    auto& g = f.records.DigitalTraces[0];
    g.AnyBitDisplayed = -1;
    // Bit 3 set from the ninth sixteenth of sample 20 through sample 21.
    f.records.digitalBitSample(0, 0, 3, 20) = 0x00FF;
    f.records.digitalBitSample(0, 0, 3, 21) = static_cast<int16_t>(0xFFFF);
    Page page;
    PrintedPages pages;
    pages.PrintDigitalTraces(page, f.sources(), false, page.newPage());
    for (int b = 0; b < 16; ++b)
        EXPECT_NE(page.text("G0B" + std::to_string(b)), nullptr) << b;
    std::vector<RecordedPrimitive> thick;
    for (const auto& p : page.primitivesOf(PrimitiveKind::Line))
        if (p.pen.width == 4)
            thick.push_back(p);
    ASSERT_EQ(thick.size(), 1u);
    const double d = T(f, 21) - T(f, 20);
    EXPECT_NEAR(thick[0].user.from.x, T(f, 20) + d / 2, 1e-4);
    EXPECT_NEAR(thick[0].user.to.x, T(f, 22), 1e-4);
    EXPECT_EQ(thick[0].user.from.y, 630 + 3 * 126);
}

TEST(PrintedPages, SecondaryTraceDottedWithItsLegend)
{
    Fixture f(100, 40);
    f.records.OscFile[1].FileName = "OTHER.KRV";
    f.records.OscFile[1].TraceColor = 0xFF0000; // blue
    f.records.OscFile[1].AnalogSamples.resize(quelvor::record::kAnalogChannels, 101);
    f.options.mnuDisplayOsc2 = true;
    f.options.mnuShowDataPoints = true;
    Page page;
    PrintedPages pages;
    pages.PrintAnalogTraces(page, f.sources(), false);
    EXPECT_EQ(page.texts()[0].text, "File: OTHER.KRV  (Dotted Line)");
    EXPECT_EQ(page.texts()[1].text, "File: FAULT.KRV  (Solid Line)");
    std::size_t dotted = 0;
    std::size_t ticks = 0;
    for (const auto& p : page.primitivesOf(PrimitiveKind::Line)) {
        dotted += p.pen.style == common::DrawStyle::Dot &&
                          p.pen.color == common::Color(0, 0, 255) &&
                          p.user.to.y - p.user.from.y != 70
                      ? 1
                      : 0;
        ticks += p.user.to.y - p.user.from.y == 70 ? 1 : 0;
    }
    // Three bands of 99 segments each, every segment with its tick.
    EXPECT_EQ(dotted, 3u * 99u);
    EXPECT_EQ(ticks, 2u * 3u * 99u);
}

// A recorder's identifier wider than the room left of its band's scale goes
// on in lines from the page's left edge, each but the last ending after an
// underscore, and reads whole from them.
TEST(PrintedPages, ALongChannelIdentifierBreaksAfterItsUnderscores)
{
    Fixture f(100, 40);
    const std::string name = "Phase_A_current_of_the_remote_terminal_line_2_breaker_side_CT";
    f.records.AnalogChannelNames[0] = name;
    f.records.OscFile[0].Channels.AnalogChannelNames[0] = name;
    Page page;
    PrintedPages pages;
    pages.PrintAnalogTraces(page, f.sources(), false);
    // The name's lines follow one another among the page's texts.
    const auto texts = page.texts();
    const auto first = std::find_if(texts.begin(), texts.end(), [](const RecordedPrimitive& t) {
        return t.text.starts_with("Phase_");
    });
    ASSERT_NE(first, texts.end());
    std::vector<std::string> lines;
    std::string joined;
    for (auto t = first; t != texts.end() && joined.size() < name.size(); ++t) {
        lines.push_back(t->text);
        joined += t->text;
        EXPECT_NEAR(t->user.from.x, first->user.from.x, 1e-9) << "from one left edge";
    }
    EXPECT_EQ(joined, name);
    ASSERT_GT(lines.size(), 1u);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].back(), '_') << lines[i];
}

// Two records, each in its own units (A and kA), on a page in kA: their
// traces of one current stand on one another.
TEST(PrintedPagesUnits, EachRecordPrintsOnThePagesScaleFromItsOwnUnits)
{
    Fixture f(40);
    f.records.OscFile[1] = f.records.OscFile[0];
    f.records.OscFile[1].TraceColor = 0xFF00FF;
    f.records.OscFile[1].CurrentsInKilo = -1;
    f.records.CurrentUnit = " kA";
    for (int s = 1; s <= 40; ++s)
        f.records.OscFile[1].AnalogSamples.at(0, s) =
            f.records.OscFile[0].AnalogSamples.at(0, s) / 1000.0f;
    f.options.mnuDisplayOsc2 = true;
    f.setup.AnalogCheckBox = {};
    f.setup.AnalogCheckBox[0] = 1;
    Page page;
    PrintedPages pages;
    pages.PrintAnalogTraces(page, f.sources(), true);
    auto ysOf = [&](std::uint32_t bgr) {
        std::vector<double> ys;
        for (const auto& p : page.primitives())
            if (p.kind == PrimitiveKind::Line && p.pen.color.bgr() == bgr)
                ys.push_back(p.user.from.y);
        return ys;
    };
    const std::vector<double> reference = ysOf(0xFF);
    const std::vector<double> secondary = ysOf(0xFF00FF);
    ASSERT_GT(reference.size(), 10u);
    ASSERT_EQ(reference.size(), secondary.size());
    for (std::size_t i = 0; i < reference.size(); ++i)
        EXPECT_NEAR(secondary[i], reference[i], 1e-3 * std::max(1.0, std::fabs(reference[i])));
}
