#include "common/ui/PrinterChoiceQt.h"

#include "common/ui/TextQt.h"

#include <QPageLayout>
#include <QPrinter>

#include <algorithm>

namespace common::ui {

void applyPrinterChoice(QPrinter& printer, const PrinterChoice& choice)
{
    if (!choice.outputFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(toQString(choice.outputFile));
    } else {
        // Clearing the file name first: QPrinter goes back to PDF while one is set.
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::NativeFormat);
        if (!choice.printerName.empty())
            printer.setPrinterName(toQString(choice.printerName));
    }
    printer.setPageOrientation(choice.orientation == PageOrientation::Landscape
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
    printer.setCopyCount(std::max(1, choice.copies));
    if (choice.fromPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(choice.fromPage, std::max(choice.fromPage, choice.toPage));
    } else {
        printer.setPrintRange(QPrinter::AllPages);
        printer.setFromTo(0, 0);
    }
}

PrinterChoice printerChoiceOf(const QPrinter& printer)
{
    PrinterChoice choice;
    choice.printerName = fromQString(printer.printerName());
    if (printer.outputFormat() == QPrinter::PdfFormat)
        choice.outputFile = fromQString(printer.outputFileName());
    choice.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape
                             ? PageOrientation::Landscape
                             : PageOrientation::Portrait;
    choice.copies = printer.copyCount();
    if (printer.printRange() == QPrinter::PageRange) {
        choice.fromPage = printer.fromPage();
        choice.toPage = printer.toPage();
    }
    return choice;
}

} // namespace common::ui
