/*
 * Checks how condition codes in a model's settings table are turned into references to other
 * entries of that table. A build resolves the codes itself, so some tests read the results
 * straight away, while others overwrite codes in the table and then reset and resolve again. A
 * resolved code is a table index, with 400000 or 500000 added when the source code carried that
 * category, or a special negative code kept as it is. The lookup behind single codes is tested on
 * its own at the end.
 */
#include "ModelFixture.h"

#include <gtest/gtest.h>

using namespace dandrix::model;
using dandrix::model::test::built;

namespace {

// A condition not in use has -1 as both code and operand. Zero could not serve as the mark, since
// it is a real operand of resolved conditions.
const ParamValue kUnusedOperand = int16_t{-1};
const ParamValue kZero = int16_t{0};
const ParamValue kEnable = std::string("ENABLE");

// Starting at `from` lets a test check that the conditions behind the ones a rule fills are still
// unused.
void expectUnresolved(const ParamDef& e, std::size_t from = 0)
{
    for (std::size_t c = from; c < kConditionCount; ++c) {
        EXPECT_EQ(e.resolvedCodes[c], -1) << e.name << " condition " << c;
        EXPECT_EQ(e.resolvedOperands[c], kUnusedOperand) << e.name << " condition " << c;
    }
}

} // namespace

TEST(ShowRules, ReferencesBecomeTableIndicesWithTheirCategory)
{
    auto m = built(2.31f, false);
    const SettingsSlot& s = m->slot();

    const ParamDef& rc1Block = m->entry(Setting::RC1_BLOCK);
    EXPECT_EQ(rc1Block.ruleMode, 1);
    EXPECT_EQ(rc1Block.resolvedCodes[0], -4);
    EXPECT_EQ(rc1Block.resolvedOperands[0], kZero);
    EXPECT_EQ(rc1Block.resolvedCodes[1], s.indexOf(Setting::RECLOSING));
    EXPECT_EQ(rc1Block.resolvedOperands[1], kEnable);
    EXPECT_EQ(rc1Block.resolvedCodes[2], 400000 + s.indexOf(Setting::NO_OF_RECLOSES));
    EXPECT_EQ(rc1Block.resolvedOperands[2], ParamValue(int16_t{1}));
    expectUnresolved(rc1Block, 3);

    const ParamDef& greg = m->entry(Setting::MODBUS_GREG);
    EXPECT_EQ(greg.resolvedCodes[0], -2);
    EXPECT_EQ(greg.resolvedCodes[1], 500000 + s.indexOf(Setting::MODBUS_ID));
    EXPECT_EQ(greg.resolvedOperands[1], kZero);

    const ParamDef& z2Delay = m->entry(Setting::Z2_PH_DLY);
    EXPECT_EQ(z2Delay.ruleMode, 2);
    EXPECT_EQ(z2Delay.resolvedCodes[0], s.indexOf(Setting::Z2_PH_TRIP));
    EXPECT_EQ(z2Delay.resolvedCodes[1], s.indexOf(Setting::Z2_GND_TRIP));

    const ParamDef& hidden = m->entry(Setting::DNP_Write_Time_Interval);
    EXPECT_EQ(hidden.resolvedCodes[0], -100);
    EXPECT_EQ(hidden.resolvedOperands[0], kZero);

    const ParamDef& bf = m->entry(Setting::BF_FOR_50L);
    EXPECT_EQ(bf.resolvedCodes[0], -5);
    EXPECT_EQ(bf.resolvedCodes[1], s.indexOf(Setting::BF_PROTECTION));

    // Settings without a rule keep everything unresolved.
    expectUnresolved(m->entry(Setting::Z1_PH_TRIP));
    expectUnresolved(m->entry(Setting::_85CO));
}

