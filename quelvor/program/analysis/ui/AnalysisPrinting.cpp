#include "quelvor/program/analysis/ui/AnalysisPrinting.h"

#include "quelvor/analysis/RelayTargets.h"

#include "common/ui/BusyPointer.h"

#include <QPrinter>

namespace quelvor::program::analysis::ui {

using quelvor::analysis::drawRelayTargetPage;

namespace {

// A portrait page of `size` with the margins of the printer's layout `current`.
QPageLayout portraitPage(const QPageSize& size, const QPageLayout& current)
{
    return QPageLayout(size, QPageLayout::Portrait, current.margins(), current.units());
}

} // namespace

bool runPrintJob(const quelvor::session::ui::WindowContext& context,
                 const std::function<bool(common::ui::PrinterSurface&)>& draw,
                 const std::optional<QPageSize>& firstPage)
{
    auto started = quelvor::session::ui::startPrintJob(context);
    if (!started)
        return false;
    QPrinter& printer = *started.printer();
    const QPageLayout before = printer.pageLayout();
    bool printed = false;
    // Up once the file is chosen, down before any message.
    common::ui::BusyPointer busy;
    if (printer.isValid()) {
        if (firstPage)
            printer.setPageLayout(portraitPage(*firstPage, before));
        common::ui::PrinterSurface job(printer);
        job.setFont(context.printer.jobFont());
        // A printer (or its file) that cannot be opened draws nothing.
        const bool drawn = job.startDoc() && draw(job);
        if (drawn)
            printed = job.endDoc();
        else
            job.abortDoc();
    }
    busy.takeDown();
    // A queue is asked for the paper the pages were drawn on; then the run's
    // printer keeps the user's page for later jobs.
    const bool sent = printed && started.finish();
    printer.setPageLayout(before);
    if (!printed) {
        if (!started.toldFileCutShort())
            context.session.dialogs().message(quelvor::session::ui::kPrintFailedMessage,
                                              common::Buttons::Ok, common::Icon::Exclamation);
        return false;
    }
    return sent;
}

QPageSize relayTargetPageSize()
{
    return QPageSize(QSizeF(8.5, 11), QPageSize::Inch);
}

bool PrintRelayTargetData(const quelvor::session::ui::WindowContext& context,
                          common::ui::PrinterSurface& job, int FileIndex, bool ContinueJob)
{
    if (ContinueJob) {
        // A queue puts the whole job on one paper, the last page's: the page
        // keeps the job's paper and only stands upright. Set just before the
        // new page, the orientation applies to it alone.
        job.printer().setPageOrientation(QPageLayout::Portrait);
        if (!job.newPage())
            return false;
        job.refreshPageGeometry();
    }
    const auto& record = context.session.records().OscFile[FileIndex == 1 ? 1 : 0];
    drawRelayTargetPage(job, context.session.notes().text.title, record);
    return true;
}

} // namespace quelvor::program::analysis::ui
