// The print dialog, the comparison window and the limits printout, opened
// from the main window and printing on the program's printer (PDF files in
// the build folder).

#include "dandrix/shell/ui/FormSEA.h"
#include "tools/fixtures/dandrix/DefaultSettingsFile.h"

#include "common/FileIo.h"
#include "common/PrinterSelection.h"
#include "common/ScriptedDialogService.h"
#include "common/TextFile.h"
#include "common/ui/ProgramPrinter.h"
#include "dandrix/editing/PrintedSettingsReport.h"
#include "dandrix/editing/SettingsComparison.h"
#include "dandrix/editing/SettingsReport.h"
#include "dandrix/editing/ui/SettingsPrinting.h"
#include "dandrix/editing/ui/formCompare.h"
#include "dandrix/editing/ui/formPrint.h"
#include "dandrix/model/BinarySettingsFile.h"

#include "tools/fixtures/dandrix/Krv710DownloadFile.h"

#include "support/Artefacts.h"
#include "support/FakeInstalledPrinters.h"
#include "support/WindowTestFolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

using dandrix::editing::ui::formCompare;
using dandrix::editing::ui::formPrint;
using dandrix::model::Setting;
using dandrix::shell::ui::FormSEA;

namespace {

std::vector<uint8_t> settingsFile(float version,
                                  const std::function<void(dandrix::model::ParameterModel&)>& edit)
{
    return fixtures::defaultSettingsFile(version, edit);
}

// The pages of a PDF file: its page objects.
long pdfPages(const std::string& path)
{
    const std::string text = common::readFileText(path);
    static const std::regex page("/Type\\s*/Page[^s]");
    return std::distance(std::sregex_iterator(text.begin(), text.end(), page),
                         std::sregex_iterator());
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
    std::unique_ptr<FormSEA> form;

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
        form = std::make_unique<FormSEA>(options);
        form->Form_Load();
        return *form;
    }
    dandrix::model::ParameterModel& model() { return form->state().model; }
    void open(
        int slot, const std::string& name, float version,
        const std::function<void(dandrix::model::ParameterModel&)>& edit =
            [](dandrix::model::ParameterModel&) {})
    {
        const auto bytes = settingsFile(version, edit);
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
    static std::vector<bool> ticks(const std::array<QCheckBox*, 9>& boxes)
    {
        std::vector<bool> out;
        for (QCheckBox* b : boxes)
            out.push_back(b->isChecked());
        return out;
    }
};

} // namespace

TEST_F(DandrixPrintWindows, PrintDialogChoicesMarkAndPrintTheReport)
{
    FormSEA& f = start();
    open(1, "Line1.bin", 2.31f);
    const std::string pdf = freshArtefact("SettingsReport.pdf");
    std::size_t expectedPages = 0;
    withPrintDialog([&](formPrint& d) {
        EXPECT_EQ(d.windowTitle(), "Print Options");
        d.Form_Activate();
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

        f.printer().selection().setOutputFile(pdf);
        d.cmdPrint->click();
        EXPECT_FALSE(d.isVisible());
        // The marks the Print button set: system and group 2 only.
        const auto& s = model().current();
        const auto& reach = s.table[static_cast<std::size_t>(s.indexOf(Setting::Z1_PH_REACH))];
        EXPECT_NE(reach.printMarks[2], 0);
        EXPECT_EQ(reach.printMarks[1], 0);
        const dandrix::editing::PrintChoices c = d.choices();
        dandrix::editing::SettingsReport report(model(), c,
                                                dandrix::editing::krv720Contacts(s.version));
        expectedPages = dandrix::editing::printedSettingsReport(model(), report, c).pages.size();
    });
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.messageTexts().front();
    EXPECT_EQ(f.printer().selection().orientation(), common::PageOrientation::Landscape);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(expectedPages, 2u);
    EXPECT_GE(pdfPages(pdf), static_cast<long>(expectedPages));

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
    const auto& contacts = form->state().krv710.contacts;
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

    // A CT ratio of 0 under an ohms setting: told, and no job is started.
    auto& ct = model().entry(model().current().indexOf(Setting::CT_RATIO));
    ct.values[0] = int16_t{0};
    const std::string pdf = freshArtefact("NoReport.pdf");
    f.printer().selection().setOutputFile(pdf);
    dialogs.clear();
    withPrintDialog([&](formPrint& d) { d.cmdPrint->click(); });
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_EQ(dialogs.messageTexts()[0].rfind("There was an error trying to print the Settings.\r\n"
                                              "Error number: 11",
                                              0),
              0u);
    EXPECT_FALSE(std::filesystem::exists(pdf));

    // No printer installed and no file: Print says so.
    ct.values[0] = int16_t{600};
    printers.printers.clear();
    f.printer().selection().setOutputFile("");
    dialogs.clear();
    withPrintDialog([&](formPrint& d) { d.cmdPrint->click(); });
    EXPECT_EQ(dialogs.messageTexts(), std::vector<std::string>{common::kNoPrinterMessage});

    // A printer failure abandons the job and is told.
    printers.printers = {{"Laser", {"Arial"}}};
    f.printer().selection().setOutputFile(folder.file("no/such/folder/x.pdf"));
    dialogs.clear();
    withPrintDialog([&](formPrint& d) { d.cmdPrint->click(); });
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{dandrix::editing::ui::kPrinterFailedMessage});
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
    EXPECT_EQ(w->cmbPrinterList->count(), 2);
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
    f.printer().selection().setOutputFile(pdf);
    dialogs.clear();
    EXPECT_TRUE(w->cmdPrint_Click());
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_GE(pdfPages(pdf), static_cast<long>(w->printLayout().pages.size()));
    EXPECT_GT(w->printLayout().pages.size(), 1u);

    // Closed from its title bar it is gone, and made anew.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.compareWindow(), nullptr);
}

TEST_F(DandrixPrintWindows, LimitsPrintoutAndCorrectionReportUseTheProgramPrinter)
{
    FormSEA& f = start();
    open(1, "Line1.bin", 2.31f);
    const std::string pdf = freshArtefact("Limits.pdf");
    f.printer().selection().setOutputFile(pdf);
    EXPECT_TRUE(
        dandrix::editing::ui::printParameterLimits(f.printer(), model().current(), dialogs));
    EXPECT_TRUE(dialogs.shown().empty());
    // Five sections, the long ones over several pages.
    EXPECT_GT(pdfPages(pdf), 5);

    printers.printers.clear();
    f.printer().selection().setOutputFile("");
    EXPECT_FALSE(
        dandrix::editing::ui::printParameterLimits(f.printer(), model().current(), dialogs));
    EXPECT_EQ(dialogs.messageTexts(), std::vector<std::string>{common::kNoPrinterMessage});
}
