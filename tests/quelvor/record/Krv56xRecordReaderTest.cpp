#include "quelvor/record/Krv56xRecordReader.h"

#include "common/ScriptedDialogService.h"
#include "quelvor/record/DigitalTraces.h"
#include "quelvor/record/OpenDataFile.h"
#include "quelvor/record/RecordModel.h"
#include "tools/fixtures/quelvor/AsciiRecordFixture.h"

#include "support/RecordReads.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

using namespace quelvor::record;
using fixtures::asciiFirstLine;
using fixtures::asciiRecord;
using fixtures::krv56xDigitalSection;
using fixtures::krv56xRow;

namespace {
const std::string kFirstLine60 = asciiFirstLine("03/15", "12:34:56.789", " 60 Hz");
const std::string kFrequencyWarning =
    "The line frequency was not detected.  It should be indicated in the first line of the data "
    "file as either '50 Hz' or '60 Hz'.  The default line frequency of 60 Hz will be used.  If "
    "this is not correct you may add the text '50 Hz' to the end of the first line of the data "
    "file.  If this change is made the file should interpreted as a 50 Hz file when it is "
    "opened.";
const std::string kNoNamesWarning = "No digital parameter names could be detected.  Check that "
                                    "your file has the correct format.";

// n rows; row i (from 1) carries Ia = i; a full set is followed by the line
// that is dropped.
std::vector<std::string> rows(int n)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i)
        lines.push_back(krv56xRow({std::to_string(i), "0", "0", "0", "0", "0", "0"}));
    if (n == 96)
        lines.push_back("");
    return lines;
}

// Channels named A0, A1, ...; in sample n channel c is on ("X") when (n + c)
// is odd, off (":---") otherwise.
std::vector<std::string> section(int channels, int samples)
{
    std::vector<std::string> names;
    for (int c = 0; c < channels; ++c)
        names.push_back("A" + std::to_string(c % 100));
    std::vector<std::vector<std::string>> groups(static_cast<size_t>(samples));
    for (int n = 1; n <= samples; ++n)
        for (int c = 0; c < channels; ++c)
            groups[static_cast<size_t>(n - 1)].push_back((n + c) % 2 ? "X   " : ":---");
    return krv56xDigitalSection(names, groups);
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const char* pathFor(Krv56xKind kind)
{
    return kind == Krv56xKind::Krv560   ? "rec.osm"
           : kind == Krv56xKind::Krv562 ? "rec.oph"
                                        : "rec.osn";
}

struct Krv56xRead : ::testing::Test
{
    RecordState state;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    int slot = 0;
    bool detectActive = false;
    // Changes the prepared table before the read, where a test needs it.
    std::function<void(RecordState&)> beforeRead;

    // Read as the open command reads it, the read's messages shown anew.
    void read(const std::string& text, Krv56xKind kind = Krv56xKind::Krv560, int year = 2024)
    {
        dialogs.clear();
        ReadContext ctx;
        ctx.detectActiveDigitalChannels = detectActive;
        ctx.year = year;
        const std::span<const uint8_t> bytes{reinterpret_cast<const uint8_t*>(text.data()),
                                             text.size()};
        testsupport::readRecordInto(state, slot, pathFor(kind),
                                    [&](RecordRead table) {
                                        if (beforeRead)
                                            beforeRead(table.record);
                                        return readKrv56xRecord(kind, bytes, std::move(table), ctx);
                                    },
                                    {.dialogs = &dialogs});
    }
    const OscFileRecord& record() const { return state.OscFile[0]; }
    float sample(int channel, int n) const { return record().AnalogSamples.at(channel, n); }
    const DigitalBitEntry& bit(int c) const
    {
        return state.DigitalTraces[static_cast<size_t>(c / 16)].Bits[static_cast<size_t>(c % 16)];
    }
};
} // namespace

