// The main window answering the mouse and the keys on a real record: events
// go through the picture widgets as Qt delivers them.

#include "quelvor/display/DigitalRows.h"
#include "quelvor/display/PlotComposer.h"
#include "quelvor/display/PlotOverlays.h"
#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/program/ui/DataForm.h"
#include "quelvor/program/ui/PopupTip.h"

#include "common/NumberFormat.h"
#include "common/ScriptedDialogService.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/SurfaceWidget.h"

#include "support/Artefacts.h"
#include "support/WindowTestFolder.h"

#include "SampleMainWindow.h"
#include "quelvor/program/analysis/ui/AnalysisWindowSet.h"
#include "quelvor/program/analysis/ui/FaultForm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

using quelvor::display::Bar;
using quelvor::program::ui::ControlForm;

namespace {

struct HarmonicClicks : quelvor::display::AnalysisWindows
{
    void showFaultForm() override {}
    bool HarmonicWindowOpen() const override { return true; }
    bool harmonicWindowFollowsBars() const override { return false; }
    bool harmonicSignalClickOnPlot() const override { return true; }
    int WindowLength() const override { return 20; }
    void setSelectedPlotIndex(int) override {}
    void UpdateWindow() override {}
    bool ImpedanceMode() const override { return false; }
};

struct PlotWindow : ::testing::Test
{
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    testsupport::MainWindowUnderTest form;
    int passes = 0;

    void SetUp() override
    {
        form = testsupport::openSampleMainWindow(window, dialogs);
        // Count the pictures each plot pass draws.
        auto& hooks = form->composer().hooks();
        hooks.pictureDrawn = [this, drawn = hooks.pictureDrawn](int index) {
            ++passes;
            drawn(index);
        };
    }
    void TearDown() override { form->close(); }

