/*
 * Runs the three map clears over several relay geometries and checks each word of the group images
 * afterwards. The maps are first filled with non-zero patterns, so a word that was missed and a
 * word that was cleared by mistake both show. The input count is handed over as an argument,
 * whereas the output count and the group count are taken from the model. A second test makes sure
 * that counts too large for the image are refused before a word changes.
 */
#include "ModelFixture.h"

#include "dandrix/model/MapClears.h"

#include <gtest/gtest.h>

using namespace dandrix::model;

namespace {

// Every map word of every group (0 to 8) set, the slot marked modified.
void fillMaps(SettingsSlot& s)
{
    for (auto& g : s.image.groups) {
        g.inputMap.fill(0x0FFF);
        g.outputMap.fill(-1);
        g.inputInverter = 0x0ABC;
    }
    // Set beforehand so that a clear which reset the flag would be noticed.
    s.modifiedFlag = -1;
}

struct Geometry
{
    // Both map counts are the highest index in use, so 15 stands for sixteen words, 0 to 15.
    int16_t relayModel, groupCount, inputMapCount, outputMapCount;
};

const Geometry kGeometries[] = {
    {1, 8, 15, 15}, // KRV720 below 1.27 and 2.30
    {1, 8, 16, 23}, // KRV720 2.30 and later
    {2, 6, 16, 23}, // KRV710: group-image words too, its six groups
    {1, 0, 16, 23}, // no groups: only the inverter words
};

} // namespace

TEST(MapClears, ClearOnlyTheWordsInUseOfTheGroupsInUse)
{
    for (const Geometry& c : kGeometries) {
        SCOPED_TRACE(testing::Message() << "model " << c.relayModel << " groups " << c.groupCount
                                        << " input " << c.inputMapCount);
        // A new model for each row keeps words cleared by the previous geometry out of this one.
        test::BuiltModel m;
        m.build(2.31f, false);
        SettingsSlot& s = m.slot();
        fillMaps(s);
        m.model.RelayModelFlag = c.relayModel;
        m.model.GroupCount = c.groupCount;
        m.model.OutputMapCount = c.outputMapCount;
        // Kept from before the clears: the inverter words are cleared in the image, and the
        // table's value must not follow them.
        const ParamValue inverterValue = m.entry(Setting::BINARY_INPUT_INV).values[1];

        ClearInputInverterMap(m.model);
        Clear_Input_Map(m.model, c.inputMapCount);
        Clear_Output_Map(m.model);

        for (std::size_t g = 0; g <= 8; ++g) {
            const SettingsGroupImage& image = s.image.groups[g];
            // Group 0 never counts as in use, and with a group count of 0 no group does.
            const bool inUse = g >= 1 && g <= static_cast<std::size_t>(c.groupCount);
            // The inverter words of all eight groups, whatever GroupCount is.
            EXPECT_EQ(image.inputInverter, g >= 1 ? 0 : 0x0ABC) << g;
            for (std::size_t k = 0; k < image.inputMap.size(); ++k)
                EXPECT_EQ(image.inputMap[k],
                          inUse && k <= static_cast<std::size_t>(c.inputMapCount) ? 0 : 0x0FFF)
                    << g << "," << k;
            for (std::size_t k = 0; k < image.outputMap.size(); ++k)
                EXPECT_EQ(image.outputMap[k],
                          inUse && k <= static_cast<std::size_t>(c.outputMapCount) ? 0 : -1)
                    << g << "," << k;
        }
        EXPECT_EQ(s.modifiedFlag, -1);
        EXPECT_EQ(m.entry(Setting::BINARY_INPUT_INV).values[1], inverterValue);
    }
}

TEST(MapClears, CountsPastTheImageAreRefusedBeforeAnyWordChanges)
{
    test::BuiltModel m;
    SettingsSlot& s = m.slot();
    fillMaps(s);
    EXPECT_THROW(Clear_Input_Map(m.model, 17), common::RuntimeException);
    m.model.OutputMapCount = 33;
    EXPECT_THROW(Clear_Output_Map(m.model), common::RuntimeException);
    // A valid output count is put back so that the group count of 9 alone causes the refusals
    // below.
    m.model.OutputMapCount = 23;
    m.model.GroupCount = 9;
    EXPECT_THROW(Clear_Input_Map(m.model, 16), common::RuntimeException);
    EXPECT_THROW(Clear_Output_Map(m.model), common::RuntimeException);
    for (const auto& g : s.image.groups) {
        EXPECT_EQ(g.inputMap[0], 0x0FFF);
        EXPECT_EQ(g.outputMap[0], -1);
    }
}
