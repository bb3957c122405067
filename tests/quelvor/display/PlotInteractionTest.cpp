/*
 * Drives the mouse, keyboard and navigation logic of the plot without a window. Events go straight
 * to the interaction object, which changes the shared display state, draws bars and the cursor
 * frame through the overlays, and reports texts and replot requests to a fake host; recording
 * surfaces keep each drawn primitive for inspection. Because bars and frames are erased by drawing
 * them a second time, many checks depend on the order of primitives and on clearing the recordings
 * just before the step under test. The navigation tests at the end need only a display state and,
 * for the readout, a record.
 */
#include "quelvor/display/PlotInteraction.h"
#include "quelvor/display/PlotNavigation.h"
#include "quelvor/display/PlotOverlays.h"
#include "quelvor/display/PlotTestRecord.h"

#include "common/RecordingSurface.h"
#include "common/ScriptedDialogService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quelvor::display;
using common::Color;
using common::DrawMode;
using common::PrimitiveKind;
using common::RecordedPrimitive;
using common::RecordingSurface;

namespace {

// Stands in for the main window: texts are kept as last set, so a test can plant a value and see
// whether it was overwritten, and requests such as a replot are merely counted. Nothing is drawn
// in answer to CommandPlot_Click, so state left behind by a handler stays visible to the test.
struct FakeHost : InteractionHost
{
    std::string text1, text2, caption = "CURSOR ", labelX, labelD, txtSample;
    int plots = 0, hides = 0, impedance = 0;
    int scroll = 0, scrollMax = 300;
    std::string cursorValueText() const override { return text1; }
    std::string cursorTimeText() const override { return text2; }
    void setCursorValueText(const std::string& t) override { text1 = t; }
    void setCursorTimeText(const std::string& t) override { text2 = t; }
    void setCursorCaption(const std::string& t) override { caption = t; }
    void setBarTimes(const std::string& x, const std::string& d) override
    {
        labelX = x;
        labelD = d;
    }
    void setBarSamples(const std::string& s) override { txtSample = s; }
    void hideSetupWindows() override { ++hides; }
    void Hide_Popup_Tip() override {}
    void CommandPlot_Click() override { ++plots; }
    int analogScrollValue() const override { return scroll; }
    int analogScrollMinimum() const override { return 0; }
    int analogScrollMaximum() const override { return scrollMax; }
    void setAnalogScrollValue(int v) override { scroll = v; }
    void cmdPlotImpedance_Click() override { ++impedance; }
    void hideBanner() override {}
    void setBusy(bool) override {}
    void setAnalogScrollToMinimum() override {}
    void setAnalogScrollBar(bool, int16_t) override {}
    int digitalScrollValue() const override { return 0; }
    void enablePlotButtons() override {}
    void Show_Plot_Time_Range() override {}
};

// Stands in for the fault, harmonic and impedance windows. The flags are answers a test sets
// before an event, the counters what the event caused; with all flags false, presses take the
// plain path.
struct FakeAnalysis : AnalysisWindows
{
    int faultForms = 0, updates = 0, selected = -1;
    bool harmonicOpen = false, follows = false, clickOnPlot = false, impedance = false;
    // The harmonic window's length in samples, both ends included: a left bar at 30 puts the right
    // bar at 49.
    int length = 20;
    void showFaultForm() override { ++faultForms; }
    bool HarmonicWindowOpen() const override { return harmonicOpen; }
    bool harmonicWindowFollowsBars() const override { return follows; }
    bool harmonicSignalClickOnPlot() const override { return clickOnPlot; }
    int WindowLength() const override { return length; }
    void setSelectedPlotIndex(int p) override { selected = p; }
    void UpdateWindow() override { ++updates; }
    bool ImpedanceMode() const override { return impedance; }
};

// A record of 100 samples with t(s) = s ms, the window 1..100, plots of
// height 100 for the ticked boxes 0, 1, 2 and 4 (channels in that order),
// gain 1 canvas unit per ampere and 2 per volt.
struct Interaction : ::testing::Test
{
    quelvor::record::RecordState record = plottest::plotRecord(100);
    DisplayState display;
    AnalogSetupChoices setup;
    PlotOptions options;
    RecordingSurface analog{640, 400};
    RecordingSurface digital{640, 200};
    FakeHost host;
    FakeAnalysis analysis;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    PlotOverlays overlays{record, display, analog, digital};
    // Declared after everything it is given, since members are constructed in order and it is
    // handed the overlays and the state they share.
    PlotInteraction interaction{record,   display, setup,   options,
                                overlays, host,    dialogs, [] { return 0; }};

