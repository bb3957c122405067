// Quelvor32's record reader hands a KRV720 record's settings image to the real
// Dandrix32 in its batch mode and takes the report back.

#include "common/FileIo.h"
#include "common/IniFile.h"
#include "common/ModUtilLib.h"
#include "common/ProcessRunner.h"
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogService.h"
#include "quelvor/record/DigitalTraces.h"
#include "quelvor/record/KrvRecordReader.h"
#include "quelvor/record/RecordModel.h"
#include "quelvor/record/SettingsHandOff.h"
#include "tools/fixtures/dandrix/SampleKrvSettings.h"
#include "tools/fixtures/quelvor/KrvFixture.h"
#include "tools/fixtures/quelvor/SampleKrvRecord.h"

#include "support/RecordReads.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

using namespace quelvor::record;
namespace fs = std::filesystem;

namespace {

constexpr std::chrono::seconds kLimit{20};

// A program folder with a blank and a comma, holding the three programs.
struct HandOffEndToEnd : ::testing::Test
{
    testsupport::TempFolder root;
    std::string folder = root.file("Relay Tools, 2");
    common::ScriptedDialogService dialogs{"Quelvor32"};
    std::unique_ptr<common::ModUtilLib> config;
    RecordState state;

    void SetUp() override
    {
        fs::create_directory(folder);
        for (const char* program : {"Quelvor32", "Dandrix32", "Tembrak32"})
            fs::copy_file(fs::path(SUITE_PROGRAM_DIR) / program, fs::path(folder) / program);
        common::setProgramFolder(folder);
        config = std::make_unique<common::ModUtilLib>(dialogs);
    }
    void TearDown() override { common::setProgramFolder(""); }

    std::string path(const std::string& name) const { return folder + "/" + name; }

