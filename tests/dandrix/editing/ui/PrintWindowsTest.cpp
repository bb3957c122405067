// The print dialog, the comparison window, the limits printout and the
// correction report, opened from the main window and printing on the
// program's printer: through its "PDF file" entry, as a user without a
// printer would, into PDF files in the build folder that are read back page
// by page.

#include "dandrix/program/ui/DandrixProgram.h"
#include "tools/fixtures/dandrix/DefaultSettingsFile.h"

#include "common/FileIo.h"
#include "common/IniFile.h"
#include "common/NumberFormat.h"
#include "common/PrinterSelection.h"
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogService.h"
#include "common/TextCodec.h"
#include "common/TextFile.h"
#include "common/ui/ProgramPrinter.h"
#include "common/ui/WidgetPlacement.h"
#include "dandrix/checking/ParamErrorReport.h"
#include "dandrix/checking/ui/formDisplayParamErrors.h"
#include "dandrix/editing/ParameterLimits.h"
#include "dandrix/editing/PrintMarks.h"
#include "dandrix/editing/PrintedSettingsReport.h"
#include "dandrix/editing/SettingsComparison.h"
#include "dandrix/editing/SettingsReport.h"
#include "dandrix/editing/ui/SettingsPrinting.h"
#include "dandrix/editing/ui/formCompare.h"
#include "dandrix/editing/ui/formPrint.h"
#include "dandrix/model/BinarySettingsFile.h"
#include "dandrix/model/ParamValue.h"
#include "dandrix/printing/ui/ProgramPrinting.h"

#include "tools/fixtures/dandrix/Krv710DownloadFile.h"
#include "tools/fixtures/dandrix/SampleKrvSettings.h"

#include "support/Artefacts.h"
#include "support/FakeInstalledPrinters.h"
#include "support/FullMount.h"
#include "support/PdfPages.h"
#include "support/PdfPrintableArea.h"
#include "support/PrintoutRows.h"
#include "support/ReadOnlyFolder.h"
#include "support/WindowTestFolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <utility>

using dandrix::editing::ui::formCompare;
using dandrix::editing::ui::formPrint;
using dandrix::model::Setting;
using dandrix::program::ui::DandrixProgram;
using dandrix::shell::ui::FormSEA;

namespace {

std::vector<uint8_t> settingsFile(float version,
                                  const std::function<void(dandrix::model::ParameterModel&)>& edit)
{
    return fixtures::defaultSettingsFile(version, edit);
}

// The lines holding text of each page of a PDF file.
std::vector<std::vector<std::string>> pdfPages(const std::string& path)
{
    std::vector<std::vector<std::string>> pages;
    for (const std::string& page : testsupport::pdfPagesText(path))
        pages.push_back(testsupport::nonBlankLines(page));
    return pages;
}

bool contains(const std::string& line, const std::string& text)
{
    return line.find(text) != std::string::npos;
}

// The words of a line read back, one blank between them.
std::string words(const std::string& line)
{
    std::string out;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

// Checks that every page but the last of each run (pages that go on with one
// group's lines) holds as many lines as the fullest page, less the empty
// lines a heading may hold: a page left short is a spill. Gives the fullest
// page's line count.
std::size_t expectRunsFillTheirPages(const std::vector<std::vector<std::size_t>>& runs,
                                     std::size_t emptyLines)
{
    std::size_t most = 0;
    for (const auto& run : runs)
        for (std::size_t lines : run)
            most = std::max(most, lines);
    for (std::size_t r = 0; r < runs.size(); ++r)
        for (std::size_t p = 0; p + 1 < runs[r].size(); ++p)
            EXPECT_GE(runs[r][p] + emptyLines, most) << "run " << r << ", its page " << p + 1;
    return most;
}

// The text with the ligatures a face may print spelled out ("ﬁ" as "fi").
std::string unligated(std::string text)
{
    for (const auto& [ligature, letters] :
         {std::pair{"\uFB00", "ff"}, std::pair{"\uFB01", "fi"}, std::pair{"\uFB02", "fl"},
          std::pair{"\uFB03", "ffi"}, std::pair{"\uFB04", "ffl"}}) {
        const std::string l = ligature;
        for (std::size_t at; (at = text.find(l)) != std::string::npos;)
            text.replace(at, l.size(), letters);
    }
    return text;
}

std::string freshArtefact(const std::string& name)
{
    const std::string path = testsupport::artefactPath(name);
    std::filesystem::remove(path);
    return path;
}

struct DandrixPrintWindows : ::testing::Test
{
    testsupport::WindowTestFolder window;
    testsupport::TempFolder& folder = window.folder;
    common::ScriptedDialogService dialogs{"Dandrix32"};
    testsupport::FakeInstalledPrinters printers;
    std::unique_ptr<DandrixProgram> program;
    FormSEA* form = nullptr; // the program's main window

    DandrixPrintWindows()
    {
        printers.printers = {{"Draft", {"Courier New", "Tahoma"}},
                             {"Laser", {"Symbol", "Times New Roman", "Arial"}}};
        printers.defaultName = "Laser";
    }

    FormSEA& start()
    {
        FormSEA::Options options;
        options.startFolder = folder.path();
        options.dialogs = &dialogs;
        options.printers = &printers;
        options.runEditSettings = [](QDialog& window) { window.hide(); };
        program = std::make_unique<DandrixProgram>(options);
        form = &program->mainWindow();
        form->Form_Load();
        return *form;
    }
    dandrix::model::ParameterModel& model() { return form->session().state().model; }
    void open(
        int slot, const std::string& name, float version,
        const std::function<void(dandrix::model::ParameterModel&)>& edit =
            [](dandrix::model::ParameterModel&) {})
    {
        openBytes(slot, name, settingsFile(version, edit));
    }
    // A real-looking file: the sample record's relay settings.
    void openSample(int slot, const std::string& name, const fixtures::SampleKrvSettings& settings)
    {
        openBytes(slot, name, fixtures::writeSampleKrvSettings(settings));
    }
    void openBytes(int slot, const std::string& name, const std::vector<uint8_t>& bytes)
    {
        folder.write(name, std::string(bytes.begin(), bytes.end()));
        if (slot == 1) {
            ASSERT_EQ(form->commands().OpenDownLoadFile(false, folder.file(name), name),
                      dandrix::shell::OpenResult::Opened);
        } else {
            dialogs.answerOpen(folder.file(name));
            form->commands().mnuEditorAdvisorLoadSecondSettingsFile_Click();
            ASSERT_EQ(model().slot(2).displayName, name);
        }
    }
    // The user's choice of the "PDF file" entry in a printer list.
    static void choosePdfFile(QComboBox& printers)
    {
        const int entry = printers.findText(common::kPdfFileEntry);
        ASSERT_GE(entry, 0) << "the printers are listed";
        ASSERT_EQ(entry, printers.count() - 1) << "the list ends with the PDF file entry";
        printers.setCurrentIndex(entry);
        emit printers.activated(entry);
    }
    // Runs `drive` on the print dialog while File > Print holds it open.
    void withPrintDialog(const std::function<void(formPrint&)>& drive)
    {
        bool driven = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<formPrint*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            driven = true;
            drive(*d);
            if (d->isVisible())
                d->cmdCancel_Click();
        });
        form->FilePrint->setEnabled(true);
        form->FilePrint->trigger();
        EXPECT_TRUE(driven);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog closed";
    }
    // The program's printer on the case's paper, turn and face, printing
    // into a fresh PDF file of its own, whose path it gives.
    std::string onPaper(const testsupport::PaperCase& c, const std::string& printout)
    {
        const std::string pdf = freshArtefact(printout + " " + c.name() + ".pdf");
        common::PrinterChoice setup;
        setup.printerName = "Laser";
        setup.orientation =
            c.landscape ? common::PageOrientation::Landscape : common::PageOrientation::Portrait;
        setup.options.paper = c.paper;
        common::PrinterSelection& selection = form->printer().selection();
        selection.takeSetupChoice(setup);
        selection.setOutputFile(pdf);
        selection.chooseFont(c.font);
        return pdf;
    }
    static std::vector<bool> ticks(const std::array<QCheckBox*, 9>& boxes)
    {
        std::vector<bool> out;
        for (QCheckBox* b : boxes)
            out.push_back(b->isChecked());
        return out;
    }
};

} // namespace

// On first use the print window is centred at its own size, wholly on a
// 1024 x 768 screen, not placed with its corner at the centre.
TEST_F(DandrixPrintWindows, FirstUseCentresThePrintWindowOnTheScreen)
{
    start();
    open(1, "a.bin", 2.31f);
    QRect frame;
    withPrintDialog([&](formPrint& d) { frame = d.frameGeometry(); });
    EXPECT_GT(frame.width(), 200);
    EXPECT_NEAR(frame.left(), (1024 - frame.width()) / 2, 4);
    EXPECT_GE(frame.top(), 0);
    EXPECT_LE(frame.bottom(), 768);
}

