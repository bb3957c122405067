// The impedance plane, harmonic and test plot windows on the sample record,
// opened from the main window as the program opens them: what they draw and
// keep, their boxes and messages, the reference circle, their printouts to
// PDF and the main window's commands they take and give back.

#include "quelvor/program/analysis/ui/AnalysisWindowSet.h"
#include "quelvor/program/analysis/ui/FaultForm.h"
#include "quelvor/program/analysis/ui/FormFrequency.h"
#include "quelvor/program/analysis/ui/FormImpedancePlot.h"
#include "quelvor/program/analysis/ui/formHarmonic.h"
#include "quelvor/program/analysis/ui/formImpedance.h"

#include "common/IniFile.h"
#include "common/ScriptedDialogService.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/SurfaceWidget.h"
#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/program/ui/SampleMainWindow.h"
#include "quelvor/program/ui/TitleForm.h"

#include "support/Artefacts.h"
#include "support/FakeInstalledPrinters.h"
#include "support/FullMount.h"
#include "support/OtherOrderRecord.h"
#include "support/PdfPages.h"
#include "support/Settle.h"
#include "support/TextFit.h"
#include "support/WindowTestFolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

using quelvor::program::analysis::ui::AnalysisWindowSet;
using quelvor::program::analysis::ui::formHarmonic;
using quelvor::program::analysis::ui::formImpedance;
using quelvor::program::ui::ControlForm;

namespace {

int px(double twips)
{
    return common::ui::ScreenMetrics::twipsToPixels(twips);
}

struct PlaneWindows : ::testing::Test
{
    testsupport::FakeInstalledPrinters noPrinters;
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    testsupport::MainWindowUnderTest main;
    AnalysisWindowSet* analysis = nullptr;

    void SetUp() override
    {
        const std::string path = window.folder.file("Sample.krv");
        std::filesystem::copy_file(std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv",
                                   path);
        ControlForm::Options options;
        options.arguments = {path};
        options.dialogs = &dialogs;
        options.installedPrinters = &noPrinters;
        main = testsupport::MainWindowUnderTest(options);
        analysis = &main.program().analysis();
        main->Form_Load();
        main->show();
        settle();
        dialogs.clear();
    }
    void TearDown() override
    {
        if (main)
            main->close();
    }
    static void settle() { testsupport::settle(); }
    // With a fault point: the fault calculation window, loaded for its
    // options, computes for it on loading.
    formImpedance& openImpedance()
    {
        main->mnuAnalyzeImpedance_Click();
        settle();
        return *analysis->impedanceForm();
    }
    formHarmonic& openHarmonic()
    {
        main->mnuAnalyzeHarmonicContent_Click();
        settle();
        return *analysis->harmonicForm();
    }
    // The next print goes to this PDF file (the answer to the file
    // question of the PDF file entry).
    void printToPdf(const std::string& name)
    {
        const std::string path = testsupport::artefactPath(name);
        std::filesystem::remove(path);
        dialogs.answerSave(path);
    }
};

} // namespace

TEST_F(PlaneWindows, ImpedancePlotsKeepsItsValuesAndGivesTheCommandsBack)
{
    formImpedance& form = openImpedance();
    EXPECT_FALSE(main->mnuAnalyzeImpedance->isEnabled());
    EXPECT_FALSE(main->cmdPlotImpedance->isEnabled());
    EXPECT_EQ(form.windowTitle(), "Complex Impedance Plot");
    ASSERT_EQ(form.cboFaultType->count(), 11);
    EXPECT_EQ(form.cboFaultType->itemText(10), "Auto");
    EXPECT_TRUE(form.optRelaysFaultType->isChecked());
    // The whole record from a cycle on; the fault point back, the mode kept.
    const auto& records = main->session().records();
    EXPECT_EQ(form.pathFirst(), records.SamplesPerCycle);
    EXPECT_EQ(form.path().size(),
              static_cast<std::size_t>(records.SampleCount - records.SamplesPerCycle));
    EXPECT_EQ(main->session().display().FaultSample, 0);
    EXPECT_TRUE(analysis->ImpedanceMode());
    EXPECT_EQ(form.picImpedance->surface().scaleLeft(), -30);
    EXPECT_EQ(form.txtMax->text(), "30");
    EXPECT_EQ(form.txtGridSpacing->text(), "2.5");
    // Loaded before any fault point, the fault window told of nothing.
    EXPECT_TRUE(dialogs.shown().empty());

    // The boxes: a maximum of 25.5 gives a half-width of 26; what is no
    // number is refused and the last good value comes back.
    form.txtMax->setText("25.5");
    form.txtMax_LostFocus();
    form.txtGridSpacing->setText("0");
    form.txtGridSpacing_LostFocus();
    EXPECT_EQ(dialogs.messageTexts().back(),
              "The grid spacing must be a number of ohms greater than 0.");
    EXPECT_EQ(form.txtGridSpacing->text(), "2.5");
    form.txtMax->setText("abc");
    form.txtMax_LostFocus();
    EXPECT_EQ(form.txtMax->text(), "25.5");
    form.cmdReplot_Click();
    EXPECT_EQ(form.PlotMaxR(), 26);
    EXPECT_EQ(form.picImpedance->surface().scaleLeft(), -26);

    // Closed by the title bar: the commands come back, the mode goes; the
    // maximum lasts for the run.
    form.close();
    settle();
    EXPECT_EQ(analysis->impedanceForm(), nullptr);
    EXPECT_TRUE(main->mnuAnalyzeImpedance->isEnabled());
    EXPECT_TRUE(main->cmdPlotImpedance->isEnabled());
    EXPECT_FALSE(analysis->ImpedanceMode());
    EXPECT_EQ(openImpedance().txtMax->text(), "25.5");
    // A secondary record open keeps nothing back: the Close button gives
    // both commands.
    main->session().setSecondaryFileOpen(true);
    analysis->impedanceForm()->Command1_Click();
    settle();
    EXPECT_TRUE(main->mnuAnalyzeImpedance->isEnabled());
    EXPECT_TRUE(main->cmdPlotImpedance->isEnabled());
}

