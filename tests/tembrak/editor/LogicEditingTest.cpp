#include "tembrak/editor/LogicEditing.h"
#include "tembrak/editor/TembrakStartUp.h"

#include "common/IniFile.h"
#include "common/ScriptedDialogService.h"
#include "support/TempFolder.h"
#include "tembrak/logic/LogicCategories.h"
#include "tembrak/logic/LogicRecord.h"
#include "tembrak/logic/SignalLabels.h"

#include <gtest/gtest.h>

using namespace tembrak::editor;
using tembrak::logic::LogicState;

namespace {
LogicState krv720(float version)
{
    LogicState s;
    s.PlcVersion = version;
    tembrak::logic::Init_Logic_Signal_Labels(s);
    tembrak::logic::Init_Logic_Categories(s);
    tembrak::logic::Clear_Logic_Data(s);
    s.LastRelayOutput = version < 2.3f ? 9 : 13;
    return s;
}
std::array<int32_t, 16> inputs(const LogicState& s)
{
    return s.LogicData.group(s.CurrentGroup).Inputs.at(static_cast<size_t>(s.CurrentUnit - 1));
}
} // namespace

TEST(GateInputs, NamesFollowTheVersionsGateOrder)
{
    struct Case
    {
        float version;
        int input;
        const char* name;
    };
    for (const Case& c : {Case{1.0f, 1, "11"}, Case{1.0f, 7, "23"}, Case{1.0f, 16, "44"},
                          Case{2.3f, 1, "31"}, Case{2.3f, 5, "11"}, Case{2.3f, 12, "24"}})
        EXPECT_EQ(inputName(c.input, c.version), c.name) << c.version << " " << c.input;
    EXPECT_EQ(selectedInputCaption(2, 4, 7, 1.0f), "Connect Signal to:  G2 - T4:23");
    EXPECT_EQ(selectedInputCaption(3, 7, 5, 2.3f), "Connect Signal to:  G3 - R1:11");
    EXPECT_EQ(firstInputOfUnit(2.3f), 5);
    EXPECT_EQ(unitMenuCaption(9), "Latch 2 R&eset");
    EXPECT_EQ(unitLabelCaption(8), "LS1");
}

TEST(GateInputs, FirstSignalInAnEmptyUnitShutsTheOtherGates)
{
    constexpr int F = 255, T = 1;
    LogicState v1 = krv720(1.0f);
    v1.CurrentInput = 6;
    Connect_Signal_To_Input(v1, 5);
    EXPECT_EQ(inputs(v1),
              (std::array<int32_t, 16>{F, F, F, F, T, 5, T, T, F, F, F, F, F, F, F, F}));
    EXPECT_TRUE(v1.LogicChanged);

    LogicState v2 = krv720(2.3f);
    v2.CurrentInput = 6;
    Connect_Signal_To_Input(v2, 5);
    EXPECT_EQ(inputs(v2),
              (std::array<int32_t, 16>{0, 0, 0, 0, T, 5, T, T, F, F, F, F, 0, 0, 0, 0}));

    // NO CONNECT beside signals of another tool's unit: the signals stay and
    // their gates keep working on them (TRUE beside them), gates without a
    // signal are shut, the selected one opened.
    LogicState mixed = krv720(1.0f);
    mixed.LogicData.group(1).input(9, 1) = 42;
    mixed.CurrentInput = 1;
    Connect_Signal_To_Input(mixed, 5);
    EXPECT_EQ(inputs(mixed),
              (std::array<int32_t, 16>{5, T, T, T, F, F, F, F, 42, T, T, T, F, F, F, F}));
    // The new signal in a gate that holds one already joins it.
    LogicState joined = krv720(1.0f);
    joined.LogicData.group(1).input(9, 1) = 42;
    joined.CurrentInput = 10;
    Connect_Signal_To_Input(joined, 5);
    EXPECT_EQ(inputs(joined),
              (std::array<int32_t, 16>{F, F, F, F, F, F, F, F, 42, 5, T, T, F, F, F, F}));

    // Input 10 of an all-FALSE gate opens it; with 11 TRUE only 10 changes.
    v2.CurrentInput = 10;
    Connect_Signal_To_Input(v2, 7);
    EXPECT_EQ(inputs(v2)[8], T);
    EXPECT_EQ(inputs(v2)[9], 7);
    EXPECT_EQ(inputs(v2)[10], T);
}

