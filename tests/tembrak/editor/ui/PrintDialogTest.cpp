#include "tembrak/editor/ui/formKrv710OptionsTembrak.h"
#include "tembrak/editor/ui/formPrintTembrak.h"

#include "TembrakWindow.h"
#include "common/FileIo.h"
#include "common/IniFile.h"
#include "common/PrinterSelection.h"
#include "common/ui/PrinterFontLists.h"
#include "common/ui/ProgramPrinter.h"
#include "support/Artefacts.h"
#include "support/FullMount.h"
#include "support/PdfPages.h"
#include "support/PdfPrintableArea.h"
#include "support/PlainNumber.h"
#include "support/PrintoutRows.h"
#include "support/ReadOnlyFolder.h"
#include "tembrak/editor/LogicTextReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using common::Answer;
using namespace tembrak::logic;
using tembrak::editor::ui::formPrintTembrak;

namespace {

// A line as poppler gives it back: runs of blanks as one, none at the ends.
std::string squeezed(const std::string& line)
{
    std::istringstream words(line);
    std::string word, out;
    while (words >> word)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

bool isHeader(const std::string& line)
{
    return line.rfind("Programmable Logic For Group G", 0) == 0;
}

// Where poppler finds the text of each page: the top of every row and the
// lowest bottom of a word, in points from the top edge of the page.
struct PageRows
{
    std::set<double> tops;
    double bottom = 0;
};

std::vector<PageRows> pdfPageRows(const std::string& pdf)
{
    std::vector<PageRows> pages;
    for (const auto& page : testsupport::pdfWordBoxes(pdf)) {
        PageRows& rows = pages.emplace_back();
        for (const auto& w : page.words) {
            rows.tops.insert(std::round(w.yMin * 100) / 100);
            rows.bottom = std::max(rows.bottom, w.yMax);
        }
    }
    return pages;
}

struct PrintDialog : testsupport::TembrakWindow
{
    // Runs File > Print with `act` driving the dialog.
    // Forgets the dialog's saved width, to see it saved again.
    void forgetPrintWidth()
    {
        common::IniFile(folder.file("Haldrix.ini")).write("Tembrak", "PrintWinWidth", std::nullopt);
    }
    void print(const std::function<void(formPrintTembrak&)>& act)
    {
        onDialog = [&](QDialog& q) { act(dynamic_cast<formPrintTembrak&>(q)); };
        form->mnuPrint_Click();
        onDialog = nullptr;
    }
    // Printouts go to this PDF file (kept among the artefacts).
    std::string printToPdf(const std::string& name)
    {
        const std::string pdf = testsupport::artefactPath(name);
        common::removeFileIfExists(pdf);
        form->printer().selection().setOutputFile(pdf);
        return pdf;
    }
    static int pdfPages(const std::string& pdf) { return testsupport::pdfPageCount(pdf); }
    static std::vector<std::string> items(const QComboBox& list)
    {
        std::vector<std::string> e;
        for (int i = 0; i < list.count(); ++i)
            e.push_back(list.itemText(i).toStdString());
        return e;
    }
    static void selectGroups(formPrintTembrak& d, std::initializer_list<int> groups)
    {
        d.optPrintSelected->setChecked(true);
        d.optPrintSelected_Click();
        for (int g = 1; g <= 8; ++g)
            d.chkPrintGroup[g]->setChecked(std::find(groups.begin(), groups.end(), g) !=
                                           groups.end());
    }
    static void chooseGraphic(formPrintTembrak& d)
    {
        d.optPrintGraphic->setChecked(true);
        d.optPrintGraphic_Click();
    }
};

} // namespace

TEST_F(PrintDialog, OptionsPrinterAndFontFollowTheirRules)
{
    start({writeSample()});
    print([&](formPrintTembrak& d) {
        EXPECT_EQ(d.windowTitle(), "Print Options");
        EXPECT_TRUE(d.optPrintText->isChecked());
        EXPECT_TRUE(d.optPrintPortrait->isChecked());
        EXPECT_TRUE(d.optPrintCurrentForm->isChecked());
        EXPECT_FALSE(d.fraGroup->isEnabled());
        EXPECT_TRUE(d.chkPrintGroup[8]->isChecked());
        EXPECT_EQ(items(*d.cmbPrinterList),
                  (std::vector<std::string>{"Laser", "Plotter", common::kPdfFileEntry}));
        EXPECT_EQ(d.cmbPrinterList->currentText(), "Laser");
        // The printer's own order decides among the preferred fonts.
        EXPECT_EQ(d.cmbFontList->currentText(), "Times New Roman");
        EXPECT_EQ(form->printer().selection().font().size, 10);

        d.chkPrintToFile->setChecked(true);
        d.chkPrintToFile_Click();
        EXPECT_FALSE(d.fraDataFormat->isEnabled() || d.optPrintText->isEnabled() ||
                     d.optPrintGraphic->isEnabled() || d.cmdSetup->isEnabled());
        d.chkPrintToFile->setChecked(false);
        d.chkPrintToFile_Click();
        EXPECT_TRUE(d.cmdSetup->isEnabled() && d.optPrintGraphic->isEnabled());
        EXPECT_TRUE(d.optPrintText->isChecked());

        d.optPrintLandscape->setChecked(true);
        d.chkPrintToFile->setChecked(true);
        chooseGraphic(d);
        EXPECT_TRUE(d.optPrintPortrait->isChecked());
        EXPECT_FALSE(d.chkPrintToFile->isChecked() || d.chkPrintToFile->isEnabled());
        d.optPrintText->setChecked(true);
        d.optPrintText_Click();
        EXPECT_TRUE(d.chkPrintToFile->isEnabled());

        d.optPrintSelected->setChecked(true);
        d.optPrintSelected_Click();
        EXPECT_TRUE(d.fraGroup->isEnabled() && d.chkPrintGroup[8]->isEnabled());

        // Another printer keeps the font name unless its list lacks it.
        d.cmbPrinterList->setCurrentIndex(1);
        d.printerLists->cmbPrinterList_Click();
        EXPECT_EQ(form->printer().selection().deviceName(), "Plotter");
        EXPECT_EQ(items(*d.cmbFontList), (std::vector<std::string>{"Courier New"}));
        EXPECT_EQ(form->printer().selection().font().name, "Courier New");

        d.cmdCancel_Click();
        EXPECT_TRUE(d.closed() && d.printCancelled());
    });
    EXPECT_EQ(dialogs.shown().front().file.title, "Save Binary File Prior to Printing");
    EXPECT_NE(window.key("Tembrak", "PrintWinWidth"), "<none>");
    EXPECT_EQ(window.key("Tembrak", "PrintScreenMode"), "0");
    // The printer chosen stays the program's for the next dialog.
    print([&](formPrintTembrak& d) {
        EXPECT_EQ(d.cmbPrinterList->currentText(), "Plotter");
        d.cmdClose_Click();
    });
}

TEST_F(PrintDialog, SetupChoiceIsTakenBack)
{
    start();
    common::PrinterChoice choice;
    choice.printerName = "Plotter";
    choice.orientation = common::PageOrientation::Landscape;
    dialogs.answerSave(std::nullopt).answerPrinter(choice);
    print([&](formPrintTembrak& d) {
        d.cmdSetup_Click();
        EXPECT_EQ(d.cmbPrinterList->currentText(), "Plotter");
        EXPECT_TRUE(d.optPrintLandscape->isChecked());
        d.cmdClose_Click();
    });
    EXPECT_EQ(dialogs.last().kind, common::DialogKind::Printer);
    EXPECT_TRUE(dialogs.mismatches().empty());
}

// Every choice of the Setup dialog is the printer's for the jobs that
// follow: the paper (each page of the report on it) and the copies.
TEST_F(PrintDialog, SetupPaperAndCopiesReachTheJob)
{
    start({writeSample()});
    common::PrinterChoice choice;
    choice.printerName = "Plotter";
    choice.orientation = common::PageOrientation::Landscape;
    choice.copies = 2;
    choice.options.paper = {"A5", 420, 595};
    dialogs.answerSave(std::nullopt).answerPrinter(choice);
    const std::string pdf = printToPdf("tembrak-setup-a5.pdf");
    print([&](formPrintTembrak& d) {
        d.cmdSetup_Click();
        EXPECT_TRUE(d.optPrintLandscape->isChecked());
        EXPECT_EQ(form->printer().printerForJob().copyCount(), 2);
        form->printer().selection().setOutputFile(pdf);
        d.optPrintAll->setChecked(true);
        d.cmdPrint_Click();
    });
    EXPECT_EQ(form->printer().printer().copyCount(), 2);
    const auto pages = testsupport::pdfPageSizes(pdf);
    ASSERT_GT(pages.size(), 1u);
    for (const auto& page : pages) { // A5 landscape
        EXPECT_NEAR(page.width, 595, 0.01);
        EXPECT_NEAR(page.height, 420, 0.01);
    }
}

TEST_F(PrintDialog, APrintJobIsNamedAfterTheProgramAndTheLogicFile)
{
    start({writeSample("Line 4 logic.pl")});
    const std::string pdf = printToPdf("tembrak-job-name.pdf");
    print([&](formPrintTembrak& d) { d.cmdPrint_Click(); });
    EXPECT_EQ(testsupport::pdfTitle(pdf), "Tembrak32 - Line 4 logic.pl");
}

TEST_F(PrintDialog, Krv710LogicHidesGroupsSevenAndEightAndNoGroupIsRefused)
{
    writeDatabase("1.20", 5, 6);
    start();
    onDialog = [](QDialog& q) {
        dynamic_cast<tembrak::editor::ui::formKrv710OptionsTembrak&>(q).cmdDone_Click();
    };
    form->mnuFileNewKrv710_Click();
    print([&](formPrintTembrak& d) {
        EXPECT_FALSE(d.chkPrintGroup[7]->isVisibleTo(&d));
        EXPECT_TRUE(d.chkPrintGroup[6]->isVisibleTo(&d));
        selectGroups(d, {7, 8}); // ticked, but not groups of this logic
        d.cmdPrint_Click();
        EXPECT_EQ(dialogs.messageTexts().back(), "No groups were selected to print.");
        EXPECT_FALSE(d.closed());
        EXPECT_TRUE(d.cmdPrint->isEnabled());
        d.cmdClose_Click();
    });
}

TEST_F(PrintDialog, TextReportToAFile)
{
    const std::string logic = writeSample();
    start({logic});
    const std::string out = folder.file("Report.txt");
    dialogs.answerSave(std::nullopt).answerSave(out);
    print([&](formPrintTembrak& d) {
        d.optPrintAll->setChecked(true);
        d.chkPrintToFile->setChecked(true);
        d.chkPrintToFile_Click();
        d.cmdPrint_Click();
        EXPECT_TRUE(d.closed());
    });
    const auto& request = dialogs.last().kind == common::DialogKind::Message
                              ? dialogs.shown()[dialogs.shown().size() - 2].file
                              : dialogs.last().file;
    EXPECT_EQ(request.title, "Print Settings to a File");
    EXPECT_EQ(request.fileName, "Feeder.txt");
    EXPECT_EQ(request.filter, "Text File (*.txt)|*.txt |All Files (*.*)|*.*");
    EXPECT_TRUE(request.confirmOverwrite);
    EXPECT_EQ(dialogs.messageTexts().back(),
              "The Programmable Logic configuration was saved to the text file: " + out);

    std::vector<std::string> lines;
    tembrak::editor::PrintRange all{tembrak::editor::PrintRange::Kind::AllGroups, {}};
    for (const auto& b : tembrak::editor::logicReportBlocks(form->session().logic(), all, false,
                                                            "12/13/2026 3:45:00 PM"))
        lines.insert(lines.end(), b.begin(), b.end());
    EXPECT_EQ(common::readFileText(out), common::joinLinesCrLf(lines));
    EXPECT_EQ(lines.size(), 8u * (6 * 29 + 4 * 25));
}

TEST_F(PrintDialog, TextFileFailuresAndCancel)
{
    start({writeSample()});
    const size_t before = dialogs.messageTexts().size();
    print([&](formPrintTembrak& d) {
        d.chkPrintToFile->setChecked(true);
        d.chkPrintToFile_Click();
        d.cmdPrint_Click(); // the save dialog is cancelled
        EXPECT_TRUE(d.closed());
    });
    EXPECT_EQ(dialogs.messageTexts().size(), before);

    const std::string out = folder.file("missing/Report.txt");
    dialogs.answerSave(std::nullopt).answerSave(out);
    print([&](formPrintTembrak& d) {
        d.chkPrintToFile->setChecked(true);
        d.chkPrintToFile_Click();
        d.cmdPrint_Click();
        EXPECT_TRUE(d.closed());
    });
    EXPECT_EQ(dialogs.messageTexts().back().rfind("There was an error trying to save the File.\r\n"
                                                  "Error number: 76",
                                                  0),
              0u);
    EXPECT_FALSE(common::pathExists(out));
}

TEST_F(PrintDialog, TextReportOnThePrinterCarriesWholeBlocksOnPagesTheFontFills)
{
    const std::string v230 = writeSample();
    const std::string v100 = folder.file("Old.pl");
    tembrak::logic::writeLogicFile(v100, sampleLogic(1.0f));
    start({v230});
    using Kind = tembrak::editor::PrintRange::Kind;
    const struct
    {
        const char* name;
        const std::string& logic;
        double points;
        bool landscape;
        Kind range; // all groups or group 2
        int pages;
        bool twoBlocksAPage; // the page breaks after every second block
        bool filled;         // blocks longer than a page fill it
    } cases[] = {
        {"all-230-10pt", v230, 10, false, Kind::AllGroups, 40, true, false},
        // 86 lines of two timers do not fit: each block starts a page.
        {"group2-100-10pt", v100, 10, false, Kind::SelectedGroups, 10, false, false},
        // A timer goes on over a second page, which takes six lines of text
        // rather than the last one.
        {"group2-100-16pt", v100, 16, false, Kind::SelectedGroups, 16, false, false},
        {"group2-100-20pt-landscape", v100, 20, true, Kind::SelectedGroups, 20, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (form->session().logic().LogicFilePath != c.logic) {
            dialogs.answerOpen(c.logic);
            form->mnuOpenBin_Click();
        }
        const std::string pdf = printToPdf(std::string("tembrak-text-") + c.name + ".pdf");
        print([&](formPrintTembrak& d) {
            if (c.range == Kind::AllGroups)
                d.optPrintAll->setChecked(true);
            else
                selectGroups(d, {2});
            (c.landscape ? d.optPrintLandscape : d.optPrintPortrait)->setChecked(true);
            form->printer().selection().setFontSize(c.points);
            d.cmdPrint_Click();
            EXPECT_TRUE(d.closed());
        });
        const auto pages = testsupport::pdfPagesText(pdf);
        EXPECT_EQ(pages.size(), static_cast<std::size_t>(c.pages));

        // Every line of the report once, in order, and every page with text:
        // nothing lost below a page's edge, no page of a few lines carried over.
        std::vector<std::string> expected;
        tembrak::editor::PrintRange range{c.range, {}};
        range.groupTicked[2] = true;
        for (const auto& block : tembrak::editor::logicReportBlocks(form->session().logic(), range,
                                                                    false, "12/13/2026 3:45:00 PM"))
            for (const auto& line : block)
                if (!squeezed(line).empty())
                    expected.push_back(squeezed(line));
        std::vector<std::string> printed;
        std::vector<std::vector<std::string>> pageLines;
        for (const auto& page : pages) {
            pageLines.emplace_back();
            for (const auto& line : testsupport::nonBlankLines(page))
                pageLines.back().push_back(squeezed(line));
            EXPECT_GE(pageLines.back().size(), 6u) << "page " << pageLines.size();
            printed.insert(printed.end(), pageLines.back().begin(), pageLines.back().end());
        }
        EXPECT_EQ(printed, expected);
        // A page begins with a block exactly when the page before ended one
        // (its last line the relay list below the 40 hyphens).
        for (std::size_t p = 1; p < pageLines.size(); ++p) {
            const auto& before = pageLines[p - 1];
            const bool blockEnded =
                before.size() >= 2 && before[before.size() - 2] == std::string(40, '-');
            EXPECT_EQ(!pageLines[p].empty() && isHeader(pageLines[p].front()), blockEnded)
                << "page " << p + 1;
        }
        if (c.twoBlocksAPage) {
            for (const auto& lines : pageLines)
                EXPECT_EQ(std::count_if(lines.begin(), lines.end(), isHeader), 2);
        }

        // The rows a page holds follow the font the page was printed in: none
        // below the printable area, and a block longer than a page fills it.
        const QRectF area = form->printer().printer().pageLayout().paintRect(QPageLayout::Point);
        const auto rows = pdfPageRows(pdf);
        ASSERT_EQ(rows.size(), pages.size());
        double pitch = 1e9;
        for (const auto& page : rows)
            for (auto a = page.tops.begin(), b = std::next(a); b != page.tops.end(); ++a, ++b)
                pitch = std::min(pitch, *b - *a);
        EXPECT_NEAR(pitch, c.points * 1.34, c.points * 0.2);
        const int fit = static_cast<int>(std::floor(area.height() / pitch + 1e-3));
        int mostRows = 0;
        for (const auto& page : rows) {
            if (page.tops.empty())
                continue;
            EXPECT_LE(page.bottom, area.bottom() + 0.5);
            const int used = static_cast<int>(
                std::lround((*page.tops.rbegin() - *page.tops.begin()) / pitch) + 1);
            mostRows = std::max(mostRows, used);
        }
        EXPECT_LE(mostRows, fit);
        if (c.filled) {
            EXPECT_GE(mostRows, fit - 1);
        }
    }

    // The orientation chosen reaches the printer.
    const std::string one = printToPdf("tembrak-text-unit.pdf");
    print([&](formPrintTembrak& d) {
        d.optPrintLandscape->setChecked(true);
        d.cmdPrint_Click();
    });
    const auto unit = testsupport::pdfPagesText(one);
    ASSERT_EQ(unit.size(), 1u);
    EXPECT_EQ(squeezed(testsupport::nonBlankLines(unit[0]).front()),
              "Programmable Logic For Group G1 - T1 File: Old.pl 12/13/2026 3:45:00 PM");
    std::smatch box;
    const std::string bytes = common::readFileText(one);
    ASSERT_TRUE(std::regex_search(bytes, box, std::regex("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)")));
    EXPECT_GT(testsupport::plainNumber(box[1]), testsupport::plainNumber(box[2]));
}

// The text report on every paper, upright and across, in a proportional
// and a fixed face: every line of it whole on one row of the page, in order
// (the file line and the rules of hyphens too), and no word over another.
TEST_F(PrintDialog, TextReportLinesStandWholeOnEveryPaper)
{
    start({writeSample()});
    std::vector<std::string> expected;
    tembrak::editor::PrintRange range{tembrak::editor::PrintRange::Kind::SelectedGroups, {}};
    range.groupTicked[2] = true;
    for (const auto& block : tembrak::editor::logicReportBlocks(form->session().logic(), range,
                                                                false, "12/13/2026 3:45:00 PM"))
        for (const auto& line : block)
            if (!squeezed(line).empty())
                expected.push_back(squeezed(line));
    for (const testsupport::PaperCase& c : testsupport::paperCases()) {
        SCOPED_TRACE(c.name());
        const std::string pdf = printToPdf("tembrak-text " + c.name() + ".pdf");
        print([&](formPrintTembrak& d) {
            selectGroups(d, {2});
            (c.landscape ? d.optPrintLandscape : d.optPrintPortrait)->setChecked(true);
            common::PrinterChoice setup;
            setup.printerName = "Laser";
            setup.options.paper = c.paper;
            form->printer().selection().takeSetupChoice(setup);
            form->printer().selection().setOutputFile(pdf);
            form->printer().selection().chooseFont(c.font);
            d.cmdPrint_Click();
            EXPECT_TRUE(d.closed());
        });
        std::vector<std::string> printed;
        for (const auto& page : testsupport::pdfWordBoxes(pdf)) {
            EXPECT_EQ(testsupport::wordsOverEachOther(page), std::vector<std::string>{});
            for (const auto& row : testsupport::pdfRows(page))
                printed.push_back(testsupport::rowText(row));
        }
        EXPECT_EQ(printed, expected);
    }
}

TEST_F(PrintDialog, GraphicPagesOfTheSelectedGroupsInOneJob)
{
    start({writeSample()});
    form->mnuGroup_Click(3);
    form->mnuTimerLatch_Click(4);
    form->session().logic().LogicChanged = kTrue;
    const std::string pdf = printToPdf("tembrak-graphic-selected.pdf");
    std::vector<std::pair<int, int>> shown;
    onPause = [&](int) {
        shown.emplace_back(form->session().logic().CurrentGroup,
                           form->session().logic().CurrentUnit);
    };
    print([&](formPrintTembrak& d) {
        chooseGraphic(d);
        selectGroups(d, {2, 5});
        d.cmdPrint_Click();
        EXPECT_TRUE(d.closed());
    });
    EXPECT_EQ(pdfPages(pdf), 20);
    EXPECT_EQ(pauses, std::vector<int>(20, 100));
    ASSERT_EQ(shown.size(), 20u);
    EXPECT_EQ(shown.front(), std::make_pair(2, 1));
    EXPECT_EQ(shown[10], std::make_pair(5, 1));
    EXPECT_EQ(shown.back(), std::make_pair(5, 10));
    EXPECT_EQ(form->session().logic().CurrentGroup, 3);
    EXPECT_EQ(form->session().logic().CurrentUnit, 4);
    EXPECT_EQ(form->session().logic().LogicChanged, kTrue);

    // The unit on view: one page, no pause.
    pauses.clear();
    const std::string one = printToPdf("tembrak-graphic-unit.pdf");
    print([&](formPrintTembrak& d) {
        chooseGraphic(d);
        d.cmdPrint_Click();
    });
    EXPECT_EQ(pdfPages(one), 1);
    EXPECT_TRUE(pauses.empty());
    // Across the page too (the page readers check that every word lies on it).
    const std::string across = printToPdf("tembrak-graphic-unit-landscape.pdf");
    print([&](formPrintTembrak& d) {
        chooseGraphic(d);
        d.optPrintLandscape->setChecked(true);
        d.cmdPrint_Click();
    });
    EXPECT_EQ(pdfPages(across), 1);
    // What a page shows, for a look.
    const QImage page = form->windowPicture();
    EXPECT_FALSE(page.isNull());
    page.save(QString::fromStdString(testsupport::artefactPath("tembrak-graphic-page.png")));
}

// Choosing "Print Logic for the Selected Groups" only enables the group
// boxes: their ticks stay as the user left them, in this showing of the
// dialog and in the next, and the print takes those groups only (not all
// eight groups' 80 pages).
// The home folder at the program folder, a logic opened by a path typed into
// the open dialog: Print's save and Save As start at that file, so Enter
// writes it where it is, not a copy in the program folder that later saves
// would go to. After a save elsewhere they start there, also for a new logic.
TEST_F(PrintDialog, PrintAndSaveAsStartInTheFolderOfTheFileLastOpenedOrSaved)
{
    std::filesystem::create_directories(folder.file("elsewhere"));
    std::filesystem::create_directories(folder.file("third"));
    const std::string opened = writeSample("elsewhere/Feeder.pl");
    auto& f = start();
    ASSERT_EQ(f.session().logic().HomeDir.rfind(folder.path(), 0), 0u);
    dialogs.answerOpen(opened);
    f.mnuOpenBin_Click();
    ASSERT_EQ(f.session().logic().LogicFilePath, opened);

    // Where Enter leaves the user: the name proposed, in the folder the dialog
    // starts in (the current one when none is given).
    const auto lastSave = [this] {
        const auto shown = dialogs.shown();
        const auto it = std::find_if(shown.rbegin(), shown.rend(), [](const auto& d) {
            return d.kind == common::DialogKind::SaveFile;
        });
        EXPECT_NE(it, shown.rend());
        return it == shown.rend() ? common::FileDialogRequest{} : it->file;
    };
    const auto enter = [](const common::FileDialogRequest& r) {
        const QString start =
            r.initialFolder.empty() ? QDir::currentPath() : QString::fromStdString(r.initialFolder);
        return QDir::cleanPath(QDir(start).filePath(QString::fromStdString(r.fileName)))
            .toStdString();
    };
    const std::vector<std::pair<const char*, std::function<void()>>> commands{
        {"Save Binary File Prior to Printing", [&f] { f.mnuPrint_Click(); }},
        {"Save Binary File", [&f] { f.mnuSaveBin_Click(); }},
    };
    for (const auto& [title, command] : commands) {
        SCOPED_TRACE(title);
        dialogs.answerSave(std::nullopt);
        command();
        const auto asked = lastSave();
        EXPECT_EQ(asked.title, title);
        ASSERT_EQ(enter(asked), opened);
        f.session().logic().LogicData.group(1).timer(1, 1) = 300;
        f.session().logic().LogicChanged = kTrue;
        dialogs.answerSave(enter(asked));
        command();
        EXPECT_FALSE(std::filesystem::exists(folder.file("Feeder.pl")));
        EXPECT_EQ(f.session().logic().LogicFilePath, opened);
        EXPECT_TRUE(f.windowTitle().toStdString().find("(File: " + opened + ")") !=
                    std::string::npos)
            << f.windowTitle().toStdString();
        const std::string written = common::readFileText(opened);
        EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()),
                  plLogicBytes(f.session().logic()));
    }
    // Print to a File proposes the report beside the logic, where Save As went.
    const auto reportAsked = [&] {
        dialogs.answerSave(std::nullopt).answerSave(std::nullopt);
        print([](formPrintTembrak& d) {
            d.chkPrintToFile->setChecked(true);
            d.chkPrintToFile_Click();
            d.cmdPrint_Click();
        });
        const auto asked = lastSave();
        EXPECT_EQ(asked.title, "Print Settings to a File");
        return enter(asked);
    };
    EXPECT_EQ(reportAsked(), folder.file("elsewhere/Feeder.txt"));

