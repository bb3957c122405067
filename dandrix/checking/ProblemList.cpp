/*
 * Prepares the problem list of a group, leads a list position back to its problem, reads or
 * rewrites single listing lines, and deletes a line together with its bookkeeping. The shown list
 * is a filtered view: problemListItems gives each item the index of its entry in the full list,
 * and shownProblem and deleteProblemLine use those indices to find the entry again. The line
 * functions work on the strings passed in and return new ones. Only deleteProblemLine changes the
 * checker's state and the model, and it does so after all its tests have passed.
 */
#include "dandrix/checking/ProblemList.h"

#include "common/NumberFormat.h"
#include "common/NumberParse.h"
#include "common/TextCodec.h"
#include "dandrix/checking/ProblemCode.h"
#include "dandrix/model/IndexChecks.h"

#include <algorithm>
#include <cctype>

namespace dandrix::checking {

namespace {

bool lineHeld(int line)
{
    return line >= 0 && line < model::kListingSize;
}

bool parameterHeld(const model::ParameterModel& m, int parameter)
{
    return parameter >= 0 && parameter < static_cast<int>(m.current().table.size());
}

int16_t problemCount(const CheckingState& st, ProblemListKind kind)
{
    return kind == ProblemListKind::Names ? st.NameProblemCount : st.ValueProblemCount;
}

// Lowers every line index past `deleted`; the deleted line's own entries
// point at nothing any more.
void shiftLineIndex(int16_t& index, int16_t deleted, bool ownLineHasNone)
{
    if (index > deleted)
        --index;
    else if (index == deleted && ownLineHasNone)
        index = kNoTextLine;
}

} // namespace

std::vector<ProblemListItem> problemListItems(const model::ParameterModel& m,
                                              const CheckingState& st, ProblemListKind kind,
                                              int16_t group)
{
    std::vector<ProblemListItem> items;
    const int count = std::max<int>(problemCount(st, kind), 0);
    for (int i = 0; i < count; ++i) {
        std::string text;
        int16_t entryGroup = 0;
        if (kind == ProblemListKind::Names) {
            const NameProblem& p = st.NameProblemList.at(static_cast<std::size_t>(i));
            entryGroup = p.group;
            if (lineHeld(p.line)) {
                const std::string& line = m.TextLines[static_cast<std::size_t>(p.line)];
                const std::size_t eq = line.find('=');
                // A line that begins with "=" would give an empty name, so it is shown by its
                // first characters like a line without "=".
                text = eq == std::string::npos || eq == 0 ? common::utf8Left(line, 16)
                                                          : line.substr(0, eq);
            }
        } else {
            const ValueProblem& p = st.ValueProblemList.at(static_cast<std::size_t>(i));
            entryGroup = p.group;
            if (parameterHeld(m, p.parameter))
                text = m.current().table[static_cast<std::size_t>(p.parameter)].name;
        }
        if (entryGroup != group)
            continue;
        // The index stored is i, the place in the unfiltered list, not the place among the items:
        // if only entries 0, 3 and 4 belong to the group, the second item carries 3.
        items.push_back({std::to_string(entryGroup) + "  " + text, static_cast<int16_t>(i)});
    }
    return items;
}

std::optional<ShownProblem> shownProblem(const model::ParameterModel& m, const CheckingState& st,
                                         ProblemListKind kind,
                                         const std::vector<int16_t>& shownIndex, int position)
{
    if (position < 0 || position >= static_cast<int>(shownIndex.size()))
        return std::nullopt;
    const int k = shownIndex[static_cast<std::size_t>(position)];
    // The count decides, not the list's size, because the list holds a spare element past its
    // counted entries. A stale index from before a re-test ends here too.
    if (k < 0 || k >= problemCount(st, kind))
        return std::nullopt;
    ShownProblem shown;
    if (kind == ProblemListKind::Names) {
        const NameProblem& p = st.NameProblemList.at(static_cast<std::size_t>(k));
        // A name problem belongs to no known setting, so slot 0 stands in for the parameter. The
        // parameter test below then only asks that the table is not empty.
        shown = {p.line, 0, p.code};
    } else {
        const ValueProblem& p = st.ValueProblemList.at(static_cast<std::size_t>(k));
        shown = {p.line, p.parameter, p.code};
    }
    if (!lineHeld(shown.line) || !parameterHeld(m, shown.parameter))
        return std::nullopt;
    return shown;
}

// Works out `tail`, the place from which the old line is kept, and joins the head, the new value
// and that rest. "LIMIT = 13 // x" with old value "13" and new value "20" has its tail at 10,
// after the "13", and becomes "LIMIT = 20 // x". With old value "1" the word does not match, and
// `otherwise` decides what happens.
std::string Replace_Line_Value(const std::string& line, const std::string& oldValue,
                               const std::string& newValue, ValueNotFound otherwise)
{
    const bool replaceAnyway = otherwise == ValueNotFound::ReplaceValue;
    const std::string value = common::trimBlanks(newValue);
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
        if (!replaceAnyway)
            return line;
        const std::size_t comment = line.find("//");
        // find gives npos when there is no comment; the min turns that into the whole line. "NAME
        // 5 // note" with the new value 7 becomes "NAME = 7", eight blanks and "// note": the old
        // 5 is dropped because only the first word is taken as the name.
        const std::string head = line.substr(0, std::min(comment, line.size()));
        const std::string name = head.substr(0, std::min(head.find(' '), head.size()));
        const std::string tail =
            comment == std::string::npos ? std::string{} : "        " + line.substr(comment);
        return name + " = " + value + tail;
    }
    const std::size_t headLength = eq + 1;
    // Stays here when the old value is empty, so everything after the "=" is kept behind the new
    // value.
    std::size_t tail = headLength;
    if (!oldValue.empty()) {
        // The old value must be the value itself, the first word after "=":
        // found anywhere else it is some other text of the line. Where the
        // word ends: for the problem list, at anything that cannot go on a
        // number or name; for the rounding, at a blank, a tab, ";", a "//"
        // comment or the line's end, else the whole value goes.
        const auto wordGoesOn = [](unsigned char c) {
            return std::isalnum(c) != 0 || c == '.' || c == '_' || c == '+' || c == '-';
        };
        // The search starts after the "=", so a "//" further left does not count as the end of the
        // value.
        const std::size_t valueEnd = std::min(line.find("//", headLength), line.size());
        const auto wordEnds = [&](std::size_t after) {
            if (!replaceAnyway)
                return !(after < line.size() &&
                         wordGoesOn(static_cast<unsigned char>(line[after])));
            return after == valueEnd ||
                   (after < valueEnd &&
                    (line[after] == ' ' || line[after] == '\t' || line[after] == ';'));
        };
        const std::size_t at = line.find_first_not_of(" \t", headLength);
        const std::size_t after = at == std::string::npos ? 0 : at + oldValue.size();
        // The npos test has to come first: compare throws when its start lies past the end of the
        // line.
        const bool found = at != std::string::npos && after <= line.size() &&
                           line.compare(at, oldValue.size(), oldValue) == 0 && wordEnds(after);
        if (found) {
            tail = after;
        } else if (!replaceAnyway) {
            return line;
        } else {
            const std::size_t comment = line.find("//", headLength);
            tail = comment == std::string::npos ? line.size() : comment;
            // Steps back over the blanks before the comment so that they are kept: "A = 1 2   //
            // c" with the new value 3 gives "A = 3   // c". The headLength bound stops it from
            // running back into the "=".
            while (comment != std::string::npos && tail > headLength && line[tail - 1] == ' ')
                --tail;
        }
    }
    return line.substr(0, headLength) + " " + value + line.substr(tail);
}

