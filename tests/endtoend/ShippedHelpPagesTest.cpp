// The help pages as the build leaves them beside the programs, read as a
// browser takes them: well formed, titled, self-contained (no scripts, no
// resources from elsewhere, every link leading to a part of the page or a
// file beside it), naming the file kinds their program reads and writes; and
// the release notes name only pages that are there.

#include "common/FileIo.h"

#include "support/HelpPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string programFile(const std::string& name)
{
    return (fs::path(SUITE_PROGRAM_DIR) / name).string();
}

bool contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

TEST(ShippedHelpPages, WellFormedSelfContainedAndTellingTheirProgramsFiles)
{
    const struct
    {
        const char* page;
        const char* program;
        std::vector<std::string> mentions; // file kinds and the printers' PDF entry
    } cases[] = {
        {"QUELV1.htm",
         "Quelvor32",
         {".krv", ".osc", ".osk", ".osm", ".oph", ".osn", ".cfg", ".dat", ".RNT", ".txt", ".bmp",
          ".pdf", "Haldrix.ini", "\"PDF file\""}},
        {"Dandx32.htm",
         "Dandrix32",
         {".bin", ".DAT", ".skv", ".INFO", ".pl", ".cmt", ".txt", ".pdf", "Haldrix.ini",
          "\"PDF file\""}},
        {"Tembrk32.htm",
         "Tembrak32",
         {".pl", ".ckv", ".710", ".txt", ".pdf", "Haldrix.ini", "\"PDF file\""}},
        {"720SET2.htm",
         "Dandrix32",
         {".bin", "STATION_NAME", "Z1_LINE_ANG", "Reclose 1 Dead Time"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const std::string path = programFile(c.page);
        ASSERT_TRUE(fs::is_regular_file(path));
        const testsupport::HelpPage page = testsupport::readHelpPage(common::readFileText(path));
        for (const std::string& problem : page.problems)
            ADD_FAILURE() << problem;
        EXPECT_FALSE(page.title.empty());
        EXPECT_NE(page.text.find(c.program), std::string::npos);
        for (const std::string& mention : c.mentions)
            EXPECT_NE(page.text.find(mention), std::string::npos) << mention;
        EXPECT_FALSE(page.links.empty());
        for (const std::string& link : page.links) {
            if (link.starts_with("#"))
                EXPECT_TRUE(contains(page.ids, link.substr(1))) << link;
            else
                EXPECT_TRUE(link.find(':') == std::string::npos &&
                            fs::is_regular_file(programFile(link)))
                    << link;
        }
    }
}

TEST(ShippedHelpPages, TheReleaseNotesNameOnlyPagesThatAreBesideThePrograms)
{
    const std::string notes = common::readFileText(programFile("ReadMe.txt"));
    const std::regex page(R"(\b(\w+)\.htm\b)");
    int named = 0;
    for (auto it = std::sregex_iterator(notes.begin(), notes.end(), page);
         it != std::sregex_iterator(); ++it, ++named)
        EXPECT_TRUE(fs::is_regular_file(programFile(it->str()))) << it->str();
    EXPECT_GE(named, 4);
}
