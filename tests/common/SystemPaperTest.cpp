#include "common/SystemPaper.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Sets the environment variables for the test's own process, and puts back
// what they were.
class Environment
{
public:
    void set(const char* name, const std::optional<std::string>& value)
    {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    ~Environment()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            it->second ? ::setenv(it->first, it->second->c_str(), 1) : ::unsetenv(it->first);
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

} // namespace

TEST(SystemPaper, TheSettingFileNamesItsPaperInItsFirstWord)
{
    const struct
    {
        const char* text;
        const char* name;
    } cases[] = {
        {"a4\n", "a4"},
        {"letter", "letter"},
        {"# the machine's paper\n  Letter  # US\nlegal\n", "Letter"},
        {"\r\n\ta5\r\n", "a5"},
        {"#a4\n#letter", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::paperNameIn(c.text), c.name) << c.text;
}

TEST(SystemPaper, KnownNamesGiveTheirPaperUpright)
{
    const struct
    {
        const char* setting;
        const char* name;
        double width, height;
    } cases[] = {
        {"a4", "A4", 595.276, 841.89},     {"A5", "A5", 419.528, 595.276},
        {"letter", "Letter", 612, 792},    {"Legal", "Legal", 612, 1008},
        {"b5", "ISOB5", 498.898, 708.661}, {"11x17", "Tabloid", 792, 1224},
    };
    for (const auto& c : cases) {
        const auto paper = common::paperNamed(c.setting);
        ASSERT_TRUE(paper) << c.setting;
        EXPECT_EQ(paper->name, c.name);
        EXPECT_NEAR(paper->widthPoints, c.width, 0.01) << c.setting;
        EXPECT_NEAR(paper->heightPoints, c.height, 0.01) << c.setting;
    }
    EXPECT_FALSE(common::paperNamed("bogus"));
    EXPECT_FALSE(common::paperNamed(""));
}

// $PAPERSIZE first, then the file $PAPERCONF names; A4 where the paper named
// is unknown or the file is missing.
TEST(SystemPaper, TheMachinesPaperFollowsTheSystemsSetting)
{
    const testsupport::TempFolder folder;
    folder.write("papersize", "# set by the administrator\nletter\n");
    const struct
    {
        std::optional<std::string> papersize;
        std::optional<std::string> paperconf;
        const char* paper;
    } cases[] = {
        {"legal", folder.file("papersize"), "Legal"},
        {"", folder.file("papersize"), "Letter"},
        {std::nullopt, folder.file("papersize"), "Letter"},
        {"bogus", folder.file("papersize"), "A4"},
        {std::nullopt, folder.file("missing"), "A4"},
    };
    for (const auto& c : cases) {
        Environment env;
        env.set("PAPERSIZE", c.papersize);
        env.set("PAPERCONF", c.paperconf);
        EXPECT_EQ(common::machinePaper().name, c.paper) << c.papersize.value_or("(unset)");
    }
}
