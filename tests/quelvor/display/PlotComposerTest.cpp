#include "quelvor/display/PlotComposer.h"

#include "quelvor/display/PlotTestRecord.h"
#include "quelvor/record/RecordModel.h"

#include "common/RecordingSurface.h"
#include "common/RuntimeError.h"
#include "common/ScriptedDialogService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace quelvor::display;
using common::Color;
using common::PrimitiveKind;
using common::RecordedPrimitive;
using common::RecordingSurface;

namespace {

struct FakePlotHost : PlotHost
{
    std::vector<std::string> calls;
    int analogScroll = 500;
    int digitalScroll = 180;

    void hideBanner() override { calls.push_back("hideBanner"); }
    void Hide_Popup_Tip() override { calls.push_back("Hide_Popup_Tip"); }
    void setBusy(bool busy) override { calls.push_back(busy ? "hourglass" : "default"); }
    int analogScrollValue() const override { return analogScroll; }
    void setAnalogScrollToMinimum() override
    {
        analogScroll = 0;
        calls.push_back("AVScroll min");
    }
    void setAnalogScrollBar(bool visible, int16_t change) override
    {
        calls.push_back(std::string("AVScroll ") + (visible ? "shown " : "hidden ") +
                        std::to_string(change));
    }
    int digitalScrollValue() const override { return digitalScroll; }
    void enablePlotButtons() override { calls.push_back("enable buttons"); }
    void Show_Plot_Time_Range() override { calls.push_back("Show_Plot_Time_Range"); }
    void CommandPlot_Click() override {}
    long count(const std::string& call) const
    {
        return std::count(calls.begin(), calls.end(), call);
    }
};

// A record of 30 samples (t(s) = s ms), the window 10..30, channels Va and
// Ia ticked and plotted in that order, a time scale 0.725 times as wide as the
// plot pictures.
struct Composer : ::testing::Test
{
    quelvor::record::RecordState record = plottest::plotRecord(30);
    DisplayState display;
    AnalogSetupChoices setup;
    PlotOptions options;
    RecordingSurface analog{640, 400};
    RecordingSurface digital{640, 200};
    RecordingSurface scale{464, 30};
    FakePlotHost host;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    PlotComposer composer{record, display, setup, options, {&analog, &digital, &scale},
                          host,   dialogs};
    std::vector<std::string> hookCalls;

    void SetUp() override
    {
        display.PlotStartSample = 10;
        display.PlotEndSample = 30;
        display.PlotRedrawPending = false;
        setup.AnalogCheckBox[0] = 1;
        setup.AnalogCheckBox[6] = 1;
        record.AnalogPlotList[0] = 6;
        record.AnalogPlotList[1] = 0;
        auto& h = composer.hooks();
        h.digitalScrollRange = [this] { hookCalls.push_back("scroll range"); };
        h.digitalRows = [this] { hookCalls.push_back("digital rows"); };
        h.textColumn = [this] { hookCalls.push_back("text column"); };
    }
    void showDigitalArea()
    {
        options.mnuShowDigitalPlots = true;
        display.Layout.AnalogAreaFraction = 2.0 / 3;
        display.Layout.DigitalAreaFraction = 1.0 / 3;
    }
    static std::vector<std::string> textsOf(const RecordingSurface& s)
    {
        std::vector<std::string> out;
        for (const auto& p : s.primitivesOf(PrimitiveKind::Text))
            out.push_back(p.text);
        return out;
    }
    long hooksCalled(const std::string& name) const
    {
        return std::count(hookCalls.begin(), hookCalls.end(), name);
    }
};

} // namespace

TEST_F(Composer, WindowOfOneSampleIsRefusedAndNothingDrawn)
{
    display.PlotEndSample = 10;
    composer.runPlotPass();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const auto& m = dialogs.last().message;
    EXPECT_EQ(m.text, "Plot range input incorrect. Check REPLOT");
    EXPECT_EQ(m.title, "Plot Data Error");
    EXPECT_EQ(m.icon, common::Icon::Exclamation);
    EXPECT_EQ(m.buttons, common::Buttons::Ok);
    EXPECT_TRUE(analog.primitives().empty());
    EXPECT_TRUE(scale.primitives().empty());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"hideBanner", "Hide_Popup_Tip"}));
}

