#include "common/PathOnDisk.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using common::pathOnDisk;

// A folder of names that are no UTF-8 (Latin-1 "café.pl", "réseau/", bytes
// 0xFF 0xFE), a name held both ways, and two byte forms that read alike.
// What a file dialog gives back as text (UTF-8) is the file on disk.
TEST(PathOnDisk, APathReadAsTextIsTheFileOnDisk)
{
    testsupport::TempFolder folder;
    const std::string f = folder.path() + "/";
    std::filesystem::create_directory(f + "r\xE9seau");
    for (const char* name : {"a.pl", "caf\xE9.pl", "r\xE9seau/x.ckv", "l_\xFF\xFE.bin", "both\xE9",
                             "both\xC3\xA9", "\xE9\xE9", "\xC3\xA9\xE9"})
        folder.write(name, "x");

    const struct
    {
        const char* chosen;   // as the dialog gives it, UTF-8
        const char* proposed; // "" for none
        const char* onDisk;
    } cases[] = {
        // An existing file whose name reads as typed.
        {"caf\u00E9.pl", "", "caf\xE9.pl"},
        {"l_\u00FF\u00FE.bin", "", "l_\xFF\xFE.bin"},
        {"a.pl", "", "a.pl"},
        // The proposal accepted as shown, whether its file exists or not.
        {"caf\u00E9.txt", "caf\xE9.txt", "caf\xE9.txt"},
        {"caf\u00E9.pl", "caf\xE9.pl", "caf\xE9.pl"},
        {"r\u00E9seau/caf\u00E9.pl", "r\xE9seau/caf\xE9.pl", "r\xE9seau/caf\xE9.pl"},
        // The proposed name kept in another folder.
        {"r\u00E9seau/caf\u00E9.txt", "caf\xE9.txt", "r\xE9seau/caf\xE9.txt"},
        // A new name of the user's own is the text typed, in the folder on disk.
        {"caf\u00E9.txt", "", "caf\xC3\xA9.txt"},
        {"other.pl", "caf\xE9.pl", "other.pl"},
        {"r\u00E9seau/x.ckv", "", "r\xE9seau/x.ckv"},
        {"r\u00E9seau/new.ckv", "", "r\xE9seau/new.ckv"},
        // A name on disk as typed wins over one that only reads alike.
        {"both\u00E9", "", "both\xC3\xA9"},
        // Several that read alike: the first in byte order.
        {"\u00E9\u00E9", "", "\xC3\xA9\xE9"},
        // Letters differ in case: another name.
        {"Caf\u00E9.pl", "", "Caf\xC3\xA9.pl"},
        // A folder that is not there: as typed.
        {"missing/caf\u00E9.pl", "", "missing/caf\xC3\xA9.pl"},
    };
    for (const auto& c : cases) {
        const std::string proposed = *c.proposed ? f + c.proposed : std::string();
        EXPECT_EQ(pathOnDisk(f + c.chosen, proposed), f + c.onDisk) << c.chosen;
    }
    EXPECT_EQ(pathOnDisk(""), "");
}
