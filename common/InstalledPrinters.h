#pragma once
// What the system offers the print dialogs: the installed printers by device
// name and the fonts a printer can print with. The programs ask the printing
// system (common/ui/QtInstalledPrinters.h); tests give a fixed set.

#include <string>
#include <vector>

namespace common {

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
};

} // namespace common
