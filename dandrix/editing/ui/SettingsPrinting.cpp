/*
 * Words the message for a failed settings printout and prints a slot's limits; neither function
 * catches exceptions, so they reach the caller.
 */
#include "dandrix/editing/ui/SettingsPrinting.h"

#include "common/RuntimeError.h"
#include "dandrix/editing/ParameterLimits.h"
#include "dandrix/printing/ui/ProgramPrinting.h"

namespace dandrix::editing::ui {

std::string printErrorText(const common::RuntimeError& error)
{
    return common::errorReportText("There was an error trying to print the Settings.", error);
}

bool printParameterLimits(common::ui::ProgramPrinter& printer, const model::SettingsSlot& slot,
                          common::DialogService& dialogs)
{
    // The PDF name proposal is made from the slot's full path on each call, whichever printer is
    // selected.
    return printing::ui::printDocument(printer, parameterLimitsDocument(slot), dialogs,
                                       printing::ui::pdfFileProposal(slot.fullName, " Limits"));
}

} // namespace dandrix::editing::ui