TEST_F(DandrixPrintWindows, PrintDialogChoicesMarkAndPrintTheReport)
{
    FormSEA& f = start();
    open(1, "Line1.bin", 2.31f);
    const std::string pdf = freshArtefact("SettingsReport.pdf");
    withPrintDialog([&](formPrint& d) {
        EXPECT_EQ(d.windowTitle(), "Print Options");
        d.Form_Activate();
        EXPECT_EQ(d.cmbPrinterList->count(), 3);
        EXPECT_EQ(d.cmbPrinterList->currentText(), "Laser");
        EXPECT_EQ(d.cmbFontList->currentText(), "Times New Roman");
        EXPECT_EQ(d.chkPrintGroup[0]->text(), "System 0");
        EXPECT_EQ(d.chkPrintGroup[3]->text(), "     3");
        EXPECT_TRUE(d.optPrintPortrait->isChecked());
        EXPECT_TRUE(d.optPrintAllSettingsAllGroups->isChecked());
        EXPECT_EQ(ticks(d.chkPrintGroup), std::vector<bool>(9, true));

        // Under an "All Groups" range a box cannot be unticked.
        d.chkPrintGroup[3]->click();
        EXPECT_TRUE(d.chkPrintGroup[3]->isChecked());
        d.optPrintAllSettingsSelectedGroups->click();
        EXPECT_EQ(ticks(d.chkPrintGroup), std::vector<bool>(9, false));
        EXPECT_FALSE(d.chkPrintInputMap->isChecked());
        d.chkPrintGroup[0]->click();
        d.chkPrintGroup[2]->click();
        d.chkPrintOutputMap->click();
        d.optPrintLandscape->setChecked(true);

        choosePdfFile(*d.cmbPrinterList);
        EXPECT_EQ(d.cmbFontList->currentText(), "Times New Roman") << "the font stays";
        dialogs.answerSave(pdf);
        d.cmdPrint->click();
        EXPECT_FALSE(d.isVisible());
        // The marks the Print button set: system and group 2 only.
        const auto& s = model().current();
        const auto& reach = s.table[static_cast<std::size_t>(s.indexOf(Setting::Z1_PH_REACH))];
        EXPECT_NE(reach.printMarks[2], 0);
        EXPECT_EQ(reach.printMarks[1], 0);
    });
    // The file is asked once, named after the settings file.
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.messageTexts().front();
    EXPECT_EQ(dialogs.shown()[0].kind, common::DialogKind::SaveFile);
    EXPECT_EQ(dialogs.shown()[0].file.title, "Print to PDF File");
    EXPECT_EQ(dialogs.shown()[0].file.fileName, "Line1.pdf");
    EXPECT_EQ(f.printer().selection().orientation(), common::PageOrientation::Landscape);
    // The job is named after the program and the settings file.
    EXPECT_EQ(testsupport::pdfTitle(pdf), "Dandrix32 - Line1.bin");
    EXPECT_EQ(f.printer().selection().outputFile(), "") << "the next job asks anew";
    const auto pages = pdfPages(pdf);
    ASSERT_GT(pages.size(), 2u);
    std::vector<std::string> runs;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        ASSERT_GT(pages[i].size(), 4u) << "page " << i + 1 << " has its header and lines";
        EXPECT_TRUE(contains(pages[i][0], "FILE: Line1.bin"));
        EXPECT_TRUE(contains(pages[i][3], "page " + std::to_string(i + 1)));
        if (contains(pages[i][4], "Parameters") || contains(pages[i][4], "Output Map"))
            runs.push_back(common::trimBlanks(pages[i][4]));
    }
    EXPECT_EQ(runs, (std::vector<std::string>{"System Parameters", "Group 2 Parameters",
                                              "Output Map Settings"}));

    // To a text file: the text report with its page headers.
    const std::string txt = folder.file("Report.txt");
    dialogs.answerSave(txt);
    withPrintDialog([&](formPrint& d) {
        d.chkPrintToFile->click();
        d.cmdPrint->click();
    });
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{"The Settings were saved to the text file: " + txt});
    dandrix::editing::PrintChoices all = dandrix::editing::initialPrintChoices(model());
    dandrix::editing::SettingsReport report(model(), all, dandrix::editing::krv720Contacts(2.31f));
    std::vector<std::string> expected;
    report.reportLines(expected, true, false);
    EXPECT_EQ(common::readTextLines(txt), expected);
}

// The report of a whole real-looking file: every page under its header with
// its number, holding lines; the pages of a group's run full but its last;
// 50 lines a page upright, fewer on the shorter page across.
TEST_F(DandrixPrintWindows, FullReportPagesEachHoldHeaderAndWhatTheFontFits)
{
    start();
    openSample(1, "Sample.bin", {});
    std::array<std::size_t, 2> perPage{};
    std::array<std::size_t, 2> pageCount{};
    std::array<std::size_t, 2> lines{};
    for (const bool landscape : {false, true}) {
        const std::string pdf =
            freshArtefact(landscape ? "FullReportLandscape.pdf" : "FullReport.pdf");
        dialogs.clear();
        dialogs.answerSave(pdf);
        withPrintDialog([&](formPrint& d) {
            d.Form_Activate();
            choosePdfFile(*d.cmbPrinterList);
            (landscape ? d.optPrintLandscape : d.optPrintPortrait)->setChecked(true);
            d.cmdPrint->click();
        });
        ASSERT_TRUE(dialogs.messageTexts().empty()) << dialogs.messageTexts().front();
        const auto pages = pdfPages(pdf);
        std::vector<std::vector<std::size_t>> runs;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const auto& page = pages[i];
            ASSERT_GT(page.size(), 4u) << "page " << i + 1 << " holds lines under its header";
            EXPECT_EQ(words(page[0]), "FILE: Sample.bin");
            EXPECT_TRUE(
                words(page[1]).starts_with("SUBSTATION: SPRINGFIELD SUB Settings Version 2.31"));
            EXPECT_TRUE(words(page[2]).starts_with("BAY: BAY 4"));
            EXPECT_EQ(words(page[3]), "LINE: LINE 4 EAST page " + std::to_string(i + 1));
            const std::string first = words(page[4]);
            if (runs.empty() || first.ends_with(" Parameters") ||
                first == "Input Inverter Settings")
                runs.emplace_back();
            runs.back().push_back(page.size() - 4);
            lines[landscape] += page.size() - 4;
        }
        EXPECT_EQ(runs.size(), 17u) << "the system, eight groups and their maps";
        // A map run's headings hold up to three empty lines.
        perPage[landscape] = expectRunsFillTheirPages(runs, 3);
        pageCount[landscape] = pages.size();
    }
    EXPECT_EQ(lines[0], lines[1]) << "every line printed either way";
    EXPECT_LE(perPage[0], 50u);
    EXPECT_LT(perPage[1], perPage[0] - 10);
    EXPECT_GT(pageCount[1], pageCount[0]);
}

// A KRV710 file names its own contacts: the report's maps count from them.
TEST_F(DandrixPrintWindows, Krv710ReportTakesTheFileHeadersContacts)
{
    start();
    fixtures::Krv710Download file;
    file.firstInput = 3;
    file.lastInput = 10;
    file.firstOutput = 4;
    file.lastOutput = 11;
    folder.write("Line7.DAT", fixtures::krv710DownloadFile(file));
    dialogs.answerOpen(folder.file("Line7.DAT"), 2);
    form->mnuOpenDownload->trigger();
    ASSERT_EQ(model().RelayModelFlag, 2) << dialogs.messageTexts().back();
    const auto& contacts = form->session().state().krv710.contacts;
    EXPECT_EQ(contacts.FirstContactInput, 3);
    EXPECT_EQ(contacts.LastOutputRelay, 11);

    const std::string txt = folder.file("Krv710.txt");
    dialogs.clear();
    dialogs.answerSave(txt);
    withPrintDialog([&](formPrint& d) {
        d.chkPrintToFile->click();
        d.cmdPrint->click();
    });
    const dandrix::editing::PrintChoices all = dandrix::editing::initialPrintChoices(model());
    std::vector<std::string> expected, krv720;
    dandrix::editing::SettingsReport(model(), all, contacts).reportLines(expected, true, false);
    dandrix::editing::SettingsReport(model(), all, dandrix::editing::krv720Contacts(2.31f))
        .reportLines(krv720, true, false);
    ASSERT_NE(expected, krv720) << "the maps must show which contacts they count from";
    EXPECT_EQ(common::readTextLines(txt), expected);
}

// A KRV710 download file opened after a KRV720 file that inverts inputs 1
// and 12 in groups 1 and 3 prints as it does in a fresh start: its map pages
// say that no input is inverted.
TEST_F(DandrixPrintWindows, Krv710FilePrintsAsInAFreshStartAfterAKrv720File)
{
    fixtures::SampleKrvSettings inverting;
    inverting.version = 1.28f;
    inverting.invertedInputs = {{1, 1}, {1, 12}, {3, 1}, {3, 12}};
    const std::vector<uint8_t> bin = fixtures::writeSampleKrvSettings(inverting);
    folder.write("Line4.bin", std::string(bin.begin(), bin.end()));
    fixtures::Krv710Download download;
    download.settingsVersion = "1.28";
    folder.write("Line7.DAT", fixtures::krv710DownloadFile(download));

    // File > Open Settings File with each file's type, then File > Print to
    // the "PDF file" entry.
    const auto printed = [&](const std::vector<std::pair<std::string, int>>& opened,
                             const std::string& printout) {
        program.reset();
        start();
        for (const auto& [name, filterIndex] : opened) {
            dialogs.answerOpen(folder.file(name), filterIndex);
            form->mnuOpenDownload->trigger();
            EXPECT_EQ(model().current().displayName, name);
        }
        EXPECT_EQ(model().RelayModelFlag, 2);
        const std::string pdf = freshArtefact(printout);
        dialogs.clear();
        dialogs.answerSave(pdf);
        withPrintDialog([&](formPrint& d) {
            d.Form_Activate();
            choosePdfFile(*d.cmbPrinterList);
            d.cmdPrint->click();
        });
        EXPECT_TRUE(dialogs.messageTexts().empty()) << dialogs.messageTexts().front();
        return pdfPages(pdf);
    };
    const auto fresh = printed({{"Line7.DAT", 2}}, "Krv710FreshStart.pdf");
    const auto after = printed({{"Line4.bin", 1}, {"Line7.DAT", 2}}, "Krv710AfterKrv720.pdf");

    std::vector<std::string> inverters;
    for (const auto& page : after)
        for (const std::string& line : page)
            if (contains(line, "Inverted"))
                inverters.push_back(words(line));
    EXPECT_EQ(inverters, std::vector<std::string>(6, "Inputs Inverted = None"));
    ASSERT_EQ(after.size(), fresh.size());
    for (std::size_t p = 0; p < after.size(); ++p)
        EXPECT_EQ(after[p], fresh[p]) << "page " << p + 1;
}