TEST_F(Krv56xRead, RatesAndTimeStampsFollowTheLineFrequency)
{
    read(asciiRecord(kFirstLine60, rows(96)));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(state.RecordDateText, "03/15");
    EXPECT_EQ(state.RecordTimeText, "12:34:56.789");
    EXPECT_EQ(state.SystemFrequency, 60.0f);
    EXPECT_EQ(state.SampleRate, 720.0f);
    EXPECT_EQ(state.SamplesPerCycle, 12);
    EXPECT_EQ(state.RatedCurrent, 5);
    EXPECT_EQ(record().TimeZeroSample, 12);
    EXPECT_EQ(record().TriggerTimeText, "03/15/2024 12:34:56.78900");
    EXPECT_EQ(record().FirstSampleTimeText, "03/15/2024 12:34:56.77372");
    EXPECT_NEAR(state.SampleTimeAxis[1], -15.278, 0.001);
    EXPECT_EQ(state.SampleTimeAxis[12], 0.0f);
    EXPECT_NEAR(state.SampleTimeAxis[96], 116.667, 0.001);
    EXPECT_EQ(state.SampleCount, 96);
    EXPECT_EQ(record().StationName, "KRV560 File     ");
    EXPECT_EQ(record().BayName, std::string(16, ' '));
    EXPECT_EQ(state.CountScaleFactor, 1.0);

    read(asciiRecord(asciiFirstLine("03/15", "12:34:56.789", " 50 Hz"), rows(96)));
    EXPECT_EQ(state.SampleRate, 600.0f);
    EXPECT_EQ(record().FirstSampleTimeText, "03/15/2024 12:34:56.77067");
    EXPECT_NEAR(state.SampleTimeAxis[1], -18.333, 0.001);
}

TEST_F(Krv56xRead, LineFrequencyDetection)
{
    struct Case
    {
        const char* line;
        int16_t frequency;
        bool warned;
    };
    const Case cases[] = {
        {"60 Hz", 60, false}, {"rec 50 Hz", 50, false}, {"60 Hz and 50 Hz", 50, false},
        {"60 HZ", 60, true},  {"60Hz", 60, true},       {"", 60, true},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        std::vector<ReadMessage> messages;
        EXPECT_EQ(Detect_Line_Frequency(c.line, messages), c.frequency) << c.line;
        showReadMessages(dialogs, messages);
        ASSERT_EQ(dialogs.shown().size(), c.warned ? 1u : 0u) << c.line;
        if (c.warned) {
            EXPECT_EQ(dialogs.last().message.text, kFrequencyWarning);
            EXPECT_EQ(dialogs.last().message.title, "Warning");
            EXPECT_EQ(dialogs.last().message.icon, common::Icon::None);
            EXPECT_EQ(dialogs.last().message.buttons, common::Buttons::Ok);
        }
    }
    read(asciiRecord(asciiFirstLine("03/15", "12:34:56.789"), rows(5)));
    ASSERT_EQ(dialogs.messageTexts(), std::vector<std::string>{kFrequencyWarning});
    EXPECT_EQ(state.SystemFrequency, 60.0f);
}

TEST_F(Krv56xRead, ValueColumnsOfEachKind)
{
    const std::string row = krv56xRow({"1.5", "-2.0", "0.5", "3.0", "2.0", "-4.0", "0.5"}, true,
                                      "1.0"); // 1.0 in 34-39, 2.0 in 41-46
    struct Case
    {
        Krv56xKind kind;
        const char* station;
        float va, vb, vc;
    };
    const Case cases[] = {
        {Krv56xKind::Krv560, "KRV560 File     ", 1.0f, 2.0f, -4.0f},
        {Krv56xKind::Krv562, "KRV562 File     ", 2.0f, -4.0f, 0.5f},
        {Krv56xKind::Krv566, "KRV566 File     ", 1.0f, 2.0f, -4.0f},
    };
    for (const auto& c : cases) {
        read(asciiRecord(kFirstLine60, {row, krv56xRow({"0", "0", "0", "0", "0", "0", "0"})}),
             c.kind);
        EXPECT_EQ(record().StationName, c.station);
        EXPECT_EQ(sample(0, 1), 1.5f);
        EXPECT_EQ(sample(1, 1), -2.0f);
        EXPECT_EQ(sample(2, 1), 0.5f);
        EXPECT_EQ(sample(4, 1), 3.0f);
        EXPECT_EQ(sample(6, 1), c.va);
        EXPECT_EQ(sample(7, 1), c.vb);
        EXPECT_EQ(sample(8, 1), c.vc);
        EXPECT_EQ(sample(10, 1), c.va + c.vb + c.vc);
        EXPECT_EQ(sample(3, 1), 0.0f);
        EXPECT_EQ(record().PeakCurrent, 3.0f);
    }
    read(asciiRecord(kFirstLine60, {krv56xRow({"0", "0", "0", "0", "1.5", "-2.0", "0.5"})}));
    EXPECT_EQ(sample(10, 1), 0.0f);
    EXPECT_EQ(record().PeakVoltage, 2.0f);
}