TEST_F(Composer, AnalogPassScalesPicturesAndStacksStandardFigures)
{
    composer.runPlotPass();
    EXPECT_TRUE(dialogs.shown().empty());
    // 10..30 ms: left 8, width 32; the time scale spans the same times.
    EXPECT_DOUBLE_EQ(analog.scaleLeft(), 8);
    EXPECT_DOUBLE_EQ(analog.scaleWidth(), 32);
    EXPECT_DOUBLE_EQ(analog.scaleTop(), 0); // AVScroll at its top: no digital area
    EXPECT_FLOAT_EQ(static_cast<float>(analog.scaleHeight()), 6732);
    EXPECT_DOUBLE_EQ(scale.scaleLeft(), 8);
    EXPECT_FLOAT_EQ(static_cast<float>(scale.scaleWidth()), 32 * 464.0f / 640);
    EXPECT_DOUBLE_EQ(scale.scaleTop(), 0);
    EXPECT_DOUBLE_EQ(scale.scaleHeight(), 400);
    EXPECT_EQ(analog.primitives().front().kind, PrimitiveKind::Clear);
    EXPECT_EQ(scale.primitives().front().kind, PrimitiveKind::Clear);
    EXPECT_TRUE(digital.primitives().empty());

    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"hideBanner", "Hide_Popup_Tip", "hourglass", "AVScroll min",
                                        "AVScroll hidden 3366", "enable buttons", "default",
                                        "Show_Plot_Time_Range"}));
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"scroll range", "text column"}));

    EXPECT_EQ(display.PlotRange, (SampleRange{10, 30, 1}));
    EXPECT_FLOAT_EQ(display.LabelLeft, 8);
    EXPECT_DOUBLE_EQ(display.NotesColumnX, 30 + 0.016 * 20);
    EXPECT_EQ(display.AnalogPlotCount, 2);
    EXPECT_DOUBLE_EQ(display.AnalogPlotHeight, 3366);
    EXPECT_DOUBLE_EQ(display.VoltageGain, 0.5 * 3366 / 200);
    EXPECT_DOUBLE_EQ(display.PlotTop, 3 * 90); // the first digital row
    EXPECT_EQ(display.ActivePlotPicture, 0);
    EXPECT_EQ(analog.foreColor(), Color::black());
    EXPECT_EQ(analog.drawWidth(), 1);
    EXPECT_EQ(scale.drawWidth(), 2);

    // Labels two fifths down each figure at the picture's left edge.
    const auto labels = analog.primitivesOf(PrimitiveKind::Text);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "Va ");
    EXPECT_FLOAT_EQ(static_cast<float>(labels[0].user.from.x), 8);
    EXPECT_FLOAT_EQ(static_cast<float>(labels[0].user.from.y), 1346.4f);
    EXPECT_EQ(labels[1].text, "Ia ");
    EXPECT_FLOAT_EQ(static_cast<float>(labels[1].user.from.y), 4712.4f);
    // Per figure: the ruler (10 lines), the trace (20 segments), the end mark.
    EXPECT_EQ(analog.count(PrimitiveKind::Line), 2u * (10u + 20u + 2u));
    EXPECT_EQ(textsOf(scale).front(), "Cyc: ");
}

