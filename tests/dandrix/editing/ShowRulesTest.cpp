/*
 * Checks how an entry's rule decides whether it is shown in a group. A rule has a mode and a list
 * of codes, each code comparing another table entry's value in the same group with an operand. The
 * tests write rules straight into the resolved fields, or use the definitions' own, then run
 * FillInShowVariable and read back showFlags and printSelected.
 */
#include "EditingFixture.h"

#include "dandrix/editing/ShowRules.h"

#include <gtest/gtest.h>

namespace dandrix::editing {
namespace {

using model::ParamValue;

struct RuleCase
{
    const char* what;
    int32_t mode;
    std::vector<int32_t> codes;
    // Compared with the operand 0 by the codes that end in 12.
    ParamValue entry12; // value of table entry 12 in group 3
    int16_t dnp;
    bool shown;
};

TEST(FillInShowVariable, ModesAndConditions)
{
    // A code is a comparison times 100000 plus a table index: 12 is equal, 100012 less, 200012
    // less or equal, 300012 greater, 400012 greater or equal, 500012 not equal. -3 tests the DNP
    // flag, and -100 hides the entry. Order counts in mode 2: a holding condition after -100 shows
    // the entry again, one before it does not.
    const RuleCase cases[] = {
        {"mode 0 always shown", 0, {-100}, int16_t{0}, 0, true},
        {"mode 1 DNP clear", 1, {-3}, int16_t{0}, 0, false},
        {"mode 1 DNP set", 1, {-3}, int16_t{0}, -1, true},
        {"mode 2 no condition", 2, {}, int16_t{0}, -1, false},
        {"mode 1 no condition", 1, {}, int16_t{0}, 0, true},
        {"mode 2 never shown", 2, {-100}, int16_t{0}, -1, false},
        {"mode 1 never shown", 1, {-100}, int16_t{0}, -1, false},
        {"mode 2 marker then a holding condition", 2, {-100, 12}, int16_t{0}, 0, true},
        {"mode 1 marker then a holding condition", 1, {-100, 12}, int16_t{0}, 0, false},
        {"mode 2 holding condition then marker", 2, {12, -100}, int16_t{0}, 0, false},
        {"greater than 0 with 1", 1, {300012}, int16_t{1}, 0, true},
        {"greater than 0 with 0", 1, {300012}, int16_t{0}, 0, false},
        {"greater than 0 with -1", 1, {300012}, int16_t{-1}, 0, false},
        {"a text is greater than 0", 1, {300012}, std::string("ON"), 0, true},
        {"empty counts as 0", 1, {12}, ParamValue{}, 0, true},
        {"not equal", 1, {500012}, 2.5, 0, true},
        {"less or equal", 1, {200012}, -3.0, 0, true},
        {"greater or equal", 1, {400012}, -3.0, 0, false},
        {"less", 1, {100012}, 0.0, 0, false},
        {"an index past the table never holds", 2, {99999}, int16_t{0}, 0, false},
        {"an unknown negative code never holds", 2, {-7}, int16_t{0}, 0, false},
    };
    for (const auto& c : cases) {
        auto m = test::reportModel();
        auto& s = m->slot();
        const int p = s.firstGroupSettingIndex + 3;
        auto& e = s.table[static_cast<std::size_t>(p)];
        e.ruleMode = c.mode;
        // -1 marks an unused place, so only the codes of the case take part.
        e.resolvedCodes.fill(-1);
        e.resolvedOperands.fill(int16_t{0});
        for (std::size_t k = 0; k < c.codes.size(); ++k)
            e.resolvedCodes[k] = c.codes[k];
        s.table[12].values[3] = c.entry12;
        s.dnpFlag = c.dnp;
        // Starts out selected, so a hidden entry is seen to lose its print mark in group 3 while
        // group 2 keeps its own.
        e.printSelected.fill(-1);
        FillInShowVariable(m->model, 3);
        EXPECT_EQ(e.showFlags[3] != 0, c.shown) << c.what;
        EXPECT_EQ(e.printSelected[3] != 0, c.shown) << c.what;
        EXPECT_EQ(e.printSelected[2], -1) << c.what;
    }
}

TEST(FillInShowVariable, GroupsEvaluatedAndLeftAlone)
{
    auto m = test::reportModel();
    auto& s = m->slot();
    const int p = s.firstGroupSettingIndex + 3;
    auto& e = s.table[static_cast<std::size_t>(p)];
    e.ruleMode = 1;
    e.resolvedCodes.fill(-1);
    e.resolvedCodes[0] = 12; // entry 12 equals 0
    e.resolvedOperands[0] = int16_t{0};
    for (auto& v : s.table[12].values)
        v = int16_t{0};
    s.table[12].values[2] = int16_t{1};
    // 7 is neither of the results 0 and -1, so it reveals the groups that were not evaluated.
    e.showFlags.fill(7);

    FillInShowVariable(m->model, 4);
    EXPECT_EQ(e.showFlags[4], -1);
    EXPECT_EQ(e.showFlags[3], 7);

    m->model.GroupCount = 6;
    // 65535 asks for all groups up to GroupCount, here 6, so groups 7 and 8 keep their 7.
    FillInShowVariable(m->model, 65535);
    EXPECT_EQ(e.showFlags[1], -1);
    EXPECT_EQ(e.showFlags[2], 0) << "same rule, other group value";
    EXPECT_EQ(e.showFlags[7], 7);
    EXPECT_EQ(e.showFlags[8], 7);

    FillInShowVariable(m->model, 9); // no such group
    EXPECT_EQ(e.showFlags[8], 7);
}

// Uses the rule that comes with the model: the DNP address stays hidden until the slot's DNP flag
// is set and the flags are filled in again.
TEST(FillInShowVariable, TheDefinitionsRulesResolve)
{
    auto m = test::reportModel();
    auto& s = m->slot();
    const auto dnp = s.indexOf(model::Setting::DNP_Device_Address);
    FillInShowVariable(m->model, -1);
    EXPECT_EQ(s.table[static_cast<std::size_t>(dnp)].showFlags[0], 0);
    s.dnpFlag = -1;
    FillInShowVariable(m->model, 0);
    EXPECT_EQ(s.table[static_cast<std::size_t>(dnp)].showFlags[0], -1);
}

} // namespace
} // namespace dandrix::editing