    const std::string copy = folder.file("third/Copy.pl");
    dialogs.answerSave(copy);
    f.mnuSaveBin_Click();
    ASSERT_EQ(f.session().logic().LogicFilePath, copy);
    f.mnuNewFileVer230_Click();
    dialogs.answerSave(std::nullopt);
    f.mnuSaveBin_Click();
    EXPECT_EQ(QDir::cleanPath(QString::fromStdString(lastSave().initialFolder)).toStdString(),
              folder.file("third"));
    EXPECT_EQ(lastSave().fileName, "New_File.pl");
    EXPECT_EQ(reportAsked(), folder.file("third/New_File.txt"));
}

// Every showing starts with all groups ticked, whatever the last one left;
// choosing the selected groups enables the boxes and leaves their ticks.
TEST_F(PrintDialog, EveryShowingStartsWithAllGroupsTicked)
{
    start({writeSample()});
    const auto ticked = [](formPrintTembrak& d) {
        std::vector<int> groups;
        for (int g = 1; g <= 8; ++g)
            if (d.chkPrintGroup[g]->isChecked())
                groups.push_back(g);
        return groups;
    };
    const std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<int> chosen{2, 5};
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first showing" : "second showing");
        const std::string pdf = printToPdf(first ? "tembrak-ticks-1.pdf" : "tembrak-ticks-2.pdf");
        print([&](formPrintTembrak& d) {
            EXPECT_EQ(ticked(d), all);
            d.optPrintSelected->click();
            EXPECT_TRUE(d.chkPrintGroup[1]->isEnabled());
            EXPECT_EQ(ticked(d), all);
            for (int g : {1, 3, 4, 6, 7, 8})
                d.chkPrintGroup[g]->click();
            d.optPrintCurrentForm->click();
            d.optPrintSelected->click();
            EXPECT_EQ(ticked(d), chosen);
            d.optPrintGraphic->click();
            d.cmdPrint->click();
        });
        EXPECT_EQ(pdfPages(pdf), 20);
    }
}

