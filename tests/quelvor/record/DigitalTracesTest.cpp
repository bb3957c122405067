#include "quelvor/record/DigitalTraces.h"
#include "quelvor/record/KrvRecordReader.h"
#include "quelvor/record/RecordModel.h"
#include "tools/fixtures/quelvor/KrvFixture.h"

#include "support/RecordReads.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

using namespace quelvor::record;

namespace {

// The firmware version as the KRV reader stores it: the header value / 100.
float headerVersion(int header)
{
    return static_cast<float>(header / 100.0);
}

// A state part-way through an open: reset, arrays dimensioned, type and
// firmware set by the open command and the reader.
struct DigitalTracesTest : ::testing::Test
{
    RecordState s;

    void beginOpen(int16_t type, int firmwareHeader = 0, const std::string& rotation = "ABC")
    {
        Reset_Digital_Traces_For_COMTRADE(s);
        Dimension_Record_Arrays(s, 0, kDefaultTickedChannels);
        s.FileTypeCode = type;
        s.RelayFirmwareVersion = headerVersion(firmwareHeader);
        s.PhaseRotation = rotation;
    }
    void open(int16_t type, int firmwareHeader = 0, const std::string& rotation = "ABC")
    {
        beginOpen(type, firmwareHeader, rotation);
        Init_Digital_Traces(s);
    }
    const DigitalBitEntry& bit(int word, int b) const
    {
        return s.DigitalTraces.at(static_cast<size_t>(word)).Bits.at(static_cast<size_t>(b));
    }
    std::string name(int word, int b) const { return bit(word, b).BitName; }
    bool inUse(int word, int b) const { return bit(word, b).InUse == -1; }
};

struct NameCase
{
    int firmware; // header value; 0 for a QVTX record
    const char* rotation;
    int word;
    int bit;
    const char* name;
    bool inUse;
};

} // namespace

TEST_F(DigitalTracesTest, NameSetsByFirmwareAndRotation)
{
    const NameCase cases[] = {
        // Set for firmware 2.30 and later.
        {231, "ABC", 0, 0, "Z1 Phase", true},
        {231, "ABC", 0, 2, "Z1 Ground B", true},
        {231, "ACB", 0, 2, "Z1 Ground C", true},
        {231, "ACB", 0, 3, "Z1 Ground B", true},
        {231, "ABC", 0, 15, "--", false},
        {231, "ACB", 1, 13, "Phase Selection Zone Ground C", true},
        {231, "ABC", 4, 0, "50N Highset (N-Zero Seq)", true},
        {231, "ACB", 3, 5, "50 Highset C", true},
        {231, "ABC", 7, 1, "27B Undervoltage B", true},
        {231, "ACB", 7, 1, "27B Undervoltage C", true},
        {231, "ACB", 7, 2, "27C Undervoltage B", true},
        {231, "ABC", 8, 7, "--", false},
        {231, "ACB", 9, 6, "CG TRIP [CG]", true},
        {231, "ABC", 9, 9, "Discard", true},
        {231, "ABC", 10, 8, "FAULT INCEPTION", true},
        {231, "ACB", 11, 9, "HS-C", true},
        {231, "ABC", 13, 14, "[52B]", true},
        {231, "ABC", 14, 9, "QUAD Z1 C", true},
        {231, "ACB", 14, 9, "QUAD  Z1 B", true},
        {231, "ABC", 14, 10, "QUAD  Z1 B", true},
        {231, "ACB", 14, 10, "QUAD  Z1 C", true},
        {231, "ACB", 14, 11, "QUAD  Z1 A", true},
        {231, "ABC", 16, 15, "CURRENT REVERSAL BLOCK", true},
        // Set before firmware 2.30: no rotation, "---", bracketed short names.
        {229, "ABC", 0, 6, "[SRI]", false},
        {229, "ACB", 0, 2, "Z1 Ground B", true},
        {229, "ACB", 7, 1, "27B Undervoltage B", true},
        {229, "ABC", 1, 6, "---", false},
        {229, "ABC", 8, 0, "QUAD Z1A", true},
        {229, "ABC", 8, 14, "QUAD REV PIL C", true},
        {229, "ABC", 8, 15, "", false},
        {229, "ABC", 11, 8, "HS-A TRIP", true},
        {229, "ABC", 11, 14, "", false},
        {229, "ABC", 10, 8, "FAULT IN DETECTOR", true},
        {229, "ABC", 15, 3, "Start (Pilot)[SND]", true},
        {229, "ABC", 16, 1, "In Service", true},
        {229, "ABC", 16, 2, "---", false},
        {0, "ACB", 9, 9, "[MP]", true},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.firmware << " " << c.rotation << " word " << c.word << " bit " << c.bit);
        open(c.firmware == 0 ? filetype::Qvtx : filetype::Krv, c.firmware, c.rotation);
        EXPECT_EQ(name(c.word, c.bit), c.name);
        EXPECT_EQ(inUse(c.word, c.bit), c.inUse);
    }

    open(filetype::Krv, 230);
    EXPECT_EQ(s.DigitalTraces[0].GroupName, "Zone 1 Units, LOP Block Set");
    EXPECT_EQ(s.DigitalTraces[16].GroupName, "Digital Outputs, CPU Supervisory Signals");
    open(filetype::Krv, 229);
    EXPECT_EQ(s.DigitalTraces[8].GroupName, "Undefined Word");
    EXPECT_EQ(s.DigitalTraces[14].GroupName, "Digital Inputs");
    // Group 17 and bit entry 16 are never named.
    EXPECT_EQ(s.DigitalTraces[17].GroupName, "");
    EXPECT_EQ(s.DigitalTraces[5].Bits[16].BitName, "");
}

