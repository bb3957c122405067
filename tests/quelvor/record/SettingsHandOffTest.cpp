#include "quelvor/record/SettingsHandOff.h"
#include "common/IniFile.h"
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogService.h"

#include "support/FullMount.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace quelvor::record;
using testsupport::TempFolder;

namespace {
// The program folder holds a blank and a comma, as users' folders may.
struct HandOff : ::testing::Test
{
    TempFolder root;
    std::string folder = root.file("Relay Tools, 2");
    common::ScriptedDialogService dialogs{"Quelvor32"};
    std::unique_ptr<common::ModUtilLib> config;
    RecordState state;
    OscFileRecord record;

    void SetUp() override
    {
        std::filesystem::create_directory(folder);
        common::setProgramFolder(folder);
        config = std::make_unique<common::ModUtilLib>(dialogs);
    }
    void TearDown() override { common::setProgramFolder(""); }

    std::string path(const std::string& name) const { return folder + "/" + name; }
    std::string read(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A stand-in for Dandrix32's batch mode: records its arguments and writes
    // the report beside the settings file it was given.
    std::string standIn(const std::string& name, const std::string& report,
                        const std::string& before = "")
    {
        const std::string script = path(name);
        std::ofstream(script) << "#!/bin/sh\n"
                              << before << "printf '%s\\n' \"$#\" \"$@\" > \"" << path("args.txt")
                              << "\"\n"
                              << "p=\"${1#Quelvor,}\"\n"
                              << "printf '" << report << "' > \"${p%.bin}.txt\"\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        return script;
    }
};

const std::string kDashes(42, '-');
const std::string kReport = "\\r\\n\\r\\n\\r\\nSystem Parameters\\r\\n" + kDashes +
                            "\\r\\nSTATION_NAME = NORTH YARD\\r\\nBAY_NAME = BAY 7\\r\\n"
                            "LINE_NAME = A VERY LONG LINE NAME INDEED\\r\\n"
                            "LN_LGTH_UNITS = KILOMETERS\\r\\nLN_R_PU = 0.05\\r\\n"
                            "LN_X_PU = 0.4\\r\\nSYS_PHASE_SEQ = ACB\\r\\n\\r\\n\\r\\n\\r\\n"
                            "Group 1 Parameters\\r\\n" +
                            kDashes +
                            "\\r\\nZ1_K0_MAG = 0.67\\r\\nZ1_K0_ANG = -3.5\\r\\n\\r\\n"
                            "Input Map Settings\\r\\n" +
                            kDashes + "\\r\\nBLOCK = Inp1\\r\\n\\r\\nOutput Map Settings\\r\\n" +
                            kDashes + "\\r\\nTRIP = RLY2\\r\\n";
} // namespace

TEST_F(HandOff, RunsDandrixWithOneArgumentAndTakesTheReport)
{
    const std::string exe = standIn("dandrix.sh", kReport);
    config->Put_Ini_String(std::string("DandrixLoc"), exe, "Quelvor");
    record.K0Magnitude = 9;
    SettingsHandOff handOff(dialogs, *config);
    ASSERT_TRUE(handOff.Run(state, record, {}, {}));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(read("args.txt"), "1\nQuelvor," + path("Temp.bin") + "\n");
    EXPECT_EQ(record.StationName, "NORTH YARD      ");
    EXPECT_EQ(record.BayName, "BAY 7           ");
    EXPECT_EQ(record.LineName, "A VERY LONG LINE");
    EXPECT_FLOAT_EQ(record.K0Magnitude, 0.67f);
    EXPECT_FLOAT_EQ(record.K0Angle, -3.5f);
    EXPECT_EQ(record.LineLengthInKm, 1);
    EXPECT_FLOAT_EQ(record.LineR1PerUnit, 0.05f);
    EXPECT_FLOAT_EQ(record.LineX1PerUnit, 0.4f);
    EXPECT_EQ(state.PhaseRotation, "ACB");
    EXPECT_EQ(state.Settings.InputNames[1], "BLOCK ");
    EXPECT_EQ(state.Settings.OutputNames[2], "TRIP ");
    // An existing location is used as it stands.
    EXPECT_EQ(config->ini().readString("Quelvor", "DandrixLoc", ""), exe);
}

// The report of a settings image before version 2.30 has no SYS_PHASE_SEQ:
// the rotation in force stays.
TEST_F(HandOff, AbsentSettingsReadAsZeroSaveThePhaseSequenceAndOtherUnitsAreNotKilometres)
{
    const std::string report = "System Parameters\\r\\nLN_LGTH_UNITS = kilometers\\r\\n"
                               "Group 1 Parameters\\r\\nZ1_K0_MAG = abc\\r\\nInput Map\\r\\n"
                               "Output Map\\r\\n";
    standIn("Dandrix32", report); // the default location in the program folder
    record.K0Magnitude = 1.5f;
    state.PhaseRotation = "ACB";
    SettingsHandOff handOff(dialogs, *config);
    ASSERT_TRUE(handOff.Run(state, record, {}, {}));
    EXPECT_EQ(config->ini().readString("Quelvor", "DandrixLoc", ""), path("Dandrix32"));
    EXPECT_EQ(record.StationName, "0               ");
    EXPECT_EQ(record.LineLengthInKm, 0);
    EXPECT_FLOAT_EQ(record.K0Magnitude, 1.5f); // not a number: the header's value stays
    EXPECT_EQ(record.LineR1PerUnit, 0.0f);     // absent: 0
    EXPECT_EQ(state.PhaseRotation, "ACB");     // absent: the rotation in force
}

TEST_F(HandOff, MissingDandrixIsAskedForAndRemembered)
{
    const std::string exe = standIn("elsewhere.sh", kReport);
    dialogs.answerOpen(exe);
    SettingsHandOff handOff(dialogs, *config);
    ASSERT_TRUE(handOff.Run(state, record, {}, {}));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const auto& request = dialogs.last().file;
    EXPECT_EQ(request.title, "Locate Dandrix32.exe");
    EXPECT_EQ(request.filter, "Dandrix Executable (Dandrix32.exe)|Dandrix32");
    EXPECT_EQ(request.fileName, path("Dandrix32"));
    EXPECT_TRUE(request.fileMustExist);
    EXPECT_EQ(config->ini().readString("Quelvor", "DandrixLoc", ""), exe);
}

TEST_F(HandOff, CancelledSearchStartsNothing)
{
    state.PhaseRotation = "ACB";
    record.StationName = "HEADER NAME     ";
    dialogs.answerOpen(std::nullopt);
    SettingsHandOff handOff(dialogs, *config);
    EXPECT_FALSE(handOff.Run(state, record, {}, {}));
    EXPECT_EQ(state.PhaseRotation, "ABC");
    EXPECT_EQ(record.StationName, "HEADER NAME     ");
    EXPECT_EQ(config->ini().readString("Quelvor", "DandrixLoc", ""), path("Dandrix32"));
}

TEST_F(HandOff, ReportOfAProgramThatOverrunsItsTimeIsNotRead)
{
    const std::string exe = standIn("slow.sh", kReport, "sleep 5 &\nsleep 5\n");
    config->Put_Ini_String(std::string("DandrixLoc"), exe, "Quelvor");
    SettingsHandOff handOff(dialogs, *config, std::chrono::milliseconds(200));
    EXPECT_FALSE(handOff.Run(state, record, {}, {}));
    EXPECT_FALSE(std::filesystem::exists(path("Temp.txt")));
}

TEST_F(HandOff, TemporaryFilesAreCutAndDeleted)
{
    ASSERT_TRUE(
        SettingsHandOff::cutImages(std::vector<uint8_t>(3128, 7), std::vector<uint8_t>(2176, 9)));
    std::ofstream(path("Temp.txt")) << "old";
    EXPECT_EQ(read("Temp.bin").size(), 3128u);
    EXPECT_EQ(read("Temp.plc").size(), 2176u);
    SettingsHandOff::deleteTemporaryFiles();
    for (const char* name : {"Temp.bin", "Temp.plc", "Temp.txt"})
        EXPECT_FALSE(std::filesystem::exists(path(name))) << name;
}

// A program folder Quelvor32 cannot write (a read-only install; for root,
// which writes anywhere, a folder where Temp.bin must go) gives no report:
// the user is told once why, not at every record, and nothing is started.
TEST_F(HandOff, UnwritableProgramFolderIsSaidOnce)
{
    const std::string exe = standIn("dandrix.sh", kReport);
    config->Put_Ini_String(std::string("DandrixLoc"), exe, "Quelvor");
    if (geteuid() == 0) {
        std::filesystem::create_directories(path("Temp.bin/in the way"));
    } else {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
    }
    SettingsHandOff handOff(dialogs, *config);
    EXPECT_FALSE(handOff.Run(state, record, std::vector<uint8_t>(64, 7), {}));
    EXPECT_FALSE(handOff.Run(state, record, std::vector<uint8_t>(64, 7), {}));
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    const std::string text = dialogs.messageTexts()[0];
    EXPECT_EQ(text.rfind("The settings report of this record could not be made: Temp.bin cannot "
                         "be written in the program folder " +
                             folder + " (",
                         0),
              0u)
        << text;
    EXPECT_FALSE(std::filesystem::exists(path("args.txt")));
}

// Dandrix32 that could not write its report (a full disk, a folder that took
// Temp.bin but takes no Temp.txt) tells why on its standard error and ends
// with its failure: the report is said by its name, with that cause, once. A
// settings image it could not read is no failure of the program folder.
TEST_F(HandOff, AReportDandrixCouldNotWriteIsSaidByItsNameOnce)
{
    const std::string script = path("dandrix.sh");
    std::ofstream(script) << "#!/bin/sh\n"
                          << "printf 'Dandrix32: There was an error trying to save the File.\\r\\n"
                             "Error number: 61\\r\\nError description: Disk full\\r\\n"
                             "Error Source: Print_TextFile_To_A_File\\n' >&2\n"
                          << "exit \"$(cat '" << path("status") << "')\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    config->Put_Ini_String(std::string("DandrixLoc"), script, "Quelvor");
    SettingsHandOff handOff(dialogs, *config);
    for (const char* status : {"2", "3", "3"}) {
        std::ofstream(path("status")) << status;
        EXPECT_FALSE(handOff.Run(state, record, {}, {})) << status;
    }
    ASSERT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{
                  "The settings report of this record could not be made: Temp.txt cannot be "
                  "written in the program folder " +
                  folder + " (Disk full). The record opens without the relay's settings."});
    EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
}

