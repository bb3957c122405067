#include "quelvor/record/SecondaryShift.h"

#include "quelvor/record/RecordModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace quelvor::record;

namespace {

constexpr int kBitRows = kDigitalWords * 17;

// Both slots open as relay records; every element of the secondary's arrays
// tells its own place, so a sample that lands in the wrong place shows.
struct TwoRecords
{
    RecordState s;

    explicit TwoRecords(int samples = 340, int16_t referenceZero = 40)
    {
        Dimension_Record_Arrays(s, 0, kDefaultTickedChannels);
        Dimension_Record_Arrays(s, 1, kDefaultTickedChannels);
        s.OscFile[0].FileType = "KRV";
        s.OscFile[1].FileType = "KRV";
        s.OscFile[0].TimeZeroSample = referenceZero;
        s.SampleCount = samples;
        OscFileRecord& r = s.OscFile[1];
        for (int n = 0; n < kRelaySamples; ++n) {
            for (int c = 0; c < kAnalogChannels; ++c)
                r.AnalogSamples.at(c, n) = static_cast<float>(analog(c, n));
            for (int w = 0; w < kDigitalWords; ++w)
                r.DigitalWords.at(w, n) = word(w, n);
            for (int p = 0; p < kRelayPhasorValues; ++p)
                r.RelayPhasorSamples.at(p, n) = static_cast<float>(p * 1000 + n);
            for (int row = 0; row < kBitRows; ++row)
                s.digitalBitSample(1, row / 17, row % 17, n) = bit(row, n);
        }
    }
    static int analog(int c, int n) { return (c + 1) * 1000 + n; }
    static int16_t word(int w, int n) { return static_cast<int16_t>((w + 1) * 1000 + n); }
    static int16_t bit(int row, int n) { return static_cast<int16_t>(row * 100 + n); }

    // Every element of the secondary as a shift by d must leave it: samples
    // 1..SampleCount from s + d or 0, sample 0 and those past the count kept.
    void expectShiftedBy(int d, const std::string& what)
    {
        const int n = s.SampleCount;
        auto from = [&](int sample) {
            if (sample < 1 || sample > n)
                return sample; // not written
            const int src = sample + d;
            return src >= 1 && src <= n ? src : -1;
        };
        OscFileRecord& r = s.OscFile[1];
        int wrong = 0;
        for (int sample = 0; sample < kRelaySamples; ++sample) {
            const int src = from(sample);
            for (int c = 0; c < kAnalogChannels; ++c)
                wrong += r.AnalogSamples.at(c, sample) !=
                         (src < 0 ? 0.0f : static_cast<float>(analog(c, src)));
            for (int w = 0; w < kDigitalWords; ++w)
                wrong += r.DigitalWords.at(w, sample) != (src < 0 ? 0 : word(w, src));
            for (int row = 0; row < kBitRows; ++row)
                wrong += s.digitalBitSample(1, row / 17, row % 17, sample) !=
                         (src < 0 ? 0 : bit(row, src));
            for (int p = 0; p < kRelayPhasorValues; ++p)
                wrong +=
                    r.RelayPhasorSamples.at(p, sample) != static_cast<float>(p * 1000 + sample);
        }
        EXPECT_EQ(wrong, 0) << what << " (d = " << d << ")";
    }
};

} // namespace

// Sample s of the secondary takes the unshifted sample s + d, d being the
// picked sample less the reference's time zero, in every channel, word and
// bit row; the relay phasors stay.
TEST(SecondaryShift, ShiftTakesEachSampleFromItsSource)
{
    struct Case
    {
        const char* what;
        int samples;
        int16_t referenceZero;
        int picked;
        int d;
    };
    const Case cases[] = {
        {"time zero 40, picked 50: old 50 at 40", 340, 40, 50, 10},
        {"picked before time zero: samples move right", 340, 40, 25, -15},
        {"picked at time zero: unshifted", 340, 40, 40, 0},
        {"the last sample picked", 340, 40, 340, 300},
        {"|d| = SampleCount: all zero", 300, 40, 340, 300},
        {"d beyond a short record: all zero", 30, 40, 1, -39},
        {"full arrays: sample 341 is shifted too", 341, 40, 45, 5},
    };
    for (const Case& c : cases) {
        TwoRecords t(c.samples, c.referenceZero);
        shiftSecondaryToSample(t.s, c.picked);
        EXPECT_EQ(t.s.OscFile[1].TimeZeroSample, c.picked) << c.what;
        EXPECT_NE(t.s.UnshiftedSecondarySaved, 0) << c.what;
        t.expectShiftedBy(c.d, c.what);
    }
    TwoRecords worked;
    shiftSecondaryToSample(worked.s, 50);
    EXPECT_EQ(worked.s.OscFile[1].AnalogSamples.at(0, 40), TwoRecords::analog(0, 50));
    EXPECT_EQ(worked.s.OscFile[1].AnalogSamples.at(0, 331), 0.0f);
}

