// A settings file whose name is no UTF-8 ("caf\xE9.bin", as a Latin-1
// folder holds it), with Qt's own dialogs as the program shows them: the
// save dialogs propose the file as its name reads and write that file, byte
// for byte its name; a name formed from it (the logic file, the report, the
// PDF file) keeps its bytes; and every text that names it reads "café.bin",
// as the title bar and the recent list do. A second file of other bytes
// ("s_\xFF\xFE.bin") opens by its name typed as it reads, "s_ÿþ.bin".

#include "dandrix/program/ui/DandrixProgram.h"
#include "tools/fixtures/dandrix/DefaultSettingsFile.h"

#include "common/FileIo.h"
#include "common/PrinterSelection.h"
#include "dandrix/checking/ui/formDisplayParamErrors.h"
#include "dandrix/editing/ui/formCompare.h"
#include "dandrix/editing/ui/formPrint.h"
#include "dandrix/model/Setting.h"

#include "support/FakeInstalledPrinters.h"
#include "support/PdfPages.h"
#include "support/QtDialogSteps.h"
#include "support/TempFolder.h"
#include "support/WindowTestFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>

using dandrix::editing::ui::formPrint;
using dandrix::model::Setting;
using dandrix::program::ui::DandrixProgram;
using dandrix::shell::ui::FormSEA;
using testsupport::QtDialogSteps;

namespace {

std::string text(const QString& s)
{
    return s.toStdString();
}

} // namespace