    common::ui::SurfaceWidget& picture(int index)
    {
        return *form->PicturePlot[static_cast<size_t>(index)];
    }
    double xOf(int sample, int index = 0)
    {
        return picture(index).surface().toDeviceX(
            form->session().records().SampleTimeAxis[static_cast<size_t>(sample)]);
    }
    void send(QWidget& w, QEvent::Type type, double x, double y, Qt::MouseButton button,
              Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent e(type, QPointF(x, y), w.mapToGlobal(QPointF(x, y)), button, buttons,
                      modifiers);
        QCoreApplication::sendEvent(&w, &e);
    }
    void click(int index, int sample, double y = 40, Qt::MouseButton button = Qt::LeftButton)
    {
        send(picture(index), QEvent::MouseButtonPress, xOf(sample, index), y, button, button);
        send(picture(index), QEvent::MouseButtonRelease, xOf(sample, index), y, button,
             Qt::NoButton);
    }
    void key(int qtKey)
    {
        QKeyEvent e(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QCoreApplication::sendEvent(&picture(0), &e);
    }
};

} // namespace

TEST_F(PlotWindow, BarsFollowPressesAndDragsWithoutAReplot)
{
    auto& d = form->session().display();
    const auto& axis = form->session().records().SampleTimeAxis;
    click(0, 100);
    EXPECT_EQ(d.SelectionBar1Sample, 100);
    EXPECT_EQ(d.PickedSample, 100);
    // A drag with the left button held.
    send(picture(0), QEvent::MouseButtonPress, xOf(110), 40, Qt::LeftButton, Qt::LeftButton);
    send(picture(0), QEvent::MouseMove, xOf(150), 40, Qt::NoButton, Qt::LeftButton);
    send(picture(0), QEvent::MouseButtonRelease, xOf(150), 40, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(d.SelectionBar1Sample, 150);
    click(0, 200, 40, Qt::RightButton);
    EXPECT_EQ(d.SelectionBar2Sample, 200);
    EXPECT_EQ(form->txtSample->text().toStdString(), "150 / 200");
    EXPECT_FALSE(d.BarDragActive);
    const std::string times = form->LabelX->text().toStdString();
    EXPECT_EQ(times.substr(times.find('/') + 1), common::formatNumber(axis[200], "###0.0"));
    EXPECT_EQ(passes, 0);
    // The move without a button shows the pointer's time.
    send(picture(0), QEvent::MouseMove, xOf(120), 40, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(form->Text2->text().toStdString(),
              common::signPositionText(common::cutDown(axis[120], 1)) + " ms.");

    // The time scale hands its press on to the analog picture; with Shift it
    // drags the split only.
    auto& scale = *form->PictureHScale;
    const double xScale = scale.surface().toDeviceX(axis[80]);
    send(scale, QEvent::MouseButtonPress, xScale, 5, Qt::LeftButton, Qt::LeftButton,
         Qt::ShiftModifier);
    send(scale, QEvent::MouseButtonRelease, xScale, 5, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(d.SelectionBar1Sample, 150);
    send(scale, QEvent::MouseButtonPress, xScale, 5, Qt::LeftButton, Qt::LeftButton);
    send(scale, QEvent::MouseButtonRelease, xScale, 5, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(d.SelectionBar1Sample, 80);

    const std::string kept = form->LabelX->text().toStdString();
    form->mnuRemoveVBars->trigger();
    EXPECT_EQ(form->txtSample->text().toStdString(), "0 / 0");
    EXPECT_EQ(form->LabelX->text().toStdString(), kept);
    EXPECT_FALSE(form->overlays().barOnScreen(Bar::Left, 0));
    EXPECT_EQ(passes, 0);
}

TEST_F(PlotWindow, ZoomScrollAndSpinKeepTheBarsOnScreen)
{
    auto& d = form->session().display();
    click(0, 100);
    click(0, 200, 40, Qt::RightButton);
    // Spin: the step is 20 % of the window, the window stays.
    form->SpinButton1Down->click();
    EXPECT_EQ(form->Text7->text().toStdString(), "20");
    EXPECT_EQ(form->HScroll1->singleStep(), 68); // 339 x 20 % = 67.8
    EXPECT_EQ(d.PlotStartSample, 1);
    EXPECT_EQ(passes, 0);

    form->ZoomIn->click();
    EXPECT_EQ(d.PlotStartSample, 100);
    EXPECT_EQ(d.PlotEndSample, 200);
    EXPECT_EQ(form->HScroll1->maximum(), 240);
    EXPECT_EQ(form->HScroll1->value(), 100);
    EXPECT_FALSE(form->ZoomIn->isEnabled());
    EXPECT_TRUE(form->ZoomOut->isEnabled());
    EXPECT_TRUE(form->overlays().barOnScreen(Bar::Left, 0));
    EXPECT_TRUE(form->overlays().barOnScreen(Bar::Right, 0));

    // Pan right: bar 1 leaves the window but keeps its sample; pan back and
    // it is drawn again.
    form->HScroll1->setValue(150);
    EXPECT_EQ(d.PlotStartSample, 150);
    EXPECT_EQ(d.PlotEndSample, 250);
    EXPECT_FALSE(form->overlays().barOnScreen(Bar::Left, 0));
    EXPECT_TRUE(form->overlays().barOnScreen(Bar::Right, 0));
    form->HScroll1->setValue(100);
    EXPECT_TRUE(form->overlays().barOnScreen(Bar::Left, 0));
    // Panning past the end keeps the window's length.
    form->HScroll1->setValue(240);
    EXPECT_EQ(d.PlotEndSample, 340);
    EXPECT_EQ(d.PlotStartSample, 240);

    form->ZoomOut->click();
    EXPECT_EQ(d.PlotStartSample, 1);
    EXPECT_EQ(d.PlotEndSample, 340);
    EXPECT_EQ(d.SelectionBar1Sample, 0);
    EXPECT_TRUE(form->ZoomIn->isEnabled());
    // The From/To boxes show their whole value.
    for (QLineEdit* box : {form->Text3, form->Text4}) {
        EXPECT_EQ(box->cursorPosition(), 0);
        EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->text()),
                  box->contentsRect().width());
    }
}

// The session tells the windows that keep a copy on screen: of each bar
// move, of the analysis commands taken and given back, of a record applied.
TEST_F(PlotWindow, SessionTellsOfBarsCommandsAndRecords)
{
    auto& session = form->session();
    int bars = 0, commands = 0, records = 0;
    const auto barsHeard = session.barsMoved.listen([&] { ++bars; });
    const auto commandsHeard = session.analysisCommandsChanged.listen([&] { ++commands; });
    const auto recordsHeard = session.recordCommitted.listen([&] { ++records; });
    click(0, 100);
    EXPECT_EQ(bars, 1);
    form->mnuRemoveVBars->trigger();
    EXPECT_EQ(bars, 2);
    EXPECT_EQ(commands, 0);
    form->cmdHarmonics->click(); // the harmonic window takes H and Analyze Impedance
    EXPECT_FALSE(form->cmdHarmonics->isEnabled());
    EXPECT_GE(commands, 2);
    EXPECT_EQ(records, 0);
    form->mnuCloseOsc2_Click();
    EXPECT_EQ(records, 1);
}

TEST_F(PlotWindow, FaultAndMarkerTasks)
{
    auto& d = form->session().display();
    form->OptionZFault->click();
    EXPECT_TRUE(form->FaultTaskMenu->isChecked());
    click(0, 19);
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_EQ(dialogs.messageTexts()[0],
              "Sample location to low for Fault calculation.  There must be 19 samples before "
              "the selection point to do the calculation.");
    click(0, 20);
    EXPECT_EQ(d.FaultSample, 20);
    // The fault calculation window opens for the point.
    const auto* fault = form.program().analysis().faultForm();
    ASSERT_NE(fault, nullptr);
    EXPECT_TRUE(fault->isVisible());
    form->activateWindow();

    form->MarkerTaskMenu->trigger();
    EXPECT_TRUE(form->OptionMarker->isChecked());
    click(0, 50, 100);
    click(0, 60, 100, Qt::RightButton);
    EXPECT_EQ(d.Markers.MarkerCount, 1);
    EXPECT_EQ(d.Markers.MarkerNoteTexts[1].substr(0, 4), " 1. ");
    EXPECT_EQ(passes, 0);
    for (int i = 0; i < 10; ++i)
        click(0, 70 + i, 100);
    EXPECT_EQ(d.Markers.MarkerCount, 10);
    EXPECT_EQ(dialogs.messageTexts().back(), "Only 10 Notes are allowed.");
    key(Qt::Key_Space);
    EXPECT_EQ(d.Markers.MarkerCount, 9);
    EXPECT_EQ(passes, 1);
    form->mnuDeleteMarkers->trigger();
    EXPECT_EQ(d.Markers.MarkerCount, 0);
}

// With no harmonic window to pick a plot, as a user starts: a double-click
// on a trace places the cursor on it, and again after Esc took it away.
TEST_F(PlotWindow, ADoubleClickPlacesTheFirstCursor)
{
    auto& d = form->session().display();
    ASSERT_EQ(d.CursorTrace, -1);
    const auto doubleClick = [&](int sample, double y) {
        send(picture(0), QEvent::MouseButtonPress, xOf(sample), y, Qt::LeftButton, Qt::LeftButton);
        send(picture(0), QEvent::MouseButtonRelease, xOf(sample), y, Qt::LeftButton, Qt::NoButton);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(xOf(sample), y),
                        picture(0).mapToGlobal(QPointF(xOf(sample), y)), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&picture(0), &dbl);
    };
    const double h = d.AnalogPlotHeight;
    doubleClick(100, picture(0).surface().toDeviceY(1.5 * h)); // second plot: Ib
    EXPECT_EQ(d.CursorTrace, 1);
    EXPECT_EQ(form->frmCursor->title().toStdString(), "CURSOR Ib ");
    EXPECT_TRUE(form->overlays().cursorFrameOnScreen());
    key(Qt::Key_Escape);
    EXPECT_EQ(d.CursorTrace, -1);
    doubleClick(120, picture(0).surface().toDeviceY(0.5 * h)); // first plot: Ia
    EXPECT_EQ(d.CursorTrace, 0);
    EXPECT_EQ(form->frmCursor->title().toStdString(), "CURSOR Ia ");
}

TEST_F(PlotWindow, CursorRidesOnAPlotAndTheArrowKeysMoveIt)
{
    HarmonicClicks harmonic;
    form->interaction().setAnalysisWindows(harmonic);
    auto& d = form->session().display();
    const double h = d.AnalogPlotHeight;
    const double y = picture(0).surface().toDeviceY(1.5 * h); // second plot: Ib
    send(picture(0), QEvent::MouseButtonPress, xOf(100), y, Qt::LeftButton, Qt::LeftButton);
    send(picture(0), QEvent::MouseButtonRelease, xOf(100), y, Qt::LeftButton, Qt::NoButton);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(xOf(100), y), QPointF(xOf(100), y),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&picture(0), &dbl);
    EXPECT_EQ(d.CursorTrace, 1);
    EXPECT_EQ(form->frmCursor->title().toStdString(), "CURSOR Ib ");
    EXPECT_TRUE(form->overlays().cursorFrameOnScreen());
    EXPECT_TRUE(form->Text1->text().endsWith(" A"));
    key(Qt::Key_Down);
    EXPECT_EQ(d.CursorTrace, 2);
    key(Qt::Key_Right);
    EXPECT_EQ(d.CursorSample, 101);
    EXPECT_EQ(d.SelectionBar1Sample, 101);
    key(Qt::Key_Escape);
    EXPECT_EQ(d.CursorTrace, -1);
    EXPECT_EQ(form->frmCursor->title().toStdString(), "CURSOR");
    EXPECT_FALSE(form->overlays().cursorFrameOnScreen());
    EXPECT_EQ(passes, 0);

    // A replot puts the frame back while a cursor is set; Analog > Menu
    // removes the cursor.
    form->interaction().Find_Cursor_Plot();
    form->plotAll();
    EXPECT_TRUE(form->overlays().cursorFrameOnScreen());
    form->AnalogMenuMenu->trigger();
    EXPECT_EQ(d.CursorTrace, -1);
    EXPECT_FALSE(form->overlays().cursorFrameOnScreen());
}

TEST_F(PlotWindow, OpeningARecordResetsBarsZoomAndNotesAsTheOptionSays)
{
    auto& d = form->session().display();
    form->OptionMarker->click();
    click(0, 50, 100);
    form->OptionDelta->click();
    click(0, 100);
    click(0, 150, 40, Qt::RightButton);
    form->ZoomIn->click();
    d.BarDragActive = true;

    // The option unchecked keeps the notes across an open.
    form->mnuDeleteMarkersWhenOpeningFiles->setChecked(false);
    form->mnuFileRecentFiles_Click(0);
    EXPECT_EQ(d.Markers.MarkerCount, 1);
    EXPECT_EQ(d.SelectionBar1Sample, 0);
    EXPECT_EQ(d.SelectionBar2Sample, 0);
    EXPECT_FALSE(form->overlays().barOnScreen(Bar::Left, 0));
    EXPECT_FALSE(d.BarDragActive);
    EXPECT_EQ(d.ZoomPreviousStart, 1);
    EXPECT_EQ(d.ZoomPreviousEnd, 340);
    EXPECT_EQ(d.PlotStartSample, 1);
    EXPECT_TRUE(form->ZoomIn->isEnabled());
    EXPECT_FALSE(form->ZoomOut->isEnabled());
    EXPECT_TRUE(form->OptionDelta->isChecked());

    form->mnuDeleteMarkersWhenOpeningFiles->setChecked(true);
    form->mnuFileRecentFiles_Click(0);
    EXPECT_EQ(d.Markers.MarkerCount, 0);

    // The scroll bar beyond the new record: the open plots once, untroubled.
    form->HScroll1->setMaximum(640);
    form->HScroll1->setValue(600);
    passes = 0;
    form->mnuFileRecentFiles_Click(0);
    EXPECT_TRUE(dialogs.messageTexts().empty());
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(form->HScroll1->value(), 1);
    EXPECT_EQ(d.PlotWindowLength, 339);

    // Initialize while zoomed: the whole record, with its length.
    click(0, 100);
    click(0, 150, 40, Qt::RightButton);
    form->ZoomIn->click();
    quelvor::program::ui::DataForm* setup = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<quelvor::program::ui::DataForm*>(w))
            setup = d;
    ASSERT_NE(setup, nullptr);
    setup->Command1_Click(); // Initialize
    EXPECT_EQ(d.PlotStartSample, 1);
    EXPECT_EQ(d.PlotEndSample, 340);
    EXPECT_EQ(d.PlotWindowLength, 339);
    EXPECT_TRUE(form->ZoomIn->isEnabled());
    EXPECT_FALSE(form->ZoomOut->isEnabled());
    EXPECT_EQ(form->HScroll1->value(), 1);
}

