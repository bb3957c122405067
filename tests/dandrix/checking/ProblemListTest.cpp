#include "CheckingFixture.h"

#include "dandrix/checking/ProblemCode.h"
#include "dandrix/checking/ProblemList.h"
#include "dandrix/checking/SettingsListing.h"

#include <gtest/gtest.h>

namespace dandrix::checking {
namespace {

using model::ParamValue;
using model::Setting;

TEST(ReplaceLineValue, EditsOnlyTheValueAfterTheEquals)
{
    constexpr auto keep = ValueNotFound::KeepLine;        // the problem list
    constexpr auto replace = ValueNotFound::ReplaceValue; // the rounding of an entered value
    const struct
    {
        std::string line, oldValue, newValue;
        ValueNotFound otherwise;
        std::string expected;
    } cases[] = {
        {"Z1_PH_REACH = 1.5        //", "1.5", "2", keep, "Z1_PH_REACH = 2        //"},
        {"X_DELAY = 1.3            //", "1.3", "1.5", replace, "X_DELAY = 1.5            //"},
        {"X_DELAY = 1.3  // note", "1.3", " 2 ", replace, "X_DELAY = 2  // note"},
        // The name's own digit is not the value: it is looked for after "=".
        {"TIMER1 = 1", "1", "5", keep, "TIMER1 = 5"},
        {"A = 1; B = 2", "1", " 3 ", keep, "A = 3; B = 2"},
        // A comment right after the value stays in the problem list; the
        // rounding takes the value to end only at a blank, ";" or "//".
        {"X_DELAY = 1.3/* c */", "1.3", "1.5", keep, "X_DELAY = 1.5/* c */"},
        {"X_DELAY = 1.3/* c */", "1.3", "1.5", replace, "X_DELAY = 1.5"},
        {"X_DELAY = 1.3, 2", "1.3", "1.5", replace, "X_DELAY = 1.5"},
        {"X_DELAY = 1.3/2 // c", "1.3", "1.5", replace, "X_DELAY = 1.5 // c"},
        {"X_DELAY = 1.3// c", "1.3", "1.5", replace, "X_DELAY = 1.5// c"},
        // No old value: the rest starts right after "=".
        {"NAME =   // note", "", "7", keep, "NAME = 7   // note"},
        {"X_DELAY =", "", "2", replace, "X_DELAY = 2"},
        // The old value is not there (a name problem carries slot 0's value):
        // the line stays as it was instead of being cut at a guessed place.
        {"NO_SUCH_SETTING = 3", "1", "5", keep, "NO_SUCH_SETTING = 3"},
        // Nor is it the value when it only begins the value or stands later.
        {"BOGUS = 13", "1", "7", keep, "BOGUS = 13"},
        {"BOGUS = 3  // 1", "1", "7", keep, "BOGUS = 3  // 1"},
        {"Z1_PH_REACH 1.5", "1.5", "2", keep, "Z1_PH_REACH 1.5"},
        // The setting's own line takes the value anyway: what stands before
        // the comment goes.
        {"X_DELAY = 7   // was 1.3", "1.3", "1.5", replace, "X_DELAY = 1.5   // was 1.3"},
        {"X_DELAY = 7", "1.3", "1.5", replace, "X_DELAY = 1.5"},
        {"Z1 = 11.35 // c", "1.3", "1.5", replace, "Z1 = 1.5 // c"},
        // ... and gets an "=" after its name.
        {"X_DELAY                           //", "", "5", replace, "X_DELAY = 5        //"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Replace_Line_Value(c.line, c.oldValue, c.newValue, c.otherwise), c.expected)
            << c.line;
}

TEST(SplitProblemLine, ValueUpToACommentAsNumberOrText)
{
    const struct
    {
        std::string line, name;
        std::optional<ParamValue> value;
    } cases[] = {
        {"Z1_PH_REACH = 1.5   // x", "Z1_PH_REACH", ParamValue{1.5}},
        {"Z1_PH_REACH=2.5/* c */", "Z1_PH_REACH", ParamValue{2.5}},
        {"Z1_PH_REACH = -.5abc", "Z1_PH_REACH", ParamValue{-0.5}},
        {"SYS_PHASE_SEQ = ACB;", "SYS_PHASE_SEQ", ParamValue{std::string("ACB")}},
        {"STATION_NAME = \"North\"  //", "STATION_NAME", ParamValue{std::string("\"North\"")}},
        {"X = 1 // a ; b", "X", ParamValue{1.0}},
        {"OTHER = 1", "Z1_PH_REACH", std::nullopt},
        // Without "=" the line gives no value and the setting keeps its own.
        {"Z1_PH_REACH // none", "Z1_PH_REACH", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Split_Problem_Line(c.line, c.name), c.value) << c.line;
}

TEST(ProblemWindowTexts, OptionsRoundingAndDescriptions)
{
    EXPECT_EQ(textOptionWords("DISABLE ENABLE "), (std::vector<std::string>{"DISABLE", "ENABLE"}));
    EXPECT_EQ(textOptionWords(" 2400 9600 "), (std::vector<std::string>{"", "2400", "9600"}));
    EXPECT_EQ(textOptionWords("A B"), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(textOptionWords("").empty());

    for (const auto& [line, follows] :
         std::vector<std::pair<std::string, bool>>{{"NAME = X", true},
                                                   {"NAME  = X", true},
                                                   {"NAME=X", false},
                                                   {"NAME   = X", false},
                                                   {"OTHER = X", false}})
        EXPECT_EQ(valueFollowsName(line, "NAME"), follows) << line;

    const struct
    {
        double max, min, step;
        ParamValue value;
        bool enabled;
    } rounding[] = {
        {10, 0, 0.5, 1.75, true},
        {10, 0, 0.5, 1.5, false},
        // The single step times a whole number is not the double 0.3.
        {10, 0, 0.1, 0.3, true},
        {5, 0, 0, 2.0, true}, // limits without a step: Set to Max / Min
        {0, 0, 0, std::string("ABC"), false},
        {10, 0, 0.5, std::string("ABC"), false},
    };
    for (const auto& r : rounding)
        EXPECT_EQ(roundButtonsEnabled(r.max, r.min, r.step, r.value), r.enabled)
            << r.step << " " << model::valueText(r.value);

    EXPECT_EQ(problemDescription(kOutOfRange, 1, -1), "Parameter value out of Range.");
    EXPECT_EQ(problemDescription(kOutOfRange, 2, -1), "Repeated GROUP parameter definition.");
    EXPECT_EQ(problemDescription(kOutOfRange, 2, 0), "Repeated SYSTEM parameter definition.");
    EXPECT_EQ(problemDescription(14, 1, 0), "Unknown Error");
}

struct Problems : test::Checking
{
    SettingsListing listing{checker};

    void read(const std::string& text)
    {
        listing.readListing({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    }
    int16_t reach() { return index(Setting::Z1_PH_REACH); }
    std::string tooFar() { return model::valueText(entry(Setting::Z1_PH_REACH).maximum + 10); }
};

TEST(ProblemListItems, GroupByGroup)
{
    Problems t;
    t.read("ACTIVE_GROUP = 1\r\n"            // 0
           "NO SUCH LINE WITHOUT EQUALS\r\n" // 1 name problem, group 0
           "GROUP = 3\r\n"                   // 2
           "BOGUS_NAME = 1\r\n"              // 3 name problem, group 3
           "Z1_PH_REACH = " +
           t.tooFar() +
           "\r\n" // 4 value problem, group 3
           "END\r\n");
    using Items = std::vector<std::string>;
    const auto texts = [&](ProblemListKind kind, int16_t group) {
        Items out;
        for (const auto& item : problemListItems(t.model(), t.state, kind, group))
            out.push_back(item.text);
        return out;
    };
    EXPECT_EQ(texts(ProblemListKind::Names, 0), Items{"0  NO SUCH LINE WIT"});
    EXPECT_EQ(texts(ProblemListKind::Names, 3), Items{"3  BOGUS_NAME "});
    EXPECT_EQ(texts(ProblemListKind::Values, 3), Items{"3  Z1_PH_REACH"});
    EXPECT_EQ(texts(ProblemListKind::Values, 0), Items{});

    // A list position whose entry is gone after a refill shows nothing.
    const std::vector<int16_t> stale{5};
    EXPECT_FALSE(shownProblem(t.model(), t.state, ProblemListKind::Values, stale, 0));
    EXPECT_FALSE(shownProblem(t.model(), t.state, ProblemListKind::Values, {0}, 1));
    const auto shown = shownProblem(t.model(), t.state, ProblemListKind::Values, {0}, 0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->line, 4);
    EXPECT_EQ(shown->parameter, t.reach());
}

// GROUP parts 1 and 2, one value problem in group 1 at line 3.
constexpr int16_t kProblemLine = 3;
std::string twoGroups(const std::string& badValue)
{
    return "ACTIVE_GROUP = 1\r\n" // 0
           "VT_RATIO = 2000\r\n"  // 1
           "GROUP = 1\r\n"        // 2
           "Z1_PH_REACH = " +     // 3
           badValue +
           "\r\nGROUP = 2\r\n"    // 4
           "Z1_PH_REACH = 20\r\n" // 5
           "END\r\n";             // 6
}

TEST(DeleteProblemLine, ShiftsEveryLineIndexAndMarksTheOwnLineGone)
{
    Problems t;
    t.read(twoGroups(t.tooFar()));
    ASSERT_EQ(t.state.ValueProblemCount, 1);
    auto& reach = t.model().entry(t.reach());
    ASSERT_EQ(reach.lineIndices[1], kProblemLine);
    const int16_t vtRatioLine = t.entry(Setting::VT_RATIO).lineIndices[0];
    t.state.CurrentGroup = 1;
    std::vector<int16_t> shown{0};

    EXPECT_EQ(
        deleteProblemLine(t.checker, ProblemListKind::Values, shown, 0, t.reach(), kProblemLine),
        DeleteOutcome::Deleted);
    EXPECT_EQ(t.model().TextLineCount, 5);
    EXPECT_EQ(t.model().TextLines[3], "GROUP = 2");
    EXPECT_EQ(t.model().TextLines[5], "END");
    EXPECT_EQ(t.state.GroupStartLine[2], 3) << "a part after the line starts one earlier";
    EXPECT_EQ(reach.lineIndices[2], 4);
    EXPECT_EQ(reach.lineIndices[1], kNoTextLine) << "its own line is gone, not the one before";
    EXPECT_EQ(t.entry(Setting::VT_RATIO).lineIndices[0], vtRatioLine);
    EXPECT_EQ(reach.setCounts[1], 0);
    EXPECT_EQ(t.state.ValueProblemCount, 0);
    EXPECT_TRUE(shown.empty());

    t.listing.retestListing();
    EXPECT_EQ(t.state.ValueProblemCount, 0);
    EXPECT_EQ(t.state.NameProblemCount, 0);
    EXPECT_EQ(reach.setCounts[2], 1);
    EXPECT_EQ(reach.lineIndices[2], 4);
}

TEST(DeleteProblemLine, RefusalsChangeNothing)
{
    Problems t;
    t.read(twoGroups(t.tooFar()));
    const auto lines = t.model().TextLines;
    t.state.CurrentGroup = 1;
    const struct
    {
        int position;
        std::vector<int16_t> shown;
        int16_t parameter;
        int16_t group;
        DeleteOutcome outcome;
    } cases[] = {
        {0, {0}, t.reach(), 0, DeleteOutcome::NotCounted}, // not counted in group 0
        {-1, {0}, t.reach(), 1, DeleteOutcome::NoSelection},
        {1, {0}, t.reach(), 1, DeleteOutcome::NoSelection},
        {0, {3}, t.reach(), 1, DeleteOutcome::NoSelection}, // stale entry index
    };
    for (const auto& c : cases) {
        t.state.CurrentGroup = c.group;
        auto shown = c.shown;
        EXPECT_EQ(deleteProblemLine(t.checker, ProblemListKind::Values, shown, c.position,
                                    c.parameter, kProblemLine),
                  c.outcome)
            << c.position;
        EXPECT_EQ(t.model().TextLines, lines);
        EXPECT_EQ(t.model().TextLineCount, 6);
        EXPECT_EQ(t.state.ValueProblemCount, 1);
    }
}

TEST(RetestListing, FindsWhatReadingFoundAndStopsAtTheLastLineHeld)
{
    Problems t;
    t.read(twoGroups(t.tooFar()));
    const auto valueList = t.state.ValueProblemList;
    t.state.GroupCaptionColor.fill(kColorBlack);
    t.state.InBlockComment = -1; // left open by an earlier listing
    t.listing.retestListing();
    ASSERT_EQ(t.state.ValueProblemCount, 1);
    EXPECT_EQ(t.state.ValueProblemList[0].line, valueList[0].line);
    EXPECT_EQ(t.state.GroupCaptionColor[1], kColorRed);
    EXPECT_EQ(t.model().entry(t.reach()).setCounts[2], 1);

    // Repaired in memory, the re-test finds nothing.
    t.model().TextLines[kProblemLine] = "Z1_PH_REACH = 20";
    t.listing.retestListing();
    EXPECT_EQ(t.state.ValueProblemCount, 0);
    EXPECT_EQ(t.state.GroupCaptionColor[1], kColorBlack);

    // A count one past the last line held reads no further.
    t.model().TextLineCount = model::kListingSize;
    t.model().TextLines[model::kListingSize - 1] = "END";
    EXPECT_NO_THROW(t.listing.retestListing());
}

} // namespace
} // namespace dandrix::checking
