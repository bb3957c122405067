#include "quelvor/record/ComtradeConfigReader.h"
#include "quelvor/record/ComtradeDataReader.h"
#include "quelvor/record/ComtradeRecordReader.h"
#include "quelvor/record/DigitalTraces.h"
#include "quelvor/record/RecordModel.h"

#include "common/TextCodec.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"

#include "support/PlainNumber.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

using namespace quelvor::record;
using fixtures::ComtradeRecordSpec;
using testsupport::TempFolder;

namespace {
const std::string kConfigFormat =
    "The COMTRADE configuration file (*.cfg) is not in the correct format.";
const std::string kDataFormat = "The COMTRADE data (*.dat) is not in the correct format.";

ComtradeRecordSpec twoChannels(int samples, const std::string& type = "ASCII")
{
    ComtradeRecordSpec spec;
    spec.fileType = type;
    spec.analogs = {{"IA", "A", "0.5", "1"}, {"VA", "V", "2", "0"}};
    spec.digitals = {{"TRIP", 0}, {"BRKR", 1}};
    for (int n = 1; n <= samples; ++n)
        spec.samples.push_back({n, {10 * n, -n}, {n % 2, n % 3 == 0 ? 1 : 0}});
    return spec;
}

// The table as the open command prepares it for the reader.
struct Comtrade : ::testing::Test
{
    TempFolder folder;
    RecordRead read;
    RecordState& state = read.record;
    // The texts of every read's messages, in order.
    std::vector<std::string> said;

    void SetUp() override { prepare(0); }
    void prepare(int slot)
    {
        slot_ = slot;
        read = RecordRead{prepareSlotForRead(state, slot, folder.file("rec.cfg")), slot};
    }
    int slot_ = 0;
    // Every refusal is shown as an error: OK and an exclamation mark.
    void keepMessages()
    {
        for (const ReadMessage& m : read.messages) {
            EXPECT_EQ(m.kind, ReadMessage::Kind::Error) << m.text;
            said.push_back(m.text);
        }
        read.messages.clear();
    }
    bool config(const std::string& text)
    {
        const bool accepted =
            readComtradeConfigLines(read, common::splitLines(common::cp1252ToUtf8(text)));
        keepMessages();
        return accepted;
    }
    // Reads the record whose .cfg or .dat is at path into the table; false when refused.
    bool openPath(const std::string& path)
    {
        read = Open_COMTRADE_File(path, RecordRead(std::move(state), slot_));
        keepMessages();
        return !read.refused;
    }
    // Writes name.cfg and name.dat and opens the record through the .cfg.
    bool open(const ComtradeRecordSpec& spec, const std::string& name = "rec")
    {
        folder.write(name + ".cfg", fixtures::comtradeConfigText(spec));
        folder.write(name + ".dat", fixtures::comtradeDataBytes(spec));
        return openPath(folder.file(name + ".cfg"));
    }
    const OscFileRecord& slot() const { return state.OscFile[0]; }
    std::string lastMessage() const { return said.empty() ? "" : said.back(); }
};

std::string configWith(const std::string& countsLine, const std::string& channels,
                       const std::string& rates = "60\r\n1\r\n1200,10\r\n")
{
    return "S,D,1999\r\n" + countsLine + "\r\n" + channels + rates +
           "01/01/2024,00:00:00\r\n01/01/2024,00:00:00\r\nASCII\r\n1\r\n";
}
} // namespace

TEST_F(Comtrade, CountsFollowTheLetterOfEachFieldAndKeepTheirValuesOtherwise)
{
    std::string eightAnalog;
    for (int i = 1; i <= 8; ++i)
        eightAnalog += std::to_string(i) + ",C" + std::to_string(i) + ",,,A,1,0,0,-1,1\r\n";
    const std::string fourDigital = "1,A,0\r\n2,B,0\r\n3,C,0\r\n4,D,0\r\n";
    ASSERT_TRUE(config(configWith("12,4D,8A", eightAnalog + fourDigital)));
    EXPECT_EQ(state.Comtrade.TotalChannels, 12);
    EXPECT_EQ(state.Comtrade.AnalogCount, 8);
    EXPECT_EQ(state.Comtrade.DigitalCount, 4);
    // Lower-case letters set nothing: the counts of the last read stand.
    ASSERT_TRUE(config(configWith("12,8a,4d", eightAnalog + fourDigital)));
    EXPECT_EQ(state.Comtrade.AnalogCount, 8);
    EXPECT_EQ(state.Comtrade.DigitalCount, 4);
    EXPECT_TRUE(said.empty());
}

TEST_F(Comtrade, RatesGiveSamplesPerCycleAndTimeZero)
{
    struct Case
    {
        const char* frequency;
        const char* rate;
        bool accepted;
        int perCycle;
        int timeZero;
    };
    const Case cases[] = {
        {"60", "1200", true, 20, 45},  {"50", "1000", true, 20, 38},
        {"50", "4800", true, 96, 180}, {"60", "2000", false, 0, 0}, // 33.3 per cycle
        {"0", "1200", false, 0, 0},                                 // no cycle at all
        {"60", "0", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rate) + " at " + c.frequency);
        const std::string rates = std::string(c.frequency) + "\r\n1\r\n" + c.rate + ",10\r\n";
        EXPECT_EQ(config(configWith("1,1A,0D", "1,IA,,,A,1,0,0,-1,1\r\n", rates)), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(state.SamplesPerCycle, c.perCycle);
            EXPECT_FLOAT_EQ(state.SampleRate, testsupport::plainSingle(c.rate));
            EXPECT_EQ(slot().TimeZeroSample, c.timeZero);
            EXPECT_EQ(state.SampleCount, 10);
        } else {
            EXPECT_EQ(lastMessage(), "File format ERROR: The sampling frequency divided by the "
                                     "line frequency must be an integer.");
        }
    }
}

TEST_F(Comtrade, FirstLineDecidesWhetherATimeMultiplierLineFollows)
{
    const std::string body = "1,1A,0D\r\n1,IA,,,A,1,0,0,-1,1\r\n60\r\n1\r\n1200,10\r\n"
                             "01/01/2024,00:00:00\r\n01/01/2024,00:00:00\r\nASCII\r\n";
    EXPECT_TRUE(config("S,D\r\n" + body));
    EXPECT_EQ(state.Comtrade.RevisionYear, "1991");
    EXPECT_TRUE(config("S,D,1991\r\n" + body));
    // A later form without the multiplier line ends too early.
    EXPECT_FALSE(config("S,D,1999\r\n" + body));
    EXPECT_EQ(lastMessage(), kConfigFormat + "\r\nThe file ends before line 10.");
    EXPECT_TRUE(config("S,D,1999\r\n" + body + "1.5\r\n"));
    EXPECT_FLOAT_EQ(state.Comtrade.TimeMultiplier, 1.5f);
}