TEST(GateInputs, DoubleClickNegates)
{
    LogicState s = krv720(1.0f);
    auto& in = s.LogicData.group(1).Inputs[0];
    in = {1, 255, 5, 0, 255, 255, 255, 255, 255, 1, 255, 255, 0, 0, 0, 0};
    negateInput(s, 1);
    EXPECT_EQ(in[0], 255);
    negateInput(s, 3);
    EXPECT_EQ(in[2], 251);
    EXPECT_TRUE(inputShown(s, 3, false).inverted);
    EXPECT_EQ(inputShown(s, 3, true).text.substr(0, 6), "FB -> ");
    negateInput(s, 3);
    EXPECT_EQ(in[2], 5);
    s.LogicChanged = 0;
    negateInput(s, 4);
    EXPECT_EQ(in[3], 0);
    EXPECT_TRUE(s.LogicChanged);
    // FALSE in an all-FALSE gate: the whole gate becomes TRUE.
    negateInput(s, 5);
    EXPECT_EQ((std::array<int32_t, 4>{in[4], in[5], in[6], in[7]}),
              (std::array<int32_t, 4>{1, 1, 1, 1}));
    // FALSE beside TRUE: only that input.
    negateInput(s, 9);
    EXPECT_EQ(in[8], 1);
    EXPECT_EQ(in[10], 255);
}

TEST(GateInputs, StoredCodesShowTheirLabelsAndMarks)
{
    LogicState s = krv720(2.3f);
    auto& in = s.LogicData.group(1).Inputs[0];
    in[0] = 255;
    in[1] = 200;
    EXPECT_EQ(inputShown(s, 1, false).text, "FALSE");
    EXPECT_FALSE(inputShown(s, 1, false).inverted);
    EXPECT_EQ(inputShown(s, 2, false).text, tembrak::logic::Get_Signal_Label(s, 56));
    EXPECT_TRUE(inputShown(s, 2, false).inverted);
    EXPECT_EQ(inputShown(s, 1, true).text, "FF -> FALSE");
    EXPECT_EQ(inputShown(s, 3, true).text, "0 -> NO CONNECT");
}

TEST(GateInputs, ClearingALatchHalfClearsTheSharedSlotOnly)
{
    LogicState s = krv720(2.3f);
    s.CurrentUnit = 8;
    s.LogicData.group(1).input(3, 8) = 9;
    s.LogicData.group(1).input(3, 7) = 9;
    s.LogicData.group(1).outputMap(7, 1) = 65536;
    s.CurrentUnit = 7;
    clearDisplayedUnit(s);
    EXPECT_EQ(s.LogicData.group(1).input(3, 7), 0);
    EXPECT_EQ(s.LogicData.group(1).input(3, 8), 9);
    EXPECT_EQ(s.LogicData.group(1).outputMap(7, 1), 0);
}