// Every choice of the Setup dialog is the printer's for the jobs that
// follow: the paper (each page of the report on it) and the copies. The
// paper is the printer's it was chosen for: "PDF file" chosen afterwards
// prints on the machine's.
TEST_F(DandrixPrintWindows, SetupPaperAndCopiesReachTheJob)
{
    FormSEA& f = start();
    open(1, "Line1.bin", 2.31f);
    const std::string draft = freshArtefact("SetupA5.pdf");
    const std::string pdf = freshArtefact("SetupA5ThenPdfFile.pdf");
    withPrintDialog([&](formPrint& d) {
        d.Form_Activate();
        common::PrinterChoice setup;
        setup.printerName = "Draft";
        setup.copies = 2;
        setup.options.paper = {"A5", 420, 595};
        dialogs.answerPrinter(setup);
        d.cmdSetup->click();
        EXPECT_EQ(f.printer().printerForJob().copyCount(), 2);
        EXPECT_EQ(f.printer().printerForJob().pageLayout().pageSize().id(), QPageSize::A5);
        d.cmdPrint->click();
    });
    EXPECT_EQ(f.printer().printer().copyCount(), 2);
    ASSERT_EQ(printers.sent.size(), 1u);
    EXPECT_EQ(printers.sent[0].printout.printer, "Draft");
    std::ofstream(draft, std::ios::binary) << printers.sent[0].document;
    withPrintDialog([&](formPrint& d) {
        d.Form_Activate();
        choosePdfFile(*d.cmbPrinterList);
        dialogs.answerSave(pdf);
        d.cmdPrint->click();
    });
    const struct
    {
        const std::string& file;
        testsupport::PdfPageSize paper;
    } printouts[] = {{draft, {420, 595}}, {pdf, {595, 842}}};
    for (const auto& printout : printouts) {
        const auto pages = testsupport::pdfPageSizes(printout.file);
        ASSERT_GT(pages.size(), 1u) << printout.file;
        for (const auto& page : pages)
            EXPECT_TRUE(testsupport::samePaper(page, printout.paper))
                << printout.file << ": " << page.width << " x " << page.height;
    }
}

TEST_F(DandrixPrintWindows, PrintDialogForKrv710SetupAndFailuresTold)
{
    FormSEA& f = start();
    open(1, "Line1.bin", 2.31f);
    model().RelayModelFlag = 2;
    model().GroupCount = 6;
    withPrintDialog([&](formPrint& d) {
        EXPECT_FALSE(d.chkPrintGroup[7]->isEnabled());
        EXPECT_FALSE(d.chkPrintGroup[8]->isChecked());
        d.optPrintShownSettingsSelectedGroups->click();
        d.optPrintAllSettingsAllGroups->click();
        EXPECT_EQ(ticks(d.chkPrintGroup),
                  (std::vector<bool>{true, true, true, true, true, true, true, false, false}));
        // "Print Only Selected Settings" with nothing selected.
        d.optPrintSelectedSettings->click();
        EXPECT_EQ(ticks(d.chkPrintGroup), std::vector<bool>(9, false));
        EXPECT_TRUE(d.chkPrintInputMap->isChecked() && d.chkPrintOutputMap->isChecked());

        common::PrinterChoice setup;
        setup.printerName = "Draft";
        setup.orientation = common::PageOrientation::Landscape;
        dialogs.answerPrinter(setup);
        d.cmdSetup->click();
        EXPECT_TRUE(d.optPrintLandscape->isChecked());
        EXPECT_EQ(d.cmbPrinterList->currentText(), "Draft");
    });
    EXPECT_EQ(f.printer().selection().deviceName(), "Draft");
    model().RelayModelFlag = 1;
    model().GroupCount = 8;

    // A CT ratio of 0 under an ohms setting: told before any file is asked,
    // and no job is started.
    auto& ct = model().entry(model().current().indexOf(Setting::CT_RATIO));
    ct.values[0] = int16_t{0};
    dialogs.clear();
    withPrintDialog([&](formPrint& d) {
        d.Form_Activate();
        choosePdfFile(*d.cmbPrinterList);
        d.cmdPrint->click();
    });
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.messageTexts()[0].rfind("There was an error trying to print the Settings.\r\n"
                                              "Error number: 11",
                                              0),
              0u);

    // A job that fails on the printer is abandoned and told; the next one
    // prints.
    ct.values[0] = int16_t{600};
    dialogs.clear();
    dialogs.answerSave(folder.file("no/such/folder/x.pdf"));
    withPrintDialog([&](formPrint& d) { d.cmdPrint->click(); });
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{dandrix::printing::ui::kPrinterFailedMessage});
    const std::string pdf = freshArtefact("AfterFailure.pdf");
    dialogs.clear();
    dialogs.answerSave(pdf);
    withPrintDialog([&](formPrint& d) { d.cmdPrint->click(); });
    EXPECT_TRUE(dialogs.messageTexts().empty());
    const auto pages = pdfPages(pdf);
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(contains(pages[0][0], "FILE: Line1.bin"));
}

TEST_F(DandrixPrintWindows, ComparisonOfTwoVersionsReComparesAndPrints)
{
    FormSEA& f = start();
    open(1, "Line1.bin", 2.31f);
    open(2, "Old.bin", 1.28f, [](dandrix::model::ParameterModel& m) {
        m.entry(m.current().indexOf(Setting::VT_RATIO)).values[0] = int16_t{1500};
    });
    model().CurrentSlot = 1;
    f.mnuEditorAdvisorCompare->trigger();
    formCompare* w = f.compareWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Compare Primary file and Secondary file");
    EXPECT_EQ(w->lblPrimaryFile->text().toStdString(), folder.file("Line1.bin"));
    EXPECT_EQ(w->lblSecondaryFile->text().toStdString(), folder.file("Old.bin"));
    EXPECT_EQ(w->List1->font().family(), "Fixedsys");
    EXPECT_EQ(w->cmbPrinterList->count(), 3);
    EXPECT_EQ(f.printer().selection().orientation(), common::PageOrientation::Portrait);

    std::vector<std::string> lines;
    for (int i = 0; i < w->List1->count(); ++i)
        lines.push_back(w->List1->item(i)->text().toStdString());
    const std::string vtLine = "0      VT_RATIO";
    const auto vt = std::find_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.rfind(vtLine, 0) == 0; });
    ASSERT_NE(vt, lines.end());
    EXPECT_NE(vt->find("|" + dandrix::editing::centredCompareText("1500")), std::string::npos);
    const long notAvailable = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find(dandrix::editing::centredCompareText("NOT AVAIL")) != std::string::npos;
    });
    EXPECT_GT(notAvailable, 0) << "settings of version 2.31 that 1.28 lacks";
    for (int g = 0; g < 9; ++g) {
        const bool has = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l[0] == static_cast<char>('0' + g);
        });
        EXPECT_EQ(w->chkbPrintGroup[static_cast<std::size_t>(g)]->isChecked(), has) << g;
    }

    // Closed, changed, shown again: the old list until Re-Compare.
    const int before = w->List1->count();
    w->cmdClose->click();
    EXPECT_FALSE(w->isVisible());
    model()
        .slot(1)
        .table[static_cast<std::size_t>(model().slot(1).indexOf(Setting::CT_RATIO))]
        .values[0] = int16_t{1234};
    f.mnuEditorAdvisorCompare->trigger();
    EXPECT_EQ(f.compareWindow(), w);
    EXPECT_EQ(w->List1->count(), before);
    w->cmdReCompare->click();
    EXPECT_EQ(w->List1->count(), before + 1);

    const std::string pdf = freshArtefact("Comparison.pdf");
    choosePdfFile(*w->cmbPrinterList);
    dialogs.clear();
    dialogs.answerSave(pdf);
    EXPECT_TRUE(w->cmdPrint_Click());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].file.fileName, "Line1 Comparison.pdf");
    // Read back: every page with the file header and the column titles of
    // its run, the system lines and then the group lines from a new page,
    // each page of a run full but its last.
    const auto pages = pdfPages(pdf);
    std::vector<std::vector<std::size_t>> runs;
    std::vector<std::string> headings;
    std::size_t printedLines = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const auto& page = pages[i];
        ASSERT_GT(page.size(), 6u) << "page " << i + 1 << " holds lines under its titles";
        EXPECT_EQ(words(page[0]), "Line1.bin Old.bin");
        EXPECT_EQ(words(page[1]), "Settings Version 2.31 Settings Version 1.28");
        EXPECT_EQ(words(page[3]), "page " + std::to_string(i + 1));
        const std::string heading = words(page[4]);
        EXPECT_TRUE(heading == "System Primary Secondary" || heading == "Group Primary Secondary")
            << heading;
        EXPECT_EQ(words(page[5]), "Parameter Name Settings Settings");
        for (std::size_t k = 6; k < page.size(); ++k)
            EXPECT_EQ(words(page[k]).substr(1, 3), " - ") << page[k];
        if (headings.empty() || headings.back() != heading) {
            headings.push_back(heading);
            runs.emplace_back();
        }
        runs.back().push_back(page.size() - 6);
        printedLines += page.size() - 6;
    }
    EXPECT_EQ(headings.size(), 2u);
    EXPECT_GT(pages.size(), 2u);
    EXPECT_LE(expectRunsFillTheirPages(runs, 0), 50u);
    EXPECT_EQ(printedLines, static_cast<std::size_t>(w->List1->count()));

    // Closed from its title bar it is gone, and made anew.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.compareWindow(), nullptr);
}

// Moved, then put away by its Close button (which only hides it): the
// window's place is saved as the program ends, and a new start shows it
// there; closed from its title bar it saves as it goes.
TEST_F(DandrixPrintWindows, TheComparisonWindowsPlaceIsSavedHoweverItWasClosed)
{
    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "Close button" : "title bar");
        FormSEA& f = start();
        open(1, "Line1.bin", 2.31f);
        open(2, "Old.bin", 1.28f);
        f.mnuEditorAdvisorCompare->trigger();
        formCompare* w = f.compareWindow();
        ASSERT_NE(w, nullptr);
        const QPoint left = byButton ? QPoint(60, 45) : QPoint(80, 30);
        common::ui::moveFrameTo(*w, left);
        if (byButton)
            w->cmdClose->click();
        else
            w->close();
        f.FileExit_Click();
        program.reset();
        const common::IniFile ini(folder.file("Haldrix.ini"));
        EXPECT_EQ(ini.readString("Dandrix", "CompareWinLeft", ""), std::to_string(left.x() * 15));
        EXPECT_EQ(ini.readString("Dandrix", "CompareWinTop", ""), std::to_string(left.y() * 15));
    }
}

