#include "quelvor/record/TimeStamp.h"

#include "common/RuntimeError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace quelvor::record;

namespace {

struct MoveCase
{
    const char* name;
    const char* stamp;
    float seconds;
    const char* expected;
};
// GoogleTest names a failing case's parameter with this, not with its bytes.
void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class AddSecondsToTimeStamp : public testing::TestWithParam<MoveCase>
{
};

int errorNumberOf(const std::string& stamp, float seconds)
{
    try {
        Add_Seconds_To_Time_Stamp(stamp, seconds);
    } catch (const common::RuntimeException& e) {
        return e.error().number;
    }
    return 0;
}

} // namespace

TEST_P(AddSecondsToTimeStamp, MovesTheStamp)
{
    const MoveCase& c = GetParam();
    EXPECT_EQ(Add_Seconds_To_Time_Stamp(c.stamp, c.seconds), c.expected)
        << c.stamp << " + " << c.seconds;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AddSecondsToTimeStamp,
    testing::Values(
        // Forwards over the year end, backwards into a leap day, a negative sum
        // with no fraction left.
        MoveCase{"ForwardsOverTheYearEnd", "12/31/2002 23:59:59.50000", 0.6f,
                 "01/01/2003 00:00:00.10000"},
        MoveCase{"BackwardsIntoALeapDay", "03/01/2004 00:00:00.00000", -0.5f,
                 "02/29/2004 23:59:59.50000"},
        MoveCase{"BackwardsToAWholeSecond", "05/06/2003 10:20:30.25000", -1.25f,
                 "05/06/2003 10:20:29.00000"},
        MoveCase{"ByNothing", "05/06/2003 10:20:30.25000", 0.0f, "05/06/2003 10:20:30.25000"},
        // The readers' first-sample move: 39 samples at 1200 per second, with
        // and without a borrow from the seconds.
        MoveCase{"FirstSampleMove", "11/07/2002 14:30:05.25000", -39.0f / 1200.0f,
                 "11/07/2002 14:30:05.21750"},
        MoveCase{"FirstSampleMoveBorrowingASecond", "11/07/2002 14:30:05.01087", -39.0f / 1200.0f,
                 "11/07/2002 14:30:04.97837"},
        // A fraction that rounds to a whole second is carried, forwards and
        // backwards, over a year end.
        MoveCase{"RoundedFractionCarriedForwards", "12/31/2002 23:59:59.99999", 0.000006f,
                 "01/01/2003 00:00:00.00000"},
        MoveCase{"TinyBackwardsMoveRoundsAway", "01/01/2003 00:00:00.00000", -0.000001f,
                 "01/01/2003 00:00:00.00000"},
        MoveCase{"FractionBorrowedOverTheYearEnd", "01/01/2003 00:00:00.00000", -0.00001f,
                 "12/31/2002 23:59:59.99999"},
        // Moves of a minute and more carry through the calendar: leap years
        // every four years, not in 1900 or 2100, but in 2000.
        MoveCase{"ForwardsIntoALeapDay", "02/28/2004 23:59:30.00000", 90.5f,
                 "02/29/2004 00:01:00.50000"},
        MoveCase{"NoLeapDayIn1900", "02/28/1900 12:00:00.00000", 86400.0f,
                 "03/01/1900 12:00:00.00000"},
        MoveCase{"NoLeapDayIn2100", "02/28/2100 12:00:00.00000", 86400.0f,
                 "03/01/2100 12:00:00.00000"},
        MoveCase{"BackwardsIntoTheLeapDayOf2000", "03/01/2000 00:00:00.00000", -60.0f,
                 "02/29/2000 23:59:00.00000"},
        MoveCase{"ForwardsIntoTheYear2000", "12/31/1999 23:00:00.00000", 3600.0f,
                 "01/01/2000 00:00:00.00000"},
        MoveCase{"BackwardsAWholeYear", "01/01/2003 00:00:00.00000", -31536000.0f,
                 "01/01/2002 00:00:00.00000"},
        // A blank for a leading zero is read; the result is written in full.
        MoveCase{"BlanksForLeadingZeros", " 5/ 6/2003  9:05:03.25000", 0.0f,
                 "05/06/2003 09:05:03.25000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddSecondsToTimeStampErrors, InvalidStampsAreATypeMismatch)
{
    for (const char* stamp : {
             "",
             "garbage",
             "12/31/2002",
             "13/01/2002 00:00:00.00000",
             "00/01/2002 00:00:00.00000",
             "02/29/2003 00:00:00.00000",
             "02/30/2004 00:00:00.00000",
             "04/31/2002 00:00:00.00000",
             "12/00/2002 00:00:00.00000",
             "12/31/0000 00:00:00.00000",
             "12/31/2002 24:00:00.00000",
             "12/31/2002 23:60:00.00000",
             "12/31/2002 23:59:60.00000",
             "12-31-2002 23:59:59.00000",
             "12/31/2002T23:59:59.00000",
             "12/31/2002 23:59:59.5000x",
             "12/31/2002 23:59:59",
             "1x/31/2002 23:59:59.00000",
         }) {
        EXPECT_EQ(errorNumberOf(stamp, 0.0f), common::err::TypeMismatch) << '"' << stamp << '"';
    }
}

TEST(AddSecondsToTimeStampErrors, MovesOutOfTheCalendarOverflow)
{
    EXPECT_EQ(errorNumberOf("12/31/9999 23:59:59.50000", 0.6f), common::err::Overflow);
    EXPECT_EQ(errorNumberOf("01/01/0001 00:00:00.00000", -0.5f), common::err::Overflow);
    EXPECT_EQ(errorNumberOf("01/01/2003 00:00:00.00000", std::numeric_limits<float>::infinity()),
              common::err::Overflow);
    EXPECT_EQ(errorNumberOf("01/01/2003 00:00:00.00000", std::nanf("")), common::err::Overflow);
    EXPECT_EQ(Add_Seconds_To_Time_Stamp("12/31/9999 23:59:59.50000", 0.4f),
              "12/31/9999 23:59:59.90000");
}

TEST(SwapDayMonth, ExchangesTheFirstTwoParts)
{
    EXPECT_EQ(Swap_Day_Month("05/06/2003,10:20:30.25000"), "06/05/2003,10:20:30.25000");
    EXPECT_EQ(Swap_Day_Month("05/06/2003 10:20:30.25000"), "06/05/2003 10:20:30.25000");
    EXPECT_EQ(Swap_Day_Month("ab/cd/"), "cd/ab/");
    EXPECT_EQ(Swap_Day_Month("abcd"), "dabc");
    EXPECT_EQ(Swap_Day_Month(""), "");
}
