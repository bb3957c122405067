// The text listing's commands of the main window, the problem list window
// they show and the correction report an open shows.

#include "dandrix/program/ui/DandrixProgram.h"
#include "tools/fixtures/dandrix/DefaultSettingsFile.h"

#include "common/FileIo.h"
#include "common/PrinterSelection.h"
#include "common/ScriptedDialogService.h"
#include "common/ui/ProgramPrinter.h"
#include "dandrix/checking/ParamErrorReport.h"
#include "dandrix/checking/ui/formDisplayParamErrors.h"
#include "dandrix/checking/ui/formProblem.h"
#include "dandrix/model/BinarySettingsFile.h"

#include "support/Artefacts.h"
#include "support/PdfPages.h"
#include "support/TempFolder.h"
#include "support/WindowTestFolder.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

using dandrix::checking::ui::formProblem;
using dandrix::model::Setting;
using dandrix::program::ui::DandrixProgram;
using dandrix::shell::ui::FormSEA;

namespace {

// A KRV720 settings file of version 2.31 holding the defaults, changed by `edit`.
std::vector<uint8_t> settingsFile(const std::function<void(dandrix::model::ParameterModel&)>& edit)
{
    return fixtures::defaultSettingsFile(2.31f, edit);
}

constexpr const char* kNoErrors = "No errors were detected.\r\nAny parameters that were not "
                                  "specified have been set to their default values.";
constexpr const char* kNoActiveGroup =
    "WARNING: No ACTIVE_GROUP was defined in the file.\r\nIt must added manually.";

struct DandrixListingWindows : ::testing::Test
{
    testsupport::WindowTestFolder window;
    testsupport::TempFolder& folder = window.folder;
    common::ScriptedDialogService dialogs{"Dandrix32"};
    std::unique_ptr<DandrixProgram> program;
    FormSEA* form = nullptr; // the program's main window

    FormSEA& start()
    {
        FormSEA::Options options;
        options.startFolder = folder.path();
        options.dialogs = &dialogs;
        // The editing window that follows each open is closed at once.
        options.runEditSettings = [](QDialog& window) { window.hide(); };
        program = std::make_unique<DandrixProgram>(options);
        form = &program->mainWindow();
        form->Form_Load();
        return *form;
    }
    // Opens a settings file, which builds the table the listing is read against.
    void openSettings(const std::function<void(dandrix::model::ParameterModel&)>& edit =
                          [](dandrix::model::ParameterModel&) {})
    {
        const auto bytes = settingsFile(edit);
        folder.write("Line1.bin", std::string(bytes.begin(), bytes.end()));
        ASSERT_EQ(form->commands().OpenDownLoadFile(false, folder.file("Line1.bin"), "Line1.bin"),
                  dandrix::shell::OpenResult::Opened);
    }
    void openListing(const std::string& name, const std::string& text)
    {
        folder.write(name, text);
        dialogs.answerOpen(folder.file(name));
        form->FileOpen_Click();
    }
    dandrix::checking::CheckingState& st() { return form->session().state().checking; }
    const std::string& line(int i)
    {
        return form->session().state().model.TextLines[static_cast<size_t>(i)];
    }
    long count(const std::string& text) const
    {
        const auto texts = dialogs.messageTexts();
        return std::count(texts.begin(), texts.end(), text);
    }
    static std::vector<std::string> items(const QListWidget& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.count(); ++i)
            out.push_back(list.item(i)->text().toStdString());
        return out;
    }
};

// The left edges of the words a strip of a picture shows: where dark pixels
// start after a gap of more than 12 pixels (wider than a blank between words
// of a heading, narrower than the gap between columns).
std::vector<int> inkStarts(const QImage& picture, const QRect& strip)
{
    std::vector<int> starts;
    int lastInk = -1000;
    for (int x = strip.left(); x <= strip.right(); ++x) {
        bool ink = false;
        for (int y = strip.top(); y <= strip.bottom() && !ink; ++y)
            ink = qGray(picture.pixel(x, y)) < 128;
        if (!ink)
            continue;
        if (x - lastInk > 12)
            starts.push_back(x);
        lastInk = x;
    }
    return starts;
}

// A word of a printed page where poppler finds it: its left edge in points.
struct PdfWord
{
    std::string text;
    double x = 0;
    double y = 0;
};

// The words of page `page` (from 1) of a PDF file, in reading order.
std::vector<PdfWord> pdfWords(const std::string& path, int page)
{
    const auto pages = testsupport::pdfWordBoxes(path);
    std::vector<PdfWord> out;
    for (const auto& w : pages.at(static_cast<std::size_t>(page - 1)).words)
        out.push_back({w.text, w.xMin, w.yMin});
    return out;
}