namespace {

// The x of each column of the window's image where a line's row shows ink
// from its top to its bottom: the bars between the list's columns, which
// alone of its characters span the whole height of the row.
std::vector<int> barsOnScreen(const QImage& image, const QRect& row)
{
    std::vector<int> runs;
    for (int x = row.left(); x <= row.right(); ++x) {
        int run = 0, longest = 0;
        for (int y = row.top(); y <= row.bottom(); ++y) {
            run = qGray(image.pixel(x, y)) < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        runs.push_back(longest);
    }
    const int tallest = *std::max_element(runs.begin(), runs.end());
    std::vector<int> bars;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const int x = row.left() + static_cast<int>(i);
        if (runs[i] >= tallest - 1 && (bars.empty() || x > bars.back() + 2))
            bars.push_back(x);
    }
    return bars;
}

} // namespace

// The comparison window's captions stand over their columns as the screen
// shows them: "Paramater Name" over the names, "Primary Settings" between
// the two bars, "Secondary Settings" after the second; also when the window
// is made wider.
TEST_F(DandrixPrintWindows, ComparisonCaptionsStandOverTheirColumns)
{
    FormSEA& f = start();
    open(1, "Line1.bin", 2.31f);
    open(2, "Old.bin", 1.28f);
    f.mnuEditorAdvisorCompare->trigger();
    formCompare* w = f.compareWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_GT(w->List1->count(), 1);
    const std::string line = w->List1->item(1)->text().toStdString();
    const auto nameEnd = static_cast<int>(line.find('|'));
    ASSERT_GT(nameEnd, 7);
    for (const int width : {w->width(), w->width() + 400}) {
        w->resize(width, w->height());
        QCoreApplication::processEvents();
        const QImage image = w->grab().toImage();
        const QRect item = w->List1->visualItemRect(w->List1->item(1));
        const QRect row(w->List1->viewport()->mapTo(w, item.topLeft()), item.size());
        const std::vector<int> bars = barsOnScreen(image, row);
        ASSERT_EQ(bars.size(), 2u) << width;
        // 30 characters of the primary value and a bar lie between the bars,
        // each bar in the middle of its character.
        const double character = (bars[1] - bars[0]) / 31.0;
        const auto columnStart = [&](int column) {
            return bars[0] - character / 2 - (nameEnd - column) * character;
        };
        const auto textOf = [&](QLabel* label) {
            const int left = label->mapTo(w, label->contentsRect().topLeft()).x();
            return std::pair{left, left + label->fontMetrics().horizontalAdvance(label->text())};
        };
        const auto [groupLeft, groupRight] = textOf(w->Label4);
        const auto [nameLeft, nameRight] = textOf(w->Label1);
        const auto [primaryLeft, primaryRight] = textOf(w->Label2);
        const auto [secondaryLeft, secondaryRight] = textOf(w->Label3);
        EXPECT_GE(groupLeft, columnStart(0) - 2) << width;
        EXPECT_LT(groupRight, nameLeft) << width;
        EXPECT_GE(nameLeft, columnStart(7) - 2) << width;
        EXPECT_LT(nameLeft, columnStart(12)) << width;
        EXPECT_LT(nameRight, bars[0]) << width;
        EXPECT_GT(primaryLeft, bars[0]) << width;
        EXPECT_LT(primaryRight, bars[1]) << width;
        EXPECT_GT(secondaryLeft, bars[1]) << width;
        EXPECT_LT(secondaryRight, bars[1] + 31 * character) << width;
    }
}

// Shown again after a file was read into a slot, the comparison is of the
// files its labels name: another file, or the same file read anew.
TEST_F(DandrixPrintWindows, ComparisonIsMadeAnewForFilesReadSinceItWasBuilt)
{
    FormSEA& f = start();
    const auto vt1500 = [](dandrix::model::ParameterModel& m) {
        m.entry(m.current().indexOf(Setting::VT_RATIO)).values[0] = int16_t{1500};
    };
    const auto vtLines = [&] {
        int n = 0;
        formCompare* w = f.compareWindow();
        for (int i = 0; i < w->List1->count(); ++i)
            n += w->List1->item(i)->text().startsWith("0      VT_RATIO") ? 1 : 0;
        return n;
    };
    open(1, "Line1.bin", 2.31f);
    open(2, "Other.bin", 2.31f, vt1500);
    model().CurrentSlot = 1;
    f.mnuEditorAdvisorCompare->trigger();
    ASSERT_NE(f.compareWindow(), nullptr);
    EXPECT_EQ(vtLines(), 1);

    const struct
    {
        const char* name;
        bool vtDiffers;
    } reads[] = {{"Same.bin", false}, {"Same.bin", true}};
    for (const auto& r : reads) {
        SCOPED_TRACE(std::string(r.name) + (r.vtDiffers ? " read anew" : ""));
        f.compareWindow()->cmdClose->click();
        if (r.vtDiffers)
            open(2, r.name, 2.31f, vt1500);
        else
            open(2, r.name, 2.31f);
        model().CurrentSlot = 1;
        f.mnuEditorAdvisorCompare->trigger();
        EXPECT_EQ(f.compareWindow()->lblSecondaryFile->text().toStdString(), folder.file(r.name));
        EXPECT_EQ(vtLines(), r.vtDiffers ? 1 : 0);
    }
}

// The lines of a file as the disk holds them, each with its CR LF cut off;
// a line without CR LF is kept with a "<no CR LF>" mark.
std::vector<std::string> crLfLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", from);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(from) + "<no CR LF>");
            break;
        }
        lines.push_back(bytes.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

// MAKE HELPINFO FILE writes, over the file it wrote before, one declaration
// per setting of the primary file's table in table order, and tells nothing;
// helpinfo.txt, the KRV710 help texts, is left alone.
TEST_F(DandrixPrintWindows, MakeHelpInfoFileDeclaresThePrimaryFilesSettings)
{
    FormSEA& f = start();
    open(1, "Old.bin", 1.28f);
    open(2, "Line1.bin", 2.31f);
    model().CurrentSlot = 1;
    folder.write("HelpInfo.tmp", "an earlier file\r\n");
    folder.write("helpinfo.txt", "a,b,501\r\nKRV710 help\r\n****\r\n");
    f.mnuEditorAdvisorCompare->trigger();
    formCompare* w = f.compareWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmdMakeHelpInfoFile->text().toStdString(), "MAKE HELPINFO FILE");
    EXPECT_TRUE(w->cmdMakeHelpInfoFile->isVisible());
    dialogs.clear();
    w->cmdMakeHelpInfoFile->click();
    EXPECT_TRUE(dialogs.messageTexts().empty());

    const std::vector<std::string> lines = crLfLines(folder.file("HelpInfo.tmp"));
    const dandrix::model::SettingsSlot& primary = model().slot(1);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(primary.slotCount) + 1)
        << "the primary file's table, not the secondary's of " << model().slot(2).slotCount + 1;
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string name = primary.table[i].name;
        // The name's declaration, its identifier the name with "_" for what
        // an identifier cannot hold, and the index for a name met before.
        std::string id = "HELP_";
        for (char c : name)
            id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        if (seen[id]++ > 0)
            id += "_" + std::to_string(i);
        EXPECT_EQ(lines[i], "const char* const " + id + " = \"" + name + "\"; // table index " +
                                std::to_string(i));
    }
    EXPECT_EQ(lines.front(),
              "const char* const HELP_ACTIVE_GROUP = \"ACTIVE_GROUP\"; // table index 0");
    const auto has = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(text, 0) == 0; });
    };
    EXPECT_TRUE(has("const char* const HELP_UNITS_PRI_SEC = \"UNITS_PRI/SEC\";"));
    const int output = primary.indexOf(Setting::TRIP_COIL1_MONITOR_OUT);
    const int input = primary.indexOf(Setting::TRIP_COIL1_MONITOR_IN);
    EXPECT_TRUE(has("const char* const HELP_TRIP_COIL1_MONITOR = \"TRIP_COIL1_MONITOR\";"));
    EXPECT_TRUE(has("const char* const HELP_TRIP_COIL1_MONITOR_" +
                    std::to_string(std::max(input, output)) + " = \"TRIP_COIL1_MONITOR\";"));
    EXPECT_EQ(folder.read("helpinfo.txt"), "a,b,501\r\nKRV710 help\r\n****\r\n");
}

// A program folder that takes no file, or a disk that fills under the write:
// told once as a save is, naming the file, and the earlier file stays as it
// was, byte for byte.
TEST_F(DandrixPrintWindows, MakeHelpInfoFileThatCannotBeWrittenIsTold)
{
    FormSEA& f = start();
    open(1, "Line1.bin", 2.31f);
    open(2, "Old.bin", 1.28f);
    model().CurrentSlot = 1;
    f.mnuEditorAdvisorCompare->trigger();
    formCompare* w = f.compareWindow();
    ASSERT_NE(w, nullptr);
    const std::string earlier = "const char* const HELP_OLD = \"OLD\"; // table index 0\r\n";
    // The button pressed with the program folder at `where`: the one
    // message shown.
    const auto pressIn = [&](const std::string& where) {
        common::setProgramFolder(where);
        dialogs.clear();
        w->cmdMakeHelpInfoFile->click();
        common::setProgramFolder(folder.path());
        const auto texts = dialogs.messageTexts();
        EXPECT_EQ(texts.size(), 1u) << (texts.empty() ? "nothing told" : texts.back());
        return texts.empty() ? std::string() : texts.front();
    };
    int tried = 0;
    {
        const testsupport::UserFileInReadOnlyFolder locked(folder.file("locked"), "HelpInfo.tmp",
                                                           earlier);
        if (locked.ready()) {
            SCOPED_TRACE("read-only program folder");
            ++tried;
            const std::string told = pressIn(folder.file("locked"));
            EXPECT_TRUE(locked.toldBy(told)) << told;
            EXPECT_TRUE(locked.keptOld());
        }
    }
    using Disk = testsupport::UserFileOnFillingDisk;
    for (const Disk::Way way : {Disk::Way::WriterBudget, Disk::Way::FullMount}) {
        const std::string where = folder.file(way == Disk::Way::FullMount ? "full" : "budget");
        const Disk disk(way, where, "HelpInfo.tmp", earlier);
        if (!disk.ready())
            continue; // no mount on this machine: the budget stands for it
        SCOPED_TRACE(way == Disk::Way::FullMount ? "full mount" : "writer budget");
        ++tried;
        const std::string told = pressIn(where);
        EXPECT_TRUE(disk.toldIn({told})) << told;
        EXPECT_TRUE(disk.keptOld());
    }
    EXPECT_GE(tried, 1);
}

