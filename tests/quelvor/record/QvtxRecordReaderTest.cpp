/*
 * Builds QVTX text records from fixture lines, reads them into slot 0 of a RecordState and checks
 * samples, digital words, times, counts and peaks. The fixture's read() wraps the text as bytes,
 * fills a ReadContext and hands readQvtxRecord to readRecordInto as a callback that turns an
 * emptied table into a filled one. The state lives through a whole test, so a second read()
 * replaces the record of the first. Several tests rely on that, to show that old samples vanish or
 * that a refused file leaves the earlier record in place.
 */
#include "quelvor/record/QvtxRecordReader.h"

#include "quelvor/record/DigitalTraces.h"
#include "quelvor/record/RecordModel.h"
#include "tools/fixtures/quelvor/AsciiRecordFixture.h"

#include "support/RecordReads.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

using namespace quelvor::record;
using fixtures::asciiFirstLine;
using fixtures::asciiRecord;
using fixtures::qvtxDataLine;

namespace {
// The line carries month and day but no year; the year in the expected texts comes from
// ReadContext.
const std::string kFirstLine = asciiFirstLine("03/15", "12:34:56.78");

// n data lines; line i (from 1) carries Ia = i.
std::vector<std::string> rampLines(int n)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) {
        const std::string ia = std::to_string(i);
        // The other six columns stay zero, so a sample of channel 0 tells by its value which data
        // line it came from: sample 64 must read 64.
        lines.push_back(qvtxDataLine({ia, "0", "0", "0", "0", "0", "0"}));
    }
    return lines;
}

struct QvtxRead : ::testing::Test
{
    // Kept between read() calls of one test, while gtest builds a new fixture, and so a new state,
    // for the next test.
    RecordState state;
    std::bitset<kAnalogChannels> ticked = kDefaultTickedChannels;

    // Read into the reference slot as the open command reads it.
    void read(const std::string& text, bool interpolate = false, int year = 2024)
    {
        ReadContext ctx;
        ctx.interpolate = interpolate;
        // The same boxes go to the reader and to the read helper, so a test that changes ticked
        // before calling read() changes both.
        ctx.ticked = ticked;
        ctx.year = year;
        // The span points into text without copying it, so the string has to outlive the read; a
        // temporary passed by a test lives until the whole call ends.
        const std::span<const uint8_t> bytes{reinterpret_cast<const uint8_t*>(text.data()),
                                             text.size()};
        testsupport::readRecordInto(
            state, 0, "rec.osc",
            [&](RecordRead table) { return readQvtxRecord(bytes, std::move(table), ctx); },
            {.ticked = ticked});
    }
    const OscFileRecord& record() const { return state.OscFile[0]; }
    // Channels count from 0 but sample numbers from 1: the first data line is at n = 1.
    float sample(int channel, int n) const { return record().AnalogSamples.at(channel, n); }
    int16_t word(int w, int n) const { return record().DigitalWords.at(w, n); }
};
} // namespace