// Ohm given back by a plot while the plane is loaded, or a press in the
// Delta task in impedance mode, shows the same window again: one window,
// its choices and its mode kept, its path drawn anew; one Close gives
// everything back.
TEST_F(PlaneWindows, TheImpedanceWindowOpenedTwiceIsTheSameWindow)
{
    formImpedance& form = openImpedance();
    form.cboFaultType->setCurrentIndex(4); // "BC"
    ASSERT_TRUE(form.optSelectFaultType->isChecked());
    form.txtMax->setText("20");
    form.txtMax_LostFocus();
    form.cmdReplot_Click();
    main->CommandPlot_Click();
    ASSERT_TRUE(main->cmdPlotImpedance->isEnabled());
    const auto windows = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<formImpedance*>(w) != nullptr && w->isVisible();
        return n;
    };
    // A new maximum: drawn only by a new plot.
    struct Way
    {
        const char* what;
        const char* typed;
        int half;
    };
    for (const Way& way : {Way{"Ohm", "16", 16}, Way{"Delta press in impedance mode", "12", 12}}) {
        SCOPED_TRACE(way.what);
        form.txtMax->setText(way.typed);
        form.txtMax_LostFocus();
        if (std::string(way.what) == "Ohm")
            main->cmdPlotImpedance->click();
        else
            main->cmdPlotImpedance_Click();
        settle();
        EXPECT_EQ(analysis->impedanceForm(), &form);
        EXPECT_EQ(windows(), 1);
        EXPECT_EQ(form.cboFaultType->currentIndex(), 4);
        EXPECT_TRUE(form.optSelectFaultType->isChecked());
        EXPECT_EQ(form.txtMax->text(), way.typed);
        EXPECT_EQ(form.PlotMaxR(), way.half);
        EXPECT_TRUE(analysis->ImpedanceMode());
        EXPECT_FALSE(form.path().empty());
        EXPECT_FALSE(main->cmdPlotImpedance->isEnabled());
        EXPECT_FALSE(main->mnuAnalyzeImpedance->isEnabled());
        EXPECT_TRUE(dialogs.shown().empty());
    }
    form.Command1_Click();
    settle();
    EXPECT_EQ(analysis->impedanceForm(), nullptr);
    EXPECT_EQ(windows(), 0);
    EXPECT_TRUE(main->mnuAnalyzeImpedance->isEnabled());
    EXPECT_TRUE(main->cmdPlotImpedance->isEnabled());
    EXPECT_FALSE(analysis->ImpedanceMode());
}

// A record whose channels stand in another order than the relay's: the
// impedance plane tells so once (the fault window it loads for its options
// told it, and its first plot told it again) and draws no path.
TEST_F(PlaneWindows, ARecordInAnotherChannelOrderIsToldOnce)
{
    main->close();
    ControlForm::Options options;
    options.arguments = {testsupport::writeOtherOrderRecord(window.folder.path())};
    options.dialogs = &dialogs;
    options.installedPrinters = &noPrinters;
    main = testsupport::MainWindowUnderTest(options);
    analysis = &main.program().analysis();
    main->Form_Load();
    main->show();
    settle();
    dialogs.clear();
    formImpedance& form = openImpedance();
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_EQ(dialogs.messageTexts()[0].rfind(
                  "No fault calculation could be performed for this fault location.\r\n"
                  "Channel 5 of the Ref. File (VA, in kV) is not a current.",
                  0),
              0u);
    EXPECT_TRUE(form.path().empty());
    // Another loop is the same record: nothing more to tell.
    form.cboFaultType->setCurrentIndex(2);
    EXPECT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_TRUE(form.path().empty());
}