TEST(TimerEntry, ReadsTheRangeWithoutOverflow)
{
    using K = TimerEntry::Kind;
    struct Case
    {
        const char* text;
        K kind;
        int32_t value;
        const char* normal;
    };
    for (const Case& c :
         {Case{"", K::Empty, 0, ""}, Case{"0", K::Valid, 0, "0"}, Case{"025", K::Valid, 25, "25"},
          Case{"600000", K::Valid, 600000, "600000"},
          Case{"0000000000600000", K::Valid, 600000, "600000"},
          Case{"600001", K::OutOfRange, 0, ""},
          Case{"99999999999999999999999", K::OutOfRange, 0, ""},
          Case{"4294967296", K::OutOfRange, 0, ""}, Case{"12a", K::OutOfRange, 0, ""},
          Case{"-5", K::OutOfRange, 0, ""}}) {
        const TimerEntry e = readTimerText(c.text);
        EXPECT_EQ(e.kind, c.kind) << c.text;
        EXPECT_EQ(e.value, c.value) << c.text;
        EXPECT_EQ(e.text, c.normal) << c.text;
    }
    EXPECT_EQ(timerReadout(61500), "Min:1 Sec:1 mSec:500");
    EXPECT_EQ(timerReadout(600000), "Min:10 Sec:0 mSec:0");
    EXPECT_EQ(timerReadout(250), "Min:0 Sec:0 mSec:250");
    EXPECT_EQ(timerRangeMessage(), "An integer in the range 0 to 600000 must be entered.");
    EXPECT_EQ(timerKey('7'), TimerKey::Pass);
    EXPECT_EQ(timerKey(8), TimerKey::Pass);
    EXPECT_EQ(timerKey(13), TimerKey::Swallow);
    EXPECT_EQ(timerKey('a'), TimerKey::Refuse);
    EXPECT_EQ(timerKey(3), TimerKey::Refuse);
}

TEST(RelayMap, LayoutOfEachRange)
{
    struct Case
    {
        int first, last, height, width, lastLeft, lastTop;
    };
    for (const Case& c : {Case{2, 9, 2260, 1200, 120, 1920}, Case{2, 13, 3220, 1200, 120, 2880},
                          Case{1, 40, 4180, 1800, 1360, 1920}}) {
        const RelayMapLayout m = layoutRelayMap(c.first, c.last);
        EXPECT_EQ(m.frameHeight, c.height) << c.last;
        EXPECT_EQ(m.frameWidth, c.width) << c.last;
        EXPECT_EQ(m.boxes.back().left, c.lastLeft) << c.last;
        EXPECT_EQ(m.boxes.back().top, c.lastTop) << c.last;
    }
}

TEST(RelayMap, TicksSetOnlyTheirBitInTheUnitsSlot)
{
    LogicState s = krv720(2.3f);
    setRelayOutput(s, 2, true);
    EXPECT_EQ(s.LogicData.group(1).outputMap(1, 1), 65536);
    setRelayOutput(s, 13, true);
    setRelayOutput(s, 2, false);
    EXPECT_EQ(s.LogicData.group(1).outputMap(1, 1), 32);
    s.CurrentUnit = 8;
    setRelayOutput(s, 5, true);
    s.CurrentUnit = 7;
    const auto boxes = relayBoxStates(s);
    ASSERT_EQ(boxes.size(), 18u);
    EXPECT_TRUE(boxes[4].ticked);
    EXPECT_FALSE(boxes[1].ticked);

    LogicState k = s;
    k.PlcModel = tembrak::logic::plcmodel::Krv710;
    k.FirstRelayOutput = 1;
    k.LastRelayOutput = 40;
    k.CurrentUnit = 1;
    setRelayOutput(k, 17, true);
    EXPECT_EQ(k.LogicData.group(1).outputMap(1, 2), 32768);
    EXPECT_EQ(relayBoxStates(k).size(), 40u);
    EXPECT_TRUE(relayBoxStates(k)[16].ticked);
}

TEST(CategorySlots, RunDownTheRightEdgeInColumns)
{
    const LogicState s = krv720(2.3f);
    const auto slots = categorySlots(s, 19200, 9000);
    EXPECT_EQ(slots[0].left, 19200 - 4020);
    EXPECT_EQ(slots[1].top, 300);
    EXPECT_EQ(slots[15].top, 4500);
    EXPECT_EQ(slots[16].top, 0);
    EXPECT_EQ(slots[16].left, 19200 - 8040);
    EXPECT_EQ(slots.size(), 31u);
}

