/*
 * Builds settings definition tables for different versions and for 1 A and 5 A ratings, then
 * checks their layout, ranges, defaults and numbers. The table runs through system, group,
 * reclosing, output signal and input signal blocks without gaps, and a setting finds its entry
 * through an index variable kept in the slot. A setting that the version lacks has the spare index
 * there, so presence is tested by comparing with kSpareIndex. Version and rating must be in the
 * slot before the definitions run, since both shape the result. Other tests cover single
 * definitions, rebuilding over an old table and the callbacks run by a build.
 */
#include "ModelFixture.h"

#include "dandrix/model/SettingsVersion.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace dandrix::model;
using dandrix::model::test::built;

namespace {

// Expected length of each block, in table order, so that adding the lengths up gives the index
// where the next block starts.
struct BlockCounts
{
    float version;
    int system, group, reclosing, output, input;
};

// Settings of each block per version, as the definition tables give them.
constexpr BlockCounts kCounts[] = {
    {1.1f, 19, 138, 69, 35, 15},  {1.2f, 27, 139, 69, 35, 15},  {1.24f, 27, 139, 69, 35, 16},
    {1.25f, 27, 142, 69, 35, 16}, {1.26f, 69, 142, 69, 35, 16}, {1.27f, 69, 142, 69, 35, 16},
    {1.28f, 69, 142, 70, 35, 17}, {1.29f, 69, 142, 69, 36, 17}, {2.3f, 71, 151, 70, 44, 17},
    {2.31f, 71, 151, 70, 45, 17},
};

// Both bounds are inclusive. Each comparison adds 0 or 1, so a result equal to the length of the
// range means that no entry of another kind lies in it.
int kindCount(const SettingsSlot& s, int first, int last, int16_t kind)
{
    int n = 0;
    for (int i = first; i <= last; ++i)
        n += s.table[static_cast<std::size_t>(i)].kind == kind;
    return n;
}

} // namespace

TEST(DefinitionTable, BlockCountsAndBoundsForEveryVersionAndRating)
{
    for (const auto& c : kCounts) {
        // The rating changes ranges and defaults but not the layout, so both passes expect the
        // same indices.
        for (bool oneAmp : {false, true}) {
            SCOPED_TRACE(settingsVersionText(c.version) + (oneAmp ? " 1 A" : " 5 A"));
            auto m = built(c.version, oneAmp);
            const SettingsSlot& s = m->slot();
            // For version 1.1 the sums give group 19, reclosing 157, output 226, input 261 and
            // last 275. The final 1 is taken off because last is an index, not a count.
            const int group0 = c.system;
            const int reclosing0 = group0 + c.group;
            const int output0 = reclosing0 + c.reclosing;
            const int input0 = output0 + c.output;
            const int last = input0 + c.input - 1;

            EXPECT_EQ(s.table[0].name, "ACTIVE_GROUP");
            EXPECT_EQ(s.firstGroupSettingIndex, group0);
            EXPECT_EQ(s.table[static_cast<std::size_t>(group0)].name, "Z1_K0_MAG");
            EXPECT_EQ(s.lastProtectionSettingIndex, reclosing0 - 1);
            EXPECT_EQ(s.firstReclosingIndex, reclosing0);
            EXPECT_EQ(s.table[static_cast<std::size_t>(reclosing0)].name, "VOLT_CHECK");
            EXPECT_EQ(s.lastReclosingIndex, output0 - 1);
            EXPECT_EQ(s.firstOutputSignalIndex, output0);
            EXPECT_EQ(s.firstInputSignalIndex, input0);
            EXPECT_EQ(s.table[static_cast<std::size_t>(input0)].name, "85CO");
            // Despite its name, slotCount holds the index of the last entry, so loops over the
            // table must include it.
            EXPECT_EQ(s.slotCount, last);
            EXPECT_EQ(m->model.ParameterCount, last);
            // The spare index has to stay beyond the real entries, or an absent setting could not
            // be told from a present one. The longest table here, version 2.31, ends at 353.
            EXPECT_LT(last, kSpareIndex);

            // System settings first, then group settings, then the signal blocks.
            for (int i = 0; i < group0; ++i)
                EXPECT_EQ(s.table[static_cast<std::size_t>(i)].groupFlag, 0) << i;
            for (int i = group0; i <= last; ++i)
                EXPECT_EQ(s.table[static_cast<std::size_t>(i)].groupFlag, -1) << i;
            EXPECT_EQ(kindCount(s, output0, input0 - 1, kOutputSignal), c.output);
            EXPECT_EQ(kindCount(s, input0, last, kInputSignal), c.input);
            // The entry just past the end must not carry a signal kind, which would mean that the
            // input block ran on too far.
            EXPECT_EQ(s.table[static_cast<std::size_t>(last + 1)].kind, kNumeric);

            // Every index variable names its own entry, or the spare one.
            std::set<int> taken;
            int defined = 0;
            for (auto block :
                 {systemDefinitionRows(), zoneLineDefinitionRows(), overcurrentDefinitionRows(),
                  schemeDefinitionRows(), reclosingDefinitionRows(), outputSignalDefinitionRows(),
                  inputSignalDefinitionRows()}) {
                for (const auto& row : block) {
                    const int16_t index = s.indexOf(row.id);
                    // Absent settings all share the spare index, so neither its name nor its use
                    // can be checked per row.
                    if (index == kSpareIndex)
                        continue;
                    EXPECT_EQ(s.table[static_cast<std::size_t>(index)].name, row.name);
                    // Alternative rows share one index variable and therefore reach the same entry
                    // twice; the set makes it count once.
                    if (taken.insert(index).second)
                        ++defined;
                }
            }
            // Together with the name check this shows that the table has no entry without an index
            // variable pointing to it.
            EXPECT_EQ(defined, last + 1);
        }
    }
}