// With a secondary record open the fault window's data source is "Both
// Files", which gives no loop of one record to plot. The plane says what it
// needs, once, and draws no path; the fault window it loads for its options
// tells nothing of a location from both ends the plane has no use for (at a
// fault point not yet chosen, the records' first cycle). With File 1 chosen
// it plots the reference's path.
TEST_F(PlaneWindows, WithBothFilesThePlaneSaysItNeedsOneRecord)
{
    main->close();
    const std::string second = window.folder.file("Second.krv");
    std::filesystem::copy_file(window.folder.file("Sample.krv"), second);
    ControlForm::Options options;
    options.arguments = {window.folder.file("Sample.krv"), second};
    options.dialogs = &dialogs;
    options.installedPrinters = &noPrinters;
    main = testsupport::MainWindowUnderTest(options);
    analysis = &main.program().analysis();
    main->Form_Load();
    main->show();
    settle();
    ASSERT_FALSE(main->session().records().OscFile[1].isEmpty());
    dialogs.clear();

    formImpedance& form = openImpedance();
    ASSERT_NE(analysis->faultForm(), nullptr);
    EXPECT_TRUE(analysis->faultForm()->optDualData->isChecked());
    const std::vector<std::string> needsOne{
        "The impedance plot cannot be drawn for Both Files: it plots the fault loop of one "
        "record. Choose File 1 or File 2 as the Compute Data Source of the fault calculation "
        "window."};
    EXPECT_EQ(dialogs.messageTexts(), needsOne);
    EXPECT_TRUE(form.path().empty());
    // Told once: another plot of the same records tells nothing more.
    form.cboFaultType->setCurrentIndex(4);
    form.cmdReplot_Click();
    EXPECT_EQ(dialogs.messageTexts(), needsOne);
    EXPECT_TRUE(form.path().empty());
    // Print has no page of an empty plane to send: it says the same again.
    printToPdf("both-files.pdf");
    form.cmdPrint_Click();
    EXPECT_EQ(dialogs.messageTexts(), std::vector<std::string>(2, needsOne[0]));
    EXPECT_FALSE(std::filesystem::exists(testsupport::artefactPath("both-files.pdf")));
    dialogs.clear();

    analysis->faultForm()->optOsc1Data->click();
    form.cmdReplot_Click();
    EXPECT_TRUE(dialogs.messageTexts().empty());
    const auto& records = main->session().records();
    EXPECT_EQ(form.path().size(),
              static_cast<std::size_t>(records.SampleCount - records.SamplesPerCycle));
}

TEST_F(PlaneWindows, ImpedanceRangeOptions)
{
    formImpedance& form = openImpedance();
    auto& display = main->session().display();
    display.SelectionBar1Sample = 50;
    display.SelectionBar2Sample = 0;
    form.optSelectedPlotRange->setChecked(true);
    form.optSelectedPlotRange_Click();
    ASSERT_FALSE(dialogs.messageTexts().empty());
    EXPECT_EQ(dialogs.messageTexts()[0],
              "No valid plot range is selected.  The default 'Full Plot Range' will be "
              "plotted.To plot a selected range, first select the range and then select the "
              "'Selected Plot Range' option");
    EXPECT_TRUE(form.optFullPlotRange->isChecked());
    EXPECT_EQ(form.pathFirst(), main->session().records().SamplesPerCycle);
    // Both bars: the stretch between them, the second bar's figures shown.
    display.SelectionBar2Sample = 90;
    form.optSelectedPlotRange->setChecked(true);
    form.optSelectedPlotRange_Click();
    EXPECT_EQ(form.pathFirst(), 50);
    EXPECT_EQ(form.path().size(), 41u);
    EXPECT_FALSE(form.frmSelectedPoint->isHidden());
    EXPECT_EQ(form.TextXCoord->text().left(4), "R = ");
    // A fault type chosen in the list is the user's choice.
    form.cboFaultType->setCurrentIndex(4);
    EXPECT_TRUE(form.optSelectFaultType->isChecked());
}