    void SetUp() override
    {
        interaction.setAnalysisWindows(analysis);
        // With time zero at sample 0 and 1 ms per sample, a sample's number, its time and its x on
        // the picture are the same figure, which keeps the expectations readable.
        record.DefaultTimeZeroSample = 0;
        record.SamplesPerCycle = 20;
        record.SamplePeriod = 0.001f;
        record.CurrentUnit = " A";
        record.VoltageUnit = " V";
        for (int c = 0; c < 21; ++c)
            record.RelayChannelUnits[static_cast<size_t>(c)] = c < 6 ? "A" : "V";
        display.PlotStartSample = 1;
        display.PlotEndSample = 100;
        display.PlotWindowLength = 99;
        display.PlotRange = {1, 100, 1};
        display.AnalogPlotHeight = 100;
        // A height on the plot is divided by these to give a value, so 12 canvas units are 12 A on
        // a current band but 6 V on a voltage band.
        display.CurrentGain = 1;
        display.VoltageGain = 2;
        for (int box : {0, 1, 2, 4})
            setup.AnalogCheckBox[static_cast<size_t>(box)] = 1;
        record.AnalogPlotList = {0, 1, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // Four bands of 100 fill the 400 units exactly: band n runs from 100n to 100n + 100 with
        // its zero line at 100n + 50. 640 pixels over 160 units make 4 pixels per unit.
        analog.setScale(-10, 0, 160, 400);
        digital.setScale(-10, 0, 160, 1000);
    }

    // Picks out bars and cursor frames by their pen mode. Drawing with NotXorPen twice over the
    // same pixels restores them, so an erase shows up here as one more primitive, not as a missing
    // one.
    static std::vector<RecordedPrimitive> overlayLines(const RecordingSurface& s)
    {
        std::vector<RecordedPrimitive> out;
        for (const auto& p : s.primitives())
            if (p.pen.mode == DrawMode::NotXorPen)
                out.push_back(p);
        return out;
    }
    // Empties the recordings only; what the overlays believe to be on screen is unaffected, so the
    // next move still draws the old line first.
    void clearRecordings()
    {
        analog.clearRecording();
        digital.clearRecording();
    }
    void press(int button, double x, double y = 150, int index = 0)
    {
        interaction.PicturePlot_MouseDown(index, button, 0, x, y);
    }
};

// Compares pixels rather than user coordinates, because a second drawing cancels the first only on
// the same pixels, and the scale may have changed in between.
bool sameDevice(const RecordedPrimitive& a, const RecordedPrimitive& b)
{
    return a.device.from.x == b.device.from.x && a.device.from.y == b.device.from.y &&
           a.device.to.x == b.device.to.x && a.device.to.y == b.device.to.y;
}

} // namespace

// Follows one bar through a first placement, two refused ones and a move. A refusal returns false
// before anything is drawn or stored, so the bar at 30 survives requests for 0 and 101, just
// outside the window 1..100.
TEST_F(Interaction, BarIsANotXorLineOnBothPicturesInsideTheWindowOnly)
{
    ASSERT_TRUE(overlays.Move_Vertical_Line(Bar::Left, 30));
    for (RecordingSurface* p : {&analog, &digital}) {
        const auto lines = overlayLines(*p);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].user.from.x, 30);
        EXPECT_EQ(lines[0].user.to.x, 30);
        EXPECT_EQ(lines[0].user.from.y, p->scaleTop());
        // The line stops 10 units short of the bottom: at 390 on the analog picture and at 990 on
        // the digital one, whose scales differ.
        EXPECT_EQ(lines[0].user.to.y, p->scaleTop() + p->scaleHeight() - 10);
        EXPECT_EQ(lines[0].pen.color, Color::fromBgr(0xFF0000));
    }
    EXPECT_EQ(display.SelectionBar1Sample, 30);

    clearRecordings();
    // Outside the window: nothing drawn, the bar keeps its sample.
    EXPECT_FALSE(overlays.Move_Vertical_Line(Bar::Left, 101));
    EXPECT_FALSE(overlays.Move_Vertical_Line(Bar::Left, 0));
    EXPECT_TRUE(analog.primitives().empty());
    EXPECT_EQ(display.SelectionBar1Sample, 30);

    // A move draws the old line again (which takes it away), then the new one.
    ASSERT_TRUE(overlays.Move_Vertical_Line(Bar::Left, 40));
    const auto lines = overlayLines(analog);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].device.from.x, analog.toDeviceX(30), 1e-9);
    EXPECT_EQ(lines[1].user.from.x, 40);
}

// The overlays must remember device positions, not samples: at the new scale sample 30 falls on
// another pixel, and redrawing it there would leave the old line and add a second.
TEST_F(Interaction, ErasingDrawsExactlyWhatWasDrawnWhereverTheScaleWent)
{
    overlays.Move_Vertical_Line(Bar::Left, 30);
    overlays.Move_Vertical_Line(Bar::Right, 60);
    const auto drawn = overlayLines(analog);
    clearRecordings();
    analog.setScale(20, 50, 40, 100); // a scroll without a replot
    overlays.Turn_Vertical_Lines_Off();
    const auto erased = overlayLines(analog);
    ASSERT_EQ(erased.size(), 2u);
    EXPECT_TRUE(sameDevice(erased[0], drawn[0]));
    EXPECT_TRUE(sameDevice(erased[1], drawn[1]));
    EXPECT_EQ(analog.scaleLeft(), 20); // the picture's scale is back
    // Sample 0 means that there is no bar; the record's first sample is 1.
    EXPECT_EQ(display.SelectionBar1Sample, 0);
    EXPECT_EQ(display.SelectionBar2Sample, 0);

    // Nothing on screen: erasing again draws nothing.
    clearRecordings();
    overlays.Turn_Vertical_Lines_Off();
    EXPECT_TRUE(analog.primitives().empty());
}

