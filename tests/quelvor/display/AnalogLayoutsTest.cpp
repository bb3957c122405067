/*
 * Checks the three planners that turn ticked analog channels into a page layout: one figure per
 * channel, one for volts and one for amps, or one per phase group. Each test ticks boxes in a
 * shared fixture, calls a planner with the previous display state, the record, the choices and the
 * frame, and reads the returned plan; nothing is drawn. The previous state matters twice: the
 * volts-amps planner takes its digital trace count from it, and a plan without figures can carry
 * its height and gains forward. Expected values are mostly written as the arithmetic that yields
 * them, so a changed constant shows up in the sum it belongs to.
 */
#include "quelvor/display/AnalogLayouts.h"

#include "quelvor/display/PlotTestRecord.h"

#include <gtest/gtest.h>

using namespace quelvor::display;
using common::Color;

namespace {

// fromBgr takes red in the lowest byte and blue in the third, so 0xFF is red and 0xFF0000 is blue,
// the reverse of the usual RRGGBB reading.
const Color kRed = Color::fromBgr(0xFF);
const Color kGreen = Color::fromBgr(0xFF00);
const Color kBlue = Color::fromBgr(0xFF0000);
const Color kMagenta = Color::fromBgr(0xFF00FF);

// googletest builds a fresh fixture for each test, so changes to record, previous or frame don't
// leak into the next one. Within a test they do persist from one plan to the next.
struct AnalogLayouts : ::testing::Test
{
    quelvor::record::RecordState record = plottest::plotRecord(10);
    AnalogSetupChoices setup;
    DisplayState previous;
    // Visible window 1..10 ms on an analog picture 0.99 x 6800 high.
    LayoutFrame frame{1, 10, 6732, true};

    // Only sets boxes and never clears them, so a test that wants a different selection has to
    // assign setup = {} first.
    void tick(std::initializer_list<int> boxes)
    {
        for (const int b : boxes)
            setup.AnalogCheckBox[static_cast<std::size_t>(b)] = 1;
    }
};

} // namespace

TEST_F(AnalogLayouts, StandardStacksOneFigurePerTickedBoxInPlotOrder)
{
    tick({0, 6});
    // The list puts channel 6 ahead of channel 0, the reverse of box order, so the test can tell
    // plot order from tick order.
    record.AnalogPlotList[0] = 6;
    record.AnalogPlotList[1] = 0;
    const AnalogLayoutPlan plan = planStandardLayout(previous, record, setup, frame);
    EXPECT_EQ(plan.AnalogPlotCount, 2);
    // Two figures share the whole 6732, giving 3366 each. Half of that over 200 is a voltage gain
    // of 8.415, and over 100 a current gain of 16.83.
    EXPECT_DOUBLE_EQ(plan.AnalogPlotHeight, 3366);
    EXPECT_DOUBLE_EQ(plan.VoltageGain, 0.5 * 3366 / 200);
    EXPECT_DOUBLE_EQ(plan.CurrentGain, 0.5 * 3366 / 100);
    EXPECT_DOUBLE_EQ(plan.DigitalRowHeight, 90);
    // The notes column lies to the right of the window's end by 0.016 of its span: 10 + 0.016 x
    // (10 - 1) = 10.144.
    EXPECT_DOUBLE_EQ(plan.NotesColumnX, 10 + 0.016 * 9);
    ASSERT_EQ(plan.figures.size(), 2u);
    struct Expected
    {
        double top;
        int channel;
        double gain;
        const char* label;
        double labelY;
    };
    // Labels sit four tenths of the way down their figure: 0.4 x 3366 = 1346.4, and 3366 + 1346.4
    // = 4712.4 for the second.
    const Expected expected[] = {{0, 6, plan.VoltageGain, "Va ", 1346.4},
                                 {3366, 0, plan.CurrentGain, "Ia ", 4712.4}};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& f = plan.figures[i];
        EXPECT_DOUBLE_EQ(f.top, expected[i].top);
        EXPECT_DOUBLE_EQ(f.gain, expected[i].gain);
        EXPECT_FALSE(f.frameColor); // the picture's own colour
        ASSERT_EQ(f.traces.size(), 1u);
        EXPECT_EQ(f.traces[0].channel, expected[i].channel);
        EXPECT_DOUBLE_EQ(f.traces[0].gain, expected[i].gain);
        EXPECT_EQ(f.traces[0].label, expected[i].label);
        EXPECT_DOUBLE_EQ(f.traces[0].labelY, expected[i].labelY);
        EXPECT_FALSE(f.traces[0].labelColor);
    }
}