TEST_F(Comtrade, AnalogLinesNameTheChannelsAndTheirUnitLetters)
{
    ASSERT_TRUE(config(configWith("3,3A,0D", "1,IA,A,,A,0.5,1,0,-1,1\r\n"
                                             "2,VA, ,,  kV,1,0,0,-1,1,100,2,S\r\n"
                                             "3, Pos ,,,,1,0,,,\r\n"))); // empty skew, limits
    EXPECT_EQ(state.AnalogChannelNames[0], "IA");
    EXPECT_EQ(state.AnalogChannelNames[2], " Pos ");
    EXPECT_EQ(state.AnalogChannelUnits[0], "A");
    EXPECT_EQ(state.AnalogChannelUnits[1], "K");
    EXPECT_EQ(state.AnalogChannelUnits[2], "");
    for (int p = 3; p <= 11; ++p)
        EXPECT_EQ(state.AnalogChannelNames[static_cast<size_t>(p)], "");
    const ComtradeAnalogChannel& first = state.ComtradeAnalogChannels.at(1);
    EXPECT_FLOAT_EQ(first.Multiplier, 0.5f);
    EXPECT_EQ(first.PrimaryRatio, 0); // a line of 10 fields leaves them empty
    EXPECT_EQ(first.PrimarySecondary, "");
    const ComtradeAnalogChannel& second = state.ComtradeAnalogChannels.at(2);
    EXPECT_EQ(second.PrimaryRatio, 100);
    EXPECT_EQ(second.SecondaryRatio, 2);
    EXPECT_EQ(second.PrimarySecondary, "S");

    EXPECT_FALSE(config(configWith("1,1A,0D", "1,IA,,,A,1,0,0,-1\r\n")));
    EXPECT_EQ(lastMessage(), kConfigFormat);

    // Ratios as written: a voltage transformer's 138 kV to 0.115 kV.
    ASSERT_TRUE(config(configWith("1,1A,0D", "1,VA,,,kV,1,0,0,-1,1,138,0.115,P\r\n")));
    EXPECT_DOUBLE_EQ(state.ComtradeAnalogChannels.at(1).PrimaryRatio, 138);
    EXPECT_DOUBLE_EQ(state.ComtradeAnalogChannels.at(1).SecondaryRatio, 0.115);
}

TEST_F(Comtrade, DigitalLinesNameGroupsAndInvertChannelsOfNormalStateOne)
{
    std::string lines = "1,BRKR,1\r\n2,TRIP,0\r\n3,LATER,,,1\r\n4,FOUR,ph,ccbm\r\n";
    for (int k = 5; k <= 20; ++k)
        lines += std::to_string(k) + ",D" + std::to_string(k) + ",0\r\n";
    ASSERT_TRUE(config(configWith("20,0A,20D", lines)));
    ASSERT_EQ(state.DigitalTraces.size(), 2u);
    EXPECT_EQ(state.DigitalTraces[0].GroupName, "Digital Group 0");
    EXPECT_EQ(state.DigitalTraces[1].GroupName, "Digital Group 1");
    EXPECT_EQ(state.DigitalTraces[0].Bits[0].BitName, "~BRKR");
    EXPECT_EQ(state.DigitalTraces[0].Bits[1].BitName, "TRIP");
    EXPECT_EQ(state.DigitalTraces[0].Bits[2].BitName, "~LATER");
    // Four fields give no state: the channel takes the one before it.
    EXPECT_EQ(state.DigitalTraces[0].Bits[3].BitName, "~FOUR");
    EXPECT_EQ(state.ComtradeNormalState[0], -1);
    EXPECT_EQ(state.ComtradeNormalState[1], 0);
    for (int b = 0; b < 16; ++b)
        EXPECT_EQ(state.DigitalTraces[1].Bits[static_cast<size_t>(b)].InUse, b < 4 ? -1 : 0);
    EXPECT_EQ(state.DigitalTraces[1].Bits[4].BitName, "");
    EXPECT_EQ(state.DigitalWordCount, 1);
}

TEST_F(Comtrade, ConfigurationRefusalsSayWhy)
{
    const std::string channel = "1,IA,,,A,1,0,0,-1,1\r\n";
    std::string many;
    for (int i = 1; i <= 22; ++i)
        many += std::to_string(i) + ",C,,,A,1,0,0,-1,1\r\n";
    struct Case
    {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"", kConfigFormat + "\r\nThe file ends before line 1."},
        {"S\r\n", kConfigFormat},
        {"S,D,1999\r\n1,1A\r\n", kConfigFormat},
        {configWith("22,22A,0D", many), "Aborted reading of COMTRADE file.  Quelvor can show at "
                                        "most 21 analog channels; this record has 22."},
        {configWith("1,1A,0D", "1,IA,,,A,x1,0,0,-1,1\r\n"),
         kConfigFormat + "\r\nLine 3: \"x1\" is not a number."},
        {configWith("1,-1A,0D", ""), kConfigFormat + "\r\nLine 2: the channel count \"-1A\" is "
                                                     "negative."},
        {configWith("1,1A,0D", channel, "60\r\n2\r\n1200,10\r\n"),
         "Aborted reading of COMTRADE file.  Quelvor requires the COMTRADE file to have a only "
         "one sampling rate."},
        {configWith("1,1A,0D", channel, "60\r\n0\r\n1200,10\r\n"),
         "Aborted reading of COMTRADE file.  Quelvor requires the COMTRADE file to have a only "
         "one sampling rate."},
        {configWith("1,1A,0D", channel, "60,50\r\n1\r\n1200,10\r\n"), kConfigFormat},
        {configWith("1,1A,0D", channel, "60\r\n1\r\n1200,0\r\n"),
         kConfigFormat + "\r\nLine 6: the last sample number \"0\" gives no samples to read."},
        {configWith("1,1A,0D", channel, "60\r\n1\r\n1200,99999999999\r\n"),
         kConfigFormat + "\r\nLine 6: the number \"99999999999\" is out of range."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(config(c.text));
        EXPECT_EQ(lastMessage(), c.message);
    }
}