TEST_F(PlaneWindows, ReferenceCircleAndPrint)
{
    formImpedance& form = openImpedance();
    form.picImpedance_MouseDown(1, 0, 10, 5);
    form.picImpedance_MouseUp();
    EXPECT_EQ(form.txtImpCirclePt1Mag->text(), "11.18");
    EXPECT_EQ(form.txtImpCirclePt1Ang->text(), "26.6");
    EXPECT_FALSE(form.txtImpCirclePt1Mag->isHidden());
    EXPECT_TRUE(form.txtImpCirclePt2Mag->isHidden());
    form.picImpedance_MouseDown(2, 0, -10, 0); // the right button does nothing
    EXPECT_FALSE(form.circle().CirclePoint2Set);
    form.picImpedance_MouseDown(1, 0, 0, -4);
    form.picImpedance_MouseUp();
    EXPECT_TRUE(form.circle().CirclePoint2Set);
    EXPECT_EQ(form.txtImpCirclePt2Ang->text(), "270.0");
    form.txtImpCirclePt2Mag->setText("20");
    form.txtImpCirclePt2Ang->setText("30");
    form.txtImpCirclePt_LostFocus(2);
    EXPECT_NEAR(form.circle().CirclePoint2.R, 17.32, 0.005);
    EXPECT_NEAR(form.circle().CirclePoint2.X, 10.0, 1e-5);
    // Dragging point 1: it follows the pointer while the button is down.
    form.picImpedance_MouseDown(1, 0, 10.1, 5.1);
    form.picImpedance_MouseMove(1, 0, 12, 6);
    form.picImpedance_MouseUp();
    EXPECT_EQ(form.circle().CirclePoint1, (quelvor::analysis::ImpedancePoint{12, 6}));

    main->session().display().FaultSample = 33;
    printToPdf("impedance-plot.pdf");
    const QSizeF chosenPage = main->printer().pageLayout().fullRect(QPageLayout::Inch).size();
    form.cmdPrint_Click();
    EXPECT_EQ(dialogs.messageTexts().back(), "The Impedance plot has been sent to the printer.");
    EXPECT_EQ(main->printer().pageLayout().fullRect(QPageLayout::Inch).size(), chosenPage)
        << "the square page stays with this printout";
    EXPECT_GT(std::filesystem::file_size(testsupport::artefactPath("impedance-plot.pdf")), 1000u);
    testsupport::expectEveryWordOnItsPage(testsupport::artefactPath("impedance-plot.pdf"));
    EXPECT_EQ(main->session().display().FaultSample, 33);
    EXPECT_TRUE(analysis->ImpedanceMode());
    EXPECT_EQ(form.PlotMaxR(), 30); // the number itself, not rounded

    form.cmdRemoveImpCircle_Click();
    EXPECT_FALSE(form.circle().CirclePoint1Set);
    EXPECT_TRUE(form.txtImpCirclePt1Mag->isHidden());
    EXPECT_TRUE(form.txtImpCirclePt2Mag->isHidden());
}

// Printing the plot over a PDF the user has, on a disk that fills: the old
// file stays and the disk-error message names it; nothing says "sent".
TEST_F(PlaneWindows, APlotPrintedOverAPdfOnAFullDiskKeepsTheOldFile)
{
    using Disk = testsupport::UserFileOnFillingDisk;
    formImpedance& form = openImpedance();
    for (const Disk::Way way : {Disk::Way::WriterBudget, Disk::Way::FullMount}) {
        const Disk disk(way, window.folder.file(way == Disk::Way::FullMount ? "full" : "budget"),
                        "Sample.pdf", "%PDF-1.4\n% the last printout\n%%EOF\n");
        if (!disk.ready())
            continue; // no mount on this machine: the budget stands for it
        SCOPED_TRACE(way == Disk::Way::FullMount ? "full mount" : "writer budget");
        dialogs.clear();
        dialogs.answerSave(disk.path());
        form.cmdPrint_Click();
        const auto texts = dialogs.messageTexts();
        ASSERT_EQ(texts.size(), 1u) << (texts.empty() ? "nothing told" : texts.back());
        EXPECT_TRUE(disk.toldIn(texts)) << texts[0];
        EXPECT_TRUE(disk.keptOld());
    }
}

// A queue that takes no jobs: the window says so, not that the plot was sent.
TEST_F(PlaneWindows, APrintToAQueueThatTakesNoJobsIsNotSaidSent)
{
    noPrinters.printers = {{"Office", {"Arial"}, false}};
    noPrinters.defaultName = "Office";
    main->programPrinter().selection().choosePrinter("Office");
    formImpedance& form = openImpedance();
    dialogs.clear();
    form.cmdPrint_Click();
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{"The printer Office is not accepting print jobs."});
}

