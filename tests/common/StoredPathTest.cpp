#include "common/StoredPath.h"
#include "common/ModUtilLib.h"
#include "common/ScriptedDialogService.h"
#include "common/UtilLib.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace common;
using testsupport::TempFolder;

// A folder kept under HomeDir by each program's own writer and read back by
// its own reader: a path of any bytes comes back whole, and a plain one
// leaves no key beside it.
TEST(StoredPath, AFolderOfAnyBytesComesBackWhole)
{
    TempFolder dir;
    ScriptedDialogService dialogs{"Tembrak32"};
    const std::string iniPath = dir.file("Haldrix.ini");
    ModUtilLib quelvor(dialogs, iniPath);
    UtilLib others(dialogs, iniPath);
    struct Program
    {
        std::string section;
        std::function<void(const std::string&)> write;
        std::function<std::string()> read;
    };
    const Program programs[] = {
        {"Quelvor", [&](const std::string& v) { quelvor.Put_Ini_String("HomeDir", v, "Quelvor"); },
         [&] { return quelvor.Get_Ini_String("HomeDir", "default"); }},
        {"Tembrak", [&](const std::string& v) { others.Write_Ini_String("HomeDir", v, "Tembrak"); },
         [&] { return others.Read_Ini_String("Tembrak", "HomeDir", "default"); }},
    };
    struct Case
    {
        std::string folder;
        std::string kept; // HomeDirBytes, empty for none
    };
    const Case cases[] = {
        {"/r/dossi\xE9r", "/r/dossi%E9r"},
        {"/r/\xFF\xFE 100%", "/r/%FF%FE 100%25"},
        {"/r/dossi\u00E9r", ""}, // UTF-8: the value holds it
        {"/r/plain", ""},        // and a copy kept before is dropped
    };
    for (const Program& p : programs) {
        for (const Case& c : cases) {
            SCOPED_TRACE(p.section + " " + c.folder);
            p.write(c.folder);
            keepPathBytes(quelvor.ini(), p.section, "HomeDir", c.folder);
            EXPECT_EQ(quelvor.ini().readString(p.section, "HomeDirBytes", ""), c.kept);
            EXPECT_EQ(storedPath(quelvor.ini(), p.section, "HomeDir", p.read()), c.folder);
        }
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// Bytes kept for another path (a program that knows no such key changed the
// value) or that are no escape stand for nothing: the value is the path.
TEST(StoredPath, BytesKeptForAnotherPathAreNotTaken)
{
    EXPECT_EQ(pathFromStored("/r/dossi\u00E9r", "/r/dossi%E9r"), "/r/dossi\xE9r");
    EXPECT_EQ(pathFromStored("/r/other", "/r/dossi%E9r"), "/r/other");
    EXPECT_EQ(pathFromStored("/r/dossi\u00E9r", "/r/dossi%E"), "/r/dossi\u00E9r");
    EXPECT_EQ(pathFromStored("/r/plain", ""), "/r/plain");
}