TEST_F(PlotWindow, DigitalRowsScrollWithTheirBarAndKeepTheSelectionBars)
{
    auto& d = form->session().display();
    form->mnuShowDigitalPlots->trigger();
    ASSERT_TRUE(form->mnuShowDigitalPlots->isChecked());
    ASSERT_GT(d.DigitalTraceCount, 0);
    const double height = picture(1).surface().scaleHeight();
    // A pitch a row, more for a name on several lines ("Phase Selection
    // Zone Ground A" in a narrow column).
    const int pitches =
        quelvor::display::DigitalRows(form->session().records(), d, form->session().plotOptions())
            .rowPitches(picture(1).surface());
    ASSERT_GE(pitches, d.DigitalTraceCount);
    const int excess = static_cast<int>(common::roundHalfEven((pitches + 3) * 90 - height));
    EXPECT_EQ(form->VScroll2->maximum(), std::max(0, excess));
    EXPECT_EQ(form->VScroll2->minimum(), 0);
    EXPECT_EQ(form->VScroll2->pageStep(), 900);
    EXPECT_EQ(form->VScroll2->singleStep(), 900);

    click(0, 120);
    passes = 0;
    if (form->VScroll2->maximum() > 0) {
        form->VScroll2->setValue(form->VScroll2->maximum());
        EXPECT_EQ(passes, 2); // the digital picture, then the analog one
        EXPECT_EQ(picture(1).surface().scaleTop(), form->VScroll2->maximum());
    }
    form->AVScroll->setValue(form->AVScroll->maximum());
    EXPECT_EQ(d.SelectionBar1Sample, 120);
    // Hiding the rows replots once, scrolled as the analog bar was or not.
    passes = 0;
    form->mnuShowDigitalPlots->trigger();
    EXPECT_EQ(passes, 1);
    // Showing them again applies the analog setup, which removes the bars.
    form->mnuShowDigitalPlots->trigger();
    EXPECT_EQ(d.SelectionBar1Sample, 0);
    EXPECT_FALSE(form->overlays().barOnScreen(Bar::Left, 0));
    EXPECT_FALSE(form->overlays().barOnScreen(Bar::Left, 1));
    form->grab().save(QString::fromStdString(testsupport::artefactPath("ControlFormDigital.png")));
}

