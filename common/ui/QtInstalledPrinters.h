#pragma once
// The installed printers as the printing system lists them (QPrinterInfo).
// Qt knows no fonts per printer: every printer offers the font families of
// the machine.

#include "common/InstalledPrinters.h"

namespace common::ui {

class QtInstalledPrinters : public common::InstalledPrinters
{
public:
    std::vector<std::string> printerNames() const override;
    std::string defaultPrinterName() const override;
    std::vector<std::string> fontNames(const std::string& printerName) const override;
    std::string generalSansFont() const override;
    // The system's paper setting (common/SystemPaper.h).
    common::PaperSize defaultPaper() const override;
    // Asks CUPS where the suite was built with it; elsewhere true.
    bool acceptsJobs(const std::string& printerName) const override;
    // Hands the printout to CUPS where the suite was built with it.
    bool sendsPrintouts() const override;
    bool sendPrintout(const common::QueuedPrintout& printout) const override;
};

} // namespace common::ui
