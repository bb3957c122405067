#include "dandrix/editing/PrintedSettingsReport.h"

#include "common/NumberFormat.h"

#include <algorithm>

namespace dandrix::editing {

namespace {

constexpr int kLineColumn = 10;
const std::string kSeparator(42, '-');

class PageBuilder
{
public:
    explicit PageBuilder(PrintLayout& layout) : layout_(layout) {}

    // Ends the page being filled; an empty one is not a page.
    void breakPage()
    {
        if (!page_.empty())
            layout_.pages.push_back(std::move(page_));
        page_.clear();
        counter_ = 0;
    }
    // A counted line: one that would be the 51st starts a new page.
    void line(const std::string& text)
    {
        if (counter_ >= kPrintedLinesPerPage)
            breakPage();
        add(text);
        ++counter_;
    }
    // A heading of counted lines, kept with at least one line below it.
    void heading(const std::vector<std::string>& texts)
    {
        if (counter_ + static_cast<int>(texts.size()) + 1 > kPrintedLinesPerPage)
            breakPage();
        for (const std::string& t : texts)
            add(t);
        counter_ += static_cast<int>(texts.size());
    }
    void finish() { breakPage(); }

private:
    void add(const std::string& text)
    {
        page_.push_back(text.empty() ? PrintLine{} : printLine({{kLineColumn, text}}));
    }

    PrintLayout& layout_;
    std::vector<PrintLine> page_;
    int counter_ = 0;
};

} // namespace

PrintLayout printedSettingsReport(const model::ParameterModel& model, SettingsReport& report,
                                  const PrintChoices& choices)
{
    report.readRatios();
    const model::SettingsSlot& s = model.current();
    const auto valueOf = [&](model::Setting setting) {
        const int16_t index = s.indexOf(setting);
        if (index < 0 || index >= model::kSpareIndex)
            return std::string{};
        return model::valueText(s.table[static_cast<std::size_t>(index)].values[0]);
    };

    PrintLayout layout;
    const std::string file = "FILE: " + s.displayName;
    const std::string station = "SUBSTATION: " + valueOf(model::Setting::STATION_NAME);
    const std::string version = "Settings Version " + common::formatNumber(s.version, "#0.00");
    const std::string bay = "BAY: " + valueOf(model::Setting::BAY_NAME);
    const std::string time = report.headerTimeText();
    const std::string lineName = "LINE: " + valueOf(model::Setting::LINE_NAME);
    layout.header = [=](int page) {
        PrintLine first = printLine({{7, file}});
        first.size = 14;
        first.bold = true;
        return std::vector<PrintLine>{
            first,
            printLine({{10, station}, {55, version}}),
            printLine({{10, bay}, {55, time}}),
            printLine({{10, lineName}, {55, "page " + std::to_string(page)}}),
        };
    };

    const int last = std::min<int>(s.slotCount, model::kTableSize - 1);
    const int groups = std::clamp<int>(model.GroupCount, 0, model::kGroupIndexCount - 1);
    const bool krv720 = model.RelayModelFlag == 1;
    const auto marked = [&](int p, int g) {
        return s.table[static_cast<std::size_t>(p)].printMarks[static_cast<std::size_t>(g)] != 0;
    };
    PageBuilder pages(layout);
    for (int g = 0; g <= groups; ++g) {
        if (choices.chkPrintGroup[static_cast<std::size_t>(g)] != 1)
            continue;
        pages.breakPage();
        pages.heading({g == 0 ? std::string("System Parameters")
                              : "Group " + std::to_string(g) + " Parameters",
                       kSeparator});
        const int first = g == 0 ? 0 : s.firstGroupSettingIndex;
        const int end = g == 0 ? s.firstGroupSettingIndex : s.firstOutputSignalIndex;
        for (int p = std::max(first, 0); p < std::min(end, last + 1); ++p) {
            const std::string& name = s.table[static_cast<std::size_t>(p)].name;
            if (name == "Not used" || name == "END" || !marked(p, g))
                continue;
            pages.line(report.settingLine(p, g));
        }
        if (g == 0 || (choices.chkPrintInputMap != 1 && choices.chkPrintOutputMap != 1))
            continue;
        pages.breakPage();
        if (choices.chkPrintInputMap == 1) {
            // As in the text report: the inverter word is a KRV720 one.
            if (krv720 && s.version >= 1.28f)
                pages.heading({"", "Input Inverter Settings", kSeparator,
                               report.Format_Input_Inverter_Text(g)});
            pages.heading({"", "Input Map Settings", kSeparator});
            for (int p = std::max<int>(s.firstInputSignalIndex, 0); p <= last; ++p) {
                if (marked(p, g))
                    pages.line(krv720 ? report.Format_Input_Map_Text(g, p)
                                      : report.Format_Krv710_Input_Map_Text(g, p));
            }
        }
        if (choices.chkPrintOutputMap == 1) {
            pages.heading({"", "Output Map Settings", kSeparator});
            const int endOut = std::min<int>(s.firstInputSignalIndex, last + 1);
            for (int p = std::max<int>(s.firstOutputSignalIndex, 0); p < endOut; ++p) {
                if (marked(p, g))
                    pages.line(krv720 ? report.Format_Output_Map_Text(g, p)
                                      : report.Format_Krv710_Output_Map_Text(g, p));
            }
        }
    }
    pages.finish();
    return layout;
}

} // namespace dandrix::editing