// After a pass clears a picture, pictureCleared must come before redrawAfterPass. Otherwise the
// overlays would still count the old lines as drawn, and drawing them again to erase them would
// put them onto the empty picture.
TEST_F(Interaction, APassPutsBackTheBarsInTheWindowAndForgetsWhatItCleared)
{
    overlays.Move_Vertical_Line(Bar::Left, 30);
    overlays.Move_Vertical_Line(Bar::Right, 90);
    // Pan to 50..100: the pass clears the analog picture, bar 1 is out.
    display.PlotStartSample = 50;
    // The argument 0 is the analog picture; the digital one was not cleared, and its lines still
    // count as drawn.
    overlays.pictureCleared(0);
    clearRecordings();
    overlays.redrawAfterPass(0);
    auto lines = overlayLines(analog);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].user.from.x, 90);
    EXPECT_FALSE(overlays.barOnScreen(Bar::Left, 0));
    EXPECT_EQ(display.SelectionBar1Sample, 30); // kept, not shown

    // Back to the whole record: the bar returns, no ghost of the old one.
    display.PlotStartSample = 1;
    overlays.pictureCleared(0);
    clearRecordings();
    overlays.redrawAfterPass(0);
    EXPECT_EQ(overlayLines(analog).size(), 2u);
    clearRecordings();
    // The restored bar is known to be on screen again, so this move gives two lines: the erase at
    // 30 and the new one at 31.
    overlays.Move_Vertical_Line(Bar::Left, 31);
    lines = overlayLines(analog);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].device.from.x, analog.toDeviceX(30), 1e-9);
}

TEST_F(Interaction, BarReadouts)
{
    struct Case
    {
        float t1, t2;
        const char *x, *d;
    };
    // Times keep the order of the bars, whichever is earlier, while the difference is without
    // sign. It comes from the unrounded times: 1234.56 - 0.04 = 1234.52 shows 1234.5, where the
    // rounded readouts would give 1234.6.
    const Case cases[] = {{-12.54f, 3.0f, "-12.5/3.0", "15.5 ms."},
                          {3.0f, -12.54f, "3.0/-12.5", "15.5 ms."},
                          {0.04f, 1234.56f, "0.0/1234.6", "1234.5 ms."},
                          {7.0f, 7.0f, "7.0/7.0", "0.0 ms."}};
    for (const Case& c : cases) {
        display.SelectionBar1Time = c.t1;
        display.SelectionBar2Time = c.t2;
        interaction.showBarReadouts();
        EXPECT_EQ(host.labelX, c.x);
        EXPECT_EQ(host.labelD, c.d);
    }
    press(1, 12);
    press(2, 40);
    EXPECT_EQ(host.txtSample, "12 / 40");
    const std::string times = host.labelX;
    // Removing the bars resets the sample text, but the times last shown remain.
    interaction.mnuRemoveVBars_Click();
    EXPECT_EQ(host.txtSample, "0 / 0");
    EXPECT_EQ(host.labelX, times);
}

// Walks the task that is active from the start, where a press moves a bar and begins a drag. The
// left button has the left bar, the right button the right one, and button value 3, both together,
// sets both.
TEST_F(Interaction, PressesAndDragsInTheDeltaTask)
{
    // The nearest sample is taken, 25.4 giving 25, and the bar's time is that sample's, not the
    // pointer's.
    press(1, 25.4);
    EXPECT_EQ(display.SelectionBar1Sample, 25);
    EXPECT_FLOAT_EQ(display.SelectionBar1Time, 25);
    EXPECT_EQ(display.PickedSample, 25);
    EXPECT_TRUE(display.BarDragActive);
    EXPECT_EQ(host.hides, 1);

    // The right bar has not been placed yet, so its half of the readout is 0.0.
    interaction.PicturePlot_MouseMove(0, 1, 0, 33, 150);
    EXPECT_EQ(display.SelectionBar1Sample, 33);
    EXPECT_EQ(host.labelX, "33.0/0.0");
    // The release ends the drag and records the sample under it, but does not move the bar: it
    // stays at 33, where the last move left it, while the picked sample becomes 35.
    interaction.PicturePlot_MouseUp(0, 1, 0, 35, 150);
    EXPECT_FALSE(display.BarDragActive);
    EXPECT_EQ(display.PickedSample, 35);
    interaction.PicturePlot_MouseMove(0, 1, 0, 50, 150);
    EXPECT_EQ(display.SelectionBar1Sample, 33); // no drag after the release

    // Both buttons together: both bars on one sample.
    press(3, 60);
    EXPECT_EQ(display.SelectionBar1Sample, 60);
    EXPECT_EQ(display.SelectionBar2Sample, 60);
    EXPECT_EQ(host.labelD, "0.0 ms.");

    // Beyond the record: the bar and its time stay; the picked sample is the
    // record's last.
    press(1, 140);
    // The two results differ on purpose of this check: the bar refuses a place outside the window,
    // whereas the picked sample is limited to the record, 140 becoming 100.
    EXPECT_EQ(display.SelectionBar1Sample, 60);
    EXPECT_FLOAT_EQ(display.SelectionBar1Time, 60);
    EXPECT_EQ(display.PickedSample, 100);
    EXPECT_EQ(host.plots, 0); // nothing replots
}

