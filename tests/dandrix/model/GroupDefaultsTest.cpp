/*
 * Exercises putting single settings back to their defaults and clearing the maps and logic records
 * of the setting groups. Each test builds its own model, fills the places a call may touch with
 * marker values, makes the call and then compares both the changed places and their neighbours. A
 * reset has to keep the table entry and the listing line in step, while the clears work on the
 * slot's group image and, in one relay model, on table entries as well. Numbers out of range must
 * end in a RuntimeException.
 */
#include "ModelFixture.h"

#include <gtest/gtest.h>

using namespace dandrix::model;
using dandrix::model::test::built;

TEST(GroupDefaults, ResetWritesValueCountAndListingLine)
{
    auto m = built(2.31f, false);
    ParameterModel& model = m->model;
    SettingsSlot& s = m->slot();

    model.Reset_Parameter_To_Default(0, 3, 12);
    EXPECT_EQ(model.TextLines[12], "ACTIVE_GROUP = 3            //");
    EXPECT_EQ(s.table[0].values[3], ParamValue(int16_t{1}));
    EXPECT_EQ(s.table[0].setCounts[3], 1);
    EXPECT_EQ(s.table[0].lineIndices[3], 12);
    model.Reset_Parameter_To_Default(0, 0, 1);
    EXPECT_EQ(model.TextLines[1], "ACTIVE_GROUP = 0            //");

    const int16_t reach = s.indexOf(Setting::Z1_PH_REACH);
    model.Reset_Parameter_To_Default(reach, 8, 2);
    EXPECT_EQ(model.TextLines[2], "Z1_PH_REACH = 4            //");
    const int16_t dip = s.indexOf(Setting::DNP_Inter_char_Gap_Timeout);
    model.Reset_Parameter_To_Default(dip, 0, 3);
    EXPECT_EQ(model.TextLines[3], "DNP Inter-char Gap Timeout = 0.05            //");
    const int16_t units = s.indexOf(Setting::LN_LGTH_UNITS);
    model.Reset_Parameter_To_Default(units, 1, 4);
    EXPECT_EQ(model.TextLines[4], "LN_LGTH_UNITS = MILES            //");

    // A default of "No Setting" is listed without an equals sign or a value: the name is followed
    // by blanks and the closing slashes.
    s.table[5].defaultValue = std::string("No Setting");
    model.Reset_Parameter_To_Default(5, 2, 5);
    EXPECT_EQ(model.TextLines[5], s.table[5].name + "                           //");
}

TEST(GroupDefaults, Krv710MatrixDefaultIsConvertedBeforeAnythingChanges)
{
    auto m = built(2.31f, false);
    ParameterModel& model = m->model;
    SettingsSlot& s = m->slot();
    s.inputMatrixSize = 3;
    s.outputMatrixSize = 2;
    const int16_t ct = s.indexOf(Setting::CT_RATIO);
    ParamDef& e = model.entry(ct);
    // One row for each group from 0 to 8, filled with 7 so that an overwritten row shows. The
    // reset of group 2 must turn its row into the default 400, three times for input and twice for
    // output.
    e.inputMatrix.assign(9, std::vector<int32_t>(3, 7));
    e.outputMatrix.assign(9, std::vector<int32_t>(2, 7));

    model.Reset_Parameter_To_Default(ct, 2, 6);
    EXPECT_EQ(e.inputMatrix[2], (std::vector<int32_t>{400, 400, 400}));
    EXPECT_EQ(e.outputMatrix[2], (std::vector<int32_t>{400, 400}));

    // A default that is no whole number: type mismatch, and the entry untouched.
    for (const char* bad : {"12abc", "abc"}) {
        e.defaultValue = std::string(bad);
        // Markers for what a reset would overwrite. They survive only if the text is converted
        // before the first write; "12abc" also shows that leading digits are not taken as 12.
        e.values[3] = int16_t{5};
        model.TextLines[7] = "before";
        try {
            model.Reset_Parameter_To_Default(ct, 3, 7);
            ADD_FAILURE() << bad;
        } catch (const common::RuntimeException& x) {
            EXPECT_EQ(x.error().number, common::err::TypeMismatch) << bad;
        }
        EXPECT_EQ(e.values[3], ParamValue(int16_t{5}));
        EXPECT_EQ(e.setCounts[3], 0);
        EXPECT_EQ(e.inputMatrix[3][0], 7);
        EXPECT_EQ(model.TextLines[7], "before");
    }

    // A text default of an entry without matrices needs no number.
    const int16_t station = s.indexOf(Setting::STATION_NAME);
    model.Reset_Parameter_To_Default(station, 0, 8);
    EXPECT_EQ(model.entry(station).values[0], ParamValue(std::string("STATION NAME")));
}