// Channels in kV or kA are kept in volts and amperes, each a voltage or a
// current by its base unit; other units are kept as written.
TEST_F(Comtrade, PrefixedUnitsAreKeptInVoltsAndAmperes)
{
    struct Case
    {
        const char* units;
        float kept; // the stored value of raw 3 (multiplier 2)
        bool current;
        const char* letter;
    };
    const Case cases[] = {
        {"V", 6, false, "V"},     {"kV", 6000, false, "K"},  {" KV ", 6000, false, "K"},
        {"MV", 6e6f, false, "M"}, {"A", 6, true, "A"},       {"kA", 6000, true, "A"},
        {"KA", 6000, true, "A"},  {"mA", 0.006f, true, "A"}, {"Hz", 6, false, "H"},
        {"kW", 6, false, "K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        prepare(0);
        ComtradeRecordSpec spec;
        spec.analogs = {{"CH", c.units, "2", "0"}};
        spec.samples = {{1, {3}, {}}, {2, {-1}, {}}};
        ASSERT_TRUE(open(spec));
        EXPECT_FLOAT_EQ(slot().AnalogSamples.at(0, 1), c.kept);
        EXPECT_EQ(state.AnalogChannelUnits[0], c.letter);
        EXPECT_EQ(state.RelayChannelUnits[0], c.current ? "A" : "V");
        EXPECT_FLOAT_EQ(c.current ? slot().PeakCurrent : slot().PeakVoltage, c.kept);
        EXPECT_FLOAT_EQ(c.current ? slot().PeakVoltage : slot().PeakCurrent, 0);
    }
}

// Time zero is the sample at the trigger's time stamp; stamps that cannot
// tell leave the relays' 37.5 ms of prefault, round(rate x 0.0375).
TEST_F(Comtrade, TimeZeroIsTheTriggerWhereTheStampsTellIt)
{
    struct Case
    {
        const char* revision;
        const char* first;
        const char* trigger;
        const char* rate;
        int timeZero;
    };
    const Case cases[] = {
        // 39 periods after the first sample, as Quelvor32 exports a KRV720 record.
        {"1999", "03/05/2024,10:20:29.967500", "03/05/2024,10:20:30.000000", "1200", 40},
        {"1999", "03/05/2024,10:20:29.900000", "03/05/2024,10:20:30.000000", "1000", 101},
        {"1999", "03/05/2024,10:20:29.950000", "03/05/2024,10:20:30.000000", "1600", 81},
        {"1999", "03/05/2024,10:20:29.950000", "03/05/2024,10:20:30.000000", "4800", 241},
        {"1999", "03/05/2024,10:20:29.950000", "03/05/2024,10:20:30.000000", "960", 49},
        // Across midnight and a month's end, day first and month first.
        {"1999", "31/05/2024,23:59:59.975", "01/06/2024,00:00:00.000", "1200", 31},
        {"", "05/31/24,23:59:59.975000", "06/01/24,00:00:00.000000", "1200", 31},
        {"2013", "29/02/2024, 23:59:59.9", " 01/03/2024,00:00:00.0", "1000", 101},
        // Nothing to tell: equal stamps, no time, a date that is none, a
        // trigger before the first sample or past the last.
        {"1999", "03/05/2024,10:20:30.0", "03/05/2024,10:20:30.0", "1200", 45},
        {"1999", "03/05/2024,", "03/05/2024,", "1000", 38},
        {"1999", "31/02/2024,10:20:29.95", "31/02/2024,10:20:30", "4800", 180},
        {"1999", "03/05/2024,10:20:30.5", "03/05/2024,10:20:30", "1600", 60},
        {"1999", "03/05/2024,10:20:29", "03/05/2024,10:20:30", "1200", 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.trigger + " at " + c.rate);
        prepare(0);
        ComtradeRecordSpec spec;
        spec.revision = c.revision;
        spec.frequency = std::string(c.rate) == "1000" ? "50" : "60";
        if (std::string(c.rate) == "4800" || std::string(c.rate) == "1600")
            spec.frequency = "50";
        spec.rate = c.rate;
        spec.analogs = {{"IA", "A", "1", "0"}};
        for (int n = 1; n <= 400; ++n)
            spec.samples.push_back({n, {n}, {}});
        spec.firstSampleStamp = c.first;
        spec.triggerStamp = c.trigger;
        ASSERT_TRUE(open(spec));
        EXPECT_EQ(slot().TimeZeroSample, c.timeZero);
        EXPECT_FLOAT_EQ(state.SampleTimeAxis[static_cast<size_t>(c.timeZero)], 0.0f);
    }
}

TEST_F(Comtrade, AsciiRecordIsScaledPlacedAndNamed)
{
    ComtradeRecordSpec spec = twoChannels(5);
    spec.station = "Station Name 1234Bay";
    spec.device = "A device id longer than sixteen";
    // Placement follows the file, not the sample numbers.
    std::swap(spec.samples[1].number, spec.samples[3].number);
    ASSERT_TRUE(open(spec));
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(state.SampleCount, 5);
    ASSERT_EQ(slot().AnalogSamples.columns(), 6);
    EXPECT_EQ(slot().AnalogSamples.rows(), 21);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_FLOAT_EQ(slot().AnalogSamples.at(0, n), 10 * n * 0.5f + 1);
        EXPECT_FLOAT_EQ(slot().AnalogSamples.at(1, n), -2.0f * n);
        // TRIP as read; BRKR (normal state 1) shown set where it is 0.
        const int trip = n % 2, brkr = n % 3 == 0 ? 0 : 1;
        EXPECT_EQ(slot().DigitalWords.at(0, n), trip | brkr << 1) << n;
    }
    EXPECT_FLOAT_EQ(slot().PeakCurrent, 26);
    EXPECT_FLOAT_EQ(slot().PeakVoltage, 10);
    EXPECT_EQ(state.DigitalTraces[0].Bits[0].Displayed, 1);
    EXPECT_EQ(state.DigitalTraces[0].Bits[1].Displayed, 1);
    ASSERT_EQ(state.SampleTimeAxis.size(), 6u);
    EXPECT_FLOAT_EQ(state.SampleTimeAxis[5], -40 * 1000.0f / 1200);
    EXPECT_EQ(slot().FileName, "rec.dat");
    EXPECT_EQ(slot().TriggerTimeText, "01/02/2024  -  10:00:00.036667");
    EXPECT_EQ(slot().FirstSampleTimeText, "01/02/2024  -  10:00:00.000000");
    EXPECT_EQ(slot().StationName, "Station Name 123");
    EXPECT_EQ(slot().BayName, "4Bay            ");
    EXPECT_EQ(slot().LineName, "A device id long");
}

TEST_F(Comtrade, BinaryRecordsTakeTheirSizeAndDecodeEveryForm)
{
    for (const char* type : {"BINARY", "BINARY32", "FLOAT32"}) {
        SCOPED_TRACE(type);
        prepare(0);
        ComtradeRecordSpec spec = twoChannels(40, type);
        for (int k = 2; k < 18; ++k) // 18 channels: two words
            spec.digitals.push_back({"D" + std::to_string(k), 0});
        for (auto& s : spec.samples) {
            s.digital.resize(18);
            s.digital[17] = 1;
        }
        spec.samples[0].number = 0; // still sample 1: the first record
        ASSERT_TRUE(open(spec));
        const size_t analogBytes = std::string(type) == "BINARY" ? 2 : 4;
        EXPECT_EQ(comtradeBinaryRecordSize(state.Comtrade), 8 + analogBytes * 2 + 2 * 2);
        EXPECT_EQ(folder.read("rec.dat").size(), 40 * (8 + analogBytes * 2 + 2 * 2));
        EXPECT_FLOAT_EQ(slot().AnalogSamples.at(0, 0), 0);
        EXPECT_FLOAT_EQ(slot().AnalogSamples.at(0, 1), 10 * 0.5f + 1);
        EXPECT_FLOAT_EQ(slot().AnalogSamples.at(1, 40), -80);
        EXPECT_EQ(slot().DigitalWords.at(1, 7), 2);
        EXPECT_EQ(slot().DigitalWords.rows(), 3); // words 0 and 1, and a spare
        EXPECT_EQ(state.DigitalWordCount, 1);
    }
}

