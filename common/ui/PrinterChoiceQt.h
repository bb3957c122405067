#pragma once
// Moves the choices of a printer dialog (common::PrinterChoice) into and out
// of a QPrinter, so that the printing back-end sets up the very printer the
// user chose and tests can print to PDF through the same path.

#include "common/DialogService.h"

#include <string>
#include <utility>
#include <vector>

class QPageSize;
class QPrinter;
class QString;

namespace common::ui {

// Sets printer, output file, orientation, copies, page range and options of
// `printer` from `choice`. A non-empty outputFile selects PDF output to that
// file; otherwise the printer named (the current one when the name is empty)
// prints natively. fromPage 0 means all pages.
void applyPrinterChoice(QPrinter& printer, const PrinterChoice& choice);

// Makes the queue `name` the printer's, on the queue's own paper (with its
// margins); a paper chosen in a set-up goes over it afterwards.
void selectQueue(QPrinter& printer, const QString& name);

// The page and the options alone: paper (a paper the printer lacks becomes
// a custom size of its measures), orientation, then margins (at least the
// printer's own: smaller ones leave the printer's), page order, duplex,
// colour and the printing system's options. What the options leave unset
// stays as it is. Qt leaves the page order to the program: the queue is
// asked to carry it out.
void applyPageSetup(QPrinter& printer, PageOrientation orientation, const PrintOptions& options);

// The page size of `paper`: a standard paper by its name, any other as a
// custom size of its measures. Invalid for the printer's own paper (no name,
// no measures).
QPageSize qtPageSize(const PaperSize& paper);

// The reverse: what `printer` is set to, as a PrinterChoice. outputFile is
// filled only when the printer writes PDF.
PrinterChoice printerChoiceOf(const QPrinter& printer);

// The options a queue takes with the job `printer` drew, as Qt's own CUPS
// printing hands them: the paper, copies and their collation, the sides,
// landscape, then the printing system's options of the printer set-up.
std::vector<std::pair<std::string, std::string>> queueOptionsOf(const QPrinter& printer);

} // namespace common::ui
