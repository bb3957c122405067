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

QPrinter& ProgramPrinter::printer()
{
    renewIfStuck();
    return *printer_;
}

QPrinter& ProgramPrinter::printerForJob()
{
    renewIfStuck();
    applyPrinterChoice(*printer_, selection_->asChoice());
    return *printer_;
}

// A painter that could not begin leaves Qt's printer "active" with nothing
// painting on it, and such a printer refuses every later job and setting.
// One that a job is painting on is left alone.
void ProgramPrinter::renewIfStuck()
{
    const QPrinter& old = *printer_;
    if (old.printerState() == QPrinter::Idle || old.paintingActive())
        return;
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    fresh->setOutputFormat(old.outputFormat());
    if (old.outputFormat() == QPrinter::NativeFormat && !old.printerName().isEmpty())
        fresh->setPrinterName(old.printerName());
    fresh->setOutputFileName(old.outputFileName());
    fresh->setPageLayout(old.pageLayout());
    fresh->setCopyCount(old.copyCount());
    fresh->setColorMode(old.colorMode());
    fresh->setFullPage(old.fullPage());
    fresh->setDocName(old.docName());
    printer_ = std::move(fresh);
}

common::FontSpec ProgramPrinter::jobFont() const
{
    common::FontSpec f = selection_->font();
    f.name = selection_->jobFontName();
    if (f.name.empty())
        f.name = "Arial";
    return f;
}

ProgramPrinter::Job::Job(ProgramPrinter& program, common::DialogService& dialogs,
                         const PdfFileProposal& proposal)
    : program_(program)
{
    auto& selection = program.selection();
    if (!selection.canPrint()) {
        dialogs.message(common::kNoPrinterMessage, common::Buttons::Ok, common::Icon::Exclamation);
        return;
    }
    if (selection.printsToPdfEntry()) {
        common::FileDialogRequest request;
        request.title = "Print to PDF File";
        request.filter = "PDF File (*.pdf)|*.pdf|All Files (*.*)|*.*";
        request.fileName =
            proposal.fileName.empty() ? std::string("Printout.pdf") : proposal.fileName;
        request.initialFolder = proposal.folder;
        request.defaultExtension = "pdf";
        request.confirmOverwrite = true;
        request.pathMustExist = true;
        const auto answer = dialogs.saveFile(request);
        if (!answer)
            return;
        selection.setOutputFile(answer->path);
        askedFile_ = true;
    }
    printer_ = &program.printerForJob();
}

ProgramPrinter::Job::~Job()
{
    // Each job asks anew: no later printout writes over this one's file.
    if (askedFile_)
        program_.selection().setOutputFile({});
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