TEST_F(Comtrade, DataRefusalsSayWhyAndKeepNothing)
{
    struct Case
    {
        std::string type;
        std::function<void(ComtradeRecordSpec&)> change;
        std::string message;
    };
    const Case cases[] = {
        {"ASCII", [](auto& s) { s.lastSample = 5; },
         "The COMTRADE data file (*.dat) holds fewer samples than its configuration file (*.cfg) "
         "says.\r\nSamples expected: 5, found: 4."},
        {"ASCII", [](auto& s) { s.lastSample = 400; },
         "The COMTRADE data file (*.dat) holds fewer samples than its configuration file (*.cfg) "
         "says.\r\nSamples expected: 400."},
        {"BINARY", [](auto& s) { s.lastSample = 5; },
         "The COMTRADE data file (*.dat) holds fewer samples than its configuration file (*.cfg) "
         "says.\r\nSamples expected: 5, found: 4."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prepare(0);
        ComtradeRecordSpec spec = twoChannels(4, c.type);
        c.change(spec);
        EXPECT_FALSE(open(spec));
        EXPECT_EQ(lastMessage(), c.message);
    }
    // A value or a sample number that is no number, in a line that has all
    // its fields; a blank value field is none in either form.
    const std::string numberless[][3] = {
        {"1,0,1,2,0,0\r\n2,0,1,2.5e1,0,0\r\n3,0,1,2x,0,0\r\n4,0,1,1,0,0\r\n",
         "Sample 3, field 4: \"2x\" is not a number in range.", "1999"},
        {"0,0,1,2,0,0\r\nx,0,1,2,0,0\r\n2,0,1,2,0,0\r\n3,0,1,1,0,0\r\n",
         "Sample 2, field 1: \"x\" is not a number in range.", "1999"},
        {"1,0,1,2,0,0\r\n2,0, ,2,0,0\r\n3,0,1,2,0,0\r\n4,0,1,1,0,0\r\n",
         "Sample 2, field 3: \" \" is not a number in range.", "1999"},
        {"1,0,,2,0,0\r\n2,0,1,2,0,0\r\n3,0,1,2,0,0\r\n4,0,1,1,0,0\r\n",
         "Sample 1, field 3: \"\" is not a number in range.", ""},
    };
    for (const auto& [data, detail, revision] : numberless) {
        SCOPED_TRACE(detail);
        prepare(0);
        ComtradeRecordSpec spec = twoChannels(4);
        spec.revision = revision;
        folder.write("bad.cfg", fixtures::comtradeConfigText(spec));
        folder.write("bad.dat", data);
        EXPECT_FALSE(openPath(folder.file("bad.cfg")));
        EXPECT_EQ(lastMessage(), kDataFormat + "\r\n" + detail);
    }
}

TEST_F(Comtrade, ShortAsciiLineEndsTheReadKeepingTheSamplesBefore)
{
    ComtradeRecordSpec spec = twoChannels(6);
    spec.samples[3].digital.pop_back(); // one field too few in sample 4
    spec.samples[4].analog[0] = 1000;   // never read
    ASSERT_TRUE(open(spec));
    EXPECT_EQ(said, std::vector<std::string>{kDataFormat});
    EXPECT_FLOAT_EQ(slot().AnalogSamples.at(0, 3), 16);
    EXPECT_FLOAT_EQ(slot().AnalogSamples.at(0, 5), 0);
    EXPECT_FLOAT_EQ(slot().PeakCurrent, 16); // peaks of what was read
    // The time axis still covers the whole record.
    EXPECT_FLOAT_EQ(state.SampleTimeAxis[6], (6 - 45) * 1000.0f / 1200);
    EXPECT_EQ(state.SampleCount, 6);
}

TEST_F(Comtrade, CompanionFilesAreFoundWhateverTheCaseAndLineEnds)
{
    ComtradeRecordSpec spec = twoChannels(3);
    spec.lineEnd = "\n";
    folder.write("A.cfg", fixtures::comtradeConfigText(spec) + "\x1A");
    folder.write("A.DAT", fixtures::comtradeDataBytes(spec) + "\x1A");
    EXPECT_TRUE(openPath(folder.file("A.CFG")));
    EXPECT_EQ(state.SampleCount, 3);
    EXPECT_FLOAT_EQ(slot().AnalogSamples.at(0, 3), 16);

    // The last data line may lack its end.
    prepare(0);
    std::string data = fixtures::comtradeDataBytes(twoChannels(3));
    data.resize(data.size() - 2);
    folder.write("A.DAT", data);
    EXPECT_TRUE(openPath(folder.file("A.dat")));
    EXPECT_EQ(slot().DigitalWords.at(0, 3), 1);

    prepare(0);
    EXPECT_FALSE(openPath(folder.file("B.cfg")));
    EXPECT_EQ(lastMessage(), "The COMTRADE configuration file could not be found at the path:  " +
                                 folder.file("B.cfg"));
    prepare(0);
    folder.write("C.cfg", fixtures::comtradeConfigText(spec));
    EXPECT_FALSE(openPath(folder.file("C.cfg")));
    EXPECT_EQ(lastMessage(),
              "The COMTRADE data file could not be found at the path:  " + folder.file("C.dat"));
}

TEST_F(Comtrade, LowerCaseAsciiTypeSelectsTheBinaryReader)
{
    // Binary records under a configuration that says "ascii" read as they are.
    ComtradeRecordSpec spec = twoChannels(3, "BINARY");
    folder.write("r.dat", fixtures::comtradeDataBytes(spec));
    spec.fileType = "ascii";
    folder.write("r.cfg", fixtures::comtradeConfigText(spec));
    ASSERT_TRUE(openPath(folder.file("r.cfg")));
    EXPECT_TRUE(said.empty());
    EXPECT_FLOAT_EQ(slot().AnalogSamples.at(0, 3), 16);
    EXPECT_FLOAT_EQ(slot().AnalogSamples.at(1, 2), -4);
    EXPECT_EQ(slot().DigitalWords.at(0, 3), 1);
}

// The n-th record of the data file is sample n, whatever its sample number
// says: writers number from 0, let their counters wrap, or repeat them.
TEST_F(Comtrade, SamplesTakeTheirPlaceInFileOrderWhateverTheirNumbers)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> numbers;
    };
    const Case cases[] = {
        {"numbered from 0", {0, 1, 2, 3, 4, 5}},
        {"a counter that wraps", {999998, 999999, 0, 1, 2, 3}},
        {"numbers repeated, out of order and outside the record", {1, 4, 2, 2, 9, -1}},
    };
    for (const Case& c : cases)
        for (const char* type : {"ASCII", "BINARY", "BINARY32", "FLOAT32"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + type);
            prepare(0);
            ComtradeRecordSpec spec = twoChannels(6, type);
            for (size_t k = 0; k < spec.samples.size(); ++k)
                spec.samples[k].number = c.numbers[k];
            ASSERT_TRUE(open(spec));
            EXPECT_TRUE(said.empty());
            for (int n = 1; n <= 6; ++n) {
                EXPECT_FLOAT_EQ(slot().AnalogSamples.at(0, n), 10 * n * 0.5f + 1) << n;
                EXPECT_FLOAT_EQ(slot().AnalogSamples.at(1, n), -2.0f * n) << n;
                const int trip = n % 2, brkr = n % 3 == 0 ? 0 : 1;
                EXPECT_EQ(slot().DigitalWords.at(0, n), trip | brkr << 1) << n;
            }
            // Column 0, which nothing shows, holds no sample.
            EXPECT_EQ(slot().AnalogSamples.at(0, 0), 0.0f);
            EXPECT_EQ(slot().AnalogSamples.at(1, 0), 0.0f);
            EXPECT_EQ(slot().DigitalWords.at(0, 0), 0);
            EXPECT_FLOAT_EQ(slot().PeakCurrent, 31);
            EXPECT_FLOAT_EQ(slot().PeakVoltage, 12);
        }
}

