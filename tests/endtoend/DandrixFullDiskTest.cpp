// Dandrix32's batch report, the real program, on a real small disk that is
// full or read-only: it ends by itself with its failure code, tells why on its
// standard error and never waits on a box, even where one could be shown;
// the report before it stays as it was, with no temporary file left beside
// it. Quelvor32's hand-off on such a program folder says which file could not
// be written.

#include "common/FileIo.h"
#include "common/ModUtilLib.h"
#include "common/ProcessRunner.h"
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogService.h"
#include "quelvor/record/SettingsHandOff.h"
#include "tools/fixtures/dandrix/SampleKrvSettings.h"

#include "support/FullMount.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Only a guard against a run that hangs: a good run ends long before.
constexpr std::chrono::seconds kLimit{120};

// A display the program could show a box on (Qt's VNC platform, on a port of
// its own), as the user's desktop is, for the time the object lives.
class DisplayForBoxes
{
public:
    DisplayForBoxes()
    {
        if (const char* p = std::getenv("QT_QPA_PLATFORM"))
            old_ = p;
        ::setenv("QT_QPA_PLATFORM", "vnc:port=0", 1);
    }
    ~DisplayForBoxes()
    {
        if (old_)
            ::setenv("QT_QPA_PLATFORM", old_->c_str(), 1);
        else
            ::unsetenv("QT_QPA_PLATFORM");
    }
    DisplayForBoxes(const DisplayForBoxes&) = delete;
    DisplayForBoxes& operator=(const DisplayForBoxes&) = delete;

private:
    std::optional<std::string> old_;
};

} // namespace

TEST(DandrixFullDisk, BatchReportEndsByItselfAndKeepsTheOneBefore)
{
    const DisplayForBoxes display;
    const std::string old = "STATION_NAME = LAST RUN\r\n";
    const std::vector<uint8_t> settings = fixtures::writeSampleKrvSettings({});
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "full");
        testsupport::TempFolder root;
        const std::string program = root.file("Dandrix32");
        fs::copy_file(fs::path(SUITE_PROGRAM_DIR) / "Dandrix32", program);
        const testsupport::FullMount disk(root.file("disk"));
        if (!disk.mounted())
            GTEST_SKIP() << "this machine lets no test mount a small disk";
        common::writeFileAtomically(
            disk.file("rec.bin"),
            std::string_view(reinterpret_cast<const char*>(settings.data()), settings.size()));
        common::writeFileAtomically(disk.file("rec.txt"), old);
        ASSERT_TRUE(readOnly ? disk.makeReadOnly() : disk.fill());

        const common::ProcessResult run =
            common::runProcess(program, {"Quelvor," + disk.file("rec.bin")}, root.path(), kLimit);
        ASSERT_TRUE(run.finished) << "the batch run waited";
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_NE(run.errorOutput.find("There was an error trying to save the File.\r\n"),
                  std::string::npos)
            << run.errorOutput;
        EXPECT_NE(run.errorOutput.find(readOnly ? "Error description: Permission denied\r\n"
                                                : "Error description: Disk full\r\n"),
                  std::string::npos)
            << run.errorOutput;
        EXPECT_EQ(common::readFileText(disk.file("rec.txt")), old);
        const std::vector<std::string> expected =
            readOnly ? std::vector<std::string>{"rec.bin", "rec.txt"}
                     : std::vector<std::string>{".filler", "rec.bin", "rec.txt"};
        EXPECT_EQ(testsupport::fileNamesIn(root.file("disk")), expected);
    }
}

// Quelvor32's program folder has room for Temp.bin and Temp.plc but not for
// the report: the real Dandrix32 ends without it, and the hand-off says that
// Temp.txt could not be written, and why.
TEST(DandrixFullDisk, HandOffNamesTheReportThatCouldNotBeWritten)
{
    const DisplayForBoxes display;
    testsupport::TempFolder root;
    const testsupport::FullMount disk(root.file("programs"), "1m");
    if (!disk.mounted())
        GTEST_SKIP() << "this machine lets no test mount a small disk";
    common::setProgramFolder(root.file("programs"));
    common::ScriptedDialogService dialogs{"Quelvor32"};
    common::ModUtilLib config(dialogs);
    config.Put_Ini_String(std::string("DandrixLoc"),
                          (fs::path(SUITE_PROGRAM_DIR) / "Dandrix32").string(), "Quelvor");

    const std::vector<uint8_t> settings = fixtures::writeSampleKrvSettings({});
    const std::vector<uint8_t> logic(2176, 0);
    // Room for both images while each is written anew beside the old one
    // (the hand-off cuts them twice), and no more: the report is larger.
    const auto pages = [](std::size_t bytes) { return (bytes + 4095) / 4096 * 4096; };
    disk.fillLeaving(pages(settings.size()) + pages(logic.size()) +
                     std::max(pages(settings.size()), pages(logic.size())));

    quelvor::record::RecordState state;
    quelvor::record::OscFileRecord record;
    quelvor::record::SettingsHandOff handOff(dialogs, config, kLimit);
    EXPECT_FALSE(handOff.Run(state, record, settings, logic));
    common::setProgramFolder("");

    EXPECT_EQ(fs::file_size(disk.file("Temp.bin")), settings.size());
    EXPECT_FALSE(fs::exists(disk.file("Temp.txt")));
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{
                  "The settings report of this record could not be made: Temp.txt cannot be "
                  "written in the program folder " +
                  root.file("programs") +
                  " (Disk full). The record opens without the relay's settings."});
}
