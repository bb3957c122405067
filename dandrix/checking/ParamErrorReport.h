#pragma once
// The parameter error and correction report: the list line and the
// description of each correction the value check made, and the printout of
// the whole list on a drawing surface.

#include "common/DrawingSurface.h"
#include "dandrix/checking/CheckingState.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace dandrix::checking {

// "Parameter Error and Correction Report for file:  " and the display name.
std::string paramErrorReportCaption(const std::string& displayName);

// One line of the list: the group and seven blanks, the name's first 30
// characters padded to 30 by its trimmed length, the initial value's first
// 18 characters padded the same way to 18, the corrected value.
std::string paramErrorListLine(const ParamErrorRecord& record);

// The window's description of a correction kind; nothing outside 0-3.
std::optional<std::string> correctionDescription(int16_t kind);

// The two printed lines of a correction kind; empty outside 0-3.
std::array<std::string, 2> correctionPrintedLines(int16_t kind);

// Prints the report of entries 0 to ParamErrorCount - 1 on the surface in
// its current font: a page scale 85 wide from -10 and 12000 high from -1800,
// the text from y 0, columns in character columns of the font. A line that
// would pass the page bottom goes on a new page (newPage ends the page and
// starts the next one, going on at y 0); false when newPage fails, with the
// printout stopped there. The caller ends the document.
bool printParamErrorReport(common::DrawingSurface& surface, const CheckingState& state,
                           const std::string& displayName, const std::function<bool()>& newPage);

} // namespace dandrix::checking
