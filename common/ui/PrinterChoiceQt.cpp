/*
 * Turns a PrinterChoice into settings on a QPrinter and reads such settings back.
 * applyPrinterChoice settles the output format and queue first, lets applyPageSetup lay paper,
 * margins and options over them, then sets copies and page range. The string list stored on the
 * print engine under kSystemOptions links the functions: applyPageSetup writes it, printerChoiceOf
 * reads it without the page order, and queueOptionsOf passes it on whole.
 */
#include "common/ui/PrinterChoiceQt.h"

#include "common/ui/TextQt.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

#include <algorithm>

namespace common::ui {

namespace {

// The property under which Qt's CUPS printing keeps the options it hands the
// queue with the job (name, value, name, value ...); other engines ignore it.
constexpr auto kSystemOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
// The queue's option for the order the pages come out in.
constexpr const char* kOutputOrder = "outputorder";

// Stores Qt's key for the paper, such as "A4", because qtPageSize looks papers up by that key. An
// invalid size gives a default PaperSize.
PaperSize paperOf(const QPageSize& size)
{
    PaperSize paper;
    if (!size.isValid())
        return paper;
    paper.name = fromQString(size.key());
    const QSizeF points = size.size(QPageSize::Point);
    paper.widthPoints = points.width();
    paper.heightPoints = points.height();
    return paper;
}

QPrinter::DuplexMode qtDuplex(DuplexMode mode)
{
    switch (mode) {
    case DuplexMode::LongSide:
        return QPrinter::DuplexLongSide;
    case DuplexMode::ShortSide:
        return QPrinter::DuplexShortSide;
    case DuplexMode::None:
        break;
    }
    return QPrinter::DuplexNone;
}

// Not an exact inverse of qtDuplex: DuplexAuto has no counterpart in DuplexMode and comes back as
// LongSide.
DuplexMode duplexOf(QPrinter::DuplexMode mode)
{
    switch (mode) {
    case QPrinter::DuplexLongSide:
    case QPrinter::DuplexAuto:
        return DuplexMode::LongSide;
    case QPrinter::DuplexShortSide:
        return DuplexMode::ShortSide;
    case QPrinter::DuplexNone:
        break;
    }
    return DuplexMode::None;
}

} // namespace

QPageSize qtPageSize(const PaperSize& paper)
{
    // A name alone or two positive measures are enough to go on; a width without a height is not.
    if (paper.name.empty() && !(paper.widthPoints > 0 && paper.heightPoints > 0))
        return QPageSize();
    const QString key = toQString(paper.name);
    // The match is exact, so "A4" finds the standard paper and "a4" falls through to the measures
    // below.
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto standard = static_cast<QPageSize::PageSizeId>(id);
        if (QPageSize::key(standard) == key)
            return QPageSize(standard);
    }
    // Qt matches sizes loosely here by default: an unknown name with 595 x 842 points still
    // becomes A4, while measures near no standard paper stay custom.
    return QPageSize(QSizeF(paper.widthPoints, paper.heightPoints), QPageSize::Point, key);
}

void applyPageSetup(QPrinter& printer, PageOrientation orientation, const PrintOptions& options)
{
    // The paper first: a printer's own paper comes with its own margins.
    if (const QPageSize paper = qtPageSize(options.paper); paper.isValid())
        printer.setPageSize(paper);
    printer.setPageOrientation(orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait);
    if (const auto& m = options.margins)
        printer.setPageMargins(QMarginsF(m->left, m->top, m->right, m->bottom), QPageLayout::Point);
    printer.setPageOrder(options.lastPageFirst ? QPrinter::LastPageFirst
                                               : QPrinter::FirstPageFirst);
    // Unset means the printer keeps its current duplex mode, which differs from DuplexMode::None,
    // which switches it off.
    if (options.duplex)
        printer.setDuplex(qtDuplex(*options.duplex));
    printer.setColorMode(options.grayscale ? QPrinter::GrayScale : QPrinter::Color);
    QStringList system;
    // The page order comes from lastPageFirst alone. An "outputorder" among the system options is
    // dropped, so the list cannot hold two contradicting entries.
    for (const auto& [name, value] : options.systemOptions)
        if (name != kOutputOrder)
            system << toQString(name) << toQString(value);
    if (options.lastPageFirst)
        system << kOutputOrder << "reverse";
    // The property is replaced as a whole, so options of an earlier set-up do not linger, even
    // when the new list is empty.
    if (QPrintEngine* engine = printer.printEngine())
        engine->setProperty(kSystemOptions, system);
}

