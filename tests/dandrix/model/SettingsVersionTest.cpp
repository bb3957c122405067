/*
 * Checks the conversion between a settings version number, its index among ten versions and its
 * display text, and the reading of per-version mask strings. The index ties them together: 0 is
 * 1.1, 9 is 2.31, and a mask holds one character per index. Going from index to version needs a
 * dialog service, because an index outside 0 to 9 is reported there.
 */
#include "dandrix/model/SettingsVersion.h"

#include "common/ScriptedDialogService.h"

#include <gtest/gtest.h>

using namespace dandrix::model;

TEST(SettingsVersion, IndexOfEachVersionAndOfOthers)
{
    EXPECT_EQ(Settings_Version_To_Index(2.31f), 9);
    EXPECT_EQ(Settings_Version_To_Index(2.3f), 8);
    EXPECT_EQ(Settings_Version_To_Index(1.1f), 0);
    EXPECT_EQ(Settings_Version_To_Index(1.0f), -1);
    EXPECT_EQ(Settings_Version_To_Index(2.4f), -1);
    // Compared as singles: the double 2.31 is not the version 2.31.
    EXPECT_EQ(Settings_Version_To_Index(static_cast<float>(2.31 + 1e-6)), -1);
}

TEST(SettingsVersion, RoundTripAndTexts)
{
    common::ScriptedDialogService dialogs;
    const char* texts[] = {"1.10", "1.20", "1.24", "1.25", "1.26",
                           "1.27", "1.28", "1.29", "2.30", "2.31"};
    for (int16_t k = 0; k < 10; ++k) {
        const float v = Settings_Version_From_Index(k, dialogs);
        EXPECT_EQ(Settings_Version_To_Index(v), k);
        EXPECT_EQ(settingsVersionText(v), texts[k]);
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST(SettingsVersion, InvalidIndexIsToldAndGivesTheNewest)
{
    // 10 is one past the last index, and -1 is what the lookup gives for an unknown version.
    for (int16_t bad : {int16_t{10}, int16_t{-1}}) {
        common::ScriptedDialogService dialogs;
        EXPECT_EQ(Settings_Version_From_Index(bad, dialogs), 2.31f);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        const auto& m = dialogs.last().message;
        EXPECT_EQ(m.text,
                  "The settings version is invalid.  It will be set to settings version 2.31.");
        EXPECT_EQ(m.title, "Error");
        EXPECT_EQ(m.icon, common::Icon::None);
        EXPECT_EQ(m.buttons, common::Buttons::Ok);
    }
}

TEST(SettingsVersion, MaskCharacters)
{
    // Present in 1.28, absent in 1.29, present again from 2.30.
    const std::string mask = "0000001011";
    EXPECT_EQ(versionMaskHas(mask, 6), true);
    EXPECT_EQ(versionMaskHas(mask, 7), false);
    EXPECT_EQ(versionMaskHas(mask, 8), true);
    EXPECT_EQ(versionMaskHas(mask, 9), true);
    // Five characters leave nothing at index 7, so the answer is nullopt, distinct from the false
    // of a 0 character.
    EXPECT_EQ(versionMaskHas("01111", 7), std::nullopt);
    EXPECT_EQ(versionMaskHas(mask, -1), std::nullopt);
}