TEST_F(PrintDialog, CancelEscapeOrCloseBoxInAPausePrintThatUnitThenStop)
{
    start({writeSample()});
    const std::vector<std::pair<const char*, std::function<void(formPrintTembrak&)>>> ways = {
        {"Cancel", [](formPrintTembrak& d) { d.cmdCancel_Click(); }},
        {"Escape",
         [](formPrintTembrak& d) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&d, &escape);
         }},
        {"close box",
         [](formPrintTembrak& d) {
             QCloseEvent close;
             QApplication::sendEvent(&d, &close);
         }},
    };
    for (const auto& [name, cancel] : ways) {
        SCOPED_TRACE(name);
        pauses.clear();
        forgetPrintWidth();
        const std::string pdf = printToPdf(std::string("tembrak-graphic-") + name + ".pdf");
        formPrintTembrak* dialog = nullptr;
        onPause = [&](int) {
            // Activated during the run, the dialog keeps Print disabled.
            dialog->Form_Activate();
            EXPECT_FALSE(dialog->cmdPrint->isEnabled());
            // The pause before unit 5 of group 2.
            if (form->session().logic().CurrentGroup == 2 &&
                form->session().logic().CurrentUnit == 5)
                cancel(*dialog);
        };
        print([&](formPrintTembrak& d) {
            dialog = &d;
            chooseGraphic(d);
            d.optPrintAll->setChecked(true);
            d.cmdPrint_Click();
            EXPECT_TRUE(d.closed() && d.printCancelled());
            EXPECT_EQ(d.result(), QDialog::Rejected);
        });
        onPause = nullptr;
        // Unit 5 of group 2 is the last page.
        EXPECT_EQ(pauses, std::vector<int>(15, 2000));
        EXPECT_EQ(pdfPages(pdf), 15);
        EXPECT_EQ(form->session().logic().CurrentGroup, 1);
        EXPECT_EQ(form->session().logic().CurrentUnit, 1);
        EXPECT_NE(window.key("Tembrak", "PrintWinWidth"), "<none>");
    }

    // Escape with no run going on closes the dialog as Cancel does.
    forgetPrintWidth();
    print([&](formPrintTembrak& d) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&d, &escape);
        EXPECT_TRUE(d.closed() && d.printCancelled());
    });
    EXPECT_NE(window.key("Tembrak", "PrintWinWidth"), "<none>");
}

