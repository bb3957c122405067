#include "common/ui/QtInstalledPrinters.h"

#include "common/SystemPaper.h"
#include "common/ui/TextQt.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPrinterInfo>

#ifdef SUITE_HAS_CUPS
#include <cups/cups.h>

#include <cstring>
#endif

namespace common::ui {

std::vector<std::string> QtInstalledPrinters::printerNames() const
{
    std::vector<std::string> names;
    for (const QString& n : QPrinterInfo::availablePrinterNames())
        names.push_back(fromQString(n));
    return names;
}

std::string QtInstalledPrinters::defaultPrinterName() const
{
    return fromQString(QPrinterInfo::defaultPrinterName());
}

std::vector<std::string> QtInstalledPrinters::fontNames(const std::string&) const
{
    std::vector<std::string> names;
    for (const QString& f : QFontDatabase::families())
        names.push_back(fromQString(f));
    return names;
}

std::string QtInstalledPrinters::generalSansFont() const
{
    // The general font names an alias ("Sans Serif"); the family it resolves
    // to is the one the font lists hold.
    return fromQString(QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family());
}

common::PaperSize QtInstalledPrinters::defaultPaper() const
{
    return common::machinePaper();
}

bool QtInstalledPrinters::acceptsJobs(const std::string& printerName) const
{
#ifdef SUITE_HAS_CUPS
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printerName.c_str(), nullptr);
    if (dest == nullptr)
        return true; // no scheduler, or not a queue it knows: nothing to tell
    // Only a queue that refuses jobs is told: a paused (stopped) one still
    // takes them and holds them until it is resumed.
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool takes = !(accepting != nullptr && (std::strcmp(accepting, "false") == 0 ||
                                                  std::strcmp(accepting, "0") == 0));
    cupsFreeDests(1, dest);
    return takes;
#else
    (void)printerName;
    return true;
#endif
}

bool QtInstalledPrinters::sendsPrintouts() const
{
#ifdef SUITE_HAS_CUPS
    return true;
#else
    return false;
#endif
}

bool QtInstalledPrinters::sendPrintout(const common::QueuedPrintout& printout) const
{
#ifdef SUITE_HAS_CUPS
    // A device "queue/instance" is the queue's: the instance only chose the
    // options.
    const std::size_t slash = printout.printer.find('/');
    const std::string queue = printout.printer.substr(0, slash);
    if (queue.empty())
        return false;
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : printout.options)
        count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
    // The user's own options for the queue or instance (lpoptions: pages per
    // sheet, ...) go with the job for what the printout does not set, as the
    // printing system's own commands send them.
    const std::string instance =
        slash == std::string::npos ? std::string() : printout.printer.substr(slash + 1);
    if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(),
                                             instance.empty() ? nullptr : instance.c_str())) {
        for (int i = 0; i < dest->num_options; ++i)
            if (cupsGetOption(dest->options[i].name, count, options) == nullptr)
                count =
                    cupsAddOption(dest->options[i].name, dest->options[i].value, count, &options);
        cupsFreeDests(1, dest);
    }
    const int job =
        cupsPrintFile(queue.c_str(), printout.file.c_str(), printout.title.c_str(), count, options);
    cupsFreeOptions(count, options);
    return job > 0;
#else
    (void)printout;
    return false;
#endif
}

} // namespace common::ui
