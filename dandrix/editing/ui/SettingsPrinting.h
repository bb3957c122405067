#pragma once
// Printouts of the settings editor on the program's printer: the message of
// a report that could not be made, and the parameter limits printout that
// the settings editing window's "Print Limits" calls.

#include "common/DialogService.h"
#include "common/RuntimeError.h"
#include "dandrix/model/SettingsSlot.h"

namespace common::ui {
class ProgramPrinter;
}

namespace dandrix::editing::ui {

// "There was an error trying to print the Settings." with the error.
std::string printErrorText(const common::RuntimeError& error);

// cmdPrintLimits_Click: the limits of every setting of the slot, no dialog
// (the PDF file entry asks for its file). True when printed whole.
bool printParameterLimits(common::ui::ProgramPrinter& printer, const model::SettingsSlot& slot,
                          common::DialogService& dialogs);

} // namespace dandrix::editing::ui
