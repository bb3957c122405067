#include "tembrak/logic/LogicCategories.h"
#include "tembrak/logic/SignalLabels.h"

#include <gtest/gtest.h>

using namespace tembrak::logic;

namespace {
LogicState tablesFor(float version)
{
    LogicState s;
    s.PlcVersion = version;
    Init_Logic_Signal_Labels(s);
    Init_Logic_Categories(s);
    return s;
}
} // namespace

TEST(LogicCategories, TableHasThirtyCategoriesAndAnEndEntry)
{
    const LogicState s = tablesFor(2.3f);
    EXPECT_EQ(s.CategoryCount, 30);
    ASSERT_EQ(s.Categories.size(), 31u);
    EXPECT_EQ(s.Categories[3].MenuCaption, "Zone - &3");
    EXPECT_EQ(s.Categories[3].WindowCaption, "Zone - 3");
    EXPECT_EQ(s.Categories[4].MenuCaption, "Foward Pilot");
    EXPECT_EQ(s.Categories[26], (LogicCategory{26, "Not Used 26", "Not Used 26", -1, 0}));
    EXPECT_EQ(s.Categories[30], (LogicCategory{-1, "Not Used 30", "Not Used 30", -1, 0}));
    for (const auto& c : s.Categories)
        EXPECT_EQ(c.Enabled, -1);
}

TEST(LogicCategories, ButtonCountsAndMenuEntriesByVersion)
{
    const int before[] = {2, 3, 1, 1, 4,  3, 3, 4, 6, 5,  3, 2, 4,
                          4, 6, 3, 4, 10, 5, 3, 5, 3, 12, 0, 0, 0};
    const int from[] = {2, 3, 1, 1, 3,  3, 1, 4, 4, 0, 3, 0, 5,
                        4, 2, 0, 0, 10, 2, 2, 3, 3, 9, 3, 2, 1};
    const LogicState old = tablesFor(1.0f);
    const LogicState now = tablesFor(2.3f);
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(planCategoryWindow(old, i).buttons.size(), static_cast<size_t>(before[i])) << i;
        EXPECT_EQ(planCategoryWindow(now, i).buttons.size(), static_cast<size_t>(from[i])) << i;
    }
    for (int i = 26; i < 30; ++i) {
        EXPECT_TRUE(planCategoryWindow(old, i).buttons.empty());
        EXPECT_TRUE(planCategoryWindow(now, i).buttons.empty());
    }

    std::vector<int> shownOld, shownNow;
    for (int i = 0; i < 30; ++i) {
        if (categoryMenuEntryShown(old, i))
            shownOld.push_back(i);
        if (categoryMenuEntryShown(now, i))
            shownNow.push_back(i);
    }
    EXPECT_EQ(shownOld.size(), 23u);
    EXPECT_EQ(shownOld.back(), 22);
    EXPECT_EQ(shownNow, (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 10, 12, 13, 14, 17, 18, 20, 22,
                                          23, 24, 25}));
    // Filled but never offered from 2.30 on.
    EXPECT_FALSE(planCategoryWindow(now, 21).buttons.empty());
    EXPECT_FALSE(categoryMenuEntryShown(now, 21));
}

TEST(LogicCategories, WindowPlanFollowsTheSignalTableOrder)
{
    const LogicState s = tablesFor(1.0f);
    const CategoryWindowPlan general = planCategoryWindow(s, 0);
    ASSERT_EQ(general.buttons.size(), 2u);
    EXPECT_EQ(general.buttons[0].caption, "TRUE");
    EXPECT_EQ(general.buttons[1].caption, "FALSE");
    EXPECT_EQ(general.buttons[1].signalIndex, 104);
    EXPECT_EQ(general.buttons[1].top, 301);
    EXPECT_EQ(general.caption, "General");
    EXPECT_EQ(general.tag, "0");

    const CategoryWindowPlan inputs = planCategoryWindow(s, 22);
    ASSERT_EQ(inputs.buttons.size(), 12u);
    EXPECT_EQ(inputs.buttons.front().caption, "INP1");
    EXPECT_EQ(inputs.buttons.back().caption, "INP12");
    EXPECT_EQ(inputs.height, 3962);
    EXPECT_EQ(planCategoryWindow(s, 26).height, 350);
    EXPECT_TRUE(planCategoryWindow(s, 26).menuHidden);

    const CategoryWindowPlan lowSet = planCategoryWindow(s, 9);
    const auto pol = std::find_if(lowSet.buttons.begin(), lowSet.buttons.end(),
                                  [](const auto& b) { return b.caption == "50 POL"; });
    ASSERT_NE(pol, lowSet.buttons.end());
    EXPECT_TRUE(pol->visible);
    EXPECT_FALSE(pol->enabled);
    for (const auto& b : planCategoryWindow(s, 5).buttons)
        EXPECT_NE(b.caption, "PRT");
}

TEST(LogicCategories, RebuildAfterALargerKrv710TableGivesThirtyOneEntries)
{
    LogicState s = tablesFor(2.3f);
    s.Categories.assign(45, LogicCategory{5, "x", "x", -1, -1});
    s.CategoryCount = 44;
    s.ActiveCategory = 40;
    Init_Logic_Categories(s);
    EXPECT_EQ(s.Categories.size(), 31u);
    EXPECT_EQ(s.CategoryCount, 30);
    EXPECT_EQ(s.ActiveCategory, 40);
    EXPECT_FALSE(categoryMenuEntryShown(s, 35));
    EXPECT_TRUE(planCategoryWindow(s, 35).buttons.empty());
}

TEST(LogicCategories, ButtonPressGivesTheEntrysLabelAndCode)
{
    const LogicState s = tablesFor(2.3f);
    ChosenSignal chosen;
    ASSERT_TRUE(signalOfButton(s, 104, chosen));
    EXPECT_EQ(chosen.label, "FALSE");
    EXPECT_EQ(chosen.code, 255);
    EXPECT_FALSE(signalOfButton(s, 141, chosen));
    EXPECT_FALSE(signalOfButton(s, -1, chosen));
}