// Problems of both kinds in groups 0, 1 and 3.
const std::string kListing = "ACTIVE_GROUP = 1\r\n"    // 0
                             "SYS_PHASE_SEQ = XYZ\r\n" // 1 value: no such choice
                             "BOGUS_NAME = 3\r\n"      // 2 name
                             "GROUP = 1\r\n"           // 3
                             "Z1_PH_REACH = 9999\r\n"  // 4 value: out of range
                             "GROUP = 3\r\n"           // 5
                             "NO_SUCH = 2\r\n"         // 6 name
                             "END\r\n";

TEST_F(DandrixListingWindows, EachProblemIsRepairedThroughTheWindowUntilTheReTestPasses)
{
    FormSEA& f = start();
    openSettings();
    openListing("Problems.txt", kListing);
    formProblem& w = f.problemWindow();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Setting Problem Report");
    EXPECT_TRUE(f.commands().menus.FileSave.enabled);
    EXPECT_TRUE(f.commands().menus.FileSaveAs.enabled);
    EXPECT_FALSE(f.FileOpen->isVisible()) << "the listing entries stay hidden";
    EXPECT_EQ(f.windowTitle().toStdString(),
              "KRV720 Settings Editor-Advisor - ( Settings Ver.2.31 File: " +
                  folder.file("Problems.txt") + " )");
    EXPECT_TRUE(w.optNameList->isChecked());
    EXPECT_EQ(items(*w.lstProblemList), std::vector<std::string>{"0  BOGUS_NAME "});
    EXPECT_EQ(w.optGroup[1]->palette().color(QPalette::ButtonText), QColor(Qt::red));
    EXPECT_EQ(w.optGroup[3]->palette().color(QPalette::ButtonText), QColor(Qt::black));

    // A value: group 1's reach, written into its line by leaving the box.
    w.optValueList->click();
    w.optGroup[1]->click();
    EXPECT_EQ(st().CurrentGroup, 1);
    ASSERT_EQ(items(*w.lstProblemList), std::vector<std::string>{"1  Z1_PH_REACH"});
    EXPECT_EQ(w.Text1->text(), "9999");
    EXPECT_EQ(w.Text2->text(), "Z1_PH_REACH = 9999");
    EXPECT_EQ(w.lblProbDescription->text(), "Parameter value out of Range.");
    EXPECT_EQ(w.optRoundUp->text(), "Round Up");
    w.Text1->setText("20");
    w.Text1->setModified(true);
    emit w.Text1->editingFinished();
    EXPECT_EQ(line(4), "Z1_PH_REACH = 20");
    EXPECT_EQ(w.Text2->text(), "Z1_PH_REACH = 20");

    // A text option: the box shows the first word for a value that is none.
    w.optGroup[0]->click();
    ASSERT_EQ(items(*w.lstProblemList), std::vector<std::string>{"0  SYS_PHASE_SEQ"});
    EXPECT_EQ(w.cmbTextOptions->currentText(), "ABC");
    EXPECT_TRUE(w.lblTextOptionsOnlyMsg->isVisibleTo(&w));
    w.cmbTextOptions->setCurrentIndex(1);
    w.cmbTextOptions_Click();
    EXPECT_EQ(line(1), "SYS_PHASE_SEQ = ACB");

    // A whole line: the unknown name becomes a comment.
    w.optNameList->click();
    ASSERT_EQ(items(*w.lstProblemList), std::vector<std::string>{"0  BOGUS_NAME "});
    EXPECT_EQ(w.Text1->text(), "");
    EXPECT_EQ(w.Label5->text(), "Max:  Unknown");
    w.Text2->setText("// no longer needed");
    w.Text2_LostFocus();
    EXPECT_EQ(line(2), "// no longer needed");
    w.cmdCheckParam_Click();
    EXPECT_TRUE(w.isVisible()) << "group 3's name problem is left";
    EXPECT_EQ(st().ValueProblemCount, 0);
    EXPECT_EQ(w.optGroup[1]->palette().color(QPalette::ButtonText), QColor(Qt::black));

    // Deleting the last problem's line re-tests: the window says so and hides.
    st().EditAllowedFlag = 0;
    w.optGroup[3]->click();
    ASSERT_EQ(items(*w.lstProblemList), std::vector<std::string>{"3  NO_SUCH "});
    w.cmdDeleteLine_Click();
    EXPECT_EQ(line(6), "END");
    EXPECT_EQ(form->session().state().model.TextLineCount, 6);
    EXPECT_EQ(count(kNoErrors), 1);
    EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(st().EditAllowedFlag, -1);
    EXPECT_EQ(w.ShownProblemCount(), 0);

    // Saved and read back, the listing has nothing left to report.
    dialogs.answerSave(folder.file("Fixed.txt"));
    f.FileSaveAs_Click();
    openListing("Fixed.txt", common::readFileText(folder.file("Fixed.txt")));
    EXPECT_EQ(st().NameProblemCount, 0);
    EXPECT_EQ(st().ValueProblemCount, 0);
    EXPECT_EQ(count(kNoErrors), 2);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(count(kNoActiveGroup), 0);
}