TEST_F(PrintDialog, DuringAGraphicRunTheMainWindowTakesNoEdits)
{
    start({writeSample()});
    printToPdf("tembrak-graphic-clicked.pdf");
    const auto logicBefore = form->session().logic().LogicData;
    std::vector<std::pair<int, int>> shown;
    onPause = [&](int) {
        shown.emplace_back(form->session().logic().CurrentGroup,
                           form->session().logic().CurrentUnit);
        if (shown.size() != 3)
            return;
        // During the pause before unit 3 of group 2 the user clicks, types
        // and double-clicks around the main window.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QKeyEvent digit(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, "9");
        QApplication::sendEvent(form->lblGroupNumber[5], &press);
        QApplication::sendEvent(form->lblUnit[7], &press);
        QApplication::sendEvent(form->txtPlo[6], &doubleClick);
        QApplication::sendEvent(form->txtTimerPU, &digit);
        QApplication::sendEvent(form->cbxOutputMap.at(3), &press);
        EXPECT_FALSE(form->mnuGroup[5]->isEnabled());
        EXPECT_FALSE(form->mnuGroupEditingFunctions->isEnabled());
        EXPECT_TRUE(form->mnuExit->isEnabled());
    };
    print([&](formPrintTembrak& d) {
        chooseGraphic(d);
        selectGroups(d, {2});
        d.cmdPrint_Click();
        EXPECT_TRUE(d.closed());
    });
    ASSERT_EQ(shown.size(), 10u);
    for (int u = 1; u <= 10; ++u)
        EXPECT_EQ(shown[static_cast<std::size_t>(u - 1)], std::make_pair(2, u));
    EXPECT_EQ(form->session().logic().LogicData, logicBefore);
    EXPECT_FALSE(form->session().logic().LogicChanged);
    // After the run every command is back.
    EXPECT_TRUE(form->mnuGroup[5]->isEnabled());
    EXPECT_TRUE(form->mnuPrint->isEnabled());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->lblGroupNumber[5], &press);
    EXPECT_EQ(form->session().logic().CurrentGroup, 5);
}