TEST_F(QvtxRead, RecordAt8SamplesPerCycle)
{
    // The closing empty line must not become a sample, hence 64 samples below and not 65.
    std::vector<std::string> tail{""};
    read(asciiRecord(kFirstLine, rampLines(64), tail));
    EXPECT_EQ(state.RecordDateText, "03/15");
    EXPECT_EQ(state.RecordTimeText, "12:34:56.78");
    // The name fields keep a fixed width of 16 characters: this text ends in a blank that belongs
    // to it, and the bay and line names are 16 blanks, not empty strings.
    EXPECT_EQ(record().StationName, "QVTX - KRV401/2 ");
    EXPECT_EQ(record().BayName, std::string(16, ' '));
    EXPECT_EQ(record().LineName, std::string(16, ' '));
    // The hundredths of the first line are padded to five decimals, and the year is the default
    // argument of read().
    EXPECT_EQ(record().TriggerTimeText, "03/15/2024 12:34:56.78000");
    EXPECT_EQ(record().FirstSampleTimeText, "03/15/2024 12:34:56.76542"); // 7/480 s before
    EXPECT_EQ(state.SampleCount, 64);
    EXPECT_EQ(state.SamplesPerCycle, 8);
    // 60 Hz times 8 samples per cycle gives 480 samples per second.
    EXPECT_EQ(state.SampleRate, 480.0f);
    EXPECT_EQ(state.SystemFrequency, 60.0f);
    EXPECT_EQ(record().TimeZeroSample, 8);
    EXPECT_EQ(record().Interpolated, 0);
    EXPECT_EQ(state.RatedCurrent, 5);
    EXPECT_EQ(state.CurrentScaleFactor, 1.0);
    EXPECT_EQ(state.VoltageScaleFactor, 1.0);
    // Milliseconds from time zero: (1 - 8) * 1000 / 480 = -14.583.
    EXPECT_NEAR(state.SampleTimeAxis[1], -14.583, 0.001);
    EXPECT_EQ(state.SampleTimeAxis[8], 0.0f);
    EXPECT_EQ(sample(0, 64), 64.0f);
    // One past the last data line still lies inside the array and reads 0.
    EXPECT_EQ(sample(0, 65), 0.0f);
    EXPECT_EQ(sample(5, 1), 0.0f);         // no negative sequence without resampling
    EXPECT_EQ(state.DigitalWordCount, 16); // the table was built by the first mark
}

TEST_F(QvtxRead, RecordResampledTo20SamplesPerCycle)
{
    // Ia = i, Va = -2i and column 54 set on odd lines (word 0 = 128, word 11 = 1).
    std::vector<std::string> lines;
    for (int i = 1; i <= 64; ++i)
        lines.push_back(
            qvtxDataLine({std::to_string(i), "0", "0", "0", std::to_string(-2 * i), "0", "0"},
                         i % 2 ? "X" : ""));
    read(asciiRecord(kFirstLine, lines, {""}), true);
    EXPECT_EQ(record().TriggerTimeText, "03/15/2024 12:34:56.78000");
    // Sample 1 lies 39 periods of 1/1200 s before time zero at sample 40: 56.78 - 0.0325 =
    // 56.7475, the same -32.5 ms as on the time axis below.
    EXPECT_EQ(record().FirstSampleTimeText, "03/15/2024 12:34:56.74750");
    EXPECT_EQ(state.SampleCount, 320);
    EXPECT_EQ(state.SamplesPerCycle, 20);
    EXPECT_EQ(state.SampleRate, 1200.0f);
    EXPECT_EQ(record().TimeZeroSample, 40);
    // Flags in the record are -1 for true and 0 for false, so comparing with 1 would fail.
    EXPECT_EQ(record().Interpolated, -1);
    EXPECT_FLOAT_EQ(state.SampleTimeAxis[1], -32.5f);
    EXPECT_EQ(state.SampleTimeAxis[40], 0.0f);
    EXPECT_NEAR(sample(0, 40), 9.0f, 1e-4); // time zero is stored sample 9
    // From the second cycle on, position p shows stored sample 9 + (p - 40) / 2.5, as 20 positions
    // replace 8 samples. Position 175 gives 9 + 54 = 63. Position 178 would need stored sample
    // 64.2, past the last one, and reads 0.
    EXPECT_NEAR(sample(0, 175), 63.0f, 1e-4);
    EXPECT_NE(sample(5, 100), 0.0f);
    EXPECT_EQ(sample(0, 178), 0.0f);
    // The first cycle repeats stored samples 1 to 8 in front of the record.
    for (const auto& [position, stored] : {std::pair{5, 3}, {10, 5}, {15, 7}})
        EXPECT_NEAR(sample(0, position), static_cast<float>(stored), 1e-4) << position;
    // 3V2 filters the voltages: with Vb = Vc = 0 it is the mean of two Va samples.
    EXPECT_NEAR(sample(11, 100), (sample(6, 100) + sample(6, 99)) / 2, 1e-3);
    EXPECT_EQ(sample(11, 178), 0.0f);
    // Five positions per two stored samples; the first cycle repeats the second.
    const std::vector<int16_t> stretched{128, 128, 0, 0, 128, 128, 128, 0, 0, 128};
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(word(0, 21 + k), stretched[static_cast<size_t>(k)]) << 21 + k;
        EXPECT_EQ(word(0, 1 + k), stretched[static_cast<size_t>(k)]) << 1 + k;
        // Column 54 sets 128 in word 0 and 1 in word 11, so dividing by 128 gives the pattern
        // expected in word 11.
        EXPECT_EQ(word(11, 21 + k), stretched[static_cast<size_t>(k)] / 128) << 21 + k;
    }
    EXPECT_EQ(word(0, 181), 0); // nothing after stored sample 64
}

