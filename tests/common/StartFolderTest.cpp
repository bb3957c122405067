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
        {"../Fault1.krv", "/home/pe/records", "/home/pe/records/../Fault1.krv"},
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
