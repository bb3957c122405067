/*
 * Checks that a catalog number's text and its ten option lists stay in step, whichever of the two
 * changes. A table of cases opens a showing, may act on it, then compares the text, the chosen
 * characters, the validity of the positions and the done state. Further tests keep one object
 * through several showings and feed single keys to the key filter.
 */
#include "dandrix/shell/CatalogNumberLists.h"

#include <gtest/gtest.h>

#include <functional>

using dandrix::shell::catalogLists;
using dandrix::shell::CatalogNumberLists;

namespace {

// The catalog characters the ten lists show.
std::string selectedChars(const CatalogNumberLists& c)
{
    std::string chars;
    // List k stands for position k + 5 of the text: in "K720H6B1N4NN1N" list 0 shows H and list 9
    // the last N. The prefix has no list.
    for (int k = 0; k < 10; ++k)
        chars += catalogLists()[static_cast<std::size_t>(k)]
                     .choices[static_cast<std::size_t>(c.selected(k))][0];
    return chars;
}

// '1' for each valid position 5 to 14, '0' for a red one.
std::string validity(const CatalogNumberLists& c)
{
    std::string v;
    for (int k = 0; k < 10; ++k)
        v += c.positionValid(k) ? '1' : '0';
    return v;
}

struct Case
{
    const char* name;
    const char* slotNumber; // the showing's slot number
    // Null where the showing alone is tested; the loop checks for this, because calling an empty
    // std::function throws.
    std::function<void(CatalogNumberLists&)> act;
    const char* text;  // the text box afterwards
    const char* lists; // the lists' characters afterwards
    const char* valid;
    bool done;
};

const Case kCases[] = {
    {"empty slot shows the default", "", nullptr, "K720H6B1N4NN1N", "H6B1N4NN1N", "1111111111",
     true},
    {"slot's 20-character field shows without its blanks", "K720V5A2B3DN2D      ", nullptr,
     "K720V5A2B3DN2D", "V5A2B3DN2D", "1111111111", true},
    {"50 Hz chosen rewrites the text", "", [](auto& c) { c.chooseOption(1, 0); }, "K720H5B1N4NN1N",
     "H5B1N4NN1N", "1111111111", true},
    {"X overtyped at the end is red and the list keeps N", "",
     [](auto& c) { c.txtCatalogNumber_Change("K720H6B1N4NN1X"); }, "K720H6B1N4NN1X", "H6B1N4NN1N",
     "1111111110", false},
    {"a deleted last character is red", "",
     [](auto& c) { c.txtCatalogNumber_Change("K720H6B1N4NN1"); }, "K720H6B1N4NN1", "H6B1N4NN1N",
     "1111111110", false},
    {"a pasted prefix changes no list and stays", "",
     [](auto& c) { c.txtCatalogNumber_Change("XXXXH6B1N4NN1N"); }, "XXXXH6B1N4NN1N", "H6B1N4NN1N",
     "1111111111", true},
    // Every character of a pasted number reaches its list, not only the first.
    {"a pasted number reaches every list", "",
     [](auto& c) { c.txtCatalogNumber_Change("K720V5B1N4NN1N"); }, "K720V5B1N4NN1N", "V5B1N4NN1N",
     "1111111111", true},
    {"pasted lower case matches nothing", "",
     [](auto& c) { c.txtCatalogNumber_Change("K720h6B1N4nN1N"); }, "K720h6B1N4nN1N", "H6B1N4NN1N",
     "0111110111", false},
    {"a list chosen after a red text rebuilds it whole", "",
     [](auto& c) {
         // Four characters reach none of the listed positions, so the lists keep H6B1N4NN1N.
         // Choosing in list 6 then turns position 11 from N to M and brings the prefix back.
         c.txtCatalogNumber_Change("K7H6");
         c.chooseOption(6, 0);
     },
     "K720H6B1N4MN1N", "H6B1N4MN1N", "1111111111", true},
};

} // namespace

TEST(CatalogNumberLists, TextAndListsFollowEachOther)
{
    for (const Case& t : kCases) {
        SCOPED_TRACE(t.name);
        // A new object for each case, since a number survives into the next showing when the slot
        // has none.
        CatalogNumberLists c;
        c.Form_Activate(t.slotNumber);
        if (t.act)
            t.act(c);
        EXPECT_EQ(c.text(), t.text);
        EXPECT_EQ(selectedChars(c), t.lists);
        EXPECT_EQ(validity(c), t.valid);
        EXPECT_EQ(c.doneEnabled(), t.done);
        // The text is returned as it stands, even with red positions and done disabled.
        EXPECT_EQ(c.ReturnCatalogNumber(), t.text);
    }
}

TEST(CatalogNumberLists, ShowingsCarryTheLastNumberUnlessTheSlotHasOne)
{
    CatalogNumberLists c;
    c.Form_Activate("");
    c.chooseOption(0, 1);
    EXPECT_EQ(c.ReturnCatalogNumber(), "K720V6B1N4NN1N");
    // Blanks alone count as no number, so the V chosen above stays.
    c.Form_Activate("   ");
    EXPECT_EQ(c.text(), "K720V6B1N4NN1N");
    c.Form_Activate("K720H5A2B3DN2D");
    EXPECT_EQ(c.text(), "K720H5A2B3DN2D");
    EXPECT_EQ(selectedChars(c), "H5A2B3DN2D");
}

TEST(CatalogNumberLists, TypedLettersAreUpperCasedOtherKeysPass)
{
    // Upper-casing belongs to the key press; text handed to txtCatalogNumber_Change keeps its
    // case, as the pasted lower-case number above shows.
    EXPECT_EQ(CatalogNumberLists::txtCatalogNumber_KeyPress('q'), 'Q');
    EXPECT_EQ(CatalogNumberLists::txtCatalogNumber_KeyPress('z'), 'Z');
    EXPECT_EQ(CatalogNumberLists::txtCatalogNumber_KeyPress('-'), '-');
    EXPECT_EQ(CatalogNumberLists::txtCatalogNumber_KeyPress('5'), '5');
    EXPECT_EQ(CatalogNumberLists::txtCatalogNumber_KeyPress('B'), 'B');
}
