#pragma once
// The text a fault report draws, read back from the recorded primitives:
// each text placed at its character column and line, so that it compares
// with windowReportText.

#include "common/RecordingSurface.h"
#include "quelvor/analysis/FaultReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace faulttest {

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
