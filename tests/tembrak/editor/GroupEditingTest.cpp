#include "tembrak/editor/GroupEditing.h"

#include "tembrak/editor/GraphicPrinting.h"
#include "tembrak/logic/LogicRecord.h"

#include <gtest/gtest.h>

using namespace tembrak::editor;
using namespace tembrak::logic;

namespace {

// Every group different: group g's first input holds g, its timer 1 g * 10
// and its slot 1 word 1 the bit g.
LogicState numbered()
{
    LogicState s;
    for (int g = 1; g <= 8; ++g) {
        auto& grp = s.LogicData.group(g);
        grp.input(1, 1) = g;
        grp.input(16, 10) = 100 + g;
        grp.timer(1, 1) = g * 10;
        grp.timer(2, 6) = g;
        grp.outputMap(1, 1) = 1 << g;
        grp.outputMap(8, 8) = g;
    }
    return s;
}

} // namespace

TEST(GroupEditing, TargetsOfCopy)
{
    const struct
    {
        int groups, fromPos, toPos;
        int from;
        bool same;
        std::vector<int> targets;
    } table[] = {
        {8, 2, 8, 3, false, {1, 2, 4, 5, 6, 7, 8}}, // "Group 3" to "All Groups"
        {8, 1, 1, 2, true, {}},                     // "Group 2" to "Group 2"
        {8, 0, 4, 1, false, {5}},
        {6, 0, 6, 1, false, {2, 3, 4, 5, 6}}, // KRV710 of six groups: All is 7
        {8, 0, 6, 1, false, {7}},             // eight groups: position 6 is group 7
        {7, 3, 7, 4, false, {1, 2, 3, 5, 6, 7}},
        {8, -1, 0, 1, true, {}}, // nothing selected stands for group 1
        {6, 0, 9, 1, false, {}}, // an entry beyond the logic acts on nothing
    };
    for (const auto& c : table) {
        const GroupTargets t = copyTargets(c.groups, c.fromPos, c.toPos);
        EXPECT_EQ(t.from, c.from);
        EXPECT_EQ(t.sameGroup, c.same) << c.fromPos << "->" << c.toPos;
        EXPECT_EQ(t.groups, c.targets) << c.groups << ": " << c.fromPos << "->" << c.toPos;
    }
}

TEST(GroupEditing, TargetsOfClear)
{
    EXPECT_EQ(clearTargets(8, 8), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(clearTargets(8, 6), (std::vector<int>{7}));
    EXPECT_EQ(clearTargets(6, 6), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(clearTargets(6, -1), (std::vector<int>{1}));
    EXPECT_EQ(clearTargets(6, 7), (std::vector<int>{}));
}

TEST(GroupEditing, CopyAndClearMoveTheWholeGroup)
{
    LogicState s = numbered();
    const LogicState before = s;
    for (int g : copyTargets(8, 2, 8).groups)
        copyGroup(s, 3, g);
    for (int g = 1; g <= 8; ++g)
        EXPECT_EQ(s.LogicData.group(g), before.LogicData.group(3)) << g;

    s = numbered();
    Clear_Group(s, 4);
    EXPECT_EQ(s.LogicData.group(4), PlcLogicGroup{});
    EXPECT_EQ(s.LogicData.group(3), before.LogicData.group(3));
    EXPECT_EQ(s.LogicData.group(5), before.LogicData.group(5));
}

TEST(GroupEditing, ListsAndConfirmations)
{
    EXPECT_EQ(groupEntries(3), (std::vector<std::string>{"Group 1", "Group 2", "Group 3"}));
    EXPECT_EQ(copyConfirmationText("Group 2", "All Groups"),
              "Select OK to copy from Group 2 to All Groups.  To abort the copy press "
              "cancel.\r\nNote: All Timer and Latch Units will be copied for the group,not just "
              "the one being displayed.");
    EXPECT_EQ(clearConfirmationText("Group 5"),
              "Select OK to clear Group 5's logic settings.  To abort press cancel.\r\nNote: All "
              "Timer and Latch Units will be cleared for the group,not just the one being "
              "displayed.");
}

TEST(GraphicPrinting, PausesPicturesAndMessages)
{
    EXPECT_EQ(graphicPause({PrintRange::Kind::CurrentForm, {}}), 0);
    EXPECT_EQ(graphicPause({PrintRange::Kind::SelectedGroups, {}}), 100);
    EXPECT_EQ(graphicPause({PrintRange::Kind::AllGroups, {}}), 2000);

    const PictureRect wide = fitPicture(800, 400, 1000, 1000);
    EXPECT_DOUBLE_EQ(wide.width, 1000);
    EXPECT_DOUBLE_EQ(wide.height, 500);
    const PictureRect tall = fitPicture(100, 400, 1000, 1000);
    EXPECT_DOUBLE_EQ(tall.width, 250);
    EXPECT_DOUBLE_EQ(tall.height, 1000);
    EXPECT_DOUBLE_EQ(fitPicture(0, 10, 10, 10).width, 0);

    const auto e = printerError("Print_Current_Form");
    EXPECT_EQ(printFormErrorText(1, 3, e),
              "There was an error trying to Print the Form.\r\nGroup: 1\r\nT/L Unit: T3\r\nError "
              "number: 482\r\nError description: Printer error\r\nError Source: "
              "Print_Current_Form");
    EXPECT_NE(printFormErrorText(2, 8, e).find("T/L Unit: LS1\r\n"), std::string::npos);
}