// What a channel of the later forms shows for raw values with gaps (nothing
// where a value is missing): each value scaled, a missing one the last good
// value before it, or the first good one when none came before, or 0 when
// the channel has none.
std::vector<float> heldValues(const std::vector<std::optional<int32_t>>& raws,
                              const fixtures::ComtradeAnalogSpec& channel)
{
    const double m = testsupport::plainSingle(channel.multiplier),
                 o = testsupport::plainSingle(channel.offset);
    std::vector<float> values(raws.size(), 0.0f);
    std::optional<float> last;
    for (size_t k = 0; k < raws.size(); ++k) {
        if (raws[k])
            last = static_cast<float>(*raws[k] * m + o);
        values[k] = last.value_or(0.0f);
    }
    const auto first = std::find_if(raws.begin(), raws.end(), [](auto r) { return r.has_value(); });
    if (first != raws.end())
        std::fill(values.begin(), values.begin() + (first - raws.begin()),
                  values[static_cast<size_t>(first - raws.begin())]);
    return values;
}

// The later forms mark a missing value: 99999 in ASCII, the most negative
// number in BINARY and BINARY32; FLOAT32 data (which the 1991 form does not
// have) anything not finite. It holds the channel's last good value (see
// heldValues()) and enters no peak, so the currents stay in A. In the 1991
// form those numbers are values.
TEST_F(Comtrade, MissingValuesHoldTheLastGoodValue)
{
    constexpr auto gap = std::nullopt;
    using Raws = std::vector<std::optional<int32_t>>;
    // Missing at the start, in the middle and at the end; everywhere; once.
    const Raws raws[] = {{gap, gap, 300, -400, gap, gap, 500, -200, gap, gap},
                         Raws(10, gap),
                         {10, 20, 30, gap, 50, 60, 70, 80, 90, 100}};
    const fixtures::ComtradeAnalogSpec channels[] = {
        {"IA", "A", "0.1139", "0"}, {"IN", "A", "0.5", "1"}, {"VA", "V", "2", "0"}};
    const float nonFinite[] = {
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), std::bit_cast<float>(uint32_t{0xFFFFFFFF})};
    struct Form
    {
        const char* type;
        const char* revision; // "": the 1991 form
        int32_t marker;
        bool missing; // whether the marker is a missing value
    };
    const Form forms[] = {
        {"ASCII", "1999", 99999, true},
        {"ASCII", "2013", 99999, true},
        {"BINARY", "1999", -32768, true},
        {"BINARY32", "1999", std::numeric_limits<int32_t>::min(), true},
        {"FLOAT32", "2013", 0, true},
        {"FLOAT32", "", 0, true},
        {"ASCII", "", 99999, false},
        {"BINARY", "", -32768, false},
        {"BINARY32", "", std::numeric_limits<int32_t>::min(), false},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(std::string(form.type) + " " + (*form.revision ? form.revision : "1991"));
        prepare(0);
        ComtradeRecordSpec spec;
        spec.fileType = form.type;
        spec.revision = form.revision;
        spec.analogs.assign(std::begin(channels), std::end(channels));
        size_t markers = 0;
        for (size_t k = 0; k < 10; ++k) {
            fixtures::ComtradeSample sample{static_cast<int32_t>(k + 1), {}, {}};
            for (const Raws& channel : raws) {
                sample.analog.push_back(channel[k].value_or(form.marker));
                sample.floats.push_back(channel[k] ? static_cast<float>(*channel[k])
                                                   : nonFinite[markers++ % 4]);
            }
            if (std::string(form.type) != "FLOAT32")
                sample.floats.clear();
            spec.samples.push_back(sample);
        }
        ASSERT_TRUE(open(spec));
        EXPECT_TRUE(said.empty());
        float peaks[2] = {0, 0}; // current, voltage
        for (size_t c = 0; c < 3; ++c) {
            Raws shown = raws[c];
            if (!form.missing)
                for (auto& raw : shown)
                    raw = raw.value_or(form.marker);
            const std::vector<float> want = heldValues(shown, channels[c]);
            for (size_t k = 0; k < 10; ++k) {
                const float got =
                    slot().AnalogSamples.at(static_cast<int>(c), static_cast<int>(k) + 1);
                EXPECT_EQ(got, want[k]) << "channel " << c << " sample " << k + 1;
                peaks[c < 2 ? 0 : 1] = std::max(peaks[c < 2 ? 0 : 1], std::fabs(want[k]));
            }
        }
        EXPECT_EQ(slot().PeakCurrent, peaks[0]);
        EXPECT_EQ(slot().PeakVoltage, peaks[1]);
        if (form.missing) {
            EXPECT_FLOAT_EQ(slot().PeakCurrent, 500 * 0.1139f); // A, not kA
            EXPECT_FLOAT_EQ(slot().PeakVoltage, 200);
        }
    }
}

