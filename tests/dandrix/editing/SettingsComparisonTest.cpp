// The merge of two settings tables, the comparison list and its pages.

#include "dandrix/editing/SettingsComparison.h"

#include "common/RecordingSurface.h"

#include "dandrix/model/ModelFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace dandrix::editing {
namespace {

using model::ParamValue;

// One table entry in short form; slotOf turns a list of these into a slot. The defaults make an
// entry a system setting with the value 1 everywhere, so a case spells out only what matters to
// it.
struct Def
{
    std::string name;
    int32_t number;
    // 0 marks a system setting, compared once as group 0; -1 marks a group setting, compared in
    // each group.
    int16_t groupFlag = 0;
    ParamValue value = int16_t{1};
};

// Builds a slot whose entries stand in the order given. Each value goes into all groups, so two
// slots made from the same list differ only where a test changes one afterwards.
model::SettingsSlot slotOf(const std::vector<Def>& defs)
{
    model::SettingsSlot s;
    for (std::size_t i = 0; i < defs.size(); ++i) {
        auto& e = s.table[i];
        e.name = defs[i].name;
        e.number = defs[i].number;
        e.groupFlag = defs[i].groupFlag;
        e.step = 1;
        e.values.fill(defs[i].value);
    }
    // slotCount is the index of the last entry, not the number of entries: three definitions give
    // 2, and an empty list gives -1.
    s.slotCount = static_cast<int16_t>(defs.size()) - 1;
    return s;
}

// Names come from the numbers, so an entry has the same name in both tables and only presence and
// order vary between cases.
model::SettingsSlot numbered(const std::vector<int32_t>& numbers)
{
    std::vector<Def> defs;
    for (int32_t n : numbers)
        defs.push_back({"S" + std::to_string(n), n});
    return slotOf(defs);
}

// The expected pairs are table indices, primary first, with -1 for the file that lacks the
// setting. In the case with crossed partners, number 2 is at index 1 of the primary and index 2 of
// the secondary, giving {1, 2}, and number 3 gives {2, 1}; 4 and 5 have no partner and follow as
// {3, -1} and {-1, 3}.
TEST(CompareMerge, PairsByNumberAndGivesOneFileOnlyEntriesTheirOwn)
{
    using Pair = std::pair<int, int>;
    const struct
    {
        const char* name;
        std::vector<int32_t> primary, secondary;
        std::vector<Pair> entries;
    } cases[] = {
        {"same tables", {1, 2, 3}, {1, 2, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {"neither has one: primary's, then secondary's",
         {1, 7, 2},
         {1, 8, 2},
         {{0, 0}, {1, -1}, {-1, 1}, {2, 2}}},
        {"only the secondary's is new", {1, 2}, {1, 9, 2}, {{0, 0}, {-1, 1}, {1, 2}}},
        {"only the primary's is new", {1, 9, 2}, {1, 2}, {{0, 0}, {1, -1}, {2, 1}}},
        {"both have partners, not each other",
         {1, 2, 3, 4},
         {1, 3, 2, 5},
         {{0, 0}, {1, 2}, {2, 1}, {3, -1}, {-1, 3}}},
        {"the secondary runs on", {1}, {1, 5, 6}, {{0, 0}, {-1, 1}, {-1, 2}}},
    };
    for (const auto& c : cases) {
        const auto entries = Prepare_Compare_Names(numbered(c.primary), numbered(c.secondary));
        std::vector<Pair> got;
        for (const CompareEntry& e : entries) {
            got.emplace_back(e.PrimaryIndex, e.SecondaryIndex);
            EXPECT_EQ(e.OneFileOnly, e.PrimaryIndex < 0 || e.SecondaryIndex < 0) << c.name;
        }
        EXPECT_EQ(got, c.entries) << c.name;
    }
}

// Runs the merge on two whole models of different versions, where the pairs are too many to write
// down, and checks the rules that must hold for any merge instead.
TEST(CompareMerge, TwoVersionsMeetEverySettingOnceAndNamesShareOneWidth)
{
    model::test::BuiltModel m;
    m.build(2.31f, false, 1);
    m.build(1.28f, false, 2);
    const auto& p = m.model.slot(1);
    const auto& s = m.model.slot(2);
    const auto entries = Prepare_Compare_Names(p, s);
    // Multisets keep repeats, so an index paired twice shows as a count of 2 and a lost one as 0.
    // The -1 of one-file entries is collected too but not looked up.
    std::multiset<int> primary, secondary;
    int oneFileOnly = 0;
    for (const CompareEntry& e : entries) {
        primary.insert(e.PrimaryIndex);
        secondary.insert(e.SecondaryIndex);
        oneFileOnly += e.OneFileOnly ? 1 : 0;
        if (!e.OneFileOnly) {
            EXPECT_EQ(p.table[static_cast<std::size_t>(e.PrimaryIndex)].number,
                      s.table[static_cast<std::size_t>(e.SecondaryIndex)].number);
        }
        EXPECT_EQ(e.EntryName.size(), 30u);
    }
    EXPECT_GT(oneFileOnly, 0) << "version 2.31 has settings 1.28 lacks";
    // The upper bound is inclusive because slotCount is the last index in use.
    for (int i = 0; i <= p.slotCount; ++i)
        EXPECT_EQ(primary.count(i), 1u) << i;
    for (int i = 0; i <= s.slotCount; ++i)
        EXPECT_EQ(secondary.count(i), 1u) << i;

    // A 35-character name widens every name to 36.
    auto longName = numbered({1, 2});
    longName.table[1].name = std::string(35, 'N');
    // The width is common to the whole list: the short name S1 at index 0 is padded to 36 as well,
    // which keeps the columns in line.
    for (const CompareEntry& e : Prepare_Compare_Names(longName, numbered({1, 2})))
        EXPECT_EQ(e.EntryName.size(), 36u);
}

// Covers the three text helpers of the comparison: equality, the shown value and the centred
// column.
TEST(CompareValues, EqualityAndTexts)
{
    const struct
    {
        ParamValue a, b;
        bool equal;
    } pairs[] = {
        {0.7f, 0.7, true}, // a file's single and the editor's double
        {0.7f, 0.71, false},
        {int16_t{5}, 5.0, true},
        {1.1, 1.1000000001, false},
        {std::string("ABC"), std::string("ABC"), true},
        {std::string("ABC"), std::string("ABD"), false},
        {std::string("OFF"), 1.0f, false},
        {ParamValue{}, ParamValue{}, true},
    };
    // Widened to a double, 0.7f is about 0.69999999, so a plain comparison with 0.7 would report a
    // difference. Two doubles must still be compared in full: 1.1 and 1.1000000001 would become
    // the same single. A text against a number is unequal and raises no error.
    for (const auto& c : pairs)
        EXPECT_EQ(compareValuesEqual(c.a, c.b), c.equal)
            << model::valueText(c.a) << " / " << model::valueText(c.b);

    model::ParamDef numeric;
    model::ParamDef kind1;
    kind1.kind = 1;
    model::ParamDef choice;
    choice.kind = model::kEnumerated;
    choice.choiceList = {"DISABLE", "ENABLE"};
    model::ParamDef text;
    text.kind = model::kText;
    // The step sets the decimals of a numeric value: 0.01 shows 1.25 as 1.250, while 1 and 0 show
    // it as 1. Kind 1 has three decimals even with step 1. A choice holds its text when the krv720
    // flag is set; without it the value is an index into choiceList, so 1 gives ENABLE and 5, past
    // the two choices, gives the INVALID_INDEX text.
    const struct
    {
        // A reference, so the definitions above have to outlive this table.
        const model::ParamDef& def;
        ParamValue value;
        double step;
        bool krv720;
        const char* shown;
    } texts[] = {
        {numeric, 1.25f, 0.01, true, "1.250"},
        {numeric, 1.25f, 1, true, "1"},
        {numeric, 1.25f, 0, true, "1"},
        {numeric, std::string("OFF"), 0.01, true, "OFF"},
        {kind1, int16_t{2}, 1, true, "2.000"},
        {choice, std::string("ENABLE"), 0, true, "ENABLE"},
        {choice, int16_t{1}, 0, false, "ENABLE"},
        {choice, int16_t{5}, 0, false, "INVALID_INDEX(5)"},
        {text, std::string("LINE 1"), 0, true, "LINE 1"},
    };
    for (const auto& c : texts)
        EXPECT_EQ(compareValueText(c.def, c.value, c.step, c.krv720), c.shown);

    // The column is 30 wide. NOT AVAIL has 9 characters and leaves 21 blanks; the odd one goes to
    // the right, hence 10 and 11.
    EXPECT_EQ(centredCompareText("NOT AVAIL"),
              std::string(10, ' ') + "NOT AVAIL" + std::string(11, ' '));
    // Longer text is cut at the right: of 40 characters the first 30 remain.
    EXPECT_EQ(centredCompareText(std::string(20, 'a') + std::string(20, 'b')),
              std::string(20, 'a') + std::string(10, 'b'));
}

// Follows merged entries into the printed list: equal values give no line, and groupHasLines tells
// which groups have one, with index 0 for the system settings.
TEST(CompareList, LinesAndBoxesFollowTheDifferences)
{
    const std::vector<Def> defs = {{"SYS_A", 1, 0}, {"GRP_B", 2, -1}, {"GRP_C", 3, -1}};
    {
        const auto p = slotOf(defs);
        const auto list = Build_Compare_List(Prepare_Compare_Names(p, p), p, p, 8, true);
        EXPECT_TRUE(list.lines.empty());
        for (bool b : list.groupHasLines)
            EXPECT_FALSE(b);
    }
    {
        auto p = slotOf(defs);
        auto s = slotOf(defs);
        // Only group 0 of a system setting changes, so exactly one line is due.
        s.table[0].values[0] = int16_t{7};
        const auto list = Build_Compare_List(Prepare_Compare_Names(p, s), p, s, 8, true);
        ASSERT_EQ(list.lines.size(), 1u);
        // A line is the group number, six blanks, the name padded to 30 (5 letters and 25 blanks
        // here), then the primary and secondary values in centred columns, each after a bar.
        EXPECT_EQ(list.lines[0], "0      SYS_A" + std::string(25, ' ') + "|" +
                                     centredCompareText("1") + "|" + centredCompareText("7"));
        EXPECT_TRUE(list.groupHasLines[0]);
        for (int g = 1; g < 9; ++g)
            EXPECT_FALSE(list.groupHasLines[static_cast<std::size_t>(g)]);
    }
    {
        // A group setting only in the primary file: one line per group.
        const auto p = slotOf(defs);
        // Without GRP_C in the secondary file, the setting differs in every group whatever its
        // value.
        const auto s = slotOf({defs[0], defs[1]});
        const auto list = Build_Compare_List(Prepare_Compare_Names(p, s), p, s, 6, false);
        ASSERT_EQ(list.lines.size(), 6u);
        for (int g = 1; g <= 6; ++g) {
            const std::string& line = list.lines[static_cast<std::size_t>(g - 1)];
            // Twelve characters take in the group digit, the six blanks and the five letters of
            // the name.
            EXPECT_EQ(line.substr(0, 12), std::to_string(g) + "      GRP_C");
            // The last 30 characters are the secondary file's column.
            EXPECT_EQ(line.substr(line.size() - 30), centredCompareText("NOT AVAIL"));
            EXPECT_TRUE(list.groupHasLines[static_cast<std::size_t>(g)]);
        }
        EXPECT_FALSE(list.groupHasLines[0]);
        // Group 7 lies past the group count of 6 passed above.
        EXPECT_FALSE(list.groupHasLines[7]);
    }
}

// Writes a list line by hand, with bars and centred columns, for compareDocument to take apart.
// The values 1 and 2 differ so that swapped sides would show.
std::string lineOf(int group, int i)
{
    return std::to_string(group) + "      " + "NAME" + std::to_string(i) + std::string(24, ' ') +
           "|" + centredCompareText("1") + "|" + centredCompareText("2");
}

// The pages on a recording page `height` pixels high: 10-point lines of
// 16.25 pixels, 14-point titles of 23.75.
printing::PrintLayout comparePages(const printing::PrintDocument& document, int height)
{
    common::RecordingSurface surface(816, height, 96);
    surface.setFont({"Arial", 10});
    const printing::PageRoom room(surface);
    return printing::layOutPages(document, room);
}

// Checks both limits on a page: 50 lines at most, and fewer when the height does not hold them.
TEST(CompareLayout, PagesOfFiftyOrWhatFitsWithTitlesAndGroupsFromANewPage)
{
    std::vector<std::string> lines;
    // 51 system lines are one more than a page may take, so even the taller page has to break.
    for (int i = 0; i < 51; ++i)
        lines.push_back(lineOf(0, i));
    lines.push_back(lineOf(3, 99));
    std::array<bool, model::kGroupIndexCount> ticked{};
    ticked.fill(true);
    const CompareFileInfo a{"A.bin", 2.31f, "T1"};
    const CompareFileInfo b{"B.bin", 1.28f, "T2"};
    const printing::PrintDocument document = compareDocument(lines, ticked, a, b);
    // 1100 pixels: 916.67 of body, 71.25 of titles, room for 52 lines; 1056: 49.
    for (const auto& [height, first] : {std::pair{1100, 50u}, std::pair{1056, 49u}}) {
        // At 1100 pixels (916.67 - 71.25) / 16.25 gives 52, cut to 50, which leaves 1 system line
        // for the second page; at 1056 the 49 that fit leave 2. The group line starts a third page
        // although the second has room.
        const printing::PrintLayout layout = comparePages(document, height);
        ASSERT_EQ(layout.pages.size(), 3u) << height;
        EXPECT_EQ(layout.pages[0].lines.size(), first);
        EXPECT_EQ(layout.pages[1].lines.size(), 51u - first);
        EXPECT_EQ(layout.pages[2].lines.size(), 1u);
        EXPECT_EQ(layout.pages[0].titles[0].fields[0].text, "System");
        EXPECT_EQ(layout.pages[1].titles[0].fields[0].text, "System");
        EXPECT_EQ(layout.pages[2].titles[0].fields[0].text, "Group");
        EXPECT_TRUE(layout.pages[0].titles[1].underline);
    }
    const printing::PrintLayout layout = comparePages(document, 1100);
    // The blanks around the name and the centred values are gone; fields are placed by column
    // instead, and the two values stand 30 columns apart.
    EXPECT_EQ(layout.pages[0].lines[0].fields,
              (std::vector<printing::PrintField>{{1, "0 - NAME0"}, {47, "1", 1}, {77, "2", 2}}));
    // The header is made for a given page number, which appears only in its last line.
    const auto header = document.header(2);
    EXPECT_EQ(header[0].fields, (std::vector<printing::PrintField>{{5, "A.bin"}, {43, "B.bin"}}));
    EXPECT_EQ(header[1].fields, (std::vector<printing::PrintField>{{7, "Settings Version 2.31"},
                                                                   {65, "Settings Version 1.28"}}));
    EXPECT_EQ(header[2].fields, (std::vector<printing::PrintField>{{7, "T1"}, {65, "T2"}}));
    EXPECT_EQ(header[3].fields, (std::vector<printing::PrintField>{{65, "page 2"}}));

    ticked[0] = false; // the group lines alone, under the "Group" heading
    const printing::PrintLayout groups = comparePages(compareDocument(lines, ticked, a, b), 1100);
    ASSERT_EQ(groups.pages.size(), 1u);
    EXPECT_EQ(groups.pages[0].titles[0].fields[0].text, "Group");
    // No lines give no block at all, so no heading is printed over nothing.
    EXPECT_TRUE(compareDocument({}, ticked, a, b).blocks.empty());
}

} // namespace
} // namespace dandrix::editing
