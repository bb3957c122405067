// Form1 on the main window with the sample record: the Print button opens
// it modally and prints the sample to a PDF (kept as an artefact) whose
// pages are read back, the analog header clear of the first band, each
// band's channel names within it, the bit names within their rows and the
// printable area, the controls clear of one another in their font, the
// choices it keeps after Print and forgets after Cancel, the printer and
// orientation steps, and the failures it tells.

#include "quelvor/export/ui/Form1.h"
#include "quelvor/export/ui/OutputCommandSet.h"

#include "common/PrinterSelection.h"
#include "common/ScriptedDialogService.h"
#include "common/ui/ProgramPrinter.h"
#include "quelvor/program/ui/ControlForm.h"

#include "quelvor/program/analysis/ui/AnalysisWindowSet.h"
#include "quelvor/program/analysis/ui/VectorForm.h"
#include "quelvor/program/ui/SampleMainWindow.h"
#include "support/Artefacts.h"
#include "support/FakeInstalledPrinters.h"
#include "support/PdfPages.h"
#include "support/PdfPrintableArea.h"
#include "support/PlainNumber.h"
#include "support/ReadOnlyFolder.h"
#include "support/WindowTestFolder.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"
#include "tools/fixtures/quelvor/FaultRecordGenerator.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using common::PageOrientation;
using quelvor::exporting::ui::Form1;
using quelvor::exporting::ui::OutputCommandSet;
using quelvor::program::ui::ControlForm;

namespace {

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Whether one of the page's lines holds the text.
bool has(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

using testsupport::PdfWord;

std::vector<PdfWord> pageWords(const std::string& path, int page)
{
    return testsupport::pdfWordBoxes(path).at(static_cast<std::size_t>(page - 1)).words;
}

// Page `page` of the PDF as poppler draws it, in grey at kRenderDpi.
constexpr double kRenderDpi = 300;
QImage pageImage(const std::string& pdf, int page)
{
    const QTemporaryDir folder;
    const std::string n = std::to_string(page);
    const std::string prefix = folder.filePath("page").toStdString();
    testsupport::pdfdetail::run("pdftoppm -r " + std::to_string(static_cast<int>(kRenderDpi)) +
                                " -gray -singlefile -f " + n + " -l " + n + " " +
                                testsupport::pdfdetail::quoted(pdf) + " " +
                                testsupport::pdfdetail::quoted(prefix) + " 2>&1");
    return QImage(QString::fromStdString(prefix + ".pgm"))
        .convertToFormat(QImage::Format_Grayscale8);
}

// The page's width in points.
double pageWidth(const QImage& image)
{
    return image.width() * 72 / kRenderDpi;
}

// The share of ink (0 white, 1 black) in a box of the page, in points from
// its top-left corner; `most`: that of its darkest pixel.
double ink(const QImage& image, double left, double top, double right, double bottom,
           bool most = false)
{
    const double k = kRenderDpi / 72;
    const int x1 = std::max(0, static_cast<int>(std::ceil(left * k)));
    const int x2 = std::min(image.width(), static_cast<int>(right * k));
    const int y1 = std::max(0, static_cast<int>(std::ceil(top * k)));
    const int y2 = std::min(image.height(), static_cast<int>(bottom * k));
    double sum = 0;
    double darkest = 0;
    long pixels = 0;
    for (int y = y1; y < y2; ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = x1; x < x2; ++x) {
            const double v = (255 - row[x]) / 255.0;
            sum += v;
            darkest = std::max(darkest, v);
            ++pixels;
        }
    }
    return most ? darkest : pixels > 0 ? sum / static_cast<double>(pixels) : 0.0;
}

class PrintWindow : public ::testing::Test
{
protected:
    void open(std::vector<testsupport::FakeInstalledPrinters::Printer> list =
                  {{"Laser", {"Symbol", "Arial"}}, {"Plotter", {"Courier New"}}},
              const std::vector<std::string>& records = {"Sample.krv"})
    {
        printers.printers = std::move(list);
        printers.defaultName = printers.printers.empty() ? "" : printers.printers[0].name;
        ControlForm::Options options;
        options.installedPrinters = &printers;
        options.printerReady = [] { return true; };
        form = testsupport::openSampleMainWindow(
            window, dialogs, records,
            [this](quelvor::program::ui::QuelvorProgram& p) { commands = &p.output(); }, options);
        form->CommandPlot_Click();
    }
    // A record of the test's own, opened from the command line and plotted;
    // no printer installed.
    void openRecord(const std::string& path)
    {
        ControlForm::Options options;
        options.installedPrinters = &printers;
        options.printerReady = [] { return true; };
        options.arguments = {path};
        form = testsupport::openSampleMainWindow(
            window, dialogs, {},
            [this](quelvor::program::ui::QuelvorProgram& p) { commands = &p.output(); }, options);
        form->CommandPlot_Click();
    }
    Form1& print()
    {
        Form1& f = commands->printWindow();
        f.Form_Activate();
        return f;
    }
    PageOrientation orientation() { return form->programPrinter().selection().orientation(); }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    testsupport::FakeInstalledPrinters printers;
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    testsupport::MainWindowUnderTest form;
    OutputCommandSet* commands = nullptr;
};

} // namespace

TEST_F(PrintWindow, PrintButtonPrintsTheSampleToAPdfFile)
{
    // No printer installed: the PDF file entry is the list and asks where.
    open({});
    const std::string pdf = testsupport::artefactPath("QuelvorSamplePrint.pdf");
    std::filesystem::remove(pdf);
    auto& notes = form->session().notes();
    notes.NotesLoaded = true;
    notes.text.title = "Line 4 east trip";
    // More lines than a page holds in the font the page prints with.
    for (int n = 1; n <= 100; ++n)
        notes.text.note += "Note line " + std::to_string(n) + "\r\n";
    dialogs.answerSave(pdf);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        Form1& f = commands->printWindow();
        shown = f.isVisible() && f.isModal();
        f.Form_Activate();
        EXPECT_EQ(f.cmbPrinterList->count(), 1);
        EXPECT_EQ(f.cmbPrinterList->currentText().toStdString(), common::kPdfFileEntry);
        f.PrintAllCommand->click();
        if (f.isVisible())
            static_cast<QDialog&>(f).reject();
    });
    form->CommandPrint_Click();
    EXPECT_TRUE(shown);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, common::DialogKind::SaveFile);
    EXPECT_EQ(dialogs.last().file.title, "Print to PDF File");
    EXPECT_EQ(dialogs.last().file.fileName, "Sample.pdf");
    Form1& f = commands->printWindow();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.removed());
    // The file was for this run only.
    EXPECT_EQ(form->programPrinter().selection().outputFile(), "");
    EXPECT_NE(form->printer().outputFileName().toStdString(), pdf);
    // The pages read the last plot's window.
    EXPECT_EQ(f.sources().display.PlotRange.first, form->session().display().PlotStartSample);
    // The job is named after the program and the record's file.
    EXPECT_EQ(testsupport::pdfTitle(pdf), "Quelvor32 - Sample.KRV");

    // Page by page as printed: the analog page, the digital pages, then the
    // notes, which go on over further pages.
    const auto& active = form->session().records().OscFile[0];
    const std::vector<std::string> pages = testsupport::pdfPagesText(pdf);
    ASSERT_GE(pages.size(), 4u);
    std::size_t page = 0;
    const auto header = [&](const std::vector<std::string>& lines) {
        for (const std::string& text :
             {"File: " + active.FileName, active.TriggerTimeText, trimmed(active.StationName),
              trimmed(active.BayName), trimmed(active.LineName)})
            EXPECT_TRUE(has(lines, text)) << "page " << page + 1 << " lacks " << text;
    };
    const auto analog = testsupport::nonBlankLines(pages[page]);
    header(analog);
    EXPECT_TRUE(has(analog, "VScale = ") && has(analog, "IScale = "));
    for (++page; page < pages.size() &&
                 has(testsupport::nonBlankLines(pages[page]), "Page: " + std::to_string(page));
         ++page)
        header(testsupport::nonBlankLines(pages[page]));
    EXPECT_GE(page, 2u) << "no digital page";
    ASSERT_GE(pages.size() - page, 2u) << "the notes fit one page";
    std::vector<std::string> notesLines;
    for (std::size_t p = page; p < pages.size(); ++p)
        for (const std::string& line : testsupport::nonBlankLines(pages[p]))
            notesLines.push_back(trimmed(line));
    ASSERT_GE(notesLines.size(), 4u);
    EXPECT_EQ(
        std::vector<std::string>(notesLines.begin(), notesLines.begin() + 4),
        (std::vector<std::string>{"Notes Information", "TITLE:", "Line 4 east trip", "TEXT:"}));
    std::vector<std::string> noteTexts(notesLines.begin() + 4, notesLines.end());
    ASSERT_EQ(noteTexts.size(), 100u);
    for (int n = 1; n <= 100; ++n)
        EXPECT_EQ(noteTexts[static_cast<std::size_t>(n - 1)], "Note line " + std::to_string(n));
    // Every notes page is filled before the next: the first holds most of them.
    EXPECT_GT(testsupport::nonBlankLines(pages[page]).size(), 30u);
}

