/*
 * Checks the conversions between time, sample number and cycles, and the life of the record table
 * around a read. A read works on a copy made by prepareSlotForRead, with the slot to be read
 * emptied, and commitRecord moves that copy into the state on show. Until then the state on show
 * must not change, as a refused read simply drops its copy. The copy leaves out the samples of the
 * other slot, so the commit has to bring them over. SamplesGeneration goes up with a commit or a
 * release and tells users of the samples that they changed.
 */
#include "quelvor/record/RecordModel.h"

#include <gtest/gtest.h>

#include <bitset>
#include <initializer_list>

using namespace quelvor::record;

namespace {
// Starts with no box ticked, unlike kDefaultTickedChannels. A box number must be below
// kAnalogChannels, as bitset::set throws beyond it.
std::bitset<kAnalogChannels> tickedBoxes(std::initializer_list<int> boxes)
{
    std::bitset<kAnalogChannels> ticked;
    for (int b : boxes)
        ticked.set(static_cast<size_t>(b));
    return ticked;
}
} // namespace

TEST(RecordModel, TimeSampleAndCycleConversions)
{
    RecordState s;
    s.OscFile[0].TimeZeroSample = 40;
    // A new state has 1200 samples per second: 12.5 ms are 15 samples, added to time zero at 40.
    EXPECT_EQ(Time_To_Sample_Index(s, 12.5f), 55);
    // Exactly half-way between two samples rounds to the even one.
    RecordState binary;
    // A period of 1/1024 s is exact in binary, so the times below fall precisely half-way. 0.5
    // samples after 40 goes to 40, and 1.5 after goes to 42, where rounding half up would give 41
    // for the first.
    binary.SamplePeriod = 1.0f / 1024.0f;
    EXPECT_EQ(Time_To_Sample_Index(binary, 0.5f * 1000.0f / 1024.0f), 40);
    EXPECT_EQ(Time_To_Sample_Index(binary, 1.5f * 1000.0f / 1024.0f), 42);
    EXPECT_EQ(Sample_Index_To_Time(s, 0, 40), 0.0f);
    s.OscFile[1].TimeZeroSample = 8;
    EXPECT_EQ(Sample_Index_To_Time(s, 1, 8), 0.0f);
    // Uses the time zero of the slot asked for: (20 - 8) / 1200 s is 10 ms in slot 1, though slot
    // 0 has its zero at 40.
    EXPECT_FLOAT_EQ(Sample_Index_To_Time(s, 1, 20), 10.0f);
    // (60 - 40) / 20 samples per cycle; with the 8 of slot 1 it would be 2.6.
    EXPECT_EQ(Sample_Index_To_Cycles(s, 60), 1.0f); // always the reference's time zero
}

TEST(RecordModel, ConversionErrorsAreRunTimeErrors)
{
    RecordState s;
    // Returns the number of the run-time error that f throws, or 0 if it returns normally, so a
    // missing error shows as a mismatch.
    auto number = [](auto f) {
        try {
            f();
        } catch (const common::RuntimeException& e) {
            return e.error().number;
        }
        return 0;
    };
    // 1e10 ms would be 1.2e10 samples, too many for a 32-bit index; the conversion has to report
    // this instead of wrapping.
    EXPECT_EQ(number([&] { Time_To_Sample_Index(s, 1e10f); }), 6);
    // Long records: indexes and times past 16 bits.
    EXPECT_EQ(Time_To_Sample_Index(s, 1e6f), 1200040);
    EXPECT_FLOAT_EQ(Sample_Index_To_Time(s, 0, 1200040), 1e6f);
    // A floating-point division by zero would quietly give infinity, so the conversion has to
    // raise the error itself.
    s.SamplesPerCycle = 0;
    EXPECT_EQ(number([&] { Sample_Index_To_Cycles(s, 1); }), 11);
}

TEST(RecordModel, PlotTimeRangeInCyclesOrMilliseconds)
{
    RecordState s;
    // Gives the time axis its size; the two entries below are written straight into it.
    Dimension_Record_Arrays(s, 0, kDefaultTickedChannels);
    s.SampleTimeAxis[1] = -33.3333f;
    s.SampleTimeAxis[300] = 216.6667f;
    const auto ms = plotTimeRangeTexts(s, 1, 300, TimeUnitOption::Milliseconds);
    ASSERT_TRUE(ms);
    // Two decimals, rounded downwards: -33.3333 becomes -33.34 and 216.6667 becomes 216.66, where
    // rounding to nearest would give -33.33 and 216.67.
    EXPECT_EQ(ms->first, "-33.34");
    EXPECT_EQ(ms->second, "216.66");
    const auto cycles = plotTimeRangeTexts(s, 1, 300, TimeUnitOption::Cycles);
    ASSERT_TRUE(cycles);
    // Cycles come from the sample numbers, not from the time axis: (1 - 40) / 20 = -1.95, while
    // -33.3333 ms on the axis would be -2 at 60 Hz. The end, (300 - 40) / 20 = 13, is written
    // without decimals.
    EXPECT_EQ(cycles->first, "-1.95");
    EXPECT_EQ(cycles->second, "13");
    EXPECT_FALSE(plotTimeRangeTexts(s, 1, 300, TimeUnitOption::None));
}