TEST_F(Interaction, PointerSampleFollowsAMovedTimeZero)
{
    // The axis was built on time zero 10; the fault location moved it to 30.
    record.DefaultTimeZeroSample = 10;
    record.OscFile[0].TimeZeroSample = 30;
    // Only the axis tells where a sample is drawn. Entry 45 holds 35; counting from the moved time
    // zero instead would turn x = 35 into sample 65.
    for (int s = 0; s <= 100; ++s)
        record.SampleTimeAxis[static_cast<size_t>(s)] = static_cast<float>(s - 10);
    // Sample 45 is drawn at x = 35.
    press(1, 35);
    EXPECT_EQ(display.SelectionBar1Sample, 45);
    EXPECT_EQ(overlayLines(analog).back().user.from.x, 35);
    interaction.PicturePlot_MouseUp(0, 1, 0, 35, 0);
    EXPECT_EQ(display.PickedSample, 45);
    host.text2.clear();
    interaction.PicturePlot_MouseMove(0, 0, 0, 35, 150);
    // Position and readout use different origins: the axis finds sample 45, and its time is then
    // counted from time zero 30, 45 - 30 = 15 ms.
    EXPECT_EQ(host.text2, " 15 ms."); // time from the new time zero
}

// Numbers are for 20 samples per cycle. Sample 20 is the first with 19 samples before it, so 19 is
// refused with a message and 20 opens the fault form. A refused press leaves the earlier fault
// sample in place.
TEST_F(Interaction, FaultPointNeedsOneCycleBeforeItAndStaysInTheRecord)
{
    interaction.OptionZFault_Click();
    display.FaultSample = 7;
    press(1, 19);
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_EQ(dialogs.last().message.text,
              "Sample location to low for Fault calculation.  There must be 19 samples before "
              "the selection point to do the calculation.");
    EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
    EXPECT_EQ(display.FaultSample, 7);
    EXPECT_EQ(analysis.faultForms, 0);
    EXPECT_EQ(display.SelectionBar1Sample, 19); // the left bar moved all the same
    // The bar is placed, but no drag begins, so moving the mouse afterwards would not carry it
    // along.
    EXPECT_FALSE(display.BarDragActive);

    press(1, 20);
    EXPECT_EQ(display.FaultSample, 20);
    EXPECT_EQ(analysis.faultForms, 1);
    // A press past the end takes the record's last sample, 100, which has a full cycle before it
    // and so raises no message.
    press(1, 150);
    EXPECT_EQ(display.FaultSample, 100);
    press(2, 50); // the right button chooses no fault point
    EXPECT_EQ(display.FaultSample, 100);

    // A record shorter than a cycle has no fault point, wherever the press.
    record.SampleCount = 12;
    // x = 30 alone would pass the one-cycle rule, but the record ends at 12, below 20. The press
    // is therefore refused and the message comes a second time.
    press(1, 30);
    EXPECT_EQ(display.FaultSample, 100);
    EXPECT_EQ(dialogs.messageTexts().size(), 2u);
}

TEST_F(Interaction, MarkerTaskPlacesNotesWithTheLeftButtonOnTheAnalogPictureOnly)
{
    std::vector<std::string> placed;
    // The placer receives the pointer position in the picture's units together with the two texts
    // the host shows at that moment, so a note says what the readout said.
    interaction.setMarkerPlacer(
        [&](double x, double y, const std::string& t1, const std::string& t2) {
            placed.push_back(std::to_string(static_cast<int>(x)) + "," +
                             std::to_string(static_cast<int>(y)) + ":" + t1 + "|" + t2);
        });
    interaction.OptionMarker_Click();
    host.text1 = "12.34 A";
    host.text2 = "5 ms.";
    // Of these three presses the first has the wrong button and the second is on the digital
    // picture, index 1; one note results.
    press(2, 30, 40);
    press(1, 30, 40, 1);
    press(1, 30, 40);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0], "30,40:12.34 A|5 ms.");
    EXPECT_EQ(display.SelectionBar1Sample, 0);
    // A planted value: releasing the button in this task must not pick the sample under the
    // pointer, 30.
    display.PickedSample = 9;
    interaction.PicturePlot_MouseUp(0, 1, 0, 30, 40);
    EXPECT_EQ(display.PickedSample, 9);
}