// Names too wide for a tenth of the span print whole in the picture's font:
// the room before tStart widens to them, and, where a figure is too low for
// their lines, widens so that they take fewer. Only where a figure is lower
// than one line do they print smaller, a line no taller than the figure.
TEST_F(Composer, StandardNamesPrintWholeInThePicturesFontWhereTheirFiguresHoldThem)
{
    record.AnalogChannelNames[6] = "Terminal";
    record.AnalogChannelNames[0] = "Line Terminal Voltage";
    const struct
    {
        int height;
        bool pictureFont;
        std::size_t lines;
    } cases[] = {{400, true, 4}, {60, true, 3}, {20, false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE("a picture " + std::to_string(c.height) + " pixels high");
        RecordingSurface picture{640, c.height};
        PlotComposer pass{record, display, setup, options, {&picture, &digital, &scale},
                          host,   dialogs};
        pass.runPlotPass();
        const double span = 20;
        EXPECT_LT(picture.scaleLeft(), 10 - 0.1 * span) << "the room before tStart widened";
        const double labelRight = picture.fromDeviceX(picture.toDeviceX(10 - 2 * span / 50) - 2);
        const double figure = display.AnalogPlotHeight;
        std::vector<std::string> lines;
        for (const RecordedPrimitive& text : picture.primitivesOf(PrimitiveKind::Text)) {
            if (text.user.from.x >= 10)
                continue; // the text column
            lines.push_back(text.text);
            SCOPED_TRACE(text.text);
            if (c.pictureFont)
                EXPECT_EQ(text.font.size, picture.font().size);
            else
                EXPECT_LT(text.font.size, picture.font().size);
            RecordingSurface measure{640, c.height};
            measure.setScale(picture.scaleLeft(), picture.scaleTop(), picture.scaleWidth(),
                             picture.scaleHeight());
            measure.setFont(text.font);
            EXPECT_LE(text.user.from.x + measure.textWidth(text.text), labelRight + 1e-9);
            EXPECT_LE(measure.textHeight(), figure) << "taller than its figure";
        }
        EXPECT_EQ(lines.size(), c.lines);
    }
}

// A recorder's identifier wider than the most room a label gets (COMTRADE
// allows 64 letters) fills lines of its own at the picture's size where its
// figure holds them; in a figure too low for them it prints smaller, and the
// other figure's name keeps the picture's size.
TEST_F(Composer, ALongIdentifierKeepsEveryNameAtThePicturesSize)
{
    const std::string longName = "Phase_A_current_of_the_remote_terminal_line_2_breaker_side_CT";
    record.AnalogChannelNames[0] = longName;
    record.AnalogChannelNames[6] = "IB";
    for (const auto& [height, identifierAtPictureSize] : {std::pair{400, true}, {70, false}}) {
        SCOPED_TRACE("a picture " + std::to_string(height) + " pixels high");
        RecordingSurface picture{640, height};
        PlotComposer pass{record, display, setup, options, {&picture, &digital, &scale},
                          host,   dialogs};
        pass.runPlotPass();
        std::string joined;
        bool ib = false;
        // In reading order.
        auto texts = picture.primitivesOf(PrimitiveKind::Text);
        std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
            return a.user.from.y < b.user.from.y;
        });
        std::size_t lines = 0;
        for (const RecordedPrimitive& text : texts) {
            if (text.user.from.x >= 10)
                continue; // the text column
            SCOPED_TRACE(text.text);
            if (text.text == "IB") {
                ib = true;
                EXPECT_EQ(text.font.size, picture.font().size);
                continue;
            }
            ++lines;
            joined += text.text;
            EXPECT_EQ(text.font.size == picture.font().size, identifierAtPictureSize);
        }
        EXPECT_TRUE(ib);
        EXPECT_GT(lines, 1u) << "the identifier on lines of its own";
        EXPECT_EQ(joined, longName);
    }
}

TEST_F(Composer, DigitalAreaShownAndRedrawPendingDrawsBothPictures)
{
    showDigitalArea();
    display.PlotRedrawPending = true;
    composer.runPlotPass();
    EXPECT_EQ(display.ActivePlotPicture, 1);
    EXPECT_FALSE(display.PlotRedrawPending);
    EXPECT_EQ(host.count("enable buttons"), 2);
    EXPECT_EQ(host.count("Show_Plot_Time_Range"), 2);
    EXPECT_EQ(host.count("AVScroll min"), 0);
    EXPECT_EQ(host.count("AVScroll shown 3366"), 1);
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"scroll range", "text column", "scroll range",
                                                   "digital rows"}));
    // Each picture scaled from its scroll bar and its share of the canvas.
    EXPECT_DOUBLE_EQ(analog.scaleTop(), 500);
    EXPECT_FLOAT_EQ(static_cast<float>(analog.scaleHeight()), 6800.0f * 2 / 3);
    EXPECT_DOUBLE_EQ(digital.scaleTop(), 180);
    EXPECT_FLOAT_EQ(static_cast<float>(digital.scaleHeight()), 6800.0f / 3 / 2);
    EXPECT_DOUBLE_EQ(digital.scaleLeft(), 8);
    // The digital pass of the Standard layout draws no figure.
    EXPECT_EQ(digital.count(PrimitiveKind::Line), 0u);
    EXPECT_EQ(digital.count(PrimitiveKind::Clear), 1u);

    // Without a pending redraw only the active picture is drawn.
    hookCalls.clear();
    composer.runPlotPass();
    EXPECT_EQ(display.ActivePlotPicture, 1);
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"scroll range", "digital rows"}));
}

