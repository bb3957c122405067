// The relay's own fault data: target bits and lamps, fault type texts, the
// distance with its unit, and the printed relay target page.

#include "quelvor/analysis/RelayTargets.h"

#include "common/RecordingSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace quelvor::analysis;
using common::PrimitiveKind;

// Checks the relay target data from the single bit up to the printed page. Bit reading comes
// first, then the lamp table that supplies the bit numbers, then the fault type and distance
// texts. The last test fills a record by hand, draws the page on a recording surface and compares
// its texts in recorded order, then their positions. Each test builds its own data, so none
// depends on another having run.
TEST(RelayTargets, BitValueIsTheTwosComplementBit)
{
    // Bit numbers outside 0 to 31 must read 0 even from -1, which has all 32 bits set; the last
    // two rows pin both sides of that range.
    const struct
    {
        int16_t bit;
        int32_t value;
        int16_t expected;
    } cases[] = {
        {31, -1, 1},
        {31, 5, 0},
        {0, -1, 1},
        {3, 8, 1},
        {3, 7, 0},
        {1, -3, 0},                                // ...11111101
        {2, static_cast<int32_t>(0x80000001u), 0}, // "Fault" stays off
        {0, static_cast<int32_t>(0x80000001u), 1},
        {20, -(1 << 20), 1}, // ...1111 0000 ... bit 20 set
        {19, -(1 << 20), 0},
        {32, -1, 0},
        {-1, -1, 0},
    };
    // The result must be exactly 1, not merely nonzero: bit 31 of -1 gives 1, where a plain signed
    // shift would give -1. IsBitSet has to agree on every row.
    for (const auto& c : cases) {
        EXPECT_EQ(BitValueLong(c.bit, c.value), c.expected) << c.bit << " of " << c.value;
        EXPECT_EQ(IsBitSet(c.bit, c.value), c.expected == 1);
    }
}

TEST(RelayTargets, LampsShowTheEvenBitsFrom20Down)
{
    // One character per lamp in table order, so the string checks the order as well as the bits:
    // bit 20 is the leftmost character and bit 0 the last of eleven.
    auto lampsOn = [](int32_t bits) {
        std::string on;
        for (const TargetLamp& lamp : targetLamps())
            on += IsBitSet(lamp.bit, bits) ? '1' : '0';
        return on;
    };
    int32_t even = 0, odd = 0;
    for (int b = 0; b <= 20; b += 2)
        even |= 1 << b;
    // The shift is done unsigned because bit 31 does not fit a positive int32_t; the cast then
    // gives the negative value with the same bits.
    for (int b = 1; b <= 31; b += 2)
        odd |= static_cast<int32_t>(1u << b);
    EXPECT_EQ(lampsOn(even), "11111111111");
    EXPECT_EQ(lampsOn(odd), "00000000000");
    EXPECT_EQ(lampsOn(1 << 20), "10000000000");                           // Pilot
    EXPECT_EQ(lampsOn(1), "00000000001");                                 // Trip
    // Covers the even bits 22 to 30, which neither mask above sets: no lamp may answer to them.
    EXPECT_EQ(lampsOn(static_cast<int32_t>(0xFFE00000u)), "00000000000"); // bits 21 to 31
    EXPECT_STREQ(targetLamps()[0].caption, "Pilot");
    // Index 9 is bit 20 - 2 * 9 = 2. The page name carries its trailing spaces, padded to seven
    // characters.
    EXPECT_STREQ(targetLamps()[9].pageName, "Fault  ");
}

TEST(RelayTargets, FaultTypeTexts)
{
    // Codes 10 and 11 share one text, and 17 and -1 check that a code just past either end gives
    // UNKNOWN.
    const struct
    {
        int32_t code;
        const char* text;
    } cases[] = {{0, "NONE"},
                 {1, "AG"},
                 {9, "CAG"},
                 {10, "ABC"},
                 {11, "ABC"},
                 {12, "DFR 1 (Triggered From Menu)"},
                 {13, "DFR 2 (Triggered From Input)"},
                 {14, "LOP ON"},
                 {15, "LOP OFF"},
                 {16, "Manual Open"},
                 {17, "UNKNOWN"},
                 {-1, "UNKNOWN"}};
    for (const auto& c : cases)
        EXPECT_EQ(FaultTypeText(c.code), c.text) << c.code;
}