// On a machine without printers the PDF file entry is the printer: Print
// and Print Limits each ask for their file and print there.
TEST_F(DandrixPrintWindows, WithoutPrintersPrintAndPrintLimitsGoToTheAskedPdfFile)
{
    printers.printers.clear();
    printers.defaultName.clear();
    printers.generalSans = "DejaVu Sans";
    FormSEA& f = start();
    open(1, "Line1.bin", 2.31f);
    const std::string report = freshArtefact("NoPrinterReport.pdf");
    dialogs.answerSave(report);
    withPrintDialog([&](formPrint& d) {
        d.Form_Activate();
        ASSERT_EQ(d.cmbPrinterList->count(), 1);
        EXPECT_EQ(d.cmbPrinterList->currentText(), common::kPdfFileEntry);
        d.cmdPrint->click();
    });
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.messageTexts().front();
    EXPECT_EQ(dialogs.shown()[0].file.title, "Print to PDF File");
    const auto reportPages = pdfPages(report);
    ASSERT_GT(reportPages.size(), 5u);
    EXPECT_TRUE(contains(reportPages[0][0], "FILE: Line1.bin"));

    // The limits: every page under its section's headings.
    const std::string limits = freshArtefact("NoPrinterLimits.pdf");
    dialogs.clear();
    dialogs.answerSave(limits);
    EXPECT_TRUE(
        dandrix::editing::ui::printParameterLimits(f.printer(), model().current(), dialogs));
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.messageTexts().front();
    EXPECT_EQ(dialogs.shown()[0].file.fileName, "Line1 Limits.pdf");
    const auto pages = pdfPages(limits);
    ASSERT_GT(pages.size(), 5u) << "five sections, the long ones over several pages";
    std::vector<std::string> sections;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const auto& page = pages[i];
        ASSERT_GE(page.size(), 2u) << "page " << i + 1 << " holds lines under its heading";
        const std::size_t heading = contains(page[0], "PARAMETER LIMITS FOR") ? 1 : 0;
        EXPECT_TRUE(contains(page[heading], "PARAMETER NANE")) << page[heading];
        EXPECT_GT(page.size(), heading + 1) << "page " << i + 1;
        if (sections.empty() || sections.back() != words(page[heading]))
            sections.push_back(words(page[heading]));
    }
    ASSERT_EQ(sections.size(), 5u);
    EXPECT_TRUE(contains(pages[0][0], "PARAMETER LIMITS FOR 5 AMP CT'S"));
    EXPECT_EQ(sections[0], "PARAMETER NANE MAX MIN STEP DEFAULT UNIT");
    EXPECT_EQ(sections[3], "OUTPUT PARAMETER NANE");

    // A cancelled file question prints nothing and says nothing.
    dialogs.clear();
    dialogs.answerSave(std::nullopt);
    EXPECT_FALSE(
        dandrix::editing::ui::printParameterLimits(f.printer(), model().current(), dialogs));
    EXPECT_TRUE(dialogs.messageTexts().empty());
}

// Print Limits in a wide, a narrow and a fixed-pitch face, upright and
// across: every word lies on its page (the page reader checks), and every
// word of every setting's choices is printed under the "CHOICES" heading,
// long lists going on over further rows.
TEST_F(DandrixPrintWindows, PrintLimitsPrintsEveryChoiceUnderItsColumnInEveryFont)
{
    FormSEA& f = start();
    open(1, "Line1.bin", 2.31f);
    const dandrix::model::SettingsSlot& slot = model().current();
    std::multiset<std::string> choices;
    for (int p = 0; p <= slot.slotCount; ++p) {
        const auto& e = slot.table[static_cast<std::size_t>(p)];
        std::istringstream in(e.choices);
        for (std::string w; e.kind == dandrix::model::kEnumerated && in >> w;)
            choices.insert(w);
    }
    ASSERT_TRUE(choices.contains("19200"));
    for (const char* font : {"DejaVu Sans", "Times New Roman", "Courier New"}) {
        for (const bool landscape : {false, true}) {
            SCOPED_TRACE(std::string(font) + (landscape ? ", landscape" : ", portrait"));
            const std::string pdf = freshArtefact(std::string("Limits ") + font +
                                                  (landscape ? " landscape.pdf" : ".pdf"));
            f.printer().selection().setOutputFile(pdf);
            f.printer().selection().chooseFont(font);
            f.printer().selection().setOrientation(landscape ? common::PageOrientation::Landscape
                                                             : common::PageOrientation::Portrait);
            dialogs.clear();
            ASSERT_TRUE(dandrix::editing::ui::printParameterLimits(f.printer(), slot, dialogs));
            std::multiset<std::string> printed;
            // The choices: the words right of the units, below the headings.
            for (const auto& page : testsupport::pdfWordBoxes(pdf)) {
                const auto words = page.words;
                const auto heading = [&](const char* text) {
                    return std::find_if(
                        words.begin(), words.end(),
                        [&](const testsupport::PdfWord& w) { return w.text == text; });
                };
                if (heading("CHOICES") == words.end())
                    continue;
                const auto unit = heading("UNIT");
                ASSERT_NE(unit, words.end());
                for (const auto& w : words)
                    if ((w.yMin + w.yMax) / 2 > unit->yMax && w.xMin > unit->xMax)
                        printed.insert(w.text);
            }
            std::vector<std::string> missing, extra;
            std::set_difference(choices.begin(), choices.end(), printed.begin(), printed.end(),
                                std::back_inserter(missing));
            std::set_difference(printed.begin(), printed.end(), choices.begin(), choices.end(),
                                std::back_inserter(extra));
            EXPECT_EQ(missing, std::vector<std::string>{});
            EXPECT_EQ(extra, std::vector<std::string>{});
        }
    }
}