TEST_F(PlaneWindows, HarmonicWindowFollowsTheBars)
{
    formHarmonic& form = openHarmonic();
    auto& display = main->session().display();
    EXPECT_FALSE(main->cmdHarmonics->isEnabled());
    EXPECT_FALSE(main->mnuAnalyzeImpedance->isEnabled());
    EXPECT_TRUE(main->mnuAnalyzeHarmonicContent->isEnabled());
    ASSERT_GT(form.cmbAnalogSignal->count(), 1);
    EXPECT_EQ(form.cmbAnalogSignal->itemText(0), "Click On Plot");
    EXPECT_TRUE(analysis->HarmonicWindowOpen());
    EXPECT_TRUE(analysis->harmonicWindowFollowsBars());
    EXPECT_TRUE(analysis->harmonicSignalClickOnPlot());
    // One cycle from the first bar, the second bar at its end.
    EXPECT_NE(display.SelectionBar1Sample, 0);
    EXPECT_EQ(analysis->WindowLength(), 20);
    EXPECT_EQ(display.SelectionBar2Sample, display.SelectionBar1Sample + 19);
    EXPECT_EQ(form.lblWindowLength->text(), "20");
    EXPECT_EQ(form.analysis().HarmonicFrequency[6], 420);
    EXPECT_EQ(form.optSecondaryFile->text(), "File 2:  Not Opened");
    EXPECT_FALSE(form.optSecondaryFile->isEnabled());

    // The list entry chooses the channel; the bars choose the window.
    form.cmbAnalogSignal->setCurrentIndex(2);
    EXPECT_FALSE(analysis->harmonicSignalClickOnPlot());
    EXPECT_EQ(form.analysis().SelectedPlotIndex, 1);
    form.optSelectableWindow->setChecked(true);
    display.SelectionBar1Sample = 120;
    display.SelectionBar2Sample = 81;
    analysis->UpdateWindow();
    EXPECT_EQ(form.analysis().WindowLength, 40);
    EXPECT_NE(form.windowTitle().toStdString().find("samples [ 81, 120 ]"), std::string::npos);

    // Text results, printed and copied.
    form.optResultsText->click();
    EXPECT_EQ(form.analysis().ResultLines[3].rfind("Harmonic 1 (60 Hz) = ", 0), 0u);
    printToPdf("harmonic-text.pdf");
    form.cmdPrint_Click();
    EXPECT_EQ(dialogs.last().message.title, "Printing");
    EXPECT_EQ(dialogs.messageTexts().back(),
              "The " + form.windowTitle().toStdString() + " has been sent to the printer.");
    EXPECT_TRUE(std::filesystem::exists(testsupport::artefactPath("harmonic-text.pdf")));
    testsupport::expectEveryWordOnItsPage(testsupport::artefactPath("harmonic-text.pdf"));
    form.optResultsBarGraph->click();
    printToPdf("harmonic-graph.pdf");
    form.cmdPrint_Click();
    EXPECT_GT(std::filesystem::file_size(testsupport::artefactPath("harmonic-graph.pdf")), 1000u);
    testsupport::expectEveryWordOnItsPage(testsupport::artefactPath("harmonic-graph.pdf"));
    form.cmdCopyToClipboard_Click();
    EXPECT_EQ(QApplication::clipboard()->image().size(), form.picHarmonics->size());

    // Closed by the title bar: the commands come back.
    form.close();
    settle();
    EXPECT_FALSE(analysis->HarmonicWindowOpen());
    EXPECT_TRUE(main->cmdHarmonics->isEnabled());
    EXPECT_TRUE(main->mnuAnalyzeImpedance->isEnabled());
    // SelectedPlotIndex lasts for the run.
    EXPECT_EQ(main->session().harmonicAnalysis().SelectedPlotIndex, 1);
}

// A record opened while the harmonic window stays up: its results told the
// record before, and neither the window nor its print shows them under the
// new record's name; Compute works them out for the record now open.
TEST_F(PlaneWindows, HarmonicResultsGoWithTheRecordTheyTold)
{
    formHarmonic& form = openHarmonic();
    form.optResultsText->click();
    ASSERT_EQ(form.analysis().ResultLines[3].rfind("Harmonic 1 (60 Hz) = ", 0), 0u);
    const std::string other = window.folder.file("Other.krv");
    std::filesystem::copy_file(window.folder.file("Sample.krv"), other);
    dialogs.answerOpen(other);
    main->OpenFileMenu_Click();
    settle();
    for (const std::string& line : form.analysis().ResultLines)
        EXPECT_EQ(line, "");
    // The picture is blank: one colour throughout.
    const QImage picture =
        form.picHarmonics->surface().image().convertToFormat(QImage::Format_RGB32);
    int marked = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            marked += picture.pixel(x, y) != picture.pixel(0, 0);
    EXPECT_EQ(marked, 0);
    printToPdf("harmonic-after-open.pdf");
    form.cmdPrint_Click();
    const std::string path = testsupport::artefactPath("harmonic-after-open.pdf");
    const auto pages = testsupport::pdfPagesText(path);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("Other.KRV"), std::string::npos) << pages[0];
    EXPECT_EQ(pages[0].find("Harmonic 1"), std::string::npos) << pages[0];

    // The open took the bars away: the harmonic command places the first.
    main->mnuAnalyzeHarmonicContent_Click();
    settle();
    form.UpdateWindow();
    EXPECT_EQ(form.analysis().ResultLines[3].rfind("Harmonic 1 (60 Hz) = ", 0), 0u);
}

// Every window the program opens is owned by the main window, of a kind the
// window manager keeps above it: a click on the plot no longer sends the
// harmonic or impedance window behind it.
TEST_F(PlaneWindows, EveryWindowIsOwnedByTheMainWindow)
{
    openImpedance();
    openHarmonic();
    main->titleForm().show();
    main->CommandInit->click();
    settle();
    int others = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w == main.get())
            continue;
        ++others;
        EXPECT_EQ(w->parentWidget(), main.get()) << w->windowTitle().toStdString();
        EXPECT_TRUE(w->windowType() == Qt::Dialog || w->windowType() == Qt::Tool)
            << w->windowTitle().toStdString();
    }
    EXPECT_GE(others, 4);
}