TEST_F(PlotWindow, PopupTipStandsUnderTheControlAfterItsDelay)
{
    using quelvor::program::ui::PopupTip;
    PopupTip& tip = form->popupTip();
    auto moveOver = [&](QWidget* w) {
        send(*w, QEvent::MouseMove, 3, 3, Qt::NoButton, Qt::NoButton);
    };
    moveOver(form->CommandPlot);
    EXPECT_FALSE(tip.picPopupTip()->isVisible()); // armed, not yet shown
    EXPECT_TRUE(tip.tmrPopupTip()->isActive());
    EXPECT_EQ(tip.tmrPopupTip()->interval(), 500);
    EXPECT_EQ(tip.lblPopupTip()->text().toStdString(),
              " Plots relay voltages, currents and digital operations.");
    tip.tmrPopupTip_Timer();
    EXPECT_TRUE(tip.picPopupTip()->isVisible());
    const QWidget* button = form->CommandPlot;
    const QPoint panel = form->PictureControl->pos();
    EXPECT_EQ(tip.picPopupTip()->x(), panel.x() + button->x());
    EXPECT_EQ(tip.picPopupTip()->y(), panel.y() + button->y() + button->height() +
                                          common::ui::ScreenMetrics::twipsToPixels(250));
    EXPECT_EQ(tip.picPopupTip()->width(), tip.lblPopupTip()->width());
    EXPECT_EQ(tip.picPopupTip()->height(),
              static_cast<int>(std::lround(tip.lblPopupTip()->height() * 1.2)));

    // On to another control: the tip moves there at once, still showing.
    moveOver(form->Text3);
    EXPECT_TRUE(tip.picPopupTip()->isVisible());
    EXPECT_EQ(tip.lblPopupTip()->text().toStdString(), " Starting point (time) of plot. ");
    EXPECT_EQ(tip.picPopupTip()->x(), form->frmZoom->x() + form->Text3->x());

    // A frame, the plot and the commands that open windows take it away.
    moveOver(form->frmZoom);
    EXPECT_FALSE(tip.picPopupTip()->isVisible());
    EXPECT_FALSE(tip.tmrPopupTip()->isActive());
    moveOver(form->CommandCopy);
    tip.tmrPopupTip_Timer();
    send(picture(0), QEvent::MouseMove, xOf(50), 40, Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(tip.picPopupTip()->isVisible());
    moveOver(form->CommandPlot);
    tip.tmrPopupTip_Timer();
    form->CommandPlot->click();
    EXPECT_FALSE(tip.picPopupTip()->isVisible());
    moveOver(form->CommandCopy);
    tip.tmrPopupTip_Timer();
    EXPECT_EQ(tip.lblPopupTip()->text().toStdString(), " Copies plot to Clip Board.");
}

TEST_F(PlotWindow, DisplayOptionMenus)
{
    // Show Digital Plots refuses when no record has digital data.
    auto& records = form->session().records();
    const auto kept = records.NoDigitalData;
    const auto keptFound = records.NoDigitalDataFound;
    records.NoDigitalData = {-1, -1};
    records.NoDigitalDataFound = -1;
    form->mnuShowDigitalPlots->trigger();
    EXPECT_FALSE(form->mnuShowDigitalPlots->isChecked());
    EXPECT_EQ(
        dialogs.messageTexts(),
        std::vector<std::string>{"No digital data was found in the oscillographic data file."});
    EXPECT_EQ(dialogs.last().message.title, "Warning");
    records.NoDigitalData = kept;
    records.NoDigitalDataFound = keptFound;

    // Show Data Points replots the analog picture once.
    passes = 0;
    form->mnuShowDataPoints->trigger();
    EXPECT_TRUE(form->mnuShowDataPoints->isChecked());
    EXPECT_EQ(passes, 1);

    // Reset Default Analog Plot Order: the ticked channels in channel order.
    auto& list = records.AnalogPlotList;
    std::swap(list[0], list[1]);
    form->mnuResetDefaultAnalogPlotOrder->trigger();
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[1], 1);
    EXPECT_EQ(passes, 2);

    // Display Primary off: a replot without the reference traces.
    form->mnuDisplayOsc1->setVisible(true);
    form->mnuDisplayOsc1->trigger();
    EXPECT_EQ(passes, 3);
}