// Print Limits: every heading starts where the column of values it names
// starts, though the headings are bold and the values are not (a number's
// column starts with the blank before it), in every face the print dialog
// offers, upright and across. Read back from the PDF: every setting's
// fields, those pushed onto a further row too, against its page's headings.
TEST_F(DandrixPrintWindows, PrintLimitsHeadingsStandOverTheirColumnsInEveryFont)
{
    using dandrix::model::ParamDef;
    using testsupport::PdfWord;
    FormSEA& f = start();
    open(1, "Line1.bin", 2.31f);
    const dandrix::model::SettingsSlot& slot = model().current();

    // What the dialog lists: the test printers' fonts and the installed
    // families, but faces without letters; each face once (a name the system
    // puts another face in for prints as that face, a family from another
    // foundry alike).
    std::vector<std::string> names;
    for (const auto& p : printers.printers)
        names.insert(names.end(), p.fonts.begin(), p.fonts.end());
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Latin))
            names.push_back(family.toStdString());
    std::map<std::string, std::string> faces; // the face printed: the first name for it
    for (const std::string& name : names)
        faces.emplace(QFontInfo(QFont(QString::fromStdString(name)))
                          .family()
                          .section(" [", 0, 0)
                          .toStdString(),
                      name);
    std::set<std::string> fonts;
    for (const auto& [face, name] : faces)
        fonts.insert(name);
    for (const char* face : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"})
        ASSERT_TRUE(faces.contains(face)) << face << " is installed here";

    // Each section's headings (the first word of each) and every setting's
    // fields under them, found by their letters.
    struct Cell
    {
        std::string text;
        std::vector<std::string> words;
    };
    struct Section
    {
        std::vector<std::string> headings;
        std::map<std::string, std::vector<Cell>> settings;
        int count = 0; // settings of its kind
        int found = 0;
    };
    const auto cells = [](std::vector<std::string> texts) {
        std::vector<Cell> out;
        for (std::string& t : texts) {
            std::vector<std::string> words;
            std::istringstream in(t);
            for (std::string w; in >> w;)
                words.push_back(w);
            out.push_back({std::move(t), std::move(words)});
        }
        return out;
    };
    const auto number = [](double v) { return common::printText(v); };
    std::vector<Section> sections(5);
    sections[0].headings = {"PARAMETER", "MAX", "MIN", "STEP", "DEFAULT", "UNIT"};
    sections[1].headings = {"PARAMETER", "DEFAULT", "UNIT", "CHOICES"};
    sections[2].headings = {"PARAMETER", "DEFAULT"};
    sections[3].headings = {"OUTPUT"};
    sections[4].headings = {"INPUT"};
    for (int p = 0; p <= slot.slotCount; ++p) {
        const ParamDef& e = slot.table[static_cast<std::size_t>(p)];
        const std::string def = dandrix::model::valuePrintText(e.defaultValue);
        const std::string unit = dandrix::model::unitText(e.unit);
        std::pair<std::size_t, std::vector<Cell>> entry;
        switch (e.kind) {
        case dandrix::model::kNumeric:
            entry = {0, cells({e.name, number(e.maximum), number(e.minimum), number(e.step), def,
                               unit})};
            break;
        case dandrix::model::kEnumerated:
            entry = {1, cells({e.name, def, unit, e.choices})};
            break;
        case dandrix::model::kText:
            entry = {2, cells({e.name, def})};
            break;
        case dandrix::model::kOutputSignal:
            entry = {3, cells({e.name})};
            break;
        case dandrix::model::kInputSignal:
            entry = {4, cells({e.name})};
            break;
        default:
            continue;
        }
        std::string letters;
        for (const Cell& c : entry.second)
            for (const std::string& w : c.words)
                letters += w;
        sections[entry.first].settings.emplace(letters, entry.second);
        ++sections[entry.first].count;
    }

    for (const std::string& font : fonts) {
        // A blank of the plain face at 10 points, in points.
        QFont face(QString::fromStdString(font));
        face.setPixelSize(1000);
        const double blank = QFontMetricsF(face).horizontalAdvance(' ') / 100;
        for (const bool landscape : {false, true}) {
            SCOPED_TRACE(font + (landscape ? ", landscape" : ", portrait"));
            const std::string pdf =
                freshArtefact("Limits columns " + font + (landscape ? " landscape.pdf" : ".pdf"));
            f.printer().selection().setOutputFile(pdf);
            f.printer().selection().chooseFont(font);
            f.printer().selection().setOrientation(landscape ? common::PageOrientation::Landscape
                                                             : common::PageOrientation::Portrait);
            dialogs.clear();
            ASSERT_TRUE(dandrix::editing::ui::printParameterLimits(f.printer(), slot, dialogs));

            for (Section& sec : sections)
                sec.found = 0;
            // Under each heading: the fields checked and the one furthest off.
            struct Column
            {
                int checked = 0;
                double worst = 0;
                std::string where;
            };
            std::map<std::string, Column> columns;
            std::size_t section = 0;
            for (const auto& page : testsupport::pdfWordBoxes(pdf)) {
                // The page's rows: the words on one baseline, left to right.
                std::vector<PdfWord> words = page.words;
                for (PdfWord& w : words)
                    w.text = unligated(w.text);
                std::stable_sort(words.begin(), words.end(), [](const auto& a, const auto& b) {
                    return std::tie(a.yMax, a.xMin) < std::tie(b.yMax, b.xMin);
                });
                std::vector<std::vector<PdfWord>> rows;
                for (const PdfWord& w : words) {
                    if (rows.empty() || std::abs(rows.back().front().yMax - w.yMax) > 1)
                        rows.emplace_back();
                    rows.back().push_back(w);
                }
                const auto has = [](const std::vector<PdfWord>& row, const std::string& text) {
                    return std::find_if(row.begin(), row.end(),
                                        [&](const PdfWord& w) { return w.text == text; });
                };
                auto row = std::find_if(rows.begin(), rows.end(),
                                        [&](const auto& r) { return has(r, "NANE") != r.end(); });
                ASSERT_NE(row, rows.end()) << "every page has its headings";
                const double left = row->front().xMin;
                // A row that starts right of the names goes on with the row above.
                const auto takeRow = [&](std::vector<PdfWord>& into) {
                    do
                        into.insert(into.end(), row->begin(), row->end());
                    while (++row != rows.end() && row->front().xMin > left + 1);
                };
                std::vector<PdfWord> headings;
                takeRow(headings);
                const std::size_t here = has(headings, "MAX") != headings.end()       ? 0
                                         : has(headings, "CHOICES") != headings.end() ? 1
                                         : headings.front().text == "OUTPUT"          ? 3
                                         : headings.front().text == "INPUT"           ? 4
                                                                                      : 2;
                EXPECT_GE(here, section) << "the sections in their order";
                section = here;
                Section& sec = sections[section];
                std::vector<double> headingX;
                for (const std::string& h : sec.headings) {
                    const auto at = has(headings, h);
                    ASSERT_NE(at, headings.end()) << h;
                    headingX.push_back(at->xMin);
                }
                if (rows.front().size() > 1 && rows.front()[1].text == "LIMITS") {
                    EXPECT_NEAR(rows.front().front().xMin, headingX[0], 0.5) << "the title";
                }

                while (row != rows.end()) {
                    std::vector<PdfWord> entry;
                    takeRow(entry);
                    // The setting whose fields read back in order, letter for letter:
                    // the reader may join two words printed with no room between
                    // them, or part one at a wide gap, so a field's start is known
                    // where a word read back starts with it.
                    std::string letters;
                    std::vector<std::pair<std::size_t, bool>> from; // word, starts it
                    for (std::size_t i = 0; i < entry.size(); ++i)
                        for (std::size_t k = 0; k < entry[i].text.size(); ++k) {
                            letters += entry[i].text[k];
                            from.emplace_back(i, k == 0);
                        }
                    std::vector<double> starts;
                    if (const auto it = sec.settings.find(letters); it != sec.settings.end()) {
                        std::size_t k = 0;
                        for (const Cell& c : it->second) {
                            starts.push_back(!c.words.empty() && from[k].second
                                                 ? entry[from[k].first].xMin -
                                                       (c.text.front() == ' ' ? blank : 0)
                                                 : std::nan(""));
                            for (const std::string& w : c.words)
                                k += w.size();
                        }
                    }
                    std::string text;
                    for (const PdfWord& w : entry)
                        text += w.text + " ";
                    ASSERT_FALSE(starts.empty()) << "a setting's row reads back: " << text;
                    ++sec.found;
                    for (std::size_t c = 0; c < starts.size(); ++c) {
                        if (std::isnan(starts[c]))
                            continue;
                        Column& column = columns[sec.headings[c]];
                        ++column.checked;
                        const double off = starts[c] - headingX[c];
                        if (std::abs(off) > std::abs(column.worst)) {
                            column.worst = off;
                            column.where = text;
                        }
                    }
                }
            }
            EXPECT_EQ(section, sections.size() - 1) << "every section printed";
            for (const Section& sec : sections) {
                EXPECT_EQ(sec.found, sec.count) << sec.headings[0];
                for (const std::string& h : sec.headings) {
                    EXPECT_GT(columns[h].checked, 0) << h;
                    EXPECT_LE(std::abs(columns[h].worst), 0.5)
                        << "points from " << h << " to its column, most in: " << columns[h].where;
                }
            }
        }
    }
}

namespace {

// A page of a printout with a page header: no word over another, each of
// the header's texts whole on one row, the page number among them, and
// every other word below them all. Gives the rows below the header.
std::vector<testsupport::PdfRow> expectHeaderWholeAboveBody(const testsupport::PdfPageWords& page,
                                                            std::vector<std::string> header,
                                                            int number)
{
    EXPECT_EQ(testsupport::wordsOverEachOther(page), std::vector<std::string>{});
    header.push_back("page " + std::to_string(number));
    const auto rows = testsupport::pdfRows(page);
    double bottom = 0;
    std::set<std::pair<double, double>> headerWords; // by their place
    for (const std::string& text : header) {
        const auto found = testsupport::everyOneRow(rows, text);
        if (found.empty())
            ADD_FAILURE() << "\"" << text << "\" is not whole on one row of page " << number;
        for (const auto& place : found)
            for (const auto& w : place) {
                bottom = std::max(bottom, w.yMax);
                headerWords.emplace(w.xMin, w.yMin);
            }
    }
    std::vector<testsupport::PdfRow> body;
    for (const auto& row : rows) {
        testsupport::PdfRow rest;
        for (const auto& w : row)
            if (!headerWords.contains({w.xMin, w.yMin}))
                rest.push_back(w);
        if (rest.empty())
            continue;
        EXPECT_GE(rest.front().yMin, bottom - 0.5)
            << "\"" << testsupport::rowText(rest) << "\" reaches into the header of page "
            << number;
        body.push_back(rest);
    }
    return body;
}

} // namespace

// The settings report on every paper, upright and across, in a proportional
// and a fixed face: each page's header whole, its right column too, each
// text on a row of its own, the page number on the page, the body below the
// header and no word over another.
TEST_F(DandrixPrintWindows, SettingsReportHeaderStandsWholeAboveItsBodyOnEveryPaper)
{
    FormSEA& f = start();
    open(1, "Line1.bin", 2.31f, [](dandrix::model::ParameterModel& m) {
        for (const auto& [setting, text] :
             {std::pair{Setting::STATION_NAME, "North Yard"}, std::pair{Setting::BAY_NAME, "Bay 4"},
              std::pair{Setting::LINE_NAME, "Riverside"}})
            m.entry(m.current().indexOf(setting)).values[0] = std::string(text);
    });
    dandrix::editing::PrintChoices choices = dandrix::editing::initialPrintChoices(model());
    choices.chkPrintGroup.fill(0);
    choices.chkPrintGroup[0] = 1;
    choices.chkPrintGroup[1] = 1;
    dandrix::editing::MarkForPrinting(model(), choices);
    dandrix::editing::SettingsReport report(model(), choices,
                                            dandrix::editing::krv720Contacts(2.31f));
    const std::vector<std::string> header = {"FILE: Line1.bin",       "SUBSTATION: North Yard",
                                             "Settings Version 2.31", "BAY: Bay 4",
                                             report.headerTimeText(), "LINE: Riverside"};
    for (const testsupport::PaperCase& c : testsupport::paperCases()) {
        SCOPED_TRACE(c.name());
        const std::string pdf = onPaper(c, "Report");
        ASSERT_TRUE(dandrix::printing::ui::printDocument(
            f.printer(), dandrix::editing::printedSettingsReport(model(), report, choices), dialogs,
            {}));
        const auto pages = testsupport::pdfWordBoxes(pdf);
        ASSERT_GT(pages.size(), 1u);
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const auto body = expectHeaderWholeAboveBody(pages[p], header, static_cast<int>(p + 1));
            EXPECT_FALSE(body.empty()) << "page " << p + 1 << " holds lines";
        }
    }
}

