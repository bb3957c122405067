// Form1 on the main window with the sample record: the Print button opens
// it modally and prints the sample to a PDF (kept as an artefact), the
// choices it keeps after Print and forgets after Cancel, the printer and
// orientation steps, and the failures it tells.

#include "quelvor/export/ui/Form1.h"
#include "quelvor/export/ui/OutputCommandSet.h"

#include "common/PrinterSelection.h"
#include "common/RecordingSurface.h"
#include "common/ScriptedDialogService.h"
#include "common/ui/ProgramPrinter.h"
#include "quelvor/display/ui/ControlForm.h"

#include "quelvor/analysis/ui/AnalysisWindowSet.h"
#include "quelvor/analysis/ui/VectorForm.h"
#include "quelvor/display/ui/SampleMainWindow.h"
#include "support/Artefacts.h"
#include "support/FakeInstalledPrinters.h"
#include "support/WindowTestFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

using common::PageOrientation;
using quelvor::display::ui::ControlForm;
using quelvor::exporting::ui::Form1;
using quelvor::exporting::ui::OutputCommandSet;

namespace {

// Pages of a PDF that Qt wrote.
int pdfPageCount(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return static_cast<int>(file.readAll().count("/Type /Page\n"));
}

class PrintWindow : public ::testing::Test
{
protected:
    void open(std::vector<testsupport::FakeInstalledPrinters::Printer> list = {
                  {"Laser", {"Symbol", "Arial"}}, {"Plotter", {"Courier New"}}})
    {
        printers.printers = std::move(list);
        printers.defaultName = printers.printers.empty() ? "" : printers.printers[0].name;
        ControlForm::Options options;
        options.installedPrinters = &printers;
        options.printerReady = [] { return true; };
        form = testsupport::openSampleMainWindow(
            window, dialogs, {"Sample.krv"},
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
    form->session().notes().NotesLoaded = true;
    dialogs.answerSave(pdf);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        Form1& f = commands->printWindow();
        shown = f.isVisible() && f.isModal();
        f.Form_Activate();
        EXPECT_EQ(f.cmbPrinterList->count(), 1);
        EXPECT_EQ(f.cmbPrinterList->currentText().toStdString(), common::kPdfFileEntry);
        f.PrintAllCommand->click();
    });
    form->CommandPrint_Click();
    EXPECT_TRUE(shown);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, common::DialogKind::SaveFile);
    EXPECT_EQ(dialogs.last().file.title, "Print to PDF File");
    EXPECT_EQ(dialogs.last().file.fileName, "Sample.pdf");
    EXPECT_TRUE(std::filesystem::exists(pdf));
    // Analog page, at least one digital page, notes page.
    EXPECT_GE(pdfPageCount(pdf), 3);
    Form1& f = commands->printWindow();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.removed());
    // The file was for this run only.
    EXPECT_EQ(form->programPrinter().selection().outputFile(), "");
    EXPECT_NE(form->printer().outputFileName().toStdString(), pdf);

    // What the window hands the pages: the last plot's window and the notes.
    common::RecordingSurface page(794, 1123);
    quelvor::exporting::PrintedPages pages;
    pages.PrintAll(page, f.sources(), {false, false, true}, false, [] { return true; });
    ASSERT_FALSE(page.primitivesOf(common::PrimitiveKind::Text).empty());
    EXPECT_EQ(page.primitivesOf(common::PrimitiveKind::Text)[0].text, "Notes Information");
    EXPECT_EQ(f.sources().display.PlotRange.first, form->display().PlotStartSample);
}

// A job that fails (the vector window's P, with no printer to take it)
// leaves the program's printer ready: a print to a PDF file still prints.
TEST_F(PrintWindow, APdfFilePrintsAfterAFailedJob)
{
    open({});
    auto& analysis = form.program().analysis();
    analysis.showVectorForm();
    quelvor::analysis::ui::VectorForm& vectors = *analysis.vectorForm();
    vectors.Form_Activate();
    dialogs.clear();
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
    EXPECT_GE(pdfPageCount(pdf), 2);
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
    EXPECT_EQ(form->config().Get_Ini_String("PrintScreenMode", "none"), "none");
    again->Command3->click();
    EXPECT_TRUE(again->removed());
    EXPECT_EQ(form->config().Get_Ini_String("PrintScreenMode", "none"), "0");
    settle();
    Form1& fresh = print();
    EXPECT_TRUE(fresh.optPrintPortrait->isChecked());
    EXPECT_TRUE(fresh.PrintAnalogCB->isChecked() && fresh.PrintDigitalCB->isChecked() &&
                fresh.PrintNoteTextCB->isChecked());
    EXPECT_FALSE(fresh.Color->isChecked());
    EXPECT_EQ(orientation(), PageOrientation::Portrait);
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
    EXPECT_EQ(form->config().Get_Ini_String("PrintScreenMode", "none"), "0");
}
