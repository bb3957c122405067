#include "dandrix/editing/ui/SettingsPrinting.h"

#include "dandrix/editing/ParameterLimits.h"
#include "dandrix/printing/ui/ProgramPrinting.h"

namespace dandrix::editing::ui {

std::string printErrorText(const common::RuntimeError& error)
{
    return "There was an error trying to print the Settings.\r\nError number: " +
           std::to_string(error.number) + "\r\nError description: " + error.description +
           "\r\nError Source: " + error.source;
}

bool printParameterLimits(common::ui::ProgramPrinter& printer, const model::SettingsSlot& slot,
                          common::DialogService& dialogs)
{
    return printing::ui::printDocument(printer, parameterLimitsDocument(slot), dialogs,
                                       printing::ui::pdfFileProposal(slot.fullName, " Limits"));
}

} // namespace dandrix::editing::ui
