#include "quelvor/record/KrvRecordReader.h"
#include "common/ModUtilLib.h"
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogService.h"
#include "quelvor/record/DigitalTraces.h"
#include "quelvor/record/KrvFormat.h"
#include "quelvor/record/OpenDataFile.h"
#include "quelvor/record/RecordModel.h"
#include "tools/fixtures/quelvor/KrvFixture.h"

#include "support/FakeOpenHost.h"
#include "support/RecordReads.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace quelvor::record;
using testsupport::TempFolder;

namespace {

fixtures::KrvRecordSpec recordSpec(int16_t firmware, size_t samples)
{
    fixtures::KrvRecordSpec spec;
    spec.firmwareCode = firmware;
    spec.stationName = fixtures::krvName("SUB A");
    spec.bayName = fixtures::krvName("BAY 1");
    spec.lineName = fixtures::krvName("LINE 1");
    spec.k0Magnitude = 0.75f;
    spec.k0Angle = -4.0f;
    spec.lineLengthInKm = 1;
    spec.lineR1PerUnit = 0.02f;
    spec.lineX1PerUnit = 0.3f;
    spec.faultTypeCode = 1;
    spec.faultDistance = 12.5f;
    spec.targetBits = 0x41;
    spec.samples.resize(samples);
    return spec;
}

struct KrvReader : ::testing::Test
{
    TempFolder folder;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    std::unique_ptr<common::ModUtilLib> config;
    std::unique_ptr<SettingsHandOff> handOff;
    RecordState state;
    std::bitset<kAnalogChannels> ticked = kDefaultTickedChannels;
    RecordRead last; // what the last read returned

    void SetUp() override
    {
        common::setProgramFolder(folder.path());
        config = std::make_unique<common::ModUtilLib>(dialogs);
        handOff = std::make_unique<SettingsHandOff>(dialogs, *config);
    }
    void TearDown() override { common::setProgramFolder(""); }

    // The file read as the open command reads it: prepared, read, its
    // messages shown, committed unless refused, then the settings hand-off.
    void readFile(const std::string& path, int slot)
    {
        ReadContext ctx;
        ctx.ticked = ticked;
        last = testsupport::readRecordInto(
            state, slot, path,
            [&](RecordRead table) { return Read_KRV_Binary_File(path, std::move(table), ctx); },
            {&dialogs, handOff.get(), ticked});
    }

    void read(const std::vector<uint8_t>& bytes, int slot = 0, const std::string& name = "a.krv")
    {
        folder.write(name, std::string(bytes.begin(), bytes.end()));
        readFile(folder.file(name), slot);
    }

    int refusal(const std::vector<uint8_t>& bytes, int slot = 0)
    {
        try {
            read(bytes, slot);
        } catch (const common::RuntimeException& e) {
            EXPECT_EQ(e.error().source, "Quelvor32");
            return e.error().number;
        }
        return 0;
    }
};

} // namespace

