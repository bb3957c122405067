// The scaling dialog's own range: each refusal in its order, the rounding,
// and the texts that pass.

#include "quelvor/export/ComtradeScaleEntry.h"

#include <gtest/gtest.h>

using quelvor::exporting::checkOtherScale;

// Each row hands checkOtherScale a pair of texts. A refused row must match in message and clear
// flags, an accepted one in the whole numbers stored.
TEST(ComtradeScaleEntry, ChecksInTheirOrder)
{
    constexpr const char* kNotValid = "One or both of the Max and Min values are not valid.";
    constexpr const char* kOrder = "The Min value must be less than the Max value.";
    constexpr const char* kBadMin = "Invalid Minimum value. Try re-entering your Minimum value.";
    constexpr const char* kBadMax = "Invalid Maximum value.  Try re-entering your Maximum value.";
    constexpr const char* kTooLarge = "The largest Max value allowed is 99,999.";
    constexpr const char* kTooSmall = "The smallest Min value allowed is -99,999.";
    struct Case
    {
        const char *min, *max;
        const char* message; // null: accepted
        // Compared for accepted rows only, as the flags below are for refused ones. A refused row
        // that sets a flag writes 0, 0 here just to reach it by position.
        int32_t storedMin = 0, storedMax = 0;
        bool clearMin = false, clearMax = false;
    };
    // Where a pair breaks several rules, its message shows which one wins: "0" and "0" give the
    // general refusal, not the one about order. Form counts as well as value, so 500.0 is refused
    // while 12.5 passes. Halves go to the even neighbour: 12.5 is stored as 12, 13.5 as 14.
    const Case cases[] = {
        {"", "", kNotValid},
        {"0", "0", kNotValid},
        {"", "100", kBadMin, 0, 0, true},
        {"100", "-5", kOrder},
        {"04096", "5000", kBadMin, 0, 0, true},
        {"0", "500.0", kBadMax, 0, 0, false, true},
        {"0", "32,767", kBadMax, 0, 0, false, true}, // reads as 32, then fails its form
        {"0", "5e2", kBadMax, 0, 0, false, true},
        {"0", "100000", kTooLarge},
        {"-100000", "0", kTooSmall},
        {"0", "99999", nullptr, 0, 99999},
        {"-99999", "0", nullptr, -99999, 0},
        {"0", "4096", nullptr, 0, 4096},
        {"0", "12.5", nullptr, 0, 12},
        {"0", "13.5", nullptr, 0, 14},
        {"-500", "500", nullptr, -500, 500},
        // Rounding closes the range: 12 to 12 would divide by zero.
        {"12.2", "12.4", kOrder},
    };
    for (const Case& c : cases) {
        const auto entry = checkOtherScale(c.min, c.max);
        // The std::string is needed because two char pointers cannot be added.
        SCOPED_TRACE(std::string(c.min) + " / " + c.max);
        if (!c.message) {
            EXPECT_TRUE(entry.accepted) << entry.message;
            EXPECT_EQ(entry.scale.Min, c.storedMin);
            EXPECT_EQ(entry.scale.Max, c.storedMax);
            continue;
        }
        EXPECT_FALSE(entry.accepted);
        EXPECT_EQ(entry.message, c.message);
        EXPECT_EQ(entry.clearMin, c.clearMin);
        EXPECT_EQ(entry.clearMax, c.clearMax);
    }
}
