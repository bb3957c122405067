#include "common/PrinterSelection.h"

#include "support/FakeInstalledPrinters.h"

#include <gtest/gtest.h>

using common::PageOrientation;
using common::PrinterSelection;
using testsupport::FakeInstalledPrinters;

namespace {

FakeInstalledPrinters printers(std::vector<FakeInstalledPrinters::Printer> list,
                               std::string defaultName)
{
    FakeInstalledPrinters p;
    p.printers = std::move(list);
    p.defaultName = std::move(defaultName);
    return p;
}

} // namespace

TEST(PrinterSelection, PreferredFontFollowsThePrintersOrder)
{
    const struct
    {
        std::vector<std::string> fonts;
        const char* chosen;
    } cases[] = {
        {{"Times New Roman", "Arial"}, "Times New Roman"},
        {{"Tahoma", "Arial"}, "Tahoma"},
        {{"Symbol", "Courier New"}, "Courier New"},
        {{"Symbol", "Wingdings"}, "Symbol"},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrinterSelection::preferredFont(c.fonts), c.chosen);
}

// Without the preferred faces the desktop's general sans face is taken, not
// the list's first (a serif or symbol face), and in every program the same.
TEST(PrinterSelection, WithoutThePreferredFontsTheGeneralSansFaceIsTaken)
{
    const struct
    {
        std::vector<std::string> fonts;
        const char* generalSans;
        const char* chosen;
    } cases[] = {
        {{"C059", "DejaVu Sans", "Z003"}, "DejaVu Sans", "DejaVu Sans"},
        {{"C059", "DejaVu Sans", "Arial"}, "DejaVu Sans", "Arial"},
        {{"C059", "Z003"}, "DejaVu Sans", "C059"},
        {{"C059", "DejaVu Sans"}, "", "C059"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrinterSelection::preferredFont(c.fonts, c.generalSans), c.chosen);

    auto fake = printers({{"Laser", {"C059", "Nimbus Sans", "Z003"}}}, "Laser");
    fake.generalSans = "Nimbus Sans";
    PrinterSelection s(fake);
    // A printout before any print dialog prints with the face a dialog would
    // preselect; a choice made in a dialog wins.
    EXPECT_EQ(s.jobFontName(), "Nimbus Sans");
    const auto fonts = s.choosePrinter("Laser");
    EXPECT_EQ(fonts.names[static_cast<std::size_t>(fonts.selected)], "Nimbus Sans");
    s.chooseFont("Z003");
    EXPECT_EQ(s.jobFontName(), "Z003");
}

// A machine without printers prints to a PDF file where the program offers
// one: that entry is the current device from the start.
TEST(PrinterSelection, WithoutPrintersThePdfFileEntryIsCurrent)
{
    const auto none = printers({}, "");
    EXPECT_TRUE(PrinterSelection(none, true).printsToPdfEntry());
    EXPECT_TRUE(PrinterSelection(none, true).canPrint());
    EXPECT_FALSE(PrinterSelection(none, false).canPrint());
    const auto one = printers({{"Laser", {"Arial"}}}, "Laser");
    EXPECT_EQ(PrinterSelection(one, true).deviceName(), "Laser");
}

TEST(PrinterSelection, ListingSelectsTheLastEqualNameAndChoosingTheFirst)
{
    const auto fake =
        printers({{"Laser", {"Arial"}}, {"Plotter", {"Symbol"}}, {"Laser", {"Tahoma"}}}, "Laser");
    PrinterSelection s(fake);
    const auto listing = s.listPrinters();
    EXPECT_EQ(listing.names, (std::vector<std::string>{"Laser", "Plotter", "Laser"}));
    EXPECT_EQ(listing.selected, 2);

    // The font comes from the printer current before the switch.
    const auto fonts = s.choosePrinter("Plotter");
    EXPECT_EQ(s.deviceName(), "Plotter");
    EXPECT_EQ(s.font().name, "Arial");
    EXPECT_EQ(fonts.names, (std::vector<std::string>{"Symbol"}));
    EXPECT_EQ(fonts.selected, 0); // Arial is not in the list: its first entry
    s.chooseFont(fonts.names[0]);
    EXPECT_EQ(s.font().name, "Symbol");

    // A name no printer has leaves the current one.
    s.choosePrinter("Gone");
    EXPECT_EQ(s.deviceName(), "Plotter");
}

TEST(PrinterSelection, FontStyleIsResetAndTheFontNameKept)
{
    const auto fake =
        printers({{"A", {"Courier New", "Arial"}}, {"B", {"Arial", "Courier New"}}}, "A");
    PrinterSelection s(fake);
    const auto first = s.choosePrinter("A");
    EXPECT_EQ(s.font().name, "Courier New");
    EXPECT_EQ(first.selected, 0);
    const auto second = s.choosePrinter("B");
    EXPECT_EQ(s.font().name, "Courier New");
    EXPECT_EQ(second.selected, 1);
    EXPECT_DOUBLE_EQ(s.font().size, 10);
    EXPECT_FALSE(s.font().bold || s.font().italic || s.font().underline || s.font().strikethrough ||
                 s.fontTransparent());
}

TEST(PrinterSelection, OutputFileSetupAndNoPrinter)
{
    const auto fake = printers({{"A", {}}, {"B", {}}}, "A");
    PrinterSelection s(fake);
    s.setOutputFile("/tmp/x.pdf");
    s.choosePrinter("A"); // the same printer again (every activation): the file stays
    EXPECT_EQ(s.outputFile(), "/tmp/x.pdf");
    s.choosePrinter("B");
    EXPECT_EQ(s.outputFile(), "");

    common::PrinterChoice setup;
    setup.printerName = "A";
    setup.orientation = PageOrientation::Landscape;
    setup.copies = 3;
    setup.options.paper = {"A5", 420, 595};
    setup.options.margins = common::PageMargins{20, 30, 20, 30};
    setup.options.systemOptions = {{"number-up", "2"}};
    s.takeSetupChoice(setup);
    EXPECT_EQ(s.deviceName(), "A");
    EXPECT_EQ(s.orientation(), PageOrientation::Landscape);
    EXPECT_TRUE(s.canPrint());
    // Each choice of the set-up goes to every later job, whatever printer
    // the list chooses then, but its paper and margins: they are A's.
    s.choosePrinter("B");
    EXPECT_EQ(s.asChoice().copies, 3);
    common::PrintOptions others = setup.options;
    others.paper = {};
    others.margins.reset();
    EXPECT_EQ(s.asChoice().options, others);
    s.choosePrinter("A");
    EXPECT_EQ(s.asChoice().options, setup.options);

    const FakeInstalledPrinters none;
    PrinterSelection empty(none);
    EXPECT_EQ(empty.listPrinters().selected, -1);
    EXPECT_FALSE(empty.canPrint());
    empty.setOutputFile("/tmp/y.pdf");
    EXPECT_TRUE(empty.canPrint());
}

TEST(PrinterSelection, PdfFileEntryLetsAMachineWithoutPrintersPrint)
{
    // No printer at all: the PDF entry is listed, selected and can print,
    // and it names no device to the printer.
    const auto none = printers({}, "");
    PrinterSelection bare(none, true);
    const auto listing = bare.listPrinters();
    EXPECT_EQ(listing.names, (std::vector<std::string>{common::kPdfFileEntry}));
    EXPECT_EQ(listing.selected, 0);
    bare.choosePrinter(listing.names[0]);
    EXPECT_TRUE(bare.printsToPdfEntry());
    EXPECT_TRUE(bare.canPrint());
    EXPECT_EQ(bare.asChoice().printerName, "");

    // With printers it comes last, takes the default printer's fonts, and
    // choosing it ends an output file chosen before.
    const auto fake = printers({{"Laser", {"Symbol", "Arial"}}}, "Laser");
    PrinterSelection s(fake, true);
    EXPECT_EQ(s.listPrinters().names, (std::vector<std::string>{"Laser", common::kPdfFileEntry}));
    s.setOutputFile("/tmp/out.pdf");
    const auto fonts = s.choosePrinter(common::kPdfFileEntry);
    EXPECT_EQ(fonts.names, (std::vector<std::string>{"Symbol", "Arial"}));
    EXPECT_EQ(fonts.selected, 1);
    EXPECT_EQ(s.outputFile(), "");
    // Not offered: the entry is not a printer.
    PrinterSelection plain(fake);
    plain.choosePrinter(common::kPdfFileEntry);
    EXPECT_EQ(plain.deviceName(), "Laser");
    EXPECT_FALSE(plain.printsToPdfEntry());
}

// A paper chosen in a set-up belongs to the printer it was chosen for: a
// printer chosen afterwards, in the list or in a set-up, brings its own (no
// paper named), and the PDF file entry the one chosen for it, else the
// machine's, never the paper of the printer chosen before.
TEST(PrinterSelection, APaperBelongsToThePrinterItWasChosenFor)
{
    auto fake = printers({{"Letter", {}}, {"A5", {}}}, "Letter");
    fake.machinePaper = {"Legal", 612, 1008};
    PrinterSelection s(fake, true);
    const common::PaperSize letter{"Letter", 612, 792}, a5{"A5", 420, 595};
    const auto setup = [&s](const std::string& printer, const common::PaperSize& paper,
                            const std::string& file = {}) {
        common::PrinterChoice c;
        c.printerName = printer;
        c.outputFile = file;
        c.options.paper = paper;
        c.options.margins = common::PageMargins{18, 18, 18, 18};
        s.takeSetupChoice(c);
    };
    const auto paper = [&s] { return s.asChoice().options.paper; };

    setup("Letter", letter); // as Setup hands back a queue's own paper
    EXPECT_EQ(paper(), letter);
    s.choosePrinter("A5");
    EXPECT_EQ(paper(), common::PaperSize{}) << "the A5 queue's own";
    EXPECT_EQ(s.asChoice().options.margins, std::nullopt) << "with its own margins";
    s.choosePrinter(common::kPdfFileEntry);
    EXPECT_EQ(paper(), fake.machinePaper) << "a file on the machine's paper";
    setup("", a5, "/tmp/setup.pdf");
    EXPECT_TRUE(s.printsToPdfEntry());
    EXPECT_EQ(paper(), a5);
    s.choosePrinter("Letter");
    EXPECT_EQ(paper(), letter) << "the paper Setup chose for it";
    setup("A5", {}); // a printer chosen in Setup, its own paper
    EXPECT_EQ(paper(), common::PaperSize{});
    s.choosePrinter(common::kPdfFileEntry);
    EXPECT_EQ(paper(), a5) << "kept for the file";
    EXPECT_EQ(s.optionsFor("Letter").paper, letter);
    EXPECT_EQ(s.optionsFor("A5").paper, common::PaperSize{});
}
