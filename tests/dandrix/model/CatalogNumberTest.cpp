/*
 * Checks how a slot's catalog number is decoded into flags and prefix fields, how single
 * characters of it are tested, and how a new number is asked for and stored. Decoding works on the
 * number already held in the slot, so the tests store it before the call. Asking goes through the
 * dialogs or, when a callback is installed, through that callback instead.
 */
#include "ModelFixture.h"

#include <gtest/gtest.h>

using namespace dandrix::model;

namespace {

struct Decoded
{
    const char* catalog;
    // Flags are -1 when set and 0 when clear. Character 11 decides the last three: D sets dnp, M
    // sets modbus, N sets noNetwork, and a lowercase m or a missing character also ends in
    // noNetwork.
    int16_t frequency, currentType, oneAmp, breaker, recloser, modbus, dnp, noNetwork;
};

const Decoded kCases[] = {
    {"K720H6B1N4NN1N", 60, 5, 0, 0, 0, 0, 0, -1},
    {"K720H5A1B3DN1N", 50, 1, -1, -1, -1, 0, -1, 0},
    {"K720V6B2N4MN1N", 60, 5, 0, 0, 0, -1, 0, 0},
    {"K720H6B1N4mN1N", 60, 5, 0, 0, 0, 0, 0, -1}, // case matters
    {"K720H5A1B3", 50, 1, -1, -1, -1, 0, 0, -1},  // too short for position 11
    {"K72", 60, 5, 0, 0, 0, 0, 0, -1},
    {"", 60, 5, 0, 0, 0, 0, 0, -1},
};

} // namespace

TEST(CatalogNumber, DecodeSetsFlagsAndPrefixFields)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.catalog);
        test::BuiltModel m;
        SettingsSlot& s = m.slot();
        // Start from the opposite of every expected flag.
        s.oneAmpFlag = s.fiftyHzFlag = s.breakerProtectionFlag = s.recloserFlag = 7;
        s.modbusPlusFlag = s.dnpFlag = s.noNetworkFlag = 7;
        s.catalogNumber = c.catalog;
        // The 7s are neither -1 nor 0, so a flag that decoding fails to write shows up whether it
        // should end set or clear.
        m.model.Decode_Catalog_Number();
        EXPECT_EQ(s.image.prefix.frequency, c.frequency);
        EXPECT_EQ(s.image.prefix.currentType, c.currentType);
        EXPECT_EQ(s.oneAmpFlag, c.oneAmp);
        // The 50 Hz flag follows the file's prefix, never the catalog number.
        EXPECT_EQ(s.fiftyHzFlag, 7);
        EXPECT_EQ(s.breakerProtectionFlag, c.breaker);
        EXPECT_EQ(s.recloserFlag, c.recloser);
        EXPECT_EQ(s.modbusPlusFlag, c.modbus);
        EXPECT_EQ(s.dnpFlag, c.dnp);
        EXPECT_EQ(s.noNetworkFlag, c.noNetwork);
    }
}

TEST(CatalogNumber, CharacterTests)
{
    test::BuiltModel m;
    m.slot().catalogNumber = "K720H6B1N4NN1N";
    // Positions count from 1. The number has 14 characters, so 14 is its final N, while 0 and 15
    // lie outside and give false.
    EXPECT_TRUE(m.model.Catalog_Char_Is(1, "K"));
    EXPECT_TRUE(m.model.Catalog_Char_Is(14, "N"));
    EXPECT_FALSE(m.model.Catalog_Char_Is(15, "N"));
    EXPECT_FALSE(m.model.Catalog_Char_Is(0, "K"));
    EXPECT_TRUE(m.model.Catalog_Char_Matches(7.0, "B"));
    EXPECT_TRUE(m.model.Catalog_Char_Matches(std::string("9"), "N"));
    EXPECT_FALSE(m.model.Catalog_Char_Matches(-3.0, "K"));
}

TEST(CatalogNumber, AskStoresNumberAndModelCode)
{
    test::BuiltModel m;
    m.dialogs.answerInput(std::string("K720V5A2B3DN1N"));
    EXPECT_EQ(m.model.Ask_Catalog_Number(), -1);
    const SettingsSlot& s = m.slot();
    EXPECT_EQ(s.catalogNumber, "K720V5A2B3DN1N");
    // The prefix field is padded with blanks to 20 characters, here 14 from the number plus 6.
    EXPECT_EQ(s.image.prefix.catalogNumber, "K720V5A2B3DN1N      ");
    EXPECT_EQ(s.modelCode, "K7200000");
    EXPECT_EQ(s.image.prefix.modelCode, "K7200000            ");
    EXPECT_EQ(m.dialogs.last().input.title, "Catalog Number");
    EXPECT_EQ(m.dialogs.last().input.defaultText, "K720H6B1N4NN1N");

    // A longer text is cut to 20 in the prefix; cancelling keeps the number shown.
    m.dialogs.answerInput(std::string("K720H6B1N4NN1N-EXTRA-LONG"));
    m.model.Ask_Catalog_Number();
    EXPECT_EQ(s.image.prefix.catalogNumber, "K720H6B1N4NN1N-EXTRA");
    m.dialogs.answerInput(std::nullopt);
    m.model.Ask_Catalog_Number();
    EXPECT_EQ(m.dialogs.last().input.defaultText, "K720H6B1N4NN1N-EXTRA-LONG");
    EXPECT_EQ(s.catalogNumber, "K720H6B1N4NN1N-EXTRA-LONG");
}

TEST(CatalogNumber, AskThroughTheWindowKeepsTheSlotWhenLeftWithoutDone)
{
    test::BuiltModel m;
    SettingsSlot& s = m.slot();
    s.catalogNumber = "K720V5A2B3DN2D      ";
    s.modelCode = "OLD";
    std::string shownOver;
    std::optional<std::string> answer;
    // The lambda captures answer by reference: while it is empty the window counts as left without
    // Done, and the later assignment changes what the next call gets.
    m.model.askCatalogNumber = [&](const std::string& slotNumber) {
        shownOver = slotNumber;
        return answer;
    };
    // The result is -1 here too, so it does not tell a caller whether a number was accepted.
    EXPECT_EQ(m.model.Ask_Catalog_Number(), -1);
    EXPECT_EQ(shownOver, "K720V5A2B3DN2D      ");
    EXPECT_EQ(s.catalogNumber, "K720V5A2B3DN2D      ");
    EXPECT_EQ(s.modelCode, "OLD");

    answer = "K720H5B1N4NN1N";
    m.model.Ask_Catalog_Number();
    EXPECT_EQ(s.catalogNumber, "K720H5B1N4NN1N");
    EXPECT_EQ(s.image.prefix.catalogNumber, "K720H5B1N4NN1N      ");
    EXPECT_EQ(s.modelCode, "K7200000");
    EXPECT_TRUE(m.dialogs.shown().empty());
}
