/*
 * Compares two settings slots and lays out their differences for printing. Prepare_Compare_Names
 * pairs the settings of both slots by parameter number, Build_Compare_List writes a text line for
 * each pair or lone setting that differs in a group, and compareDocument splits those lines again
 * into columns. The entries hold table indexes, so the list must be built from the same two slots,
 * in the same roles, as the pairing. The text line is the link between the last two steps: its
 * leading group digit and its two bars must stay as they are.
 */
#include "dandrix/editing/SettingsComparison.h"

#include "common/NumberFormat.h"
#include "common/TextCodec.h"

#include <algorithm>
#include <set>

namespace dandrix::editing {

namespace {

constexpr std::size_t kValueWidth = 30;

// Stops before the spare index, so entries from there on take no part in the comparison. The
// result is inclusive, and -1 means there is nothing to compare.
int lastEntry(const model::SettingsSlot& s)
{
    return std::clamp<int>(s.slotCount, -1, model::kSpareIndex - 1);
}

const model::ParamDef& entryAt(const model::SettingsSlot& s, int index)
{
    return s.table[static_cast<std::size_t>(index)];
}

// Whether each setting of `slot` has a parameter number that `other` holds too.
std::vector<bool> counterparts(const model::SettingsSlot& slot, const model::SettingsSlot& other)
{
    std::multiset<int32_t> numbers;
    for (int i = 0; i <= lastEntry(other); ++i)
        numbers.insert(entryAt(other, i).number);
    std::vector<bool> has;
    // The result has one flag per used entry. Duplicates are not counted off: a number held twice
    // here and once in the other slot gives true for both, and the second is found to have no
    // partner only when the pairing runs.
    for (int i = 0; i <= lastEntry(slot); ++i)
        has.push_back(numbers.count(entryAt(slot, i).number) > 0);
    return has;
}

// An index of -1 marks the side that lacks the setting. For a pair the caller passes the primary
// entry, so name, kind and group flag are the primary's.
CompareEntry entryOf(const model::ParamDef& e, int16_t primary, int16_t secondary)
{
    CompareEntry c;
    c.EntryName = common::trimBlanks(e.name);
    c.ParamNumber = e.number;
    c.PrimaryIndex = primary;
    c.SecondaryIndex = secondary;
    c.OneFileOnly = primary < 0 || secondary < 0;
    c.EntryKind = e.kind;
    c.IsGroupSetting = e.groupFlag != 0;
    return c;
}

// What the file holds for a setting in a group index: the input-inverter
// word lives in the group image, not in the entry's values.
model::ParamValue heldValue(const model::SettingsSlot& s, const model::ParamDef& e,
                            std::size_t group)
{
    // Group 0 and groups beyond the image fall through to the entry's own values.
    if (e.kind == model::kInputInverter && group >= 1 && group < s.image.groups.size())
        return s.image.groups[group].inputInverter;
    return e.values[group];
}

} // namespace

// Walks both tables side by side and emits each used entry once, paired or alone, roughly in table
// order. With primary numbers 1, 2, 4 and secondary numbers 1, 3, 2 the result is the pair 1, then
// 3 from the secondary alone, the pair 2, and 4 from the primary alone.
std::vector<CompareEntry> Prepare_Compare_Names(const model::SettingsSlot& primary,
                                                const model::SettingsSlot& secondary)
{
    const std::vector<bool> primaryHas = counterparts(primary, secondary);
    const std::vector<bool> secondaryHas = counterparts(secondary, primary);
    const int lastP = lastEntry(primary);
    const int lastS = lastEntry(secondary);
    std::vector<bool> secondaryUsed(secondaryHas.size(), false);
    std::vector<CompareEntry> entries;
    const auto primaryOnly = [&](int i) {
        entries.push_back(entryOf(entryAt(primary, i), static_cast<int16_t>(i), -1));
    };
    const auto secondaryOnly = [&](int j) {
        entries.push_back(entryOf(entryAt(secondary, j), -1, static_cast<int16_t>(j)));
        // The flag keeps an entry from being emitted twice, since a pair may take a secondary
        // setting well ahead of j.
        secondaryUsed[static_cast<std::size_t>(j)] = true;
    };
    // The first secondary setting of the number not paired yet, or -1.
    const auto partnerOf = [&](int i) {
        for (int j = 0; j <= lastS; ++j)
            if (!secondaryUsed[static_cast<std::size_t>(j)] &&
                entryAt(secondary, j).number == entryAt(primary, i).number)
                return j;
        return -1;
    };

    int i = 0;
    int j = 0;
    while (i <= lastP || j <= lastS) {
        // Passes over settings that an earlier pair has taken. It must run before the end tests,
        // because it can bring j past the last entry.
        while (j <= lastS && secondaryUsed[static_cast<std::size_t>(j)])
            ++j;
        const bool primaryDone = i > lastP;
        const bool secondaryDone = j > lastS;
        if (primaryDone && secondaryDone)
            break;
        // What is left in the secondary is listed alone, including a surplus duplicate whose
        // number the primary also has.
        if (primaryDone) {
            secondaryOnly(j++);
            continue;
        }
        const bool pHas = primaryHas[static_cast<std::size_t>(i)];
        const bool sHas = !secondaryDone && secondaryHas[static_cast<std::size_t>(j)];
        // Neither side has a counterpart, so both are listed alone, the primary first, and both
        // indexes move on.
        if (!secondaryDone && !pHas && !sHas) {
            primaryOnly(i++);
            secondaryOnly(j++);
        } else if (!secondaryDone && pHas && !sHas) {
            // The primary setting waits while secondary settings without a counterpart are listed,
            // which keeps them near their place in the table.
            secondaryOnly(j++);
        } else {
            // Paired wherever the partner stands, so that settings placed
            // elsewhere in the other version still meet.
            const int k = pHas ? partnerOf(i) : -1;
            // Reached when the number is missing in the secondary, or when its duplicates there
            // are used up. Only i moves, so the secondary setting at j is looked at again.
            if (k < 0) {
                primaryOnly(i++);
                continue;
            }
            entries.push_back(
                entryOf(entryAt(primary, i), static_cast<int16_t>(i), static_cast<int16_t>(k)));
            secondaryUsed[static_cast<std::size_t>(k)] = true;
            // Only i advances here; the skip at the top of the loop moves j once it stands on a
            // used setting.
            ++i;
        }
    }

    std::size_t longest = 0;
    for (const CompareEntry& e : entries)
        longest = std::max(longest, common::utf8Length(e.EntryName));
    // Names are padded to a common width that leaves at least one blank after the longest: 29
    // characters give 30, and 34 give 35. Lengths count characters, not bytes, and the width
    // exceeds each of them, so the subtraction below cannot wrap.
    const std::size_t width = longest <= 29 ? 30 : longest + 1;
    for (CompareEntry& e : entries)
        e.EntryName += std::string(width - common::utf8Length(e.EntryName), ' ');
    return entries;
}

bool compareValuesEqual(const model::ParamValue& a, const model::ParamValue& b)
{
    if (model::isNumber(a) && model::isNumber(b)) {
        // As soon as one side is a float, both are compared in float precision. A double 0.1 would
        // otherwise differ from a float 0.1 only by the rounding of its storage.
        if (std::holds_alternative<float>(a) || std::holds_alternative<float>(b))
            return static_cast<float>(model::valueNumber(a)) ==
                   static_cast<float>(model::valueNumber(b));
        return model::valueNumber(a) == model::valueNumber(b);
    }
    if (a.index() == b.index() && std::holds_alternative<std::monostate>(a))
        return true;
    // Reached when at least one side is not a number; the two then count as equal if they read the
    // same.
    return model::valueText(a) == model::valueText(b);
}

std::string compareValueText(const model::ParamDef& def, const model::ParamValue& value,
                             double step, bool krv720)
{
    if (def.kind == model::kEnumerated && !krv720) {
        const double position = model::valueNumber(value);
        // The value must be a whole, zero-based position in the list. With three choices, 2 gives
        // the last one, while 3 and 1.5 give the invalid text. The range tests stand before the
        // cast to an index, which is undefined for values that do not fit.
        if (model::isNumber(value) && position >= 0 &&
            position < static_cast<double>(def.choiceList.size()) &&
            position == static_cast<double>(static_cast<std::size_t>(position)))
            return def.choiceList[static_cast<std::size_t>(position)];
        return "INVALID_INDEX(" + model::valueText(value) + ")";
    }
    if (def.kind == model::kEnumerated || def.kind == model::kText || !model::isNumber(value))
        return model::valueText(value);
    const double v = model::valueNumber(value);
    // The step decides the decimals: with a step of 0.05 the value 2.5 reads 2.500, with a step of
    // 1 the value 12 reads 12. A step of 0 counts as whole numbers, and kind 1 has three decimals
    // whatever its step.
    if (def.kind == 1 || (step > 0 && step < 1))
        return common::formatNumber(v, "#0.000");
    return common::formatNumber(v, "0");
}

// The result is 30 characters long for any input, longer text being cut. An odd remainder goes to
// the right: the 9 characters of NOT AVAIL get 10 blanks before and 11 after.
std::string centredCompareText(const std::string& text)
{
    const std::string cut = common::utf8Left(text, kValueWidth);
    const std::size_t length = common::utf8Length(cut);
    const std::size_t left = (kValueWidth - length) / 2;
    return std::string(left, ' ') + cut + std::string(kValueWidth - length - left, ' ');
}

CompareList Build_Compare_List(const std::vector<CompareEntry>& entries,
                               const model::SettingsSlot& primary,
                               const model::SettingsSlot& secondary, int groupCount, bool krv720)
{
    CompareList list;
    const std::string notAvailable = centredCompareText("NOT AVAIL");
    const int groups = std::clamp(groupCount, 0, model::kGroupIndexCount - 1);
    for (int g = 0; g <= groups; ++g) {
        const auto gi = static_cast<std::size_t>(g);
        for (const CompareEntry& e : entries) {
            // Index 0 takes the settings without a group flag, and the higher indexes take those
            // with one, so a system setting is compared once and a group setting once per group.
            if (e.IsGroupSetting != (g > 0))
                continue;
            std::string left = notAvailable;
            std::string right = notAvailable;
            const model::ParamDef* p =
                e.PrimaryIndex >= 0 ? &entryAt(primary, e.PrimaryIndex) : nullptr;
            const model::ParamDef* s =
                e.SecondaryIndex >= 0 ? &entryAt(secondary, e.SecondaryIndex) : nullptr;
            const model::ParamValue pValue = p ? heldValue(primary, *p, gi) : model::ParamValue{};
            const model::ParamValue sValue = s ? heldValue(secondary, *s, gi) : model::ParamValue{};
            // Equal values are left out, but a setting that only one slot has is listed for every
            // group it applies to.
            if (p && s && compareValuesEqual(pValue, sValue))
                continue;
            // The primary's step formats both sides when it exists, so that differing steps do not
            // give the two values different decimals. An entry must have at least one index, or s
            // would be null here.
            const double step = p ? p->step : s->step;
            if (p)
                left = centredCompareText(compareValueText(*p, pValue, step, krv720));
            if (s)
                right = centredCompareText(compareValueText(*s, sValue, step, krv720));
            // Set only once a line is really written, so the flag tells which groups have
            // differences.
            list.groupHasLines[gi] = true;
            list.lines.push_back(std::to_string(g) + std::string(6, ' ') + e.EntryName + "|" +
                                 left + "|" + right);
        }
    }
    return list;
}

printing::PrintDocument compareDocument(const std::vector<std::string>& lines,
                                        const std::array<bool, model::kGroupIndexCount>& ticked,
                                        const CompareFileInfo& primary,
                                        const CompareFileInfo& secondary)
{
    using printing::PrintLine;
    using printing::printLine;
    printing::PrintDocument document;
    document.maxLines = kCompareLinesPerPage;
    document.alignedColumns = true;
    // Copies both file infos, since the header is called after this function has returned.
    document.header = [primary, secondary](int page) {
        PrintLine names = printLine({{5, primary.name}, {43, secondary.name}});
        names.size = 14;
        names.bold = true;
        std::vector<PrintLine> lines{
            names,
            printLine(
                {{7, "Settings Version " + common::formatNumber(primary.version, "#0.00")},
                 {65, "Settings Version " + common::formatNumber(secondary.version, "#0.00")}}),
            printLine({{7, primary.time}, {65, secondary.time}}),
            printLine({{65, "page " + std::to_string(page)}}),
        };
        for (PrintLine& l : lines)
            l.wholeFields = true;
        return lines;
    };
    // Each title heads the values below it: "Primary" and "Secondary" start
    // left of their values in the larger face, and move with them.
    constexpr int kPrimary = 1;
    constexpr int kSecondary = 2;
    const auto titles = [](const std::string& heading) {
        PrintLine first =
            printLine({{1, heading}, {30, "Primary", kPrimary}, {50, "Secondary", kSecondary}});
        PrintLine second = printLine(
            {{1, "Parameter Name"}, {30, "Settings", kPrimary}, {50, "Settings", kSecondary}});
        PrintLine gap;
        for (PrintLine* l : {&first, &second, &gap}) {
            l->size = 14;
            l->bold = true;
        }
        second.underline = true;
        return std::vector<PrintLine>{first, second, gap};
    };

    std::string heading;
    for (const std::string& line : lines) {
        // Only lines that begin with a group digit are taken, which also keeps the index into
        // ticked within 0 to 8.
        if (line.empty() || line[0] < '0' || line[0] > '8')
            continue;
        const int g = line[0] - '0';
        if (!ticked[static_cast<std::size_t>(g)])
            continue;
        printing::PrintBlock block;
        // The group lines start a page of their own under the "Group" titles.
        if ((g == 0 && heading.empty()) || (g != 0 && heading != "Group")) {
            heading = g == 0 ? "System" : "Group";
            // Titles are attached to the first printed line of a part, so a part without lines
            // gets none. Going from group 1 to group 2 keeps the same titles. A system line after
            // a group line would stay under the group titles, so group 0 has to come first, as
            // Build_Compare_List writes it.
            block.titles = titles(heading);
        }
        const std::size_t bar1 = line.find('|');
        // Without a first bar the search starts at npos and finds nothing. The name then runs to
        // the end of the line and both values stay empty; with only one bar, the rest of the line
        // becomes the primary value.
        const std::size_t bar2 = line.find('|', bar1 == std::string::npos ? bar1 : bar1 + 1);
        const std::string name = common::trimBlanks(line.substr(1, bar1 - 1));
        const std::string left = bar1 == std::string::npos
                                     ? ""
                                     : common::trimBlanks(line.substr(bar1 + 1, bar2 - bar1 - 1));
        const std::string right =
            bar2 == std::string::npos ? "" : common::trimBlanks(line.substr(bar2 + 1));
        // The blanks used to align the text list are trimmed away, since columns place the fields
        // here. A line of group 3 for a setting RECLOSE with ON and OFF gives "3 - RECLOSE" at
        // column 1, ON at 47 and OFF at 77.
        block.lines.push_back(printLine({{1, line.substr(0, 1) + " - " + name},
                                         {47, left, kPrimary},
                                         {77, right, kSecondary}}));
        document.blocks.push_back(std::move(block));
    }
    return document;
}

} // namespace dandrix::editing
