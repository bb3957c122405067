#include "common/ui/QtInstalledPrinters.h"

#include "common/ui/TextQt.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPrinterInfo>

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

} // namespace common::ui
