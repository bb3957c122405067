/*
 * Starts print jobs preset with the open record's name and folder, and brings modeless windows to
 * the front.
 */
#include "quelvor/session/ui/WindowContext.h"

#include "quelvor/record/RecordModel.h"

#include <QWidget>

namespace quelvor::session::ui {

common::ui::ProgramPrinter::Job startPrintJob(const WindowContext& context)
{
    const auto stem = quelvor::record::referenceFileStem(context.session.records());
    common::ui::ProgramPrinter::PdfFileProposal proposal;
    // Without a base name the proposal keeps its default file name instead of a bare ".pdf".
    if (!stem.baseName.empty())
        proposal.fileName = stem.baseName + ".pdf";
    proposal.folder = stem.folder;
    proposal.jobName =
        common::ui::printJobName("Quelvor32", context.session.records().OscFile[0].FileName);
    return common::ui::ProgramPrinter::Job(context.printer, context.session.dialogs(), proposal);
}

void showModeless(QWidget& window)
{
    window.show();
    // A window already shown may be covered, so showing it is not enough.
    window.raise();
    window.activateWindow();
}

} // namespace quelvor::session::ui