// Each window takes its own: the impedance window Analyze Impedance and Ohm,
// the harmonic window Analyze Impedance and H; each gives back what it took
// when it closes, whichever closes first.
TEST_F(PlaneWindows, EachAnalysisWindowGivesBackWhatItTook)
{
    // (Analyze Impedance, Ohm, H)
    const auto states = [this] {
        return std::tuple{main->mnuAnalyzeImpedance->isEnabled(),
                          main->cmdPlotImpedance->isEnabled(), main->cmdHarmonics->isEnabled()};
    };
    for (const bool impedanceFirst : {true, false}) {
        SCOPED_TRACE(impedanceFirst ? "impedance window closed first" : "harmonic closed first");
        formImpedance& impedance = openImpedance();
        EXPECT_EQ(states(), std::tuple(false, false, true));
        formHarmonic& harmonic = openHarmonic();
        EXPECT_EQ(states(), std::tuple(false, false, false));
        if (impedanceFirst) {
            impedance.close();
            settle();
            EXPECT_EQ(states(), std::tuple(true, true, false));
            harmonic.close();
        } else {
            harmonic.close();
            settle();
            EXPECT_EQ(states(), std::tuple(true, false, true));
            impedance.close();
        }
        settle();
        EXPECT_EQ(states(), std::tuple(true, true, true));
    }
    // The harmonic window alone leaves Ohm on.
    formHarmonic& harmonic = openHarmonic();
    EXPECT_EQ(states(), std::tuple(false, true, false));
    harmonic.close();
    settle();
    EXPECT_EQ(states(), std::tuple(true, true, true));
}

// A refused frequency is told once: the activations that follow the message
// (back from it, or from a main window where nothing changed) compute nothing
// new, so the user can mend the box or close the window.
TEST_F(PlaneWindows, AFrequencyMessageDoesNotLockTheUserOut)
{
    formHarmonic& form = openHarmonic();
    form.cbxHarmonic[7]->setChecked(true);
    const struct
    {
        const char* text;
        const char* message;
    } cases[] = {{"600", "The frequency value entered is too large."},
                 {"60 Hz", "The frequency entered is not a number."}};
    for (const auto& c : cases) {
        dialogs.clear();
        form.txtFrequency->setText(c.text);
        form.cmdCompute_Click();
        ASSERT_EQ(dialogs.messageTexts().size(), 1u) << c.text;
        EXPECT_EQ(dialogs.messageTexts()[0].rfind(c.message, 0), 0u) << c.text;
        for (int i = 0; i < 2; ++i) {
            main->activateWindow();
            settle();
            form.activateWindow();
            settle();
        }
        EXPECT_EQ(dialogs.messageTexts().size(), 1u) << c.text;
    }
    // A change the window reads (the bars) computes again on the activation.
    dialogs.clear();
    main->activateWindow();
    settle();
    main->session().display().SelectionBar1Sample += 10;
    form.activateWindow();
    settle();
    EXPECT_EQ(dialogs.messageTexts().size(), 1u);
    form.txtFrequency->setText("180");
    form.cmdCompute_Click();
    EXPECT_EQ(form.analysis().ResultLines[10].rfind("180 Hz = ", 0), 0u);
    form.cmdClose_Click();
    settle();
    EXPECT_FALSE(analysis->HarmonicWindowOpen());
}

TEST_F(PlaneWindows, HarmonicBoxesListAndControls)
{
    // 600 samples per second on 60 Hz: harmonics 6 and 7 are out of reach.
    main->session().records().SampleRate = 600;
    formHarmonic& form = openHarmonic();
    EXPECT_FALSE(form.cbxHarmonic[5]->isEnabled());
    EXPECT_FALSE(form.cbxHarmonic[6]->isChecked());
    EXPECT_TRUE(form.cbxHarmonic[4]->isEnabled());
    main->session().records().SampleRate = 1200;

    form.cbxHarmonic[0]->setChecked(false);
    EXPECT_TRUE(form.cbxHarmonic[0]->isChecked());
    EXPECT_EQ(dialogs.messageTexts().back(), "Fundamental Frequency must be selected");
    form.txtFrequency_Click();
    EXPECT_EQ(dialogs.messageTexts().back(),
              "The check box must be selected before a frequency can be entered.");
    form.cbxHarmonic[7]->setChecked(true);
    EXPECT_TRUE(form.txtFrequency->isEnabled());
    form.txtFrequency->setText("180");
    form.cbxHarmonic[7]->setChecked(false);
    EXPECT_TRUE(form.txtFrequency->text().isEmpty());
    EXPECT_FALSE(form.txtFrequency->isEnabled());
    // Ticked again with an empty box: analysed as 0 Hz.
    form.cbxHarmonic[7]->setChecked(true);
    form.cmdCompute_Click();
    EXPECT_EQ(form.txtFrequency->text(), "0");
    EXPECT_EQ(form.analysis().ResultLines[10].rfind("0 Hz = ", 0), 0u);

    // The list follows the analog set-up.
    const int before = form.cmbAnalogSignal->count();
    main->session().setupChoices().AnalogCheckBox[0] = 0;
    form.cmdCompute_Click();
    EXPECT_EQ(form.cmbAnalogSignal->count(), before - 1);

    // Hiding the controls gives the picture their room; showing them puts it back.
    const int height = form.height();
    form.cmdHideControls_Click();
    EXPECT_EQ(form.cmdHideControls->text(), "Show Controls");
    EXPECT_TRUE(form.fraSelectFile->isHidden());
    EXPECT_LT(form.picHarmonics->y(), 100);
    form.cmdHideControls_Click();
    EXPECT_EQ(form.height(), height);
    EXPECT_FALSE(form.fraSelectFile->isHidden());
}