TEST_F(PlotWindow, SecondaryFlagsSayWhatSlotOneHolds)
{
    // Cancelled: nothing in slot 1.
    dialogs.answerOpen(std::nullopt);
    form->mnuOpenOsc2_Click();
    EXPECT_FALSE(form->session().secondaryFileOpen());
    EXPECT_FALSE(form->mnuCloseOsc2->isEnabled());
    EXPECT_FALSE(form->cmdPlotImpedance->isEnabled()) << "until the next plot pass";

    // A file that is no record: refused, still nothing in slot 1.
    const std::string bad = window.folder.file("Bad.krv");
    std::ofstream(bad, std::ios::binary) << "not a record";
    dialogs.answerOpen(bad);
    form->mnuOpenOsc2_Click();
    EXPECT_FALSE(form->session().secondaryFileOpen());
    EXPECT_FALSE(form->mnuCloseOsc2->isEnabled());

    // A record: held.
    dialogs.answerOpen(window.folder.file("Sample.krv"));
    form->mnuOpenOsc2_Click();
    EXPECT_TRUE(form->session().secondaryFileOpen());
    EXPECT_TRUE(form->mnuCloseOsc2->isEnabled());
    EXPECT_FALSE(form->cmdPlotImpedance->isEnabled());
}

TEST_F(PlotWindow, FaultLocationCommandsMoveTimeZero)
{
    auto& records = form->session().records();
    auto& d = form->session().display();
    d.PickedSample = 0;
    form->mnuNewFaultLoc->trigger(); // nothing picked: nothing happens
    EXPECT_EQ(records.OscFile[0].TimeZeroSample, 40);
    click(0, 100);
    passes = 0;
    form->mnuNewFaultLoc->trigger();
    EXPECT_EQ(records.OscFile[0].TimeZeroSample, 100);
    EXPECT_EQ(records.OscFile[1].TimeZeroSample, 100);
    EXPECT_EQ(passes, 1);
    // The cycles read-out counts from the new time zero: 1 - 100 = -99 samples.
    EXPECT_EQ(form->Text3->text().toStdString(), "-4.95");
    // The bar stays on the sample drawn under the pointer.
    click(0, 120);
    EXPECT_EQ(d.SelectionBar1Sample, 120);

    form->mnuDefaultFaultLoc->trigger();
    EXPECT_EQ(records.OscFile[0].TimeZeroSample, 40);
    EXPECT_EQ(records.OscFile[1].TimeZeroSample, 100);
    EXPECT_EQ(form->Text3->text().toStdString(), "-1.95");
}