TEST(DefinitionTable, EverySettingHasOneNameAndOneIndexVariable)
{
    std::map<int, std::string> names;
    std::set<std::string> seen;
    for (auto block :
         {systemDefinitionRows(), zoneLineDefinitionRows(), overcurrentDefinitionRows(),
          schemeDefinitionRows(), reclosingDefinitionRows(), outputSignalDefinitionRows(),
          inputSignalDefinitionRows()}) {
        // Starting again at null for each block means that an alternative row cannot follow on
        // from the block before.
        const DefinitionRow* previous = nullptr;
        for (const auto& row : block) {
            const int id = static_cast<int>(row.id);
            // emplace keeps the name of the first row with this id, so later rows are compared
            // with that one.
            auto [it, inserted] = names.emplace(id, row.name);
            if (!inserted) {
                EXPECT_EQ(it->second, row.name);
                // Only alternative definitions share a variable, right after each other.
                EXPECT_TRUE(row.alternative && previous && previous->id == row.id) << row.name;
            }
            previous = &row;
        }
    }
    // A setting without a row in any block would leave the map short of kSettingCount.
    EXPECT_EQ(static_cast<int>(names.size()), kSettingCount);
    // Names are unique apart from the trip-coil monitors of both maps.
    std::map<std::string, int> uses;
    // The map has one item per id, so alternative rows do not count as a repeated name; only
    // different settings with equal names do.
    for (const auto& [id, name] : names)
        ++uses[name];
    for (const auto& [name, n] : uses)
        EXPECT_TRUE(n == 1 || name == "TRIP_COIL1_MONITOR" || name == "TRIP_COIL2_MONITOR") << name;
}