TEST(TembrakCaptions, CaptionFileLabelAndPath)
{
    LogicState s = krv720(2.3f);
    s.LogicFilePath = "/home/x/New_File.pl";
    s.LogicFileName = "New_File.pl";
    EXPECT_EQ(mainWindowCaption(s),
              "KRV720 Programmable Logic          (File: /home/x/New_File.pl) Version: 2.30");
    std::tm now{};
    now.tm_year = 126;
    now.tm_mon = 11;
    now.tm_mday = 14;
    now.tm_hour = 13;
    EXPECT_EQ(fileLabelText(s, now), "File: New_File.pl\r\nDate:12/14/2026\r\nTime:13:00:00");
    s.PlcModel = tembrak::logic::plcmodel::Krv710;
    s.Krv710Header.DatabaseVersion = 1.2f;
    s.Krv710Header.Options = 3;
    EXPECT_NE(fileLabelText(s, now).find("\r\nVersion:1.20  Options:0003"), std::string::npos);
    EXPECT_EQ(Get_Path_Of_File("C:\\Logic\\A.pl"), "C:\\Logic\\");
    EXPECT_EQ(Get_Path_Of_File("A.pl"), "");
    EXPECT_EQ(fileNameOf("/a/b/Unit1.pl"), "Unit1.pl");
}

TEST(TembrakStartUp, ResetsTheSectionOfAnotherVersionButKeepsRecentFiles)
{
    testsupport::TempFolder folder;
    const std::string ini = folder.file("Haldrix.ini");
    {
        common::IniFile f(ini);
        f.write("Tembrak", "TembrakVersion", "3.010000");
        f.write("Tembrak", "PrintWinTop", "55");
        f.write("Tembrak", "HomeDir", "/no/such/folder");
        f.write("Tembrak Recent", "Recent0", "/a/B.pl,B.pl,1");
    }
    common::ScriptedDialogService dialogs;
    common::UtilLib config(dialogs, ini);
    EXPECT_EQ(checkTembrakStartUp(config, 3.04f, 2, folder.path()), folder.path());
    common::IniFile f(ini);
    EXPECT_EQ(f.readString("Tembrak", "TembrakVersion", ""), "3.040000");
    EXPECT_EQ(f.readString("Tembrak", "Revision", ""), "2");
    EXPECT_EQ(f.readString("Tembrak", "HomeDir", ""), folder.path());
    EXPECT_EQ(f.readString("Tembrak", "PrintWinTop", "<none>"), "<none>");
    EXPECT_EQ(f.readString("Tembrak Recent", "Recent0", ""), "/a/B.pl,B.pl,1");
    // A version text that is not a number counts as another version.
    f.write("Tembrak", "TembrakVersion", "x");
    f.write("Tembrak", "PrintWinTop", "55");
    checkTembrakStartUp(config, 3.04f, 2, folder.path());
    EXPECT_EQ(common::IniFile(ini).readString("Tembrak", "PrintWinTop", "<none>"), "<none>");
    // The same version is kept at the next start, whatever its digits (some
    // versions read back as numbers are not those that were written).
    for (const float version : {3.04f, 1.18f, 1.57f}) {
        checkTembrakStartUp(config, version, 2, folder.path());
        common::IniFile(ini).write("Tembrak", "PrintWinTop", "55");
        checkTembrakStartUp(config, version, 2, folder.path());
        EXPECT_EQ(common::IniFile(ini).readString("Tembrak", "PrintWinTop", "<none>"), "55")
            << version;
    }
}

// The arguments joined by blanks are one path, a relative one in the folder
// the program was started in; the bytes stay as given.
TEST(TembrakStartUp, CommandLineIsOnePathFromTheStartFolder)
{
    const std::string start = "/home/pe/logic";
    const struct
    {
        std::vector<std::string> arguments;
        std::string path;
    } cases[] = {
        {{"Unit1.pl"}, start + "/Unit1.pl"},
        {{"Unit", "1.pl"}, start + "/Unit 1.pl"},
        {{"sub/Unit", "", "1.pl"}, start + "/sub/Unit  1.pl"},
        {{"Unit\xE9.pl"}, start + "/Unit\xE9.pl"},
        {{"/data/Unit", "1.pl"}, "/data/Unit 1.pl"},
        {{"\"Unit1.pl\""}, start + "/\"Unit1.pl\""},
        {{""}, ""},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandLinePath(c.arguments, start), c.path) << c.path;
}