// Print Limits on every paper, upright and across, in a proportional and a
// fixed face: each section's headings on one row, each setting's fields on
// the row of its name (its choices may go on over further rows) between its
// heading and the next, and no word over another.
TEST_F(DandrixPrintWindows, PrintLimitsKeepEachSettingOnItsRowUnderItsHeadingsOnEveryPaper)
{
    using dandrix::model::ParamDef;
    FormSEA& f = start();
    open(1, "Line1.bin", 2.31f);
    const dandrix::model::SettingsSlot& slot = model().current();
    const auto number = [](double v) { return common::printText(v); };
    struct Section
    {
        std::vector<std::string> headings;
        std::vector<std::vector<std::string>> fields; // each setting's, its name first
    };
    std::vector<Section> sections(5);
    sections[0].headings = {"PARAMETER NANE", "MAX", "MIN", "STEP", "DEFAULT", "UNIT"};
    sections[1].headings = {"PARAMETER NANE", "DEFAULT", "UNIT", "CHOICES"};
    sections[2].headings = {"PARAMETER NANE", "DEFAULT"};
    sections[3].headings = {"OUTPUT PARAMETER NANE"};
    sections[4].headings = {"INPUT PARAMETER NANE"};
    for (int p = 0; p <= slot.slotCount; ++p) {
        const ParamDef& e = slot.table[static_cast<std::size_t>(p)];
        const std::string def = dandrix::model::valuePrintText(e.defaultValue);
        const std::string unit = dandrix::model::unitText(e.unit);
        const std::map<int16_t, std::pair<std::size_t, std::vector<std::string>>> kinds = {
            {dandrix::model::kNumeric,
             {0, {e.name, number(e.maximum), number(e.minimum), number(e.step), def, unit}}},
            {dandrix::model::kEnumerated, {1, {e.name, def, unit, e.choices}}},
            {dandrix::model::kText, {2, {e.name, def}}},
            {dandrix::model::kOutputSignal, {3, {e.name}}},
            {dandrix::model::kInputSignal, {4, {e.name}}}};
        if (const auto k = kinds.find(e.kind); k != kinds.end())
            sections[k->second.first].fields.push_back(k->second.second);
    }
    for (const testsupport::PaperCase& c : testsupport::paperCases()) {
        SCOPED_TRACE(c.name());
        const std::string pdf = onPaper(c, "Limits");
        dialogs.clear();
        ASSERT_TRUE(dandrix::editing::ui::printParameterLimits(f.printer(), slot, dialogs));
        std::vector<int> found(sections.size());
        std::size_t section = 0;
        for (const auto& page : testsupport::pdfWordBoxes(pdf)) {
            EXPECT_EQ(testsupport::wordsOverEachOther(page), std::vector<std::string>{});
            const auto rows = testsupport::pdfRows(page);
            const auto has = [&](const char* text) {
                return testsupport::wholeOnOneRow(rows, text).has_value();
            };
            const std::size_t here = has("MAX")       ? 0
                                     : has("CHOICES") ? 1
                                     : has("OUTPUT")  ? 3
                                     : has("INPUT")   ? 4
                                                      : 2;
            EXPECT_GE(here, section) << "the sections in their order";
            section = here;
            const Section& sec = sections[section];
            // The headings on one row, in their order.
            std::vector<double> headingX;
            std::size_t headingRow = 0;
            for (const std::string& h : sec.headings) {
                const auto at = testsupport::wholeOnOneRow(rows, h);
                ASSERT_TRUE(at) << h;
                headingX.push_back(at->front().xMin);
                const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
                    return std::abs(r.front().yMax - at->front().yMax) < 0.01;
                });
                const auto index = static_cast<std::size_t>(row - rows.begin());
                EXPECT_TRUE(h == sec.headings.front() || index == headingRow)
                    << h << " on a row of its own";
                headingRow = index;
            }
            // The setting a row starts: the one of the longest name it starts with.
            const auto settingOf = [&](const testsupport::PdfRow& row) {
                const std::vector<std::string>* best = nullptr;
                for (const auto& f : sec.fields)
                    if (testsupport::startsWithWords(row, testsupport::splitWords(f.front())) &&
                        (!best || f.front().size() > best->front().size()))
                        best = &f;
                return best;
            };
            for (std::size_t r = headingRow + 1; r < rows.size(); ++r) {
                const std::vector<std::string>* fields = settingOf(rows[r]);
                if (!fields)
                    continue; // the choices going on
                const auto setting = std::pair{fields->front(), *fields};
                ++found[section];
                // The setting's words from its row on, in order, field by field.
                std::vector<testsupport::PdfWord> words;
                for (std::size_t k = r; k < rows.size() && (k == r || !settingOf(rows[k])); ++k)
                    words.insert(words.end(), rows[k].begin(), rows[k].end());
                std::size_t w = 0;
                for (std::size_t field = 0; field < setting.second.size(); ++field) {
                    for (const std::string& word : testsupport::splitWords(setting.second[field])) {
                        ASSERT_LT(w, words.size()) << setting.first;
                        EXPECT_EQ(unligated(words[w].text), word) << setting.first;
                        const bool last = field + 1 == setting.second.size();
                        if (!last) {
                            EXPECT_NEAR(words[w].yMax, rows[r].front().yMax, 0.5)
                                << setting.first << ": " << word << " on the name's row";
                            // Clear of it by a third of its height: two
                            // figures of two columns never all but touch.
                            EXPECT_LT(words[w].xMax + 0.3 * (words[w].yMax - words[w].yMin),
                                      headingX[field + 1])
                                << setting.first << ": " << word << " before the next column";
                        }
                        EXPECT_GE(words[w].xMin, headingX[field] - 0.5)
                            << setting.first << ": " << word << " under " << sec.headings[field];
                        ++w;
                    }
                }
            }
        }
        for (std::size_t k = 0; k < sections.size(); ++k)
            EXPECT_EQ(found[k], static_cast<int>(sections[k].fields.size()))
                << sections[k].headings.front() << ": every setting printed";
    }
}

// The comparison on every paper, upright and across, in a proportional and
// a fixed face: the file header whole on its rows above the column titles,
// the page number on the page, each value under its column's title and no
// word over another.
TEST_F(DandrixPrintWindows, ComparisonHeaderAndColumnsHoldOnEveryPaper)
{
    FormSEA& f = start();
    // A text of the field's whole length beside the other file's.
    open(1, "Line1.bin", 2.31f, [](dandrix::model::ParameterModel& m) {
        m.entry(m.current().indexOf(Setting::STATION_NAME)).values[0] =
            std::string("ABCDEFGHIJKLMNOP");
    });
    open(2, "Old.bin", 1.28f, [](dandrix::model::ParameterModel& m) {
        m.entry(m.current().indexOf(Setting::VT_RATIO)).values[0] = int16_t{1500};
    });
    f.mnuEditorAdvisorCompare->trigger();
    formCompare* w = f.compareWindow();
    ASSERT_NE(w, nullptr);
    // Each line's words as printed: its group, "-" and name; its primary
    // value; its secondary value.
    std::vector<std::array<std::vector<std::string>, 3>> entries;
    for (int i = 0; i < w->List1->count(); ++i) {
        const std::string line = w->List1->item(i)->text().toStdString();
        const auto bar1 = line.find('|');
        const auto bar2 = line.find('|', bar1 + 1);
        entries.push_back(
            {testsupport::splitWords(line.substr(0, 1) + " - " + line.substr(1, bar1 - 1)),
             testsupport::splitWords(line.substr(bar1 + 1, bar2 - bar1 - 1)),
             testsupport::splitWords(line.substr(bar2 + 1))});
    }
    const std::vector<std::string> header = {
        "Line1.bin",
        "Old.bin",
        "Settings Version 2.31",
        "Settings Version 1.28",
        dandrix::editing::settingsFileTimeText(folder.file("Line1.bin")),
        dandrix::editing::settingsFileTimeText(folder.file("Old.bin"))};
    for (const testsupport::PaperCase& c : testsupport::paperCases()) {
        SCOPED_TRACE(c.name());
        const std::string pdf = onPaper(c, "Comparison");
        dialogs.clear();
        ASSERT_TRUE(w->cmdPrint_Click());
        std::size_t lines = 0;
        const auto pages = testsupport::pdfWordBoxes(pdf);
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const auto body = expectHeaderWholeAboveBody(pages[p], header, static_cast<int>(p + 1));
            const auto titles = testsupport::wholeOnOneRow(body, "Primary");
            const auto second = testsupport::wholeOnOneRow(body, "Parameter Name");
            ASSERT_TRUE(titles && second) << "page " << p + 1 << " has its titles";
            const auto row = std::find_if(body.begin(), body.end(), [&](const auto& r) {
                return std::abs(r.front().yMax - titles->front().yMax) < 0.01;
            });
            ASSERT_EQ(row->size(), 3u) << testsupport::rowText(*row);
            const double primary = (*row)[1].xMin;
            const double secondary = (*row)[2].xMin;
            EXPECT_EQ((*row)[2].text, "Secondary");
            EXPECT_GE(second->front().yMin, titles->front().yMax - 0.5);
            for (const auto& r : body) {
                if (r.front().yMin <= second->front().yMax || r.size() < 3 || r[1].text != "-")
                    continue;
                ++lines;
                const auto e = std::find_if(entries.begin(), entries.end(), [&](const auto& x) {
                    return r.size() == x[0].size() + x[1].size() + x[2].size() &&
                           testsupport::startsWithWords(r, x[0]);
                });
                ASSERT_NE(e, entries.end()) << testsupport::rowText(r);
                const std::size_t left = (*e)[0].size();
                const std::size_t right = left + (*e)[1].size();
                const double clear = 0.3 * (r[left - 1].yMax - r[left - 1].yMin);
                EXPECT_LT(r[left - 1].xMax + clear, primary) << "the name left of Primary";
                EXPECT_GE(r[left].xMin, primary - 0.5) << "the primary value under Primary";
                EXPECT_LT(r[left].xMin, secondary) << testsupport::rowText(r);
                EXPECT_LT(r[right - 1].xMax + clear, r[right].xMin) << testsupport::rowText(r);
                EXPECT_GE(r[right].xMin, secondary - 0.5)
                    << "the secondary value under Secondary: " << testsupport::rowText(r);
            }
        }
        EXPECT_EQ(lines, static_cast<std::size_t>(w->List1->count())) << "every line printed";
    }
}