// The analog page's header (the records' names, then the two scales) ends
// above the first band, in the desktop's plain face the printouts fall back
// to, on portrait and landscape pages, with one record's lines and with two.
// Read back from the PDF: the band's top lies 0.4 of a band above its
// channel's name.
TEST_F(PrintWindow, TheAnalogHeaderEndsAboveTheFirstBand)
{
    open({{"Laser", {"DejaVu Sans"}}}, {"Sample.krv", "Second.krv"});
    form->programPrinter().selection().chooseFont("DejaVu Sans");
    for (const bool a5 : {false, true})
        for (const bool landscape : {false, true}) {
            for (const bool secondary : {false, true}) {
                SCOPED_TRACE(std::string(a5 ? "A5 " : "A4 ") +
                             (landscape ? "landscape" : "portrait") +
                             (secondary ? ", two records" : ", one record"));
                form->session().plotOptions().mnuDisplayOsc2 = secondary;
                const std::string pdf = testsupport::artefactPath(
                    std::string("AnalogHeader") + (a5 ? "A5" : "A4") +
                    (landscape ? "Landscape" : "Portrait") + (secondary ? "Two" : "One") + ".pdf");
                std::filesystem::remove(pdf);
                Form1& f = print();
                // A5 through a queue with a quarter inch it cannot print on; A4
                // to a PDF file.
                common::PrinterChoice choice;
                choice.printerName = "Laser";
                choice.orientation =
                    landscape ? PageOrientation::Landscape : PageOrientation::Portrait;
                choice.options.paper = a5 ? common::PaperSize{"A5", 420, 595}
                                          : common::PaperSize{"A4", 595.276, 841.89};
                if (a5)
                    choice.options.margins = common::PageMargins{18, 18, 18, 18};
                dialogs.answerPrinter(choice);
                f.Command1->click();
                form->programPrinter().selection().setOutputFile(pdf);
                f.Form_Activate();
                (landscape ? f.optPrintLandscape : f.optPrintPortrait)->click();
                f.PrintDigitalCB->setChecked(false);
                f.PrintNoteTextCB->setChecked(false);
                f.PrintAllCommand_Click();
                ASSERT_TRUE(std::filesystem::exists(pdf));

                const auto words = pageWords(pdf, 1);
                const auto find = [&](const std::string& text) {
                    const auto at = std::find_if(words.begin(), words.end(),
                                                 [&](const PdfWord& w) { return w.text == text; });
                    EXPECT_NE(at, words.end()) << text;
                    return at == words.end() ? PdfWord{} : *at;
                };
                const PdfWord iScale = find("IScale");
                const PdfWord first =
                    find(trimmed(form->session().records().AnalogChannelNames[0]));
                const PdfWord second =
                    find(trimmed(form->session().records().AnalogChannelNames[1]));
                const double band = second.yMin - first.yMin;
                ASSERT_GT(band, 0);
                EXPECT_LT(iScale.yMax, first.yMin - 0.4 * band);
                // A clear point at least between the header's last line and
                // what prints below it (the first band's ruler numbers).
                double headerBottom = 0;
                double below = 1e9;
                for (const PdfWord& w : words)
                    if (w.yMin <= iScale.yMin + 0.5)
                        headerBottom = std::max(headerBottom, w.yMax);
                    else
                        below = std::min(below, w.yMin);
                EXPECT_GE(below - headerBottom, 1.0) << "the header touches what is below it";
                // Its first line is still on the page.
                EXPECT_GT(find("File:").yMin, 0);
            }
        }
}

// Every kind of page (analog, digital, notes) of two records, upright and
// across, in the plain face the printouts fall back to: the page reader
// checks that every word lies on its page.
TEST_F(PrintWindow, EveryPageKindKeepsItsWordsOnThePageEitherWay)
{
    open({}, {"Sample.krv", "Second.krv"});
    form->programPrinter().selection().chooseFont("DejaVu Sans");
    form->session().plotOptions().mnuDisplayOsc2 = true;
    auto& notes = form->session().notes();
    notes.NotesLoaded = true;
    notes.text.title = "Line 4 east trip";
    notes.text.note = "Breaker 52-1 opened in 3 cycles\r\n";
    for (const bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        const std::string pdf = testsupport::artefactPath(
            std::string("EveryPageKind") + (landscape ? "Landscape" : "Portrait") + ".pdf");
        std::filesystem::remove(pdf);
        dialogs.answerSave(pdf);
        Form1& f = print();
        (landscape ? f.optPrintLandscape : f.optPrintPortrait)->click();
        ASSERT_TRUE(f.PrintDigitalCB->isChecked() && f.PrintNoteTextCB->isChecked());
        f.PrintAllCommand_Click();
        const std::vector<std::string> pages = testsupport::pdfPagesText(pdf);
        ASSERT_GE(pages.size(), 3u);
        EXPECT_TRUE(has(testsupport::nonBlankLines(pages.back()), "Breaker 52-1 opened"));
    }
}