TEST_F(QvtxRead, ColumnsResidualSumsAndPeaks)
{
    // Seven columns fill channels 0 to 3 and 6 to 8. The last line holds numbers that are damaged
    // or written unusually: reading stops at the first character that does not fit, so "abc" gives
    // 0 and "12x" gives 12, while a blank inside a number is skipped and "1 5" gives 15.
    const std::vector<std::string> lines{
        qvtxDataLine({"1.5", "-2.0", "0.5", "3.0", "1.5", "-2.0", "0.5"}),
        qvtxDataLine({"0", "0", "0", "0", "0", "0", "0"}),
        "   3  1.25", // short line: the rest reads 0
        qvtxDataLine({"abc", "1E2", "-.5", "0", "12x", "", "1 5"})};
    read(asciiRecord(kFirstLine, lines));
    EXPECT_EQ(sample(0, 1), 1.5f);
    EXPECT_EQ(sample(1, 1), -2.0f);
    EXPECT_EQ(sample(2, 1), 0.5f);
    EXPECT_EQ(sample(3, 1), 3.0f);
    // Channel 4 is the sum of the three phase currents, 1.5 - 2.0 + 0.5 = 0; the 3.0 of channel 3
    // is not part of it. Channel 10 does the same for the voltages.
    EXPECT_EQ(sample(4, 1), 0.0f);
    EXPECT_EQ(sample(6, 1), 1.5f);
    EXPECT_EQ(sample(7, 1), -2.0f);
    EXPECT_EQ(sample(8, 1), 0.5f);
    EXPECT_EQ(sample(10, 1), 0.0f);
    EXPECT_EQ(sample(0, 3), 1.25f);
    EXPECT_EQ(sample(1, 3), 0.0f);
    EXPECT_EQ(sample(0, 4), 0.0f);
    EXPECT_EQ(sample(1, 4), 100.0f);
    EXPECT_EQ(sample(2, 4), -0.5f);
    EXPECT_EQ(sample(6, 4), 12.0f);
    EXPECT_EQ(sample(8, 4), 15.0f);
    EXPECT_EQ(sample(10, 4), 27.0f);
    EXPECT_EQ(record().PeakCurrent, 100.0f);
    // The peak comes from the summed channel, 12 + 0 + 15 = 27, which is higher than any single
    // phase.
    EXPECT_EQ(record().PeakVoltage, 27.0f);

    // Channel 3 counts only while its check box is ticked.
    const std::vector<std::string> first{lines[0], lines[1]};
    read(asciiRecord(kFirstLine, first));
    // Peaks use magnitudes, so -2.0 counts as 2.0. They start afresh with the new record: the 100
    // of the previous read is gone.
    EXPECT_EQ(record().PeakCurrent, 2.0f);
    EXPECT_EQ(record().PeakVoltage, 2.0f);
    ticked.set(3);
    read(asciiRecord(kFirstLine, first));
    EXPECT_EQ(record().PeakCurrent, 3.0f);
}

