/*
 * Shows a frequency-against-time plot frame in its own window, with a menu to leave it. The
 * constructor sizes the surface and draws a first frame; later resizes recompute the two scale
 * ratios, and both resizing and activation draw again through PlotFrequencyFrame. The ratios are
 * relative to the plot area's first laid-out size, so that baseline must be taken before any
 * scaling.
 */
#include "quelvor/program/analysis/ui/FormFrequency.h"
#include "common/ui/OwnedWindow.h"
#include "common/ui/WidgetPlacement.h"
#include "common/ui/WindowActivation.h"

#include "common/ui/ScreenMetrics.h"
#include "common/ui/SurfaceWidget.h"

#include <QEvent>
#include <QMenuBar>

#include <cmath>

namespace quelvor::program::analysis::ui {

namespace {

using common::ui::px;

using common::ui::roundedTwips;

} // namespace

FormFrequency::FormFrequency(QWidget* owner) : QMainWindow(owner, common::ui::ownedWindowFlags())
{
    setWindowTitle("Frequency vs Time");
    mnuSettings = menuBar()->addMenu("Settings");
    mnuSettingsPlot = mnuSettings->addAction("Plot");
    mnuSettingsExit = mnuSettings->addAction("E&xit");
    mnuSettingsExit->setShortcut(QKeySequence("Ctrl+F4"));
    connect(mnuSettingsExit, &QAction::triggered, this, [this] { mnuSettingsExit_Click(); });
    PicPlot = new common::ui::SurfaceWidget(this);
    setCentralWidget(PicPlot);
    // The smallest window keeps the plot area larger than nothing.
    setMinimumSize(px(4000), px(2700));
    // The menu bar takes its height out of the window, so it is added to leave the plot its full
    // designed height.
    resize(px(kPlotWidth), px(kPlotHeight) + menuBar()->sizeHint().height());
    PicPlot->surface().resize(px(kPlotWidth), px(kPlotHeight));
    // Form_Load.
    NominalFrequency = 60;
    ratios_.LabelOffset = static_cast<float>(PicPlot->surface().fontSize() / 2);
    PlotFrequencyFrame();
    // Connected after the label offset and first frame are set, so the handler finds them ready.
    connect(PicPlot, &common::ui::SurfaceWidget::resized, this, [this] { PicPlot_Resize(); });
    // Wider than a 640-pixel screen: there the plot takes the screen's room.
    common::ui::fitOnScreen(*this);
    common::ui::followFrame(*this, [this] { common::ui::fitOnScreen(*this); });
}

void FormFrequency::PlotFrequencyFrame()
{
    quelvor::analysis::PlotFrequencyFrame(PicPlot->surface(), ratios_, NominalFrequency);
    PicPlot->update();
}

void FormFrequency::PicPlot_Resize()
{
    const int w = PicPlot->width(), h = PicPlot->height();
    // An empty area would otherwise serve as the baseline and make the ratios divide by zero.
    if (w <= 0 || h <= 0)
        return;
    // The size the window first lays the plot out at is its size as loaded.
    if (InitialPlotWidth <= 0 || InitialPlotHeight <= 0) {
        InitialPlotHeight = roundedTwips(h);
        InitialPlotWidth = roundedTwips(w);
    }
    // With a baseline of 3000 twips, a height of 6000 gives a ratio of 2.
    ratios_.HeightRatio =
        static_cast<float>(common::ui::ScreenMetrics::pixelsToTwips(h) / InitialPlotHeight);
    ratios_.WidthRatio =
        static_cast<float>(common::ui::ScreenMetrics::pixelsToTwips(w) / InitialPlotWidth);
    PlotFrequencyFrame();
}

void FormFrequency::Form_Activate()
{
    PlotFrequencyFrame();
    NominalFrequency = 60;
}

void FormFrequency::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (common::ui::isActivation(*this, *event))
        Form_Activate();
}

void FormFrequency::mnuSettingsExit_Click()
{
    // Hiding keeps the object, so its baseline and ratios still apply when it is shown again.
    hide();
}

} // namespace quelvor::program::analysis::ui
