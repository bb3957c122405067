#pragma once
// What the system offers the print dialogs: the installed printers by device
// name and the fonts a printer can print with, and the sending of a finished
// printout to a queue. The programs ask the printing system
// (common/ui/QtInstalledPrinters.h); tests give a fixed set.

#include "common/DialogService.h"
#include "common/SystemPaper.h"

#include <string>
#include <utility>
#include <vector>

namespace common {

// A printout drawn whole into a file, for a queue to print as one job.
struct QueuedPrintout
{
    std::string printer; // device name as listed ("queue" or "queue/instance")
    std::string file;    // the document (PDF)
    std::string title;   // the job's name, which the queue lists
    // The job's options as the queue takes them: name and value.
    std::vector<std::pair<std::string, std::string>> options;
};

class InstalledPrinters
{
public:
    virtual ~InstalledPrinters() = default;

    // Device names in the system's order; empty when none is installed.
    virtual std::vector<std::string> printerNames() const = 0;
    // The printer the system prints to unless told otherwise; empty: none.
    virtual std::string defaultPrinterName() const = 0;
    // The font names of a printer, in the printer's order.
    virtual std::vector<std::string> fontNames(const std::string& printerName) const = 0;
    // Whether a printer takes print jobs now: its queue accepts them and is
    // not stopped. True where the printing system cannot tell.
    virtual bool acceptsJobs(const std::string& /*printerName*/) const { return true; }
    // The family the desktop offers as its general sans font; empty: none.
    virtual std::string generalSansFont() const { return {}; }
    // The paper the machine prints on where no printer names one (a PDF
    // file's), unless a set-up chose another.
    virtual PaperSize defaultPaper() const { return a4Paper(); }

    // Whether sendPrintout() can hand a finished printout to a queue. Where
    // it cannot, a printout for a queue goes the printing system's own way.
    virtual bool sendsPrintouts() const { return true; }
    // Sends the printout as one job. False when the queue did not take it
    // (it refuses jobs, is gone, or the printing system does not answer).
    virtual bool sendPrintout(const QueuedPrintout& printout) const = 0;
};

} // namespace common
