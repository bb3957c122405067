/*
 * Toggles and reads single contacts in the input, output and inverter maps and checks which bit of
 * which word moves. KRV720 cells live in the group images, addressed through a geometry that
 * depends on the version, while KRV710 cells live in matrices held by each signal's entry. Cells
 * that do not exist must be refused without touching a word. The KRV710 test also runs the
 * settings report over the same words, so that editing and reporting agree on the contact numbers.
 */
#include "dandrix/editing/MapCells.h"

#include "EditingFixture.h"
#include "dandrix/editing/SettingsReport.h"

#include <gtest/gtest.h>

namespace dandrix::editing {
namespace {

using model::Setting;

// Bit 31 is the sign bit of an int32_t, so the values are written as unsigned and cast. Bit 32
// lies outside the word and reads as clear even for -1, which has all 32 bits set.
TEST(MapBits, BitIsSetLongIncludesTheSignBit)
{
    EXPECT_TRUE(BitIsSetLong(31, static_cast<int32_t>(0x80000000u)));
    EXPECT_FALSE(BitIsSetLong(30, static_cast<int32_t>(0x80000000u)));
    EXPECT_TRUE(BitIsSetLong(0, static_cast<int32_t>(0x80000001u)));
    EXPECT_FALSE(BitIsSetLong(32, -1));
}

TEST(MapBits, Krv720CellsHitTheirWords)
{
    auto m = test::reportModel(2.31f);
    MapCells cells(m->model, krv720MapGeometry(2.31f));
    auto& s = m->slot();
    auto& image = s.image.groups[3];
    const int input0 = s.firstInputSignalIndex; // 85CO, input-map entry 0
    const int trip = s.indexOf(Setting::TRIP_BLOCK);

    // Input contacts run from the high bit down: contact 1 is bit 11 (2048) and contact 12 is bit
    // 0 (1).
    EXPECT_TRUE(cells.toggleMapCell(MapView::Input, 3, input0, 1));
    EXPECT_EQ(image.inputMap[0], 2048);
    EXPECT_TRUE(cells.toggleMapCell(MapView::Input, 3, trip, 12));
    EXPECT_EQ(image.inputMap[16], 1);
    EXPECT_EQ(cells.mapCell(MapView::Input, 3, input0, 1), true);
    // A second toggle of the same cell clears the bit again.
    EXPECT_TRUE(cells.toggleMapCell(MapView::Input, 3, input0, 1));
    EXPECT_EQ(image.inputMap[0], 0);

    struct Case
    {
        Setting signal;
        int relay;
        std::size_t entry;
        uint32_t bit;
    };
    // Each relay has two consecutive words, the highest relay first: relay 13 starts at entry 0
    // and relay 2 at 2 * (13 - 2) = 22. TCM_52_ALARM_2 lies in the second word of the pair, hence
    // entry 23.
    const Case cases[] = {{Setting::TCM_52_ALARM_2, 2, 23, 1u},
                          {Setting::HS_TRIP, 13, 0, 1u << 16},
                          {Setting::HS_TRIP, 2, 22, 1u << 16}};
    for (const Case& c : cases) {
        image.outputMap.fill(0);
        EXPECT_TRUE(cells.toggleMapCell(MapView::Output, 3, s.indexOf(c.signal), c.relay));
        // All words are compared, not just the expected one, so a stray bit elsewhere fails too.
        // The map is cleared before each case for that reason.
        for (std::size_t w = 0; w < image.outputMap.size(); ++w)
            EXPECT_EQ(static_cast<uint32_t>(image.outputMap[w]), w == c.entry ? c.bit : 0u);
    }
    // Bit 31 set elsewhere in the word does not disturb the others.
    image.outputMap[0] = static_cast<int32_t>(0x80010000u);
    // Relay 13 reads bit 16 of entry 0, and relay 12 reads another word, which is still zero.
    EXPECT_EQ(cells.mapCell(MapView::Output, 3, s.indexOf(Setting::HS_TRIP), 13), true);
    EXPECT_EQ(cells.mapCell(MapView::Output, 3, s.indexOf(Setting::HS_TRIP), 12), false);

    EXPECT_TRUE(cells.toggleInverterCell(3, 1));
    EXPECT_TRUE(cells.toggleInverterCell(3, 12));
    // Same bit order as the input map: contact 1 gives 2048 and contact 12 gives 1.
    EXPECT_EQ(image.inputInverter, 2049);
}

TEST(MapBits, CellsOutsideTheMapChangeNothing)
{
    auto m = test::reportModel(2.31f);
    MapCells cells(m->model, krv720MapGeometry(2.31f));
    auto& s = m->slot();
    // A copy, not a reference, so that it keeps the state from before the refused toggles.
    const auto before = s.image.groups;
    const int output = s.indexOf(Setting::HS_TRIP);
    const int input = s.firstInputSignalIndex;
    // An output signal in the input view, an input signal in the output view,
    // an ordinary setting, contacts off the range, groups off the range.
    EXPECT_FALSE(cells.toggleMapCell(MapView::Input, 1, output, 1));
    EXPECT_FALSE(cells.toggleMapCell(MapView::Output, 1, input, 2));
    EXPECT_FALSE(cells.toggleMapCell(MapView::Input, 1, s.firstGroupSettingIndex, 1));
    EXPECT_FALSE(cells.toggleMapCell(MapView::Input, 1, input, 13));
    EXPECT_FALSE(cells.toggleMapCell(MapView::Output, 1, output, 1));
    EXPECT_FALSE(cells.toggleMapCell(MapView::Output, 1, output, 14));
    EXPECT_FALSE(cells.toggleMapCell(MapView::Input, 0, input, 1));
    EXPECT_FALSE(cells.toggleMapCell(MapView::Input, 9, input, 1));
    EXPECT_FALSE(cells.toggleInverterCell(1, 0));
    EXPECT_FALSE(cells.toggleInverterCell(1, 13));
    // A missing cell reads as no value, which differs from false, the reading of an existing cell
    // that is clear.
    EXPECT_FALSE(cells.mapCell(MapView::Input, 1, output, 1).has_value());
    for (std::size_t g = 0; g < before.size(); ++g) {
        EXPECT_EQ(s.image.groups[g].inputMap, before[g].inputMap);
        EXPECT_EQ(s.image.groups[g].outputMap, before[g].outputMap);
        EXPECT_EQ(s.image.groups[g].inputInverter, before[g].inputInverter);
    }
    // Below 2.3 relays run 2-9: relay 10 has no words.
    MapCells old(m->model, krv720MapGeometry(1.29f));
    EXPECT_FALSE(old.toggleMapCell(MapView::Output, 1, output, 10));
    // Relay 9 is now the highest and so takes entry 0, the place relay 13 has in version 2.31.
    EXPECT_TRUE(old.toggleMapCell(MapView::Output, 1, output, 9));
    EXPECT_EQ(s.image.groups[1].outputMap[0], 1 << 16);
}

// A KRV710 slot of six groups with one input and one output signal whose
// contacts start at first and run 20 on: two words each.
struct Krv710Slot
{
    std::unique_ptr<model::test::BuiltModel> m = test::reportModel();
    int input = 0;
    int output = 0;