TEST_F(Krv56xRead, RowCountAndTheDigitalSection)
{
    read(asciiRecord(kFirstLine60, concat(rows(96), section(2, 3))));
    EXPECT_EQ(state.SampleCount, 96);
    EXPECT_EQ(state.NoDigitalData[0], 0);
    EXPECT_EQ(state.NoDigitalDataFound, -1);
    EXPECT_EQ(bit(0).BitName, "A0");

    // Without the line after the rows the first name line is dropped and the
    // names come from the wrong lines: the dropped line has no channel.
    std::vector<std::string> noGap = rows(96);
    noGap.pop_back();
    read(asciiRecord(kFirstLine60, concat(noGap, section(2, 3)), {"  4XX"}));
    EXPECT_EQ(dialogs.messageTexts(), std::vector<std::string>{kNoNamesWarning});

    // A short file keeps its last row.
    state.NoDigitalData[0] = 0;
    read(asciiRecord(kFirstLine60, rows(50)));
    EXPECT_EQ(state.SampleCount, 50);
    EXPECT_EQ(sample(0, 50), 50.0f);
    EXPECT_EQ(state.NoDigitalData[0], -1);
    EXPECT_EQ(state.NoDigitalDataFound, -1);

    // Empty lines before the section and after it are not read as data.
    read(asciiRecord(kFirstLine60, concat(concat(rows(96), {"", ""}), section(3, 2)), {"", ""}));
    EXPECT_EQ(state.DigitalNameOffset, 3);
    EXPECT_EQ(state.digitalBitSample(0, 0, 0, 1), -1);
    EXPECT_EQ(state.digitalBitSample(0, 0, 0, 2), 0);
}

TEST_F(Krv56xRead, ChannelNamesFromTheFourNameLines)
{
    const std::vector<std::string> lines{"NAMESTZ", "NAMESR1", "NAMESI ", "NAMESPA", "-----"};
    read(asciiRecord(kFirstLine60, concat(rows(96), lines)));
    EXPECT_EQ(bit(0).BitName, "TRIP");
    EXPECT_EQ(bit(1).BitName, "Z1 A");
    EXPECT_EQ(bit(0).InUse, -1);
    EXPECT_EQ(bit(1).InUse, -1);
    for (int c = 2; c < 16; ++c) {
        EXPECT_EQ(bit(c).BitName, "") << c;
        EXPECT_EQ(bit(c).InUse, 0) << c;
    }
    EXPECT_EQ(state.DigitalNameOffset, 2);
    EXPECT_EQ(state.DigitalWordCount, 0);

    read(asciiRecord(kFirstLine60,
                     concat(rows(96), {"NAMESTZ", "NAMESR1", "NAMESI ", "NAMESP ", "-----"})));
    EXPECT_EQ(bit(1).BitName, "Z1");

    // Names in Windows-1252.
    read(asciiRecord(kFirstLine60,
                     concat(rows(96), {"NAMES\xB5", "NAMES ", "NAMES ", "NAMES ", "-----"})));
    EXPECT_EQ(bit(0).BitName, "\xC2\xB5");
}

TEST_F(Krv56xRead, ChannelCountSetsTheGroupsInUse)
{
    struct Case
    {
        int channels;
        int16_t wordCount;
    };
    for (const Case c : {Case{1, 0}, Case{16, 0}, Case{17, 1}, Case{32, 1}, Case{288, 17}}) {
        beforeRead = [](RecordState& table) { table.DigitalTraces[1].Bits[0].BitName = "kept"; };
        read(asciiRecord(kFirstLine60, concat(rows(96), section(c.channels, 2))));
        EXPECT_EQ(state.DigitalWordCount, c.wordCount) << c.channels;
        EXPECT_EQ(state.DigitalNameOffset, c.channels);
        const int last = c.channels - 1;
        EXPECT_EQ(bit(last).InUse, -1) << c.channels;
        EXPECT_EQ(state.digitalBitSample(0, last / 16, last % 16, 2), (last + 2) % 2 ? -1 : 0);
        if (c.channels == 16) {
            EXPECT_EQ(state.DigitalTraces[1].Bits[0].BitName, "kept");
        }
    }
}

