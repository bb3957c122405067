// A record whose name is no UTF-8 ("caf\xE9.cfg", as a Latin-1 folder holds
// it), with Qt's own dialogs as the program shows them: each export and the
// printout to the PDF file entry propose a file named after the record as its
// name reads, and write it under the record's own bytes ("caf\xE9.txt", not
// "caf\xC3\xA9.txt"); the printout names the record as it reads.

#include "quelvor/export/ui/Form1.h"
#include "quelvor/export/ui/OutputCommandSet.h"
#include "quelvor/export/ui/formCOMTRADEScale.h"

#include "common/PrinterSelection.h"
#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/program/ui/SampleMainWindow.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"

#include "support/FakeInstalledPrinters.h"
#include "support/PdfPages.h"
#include "support/QtDialogSteps.h"
#include "support/Settle.h"
#include "support/WindowTestFolder.h"

#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <filesystem>

using quelvor::exporting::ui::Form1;
using quelvor::program::ui::ControlForm;
using testsupport::QtDialogSteps;

TEST(QuelvorNameOfOtherBytes, ExportsAndPrintsUnderTheRecordsOwnBytes)
{
    testsupport::WindowTestFolder window;
    testsupport::FakeInstalledPrinters noPrinters;
    // The record lies apart from the home folder, where the exports are proposed.
    const std::string records = window.folder.file("records");
    std::filesystem::create_directory(records);
    fixtures::writeGeneratedComtrade(records, "caf\xE9", 6, 2, 200, false, true);
    ControlForm::Options options;
    options.arguments = {records + "/caf\xE9.cfg"};
    options.installedPrinters = &noPrinters;
    options.printerReady = [] { return true; };
    testsupport::MainWindowUnderTest form(options); // Qt's own dialogs
    auto& output = form.program().output();
    form->Form_Load();
    form->show();
    testsupport::settle();
    ASSERT_EQ(form->session().records().OscFile[0].FilePath, records + "/caf\xE9.cfg");
    const std::string home = window.folder.path();
    const auto exported = [&] {
        std::vector<std::string> names;
        for (const auto& name : testsupport::fileNamesIn(home))
            if (name.rfind("caf", 0) == 0)
                names.push_back(name);
        return names;
    };

    QtDialogSteps steps;
    QString text, bitmap, data, config;
    steps.then<QFileDialog>(QtDialogSteps::acceptProposal(&text));
    form->mnuSaveText_Click();
    steps.then<QFileDialog>(QtDialogSteps::acceptProposal(&bitmap));
    form->mnuSaveBMP_Click();
    // COMTRADE: the data file, then the configuration file beside it.
    steps.then<QFileDialog>(QtDialogSteps::acceptProposal(&data))
        .then<QFileDialog>(QtDialogSteps::acceptProposal(&config));
    form->mnuComtradeAsciiData91_Click();
    ASSERT_NE(output.scaleDialog(), nullptr);
    output.scaleDialog()->optFullScaleDefault->click();
    output.scaleDialog()->btnOK_Click();
    testsupport::settle();
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(text.toStdString(), home + "/caf\u00E9.Txt");
    EXPECT_EQ(bitmap.toStdString(), home + "/caf\u00E9.bmp");
    EXPECT_EQ(data.toStdString(), home + "/caf\u00E9.DAT");
    EXPECT_EQ(config.toStdString(), home + "/caf\u00E9.CFG");
    EXPECT_EQ(exported(), (std::vector<std::string>{"caf\xE9.CFG", "caf\xE9.DAT", "caf\xE9.Txt",
                                                    "caf\xE9.bmp"}));
    EXPECT_EQ(testsupport::fileNamesIn(records),
              (std::vector<std::string>{"caf\xE9.cfg", "caf\xE9.dat"}));

    // The printout to the PDF file entry, beside the record.
    QString pdfShown;
    steps
        .then<Form1>([](Form1& f) {
            f.Form_Activate();
            f.PrintAllCommand->click();
            if (f.isVisible())
                static_cast<QDialog&>(f).reject();
        })
        .then<QFileDialog>(QtDialogSteps::acceptProposal(&pdfShown));
    form->CommandPrint_Click();
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(pdfShown.toStdString(), records + "/caf\u00E9.pdf");
    EXPECT_EQ(testsupport::fileNamesIn(records),
              (std::vector<std::string>{"caf\xE9.cfg", "caf\xE9.dat", "caf\xE9.pdf"}));
    const std::string pdf = records + "/caf\xE9.pdf";
    // A COMTRADE record goes by its data file's name.
    EXPECT_EQ(testsupport::pdfTitle(pdf), "Quelvor32 - caf\u00E9.dat");
    const auto pages = testsupport::pdfPagesText(pdf);
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(pages[0].find("File: caf\u00E9.dat"), std::string::npos) << pages[0];
    form->close();
}
