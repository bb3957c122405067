#include "common/PrinterSelection.h"

#include <algorithm>
#include <array>

namespace common {

std::string notAcceptingJobsMessage(const std::string& printerName)
{
    return "The printer " + printerName + " is not accepting print jobs.";
}

namespace {

int lastPositionOf(const std::vector<std::string>& names, const std::string& name)
{
    for (std::size_t i = names.size(); i-- > 0;)
        if (names[i] == name)
            return static_cast<int>(i);
    return names.empty() ? -1 : 0;
}

} // namespace

PrinterSelection::PrinterSelection(const InstalledPrinters& printers, bool offerPdfFile)
    : printers_(printers), offerPdfFile_(offerPdfFile), deviceName_(printers.defaultPrinterName())
{
    if (offerPdfFile_ && deviceName_.empty() && printers_.printerNames().empty())
        deviceName_ = kPdfFileEntry;
}

std::vector<std::string> PrinterSelection::choices() const
{
    auto names = printers_.printerNames();
    if (offerPdfFile_)
        names.emplace_back(kPdfFileEntry);
    return names;
}

std::vector<std::string> PrinterSelection::currentFonts() const
{
    // A PDF file has no fonts of its own: those of the system's printer.
    return printers_.fontNames(printsToPdfEntry() ? printers_.defaultPrinterName() : deviceName_);
}

PrinterSelection::Listing PrinterSelection::listPrinters() const
{
    Listing l;
    l.names = choices();
    l.selected = lastPositionOf(l.names, deviceName_);
    return l;
}

std::string PrinterSelection::preferredFont(const std::vector<std::string>& fonts,
                                            const std::string& generalSans)
{
    static const std::array<const char*, 4> kPreferred = {"Arial", "Courier New", "Times New Roman",
                                                          "Tahoma"};
    for (const auto& f : fonts)
        for (const char* p : kPreferred)
            if (f == p)
                return f;
    if (!generalSans.empty() && std::find(fonts.begin(), fonts.end(), generalSans) != fonts.end())
        return generalSans;
    return fonts.empty() ? std::string() : fonts.front();
}

std::string PrinterSelection::jobFontName() const
{
    return font_.name.empty() ? preferredFont(currentFonts(), printers_.generalSansFont())
                              : font_.name;
}

PrinterSelection::Listing PrinterSelection::choosePrinter(const std::string& chosen)
{
    // The font is picked on the printer that is current before the switch.
    if (font_.name.empty())
        font_.name = preferredFont(currentFonts(), printers_.generalSansFont());
    const auto names = choices();
    if (std::find(names.begin(), names.end(), chosen) != names.end() && chosen != deviceName_) {
        deviceName_ = chosen;
        outputFile_.clear();
    }
    Listing fonts;
    fonts.names = currentFonts();
    fonts.selected = lastPositionOf(fonts.names, font_.name);
    resetFontStyle();
    return fonts;
}

void PrinterSelection::chooseFont(const std::string& fontName)
{
    font_.name = fontName;
}

void PrinterSelection::resetFontStyle()
{
    font_.bold = false;
    font_.italic = false;
    font_.strikethrough = false;
    font_.underline = false;
    font_.size = 10;
    fontTransparent_ = false;
}

void PrinterSelection::takeSetupChoice(const PrinterChoice& choice)
{
    const auto names = printers_.printerNames();
    if (offerPdfFile_ && !choice.outputFile.empty())
        // The list's file entry, so that the list says where printouts go.
        deviceName_ = kPdfFileEntry;
    else if (std::find(names.begin(), names.end(), choice.printerName) != names.end())
        deviceName_ = choice.printerName;
    outputFile_ = choice.outputFile;
    orientation_ = choice.orientation;
    copies_ = std::max(1, choice.copies);
    options_ = choice.options;
    options_.paper = {};
    options_.margins.reset();
    pages_[deviceName_] = Page{choice.options.paper, choice.options.margins};
}

PrintOptions PrinterSelection::optionsFor(const std::string& device) const
{
    PrintOptions o = options_;
    if (const auto page = pages_.find(device); page != pages_.end()) {
        o.paper = page->second.paper;
        o.margins = page->second.margins;
    }
    // A PDF file has no paper of its own: without one chosen for it, the
    // machine's, not the paper of the printer chosen before.
    if (o.paper == PaperSize{} && offerPdfFile_ && device == kPdfFileEntry)
        o.paper = printers_.defaultPaper();
    return o;
}

bool PrinterSelection::canPrint() const
{
    return !outputFile_.empty() || offerPdfFile_ || !printers_.printerNames().empty();
}

PrinterChoice PrinterSelection::asChoice() const
{
    PrinterChoice c;
    // The PDF entry names no device: its output file says where to print.
    c.printerName = printsToPdfEntry() ? std::string() : deviceName_;
    c.outputFile = outputFile_;
    c.orientation = orientation_;
    c.copies = copies_;
    c.options = options();
    return c;
}

} // namespace common
