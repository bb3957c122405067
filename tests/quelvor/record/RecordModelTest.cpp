#include "quelvor/record/RecordModel.h"

#include "support/FakeRecordHost.h"

#include <gtest/gtest.h>

using namespace quelvor::record;
using testsupport::FakeRecordHost;

TEST(RecordModel, TimeSampleAndCycleConversions)
{
    RecordState s;
    s.OscFile[0].TimeZeroSample = 40;
    EXPECT_EQ(Time_To_Sample_Index(s, 12.5f), 55);
    // Exactly half-way between two samples rounds to the even one.
    RecordState binary;
    binary.SamplePeriod = 1.0f / 1024.0f;
    EXPECT_EQ(Time_To_Sample_Index(binary, 0.5f * 1000.0f / 1024.0f), 40);
    EXPECT_EQ(Time_To_Sample_Index(binary, 1.5f * 1000.0f / 1024.0f), 42);
    EXPECT_EQ(Sample_Index_To_Time(s, 40), 0.0f);
    s.ActiveFileIndex = 1;
    s.OscFile[1].TimeZeroSample = 8;
    EXPECT_EQ(Sample_Index_To_Time(s, 8), 0.0f);
    EXPECT_FLOAT_EQ(Sample_Index_To_Time(s, 20), 10.0f);
    EXPECT_EQ(Sample_Index_To_Cycles(s, 60), 1.0f); // always the reference's time zero
}

TEST(RecordModel, ConversionErrorsAreRunTimeErrors)
{
    RecordState s;
    auto number = [](auto f) {
        try {
            f();
        } catch (const common::RuntimeException& e) {
            return e.error().number;
        }
        return 0;
    };
    EXPECT_EQ(number([&] { Time_To_Sample_Index(s, 1e9f); }), 6);
    EXPECT_EQ(number([&] { Sample_Index_To_Time(s, 40000); }), 6);
    s.SamplesPerCycle = 0;
    EXPECT_EQ(number([&] { Sample_Index_To_Cycles(s, 1); }), 11);
}

TEST(RecordModel, PlotTimeRangeInCyclesOrMilliseconds)
{
    RecordState s;
    FakeRecordHost host;
    Dimension_Record_Arrays(s, 0, host);
    s.SampleTimeAxis[1] = -33.3333f;
    s.SampleTimeAxis[300] = 216.6667f;
    host.start = 1;
    host.end = 300;
    host.unit = TimeUnitOption::Milliseconds;
    Show_Plot_Time_Range(s, host);
    EXPECT_EQ(host.texts.first, "-33.34");
    EXPECT_EQ(host.texts.second, "216.66");
    host.unit = TimeUnitOption::Cycles;
    Show_Plot_Time_Range(s, host);
    EXPECT_EQ(host.texts.first, "-1.95");
    EXPECT_EQ(host.texts.second, "13");
    host.unit = TimeUnitOption::None;
    host.texts = {"x", "y"};
    Show_Plot_Time_Range(s, host);
    EXPECT_EQ(host.texts.first, "x");
}

TEST(RecordModel, DimensioningKeepsTheOtherSlot)
{
    RecordState s;
    FakeRecordHost host;
    Dimension_Record_Arrays(s, 0, host);
    s.OscFile[0].AnalogSamples.at(0, 5) = 1.5f;
    s.DigitalTraces[3].GroupName = "Inputs";
    s.SampleTimeAxis[5] = 2.0f;
    Dimension_Record_Arrays(s, 1, host);
    EXPECT_EQ(s.OscFile[0].AnalogSamples.at(0, 5), 1.5f);
    EXPECT_EQ(s.DigitalTraces[3].GroupName, "");
    EXPECT_EQ(s.SampleTimeAxis[5], 0.0f);
    EXPECT_EQ(s.OscFile[1].AnalogSamples.rows(), 21);
    EXPECT_EQ(s.OscFile[1].AnalogSamples.columns(), 342);
    EXPECT_THROW(s.OscFile[1].AnalogSamples.at(21, 0), common::RuntimeException);
}

TEST(RecordModel, PlotListFollowsTickedBoxesAndShrinksAfterComtrade)
{
    RecordState s;
    FakeRecordHost host;
    host.ticked = {0, 1, 2, 4, 6, 7, 8, 10};
    s.AnalogPlotList.resize(30); // as a COMTRADE record with 30 channels left it
    Dimension_Record_Arrays(s, 0, host);
    ASSERT_EQ(s.AnalogPlotList.size(), 21u);
    const std::vector<int16_t> expected = {0,  1,  2,  4,  6,  7,  8,  10, 8,  9, 10,
                                           11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    EXPECT_EQ(s.AnalogPlotList, expected);
}
