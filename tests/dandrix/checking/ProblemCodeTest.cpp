/*
 * Checks that each known problem number gives its exact message and that a number without one
 * gives "Unknown Error". The rows without a message cover the gaps between known numbers (2, 14
 * and 16), the first number past the last known one (18), a negative number and the largest signed
 * 16-bit number, so an unchecked array index would not do as the lookup.
 */
#include "dandrix/checking/ProblemCode.h"

#include <gtest/gtest.h>

namespace dandrix::checking {
namespace {

TEST(ProblemCode, EveryCodeHasItsText)
{
    const struct
    {
        int code;
        const char* text;
    } cases[] = {
        {0, "Unrecognized parameter name."},
        {1, "GROUP Parameter def. before group is specified."},
        {3, "No active group was defined."},
        {4, "More than one active group was defined."},
        {5, "Invalid Precision (Round to allowable precision)"},
        {6, "Parameter value out of Range."},
        {7, "Text parameter not recognized. Select from text options."},
        {8, "A Numeric value is required for this parameter."},
        {9, "A numeric value was detected.  Select a text option."},
        {10, "Repeated GROUP parameter definition."},
        {11, "Repeated SYSTEM parameter definition."},
        {12, "Value must equal the Max or Min value."},
        {13, "The string must be 14 characters or less."},
        {15, "Incomplete parameter definition."},
        {17, "The name must be incased quotation marks."},
        {2, "Unknown Error"},
        {14, "Unknown Error"},
        {16, "Unknown Error"},
        {18, "Unknown Error"},
        {-1, "Unknown Error"},
        {32767, "Unknown Error"},
    };
    // The number is added to a failure because six rows expect the same text, which alone would
    // not tell them apart.
    for (const auto& c : cases)
        EXPECT_EQ(problemText(c.code), c.text) << c.code;
}

} // namespace
} // namespace dandrix::checking
