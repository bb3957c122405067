/*
 * Draws three curves in a frame that follows the window's size, with two cursor lines the mouse
 * can drag. The constructor sizes the surface and draws once at the design size before it connects
 * the signals, so a picture exists before the first layout. From then on a resize recomputes the
 * two ratios and redraws, while mouse presses and moves share one cursor rule and touch only the
 * lines and the caption.
 */
#include "quelvor/program/analysis/ui/FormImpedancePlot.h"
#include "common/ui/OwnedWindow.h"
#include "common/ui/WidgetPlacement.h"

#include "common/ui/ScreenMetrics.h"
#include "common/ui/SurfaceWidget.h"
#include "common/ui/TextQt.h"

#include <QMenuBar>

#include <cmath>

namespace quelvor::program::analysis::ui {

using quelvor::analysis::coordinateCaption;
using quelvor::analysis::MoveCursorLine;

namespace {

using common::ui::px;

using common::ui::roundedTwips;

} // namespace

FormImpedancePlot::FormImpedancePlot(QWidget* owner)
    : QMainWindow(owner, common::ui::ownedWindowFlags())
{
    setWindowTitle("Impedance vs Time");
    mnuSettings = menuBar()->addMenu("Settings");
    mnuSettingsPlot = mnuSettings->addAction("Plot");
    mnuSettingsExit = mnuSettings->addAction("E&xit");
    mnuSettingsExit->setShortcut(QKeySequence("Ctrl+F4"));
    connect(mnuSettingsExit, &QAction::triggered, this, [this] { mnuSettingsExit_Click(); });
    PicPlot = new common::ui::SurfaceWidget(this);
    PicPlot->setInteractive(true);
    setCentralWidget(PicPlot);
    setMinimumSize(px(4000), px(2700));
    resize(px(kPlotWidth), px(kPlotHeight) + menuBar()->sizeHint().height());
    PicPlot->surface().resize(px(kPlotWidth), px(kPlotHeight));
    // Set once: a resize changes only the two ratios beside it, so the offset must be in place
    // before the first drawing.
    ratios_.LabelOffset = static_cast<float>(PicPlot->surface().fontSize() / 2);
    PlotThreePhaseCurves(PicPlot->surface(), ratios_);
    connect(PicPlot, &common::ui::SurfaceWidget::resized, this, [this] { PicPlot_Resize(); });
    connect(PicPlot, &common::ui::SurfaceWidget::mouseDown, this,
            [this](int b, int s, double x, double y) { PicPlot_MouseDown(b, s, x, y); });
    connect(PicPlot, &common::ui::SurfaceWidget::mouseMove, this,
            [this](int b, int s, double x, double y) { PicPlot_MouseMove(b, s, x, y); });
    // Wider than a 640-pixel screen: there the plot takes the screen's room.
    common::ui::fitOnScreen(*this);
    common::ui::followFrame(*this, [this] { common::ui::fitOnScreen(*this); });
}

void FormImpedancePlot::PicPlot_Resize()
{
    const int w = PicPlot->width(), h = PicPlot->height();
    if (w <= 0 || h <= 0)
        return;
    // The size the window first lays the plot out at is its size as loaded.
    if (InitialPlotWidth <= 0 || InitialPlotHeight <= 0) {
        InitialPlotHeight = roundedTwips(h);
        InitialPlotWidth = roundedTwips(w);
    }
    // The first non-empty size is the divisor, so both ratios start at about 1; a plot later made
    // twice as wide gets a WidthRatio of about 2.
    ratios_.HeightRatio =
        static_cast<float>(common::ui::ScreenMetrics::pixelsToTwips(h) / InitialPlotHeight);
    ratios_.WidthRatio =
        static_cast<float>(common::ui::ScreenMetrics::pixelsToTwips(w) / InitialPlotWidth);
    common::DrawingSurface& s = PicPlot->surface();
    // The same two calls stand before and after the curves: the first pair takes the lines off,
    // the second puts them back. Both pairs must stay, with the redraw between them.
    MoveCursorLine(s, false, 0, CursorX1_);
    MoveCursorLine(s, false, 0, CursorX2_);
    PlotThreePhaseCurves(s, ratios_);
    MoveCursorLine(s, false, 0, CursorX1_);
    MoveCursorLine(s, false, 0, CursorX2_);
    PicPlot->update();
}

void FormImpedancePlot::cursorRules(int Button, double X)
{
    // A drag past the left edge gives a negative X and leaves the cursor where it was.
    if (X < 0)
        return;
    if (Button == 1)
        MoveCursorLine(PicPlot->surface(), true, static_cast<float>(X), CursorX1_);
    else if (Button == 2)
        MoveCursorLine(PicPlot->surface(), true, static_cast<float>(X), CursorX2_);
    PicPlot->update();
}

void FormImpedancePlot::PicPlot_MouseDown(int Button, int, double X, double)
{
    cursorRules(Button, X);
}

void FormImpedancePlot::PicPlot_MouseMove(int Button, int, double X, double Y)
{
    // The caption follows the pointer even where cursorRules returns early or no button is held.
    cursorRules(Button, X);
    setWindowTitle(
        common::ui::toQString(coordinateCaption(static_cast<float>(X), static_cast<float>(Y))));
}

void FormImpedancePlot::mnuSettingsExit_Click()
{
    hide();
}

} // namespace quelvor::program::analysis::ui
