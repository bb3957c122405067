// A logic file whose name is no UTF-8 ("caf\xE9.pl", as a Latin-1 folder
// holds it), with Qt's own dialogs as the program shows them: the save
// dialogs propose the file as its name reads and write that file, byte for
// byte its name; a name formed from it (the report, the PDF file) keeps its
// bytes; and every text that names it reads "café.pl", as the title bar and
// the recent list do.

#include "tembrak/editor/ui/formPrintTembrak.h"

#include "TembrakWindow.h"
#include "common/FileIo.h"
#include "common/PrinterSelection.h"
#include "common/ui/ProgramPrinter.h"
#include "common/ui/formHomeDir.h"
#include "support/PdfPages.h"
#include "support/QtDialogSteps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

using tembrak::editor::ui::formPrintTembrak;
using testsupport::QtDialogSteps;

namespace {

struct NameOfOtherBytes : testsupport::TembrakWindow
{
    NameOfOtherBytes() { qtDialogs = true; }

    std::string records() const { return folder.file("records"); }
    std::vector<std::string> recordsListing() const { return testsupport::fileNamesIn(records()); }
    // Text as Qt holds it, as UTF-8.
    static std::string text(const QString& s) { return s.toStdString(); }
};

} // namespace

TEST_F(NameOfOtherBytes, SavesPrintsAndNamesTheFileItOpened)
{
    std::filesystem::create_directory(records());
    const std::string opened = records() + "/caf\xE9.pl";
    tembrak::logic::writeLogicFile(opened, sampleLogic());
    auto& f = start({opened});
    ASSERT_EQ(f.session().logic().LogicFilePath, opened);
    const QString reads = QString::fromUtf8("caf\u00E9.pl");
    EXPECT_TRUE(f.windowTitle().contains(reads)) << text(f.windowTitle());
    EXPECT_TRUE(f.lblFileName->text().startsWith("File: " + reads + "\n"))
        << text(f.lblFileName->text());

    // A timer's pick-up changed, then Ctrl+P: the save before printing
    // proposes the file, which is replaced; Print to a File proposes the
    // report under its name.
    f.session().logic().LogicData.group(1).timer(1, 1) = 300;
    f.session().logic().LogicChanged = tembrak::logic::kTrue;
    QString savedShown, asked, reportShown, told;
    QtDialogSteps steps;
    steps.then<QFileDialog>(QtDialogSteps::acceptProposal(&savedShown))
        .then<QMessageBox>(QtDialogSteps::answer("Yes", &asked))
        .then<QFileDialog>(QtDialogSteps::acceptProposal(&reportShown))
        .then<QMessageBox>(QtDialogSteps::answer("OK", &told));
    onDialog = [](QDialog& q) {
        auto& d = dynamic_cast<formPrintTembrak&>(q);
        d.chkPrintToFile->setChecked(true);
        d.chkPrintToFile_Click();
        d.cmdPrint_Click();
    };
    f.mnuPrint_Click();
    onDialog = nullptr;
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(text(savedShown), records() + "/caf\u00E9.pl");
    EXPECT_EQ(text(asked), "caf\u00E9.pl already exists.\nDo you want to replace it?");
    EXPECT_EQ(text(reportShown), records() + "/caf\u00E9.txt");
    EXPECT_EQ(text(told), "The Programmable Logic configuration was saved to the text file: " +
                              records() + "/caf\u00E9.txt");
    EXPECT_EQ(recordsListing(), (std::vector<std::string>{"caf\xE9.pl", "caf\xE9.txt"}));
    const std::string written = common::readFileText(opened);
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()),
              plLogicBytes(f.session().logic()));
    EXPECT_EQ(f.session().logic().LogicFilePath, opened);
    EXPECT_TRUE(f.windowTitle().contains(reads)) << text(f.windowTitle());
    // The report names the file as the title does (Windows-1252: the bytes).
    EXPECT_NE(common::readFileText(records() + "/caf\xE9.txt").find("File: caf\xE9.pl"),
              std::string::npos);

    // Save As: the same file again, and no other.
    f.session().logic().LogicData.group(1).timer(1, 1) = 400;
    QString saveAsShown;
    steps.then<QFileDialog>(QtDialogSteps::acceptProposal(&saveAsShown))
        .then<QMessageBox>(QtDialogSteps::answer("Yes", &asked));
    f.mnuSaveBin_Click();
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(text(saveAsShown), records() + "/caf\u00E9.pl");
    EXPECT_EQ(recordsListing(), (std::vector<std::string>{"caf\xE9.pl", "caf\xE9.txt"}));
    tembrak::logic::LogicState reread = sampleLogic();
    tembrak::logic::readPlLogicFile(opened, reread);
    EXPECT_EQ(reread.LogicData.group(1).timer(1, 1), 400);

    // On a queue the job is listed by the name as it reads; to the PDF file
    // entry the file proposed is named after the logic's bytes, and the
    // document carries the name as it reads.
    QString pdfShown;
    for (const bool pdf : {false, true}) {
        onDialog = [pdf](QDialog& q) {
            auto& d = dynamic_cast<formPrintTembrak&>(q);
            if (pdf) {
                const int entry = d.cmbPrinterList->findText(common::kPdfFileEntry);
                d.cmbPrinterList->setCurrentIndex(entry);
                emit d.cmbPrinterList->activated(entry);
            }
            d.cmdPrint_Click();
        };
        steps.then<QFileDialog>([](QFileDialog& d) { d.reject(); }); // not saved first
        if (pdf)
            steps.then<QFileDialog>(QtDialogSteps::acceptProposal(&pdfShown));
        f.mnuPrint_Click();
        onDialog = nullptr;
    }
    EXPECT_TRUE(steps.done());
    ASSERT_EQ(printers.sent.size(), 1u);
    EXPECT_EQ(printers.sent[0].printout.title, "Tembrak32 - caf\u00E9.pl");
    EXPECT_EQ(text(pdfShown), records() + "/caf\u00E9.pdf");
    EXPECT_EQ(recordsListing(),
              (std::vector<std::string>{"caf\xE9.pdf", "caf\xE9.pl", "caf\xE9.txt"}));
    const std::string pdf = records() + "/caf\xE9.pdf";
    EXPECT_EQ(testsupport::pdfTitle(pdf), "Tembrak32 - caf\u00E9.pl");
    const auto pages = testsupport::pdfPagesText(pdf);
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(pages[0].find("File: caf\u00E9.pl"), std::string::npos) << pages[0];
}

