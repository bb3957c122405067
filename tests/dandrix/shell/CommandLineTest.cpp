#include "dandrix/shell/CommandLine.h"

#include <gtest/gtest.h>

using namespace dandrix::shell;

TEST(CommandLine, TokensAreNeitherTrimmedNorUnquoted)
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

TEST(CommandLine, BatchFormTakesEverythingAfterTheFirstComma)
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