TEST_F(Comtrade, AsciiDigitalValuesFollowTheStateRuleInEveryForm)
{
    ComtradeRecordSpec spec;
    for (int k = 0; k < 20; ++k)
        spec.digitals.push_back({"D" + std::to_string(k), k % 3 == 0 ? 1 : 0});
    const std::vector<std::vector<int32_t>> rows = {
        {0, 1, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0, 1, 0, 1},
        {1, 0, 2, 1, -1, 0, 0, 1, 1, 1, 0, 0, 7, 1, 0, 1, 1, 0, 0, 0},
    };
    for (int n = 1; n <= 2; ++n)
        spec.samples.push_back({n, {}, rows[static_cast<size_t>(n - 1)]});
    std::string data = fixtures::comtradeDataBytes(spec);
    data.replace(data.find("\r\n2,0,1,0,") + 2, 8, "2,0, 1 ,0,"); // blanks around a value
    folder.write("d.cfg", fixtures::comtradeConfigText(spec));
    folder.write("d.dat", data);
    ASSERT_TRUE(openPath(folder.file("d.cfg"))) << lastMessage();
    for (int n = 1; n <= 2; ++n) {
        int expected[2] = {0, 0};
        for (int k = 0; k < 20; ++k) {
            const int v = rows[static_cast<size_t>(n - 1)][static_cast<size_t>(k)];
            const bool normalOne = k % 3 == 0;
            if ((v == 1 && !normalOne) || (v == 0 && normalOne))
                expected[k / 16] |= 1 << (k % 16);
        }
        EXPECT_EQ(static_cast<uint16_t>(slot().DigitalWords.at(0, n)), expected[0]) << n;
        EXPECT_EQ(slot().DigitalWords.at(1, n), expected[1]) << n;
    }
}

// The binary reader scales many channels and records at once; every value
// must be the one the ASCII reader gives the same raw number: raw x
// multiplier + offset (both kept in single precision) worked out in double
// precision, then rounded to single.
TEST_F(Comtrade, BinaryAndAsciiFormsGiveTheSameValues)
{
    const char* multipliers[] = {"0.1", "0.333333333", "1e-5", "7.25", "-0.002", "12345.678"};
    const char* offsets[] = {"0", "-1.5", "0.001", "100", "-0.3", "3e3"};
    ComtradeRecordSpec spec;
    for (int c = 0; c < 19; ++c) // three groups of eight, the last one short
        spec.analogs.push_back(
            {"C" + std::to_string(c), c % 2 ? "V" : "A", multipliers[c % 6], offsets[(c + 1) % 6]});
    const int32_t extremes[] = {-32768, 32767, 0, -1, 1};
    spec.revision = ""; // the 1991 form: -32768 is a value
    std::uint32_t seed = 7;
    for (int n = 1; n <= 37; ++n) { // not a whole number of eights
        std::vector<int32_t> raw;
        for (int c = 0; c < 19; ++c) {
            seed = seed * 1103515245u + 12345u;
            raw.push_back(n <= 5 ? extremes[(n + c) % 5]
                                 : static_cast<int32_t>(static_cast<int16_t>(seed >> 16)));
        }
        spec.samples.push_back({n, raw, {}});
    }
    spec.fileType = "BINARY";
    ASSERT_TRUE(open(spec, "bin"));
    const Matrix<float> binary = slot().AnalogSamples;
    prepare(0);
    spec.fileType = "ASCII";
    ASSERT_TRUE(open(spec, "text"));
    for (int c = 0; c < 19; ++c) {
        const double a = testsupport::plainSingle(multipliers[c % 6]),
                     b = testsupport::plainSingle(offsets[(c + 1) % 6]);
        for (int n = 1; n <= 37; ++n) {
            const float want = static_cast<float>(spec.samples[n - 1].analog[c] * a + b);
            ASSERT_EQ(binary.at(c, n), want) << "channel " << c << " sample " << n;
            ASSERT_EQ(slot().AnalogSamples.at(c, n), want) << "channel " << c << " sample " << n;
        }
    }
}

