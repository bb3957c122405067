/*
 * Runs print jobs on the shared printer and adds the relay target page to them. runPrintJob owns
 * the start and end of a job, while its draw callback fills the pages; a false from the callback,
 * such as PrintRelayTargetData returns when no new page can be had, aborts the job.
 */
#include "quelvor/analysis/ui/AnalysisPrinting.h"

#include "quelvor/analysis/RelayTargets.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace quelvor::analysis::ui {

// The layout is set before startDoc so that the first page has it, and is put back on success and
// failure alike, before the message appears.
bool runPrintJob(const quelvor::session::ui::WindowContext& context,
                 const std::function<bool(common::ui::PrinterSurface&)>& draw,
                 const std::optional<QPageLayout>& firstPage)
{
    QPrinter& printer = context.printer.printer();
    const QPageLayout before = printer.pageLayout();
    bool printed = false;
    if (printer.isValid()) {
        if (firstPage)
            printer.setPageLayout(*firstPage);
        common::ui::PrinterSurface job(printer);
        // A printer (or its file) that cannot be opened draws nothing.
        const bool drawn = job.startDoc() && draw(job);
        if (drawn)
            printed = job.endDoc();
        else
            job.abortDoc();
    }
    // The run's printer keeps the user's page for later jobs.
    printer.setPageLayout(before);
    if (!printed)
        context.session.dialogs().message("The printer could not print the page.\r\n"
                                          "Check that a printer is available and try again.",
                                          common::Buttons::Ok, common::Icon::Exclamation);
    return printed;
}

// Margins are passed with their own units, so they keep their size on the new page.
QPageLayout relayTargetPageLayout(const QPageLayout& current)
{
    return QPageLayout(QPageSize(QSizeF(8.5, 11), QPageSize::Inch), QPageLayout::Portrait,
                       current.margins(), current.units());
}

// Without ContinueJob the current page is used as it stands, so its layout must be set beforehand,
// as through firstPage.
bool PrintRelayTargetData(const quelvor::session::ui::WindowContext& context,
                          common::ui::PrinterSurface& job, int FileIndex, bool ContinueJob)
{
    if (ContinueJob) {
        // Set just before the new page, the layout applies to it alone.
        QPrinter& printer = job.printer();
        printer.setPageLayout(relayTargetPageLayout(printer.pageLayout()));
        if (!job.newPage())
            return false;
        job.refreshPageGeometry();
    }
    const auto& record = context.session.records().OscFile[FileIndex == 1 ? 1 : 0];
    drawRelayTargetPage(job, context.session.notes().text.title, record);
    return true;
}

} // namespace quelvor::analysis::ui