TEST(RelayTargets, DistanceWithItsUnit)
{
    quelvor::record::OscFileRecord r;
    r.FaultDistance = 12.5f;
    r.LineLengthInKm = 1;
    EXPECT_EQ(faultDistanceText(r), "12.5  KM");
    r.LineLengthInKm = 0;
    EXPECT_EQ(faultDistanceText(r), "12.5  Miles");
    r.FaultDistance = 30;
    // A nonzero flag other than 1 still means kilometres, and a whole distance prints without a
    // decimal point.
    r.LineLengthInKm = -1;
    EXPECT_EQ(faultDistanceText(r), "30  KM");
    // 21.7f is stored as about 21.7000008, so the text must be rounded to the digits a float
    // really holds.
    r.FaultDistance = 21.7f;
    EXPECT_EQ(faultDistanceText(r), "21.7  KM");
}

TEST(RelayTargetPage, LinesAndLampsAtColumn13)
{
    quelvor::record::OscFileRecord r;
    r.FileName = "FAULT1.KRV";
    r.TriggerTimeText = "03/14/2025 10:15:22.250";
    r.StationName = "NORTH SUB       ";
    r.BayName = "BAY 4           ";
    r.LineName = "LINE 12         ";
    r.FaultTypeCode = 7;
    r.FaultDistance = 12.5f;
    r.LineLengthInKm = 1;
    // Bit 18 is lamp (20 - 18) / 2 = 1, Zone 1, and bit 0 is lamp 10, Trip; the other nine must
    // print OFF.
    r.TargetBits = 1 << 18 | 1 << 0;
    common::RecordingSurface page(816, 1056);
    drawRelayTargetPage(page, "Notes title", r);

    std::vector<std::string> lines;
    std::vector<common::RecordedPrimitive> texts = page.primitivesOf(PrimitiveKind::Text);
    for (const auto& t : texts)
        lines.push_back(t.text);
    // The 16-character station, bay and line names keep their padding. The order matters below,
    // where positions are looked up by index: 0 to 5 are the heading, 6 and 7 the fault lines, 8
    // and 9 the table head, and from 10 on each lamp name is followed by its state.
    const std::vector<std::string> expected{"Notes title",
                                            "FAULT1.KRV",
                                            "03/14/2025 10:15:22.250",
                                            "NORTH SUB       ",
                                            "BAY 4           ",
                                            "LINE 12         ",
                                            "Fault Type:      ABG",
                                            "Fault Distance:  12.5  KM",
                                            "LED       ON/OFF",
                                            "-----------------------",
                                            "Pilot  ",
                                            "OFF",
                                            "Zone 1 ",
                                            "ON",
                                            "Zone 2 ",
                                            "OFF",
                                            "Zone 3 ",
                                            "OFF",
                                            "A Phase",
                                            "OFF",
                                            "B Phase",
                                            "OFF",
                                            "C Phase",
                                            "OFF",
                                            "G/Q    ",
                                            "OFF",
                                            "50/51  ",
                                            "OFF",
                                            "Fault  ",
                                            "OFF",
                                            "Trip   ",
                                            "ON"};
    EXPECT_EQ(lines, expected);

    // The two axes have different units: 816 across 85 is 9.6 to a unit horizontally, while 12000
    // units span a height of 1056.
    EXPECT_EQ(page.scaleLeft(), -10);
    EXPECT_EQ(page.scaleTop(), -1800);
    EXPECT_EQ(page.scaleWidth(), 85);
    EXPECT_EQ(page.scaleHeight(), 12000);
    EXPECT_EQ(texts[0].user.from, (common::PointF{0, -1000}));
    EXPECT_EQ(texts[0].font.name, "Arial");
    EXPECT_TRUE(texts[0].font.bold);
    EXPECT_NEAR(texts[0].font.size, 14, 0.5); // whole device pixels
    EXPECT_EQ(texts[1].user.from, (common::PointF{43, -1000}));
    EXPECT_NEAR(texts[1].font.size, 10, 0.5);
    EXPECT_FALSE(texts[1].font.bold);
    EXPECT_EQ(texts[5].user.from.x, 43);
    // Lines without a position begin at the scale's left edge; the lamp
    // states at print column 13, on the lamp's own line.
    const double line = page.textHeight();
    // Measured after drawing, so both sizes rest on the font the page leaves selected.
    const double column = page.textWidth("x");
    EXPECT_EQ(texts[6].user.from.x, -10);
    EXPECT_NEAR(texts[6].user.from.y, texts[5].user.from.y + 2 * line, 1e-6); // an empty line
    EXPECT_NEAR(texts[8].user.from.y, texts[7].user.from.y + 3 * line, 1e-6); // two empty lines
    for (size_t i = 10; i < texts.size(); i += 2) {
        EXPECT_EQ(texts[i].user.from.x, -10);
        // Print columns count from 1, so column 13 lies 12 column widths in from the left edge at
        // -10.
        EXPECT_NEAR(texts[i + 1].user.from.x, -10 + 12 * column, 1e-6) << texts[i].text;
        EXPECT_EQ(texts[i + 1].user.from.y, texts[i].user.from.y);
    }
}