namespace {

// One expected definition for a version and rating. Settings that are enumerations or texts have 0
// for maximum, minimum and step.
struct RangeCase
{
    Setting setting;
    float version;
    bool oneAmp;
    double maximum, minimum, step;
    // The type held matters as well as the value: int16_t{5} and 5.0 are different defaults, and
    // the test tells them apart.
    ParamValue defaultValue;
};

// Reaches grow by five at 1 A: Z1_PH_REACH goes from 36, 0.03, 0.01 and default 4 to 180, 0.15,
// 0.05 and 20. Versions move limits too, as when the minimum of Z1_K0_ANG drops from -40 at 1.2 to
// -120 at 1.24.
const RangeCase kRanges[] = {
    {Setting::Z1_PH_REACH, 2.31f, false, 36, 0.03, 0.01, 4.0},
    {Setting::Z1_PH_REACH, 2.31f, true, 180, 0.15, 0.05, 20.0},
    {Setting::Z3_GND_REACH, 1.1f, false, 36, 0.03, 0.01, 9.0},
    {Setting::Z1_RESISTANCE, 1.26f, false, 36, 0.03, 0.01, 8.0},
    {Setting::BLNDR_INNER_R, 2.31f, false, 36, 1, 0.01, 6.0},
    {Setting::BLNDR_OUTER_R, 2.31f, true, 180, 5, 0.01, 35.0},
    {Setting::MS_50P_PU, 2.31f, true, 4, 0.06, 0.02, 0.8},
    {Setting::MS_50P_PU, 1.29f, false, 12, 0.5, 0.1, 4.0},
    {Setting::LS_50N_PU, 2.3f, false, 20, 0.3, 0.1, 0.5},
    {Setting::TD_51N_PU, 2.3f, false, 20, 0.25, 0.05, 1.0},
    {Setting::TD_51N_PU, 1.1f, false, 10, 0.5, 0.1, 1.0},
    {Setting::TD_51P_PU, 2.31f, true, 4, 0.05, 0.01, 1.2},
    {Setting::HS_50Q_PU, 1.1f, false, 100, 2, 0.1, int16_t{10}},
    {Setting::HS_50P_PU, 2.31f, true, 20, 0.4, 0.02, int16_t{6}},
    {Setting::Z1_K0_ANG, 1.2f, false, 40, -40, 1, int16_t{0}},
    {Setting::Z1_K0_ANG, 1.24f, false, 40, -120, 1, int16_t{0}},
    {Setting::RVP_K0_ANG, 1.1f, true, 40, -40, 1, int16_t{0}},
    {Setting::LN_R_PU, 1.2f, false, 15, 0.01, 0.0001, 0.2588},
    {Setting::LN_X_PU, 1.24f, true, 15, 0.0001, 0.0001, 0.9659},
    {Setting::ACTIVE_GROUP, 1.1f, false, 8, 1, 1, int16_t{1}},
    {Setting::DNP_Inter_char_Gap_Timeout, 1.2f, false, 2.55, 0, 0.01, 0.05},
    {Setting::DNP_App_Layer_Confirm_Timeout, 1.26f, false, 25.5, 0.1, 0.1, int16_t{5}},
    {Setting::FAILED_RECL_TM, 1.1f, false, 2, 0.5, 0.01, 2.0},
    {Setting::LINE_LENGTH, 2.31f, true, 500, 0.1, 0.1, int16_t{100}},
    {Setting::TD_51Q_TM_DIAL, 2.31f, false, 12, 0.05, 0.01, int16_t{5}},
    {Setting::TD_51N_TM_DIAL, 2.31f, false, 12, 0.05, 0.01, 5.0},
    {Setting::OV_59P2_DLY, 2.31f, false, 10, 0.1, 0.1, 0.1},
    // Enumerations and texts: defaults of their own kind.
    {Setting::FRNT_DATA_LGTH, 1.1f, false, 0, 0, 0, int16_t{8}},
    {Setting::FRNT_STOP_BITS, 1.1f, false, 0, 0, 0, std::string("2")},
    {Setting::LN_LGTH_UNITS, 2.31f, true, 0, 0, 0, std::string("KILOMETERS")},
    {Setting::LN_LGTH_UNITS, 2.31f, false, 0, 0, 0, std::string("MILES")},
    {Setting::STATION_NAME, 1.1f, false, 0, 0, 0, std::string("STATION NAME")},
    {Setting::_50M_SUPV_3PH, 1.1f, false, 0, 0, 0, int16_t{1}},
    {Setting::TRIP_BLOCK, 2.31f, false, 0, 0, 0, std::string("  ")},
};

} // namespace