TEST_F(PrintDialog, ExitDuringAGraphicRunStopsAfterThePageInProgressThenExits)
{
    start({writeSample()});
    const std::vector<std::pair<const char*, std::function<void()>>> exits = {
        {"File > Exit", [this] { form->mnuExit_Click(); }},
        {"close box",
         [this] {
             QCloseEvent close;
             QApplication::sendEvent(form, &close);
         }},
    };
    for (const auto& [name, exit] : exits) {
        SCOPED_TRACE(name);
        form->show();
        form->session().logic().LogicChanged = kTrue;
        pauses.clear();
        const std::string pdf = printToPdf(std::string("tembrak-graphic-") + name + ".pdf");
        onPause = [&](int) {
            if (pauses.size() == 3)
                exit();
        };
        // The save before printing is cancelled; the question on leaving is
        // answered No once the run has stopped.
        dialogs.answerSave(std::nullopt).answer(Answer::No);
        print([&](formPrintTembrak& d) {
            chooseGraphic(d);
            d.optPrintAll->setChecked(true);
            d.cmdPrint_Click();
            EXPECT_TRUE(d.closed());
            EXPECT_TRUE(form->isVisible());
        });
        onPause = nullptr;
        EXPECT_EQ(pauses.size(), 3u);
        EXPECT_EQ(pdfPages(pdf), 3);
        EXPECT_NE(dialogs.messageTexts().back().find("before exiting?"), std::string::npos);
        EXPECT_FALSE(form->isVisible());
    }
    EXPECT_TRUE(dialogs.mismatches().empty());
}