TEST_F(Composer, GroupedLayoutsMakeOneAnalogPass)
{
    for (const bool phase : {false, true}) {
        SCOPED_TRACE(phase ? "Phase" : "Volts/Amps");
        setup.Option1 = false;
        setup.Option2 = !phase;
        setup.Option3 = phase;
        showDigitalArea();
        display.PlotRedrawPending = true;
        display.ActivePlotPicture = 1;
        analog.clearRecording();
        digital.clearRecording();
        hookCalls.clear();
        host.calls.clear();
        composer.runPlotPass();
        EXPECT_EQ(display.ActivePlotPicture, 0);
        EXPECT_FALSE(display.PlotRedrawPending);
        EXPECT_TRUE(digital.primitives().empty());
        EXPECT_EQ(analog.count(PrimitiveKind::Clear), 1u); // cleared and scaled
        EXPECT_DOUBLE_EQ(analog.scaleLeft(), 8);
        EXPECT_EQ(hookCalls, (std::vector<std::string>{"text column"}));
        EXPECT_EQ(host.count("enable buttons"), 1);
        // Va and Ia with their label colours: red, and red or blue.
        const auto labels = analog.primitivesOf(PrimitiveKind::Text);
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(labels[0].text, "Va");
        EXPECT_EQ(labels[0].pen.color, Color::fromBgr(0xFF));
        EXPECT_EQ(labels[1].text, "Ia");
        EXPECT_EQ(labels[1].pen.color, Color::fromBgr(phase ? 0xFF0000 : 0xFF));
        EXPECT_EQ(display.AnalogPlotCount, phase ? 1 : 2);
    }
}

TEST_F(Composer, MillisecondsOptionDrawsOnlyThatScale)
{
    setup.CycOption = false;
    setup.MSOption = true;
    composer.runPlotPass();
    const auto texts = textsOf(scale);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Ms:"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Cyc: "), texts.end());
}

TEST_F(Composer, FailuresAreLeftOutFromTheFirstLabelOn)
{
    record.AnalogPlotList[1] = 25; // the second figure names no channel
    composer.runPlotPass();
    EXPECT_EQ(textsOf(analog), (std::vector<std::string>{"Va "}));
    EXPECT_EQ(host.count("enable buttons"), 1); // the pass went on

    // Failing before the first label ends the pass.
    host.calls.clear();
    record.AnalogPlotList[0] = 25;
    EXPECT_THROW(composer.runPlotPass(), common::RuntimeException);
    EXPECT_EQ(host.count("enable buttons"), 0);
}

TEST_F(Composer, CursorFrameRedrawnInStandardAnalogPass)
{
    std::vector<std::pair<int, Color>> frames;
    composer.hooks().cursorFrame = [&](int16_t position, Color color) {
        frames.emplace_back(position, color);
    };
    composer.runPlotPass();
    EXPECT_TRUE(frames.empty()); // no cursor
    display.CursorTrace = 6;
    display.CursorPlotPosition = 1;
    display.CursorFrameColor = Color::fromBgr(0xFF0000);
    composer.runPlotPass();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], (std::pair<int, Color>{1, Color::fromBgr(0xFF0000)}));
}