TEST(DefinitionTable, RangesAndDefaultsByVersionAndRating)
{
    for (const auto& c : kRanges) {
        auto m = built(c.version, c.oneAmp);
        const ParamDef& e = m->entry(c.setting);
        SCOPED_TRACE(e.name + " " + settingsVersionText(c.version) + (c.oneAmp ? " 1 A" : " 5 A"));
        EXPECT_DOUBLE_EQ(e.maximum, c.maximum);
        EXPECT_DOUBLE_EQ(e.minimum, c.minimum);
        EXPECT_DOUBLE_EQ(e.step, c.step);
        // This has to come first and stop the test on a mismatch, because std::get below throws
        // when the variant holds another type.
        ASSERT_EQ(e.defaultValue.index(), c.defaultValue.index());
        if (std::holds_alternative<double>(c.defaultValue))
            EXPECT_DOUBLE_EQ(std::get<double>(e.defaultValue), std::get<double>(c.defaultValue));
        else
            EXPECT_EQ(e.defaultValue, c.defaultValue);
    }
}

TEST(DefinitionTable, SettingsThatComeAndGoWithTheVersion)
{
    auto v110 = built(1.1f, false);
    // The system block of version 1.1 has 19 entries, so index 18 is its last.
    EXPECT_EQ(v110->slot().table[18].name, "MODBUS_ID");
    for (Setting absent : {Setting::MODBUS_GREG, Setting::DNP_Device_Address, Setting::SBAC_DV,
                           Setting::REAR_PORT_SECURITY, Setting::Z1_GND_BULLET,
                           Setting::Z1_TD_FAULTS, Setting::PHASE_SELECTION_FACTOR,
                           Setting::HS_50_TD_FAULTS, Setting::XDFR, Setting::BINARY_INPUT_INV})
        EXPECT_EQ(v110->slot().indexOf(absent), kSpareIndex);
    // SPT_BRK2_OUT's bound 1.1 is the first version itself.
    EXPECT_NE(v110->slot().indexOf(Setting::SPT_BRK2_OUT), kSpareIndex);

    auto v120 = built(1.2f, false);
    // The bullet setting is inserted inside the group block, which accounts for the growth from
    // 138 to 139 entries between 1.1 and 1.2.
    EXPECT_EQ(v120->slot().indexOf(Setting::Z1_GND_BULLET),
              v120->slot().indexOf(Setting::Z1_GND_TRIP) + 1);
    // MS_50P_PU marks what stands right before it: HS_RI_FLT_TYPE here, but HS_50_TD_FAULTS once
    // version 1.25 has added its entries.
    EXPECT_EQ(v120->slot().indexOf(Setting::MS_50P_PU),
              v120->slot().indexOf(Setting::HS_RI_FLT_TYPE) + 1);

    auto v125 = built(1.25f, false);
    // Indices 20 to 26 are the end of the 27 system entries in this version.
    EXPECT_EQ(v125->slot().indexOf(Setting::DNP_Device_Address), 20);
    EXPECT_EQ(v125->slot().indexOf(Setting::DNP_Transmit_Delay), 26);
    EXPECT_EQ(v125->slot().indexOf(Setting::DNP_Class_Zero_Mask_1), kSpareIndex);
    EXPECT_EQ(v125->slot().indexOf(Setting::MS_50P_PU),
              v125->slot().indexOf(Setting::HS_50_TD_FAULTS) + 1);

    auto v129 = built(1.29f, false);
    const SettingsSlot& s129 = v129->slot();
    EXPECT_EQ(s129.table[static_cast<std::size_t>(s129.lastProtectionSettingIndex)].name,
              "BF_CONTROL_TMR");
    EXPECT_EQ(s129.indexOf(Setting::OV_59P1), kSpareIndex);
    EXPECT_EQ(s129.indexOf(Setting::PILOT_WKFD_TRIP), kSpareIndex);
    // Presence is not a simple matter of newer versions having more: this setting exists in 1.28,
    // is gone in 1.29 and is back in 2.3. The reclosing block goes 70, 69, 70 accordingly.
    EXPECT_EQ(s129.indexOf(Setting::BINARY_INPUT_INV), kSpareIndex);
    EXPECT_EQ(s129.firstOutputSignalIndex, s129.indexOf(Setting::LINE_LENGTH) + 1);
    EXPECT_EQ(v129->entry(Setting::DC_OFFSET_ALARM).defaultValue, ParamValue(int16_t{61}));
    EXPECT_EQ(v129->entry(Setting::TRIP_COIL2_MONITOR_OUT).defaultValue, ParamValue(int16_t{34}));

    auto v128 = built(1.28f, false);
    EXPECT_EQ(v128->entry(Setting::BINARY_INPUT_INV).kind, kInputInverter);
    // When present, the inverter entry closes the reclosing block, so the output signals start
    // right after it.
    EXPECT_EQ(v128->slot().lastReclosingIndex, v128->slot().indexOf(Setting::BINARY_INPUT_INV));

    auto v230 = built(2.3f, false);
    const SettingsSlot& s230 = v230->slot();
    EXPECT_EQ(s230.indexOf(Setting::REAR_PORT_SECURITY), s230.indexOf(Setting::REAR_STOP_BITS) + 1);
    // REAR_PORT_SECURITY comes earlier in the system block and pushes later entries down by one;
    // VT_RATIO is at 14 in version 1.1.
    EXPECT_EQ(s230.indexOf(Setting::VT_RATIO), 15);
    EXPECT_EQ(s230.indexOf(Setting::SYS_PHASE_SEQ), 17);
    EXPECT_EQ(s230.indexOf(Setting::DC_OFFSET_ALARM), kSpareIndex);
    EXPECT_EQ(s230.indexOf(Setting::TRIP_COIL1_MONITOR_OUT), kSpareIndex);
    // Default 34 belonged to TRIP_COIL2_MONITOR_OUT in version 1.29, so a default number does not
    // identify a signal across versions.
    EXPECT_EQ(v230->entry(Setting::OVERVOLTAGE_LEVEL_1).defaultValue, ParamValue(int16_t{34}));
    EXPECT_EQ(v230->entry(Setting::OVERVOLTAGE_LEVEL_2).defaultValue, ParamValue(int16_t{35}));
    EXPECT_NE(s230.indexOf(Setting::BINARY_INPUT_INV), kSpareIndex);

    auto v231 = built(2.31f, false);
    const SettingsSlot& s231 = v231->slot();
    EXPECT_EQ(s231.firstGroupSettingIndex, 71);
    // 71 system entries and 151 group entries put the last protection setting at 71 + 151 - 1 =
    // 221.
    EXPECT_EQ(s231.indexOf(Setting::OV_59P2_DLY), 221);
    EXPECT_EQ(s231.lastProtectionSettingIndex, 221);
    // The alarm returns as the last output signal, taking that block from 44 entries in 2.3 to 45.
    EXPECT_EQ(s231.indexOf(Setting::DC_OFFSET_ALARM), s231.firstInputSignalIndex - 1);
}