// The text display of a window between far bars, "(Window Length is: 201 )"
// at the end of its first line: every line shows whole in the picture's
// font, on a 1024 x 768 screen and on a 640 x 480 one, the window placed by
// the program with its frame on the screen.
TEST_F(PlaneWindows, HarmonicResultLinesShowWholeInThePicturesFont)
{
    const QMargins frame(1, 24, 1, 1);
    for (const QSize screen : {QSize(1024, 768), QSize(640, 480)}) {
        // No place left by a user (which stays, over an edge too).
        common::IniFile(window.folder.file("Haldrix.ini"))
            .write("Quelvor", std::string("HarmScreenMode"), std::string("-1"));
        common::ui::ScreenMetrics::setScreenSizeOverride(screen);
        common::ui::ScreenMetrics::setFrameMarginsOverride(frame);
        formHarmonic& form = openHarmonic();
        main->session().display().SelectionBar1Sample = 100;
        main->session().display().SelectionBar2Sample = 300;
        form.optSelectableWindow->click();
        form.optResultsText->click();
        settle();
        const auto& lines = form.analysis().ResultLines;
        ASSERT_EQ(lines[0], "Calculation for sample interval [ 100, 300 ]  --  (Window Length is: "
                            "201 )");
        const QFontMetricsF fm(form.picHarmonics->surface().qtFont());
        for (const std::string& line : lines)
            EXPECT_LE(fm.horizontalAdvance(QString::fromStdString(line)),
                      form.picHarmonics->width())
                << screen.width() << ": " << line;
        EXPECT_LE(form.picHarmonics->geometry().right(), form.width());
        EXPECT_TRUE(QRect(QPoint(), screen).contains(QRect(form.pos(), form.size().grownBy(frame))))
            << screen.width() << ": " << form.x() << "," << form.y() << " " << form.width() << "x"
            << form.height();
        form.grab().save(QString::fromStdString(
            testsupport::artefactPath("HarmonicText" + std::to_string(screen.width()) + ".png")));
        form.cmdClose_Click();
        settle();
    }
}

// On a 640 x 480 screen, lower than the window's design, the harmonic
// window, frame and title bar included, lies wholly on the screen: its
// picture gives up height, its controls keep theirs.
TEST_F(PlaneWindows, OnTheSmallScreenTheHarmonicWindowLiesWhollyOnIt)
{
    common::ui::ScreenMetrics::setScreenSizeOverride(QSize(640, 480));
    formHarmonic& form = openHarmonic();
    // The window manager's frame comes after the window is shown, with a
    // title bar taller than the one the window assumed.
    const QMargins frame(1, 37, 1, 1);
    common::ui::ScreenMetrics::setFrameMarginsOverride(frame);
    QMoveEvent framed(form.pos(), form.pos());
    QCoreApplication::sendEvent(&form, &framed);
    const QRect screen(0, 0, 640, 480);
    for (const bool controls : {true, false, true}) {
        if (form.fraSelectFile->isVisible() != controls)
            form.cmdHideControls_Click();
        settle();
        EXPECT_TRUE(screen.contains(QRect(form.pos(), form.size().grownBy(frame))))
            << "controls " << controls << " at " << form.x() << "," << form.y() << " "
            << form.width() << "x" << form.height();
        EXPECT_GE(form.picHarmonics->height(), 40);
        EXPECT_LE(form.picHarmonics->geometry().bottom(), form.height());
        EXPECT_GT(form.picHarmonics->y(),
                  form.fraSelectFile->isVisible() ? form.fraSelectFile->geometry().bottom() : 0);
    }
}

