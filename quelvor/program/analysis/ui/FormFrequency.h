#pragma once
// The File menu's hidden "Freguency" test window "Frequency vs Time": an
// empty frequency-against-time frame that follows the window's size. It
// reads no record. Made once by AnalysisWindowSet, owned by the main window;
// "Exit" only hides it.

#include "quelvor/analysis/TestPlots.h"

#include <QMainWindow>

class QAction;
class QMenu;

namespace common::ui {
class SurfaceWidget;
}

namespace quelvor::program::analysis::ui {

using quelvor::analysis::TestPlotRatios;

class FormFrequency : public QMainWindow
{
    Q_OBJECT

public:
    // Design size of the plot in twips.
    static constexpr int kPlotWidth = 10530;
    static constexpr int kPlotHeight = 3165;

    explicit FormFrequency(QWidget* owner);

    void Form_Activate();
    // The plot area's new size: the ratios, then the frame; an area of no
    // size (a minimised window) is skipped.
    void PicPlot_Resize();
    void mnuSettingsExit_Click();

    const TestPlotRatios& ratios() const { return ratios_; }

    common::ui::SurfaceWidget* PicPlot;
    QMenu* mnuSettings;
    QAction *mnuSettingsPlot, *mnuSettingsExit;

protected:
    void changeEvent(QEvent* event) override;

private:
    void PlotFrequencyFrame();

    float NominalFrequency = 60;
    int InitialPlotHeight = 0, InitialPlotWidth = 0;
    TestPlotRatios ratios_;
};

} // namespace quelvor::program::analysis::ui
