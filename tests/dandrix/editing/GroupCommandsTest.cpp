/*
 * Runs the copy and reset commands for setting groups on a model whose groups all differ, then
 * reads the model back. The copy command takes zero-based list positions, with one further
 * position for all groups, while the reset takes the group number itself, where 0 is the system
 * part. SetUp gives each group its own numbers, so a wrong source or target shows in the values.
 * The reset also works on the checking state and the listing, whose lines must match the model
 * afterwards.
 */
#include "dandrix/editing/GroupCommands.h"

#include "EditingFixture.h"
#include "common/TextCodec.h"
#include "dandrix/checking/SettingsChecker.h"

#include <gtest/gtest.h>

namespace dandrix::editing {
namespace {

using model::Setting;

// Member order matters: the checker is built from the model and the state, and the listing from
// the checker, so each must be declared after what it refers to.
struct Groups : ::testing::Test
{
    std::unique_ptr<model::test::BuiltModel> m = test::reportModel(2.31f);
    MapGeometry geometry = krv720MapGeometry(2.31f);
    checking::CheckingState state;
    checking::SettingsChecker checker{m->model, state};
    checking::SettingsListing listing{checker};
    int16_t k0 = 0;

    void SetUp() override
    {
        k0 = m->slot().indexOf(Setting::Z1_K0_MAG);
        // Every number names its group: group 2 gets inverter 2, input words 20, output words 200
        // and a Z1_K0_MAG of 3.0.
        for (int g = 1; g <= 8; ++g) {
            auto& image = m->slot().image.groups[static_cast<std::size_t>(g)];
            image.inputInverter = static_cast<int16_t>(g);
            image.inputMap.fill(static_cast<int16_t>(10 * g));
            image.outputMap.fill(100 * g);
            m->model.entry(k0).values[static_cast<std::size_t>(g)] = 1.0 + g;
            for (auto& e : m->slot().table)
                e.setCounts[static_cast<std::size_t>(g)] = 1;
        }
        for (auto& e : m->slot().table)
            e.setCounts[0] = 1;
        // A marker on group 5, the later copy target, to show that a copy moves values but not
        // line indices.
        m->model.entry(k0).lineIndices[5] = 55;
    }
    double k0In(int g) { return model::valueNumber(m->model.entry(k0).values[g]); }
};

TEST_F(Groups, CopyOneGroupOrAll)
{
    EXPECT_EQ(copyGroupCommand(m->model, geometry, -1, -1), "Can not copy to the same group.");
    EXPECT_EQ(copyGroupCommand(m->model, geometry, 2, 2), "Can not copy to the same group.");
    // Refused copies must leave the slot unmodified.
    EXPECT_EQ(m->slot().modifiedFlag, 0);

    // Group 2 onto group 5 (positions 1 and 4).
    EXPECT_EQ(copyGroupCommand(m->model, geometry, 1, 4), "");
    EXPECT_NE(m->slot().modifiedFlag, 0);
    const auto& g5 = m->slot().image.groups[5];
    EXPECT_EQ(k0In(5), 3.0);
    EXPECT_EQ(g5.inputInverter, 2);
    EXPECT_EQ(g5.inputMap[16], 20);
    EXPECT_EQ(g5.outputMap[23], 200);
    EXPECT_EQ(g5.outputMap[24], 500); // beyond the words in use
    EXPECT_EQ(m->model.entry(k0).lineIndices[5], 55);

    // Group 3 onto "All Grps" (position 8).
    EXPECT_EQ(copyGroupCommand(m->model, geometry, 2, 8), "");
    // Group 3 holds 1.0 + 3 = 4.0 and inverter 3, and is itself among the targets.
    for (int g = 1; g <= 8; ++g) {
        EXPECT_EQ(k0In(g), 4.0) << g;
        EXPECT_EQ(m->slot().image.groups[static_cast<std::size_t>(g)].inputInverter, 3) << g;
    }
}

TEST_F(Groups, Krv710CopyCarriesTheMapWordsOfSixGroups)
{
    m->model.RelayModelFlag = 2;
    m->model.GroupCount = 6;
    auto& s = m->slot();
    s.inputMatrixSize = 1;
    // slotCount is the index of the last entry, so this also catches a copy loop that stops one
    // short.
    auto& e = s.table[static_cast<std::size_t>(s.slotCount)];
    e.inputMatrix.assign(7, std::vector<int32_t>(1, 0));
    e.inputMatrix[2][0] = 0x8000;
    const auto imageBefore = s.image.groups[4].inputMap;
    // "All Grps" is the seventh entry.
    EXPECT_EQ(copyGroupCommand(m->model, geometry, 1, 6), "");
    for (int g = 1; g <= 6; ++g)
        EXPECT_EQ(e.inputMatrix[static_cast<std::size_t>(g)][0], 0x8000) << g;
    // With six groups the copy ends at group 6, so group 7 keeps 1.0 + 7. The image words stay as
    // they were because the map words are carried in the entry's matrix here.
    EXPECT_EQ(k0In(7), 8.0);
    EXPECT_EQ(s.image.groups[4].inputMap, imageBefore);
}

TEST_F(Groups, DefaultsResetOneGroupAndRebuildTheWholeListing)
{
    const int last = m->slot().slotCount;
    auto& lastEntry = m->model.entry(static_cast<int16_t>(last));
    // A value off its default in the last entry, so that a reset ending one entry early is
    // noticed.
    lastEntry.values[4] = int16_t{77};
    state.GroupCaptionColor[4] = checking::kColorRed;

    Set_Group_To_Defaults(m->model, state, listing, 4);
    auto& s = m->slot();
    EXPECT_NE(s.modifiedFlag, 0);
    EXPECT_EQ(state.GroupCaptionColor[4], checking::kColorBlack);
    EXPECT_EQ(model::valueText(m->model.entry(k0).values[4]),
              model::valueText(m->model.entry(k0).defaultValue));
    EXPECT_EQ(lastEntry.values[4], lastEntry.defaultValue); // the last entry too
    EXPECT_EQ(s.image.groups[4].inputInverter, 0);
    EXPECT_EQ(s.image.groups[4].inputMap[5], 0);
    EXPECT_EQ(s.image.groups[4].outputMap[23], 0);
    // The neighbours on both sides keep their values of 1.0 + g.
    EXPECT_EQ(k0In(3), 4.0);
    EXPECT_EQ(k0In(5), 6.0);
    EXPECT_EQ(s.image.groups[5].inputMap[5], 50);

    // Every group's line index points at its own line with its own value.
    for (int g = 0; g <= 8; ++g) {
        const auto& e = m->model.entry(k0);
        const std::string& line = m->model.TextLines[e.lineIndices[g]];
        // rfind with position 0 matches only at the start of the line, so this is a prefix test
        // and further text may follow the value.
        EXPECT_EQ(line.rfind(e.name + " = " + model::valueText(e.values[g]), 0), 0u)
            << g << ": " << line;
    }
    EXPECT_EQ(m->model.TextLines[0], "");
    EXPECT_EQ(m->model.TextLines[m->model.TextLineCount], "END");

    // The problem window's re-test of the rebuilt listing finds nothing.
    listing.retestListing();
    EXPECT_EQ(state.NameProblemCount, 0);
    EXPECT_EQ(state.ValueProblemCount, 0);
}

// Group 0 has settings but no maps, so group 1 must keep its words 10, 1 and 100.
TEST_F(Groups, DefaultsOfTheSystemPartClearNoMap)
{
    Set_Group_To_Defaults(m->model, state, listing, 0);
    EXPECT_EQ(m->slot().image.groups[1].inputMap[5], 10);
    EXPECT_EQ(m->slot().image.groups[1].inputInverter, 1);
    EXPECT_EQ(m->slot().image.groups[1].outputMap[0], 100);
}

} // namespace
} // namespace dandrix::editing
