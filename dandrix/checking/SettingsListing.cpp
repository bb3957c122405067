/*
 * Turns the text of a settings listing into statements and checks each one against the model's
 * current slot. Opening a file splits it into lines, works out how the listing marks its groups,
 * then analyses each line and hands the statements over one at a time. The current group, the
 * block comment flag and the occurrence counts live in shared state, so lines have to be taken in
 * order and that state reset before a new pass. A re-test runs the same path over the lines
 * already held. The rest saves the listing, loads a merge file and clears counts.
 */
#include "dandrix/checking/SettingsListing.h"

#include "common/FileIo.h"
#include "common/NumberParse.h"
#include "common/PathSplit.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"
#include "dandrix/checking/ProblemCode.h"
#include "dandrix/checking/TextLines.h"
#include "dandrix/model/IndexChecks.h"

#include <algorithm>
#include <tuple>

namespace dandrix::checking {

using model::outOfRange;
using model::ParamDef;

namespace {

// The length test keeps a lone quote character from serving as both its own opening and closing
// quote.
bool quoted(const std::string& s)
{
    return s.size() >= 2 && s.front() == '"' && s.back() == '"';
}

std::string unquoted(const std::string& s)
{
    return quoted(s) ? s.substr(1, s.size() - 2) : s;
}

// The words of a choices text ("ABC ACB "), in order.
std::vector<std::string> choiceWords(const std::string& choices)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < choices.size()) {
        // Without a further blank find gives npos; the min turns that into the text's end, so end
        // + 1 below cannot wrap round to 0.
        const std::size_t end = std::min(choices.find(' ', at), choices.size());
        // Two blanks in a row make end equal to at and add no word, so a word's index is its true
        // position among the choices.
        if (end > at)
            words.push_back(choices.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// The index of a whole number below count, else -1.
int wholeBelow(double n, std::size_t count)
{
    // The range tests come first because converting a double that does not fit an int is
    // undefined. A value of 2.5 fails the last test, since 2 is not 2.5, and gives -1.
    return n >= 0 && n < static_cast<double>(count) && n == static_cast<double>(static_cast<int>(n))
               ? static_cast<int>(n)
               : -1;
}

// The group a value names: a whole number from 0 to the group count, else -1.
int groupNumber(const std::string& value, int16_t groupCount)
{
    const auto n = common::parseNumber(value);
    // The + 1 makes the group count itself a valid number: with a count of 4, the values 0 to 4
    // are accepted and 5 gives -1. The clamp bounds the result at 8 whatever the model holds.
    return n ? wholeBelow(*n, static_cast<std::size_t>(std::clamp<int>(groupCount, 0, 8)) + 1) : -1;
}

} // namespace

std::string Expand_Tabs(std::string& line)
{
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        if (c == '\t')
            out += "     ";
        else
            out += c;
    }
    line = out;
    return out;
}

// One pass over the characters: start marks where a name begins, "=" switches from name to value,
// and a comma, a ";", a comment or the line's end completes what is pending. Only the block
// comment flag carries over to the next line, so a statement cannot span two lines.
std::vector<ListingStatement> Analyze_Line(CheckingState& st, std::string& line)
{
    std::vector<ListingStatement> out;
    line = common::trimBlanks(line);
    // This return also guarantees that line.back() further down has a character to read.
    if (line.empty())
        return out;
    std::size_t pos = 0;
    if (st.InBlockComment) {
        const auto e = line.find("*/");
        const auto s = line.find("//");
        if (e == std::string::npos || (s != std::string::npos && s < e))
            return out;
        st.InBlockComment = 0;
        pos = e + 2;
        if (pos >= line.size())
            return out;
    }

    // The statement being scanned.
    std::ptrdiff_t start = -1;
    bool haveEquals = false;
    // Stays at the "=" while valueStart moves past each comma. A ";" emits from here, so "A =
    // 1,2;" gives "1" with index 0 and then "1,2" with index 1; joinCommaChoices counts on this.
    std::size_t equalsAt = 0;
    std::size_t valueStart = 0;
    std::string name;
    int valueIndex = 0;
    const auto text = [&](std::size_t from, std::size_t to) {
        return common::trimBlanks(std::string_view(line).substr(from, to - from));
    };
    // The name is copied, not moved, because further values of the same statement need it again.
    const auto emitValue = [&](std::string value) {
        out.push_back(ListingStatement{name, std::move(value), true, valueIndex++});
    };
    const auto reset = [&] {
        start = -1;
        haveEquals = false;
        name.clear();
        valueIndex = 0;
    };
    // "//" and "/*" end whatever is pending.
    const auto completePending = [&](std::size_t end) {
        // A pending "=" gives a statement even when nothing follows it: "A = // note" yields an
        // empty value, which processStatement records as an incomplete definition.
        if (haveEquals) {
            emitValue(text(valueStart, end));
        } else if (start >= 0) {
            std::string n = text(static_cast<std::size_t>(start), end);
            if (!n.empty())
                out.push_back(ListingStatement{std::move(n), {}, false, 0});
        }
        reset();
    };

    for (std::size_t i = pos; i < line.size(); ++i) {
        const char c = line[i];
        // The '\0' stands in for the character after the last one, so a single "/" at the end
        // matches neither comment mark.
        const char next = i + 1 < line.size() ? line[i + 1] : '\0';
        if (c == '/' && next == '/') {
            completePending(i);
            return out;
        }
        if (c == '/' && next == '*') {
            completePending(i);
            // Inside the comment only its end counts, and it ends the line.
            st.InBlockComment = line.find("*/", i + 2) == std::string::npos ? -1 : 0;
            return out;
        }
        switch (c) {
        case '=':
            // Only the first "=" splits the statement; a later one is part of the value, so "A =
            // B=C" has the value "B=C".
            if (!haveEquals) {
                name = start >= 0 ? text(static_cast<std::size_t>(start), i) : std::string{};
                haveEquals = true;
                equalsAt = i;
                valueStart = i + 1;
            }
            break;
        case ',':
            // A comma before any "=" falls through as part of the name.
            if (haveEquals) {
                emitValue(text(valueStart, i));
                valueStart = i + 1;
            }
            break;
        case ';':
            // Without "=" the ";" stays part of the name.
            if (haveEquals) {
                emitValue(text(equalsAt + 1, i));
                reset();
            }
            break;
        // Neither character can begin a name on its own, but one inside a name stays, because the
        // text is cut out by position: "A/B" is kept whole.
        case '/':
        case '*':
            break;
        default:
            if (start < 0 && !haveEquals)
                start = static_cast<std::ptrdiff_t>(i);
            break;
        }
    }
    // Nothing is completed at a closing "/" or "*".
    const char last = line.back();
    if (last == '/' || last == '*')
        return out;
    if (haveEquals) {
        emitValue(text(valueStart, line.size()));
    } else if (start >= 0) {
        std::string n = text(static_cast<std::size_t>(start), line.size());
        // END counts only when it is the last thing on its line and has no "="; "A = 1; END" ends
        // the listing as well. It yields no statement, only the flag.
        if (n == "END")
            st.ListingEndFound = -1;
        else if (!n.empty())
            out.push_back(ListingStatement{std::move(n), {}, false, 0});
    }
    return out;
}

MergeFileContent parseMergeFile(std::span<const uint8_t> bytes)
{
    MergeFileContent m;
    for (const std::string& line : cp1252Lines(bytes)) {
        // Tested before the increment, so the int16_t count cannot overflow: 32767 lines pass and
        // the next one throws.
        if (m.lineCount == INT16_MAX)
            throw common::RuntimeException(common::runtimeError(common::err::Overflow, "Merge"));
        ++m.lineCount;
        m.text += line;
        m.text += "\r\n";
    }
    return m;
}

// --- SettingsListing ---

int16_t SettingsListing::findSetting(const std::string& name) const
{
    const model::SettingsSlot& s = checker_.model().current();
    // The smallest of three limits keeps output signals, unused table entries and the spare entry
    // from being matched by name. If the limit falls to -1, the loop does not run and the name is
    // unknown.
    const int last =
        std::min<int>({s.firstOutputSignalIndex - 1, s.slotCount, model::kSpareIndex - 1});
    for (int i = 0; i <= last; ++i) {
        if (s.table[static_cast<std::size_t>(i)].name == name)
            return static_cast<int16_t>(i);
    }
    return -1;
}

// Order matters here: the name is resolved first, then the group is settled, because the group
// picks the value, count and line index used afterwards. The value is checked next and counted
// last. A statement that fails on its name, its form or its group is recorded and leaves the
// counts alone.
void SettingsListing::processStatement(const ListingStatement& statement, int16_t line)
{
    // Further values of a statement belong to no setting of the KRV720.
    if (statement.valueIndex > 0)
        return;
    CheckingState& st = checker_.state();
    model::ParameterModel& m = checker_.model();
    int16_t group = st.TextParseGroup;
    // The group indexes several arrays below, so a bad one is refused before anything is recorded.
    if (group < 0 || group >= model::kGroupIndexCount)
        outOfRange("TextParseGroup");

    std::string name = statement.name;
    // A name quoted on both sides is compared without its quotes, and this includes GROUP; a quote
    // on one side only is a name problem.
    if (quoted(name)) {
        name = name.substr(1, name.size() - 2);
    } else if (!name.empty() && (name.front() == '"' || name.back() == '"')) {
        checker_.addNameProblem(line, group, kNameNeedsQuotes);
        return;
    }

    if (name == "GROUP") {
        const int n = statement.hasEquals ? groupNumber(statement.value, m.GroupCount) : -1;
        if (n < 0) {
            checker_.addNameProblem(line, group, kIncompleteDefinition);
            return;
        }
        const auto g = static_cast<int16_t>(n);
        if (line > 0)
            st.GroupEndLine[static_cast<std::size_t>(group)] = static_cast<int16_t>(line - 1);
        st.TextParseGroup = g;
        st.GroupStartLine[static_cast<std::size_t>(g)] = line;
        return;
    }

    const int16_t p = findSetting(name);
    if (p < 0) {
        checker_.addNameProblem(line, group, kUnrecognizedName);
        return;
    }
    if (!statement.hasEquals || statement.value.empty()) {
        checker_.addNameProblem(line, group, kIncompleteDefinition);
        return;
    }
    ParamDef& e = m.entry(p);
    if (layout_ == GroupLayout::ByActiveGroupParts && startsPart(p, statement, line))
        return;
    if (layout_ == GroupLayout::ByOccurrence) {
        takeGroupFromOccurrence(p, line);
        // The call may have changed TextParseGroup, so the copy taken at the top is stale; without
        // this, the value would go to the wrong group's slot.
        group = st.TextParseGroup;
    }
    // The defaults' first part holds the group settings' group-index-0 values.
    if (e.groupFlag == -1 && group == 0 && layout_ != GroupLayout::ByActiveGroupParts) {
        checker_.addNameProblem(line, group, kGroupParamBeforeGroup);
        return;
    }

    // The value stands in the setting only while it is checked.
    auto& slotValue = e.values[static_cast<std::size_t>(group)];
    // The checks read their value from the slot rather than from an argument, so the listing's
    // value has to stand there for the moment; saved is put back on both the normal and the
    // throwing path.
    const model::ParamValue saved = slotValue;
    const auto number = common::parseNumber(statement.value);
    const bool numeric = number && (e.kind == model::kNumeric || e.kind == model::kEnumerated);
    // A file's listing writes a choice as its position; it stands for that word.
    int position = -1;
    std::vector<std::string> words;
    if (numeric && e.kind == model::kEnumerated) {
        words = choiceWords(e.choices);
        // With the choices "ABC ACB ", the number 1 stands for "ACB" and is checked as that word.
        // The number 7 names no word, so position stays -1 and it goes to the numeric check
        // instead.
        position = wholeBelow(*number, words.size());
    }
    // The input-inverter word is a bit pattern without limits: only repeats count.
    const bool inverterWord =
        number && e.kind == model::kInputInverter && wholeBelow(*number, std::size_t{0x10000}) >= 0;
    try {
        if (inverterWord) {
            // The count covers earlier lines only, so anything above 0 means that this line is a
            // repeat.
            if (e.setCounts[static_cast<std::size_t>(group)] > 0)
                checker_.Save_as_Value_Error(
                    p, line, e.groupFlag != -1 ? kRepeatedSystemParam : kRepeatedGroupParam);
        } else if (numeric && position < 0) {
            slotValue = *number;
            checker_.Check_Value_Range_And_Precision(p, line);
        } else {
            slotValue = position >= 0 ? words[static_cast<std::size_t>(position)]
                                      : unquoted(statement.value);
            checker_.Check_For_Valid_Param_Text(p, line, true);
        }
    } catch (...) {
        // A check can throw when a problem list is full; the slot must hold its own value again
        // before the exception leaves.
        slotValue = saved;
        throw;
    }
    slotValue = saved;

    // Counted after the checks, so that the checks see earlier lines only.
    // Each part of the defaults repeats the system settings: count them per part.
    if (e.groupFlag != -1 && layout_ != GroupLayout::ByActiveGroupParts)
        checker_.Incr_SystemParamCounters(p);
    else
        ++e.setCounts[static_cast<std::size_t>(group)];
    // A repeat overwrites the index, so it points at the latest line seen for this group.
    e.lineIndices[static_cast<std::size_t>(group)] = line;
}

// Gives true when the line opened a new part and is fully dealt with. On false the caller goes on
// to check it as an ordinary setting, which is how a bad group number or a repeated start gets
// reported.
bool SettingsListing::startsPart(int16_t p, const ListingStatement& statement, int16_t line)
{
    CheckingState& st = checker_.state();
    model::ParameterModel& m = checker_.model();
    if (p != m.current().indexOf(model::Setting::ACTIVE_GROUP))
        return false;
    const int g = groupNumber(statement.value, m.GroupCount);
    ParamDef& e = m.entry(p);
    // A second start of the same part is checked as a repeat.
    if (g < 0 || e.setCounts[static_cast<std::size_t>(g)] != 0)
        return false;
    if (line > 0)
        st.GroupEndLine[static_cast<std::size_t>(st.TextParseGroup)] =
            static_cast<int16_t>(line - 1);
    st.TextParseGroup = static_cast<int16_t>(g);
    st.GroupStartLine[static_cast<std::size_t>(g)] = line;
    // Counted here because the caller returns at once on true. For group 0 this is also the count
    // that finishListing looks at.
    ++e.setCounts[static_cast<std::size_t>(g)];
    e.lineIndices[static_cast<std::size_t>(g)] = line;
    return true;
}

// Gives the n-th line of a group setting to group n, counting each setting separately; a system
// setting belongs to group 0. occurrences_ must already have been sized for the table, as
// parseListing and retestListing do, or at() throws.
void SettingsListing::takeGroupFromOccurrence(int16_t p, int16_t line)
{
    CheckingState& st = checker_.state();
    const ParamDef& e = checker_.model().entry(p);
    if (e.groupFlag != -1) {
        st.TextParseGroup = 0;
        return;
    }
    // Lines past the last group stay with it, where they are repeats.
    auto& seen = occurrences_.at(static_cast<std::size_t>(p));
    // Stops at INT16_MAX instead of wrapping to a negative count, which the clamp below would turn
    // back into group 1.
    seen = static_cast<int16_t>(std::min<int>(seen + 1, INT16_MAX));
    // With a group count of 4, the fifth line of a setting still gets group 4, whose count is
    // already above 0, so the checks see a repeat.
    const auto g = static_cast<int16_t>(
        std::clamp<int>(seen, 1, std::clamp<int>(checker_.model().GroupCount, 1, 8)));
    st.TextParseGroup = g;
    // A start of 0 means not set yet. Start and end widen to the lowest and highest line of the
    // group, so the ranges of two groups may overlap when their lines alternate.
    auto& start = st.GroupStartLine[static_cast<std::size_t>(g)];
    if (start == 0 || line < start)
        start = line;
    auto& end = st.GroupEndLine[static_cast<std::size_t>(g)];
    end = std::max(end, line);
}

void SettingsListing::finishListing()
{
    CheckingState& st = checker_.state();
    model::ParameterModel& m = checker_.model();
    const int16_t active = m.current().indexOf(model::Setting::ACTIVE_GROUP);
    // A table without the setting is treated like a listing that never sets it. The count at group
    // index 0 decides, so this must run after the last statement has been counted.
    const bool counted = active != model::kSpareIndex && m.entry(active).setCounts[0] > 0;
    if (!counted) {
        checker_.addNameProblem(m.TextLineCount, 0, kNoActiveGroup);
        st.NoActiveGroupFlag = -1;
    }
}

void SettingsListing::readListing(std::span<const uint8_t> bytes)
{
    CheckingState& st = checker_.state();
    model::ParameterModel& m = checker_.model();
    model::SettingsSlot& s = m.current();
    // Parsing writes straight into the listing and the counts; a refused
    // listing puts back what was there before.
    const CheckingState keptState = st;
    const auto keptLines = m.TextLines;
    const int16_t keptLineCount = m.TextLineCount;
    std::vector<std::pair<std::array<int16_t, model::kGroupIndexCount>,
                          std::array<int16_t, model::kGroupIndexCount>>>
        keptCounts;
    keptCounts.reserve(s.table.size());
    for (const ParamDef& e : s.table)
        keptCounts.emplace_back(e.setCounts, e.lineIndices);
    try {
        parseListing(bytes);
    } catch (...) {
        st = keptState;
        m.TextLines = keptLines;
        m.TextLineCount = keptLineCount;
        // Restoring by index relies on parsing never adding or removing table entries.
        for (std::size_t i = 0; i < s.table.size(); ++i)
            std::tie(s.table[i].setCounts, s.table[i].lineIndices) = keptCounts[i];
        layout_ = GroupLayout::Marked;
        throw;
    }
    // The layout holds for one pass only; a processStatement call made outside a pass then takes
    // its groups from GROUP lines.
    layout_ = GroupLayout::Marked;
}

// A trial run over the lines that decides the layout before any statement is processed. A GROUP
// line before END settles it at once; otherwise the first ACTIVE_GROUP decides, 0 meaning one part
// per group and any other value, or none, meaning groups by occurrence.
SettingsListing::GroupLayout SettingsListing::layoutOf(const std::vector<std::string>& lines) const
{
    // A scratch state takes the flags this run sets, so the real pass still starts with its own
    // comment flag and without a found END.
    CheckingState scan;
    scan.InBlockComment = checker_.state().InBlockComment;
    bool activeSeen = false;
    bool activeZero = false;
    // Taken by value, because expanding tabs and analysing both change the line.
    for (std::string line : lines) {
        Expand_Tabs(line);
        for (const ListingStatement& s : Analyze_Line(scan, line)) {
            const std::string name = unquoted(s.name);
            if (name == "GROUP")
                return GroupLayout::Marked;
            if (name == "ACTIVE_GROUP" && !activeSeen && s.valueIndex == 0) {
                activeSeen = true;
                const auto n = common::parseNumber(s.value);
                activeZero = n && *n == 0;
            }
        }
        if (scan.ListingEndFound)
            break;
    }
    // Only the defaults' listing begins with the part of group index 0.
    return activeZero ? GroupLayout::ByActiveGroupParts : GroupLayout::ByOccurrence;
}

std::vector<ListingStatement>
SettingsListing::joinCommaChoices(std::vector<ListingStatement> statements) const
{
    // A choice word such as "(N,8,1)" is split at its commas by the analysis;
    // for a setting whose words hold commas the pieces are one value again.
    for (std::size_t i = 0; i < statements.size(); ++i) {
        ListingStatement& first = statements[i];
        if (!first.hasEquals || first.valueIndex != 0)
            continue;
        const int16_t p = findSetting(unquoted(first.name));
        if (p < 0 || checker_.model().entry(p).choices.find(',') == std::string::npos)
            continue;
        std::size_t next = i + 1;
        // Value indices restart at 0 with each statement, so this loop stops at the next one.
        // "(N,8,1)" arrives as "(N", "8" and "1)" and is rebuilt with commas; closed by a ";" the
        // last piece is the whole "(N,8,1)" and replaces what was joined so far.
        for (; next < statements.size() && statements[next].valueIndex > 0; ++next) {
            const std::string& piece = statements[next].value;
            // After a ";" the piece is the whole text after "=".
            first.value = piece.find(',') != std::string::npos ? piece : first.value + "," + piece;
        }
        statements.erase(statements.begin() + static_cast<std::ptrdiff_t>(i + 1),
                         statements.begin() + static_cast<std::ptrdiff_t>(next));
    }
    return statements;
}

// Resets the line and problem counts but relies on the caller for the current group, the comment
// flag, the group lines and the setting counts; FileOpen_Click clears these through resetForOpen
// first.
void SettingsListing::parseListing(std::span<const uint8_t> bytes)
{
    CheckingState& st = checker_.state();
    model::ParameterModel& m = checker_.model();
    m.TextLineCount = 0;
    st.NameProblemCount = 0;
    st.ValueProblemCount = 0;
    st.ListingEndFound = 0;
    const std::vector<std::string> lines = cp1252Lines(bytes);
    layout_ = layoutOf(lines);
    occurrences_.assign(static_cast<std::size_t>(model::kTableSize), 0);
    for (std::string line : lines) {
        if (m.TextLineCount >= model::kListingSize)
            outOfRange("TextLines");
        Expand_Tabs(line);
        auto& stored = m.TextLines[static_cast<std::size_t>(m.TextLineCount)];
        stored = std::move(line);
        // Analyze_Line trims the stored line in place, so the listing keeps the trimmed text with
        // its tabs expanded.
        for (const ListingStatement& s : joinCommaChoices(Analyze_Line(st, stored)))
            processStatement(s, m.TextLineCount);
        // Leaving before the increment makes TextLineCount the index of the END line, not the
        // number of lines. Without an END the count ends one past the last line, and "END" is
        // stored there, so both cases end up alike.
        if (st.ListingEndFound)
            break;
        ++m.TextLineCount;
    }
    // No later GROUP line closes the last part, so it is closed here on the line before END.
    if (st.TextParseGroup != 0)
        st.GroupEndLine[static_cast<std::size_t>(st.TextParseGroup)] =
            static_cast<int16_t>(m.TextLineCount - 1);
    if (!st.ListingEndFound) {
        if (m.TextLineCount >= model::kListingSize)
            outOfRange("TextLines");
        m.TextLines[static_cast<std::size_t>(m.TextLineCount)] = "END";
    }
    finishListing();
}

void SettingsListing::retestListing()
{
    CheckingState& st = checker_.state();
    model::ParameterModel& m = checker_.model();
    // Keeps g within the arrays whatever group count the model holds.
    const int groups = std::clamp<int>(m.GroupCount, 0, model::kGroupIndexCount - 1);
    for (int g = 0; g <= groups; ++g)
        st.GroupCaptionColor[static_cast<std::size_t>(g)] = kColorBlack;
    model::SettingsSlot& s = m.current();
    const int lastParam = std::min<int>(s.slotCount, model::kTableSize - 1);
    for (int i = 0; i <= lastParam; ++i) {
        for (int g = 0; g <= groups; ++g)
            s.table[static_cast<std::size_t>(i)].setCounts[static_cast<std::size_t>(g)] = 0;
    }
    st.NameProblemCount = 0;
    st.ValueProblemCount = 0;
    st.TextParseGroup = 0;
    // Must be cleared before layoutOf runs, which copies this flag as its own starting point.
    st.InBlockComment = 0;
    st.ListingEndFound = 0;
    st.GroupStartLine.fill(0);
    st.GroupEndLine.fill(0);

    const int last = std::min<int>(m.TextLineCount, model::kListingSize - 1);
    // The + 1 takes in the line at TextLineCount, where END stands.
    const std::vector<std::string> lines(m.TextLines.begin(), m.TextLines.begin() + last + 1);
    layout_ = layoutOf(lines);
    occurrences_.assign(static_cast<std::size_t>(model::kTableSize), 0);
    try {
        for (int i = 0; i <= last; ++i) {
            auto& line = m.TextLines[static_cast<std::size_t>(i)];
            for (const ListingStatement& statement : joinCommaChoices(Analyze_Line(st, line)))
                processStatement(statement, static_cast<int16_t>(i));
        }
    } catch (...) {
        // Only the layout is put back here; counts and problems gathered up to the exception stay
        // as they are.
        layout_ = GroupLayout::Marked;
        throw;
    }
    layout_ = GroupLayout::Marked;
    if (st.TextParseGroup != 0)
        st.GroupEndLine[static_cast<std::size_t>(st.TextParseGroup)] =
            static_cast<int16_t>(std::max(last - 1, 0));
    finishListing();
}

void SettingsListing::resetForOpen()
{
    CheckingState& st = checker_.state();
    model::ParameterModel& m = checker_.model();
    st.NoActiveGroupFlag = 0;
    model::SettingsSlot& s = m.current();
    const int last = std::min<int>(s.slotCount, model::kTableSize - 1);
    for (int i = 0; i <= last; ++i)
        s.table[static_cast<std::size_t>(i)].setCounts.fill(0);
    st.CurrentGroup = 0;
    st.GroupCaptionColor.fill(kColorBlack);
    st.GroupStartLine.fill(0);
    st.GroupEndLine.fill(0);
    // Each listing is read from its own start: system part, no open comment.
    st.TextParseGroup = 0;
    st.InBlockComment = 0;
}

SettingsListing::OpenResult SettingsListing::FileOpen_Click()
{
    CheckingState& st = checker_.state();
    model::ParameterModel& m = checker_.model();
    resetForOpen();
    common::FileDialogRequest request;
    request.fileName = "*.txt";
    request.title = "Open Text File";
    request.defaultExtension = "txt";
    request.filter = "Text Files (*.txt)|*.txt";
    request.filterIndex = 1;
    request.fileMustExist = true;
    const auto chosen = m.dialogs().openFile(request);
    if (!chosen)
        return {};
    // A refused file leaves the listing and the names as they were.
    try {
        // readListing puts its own changes back before it throws, and the names are set only after
        // it returns, so a failed read needs no clean-up here.
        readListing(common::readFileBytes(chosen->path, "FileOpen"));
    } catch (const common::RuntimeException&) {
        return {};
    }
    st.TextFileName = chosen->path;
    m.current().fullName = chosen->path;
    m.current().displayName = common::lastPathComponent(chosen->path);
    OpenResult r;
    r.read = true;
    // Name problems take precedence: the value list is chosen only when there are none.
    if (st.NameProblemCount != 0)
        r.select = ProblemListChoice::NameList;
    else if (st.ValueProblemCount != 0)
        r.select = ProblemListChoice::ValueList;
    st.EditAllowedFlag = -1;
    return r;
}

std::string SettingsListing::listingText() const
{
    const model::ParameterModel& m = checker_.model();
    const int last = std::min<int>(m.TextLineCount, model::kListingSize - 1);
    std::vector<std::string> lines;
    for (int i = 0; i <= last; ++i)
        lines.push_back(m.TextLines[static_cast<std::size_t>(i)]);
    // The held lines are UTF-8 and the file is Windows-1252, so this undoes the conversion made on
    // reading.
    return common::utf8ToCp1252(common::joinLinesCrLf(lines));
}

void SettingsListing::finishBuiltListing()
{
    model::ParameterModel& m = checker_.model();
    if (m.TextLineCount < 1 || m.TextLineCount >= model::kListingSize)
        outOfRange("TextLines");
    m.TextLines[0].clear();
    m.TextLines[static_cast<std::size_t>(m.TextLineCount)] = "END";
}

void SettingsListing::writeListing(const std::string& path)
{
    if (path.empty())
        throw common::RuntimeException(common::runtimeError(common::err::BadFileName, "Save"));
    common::writeFileAtomically(path, listingText(), "Save");
}

void SettingsListing::Warn_No_Active_Group()
{
    checker_.model().dialogs().message("Warning:  The file has no ACTVIE_GROUP setting.",
                                       common::Buttons::Ok, common::Icon::Exclamation);
}

bool SettingsListing::FileSave_Click()
{
    if (checker_.state().NoActiveGroupFlag)
        Warn_No_Active_Group();
    // A listing that has no file name yet makes writeListing throw, so Save turns into Save As,
    // just as it does when the write fails.
    try {
        writeListing(checker_.state().TextFileName);
        return true;
    } catch (const common::RuntimeException&) {
    }
    return FileSaveAs_Click();
}

bool SettingsListing::FileSaveAs_Click()
{
    CheckingState& st = checker_.state();
    if (st.NoActiveGroupFlag)
        Warn_No_Active_Group();
    // Kept so that a failed write leaves Save pointing at the earlier file rather than at the one
    // that could not be written.
    const std::string keptName = st.TextFileName;
    common::FileDialogRequest request;
    request.fileName = "*.txt";
    request.title = "Save Text File";
    request.filter = "Text Files (*.txt)|*.txt";
    request.filterIndex = 1;
    const auto chosen = checker_.model().dialogs().saveFile(request);
    if (!chosen)
        return false;
    try {
        st.TextFileName = chosen->path;
        writeListing(st.TextFileName);
        return true;
    } catch (const common::RuntimeException&) {
        st.TextFileName = keptName;
        return false;
    }
}

void SettingsListing::Open_Merge_File()
{
    CheckingState& st = checker_.state();
    const std::string keptName = st.MergeFileName;
    common::FileDialogRequest request;
    request.fileName = "*.mrg";
    request.title = "Open Merge File";
    request.filter = "Merge Files (*.mrg)|*.mrg";
    request.filterIndex = 1;
    request.fileMustExist = true;
    const auto chosen = checker_.model().dialogs().openFile(request);
    if (!chosen)
        return;
    try {
        // The file is read and parsed into a local first; if either step throws, the earlier merge
        // text and line count are still untouched.
        MergeFileContent content = parseMergeFile(common::readFileBytes(chosen->path, "Merge"));
        st.MergeFileName = chosen->path;
        st.MergeText = std::move(content.text);
        st.MergeLineCount = content.lineCount;
    } catch (const common::RuntimeException&) {
        st.MergeFileName = keptName;
    }
}

void SettingsListing::Search_Set()
{
    CheckingState& st = checker_.state();
    model::ParameterModel& m = checker_.model();
    if (st.CurrentGroup < 0 || st.CurrentGroup >= model::kGroupIndexCount)
        outOfRange("CurrentGroup");
    model::SettingsSlot& s = m.current();
    const int last = std::min<int>(s.slotCount, model::kTableSize - 1);
    // Only the current group's counts are cleared; those of the other groups stay. The held lines
    // are not erased either: setting TextLineCount to 0 just lets the next fill start over.
    for (int i = 0; i <= last; ++i)
        s.table[static_cast<std::size_t>(i)].setCounts[static_cast<std::size_t>(st.CurrentGroup)] =
            0;
    m.TextLineCount = 0;
    st.NameProblemCount = 0;
    st.ValueProblemCount = 0;
}

} // namespace dandrix::checking
