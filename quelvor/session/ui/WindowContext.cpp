#include "quelvor/session/ui/WindowContext.h"

#include <QWidget>

namespace quelvor::session::ui {

common::ui::ProgramPrinter::Job startPrintJob(const WindowContext& context)
{
    const auto& records = context.session.records();
    common::ui::ProgramPrinter::PdfFileProposal proposal;
    if (!records.DataFileBaseName.empty())
        proposal.fileName = records.DataFileBaseName + ".pdf";
    proposal.folder = records.DataFileFolder;
    return common::ui::ProgramPrinter::Job(context.printer, context.session.dialogs(), proposal);
}

void showModeless(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace quelvor::session::ui