TEST_F(AnalogLayouts, StandardWithoutFiguresKeepsHeightAndGains)
{
    previous.AnalogPlotHeight = 1234;
    previous.VoltageGain = 7;
    previous.CurrentGain = 9;
    // Two separate ways to end up without figures: an analog pass with nothing ticked, then two
    // ticked boxes outside the analog pass. The digital row height is still set in both.
    for (const bool analogPass : {true, false}) {
        setup = {};
        if (!analogPass)
            tick({0, 1});
        frame.analogPass = analogPass;
        const AnalogLayoutPlan plan = planStandardLayout(previous, record, setup, frame);
        EXPECT_TRUE(plan.figures.empty());
        EXPECT_DOUBLE_EQ(plan.AnalogPlotHeight, 1234);
        EXPECT_DOUBLE_EQ(plan.VoltageGain, 7);
        EXPECT_DOUBLE_EQ(plan.CurrentGain, 9);
        EXPECT_DOUBLE_EQ(plan.DigitalRowHeight, 90);
    }
}

TEST_F(AnalogLayouts, StandardMarksChannelsOutsideTheRecord)
{
    tick({0});
    // An unknown channel keeps its figure and trace in the plan and is only flagged, so whoever
    // uses the plan must check channelKnown before reading samples.
    record.AnalogPlotList[0] = 25;
    const AnalogLayoutPlan plan = planStandardLayout(previous, record, setup, frame);
    ASSERT_EQ(plan.figures.size(), 1u);
    EXPECT_FALSE(plan.figures[0].traces[0].channelKnown);
}

TEST_F(AnalogLayouts, VoltsAmpsDrawsBothFiguresWithColouredLabels)
{
    tick({0});
    previous.DigitalTraceCount = 0;
    AnalogLayoutPlan plan = planVoltsAmpsLayout(previous, record, setup, frame);
    EXPECT_DOUBLE_EQ(plan.DigitalRowHeight, 6732 / 40.0);
    // Of the height, 1000 is held back and the rest halved: (6732 - 0 - 1000) / 2 = 2866 with no
    // digital rows.
    EXPECT_DOUBLE_EQ(plan.AnalogPlotHeight, (6732 - 1000) / 2.0);
    EXPECT_EQ(plan.AnalogPlotCount, 1);
    ASSERT_EQ(plan.figures.size(), 2u);
    EXPECT_TRUE(plan.figures[0].traces.empty()); // the empty voltage figure is drawn
    EXPECT_FALSE(plan.figures[0].frameColor);
    EXPECT_DOUBLE_EQ(plan.figures[0].gain, plan.VoltageGain);
    const auto& currents = plan.figures[1];
    EXPECT_DOUBLE_EQ(currents.top, plan.AnalogPlotHeight);
    EXPECT_EQ(currents.frameColor, Color::black());
    EXPECT_DOUBLE_EQ(currents.gain, plan.CurrentGain);
    ASSERT_EQ(currents.traces.size(), 1u);
    EXPECT_EQ(currents.traces[0].label, "Ia");
    EXPECT_EQ(currents.traces[0].labelColor, kRed);
    EXPECT_DOUBLE_EQ(currents.traces[0].labelY, currents.top); // at the figure's top

    // Every voltage ticked, other rotation: labels a row apart, Vb and Vc
    // exchanged.
    setup = {};
    tick({6, 7, 8, 10});
    record.PhaseRotation = "ACB";
    previous.DigitalTraceCount = 4;
    plan = planVoltsAmpsLayout(previous, record, setup, frame);
    // Each digital trace takes a row of 6732 / 40 = 168.3 from the analog figures, so four leave
    // (6732 - 673.2 - 1000) / 2 = 2529.4.
    EXPECT_DOUBLE_EQ(plan.AnalogPlotHeight, (6732 - 168.3 * 4 - 1000) / 2);
    const auto& voltages = plan.figures[0].traces;
    ASSERT_EQ(voltages.size(), 4u);
    const char* labels[] = {"Va", "Vc", "Vb", "3Vo"};
    const Color colors[] = {kRed, kBlue, kGreen, kMagenta};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(voltages[i].label, labels[i]);
        EXPECT_EQ(voltages[i].labelColor, colors[i]);
        EXPECT_DOUBLE_EQ(voltages[i].labelY, 168.3 * static_cast<double>(i));
        EXPECT_DOUBLE_EQ(voltages[i].gain, plan.VoltageGain);
    }

    // Too many digital rows leave no room: no figure.
    previous.DigitalTraceCount = 40;
    // Forty rows of 168.3 use up all 6732, and the reserved 1000 then makes the remaining height
    // negative.
    EXPECT_TRUE(planVoltsAmpsLayout(previous, record, setup, frame).figures.empty());
}

