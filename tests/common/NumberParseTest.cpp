#include "common/NumberParse.h"
#include "common/NumberFormat.h"
#include "common/RuntimeError.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace common;

TEST(NumberParse, LeadingNumber)
{
    const std::pair<std::string_view, double> cases[] = {
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {" 1 2.5 ", 12.5},
        {"\t-3.5\n", -3.5},
        {"- 5", -5},
        {"+7", 7},
        {"-.5", -0.5},
        {".", 0},
        {"-", 0},
        {"1E3", 1000},
        {"1D3", 1000},
        {"1e-2", 0.01},
        {"5 E 2", 500},
        {"2.5E", 2.5},
        {"2.5E+x", 2.5},
        {"3.04.1", 3.04},
        {"3.040000", 3.04},
        {"1,000", 1},
        {"1\r2", 1},
        {"06", 6},
        {"00231", 231},
        {"0.1138916015625", 0.1138916015625},
        {"1E+40", 1e40},
        {"1E-400", 0},
        // hexadecimal and octal, 16-bit when they fit, else 32-bit
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H7FFF", 32767},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {" &hff", 255},
        {"&H1G", 1},
        {"&O17", 15},
        {"&O177777", -1},
        {"&O18", 1},
        {"&H", 0},
        {"&X1", 0},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(leadingNumber(text), expected) << '"' << text << '"';
}

TEST(NumberParse, LeadingNumberBeyondDoubleRange)
{
    for (std::string_view text : {"1E+400", "-1E999", "1E99999999999", "&H100000000"}) {
        EXPECT_EQ(tryLeadingNumber(text), std::nullopt) << text;
        try {
            leadingNumber(text);
            ADD_FAILURE() << text;
        } catch (const RuntimeException& e) {
            EXPECT_EQ(e.error().number, err::Overflow) << text;
        }
    }
}

TEST(NumberParse, WholeTextAsNumber)
{
    const std::pair<std::string_view, double> numbers[] = {
        {" 2.3  ", 2.3}, {"-500", -500},  {"+5", 5},    {".5", 0.5},        {"5.", 5},
        {"1E3", 1000},   {"1d-3", 0.001}, {"\t7\t", 7}, {"3.040000", 3.04}, {"1E-400", 0},
    };
    for (auto [text, expected] : numbers)
        EXPECT_EQ(parseNumber(text), expected) << '"' << text << '"';

    const std::string sixNuls(6, '\0');
    const std::string_view failures[] = {"",  "  ",  "2,3",   "1 2",   "12abc", "5E",  "&H10", ".",
                                         "-", "--5", "1.2.3", "1E999", "inf",   "nan", sixNuls};
    for (auto text : failures)
        EXPECT_EQ(parseNumber(text), std::nullopt) << '"' << text << '"';
}

TEST(NumberParse, WholeTextAsSingle)
{
    EXPECT_EQ(parseSingle("2.3  "), 2.3F);
    EXPECT_EQ(parseSingle("1E-50"), 0.0F);
    EXPECT_EQ(parseSingle("1E+40"), std::nullopt);
    // A program version written with "#0.000000" reads back equal.
    for (float version : {3.04F, 3.03F, 3.02F, 2.31F, 1.1F})
        EXPECT_EQ(parseSingle(formatNumber(version, "#0.000000")), version) << version;
}

TEST(NumberParse, ShortestFormCheck)
{
    for (std::string_view text : {"4096", "-500", "12.5", "0.5", "0", "99999"})
        EXPECT_TRUE(isShortestForm(text)) << text;
    for (std::string_view text :
         {"04096", "+500", " 500", "500 ", "500.0", "5e2", "32,767", "", ".5", "-0", "abc"})
        EXPECT_FALSE(isShortestForm(text)) << '"' << text << '"';
}

TEST(NumberParse, FirstCharIsNumber)
{
    const std::pair<std::string_view, bool> cases[] = {
        {"", false}, {"-1", true}, {" 1", false}, {".5", true},
        {"+", true}, {"9x", true}, {"A1", false}, {"E5", false},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(First_Char_Is_Number(text), expected) << '"' << text << '"';
}