TEST(RecordModel, DimensioningKeepsTheOtherSlot)
{
    RecordState s;
    Dimension_Record_Arrays(s, 0, kDefaultTickedChannels);
    s.OscFile[0].AnalogSamples.at(0, 5) = 1.5f;
    s.DigitalTraces[3].GroupName = "Inputs";
    s.SampleTimeAxis[5] = 2.0f;
    // Only slot 1 gets new arrays, but the digital traces and the time axis are shared by both
    // slots and are cleared, so a caller has to fill them again.
    Dimension_Record_Arrays(s, 1, kDefaultTickedChannels);
    EXPECT_EQ(s.OscFile[0].AnalogSamples.at(0, 5), 1.5f);
    EXPECT_EQ(s.DigitalTraces[3].GroupName, "");
    EXPECT_EQ(s.SampleTimeAxis[5], 0.0f);
    EXPECT_EQ(s.OscFile[1].AnalogSamples.rows(), 21);
    EXPECT_EQ(s.OscFile[1].AnalogSamples.columns(), 342);
    // Rows run from 0 to 20; at() checks its indexes and throws rather than reading outside the
    // array.
    EXPECT_THROW(s.OscFile[1].AnalogSamples.at(21, 0), common::RuntimeException);
}

TEST(RecordModel, PlotListFollowsTickedBoxesAndShrinksAfterComtrade)
{
    RecordState s;
    s.AnalogPlotList.resize(30); // as a COMTRADE record with 30 channels left it
    Dimension_Record_Arrays(s, 0, tickedBoxes({0, 1, 2, 4, 6, 7, 8, 10}));
    ASSERT_EQ(s.AnalogPlotList.size(), 21u);
    // The ticked channels come first in rising order, here eight of them. Entries from 8 on hold
    // their own index, so 8 and 10 occur twice; the list has 21 entries however many boxes are
    // ticked.
    const std::vector<int16_t> expected = {0,  1,  2,  4,  6,  7,  8,  10, 8,  9, 10,
                                           11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    EXPECT_EQ(s.AnalogPlotList, expected);
}

// The table a read starts from: a copy of the one on show with the slot
// being read emptied and named after its file; the one on show stays as it was.
TEST(RecordModel, PreparedSlotKeepsTheOtherSlotAndLeavesTheTableOnShow)
{
    // Values that differ from the defaults are put into both slots and the shared tables, so that
    // what is cleared, kept or wrongly shared can be told apart below.
    RecordState onShow;
    Dimension_Record_Arrays(onShow, 0, kDefaultTickedChannels);
    Dimension_Record_Arrays(onShow, 1, kDefaultTickedChannels);
    onShow.OscFile[0].AnalogSamples.at(0, 5) = 1.5f;
    onShow.OscFile[0].DigitalWords.at(2, 5) = 7;
    onShow.OscFile[0].FileType = "OSM";
    onShow.OscFile[1].AnalogSamples.at(0, 5) = 2.5f;
    onShow.OscFile[1].FileName = "old.OSM";
    onShow.OscFile[1].TimeZeroSample = 12;
    onShow.OscFile[1].CurrentsInKilo = -1;
    onShow.SampleTimeAxis[5] = 3.0f;
    onShow.SavedSecondaryAnalog.at(0, 5) = 4.0f;
    onShow.DigitalTraces[3].GroupName = "Inputs";
    onShow.OpenAborted = -1;
    onShow.FileTypeCode = filetype::Krv560;
    onShow.SelectedFilePath = "old.osm";
    // A full copy for comparing, as the call must leave its argument unchanged.
    const RecordState before = onShow;

    const RecordState table = prepareSlotForRead(onShow, 1, "/data/Rec.oph");
    // The reference's samples are not copied: they stay on show until the
    // commit (CommitTakesOverTheSamplesOfTheSlotsNotRead).
    EXPECT_EQ(table.OscFile[0].AnalogSamples.rows(), 0);
    EXPECT_EQ(table.OscFile[0].DigitalWords.rows(), 0);
    // The descriptive fields of the other slot are copied, only its sample arrays are not.
    EXPECT_EQ(table.OscFile[0].FileType, "OSM");
    const OscFileRecord& r = table.OscFile[1];
    EXPECT_EQ(r.AnalogSamples.at(0, 5), 0.0f);
    EXPECT_EQ(r.AnalogSamples.columns(), 342);
    // Back to the default of 40, not the 12 of the record that was in the slot.
    EXPECT_EQ(r.TimeZeroSample, 40);
    EXPECT_EQ(r.CurrentsInKilo, 0);
    EXPECT_EQ(r.FilePath, "/data/Rec.oph");
    // The extension is put in capitals in FileName, while FilePath keeps the spelling given. The
    // extension also decides FileTypeCode, and for a COMTRADE configuration file sets
    // IsComtradeRecord to -1.
    EXPECT_EQ(r.FileName, "Rec.OPH");
    EXPECT_EQ(r.FileType, "OPH");
    EXPECT_EQ(table.SelectedFilePath, "/data/Rec.oph");
    EXPECT_EQ(table.DataFileBaseName, "Rec");
    EXPECT_EQ(table.FileTypeCode, filetype::Krv562);
    EXPECT_EQ(table.IsComtradeRecord, 0);
    // An abort left over from an earlier open must not mark the new read.
    EXPECT_EQ(table.OpenAborted, 0);
    EXPECT_EQ(table.SampleTimeAxis[5], 0.0f);
    EXPECT_EQ(table.SavedSecondaryAnalog.at(0, 5), 0.0f);
    EXPECT_EQ(table.DigitalTraces[3].GroupName, "");

    EXPECT_EQ(onShow.OscFile[0].AnalogSamples, before.OscFile[0].AnalogSamples);
    EXPECT_EQ(onShow.OscFile[1].AnalogSamples, before.OscFile[1].AnalogSamples);
    EXPECT_EQ(onShow.OscFile[1].DigitalWords, before.OscFile[1].DigitalWords);
    EXPECT_EQ(onShow.OscFile[1].FileName, "old.OSM");
    EXPECT_EQ(onShow.OscFile[1].TimeZeroSample, 12);
    EXPECT_EQ(onShow.OscFile[1].CurrentsInKilo, -1);
    EXPECT_EQ(onShow.SampleTimeAxis, before.SampleTimeAxis);
    EXPECT_EQ(onShow.SavedSecondaryAnalog, before.SavedSecondaryAnalog);
    EXPECT_EQ(onShow.DigitalTraces[3].GroupName, "Inputs");
    EXPECT_EQ(onShow.OpenAborted, -1);
    EXPECT_EQ(onShow.FileTypeCode, filetype::Krv560);
    EXPECT_EQ(onShow.SelectedFilePath, "old.osm");

    const RecordState comtrade = prepareSlotForRead(onShow, 0, "rec.cfg");
    EXPECT_EQ(comtrade.OscFile[0].FileName, "rec.CFG");
    EXPECT_EQ(comtrade.FileTypeCode, filetype::Comtrade);
    EXPECT_EQ(comtrade.IsComtradeRecord, -1);
    EXPECT_EQ(comtrade.OscFile[1].AnalogSamples.rows(), 0);
}

// A read of one slot leaves the other's samples where they are, and the
// commit takes them over whichever slot was read; a slot the read closed
// stays closed.
TEST(RecordModel, CommitTakesOverTheSamplesOfTheSlotsNotRead)
{
    RecordState state;
    for (int slot : {0, 1}) {
        state.OscFile[static_cast<size_t>(slot)].FileType = "KRV";
        Dimension_Record_Arrays(state, slot, kDefaultTickedChannels);
        // Different values in each slot, 1.5 and 2.5, would reveal samples taken over from the
        // wrong one.
        state.OscFile[static_cast<size_t>(slot)].AnalogSamples.at(0, 5) = 1.5f + slot;
        state.OscFile[static_cast<size_t>(slot)].DigitalWords.at(2, 7) =
            static_cast<int16_t>(9 + slot);
    }
    // Copies made before the commit, since the arrays themselves are handed over and the state is
    // replaced.
    const Matrix<float> reference = state.OscFile[0].AnalogSamples;
    const Matrix<int16_t> referenceWords = state.OscFile[0].DigitalWords;

    RecordState secondary = prepareSlotForRead(state, 1, "b.krv");
    secondary.OscFile[1].AnalogSamples.at(0, 5) = 7.0f;
    commitRecord(state, std::move(secondary));
    EXPECT_EQ(state.OscFile[0].AnalogSamples, reference);
    EXPECT_EQ(state.OscFile[0].DigitalWords, referenceWords);
    EXPECT_EQ(state.OscFile[1].AnalogSamples.at(0, 5), 7.0f);
    // No slot is being read once the commit is done.
    EXPECT_EQ(state.SlotBeingRead, -1);

    const Matrix<float> shownSecondary = state.OscFile[1].AnalogSamples;
    // The other way round: now the reference is read and the secondary has to survive. No reader
    // filled the prepared table, so slot 0 ends up with zeros.
    commitRecord(state, prepareSlotForRead(state, 0, "c.krv"));
    EXPECT_EQ(state.OscFile[1].AnalogSamples, shownSecondary);
    EXPECT_EQ(state.OscFile[0].AnalogSamples.at(0, 5), 0.0f);

    RecordState closing = prepareSlotForRead(state, 0, "d.krv");
    // The read itself closes the other slot. The commit must respect this and not bring back the
    // samples still on show.
    closing.OscFile[1] = OscFileRecord{};
    commitRecord(state, std::move(closing));
    EXPECT_TRUE(state.OscFile[1].isEmpty());
    EXPECT_EQ(state.OscFile[1].AnalogSamples.rows(), 0);
}

TEST(RecordModel, CommitRaisesTheSamplesGeneration)
{
    RecordState state;
    state.SamplesGeneration = 4;
    RecordState read = prepareSlotForRead(state, 0, "a.krv");
    read.SampleCount = 7;
    // The count in the state on show is raised, 4 to 5, and the record just read gets the new
    // value as its OpenGeneration.
    commitRecord(state, std::move(read));
    EXPECT_EQ(state.SampleCount, 7);
    EXPECT_EQ(state.OscFile[0].FileName, "a.KRV");
    EXPECT_EQ(state.SamplesGeneration, 5u);
    commitRecord(state, prepareSlotForRead(state, 1, "b.krv"));
    EXPECT_EQ(state.SamplesGeneration, 6u);
    // Each open marks the record it read, the same file again too; the
    // other slot's record stays the one it was.
    EXPECT_EQ(state.OscFile[0].OpenGeneration, 5u);
    EXPECT_EQ(state.OscFile[1].OpenGeneration, 6u);
    // The same path as the first open, yet the mark moves from 5 to 7, so the mark and not the
    // file name tells a reopened record.
    commitRecord(state, prepareSlotForRead(state, 0, "a.krv"));
    EXPECT_EQ(state.OscFile[0].OpenGeneration, 7u);
    EXPECT_EQ(state.OscFile[1].OpenGeneration, 6u);
    // A read refused is never committed: the record on show keeps its mark.
    RecordState refused = prepareSlotForRead(state, 1, "c.krv");
    // Preparing empties the slot in the copy, mark included; a real mark is given only by the
    // commit.
    EXPECT_EQ(refused.OscFile[1].OpenGeneration, 0u);
    EXPECT_EQ(state.OscFile[1].OpenGeneration, 6u);
}

// A closed secondary record gives its arrays back and leaves the reference
// as it was; the summaries drawn from it are told by the generation.
TEST(RecordModel, ClosedSecondaryGivesItsMemoryBack)
{
    RecordState state;
    state.OscFile[0].AnalogSamples.resize(21, 1000);
    state.OscFile[0].AnalogSamples.at(3, 500) = 7.5f;
    // A long record, so that arrays kept by mistake would cost real memory.
    state.OscFile[1].AnalogSamples.resize(21, 200000);
    state.OscFile[1].RelayPhasorSamples.resize(14, 342);
    state.OscFile[1].DigitalWords.resize(18, 200000);
    state.OscFile[1].ComtradeChannels.resize(22);
    const unsigned generation = state.SamplesGeneration;
    releaseSecondarySamples(state);
    EXPECT_EQ(state.OscFile[1].AnalogSamples.rows(), 0);
    EXPECT_EQ(state.OscFile[1].AnalogSamples.columns(), 0);
    EXPECT_EQ(state.OscFile[1].DigitalWords.rows(), 0);
    EXPECT_EQ(state.OscFile[1].RelayPhasorSamples.rows(), 0);
    EXPECT_TRUE(state.OscFile[1].ComtradeChannels.empty());
    // Clearing a vector leaves its capacity allocated; zero capacity shows that the memory was
    // given back.
    EXPECT_EQ(state.OscFile[1].ComtradeChannels.capacity(), 0u);
    EXPECT_EQ(state.SamplesGeneration, generation + 1);
    EXPECT_FLOAT_EQ(state.OscFile[0].AnalogSamples.at(3, 500), 7.5f);
}