// Shifts do not add up: each starts from the copy of the first.
TEST(SecondaryShift, ShiftsStartFromTheUnshiftedCopy)
{
    TwoRecords t;
    shiftSecondaryToSample(t.s, 50);
    shiftSecondaryToSample(t.s, 30);
    t.expectShiftedBy(-10, "two shifts equal the second");
    shiftSecondaryToSample(t.s, 40);
    t.expectShiftedBy(0, "d 0 gives back the unshifted samples");

    shiftSecondaryToSample(t.s, 70);
    ASSERT_TRUE(restoreUnshiftedSecondary(t.s));
    t.expectShiftedBy(0, "Default");
    EXPECT_EQ(t.s.OscFile[1].TimeZeroSample, 40);
    EXPECT_NE(t.s.UnshiftedSecondarySaved, 0) << "the copy stays for further shifts";
    shiftSecondaryToSample(t.s, 45);
    t.expectShiftedBy(5, "a shift after Default");
}

// Default without a copy changes nothing; the copy goes with the secondary
// record it was taken of: at its close, and at every open, whose array
// dimensioning empties it.
TEST(SecondaryShift, CopyLivesAsLongAsItsSecondaryRecord)
{
    TwoRecords t;
    t.s.OscFile[1].TimeZeroSample = 33;
    EXPECT_FALSE(restoreUnshiftedSecondary(t.s));
    t.expectShiftedBy(0, "Default right after the open");
    EXPECT_EQ(t.s.OscFile[1].TimeZeroSample, 33);

    shiftSecondaryToSample(t.s, 50);
    discardUnshiftedSecondary(t.s);
    EXPECT_FALSE(restoreUnshiftedSecondary(t.s)) << "closed";

    for (int slot : {0, 1}) {
        TwoRecords opened;
        shiftSecondaryToSample(opened.s, 50);
        RecordState read = prepareSlotForRead(opened.s, slot, "/data/Next.krv");
        read.OscFile[1].FileType = "KRV";
        EXPECT_NE(opened.s.UnshiftedSecondarySaved, 0) << "the table on show keeps it until commit";
        commitRecord(opened.s, std::move(read));
        EXPECT_EQ(opened.s.UnshiftedSecondarySaved, 0) << "slot " << slot;
        EXPECT_FALSE(restoreUnshiftedSecondary(opened.s)) << "slot " << slot;
    }
}

// Without a secondary record nothing is copied or written.
TEST(SecondaryShift, NoSecondaryRecordNoShift)
{
    TwoRecords t;
    t.s.OscFile[1].FileType.clear();
    EXPECT_FALSE(Save_Unshifted_Secondary(t.s));
    shiftSecondaryToSample(t.s, 50);
    EXPECT_EQ(t.s.UnshiftedSecondarySaved, 0);
    EXPECT_EQ(t.s.OscFile[1].TimeZeroSample, 40);
    t.expectShiftedBy(0, "no secondary");
}

// A recorder's record: arrays as long as the record, samples and a picked
// point past 16 bits; a short DigitalBitSamples table is left alone.
TEST(SecondaryShift, LongRecordShiftsWhole)
{
    constexpr int kSamples = 70000;
    RecordState s;
    s.OscFile[0].FileType = "CFG";
    s.OscFile[1].FileType = "CFG";
    s.OscFile[0].TimeZeroSample = 45;
    s.SampleCount = kSamples;
    s.DigitalBitSamples.clear();
    OscFileRecord& r = s.OscFile[1];
    r.AnalogSamples.resize(3, kSamples + 1);
    r.DigitalWords.resize(1, kSamples + 1);
    for (int n = 1; n <= kSamples; ++n) {
        for (int c = 0; c < 3; ++c)
            r.AnalogSamples.at(c, n) = static_cast<float>(c * 100000 + n);
        r.DigitalWords.at(0, n) = static_cast<int16_t>(n & 0x7FFF);
    }

    shiftSecondaryToSample(s, 40045); // d = 40000
    EXPECT_EQ(r.TimeZeroSample, 32767);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(r.AnalogSamples.at(c, 1), static_cast<float>(c * 100000 + 40001));
        EXPECT_EQ(r.AnalogSamples.at(c, 30000), static_cast<float>(c * 100000 + kSamples));
        EXPECT_EQ(r.AnalogSamples.at(c, 30001), 0.0f);
    }
    EXPECT_EQ(r.DigitalWords.at(0, 1), 40001 & 0x7FFF);
    EXPECT_EQ(r.DigitalWords.at(0, 30001), 0);
    ASSERT_TRUE(restoreUnshiftedSecondary(s));
    EXPECT_EQ(r.AnalogSamples.at(2, kSamples), static_cast<float>(200000 + kSamples));
    EXPECT_EQ(r.AnalogSamples.at(1, 1), 100001.0f);
}
