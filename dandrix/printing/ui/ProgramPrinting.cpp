#include "dandrix/printing/ui/ProgramPrinting.h"

#include "common/PathSplit.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/PrinterSurface.h"

namespace dandrix::printing::ui {

common::ui::ProgramPrinter::PdfFileProposal pdfFileProposal(const std::string& path,
                                                            const std::string& suffix)
{
    const common::PathSplit parts = common::splitPath(path);
    common::ui::ProgramPrinter::PdfFileProposal proposal;
    if (!parts.nameToLastDot.empty())
        proposal.fileName = parts.nameToLastDot + suffix + ".pdf";
    proposal.folder = parts.folder.value_or(std::string());
    proposal.jobName = common::ui::printJobName("Dandrix32", path);
    return proposal;
}

bool printDocument(common::ui::ProgramPrinter& printer, const PrintDocument& document,
                   common::DialogService& dialogs,
                   const common::ui::ProgramPrinter::PdfFileProposal& proposal)
{
    if (document.blocks.empty())
        return true;
    common::ui::ProgramPrinter::Job job(printer, dialogs, proposal);
    if (!job)
        return false;
    bool printed = false;
    {
        common::ui::BusyPointer busy;
        common::ui::PrinterSurface surface(*job.printer());
        surface.setFont(printer.jobFont());
        surface.setFontTransparent(printer.selection().fontTransparent());
        // A printer that cannot start the document is known before any page;
        // the pages are planned in the font the printer really uses.
        printed = surface.startDoc();
        if (printed) {
            const PageRoom room(surface);
            printed = printLayout(surface, layOutPages(document, room),
                                  [&surface] { return surface.newPage(); }) &&
                      surface.isPrinting();
        }
        if (printed)
            printed = surface.endDoc();
        else
            surface.abortDoc();
        busy.takeDown();
    }
    if (!printed) {
        if (!job.toldFileCutShort())
            dialogs.message(kPrinterFailedMessage, common::Buttons::Ok, common::Icon::Exclamation);
        return false;
    }
    return job.finish();
}

} // namespace dandrix::printing::ui