TEST(ShowRules, MissingSettingsCategoriesAndTheEleventhCondition)
{
    auto m = built(1.2f, false);
    SettingsSlot& s = m->slot();
    ParamDef& e = s.table[static_cast<std::size_t>(s.indexOf(Setting::Z1_K0_MAG))];
    e.conditionCodes[2] = 1151; // HS_50_TD_FAULTS: not in 1.20
    e.conditionOperands[2] = kEnable;
    e.conditionCodes[3] = 501143;
    e.conditionOperands[3] = std::string("DISABLE");
    e.conditionCodes[4] = -7; // not a code: stays unused
    e.conditionCodes[10] = 1143;
    ParamDef& noRule = s.table[static_cast<std::size_t>(s.indexOf(Setting::Z1_PH_TRIP))];
    noRule.conditionCodes[0] = 1143;

    // The build has already resolved the codes it found, so the edits above take effect only after
    // clearing and resolving again.
    m->model.Reset_Show_Rule_Conditions();
    m->model.Resolve_Show_Rule_References();
    // A known setting that this version lacks resolves to ParameterCount, not -1, so the condition
    // still counts as used and keeps its operand.
    EXPECT_EQ(e.resolvedCodes[2], m->model.ParameterCount);
    EXPECT_EQ(e.resolvedOperands[2], kEnable);
    EXPECT_EQ(e.resolvedCodes[3], 500000 + s.indexOf(Setting::HS_50P_TRP));
    EXPECT_EQ(e.resolvedOperands[3], ParamValue(std::string("DISABLE")));
    EXPECT_EQ(e.resolvedCodes[4], -1);
    // Code 1143 can be found in this table, as condition 3 shows, so -1 here means the eleventh
    // condition is not resolved.
    EXPECT_EQ(e.resolvedCodes[10], -1);
    // This entry carries the same findable code, but without a rule mode its conditions are passed
    // over.
    expectUnresolved(noRule);
}

TEST(ShowRules, MissingSettingIsTheLastEntryOfTheLastBuild)
{
    test::BuiltModel m;
    m.build(1.2f, false, 1);
    m.build(2.31f, false, 2);
    // Slot 1 is selected again although slot 2 was built last, so ParameterCount and the slot's
    // own slotCount now come from different builds. If they were equal, the test could not tell
    // which one marks a missing setting.
    m.model.CurrentSlot = 1;
    SettingsSlot& s = m.slot();
    ASSERT_NE(s.slotCount, m.model.ParameterCount);
    ParamDef& e = s.table[static_cast<std::size_t>(s.indexOf(Setting::Z1_K0_MAG))];
    e.ruleMode = 1;
    e.conditionCodes[0] = 1151; // HS_50_TD_FAULTS: not in 1.20
    // The last entry is never resolved, whatever it carries.
    ParamDef& last = s.table[static_cast<std::size_t>(s.slotCount)];
    last.ruleMode = 1;
    // Both -3 and 1143 are codes that the lookup accepts, so only the entry's place at the end can
    // keep them unresolved.
    last.conditionCodes[0] = -3;
    last.conditionCodes[1] = 1143;

    m.model.Reset_Show_Rule_Conditions();
    m.model.Resolve_Show_Rule_References();
    EXPECT_EQ(e.resolvedCodes[0], m.model.ParameterCount);
    expectUnresolved(last);
}

TEST(ShowRules, RebuildClearsConditionsOfEntriesWithoutRules)
{
    auto m = built(2.31f, false);
    m->build(1.1f, false);
    const SettingsSlot& s = m->slot();
    // The walk covers the whole table, because entries past the new slotCount may still hold
    // conditions from the 2.31 build.
    for (int i = 0; i < kTableSize; ++i) {
        const ParamDef& e = s.table[static_cast<std::size_t>(i)];
        if (i > s.slotCount || e.ruleMode == 0)
            expectUnresolved(e);
    }
}

TEST(ShowRules, FindParamIndexById)
{
    auto m = built(2.31f, false);
    const SettingsSlot& s = m->slot();
    struct Case
    {
        int32_t code;
        int32_t expected;
    };
    // A category is taken off before the search and added back to the result: 401410 finds the
    // setting with code 1410 and gives 400000 plus its index. Special negative codes come back
    // unchanged, while 999 and -7 match nothing and give -1.
    const Case cases[] = {
        {124, s.indexOf(Setting::DNP_RS_232_Handshaking)}, // two settings share 124
        {1143, s.indexOf(Setting::HS_50P_TRP)},
        {501143, 500000 + s.indexOf(Setting::HS_50P_TRP)},
        {401410, 400000 + s.indexOf(Setting::NO_OF_RECLOSES)},
        {0, s.indexOf(Setting::PILOT_WKFD_TRIP)},
        {72116, s.indexOf(Setting::TRIP_BLOCK)},
        {-2, -2},
        {-3, -3},
        {-4, -4},
        {-5, -5},
        {-100, -100},
        {999, -1},
        {-7, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m->model.Find_Param_Index_By_ID(c.code), c.expected) << c.code;

    auto old = built(1.29f, false);
    // Zero is an ordinary code, found in 2.31 but not in 1.29. The lookup itself answers -1 for
    // it; the ParameterCount mark appears only in resolved conditions.
    EXPECT_EQ(old->model.Find_Param_Index_By_ID(0), -1);
    EXPECT_EQ(old->model.Find_Param_Index_By_ID(3000), -1);
}