std::optional<model::ParamValue> Split_Problem_Line(const std::string& line,
                                                    const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    // The name must be followed by a blank or "=", so that a longer name beginning with the same
    // letters is not taken for it. The form with the blank is tried first.
    std::size_t at = line.find(name + " ");
    if (at == std::string::npos)
        at = line.find(name + "=");
    if (at == std::string::npos)
        return std::nullopt;
    // Cutting at the name makes the "=" found next the one behind the name, not one further left
    // in the line.
    const std::string text = line.substr(at);
    const std::size_t eq = text.find('=');
    // Without "=" the line gives no value; the setting keeps the one it has.
    if (eq == std::string::npos)
        return std::nullopt;
    std::size_t end = std::string::npos;
    // The earliest of the three marks ends the value; npos is the largest size_t, so a mark that
    // is absent never wins the min. In "R = 5 ; x" the ";" at 6 and the "=" at 2 leave three
    // characters, trimmed to "5".
    for (const char* mark : {"//", "/*", ";"})
        end = std::min(end, text.find(mark));
    if (end == std::string::npos || end < eq)
        end = text.size();
    const std::string value =
        common::trimBlanks(std::string_view(text).substr(eq + 1, end - eq - 1));
    // A text that begins like a number but cannot be read as one falls through and is returned as
    // text.
    if (common::First_Char_Is_Number(value)) {
        if (const auto number = common::tryLeadingNumber(value))
            return model::ParamValue{*number};
    }
    return model::ParamValue{value};
}

bool valueFollowsName(const std::string& line, const std::string& name)
{
    if (name.empty())
        return false;
    const std::size_t at = line.find(name);
    if (at == std::string::npos)
        return false;
    // One character after the name is skipped before the first look: in "MODE = ON" p is 5, where
    // the "=" stands. An "=" directly behind the name is not accepted, and only the first
    // occurrence of the name is looked at.
    const std::size_t p = at + name.size() + 1;
    return (p < line.size() && line[p] == '=') || (p + 1 < line.size() && line[p + 1] == '=');
}