TEST_F(Interaction, PointerReadoutWithoutCursor)
{
    // Band 0 is Ia (gain 1), band 3 is Vc... channel 4 (3Io, amperes).
    struct Case
    {
        int index;
        double x, y;
        const char *text1, *text2;
    };
    // The value is the height above the band's zero line over the gain: at y = 350 - 0.5, in the
    // fourth band, 0.5 / 1 shows as .5 without a leading zero. Numbers that are not negative begin
    // with a blank in place of the sign. The planted word keep shows which boxes an event leaves
    // alone.
    const Case cases[] = {
        {0, 12.34, 50 - 12.34, " 12.34A", " 12.3 ms."},
        {0, 12.34, 50 + 3, "-3A", " 12.3 ms."},
        {0, 7, 350 - 0.5, " .5A", " 7 ms."},
        {0, 7, 100, "keep", " 7 ms."}, // on a border: Text1 unchanged
        {0, 7, 420, "", " 7 ms."},     // below the last plot
        {1, 7, 50, "", "keep"},        // the digital picture: Text1 only
        {0, 150, 50, "", ""},          // outside the window: both emptied
    };
    for (const Case& c : cases) {
        host.text1 = host.text2 = "keep";
        interaction.PicturePlot_MouseMove(c.index, 0, 0, c.x, c.y);
        EXPECT_EQ(host.text1, c.text1) << c.y;
        EXPECT_EQ(host.text2, c.text2) << c.y;
    }
    // Units follow the record: a voltage plot in kV.
    record.AnalogPlotList[0] = 6;
    record.VoltageUnit = " kV";
    // 24.68 units above the zero line at 2 per volt give 12.34. The leading blank of the record's
    // unit is dropped here, unlike in the cursor's text.
    interaction.PicturePlot_MouseMove(0, 0, 0, 7, 50 - 2 * 12.34);
    EXPECT_EQ(host.text1, " 12.34kV");
    // Other layouts show the time only.
    setup.Option1 = false;
    setup.Option2 = true;
    // The grouped layout has no single channel per band to read a value from, so the planted text
    // must survive.
    host.text1 = "keep";
    interaction.PicturePlot_MouseMove(0, 0, 0, 7, 50);
    EXPECT_EQ(host.text1, "keep");
}

TEST_F(Interaction, CursorPlacedFramedAndRead)
{
    // No cursor yet: a double-click does nothing.
    interaction.PicturePlot_DblClick();
    EXPECT_TRUE(overlayLines(analog).empty());

    record.OscFile[0].AnalogSamples.at(4, 30) = 12.3456f;
    // The press notes where the cursor goes; Find_Cursor_Plot turns y = 350 into band 3 and,
    // through the plot list, into channel 4. Band and channel differ because box 3 is not ticked.
    press(1, 30, 350); // fourth band: channel 4
    EXPECT_EQ(interaction.Find_Cursor_Plot(), 3);
    EXPECT_EQ(display.CursorTrace, 4);
    // The press has drawn the left bar with the same pen, so it is dropped from the recording
    // before the frame is counted.
    clearRecordings();
    interaction.PicturePlot_DblClick();
    const auto frame = overlayLines(analog);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].kind, PrimitiveKind::Box);
    EXPECT_EQ(frame[0].user.from.y, 300);
    EXPECT_EQ(frame[0].user.to.y, 400);
    // The frame ends a hundredth of the window's length past its last sample, 99 / 100 = 0.99, so
    // x = 100.99.
    EXPECT_NEAR(frame[0].user.to.x, 100 + 99.0 / 100, 1e-9);
    EXPECT_EQ(frame[0].pen.color, Color::fromBgr(0xFF0000));
    EXPECT_EQ(host.caption, "CURSOR 3Io ");
    // Hundredths are cut, not rounded: 12.3456 gives 12.34, where rounding would give 12.35.
    EXPECT_EQ(host.text1, "12.34 A");
    EXPECT_EQ(host.text2, "30 ms.");
    // A COMTRADE record's name, without the relay names' trailing blank.
    record.AnalogChannelNames[4] = "IN";
    interaction.PicturePlot_DblClick();
    EXPECT_EQ(host.caption, "CURSOR IN");

    // On a border: the first band is framed, the channel stays.
    display.CursorPlotY = 200;
    clearRecordings();
    interaction.PicturePlot_DblClick();
    const auto moved = overlayLines(analog);
    ASSERT_EQ(moved.size(), 2u); // the old frame taken away, the new drawn
    EXPECT_TRUE(sameDevice(moved[0], frame[0]));
    EXPECT_EQ(moved[1].user.from.y, 0);
    EXPECT_EQ(display.CursorTrace, 4);

    // Outside the window the boxes are emptied.
    display.CursorSample = 101;
    interaction.Show_Cursor_Values();
    EXPECT_EQ(host.text1, "");
    EXPECT_EQ(host.text2, "");

    // Esc: the frame goes exactly, the caption returns.
    clearRecordings();
    interaction.PicturePlot_KeyDown(PlotInteraction::kEscape);
    // -1 stands for no cursor, since 0 is a real channel.
    EXPECT_EQ(display.CursorTrace, -1);
    ASSERT_EQ(overlayLines(analog).size(), 1u);
    EXPECT_TRUE(sameDevice(overlayLines(analog)[0], moved[1]));
    EXPECT_EQ(host.caption, "CURSOR");
    EXPECT_EQ(host.plots, 0);
}