TEST(DefinitionTable, RebuildKeepsValuesAndLeavesOldEntriesAsNumeric)
{
    auto m = built(2.31f, false);
    SettingsSlot& s = m->slot();
    const int oldLast = s.slotCount;
    // A reference into the table, read again after the rebuild, so the entry has to stay in place
    // while the definitions are replaced around it.
    ParamDef& station = s.table[1];
    station.values[0] = std::string("NORTH");
    station.setCounts[0] = 7;
    const int16_t outIndex = s.firstOutputSignalIndex;
    s.table[static_cast<std::size_t>(outIndex)].setCounts[0] = 5;
    // Neither 1 nor 5, so the later check for 1 proves that the build writes this field itself.
    s.image.prefix.currentType = 3;

    // The last index falls from 353 to 275. Entries 276 to 353 keep their old names, so a name
    // alone does not show that an entry is in use; slotCount does.
    m->build(1.1f, true);
    EXPECT_LT(s.slotCount, oldLast);
    for (int i = s.slotCount + 1; i <= oldLast; ++i) {
        EXPECT_EQ(s.table[static_cast<std::size_t>(i)].kind, kNumeric);
        EXPECT_FALSE(s.table[static_cast<std::size_t>(i)].name.empty());
    }
    EXPECT_EQ(station.values[0], ParamValue(std::string("NORTH")));
    EXPECT_EQ(station.setCounts[0], 7);
    EXPECT_EQ(s.image.prefix.currentType, 1);
    // A map signal's counts 1-8 are set by its definition; count 0 is left alone.
    const ParamDef& signal = s.table[static_cast<std::size_t>(s.firstOutputSignalIndex)];
    for (int g = 1; g <= 8; ++g)
        EXPECT_EQ(signal.setCounts[static_cast<std::size_t>(g)], 1);
    EXPECT_EQ(signal.setCounts[0], 0);
    // The rating was read at this build.
    EXPECT_DOUBLE_EQ(m->entry(Setting::Z1_PH_REACH).maximum, 180);
}