TEST(GroupDefaults, OutsideNumbersAreRefused)
{
    auto m = built(2.31f, false);
    ParameterModel& model = m->model;
    EXPECT_THROW(model.Reset_Parameter_To_Default(381, 1, 1), common::RuntimeException);
    EXPECT_THROW(model.Reset_Parameter_To_Default(-1, 1, 1), common::RuntimeException);
    EXPECT_THROW(model.Reset_Parameter_To_Default(1, 9, 1), common::RuntimeException);
    EXPECT_THROW(model.Reset_Parameter_To_Default(1, 1, 3421), common::RuntimeException);
    // 65539 is 65536 + 3, so cut down to 16 bits it would become 3 and pass for an ordinary small
    // number. It must be refused at its full width.
    EXPECT_THROW(model.Make_Settings_Listing(1, 65539, 1), common::RuntimeException);
    EXPECT_THROW(model.Clear_Groups_IO_Maps(9), common::RuntimeException);
    EXPECT_THROW(model.slot(3), common::RuntimeException);
    // The image holds groups 0 to 8, so a count of 9 would run past its end.
    model.GroupCount = 9;
    EXPECT_THROW(model.Clear_Group_Logic_Records(), common::RuntimeException);
}

TEST(GroupDefaults, ClearMapsOfOneGroup)
{
    auto m = built(2.31f, false);
    ParameterModel& model = m->model;
    SettingsSlot& s = m->slot();
    for (auto& g : s.image.groups) {
        g.outputMap.fill(0x5A5A);
        g.inputMap.fill(0x0F0F);
    }
    // Group 0 is accepted without an error but clears nothing, neither its own words nor those of
    // group 1.
    model.Clear_Groups_IO_Maps(0);
    EXPECT_EQ(s.image.groups[0].outputMap[0], 0x5A5A);
    EXPECT_EQ(s.image.groups[1].outputMap[0], 0x5A5A);

    // The count is the highest output word in use, not a quantity: 15 clears words 0 to 15 and
    // leaves 16 to 32. The input map is cleared whole.
    model.OutputMapCount = 15;
    model.Clear_Groups_IO_Maps(2);
    for (int w = 0; w < 33; ++w)
        EXPECT_EQ(s.image.groups[2].outputMap[static_cast<std::size_t>(w)], w <= 15 ? 0 : 0x5A5A);
    for (auto word : s.image.groups[2].inputMap)
        EXPECT_EQ(word, 0);
    EXPECT_EQ(s.image.groups[3].inputMap[0], 0x0F0F);
}

TEST(GroupDefaults, Krv710MapsResetTheSignalEntries)
{
    auto m = built(2.31f, false);
    ParameterModel& model = m->model;
    SettingsSlot& s = m->slot();
    model.RelayModelFlag = 2;
    for (int i = s.firstOutputSignalIndex; i <= s.slotCount; ++i)
        s.table[static_cast<std::size_t>(i)].values[4] = std::string("X");
    // The entry just below the first output signal guards the lower edge of the range and must
    // keep its "X".
    const int16_t before = s.firstOutputSignalIndex - 1;
    s.table[static_cast<std::size_t>(before)].values[4] = std::string("X");
    model.Clear_Groups_IO_Maps(4);
    for (int i = s.firstOutputSignalIndex; i <= s.slotCount; ++i) {
        const ParamDef& e = s.table[static_cast<std::size_t>(i)];
        EXPECT_EQ(e.values[4], e.defaultValue) << e.name;
    }
    EXPECT_EQ(s.table[static_cast<std::size_t>(before)].values[4], ParamValue(std::string("X")));
}

TEST(GroupDefaults, LogicRecordsUpToTheGroupCount)
{
    auto m = built(1.29f, false);
    ParameterModel& model = m->model;
    SettingsSlot& s = m->slot();
    for (auto& g : s.image.groups)
        g.logic.bytes.fill(0xAB);
    // Groups 1 to 6 must become zero while 7 and 8 keep 0xAB, which shows that the count bounds
    // the loop inclusively.
    model.GroupCount = 6;
    model.Clear_Group_Logic_Records();
    for (int g = 1; g <= 8; ++g) {
        for (auto b : s.image.groups[static_cast<std::size_t>(g)].logic.bytes)
            ASSERT_EQ(b, g <= 6 ? 0 : 0xAB) << g;
    }
}
