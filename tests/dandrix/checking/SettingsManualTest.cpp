// The settings manual read back as a browser shows it: every setting the
// editing window can list, in old and new settings versions and both
// ratings, stands in it with the help text the window shows for it.

#include "dandrix/checking/SettingsManual.h"
#include "dandrix/checking/HelpTexts.h"
#include "dandrix/model/ModelFixture.h"

#include "support/HelpPage.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace dandrix::checking {
namespace {

// The text as the page shows it: every run of blanks and line breaks one blank.
std::string folded(const std::string& text)
{
    std::string out;
    bool blank = false;
    for (const char c : text) {
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (space && !blank && !out.empty())
            out += ' ';
        else if (!space)
            out += c;
        blank = space;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

TEST(SettingsManual, EverySettingTheEditorListsStandsWithItsHelpText)
{
    const testsupport::HelpPage page = testsupport::readHelpPage(settingsManualHtml());
    for (const std::string& problem : page.problems)
        ADD_FAILURE() << problem;
    EXPECT_EQ(page.title, "KRV720 Settings Manual");

    int listed = 0;
    for (const float version : {1.1f, 1.28f, 2.31f})
        for (const bool oneAmp : {false, true}) {
            SCOPED_TRACE(std::to_string(version) + (oneAmp ? " 1 A" : " 5 A"));
            auto built = model::test::built(version, oneAmp);
            HelpTextTable texts;
            CommentTables comments;
            HelpTexts(built->model, texts, comments).Load_Help_Texts();
            for (int i = 0; i <= built->slot().slotCount; ++i) {
                const model::ParamDef& e = built->model.entry(i);
                if (e.conditionCodes[0] == -100)
                    continue; // no view lists it
                ++listed;
                EXPECT_NE(page.text.find(e.name), std::string::npos) << e.name;
                const std::string help = folded(texts.text(1, i, 1));
                EXPECT_NE(page.text.find(help), std::string::npos) << e.name << ": " << help;
            }
        }
    EXPECT_GT(listed, 1000);
}

} // namespace
} // namespace dandrix::checking
