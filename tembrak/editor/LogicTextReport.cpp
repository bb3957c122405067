#include "tembrak/editor/LogicTextReport.h"

#include "tembrak/editor/FileNameParts.h"
#include "tembrak/editor/LogicEditing.h"
#include "tembrak/logic/LogicRecord.h"
#include "tembrak/logic/SignalLabels.h"

#include <algorithm>
#include <cstdio>

namespace tembrak::editor {

using namespace tembrak::logic;

std::vector<UnitRef> unitsOfRange(const LogicState& state, const PrintRange& range)
{
    std::vector<UnitRef> units;
    if (range.kind == PrintRange::Kind::CurrentForm) {
        units.push_back({state.CurrentGroup, state.CurrentUnit});
        return units;
    }
    const int n = std::min<int>(state.NumberOfGroups, kMaxGroups);
    for (int g = 1; g <= n; ++g) {
        if (range.kind == PrintRange::Kind::SelectedGroups &&
            !range.groupTicked.at(static_cast<std::size_t>(g)))
            continue;
        for (int u = 1; u <= kUnits; ++u)
            units.push_back({g, u});
    }
    return units;
}

std::string reportInputText(const LogicState& state, int32_t code, bool showNumbers)
{
    const bool negated = code >= state.SignalCount / 2 && code != state.FalseSignalCode;
    const std::string name = Get_Signal_Label(state, static_cast<int16_t>(code));
    std::string body = name;
    if (showNumbers) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(code));
        body = std::string(hex) + " -> " + name;
    }
    return (negated ? "(NOT) " : "") + body;
}

std::string reportRelayList(const LogicState& state, int group, int unit)
{
    const int slot = outputSlotOfUnit(unit);
    const auto& g = state.LogicData.group(group);
    std::string list;
    for (int r = state.FirstRelayOutput; r <= state.LastRelayOutput; ++r) {
        const int word = relayOutputWord(state, r);
        const int32_t bit = relayOutputBit(state, r);
        if (bit == 0 || word < 1 || word > kOutputWords)
            continue;
        if ((g.outputMap(slot, word) & bit) == 0)
            continue;
        if (!list.empty())
            list += ", ";
        list += "Rly" + std::to_string(r);
    }
    return list.empty() ? "None" : list;
}

std::string reportDateTime(const std::tm& now)
{
    const int hour12 = now.tm_hour % 12 == 0 ? 12 : now.tm_hour % 12;
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d %s", now.tm_mon + 1, now.tm_mday,
                  now.tm_year + 1900, hour12, now.tm_min, now.tm_sec,
                  now.tm_hour < 12 ? "AM" : "PM");
    return text;
}

std::vector<std::string> Print_Group_Logic_Text(const LogicState& state, int group, int unit,
                                                bool showNumbers, const std::string& dateTime)
{
    const std::string L = unitName(unit);
    const auto& g = state.LogicData.group(group);
    std::vector<std::string> lines;
    lines.push_back("Programmable Logic For Group G" + std::to_string(group) + " - " + L +
                    "   File: " + state.LogicFileName + " " + dateTime);
    lines.push_back(std::string(85, '-'));
    lines.push_back("");
    // The gates the diagram shows: all four below 2.30, the middle two from 2.30.
    const bool v230 = isVersion230(state.PlcVersion);
    int k = 0;
    for (int position = 1; position <= 4; ++position) {
        if (v230 && (position == 1 || position == 4))
            continue;
        ++k;
        lines.push_back(L + " AND gate " + std::to_string(k));
        lines.push_back(std::string(14, '-'));
        for (int j = 1; j <= 4; ++j) {
            const int input = (position - 1) * 4 + j;
            lines.push_back(L + ":" + std::to_string(k) + std::to_string(j) + " " +
                            reportInputText(state, g.input(input, unit), showNumbers));
        }
        lines.push_back("");
    }
    if (isTimerUnit(unit)) {
        lines.push_back(L + " Timer Settings");
        lines.push_back(std::string(20, '-'));
        lines.push_back(L + ":PU Timer = " + std::to_string(g.timer(1, unit)) + " (milliseconds)");
        lines.push_back(L + ":DO Timer = " + std::to_string(g.timer(2, unit)) + " (milliseconds)");
    }
    lines.push_back("");
    lines.push_back(L + " Relay Output Mapping");
    lines.push_back(std::string(40, '-'));
    lines.push_back(reportRelayList(state, group, unit));
    for (int i = 0; i < 4; ++i)
        lines.push_back("");
    return lines;
}