// A printer that fails under the run (here the folder of its file goes in
// the pause before the first diagram): told with the diagram and what failed.
TEST_F(PrintDialog, AFailingPrinterIsToldAndTheDialogStays)
{
    start({writeSample()});
    std::filesystem::create_directories(folder.file("missing"));
    const std::string out = folder.file("missing/out.pdf");
    form->printer().selection().setOutputFile(out);
    onPause = [&](int) { std::filesystem::remove_all(folder.file("missing")); };
    print([&](formPrintTembrak& d) {
        chooseGraphic(d);
        selectGroups(d, {1});
        d.cmdPrint_Click();
        EXPECT_FALSE(d.closed());
        EXPECT_TRUE(d.optPrintText->isChecked());
        EXPECT_EQ(dialogs.last().message.title, "Print Error");
        EXPECT_EQ(dialogs.last().message.text,
                  "There was an error trying to Print the Form.\r\nGroup: 1\r\nT/L Unit: "
                  "T1\r\nError number: 482\r\nError description: Printer error: " +
                      out + "\r\nError Source: Print_Current_Form");
        EXPECT_EQ(pauses.size(), 1u);

        d.cmdPrint_Click(); // text this time
        EXPECT_EQ(dialogs.last().message.title, "Print Error");
        EXPECT_EQ(dialogs.last().message.text.rfind(
                      "There was an error trying to print the Programmable Logic.", 0),
                  0u);
    });
    EXPECT_EQ(form->session().logic().CurrentUnit, 1);
}

// To a queue each diagram is a job of its own. A queue that stops taking jobs
// while the graphic run shows its diagrams would drop the printout without a
// word: the run stops at the diagram during which it stopped, names it in the
// Print Error box and sends nothing of it; the diagrams printed before stay
// printed, and the dialog stays with Text chosen.
TEST_F(PrintDialog, AQueueThatStopsTakingJobsDuringTheRunIsTold)
{
    start({writeSample()});
    const auto message = [](const char* unit) {
        return std::string(
                   "There was an error trying to Print the Form.\r\nGroup: 2\r\nT/L Unit: ") +
               unit +
               "\r\nError number: 482\r\nError description: The printer Laser is not "
               "accepting print jobs.\r\nError Source: Print_Current_Form";
    };
    // One page, under the logic file's name, on Laser, each.
    const auto expectDiagramJobs = [&](std::size_t count) {
        ASSERT_EQ(printers.sent.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto& job = printers.sent[i];
            EXPECT_EQ(job.printout.printer, "Laser");
            EXPECT_EQ(job.printout.title, "Tembrak32 - Feeder.pl");
            const std::string pdf =
                testsupport::artefactPath("tembrak-queue-job-" + std::to_string(i + 1) + ".pdf");
            std::ofstream(pdf, std::ios::binary) << job.document;
            EXPECT_EQ(pdfPages(pdf), 1) << "job " << i + 1;
        }
    };
    // The queue (Laser) stops during the pause before the third diagram.
    onPause = [&](int) {
        if (pauses.size() == 3)
            printers.printers[0].acceptsJobs = false;
    };
    print([&](formPrintTembrak& d) {
        chooseGraphic(d);
        selectGroups(d, {2});
        d.cmdPrint_Click();
        EXPECT_FALSE(d.closed());
        EXPECT_TRUE(d.optPrintText->isChecked());
        ASSERT_EQ(dialogs.messageTexts().size(), 1u);
        EXPECT_EQ(dialogs.last().message.title, "Print Error");
        EXPECT_EQ(dialogs.last().message.text, message("T3"));
        EXPECT_EQ(pauses.size(), 3u) << "the run stops at that diagram";
        expectDiagramJobs(2); // T1 and T2
        // The text report likewise, as a queue that refuses at the start.
        d.cmdPrint_Click();
        ASSERT_EQ(dialogs.messageTexts().size(), 2u);
        EXPECT_EQ(dialogs.last().message.text, "The printer Laser is not accepting print jobs.");
        // It takes jobs again: nothing of the failed run comes after.
        printers.printers[0].acceptsJobs = true;
        EXPECT_EQ(printers.sent.size(), 2u);
        // The whole run: one job a diagram.
        printers.sent.clear();
        onPause = nullptr;
        pauses.clear();
        chooseGraphic(d);
        selectGroups(d, {2});
        d.cmdPrint_Click();
        EXPECT_TRUE(d.closed());
    });
    EXPECT_EQ(dialogs.messageTexts().size(), 2u);
    expectDiagramJobs(10);
}

// A printout for a queue is drawn in the temporary folder first: when that
// disk fills, the run stops at the diagram it cut short and names it, and the
// queue gets nothing of it.
TEST_F(PrintDialog, AFullTemporaryDiskStopsTheRunToAQueueAtItsDiagram)
{
    const std::string tempFolder = folder.file("temp");
    testsupport::FullMount temp(tempFolder);
    if (!temp.mounted())
        GTEST_SKIP() << "no mount here (only root may mount)";
    const char* saved = std::getenv("TMPDIR");
    const std::string before = saved ? saved : "";
    ::setenv("TMPDIR", tempFolder.c_str(), 1);
    start({writeSample()});
    print([&](formPrintTembrak& d) {
        chooseGraphic(d);
        selectGroups(d, {2});
        d.cmdPrint_Click();
        EXPECT_FALSE(d.closed());
        d.cmdClose_Click();
    });
    saved ? ::setenv("TMPDIR", before.c_str(), 1) : ::unsetenv("TMPDIR");
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_EQ(dialogs.last().message.title, "Print Error");
    EXPECT_EQ(dialogs.last().message.text.rfind("There was an error trying to Print the Form.\r\n"
                                                "Group: 2\r\nT/L Unit: T1\r\nError number: 61\r\n",
                                                0),
              0u)
        << dialogs.last().message.text;
    EXPECT_NE(dialogs.last().message.text.find(tempFolder), std::string::npos)
        << "it names the file on the full disk";
    EXPECT_EQ(pauses.size(), 1u) << "the run stops at that diagram";
    EXPECT_TRUE(printers.sent.empty());
}