TEST_F(DandrixListingWindows, SelectionAndRefusals)
{
    FormSEA& f = start();
    openSettings();
    openListing("Problems.txt", kListing);
    formProblem& w = f.problemWindow();

    // A list position past the refilled list shows nothing stale.
    w.optValueList->click();
    w.LastListIndex = 4;
    w.optGroup[1]->click();
    EXPECT_EQ(w.lstProblemList->currentRow(), -1);
    dialogs.clear();
    w.cmdDeleteLine_Click();
    EXPECT_EQ(dialogs.messageTexts(), std::vector<std::string>{"No Parameter is selected."});

    // A group setting is not counted in group 0: neither box writes.
    w.lstProblemList->setCurrentRow(0);
    st().CurrentGroup = 0;
    dialogs.clear();
    w.Text1_Click();
    w.Text2_Click();
    EXPECT_EQ(dialogs.messageTexts(),
              (std::vector<std::string>{
                  "The parameter is not set or the wrong Group is chosen for this parameter.",
                  "This line can not be edited."}));
    w.Text1->setText("5");
    w.Text1_LostFocus();
    EXPECT_EQ(line(4), "Z1_PH_REACH = 9999");

    // A name problem's line keeps its value when the window writes a value
    // that is not there to replace.
    w.optNameList->click();
    w.optGroup[0]->click();
    w.Text1->setText("7");
    w.Text1_LostFocus();
    EXPECT_EQ(line(2), "BOGUS_NAME = 3");

    // The Delete key deletes the selected problem's line.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(w.lstProblemList, &del);
    EXPECT_EQ(line(2), "GROUP = 1");
}

TEST_F(DandrixListingWindows, AListingWithoutActiveGroupWarnsOncePerShowing)
{
    FormSEA& f = start();
    openSettings();
    openListing("NoActive.txt", "VT_RATIO = 2000\r\n");
    formProblem& w = f.problemWindow();
    EXPECT_EQ(count(kNoActiveGroup), 1);
    EXPECT_NE(st().NoActiveGroupFlag, 0);
    EXPECT_TRUE(w.isVisible());
    // Switching back to the window runs nothing again.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w, &activate);
    EXPECT_EQ(count(kNoActiveGroup), 1);
    f.mnuShowProblems_Click();
    EXPECT_EQ(count(kNoActiveGroup), 2);
}

