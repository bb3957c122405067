#include "common/ui/ProgramPrinter.h"

#include "common/ui/PrinterChoiceQt.h"

#include <QPrinter>

namespace common::ui {

ProgramPrinter::ProgramPrinter(const common::InstalledPrinters* printers, bool offerPdfFile)
    : selection_(
          std::make_unique<common::PrinterSelection>(printers ? *printers : system_, offerPdfFile)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
}

ProgramPrinter::~ProgramPrinter() = default;

QPrinter& ProgramPrinter::printerForJob()
{
    applyPrinterChoice(*printer_, selection_->asChoice());
    return *printer_;
}

common::FontSpec ProgramPrinter::jobFont() const
{
    common::FontSpec f = selection_->font();
    if (f.name.empty())
        f.name = "Arial";
    return f;
}

bool ProgramPrinter::setup(common::DialogService& dialogs, const std::string& title)
{
    common::PrinterRequest r;
    r.title = title;
    r.orientation = selection_->orientation();
    const auto choice = dialogs.choosePrinter(r);
    if (!choice)
        return false;
    selection_->takeSetupChoice(*choice);
    return true;
}

} // namespace common::ui
