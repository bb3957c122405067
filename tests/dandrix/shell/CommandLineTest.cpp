#include "dandrix/shell/CommandLine.h"

#include <gtest/gtest.h>

using namespace dandrix::shell;

TEST(DandrixCommandLine, TokensAreNeitherTrimmedNorUnquoted)
{
    const struct
    {
        std::vector<std::string> arguments;
        std::vector<std::string> tokens;
    } cases[] = {
        {{}, {}},
        {{"a.bin,b.bin"}, {"a.bin", "b.bin"}},
        {{"a.bin,", "b.bin"}, {"a.bin", " b.bin"}},
        {{"\"a b.bin\""}, {"\"a b.bin\""}},
        {{"a.bin,b.bin,c.bin"}, {"a.bin", "b.bin", "c.bin"}},
        {{"a.bin,"}, {"a.bin", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandLineTokens(commandLineText(c.arguments)), c.tokens);
}

TEST(DandrixCommandLine, BatchFormTakesEverythingAfterTheFirstComma)
{
    const struct
    {
        std::string line;
        bool batch;
        std::optional<std::string> path;
    } cases[] = {
        {"Quelvor,/x/Temp.bin", true, "/x/Temp.bin"},
        {"QUELVOR,/x/a, b/Temp.bin", true, "/x/a, b/Temp.bin"},
        {"quelvor", true, std::nullopt},
        {"qUeLvOr,", true, ""},
        {"Quelvor32,/x/Temp.bin", false, "/x/Temp.bin"},
        {" Quelvor,/x/Temp.bin", false, "/x/Temp.bin"},
        {"a.bin,b.bin", false, "b.bin"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isBatchForm(c.line), c.batch) << c.line;
        EXPECT_EQ(batchPath(c.line), c.path) << c.line;
    }
}

// The home folder is current when the paths are opened: a relative path names
// a file in the folder the program was started in, token by token.
TEST(DandrixCommandLine, PathsAreMadeAbsoluteAgainstTheStartFolder)
{
    const std::string start = "/home/pe/a, b";
    const struct
    {
        std::string line;
        std::vector<std::string> files;
    } files[] = {
        {"a.bin,b.bin", {start + "/a.bin", start + "/b.bin"}},
        {"a.bin, b.bin", {start + "/a.bin", start + "/ b.bin"}},
        {"/x/a.bin,b.bin", {"/x/a.bin", start + "/b.bin"}},
        {"sub/a.bin,./b.bin", {start + "/sub/a.bin", start + "/b.bin"}},
        {"a.bin,", {start + "/a.bin", ""}},
        {"", {}},
    };
    for (const auto& c : files)
        EXPECT_EQ(fileFormPaths(c.line, start), c.files) << c.line;

    const struct
    {
        std::string line;
        std::optional<std::string> path;
    } batch[] = {
        {"Quelvor,/x/a, b/Temp.bin", "/x/a, b/Temp.bin"}, // what Quelvor32 passes
        {"Quelvor,Temp.bin", start + "/Temp.bin"},
        {"QUELVOR,x, y/Temp.bin", start + "/x, y/Temp.bin"},
        {"Quelvor,", ""},
        {"Quelvor", std::nullopt},
    };
    for (const auto& c : batch)
        EXPECT_EQ(batchPath(c.line, start), c.path) << c.line;
}