// The binary reader stores in-order 16-bit records with the widest vector
// instructions the processor has; every narrower path and the plain one
// must store the same values, peaks, digital words and shown channels. The
// records are long enough to reach blocks that start on whole 64-byte lines
// (where the wide paths stream their stores), and the digital words lie in,
// beside and beyond the last group of eight analog fields. In the 1991 form
// -32768 is a value; in the later form it marks a missing value, here at the
// start of channels (up to beyond the first block), in runs across a block's
// end, here and there, at the end and everywhere in one channel.
TEST_F(Comtrade, EveryVectorPathStoresWhatThePlainPathStores)
{
    struct Shape
    {
        int analogs;
        int digitals;
        bool inOrder = true;
        bool markers = false; // the later form, with missing values
    };
    const Shape shapes[] = {{21, 40},
                            {19, 33},
                            {5, 20},
                            {9, 100},
                            {1, 200},
                            {8, 40},
                            {16, 16},
                            {0, 40},
                            {21, 32, false},
                            {21, 40, true, true},
                            {19, 33, true, true},
                            {5, 20, true, true},
                            {1, 200, true, true}};
    struct Stored
    {
        Matrix<float> analog;
        Matrix<int16_t> digital;
        float peakCurrent = 0, peakVoltage = 0;
        std::vector<int> shown;
    };
    struct WidestAgain
    {
        ~WidestAgain() { setComtradeVectorPath(ComtradeVectorPath::Avx512); }
    } widestAgain;
    // The last two scalings are not exact in double precision (the last one
    // only just): rounded once to single precision instead of twice, their
    // raw values `twice` give other values than the plain path's. Scaled
    // from mA (channel 20), the last one's 11988, 15988 and 24988 round
    // differently when multiplied and added in one step.
    struct Scaling
    {
        const char* multiplier;
        const char* offset;
        std::vector<int16_t> twice;
    };
    const Scaling scalings[] = {{"0.1", "0", {}},
                                {"0.333333333", "-1.5", {}},
                                {"1e-5", "0.001", {}},
                                {"7.25", "100", {}},
                                {"-0.002", "3e3", {}},
                                {"277994", "9.04191779e-07", {-32512, -31488, 30976, 32000}},
                                {"13658.2266", "0.28125003", {-29556, 11988, 15988, 24988}}};
    constexpr int kScalings = 7;
    constexpr int kSamples = 1400;

    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.analogs) + " analog, " + std::to_string(shape.digitals) +
                     " digital channels" + (shape.inOrder ? "" : ", numbers out of order") +
                     (shape.markers ? ", missing values" : ""));
        ComtradeRecordSpec spec;
        spec.fileType = "BINARY";
        spec.revision = shape.markers ? "1999" : "";
        auto missing = [&shape](int c, int n) {
            if (!shape.markers)
                return false;
            switch (c % 4) {
            case 0:
                return n % 97 == c;
            case 1:
                return n <= 3 + 37 * c; // c = 17: across the first block's end
            case 2:
                return (n >= 570 && n <= 600) || n > kSamples - 5;
            default:
                return c == 3;
            }
        };
        // Units with prefixes too: their samples are scaled to V and A.
        const char* const units[] = {"A", "V", "mA", "kV", "mV", "MV"};
        for (int c = 0; c < shape.analogs; ++c)
            spec.analogs.push_back({"C" + std::to_string(c), units[c % 6],
                                    scalings[c % kScalings].multiplier,
                                    scalings[c % kScalings].offset});
        for (int d = 0; d < shape.digitals; ++d)
            spec.digitals.push_back({"D" + std::to_string(d), d % 3 == 0 ? 1 : 0});
        std::uint32_t seed = 11;
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
        for (int n = 1; n <= kSamples; ++n) {
            fixtures::ComtradeSample sample{n, {}, {}};
            for (int c = 0; c < shape.analogs; ++c) {
                const std::vector<int16_t>& twice = scalings[c % kScalings].twice;
                const auto k = static_cast<size_t>(n - 800);
                const int16_t value = n == 700 + c       ? (c % 2 ? 32767 : -32768)
                                      : k < twice.size() ? twice[k]
                                                         : static_cast<int16_t>(next() >> 16);
                sample.analog.push_back(missing(c, n) ? -32768 : value);
            }
            // Most channels change now and then; channels 16 to 18 never
            // leave their normal state, so they are not shown.
            for (int d = 0; d < shape.digitals; ++d) {
                const int normal = d % 3 == 0 ? 1 : 0;
                const bool quiet = d >= 16 && d <= 18;
                sample.digital.push_back(!quiet && next() % 5 == 0 ? 1 - normal : normal);
            }
            spec.samples.push_back(sample);
        }
        if (!shape.inOrder)
            std::swap(spec.samples[900].number, spec.samples[901].number);

        // Writers may leave the bits of unused digital channels set.
        std::string data = fixtures::comtradeDataBytes(spec);
        const size_t words = (static_cast<size_t>(shape.digitals) + 15) / 16;
        const size_t recordSize = 8 + 2 * static_cast<size_t>(shape.analogs) + 2 * words;
        if (shape.digitals % 16 != 0)
            for (size_t at = recordSize - 1; at < data.size(); at += recordSize)
                data[at] = static_cast<char>(data[at] | 0x80);
        folder.write("wide.cfg", fixtures::comtradeConfigText(spec));
        folder.write("wide.dat", data);

        auto read = [&] {
            prepare(0);
            // Whatever a path leaves unwritten shows as this.
            OscFileRecord& arrays = state.OscFile[0];
            arrays.AnalogSamples.resize(22, kSamples + 1);
            arrays.DigitalWords.resize(14, kSamples + 1);
            for (int c = 0; c < 22; ++c)
                for (int n = 0; n <= kSamples; ++n)
                    arrays.AnalogSamples.at(c, n) = 12345.0f;
            for (int w = 0; w < 14; ++w)
                for (int n = 0; n <= kSamples; ++n)
                    arrays.DigitalWords.at(w, n) = 0x5A5A;
            EXPECT_TRUE(openPath(folder.file("wide.cfg")));
            Stored s{slot().AnalogSamples,
                     slot().DigitalWords,
                     slot().PeakCurrent,
                     slot().PeakVoltage,
                     {}};
            for (const DigitalTraceGroup& group : state.DigitalTraces)
                for (const auto& bit : group.Bits)
                    s.shown.push_back(bit.Displayed);
            return s;
        };
        ASSERT_EQ(setComtradeVectorPath(ComtradeVectorPath::Scalar), ComtradeVectorPath::Scalar);
        const Stored plain = read();
        if (shape.analogs > 0 && !shape.markers) {
            ASSERT_EQ(plain.analog.at(0, 700), static_cast<float>(-32768 * double{0.1f}));
        }
        if (shape.analogs > 0 && shape.markers) {
            // Missing: the value before it stands.
            ASSERT_EQ(plain.analog.at(0, 700), plain.analog.at(0, 699));
        }
        for (const auto path : {ComtradeVectorPath::Avx2, ComtradeVectorPath::Avx512}) {
            if (setComtradeVectorPath(path) != path)
                continue; // not on this processor
            SCOPED_TRACE("vector path " + std::to_string(static_cast<int>(path)));
            const Stored wide = read();
            for (int c = 0; c < plain.analog.rows(); ++c)
                for (int n = 0; n < plain.analog.columns(); ++n)
                    ASSERT_EQ(wide.analog.at(c, n), plain.analog.at(c, n))
                        << "channel " << c << " sample " << n;
            EXPECT_TRUE(wide.digital == plain.digital);
            EXPECT_EQ(wide.peakCurrent, plain.peakCurrent);
            EXPECT_EQ(wide.peakVoltage, plain.peakVoltage);
            EXPECT_EQ(wide.shown, plain.shown);
        }
    }
}

