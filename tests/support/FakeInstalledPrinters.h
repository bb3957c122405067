#pragma once
// A fixed set of installed printers, each with its own fonts, for the print
// dialogs' tests.

#include "common/InstalledPrinters.h"

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct FakeInstalledPrinters : common::InstalledPrinters
{
    struct Printer
    {
        std::string name;
        std::vector<std::string> fonts;
        bool acceptsJobs = true; // false: its queue refuses jobs or is stopped
    };
    std::vector<Printer> printers;
    std::string defaultName;
    std::string generalSans;

    std::vector<std::string> printerNames() const override
    {
        std::vector<std::string> names;
        for (const auto& p : printers)
            names.push_back(p.name);
        return names;
    }
    std::string defaultPrinterName() const override { return defaultName; }
    std::vector<std::string> fontNames(const std::string& printerName) const override
    {
        for (const auto& p : printers)
            if (p.name == printerName)
                return p.fonts;
        return {};
    }
    std::string generalSansFont() const override { return generalSans; }
    bool acceptsJobs(const std::string& printerName) const override
    {
        for (const auto& p : printers)
            if (p.name == printerName)
                return p.acceptsJobs;
        return true;
    }
};

} // namespace testsupport
