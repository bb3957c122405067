#pragma once
// A fixed set of installed printers, each with its own fonts, for the print
// dialogs' tests. What is sent to them is kept here: nothing reaches a queue
// of the machine.

#include "common/InstalledPrinters.h"

#include <fstream>
#include <functional>
#include <iterator>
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
    // A printout a printer took, with the bytes of its document.
    struct Sent
    {
        common::QueuedPrintout printout;
        std::string document;
    };
    std::vector<Printer> printers;
    std::string defaultName;
    std::string generalSans;
    // The machine's paper, which a PDF file takes unless one was chosen for it.
    common::PaperSize machinePaper = common::a4Paper();
    mutable std::vector<Sent> sent;
    // Runs each time a printout has asked whether its queue takes jobs (as
    // its job starts and before it is sent): a queue can stop meanwhile.
    std::function<void()> afterAsked;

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
    common::PaperSize defaultPaper() const override { return machinePaper; }
    bool acceptsJobs(const std::string& printerName) const override
    {
        bool takes = true;
        for (const auto& p : printers)
            if (p.name == printerName)
                takes = p.acceptsJobs;
        if (afterAsked)
            afterAsked();
        return takes;
    }
    // Taken as a queue takes it: only by a printer listed that accepts jobs.
    bool sendPrintout(const common::QueuedPrintout& printout) const override
    {
        for (const auto& p : printers)
            if (p.name == printout.printer && p.acceptsJobs) {
                std::ifstream in(printout.file, std::ios::binary);
                sent.push_back({printout, std::string(std::istreambuf_iterator<char>(in), {})});
                return true;
            }
        return false;
    }
};

} // namespace testsupport