TEST(KrvFormat, ConversionsOfTheRecordsNumbersAndTexts)
{
    EXPECT_EQ(Swap_Bytes_16(0x0080), -32768);
    EXPECT_EQ(Swap_Bytes_16(-1), -1);
    EXPECT_EQ(Swap_Bytes_32(0x11223344), 0x44332211);
    EXPECT_EQ(Bits_To_Single(0x42700000), 60.0f);
    EXPECT_EQ(Bits_To_Single(0x44960000), 1200.0f);
    EXPECT_EQ(Bits_To_Single(0), 0.0f);
    EXPECT_THROW(Bits_To_Single(0x7FC00000), common::RuntimeException);
    EXPECT_EQ(Unsigned_Long_Mod(-1, 92), 11);
    EXPECT_EQ(Unsigned_Long_Mod(185, 92), 1);
    EXPECT_EQ(Unsigned_Long_Mod(5, 0), 0);
    EXPECT_EQ(Cut_At_Control_Char(std::string("LINE 1") + std::string(10, '\0')), "LINE 1");
    EXPECT_EQ(Cut_At_Control_Char("ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Cut_At_Control_Char(std::string("\0AB", 3)), "");
    EXPECT_EQ(Cut_At_Control_Char("AB\xE9"
                                  "C"),
              "AB");
    const std::pair<uint8_t, int> years[] = {
        {0x99, 1999}, {0x00, 2000}, {0x95, 2095}, {0x96, 1996}, {0x97, 1997}};
    for (auto [code, year] : years)
        EXPECT_EQ(Bcd_Year_To_Year(code), year);
    EXPECT_THROW(Bcd_Year_To_Year(0x9A), common::RuntimeException);
}

TEST_F(KrvReader, FirmwareZeroRecordUsesTheDefaults)
{
    auto spec = recordSpec(0, 45);
    spec.samples[0].words[7] = 7;
    spec.samples[0].words[8] = 14;
    spec.samples[0].words[9] = 21;
    state.Settings.InputNames[3] = "user name";
    read(fixtures::writeKrvRecord(spec), 0, "rec.krv");
    EXPECT_EQ(state.SampleCount, 45);
    EXPECT_EQ(state.SampleRate, 1200.0f);
    EXPECT_EQ(state.SystemFrequency, 60.0f);
    EXPECT_EQ(state.SamplesPerCycle, 20);
    EXPECT_EQ(state.RatedCurrent, 5);
    EXPECT_EQ(state.RelayFirmwareVersion, 0.0f);
    EXPECT_EQ(state.CurrentScaleFactor, 0.1138916015625);
    EXPECT_EQ(state.VoltageScaleFactor, 0.1228515625);
    EXPECT_EQ(state.Settings.InputNames[3], "Input 3");
    EXPECT_EQ(state.Settings.OutputNames[1], "In Service");
    const auto& a = state.OscFile[0].AnalogSamples;
    EXPECT_EQ(a.at(0, 1), 0.7972412109375f);
    EXPECT_FLOAT_EQ(a.at(4, 1), a.at(0, 1) + a.at(1, 1) + a.at(2, 1));
    EXPECT_EQ(state.RecordTitleLine, "File: rec.KRV"); // the name as the slot keeps it
    EXPECT_EQ(last.scrollMaximum, 45);
    EXPECT_EQ(state.OscFile[0].StationName, "SUB A           ");
    EXPECT_EQ(state.OscFile[0].LineName, "LINE 1          ");
    EXPECT_FLOAT_EQ(state.OscFile[0].K0Magnitude, 0.75f);
    EXPECT_EQ(state.OscFile[0].FaultTypeCode, 1);
    EXPECT_FLOAT_EQ(state.OscFile[0].FaultDistance, 12.5f);
    EXPECT_FLOAT_EQ(state.SampleTimeAxis[40], 0.0f);
    EXPECT_FLOAT_EQ(state.SampleTimeAxis[41], 1000.0f / 1200.0f);
    for (int n : {1, 20, 21, 40, 41}) {
        EXPECT_EQ(state.RowSampleNumbers[static_cast<size_t>(n)], (n - 1) % 20 + 1);
        EXPECT_EQ(state.RowCycleNumbers[static_cast<size_t>(n)], (n - 1) / 20 + 1);
    }
}

TEST_F(KrvReader, ScaleFactorsChangeAtFirmware123)
{
    for (auto [code, fromHeader] : {std::pair{int16_t{122}, false}, std::pair{int16_t{123}, true},
                                    std::pair{int16_t{230}, true}}) {
        auto spec = recordSpec(code, 1);
        spec.currentScaleFactor = 0.5f;
        spec.voltageScaleFactor = 0.25f;
        spec.currentRatioPrimary = 600;
        spec.samples[0].words[7] = 4;
        read(fixtures::writeKrvRecord(spec));
        EXPECT_FLOAT_EQ(state.RelayFirmwareVersion, code / 100.0f);
        EXPECT_EQ(state.CurrentScaleFactor, fromHeader ? 0.5 : 0.1138916015625) << code;
        EXPECT_EQ(state.OscFile[0].AnalogSamples.at(0, 1),
                  fromHeader ? 2.0f : static_cast<float>(4 * 0.1138916015625));
        EXPECT_EQ(state.OscFile[0].CurrentRatioPrimary, fromHeader ? 600 : 0) << code;
    }
}

TEST_F(KrvReader, KeepsAtMost340SamplesAndTakesTheTriggerTimeFromRecord39)
{
    auto spec = recordSpec(231, 345);
    auto& s39 = spec.samples[38];
    s39.seconds = 0x05;
    s39.minutes = 0x30;
    s39.hours = 0x14;
    s39.day = 0x07;
    s39.month = 0x11;
    s39.year = 0x02;
    s39.tickCount = 0;
    spec.samples[39].tickCount = 46; // not the trigger record
    read(fixtures::writeKrvRecord(spec));
    EXPECT_EQ(state.SampleCount, 340);
    EXPECT_EQ(last.scrollMaximum, 340);
    EXPECT_EQ(state.OscFile[0].TriggerTimeText, "11/07/2002 14:30:05.00000");
    EXPECT_EQ(state.OscFile[0].FirstSampleTimeText, "11/07/2002 14:30:04.96750");

    state.OscFile[0].TriggerTimeText = "old";
    read(fixtures::writeKrvRecord(recordSpec(231, 38)));
    EXPECT_EQ(state.OscFile[0].TriggerTimeText, ""); // nothing of the earlier record stays
}

TEST_F(KrvReader, TickCountGivesTheFractionOfTheSecond)
{
    auto spec = recordSpec(231, 39);
    fixtures::setTimeStamp(spec.samples[38], {2002, 11, 7, 14, 30, 5, 46});
    read(fixtures::writeKrvRecord(spec));
    EXPECT_EQ(state.OscFile[0].TriggerTimeText, "11/07/2002 14:30:05.50000");
    spec.samples[38].month = 0x13; // not a month: both texts stay empty
    read(fixtures::writeKrvRecord(spec));
    EXPECT_EQ(state.OscFile[0].TriggerTimeText, "");
    EXPECT_EQ(state.OscFile[0].FirstSampleTimeText, "");
}

TEST_F(KrvReader, BlankNamesGetPlaceholders)
{
    auto spec = recordSpec(231, 1);
    spec.stationName = fixtures::krvName("", ' ');
    spec.bayName = fixtures::krvName("");
    read(fixtures::writeKrvRecord(spec));
    EXPECT_EQ(state.OscFile[0].StationName, "No Station Name ");
    EXPECT_EQ(state.OscFile[0].BayName, "No Bay Name     ");
}

TEST_F(KrvReader, PeakCurrentFollowsChannelThreesBoxAndIgnoresNegativeSequence)
{
    auto spec = recordSpec(231, 2);
    spec.currentScaleFactor = 1.0f;
    spec.samples[0].words[10] = 50; // Ip
    spec.samples[1].words[7] = 10;  // Ia, Ib = Ic = 0: channel 5 gets 2 x 10 x ...
    spec.samples[1].words[8] = -10;
    ticked.reset(3);
    read(fixtures::writeKrvRecord(spec));
    EXPECT_EQ(state.OscFile[0].PeakCurrent, 10.0f);
    EXPECT_GT(std::fabs(state.OscFile[0].AnalogSamples.at(5, 2)), 10.0f);
    ticked.set(3);
    read(fixtures::writeKrvRecord(spec));
    EXPECT_EQ(state.OscFile[0].PeakCurrent, 50.0f);
}

TEST_F(KrvReader, ActiveDigitalBitsAreTicked)
{
    auto spec = recordSpec(231, 3);
    for (auto& s : spec.samples)
        fixtures::setDigitalWord(s, 0, 0x0001);
    read(fixtures::writeKrvRecord(spec));
    ASSERT_EQ(state.DigitalTraces[0].Bits[0].InUse, -1);
    EXPECT_EQ(state.DigitalTraces[0].Bits[0].Displayed, 1);
    EXPECT_EQ(state.DigitalTraces[0].Bits[1].Displayed, 0);
    EXPECT_EQ(state.OscFile[0].DigitalWords.at(0, 2), 1);
    EXPECT_EQ(state.DigitalWordCount, 16);
}

TEST_F(KrvReader, SecondaryOfAnotherKindIsRefusedAndChangesNothing)
{
    read(fixtures::writeKrvRecord(recordSpec(231, 10)));
    state.PhaseRotation = "ACB";
    state.Settings.InputNames[1] = "Breaker";
    const auto reference = state.OscFile[0].AnalogSamples;
    const auto header = state.KrvHeaderRecord;
    struct Case
    {
        float frequency;
        int16_t spc;
        int16_t rated;
        const char* text;
    };
    const Case cases[] = {
        {50, 20, 5,
         "Aborting opening of secondary data file.  The line frequency is different from the "
         "primary data file.  They must be the same."},
        {60, 16, 5,
         "Aborting opening of secondary data file.  The number of samples per cycle is different "
         "from the primary data file.  They must be the same."},
        {60, 20, 1,
         "Aborting opening of secondary data file.  The oscillographic data files must both be "
         "from a 1Amp or 5Amp relay."},
    };
    for (const auto& c : cases) {
        auto spec = recordSpec(0, 10); // a firmware-0 record would reset the names
        spec.firmwareCode = 122;
        spec.powerFrequency = c.frequency;
        spec.samplesPerCycle = c.spc;
        spec.ratedCurrent = c.rated;
        spec.stationName = fixtures::krvName("OTHER");
        dialogs.clear();
        read(fixtures::writeKrvRecord(spec), 1);
        EXPECT_TRUE(last.refused);
        EXPECT_EQ(last.record.OpenAborted, -1);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.last().message.text, c.text);
        EXPECT_EQ(dialogs.last().message.buttons, common::Buttons::OkCancel);
        EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
        EXPECT_EQ(last.record.OscFile[1].AnalogSamples.at(0, 1), 0.0f);
        EXPECT_NE(last.record.OscFile[1].StationName, "OTHER           ");
        EXPECT_TRUE(state.OscFile[1].isEmpty());
    }
    EXPECT_EQ(state.OscFile[0].AnalogSamples, reference);
    EXPECT_EQ(state.KrvHeaderRecord, header);
    EXPECT_FLOAT_EQ(state.RelayFirmwareVersion, 2.31f);
    EXPECT_EQ(state.PhaseRotation, "ACB");
    EXPECT_EQ(state.Settings.InputNames[1], "Breaker");
    EXPECT_EQ(state.SystemFrequency, 60.0f);
}

TEST_F(KrvReader, ImagesAreCutForTheSettingsEditor)
{
    auto spec = recordSpec(231, 2);
    fixtures::KrvImageBlocks images;
    images.shared.assign(128, 1);
    images.settings1.assign(1000, 2);
    images.settings2.assign(2000, 3);
    images.logic.assign(2048, 4);
    spec.images = images;
    spec.imagePadding = 100;
    spec.samples[1].words[7] = 99;
    dialogs.answerOpen(std::nullopt); // no Dandrix32 here
    read(fixtures::writeKrvRecord(spec));
    const std::string bin = folder.read("Temp.bin"), plc = folder.read("Temp.plc");
    ASSERT_EQ(bin.size(), 3128u);
    ASSERT_EQ(plc.size(), 2176u);
    EXPECT_EQ(bin.substr(0, 128), plc.substr(0, 128));
    EXPECT_EQ(bin[128], 2);
    EXPECT_EQ(plc[128], 4);
    EXPECT_EQ(state.SampleCount, 2);
    EXPECT_EQ(state.OscFile[0].AnalogSamples.at(0, 2), static_cast<float>(99 * 0.1138916015625));
    EXPECT_EQ(state.PhaseRotation, "ABC"); // set while Dandrix32 was looked for

    // A first-sample offset inside the images means right after them.
    spec.imagePadding = 0;
    spec.firstSampleOffset = 600;
    read(fixtures::writeKrvRecord(spec));
    EXPECT_EQ(state.OscFile[0].AnalogSamples.at(0, 2), static_cast<float>(99 * 0.1138916015625));
}

TEST_F(KrvReader, EveryWordGoesToItsChannel)
{
    auto spec = recordSpec(231, 1);
    spec.currentScaleFactor = 1.0f;
    spec.voltageScaleFactor = 2.0f;
    spec.smallCurrentScaleFactor = 0.5f;
    spec.countScaleFactor = 0.25f;
    auto& w = spec.samples[0].words;
    for (int i = 0; i < 50; ++i)
        w[static_cast<size_t>(i)] = static_cast<int16_t>(100 + i);
    spec.samples[0].digitalWords13To16 = {0x1313, 0x1414, 0x1515, 0x1616};
    read(fixtures::writeKrvRecord(spec));
    const auto& r = state.OscFile[0];
    struct Case
    {
        int channel;
        int word;
        double factor;
    };
    const Case analog[] = {{0, 7, 1},      {1, 8, 1},      {2, 9, 1},     {3, 10, 1},
                           {6, 4, 2},      {7, 5, 2},      {8, 6, 2},     {12, 0, 0.5},
                           {13, 1, 0.5},   {14, 2, 0.5},   {15, 3, 0.5},  {16, 11, 0.25},
                           {17, 12, 0.25}, {18, 13, 0.25}, {19, 14, 0.25}};
    for (const auto& c : analog)
        EXPECT_EQ(r.AnalogSamples.at(c.channel, 1), static_cast<float>((100 + c.word) * c.factor))
            << "channel " << c.channel;
    EXPECT_EQ(r.AnalogSamples.at(9, 1), 0.0f);
    EXPECT_EQ(r.AnalogSamples.at(10, 1),
              r.AnalogSamples.at(6, 1) + r.AnalogSamples.at(7, 1) + r.AnalogSamples.at(8, 1));
    for (int v = 0; v < 14; ++v) {
        const int word = v < 8 ? 29 + v : 23 + (v - 8);
        const double factor = v < 8 ? 1.0 : 2.0;
        EXPECT_FLOAT_EQ(r.RelayPhasorSamples.at(v, 1),
                        static_cast<float>((100 + word) * factor / static_cast<double>(1.4142135f)))
            << "phasor value " << v;
    }
    for (int d = 0; d <= 12; ++d)
        EXPECT_EQ(r.DigitalWords.at(d, 1), 137 + d) << "word " << d;
    EXPECT_EQ(r.DigitalWords.at(13, 1), 0x1313);
    EXPECT_EQ(r.DigitalWords.at(14, 1), 0x1414);
    EXPECT_EQ(r.DigitalWords.at(15, 1), 0x1515);
    EXPECT_EQ(r.DigitalWords.at(16, 1), 0x1616);
}

TEST_F(KrvReader, OldFirmwareIgnoresTheFactorBytes)
{
    auto spec = recordSpec(122, 1);
    auto bytes = fixtures::writeKrvRecord(spec);
    fixtures::putBe32(bytes, 128 + 22, 0xFFFFFFFF); // not a number, but not used either
    read(bytes);
    EXPECT_EQ(state.VoltageScaleFactor, 0.1228515625);
    fixtures::putBe16(bytes, 78, 123); // from 1.23 the factors count
    EXPECT_EQ(refusal(bytes), 6);
}

TEST_F(KrvReader, SecondaryRecordTakesItsOwnTimeZeroAndKeepsTheReference)
{
    read(fixtures::writeKrvRecord(recordSpec(231, 10)));
    const auto reference = state.OscFile[0].AnalogSamples;
    auto spec = recordSpec(231, 12);
    spec.samples[0].words[7] = 5;
    const auto bytes = fixtures::writeKrvRecord(spec);
    const RecordRead result = testsupport::readRecordInto(state, 1, "b.krv", [&](RecordRead table) {
        table.record.OscFile[1].TimeZeroSample = 8;
        return readKrvRecord(bytes, std::move(table), ReadContext{});
    });
    EXPECT_FALSE(result.refused);
    EXPECT_EQ(state.OpenAborted, 0);
    EXPECT_EQ(state.SampleCount, 12);
    EXPECT_FLOAT_EQ(state.SampleTimeAxis[8], 0.0f);
    EXPECT_EQ(state.OscFile[0].AnalogSamples, reference);
    EXPECT_NE(state.OscFile[1].AnalogSamples.at(0, 1), 0.0f);
}

TEST_F(KrvReader, ReportOfTheSettingsEditorNamesTheRecord)
{
    const std::string report = "System Parameters\\r\\nSTATION_NAME = EAST\\r\\n"
                               "BAY_NAME =\\r\\nSYS_PHASE_SEQ = ACB\\r\\n"
                               "Group 1 Parameters\\r\\nZ1_K0_MAG = 0.9\\r\\nInput Map\\r\\n"
                               "BRK = Inp2\\r\\nOutput Map\\r\\n";
    const std::string script = folder.file("dandrix.sh");
    std::ofstream(script) << "#!/bin/sh\np=\"${1#Quelvor,}\"\nprintf '" << report
                          << "' > \"${p%.bin}.txt\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    config->Put_Ini_String(std::string("DandrixLoc"), script, "Quelvor");
    auto spec = recordSpec(231, 2);
    spec.images = fixtures::KrvImageBlocks{{1}, {2}, {3}, {4}};
    read(fixtures::writeKrvRecord(spec));
    const auto& r = state.OscFile[0];
    EXPECT_EQ(r.StationName, "EAST            ");
    EXPECT_EQ(r.BayName, "No Bay Name     "); // placeholders come after the report
    EXPECT_FLOAT_EQ(r.K0Magnitude, 0.9f);
    EXPECT_EQ(state.PhaseRotation, "ACB");
    EXPECT_EQ(state.Settings.InputNames[2], "BRK ");
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(KrvReader, RefusedSecondaryStartsNoHandOff)
{
    read(fixtures::writeKrvRecord(recordSpec(231, 4)));
    auto spec = recordSpec(231, 4);
    spec.powerFrequency = 50;
    spec.images = fixtures::KrvImageBlocks{{1}, {2}, {3}, {4}};
    read(fixtures::writeKrvRecord(spec), 1);
    EXPECT_TRUE(last.refused);
    EXPECT_EQ(last.record.OpenAborted, -1);
    EXPECT_FALSE(folder.exists("Temp.bin"));
    EXPECT_EQ(dialogs.shown().size(), 1u); // the refusal, no "Locate Dandrix32.exe"
    EXPECT_FALSE(folder.exists("Haldrix.ini"));
}

TEST_F(KrvReader, RecordWithoutImagesLeavesNoTemporaryFiles)
{
    // The open command deletes the hand-off's files of the record read before.
    folder.write("Temp.txt", "old report");
    folder.write("Temp.bin", "old");
    const auto bytes = fixtures::writeKrvRecord(recordSpec(231, 1));
    folder.write("a.krv", std::string(bytes.begin(), bytes.end()));
    state.SelectedFilePath = folder.file("a.krv");
    testsupport::FakeOpenHost host;
    OpenServices services{dialogs, *handOff};
    ASSERT_TRUE(Open_Data_File(state, host, services, OpenRequest{}).opened);
    EXPECT_FALSE(folder.exists("Temp.txt"));
    EXPECT_FALSE(folder.exists("Temp.bin"));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(KrvReader, BrokenFilesAreRefusedWholeAndChangeNothing)
{
    read(fixtures::writeKrvRecord(recordSpec(231, 5)));
    const auto reference = state.OscFile[0].AnalogSamples;
    const float firmware = state.RelayFirmwareVersion;

    const auto good = fixtures::writeKrvRecord(recordSpec(231, 5));
    auto withImages = recordSpec(231, 5);
    withImages.images = fixtures::KrvImageBlocks{{1, 2}, {3}, {4}, {5}};
    const auto imaged = fixtures::writeKrvRecord(withImages);
    auto patched = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
        fixtures::putBe32(b, at, v);
        return b;
    };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int error;
    };
    const Case cases[] = {
        {"empty", {}, 62},
        {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 100), 62},
        {"cut in the second block", std::vector<uint8_t>(good.begin(), good.begin() + 300), 62},
        {"no samples", std::vector<uint8_t>(good.begin(), good.begin() + 512), 62},
        {"half a sample record", std::vector<uint8_t>(good.begin(), good.end() - 60), 62},
        {"image longer than the file", patched(imaged, 84, 30000), 62},
        {"negative image length", patched(imaged, 88, 0xFFFFFFFF), 62},
        {"image block over 32767", patched(imaged, 96, 40000), 62},
        {"samples beyond the end", patched(imaged, 104, 0x7FFFFFF0), 62},
        {"K0 not a number", patched(good, 48, 0x7FC00000), 6},
        {"sample rate 0", patched(good, 136, 0), 11},
        {"no samples per cycle", patched(good, 132, 0x00000000), 11},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(c.bytes, 1), c.error) << c.what;
        EXPECT_EQ(state.OscFile[0].AnalogSamples, reference) << c.what;
        EXPECT_EQ(state.RelayFirmwareVersion, firmware) << c.what;
    }
    // A file that cannot be read at all.
    try {
        readFile(folder.file("none.krv"), 0);
        FAIL();
    } catch (const common::RuntimeException& e) {
        EXPECT_EQ(e.error().number, 53);
    }
}

TEST_F(KrvReader, TheShippedSampleRecordOpens)
{
    const auto path = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv";
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    read(bytes);
    const auto& r = state.OscFile[0];
    EXPECT_EQ(state.SampleCount, 340);
    EXPECT_EQ(r.StationName, "SPRINGFIELD SUB ");
    EXPECT_EQ(r.TriggerTimeText, "11/07/2002 14:30:05.25000");
    EXPECT_FLOAT_EQ(state.RelayFirmwareVersion, 2.31f);
    EXPECT_EQ(r.FaultTypeCode, 1);
    EXPECT_NEAR(r.FaultDistance, 21.7f, 0.05f);
    EXPECT_GT(r.PeakCurrent, 42.0f); // the residual sum peaks above phase A
    EXPECT_LT(r.PeakCurrent, 45.0f);
    EXPECT_NEAR(r.PeakVoltage, 95.4f, 2.0f); // 67.4 V rms
    // The record carries its relay's settings; without Dandrix32 in the
    // program folder the only box is the search for it.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().file.title, "Locate Dandrix32.exe");
}