TEST_F(Krv56xRead, ChannelStatePatterns)
{
    struct Case
    {
        const char* chars; // k1 to k4; "~" for a line that ends before the column
        int16_t pattern;
    };
    const Case cases[] = {
        {"X---", -1},     {"X~~~", -1}, {":---", 0},  {"1A--", 63},    {"04--", -4096},
        {"10--", -1},     {"00--", 0},  {"25--", 0},  {"0::1", 1},     {"F0F0", -3856},
        {"8000", -32768}, {"    ", 0},  {"x---", 0},  {"11--", 32767}, {"01--", -32768},
        {"1F--", 1},      {"0F--", -2}, {"ffff", -1}, {":5--", -2048}, {"::::", 0},
    };
    for (const auto& c : cases) {
        int k[4];
        for (int i = 0; i < 4; ++i)
            k[i] = c.chars[i] == '~' ? -1 : static_cast<unsigned char>(c.chars[i]);
        EXPECT_EQ(channelPattern(k[0], k[1], k[2], k[3]), c.pattern) << c.chars;
    }
    for (const char* missing : {"~---", "1~--", "12~4", "123~", "~~~~"}) {
        int k[4];
        for (int i = 0; i < 4; ++i)
            k[i] = missing[i] == '~' ? -1 : static_cast<unsigned char>(missing[i]);
        try {
            channelPattern(k[0], k[1], k[2], k[3]);
            ADD_FAILURE() << missing;
        } catch (const common::RuntimeException& e) {
            EXPECT_EQ(e.error().number, 5) << missing;
        }
    }
    EXPECT_EQ(Hex_Digit_Value('b'), 11);
    EXPECT_EQ(Hex_Digit_Value('G'), 0);
    EXPECT_EQ(Pattern_To_Integer(65535), -1);
    EXPECT_EQ(Pattern_To_Integer(32768), -32768);
    EXPECT_EQ(Pattern_To_Integer(-65536 * 3 + 5), 5);
}

TEST_F(Krv56xRead, NoNamesWarnsAndDecodesNothing)
{
    state.DigitalWordCount = 5;
    read(asciiRecord(kFirstLine60, concat(rows(96), {"NAMESAB", "NAMESCD", "NAMESEF", "NAMES",
                                                     "-----", "  1X", "  1", "  1", "  1"})));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().message.text, kNoNamesWarning);
    EXPECT_EQ(dialogs.last().message.title, "Warning");
    EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
    EXPECT_EQ(state.DigitalNameOffset, 0);
    EXPECT_EQ(state.DigitalWordCount, 5);
    EXPECT_EQ(bit(0).BitName, "");
    EXPECT_EQ(state.NoDigitalData[0], 0);
}

TEST_F(Krv56xRead, GroupsAfterTheLastAreZeroAndMarksFollowTheStates)
{
    // States an earlier record left in the slot are not kept.
    for (int n = 1; n < kRelaySamples; ++n)
        state.digitalBitSample(0, 0, 0, n) = 7;
    std::vector<std::vector<std::string>> groups(30, {":---", ":---"});
    groups[4][1] = "1A--";
    read(asciiRecord(kFirstLine60, concat(rows(96), krv56xDigitalSection({"ON", "OFF"}, {}))));
    EXPECT_EQ(state.digitalBitSample(0, 0, 0, 1), 0);

    read(asciiRecord(kFirstLine60,
                     concat(rows(96), krv56xDigitalSection({"IDLE", "RISE"}, groups))));
    EXPECT_EQ(state.digitalBitSample(0, 0, 1, 5), 63);
    for (int n : {1, 30, 31, 96})
        EXPECT_EQ(state.digitalBitSample(0, 0, 0, n), 0) << n;
    EXPECT_EQ(bit(0).Displayed, 0); // all its patterns are 0
    EXPECT_EQ(bit(1).Displayed, 1);
    EXPECT_EQ(state.DigitalTraces[0].AnyBitDisplayed, -1);

    // With "Detect Active Digital Channels" a tick left on a channel that
    // stays off is taken away.
    detectActive = true;
    beforeRead = [](RecordState& table) { table.DigitalTraces[0].Bits[0].Displayed = 1; };
    read(asciiRecord(kFirstLine60,
                     concat(rows(96), krv56xDigitalSection({"IDLE", "ON"},
                                                           {{":---", "X   "}, {":---", "X   "}}))));
    EXPECT_EQ(bit(0).Displayed, 0);
    EXPECT_EQ(bit(1).Displayed, 1);
}