TEST_F(Interaction, CursorValueUnitsFollowTheRecord)
{
    record.OscFile[0].AnalogSamples.at(6, 30) = -0.001f;
    record.OscFile[0].AnalogSamples.at(0, 30) = 5;
    display.CursorSample = 30;
    // The value is the record's, in the unit its samples are kept in,
    // whatever the plot's scale is in.
    struct Case
    {
        int16_t trace;
        int16_t inKilo;
        const char* plot;
        const char* text;
    };
    // The first row shows that cutting goes towards minus infinity, -0.001 becoming -0.01. In the
    // last row the plot is scaled in kA while the samples are in amperes, and the text follows the
    // samples: 5 A.
    const Case cases[] = {
        {6, 0, " A", "-0.01 V"}, {0, 0, " A", "5 A"}, {0, -1, " kA", "5 kA"}, {0, 0, " kA", "5 A"}};
    for (const Case& c : cases) {
        display.CursorTrace = c.trace;
        record.OscFile[0].CurrentsInKilo = c.inKilo;
        record.CurrentUnit = c.plot;
        interaction.Show_Cursor_Values();
        EXPECT_EQ(host.text1, c.text);
    }
    // A COMTRADE channel in kV or kA is kept in volts and amperes, and shown
    // in the record's units; a channel of another unit keeps its own.
    record.OscFile[0].FileType = "CFG";
    // This table counts from 1, so the units of channel 0 are those of entry 1; eight entries
    // cover channels 0 to 6 used here.
    record.OscFile[0].ComtradeChannels.resize(8);
    record.OscFile[0].CurrentsInKilo = 0;
    record.RelayChannelUnits[0] = "V";
    record.CurrentUnit = " A";
    record.VoltageUnit = " V";
    display.CursorTrace = 0;
    struct OwnCase
    {
        const char* units;
        int16_t inKilo;
        const char* text;
    };
    // For voltages the kilo flag decides and not the prefix in the channel's own units: kV with
    // the flag at 0 reads 5 V, and V with the flag at -1 reads 5 kV. Hz is neither a voltage nor a
    // current and is shown as it stands.
    const OwnCase own[] = {
        {"kV", 0, "5 V"}, {"kV", -1, "5 kV"}, {"V", -1, "5 kV"}, {"Hz", 0, "5 Hz"}};
    for (const OwnCase& c : own) {
        SCOPED_TRACE(std::string(c.units) + " kilo " + std::to_string(c.inKilo));
        record.OscFile[0].ComtradeChannels[1].Units = c.units;
        record.OscFile[0].VoltagesInKilo = c.inKilo;
        interaction.Show_Cursor_Values();
        EXPECT_EQ(host.text1, c.text);
    }
}

// Two records of other channels, each with its own table, the secondary read
// last (the program-wide names and units are its): a band shows channel c
// of each, and its read-outs are those of the reference's channel c (I0, in
// A, where the secondary has VA), or of the secondary's where the reference
// has no such channel; the cursor is named after the reference's channel.
TEST_F(Interaction, ReadoutsFollowTheRowsOwnChannel)
{
    // Builds a channel table whose relay units match its own units, with a channel count that
    // tells which channels the record has; channel 9 exists in a table of twelve but not in one of
    // eight.
    const auto table = [](const std::vector<std::pair<std::string, std::string>>& channels) {
        quelvor::record::RecordChannels t;
        for (std::size_t c = 0; c < channels.size(); ++c) {
            t.AnalogChannelNames[c] = channels[c].first;
            t.AnalogChannelUnits[c] = channels[c].second;
            t.RelayChannelUnits[c] = channels[c].second;
        }
        t.Comtrade.AnalogCount = static_cast<int16_t>(channels.size());
        t.IsComtradeRecord = -1;
        return t;
    };
    const auto twelve = table({{"IA", "A"},
                               {"IB", "A"},
                               {"IC", "A"},
                               {"IP", "A"},
                               {"I0", "A"},
                               {"I2", "A"},
                               {"VA", "V"},
                               {"VB", "V"},
                               {"VC", "V"},
                               {"VS", "V"},
                               {"V0", "V"},
                               {"V2", "V"}});
    const auto eight = table({{"IA", "A"},
                              {"IB", "A"},
                              {"IC", "A"},
                              {"IN", "A"},
                              {"VA", "V"},
                              {"VB", "V"},
                              {"VC", "V"},
                              {"VN", "V"}});
    // Bands: channels 0, 4, 9 and 6.
    record.AnalogPlotList[1] = 4;
    record.AnalogPlotList[2] = 9;
    record.AnalogPlotList[3] = 6;
    for (const bool twelveFirst : {true, false}) {
        SCOPED_TRACE(twelveFirst ? "twelve beside eight" : "eight beside twelve");
        for (int slot = 0; slot < 2; ++slot) {
            auto& r = record.OscFile[static_cast<std::size_t>(slot)];
            r.FileType = "CFG";
            r.OpenGeneration = static_cast<unsigned>(slot + 1);
            r.Channels = (slot == 0) == twelveFirst ? twelve : eight;
        }
        // Copies just the channel table part of the state, as if the secondary had been read last.
        // Code that looked into this shared table would name channel 4 after the secondary, and
        // both orders of the records would expose it.
        static_cast<quelvor::record::RecordChannels&>(record) = record.OscFile[1].Channels;
        // Band 1, channel 4: the reference's I0 (A, gain 1) or VA (V, gain 2).
        interaction.PicturePlot_MouseMove(0, 0, 0, 7, 150 - 12);
        // Both readings come from the same height of 12 units: I0 has gain 1 and gives 12 A, VA
        // has gain 2 and gives 6 V.
        EXPECT_EQ(host.text1, twelveFirst ? " 12A" : " 6V");
        // Band 2, channel 9: VS, the twelve-channel record's only.
        interaction.PicturePlot_MouseMove(0, 0, 0, 7, 250 - 12);
        EXPECT_EQ(host.text1, " 6V");

        display.CursorTrace = -1;
        press(1, 30, 150);
        interaction.PicturePlot_DblClick();
        EXPECT_EQ(host.caption, twelveFirst ? "CURSOR I0" : "CURSOR VA");
        interaction.PicturePlot_KeyDown(PlotInteraction::kEscape);

        // Band 2, VS: where only the secondary has it, the cursor reads the
        // secondary's samples under its name.
        record.OscFile[0].AnalogSamples.at(9, 30) = 11;
        record.OscFile[1].AnalogSamples.at(9, 30) = 22;
        display.CursorTrace = -1;
        display.CursorSample = 30;
        press(1, 30, 250);
        interaction.PicturePlot_DblClick();
        EXPECT_EQ(host.caption, "CURSOR VS");
        EXPECT_EQ(host.text1, twelveFirst ? "11 V" : "22 V");
        // Takes the frame away and leaves no cursor for the next round, which begins with its own
        // press.
        interaction.PicturePlot_KeyDown(PlotInteraction::kEscape);
    }
}

