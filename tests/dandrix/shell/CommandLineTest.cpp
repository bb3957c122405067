/*
 * Checks how start arguments become file paths. The arguments are joined into one line and split
 * at commas; a line whose first token is the batch name yields candidate paths in the order to try
 * them, and other lines name files to open.
 */
#include "dandrix/shell/CommandLine.h"

#include <gtest/gtest.h>

using namespace dandrix::shell;

TEST(DandrixCommandLine, TokensAreNeitherTrimmedNorUnquoted)
{
    // Arguments are joined with a blank, which then stays in the token: "a.bin," and "b.bin" give
    // " b.bin". A trailing comma adds an empty token, while no arguments give no token.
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

// Everything after the first comma first (a folder with a comma), then the
// second token alone (further tokens are ignored).
TEST(DandrixCommandLine, BatchFormTriesEverythingAfterTheFirstCommaThenTheSecondToken)
{
    using Paths = std::vector<std::string>;
    // The first token must match whole, in either case, so "Quelvor32" and a leading blank fail.
    // batchPaths does not depend on this and still returns paths for such lines. With no further
    // comma both candidates are the same, and it is listed once.
    const struct
    {
        std::string line;
        bool batch;
        Paths paths;
    } cases[] = {
        {"Quelvor,/x/Temp.bin", true, {"/x/Temp.bin"}},
        {"QUELVOR,/x/a, b/Temp.bin", true, {"/x/a, b/Temp.bin", "/x/a"}},
        {"Quelvor,/x/Temp.bin,extra", true, {"/x/Temp.bin,extra", "/x/Temp.bin"}},
        {"Quelvor,/x/Temp.bin,", true, {"/x/Temp.bin,", "/x/Temp.bin"}},
        {"quelvor", true, {}},
        {"qUeLvOr,", true, {""}},
        {"Quelvor32,/x/Temp.bin", false, {"/x/Temp.bin"}},
        {" Quelvor,/x/Temp.bin", false, {"/x/Temp.bin"}},
        {"a.bin,b.bin", false, {"b.bin"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isBatchForm(c.line), c.batch) << c.line;
        EXPECT_EQ(batchPaths(c.line), c.paths) << c.line;
    }
}

// The home folder is current when the paths are opened: a relative path names
// a file in the folder the program was started in, token by token.
TEST(DandrixCommandLine, PathsAreMadeAbsoluteAgainstTheStartFolder)
{
    // The folder itself holds a comma, so a line must be split before the folder is put in front,
    // or the folder's own name would be cut.
    const std::string start = "/home/pe/a, b";
    // An empty token stays empty; joined to the folder it would name the folder itself.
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

    // Each candidate is resolved on its own: "x, y/Temp.bin" gives two absolute paths, the longer
    // first.
    const struct
    {
        std::string line;
        std::vector<std::string> paths;
    } batch[] = {
        {"Quelvor,/x/a, b/Temp.bin", {"/x/a, b/Temp.bin", "/x/a"}}, // what Quelvor32 passes
        {"Quelvor,Temp.bin", {start + "/Temp.bin"}},
        {"QUELVOR,x, y/Temp.bin", {start + "/x, y/Temp.bin", start + "/x"}},
        {"Quelvor,Temp.bin,", {start + "/Temp.bin,", start + "/Temp.bin"}},
        {"Quelvor,", {""}},
        {"Quelvor", {}},
    };
    for (const auto& c : batch)
        EXPECT_EQ(batchPaths(c.line, start), c.paths) << c.line;
}