TEST_F(PrintDialog, WithoutAPrinterThePdfFileEntryPrintsAskingOncePerJob)
{
    printers.printers.clear();
    printers.defaultName.clear();
    start({writeSample()});
    const std::string pdf = testsupport::artefactPath("tembrak-no-printer.pdf");
    common::removeFileIfExists(pdf);
    dialogs.answerSave(std::nullopt).answerSave(std::nullopt);
    print([&](formPrintTembrak& d) {
        EXPECT_EQ(items(*d.cmbPrinterList), (std::vector<std::string>{common::kPdfFileEntry}));
        EXPECT_EQ(d.cmbPrinterList->currentText(), common::kPdfFileEntry);
        // The file question cancelled: nothing printed, the dialog stays,
        // with Graphic still chosen: nothing failed.
        chooseGraphic(d);
        d.cmdPrint_Click();
        EXPECT_EQ(dialogs.last().file.title, "Print to PDF File");
        EXPECT_EQ(dialogs.last().file.fileName, "Feeder.pdf");
        EXPECT_EQ(dialogs.last().file.initialFolder, folder.path() + "/");
        EXPECT_FALSE(d.closed());
        EXPECT_TRUE(d.cmdPrint->isEnabled());
        EXPECT_TRUE(d.optPrintGraphic->isChecked());
        dialogs.answerSave(pdf);
        selectGroups(d, {2});
        d.cmdPrint_Click();
        EXPECT_TRUE(d.closed());
    });
    // One question for the ten pages of the run.
    const auto shown = dialogs.shown();
    EXPECT_EQ(std::count_if(
                  shown.begin(), shown.end(),
                  [](const common::ShownDialog& s) { return s.file.title == "Print to PDF File"; }),
              2);
    EXPECT_EQ(pdfPages(pdf), 10);
    EXPECT_EQ(pauses.size(), 10u);
    EXPECT_TRUE(dialogs.mismatches().empty());
    // The next job asks again.
    print([&](formPrintTembrak& d) {
        d.cmdPrint_Click();
        EXPECT_EQ(dialogs.last().file.title, "Print to PDF File");
        d.cmdClose_Click();
    });
}

// Printing a graphic over a PDF the user has, on a disk that fills: the old
// file stays, and the failure is the graphic print's, told in its own box
// naming the file and the diagram.
TEST_F(PrintDialog, AGraphicPrintOverAPdfOnAFullDiskKeepsTheOldFile)
{
    using Disk = testsupport::UserFileOnFillingDisk;
    start({writeSample()});
    for (const Disk::Way way : {Disk::Way::WriterBudget, Disk::Way::FullMount}) {
        const Disk disk(way, folder.file(way == Disk::Way::FullMount ? "full" : "budget"),
                        "Feeder.pdf", "%PDF-1.4\n% the last printout\n%%EOF\n");
        if (!disk.ready())
            continue; // no mount on this machine: the budget stands for it
        SCOPED_TRACE(way == Disk::Way::FullMount ? "full mount" : "writer budget");
        form->printer().selection().setOutputFile(disk.path());
        dialogs.clear();
        print([&](formPrintTembrak& d) {
            chooseGraphic(d);
            d.cmdPrint_Click();
            EXPECT_FALSE(d.closed());
            EXPECT_TRUE(d.optPrintText->isChecked());
            d.cmdClose_Click();
        });
        std::vector<common::MessageRequest> boxes;
        for (const auto& shown : dialogs.shown())
            // The budget stands for the disk under every write: the
            // window's place is not saved either, and says so apart.
            if (shown.kind == common::DialogKind::Message &&
                shown.message.text.find("Haldrix.ini") == std::string::npos)
                boxes.push_back(shown.message);
        ASSERT_EQ(boxes.size(), 1u);
        const common::MessageRequest& box = boxes[0];
        EXPECT_EQ(box.title, "Print Error");
        EXPECT_EQ(box.icon, common::Icon::Exclamation);
        EXPECT_EQ(box.buttons, common::Buttons::Ok);
        EXPECT_EQ(box.text, "There was an error trying to Print the Form.\r\nGroup: 1\r\n"
                            "T/L Unit: T1\r\nError number: 61\r\nError description: "
                            "Disk full: " +
                                disk.path() + "\r\nError Source: Print_Current_Form");
        EXPECT_TRUE(disk.keptOld());
    }
}

// A graphic print of the selected groups to a PDF file on a small disk that
// fills during the run: the box names the diagram whose page the disk cut
// short, seen here from the room the disk had before each diagram (the last
// one printed found less room than any page took) and it stops there.
TEST_F(PrintDialog, AGraphicPrintToAFillingDiskNamesTheDiagramItCutShort)
{
    const char* const unitNames[] = {"T1", "T2",  "T3",  "T4",  "T5",
                                     "T6", "LR1", "LS1", "LR2", "LS2"};
    start({writeSample()});
    for (const char* size : {"256k", "400k"}) {
        SCOPED_TRACE(size);
        testsupport::FullMount disk(folder.file(std::string("disk") + size), size);
        if (!disk.mounted())
            GTEST_SKIP() << "no mount here (only root may mount)";
        const std::string pdf = disk.file("Feeder.pdf");
        form->printer().selection().setOutputFile(pdf);
        dialogs.clear();
        pauses.clear();
        std::vector<std::uint64_t> roomBefore; // before each diagram
        onPause = [&](int) { roomBefore.push_back(disk.freeBytes()); };
        print([&](formPrintTembrak& d) {
            chooseGraphic(d);
            selectGroups(d, {1});
            d.cmdPrint_Click();
            EXPECT_FALSE(d.closed());
            d.cmdClose_Click();
        });
        onPause = nullptr;
        ASSERT_GE(roomBefore.size(), 2u);
        // The least room a page took that the disk held whole.
        std::uint64_t pageTook = roomBefore[0];
        for (std::size_t i = 1; i < roomBefore.size(); ++i)
            if (roomBefore[i] > 0)
                pageTook = std::min(pageTook, roomBefore[i - 1] - roomBefore[i]);
        std::size_t cutShort = 0; // the first diagram without room for a page
        while (cutShort < roomBefore.size() && roomBefore[cutShort] >= pageTook)
            ++cutShort;
        ASSERT_LT(cutShort, roomBefore.size()) << "the disk held every page";
        EXPECT_GT(roomBefore[cutShort], 0u) << "the disk filled before it";
        EXPECT_EQ(roomBefore.size(), cutShort + 1) << "the run stops at that diagram";
        ASSERT_EQ(dialogs.messageTexts().size(), 1u);
        EXPECT_EQ(dialogs.last().message.title, "Print Error");
        EXPECT_EQ(dialogs.last().message.text,
                  std::string("There was an error trying to Print the Form.\r\nGroup: 1\r\n"
                              "T/L Unit: ") +
                      unitNames[cutShort] +
                      "\r\nError number: 61\r\nError description: Disk full: " + pdf +
                      "\r\nError Source: Print_Current_Form");
        EXPECT_FALSE(std::filesystem::exists(pdf));
    }
}