void selectQueue(QPrinter& printer, const QString& name)
{
    printer.setPrinterName(name);
    // Qt keeps the paper the printer had; the queue's own paper comes with
    // the queue, as its own margins do.
    const QPageSize own = QPrinterInfo::printerInfo(name).defaultPageSize();
    // The name is compared because Qt ignores a printer name it does not know. Without the check,
    // the paper of one queue could be put on another.
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.printerName() == name &&
        own.isValid())
        printer.setPageSize(own);
}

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
            selectQueue(printer, toQString(choice.printerName));
    }
    // Has to follow the choice of queue: selectQueue puts the queue's own paper on the printer and
    // would overwrite a paper set earlier.
    applyPageSetup(printer, choice.orientation, choice.options);
    // Zero or negative counts print one copy.
    printer.setCopyCount(std::max(1, choice.copies));
    if (choice.fromPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        // An end before the start is raised to it: from 5 to 0 prints page 5 only.
        printer.setFromTo(choice.fromPage, std::max(choice.fromPage, choice.toPage));
    } else {
        // The printer may be reused, so the range of an earlier choice is cleared as well.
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
    const QPageLayout layout = printer.pageLayout();
    choice.orientation = layout.orientation() == QPageLayout::Landscape ? PageOrientation::Landscape
                                                                        : PageOrientation::Portrait;
    choice.copies = printer.copyCount();
    if (printer.printRange() == QPrinter::PageRange) {
        choice.fromPage = printer.fromPage();
        choice.toPage = printer.toPage();
    }
    PrintOptions& options = choice.options;
    options.paper = paperOf(layout.pageSize());
    const QMarginsF m = layout.margins(QPageLayout::Point);
    // Margins and duplex are filled in here even if the choice applied earlier left them unset, so
    // applying the result again sets them explicitly.
    options.margins = PageMargins{m.left(), m.top(), m.right(), m.bottom()};
    options.lastPageFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    options.duplex = duplexOf(printer.duplex());
    options.grayscale = printer.colorMode() == QPrinter::GrayScale;
    if (QPrintEngine* engine = printer.printEngine()) {
        const QStringList system = engine->property(kSystemOptions).toStringList();
        // Names sit at even positions with their values after them. The bound i + 1 skips a
        // trailing name without a value: five strings give two pairs. The page order is left out
        // because lastPageFirst already carries it.
        for (qsizetype i = 0; i + 1 < system.size(); i += 2)
            if (system[i] != kOutputOrder)
                options.systemOptions.emplace_back(fromQString(system[i]),
                                                   fromQString(system[i + 1]));
    }
    return choice;
}

// Order matters to callers only as far as the list is read in sequence: the entries derived from
// the printer come first, those stored by applyPageSetup last.
std::vector<std::pair<std::string, std::string>> queueOptionsOf(const QPrinter& printer)
{
    std::vector<std::pair<std::string, std::string>> options;
    const QPageLayout layout = printer.pageLayout();
    const bool landscape = layout.orientation() == QPageLayout::Landscape;
    options.emplace_back("media", fromQString(layout.pageSize().key()));
    const int copies = printer.copyCount();
    // A single copy adds neither entry, so collation is mentioned only where there is something to
    // collate.
    if (copies > 1) {
        options.emplace_back("copies", std::to_string(copies));
        if (printer.collateCopies())
            options.emplace_back("Collate", "True");
    }
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        options.emplace_back("sides", "one-sided");
        break;
    // Automatic duplex turns on the long edge in portrait and on the short edge in landscape; the
    // two explicit modes below ignore the orientation.
    case QPrinter::DuplexAuto:
        options.emplace_back("sides", landscape ? "two-sided-short-edge" : "two-sided-long-edge");
        break;
    case QPrinter::DuplexLongSide:
        options.emplace_back("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        options.emplace_back("sides", "two-sided-short-edge");
        break;
    }
    // Present with an empty value for landscape, absent for portrait.
    if (landscape)
        options.emplace_back("landscape", "");
    if (const QPrintEngine* engine = printer.printEngine()) {
        const QStringList system = engine->property(kSystemOptions).toStringList();
        // Unlike printerChoiceOf, this keeps "outputorder", which is how the reversed page order
        // reaches the queue.
        for (qsizetype i = 0; i + 1 < system.size(); i += 2)
            options.emplace_back(fromQString(system[i]), fromQString(system[i + 1]));
    }
    return options;
}

} // namespace common::ui