    explicit Krv710Slot(int16_t first)
    {
        m->model.RelayModelFlag = 2;
        m->model.GroupCount = 6;
        auto& s = m->slot();
        s.firstGroupSettingIndex = 1;
        s.firstOutputSignalIndex = 1;
        s.firstInputSignalIndex = 2;
        s.slotCount = 2;
        s.inputMatrixSize = 2;
        s.outputMatrixSize = 2;
        output = 1;
        input = 2;
        auto& o = s.table[1];
        o.name = "TRIP_OUT";
        o.kind = model::kOutputSignal;
        // Seven rows of two words: rows are indexed by group number, so groups 1 to 6 need row 0
        // to exist as well.
        o.outputMatrix.assign(7, std::vector<int32_t>(2, 0));
        auto& i = s.table[2];
        i.name = "BLOCK_IN";
        i.kind = model::kInputSignal;
        i.inputMatrix.assign(7, std::vector<int32_t>(2, 0));
        // Twenty contacts for inputs and outputs alike: 1 to 20, or 3 to 22.
        contacts = {first, static_cast<int16_t>(first + 19), first,
                    static_cast<int16_t>(first + 19)};
    }
    ContactRange contacts;
};

// The bit follows from the contact's own number, not from its distance to the first contact.
// Contact 1 is bit 15 of word 0, contact 16 is bit 0, and contact 17 is bit 15 of word 1. With
// first = 3 the first contact is therefore bit 13, giving 8192 | 1 in word 0.
TEST(MapBits, Krv710ContactsFollowTheStorageRule)
{
    for (int16_t first : {int16_t{1}, int16_t{3}}) {
        SCOPED_TRACE(first);
        Krv710Slot k(first);
        MapGeometry geometry;
        geometry.contacts = k.contacts;
        MapCells cells(k.m->model, geometry);
        auto& in = k.m->slot().table[2].inputMatrix[4];
        auto& out = k.m->slot().table[1].outputMatrix[4];
        EXPECT_TRUE(cells.toggleMapCell(MapView::Input, 4, k.input, first));
        EXPECT_TRUE(cells.toggleMapCell(MapView::Input, 4, k.input, 16));
        EXPECT_TRUE(cells.toggleMapCell(MapView::Output, 4, k.output, 17));
        EXPECT_EQ(in[0], (1 << (15 - (first - 1))) | 1);
        EXPECT_EQ(out[1], 1 << 15);
        // Contacts beyond the words the header gives have no cell.
        EXPECT_FALSE(cells.toggleMapCell(MapView::Input, 4, k.input, first + 20));
        // The slot has six groups and the matrix rows end at 6, so group 7 has no row to index.
        EXPECT_FALSE(cells.toggleMapCell(MapView::Input, 7, k.input, first));
        // The report lists the same contacts.
        PrintChoices choices;
        SettingsReport report(k.m->model, choices, k.contacts);
        EXPECT_EQ(report.Format_Krv710_Input_Map_Text(4, k.input),
                  "BLOCK_IN = Inp" + std::to_string(first) + ", Inp16");
        EXPECT_EQ(report.Format_Krv710_Output_Map_Text(4, k.output), "TRIP_OUT = RLY17");
    }
}

} // namespace
} // namespace dandrix::editing