std::vector<std::vector<std::string>> logicReportBlocks(const LogicState& state,
                                                        const PrintRange& range, bool showNumbers,
                                                        const std::string& dateTime)
{
    std::vector<std::vector<std::string>> blocks;
    for (const UnitRef& u : unitsOfRange(state, range))
        blocks.push_back(Print_Group_Logic_Text(state, u.group, u.unit, showNumbers, dateTime));
    return blocks;
}

namespace {

using Lines = std::vector<std::string>;

bool blank(const std::string& line)
{
    return line.find_first_not_of(' ') == std::string::npos;
}

// Empty lines at the foot or head of a page would print nothing there.
void trimBlankEnds(Lines& lines)
{
    while (!lines.empty() && blank(lines.back()))
        lines.pop_back();
    const auto text =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return !blank(l); });
    lines.erase(lines.begin(), text);
}

std::size_t textLines(const Lines& lines)
{
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return !blank(l); }));
}

// The fewest lines with text the last page of a long block should hold.
constexpr std::size_t kShortestSpill = 6;

// One block from the top of a page, over as many pages as it takes.
void placeBlock(Lines block, std::size_t perPage, std::vector<Lines>& pages)
{
    trimBlankEnds(block);
    const std::size_t firstPage = pages.size();
    std::size_t at = 0;
    while (at < block.size()) {
        const std::size_t end = std::min(block.size(), at + perPage);
        Lines page(block.begin() + static_cast<std::ptrdiff_t>(at),
                   block.begin() + static_cast<std::ptrdiff_t>(end));
        trimBlankEnds(page);
        pages.push_back(std::move(page));
        at = end;
        while (at < block.size() && blank(block[at]))
            ++at;
    }
    if (pages.size() - firstPage < 2)
        return;
    // A short rest takes lines from the page before, as long as that page
    // keeps more text than the rest.
    Lines& before = pages[pages.size() - 2];
    Lines& last = pages.back();
    while (textLines(last) < kShortestSpill && last.size() < perPage &&
           textLines(before) > textLines(last) + 1) {
        last.insert(last.begin(), before.back());
        before.pop_back();
    }
    trimBlankEnds(before);
    trimBlankEnds(last);
}

} // namespace

std::vector<std::vector<std::string>>
reportPages(const std::vector<std::vector<std::string>>& blocks, int linesPerPage)
{
    const std::size_t perPage = static_cast<std::size_t>(std::max(1, linesPerPage));
    std::vector<Lines> pages;
    for (std::size_t b = 0; b < blocks.size(); b += 2) {
        if (b + 1 < blocks.size()) {
            Lines pair = blocks[b];
            pair.insert(pair.end(), blocks[b + 1].begin(), blocks[b + 1].end());
            trimBlankEnds(pair);
            if (pair.size() <= perPage) {
                if (!pair.empty())
                    pages.push_back(std::move(pair));
                continue;
            }
            placeBlock(blocks[b], perPage, pages);
            placeBlock(blocks[b + 1], perPage, pages);
        } else {
            placeBlock(blocks[b], perPage, pages);
        }
    }
    return pages;
}

std::string reportFileName(const std::string& logicFilePath)
{
    if (logicFilePath.empty())
        return "New_File.txt";
    std::string folder, root, extension;
    Get_File_Name_Parts(logicFilePath, folder, root, extension);
    return root + ".txt";
}

} // namespace tembrak::editor