// Down and Up walk the plotted channels 0, 1, 2, 4 in band order and wrap at both ends; Left and
// Right walk the samples and stop at the ends, here 1 and 100. None of these keys asks for a
// replot.
TEST_F(Interaction, CursorKeysStepPlotsAndSamples)
{
    // The press that the harmonic window analyses puts the cursor on a plot.
    analysis.harmonicOpen = analysis.clickOnPlot = true;
    press(1, 30, 150); // band 1: Ib
    analysis.harmonicOpen = false;
    interaction.PicturePlot_DblClick();
    EXPECT_EQ(display.CursorTrace, 1);
    interaction.PicturePlot_KeyDown(PlotInteraction::kDown);
    // The next step goes from 2 to 4, because the keys follow the plot list and not the channel
    // numbers.
    EXPECT_EQ(display.CursorTrace, 2);
    interaction.PicturePlot_KeyDown(PlotInteraction::kDown);
    EXPECT_EQ(display.CursorTrace, 4);
    interaction.PicturePlot_KeyDown(PlotInteraction::kDown); // wraps to the first
    EXPECT_EQ(display.CursorTrace, 0);
    EXPECT_EQ(display.CursorPlotPosition, 0);
    interaction.PicturePlot_KeyDown(PlotInteraction::kUp); // wraps to the last
    EXPECT_EQ(display.CursorTrace, 4);
    EXPECT_EQ(display.CursorPlotPosition, 3);

    // Left and Right step the sample; the left bar follows with its own time.
    display.SelectionBar1Time = 999;
    interaction.PicturePlot_KeyDown(PlotInteraction::kRight);
    EXPECT_EQ(display.CursorSample, 31);
    EXPECT_EQ(display.SelectionBar1Sample, 31);
    EXPECT_FLOAT_EQ(display.SelectionBar1Time, 31);
    EXPECT_EQ(host.labelX, "31.0/0.0");
    display.CursorSample = 1;
    interaction.PicturePlot_KeyDown(PlotInteraction::kLeft);
    EXPECT_EQ(display.CursorSample, 1);
    display.CursorSample = 100;
    interaction.PicturePlot_KeyDown(PlotInteraction::kRight);
    EXPECT_EQ(display.CursorSample, 100);
    interaction.PicturePlot_KeyDown('A');
    EXPECT_EQ(display.CursorTrace, 4);
    EXPECT_EQ(host.plots, 0);
}

TEST_F(Interaction, SpaceRemovesTheLastNoteAndReplots)
{
    // Without notes the key must neither take the count below 0 nor cost a replot.
    interaction.PicturePlot_KeyDown(PlotInteraction::kSpace);
    EXPECT_EQ(host.plots, 0);
    display.Markers.MarkerCount = 3;
    interaction.PicturePlot_KeyDown(PlotInteraction::kSpace);
    EXPECT_EQ(display.Markers.MarkerCount, 2);
    // The pending flag goes up before the host is asked to plot, and the fake host leaves it up.
    EXPECT_TRUE(display.PlotRedrawPending);
    EXPECT_EQ(host.plots, 1);

    overlays.Move_Vertical_Line(Bar::Left, 10);
    // Deleting all notes also removes the bars and lowers the flag that Space left up, then asks
    // for one more replot.
    interaction.mnuDeleteMarkers_Click();
    EXPECT_EQ(display.Markers.MarkerCount, 0);
    EXPECT_EQ(display.SelectionBar1Sample, 0);
    EXPECT_EQ(host.txtSample, "0 / 0");
    EXPECT_FALSE(display.PlotRedrawPending);
    EXPECT_EQ(host.plots, 2);
}