// The summaries of long traces are kept from pass to pass; a commit of new
// samples is drawn afresh even when the samples keep their storage.
TEST_F(Composer, CommittedSamplesAreDrawnAfreshOnLongTraces)
{
    constexpr int kLong = 20000; // far more samples than pixel columns
    record = plottest::plotRecord(kLong);
    record.AnalogPlotList[0] = 6;
    record.AnalogPlotList[1] = 0;
    display.PlotStartSample = 1;
    display.PlotEndSample = kLong;
    auto deviceLines = [](const RecordingSurface& s) {
        std::vector<common::Segment> lines;
        for (const auto& p : s.primitives())
            if (p.kind == PrimitiveKind::Line || p.kind == PrimitiveKind::Box)
                lines.push_back(p.device);
        return lines;
    };
    composer.runPlotPass();
    const auto before = deviceLines(analog);

    // In the same storage: channel 6 turns over, a spike at the middle.
    quelvor::record::RecordState next = std::move(record);
    for (int s = 1; s <= kLong; ++s)
        next.OscFile[0].AnalogSamples.at(6, s) = s == kLong / 2 ? 190.0f : -60.0f - s / 1000.0f;
    quelvor::record::commitRecord(record, std::move(next));
    analog.clearRecording();
    composer.runPlotPass();

    RecordingSurface freshAnalog{640, 400}, freshDigital{640, 200}, freshScale{464, 30};
    PlotComposer fresh{record, display, setup, options, {&freshAnalog, &freshDigital, &freshScale},
                       host,   dialogs};
    fresh.runPlotPass();
    EXPECT_NE(deviceLines(analog), before);
    EXPECT_EQ(deviceLines(analog), deviceLines(freshAnalog));
}

// Two records opened from files, the secondary (magenta) a COMTRADE record
// of four channels: in every layout it draws no trace of channel 6, which it
// lacks, so that ticking box 6 beside box 0 draws as much magenta as box 0
// alone; its names are its own, channel 0 under its name "IN" below the
// reference's.
TEST_F(Composer, ARecordDrawsOnlyTheChannelsItHas)
{
    for (int slot = 0; slot < 2; ++slot) {
        auto& r = record.OscFile[static_cast<std::size_t>(slot)];
        r.FileType = "CFG";
        r.OpenGeneration = static_cast<unsigned>(slot + 1);
        r.Channels = record;
        r.Channels.Comtrade.AnalogCount = slot == 0 ? 12 : 4;
    }
    record.OscFile[1].TraceColor = 0xFF00FF;
    record.OscFile[1].Channels.AnalogChannelNames[0] = "IN";
    options.mnuDisplayOsc2 = true;
    const Color magenta = Color::fromBgr(0xFF00FF);
    const auto magentaLines = [&] {
        analog.clearRecording();
        composer.runPlotPass();
        std::size_t n = 0;
        for (const auto& p : analog.primitivesOf(PrimitiveKind::Line))
            n += p.pen.color == magenta ? 1 : 0;
        return n;
    };
    for (const int layout : {1, 2, 3}) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        setup.Option1 = layout == 1;
        setup.Option2 = layout == 2;
        setup.Option3 = layout == 3;
        setup.AnalogCheckBox[6] = 0;
        record.AnalogPlotList[0] = 0;
        const std::size_t alone = magentaLines();
        EXPECT_GT(alone, 0u);
        setup.AnalogCheckBox[6] = 1;
        record.AnalogPlotList[1] = 6;
        EXPECT_EQ(magentaLines(), alone);
        if (layout == 1) {
            const auto names = textsOf(analog);
            EXPECT_EQ(std::count(names.begin(), names.end(), "IN"), 1);
        }
    }
    // A relay record's channels past the set-up window's twelve (its
    // reference and auxiliary inputs) are its own, drawn where a box asks.
    record.OscFile[1].FileType = "KRV";
    setup.Option1 = true;
    setup.Option2 = setup.Option3 = false;
    setup.AnalogCheckBox[6] = 0;
    const std::size_t alone = magentaLines();
    setup.AnalogCheckBox[13] = 1;
    record.AnalogPlotList[1] = 13;
    EXPECT_EQ(magentaLines(), 2 * alone);
}