// On a 640 x 480 screen the impedance plane, frame and title bar included,
// lies on it with every control in view, Print and Close too (they lay
// below the screen, in an area that scrolled): the picture gives up height,
// keeping its shape, and the column's gaps close up. Its captions show
// whole. The frame is assumed before the window is shown and known after.
TEST_F(PlaneWindows, OnTheSmallScreenTheImpedanceWindowShowsEveryControl)
{
    common::ui::ScreenMetrics::setScreenSizeOverride(QSize(640, 480));
    formImpedance& form = openImpedance();
    const QRect design(form.picImpedance->pos(),
                       QSize(px(6375), px(6495))); // the picture's designed place
    for (const QMargins frame : {QMargins(1, 24, 1, 1), QMargins(1, 37, 1, 1)}) {
        common::ui::ScreenMetrics::setFrameMarginsOverride(frame);
        QMoveEvent framed(form.pos(), form.pos());
        QCoreApplication::sendEvent(&form, &framed);
        settle();
        const std::string at = "title bar " + std::to_string(frame.top());
        EXPECT_TRUE(QRect(0, 0, 640, 480).contains(QRect(form.pos(), form.size().grownBy(frame))))
            << at << ": " << form.x() << "," << form.y() << " " << form.width() << "x"
            << form.height();
        for (QWidget* c :
             {static_cast<QWidget*>(form.Frame2), static_cast<QWidget*>(form.Frame1),
              static_cast<QWidget*>(form.cmdReplot), static_cast<QWidget*>(form.cmdRemoveImpCircle),
              static_cast<QWidget*>(form.Frame4), static_cast<QWidget*>(form.Frame3),
              static_cast<QWidget*>(form.frmSelectedPoint), static_cast<QWidget*>(form.cmdPrint),
              static_cast<QWidget*>(form.Command1), static_cast<QWidget*>(form.picImpedance)}) {
            const QRect place(c->mapTo(&form, QPoint()), c->size());
            EXPECT_TRUE(form.rect().contains(place))
                << at << ": " << c->metaObject()->className() << " at " << place.y() << "+"
                << place.height() << " in " << form.height();
        }
        // Top to bottom without overlap, Close last.
        EXPECT_LT(form.Frame3->geometry().bottom(), form.frmSelectedPoint->y()) << at;
        EXPECT_LT(form.frmSelectedPoint->geometry().bottom(), form.cmdPrint->y()) << at;
        EXPECT_LT(form.cmdPrint->geometry().bottom(), form.Command1->y()) << at;
        const double shape = 1.0 * form.picImpedance->width() / form.picImpedance->height();
        EXPECT_NEAR(shape, 1.0 * design.width() / design.height(), 0.01) << at;
        EXPECT_LT(form.picImpedance->height(), design.height()) << at;
        EXPECT_EQ(form.picImpedance->surface().image().size(), form.picImpedance->size()) << at;
        EXPECT_EQ(testsupport::cutTexts(form), std::vector<std::string>{}) << at;
    }
    form.grab().save(QString::fromStdString(testsupport::artefactPath("Impedance640.png")));
    // Replotted, the path fills the smaller picture: its frame spans it.
    form.cmdReplot_Click();
    EXPECT_EQ(form.picImpedance->surface().scaleLeft(), -30);
    EXPECT_EQ(form.picImpedance->surface().deviceWidth(), form.picImpedance->width());

    // The place saved there, opened again on a common screen: the design.
    form.Command1_Click();
    settle();
    common::ui::ScreenMetrics::setScreenSizeOverride(QSize(1024, 768));
    formImpedance& again = openImpedance();
    EXPECT_EQ(again.picImpedance->size(), design.size());
    EXPECT_TRUE(again.rect().contains(again.Command1->geometry()))
        << again.Command1->y() << " in " << again.height();
}

TEST_F(PlaneWindows, TestPlotWindows)
{
    main->mnuFileImpedance_Click();
    auto* curves = analysis->impedanceTestPlot();
    ASSERT_NE(curves, nullptr);
    EXPECT_EQ(curves->windowTitle(), "Impedance vs Time");
    curves->PicPlot_MouseMove(0, 0, 12.5, -3.25);
    EXPECT_EQ(curves->windowTitle(), "Cordinates: 12.500, -3.250");
    curves->PicPlot_MouseDown(1, 0, -4, 0);  // in the left margin
    curves->PicPlot_MouseDown(3, 0, 200, 0); // both buttons
    EXPECT_EQ(curves->CursorX1(), 0);
    EXPECT_EQ(curves->CursorX2(), 0);
    curves->PicPlot_MouseDown(2, 0, 250, 0);
    EXPECT_EQ(curves->CursorX1(), 0);
    EXPECT_EQ(curves->CursorX2(), 250);
    curves->mnuSettingsExit_Click();
    EXPECT_TRUE(curves->isHidden());
    main->mnuFileImpedance_Click();
    EXPECT_EQ(analysis->impedanceTestPlot(), curves); // the same window, its cursors kept
    EXPECT_EQ(curves->CursorX2(), 250);

    main->mnuFileFrequency_Click();
    auto* frame = analysis->frequencyTestPlot();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), "Frequency vs Time");
    const int plotWidth = frame->PicPlot->width();
    frame->resize(frame->width() + plotWidth, frame->height());
    settle();
    EXPECT_FLOAT_EQ(frame->ratios().WidthRatio, 2);
    EXPECT_DOUBLE_EQ(frame->PicPlot->surface().scaleLeft(), -7.5);
    // An area of no size keeps the ratios.
    frame->PicPlot->resize(0, 0);
    EXPECT_FLOAT_EQ(frame->ratios().WidthRatio, 2);
}
