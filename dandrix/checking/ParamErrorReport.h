#pragma once
// The parameter error and correction report: the list line and the
// description of each correction the value check made, and the printout of
// the whole list.

#include "dandrix/checking/CheckingState.h"
#include "dandrix/printing/PrintLayout.h"

#include <array>
#include <optional>
#include <string>

namespace dandrix::checking {

// "Parameter Error and Correction Report for file:  " and the display name.
std::string paramErrorReportCaption(const std::string& displayName);

// Where the columns of a list line start, in characters: group, name,
// initial value, corrected value.
inline constexpr std::array<int, 4> kParamErrorListColumns = {0, 8, 38, 56};

// One line of the list: the group and seven blanks, the name's first 30
// characters padded to 30 by its trimmed length, the initial value's first
// 18 characters padded the same way to 18, the corrected value.
std::string paramErrorListLine(const ParamErrorRecord& record);

// The window's description of a correction kind; nothing outside 0-3.
std::optional<std::string> correctionDescription(int16_t kind);

// The two printed lines of a correction kind; empty outside 0-3.
std::array<std::string, 2> correctionPrintedLines(int16_t kind);

// The printout of entries 0 to ParamErrorCount - 1 from y 0 of the page
// scale, columns in character columns of the printer's font: the caption and
// the column headings, which head every page, then five lines per entry,
// kept on one page.
printing::PrintDocument paramErrorReportDocument(const CheckingState& state,
                                                 const std::string& displayName);

} // namespace dandrix::checking
