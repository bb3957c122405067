#pragma once
// Printouts of the settings editor on the program's printer: a laid-out
// document sent as one job, and the parameter limits printout that the
// settings editing window's "Print Limits" calls.

#include "common/DialogService.h"
#include "common/RuntimeError.h"
#include "dandrix/editing/PrintLayout.h"
#include "dandrix/model/SettingsSlot.h"

namespace common::ui {
class ProgramPrinter;
}

namespace dandrix::editing::ui {

// The message after a printout that failed on the printer.
inline constexpr const char* kPrinterFailedMessage =
    "The printer reported an error.  The report was not printed.";

// "There was an error trying to print the Settings." with the error.
std::string printErrorText(const common::RuntimeError& error);

// Prints the layout in the selected font and orientation as it stands. An
// empty layout prints nothing. No printer to print on: the "no printer"
// message; a printer failure: the job is abandoned and the user told. True
// only when the document was printed whole (or there was nothing to print).
bool printOnProgramPrinter(common::ui::ProgramPrinter& printer, const PrintLayout& layout,
                           common::DialogService& dialogs);

// cmdPrintLimits_Click: the limits of every setting of the slot, no dialog.
bool printParameterLimits(common::ui::ProgramPrinter& printer, const model::SettingsSlot& slot,
                          common::DialogService& dialogs);

} // namespace dandrix::editing::ui
