#include "tembrak/logic/PlLogicFile.h"
#include "tembrak/logic/LogicRecord.h"

#include "common/RuntimeError.h"
#include "common/ScriptedDialogService.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>

using namespace tembrak::logic;

namespace {
std::vector<uint8_t> bytesOf(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::string textOf(const std::vector<uint8_t>& b, size_t from, size_t count)
{
    return std::string(b.begin() + static_cast<long>(from),
                       b.begin() + static_cast<long>(from + count));
}

std::vector<uint8_t> slice(const std::vector<uint8_t>& b, size_t from, size_t count)
{
    return std::vector<uint8_t>(b.begin() + static_cast<long>(from),
                                b.begin() + static_cast<long>(from + count));
}

// A new KRV720 logic as the start-up makes it.
LogicState newLogic(float version)
{
    LogicState s;
    s.PlcVersion = version;
    Clear_Logic_Data(s);
    return s;
}
} // namespace

TEST(PlFile, FormatToIntelLongReversesTheBytes)
{
    const std::pair<int32_t, int32_t> cases[] = {
        {200, static_cast<int32_t>(0xC8000000u)},
        {-1, -1},
        {65536, 256},
        {0, 0},
        {static_cast<int32_t>(0x12345678), static_cast<int32_t>(0x78563412)}};
    for (const auto& [value, swapped] : cases) {
        EXPECT_EQ(FormatToIntelLong(value), swapped) << value;
        EXPECT_EQ(FormatToIntelLong(swapped), value) << value;
    }
}

TEST(PlFile, WorkedExampleGroupBytes)
{
    LogicState s = newLogic(2.3f);
    PlcLogicGroup& g1 = s.LogicData.group(1);
    g1.input(5, 1) = 2;
    g1.timer(1, 1) = 200;
    g1.outputMap(7, 1) = relayOutputBit(s, 3);
    s.LogicData.group(2).timer(2, 6) = 600000;
    s.LogicData.group(3).outputMap(1, 1) = relayOutputBit(s, 2);

    const std::vector<uint8_t> b = plLogicBytes(s);
    ASSERT_EQ(b.size(), 2048u);
    std::vector<uint8_t> group1(240, 0);
    group1[4] = 2;
    group1[163] = 0xC8;
    group1[234] = 0x80;
    EXPECT_EQ(slice(b, 128, 240), group1);
    EXPECT_EQ(slice(b, 128 + 240 + 164 + 40, 4), (std::vector<uint8_t>{0x00, 0x09, 0x27, 0xC0}));
    EXPECT_EQ(slice(b, 128 + 480 + 208, 4), (std::vector<uint8_t>{0x00, 0x01, 0x00, 0x00}));
}

TEST(PlFile, NewLogicHeaderBytes)
{
    LogicState s = newLogic(2.3f);
    const std::vector<uint8_t> b = plLogicBytes(s);
    EXPECT_EQ(textOf(b, 0, 14), std::string("plcd\0\0\0\0"
                                            "2.30  ",
                                            14));
    EXPECT_EQ(b.size(), 2048u);
    for (size_t i = 14; i < 2048; ++i)
        ASSERT_EQ(b[i], 0) << i;
}

TEST(PlFile, ByteIdenticalRoundTrip)
{
    // Every field carried, spares zero: read then write gives the same bytes.
    std::vector<uint8_t> original(2048, 0);
    const std::string header = std::string("ABCD\0\0\0\0"
                                           "2.3   ",
                                           14);
    std::copy(header.begin(), header.end(), original.begin());
    original[14] = 0x80; // HeaderValue, negative
    original[17] = 0x01;
    for (size_t i = 18; i < 58; ++i)
        original[i] = static_cast<uint8_t>('a' + i % 26);
    for (size_t i = 128; i < 2048; ++i)
        original[i] = static_cast<uint8_t>(i * 7 + 3);
    LogicState s;
    readPlLogicBytes(original, s);
    EXPECT_EQ(s.LogicData.HeaderValue, static_cast<int32_t>(0x80000001u));
    EXPECT_EQ(plLogicBytes(s), original);
}

TEST(PlFile, VersionTextDecidesVersionAndRelays)
{
    struct Case
    {
        std::string text;
        float version;
        int lastRelay;
    };
    const Case cases[] = {
        {std::string(6, '\0'), 1.0f, 9},
        {"2.3   ", 2.3f, 13},
        {" 2.30 ", 2.3f, 13},
        {"1.00  ", 1.0f, 9},
        {"2.29  ", 2.29f, 9},
        {"2,30  ", 1.0f, 9},
        {"abc   ", 1.0f, 9},
        {"1E+99 ", 1.0f, 9},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> file(2048, 0);
        std::copy(c.text.begin(), c.text.end(), file.begin() + 8);
        LogicState s;
        readPlLogicBytes(file, s);
        EXPECT_EQ(s.PlcVersion, c.version) << c.text;
        EXPECT_EQ(s.FirstRelayOutput, 2);
        EXPECT_EQ(s.LastRelayOutput, c.lastRelay) << c.text;
        EXPECT_EQ(slice(plLogicBytes(s), 8, 6), bytesOf(c.text)) << "written back unchanged";
    }
}

TEST(PlFile, VersionTextIgnoresTheLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        FAIL() << "no locale with a decimal comma (tools/setup.sh generates de_DE.UTF-8)";
    EXPECT_EQ(versionOfText("2.3   "), 2.3f);
    EXPECT_EQ(versionFieldText(2.3f), "2.30  ");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(PlFile, ShortLongAndEmptyFiles)
{
    LogicState s;
    readPlLogicBytes({}, s);
    EXPECT_EQ(s.PlcVersion, 1.0f);
    EXPECT_EQ(s.LogicData.group(8), PlcLogicGroup{});

    std::vector<uint8_t> shortFile(133, 0);
    shortFile[128 + 4] = 9; // group 1, unit 1, input 5
    readPlLogicBytes(shortFile, s);
    EXPECT_EQ(s.LogicData.group(1).input(5, 1), 9);
    EXPECT_EQ(s.LogicData.group(1).timer(1, 1), 0);

    std::vector<uint8_t> longFile(3000, 0xFF);
    std::fill(longFile.begin(), longFile.begin() + 2048, 0);
    readPlLogicBytes(longFile, s);
    EXPECT_EQ(s.LogicData.group(8), PlcLogicGroup{});
}

TEST(PlFile, ReadingSetsKrv720ModelAndKeepsOutputWordsAboveOne)
{
    LogicState s;
    s.PlcModel = plcmodel::Krv710;
    s.NumberOfGroups = 6;
    s.SignalCount = 1000;
    s.LogicData.group(8).outputMap(3, 2) = 77;
    std::vector<uint8_t> file(2048, 0);
    file[128 + 7 * 240] = 5; // group 8, unit 1, input 1
    readPlLogicBytes(file, s);
    EXPECT_EQ(s.PlcModel, plcmodel::Krv720);
    EXPECT_EQ(s.NumberOfGroups, 8);
    EXPECT_EQ(s.SignalCount, 256);
    EXPECT_EQ(s.CategoryCount, 30);
    EXPECT_EQ(s.LogicData.group(8).input(1, 1), 5);
    EXPECT_EQ(s.LogicData.group(8).outputMap(3, 2), 77);
}

TEST(PlFile, DandrixFileReadsAsVersion1AndKeepsItsZeroVersionText)
{
    std::vector<uint8_t> file(2048, 0);
    std::copy_n("plcd", 4, file.begin());
    LogicState s;
    readPlLogicBytes(file, s);
    EXPECT_EQ(s.PlcVersion, 1.0f);
    EXPECT_EQ(s.LastRelayOutput, 9);
    EXPECT_EQ(plLogicBytes(s), file);
}

TEST(PlFile, CodeThatDoesNotFitItsByteIsNotWritten)
{
    LogicState s = newLogic(2.3f);
    s.LogicData.group(2).input(3, 4) = 300;
    EXPECT_THROW(plLogicBytes(s), common::RuntimeException);
}

class PlFileOnDisk : public ::testing::Test
{
protected:
    testsupport::TempFolder folder;
    common::ScriptedDialogService dialogs{"Tembrak32"};
};

TEST_F(PlFileOnDisk, SaveThenOpenGivesTheSameLogic)
{
    LogicState s = newLogic(2.3f);
    s.LogicData.group(4).input(16, 10) = 200;
    s.LogicData.group(4).timer(2, 3) = 12345;
    s.LogicChanged = -1;
    const std::string path = folder.file("Logic.pl");
    ASSERT_TRUE(saveLogicFile(path, s, dialogs));
    EXPECT_EQ(s.LogicChanged, 0);
    EXPECT_EQ(folder.read("Logic.pl").size(), 2048u);

    LogicState read;
    read.LogicChanged = -1;
    ASSERT_TRUE(openPlLogicFile(path, read, dialogs));
    EXPECT_EQ(read.LogicData, s.LogicData);
    EXPECT_EQ(read.LogicFilePath, path);
    EXPECT_EQ(read.LogicFileName, "Logic.pl");
    EXPECT_EQ(read.LogicChanged, 0);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(PlFileOnDisk, ReadOnlyFileIsRefusedWithTheAccessDeniedMessage)
{
    folder.write("Locked.pl", "old");
    std::filesystem::permissions(folder.file("Locked.pl"), std::filesystem::perms::owner_read);
    LogicState s = newLogic(2.3f);
    s.LogicChanged = -1;
    dialogs.answer(common::Answer::Ok);
    EXPECT_FALSE(saveLogicFile(folder.file("Locked.pl"), s, dialogs));
    EXPECT_EQ(s.LogicChanged, -1);
    EXPECT_EQ(folder.read("Locked.pl"), "old");
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_EQ(dialogs.messageTexts()[0],
              "Access denied.  File may be locked or in use by another program.");
    EXPECT_EQ(dialogs.last().message.title, "Disk Error");
}

TEST_F(PlFileOnDisk, MissingFileIsRefusedWithAMessageAndCreatesNothing)
{
    LogicState s = newLogic(1.0f);
    s.LogicData.group(1).input(1, 1) = 3;
    s.LogicFilePath = "before.pl";
    const LogicState before = s;
    dialogs.answer(common::Answer::Ok);
    EXPECT_FALSE(openPlLogicFile(folder.file("Missing.pl"), s, dialogs));
    EXPECT_FALSE(folder.exists("Missing.pl"));
    EXPECT_EQ(s.LogicData, before.LogicData);
    EXPECT_EQ(s.PlcVersion, 1.0f);
    EXPECT_EQ(s.LogicFilePath, "before.pl");
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_EQ(dialogs.messageTexts()[0], "File not found.");
    EXPECT_EQ(dialogs.last().message.title, "Disk Error");
}

TEST_F(PlFileOnDisk, FailedSaveKeepsTheOldFileAndTheChangedFlag)
{
    const std::string path = folder.file("NoFolder/Logic.pl");
    LogicState s = newLogic(2.3f);
    s.LogicChanged = -1;
    dialogs.answer(common::Answer::Ok);
    EXPECT_FALSE(saveLogicFile(path, s, dialogs));
    EXPECT_EQ(s.LogicChanged, -1);
    EXPECT_FALSE(dialogs.messageTexts().empty());

    // A code that does not fit: the general save message, the old file untouched.
    folder.write("Keep.pl", "old");
    s.LogicData.group(1).input(1, 1) = 999;
    dialogs.clear();
    EXPECT_FALSE(saveLogicFile(folder.file("Keep.pl"), s, dialogs));
    EXPECT_EQ(folder.read("Keep.pl"), "old");
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_EQ(dialogs.messageTexts()[0].rfind("There was an error trying to save the File.", 0),
              0u);
}