// While the harmonic window is open and follows the bars, a press on a band both chooses the
// signal to analyse and marks the analysis window on the plot.
TEST_F(Interaction, HarmonicWindowFollowsTheBars)
{
    analysis.harmonicOpen = analysis.follows = analysis.clickOnPlot = true;
    press(1, 30, 250); // band 2: Ic
    // The right bar closes a window of 20 samples that includes the left one: 30 + 20 - 1 = 49.
    EXPECT_EQ(display.SelectionBar2Sample, 49);
    EXPECT_FLOAT_EQ(display.SelectionBar2Time, 49);
    EXPECT_EQ(analysis.selected, 2);
    EXPECT_EQ(display.CursorTrace, 2);
    interaction.PicturePlot_MouseUp(0, 1, 0, 30, 250);
    // A press and its release together cause a single update.
    EXPECT_EQ(analysis.updates, 1);
    analysis.impedance = true;
    press(1, 40);
    EXPECT_EQ(host.impedance, 1);
}

TEST(PlotNavigation, ScrollStepRoundsHalvesToEvenAndIsAtLeastOne)
{
    struct Case
    {
        int length, percent, step;
    };
    // The step is a percentage of the window length: 25 % of 10 is 2.5 and goes to 2, 25 % of 14
    // is 3.5 and goes to 4. 5 % of 2 is 0.1, which would round to 0 and leave scrolling stuck, so
    // it is raised to 1.
    const Case cases[] = {{3, 25, 1}, {10, 25, 2}, {14, 25, 4}, {2, 5, 1}, {99, 25, 25}};
    for (const Case& c : cases) {
        DisplayState d;
        d.PlotStartSample = 5;
        d.PlotEndSample = 5 + c.length;
        d.ScrollStepPercent = c.percent;
        EXPECT_EQ(scrollStep(d), c.step) << c.length;
    }
}

// One display state is carried through the whole test, so each step starts from the window the
// previous one left.
TEST(PlotNavigation, PanStopsAtTheRecordEndAndZoomRemembersOneLevel)
{
    DisplayState d;
    d.PlotStartSample = 1;
    d.PlotEndSample = 40;
    d.PlotWindowLength = 39;
    // 30 + 39 = 69 lies past the record's 60 samples, so the start is drawn back to 60 - 39 = 21
    // and the window keeps its length. That is also the largest scroll value.
    panTo(d, 30, 60);
    EXPECT_EQ(d.PlotStartSample, 21);
    EXPECT_EQ(d.PlotEndSample, 60);
    panTo(d, 10, 60);
    EXPECT_EQ(d.PlotStartSample, 10);
    EXPECT_EQ(d.PlotEndSample, 49);
    EXPECT_EQ(scrollMaximum(d, 60), 21);

    EXPECT_FALSE(zoomIn(d).zoomed); // no bars
    EXPECT_EQ(d.PlotStartSample, 10);
    d.SelectionBar1Sample = 40;
    d.SelectionBar2Sample = 20;
    // The bars stand in reverse order, 40 and 20; they are exchanged first, as the window must
    // start at the smaller sample.
    const auto z = zoomIn(d);
    EXPECT_TRUE(z.zoomed && z.swapped);
    EXPECT_EQ(d.SelectionBar1Sample, 20);
    EXPECT_EQ(d.PlotStartSample, 20);
    EXPECT_EQ(d.PlotEndSample, 40);
    EXPECT_EQ(d.PlotWindowLength, 20);
    zoomOut(d);
    EXPECT_EQ(d.PlotStartSample, 10);
    EXPECT_EQ(d.PlotEndSample, 49);
    EXPECT_EQ(d.PlotWindowLength, 39);

    // The step percentage moves by 5 and stays within 5 to 100; a spin that can go no further
    // returns false.
    d.ScrollStepPercent = 5;
    EXPECT_FALSE(spinDown(d));
    EXPECT_TRUE(spinUp(d));
    EXPECT_EQ(d.ScrollStepPercent, 10);
    d.ScrollStepPercent = 100;
    EXPECT_FALSE(spinUp(d));
}

TEST(PlotNavigation, ScrollReadoutShowsTheWindowStartInTheChosenUnit)
{
    auto record = plottest::plotRecord(100);
    record.SamplesPerCycle = 20;
    record.OscFile[0].TimeZeroSample = 40;
    DisplayState d;
    d.PlotWindowLength = 20;
    using quelvor::record::TimeUnitOption;
    // Cycles are counted from time zero: (65 - 40) / 20 = 1.25, and (0 - 40) / 20 = -2 before it.
    EXPECT_EQ(scrollReadout(record, d, 65, TimeUnitOption::Cycles), "1.25");
    EXPECT_EQ(scrollReadout(record, d, 0, TimeUnitOption::Cycles), "-2");
    // A window of 20 in 100 samples can start no later than 80. The milliseconds are that sample's
    // time on the axis, 80, and not its distance of 40 from time zero.
    EXPECT_EQ(scrollReadout(record, d, 95, TimeUnitOption::Milliseconds), "80"); // clamped
    // With no unit chosen there is no text at all, rather than an empty one.
    EXPECT_FALSE(scrollReadout(record, d, 5, TimeUnitOption::None));
}