// A program folder with room for both images once, not for a second copy of
// either beside the first: they are cut once for the record and Dandrix32
// gets them; no box blames a file that stands there whole.
TEST_F(HandOff, ImagesThatFitOnceReachDandrix)
{
    const testsupport::FullMount disk(root.file("disk"));
    if (!disk.mounted())
        GTEST_SKIP() << "this machine lets no test mount a small disk";
    const std::string exe = standIn("dandrix.sh", kReport);
    config->Put_Ini_String(std::string("DandrixLoc"), exe, "Quelvor");
    common::setProgramFolder(root.file("disk"));
    disk.fillLeaving(3 * 4096);
    SettingsHandOff handOff(dialogs, *config);
    handOff.Run(state, record, std::vector<uint8_t>(7000, 7), std::vector<uint8_t>(2176, 9));
    EXPECT_EQ(std::filesystem::file_size(disk.file("Temp.bin")), 7000u);
    EXPECT_EQ(std::filesystem::file_size(disk.file("Temp.plc")), 2176u);
    EXPECT_TRUE(std::filesystem::exists(path("args.txt"))) << "Dandrix32 was not started";
    for (const std::string& text : dialogs.messageTexts())
        EXPECT_EQ(text.find("Temp.bin"), std::string::npos) << text;
}