// The binary reader reads chunk by chunk and stores block by block. Small
// chunks (48 records) and blocks (16) let a short record cross several;
// every path must store each record as the sample its place in the file
// gives, whatever the sample numbers of the chunks say, and hold a channel's
// last good value over missing ones across chunks and blocks.
TEST_F(Comtrade, SamplesCrossingChunksKeepTheirFileOrder)
{
    ComtradeRecordSpec spec;
    spec.fileType = "BINARY";
    spec.analogs = {{"IA", "A", "0.5", "1"}, {"VA", "V", "-2", "0"}, {"IB", "A", "0.25", "-3"}};
    for (int d = 0; d < 20; ++d)
        spec.digitals.push_back({"D" + std::to_string(d), d % 4 == 0 ? 1 : 0});
    constexpr int kSamples = 200;
    std::uint32_t seed = 3;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int n = 1; n <= kSamples; ++n) {
        fixtures::ComtradeSample sample{n, {}, {}};
        for (int c = 0; c < 3; ++c)
            sample.analog.push_back(static_cast<int16_t>(next() >> 16));
        for (int d = 0; d < 20; ++d)
            sample.digital.push_back(next() % 3 == 0 ? 1 : 0);
        spec.samples.push_back(sample);
    }
    const size_t recordSize = 8 + 2 * 3 + 2 * 2;
    const ComtradeReadSizes before = setComtradeReadSizes({48 * recordSize, 1});
    struct Restore
    {
        ComtradeReadSizes sizes;
        ~Restore()
        {
            setComtradeReadSizes(sizes);
            setComtradeVectorPath(ComtradeVectorPath::Avx512);
        }
    } restore{before};

    // Records 0 to 46 form the first chunk (columns 1 to 47), 47 to 94 the
    // second, 95 to 142 the third.
    struct Case
    {
        const char* name;
        std::function<void(std::vector<fixtures::ComtradeSample>&)> change;
    };
    auto missing = [](auto& s, size_t channel, size_t from, size_t to) {
        for (size_t k = from; k <= to; ++k)
            s[k].analog[channel] = -32768;
    };
    const Case cases[] = {
        {"in order", [](auto&) {}},
        {"two swapped in the second chunk", [](auto& s) { std::swap(s[60].number, s[61].number); }},
        {"the third chunk starts with sample number 0", [](auto& s) { s[95].number = 0; }},
        {"the second chunk repeats the first's numbers",
         [](auto& s) {
             for (int i = 47; i <= 94; ++i)
                 s[static_cast<size_t>(i)].number = i - 46;
         }},
        {"IA missing from the start into the second chunk", [&](auto& s) { missing(s, 0, 0, 59); }},
        {"VA missing across the first chunk's end, IB at the record's end",
         [&](auto& s) {
             missing(s, 1, 40, 55);
             missing(s, 2, 190, 199);
         }},
        {"IB missing everywhere but once in the third chunk",
         [&](auto& s) {
             missing(s, 2, 0, 99);
             missing(s, 2, 101, 199);
         }},
        {"every channel missing here and there",
         [&](auto& s) {
             for (size_t k = 0; k < s.size(); k += 7)
                 missing(s, k % 3, k, k + (k % 5));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComtradeRecordSpec renumbered = spec;
        c.change(renumbered.samples);
        // Record k is sample k + 1: values scaled in double precision, a
        // missing one held (heldValues()), digital words shown set where a
        // channel leaves its normal state; column 0 stays zero.
        std::vector<std::vector<float>> analog(3, std::vector<float>(kSamples + 1, 0.0f));
        std::vector<std::vector<int16_t>> words(2, std::vector<int16_t>(kSamples + 1, 0));
        float peaks[2] = {0, 0}; // current, voltage
        for (size_t ch = 0; ch < 3; ++ch) {
            std::vector<std::optional<int32_t>> raws;
            for (const fixtures::ComtradeSample& sample : renumbered.samples)
                if (sample.analog[ch] != -32768)
                    raws.emplace_back(sample.analog[ch]);
                else
                    raws.emplace_back();
            const std::vector<float> values = heldValues(raws, spec.analogs[ch]);
            std::copy(values.begin(), values.end(), analog[ch].begin() + 1);
            for (float v : values)
                peaks[ch == 1] = std::max(peaks[ch == 1], std::fabs(v));
        }
        for (size_t k = 0; k < renumbered.samples.size(); ++k) {
            const fixtures::ComtradeSample& sample = renumbered.samples[k];
            const size_t n = k + 1;
            for (size_t d = 0; d < 20; ++d)
                if (sample.digital[d] != spec.digitals[d].normalState)
                    words[d / 16][n] = static_cast<int16_t>(words[d / 16][n] | (1 << (d % 16)));
        }
        folder.write("chunks.cfg", fixtures::comtradeConfigText(renumbered));
        folder.write("chunks.dat", fixtures::comtradeDataBytes(renumbered));
        for (const auto path :
             {ComtradeVectorPath::Scalar, ComtradeVectorPath::Avx2, ComtradeVectorPath::Avx512}) {
            if (setComtradeVectorPath(path) != path)
                continue; // not on this processor
            SCOPED_TRACE("vector path " + std::to_string(static_cast<int>(path)));
            prepare(0);
            ASSERT_TRUE(openPath(folder.file("chunks.cfg")));
            for (int n = 0; n <= kSamples; ++n) {
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_EQ(slot().AnalogSamples.at(ch, n),
                              analog[static_cast<size_t>(ch)][static_cast<size_t>(n)])
                        << "channel " << ch << " sample " << n;
                for (int w = 0; w < 2; ++w)
                    ASSERT_EQ(slot().DigitalWords.at(w, n),
                              words[static_cast<size_t>(w)][static_cast<size_t>(n)])
                        << "word " << w << " sample " << n;
            }
            EXPECT_EQ(slot().PeakCurrent, peaks[0]);
            EXPECT_EQ(slot().PeakVoltage, peaks[1]);
        }
    }
}

// Records as other writers lay them out, written here byte by byte.

// A 1991 record whose two-digit years cross 2000: the trigger lies 0.2 s
// after the first sample, both stamps read by the one century rule.
TEST_F(Comtrade, TwoDigitYearsAcross2000KeepTheTriggerWhereItIs)
{
    std::string dat;
    for (int n = 1; n <= 400; ++n)
        dat += std::to_string(n) + "," + std::to_string((n - 1) * 625) + "," +
               std::to_string(n % 7) + "\r\n";
    folder.write("y2k.cfg", "SUB 9,REC\r\n1,1A,0D\r\n1,IA,,,A,0.1,0,0,-32767,32767\r\n50\r\n1\r\n"
                            "1600,400\r\n12/31/99,23:59:59.900000\r\n01/01/00,00:00:00.100000\r\n"
                            "ASCII\r\n");
    folder.write("y2k.dat", dat);
    ASSERT_TRUE(openPath(folder.file("y2k.cfg"))) << lastMessage();
    EXPECT_EQ(slot().TimeZeroSample, 321);
    EXPECT_FLOAT_EQ(state.SampleTimeAxis[321], 0.0f);
}

// FLOAT32 records carry the single range in the min and max fields, which
// the reader does not use for floating-point data; for integer data a value
// no integer holds still refuses the record.
TEST_F(Comtrade, Float32RecordsMayCarryTheSingleRangeAsTheirLimits)
{
    const std::string channels = "1,VA,A,Line,kV,1,0,0,-3.402823E+38,3.402823E+38,400,0.1,P\r\n"
                                 "2,IA,A,Line,A,1,0,0,-3.402823E+38,3.402823E+38,1200,5,P\r\n";
    const auto cfg = [&](const char* type) {
        return "SUB 9,REC,1999\r\n2,2A,0D\r\n" + channels +
               "50\r\n1\r\n1000,3\r\n01/01/2024,10:00:00.000000\r\n01/01/2024,10:00:00.001000\r\n" +
               type + "\r\n1\r\n";
    };
    std::string dat;
    const float values[3][2] = {{1.5f, -250.25f}, {-2.75f, 1e-3f}, {66.5f, 12345.5f}};
    const auto put32 = [&](uint32_t v) {
        for (int b = 0; b < 4; ++b)
            dat += static_cast<char>((v >> (8 * b)) & 0xFF);
    };
    for (uint32_t n = 1; n <= 3; ++n) {
        put32(n);
        put32((n - 1) * 1000);
        for (float v : values[n - 1])
            put32(std::bit_cast<uint32_t>(v));
    }
    folder.write("float.cfg", cfg("FLOAT32"));
    folder.write("float.dat", dat);
    ASSERT_TRUE(openPath(folder.file("float.cfg"))) << lastMessage();
    for (int n = 1; n <= 3; ++n) {
        EXPECT_FLOAT_EQ(slot().AnalogSamples.at(0, n), values[n - 1][0] * 1000) << n;
        EXPECT_FLOAT_EQ(slot().AnalogSamples.at(1, n), values[n - 1][1]) << n;
    }

    prepare(0);
    EXPECT_FALSE(config(cfg("BINARY")));
    EXPECT_EQ(lastMessage(), kConfigFormat + "\r\nLine 3: the number \"-3.402823E+38\" is out of "
                                             "range.");
}