std::vector<std::string> textOptionWords(const std::string& choices)
{
    std::vector<std::string> words;
    std::string rest = choices;
    // The blank closing the choices adds no empty word, because the rest is then empty and the
    // loop ends. Two blanks in a row do give an empty word between them.
    while (!rest.empty()) {
        const std::size_t blank = rest.find(' ');
        if (blank == std::string::npos) {
            words.push_back(rest);
            break;
        }
        words.push_back(rest.substr(0, blank));
        rest = rest.substr(blank + 1);
    }
    return words;
}

std::string problemDescription(int16_t code, int16_t setCount, int16_t groupFlag)
{
    // A repeated definition hides the entry's own code, whatever that was. A groupFlag of -1 marks
    // a setting defined per group.
    if (setCount > 1)
        code = groupFlag == -1 ? kRepeatedGroupParam : kRepeatedSystemParam;
    return problemText(code);
}

bool roundButtonsEnabled(double maximum, double minimum, double step,
                         const model::ParamValue& value)
{
    const auto precision = static_cast<float>(step);
    // Without a step there is nothing to divide by, so a limit other than 0 on either side is
    // enough.
    if (precision == 0)
        return maximum != 0 || minimum != 0;
    if (!common::First_Char_Is_Number(model::valueText(value)))
        return false;
    const double v = model::valueNumber(value);
    const auto steps = static_cast<float>(v / static_cast<double>(precision));
    // With a step of 0.25, 1.3 is 5.2 steps; the 5 whole ones make 1.25, which differs from 1.3,
    // so the buttons are enabled. The comparison is exact, with no tolerance.
    return static_cast<double>(precision) * common::IntegerPart(steps) != v;
}

DeleteOutcome deleteProblemLine(SettingsChecker& checker, ProblemListKind kind,
                                std::vector<int16_t>& shownIndex, int position,
                                int16_t currentParameter, int16_t currentTextLine)
{
    model::ParameterModel& m = checker.model();
    CheckingState& st = checker.state();
    model::checkGroupIndex(st.CurrentGroup, "CurrentGroup");
    const auto g = static_cast<std::size_t>(st.CurrentGroup);
    model::ParamDef& e = m.entry(currentParameter);
    if (e.setCounts[g] < 1)
        return DeleteOutcome::NotCounted;
    // These tests stand before the first change, so a refused call leaves counters, lists and
    // lines as they were. They also guarantee that position and the entry behind it are valid for
    // the erasures below.
    if (!shownProblem(m, st, kind, shownIndex, position) || !lineHeld(currentTextLine) ||
        currentTextLine > m.TextLineCount)
        return DeleteOutcome::NoSelection;

    // A group setting was counted in this group alone; any other was counted in all groups at once
    // and has to be taken back in all of them.
    if (e.groupFlag == -1)
        --e.setCounts[g];
    else
        checker.Decr_SystemParamCounters(currentParameter);

    // The entry leaves its list; what the list and the shown positions
    // pointed at past it moves down with it.
    const int16_t k = shownIndex[static_cast<std::size_t>(position)];
    const auto dropEntry = [&](auto& list, int16_t& count) {
        list.erase(list.begin() + k);
        --count;
        // Restores the spare element past the counted entries, which the checker's appending also
        // keeps.
        if (list.size() < static_cast<std::size_t>(count) + 1)
            list.resize(static_cast<std::size_t>(count) + 1);
        for (int i = 0; i < count; ++i)
            shiftLineIndex(list[static_cast<std::size_t>(i)].line, currentTextLine, false);
    };
    if (kind == ProblemListKind::Names)
        dropEntry(st.NameProblemList, st.NameProblemCount);
    else
        dropEntry(st.ValueProblemList, st.ValueProblemCount);
    shownIndex.erase(shownIndex.begin() + position);
    // The shown list holds indices into the problem list, so those behind the removed entry drop
    // by one: {1, 3, 6} without position 1 becomes {1, 5}.
    for (int16_t& index : shownIndex) {
        if (index > k)
            --index;
    }

    const int last = std::min<int>(m.TextLineCount, model::kListingSize - 1);
    for (int i = currentTextLine; i < last; ++i)
        m.TextLines[static_cast<std::size_t>(i)] =
            std::move(m.TextLines[static_cast<std::size_t>(i) + 1]);
    // A moved-from string has no guaranteed content, so the last place is emptied explicitly once
    // its line has moved up.
    if (currentTextLine < last)
        m.TextLines[static_cast<std::size_t>(last)].clear();

    for (std::size_t group = 0; group < st.GroupStartLine.size(); ++group) {
        shiftLineIndex(st.GroupStartLine[group], currentTextLine, false);
        shiftLineIndex(st.GroupEndLine[group], currentTextLine, false);
    }
    // A setting whose own line is gone gets kNoTextLine, unlike a group's bounds, which keep their
    // number; otherwise it would point at the line that moved up.
    for (model::ParamDef& def : m.current().table) {
        for (int16_t& index : def.lineIndices)
            shiftLineIndex(index, currentTextLine, true);
    }
    // Lowered last, because the tests and the moving of the lines above work with the old count.
    if (m.TextLineCount > 0)
        --m.TextLineCount;
    return DeleteOutcome::Deleted;
}

} // namespace dandrix::checking