// A Temp.txt that cannot be taken away (a folder of that name) leaves no room
// for the report: said by its name, as a report that cannot be written is.
TEST_F(HandOff, AReportInTheWayOfItsFolderIsSaid)
{
    const std::string exe = standIn("dandrix.sh", kReport);
    config->Put_Ini_String(std::string("DandrixLoc"), exe, "Quelvor");
    std::filesystem::create_directories(path("Temp.txt") + "/inside");
    SettingsHandOff handOff(dialogs, *config);
    EXPECT_FALSE(handOff.Run(state, record, {1, 2, 3}, {}));
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{
                  "The settings report of this record could not be made: Temp.txt cannot be "
                  "written in the program folder " +
                  folder +
                  " (Path/File access error). The record opens without the relay's "
                  "settings."});
}

// A program folder with room for Temp.bin but not for Temp.plc: the message
// names Temp.plc, the file that could not be written, not Temp.bin, which
// stands there whole.
TEST_F(HandOff, TheImageThatCannotBeWrittenIsTheOneNamed)
{
    const testsupport::FullMount disk(root.file("disk"));
    if (!disk.mounted())
        GTEST_SKIP() << "this machine lets no test mount a small disk";
    common::setProgramFolder(root.file("disk"));
    disk.fillLeaving(4096);
    SettingsHandOff handOff(dialogs, *config);
    EXPECT_FALSE(
        handOff.Run(state, record, std::vector<uint8_t>(3000, 7), std::vector<uint8_t>(2176, 9)));
    EXPECT_EQ(std::filesystem::file_size(disk.file("Temp.bin")), 3000u);
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{
                  "The settings report of this record could not be made: Temp.plc cannot be "
                  "written in the program folder " +
                  root.file("disk") +
                  " (Disk full). The record opens without the relay's "
                  "settings."});
}