TEST_F(AnalogLayouts, PhaseGroupsTheTickedChannelsOfEachPhase)
{
    tick({3});
    AnalogLayoutPlan plan = planPhaseLayout(previous, record, setup, frame);
    EXPECT_EQ(plan.AnalogPlotCount, 1);
    EXPECT_DOUBLE_EQ(plan.NotesColumnX, 10); // no offset in this layout
    ASSERT_EQ(plan.figures.size(), 1u);
    EXPECT_DOUBLE_EQ(plan.figures[0].top, 0);
    EXPECT_EQ(plan.figures[0].frameColor, Color::black()); // group N
    // The figure's own gain is the voltage gain even though its only trace is a current; the trace
    // carries the current gain itself.
    EXPECT_DOUBLE_EQ(plan.figures[0].gain, plan.VoltageGain);
    ASSERT_EQ(plan.figures[0].traces.size(), 1u);
    EXPECT_EQ(plan.figures[0].traces[0].label, "Ip");
    EXPECT_EQ(plan.figures[0].traces[0].labelColor, kGreen);
    EXPECT_DOUBLE_EQ(plan.figures[0].traces[0].gain, plan.CurrentGain);

    setup = {};
    // Spreads over all four groups: Va and Ia in A, Ib in B, Vc in C, 3Vo and 3Io in N. Within a
    // group the voltage comes first, whatever the order of the ticks.
    tick({0, 1, 6, 8, 10, 4});
    plan = planPhaseLayout(previous, record, setup, frame);
    EXPECT_EQ(plan.AnalogPlotCount, 4);
    EXPECT_DOUBLE_EQ(plan.AnalogPlotHeight, (6732 - 1000) / 4.0);
    ASSERT_EQ(plan.figures.size(), 4u);
    EXPECT_FALSE(plan.figures[0].frameColor); // group A keeps the picture's colour
    const auto& a = plan.figures[0].traces;
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].label, "Va");
    EXPECT_EQ(a[0].labelColor, kRed);
    EXPECT_DOUBLE_EQ(a[0].gain, plan.VoltageGain);
    EXPECT_EQ(a[1].label, "Ia");
    // Ia is blue here but red in the volts-amps layout, because here it shares a figure with the
    // red Va.
    EXPECT_EQ(a[1].labelColor, kBlue);
    EXPECT_DOUBLE_EQ(a[1].labelY, plan.DigitalRowHeight);
    EXPECT_EQ(plan.figures[1].traces.size(), 1u); // B: Ib only
    EXPECT_EQ(plan.figures[3].traces.size(), 2u); // N: 3Vo and 3Io
    EXPECT_EQ(plan.figures[3].traces[1].labelColor, kBlue);
    EXPECT_DOUBLE_EQ(plan.figures[3].top, 3 * plan.AnalogPlotHeight);

    // No ticked group: nothing drawn, the last values kept.
    setup = {};
    previous.AnalogPlotHeight = 55;
    plan = planPhaseLayout(previous, record, setup, frame);
    EXPECT_EQ(plan.AnalogPlotCount, 0);
    EXPECT_TRUE(plan.figures.empty());
    EXPECT_DOUBLE_EQ(plan.AnalogPlotHeight, 55);
}