// A text print to a PDF file in a folder that takes no new file: told once,
// as a save is, with the disk-error message naming the file, not as the
// printer's error; the old file stays, and the dialog for another try. (A
// graphic print tells it as its diagram's print error: below.)
TEST_F(PrintDialog, APrintToAReadOnlyFolderIsToldAsASave)
{
    const testsupport::UserFileInReadOnlyFolder pdf(folder.file("locked"), "Feeder.pdf",
                                                    "%PDF-1.4\n% the last printout\n%%EOF\n");
    if (!pdf.ready())
        GTEST_SKIP() << "no read-only folder to be had here";
    start({writeSample()});
    form->printer().selection().setOutputFile(pdf.path());
    dialogs.clear();
    print([&](formPrintTembrak& d) {
        d.cmdPrint_Click();
        EXPECT_FALSE(d.closed());
        EXPECT_TRUE(d.cmdPrint->isEnabled());
        EXPECT_TRUE(d.optPrintText->isChecked());
        d.cmdClose_Click();
    });
    const auto texts = dialogs.messageTexts();
    ASSERT_EQ(texts.size(), 1u) << (texts.empty() ? "nothing told" : texts.back());
    EXPECT_TRUE(pdf.toldBy(texts[0])) << texts[0];
    EXPECT_TRUE(pdf.keptOld());
}

// A queue that takes no jobs: nothing goes out, the user is told and the
// dialog stays for another printer.
TEST_F(PrintDialog, APrintToAQueueThatTakesNoJobsIsTold)
{
    printers.printers[0].acceptsJobs = false; // Laser, the default
    start({writeSample()});
    print([&](formPrintTembrak& d) {
        d.cmdPrint_Click();
        EXPECT_FALSE(d.closed());
        EXPECT_TRUE(d.cmdPrint->isEnabled());
        // A graphic print that cannot start has failed: Text is chosen again.
        chooseGraphic(d);
        d.cmdPrint_Click();
        EXPECT_FALSE(d.closed());
        EXPECT_TRUE(d.optPrintText->isChecked());
        EXPECT_TRUE(d.chkPrintToFile->isEnabled());
        d.cmdClose_Click();
    });
    const auto texts = dialogs.messageTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "The printer Laser is not accepting print jobs.");
    EXPECT_EQ(texts[1].rfind("There was an error trying to Print the Form.", 0), 0u) << texts[1];
}

// A graphic print whose job cannot start, as the user meets it: the queue
// takes no jobs, or the PDF file's folder refuses the file (read-only; for
// root too, a "folder" that is a file, or one gone). Told once, as a diagram
// that fails to print is: "Print Error" naming the range's first diagram,
// the error and what failed. Nothing prints, no unit is shown, the old file
// stays, and the dialog stays with Text chosen.
TEST_F(PrintDialog, AGraphicPrintThatCannotStartIsToldInThePrintErrorBox)
{
    const testsupport::UserFileInReadOnlyFolder locked(folder.file("locked"), "Feeder.pdf",
                                                       "%PDF-1.4\n% the last printout\n%%EOF\n");
    std::ofstream(folder.file("plain")) << "a file, not a folder";
    const std::string underFile = folder.file("plain/Feeder.pdf");
    const std::string gone = folder.file("gone/Feeder.pdf");
    enum class Range { UnitOnView, SelectedGroups, AllGroups };
    struct Case
    {
        const char* name;
        std::string pdf; // empty: the printer Laser, whose queue takes no jobs
        Range range;
        const char* group; // the first diagram of the range
        const char* unit;
        const char* number;
        std::string description;
    };
    const std::vector<Case> cases = {
        {"queue", "", Range::UnitOnView, "3", "LS1", "482",
         "The printer Laser is not accepting print jobs."},
        {"queue, all groups", "", Range::AllGroups, "1", "T1", "482",
         "The printer Laser is not accepting print jobs."},
        {"read-only folder", locked.path(), Range::SelectedGroups, "5", "T1", "70",
         "Permission denied: " + locked.path()},
        {"folder that is a file", underFile, Range::AllGroups, "1", "T1", "76",
         "Path not found: " + underFile},
        {"folder gone", gone, Range::UnitOnView, "3", "LS1", "76", "Path not found: " + gone},
    };
    start({writeSample()});
    form->mnuGroup_Click(3);
    form->mnuTimerLatch_Click(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pdf == locked.path() && !locked.ready())
            continue; // no read-only folder to be had here
        printers.printers[0].acceptsJobs = !c.pdf.empty();
        form->printer().selection().setOutputFile(c.pdf);
        dialogs.clear();
        pauses.clear();
        print([&](formPrintTembrak& d) {
            d.optPrintGraphic->click();
            if (c.range == Range::SelectedGroups)
                selectGroups(d, {5, 7});
            else if (c.range == Range::AllGroups)
                d.optPrintAll->click();
            d.cmdPrint->click();
            EXPECT_FALSE(d.closed());
            EXPECT_TRUE(d.cmdPrint->isEnabled());
            EXPECT_TRUE(d.optPrintText->isChecked());
            EXPECT_TRUE(d.chkPrintToFile->isEnabled());
            d.cmdClose->click();
        });
        std::vector<common::MessageRequest> boxes;
        for (const auto& shown : dialogs.shown())
            if (shown.kind == common::DialogKind::Message)
                boxes.push_back(shown.message);
        ASSERT_EQ(boxes.size(), 1u);
        const common::MessageRequest& box = boxes[0];
        EXPECT_EQ(box.title, "Print Error");
        EXPECT_EQ(box.icon, common::Icon::Exclamation);
        EXPECT_EQ(box.buttons, common::Buttons::Ok);
        EXPECT_EQ(box.text, std::string("There was an error trying to Print the Form.\r\n") +
                                "Group: " + c.group + "\r\nT/L Unit: " + c.unit +
                                "\r\nError number: " + c.number + "\r\nError description: " +
                                c.description + "\r\nError Source: Print_Current_Form");
        EXPECT_TRUE(pauses.empty());
        EXPECT_EQ(form->session().logic().CurrentGroup, 3);
        EXPECT_EQ(form->session().logic().CurrentUnit, 8);
    }
    if (locked.ready()) {
        EXPECT_TRUE(locked.keptOld());
    }
    EXPECT_EQ(common::readFileText(folder.file("plain")), "a file, not a folder");
    EXPECT_FALSE(std::filesystem::exists(folder.file("gone")));
}

// Printing the graphics of a logic whose times lie out of range (as a record
// may carry it) only shows each unit: no range message, the times and the
// changed mark stay as they were.
TEST_F(PrintDialog, AGraphicPrintLeavesTimesOutOfRangeAsRead)
{
    start({writeSample()});
    auto& logic = form->session().logic();
    logic.LogicData.group(2).timer(1, 3) = 700000;
    logic.LogicData.group(2).timer(2, 3) = 900000;
    logic.LogicChanged = 0;
    printToPdf("tembrak-graphic-out-of-range.pdf");
    dialogs.clear();
    print([&](formPrintTembrak& d) {
        chooseGraphic(d);
        selectGroups(d, {2});
        d.cmdPrint_Click();
    });
    EXPECT_TRUE(dialogs.messageTexts().empty()) << dialogs.messageTexts().front();
    EXPECT_EQ(logic.LogicData.group(2).timer(1, 3), 700000);
    EXPECT_EQ(logic.LogicData.group(2).timer(2, 3), 900000);
    EXPECT_EQ(logic.LogicChanged, 0);
}
