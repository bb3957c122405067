#pragma once
// The program's one current printer as the print dialogs choose it: device
// name, font, orientation and what the set-up dialog chose for the jobs
// (copies, paper and the rest), and the steps that list the printers and their
// fonts. Every print dialog of a program works on the same instance, so a
// printer or font chosen in one is what every later printout uses; nothing is
// stored in the configuration file.
//
// The font belongs to the printer object, not to a device: choosing another
// device keeps the font name (the platform has no fonts per printer). The
// paper (with its margins) belongs to the device a set-up chose it for:
// choosing another device, in a list or in a set-up, brings that device's
// own paper, and the PDF file entry its own or the machine's.

#include "common/DialogService.h"
#include "common/DrawingSurface.h"
#include "common/InstalledPrinters.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace common {

// What Print says when no printer is installed and no file was chosen.
inline constexpr const char* kNoPrinterMessage = "There is no printer installed.";
// What Print says when the chosen printer takes no jobs now: its queue
// refuses them or is stopped.
std::string notAcceptingJobsMessage(const std::string& printerName);
// The printer-list entry that prints to a PDF file, so that a machine without
// printers can print; the dialog asks for the file when it prints.
inline constexpr const char* kPdfFileEntry = "PDF file";

class PrinterSelection
{
public:
    // `printers` is not owned and must outlive the selection. The current
    // device starts as the system's default printer, the font name empty.
    // offerPdfFile: the printer list ends with kPdfFileEntry, which is the
    // current device when no printer is installed.
    explicit PrinterSelection(const InstalledPrinters& printers, bool offerPdfFile = false);

    const InstalledPrinters& installed() const { return printers_; }

    // Listing the printers: the device names in the system's order and the
    // position of the current device (the last equal name; 0 when none is
    // equal; -1 when the list is empty).
    struct Listing
    {
        std::vector<std::string> names;
        int selected = -1;
    };
    Listing listPrinters() const;

    // A printer chosen in the list (device name): gives the current device a
    // preferred font when its font name is empty, makes the first installed
    // printer of that name current (none: the current one stays) and resets
    // the font style. Gives the font list of the new current printer and the
    // position to select: the font name's (the last equal one), else 0; -1
    // for an empty list. The caller selects it and calls chooseFont().
    Listing choosePrinter(const std::string& deviceName);
    // A font chosen in the list: only the font name changes.
    void chooseFont(const std::string& fontName);
    // Not bold, italic, struck through, underlined or transparent; 10 points.
    void resetFontStyle();
    // Another size than the dialogs' 10 points, until the next reset.
    void setFontSize(double points) { font_.size = points; }

    // The choice of a printer set-up dialog taken back: its device when one
    // of the installed printers, its output file, its orientation, its
    // copies and its other options, which every later job carries out until
    // the next set-up; its paper and margins, which the jobs of the device
    // it ends on carry out (those of another device stay theirs). Where the
    // PDF file entry is offered, an output file makes it the device: the
    // file is then what a job's file question proposes.
    void takeSetupChoice(const PrinterChoice& choice);

    // The first of "Arial", "Courier New", "Times New Roman" and "Tahoma" in
    // the font list's own order; else generalSans when the list has it (a
    // plain face, where the list's first may be a serif or symbol font); else
    // the list's first font; empty for no fonts.
    static std::string preferredFont(const std::vector<std::string>& fonts,
                                     const std::string& generalSans = {});
    // The font name a job prints with: the chosen one, else the one the
    // print dialogs would preselect on the current printer.
    std::string jobFontName() const;

    const std::string& deviceName() const { return deviceName_; }
    // The current device is the PDF file entry.
    bool printsToPdfEntry() const { return offerPdfFile_ && deviceName_ == kPdfFileEntry; }
    // Not empty: printouts go to this PDF file instead of the device (a
    // set-up dialog's print-to-file, or a test); with the PDF file entry the
    // device, the file a job proposes when it asks for one. Choosing
    // another device ends it.
    const std::string& outputFile() const { return outputFile_; }
    void setOutputFile(std::string path) { outputFile_ = std::move(path); }
    PageOrientation orientation() const { return orientation_; }
    void setOrientation(PageOrientation o) { orientation_ = o; }
    int copies() const { return copies_; }
    // The set-up's options as a job on the current device takes them.
    PrintOptions options() const { return optionsFor(deviceName_); }
    // The same for a job on `device`: the paper and margins a set-up chose
    // for it; else none (the device's own), and for the PDF file entry the
    // machine's paper.
    PrintOptions optionsFor(const std::string& device) const;
    const FontSpec& font() const { return font_; }
    bool fontTransparent() const { return fontTransparent_; }

    // Whether a printout has somewhere to go: an installed printer, a file or
    // the PDF file entry.
    bool canPrint() const;
    // Device, output file, orientation, copies and options as a printer
    // dialog's choice.
    PrinterChoice asChoice() const;

private:
    // The installed printers' names, and the PDF file entry when offered.
    std::vector<std::string> choices() const;
    std::vector<std::string> currentFonts() const;

    const InstalledPrinters& printers_;
    bool offerPdfFile_ = false;
    std::string deviceName_;
    std::string outputFile_;
    PageOrientation orientation_ = PageOrientation::Portrait;
    int copies_ = 1;
    PrintOptions options_; // without paper and margins, which pages_ holds
    // The paper and margins a set-up chose, by the device chosen with them.
    struct Page
    {
        PaperSize paper;
        std::optional<PageMargins> margins;
    };
    std::map<std::string, Page> pages_;
    FontSpec font_{"", 10};
    bool fontTransparent_ = false;
};

} // namespace common