TEST_F(QvtxRead, SampleCountCountsDataLinesUpTo340)
{
    struct Case
    {
        int lines;
        // Lines put after the data lines, to show that empty ones at the end add no samples.
        std::vector<std::string> tail;
        int sampleCount;
    };
    // Without a closing empty line the last data line is kept all the same.
    const Case cases[] = {
        {64, {""}, 64}, {64, {}, 64},   {64, {"", "", ""}, 64},
        {1, {}, 1},     {340, {}, 340}, {400, {}, 340},
    };
    for (const auto& c : cases) {
        // The cases share one state. Reading 1 line after 64 also shows that samples of the longer
        // record do not remain at position 2.
        read(asciiRecord(kFirstLine, rampLines(c.lines), c.tail));
        EXPECT_EQ(state.SampleCount, c.sampleCount) << c.lines << " + " << c.tail.size();
        // The ramp value equals the line number, so with 400 lines this proves that the first 340
        // are kept and the rest dropped.
        EXPECT_EQ(sample(0, c.sampleCount), static_cast<float>(c.sampleCount));
        EXPECT_EQ(sample(0, c.sampleCount + 1), 0.0f);
    }
    // An empty line between data lines is a sample of zeros.
    std::vector<std::string> gap = rampLines(3);
    // The lines are now 1, empty, 2, 3, so the value 3 moves to sample 4. Only empty lines at the
    // end are left out of the count.
    gap.insert(gap.begin() + 1, "");
    read(asciiRecord(kFirstLine, gap));
    EXPECT_EQ(state.SampleCount, 4);
    EXPECT_EQ(sample(0, 2), 0.0f);
    EXPECT_EQ(sample(0, 4), 3.0f);
}

TEST_F(QvtxRead, StatusPointsToDigitalWords)
{
    struct Case
    {
        std::string points;
        std::vector<std::pair<int, int16_t>> words; // every other word is 0
    };
    // Gives the status text with one mark at a column of the data line, counted from 54: column 68
    // gives 14 blanks and the mark. The column must be at least 54, or there is no last character
    // to set.
    const auto at = [](size_t column, char c) {
        std::string p(column - 54 + 1, ' ');
        p.back() = c;
        return p;
    };
    // One column may set several bits (68 gives 3), one bit each in two words (54), or none (73).
    // Only a capital X counts. Bit 15 makes the signed word negative: column 70 gives -32768.
    const Case cases[] = {
        {at(54, 'X'), {{0, 128}, {11, 1}}},
        {at(68, 'X'), {{9, 3}}},
        {at(73, 'X'), {}},
        {at(54, 'x'), {}},
        {at(70, 'X'), {{0, -32768}}},
        {at(77, 'X'), {{9, 512}}},
        {std::string(24, 'X'),
         {{0, -128}, {9, 743}, {10, 6660}, {11, 129}, {12, 129}, {13, -16384}, {15, 72}}},
        {std::string(30, 'X'), // columns past 77 are not read
         {{0, -128}, {9, 743}, {10, 6660}, {11, 129}, {12, 129}, {13, -16384}, {15, 72}}},
    };
    for (const auto& c : cases) {
        read(
            asciiRecord(kFirstLine, {qvtxDataLine({"0", "0", "0", "0", "0", "0", "0"}, c.points)}));
        // Words not listed in the case are checked too, so a mark that leaks into another word
        // fails the test.
        for (int w = 0; w <= 17; ++w) {
            int16_t expected = 0;
            for (const auto& [word, value] : c.words)
                if (word == w)
                    expected = value;
            EXPECT_EQ(word(w, 1), expected) << c.points << " word " << w;
        }
    }
    // Each word ticks its own group: column 54 shows word 0 bit 7 and word 11 bit 0 only.
    read(asciiRecord(kFirstLine, {qvtxDataLine({"0", "0", "0", "0", "0", "0", "0"}, at(54, 'X'))}));
    EXPECT_EQ(state.DigitalTraces[0].Bits[7].Displayed, 1);
    EXPECT_EQ(state.DigitalTraces[11].Bits[0].Displayed, 1);
    EXPECT_EQ(state.DigitalTraces[9].AnyBitDisplayed, 0);
}

TEST_F(QvtxRead, LineEndsAndTheEndOfFileMarkGiveTheSameRecord)
{
    const std::string crlf = asciiRecord(kFirstLine, rampLines(10));
    std::string lf, cr;
    // Dropping one character of each CR LF pair leaves the same lines with LF alone or CR alone.
    for (char c : crlf) {
        if (c != '\r')
            lf += c;
        if (c != '\n')
            cr += c;
    }
    read(crlf + "\x1A");
    // A copy, because the next read() replaces the samples held in the state.
    const auto expected = record().AnalogSamples;
    for (const std::string& text : {lf, cr, crlf + "\x1A\r\n"}) {
        read(text);
        EXPECT_EQ(state.SampleCount, 10);
        EXPECT_EQ(record().AnalogSamples, expected);
    }
}

