#include "tembrak/editor/ui/formKrv710OptionsTembrak.h"
#include "tembrak/editor/ui/formPrintTembrak.h"

#include "TembrakWindow.h"
#include "common/FileIo.h"
#include "common/PrinterSelection.h"
#include "common/ui/PrinterFontLists.h"
#include "common/ui/ProgramPrinter.h"
#include "support/Artefacts.h"
#include "tembrak/editor/LogicTextReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <regex>

using common::Answer;
using namespace tembrak::logic;
using tembrak::editor::ui::formPrintTembrak;

namespace {

struct PrintDialog : testsupport::TembrakWindow
{
    // Runs File > Print with `act` driving the dialog.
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
    static int pdfPages(const std::string& pdf)
    {
        const std::string bytes = common::readFileText(pdf);
        const std::regex page("/Type\\s*/Page[^s]");
        return static_cast<int>(
            std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), {}));
    }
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
        EXPECT_EQ(items(*d.cmbPrinterList), (std::vector<std::string>{"Laser", "Plotter"}));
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
    for (const auto& b :
         tembrak::editor::logicReportBlocks(form->logic(), all, false, "12/13/2026 3:45:00 PM"))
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

TEST_F(PrintDialog, TextReportOnThePrinter)
{
    start({writeSample()});
    const std::string pdf = printToPdf("tembrak-text-all.pdf");
    print([&](formPrintTembrak& d) {
        d.optPrintAll->setChecked(true);
        d.cmdPrint_Click();
        EXPECT_TRUE(d.closed());
    });
    EXPECT_EQ(pdfPages(pdf), 40);

    // The orientation chosen reaches the printer.
    const std::string one = printToPdf("tembrak-text-unit.pdf");
    print([&](formPrintTembrak& d) {
        d.optPrintLandscape->setChecked(true);
        d.cmdPrint_Click();
    });
    EXPECT_EQ(pdfPages(one), 1);
    std::smatch box;
    const std::string bytes = common::readFileText(one);
    ASSERT_TRUE(std::regex_search(bytes, box, std::regex("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)")));
    EXPECT_GT(std::stod(box[1]), std::stod(box[2]));
}

TEST_F(PrintDialog, GraphicPagesOfTheSelectedGroupsInOneJob)
{
    start({writeSample()});
    form->mnuGroup_Click(3);
    form->mnuTimerLatch_Click(4);
    form->logic().LogicChanged = kTrue;
    const std::string pdf = printToPdf("tembrak-graphic-selected.pdf");
    std::vector<std::pair<int, int>> shown;
    onPause = [&](int) {
        shown.emplace_back(form->logic().CurrentGroup, form->logic().CurrentUnit);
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
    EXPECT_EQ(form->logic().CurrentGroup, 3);
    EXPECT_EQ(form->logic().CurrentUnit, 4);
    EXPECT_EQ(form->logic().LogicChanged, kTrue);

    // The unit on view: one page, no pause.
    pauses.clear();
    const std::string one = printToPdf("tembrak-graphic-unit.pdf");
    print([&](formPrintTembrak& d) {
        chooseGraphic(d);
        d.cmdPrint_Click();
    });
    EXPECT_EQ(pdfPages(one), 1);
    EXPECT_TRUE(pauses.empty());
    // What a page shows, for a look.
    const QImage page = form->windowPicture();
    EXPECT_FALSE(page.isNull());
    page.save(QString::fromStdString(testsupport::artefactPath("tembrak-graphic-page.png")));
}

TEST_F(PrintDialog, CancelInAPauseStopsBeforeTheNextPage)
{
    start({writeSample()});
    const std::string pdf = printToPdf("tembrak-graphic-cancelled.pdf");
    formPrintTembrak* dialog = nullptr;
    onPause = [&](int) {
        // Activated during the run, the dialog keeps Print disabled.
        dialog->Form_Activate();
        EXPECT_FALSE(dialog->cmdPrint->isEnabled());
        // The pause before unit 5 of group 2.
        if (form->logic().CurrentGroup == 2 && form->logic().CurrentUnit == 5)
            dialog->cmdCancel_Click();
    };
    print([&](formPrintTembrak& d) {
        dialog = &d;
        chooseGraphic(d);
        d.optPrintAll->setChecked(true);
        d.cmdPrint_Click();
        EXPECT_TRUE(d.closed() && d.printCancelled());
    });
    EXPECT_EQ(pauses, std::vector<int>(15, 2000));
    EXPECT_EQ(pdfPages(pdf), 14);
    EXPECT_EQ(form->logic().CurrentGroup, 1);
    EXPECT_EQ(form->logic().CurrentUnit, 1);
}

TEST_F(PrintDialog, AFailingPrinterIsToldAndTheDialogStays)
{
    start({writeSample()});
    form->printer().selection().setOutputFile(folder.file("missing/out.pdf"));
    print([&](formPrintTembrak& d) {
        chooseGraphic(d);
        selectGroups(d, {1});
        d.cmdPrint_Click();
        EXPECT_FALSE(d.closed());
        EXPECT_TRUE(d.optPrintText->isChecked());
        EXPECT_EQ(dialogs.last().message.title, "Print Error");
        EXPECT_EQ(dialogs.last().message.text,
                  "There was an error trying to Print the Form.\r\nGroup: 1\r\nT/L Unit: "
                  "T1\r\nError number: 482\r\nError description: Printer error\r\nError Source: "
                  "Print_Current_Form");
        EXPECT_EQ(pauses.size(), 1u);

        d.cmdPrint_Click(); // text this time
        EXPECT_EQ(dialogs.last().message.title, "Print Error");
        EXPECT_EQ(dialogs.last().message.text.rfind(
                      "There was an error trying to print the Programmable Logic.", 0),
                  0u);
    });
    EXPECT_EQ(form->logic().CurrentUnit, 1);
}

TEST_F(PrintDialog, WithoutAPrinterPrintSaysSo)
{
    printers.printers.clear();
    printers.defaultName.clear();
    start();
    print([&](formPrintTembrak& d) {
        EXPECT_EQ(d.cmbPrinterList->count(), 0);
        EXPECT_EQ(d.cmbFontList->count(), 0);
        d.cmdPrint_Click();
        EXPECT_EQ(dialogs.messageTexts().back(), common::kNoPrinterMessage);
        EXPECT_FALSE(d.closed());
        d.cmdClose_Click();
    });
}
