#include "CheckingFixture.h"

#include "common/FileIo.h"
#include "common/ProgramFolder.h"
#include "dandrix/checking/CommentsFile.h"
#include "dandrix/checking/ModelHooks.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace dandrix::checking {
namespace {

std::span<const uint8_t> bytesOf(const std::string& s)
{
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

struct Comments : test::Checking
{
    std::filesystem::path dir = test::testFolder("dandrix_comments");
    CommentTables tables;
    CommentsFile file{model(), tables};

    Comments()
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        slot().fullName = (dir / "line4.bin").string();
    }
    ~Comments() { std::filesystem::remove_all(dir); }
    std::string& setting(int i) { return tables.SettingComments[0][static_cast<std::size_t>(i)]; }
    std::string& group(int g) { return tables.GroupComments[0][static_cast<std::size_t>(g)]; }
};

TEST(CommentsFile, NamesBesideTheSettingsFileOrInTheProgramFolder)
{
    Comments t;
    EXPECT_EQ(t.file.commentsFileName({}), (t.dir / "KRV720_line4.cmt").string());
    t.model().RelayModelFlag = 2;
    EXPECT_EQ(t.file.commentsFileName("C:\\relays\\feeder.bin"), "C:\\relays\\KRV710_feeder.cmt");
    t.tables.CommentsInSettingsFolder = 0;
    EXPECT_EQ(t.file.commentsFileName({}), common::programFile("KRV710_Dandrix32.cmt"));
}

TEST(CommentsFile, WritesEveryBlock)
{
    Comments t;
    t.group(3) = "Group three";
    t.setting(0) = "first\r\nsecond";
    std::string none;
    ASSERT_TRUE(t.file.Save_Comments_File(none));
    const std::string text = common::readFileText(t.file.commentsFileName({}));
    EXPECT_TRUE(text.starts_with("GROUP,0\r\nNONE\r\n*****\r\nGROUP,1\r\n"));
    EXPECT_NE(text.find("GROUP,3\r\nGroup three\r\n*****\r\n"), std::string::npos);
    EXPECT_NE(text.find("GROUP,8\r\nNONE\r\n*****\r\nSETTING,0\r\nfirst\r\nsecond\r\n*****\r\n"),
              std::string::npos);
    const std::string lastBlock =
        "SETTING," + std::to_string(t.slot().slotCount) + "\r\nNONE\r\n*****\r\n";
    EXPECT_TRUE(text.ends_with(lastBlock));

    t.slot().fullName.clear();
    EXPECT_FALSE(t.file.Save_Comments_File(none));
}

TEST(CommentsFile, AFileThatCannotBeWrittenGivesItsErrorAndStaysAsItWas)
{
    Comments t;
    const std::string path = t.file.commentsFileName({});
    common::writeFileAtomically(path, "GROUP,0\r\nOld\r\n*****\r\n");
    t.group(0) = "New";
    std::string none;
    common::RuntimeError failure;
    {
        const common::AtomicWriteBudgetForTests full(0);
        EXPECT_FALSE(t.file.Save_Comments_File(none, &failure));
    }
    EXPECT_EQ(failure.number, common::err::DiskFull);
    EXPECT_EQ(failure.source, "Save_Comments_File");
    EXPECT_EQ(common::readFileText(path), "GROUP,0\r\nOld\r\n*****\r\n");
    EXPECT_EQ(t.group(0), "New");
}

// What is to be saved is what the slot's own file does not hold: a comment
// changed back, or cleared where the file holds none (or no file), is not.
// A failed save told once stays told while the comments are the same.
TEST(CommentsFile, UnsavedMeansTheOwnFileHoldsOtherComments)
{
    Comments t;
    std::string own;
    t.file.Load_Comments_File(own); // no file: no comments
    EXPECT_FALSE(t.file.commentsUnsaved());
    t.tables.SavedIn[0].clear(); // as a comment box's edit does
    t.setting(12) = "Checked";
    EXPECT_TRUE(t.file.commentsUnsaved());
    t.setting(12).clear();
    EXPECT_FALSE(t.file.commentsUnsaved()); // cleared again: nothing to save

    common::writeFileAtomically(t.file.commentsFileName({}), "SETTING,12\r\nOld\r\n*****\r\n");
    EXPECT_TRUE(t.file.commentsUnsaved());
    t.setting(12) = "Old";
    EXPECT_FALSE(t.file.commentsUnsaved()); // changed back to what the file holds

    t.setting(12) = "New";
    EXPECT_FALSE(t.file.unsavedTold());
    t.file.markUnsavedTold();
    EXPECT_TRUE(t.file.unsavedTold());
    t.setting(12) = "Newer";
    EXPECT_FALSE(t.file.unsavedTold()); // another change is told again
    t.file.markUnsavedTold();
    t.file.Load_Comments_File(own); // read anew: nothing told
    t.setting(12) = "Newer";
    EXPECT_FALSE(t.file.unsavedTold());
}

TEST(CommentsFile, RoundTripKeepsLinesThatLookLikeMarkers)
{
    const char* comments[] = {
        "one line", "three\r\nlines\r\nhere",
        "*****",    "before\r\n*****\r\nGROUP,2\r\nafter",
        "NONE",     "x\r\nNONE",
        "\\*****",  "SETTING,5",
        "\r\n",     "trailing\r\n",
    };
    for (const char* c : comments) {
        Comments t;
        t.setting(7) = c;
        t.group(2) = c;
        std::string none;
        ASSERT_TRUE(t.file.Save_Comments_File(none));
        t.setting(7) = "stale";
        t.file.Load_Comments_File(none);
        EXPECT_EQ(t.setting(7), c);
        EXPECT_EQ(t.group(2), c);
        EXPECT_EQ(t.setting(5), "");
    }
}

TEST(CommentsFile, ReadsHandMadeAndDamagedFiles)
{
    const struct
    {
        const char* what;
        const char* text;
        int index;
        const char* comment;
        int otherIndex;
        const char* other;
    } cases[] = {
        {"a single block", "SETTING,12\r\nhello\r\n*****\r\n", 12, "hello", 0, ""},
        {"NONE ends at once", "SETTING,1\r\na\r\nNONE\r\nb\r\n*****\r\n", 1, "", 0, ""},
        {"exact header", "setting,1\r\nx\r\n*****\r\nSETTING, 2\r\ny\r\n*****\r\n", 1, "", 2, "y"},
        {"out of range ends the read",
         "SETTING,2\r\nkept\r\n*****\r\nSETTING,381\r\nz\r\n*****\r\n"
         "SETTING,3\r\nlost\r\n*****\r\n",
         2, "kept", 3, ""},
        {"not a whole number", "SETTING,1.5\r\nz\r\n*****\r\nSETTING,3\r\nw\r\n*****\r\n", 3, "", 1,
         ""},
        {"cut by the end of the file", "SETTING,4\r\nstill here", 4, "still here", 0, ""},
        {"huge number", "SETTING,1E+300\r\nz\r\n*****\r\n", 0, "", 1, ""},
    };
    for (const auto& c : cases) {
        const SlotComments r = parseCommentsFile(bytesOf(c.text));
        EXPECT_EQ(r.settings[static_cast<std::size_t>(c.index)], c.comment) << c.what;
        EXPECT_EQ(r.settings[static_cast<std::size_t>(c.otherIndex)], c.other) << c.what;
    }
    const SlotComments groups = parseCommentsFile(bytesOf("GROUP,8\r\ng8\r\n*****\r\nGROUP,9\r\n"));
    EXPECT_EQ(groups.groups[8], "g8");
}

TEST(CommentsFile, MissingFileEmptiesTheSlot)
{
    Comments t;
    t.setting(3) = "from another file";
    t.group(0) = "system";
    std::string none;
    t.file.Load_Comments_File(none);
    EXPECT_EQ(t.setting(3), "");
    EXPECT_EQ(t.group(0), "");

    // No relay model chosen: nothing happens.
    t.setting(3) = "kept";
    t.model().RelayModelFlag = 0;
    t.file.Load_Comments_File(none);
    EXPECT_EQ(t.setting(3), "kept");
}

TEST(CommentsFile, TheModelHooksLoadHelpAndComments)
{
    Comments t;
    common::writeFileAtomically((t.dir / "KRV720_line4.cmt").string(),
                                "SETTING,0\r\nactive\r\n*****\r\n");
    HelpTextTable table;
    HelpTexts help(t.model(), table, t.tables);
    connectModelHooks(t.model(), help, t.file);
    t.model().Define_All_Parameters();
    EXPECT_EQ(t.setting(0), "active");
    EXPECT_FALSE(table.text(1, 0, 1).empty());
}

} // namespace
} // namespace dandrix::checking