TEST_F(DandrixListingWindows, CorrectionReportListsPrintsAndToldPrinterFailure)
{
    FormSEA& f = start();
    // Three reaches past their maximum in every group and a ratio below its minimum.
    openSettings([](dandrix::model::ParameterModel& m) {
        for (const Setting s :
             {Setting::Z1_PH_REACH, Setting::Z1_GND_REACH, Setting::Z2_PH_REACH}) {
            auto& reach = m.entry(m.current().indexOf(s));
            for (std::size_t g = 1; g <= 8; ++g)
                reach.values[g] = reach.maximum + 10;
        }
        auto& vt = m.entry(m.current().indexOf(Setting::VT_RATIO));
        vt.values[0] = vt.minimum - 1;
    });
    const dandrix::checking::CheckingState& c = st();
    ASSERT_GE(c.ParamErrorCount, 25);
    EXPECT_TRUE(f.mnuErrorReport->isEnabled());
    dandrix::checking::ui::formDisplayParamErrors* report = f.errorReport();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(report->windowTitle(), "Parameter Error and Correction Report for file:  Line1.bin");
    ASSERT_EQ(report->lstParamName->count(), c.ParamErrorCount);
    for (int i = 0; i < c.ParamErrorCount; ++i)
        EXPECT_EQ(report->lstParamName->item(i)->text().toStdString(),
                  dandrix::checking::paramErrorListLine(c.ParamErrorList[static_cast<size_t>(i)]));
    EXPECT_EQ(report->lstParamName->currentRow(), 0);
    EXPECT_EQ(report->txtDiscription->toPlainText().toStdString(),
              *dandrix::checking::correctionDescription(c.ParamErrorList[0].kind));
    EXPECT_EQ(report->lstParamName->font(), QFontDatabase::systemFont(QFontDatabase::FixedFont));

    // The headings stand over their columns: in the window's picture each
    // heading's ink starts where the ink of its column in a line starts.
    const QImage picture = report->grab().toImage();
    picture.save(QString::fromStdString(testsupport::artefactPath("CorrectionWindow.png")));
    const QRect headingRow = report->Label1->geometry();
    QRect line = report->lstParamName->visualItemRect(report->lstParamName->item(1));
    line.moveTopLeft(report->lstParamName->viewport()->mapTo(report, line.topLeft()));
    const std::vector<int> headingStarts =
        inkStarts(picture, {line.left(), headingRow.top(), line.width(), headingRow.height()});
    const std::vector<int> columnStarts = inkStarts(picture, line);
    ASSERT_EQ(headingStarts.size(), 4u);
    ASSERT_EQ(columnStarts.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(headingStarts[i], columnStarts[i], 3) << "column " << i;
    // Printed through the PDF file entry: every page under the caption and
    // the column headings, each entry whole on one page.
    const std::string pdf = testsupport::artefactPath("CorrectionReport.pdf");
    std::filesystem::remove(pdf);
    common::PrinterSelection& printer = f.printer().selection();
    printer.choosePrinter(common::kPdfFileEntry);
    dialogs.clear();
    dialogs.answerSave(pdf);
    report->cmdPrint_Click();
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.messageTexts().front();
    EXPECT_EQ(dialogs.shown()[0].file.fileName, "Line1 Corrections.pdf");
    const auto pages = testsupport::pdfPagesText(pdf);
    ASSERT_GT(pages.size(), 2u);
    int entries = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto lines = testsupport::nonBlankLines(pages[p]);
        ASSERT_GT(lines.size(), 3u + 4u) << "page " << p + 1;
        EXPECT_TRUE(lines[0].find("Parameter Error and Correction Report for") !=
                    std::string::npos);
        const std::string& headings = lines[1];
        EXPECT_TRUE(headings.find("Group") != std::string::npos &&
                    headings.find("Corrected Value") != std::string::npos)
            << headings;
        EXPECT_EQ((lines.size() - 3) % 4, 0u) << "page " << p + 1 << " splits an entry";
        entries += static_cast<int>(lines.size() - 3) / 4;

        // The headings stand over their columns: each value starts at its
        // heading's left edge, a number one blank to its right.
        const std::vector<PdfWord> words = pdfWords(pdf, static_cast<int>(p) + 1);
        std::map<std::string, double> heading;
        for (const PdfWord& w : words)
            if (heading.size() < 4 && (w.text == "Group" || w.text == "Name" ||
                                       w.text == "Initial" || w.text == "Corrected"))
                heading[w.text] = w.x;
        ASSERT_EQ(heading.size(), 4u) << "page " << p + 1;
        int checked = 0;
        for (std::size_t i = 0; i + 3 < words.size(); ++i) {
            if (words[i].text.find_first_not_of("0123456789") != std::string::npos ||
                words[i + 3].y != words[i].y)
                continue;
            EXPECT_NEAR(words[i].x, heading["Group"] + 2.5, 2.5) << words[i].text;
            EXPECT_NEAR(words[i + 1].x, heading["Name"], 0.5) << words[i + 1].text;
            EXPECT_NEAR(words[i + 2].x, heading["Initial"] + 2.5, 2.5) << words[i + 2].text;
            EXPECT_NEAR(words[i + 3].x, heading["Corrected"] + 2.5, 2.5) << words[i + 3].text;
            ++checked;
            i += 3;
        }
        EXPECT_EQ(checked, static_cast<int>(lines.size() - 3) / 4) << "page " << p + 1;
    }
    EXPECT_EQ(entries, c.ParamErrorCount);
    // Across the page, on more pages (the page readers check that every word
    // lies on its page).
    const std::string across = testsupport::artefactPath("CorrectionReportLandscape.pdf");
    std::filesystem::remove(across);
    printer.setOrientation(common::PageOrientation::Landscape);
    dialogs.clear();
    dialogs.answerSave(across);
    report->cmdPrint_Click();
    EXPECT_GT(testsupport::pdfPageCount(across), static_cast<int>(pages.size()));
    printer.setOrientation(common::PageOrientation::Portrait);

    // A job that fails on the printer is told, and leaves the printer ready.
    dialogs.clear();
    dialogs.answerSave(folder.file("no/such/folder/x.pdf"));
    report->cmdPrint_Click();
    EXPECT_EQ(
        dialogs.messageTexts(),
        std::vector<std::string>{"The printer reported an error.  The report was not printed."});
    std::filesystem::remove(pdf);
    dialogs.clear();
    dialogs.answerSave(pdf);
    report->cmdPrint_Click();
    EXPECT_TRUE(dialogs.messageTexts().empty());
    EXPECT_EQ(testsupport::pdfPagesText(pdf).size(), pages.size());

    // Closed, it is made anew by the menu command.
    report->cmdClose_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.errorReport(), nullptr);
    f.commands().mnuErrorReport_Click();
    ASSERT_NE(f.errorReport(), nullptr);
    EXPECT_EQ(f.errorReport()->lstParamName->count(), c.ParamErrorCount);
}

} // namespace