TEST_F(QvtxRead, BrokenFilesAreRefusedBeforeAnythingChanges)
{
    read(asciiRecord(kFirstLine, rampLines(20)));
    // Taken after a good read of 20 lines, so a refused file that cleared or partly filled the
    // table would show as a difference.
    const RecordState before = state;
    struct Case
    {
        std::string text;
        bool interpolate;
        int error;
    };
    // The error number depends on what is wrong: 62 for a text without any data, 6 for a value too
    // large, 13 for a first line without a usable date. Two values of 3E38 each fit single
    // precision, but their sum of 6E38 does not. With resampling the limit is lower and applies to
    // the magnitude, so -1E+36 is already refused.
    const Case cases[] = {
        {"", false, 62},
        {"\x1A", false, 62},
        {fixtures::joinRecord({kFirstLine, "2", "3", "4"}), false, 62},
        {asciiRecord(kFirstLine, {}), false, 62},       // header lines only
        {asciiRecord(kFirstLine, {"", ""}), false, 62}, // and empty lines
        {asciiRecord(kFirstLine, {qvtxDataLine({"1E+40", "0", "0", "0", "0", "0", "0"})}), false,
         6},
        {asciiRecord(kFirstLine, {qvtxDataLine({"3E38", "3E38", "0", "0", "0", "0", "0"})}), false,
         6}, // 3Io beyond single precision
        {asciiRecord(kFirstLine, {qvtxDataLine({"1E+37", "0", "0", "0", "0", "0", "0"})}), true, 6},
        {asciiRecord(kFirstLine, {qvtxDataLine({"0", "0", "0", "0", "-1E+36", "0", "0"})}), true,
         6}, // the bound itself, as a single-precision value
        {asciiRecord(asciiFirstLine("13/15", "12:34:56.78"), rampLines(3)), false, 13},
        {asciiRecord(asciiFirstLine("ab/cd", "12:34:56.78"), rampLines(3)), false, 13},
        {asciiRecord("FAULT REC 03/15", rampLines(3)), false, 13},
    };
    for (const auto& c : cases) {
        try {
            read(c.text, c.interpolate);
            // Does not leave the test, so the comparisons below still run for a file that was
            // wrongly accepted.
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 40);
        } catch (const common::RuntimeException& e) {
            EXPECT_EQ(e.error().number, c.error) << c.text.substr(0, 40);
            EXPECT_EQ(e.error().source, "Quelvor32");
        }
        EXPECT_EQ(state.SampleCount, before.SampleCount);
        EXPECT_EQ(record().AnalogSamples, before.OscFile[0].AnalogSamples);
        EXPECT_EQ(record().DigitalWords, before.OscFile[0].DigitalWords);
        EXPECT_EQ(record().TriggerTimeText, before.OscFile[0].TriggerTimeText);
        EXPECT_EQ(state.RecordDateText, before.RecordDateText);
        EXPECT_EQ(state.SampleTimeAxis, before.SampleTimeAxis);
        EXPECT_EQ(state.SamplesPerCycle, before.SamplesPerCycle);
    }
    // A large value reads without resampling.
    read(asciiRecord(kFirstLine, {qvtxDataLine({"1E+37", "0", "0", "0", "0", "0", "0"})}));
    EXPECT_EQ(sample(0, 1), 1e37f);
}

TEST_F(QvtxRead, RecordOf29FebruaryOpensInAnyYear)
{
    // 2025 has no 29 February, so the year passed in cannot be used as it is; the record is dated
    // 2024, the leap year before it.
    read(asciiRecord(asciiFirstLine("02/29", "23:59:59.99"), rampLines(3)), false, 2025);
    EXPECT_EQ(record().TriggerTimeText, "02/29/2024 23:59:59.99000");
    EXPECT_EQ(record().FirstSampleTimeText, "02/29/2024 23:59:59.97542");
}
