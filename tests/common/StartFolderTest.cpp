#include "common/StartFolder.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using common::absoluteArgument;

TEST(StartFolder, CommandLinePathsAreMadeAbsoluteAgainstIt)
{
    const struct
    {
        const char* path;
        const char* startFolder;
        const char* absolute;
    } cases[] = {
        {"Fault1.krv", "/home/pe/records", "/home/pe/records/Fault1.krv"},
        {"sub/Fault1.krv", "/home/pe/records", "/home/pe/records/sub/Fault1.krv"},
        {"sub\\Fault1.krv", "/home/pe/records", "/home/pe/records/sub\\Fault1.krv"},
        {"./Fault1.krv", "/home/pe/records", "/home/pe/records/Fault1.krv"},
        {"././Fault1.krv", "/home/pe/records", "/home/pe/records/Fault1.krv"},
        {"../Fault1.krv", "/home/pe/records", "/home/pe/Fault1.krv"},
        {"./x/../ct//r.cfg", "/home/pe", "/home/pe/ct/r.cfg"},
        {"../../../../r.cfg", "/home/pe", "/r.cfg"},
        {".Fault1.krv", "/home/pe/records", "/home/pe/records/.Fault1.krv"},
        {"Fault1.krv", "/home/pe/records/", "/home/pe/records/Fault1.krv"},
        {"Fault1.krv", "/", "/Fault1.krv"},
        {"Fault 1.krv", "/home/pe/a, b", "/home/pe/a, b/Fault 1.krv"},
        {"Fault\xE9.krv", "/home/pe/r\xE9", "/home/pe/r\xE9/Fault\xE9.krv"}, // bytes, not text
        {"/data/Fault1.krv", "/home/pe/records", "/data/Fault1.krv"},
        {"\\data\\Fault1.krv", "/home/pe/records", "\\data\\Fault1.krv"},
        {"", "/home/pe/records", ""},
        {"Fault1.krv", "", "Fault1.krv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(absoluteArgument(c.path, c.startFolder), c.absolute) << c.path;
}

// The folder the process works in, or nothing once that folder is gone, so
// that arguments are then left as they were given.
TEST(StartFolder, IsTheCurrentFolderWhileItExists)
{
    struct Restore
    {
        std::filesystem::path before = std::filesystem::current_path();
        ~Restore() { std::filesystem::current_path(before); }
    } restore;
    testsupport::TempFolder folder;
    const std::filesystem::path gone = folder.file("gone");
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    EXPECT_EQ(std::filesystem::path(common::currentFolder()), std::filesystem::current_path());
    std::filesystem::remove(gone);
    EXPECT_EQ(common::currentFolder(), "");
}

// The same file named two ways on the command line is one path, so that it
// is one entry of the recent-files list; a ".." after a link stays, as the
// link decides where it leads.
TEST(StartFolder, PathsAreTidiedUnlessALinkDecides)
{
    testsupport::TempFolder root;
    std::filesystem::create_directories(root.file("a/x"));
    std::filesystem::create_directories(root.file("ct"));
    std::filesystem::create_directories(root.file("real/deep"));
    root.write("ct/r.cfg", "");
    std::filesystem::create_directory_symlink(root.file("real/deep"), root.file("a/lnk"));
    const std::string one = absoluteArgument("../ct/r.cfg", root.file("a"));
    EXPECT_EQ(one, root.file("ct/r.cfg"));
    EXPECT_EQ(absoluteArgument("./a/x/../../ct/r.cfg", root.path()), one);
    EXPECT_EQ(absoluteArgument("lnk/../r.cfg", root.file("a")), root.file("a/lnk/../r.cfg"));
    EXPECT_EQ(common::tidyPath("sub\\Fault1.krv"), "sub\\Fault1.krv");
    EXPECT_EQ(common::tidyPath("a/./b/"), "a/b");
}
