/*
 * Exercises the settings checker in its two roles: correcting stored values, with a
 * ParamErrorRecord for each correction, and checking values read from a text listing, with line,
 * code and group noted in ValueProblemList. Each test builds a fixture, changes limits, values or
 * counts in its model, calls the checker and reads the results from the shared state. Entries of
 * these lists count only up to their counter; what lies behind it is spare or old. The correcting
 * calls are given the group as an argument, but the listing checks take it from TextParseGroup,
 * which must therefore be set before the call.
 */
#include "CheckingFixture.h"

#include "common/NumberParse.h"
#include "common/RuntimeError.h"
#include "dandrix/checking/ProblemCode.h"

#include <gtest/gtest.h>

#include <limits>

namespace dandrix::checking {
namespace {

using model::ParamValue;
using model::Setting;
using test::Checking;

// A numeric group setting with the given limits, its group-1 value v.
struct NumericCase
{
    const char* what;
    double minimum, maximum, step;
    // Rows use float, double and int16_t on purpose, since a value that needs no correction must
    // also keep its type.
    ParamValue value;
    std::vector<int16_t> kinds; // corrections recorded, in order
    double corrected;
};

// A value is first brought into its range and then to the nearest whole number of steps, a half
// going to the even count. 0.33 on a 0.05 step is 6.6 steps, becomes 7 and so 0.35. A float is not
// corrected for its own rounding: 0.7f is slightly less than the double 0.7, yet it passes a
// minimum of 0.7. The last row has about 1e14 steps, which a 32-bit step count could not hold.
TEST(CheckParamValue, CorrectsRangeAndStepSilently)
{
    const NumericCase cases[] = {
        {"on the step", 0, 10, 0.1, 0.3f, {}, 0.3f},
        {"0.33 on a 0.05 step", 0, 10, 0.05, 0.33f, {kOffStep}, 0.35},
        {"2.5 steps go to 2", 0, 10, 1, 2.5, {kOffStep}, 2},
        {"3.5 steps go to 4", 0, 10, 1, 3.5, {kOffStep}, 4},
        {"below a minimum on the step", 1, 10, 0.5, 0.2f, {kBelowMinimum}, 1},
        {"above the maximum", 0, 10, 0.5, int16_t{12}, {kAboveMaximum}, 10},
        {"below a minimum off the step", 0.3, 10, 0.5, 0.0, {kBelowMinimum, kOffStep}, 0.5},
        {"a minimum half a step off goes to even",
         0.25,
         10,
         0.5,
         0.0,
         {kBelowMinimum, kOffStep},
         0},
        {"single at the limit", 0.7, 10, 0.1, 0.7f, {}, 0.7f},
        {"single on a 0.0001 step", 0, 10, 0.0001, 0.0733f, {}, 0.0733f},
        {"step 0 leaves the value", 0, 10, 0, 3.3, {}, 3.3},
        {"NaN goes to the minimum",
         1,
         10,
         0.5,
         std::numeric_limits<float>::quiet_NaN(),
         {kBelowMinimum},
         1},
        {"a step count beyond 32 bits", 0, 1e12, 1e-3, 1e11 + 0.0004, {}, 1e11 + 0.0004},
    };
    for (const auto& c : cases) {
        Checking t;
        auto& e = t.entry(Setting::Z1_PH_REACH);
        e.minimum = c.minimum;
        e.maximum = c.maximum;
        e.step = c.step;
        e.values[1] = c.value;
        // Cleared first, so that the check at the end of the loop shows that a correction does not
        // mark the settings as modified.
        t.slot().modifiedFlag = 0;
        t.checker.Check_Param_Value(1, t.index(Setting::Z1_PH_REACH));
        // An ASSERT, because the loop below reads as many records as the row expects.
        ASSERT_EQ(t.state.ParamErrorCount, static_cast<int16_t>(c.kinds.size())) << c.what;
        for (std::size_t k = 0; k < c.kinds.size(); ++k) {
            const auto& r = t.state.ParamErrorList[k];
            EXPECT_EQ(r.kind, c.kinds[k]) << c.what;
            EXPECT_EQ(r.name, "Z1_PH_REACH");
            EXPECT_EQ(r.group, 1);
        }
        EXPECT_NEAR(model::valueNumber(e.values[1]), c.corrected, 1e-9) << c.what;
        // The comparison by number above cannot see a float that was turned into a double;
        // comparing the ParamValue itself can.
        if (c.kinds.empty()) {
            EXPECT_EQ(e.values[1], c.value) << c.what << ": its type kept too";
        }
        // The list is one longer than the number of records, so it has one element even when
        // nothing was corrected.
        EXPECT_EQ(t.state.ParamErrorList.size(), c.kinds.size() + 1) << "one spare element";
        EXPECT_EQ(t.slot().modifiedFlag, 0);
    }
}

TEST(CheckParamValue, ChainedRecordsCarryTheValueBetweenCorrections)
{
    Checking t;
    auto& e = t.entry(Setting::Z1_PH_REACH);
    e.minimum = 0.3;
    e.maximum = 10;
    e.step = 0.5;
    e.values[2] = 0.0;
    t.checker.Check_Param_Value(2, t.index(Setting::Z1_PH_REACH));
    ASSERT_EQ(t.state.ParamErrorCount, 2);
    // 0.0 is raised to the minimum 0.3, which is 0.6 steps of 0.5 and goes to one step, 0.5. The
    // second record starts from the 0.3 that the first one ended with, not from the value
    // originally stored.
    EXPECT_EQ(t.state.ParamErrorList[0].initial, ParamValue(0.0));
    EXPECT_EQ(t.state.ParamErrorList[0].corrected, ParamValue(0.3));
    EXPECT_EQ(t.state.ParamErrorList[1].initial, ParamValue(0.3));
    EXPECT_EQ(t.state.ParamErrorList[1].corrected, ParamValue(0.5));
}

TEST(CheckParamValue, InvalidChoices)
{
    Checking t;
    auto& e = t.entry(Setting::GND_DIR_POL);
    ASSERT_EQ(e.kind, model::kEnumerated);
    // A text of this form stands for a choice that could not be resolved and is replaced by the
    // default value of the setting.
    e.values[0] = std::string("INVALID_INDEX(7)");
    t.checker.Check_Param_Value(0, t.index(Setting::GND_DIR_POL));
    ASSERT_EQ(t.state.ParamErrorCount, 1);
    EXPECT_EQ(t.state.ParamErrorList[0].kind, kInvalidChoice);
    EXPECT_EQ(e.values[0], e.defaultValue);

    // A word is left alone.
    e.values[0] = std::string("ENABLE");
    t.checker.Check_Param_Value(0, t.index(Setting::GND_DIR_POL));
    // Records add up over calls, so an unchanged count of 1 means that the second check recorded
    // nothing.
    EXPECT_EQ(t.state.ParamErrorCount, 1);

    // KRV710: an index equal to the choice count goes to 0; count - 1 stays.
    // The count is its own field, not the words up to the first empty one.
    t.model().RelayModelFlag = 2;
    e.choiceList = {"A", "", "C", "D"};
    // Counting words up to the first empty one would give 1, and index 2 below would then be
    // corrected wrongly. With a count of 3 the valid indices are 0 to 2.
    e.choiceCount = 3;
    e.values[0] = int16_t{3};
    t.checker.Check_Param_Value(0, t.index(Setting::GND_DIR_POL));
    EXPECT_EQ(t.state.ParamErrorCount, 2);
    EXPECT_EQ(e.values[0], ParamValue(int16_t{0}));
    e.values[0] = int16_t{2};
    t.checker.Check_Param_Value(0, t.index(Setting::GND_DIR_POL));
    EXPECT_EQ(t.state.ParamErrorCount, 2);
}

TEST(ShowErrorReport, NoCorrectionsIsSaid)
{
    Checking t;
    EXPECT_FALSE(t.checker.Show_Error_Report());
    // With nothing to report, the caller gets false and the user a single message without an icon.
    ASSERT_EQ(t.built->dialogs.messageTexts(), std::vector<std::string>{"No Errors were found."});
    EXPECT_EQ(t.built->dialogs.last().message.icon, common::Icon::None);
    t.checker.Add_Problem_Entry("X", 1, 1.0, 2.0, kAboveMaximum);
    EXPECT_TRUE(t.checker.Show_Error_Report());
    // Still only the message from the first call: with a correction recorded, the method gives
    // true and shows no message of its own.
    EXPECT_EQ(t.built->dialogs.shown().size(), 1u);
}

TEST(CheckParamValue, OutsideTheTableIsRefused)
{
    Checking t;
    // Groups run from 0 to 8, so 9 is the first one outside.
    EXPECT_THROW(t.checker.Check_Param_Value(9, 0), common::RuntimeException);
    EXPECT_THROW(t.checker.Check_Param_Value(0, 381), common::RuntimeException);
    EXPECT_THROW(t.checker.Check_Param_Value(-1, 0), common::RuntimeException);
    // Save_as_Value_Error has no group argument, so a bad group can reach it only through the
    // state. It is set back to 0 below, so that the next two refusals are due to the line number
    // alone.
    t.state.TextParseGroup = 9;
    EXPECT_THROW(t.checker.Save_as_Value_Error(0, 0, kOutOfRange), common::RuntimeException);
    t.state.TextParseGroup = 0;
    EXPECT_THROW(t.checker.Save_as_Value_Error(0, -1, kOutOfRange), common::RuntimeException);
    // Lines run from 0 to kListingSize - 1, so the size itself is already outside.
    EXPECT_THROW(t.checker.Save_as_Value_Error(0, model::kListingSize, kOutOfRange),
                 common::RuntimeException);
    // A refused call must throw before it counts anything, or a list would hold an entry that was
    // never completed.
    EXPECT_EQ(t.state.ValueProblemCount, 0);
    EXPECT_EQ(t.state.ParamErrorCount, 0);
}

TEST(CheckAllParamValues, ChecksOnlyGroupsInUseAndNeverTheMaps)
{
    Checking t;
    t.model().GroupCount = 6;
    auto& reach = t.entry(Setting::Z1_PH_REACH);
    // All nine group values are put above the maximum, so a check of group 0, 7 or 8 would show up
    // as an extra record.
    for (int g = 0; g <= 8; ++g)
        reach.values[static_cast<std::size_t>(g)] = reach.maximum + 100;
    auto& signal = t.model().entry(t.slot().firstOutputSignalIndex);
    // This text would be corrected in a setting that is checked, so a record under this name would
    // show that the signal maps were checked too.
    signal.values[1] = std::string("INVALID_INDEX(1)");
    t.checker.Check_All_Param_Values();
    int reachRecords = 0;
    for (int k = 0; k < t.state.ParamErrorCount; ++k) {
        const auto& r = t.state.ParamErrorList[static_cast<std::size_t>(k)];
        EXPECT_NE(r.name, signal.name);
        // Counted by name, so corrections of other settings in the fixture do not disturb the
        // result.
        if (r.name == "Z1_PH_REACH") {
            ++reachRecords;
            EXPECT_GE(r.group, 1);
            EXPECT_LE(r.group, 6);
        }
    }
    EXPECT_EQ(reachRecords, 6);
    // Group 7 lies beyond GroupCount and keeps its excessive value.
    EXPECT_NE(reach.values[7], ParamValue(reach.maximum));
}

// --- Listing checks ---

struct ListingCheck : Checking
{
    int16_t p = 0;
    // Stores the value in the same group that TextParseGroup names, since the listing checks look
    // there. The listing gets five lines, so that the line numbers 2 and 3 passed by the tests lie
    // within it.
    ListingCheck(Setting s, ParamValue v, int16_t group = 1)
    {
        p = index(s);
        state.TextParseGroup = group;
        model().entry(p).values[static_cast<std::size_t>(group)] = std::move(v);
        model().TextLineCount = 5;
    }
    // Reads only up to ValueProblemCount, because a test may reset the count without emptying the
    // list.
    std::vector<int16_t> codes() const
    {
        std::vector<int16_t> out;
        for (int k = 0; k < state.ValueProblemCount; ++k)
            out.push_back(state.ValueProblemList[static_cast<std::size_t>(k)].code);
        return out;
    }
};

TEST(CheckValueRangeAndPrecision, RecordsTheFirstProblemFound)
{
    // The rows show the order of the tests: a value is compared with the choices if there are any,
    // then with its limits, then with its step, and only then is a repetition looked for. That is
    // why a value out of range with a count of 2 gives only kOutOfRange. With step 0 the value has
    // to equal one of the limits, so 3 between 1 and 5 is refused and 5 is accepted.
    const struct
    {
        const char* what;
        double minimum, maximum, step;
        const char* choices;
        double value;
        int16_t setCount;
        // Not a verdict on the value: true also comes with a recorded problem, and false comes
        // here only from the two rows whose choices are numbers.
        bool result;
        std::vector<int16_t> codes;
    } cases[] = {
        {"number in a number list", 0, 0, 0, " 2400 9600 19200 115200 ", 9600, 0, false, {}},
        {"substring of a number", 0, 0, 0, " 2400 9600 19200 115200 ", 240, 0, false, {}},
        {"number for a word", 0, 0, 0, "DISABLE ENABLE ", 5, 0, true, {kNumericForText}},
        {"step 0 not a limit", 1, 5, 0, "", 3, 0, true, {kMustEqualMaxOrMin}},
        {"step 0 at a limit", 1, 5, 0, "", 5, 0, true, {}},
        {"out of range", 1, 5, 0.5, "", 6, 0, true, {kOutOfRange}},
        {"out of range whatever the count", 1, 5, 0.5, "", 0, 2, true, {kOutOfRange}},
        {"off the step", 0, 5, 0.5, "", 1.3, 0, true, {kInvalidPrecision}},
        {"within 0.0001 of the step", 0, 5, 1, "", 2.00005, 0, true, {}},
        {"beyond 0.0001 of the step", 0, 5, 1, "", 2.0002, 0, true, {kInvalidPrecision}},
        {"negative between steps", -5, 5, 1, "", -2.5, 0, true, {}},
        {"repeated group setting", 0, 5, 0.5, "", 1.5, 1, true, {kRepeatedGroupParam}},
    };
    for (const auto& c : cases) {
        ListingCheck t(Setting::Z1_PH_REACH, c.value);
        auto& e = t.model().entry(t.p);
        e.minimum = c.minimum;
        e.maximum = c.maximum;
        e.step = c.step;
        e.choices = c.choices;
        e.setCounts[1] = c.setCount;
        EXPECT_EQ(t.checker.Check_Value_Range_And_Precision(t.p, 3), c.result) << c.what;
        // A count of 1 adds the first line that names the setting, if any.
        std::vector<int16_t> got = t.codes();
        EXPECT_EQ(got, c.codes) << c.what;
    }
}

TEST(CheckValueRangeAndPrecision, RepetitionCodes)
{
    {
        // The code depends on the setting and the group being read: a group setting in group 2, a
        // system setting in group 0 and ACTIVE_GROUP each have their own.
        ListingCheck t(Setting::Z1_PH_REACH, 1.0, 2);
        auto& e = t.model().entry(t.p);
        e.setCounts[2] = 2;
        t.checker.Check_Value_Range_And_Precision(t.p, 3);
        EXPECT_EQ(t.codes(), std::vector<int16_t>{kRepeatedGroupParam});
    }
    {
        ListingCheck t(Setting::VT_RATIO, 2000.0, 0);
        t.model().entry(t.p).setCounts[0] = 2;
        t.checker.Check_Value_Range_And_Precision(t.p, 3);
        EXPECT_EQ(t.codes(), std::vector<int16_t>{kRepeatedSystemParam});
    }
    {
        ListingCheck t(Setting::ACTIVE_GROUP, 1.0, 3);
        // The repetition is found from the count of group 1 although group 3 is being read.
        t.model().entry(t.p).setCounts[1] = 2;
        t.checker.Check_Value_Range_And_Precision(t.p, 3);
        ASSERT_EQ(t.codes(), std::vector<int16_t>{kRepeatedActiveGroup});
        EXPECT_EQ(t.state.ValueProblemList[0].group, 0) << "ACTIVE_GROUP is stored with group 0";
        // The problem is stored with group 0, but the caption that turns red is that of the group
        // being read.
        EXPECT_EQ(t.state.GroupCaptionColor[3], kColorRed);
    }
}

TEST(CheckForValidParamText, WordsNamesAndRepeats)
{
    const struct
    {
        const char* what;
        Setting setting;
        const char* value;
        int16_t setCount;
        // Asks for the repetition test, which comes before the word test: "X" is no valid choice
        // either, yet only the repetition is recorded.
        bool repeat;
        bool result;
        std::vector<int16_t> codes;
    } cases[] = {
        {"a choice word", Setting::GND_DIR_POL, "", 0, false, true, {}},
        {"unknown word", Setting::GND_DIR_POL, "MAYBE", 0, false, false, {kTextNotRecognized}},
        {"word for a number", Setting::Z1_PH_REACH, "FAR", 0, false, false, {kNumericRequired}},
        {"repeat test", Setting::GND_DIR_POL, "X", 2, true, false, {kRepeatedSystemParam}},
        {"16 characters", Setting::STATION_NAME, "ABCDEFGHIJKLMNOP", 0, false, true, {}},
        {"17 characters",
         Setting::STATION_NAME,
         "ABCDEFGHIJKLMNOPQ",
         0,
         false,
         false,
         {kStringTooLong}},
        {"name counted before", Setting::LINE_NAME, "L", 2, false, false, {kStringTooLong}},
    };
    for (const auto& c : cases) {
        const int16_t group = 1;
        ListingCheck t(c.setting, std::string(c.value), group);
        auto& e = t.model().entry(t.p);
        // The row is found by its description, so the two texts must be changed together;
        // otherwise the value stays empty.
        if (std::string(c.what) == "a choice word") {
            // The first word of its choices.
            e.values[1] = e.choices.substr(0, e.choices.find(' '));
        }
        e.setCounts[1] = c.setCount;
        EXPECT_EQ(t.checker.Check_For_Valid_Param_Text(t.p, 2, c.repeat), c.result) << c.what;
        EXPECT_EQ(t.codes(), c.codes) << c.what;
    }
    ListingCheck krv710(Setting::GND_DIR_POL, std::string("MAYBE"));
    // With this model flag the method gives false without recording anything, even for an unknown
    // word that is recorded in the table above.
    krv710.model().RelayModelFlag = 2;
    EXPECT_FALSE(krv710.checker.Check_For_Valid_Param_Text(krv710.p, 2, true));
    EXPECT_EQ(krv710.state.ValueProblemCount, 0);
}

TEST(SaveAsValueError, FirstCountAlsoMarksTheEarlierLine)
{
    ListingCheck t(Setting::Z1_PH_REACH, 1.0, 1);
    auto& m = t.model();
    m.TextLineCount = 6;
    m.TextLines[1] = "Z1_PH_REACH = 1";
    m.TextLines[4] = "Z1_PH_REACH = 2";
    t.state.GroupStartLine[1] = 3;
    auto& e = m.entry(t.p);

    e.setCounts[1] = 1;
    t.checker.Save_as_Value_Error(t.p, 5, kOutOfRange);
    ASSERT_EQ(t.state.ValueProblemCount, 2);
    EXPECT_EQ(t.state.ValueProblemList[0].line, 1) << "searched from line 0";
    EXPECT_EQ(t.state.ValueProblemList[1].line, 5);

    // Codes 10 and 11 search from the group's first line; a line already
    // listed is not listed twice.
    t.state.ValueProblemCount = 0;
    t.checker.Save_as_Value_Error(t.p, 5, kRepeatedGroupParam);
    ASSERT_EQ(t.state.ValueProblemCount, 2);
    EXPECT_EQ(t.state.ValueProblemList[0].line, 4);
    t.checker.Save_as_Value_Error(t.p, 5, kRepeatedGroupParam);
    EXPECT_EQ(t.state.ValueProblemCount, 3);

    // A count of 2 adds only the given line.
    e.setCounts[1] = 2;
    t.checker.Save_as_Value_Error(t.p, 5, kOutOfRange);
    EXPECT_EQ(t.state.ValueProblemCount, 4);
}

TEST(FindParamLine, StopsAtTheLastListingLine)
{
    ListingCheck t(Setting::Z1_PH_REACH, 1.0, 1);
    auto& m = t.model();
    m.TextLines.fill("");
    m.TextLines[model::kListingSize - 1] = "Z1_PH_REACH = 9";
    // The only matching line is the last one the array holds. A search that took the count as its
    // last index would read past the end, and one that stopped too early would miss the match.
    m.TextLineCount = model::kListingSize; // one past the end
    t.checker.Find_Param_Line(t.p, kOutOfRange);
    ASSERT_EQ(t.state.ValueProblemCount, 1);
    EXPECT_EQ(t.state.ValueProblemList[0].line, model::kListingSize - 1);
}

TEST(SystemParamCounters, CountEveryGroupInUse)
{
    Checking t;
    const int16_t p = t.index(Setting::VT_RATIO);
    t.model().GroupCount = 6;
    t.checker.Incr_SystemParamCounters(p);
    // Taken by reference, so it shows the counts after both calls.
    const auto& e = t.model().entry(p);
    EXPECT_EQ(e.setCounts[0], 1);
    EXPECT_EQ(e.setCounts[6], 1);
    // GroupCount is 6, so slots 0 to 6 are counted and slot 7 stays untouched.
    EXPECT_EQ(e.setCounts[7], 0);
    t.checker.Decr_SystemParamCounters(p);
    EXPECT_EQ(e.setCounts[6], 0);
}

} // namespace
} // namespace dandrix::checking