// The correction report on every paper, upright and across, in a
// proportional and a fixed face: on each page the caption whole on one row,
// the four headings on the row below it and the rule of 84 hyphens whole
// under them; each entry's group, name and values on one row under their
// headings, its description from the name's column on, each entry whole on
// one page and no word over another.
TEST_F(DandrixPrintWindows, CorrectionReportKeepsEachEntryUnderItsHeadingsOnEveryPaper)
{
    FormSEA& f = start();
    // Reaches past their maximum in every group, one off its step, a ratio
    // below its minimum.
    open(1, "Line1.bin", 2.31f, [](dandrix::model::ParameterModel& m) {
        for (const Setting s : {Setting::Z1_PH_REACH, Setting::Z2_GND_REACH}) {
            auto& reach = m.entry(m.current().indexOf(s));
            for (std::size_t g = 1; g <= 8; ++g)
                reach.values[g] = reach.maximum + 10;
        }
        auto& offStep = m.entry(m.current().indexOf(Setting::Z1_GND_REACH));
        offStep.values[3] = offStep.minimum + offStep.step * 1.5;
        auto& vt = m.entry(m.current().indexOf(Setting::VT_RATIO));
        vt.values[0] = vt.minimum - 1;
    });
    dandrix::checking::ui::formDisplayParamErrors* report = f.errorReport();
    ASSERT_NE(report, nullptr);
    const dandrix::checking::CheckingState& checking = form->session().state().checking;
    ASSERT_GE(checking.ParamErrorCount, 18);
    EXPECT_TRUE(std::any_of(checking.ParamErrorList.begin(), checking.ParamErrorList.end(),
                            [](const auto& r) { return r.kind == dandrix::checking::kOffStep; }))
        << "the longest description printed";
    // Each entry's words as printed: those of its first row, field by field,
    // then those of its description.
    struct Entry
    {
        std::array<std::vector<std::string>, 4> fields;
        std::vector<std::string> description;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < checking.ParamErrorCount; ++i) {
        const auto& r = checking.ParamErrorList[static_cast<std::size_t>(i)];
        Entry e{{testsupport::splitWords(std::to_string(r.group)), testsupport::splitWords(r.name),
                 testsupport::splitWords(dandrix::model::valuePrintText(r.initial)),
                 testsupport::splitWords(dandrix::model::valuePrintText(r.corrected))},
                testsupport::splitWords("Problem Description and corrective action:")};
        for (const std::string& line : dandrix::checking::correctionPrintedLines(r.kind))
            for (const std::string& w : testsupport::splitWords(line))
                e.description.push_back(w);
        entries.push_back(e);
    }
    const std::string caption = "Parameter Error and Correction Report for file: Line1.bin";
    const std::array<std::string, 4> headings = {"Group", "Name", "Initial Value",
                                                 "Corrected Value"};
    // One case, to its end or its first fatal failure.
    const auto check = [&](const testsupport::PaperCase& c) {
        const std::string pdf = onPaper(c, "Corrections");
        dialogs.clear();
        report->cmdPrint_Click();
        EXPECT_EQ(dialogs.messageTexts(), std::vector<std::string>{});
        const auto pages = testsupport::pdfWordBoxes(pdf);
        ASSERT_GT(pages.size(), 1u);
        std::size_t next = 0; // the entry the printout comes to next
        for (std::size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            EXPECT_EQ(testsupport::wordsOverEachOther(pages[p]), std::vector<std::string>{});
            const auto rows = testsupport::pdfRows(pages[p]);
            ASSERT_GE(rows.size(), 3u);
            EXPECT_EQ(unligated(testsupport::rowText(rows[0])), caption) << "the caption whole";
            // The headings' row and where each heading starts.
            ASSERT_EQ(testsupport::rowText(rows[1]), "Group Name Initial Value Corrected Value");
            std::array<double, 4> x{};
            for (std::size_t h = 0, w = 0; h < headings.size(); ++h) {
                x[h] = rows[1][w].xMin;
                w += testsupport::splitWords(headings[h]).size();
            }
            ASSERT_EQ(rows[2].size(), 1u) << testsupport::rowText(rows[2]);
            EXPECT_EQ(rows[2].front().text, std::string(84, '-')) << "the rule whole";
            for (std::size_t r = 3; r < rows.size();) {
                ASSERT_LT(next, entries.size()) << testsupport::rowText(rows[r]);
                const Entry& e = entries[next++];
                // The first row: each field under its heading, before the next.
                std::size_t w = 0;
                for (std::size_t field = 0; field < e.fields.size(); ++field)
                    for (const std::string& word : e.fields[field]) {
                        ASSERT_LT(w, rows[r].size()) << testsupport::rowText(rows[r]);
                        const testsupport::PdfWord& printed = rows[r][w++];
                        EXPECT_EQ(printed.text, word) << testsupport::rowText(rows[r]);
                        EXPECT_GE(printed.xMin, x[field] - 0.5)
                            << word << " under " << headings[field];
                        if (field + 1 < e.fields.size()) {
                            EXPECT_LT(printed.xMax, x[field + 1])
                                << word << " before " << headings[field + 1];
                        }
                    }
                EXPECT_EQ(w, rows[r].size()) << testsupport::rowText(rows[r]);
                // The description on the rows that follow, from the name's column.
                std::vector<std::string> description;
                for (++r; r < rows.size() && description.size() < e.description.size(); ++r)
                    for (const auto& word : rows[r]) {
                        description.push_back(unligated(word.text));
                        EXPECT_GE(word.xMin, x[1] - 0.5) << word.text << " under Name";
                    }
                EXPECT_EQ(description, e.description) << "entry " << next << " whole";
            }
        }
        EXPECT_EQ(next, entries.size()) << "every entry printed";
    };
    for (const testsupport::PaperCase& c : testsupport::paperCases()) {
        SCOPED_TRACE(c.name());
        check(c);
    }
}

// Printing over a PDF the user has, on a disk that fills: the old file stays
// and the disk-error message names it, with no printer message after it.
TEST_F(DandrixPrintWindows, APrintoutOverAPdfOnAFullDiskKeepsTheOldFile)
{
    using Disk = testsupport::UserFileOnFillingDisk;
    printers.printers.clear();
    printers.defaultName.clear();
    FormSEA& f = start();
    open(1, "Line1.bin", 2.31f);
    for (const Disk::Way way : {Disk::Way::WriterBudget, Disk::Way::FullMount}) {
        SCOPED_TRACE(way == Disk::Way::FullMount ? "full mount" : "writer budget");
        {
            const Disk disk(way, folder.file(way == Disk::Way::FullMount ? "full" : "budget"),
                            "Line1 Limits.pdf", "%PDF-1.4\n% the last limits\n%%EOF\n");
            if (!disk.ready())
                continue; // no mount on this machine: the budget stands for it
            dialogs.clear();
            dialogs.answerSave(disk.path());
            EXPECT_FALSE(dandrix::editing::ui::printParameterLimits(f.printer(), model().current(),
                                                                    dialogs));
            const auto texts = dialogs.messageTexts();
            ASSERT_EQ(texts.size(), 1u) << (texts.empty() ? "nothing told" : texts.back());
            EXPECT_TRUE(disk.toldIn(texts)) << texts[0];
            EXPECT_TRUE(disk.keptOld());
        }
        // The next printout, to a disk with room, prints whole.
        const std::string healthy = freshArtefact("LimitsAfterAFullDisk.pdf");
        dialogs.clear();
        dialogs.answerSave(healthy);
        EXPECT_TRUE(
            dandrix::editing::ui::printParameterLimits(f.printer(), model().current(), dialogs));
        EXPECT_TRUE(dialogs.messageTexts().empty()) << dialogs.messageTexts().front();
        EXPECT_GT(pdfPages(healthy).size(), 0u);
    }
}

// A print to a PDF file in a folder that takes no new file, from the print
// dialog and from Print Limits: told once, as a save is, with the disk-error
// message naming the file, not as the printer's error; the old file stays.
TEST_F(DandrixPrintWindows, APrintToAReadOnlyFolderIsToldAsASave)
{
    const testsupport::UserFileInReadOnlyFolder pdf(folder.file("locked"), "Line1.pdf",
                                                    "%PDF-1.4\n% the last report\n%%EOF\n");
    if (!pdf.ready())
        GTEST_SKIP() << "no read-only folder to be had here";
    printers.printers.clear();
    printers.defaultName.clear();
    FormSEA& f = start();
    open(1, "Line1.bin", 2.31f);
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"print dialog", [&] { withPrintDialog([](formPrint& d) { d.cmdPrint->click(); }); }},
        {"Print Limits", [&] {
             EXPECT_FALSE(dandrix::editing::ui::printParameterLimits(f.printer(), model().current(),
                                                                     dialogs));
         }}};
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
}

// A queue that takes no jobs: the print does not go out, and the user is
// told which printer refused.
// A queue that refuses jobs as the printout starts, or stops taking them
// while its pages are drawn, is told so and gets nothing, even when it takes
// jobs again meanwhile; one that takes jobs gets the whole printout as one
// job under the file's name.
TEST_F(DandrixPrintWindows, APrintToAQueueThatTakesNoJobsIsTold)
{
    printers.printers[1].acceptsJobs = false; // Laser, the default
    FormSEA& f = start();
    open(1, "Line1.bin", 2.31f);
    const auto printLimits = [&] {
        dialogs.clear();
        return dandrix::editing::ui::printParameterLimits(f.printer(), model().current(), dialogs);
    };
    const std::vector<std::string> refused{"The printer Laser is not accepting print jobs."};
    EXPECT_FALSE(printLimits());
    EXPECT_EQ(dialogs.messageTexts(), refused);

    printers.printers[1].acceptsJobs = true;
    bool stopped = false;
    printers.afterAsked = [&] {
        if (!std::exchange(stopped, true))
            printers.printers[1].acceptsJobs = false; // as the job starts
    };
    EXPECT_FALSE(printLimits());
    EXPECT_EQ(dialogs.messageTexts(), refused);
    printers.printers[1].acceptsJobs = true;
    EXPECT_TRUE(printers.sent.empty());

    EXPECT_TRUE(printLimits());
    EXPECT_TRUE(dialogs.messageTexts().empty());
    ASSERT_EQ(printers.sent.size(), 1u);
    EXPECT_EQ(printers.sent[0].printout.printer, "Laser");
    EXPECT_EQ(printers.sent[0].printout.title, "Dandrix32 - Line1.bin");
    const std::string pdf = freshArtefact("LimitsToTheQueue.pdf");
    std::ofstream(pdf, std::ios::binary) << printers.sent[0].document;
    EXPECT_GT(pdfPages(pdf).size(), 5u) << "every section of the limits";
}
