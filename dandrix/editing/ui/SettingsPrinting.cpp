#include "dandrix/editing/ui/SettingsPrinting.h"

#include "common/PrinterSelection.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/PrinterSurface.h"
#include "common/ui/ProgramPrinter.h"
#include "dandrix/editing/ParameterLimits.h"

namespace dandrix::editing::ui {

std::string printErrorText(const common::RuntimeError& error)
{
    return "There was an error trying to print the Settings.\r\nError number: " +
           std::to_string(error.number) + "\r\nError description: " + error.description +
           "\r\nError Source: " + error.source;
}

bool printOnProgramPrinter(common::ui::ProgramPrinter& printer, const PrintLayout& layout,
                           common::DialogService& dialogs)
{
    if (layout.pages.empty())
        return true;
    if (!printer.selection().canPrint()) {
        dialogs.message(common::kNoPrinterMessage, common::Buttons::Ok, common::Icon::Exclamation);
        return false;
    }
    bool printed = false;
    {
        common::ui::BusyPointer busy;
        common::ui::PrinterSurface surface(printer.printerForJob());
        surface.setFont(printer.jobFont());
        surface.setFontTransparent(printer.selection().fontTransparent());
        // A printer that cannot start the document is known before any page.
        printed = surface.startDoc() &&
                  printLayout(surface, layout, [&surface] { return surface.newPage(); }) &&
                  surface.isPrinting();
        if (printed)
            printed = surface.endDoc();
        else
            surface.abortDoc();
        busy.takeDown();
    }
    if (!printed)
        dialogs.message(kPrinterFailedMessage, common::Buttons::Ok, common::Icon::Exclamation);
    return printed;
}

bool printParameterLimits(common::ui::ProgramPrinter& printer, const model::SettingsSlot& slot,
                          common::DialogService& dialogs)
{
    return printOnProgramPrinter(printer, parameterLimitsLayout(slot), dialogs);
}

} // namespace dandrix::editing::ui
