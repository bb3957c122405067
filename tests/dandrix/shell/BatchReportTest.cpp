/*
 * Runs the batch report on settings files in a temporary folder and checks the exit code, the
 * files left behind and the message boxes raised. Inputs are the bytes of a sample settings file,
 * whole, cut short or altered, or plain filler. A successful run puts a text report beside the
 * input, under the same name with the ending .txt. The temporary folder also serves as the program
 * folder during a test, so a file written to either place shows up in the same listing.
 */
#include "dandrix/shell/BatchReport.h"

#include "common/FileIo.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "tools/fixtures/dandrix/SampleKrvSettings.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

using namespace dandrix::shell;

namespace {
struct DandrixBatch : ::testing::Test
{
    testsupport::TempFolder folder;
    common::BatchDialogService dialogs{"Dandrix32"};

    void SetUp() override { common::setProgramFolder(folder.path()); }
    // The program folder is set outside the fixture and would outlast it. TearDown runs before the
    // fixture's members are destroyed, so the setting is cleared while the temporary folder still
    // exists.
    void TearDown() override { common::setProgramFolder(""); }

    std::string write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        // Building the string from the two iterators keeps zero bytes, which a plain C string
        // would end at.
        folder.write(name, std::string(bytes.begin(), bytes.end()));
        return folder.file(name);
    }
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted to compare with an exact
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

fixtures::SampleKrvSettings sample()
{
    fixtures::SampleKrvSettings s;
    s.lineR1OhmPerKm = 0.0094f;
    s.lineX1OhmPerKm = 0.0488f;
    s.k0Magnitude = 2.06f;
    s.k0AngleDeg = -5;
    return s;
}

// A batch service that keeps the texts of its boxes and counts none: the run
// has to tell a good report from a failed one by the results themselves.
class KeepingBatchDialogs : public common::BatchDialogService
{
public:
    KeepingBatchDialogs() : BatchDialogService("Dandrix32") {}
    std::vector<std::string> texts;

protected:
    common::Answer doMessage(const common::MessageRequest& request) override
    {
        texts.push_back(request.text);
        // The default answer is returned at once, so a question never waits, and the base class is
        // not called.
        return common::defaultAnswer(request);
    }
};
} // namespace