// `Quelvor32 Sample.krv Other.krv`, the second a KRV720 record of another
// relay (its own station and trigger time): the printed record pages, the
// analog page and the digital pages, head with the active record's trigger
// time and names. Every open makes the reference active, whichever slot it
// read; a fault computation on the secondary makes the secondary active,
// while its traces are on the pages. Hidden, or closed, the secondary no
// longer heads pages that do not show it (they named its station under the
// reference's file name alone).
TEST_F(PrintWindow, RecordPagesHeadWithTheActiveRecordTheyShow)
{
    fixtures::FaultRecordSpec remote;
    remote.relayAt = fixtures::RelayEnd::Remote;
    fixtures::KrvRecordSpec other = fixtures::makeFaultKrvRecord(remote);
    other.stationName = fixtures::krvName("Remote End");
    const std::vector<std::uint8_t> bytes = fixtures::writeKrvRecord(other);
    std::ofstream(window.folder.file("Other.krv"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::filesystem::copy_file(std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv",
                               window.folder.file("Sample.krv"));
    ControlForm::Options options;
    options.installedPrinters = &printers;
    options.printerReady = [] { return true; };
    options.arguments = {window.folder.file("Sample.krv"), window.folder.file("Other.krv")};
    form = testsupport::openSampleMainWindow(
        window, dialogs, {},
        [this](quelvor::program::ui::QuelvorProgram& p) { commands = &p.output(); }, options);
    form->CommandPlot_Click();
    const auto& records = form->session().records();
    const auto& reference = records.OscFile[0];
    const auto& secondary = records.OscFile[1];
    ASSERT_EQ(secondary.FileName, "Other.KRV");
    ASSERT_EQ(trimmed(secondary.StationName), "Remote End");
    ASSERT_NE(trimmed(reference.StationName), "Remote End");
    ASSERT_NE(reference.TriggerTimeText, secondary.TriggerTimeText);
    ASSERT_TRUE(form->mnuDisplayOsc2->isChecked());
    // Other.krv, read last, names no digital channel: one chosen by hand
    // gives the digital page.
    auto& group = form->session().records().DigitalTraces.at(0);
    group.AnyBitDisplayed = -1;
    group.Bits[0].Displayed = 1;
    group.Bits[0].BitName = "TRIP";

    // The record pages of one print: the analog page, then the digital
    // pages, each of whose first lines is "Page: n".
    int run = 0;
    const auto recordPages = [&] {
        const std::string pdf =
            testsupport::artefactPath("ActiveRecordPages" + std::to_string(++run) + ".pdf");
        std::filesystem::remove(pdf);
        dialogs.answerSave(pdf);
        Form1& f = print();
        f.PrintNoteTextCB->setChecked(false);
        f.PrintAllCommand_Click();
        std::vector<std::vector<std::string>> pages;
        for (const std::string& page : testsupport::pdfPagesText(pdf))
            pages.push_back(testsupport::nonBlankLines(page));
        return pages;
    };
    const auto headsWith = [&](const quelvor::record::OscFileRecord& heading,
                               const quelvor::record::OscFileRecord& not_) {
        const auto pages = recordPages();
        EXPECT_GE(pages.size(), 2u) << "no digital page";
        for (std::size_t p = 0; p < pages.size(); ++p) {
            EXPECT_TRUE(has(pages[p], heading.TriggerTimeText)) << "page " << p + 1;
            EXPECT_TRUE(has(pages[p], trimmed(heading.StationName))) << "page " << p + 1;
            EXPECT_FALSE(has(pages[p], not_.TriggerTimeText)) << "page " << p + 1;
            EXPECT_FALSE(has(pages[p], trimmed(not_.StationName))) << "page " << p + 1;
        }
    };
    {
        SCOPED_TRACE("both records opened");
        headsWith(reference, secondary);
    }
    {
        SCOPED_TRACE("the secondary analysed, as a fault computation on it leaves it");
        form->session().setActiveFileIndex(1);
        headsWith(secondary, reference);
    }
    {
        SCOPED_TRACE("the secondary analysed, its traces hidden");
        form->mnuDisplayOsc2->trigger();
        ASSERT_FALSE(form->mnuDisplayOsc2->isChecked());
        headsWith(reference, secondary);
    }
    {
        SCOPED_TRACE("the secondary analysed, then closed");
        form->mnuDisplayOsc2->trigger();
        ASSERT_TRUE(form->mnuDisplayOsc2->isChecked());
        form->session().setActiveFileIndex(1);
        form->mnuCloseOsc2_Click();
        EXPECT_EQ(form->session().activeFileIndex(), 0);
        headsWith(reference, secondary);
    }
}

// A colour print of a reference and a secondary record: the secondary's
// traces and its digital "on" rows in its colour, magenta,
// on the pages as poppler draws them; the reference's in black.
TEST_F(PrintWindow, AColourPrintShowsTheSecondaryInItsColour)
{
    open({}, {"Sample.krv", "Second.krv"});
    form->session().plotOptions().mnuDisplayOsc2 = true;
    const std::string pdf = testsupport::artefactPath("SecondaryInColour.pdf");
    std::filesystem::remove(pdf);
    dialogs.answerSave(pdf);
    Form1& f = print();
    f.Color->setChecked(true);
    f.PrintNoteTextCB->setChecked(false);
    f.PrintAllCommand_Click();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    ASSERT_GE(testsupport::pdfPageCount(pdf), 2);

    constexpr int dpi = 100;
    const auto colourPage = [&](int page) {
        const QTemporaryDir folder;
        const std::string n = std::to_string(page);
        const std::string prefix = folder.filePath("page").toStdString();
        testsupport::pdfdetail::run("pdftoppm -r " + std::to_string(dpi) + " -singlefile -f " + n +
                                    " -l " + n + " " + testsupport::pdfdetail::quoted(pdf) + " " +
                                    testsupport::pdfdetail::quoted(prefix) + " 2>&1");
        return QImage(QString::fromStdString(prefix + ".ppm"))
            .convertToFormat(QImage::Format_RGB32);
    };
    // Pixels of the secondary's magenta in a box of the page (points).
    const auto magenta = [&](const QImage& image, double left, double top, double right,
                             double bottom) {
        const double k = dpi / 72.0;
        int count = 0;
        for (int y = std::max(0, static_cast<int>(top * k));
             y < std::min(image.height(), static_cast<int>(std::ceil(bottom * k))); ++y)
            for (int x = std::max(0, static_cast<int>(left * k));
                 x < std::min(image.width(), static_cast<int>(std::ceil(right * k))); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 180 && c.blue() > 180 && c.green() < 120;
            }
        return count;
    };
    const QImage analog = colourPage(1);
    ASSERT_FALSE(analog.isNull());
    const double width = analog.width() * 72.0 / dpi, height = analog.height() * 72.0 / dpi;
    const auto words = pageWords(pdf, 1);
    const auto sec = std::find_if(words.begin(), words.end(),
                                  [](const PdfWord& w) { return w.text == "Second.KRV"; });
    const auto ref = std::find_if(words.begin(), words.end(),
                                  [](const PdfWord& w) { return w.text == "Sample.KRV"; });
    ASSERT_NE(sec, words.end());
    ASSERT_NE(ref, words.end());
    EXPECT_EQ(magenta(analog, ref->xMin, ref->yMin, ref->xMax, ref->yMax), 0) << "reference";
    // The traces, below the header.
    EXPECT_GT(magenta(analog, 0, sec->yMax + 20, width, height), 200) << "traces";
    const QImage digital = colourPage(2);
    EXPECT_GT(magenta(digital, 0, 0, width, height), 50) << "digital rows";
}

// Two COMTRADE records of other channels side by side, twelve (IA ... IP,
// I0, I2, VA ... VS, V0, V2, with TRIP_A, PICKUP and CB_52A) and eight (IA
// ... IN, VA ... VN, with or without TRIP_A and ZONE2), both ways round, as
// on the screen: on the analog page each record's name of channel k stands
// in band k (a secondary's name that differs from the reference's below it,
// in its colour, magenta, on a colour print); the digital pages name the
// reference's digital channels, with a secondary that has none too, and the
// secondary's own after them.
TEST_F(PrintWindow, TwoRecordsPrintEachChannelUnderItsOwnName)
{
    const std::vector<fixtures::SlotChannel> twelve{
        {"IA", true},  {"IB", true},  {"IC", true},  {"IP", true},  {"I0", true},  {"I2", true},
        {"VA", false}, {"VB", false}, {"VC", false}, {"VS", false}, {"V0", false}, {"V2", false}};
    const std::vector<fixtures::SlotChannel> eight{{"IA", true},  {"IB", true},  {"IC", true},
                                                   {"IN", true},  {"VA", false}, {"VB", false},
                                                   {"VC", false}, {"VN", false}};
    const std::vector<std::string> trips{"TRIP_A", "PICKUP", "CB_52A"};
    struct Case
    {
        std::string name;
        std::array<const std::vector<fixtures::SlotChannel>*, 2> analogs;
        std::array<std::vector<std::string>, 2> digitals;
        std::vector<std::string> digitalNames;
    };
    const std::vector<Case> cases{
        {"TwelveFirst", {&twelve, &eight}, {trips, {}}, trips},
        {"EightFirst",
         {&eight, &twelve},
         {std::vector<std::string>{"TRIP_A", "ZONE2"}, trips},
         {"TRIP_A", "ZONE2", "PICKUP", "CB_52A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlForm::Options options;
        options.installedPrinters = &printers;
        options.printerReady = [] { return true; };
        for (int r = 0; r < 2; ++r)
            options.arguments.push_back(fixtures::writeChannelSlotRecord(
                window.folder.path(), c.name + (r == 0 ? "Ref" : "Sec"),
                *c.analogs[static_cast<std::size_t>(r)], c.digitals[static_cast<std::size_t>(r)]));
        form = testsupport::openSampleMainWindow(
            window, dialogs, {},
            [this](quelvor::program::ui::QuelvorProgram& p) { commands = &p.output(); }, options);
        ASSERT_TRUE(form->session().secondaryFileOpen());
        form->CommandPlot_Click();
        const std::string pdf = testsupport::artefactPath("TwoRecords" + c.name + ".pdf");
        std::filesystem::remove(pdf);
        dialogs.answerSave(pdf);
        Form1& f = print();
        f.Color->setChecked(true);
        f.PrintNoteTextCB->setChecked(false);
        f.PrintAllCommand_Click();
        ASSERT_TRUE(std::filesystem::exists(pdf));

        const auto words = pageWords(pdf, 1);
        const auto named = [&](const std::string& text) {
            std::vector<PdfWord> found;
            std::copy_if(words.begin(), words.end(), std::back_inserter(found),
                         [&](const PdfWord& w) { return w.text == text; });
            return found;
        };
        ASSERT_EQ(named("IA").size(), 1u);
        ASSERT_EQ(named("IB").size(), 1u);
        const double first = named("IA")[0].yMin;
        const double band = named("IB")[0].yMin - first;
        ASSERT_GT(band, 0);
        // The page in colour, 100 dots an inch, to tell the names' colours.
        const QTemporaryDir folder;
        const std::string prefix = folder.filePath("page").toStdString();
        testsupport::pdfdetail::run("pdftoppm -r 100 -singlefile -f 1 -l 1 " +
                                    testsupport::pdfdetail::quoted(pdf) + " " +
                                    testsupport::pdfdetail::quoted(prefix) + " 2>&1");
        const QImage page =
            QImage(QString::fromStdString(prefix + ".ppm")).convertToFormat(QImage::Format_RGB32);
        const auto magenta = [&](const PdfWord& w) {
            const double k = 100 / 72.0;
            int count = 0;
            for (int y = static_cast<int>(w.yMin * k); y < static_cast<int>(std::ceil(w.yMax * k));
                 ++y)
                for (int x = static_cast<int>(w.xMin * k);
                     x < static_cast<int>(std::ceil(w.xMax * k)); ++x) {
                    const QColor q = page.pixelColor(x, y);
                    count += q.red() > 180 && q.blue() > 180 && q.green() < 120;
                }
            return count;
        };
        for (int r = 0; r < 2; ++r) {
            const auto& own = *c.analogs[static_cast<std::size_t>(r)];
            const auto& other = *c.analogs[static_cast<std::size_t>(1 - r)];
            for (std::size_t k = 0; k < own.size(); ++k) {
                const bool alike = k < other.size() && other[k].name == own[k].name;
                SCOPED_TRACE((r == 0 ? "reference's " : "secondary's ") + own[k].name);
                bool found = false;
                for (const PdfWord& w : named(own[k].name)) {
                    const double at = (w.yMin - first) / band;
                    if (at < static_cast<double>(k) - 0.4 || at > static_cast<double>(k) + 0.6)
                        continue;
                    found = found || alike || (r == 1 ? magenta(w) > 0 : magenta(w) == 0);
                }
                EXPECT_TRUE(found) << "not in band " << k << " in its record's colour";
            }
        }

        std::vector<std::string> digitalWords;
        const auto pages = testsupport::pdfWordBoxes(pdf);
        for (std::size_t p = 1; p < pages.size(); ++p)
            for (const PdfWord& w : pages[p].words)
                digitalWords.push_back(w.text);
        for (const std::string& name : c.digitalNames)
            EXPECT_EQ(std::count(digitalWords.begin(), digitalWords.end(), name), 1)
                << name << " on the digital pages";
        form->close();
    }
}

// A reference and a secondary that name each channel otherwise (the
// secondary's channels in another order: its name of a row is the
// reference's of the next), short names and names too long for one line,
// printed in colour on A5, A4 and Letter, upright and across. Read back from
// the PDF, the names left of the rulers in reading order are the rows' names
// whole, each row's in its own band, and a point at least clear of the next
// row's (across A5 the secondary's "Ic" stood on the next row's "3Io").
TEST_F(PrintWindow, EachRowsNamesStandClearOfTheNextRows)
{
    const std::vector<std::string> shortNames{"Ia", "Ib", "Ic",  "Ip",  "3Io", "3I2", "Ir",
                                              "Ix", "In", "Iy",  "Va",  "Vb",  "Vc",  "Vs",
                                              "Vx", "Vr", "3Vo", "3V2", "Vn",  "Vy"};
    const std::vector<std::string> longNames{"LINE 4 EAST FEEDER PHASE A CURRENT",
                                             "Ib",
                                             "NORTH_BUSBAR_SECTION_2_VOLTAGE",
                                             "Transformer T2 neutral",
                                             "3Io",
                                             "LINE 4 EAST FEEDER PHASE C CURRENT",
                                             "Va",
                                             "Vb",
                                             "BUS COUPLER 52-7 VOLTAGE",
                                             "Vs"};
    struct Names
    {
        const char* name;
        const std::vector<std::string>* reference;
    };
    struct Paper
    {
        const char* name;
        common::PaperSize size;
    };
    const std::vector<Paper> papers{{"A5", {"A5", 420, 595}},
                                    {"A4", {"A4", 595.276, 841.89}},
                                    {"Letter", {"Letter", 612, 792}}};
    for (const Names names : {Names{"Short", &shortNames}, Names{"Long", &longNames}}) {
        SCOPED_TRACE(names.name);
        const std::vector<std::string>& reference = *names.reference;
        const std::size_t n = reference.size();
        std::vector<std::string> secondary;
        for (std::size_t k = 0; k < n; ++k)
            secondary.push_back(reference[(k + 1) % n]);
        std::vector<fixtures::SlotChannel> ref, sec;
        for (std::size_t k = 0; k < n; ++k) {
            ref.push_back({reference[k], k < n / 2});
            sec.push_back({secondary[k], k < n / 2});
        }
        ControlForm::Options options;
        printers.printers = {{"Laser", {"DejaVu Sans"}}};
        printers.defaultName = "Laser";
        options.installedPrinters = &printers;
        options.printerReady = [] { return true; };
        options.arguments = {fixtures::writeChannelSlotRecord(
                                 window.folder.path(), names.name + std::string("Ref"), ref, {}),
                             fixtures::writeChannelSlotRecord(
                                 window.folder.path(), names.name + std::string("Sec"), sec, {})};
        form = testsupport::openSampleMainWindow(
            window, dialogs, {},
            [this](quelvor::program::ui::QuelvorProgram& p) { commands = &p.output(); }, options);
        ASSERT_TRUE(form->session().secondaryFileOpen());
        form->CommandPlot_Click();
        form->programPrinter().selection().chooseFont("DejaVu Sans");
        // Every channel has its band.
        int ticked = 0;
        for (int i = 0; i < 20; ++i)
            ticked += form->session().setupChoices().ticked(i) ? 1 : 0;
        ASSERT_EQ(ticked, static_cast<int>(n));

        for (const Paper& paper : papers)
            for (const bool landscape : {false, true}) {
                const std::string name =
                    names.name + std::string(paper.name) + (landscape ? "Landscape" : "Portrait");
                SCOPED_TRACE(name);
                const std::string pdf = testsupport::artefactPath("RowNames" + name + ".pdf");
                std::filesystem::remove(pdf);
                Form1& f = print();
                common::PrinterChoice choice;
                choice.printerName = "Laser";
                choice.orientation =
                    landscape ? PageOrientation::Landscape : PageOrientation::Portrait;
                choice.options.paper = paper.size;
                choice.options.margins = common::PageMargins{18, 18, 18, 18};
                dialogs.answerPrinter(choice);
                f.Command1->click();
                form->programPrinter().selection().setOutputFile(pdf);
                f.Form_Activate();
                (landscape ? f.optPrintLandscape : f.optPrintPortrait)->click();
                f.Color->setChecked(true);
                f.PrintDigitalCB->setChecked(false);
                f.PrintNoteTextCB->setChecked(false);
                f.PrintAllCommand_Click();
                ASSERT_TRUE(std::filesystem::exists(pdf));

                // The bands in points: 12000 page units from -1800 down the
                // printable area, the rows' 7920 from 0. The names stand left
                // of the rulers, which start 0.183 of its width from its left.
                const QRectF area = form->printer().pageLayout().paintRect(QPageLayout::Point);
                ASSERT_EQ(area.width() > area.height(), landscape);
                const double unit = area.height() / 12000;
                const double band = 7920 * unit / static_cast<double>(n);
                const auto bandTop = [&](std::size_t k) {
                    return area.top() + 1800 * unit + static_cast<double>(k) * band;
                };
                const double rulers = area.left() + 0.18 * area.width();

                std::vector<PdfWord> column;
                for (const PdfWord& w : pageWords(pdf, 1))
                    if (w.xMax < rulers && w.yMin > bandTop(0) - 0.5 && w.yMax < bandTop(n) + 0.5)
                        column.push_back(w);
                std::ranges::sort(column, [](const PdfWord& a, const PdfWord& b) {
                    return std::abs(a.yMin - b.yMin) > 0.05 ? a.yMin < b.yMin : a.xMin < b.xMin;
                });
                // The column's words row by row: each row's letters, the
                // reference's then the secondary's, whatever lines they
                // break into.
                const auto letters = [](const std::string& text) {
                    std::string l;
                    for (char c : text)
                        if (c != ' ')
                            l += c;
                    return l;
                };
                std::size_t at = 0;
                double lastBottom = 0;
                bool readAll = true;
                for (std::size_t k = 0; k < n && readAll; ++k) {
                    SCOPED_TRACE("row " + std::to_string(k + 1) + ": " + reference[k] + " / " +
                                 secondary[k]);
                    const std::string whole = letters(reference[k]) + letters(secondary[k]);
                    std::string read;
                    double top = 1e9, bottom = 0;
                    while (at < column.size() && read.size() < whole.size() &&
                           whole.starts_with(read + letters(column[at].text))) {
                        read += letters(column[at].text);
                        top = std::min(top, column[at].yMin);
                        bottom = std::max(bottom, column[at].yMax);
                        ++at;
                    }
                    readAll = read == whole;
                    if (!readAll) {
                        ADD_FAILURE() << "read " << read << ", next in the column: "
                                      << (at < column.size() ? column[at].text : "nothing");
                        continue;
                    }
                    EXPECT_GE(top, bandTop(k) - 0.2);
                    EXPECT_LE(bottom, bandTop(k + 1) + 0.2);
                    if (k > 0) {
                        EXPECT_GE(top - lastBottom, 1.0) << "on the row above";
                    }
                    lastBottom = bottom;
                }
                if (readAll) {
                    EXPECT_EQ(at, column.size()) << "words in the column that no row names";
                }
            }
        form->close();
    }
}

// The sample record's digital pages on A5 upright and across, with a
// laser printer's quarter inch it cannot print on, in the plain face the
// printouts fall back to: each bit's name, right of its row, ends inside the
// printable area ("Phase Selection Zone Ground A" ran into the right margin
// and off the page), smaller where it must, every word of it kept; nothing
// is drawn in the margins.
TEST_F(PrintWindow, BitNamesStayInsideThePrintableArea)
{
    open();
    form->programPrinter().selection().chooseFont("DejaVu Sans");
    for (const bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        Form1& f = print();
        common::PrinterChoice choice;
        choice.printerName = "Laser";
        choice.orientation = landscape ? PageOrientation::Landscape : PageOrientation::Portrait;
        choice.options.paper = {"A5", 420, 595};
        choice.options.margins = common::PageMargins{18, 18, 18, 18};
        dialogs.answerPrinter(choice);
        f.Command1->click();
        const std::string pdf = testsupport::artefactPath(
            std::string("BitNames") + (landscape ? "Landscape" : "Portrait") + ".pdf");
        std::filesystem::remove(pdf);
        form->programPrinter().selection().setOutputFile(pdf);
        f.Form_Activate();
        f.PrintAnalogCB->setChecked(false);
        f.PrintNoteTextCB->setChecked(false);
        f.PrintAllCommand_Click();
        ASSERT_TRUE(std::filesystem::exists(pdf));
        const QMarginsF m = form->printer().pageLayout().margins(QPageLayout::Point);
        ASSERT_GE(m.right(), 18);
        // Every word's box short of the right margin, and no ink in any
        // margin (a word's box reaches above its letters).
        EXPECT_EQ(testsupport::wordsOutsidePrintableArea(pdf, {0, 0, m.right(), 0}),
                  std::vector<std::string>{});
        const int pages = testsupport::pdfPageCount(pdf);
        ASSERT_GE(pages, 2);
        for (int page = 1; page <= pages; ++page) {
            const QImage image = pageImage(pdf, page);
            const double w = pageWidth(image);
            const double h = image.height() * 72 / kRenderDpi;
            EXPECT_LT(ink(image, w - m.right(), 0, w, h, true), 0.5) << "right, page " << page;
            EXPECT_LT(ink(image, 0, 0, m.left(), h, true), 0.5) << "left, page " << page;
            EXPECT_LT(ink(image, 0, 0, w, m.top(), true), 0.5) << "top, page " << page;
            EXPECT_LT(ink(image, 0, h - m.bottom(), w, h, true), 0.5) << "bottom, page " << page;
        }
        std::string text;
        for (const std::string& page : testsupport::pdfPagesText(pdf))
            text += page;
        EXPECT_NE(text.find("Phase Selection Zone Ground A"), std::string::npos);
    }
}

// The sample record's digital pages on A4 through the PDF file entry and on
// A5 through a laser printer's queue with a quarter inch it cannot print on,
// upright and across, in the plain face the printouts fall back to. Rows lie
// 126 of the page's 12000 units apart, a group's first 378 below its title's
// top, and a bit's name prints from 100 units above its row's line: so each
// name lies within its row's band, from there to where the next row's name
// begins, clear of the names above and below (across, the rows are closer
// than the pages' 7-point text is high, and the names ran into each other).
TEST_F(PrintWindow, BitNamesFitTheirRows)
{
    open({{"Laser", {"DejaVu Sans"}}});
    form->programPrinter().selection().chooseFont("DejaVu Sans");
    struct Case
    {
        const char* name;
        bool a5;
        bool landscape;
    };
    const auto squeezed = [](std::string text) {
        text = trimmed(text);
        text.erase(std::unique(text.begin(), text.end(),
                               [](char a, char b) { return a == ' ' && b == ' '; }),
                   text.end());
        return text;
    };
    const auto& records = form->session().records();
    const auto& display = form->session().display();
    std::map<std::string, std::vector<double>> nameHeights;
    for (const Case c : {Case{"A4Portrait", false, false}, Case{"A4Landscape", false, true},
                         Case{"A5Portrait", true, false}, Case{"A5Landscape", true, true}}) {
        SCOPED_TRACE(c.name);
        const std::string pdf = testsupport::artefactPath(std::string("BitRows") + c.name + ".pdf");
        std::filesystem::remove(pdf);
        Form1& f = print();
        common::PrinterChoice choice;
        choice.printerName = "Laser";
        choice.orientation = c.landscape ? PageOrientation::Landscape : PageOrientation::Portrait;
        if (c.a5) {
            choice.options.paper = {"A5", 420, 595};
            choice.options.margins = common::PageMargins{18, 18, 18, 18};
        } else {
            choice.options.paper = {"A4", 595.276, 841.89};
        }
        dialogs.answerPrinter(choice);
        f.Command1->click();
        form->programPrinter().selection().setOutputFile(pdf);
        f.Form_Activate();
        (c.landscape ? f.optPrintLandscape : f.optPrintPortrait)->click();
        f.PrintAnalogCB->setChecked(false);
        f.PrintNoteTextCB->setChecked(false);
        f.PrintAllCommand_Click();
        ASSERT_TRUE(std::filesystem::exists(pdf));

        // Page units in points, and the names' column, from the printable
        // area and the printed window (1.45 of its width from 0.15 of it
        // before its start).
        // Across, a unit is as tall as upright: 12000 of them span the
        // paper's long side.
        const QRectF area = form->printer().pageLayout().paintRect(QPageLayout::Point);
        ASSERT_EQ(area.width() > area.height(), c.landscape);
        const double unit = std::max(area.width(), area.height()) / 12000;
        const auto& time = records.SampleTimeAxis;
        const double start = time.at(static_cast<std::size_t>(display.PlotStartSample));
        const double W = time.at(static_cast<std::size_t>(display.PlotEndSample)) - start;
        const double column =
            area.left() + (display.NotesColumnX - (start - 0.15 * W)) / (1.45 * W) * area.width();

        // The groups' titles and names in print order.
        std::vector<std::string> titles;
        std::vector<std::vector<std::string>> names;
        const auto groups = std::min<std::size_t>(
            records.DigitalTraces.size(), static_cast<std::size_t>(records.DigitalWordCount) + 1);
        for (std::size_t j = 0; j < groups; ++j) {
            const auto& group = records.DigitalTraces[j];
            if (group.AnyBitDisplayed == 0)
                continue;
            titles.push_back(squeezed(group.GroupName + "  ( " + std::to_string(j + 1) + " )"));
            names.emplace_back();
            for (int b = 0; b <= 15; ++b) {
                const auto& bit = group.Bits[static_cast<std::size_t>(b)];
                if (records.NoDigitalDataFound != 0 || (bit.Displayed == 1 && bit.InUse != 0))
                    names.back().push_back(squeezed(bit.BitName));
            }
        }
        ASSERT_FALSE(titles.empty());

        // Each page's lines of words, left of the names' column and in it.
        std::size_t group = 0;
        const auto pages = testsupport::pdfWordBoxes(pdf);
        for (std::size_t page = 0; page < pages.size(); ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            struct Line
            {
                std::string text;
                double top = 0;
                double bottom = 0;
            };
            std::vector<Line> left, right;
            std::vector<PdfWord> words = pages[page].words;
            std::ranges::sort(words, [](const PdfWord& a, const PdfWord& b) {
                return std::tie(a.yMin, a.xMin) < std::tie(b.yMin, b.xMin);
            });
            for (const PdfWord& w : words) {
                auto& lines = w.xMin >= column - 0.5 ? right : left;
                if (!lines.empty() && std::abs(lines.back().top - w.yMin) < 0.05) {
                    lines.back().text += " " + w.text;
                    lines.back().bottom = std::max(lines.back().bottom, w.yMax);
                } else {
                    lines.push_back({w.text, w.yMin, w.yMax});
                }
            }
            std::size_t name = 0;
            for (const Line& title : left) {
                if (group >= titles.size() || title.text != titles[group])
                    continue;
                SCOPED_TRACE(title.text);
                for (std::size_t k = 0; k < names[group].size(); ++k) {
                    const std::string& whole = names[group][k];
                    if (whole.empty())
                        continue; // a row without a name
                    ASSERT_LT(name, right.size()) << whole;
                    const Line& shown = right[name++];
                    const std::string ellipsis = "\xE2\x80\xA6";
                    EXPECT_TRUE(shown.text == whole ||
                                (shown.text.ends_with(ellipsis) &&
                                 whole.starts_with(
                                     shown.text.substr(0, shown.text.size() - ellipsis.size()))))
                        << shown.text << " for " << whole;
                    nameHeights[c.name].push_back(shown.bottom - shown.top);
                    const double top = title.top + (278 + 126 * static_cast<double>(k)) * unit;
                    const double bottom = top + 126 * unit;
                    EXPECT_GE(shown.top, top - 0.2) << whole;
                    EXPECT_LE(shown.bottom, bottom + 0.2) << whole;
                    if (name > 1 && k > 0 && !names[group][k - 1].empty()) {
                        EXPECT_LE(right[name - 2].bottom, shown.top)
                            << right[name - 2].text << " runs into " << whole;
                    }
                }
                ++group;
            }
            EXPECT_EQ(name, right.size()) << "words in the names' column that no row names";
        }
        EXPECT_EQ(group, titles.size());
    }
    // The names as readable across as upright on the same paper (they
    // printed half as high across).
    const auto median = [&](const char* name) {
        auto v = nameHeights[name];
        if (v.empty())
            return 0.0;
        std::ranges::sort(v);
        return v[v.size() / 2];
    };
    for (const auto& [upright, across] :
         {std::pair{"A4Portrait", "A4Landscape"}, std::pair{"A5Portrait", "A5Landscape"}}) {
        EXPECT_GT(median(upright), 5) << upright;
        EXPECT_GE(median(across), 0.9 * median(upright)) << across;
    }
}

// A job that fails (the vector window's P to a file that cannot be
// written) leaves the program's printer ready: a print to a PDF file still
// prints.
TEST_F(PrintWindow, APdfFilePrintsAfterAFailedJob)
{
    open({});
    auto& analysis = form.program().analysis();
    analysis.showVectorForm();
    quelvor::program::analysis::ui::VectorForm& vectors = *analysis.vectorForm();
    vectors.Form_Activate();
    dialogs.clear();
    dialogs.answerSave(window.folder.file("no such folder/Vectors.pdf"));
    vectors.CommandPrint->click();
    ASSERT_FALSE(dialogs.messageTexts().empty());
    EXPECT_EQ(dialogs.messageTexts().back().rfind("The printer could not print the page.", 0), 0u);
    vectors.close();

    const std::string pdf = testsupport::artefactPath("QuelvorPrintAfterFailure.pdf");
    std::filesystem::remove(pdf);
    dialogs.clear();
    dialogs.answerSave(pdf);
    QTimer::singleShot(0, [&] {
        Form1& f = commands->printWindow();
        f.Form_Activate();
        f.PrintAllCommand->click();
        // A failed print keeps the window up: closed here, the test goes on.
        if (f.isVisible())
            static_cast<QDialog&>(f).reject();
    });
    form->CommandPrint_Click();
    EXPECT_TRUE(dialogs.messageTexts().empty());
    EXPECT_GE(testsupport::pdfPageCount(pdf), 2);
}

TEST_F(PrintWindow, PrintKeepsTheChoicesCancelForgetsThem)
{
    open();
    form->programPrinter().selection().setOutputFile(window.folder.file("kept.pdf"));
    Form1* f = &print();
    EXPECT_TRUE(f->optPrintPortrait->isChecked());
    EXPECT_TRUE(f->PrintAnalogCB->isChecked() && f->PrintDigitalCB->isChecked() &&
                f->PrintNoteTextCB->isChecked());
    EXPECT_FALSE(f->Color->isChecked());
    EXPECT_EQ(f->windowTitle(), "Printer");

    f->PrintAnalogCB->setChecked(false);
    f->PrintDigitalCB->setChecked(false);
    f->Color->setChecked(true);
    f->optPrintLandscape->click();
    EXPECT_EQ(orientation(), PageOrientation::Landscape);
    f->PrintAllCommand_Click();
    EXPECT_TRUE(dialogs.messageTexts().empty());
    EXPECT_TRUE(std::filesystem::exists(window.folder.file("kept.pdf")));
    EXPECT_EQ(f->pages().PrintInColor, 0); // the notes page alone does not read it

    Form1* again = &print();
    EXPECT_EQ(again, f);
    EXPECT_TRUE(again->optPrintLandscape->isChecked());
    EXPECT_FALSE(again->PrintAnalogCB->isChecked());
    EXPECT_TRUE(again->Color->isChecked());
    EXPECT_EQ(orientation(), PageOrientation::Landscape);

    // Its place is saved when it is removed, not when it prints.
    EXPECT_EQ(form->session().config().Get_Ini_String("PrintScreenMode", "none"), "none");
    again->Command3->click();
    EXPECT_TRUE(again->removed());
    EXPECT_EQ(form->session().config().Get_Ini_String("PrintScreenMode", "none"), "0");
    settle();
    Form1& fresh = print();
    EXPECT_TRUE(fresh.optPrintPortrait->isChecked());
    EXPECT_TRUE(fresh.PrintAnalogCB->isChecked() && fresh.PrintDigitalCB->isChecked() &&
                fresh.PrintNoteTextCB->isChecked());
    EXPECT_FALSE(fresh.Color->isChecked());
    EXPECT_EQ(orientation(), PageOrientation::Portrait);
}

// Every control of the window in its font, beside the others: in the
// application's font and in a larger one, each shows its whole text, lies
// inside its window or frame below the frame's caption, and overlaps no
// other; a click on the Color box's square ticks it and the window stays.
TEST_F(PrintWindow, NoControlCoversAnotherTheColorBoxTakesItsClick)
{
    open();
    Form1& f = print();
    f.show();
    QFont larger = f.font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    for (const QFont& font : {f.font(), larger}) {
        SCOPED_TRACE(font.toString().toStdString());
        f.setFont(font);
        QCoreApplication::processEvents();
        f.grab().save(QString::fromStdString(testsupport::artefactPath(
            "PrintWindow" + std::to_string(font.pointSize()) + "pt.png")));
        const std::vector<std::pair<const char*, QWidget*>> controls = {
            {"lblPrinter", f.lblPrinter},
            {"cmbPrinterList", f.cmbPrinterList},
            {"lblFont", f.lblFont},
            {"cmbFontList", f.cmbFontList},
            {"Command1", f.Command1},
            {"fraPrinterOrientation", f.fraPrinterOrientation},
            {"optPrintPortrait", f.optPrintPortrait},
            {"optPrintLandscape", f.optPrintLandscape},
            {"Frame1", f.Frame1},
            {"PrintAnalogCB", f.PrintAnalogCB},
            {"PrintDigitalCB", f.PrintDigitalCB},
            {"PrintNoteTextCB", f.PrintNoteTextCB},
            {"Color", f.Color},
            {"PrintAllCommand", f.PrintAllCommand},
            {"Command3", f.Command3}};
        const auto inWindow = [&f](const QWidget* w) {
            return QRect(w->mapTo(&f, QPoint(0, 0)), w->size());
        };
        for (const auto& [name, w] : controls) {
            EXPECT_GE(w->width(), w->sizeHint().width()) << name;
            EXPECT_GE(w->height(), w->sizeHint().height()) << name;
            EXPECT_TRUE(w->parentWidget()->contentsRect().contains(w->geometry())) << name;
        }
        for (const auto& [aName, a] : controls) {
            for (const auto& [bName, b] : controls) {
                if (a != b && !a->isAncestorOf(b) && !b->isAncestorOf(a)) {
                    EXPECT_FALSE(inWindow(a).intersects(inWindow(b))) << aName << " and " << bName;
                }
            }
        }
    }

    // The user's click on the Color box's square, where the window shows it.
    QStyleOptionButton option;
    option.initFrom(f.Color);
    const QRect square =
        f.Color->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, f.Color);
    const QPoint at = f.Color->mapTo(&f, square.center());
    QWidget* hit = f.childAt(at);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit, f.Color);
    const QPointF local = hit->mapFrom(&f, at);
    QMouseEvent press(QEvent::MouseButtonPress, local, hit->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(hit, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, hit->mapToGlobal(local), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(hit, &release);
    settle();
    EXPECT_TRUE(f.Color->isChecked());
    EXPECT_FALSE(f.removed());
    EXPECT_TRUE(f.isVisible());
    f.Command3->click();
}

TEST_F(PrintWindow, PrinterChoiceOrientationAndSetup)
{
    open();
    Form1& f = print();
    EXPECT_EQ(f.cmbPrinterList->count(), 3); // two printers and the PDF file
    EXPECT_EQ(f.cmbPrinterList->itemText(2).toStdString(), common::kPdfFileEntry);
    EXPECT_EQ(f.cmbPrinterList->currentText(), "Laser");
    EXPECT_EQ(f.cmbFontList->currentText(), "Arial");
    EXPECT_EQ(f.cmbPrinterList->toolTip(), "Select Printer from List.");

    // Landscape, then another printer: the new printer is landscape too.
    f.optPrintLandscape->click();
    f.cmbPrinterList->setCurrentIndex(1);
    emit f.cmbPrinterList->activated(1);
    EXPECT_EQ(form->programPrinter().selection().deviceName(), "Plotter");
    EXPECT_EQ(orientation(), PageOrientation::Landscape);
    EXPECT_EQ(form->printer().pageLayout().orientation(), QPageLayout::Landscape);

    // Setup's orientation goes to the printer and shows in the options, so
    // the next activation keeps it.
    common::PrinterChoice choice;
    choice.printerName = "Plotter";
    choice.orientation = PageOrientation::Portrait;
    dialogs.answerPrinter(choice);
    f.Command1->click();
    EXPECT_EQ(dialogs.last().kind, common::DialogKind::Printer);
    EXPECT_EQ(orientation(), PageOrientation::Portrait);
    EXPECT_TRUE(f.optPrintPortrait->isChecked());
    f.Form_Activate();
    EXPECT_EQ(orientation(), PageOrientation::Portrait);
}

// Every choice of the Setup dialog is the printer's for the jobs that
// follow: the paper (each page of the printout on it) and the copies.
TEST_F(PrintWindow, SetupPaperAndCopiesReachTheJob)
{
    open();
    Form1& f = print();
    common::PrinterChoice choice;
    choice.printerName = "Plotter";
    choice.orientation = PageOrientation::Landscape;
    choice.copies = 2;
    choice.options.paper = {"A5", 420, 595};
    dialogs.answerPrinter(choice);
    f.Command1->click();
    EXPECT_EQ(form->printer().copyCount(), 2);
    EXPECT_EQ(form->printer().pageLayout().pageSize().id(), QPageSize::A5);
    // The next Setup opens on them; cancelled, they stay.
    f.Command1->click();
    EXPECT_EQ(dialogs.last().printer.copies, 2);
    EXPECT_EQ(dialogs.last().printer.options.paper.name, "A5");

    const std::string pdf = testsupport::artefactPath("SetupA5.pdf");
    std::filesystem::remove(pdf);
    form->programPrinter().selection().setOutputFile(pdf);
    f.Form_Activate();
    f.PrintAllCommand_Click();
    EXPECT_EQ(form->printer().copyCount(), 2);
    const auto pages = testsupport::pdfPageSizes(pdf);
    ASSERT_GT(pages.size(), 1u);
    for (const auto& page : pages) { // A5 landscape
        EXPECT_NEAR(page.width, 595, 0.01);
        EXPECT_NEAR(page.height, 420, 0.01);
    }

    // To the queue: one job, which asks the queue for the paper, the copies
    // and the page across, as the printing system's own printing asks.
    form->programPrinter().selection().setOutputFile("");
    f.Form_Activate();
    f.PrintAllCommand_Click();
    EXPECT_TRUE(dialogs.messageTexts().empty());
    ASSERT_EQ(printers.sent.size(), 1u);
    const auto& job = printers.sent[0];
    EXPECT_EQ(job.printout.printer, "Plotter");
    EXPECT_EQ(job.printout.title, "Quelvor32 - Sample.KRV");
    const std::vector<std::pair<std::string, std::string>> asked{{"media", "A5"},
                                                                 {"copies", "2"},
                                                                 {"Collate", "True"},
                                                                 {"sides", "one-sided"},
                                                                 {"landscape", ""}};
    for (const auto& option : asked)
        EXPECT_NE(std::find(job.printout.options.begin(), job.printout.options.end(), option),
                  job.printout.options.end())
            << option.first;
    const std::string sent = testsupport::artefactPath("SetupA5-queue.pdf");
    std::ofstream(sent, std::ios::binary) << job.document;
    EXPECT_EQ(testsupport::pdfPageSizes(sent).size(), pages.size());
}

// A queue that stops taking jobs while the pages are drawn would drop the
// printout without a word: it is told as a queue that refuses at the start
// is, and nothing is sent, even when the queue takes jobs again meanwhile.
TEST_F(PrintWindow, AQueueThatStopsTakingJobsDuringTheRunGetsNothing)
{
    open();
    Form1& f = print();
    f.show();
    bool stopped = false;
    printers.afterAsked = [&] {
        if (!std::exchange(stopped, true))
            printers.printers[0].acceptsJobs = false; // Laser, as the job starts
    };
    f.PrintAllCommand_Click();
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{"The printer Laser is not accepting print jobs."});
    EXPECT_TRUE(f.isVisible());
    printers.printers[0].acceptsJobs = true;
    EXPECT_TRUE(printers.sent.empty());
    f.PrintAllCommand_Click();
    EXPECT_EQ(printers.sent.size(), 1u);
}

TEST_F(PrintWindow, FailuresAreToldAndTheWindowStays)
{
    open();
    Form1& f = print();
    f.show();
    // A file the printer cannot write.
    form->programPrinter().selection().setOutputFile(window.folder.file("no such folder/x.pdf"));
    f.PrintAllCommand_Click();
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_EQ(dialogs.messageTexts()[0], "The printer could not print the page.\r\n"
                                         "Check that a printer is available and try again.");
    EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The PDF file entry with its file dialog cancelled prints nothing and
    // says nothing.
    dialogs.clear();
    f.cmbPrinterList->setCurrentIndex(2);
    emit f.cmbPrinterList->activated(2);
    dialogs.answerSave(std::nullopt);
    f.PrintAllCommand_Click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, common::DialogKind::SaveFile);
    EXPECT_TRUE(f.isVisible());

    // Nothing ticked: nothing printed, nothing asked, the window hides.
    dialogs.clear();
    f.PrintAnalogCB->setChecked(false);
    f.PrintDigitalCB->setChecked(false);
    f.PrintNoteTextCB->setChecked(false);
    f.PrintAllCommand_Click();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(f.isVisible());

    // The program's end removes the hidden window and saves its place.
    form->close();
    EXPECT_TRUE(f.removed());
    EXPECT_EQ(form->session().config().Get_Ini_String("PrintScreenMode", "none"), "0");
}

// A print to a PDF file in a folder that takes no new file, from the print
// window and from an analysis window: told once, as a save is, with the
// disk-error message naming the file; the old file stays and the window
// with it.
TEST_F(PrintWindow, APrintToAReadOnlyFolderIsToldAsASave)
{
    const testsupport::UserFileInReadOnlyFolder pdf(window.folder.file("locked"), "Sample.pdf",
                                                    "%PDF-1.4\n% the last printout\n%%EOF\n");
    if (!pdf.ready())
        GTEST_SKIP() << "no read-only folder to be had here";
    open({}); // the PDF file entry only
    Form1& f = print();
    f.show();
    auto& analysis = form.program().analysis();
    analysis.showVectorForm();
    quelvor::program::analysis::ui::VectorForm& vectors = *analysis.vectorForm();
    vectors.Form_Activate();
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"print window", [&] { f.PrintAllCommand_Click(); }},
        {"vector window", [&] { vectors.CommandPrint->click(); }}};
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        dialogs.clear();
        dialogs.answerSave(pdf.path());
        command();
        const auto texts = dialogs.messageTexts();
        ASSERT_EQ(texts.size(), 1u) << (texts.empty() ? "nothing told" : texts.back());
        EXPECT_TRUE(pdf.toldBy(texts[0])) << texts[0];
        EXPECT_TRUE(pdf.keptOld());
    }
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A recorder's record of 2,000,000 samples (100,000 cycles) with twelve
// analog channels and a group of digital ones, printed in both orientations
// and on both time scales. Read back from the PDF (the words where poppler
// places them, the ink where it draws it): the time axis reads as a ruler,
// not a black band, its numbers stand apart, evenly stepped; the digital
// group stays open between its cycle lines; every channel name shows whole,
// clear of its band's amplitude scale.
TEST_F(PrintWindow, ALongRecordPrintsAReadableAxisAndWholeChannelNames)
{
    fixtures::writeGeneratedComtrade(window.folder.path(), "Long", 12, 8, 2000000, true);
    // The recorder's own channel names, one longer than the page's left
    // margin holds.
    const std::string cfg = window.folder.file("Long.cfg");
    std::ifstream in(cfg, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    in.close();
    const std::vector<std::pair<std::string, std::string>> names = {
        {"\n1,CH1,", "IP TX N"},
        {"\n2,CH2,", "VS BUS2"},
        {"\n3,CH3,", "LINE 4 EAST BUS SECTION 2 VOLTAGE"}};
    for (const auto& [id, name] : names) {
        const auto at = text.find(id);
        ASSERT_NE(at, std::string::npos) << id;
        text.replace(at, id.size(), id.substr(0, 3) + name + ",");
    }
    std::ofstream(cfg, std::ios::binary) << text;
    openRecord(cfg);
    ASSERT_EQ(form->session().records().SampleCount, 2000000);
    form->programPrinter().selection().chooseFont("DejaVu Sans");

    for (const bool landscape : {false, true}) {
        for (const bool ms : {false, true}) {
            const std::string name = std::string(landscape ? "Landscape" : "Portrait") +
                                     (ms ? "Milliseconds" : "Cycles");
            SCOPED_TRACE(name);
            form->session().setupChoices().MSOption = ms;
            form->session().setupChoices().CycOption = !ms;
            const std::string pdf = testsupport::artefactPath("Long" + name + ".pdf");
            std::filesystem::remove(pdf);
            dialogs.answerSave(pdf);
            Form1& f = print();
            (landscape ? f.optPrintLandscape : f.optPrintPortrait)->click();
            f.PrintNoteTextCB->setChecked(false);
            f.PrintAllCommand_Click();
            ASSERT_EQ(testsupport::pdfPageCount(pdf), 2);

            for (int page = 1; page <= 2; ++page) {
                SCOPED_TRACE(page == 1 ? "analog page" : "digital page");
                const auto words = pageWords(pdf, page);
                const QImage image = pageImage(pdf, page);
                ASSERT_FALSE(image.isNull());
                // Well inside the plotted window on either page.
                const double left = 0.25 * pageWidth(image);
                const double right = 0.75 * pageWidth(image);

                // The axis's numbers: the page's lowest line of words.
                double lowest = 0;
                for (const auto& w : words)
                    lowest = std::max(lowest, w.yMin);
                std::vector<PdfWord> labels;
                for (const auto& w : words)
                    if (w.yMin > lowest - 1)
                        labels.push_back(w);
                std::ranges::sort(labels, {}, &PdfWord::xMin);
                ASSERT_FALSE(labels.empty());
                EXPECT_GE(labels.size(), ms ? 1u : 4u);
                static const std::regex number("-?[0-9]{1,6}");
                std::vector<long> values;
                for (std::size_t i = 0; i < labels.size(); ++i) {
                    EXPECT_TRUE(std::regex_match(labels[i].text, number)) << labels[i].text;
                    values.push_back(
                        std::regex_match(labels[i].text, number) ? std::stol(labels[i].text) : 0);
                    if (i > 0) {
                        EXPECT_GE(labels[i].xMin - labels[i - 1].xMax, 1.0)
                            << labels[i - 1].text << " runs into " << labels[i].text;
                    }
                }
                if (!ms && values.size() >= 2) {
                    // Every n-th cycle, n one of 1, 2, 5 x 10^k.
                    const long step = values[1] - values[0];
                    for (std::size_t i = 1; i < values.size(); ++i)
                        EXPECT_EQ(values[i] - values[i - 1], step) << labels[i].text;
                    long decade = 1;
                    while (step >= 10 * decade)
                        decade *= 10;
                    EXPECT_TRUE(step == decade || step == 2 * decade || step == 5 * decade) << step;
                }
                // Above the numbers, the ticks and marks: no black band.
                const double top = labels.front().yMin;
                EXPECT_LT(ink(image, left, top - 16, right, top - 1), 0.25);

                if (page == 2) {
                    // The group's rows, from the first bit's name to the last's.
                    const auto bit = [&](const std::string& text) {
                        const auto at = std::ranges::find_if(
                            words, [&](const PdfWord& w) { return w.text.ends_with(text); });
                        EXPECT_NE(at, words.end()) << text;
                        return at == words.end() ? PdfWord{} : *at;
                    };
                    EXPECT_LT(ink(image, left, bit("D1").yMin, right, bit("D8").yMax), 0.25);
                    continue;
                }
                // Every word of every name, each followed by blank paper: no
                // tick or trace runs on through it.
                for (const auto& [id, channel] : names) {
                    std::vector<std::string> parts;
                    for (std::size_t from = 0; from < channel.size();) {
                        const auto blank = std::min(channel.find(' ', from), channel.size());
                        parts.push_back(channel.substr(from, blank - from));
                        from = blank + 1;
                    }
                    auto at = words.begin();
                    for (const std::string& part : parts) {
                        at = std::find_if(at, words.end(),
                                          [&](const PdfWord& w) { return w.text == part; });
                        ASSERT_NE(at, words.end()) << channel << ": " << part;
                        EXPECT_GE(at->xMin, 0) << channel;
                        EXPECT_LT(ink(image, at->xMax + 0.3, at->yMin + 1, at->xMax + 1.3,
                                      at->yMax - 1, true),
                                  0.2)
                            << channel << ": something runs through " << part;
                        ++at;
                    }
                }
            }
        }
    }
}
