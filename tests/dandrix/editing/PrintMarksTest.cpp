/*
 * Checks which of an entry's nine print marks, one for the system part and one for each group, are
 * set for a given print range. A test prepares the show and selection flags, picks a range and
 * ticks, and calls MarkForPrinting, which writes the marks into the model. The choices are passed
 * in to be changed as well: printing only selected settings replaces the group ticks.
 */
#include "EditingFixture.h"

#include "dandrix/editing/PrintMarks.h"

#include <gtest/gtest.h>

namespace dandrix::editing {
namespace {

// Marks of an entry as a string of nine 0/1.
std::string marks(const model::ParamDef& e)
{
    // Character 0 is the system part and character g is group g, so "000100000" means group 3
    // only.
    std::string out;
    for (auto m : e.printMarks)
        out += m ? '1' : '0';
    return out;
}

TEST(PrintMarks, InitialChoices)
{
    auto m = test::reportModel();
    const PrintChoices c = initialPrintChoices(m->model);
    EXPECT_EQ(c.range, PrintRange::AllSettingsAllGroups);
    for (int g = 0; g <= 8; ++g)
        EXPECT_EQ(c.chkPrintGroup[static_cast<std::size_t>(g)], 1);
    // With six groups, boxes 7 and 8 start unticked.
    m->model.RelayModelFlag = 2;
    m->model.GroupCount = 6;
    const PrintChoices k = initialPrintChoices(m->model);
    EXPECT_EQ(k.chkPrintGroup[6], 1);
    EXPECT_EQ(k.chkPrintGroup[7], 0);
    EXPECT_FALSE(k.groupEnabled[8]);
    EXPECT_EQ(k.chkPrintInputMap, 1);
}

TEST(PrintMarks, Ranges)
{
    auto m = test::reportModel();
    auto& s = m->slot();
    const int system = 1;
    const int group = s.firstGroupSettingIndex + 2;
    const int signal = s.firstOutputSignalIndex;
    auto& hidden = s.table[static_cast<std::size_t>(group)];
    // Shown in every group but 2 and selected in group 5 only, so each range gives this one
    // setting a different pattern.
    hidden.showFlags.fill(-1);
    hidden.showFlags[2] = 0;
    hidden.printSelected[5] = -1;
    s.table[static_cast<std::size_t>(system)].showFlags.fill(-1);

    const struct
    {
        const char* what;
        PrintRange range;
        std::vector<int> ticked;
        const char* systemMarks;
        const char* groupMarks;
        const char* signalMarks;
    } cases[] = {
        {"all from all",
         PrintRange::AllSettingsAllGroups,
         {},
         "100000000",
         "011111111",
         "011111111"},
        {"all from group 3",
         PrintRange::AllSettingsSelectedGroups,
         {3},
         "000000000",
         "000100000",
         "000100000"},
        {"shown from all",
         PrintRange::ShownSettingsAllGroups,
         {},
         "100000000",
         "010111111",
         "000000000"},
        {"shown from 2 and 3",
         PrintRange::ShownSettingsSelectedGroups,
         {2, 3},
         "000000000",
         "000100000",
         "000000000"},
        {"only selected",
         PrintRange::SelectedSettings,
         {0, 1},
         "000000000",
         "000001000",
         "000000000"},
    };
    // The cases share one model, so MarkForPrinting has to clear the marks left by the case
    // before. The ticks start cleared, which also shows that the ranges over all groups ignore
    // them.
    for (const auto& c : cases) {
        PrintChoices choices = initialPrintChoices(m->model);
        choices.range = c.range;
        choices.chkPrintGroup.fill(0);
        for (int g : c.ticked)
            choices.chkPrintGroup[static_cast<std::size_t>(g)] = 1;
        choices.chkPrintOutputMap = 0;
        MarkForPrinting(m->model, choices);
        EXPECT_EQ(marks(s.table[system]), c.systemMarks) << c.what;
        EXPECT_EQ(marks(hidden), c.groupMarks) << c.what;
        EXPECT_EQ(marks(s.table[static_cast<std::size_t>(signal)]), c.signalMarks) << c.what;
        // The ticks {0, 1} are replaced by the groups that hold a selection: 0 goes off and 5
        // comes on. The output map box, cleared above, comes on too.
        if (c.range == PrintRange::SelectedSettings) {
            EXPECT_EQ(choices.chkPrintGroup[0], 0);
            EXPECT_EQ(choices.chkPrintGroup[5], 1);
            EXPECT_EQ(choices.chkPrintOutputMap, 1);
        }
    }
}

TEST(PrintMarks, NeverShownIsNeverMarked)
{
    auto m = test::reportModel();
    auto& s = m->slot();
    // Code -100 in the system position keeps entry 3 unmarked even when all settings are printed;
    // entry 2 is the control.
    s.table[3].resolvedCodes[0] = -100;
    PrintChoices choices = initialPrintChoices(m->model);
    MarkForPrinting(m->model, choices);
    EXPECT_EQ(marks(s.table[3]), "000000000");
    EXPECT_EQ(marks(s.table[2]), "100000000");

    // No selected setting: every group box unticked, nothing marked.
    choices.range = PrintRange::SelectedSettings;
    MarkForPrinting(m->model, choices);
    for (int g = 0; g <= 8; ++g)
        EXPECT_EQ(choices.chkPrintGroup[static_cast<std::size_t>(g)], 0);
    // Entry 2 was marked by the first call, so this shows that the mark is removed.
    EXPECT_EQ(marks(s.table[2]), "000000000");
}

} // namespace
} // namespace dandrix::editing