TEST_F(DandrixBatch, WritesTheReportBesideTheFileAndNothingElse)
{
    const std::string path = write("Temp.bin", fixtures::writeSampleKrvSettings(sample()));
    EXPECT_EQ(runBatchReport(path, dialogs), kBatchReportWritten);
    EXPECT_EQ(dialogs.messagesShown(), 0);
    // An exact list, so a leftover temporary or settings file fails the test as surely as a
    // missing report.
    EXPECT_EQ(files(), (std::vector<std::string>{"Temp.bin", "Temp.txt"}));
    const auto lines = common::readTextLines(folder.file("Temp.txt"));
    for (const char* line :
         {"STATION_NAME = SPRINGFIELD SUB", "BAY_NAME = BAY 4", "LINE_NAME = LINE 4 EAST",
          "SYS_PHASE_SEQ = ABC", "Z1_K0_MAG = 2.06", "Z1_K0_ANG = -5", "LN_LGTH_UNITS = KILOMETERS",
          "BREAKER_1_OPEN_52B = Inp1", "Z1_TRIP = RLY2", "DSP_TRIP = RLY3"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    // Group 1 only, without page headers.
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Group 2 Parameters"), lines.end());
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("FILE:"), std::string::npos);
}

TEST_F(DandrixBatch, UnreadableOrMissingFilesGiveNoReport)
{
    const std::vector<uint8_t> good = fixtures::writeSampleKrvSettings(sample());
    const struct
    {
        std::string name;
        std::vector<uint8_t> bytes;
        bool create;
        int exit;
    } cases[] = {
        {"Short.bin", std::vector<uint8_t>(good.begin(), good.begin() + 400), true, kBatchNotRead},
        {"Empty.bin", {}, true, kBatchNotRead},
        {"Garbage.bin", std::vector<uint8_t>(9000, 0xA5), true, kBatchNotRead},
        // Far larger than any settings file: not read into memory at all.
        {"Large.bin", std::vector<uint8_t>(200000, 0), true, kBatchNotRead},
        {"Missing.bin", {}, false, kBatchNoFile},
    };
    // The exit code separates a file that is there but cannot be read from a path that names no
    // file. Taking four characters off the path removes ".bin", so Short.bin must leave no
    // Short.txt.
    for (const auto& c : cases) {
        const std::string path = c.create ? write(c.name, c.bytes) : folder.file(c.name);
        EXPECT_EQ(runBatchReport(path, dialogs), c.exit) << c.name;
        EXPECT_FALSE(common::fileExists(path.substr(0, path.size() - 4) + ".txt")) << c.name;
    }
    EXPECT_EQ(runBatchReport("", dialogs), kBatchNoFile);
    // A folder is no file.
    EXPECT_EQ(runBatchReport(folder.path(), dialogs), kBatchNoFile);
    EXPECT_FALSE(common::fileExists(folder.file("Haldrix.ini")));
}

TEST_F(DandrixBatch, OneAmpRelayIsReportedWithItsOwnRating)
{
    // The file's current type is taken without a question that would wait.
    fixtures::SampleKrvSettings s = sample();
    std::vector<uint8_t> bytes = fixtures::writeSampleKrvSettings(s);
    bytes[10] = 0; // prefix current type, big-endian at bytes 10-11: 1 A
    bytes[11] = 1;
    const std::string path = write("OneAmp.bin", bytes);
    EXPECT_EQ(runBatchReport(path, dialogs), kBatchReportWritten);
    EXPECT_TRUE(common::fileExists(folder.file("OneAmp.txt")));
}

TEST_F(DandrixBatch, TheReadAndTheReportDecideNotTheBoxesShown)
{
    const std::vector<uint8_t> good = fixtures::writeSampleKrvSettings(sample());
    std::vector<uint8_t> oneAmp = good;
    oneAmp[10] = 0; // prefix current type, big-endian: 1 A
    oneAmp[11] = 1;
    std::vector<uint8_t> newer = good;
    // The four characters go in at byte 186 without a terminator, so the file keeps its length and
    // the bytes after them stay as the sample had them.
    std::memcpy(newer.data() + 128 + 58, "2.40", 4); // the header's version text
    // Each case raises exactly one box, yet the three exit codes differ: the one-amp file shows a
    // box and still gets its report. Counting boxes could therefore not decide the result.
    const struct
    {
        std::string name;
        std::vector<uint8_t> bytes;
        bool reportNameTaken; // a folder already has the report's name
        int exit;
        std::string box; // how the one box shown begins
    } cases[] = {
        {"OneAmp", oneAmp, false, kBatchReportWritten, "The file's current type (1 Amp)"},
        {"Newer", newer, false, kBatchNotRead, "This file's Relay Software Version is invalid."},
        {"Taken", good, true, kBatchReportFailed, "There was an error trying to save the File."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.name + ".bin", c.bytes);
        const std::string report = folder.file(c.name + ".txt");
        if (c.reportNameTaken)
            std::filesystem::create_directories(std::filesystem::path(report) / "kept");
        // A fresh service for each case keeps the boxes of earlier cases out of the count.
        KeepingBatchDialogs boxes;
        EXPECT_EQ(runBatchReport(path, boxes), c.exit);
        ASSERT_EQ(boxes.texts.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests how the
        // box begins.
        EXPECT_EQ(boxes.texts[0].rfind(c.box, 0), 0u) << boxes.texts[0];
        // A folder does not count as a file here: in the Taken case this check expects false while
        // the next one expects the folder to be there still.
        EXPECT_EQ(common::fileExists(report), c.exit == kBatchReportWritten);
        EXPECT_EQ(std::filesystem::is_directory(report), c.reportNameTaken);
    }
}

// A report that cannot be written leaves the one before it: a full disk, an
// empty folder of the report's name.
TEST_F(DandrixBatch, AFailedReportLeavesTheOneBefore)
{
    const std::string old = "STATION_NAME = LAST RUN\r\n";
    const struct
    {
        std::string name;
        bool fullDisk;
        bool folder; // an empty folder has the report's name
    } cases[] = {
        {"Full", true, false},
        {"Folder", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.name + ".bin", fixtures::writeSampleKrvSettings(sample()));
        const std::string report = folder.file(c.name + ".txt");
        if (c.folder)
            std::filesystem::create_directory(report);
        else
            folder.write(c.name + ".txt", old);
        // Here the number of boxes is left open and only the last one is checked, unlike the test
        // above, which demands exactly one.
        KeepingBatchDialogs boxes;
        {
            // The optional lets one loop run with and without the write limit. A budget of 0
            // stands for the full disk, and the inner block ends the object's life before the
            // checks and before the next case writes its files.
            std::optional<common::AtomicWriteBudgetForTests> full;
            if (c.fullDisk)
                full.emplace(0);
            EXPECT_EQ(runBatchReport(path, boxes), kBatchReportFailed);
        }
        // This must stop the test on failure, because back() on an empty vector is undefined.
        ASSERT_FALSE(boxes.texts.empty());
        EXPECT_EQ(boxes.texts.back().rfind("There was an error trying to save the File.", 0), 0u)
            << boxes.texts.back();
        if (c.folder)
            EXPECT_TRUE(std::filesystem::is_directory(report));
        else
            EXPECT_EQ(common::readFileText(report), old);
    }
    // Both cases share one folder, so the list shows that neither failed run left a partly written
    // file. Folder.txt in it is the folder, still under the report's name.
    EXPECT_EQ(files(),
              (std::vector<std::string>{"Folder.bin", "Folder.txt", "Full.bin", "Full.txt"}));
}