    void open(const fixtures::KrvRecordSpec& spec)
    {
        const std::vector<uint8_t> bytes = fixtures::writeKrvRecord(spec);
        common::writeFileAtomically(
            path("Record.krv"),
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        SettingsHandOff handOff(dialogs, *config, kLimit);
        SettingsHandOff::deleteTemporaryFiles();
        testsupport::readRecordInto(state, 0, path("Record.krv"),
                                    [&](RecordRead table) {
                                        return Read_KRV_Binary_File(
                                            path("Record.krv"), std::move(table), ReadContext{});
                                    },
                                    {&dialogs, &handOff});
    }

    // The names and line data of the sample record's relay settings, as the
    // report gave them back.
    void expectSampleRelayValues() const
    {
        const OscFileRecord& r = state.OscFile[0];
        EXPECT_EQ(r.StationName, "SPRINGFIELD SUB ");
        EXPECT_EQ(r.BayName, "BAY 4           ");
        EXPECT_EQ(r.LineName, "LINE 4 EAST     ");
        EXPECT_FLOAT_EQ(r.K0Magnitude, 2.06f);
        EXPECT_FLOAT_EQ(r.K0Angle, -5.0f);
        EXPECT_EQ(r.LineLengthInKm, 1);
        EXPECT_FLOAT_EQ(r.LineR1PerUnit, 0.0094f);
        EXPECT_FLOAT_EQ(r.LineX1PerUnit, 0.0488f);
    }

    std::vector<std::string> folderFiles() const { return testsupport::fileNamesIn(folder); }
};

} // namespace

TEST_F(HandOffEndToEnd, SampleRecordsSettingsComeBackFromDandrix32)
{
    fixtures::KrvRecordSpec spec = fixtures::makeSampleKrvRecord();
    // Header names that differ from the settings show which ones came back.
    spec.stationName = fixtures::krvName("HEADER STATION");
    spec.k0Magnitude = 9;
    spec.lineR1PerUnit = 9;
    open(spec);

    EXPECT_TRUE(dialogs.shown().empty());
    expectSampleRelayValues();
    EXPECT_EQ(state.PhaseRotation, "ABC");
    EXPECT_EQ(state.Settings.InputNames[1], "BREAKER_1_OPEN_52B ");
    EXPECT_EQ(state.Settings.InputNames[2], "CHANNEL_RECEIVE_1 ");
    EXPECT_EQ(state.Settings.InputNames[3], "Input 3");
    EXPECT_EQ(state.Settings.OutputNames[2], "Z1_TRIP ");
    EXPECT_EQ(state.Settings.OutputNames[3], "DSP_TRIP ");

    // The batch run wrote its report and nothing else: no keys of its own,
    // no comments file.
    EXPECT_EQ(folderFiles(),
              (std::vector<std::string>{"Dandrix32", "Haldrix.ini", "Quelvor32", "Record.krv",
                                        "Tembrak32", "Temp.bin", "Temp.plc", "Temp.txt"}));
    const common::IniFile ini(path("Haldrix.ini"));
    for (const char* section : {"Dandrix", "Dandrix Recent"})
        EXPECT_EQ(ini.readString(section, "DandrixVersion", "<none>"), "<none>") << section;
    EXPECT_EQ(ini.readString("Dandrix Recent", "Recent0", "<none>"), "<none>");
}

// SYS_PHASE_SEQ came with settings version 2.30: the report of an older
// image has no such line, so the rotation in force and the labels it gives
// stay, while the names and line data still come back.
TEST_F(HandOffEndToEnd, OlderSettingsImageKeepsThePhaseRotationInForce)
{
    fixtures::KrvRecordSpec spec = fixtures::makeSampleKrvRecord();
    fixtures::SampleKrvSettings settings;
    settings.version = 1.29f;
    settings.lineR1OhmPerKm = spec.lineR1PerUnit;
    settings.lineX1OhmPerKm = spec.lineX1PerUnit;
    settings.k0Magnitude = spec.k0Magnitude;
    settings.k0AngleDeg = static_cast<int>(spec.k0Angle);
    spec.images->settings1 = fixtures::writeSampleKrvSettings(settings);
    spec.firmwareCode = 129;
    spec.stationName = fixtures::krvName("HEADER STATION");
    spec.k0Magnitude = 9;
    spec.lineLengthInKm = 0;
    spec.lineX1PerUnit = 9;

    using Labels = std::array<std::string, 4>; // channels 1, 2, 7 and 8
    struct Case
    {
        const char* rotation;
        Labels labels;
    };
    for (const Case& c :
         {Case{"ABC", {"Ib ", "Ic ", "Vb ", "Vc "}}, Case{"ACB", {"Ic ", "Ib ", "Vc ", "Vb "}}}) {
        SCOPED_TRACE(c.rotation);
        state.PhaseRotation = c.rotation;
        open(spec);
        EXPECT_TRUE(dialogs.shown().empty());
        ASSERT_TRUE(common::fileExists(path("Temp.txt")));
        EXPECT_EQ(common::readFileText(path("Temp.txt")).find("SYS_PHASE_SEQ"), std::string::npos);
        EXPECT_EQ(state.PhaseRotation, c.rotation);
        const auto& names = state.AnalogChannelNames;
        EXPECT_EQ((Labels{names[1], names[2], names[7], names[8]}), c.labels);
        expectSampleRelayValues();
        EXPECT_EQ(state.Settings.InputNames[1], "BREAKER_1_OPEN_52B ");
        EXPECT_EQ(state.Settings.OutputNames[3], "DSP_TRIP ");
    }
}

TEST_F(HandOffEndToEnd, UnreadableSettingsImageGivesNoReportAndKeepsTheHeader)
{
    fixtures::KrvRecordSpec spec = fixtures::makeSampleKrvRecord();
    spec.stationName = fixtures::krvName("HEADER STATION");
    spec.images->settings1.resize(300); // cut inside the header's tables
    open(spec);

    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(state.OscFile[0].StationName, "HEADER STATION  ");
    EXPECT_FALSE(common::fileExists(path("Temp.txt")));
}

// Dandrix32 started directly: every form of the batch command line with a
// file to report on ends without a window (no display is needed) and without
// waiting.
TEST_F(HandOffEndToEnd, BatchCommandLineForms)
{
    const std::vector<uint8_t> settings = fixtures::makeSampleKrvRecord().images->settings1;
    const std::string sub = path("a, b c");
    fs::create_directory(sub);
    common::writeFileAtomically(
        sub + "/Temp.bin",
        std::string_view(reinterpret_cast<const char*>(settings.data()), settings.size()));
    common::writeFileAtomically(path("junk.bin"), "not a settings file");
    struct Case
    {
        std::vector<std::string> arguments;
        int exitCode;
        bool report;
    } cases[] = {
        {{"QUELVOR," + sub + "/Temp.bin"}, 0, true},
        // Arguments split at the blanks of the path are joined again.
        {{"quelvor," + path("a,"), "b", "c/Temp.bin"}, 0, true},
        // Relative to the folder it was started in.
        {{"Quelvor,a,", "b", "c/Temp.bin"}, 0, true},
        {{"Quelvor," + path("junk.bin")}, 2, false},
    };
    for (const Case& c : cases) {
        common::removeFileIfExists(sub + "/Temp.txt");
        const common::ProcessResult run =
            common::runProcess(path("Dandrix32"), c.arguments, folder, kLimit);
        ASSERT_TRUE(run.finished) << c.arguments[0];
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments[0];
        EXPECT_EQ(common::fileExists(sub + "/Temp.txt"), c.report) << c.arguments[0];
        EXPECT_FALSE(common::fileExists(path("junk.txt")));
        EXPECT_FALSE(common::fileExists(path("Haldrix.ini")));
    }
}