TEST(DandrixNameOfOtherBytes, SavesPrintsAndNamesTheFileItOpened)
{
    testsupport::WindowTestFolder window;
    testsupport::TempFolder& folder = window.folder;
    testsupport::FakeInstalledPrinters printers;
    printers.printers = {{"Laser", {"Arial"}}};
    printers.defaultName = "Laser";
    // A ratio below its minimum: the correction report opens on the file.
    const auto bytes = fixtures::defaultSettingsFile(1.28f, [](dandrix::model::ParameterModel& m) {
        auto& vt = m.entry(m.current().indexOf(Setting::VT_RATIO));
        vt.values[0] = vt.minimum - 1;
    });
    const std::string original(bytes.begin(), bytes.end());
    folder.write("caf\xE9.bin", original);
    folder.write("s_\xFF\xFE.bin", original);
    const std::string opened = folder.file("caf\xE9.bin");
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& name : testsupport::fileNamesIn(folder.path()))
            if (name != "Haldrix.ini")
                names.push_back(name);
        return names;
    };
    const QString reads = QString::fromUtf8("caf\u00E9.bin");

    QString editTitle;
    FormSEA::Options options;
    options.arguments = {"caf\xE9.bin"};
    options.startFolder = folder.path();
    options.printers = &printers;
    options.runEditSettings = [&](QDialog& w) {
        editTitle = w.windowTitle();
        w.hide();
    };
    DandrixProgram program(options); // Qt's own dialogs
    FormSEA& f = program.mainWindow();
    QtDialogSteps steps;
    f.Form_Load();
    auto& slot = f.session().state().model.slot(1);
    ASSERT_EQ(slot.fullName, opened);
    EXPECT_TRUE(f.windowTitle().contains(reads)) << text(f.windowTitle());
    EXPECT_EQ(text(f.lblPrimaryFile->text()), "Primary File: " + folder.path() + "/caf\u00E9.bin");
    EXPECT_EQ(text(editTitle),
              "Edit Krv720 Settings File - ( Settings Ver.1.28 File: caf\u00E9.bin )");
    ASSERT_NE(f.errorReport(), nullptr);
    EXPECT_EQ(text(f.errorReport()->windowTitle()),
              "Parameter Error and Correction Report for file:  caf\u00E9.bin");

    // Save: the file proposed is the file opened, and it is replaced.
    QString shown, asked, told;
    slot.modifiedFlag = -1;
    steps.then<QFileDialog>(QtDialogSteps::acceptProposal(&shown))
        .then<QMessageBox>(QtDialogSteps::answer("Yes", &asked));
    f.mnuSaveUploadFile->trigger();
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(text(shown), folder.path() + "/caf\u00E9.bin");
    EXPECT_EQ(text(asked), "caf\u00E9.bin already exists.\nDo you want to replace it?");
    EXPECT_EQ(listing(), (std::vector<std::string>{"caf\xE9.bin", "s_\xFF\xFE.bin"}));
    EXPECT_NE(common::readFileText(opened), original) << "the correction is saved";
    EXPECT_EQ(slot.fullName, opened);
    EXPECT_EQ(slot.modifiedFlag, 0);

    // The logic file and the report to a file are named after its bytes.
    steps.then<QFileDialog>(QtDialogSteps::acceptProposal(&shown))
        .then<QMessageBox>(QtDialogSteps::answer("OK", &told));
    f.mnuSavePLG->trigger();
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(text(shown), folder.path() + "/caf\u00E9.pl");
    EXPECT_EQ(text(told), "The programmable logic data has been saved to the file: \n" +
                              folder.path() + "/caf\u00E9.pl");
    steps
        .then<formPrint>([](formPrint& d) {
            d.chkPrintToFile->click();
            d.cmdPrint->click();
            if (d.isVisible())
                d.reject();
        })
        .then<QFileDialog>(QtDialogSteps::acceptProposal(&shown))
        .then<QMessageBox>(QtDialogSteps::answer("OK", &told));
    f.FilePrint->setEnabled(true);
    f.FilePrint->trigger();
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(text(shown), folder.path() + "/caf\u00E9.txt");
    EXPECT_EQ(text(told),
              "The Settings were saved to the text file: " + folder.path() + "/caf\u00E9.txt");

    // The printed report to the PDF file entry: the file proposed is named
    // after its bytes, the page and the document name it as it reads.
    steps
        .then<formPrint>([](formPrint& d) {
            const int entry = d.cmbPrinterList->findText(common::kPdfFileEntry);
            d.cmbPrinterList->setCurrentIndex(entry);
            emit d.cmbPrinterList->activated(entry);
            d.cmdPrint->click();
            if (d.isVisible())
                d.reject();
        })
        .then<QFileDialog>(QtDialogSteps::acceptProposal(&shown));
    f.FilePrint->trigger();
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(text(shown), folder.path() + "/caf\u00E9.pdf");
    EXPECT_EQ(listing(), (std::vector<std::string>{"caf\xE9.bin", "caf\xE9.pdf", "caf\xE9.pl",
                                                   "caf\xE9.txt", "s_\xFF\xFE.bin"}));
    const std::string pdf = folder.file("caf\xE9.pdf");
    EXPECT_EQ(testsupport::pdfTitle(pdf), "Dandrix32 - caf\u00E9.bin");
    const auto pages = testsupport::pdfPagesText(pdf);
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(pages[0].find("FILE: caf\u00E9.bin"), std::string::npos) << pages[0];

    // A second file typed as its name reads opens; the comparison names both so.
    steps.then<QFileDialog>(QtDialogSteps::type(QString::fromUtf8("s_\u00FF\u00FE.bin")));
    f.mnuEditorAdvisorLoadSecondSettingsFile->trigger();
    EXPECT_TRUE(steps.done());
    ASSERT_EQ(f.session().state().model.slot(2).fullName, folder.file("s_\xFF\xFE.bin"));
    f.session().state().model.CurrentSlot = 1;
    f.mnuEditorAdvisorCompare->trigger();
    ASSERT_NE(f.compareWindow(), nullptr);
    EXPECT_EQ(text(f.compareWindow()->lblPrimaryFile->text()), folder.path() + "/caf\u00E9.bin");
    EXPECT_EQ(text(f.compareWindow()->lblSecondaryFile->text()),
              folder.path() + "/s_\u00FF\u00FE.bin");
}
