/*
 * Builds the paper form of the settings report as blocks of lines under a page header. It goes
 * through the ticked groups, writes the marked settings of each and then, for groups above 0, the
 * input and output map parts. The wording of setting and map lines comes from the SettingsReport,
 * while the order, the headings and the page starts are decided here. The marks in the slot's
 * table must be set beforehand, as entries without one are left out.
 */
#include "dandrix/editing/PrintedSettingsReport.h"

#include "common/NumberFormat.h"

#include <algorithm>
#include <utility>

namespace dandrix::editing {

using printing::PrintBlock;
using printing::PrintLine;

namespace {

constexpr int kLineColumn = 10;
const std::string kSeparator(42, '-');

// An empty text becomes a line without fields, which prints as a blank line; the map headings use
// it as a gap.
PrintLine reportLine(const std::string& text)
{
    return text.empty() ? PrintLine{} : printing::printLine({{kLineColumn, text}});
}

// The report's lines in blocks: a heading kept with a line below it, each
// setting or map line a block of its own.
class ReportBlocks
{
public:
    explicit ReportBlocks(std::vector<PrintBlock>& blocks) : blocks_(blocks) {}

    void heading(const std::vector<std::string>& texts, bool startsPage)
    {
        PrintBlock b;
        for (const std::string& t : texts)
            b.lines.push_back(reportLine(t));
        // Asks for one following line to stay with the heading, so that it does not end a page
        // alone.
        b.keepWithNext = 1;
        b.startsPage = startsPage;
        blocks_.push_back(std::move(b));
    }
    void line(const std::string& text) { blocks_.push_back({.lines = {reportLine(text)}}); }

private:
    std::vector<PrintBlock>& blocks_;
};

} // namespace

printing::PrintDocument printedSettingsReport(const model::ParameterModel& model,
                                              SettingsReport& report, const PrintChoices& choices)
{
    // Has to run before any settingLine call, and it may throw; at this point nothing has been
    // built that would be lost.
    report.readRatios();
    const model::SettingsSlot& s = model.current();
    const auto valueOf = [&](model::Setting setting) {
        // A setting the slot does not have, or one at or past the spare index, gives an empty
        // text, so the header line keeps its label with nothing after it.
        const int16_t index = s.indexOf(setting);
        if (index < 0 || index >= model::kSpareIndex)
            return std::string{};
        return model::valueText(s.table[static_cast<std::size_t>(index)].values[0]);
    };

    printing::PrintDocument document;
    document.maxLines = kPrintedLinesPerPage;
    const std::string file = "FILE: " + s.displayName;
    const std::string station = "SUBSTATION: " + valueOf(model::Setting::STATION_NAME);
    const std::string version = "Settings Version " + common::formatNumber(s.version, "#0.00");
    const std::string bay = "BAY: " + valueOf(model::Setting::BAY_NAME);
    const std::string time = report.headerTimeText();
    const std::string lineName = "LINE: " + valueOf(model::Setting::LINE_NAME);
    // Captures its texts by value because the header is called for each page after this function
    // has returned. The time is thus taken once and is the same on every page.
    document.header = [=](int page) {
        PrintLine first = printing::printLine({{7, file}});
        first.size = 14;
        first.bold = true;
        std::vector<PrintLine> lines{
            first,
            printing::printLine({{10, station}, {55, version}}),
            printing::printLine({{10, bay}, {55, time}}),
            printing::printLine({{10, lineName}, {55, "page " + std::to_string(page)}}),
        };
        for (PrintLine& l : lines)
            l.wholeFields = true;
        return lines;
    };

    // Index of the last entry, inclusive. A negative count leaves the loops below without a pass,
    // so only headings remain.
    const int last = std::min<int>(s.slotCount, model::kTableSize - 1);
    const int groups = std::clamp<int>(model.GroupCount, 0, model::kGroupIndexCount - 1);
    const bool krv720 = model.RelayModelFlag == 1;
    const auto marked = [&](int p, int g) {
        return s.table[static_cast<std::size_t>(p)].printMarks[static_cast<std::size_t>(g)] != 0;
    };
    ReportBlocks blocks(document.blocks);
    for (int g = 0; g <= groups; ++g) {
        // Groups above GroupCount are not reached at all, even if MarkForPrinting has marked
        // entries for them.
        if (choices.chkPrintGroup[static_cast<std::size_t>(g)] != 1)
            continue;
        blocks.heading({g == 0 ? std::string("System Parameters")
                               : "Group " + std::to_string(g) + " Parameters",
                        kSeparator},
                       true);
        // The table is read as consecutive ranges: system settings, group settings, output
        // signals, input signals. Each range ends where the next one's first index begins, and
        // both ends are held inside the used table.
        const int first = g == 0 ? 0 : s.firstGroupSettingIndex;
        const int end = g == 0 ? s.firstGroupSettingIndex : s.firstOutputSignalIndex;
        for (int p = std::max(first, 0); p < std::min(end, last + 1); ++p) {
            const std::string& name = s.table[static_cast<std::size_t>(p)].name;
            // Placeholder entries are dropped by name even when they carry a mark.
            if (name == "Not used" || name == "END" || !marked(p, g))
                continue;
            blocks.line(report.settingLine(p, g));
        }
        // Group 0 has no map parts, and with both map boxes off a group ends after its settings.
        if (g == 0 || (choices.chkPrintInputMap != 1 && choices.chkPrintOutputMap != 1))
            continue;
        // The map parts start a page of their own.
        bool mapStart = true;
        if (choices.chkPrintInputMap == 1) {
            // On paper for either relay model (the text report's is the
            // KRV720's only).
            if (s.version >= 1.28f)
                blocks.heading({"", "Input Inverter Settings", kSeparator,
                                report.Format_Input_Inverter_Text(g)},
                               std::exchange(mapStart, false));
            // The exchange hands the page start to whichever map heading comes first and clears it
            // for the rest. With the inverter heading printed this one follows on the same page;
            // without it, this one opens the page.
            blocks.heading({"", "Input Map Settings", kSeparator}, std::exchange(mapStart, false));
            for (int p = std::max<int>(s.firstInputSignalIndex, 0); p <= last; ++p) {
                if (marked(p, g))
                    blocks.line(krv720 ? report.Format_Input_Map_Text(g, p)
                                       : report.Format_Krv710_Input_Map_Text(g, p));
            }
        }
        if (choices.chkPrintOutputMap == 1) {
            blocks.heading({"", "Output Map Settings", kSeparator}, std::exchange(mapStart, false));
            // Output signals end where the input signals begin, so the input range above runs to
            // the last entry while this one stops short of it.
            const int endOut = std::min<int>(s.firstInputSignalIndex, last + 1);
            for (int p = std::max<int>(s.firstOutputSignalIndex, 0); p < endOut; ++p) {
                if (marked(p, g))
                    blocks.line(krv720 ? report.Format_Output_Map_Text(g, p)
                                       : report.Format_Krv710_Output_Map_Text(g, p));
            }
        }
    }
    return document;
}

} // namespace dandrix::editing
