#pragma once
// The fault summary: the lines the fault calculation window draws right of
// its controls, and the plain text that "Record" appends to the record's
// notes page. Built from the results of a normal-mode computation.

#include "common/DrawingSurface.h"
#include "quelvor/analysis/FaultAnalysisState.h"
#include "quelvor/analysis/FaultOptions.h"
#include "quelvor/record/RecordState.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelvor::analysis {

// One line of the window's summary: its first-column text (may be empty)
// and, where the row has one, its second-column text.
struct FaultReportRow
{
    std::string first;
    std::optional<std::string> second;
    bool operator==(const FaultReportRow&) const = default;
};

struct FaultReport
{
    // Character columns, counted from 1 at the drawing area's left edge:
    // 53 and 78 while the window shows its controls, else 1 and 25.
    int firstColumn = 53;
    int secondColumn = 78;
    std::vector<FaultReportRow> windowRows;
    // While RecordFaultInfo is set: the text for the notes page, every line
    // ended by CR LF.
    std::optional<std::string> notesText;
};

// The summary of the last normal-mode computation (state.Results in degrees
// and cut). With the "Cycles" time scale it first rebuilds FaultWindowText
// and PrefaultWindowText in state; with "Milliseconds" the headings keep what
// the last "Cycles" report left.
FaultReport buildFaultSummaryReport(const record::RecordState& records, int slot, int FaultSample,
                                    const FaultOptions& options, FaultAnalysisState& state,
                                    const FaultWorkingValues& working);

// Draws the window's lines from the surface's current point, each row from
// the first column, a second-column text at the second column (on the next
// line when the row's text already reaches past it). A text that would pass
// the device x `right` (the widest the window can grow) goes on at its
// column on the lines below, broken at its blanks. The caller clears the
// surface first. Gives how far the lines reached, in device pixels: the
// right end of the longest and the bottom of the last (drawn or not where
// they pass the surface's edge).
common::PointF drawFaultReport(common::DrawingSurface& surface, const FaultReport& report,
                               double right = std::numeric_limits<double>::infinity());

// The notes page text with an addition appended, on a new line when the
// text is not empty and lacks a final line break.
std::string appendToNotes(std::string notes, std::string_view addition);

} // namespace quelvor::analysis