// A name on Linux may hold '"' and '\'', which Qt's file dialog reads as a
// list of quoted names: Save As wrote "q.pl" for `it's a "q" x.pl` and Open
// found no file by that name typed. The proposal is the file saved, and the
// name typed as it reads is the file opened.
TEST_F(NameOfOtherBytes, ANameHoldingQuotesIsSavedAndOpenedAsItself)
{
    const std::string names[] = {"it's a \"q\" x.pl", "caf\xE9 \"q\".pl", "\"quoted\".pl"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string in = folder.file("q" + std::to_string(&name - names));
        std::filesystem::create_directory(in);
        const std::string opened = in + "/" + name;
        tembrak::logic::writeLogicFile(opened, sampleLogic());
        auto& f = start({opened});
        ASSERT_EQ(f.session().logic().LogicFilePath, opened);

        f.session().logic().LogicData.group(1).timer(1, 1) = 250;
        QString proposed;
        QtDialogSteps steps;
        steps
            .then<QFileDialog>([&](QFileDialog& d) {
                if (auto* edit = d.findChild<QLineEdit*>("fileNameEdit"))
                    proposed = edit->text();
                QMetaObject::invokeMethod(&d, "accept");
            })
            .then<QMessageBox>(QtDialogSteps::answer("Yes", nullptr));
        f.mnuSaveBin_Click();
        EXPECT_TRUE(steps.done());
        EXPECT_EQ(text(proposed), common::toValidUtf8(name));
        EXPECT_EQ(testsupport::fileNamesIn(in), std::vector<std::string>{name});
        tembrak::logic::LogicState reread = sampleLogic();
        tembrak::logic::readPlLogicFile(opened, reread);
        EXPECT_EQ(reread.LogicData.group(1).timer(1, 1), 250);
        EXPECT_EQ(f.session().logic().LogicFilePath, opened);

        // Opened again by its name typed as it reads, from a new file.
        f.mnuNewFileVer230_Click();
        ASSERT_NE(f.session().logic().LogicFilePath, opened);
        steps.then<QFileDialog>(
            QtDialogSteps::type(QString::fromStdString(common::toValidUtf8(in + "/" + name))));
        f.mnuOpenBin_Click();
        EXPECT_TRUE(steps.done());
        EXPECT_EQ(f.session().logic().LogicFilePath, opened);
        EXPECT_EQ(testsupport::fileNamesIn(in), std::vector<std::string>{name});
    }
}

// The tree of the Home Directory box cannot list a folder whose name is no
// UTF-8 ("dossi\xE9r"); its path typed as it reads is that folder, kept whole
// in Haldrix.ini, and the home folder of the next start.
TEST_F(NameOfOtherBytes, AHomeFolderOfOtherBytesIsTypedAsItReadsAndKept)
{
    const std::string home = folder.file("t/dossi\xE9r");
    std::filesystem::create_directories(home);
    auto& f = start();
    QtDialogSteps steps;
    steps.then<common::ui::formHomeDir>([&](common::ui::formHomeDir& d) {
        d.txtHomeDir->setText(QString::fromStdString(common::toValidUtf8(home)));
        d.cmdDone->click();
    });
    f.mnuHomeDir_Click();
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(window.key("Tembrak", "HomeDir"), common::toValidUtf8(home));
    const std::string ini = common::readFileText(folder.file("Haldrix.ini"));
    EXPECT_NE(ini.find("HomeDirBytes=" + folder.path() + "/t/dossi%E9r"), std::string::npos) << ini;

    program.reset();
    auto& again = start();
    EXPECT_EQ(again.session().logic().LogicFilePath, home + "/New_File.pl");
}