TEST(DefinitionTable, EachSlotKeepsItsOwnIndexVariables)
{
    test::BuiltModel m;
    // Both slots are built before either is read. Index variables shared between slots would leave
    // slot 1 with the positions of the second build.
    m.build(2.31f, false, 1);
    m.build(1.1f, true, 2);
    EXPECT_EQ(m.model.slot(1).indexOf(Setting::VT_RATIO), 15);
    EXPECT_EQ(m.model.slot(2).indexOf(Setting::VT_RATIO), 14);
    EXPECT_EQ(m.model.slot(1).indexOf(Setting::MODBUS_GREG), 21);
    EXPECT_EQ(m.model.slot(2).indexOf(Setting::MODBUS_GREG), kSpareIndex);
    EXPECT_EQ(m.model.slot(1).firstGroupSettingIndex, 71);
    EXPECT_EQ(m.model.slot(2).firstGroupSettingIndex, 19);
    EXPECT_EQ(m.model.slot(1).image.prefix.currentType, 5);
    EXPECT_EQ(m.model.slot(2).image.prefix.currentType, 1);
}

TEST(DefinitionTable, HooksRunAfterTheDefinitions)
{
    test::BuiltModel m;
    int helpCalls = 0;
    // A starting text that differs from the expected one, so the check at the end also shows that
    // the callback ran.
    std::string commentsName = "unset";
    int16_t countAtHelp = 0;
    // The callbacks must be installed before the build that runs them. Taking ParameterCount
    // inside this one shows that the table was already complete at that moment.
    m.model.loadHelpTexts = [&] {
        ++helpCalls;
        countAtHelp = m.model.ParameterCount;
    };
    m.model.loadCommentsFile = [&](std::string& name) { commentsName = name; };
    m.build(2.31f, false);
    EXPECT_EQ(helpCalls, 1);
    EXPECT_EQ(countAtHelp, m.slot().slotCount);
    EXPECT_EQ(commentsName, "");
}