// A new open leaves no cursor of the record before it: no frame, the caption
// "CURSOR", the read-outs empty and then following the pointer, whether
// Esc removed the cursor first or not.
TEST_F(PlotWindow, ANewOpenLeavesNoCursorOfTheRecordBefore)
{
    auto& d = form->session().display();
    const auto& axis = form->session().records().SampleTimeAxis;
    for (const bool escFirst : {false, true}) {
        SCOPED_TRACE(escFirst ? "Esc, then open" : "open");
        const double y = picture(0).surface().toDeviceY(1.5 * d.AnalogPlotHeight);
        send(picture(0), QEvent::MouseButtonPress, xOf(100), y, Qt::LeftButton, Qt::LeftButton);
        send(picture(0), QEvent::MouseButtonRelease, xOf(100), y, Qt::LeftButton, Qt::NoButton);
        send(picture(0), QEvent::MouseButtonDblClick, xOf(100), y, Qt::LeftButton, Qt::LeftButton);
        ASSERT_EQ(d.CursorTrace, 1);
        ASSERT_FALSE(form->Text1->text().isEmpty());
        // The press placed the left bar: its time and sample are told.
        ASSERT_FALSE(form->txtSample->text().isEmpty());
        ASSERT_FALSE(form->LabelX->text().isEmpty());
        ASSERT_FALSE(form->LabelD->text().isEmpty());
        if (escFirst)
            key(Qt::Key_Escape);
        dialogs.answerOpen(window.folder.file("Sample.krv"));
        form->OpenFileMenu->trigger();
        EXPECT_EQ(d.CursorTrace, -1);
        EXPECT_FALSE(form->overlays().cursorFrameOnScreen());
        EXPECT_EQ(form->frmCursor->title().toStdString(), "CURSOR");
        EXPECT_EQ(form->Text1->text().toStdString(), "");
        EXPECT_EQ(form->Text2->text().toStdString(), "");
        // Nor of its bars, which the open took away.
        EXPECT_EQ(form->txtSample->text().toStdString(), "");
        EXPECT_EQ(form->LabelX->text().toStdString(), "");
        EXPECT_EQ(form->LabelD->text().toStdString(), "");
        // A right bar placed on the new record is not measured against the
        // old record's left bar.
        send(picture(0), QEvent::MouseButtonPress, xOf(90), 40, Qt::RightButton, Qt::RightButton);
        send(picture(0), QEvent::MouseButtonRelease, xOf(90), 40, Qt::RightButton, Qt::NoButton);
        EXPECT_EQ(form->LabelX->text().toStdString().substr(0, 4), "0.0/")
            << form->LabelX->text().toStdString();
        form->interaction().mnuRemoveVBars_Click();
        send(picture(0), QEvent::MouseMove, xOf(120), 40, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(form->Text2->text().toStdString(),
                  common::signPositionText(common::cutDown(axis[120], 1)) + " ms.");
        EXPECT_FALSE(form->Text1->text().isEmpty());
    }
}

// Close Secondary Data File took the cursor away but left its read-outs
// ("225.9 ms.", "4.62 A") telling a cursor no longer there, where an open
// empties them. They go with the cursor, and then follow the pointer again.
TEST(PlotWindowSecondary, CloseSecondaryLeavesNoCursorReadOuts)
{
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    testsupport::MainWindowUnderTest form =
        testsupport::openSampleMainWindow(window, dialogs, {"Sample.krv", "Second.krv"});
    ASSERT_TRUE(form->session().secondaryFileOpen());
    auto& picture = *form->PicturePlot[0];
    auto& d = form->session().display();
    const auto& axis = form->session().records().SampleTimeAxis;
    const auto send = [&](QEvent::Type type, int sample, double y, Qt::MouseButtons buttons) {
        const double x = picture.surface().toDeviceX(axis[static_cast<size_t>(sample)]);
        QMouseEvent e(type, QPointF(x, y), picture.mapToGlobal(QPointF(x, y)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(&picture, &e);
    };
    const double y = picture.surface().toDeviceY(1.5 * d.AnalogPlotHeight);
    send(QEvent::MouseButtonPress, 100, y, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, 100, y, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, 100, y, Qt::LeftButton);
    ASSERT_EQ(d.CursorTrace, 1);
    ASSERT_FALSE(form->Text1->text().isEmpty());
    ASSERT_FALSE(form->Text2->text().isEmpty());

    form->mnuCloseOsc2->trigger();
    EXPECT_FALSE(form->session().secondaryFileOpen());
    EXPECT_EQ(d.CursorTrace, -1);
    EXPECT_FALSE(form->overlays().cursorFrameOnScreen());
    EXPECT_EQ(form->frmCursor->title().toStdString(), "CURSOR");
    EXPECT_EQ(form->Text1->text().toStdString(), "");
    EXPECT_EQ(form->Text2->text().toStdString(), "");
    send(QEvent::MouseMove, 120, 40, Qt::NoButton);
    EXPECT_EQ(form->Text2->text().toStdString(),
              common::signPositionText(common::cutDown(axis[120], 1)) + " ms.");
    form->close();
}
