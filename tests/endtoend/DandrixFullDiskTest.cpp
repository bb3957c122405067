// Dandrix32's batch report, the real program, on a real small disk that is
// full or read-only: it ends with its failure code and the report before it
// stays as it was, with no temporary file left beside it.

#include "common/FileIo.h"
#include "common/ProcessRunner.h"
#include "tools/fixtures/dandrix/SampleKrvSettings.h"

#include "support/FullMount.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::seconds kLimit{20};

} // namespace

TEST(DandrixFullDisk, BatchReportKeepsTheOneBefore)
{
    // The failure's box would wait for a user on a screen; on Qt's offscreen
    // platform the run tells it on stderr only.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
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
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(common::readFileText(disk.file("rec.txt")), old);
        const std::vector<std::string> expected =
            readOnly ? std::vector<std::string>{"rec.bin", "rec.txt"}
                     : std::vector<std::string>{".filler", "rec.bin", "rec.txt"};
        EXPECT_EQ(testsupport::fileNamesIn(root.file("disk")), expected);
    }
}
