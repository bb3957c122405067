/*
 * Drives ValueEntry against a report model in two steps: a typed text is first stored in the
 * setting's value for a group, then checked, which yields -1 or a problem code. A problem leaves
 * the entry blocked until a later check passes or the entry is abandoned, so the tests follow that
 * state through rounding, retyping and putting back. Model, checking state and entry share one
 * fixture, and each test reshapes the same setting's limits, choices and type to reach another
 * code.
 */
#include "dandrix/editing/ValueEntry.h"

#include "EditingFixture.h"
#include "dandrix/checking/ProblemCode.h"

#include <gtest/gtest.h>

namespace dandrix::editing {
namespace {

using model::Setting;

TEST(ChoiceWords, MatchWholeWordsOnly)
{
    struct Case
    {
        const char* choices;
        const char* word;
        bool found;
    };
    // Words are bounded by blanks or the ends of the list: "ABLE" inside "ENABLE" and "24" at the
    // head of "2400" do not count, the last word needs no trailing blank, and an empty word is not
    // found.
    const Case cases[] = {
        {"DISABLE ENABLE ", "ENABLE", true},  {"DISABLE ENABLE ", "ABLE", false},
        {"DISABLE ENABLE ", "DISABLE", true}, {" 2400 9600 ", "24", false},
        {" 2400 9600 ", "9600", true},        {"A  B ", "B", true},
        {"DISABLE ENABLE", "ENABLE", true},   {"DISABLE ENABLE ", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasChoiceWord(c.choices, c.word), c.found) << c.choices << "|" << c.word;
}

struct Entry : ::testing::Test
{
    std::unique_ptr<model::test::BuiltModel> m = test::reportModel();
    checking::CheckingState state;
    // Must stay declared after m and state, since members are built in declaration order and this
    // one is constructed from both.
    ValueEntry entry{m->model, state};
    int16_t p = 0;

    // A group setting of group 2 with step 0.5 in 0..10, held once, at line 7.
    void SetUp() override
    {
        p = m->slot().indexOf(Setting::Z1_K0_MAG);
        auto& e = m->model.entry(p);
        e.minimum = 0;
        e.maximum = 10;
        e.step = 0.5;
        e.choices.clear();
        // The type held here matters as well as the number: a double admits fractions, while an
        // int16_t default makes the setting an integer one.
        e.defaultValue = 1.0;
        e.setCounts[2] = 1;
        e.values[2] = 1.0;
        m->model.TextLines[7] = e.name + " = 1            //";
        state.CurrentGroup = 2;
        state.CurrentParameter = p;
        state.CurrentTextLine = 7;
    }
    int16_t enter(const std::string& text)
    {
        entry.Store_Entered_Value(p, 2, text);
        return entry.Check_Entered_Value(p, 7);
    }
    const model::ParamValue& value() { return m->model.entry(p).values[2]; }
};

TEST_F(Entry, NumbersAreCheckedAndRoundedUpToTheStep)
{
    struct Case
    {
        const char* typed;
        int16_t code;
        const char* afterRounding; // the value's text once rounded, for code 5
    };
    // With step 0.5, 1.3 is 2.6 steps and goes up to 3, giving 1.5; 1.6 is 3.2 steps and goes up
    // to 4, giving 2. 1.50001 is near enough to a step to pass. 10.5 and -1 lie on steps, so only
    // the range refuses them.
    const Case cases[] = {
        {"1.5", -1, ""},
        {"1.50001", -1, ""},
        {"1.3", checking::kInvalidPrecision, "1.5"},
        {"1.6", checking::kInvalidPrecision, "2"},
        {"10.5", checking::kOutOfRange, ""},
        {"-1", checking::kOutOfRange, ""},
        {"1e400", checking::kOutOfRange, ""},
        {"12abc", checking::kNumericRequired, ""},
        {"abc", checking::kNumericRequired, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Written afresh for each case, as rounding rewrites the number in this line and must keep
        // the name, the spacing and the remark after it.
        m->model.TextLines[7] = "Z1_DELAY = 1.3            // zone 1";
        const int16_t code = enter(c.typed);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(entry.blocked(), code >= 0);
        if (code == checking::kInvalidPrecision) {
            EXPECT_EQ(entry.Round_Entered_Value(), c.afterRounding);
            EXPECT_EQ(model::valueText(value()), c.afterRounding);
            EXPECT_EQ(m->model.TextLines[7],
                      std::string("Z1_DELAY = ") + c.afterRounding + "            // zone 1");
            // The next check of the rounded value passes and frees the list.
            EXPECT_EQ(entry.Check_Entered_Value(p, 7), -1);
            EXPECT_FALSE(entry.blocked());
        }
        // Frees the entry after a refused case, so the next one starts unblocked.
        entry.abandonBlockedEntry();
    }
}

TEST_F(Entry, MessagesName)
{
    EXPECT_EQ(entryProblemMessage(checking::kInvalidPrecision),
              "The value entered exceeded the allowed precision.\n\rThe number entered has been "
              "rounded up.");
    EXPECT_EQ(entryProblemMessage(checking::kOutOfRange),
              "An improper value was detected.\n\rProblem description:  Parameter value out of "
              "Range.");
}

TEST_F(Entry, AbandoningABlockedEntryPutsBackTheValueAndItsLine)
{
    m->model.TextLines[7] = "Z1_DELAY = 1            //";
    EXPECT_EQ(enter("1.3"), checking::kInvalidPrecision);
    entry.Round_Entered_Value();
    // Typed again, still wrong: the value before the entry is still what comes back.
    EXPECT_EQ(enter("99"), checking::kOutOfRange);
    // The value went from 1 to 1.3, was rounded to 1.5, then became 99; the 1 from before the
    // first refusal returns.
    entry.abandonBlockedEntry();
    EXPECT_FALSE(entry.blocked());
    EXPECT_EQ(model::valueText(value()), "1");
    EXPECT_EQ(m->model.TextLines[7], "Z1_DELAY = 1            //");
    // Nothing to put back while free.
    EXPECT_EQ(enter("2"), -1);
    entry.abandonBlockedEntry();
    EXPECT_EQ(model::valueText(value()), "2");
}

TEST_F(Entry, IntegerTypeRepeatsAndChoiceNumbers)
{
    auto& e = m->model.entry(p);
    // 40000 is below the maximum of 100000 but above 32767, the most an int16_t holds, so it is
    // out of range.
    e.defaultValue = int16_t{1};
    e.maximum = 100000;
    e.step = 1;
    EXPECT_EQ(enter("40000"), checking::kOutOfRange);
    EXPECT_EQ(enter("300"), -1);
    // The same 300 that just passed is refused once the group holds the setting twice.
    e.setCounts[2] = 2;
    EXPECT_EQ(enter("300"), checking::kRepeatedGroupParam);
    e.setCounts[2] = 1;
    // All limits 0: the number must be one of the listed numbers, whole.
    e.maximum = e.minimum = e.step = 0;
    e.choices = " 2400 9600 ";
    EXPECT_EQ(enter("24"), checking::kNumericForText);
    EXPECT_EQ(enter("2400"), -1);
}

TEST_F(Entry, TextsAndNames)
{
    auto& e = m->model.entry(p);
    e.kind = model::kEnumerated;
    e.maximum = e.minimum = e.step = 0;
    e.choices = "DISABLE ENABLE ";
    EXPECT_EQ(enter("ABLE"), checking::kTextNotRecognized);
    // Blanks around the typed word are dropped before it is matched and stored.
    EXPECT_EQ(enter(" ENABLE "), -1);
    EXPECT_EQ(model::valueText(value()), "ENABLE");

    const int16_t station = m->slot().indexOf(Setting::STATION_NAME);
    state.CurrentGroup = 0;
    auto& s = m->model.entry(station);
    s.setCounts[0] = 1;
    // Fifteen characters are refused and fourteen pass.
    entry.Store_Entered_Value(station, 0, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(entry.Check_Entered_Value(station, 0), checking::kStringTooLong);
    entry.Store_Entered_Value(station, 0, "ABCDEFGHIJKLMN");
    EXPECT_EQ(entry.Check_Entered_Value(station, 0), -1);

    // KRV710: only the length counts.
    m->model.RelayModelFlag = 2;
    s.maxTextLength = 4;
    entry.Store_Entered_Value(station, 0, "ABCDE");
    EXPECT_EQ(entry.Check_Entered_Value(station, 0), checking::kStringTooLong);
    entry.Store_Entered_Value(station, 0, "ABCD");
    EXPECT_EQ(entry.Check_Entered_Value(station, 0), -1);
}

} // namespace
} // namespace dandrix::editing
