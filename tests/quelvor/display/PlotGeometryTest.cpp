/*
 * Pins down the arithmetic a plot is laid out with: the window around the samples, gains, ruler
 * and cycle marks, channel labels, and the counts that say how much there is to plot. The
 * functions are called directly with plain values, so no drawing surface or fixture is needed.
 * Tabled cases print an input of the failing row.
 */
#include "quelvor/display/PlotGeometry.h"

#include "common/RuntimeError.h"

#include <gtest/gtest.h>

using namespace quelvor::display;

TEST(PlotGeometry, HorizontalWindowLeavesRoomForLabelsAndTextColumn)
{
    // The span is 20: a tenth of it goes before the start, 10 - 2 = 8, and half of it after the
    // end, giving 2 + 20 + 10 = 32.
    const HorizontalWindow w = plotHorizontalWindow(10, 30);
    EXPECT_DOUBLE_EQ(w.xLeft, 8);
    EXPECT_DOUBLE_EQ(w.xWidth, 32);
}

TEST(PlotGeometry, GainsAndRuler)
{
    // Half the band height over the value: 0.5 x 1000 / 200.
    EXPECT_DOUBLE_EQ(analogGain(1000, 200), 2.5);
    EXPECT_DOUBLE_EQ(analogGain(3366, 0), 1); // a record without that kind of value

    struct Case
    {
        double bandHeight, gain, ruler;
    };
    // The second row has the same ratio of band to gain as the first, 400, and so the same ruler.
    const Case cases[] = {
        {1000, 2.5, 186.04}, // 100 x 1000 / 5.375 = 18604.65...
        {3366, 3366 / 400.0, 186.04},
        {1000, -2.5, -186.05}, // rounded towards minus infinity
        {0.01, 1, 0},          // too small a band: the ruler shrinks to nothing
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(rulerValue(c.bandHeight, c.gain), c.ruler) << c.bandHeight;
    try {
        rulerValue(1000, 0);
        FAIL() << "a gain of 0 must fail";
    } catch (const common::RuntimeException& e) {
        EXPECT_EQ(e.error().number, common::err::DivisionByZero);
    }
}

TEST(PlotGeometry, GroupedLabelsFollowPhaseRotation)
{
    struct Case
    {
        int channel;
        const char* abc;
        const char* acb;
    };
    // ACB exchanges the letters b and c, while channels 5 and 9 get an empty label in either
    // rotation.
    const Case cases[] = {{0, "Ia", "Ia"},    {1, "Ib", "Ic"}, {2, "Ic", "Ib"}, {3, "Ip", "Ip"},
                          {4, "3Io", "3Io"},  {6, "Va", "Va"}, {7, "Vb", "Vc"}, {8, "Vc", "Vb"},
                          {10, "3Vo", "3Vo"}, {5, "", ""},     {9, "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(groupedChannelLabel(c.channel, "ABC"), c.abc) << c.channel;
        EXPECT_EQ(groupedChannelLabel(c.channel, "ACB"), c.acb) << c.channel;
    }
}

TEST(PlotGeometry, CycleMarks)
{
    using K = CycleMarkKind;
    struct Case
    {
        int sample, zero, perCycle;
        CycleMark mark;
    };
    // A cycle mark carries its signed number, (-20 - 40) / 20 = -3; the other kinds carry 0. With
    // 0 samples per cycle nothing is divided.
    const Case cases[] = {
        {40, 40, 20, {K::Cycle, 0}},     {60, 40, 20, {K::Cycle, 1}},
        {20, 40, 20, {K::Cycle, -1}},    {-20, 40, 20, {K::Cycle, -3}},
        {50, 40, 20, {K::HalfCycle, 0}}, {30, 40, 20, {K::HalfCycle, 0}},
        {70, 40, 20, {K::HalfCycle, 0}}, {41, 40, 20, {K::Sample, 0}},
        {65, 40, 25, {K::Cycle, 1}},     {52, 40, 25, {K::Sample, 0}}, // odd count: no half cycles
        {53, 40, 25, {K::Sample, 0}},    {7, 0, 0, {K::Sample, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cycleMarkOf(c.sample, c.zero, c.perCycle), c.mark)
            << c.sample << " " << c.zero << " " << c.perCycle;
    EXPECT_TRUE(isMillisecondLabelSample(1));
    EXPECT_TRUE(isMillisecondLabelSample(41));
    EXPECT_FALSE(isMillisecondLabelSample(0));
    EXPECT_FALSE(isMillisecondLabelSample(20));
}

TEST(PlotGeometry, CountsOfTickedBoxesAndDisplayedBits)
{
    AnalogSetupChoices setup;
    for (const int i : {0, 6, 19, 20, 22})
        setup.AnalogCheckBox[static_cast<std::size_t>(i)] = 1;
    EXPECT_EQ(countTickedAnalogBoxes(setup), 3); // boxes 20 and above never plot

    quelvor::record::RecordState r;
    r.DigitalTraces.resize(18);
    r.DigitalTraces[0].Bits[3].Displayed = 1;
    r.DigitalTraces[0].Bits[16].Displayed = 1; // not a bit of the word
    r.DigitalTraces[2].Bits[15].Displayed = 1; // counted whatever the word's flag
    r.DigitalTraces[3].Bits[0].Displayed = 1;  // beyond DigitalWordCount
    // The count is the last word's index, so words 0 to 2 are looked at and word 3 is not.
    r.DigitalWordCount = 2;
    EXPECT_EQ(countDisplayedDigitalBits(r), 2);
}
