#include "quelvor/display/SecondaryShiftCommands.h"
#include "quelvor/display/PlotTestRecord.h"

#include "common/RecordingSurface.h"

#include <gtest/gtest.h>

using namespace quelvor::display;
using common::RecordingSurface;

namespace {

// Reference and secondary of 100 samples on show, window 1..100, time zero
// 40; the Plot button clears both pictures and draws them as a pass does.
struct ShiftCommands : ::testing::Test
{
    quelvor::record::RecordState record = plottest::plotRecord(100);
    DisplayState display;
    RecordingSurface analog{640, 400};
    RecordingSurface digital{640, 200};
    PlotOverlays overlays{record, display, analog, digital};
    struct Press
    {
        int activePicture;
        bool redrawPending;
    };
    std::vector<Press> presses;
    SecondaryShiftCommands commands{record, display, overlays, [this] { plotPass(); }};

    void plotPass()
    {
        presses.push_back({display.ActivePlotPicture, display.PlotRedrawPending});
        for (int i : {0, 1}) {
            overlays.pictureCleared(i);
            overlays.redrawAfterPass(i);
        }
    }
    void SetUp() override
    {
        for (auto& f : record.OscFile) {
            f.FileType = "KRV";
            f.TimeZeroSample = 40;
        }
        display.PlotStartSample = 1;
        display.PlotEndSample = 100;
        display.PlotRange = {1, 100, 1};
        display.ActivePlotPicture = 1;
        analog.setScale(0, 0, 100, 400);
        digital.setScale(0, 0, 100, 200);
    }
    float secondary(int sample) const { return record.OscFile[1].AnalogSamples.at(0, sample); }
    void placeBars(int bar1, int bar2)
    {
        overlays.Move_Vertical_Line(Bar::Left, bar1);
        overlays.Move_Vertical_Line(Bar::Right, bar2);
    }
    void expectBarsOn(int bar1, int bar2)
    {
        EXPECT_EQ(display.SelectionBar1Sample, bar1);
        EXPECT_EQ(display.SelectionBar2Sample, bar2);
        for (int i : {0, 1}) {
            EXPECT_EQ(overlays.barOnScreen(Bar::Left, i), bar1 != 0) << "picture " << i;
            EXPECT_EQ(overlays.barOnScreen(Bar::Right, i), bar2 != 0) << "picture " << i;
        }
    }
};

} // namespace

// The shift replots both pictures once and the bars come back where they were.
TEST_F(ShiftCommands, ShiftReplotsWithTheBarsKept)
{
    placeBars(30, 70);
    display.PickedSample = 50;
    commands.mnuShiftOsc2ToSelectedPoint_Click();
    EXPECT_EQ(secondary(40), -50.0f);
    EXPECT_EQ(secondary(91), 0.0f);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].activePicture, 0);
    EXPECT_TRUE(presses[0].redrawPending);
    expectBarsOn(30, 70);

    commands.mnuShiftOsc2Default_Click();
    EXPECT_EQ(secondary(60), -60.0f);
    EXPECT_EQ(record.OscFile[1].TimeZeroSample, 40);
    EXPECT_EQ(presses.size(), 2u);
    expectBarsOn(30, 70);
}

// Nothing picked, or Default with no shift since the secondary opened: no
// change and no replot. Without a secondary the shift only replots.
TEST_F(ShiftCommands, RefusalsAndTheMissingSecondary)
{
    placeBars(30, 0);
    commands.mnuShiftOsc2ToSelectedPoint_Click();
    commands.mnuShiftOsc2Default_Click();
    EXPECT_TRUE(presses.empty());
    EXPECT_EQ(secondary(60), -60.0f);
    expectBarsOn(30, 0);

    record.OscFile[1].FileType.clear();
    display.PickedSample = 50;
    commands.mnuShiftOsc2ToSelectedPoint_Click();
    EXPECT_EQ(presses.size(), 1u);
    EXPECT_EQ(secondary(60), -60.0f);
    EXPECT_EQ(record.UnshiftedSecondarySaved, 0);
    expectBarsOn(30, 0);
}

// A bar outside the visible window is not put back.
TEST_F(ShiftCommands, BarOutsideTheWindowStaysRemoved)
{
    placeBars(30, 70);
    display.SelectionBar2Sample = 150; // the window moved on without it
    display.PickedSample = 45;
    commands.mnuShiftOsc2ToSelectedPoint_Click();
    EXPECT_EQ(display.SelectionBar1Sample, 30);
    EXPECT_EQ(display.SelectionBar2Sample, 0);
}