TEST(DefineParameter, VersionConditions)
{
    struct Case
    {
        int32_t code;
        float a, b, v;
        bool holds;
    };
    // Most cases sit exactly on a bound, where the codes differ. With bounds 1.2 and 1.26, code 7
    // takes 1.2 and refuses 1.26, while code 8 does the reverse. Codes 10 and -1 do not hold.
    const Case cases[] = {
        {0, 1.26f, 0, 1.26f, false},   {0, 1.26f, 0, 1.27f, true},
        {1, 1.26f, 0, 1.26f, true},    {2, 2.3f, 0, 1.29f, true},
        {2, 2.3f, 0, 2.3f, false},     {3, 1.26f, 0, 1.26f, true},
        {4, 1.26f, 0, 1.26f, true},    {4, 1.26f, 0, 1.27f, false},
        {5, 1.26f, 0, 1.26f, false},   {6, 1.2f, 1.26f, 1.2f, false},
        {7, 1.2f, 1.26f, 1.2f, true},  {7, 1.2f, 1.26f, 1.26f, false},
        {8, 1.2f, 1.26f, 1.26f, true}, {8, 1.2f, 1.26f, 1.2f, false},
        {9, 1.2f, 1.26f, 1.26f, true}, {10, 0, 0, 2.31f, false},
        {-1, 0, 0, 2.31f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(versionConditionHolds(c.code, c.v, c.a, c.b), c.holds);
        test::BuiltModel m;
        // Define_Parameter judges the condition against the slot's version, so this has to be set
        // before the call.
        m.slot().version = c.v;
        ParamDefinition d;
        d.versionCode = c.code;
        d.boundA = c.a;
        d.boundB = c.b;
        d.name = "X";
        // The counter holds the last index filled. A definition that applies moves it from 4 to 5
        // and is written to entry 5.
        int16_t counter = 4;
        const int16_t index = m.model.Define_Parameter(d, counter);
        // When the condition fails, the spare index comes back and the counter stays, so the next
        // definition leaves no gap.
        EXPECT_EQ(index, c.holds ? 5 : kSpareIndex);
        EXPECT_EQ(counter, c.holds ? 5 : 4);
        EXPECT_EQ(m.slot().table[5].name, c.holds ? "X" : "");
    }
}

TEST(DefineParameter, NeverFillsTheSpareEntry)
{
    test::BuiltModel m;
    ParamDefinition d;
    // The next index would be 380, the spare entry that absent settings point to.
    int16_t counter = 379;
    EXPECT_THROW(m.model.Define_Parameter(d, counter), common::RuntimeException);
    // An unchanged counter and an unnamed entry show that the limit is checked before anything is
    // written.
    EXPECT_EQ(counter, 379);
    EXPECT_TRUE(m.slot().table[380].name.empty());
}

TEST(DefinitionTable, ParameterNumbersByBlock)
{
    for (float version : kSettingsVersions) {
        SCOPED_TRACE(settingsVersionText(version));
        auto m = built(version, false);
        const SettingsSlot& s = m->slot();
        std::map<int32_t, int> uses;
        for (int i = 0; i <= s.slotCount; ++i) {
            const ParamDef& e = s.table[static_cast<std::size_t>(i)];
            ++uses[e.number];
            const int32_t n = e.number;
            // The branches rely on the blocks being in ascending order: each one tests only its
            // upper end, since earlier blocks are already ruled out.
            if (i < s.firstGroupSettingIndex)
                EXPECT_TRUE(n >= 1 && n <= 148) << e.name;
            else if (i < s.firstReclosingIndex)
                EXPECT_TRUE(n == 0 || (n >= 1000 && n <= 1333) || (n >= 3000 && n <= 3004))
                    << e.name;
            else if (i < s.firstOutputSignalIndex)
                EXPECT_TRUE(n >= 1400 && n <= 2000) << e.name;
            else if (i < s.firstInputSignalIndex)
                EXPECT_TRUE(n >= 72000 && n <= 72046) << e.name;
            else
                EXPECT_EQ(n, 72100 + (i - s.firstInputSignalIndex)) << e.name;
        }
        // Only number 124 may occur more than once in a table, and the ranges above confine it to
        // the system block. Even 0, allowed among the group settings, may appear just once.
        for (const auto& [number, n] : uses)
            EXPECT_TRUE(n == 1 || number == 124) << number;
    }
}

TEST(DefinitionTable, AnyNonzeroOneAmpFlagMeansOneAmp)
{
    test::BuiltModel m;
    m.slot().version = 2.31f;
    // Decoding a catalog number stores -1 for a set flag, but the definitions must test for
    // nonzero rather than for -1.
    m.slot().oneAmpFlag = 1;
    m.model.Define_All_Parameters();
    EXPECT_DOUBLE_EQ(m.entry(Setting::Z1_PH_REACH).maximum, 180);
    EXPECT_EQ(m.entry(Setting::LN_LGTH_UNITS).defaultValue, ParamValue(std::string("KILOMETERS")));
    EXPECT_EQ(m.slot().image.prefix.currentType, 1);
}
