#pragma once
// The File menu's hidden "Impedance" test window "Impedance vs Time": three
// synthetic cosines in a fixed frame, two cursor lines moved by the left and
// right buttons, and the pointer's position in the caption. It reads no
// record. Made once by AnalysisWindowSet, owned by the main window; "Exit"
// only hides it.

#include "quelvor/analysis/TestPlots.h"

#include <QMainWindow>

class QAction;
class QMenu;

namespace common::ui {
class SurfaceWidget;
}

namespace quelvor::program::analysis::ui {

using quelvor::analysis::TestPlotRatios;

class FormImpedancePlot : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int kPlotWidth = 10560;
    static constexpr int kPlotHeight = 3210;

    explicit FormImpedancePlot(QWidget* owner);

    // The plot area's new size: cursors taken away, curves redrawn, cursors
    // put back; an area of no size is skipped.
    void PicPlot_Resize();
    void PicPlot_MouseDown(int Button, int Shift, double X, double Y);
    void PicPlot_MouseMove(int Button, int Shift, double X, double Y);
    void mnuSettingsExit_Click();

    float CursorX1() const { return CursorX1_; }
    float CursorX2() const { return CursorX2_; }
    const TestPlotRatios& ratios() const { return ratios_; }

    common::ui::SurfaceWidget* PicPlot;
    QMenu* mnuSettings;
    QAction *mnuSettingsPlot, *mnuSettingsExit;

private:
    void cursorRules(int Button, double X);

    int InitialPlotHeight = 0, InitialPlotWidth = 0;
    float CursorX1_ = 0, CursorX2_ = 0;
    TestPlotRatios ratios_;
};

} // namespace quelvor::program::analysis::ui