TEST_F(DigitalTracesTest, FirmwareGatedBits)
{
    // Word 2 bits 4..7, 12, 13 and word 3 bit 15 in both sets.
    const std::pair<int, int> gated[] = {{2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 12}, {2, 13}, {3, 15}};
    struct Case
    {
        int firmware;
        const char* unusedName; // the name when gated off; nullptr when named
    } cases[] = {{300, nullptr}, {231, nullptr}, {230, "--"}, {229, nullptr},
                 {161, nullptr}, {160, "---"},   {0, "---"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        open(filetype::Krv, c.firmware);
        for (auto [w, b] : gated) {
            EXPECT_EQ(inUse(w, b), c.unusedName == nullptr);
            if (c.unusedName) {
                EXPECT_EQ(name(w, b), c.unusedName);
            }
        }
        if (!c.unusedName) {
            EXPECT_EQ(name(2, 4), "Alarm Channel Bit 0");
            EXPECT_EQ(name(2, 12), "DC Offset Out of Service");
            EXPECT_EQ(name(3, 15), "DVLOP");
        }
    }
}

TEST_F(DigitalTracesTest, HighSpeedLogicOptionNamesSixBits)
{
    const char* names[] = {"LS LOGIC 5 START", "LS LOGIC 4 START", "LS LOGIC 3 START",
                           "LS LOGIC 2 START", "LS LOGIC 1 START", "HS LOGIC START"};
    s.ShowHSLogicTraces = -1;
    open(filetype::Krv, 230);
    for (int b = 3; b <= 8; ++b) {
        EXPECT_EQ(name(16, b), names[b - 3]);
        EXPECT_TRUE(inUse(16, b));
    }
    EXPECT_EQ(name(16, 2), "--");
    s.ShowHSLogicTraces = 0;
    open(filetype::Krv, 230);
    for (int b = 2; b <= 8; ++b) {
        EXPECT_EQ(name(16, b), "--");
        EXPECT_FALSE(inUse(16, b));
    }
    EXPECT_EQ(name(16, 9), "PILOT ENABLE");
}

TEST_F(DigitalTracesTest, UserInputAndOutputNamesFillTheirBits)
{
    for (int i = 1; i <= 12; ++i)
        s.Settings.InputNames[static_cast<size_t>(i)] = "in" + std::to_string(i);
    for (int i = 1; i <= 18; ++i)
        s.Settings.OutputNames[static_cast<size_t>(i)] = "out" + std::to_string(i);
    s.Settings.InputNames[5] = "";
    open(filetype::Krv, 230);
    EXPECT_EQ(name(13, 0), "in12");
    EXPECT_EQ(name(13, 11), "in1");
    EXPECT_EQ(name(13, 7), ""); // input 5, empty and still in use
    EXPECT_TRUE(inUse(13, 7));
    EXPECT_EQ(name(15, 0), "out18");
    EXPECT_EQ(name(15, 15), "out3");
    EXPECT_EQ(name(16, 0), "out2");
    EXPECT_EQ(name(16, 1), "out1");
    EXPECT_EQ(name(13, 12), "--");

    // Copied, not shared; a later Init leaves the built table alone.
    s.Settings.InputNames[12] = "Breaker 52a";
    Init_Digital_Traces(s);
    EXPECT_EQ(name(13, 0), "in12");
    // The names window's refresh rewrites only the named IO bits.
    s.DigitalTraces[13].Bits[0].Displayed = 1;
    s.SamplesPerCycle = 8;
    refreshIoTraceNames(s);
    EXPECT_EQ(name(13, 0), "Breaker 52a");
    EXPECT_EQ(bit(13, 0).Displayed, 1);
    EXPECT_EQ(s.SamplesPerCycle, 8);

    // The older set ignores user names, and the refresh leaves it alone.
    open(filetype::Krv, 229);
    EXPECT_EQ(name(13, 0), "Input 12");
    EXPECT_EQ(name(13, 11), "Input 1");
    refreshIoTraceNames(s);
    EXPECT_EQ(name(13, 0), "Input 12");
}

// A KRV720 reference of the later set beside a record of another kind read
// after it: the names window's refresh reaches the reference's own table.
TEST_F(DigitalTracesTest, NamesWindowRenamesTheReferencesOwnTableToo)
{
    s.Settings.InputNames[12] = "in12";
    open(filetype::Krv, 230);
    s.OscFile[0].FileType = "KRV";
    s.OscFile[0].OpenGeneration = 1;
    keepRecordChannels(s, 0);
    open(filetype::Qvtx); // the secondary, read last
    s.Settings.InputNames[12] = "Breaker 52a";
    refreshIoTraceNames(s);
    EXPECT_EQ(s.OscFile[0].Channels.DigitalTraces.at(13).Bits[0].BitName, "Breaker 52a");
    EXPECT_EQ(name(13, 0), "Input 12"); // the other record's own set
}

TEST_F(DigitalTracesTest, RelayRecordDefaults)
{
    s.AnalogChannelNames[20] = "keep";
    s.SamplesPerCycle = 8;
    s.DigitalWordCount = 3;
    open(filetype::Qvtx);
    EXPECT_EQ(s.AnalogChannelNames[12], "Rev 0");
    EXPECT_EQ(s.AnalogChannelNames[15], "Ref 3");
    EXPECT_EQ(s.AnalogChannelNames[19], "Aux 3");
    EXPECT_EQ(s.AnalogChannelNames[20], "keep");
    EXPECT_EQ(s.RelayChannelUnits[5], "A");
    EXPECT_EQ(s.RelayChannelUnits[6], "V");
    EXPECT_EQ(s.RelayChannelUnits[19], "V");
    EXPECT_EQ(s.RelayChannelUnits[20], "");
    EXPECT_EQ(s.SamplesPerCycle, 20);
    EXPECT_EQ(s.DigitalWordCount, 16);
    EXPECT_EQ(s.TraceFileType, filetype::Qvtx);
}

TEST_F(DigitalTracesTest, Krv560KeepsWhatItsReaderFound)
{
    beginOpen(filetype::Krv560);
    s.SamplesPerCycle = 12;
    s.DigitalWordCount = 1;
    s.DigitalTraces[0].Bits[3] = {"52A", 0, -1};
    Init_Digital_Traces(s);
    EXPECT_EQ(s.SamplesPerCycle, 12);
    EXPECT_EQ(s.DigitalWordCount, 1);
    EXPECT_EQ(name(0, 3), "52A");
    EXPECT_EQ(name(0, 0), "");
    EXPECT_EQ(s.AnalogChannelNames[16], "Aux 0");
    EXPECT_EQ(s.RelayChannelUnits[0], "A");
    EXPECT_EQ(Digital_Traces_Initialized(s), -1);
}

TEST_F(DigitalTracesTest, ComtradeIsLeftAlone)
{
    s.RelayFirmwareVersion = 2.31f;
    s.FileTypeCode = filetype::Krv;
    Reset_Digital_Traces_For_COMTRADE(s);
    EXPECT_EQ(s.FileTypeCode, filetype::Comtrade);
    EXPECT_EQ(s.TraceFileType, filetype::Comtrade);
    Dimension_Record_Arrays(s, 0, kDefaultTickedChannels);
    s.SamplesPerCycle = 32;
    s.DigitalWordCount = -1;
    for (int i = 0; i < 3; ++i)
        Init_Digital_Traces(s);
    EXPECT_EQ(Digital_Traces_Initialized(s), 0);
    EXPECT_EQ(s.SamplesPerCycle, 32);
    EXPECT_EQ(s.DigitalWordCount, -1);
    EXPECT_EQ(s.AnalogChannelNames[12], "");
    EXPECT_EQ(name(0, 0), "");
    EXPECT_EQ(s.TraceFirmwareVersion, 2.31f); // copied even when returning at once
}

TEST_F(DigitalTracesTest, TableIsBuiltOncePerOpen)
{
    // QVTX reader: its first word builds the table (even a zero word); the
    // samples per cycle it sets at the end of its read then stand.
    beginOpen(filetype::Qvtx);
    s.SamplesPerCycle = 8;
    Mark_Active_Digital_Bits(s, 0, s.DigitalTraces[0]);
    EXPECT_EQ(Digital_Traces_Initialized(s), -1);
    EXPECT_EQ(s.SamplesPerCycle, 20);
    EXPECT_EQ(name(0, 6), "[SRI]");
    EXPECT_EQ(bit(0, 0).Displayed, 0);
    s.SamplesPerCycle = 8;
    s.DigitalTraces[0].Bits[0].BitName = "changed";
    Init_Digital_Traces(s); // end of the open, names window
    EXPECT_EQ(s.SamplesPerCycle, 8);
    EXPECT_EQ(name(0, 0), "changed");

    // The next open rebuilds from its own type and version.
    open(filetype::Krv, 231, "ACB");
    EXPECT_EQ(name(0, 2), "Z1 Ground C");
    EXPECT_EQ(name(0, 6), "HS LOP Block Set");
}

TEST_F(DigitalTracesTest, UnallocatedTableGetsDefaultsButNoNames)
{
    s.FileTypeCode = filetype::Krv;
    s.RelayFirmwareVersion = 2.31f;
    s.SamplesPerCycle = 8;
    Init_Digital_Traces(s);
    EXPECT_EQ(Digital_Traces_Initialized(s), -1);
    EXPECT_EQ(s.SamplesPerCycle, 20);
    EXPECT_EQ(s.AnalogChannelNames[12], "Rev 0");
    EXPECT_TRUE(s.DigitalTraces.empty());
}

TEST_F(DigitalTracesTest, ShortTableIsNamedOnlyWhereItHasGroups)
{
    beginOpen(filetype::Krv, 231);
    s.DigitalTraces.resize(2); // as a COMTRADE read may leave it
    Init_Digital_Traces(s);
    ASSERT_EQ(s.DigitalTraces.size(), 2u);
    EXPECT_EQ(name(1, 0), "FP Phase");
}

TEST_F(DigitalTracesTest, MarkActiveDigitalBitsTicksSetBitsInUse)
{
    beginOpen(filetype::Krv, 231);
    for (int sample = 1; sample <= 20; ++sample)
        for (int w = 0; w <= 16; ++w)
            Mark_Active_Digital_Bits(s, w == 0 ? int16_t{0x0001} : int16_t{0},
                                     s.DigitalTraces[static_cast<size_t>(w)]);
    EXPECT_EQ(bit(0, 0).Displayed, 1);
    EXPECT_EQ(s.DigitalTraces[0].AnyBitDisplayed, -1);
    EXPECT_EQ(bit(0, 1).Displayed, 0);
    EXPECT_EQ(s.DigitalTraces[1].AnyBitDisplayed, 0);

    // &H8001: bit 15 of word 0 is "--", of word 1 in use; word 8 has none in use.
    const auto w8001 = static_cast<int16_t>(0x8001);
    Mark_Active_Digital_Bits(s, w8001, s.DigitalTraces[0]);
    Mark_Active_Digital_Bits(s, w8001, s.DigitalTraces[1]);
    Mark_Active_Digital_Bits(s, w8001, s.DigitalTraces[8]);
    EXPECT_EQ(bit(0, 15).Displayed, 0);
    EXPECT_EQ(bit(1, 0).Displayed, 1);
    EXPECT_EQ(bit(1, 15).Displayed, 1);
    EXPECT_EQ(bit(8, 0).Displayed, 0);
    EXPECT_EQ(bit(8, 15).Displayed, 0);
    EXPECT_EQ(s.DigitalTraces[8].AnyBitDisplayed, 0);

    // Later words without the bit never untick it.
    Mark_Active_Digital_Bits(s, 0x0002, s.DigitalTraces[0]);
    EXPECT_EQ(bit(0, 0).Displayed, 1);
    EXPECT_EQ(bit(0, 1).Displayed, 1);

    // A rebuild's names never touch the ticks.
    s.TracesInitialized = 0;
    Init_Digital_Traces(s);
    EXPECT_EQ(bit(0, 0).Displayed, 1);
}

TEST_F(DigitalTracesTest, MarkActiveDigitalBitFollowsTheDetectCheckMark)
{
    open(filetype::Krv560);
    DigitalTraceGroup& g = s.DigitalTraces[0];
    g.Bits[2].InUse = -1;
    g.Bits[16].InUse = -1;

    bool detect = false;
    Mark_Active_Digital_Bit(0x0100, g, 2, detect);
    EXPECT_EQ(g.Bits[2].Displayed, 1);
    EXPECT_EQ(g.AnyBitDisplayed, -1);
    Mark_Active_Digital_Bit(0, g, 2, detect); // mark clear: keeps the tick
    EXPECT_EQ(g.Bits[2].Displayed, 1);
    detect = true;
    Mark_Active_Digital_Bit(0, g, 2, detect); // mark set: unticked, group flag kept
    EXPECT_EQ(g.Bits[2].Displayed, 0);
    EXPECT_EQ(g.AnyBitDisplayed, -1);

    Mark_Active_Digital_Bit(-1, g, 3, detect); // set but not in use
    EXPECT_EQ(g.Bits[3].Displayed, 0);
    Mark_Active_Digital_Bit(1, g, 16, detect);
    EXPECT_EQ(g.Bits[16].Displayed, 1);

    for (int bad : {-1, 17}) {
        try {
            Mark_Active_Digital_Bit(1, g, bad, detect);
            ADD_FAILURE() << bad;
        } catch (const common::RuntimeException& e) {
            EXPECT_EQ(e.error().number, 9);
        }
    }
}

namespace {
// A KRV record of the given firmware whose samples set word 0 bits 2 (a
// phase name) and 15 (not in use), word 13 bit 0 (input 12) and word 15
// bit 0 (output 18), read into the reference slot of state.
// contactNames: the report's names, as a read that had them would have
// found them in the table it reads into.
void readKrvInto(RecordState& state, int16_t firmware,
                 const std::function<void(RelaySettings&)>& contactNames = {})
{
    fixtures::KrvRecordSpec spec;
    spec.firmwareCode = firmware;
    spec.samples.resize(3);
    for (auto& sample : spec.samples) {
        fixtures::setDigitalWord(sample, 0, 0x8004);
        fixtures::setDigitalWord(sample, 13, 0x0001);
        fixtures::setDigitalWord(sample, 15, 0x0001);
    }
    const std::vector<uint8_t> bytes = fixtures::writeKrvRecord(spec);
    testsupport::readRecordInto(state, 0, "rec.krv", [&](RecordRead table) {
        if (contactNames)
            contactNames(table.record.Settings);
        return readKrvRecord(bytes, std::move(table), ReadContext{});
    });
}

// Every bit's name, in-use and display marks, and every group's flag.
std::vector<std::string> traceTable(const RecordState& state)
{
    std::vector<std::string> rows;
    for (const DigitalTraceGroup& g : state.DigitalTraces) {
        rows.push_back(g.GroupName + " any " + std::to_string(g.AnyBitDisplayed));
        for (const DigitalBitEntry& b : g.Bits)
            rows.push_back(b.BitName + " " + std::to_string(b.InUse) + " " +
                           std::to_string(b.Displayed));
    }
    return rows;
}
} // namespace

TEST(RenameTracesForSettings, NamesAndMarksAreThoseOfAReadWithTheNewSettings)
{
    RecordState state;
    state.PhaseRotation = "ABC";
    readKrvInto(state, 231);
    ASSERT_EQ(state.DigitalTraces[0].Bits[2].BitName, "Z1 Ground B");
    // Ticks the user changed are worked out again from the samples.
    state.DigitalTraces[0].Bits[2].Displayed = 0;
    state.DigitalTraces[1].Bits[0].Displayed = 1;
    state.DigitalTraces[1].AnyBitDisplayed = -1;

    RecordState expected;
    expected.PhaseRotation = "ACB";
    readKrvInto(expected, 231, [](RelaySettings& settings) {
        settings.InputNames[12] = "Breaker 52a";
        settings.OutputNames[18] = "Trip coil";
    });
    ASSERT_EQ(expected.DigitalTraces[0].Bits[2].BitName, "Z1 Ground C");
    ASSERT_EQ(expected.DigitalTraces[13].Bits[0].BitName, "Breaker 52a");
    ASSERT_EQ(expected.DigitalTraces[0].Bits[2].Displayed, 1);
    ASSERT_EQ(expected.DigitalTraces[0].Bits[15].Displayed, 0); // set, but not in use

    state.PhaseRotation = "ACB";
    state.Settings.InputNames[12] = "Breaker 52a";
    state.Settings.OutputNames[18] = "Trip coil";
    renameTracesForSettings(state, 0);
    EXPECT_EQ(traceTable(state), traceTable(expected));

    // A table of the set before firmware 2.30 is left alone.
    RecordState older;
    older.PhaseRotation = "ABC";
    readKrvInto(older, 229);
    older.DigitalTraces[1].Bits[0].Displayed = 1;
    const std::vector<std::string> before = traceTable(older);
    renameTracesForSettings(older, 0);
    EXPECT_EQ(traceTable(older), before);
}
