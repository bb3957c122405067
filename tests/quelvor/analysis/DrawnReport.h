#pragma once
// A fault report's window lines as text, twice: worked out from the column
// rule (windowReportText) and read back from what drawFaultReport drew
// (drawnText), so that the two compare.

#include "common/RecordingSurface.h"
#include "quelvor/analysis/FaultReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace faulttest {

// The window's lines as text on a surface whose characters are each one
// column wide: the same column rule as drawFaultReport, lines joined by "\n",
// no blanks after the last text of a line.
inline std::string windowReportText(const quelvor::analysis::FaultReport& report)
{
    std::string out;
    std::string line;
    // Character columns as drawFaultReport takes them: a line already past
    // the first column, or reaching the second, goes on on the next line.
    auto tab = [&](int column, bool second) {
        const auto target = static_cast<std::size_t>(column < 1 ? 0 : column - 1);
        if (line.size() > target || (second && line.size() == target)) {
            out += line + "\n";
            line.clear();
        }
        line.resize(target, ' ');
    };
    for (const auto& row : report.windowRows) {
        if (!row.first.empty() || row.second) {
            if (!row.first.empty()) {
                tab(report.firstColumn, false);
                line += row.first;
            }
            if (row.second) {
                tab(report.secondColumn, true);
                line += *row.second;
            }
        }
        out += line + "\n";
        line.clear();
    }
    return out;
}

inline std::string drawnText(const quelvor::analysis::FaultReport& report)
{
    common::RecordingSurface surface(1200, 800);
    surface.setScaleMode(common::ScaleMode::Pixels);
    quelvor::analysis::drawFaultReport(surface, report);
    const double column = surface.textWidth("x");
    const double line = surface.textHeight();
    std::vector<std::string> lines;
    for (const auto& p : surface.primitivesOf(common::PrimitiveKind::Text)) {
        const auto row = static_cast<std::size_t>(std::lround(p.device.from.y / line));
        const auto col = static_cast<std::size_t>(std::lround(p.device.from.x / column));
        if (lines.size() <= row)
            lines.resize(row + 1);
        lines[row].resize(std::max(lines[row].size(), col), ' ');
        lines[row].replace(col, p.text.size(), p.text);
    }
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

// A case's texts that the window and the notes must hold or lack: c has
// `what` and the four lists windowHas, windowLacks, notesHas, notesLacks.
template <typename Case>
void expectReportTexts(const std::string& window, const std::string& notes, const Case& c)
{
    for (const auto& t : c.windowHas)
        EXPECT_NE(window.find(t), std::string::npos) << c.what << ": " << t;
    for (const auto& t : c.windowLacks)
        EXPECT_EQ(window.find(t), std::string::npos) << c.what << ": " << t;
    for (const auto& t : c.notesHas)
        EXPECT_NE(notes.find(t), std::string::npos) << c.what << ": " << t;
    for (const auto& t : c.notesLacks)
        EXPECT_EQ(notes.find(t), std::string::npos) << c.what << ": " << t;
}

} // namespace faulttest
