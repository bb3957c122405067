#pragma once
// The settings report on the printer: a page header on every page, each
// ticked group on a page run of its own and a group's map parts on a further
// one, the setting and map lines of the text report at column 10. Pages hold
// at most 50 counted lines, fewer where the printer's font fits fewer; a
// heading that would not leave room for one line below it starts a new page.

#include "dandrix/editing/PrintMarks.h"
#include "dandrix/editing/SettingsReport.h"
#include "dandrix/model/ParameterModel.h"
#include "dandrix/printing/PrintLayout.h"

namespace dandrix::editing {

inline constexpr int kPrintedLinesPerPage = 50;

// The report of the current slot, from the print marks already set
// (MarkForPrinting) and the dialog's group and map boxes. Reads the ratios
// first: common::RuntimeException (type mismatch, or division by zero for an
// ohms setting with a CT ratio of 0) before any line is made.
printing::PrintDocument printedSettingsReport(const model::ParameterModel& model,
                                              SettingsReport& report, const PrintChoices& choices);

} // namespace dandrix::editing