TEST_F(Krv56xRead, SecondarySlotKeepsTheReferenceStates)
{
    read(asciiRecord(kFirstLine60, concat(rows(96), section(4, 3))));
    slot = 1;
    read(asciiRecord(kFirstLine60, concat(rows(96), section(4, 3))));
    EXPECT_EQ(state.digitalBitSample(0, 0, 0, 1), -1);
    EXPECT_EQ(state.digitalBitSample(1, 0, 0, 1), -1);
    EXPECT_EQ(state.digitalBitSample(1, 0, 1, 1), 0);
    EXPECT_EQ(state.OscFile[1].AnalogSamples.at(0, 96), 96.0f);
}

TEST_F(Krv56xRead, BrokenFilesAreRefusedBeforeAnythingChanges)
{
    read(asciiRecord(kFirstLine60, concat(rows(96), section(3, 5))));
    const RecordState before = state;
    const std::vector<std::string> names{"NAMESAB", "NAMESCD", "NAMESEF", "NAMESGH"};
    const std::string noFrequency = asciiFirstLine("03/15", "12:34:56.789");
    struct Case
    {
        const char* what;
        std::string text;
        int error;
    };
    const Case cases[] = {
        {"empty", "", 62},
        {"four lines", fixtures::joinRecord({kFirstLine60, "2", "3", "4"}), 62},
        {"no row", asciiRecord(noFrequency, {"", ""}), 62},
        {"names cut", asciiRecord(kFirstLine60, concat(rows(96), {"NAMESAB", "NAMESCD"})), 62},
        {"no dropped line", asciiRecord(kFirstLine60, concat(rows(96), names)), 62},
        {"group cut",
         asciiRecord(noFrequency, concat(rows(96), concat(section(2, 2), {"  3XX", "  3XX"}))), 62},
        {"short name line",
         asciiRecord(kFirstLine60,
                     concat(rows(96), {"NAMESAB", "NAM", "NAMESEF", "NAMESGH", "-----"})),
         5},
        {"short group line",
         asciiRecord(kFirstLine60,
                     concat(rows(96), concat(names, {"-----", "  1::", "  1", "  1", "  1"}))),
         5},
        {"289 channels", asciiRecord(kFirstLine60, concat(rows(96), section(289, 1))), 9},
        {"overflow", asciiRecord(kFirstLine60, {krv56xRow({"0", "0", "0", "0", "0", "9E38", "0"})}),
         6},
        {"sum overflow",
         asciiRecord(kFirstLine60, {krv56xRow({"0", "0", "0", "0", "3E38", "3E38", "0"})}), 6},
        {"no date", asciiRecord("60 Hz", rows(3)), 13},
        {"bad time", asciiRecord(asciiFirstLine("03/15", "12:61:56.789", " 60 Hz"), rows(3)), 13},
    };
    for (const auto& c : cases) {
        try {
            read(c.text);
            ADD_FAILURE() << "accepted: " << c.what;
        } catch (const common::RuntimeException& e) {
            EXPECT_EQ(e.error().number, c.error) << c.what;
            EXPECT_EQ(e.error().source, "Quelvor32") << c.what;
        }
        EXPECT_TRUE(dialogs.shown().empty()) << c.what; // no warning for a refused file
        EXPECT_EQ(state.SampleCount, before.SampleCount) << c.what;
        EXPECT_EQ(record().AnalogSamples, before.OscFile[0].AnalogSamples) << c.what;
        EXPECT_EQ(state.DigitalBitSamples, before.DigitalBitSamples) << c.what;
        EXPECT_EQ(bit(0).BitName, "A0") << c.what;
        EXPECT_EQ(state.DigitalNameOffset, 3) << c.what;
        EXPECT_EQ(state.SampleTimeAxis, before.SampleTimeAxis) << c.what;
        EXPECT_EQ(record().TriggerTimeText, before.OscFile[0].TriggerTimeText) << c.what;
    }
}
