#pragma once
// The impedance plane window "Complex Impedance Plot": the path of the
// apparent impedance of one fault loop over the whole record or between the
// selection bars, its grid, the bars' marks and figures, a pointer readout,
// the reference circle through two points and the printed page.
//
// One instance at a time, made by AnalysisWindowSet as a child window of the
// main window. Closing it by any way unloads it (it saves its place) and
// emits unloaded(); its owner deletes it and gives the main window its
// commands back. The values that last for the whole run (maximum, grid
// spacing, range option, the bars' points) live in ImpedanceWindowValues,
// owned by the program's session.
//
// The picture is drawn from what the window keeps: the frame, the kept path
// and, over it, the reference circle and the markers of the placed points;
// every change of the circle redraws it so, and a path is computed again
// only when its inputs changed.

#include "common/ModUtilLib.h"
#include "common/ui/UnloadOnce.h"
#include "quelvor/analysis/FaultAnalysisState.h"
#include "quelvor/analysis/ImpedancePlane.h"
#include "quelvor/analysis/ImpedanceWindowValues.h"
#include "quelvor/session/ui/WindowContext.h"

#include <QRect>
#include <QSize>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace common::ui {
class SurfaceWidget;
}

namespace quelvor::program::analysis::ui {

using quelvor::analysis::FaultAnalysisState;
using quelvor::analysis::FaultOptions;
using quelvor::analysis::ImpedancePathKey;
using quelvor::analysis::ImpedancePoint;
using quelvor::analysis::ImpedanceWindowValues;
using quelvor::analysis::PathStyle;
using quelvor::analysis::ReferenceCircle;

class AnalysisWindowSet;
class FaultForm;

class formImpedance : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 8130;
    static constexpr int kClientHeight = 7080;

    // Form_Initialize: the window at its saved place, sized for the screen;
    // Form_Load follows once it is shown.
    formImpedance(const quelvor::session::ui::WindowContext& context, AnalysisWindowSet& analysis,
                  FaultAnalysisState& state, ImpedanceWindowValues& values);
    ~formImpedance() override;

    // Loads the fault calculation window hidden for its options, fills the
    // list and the boxes. Run once, with the window shown, so that what the
    // fault window's computation tells stands over this window.
    void Form_Load();
    // Handlers, as the controls run them.
    void Form_Activate();
    void PlotImpedance(int16_t RangeOption);
    void cboFaultType_Click();
    void optRelaysFaultType_Click();
    void optFullPlotRange_Click();
    void optSelectedPlotRange_Click();
    void cmdReplot_Click();
    void Command1_Click(); // "Close"
    void cmdPrint_Click();
    void cmdRemoveImpCircle_Click();
    void txtMax_LostFocus();
    void txtGridSpacing_LostFocus();
    void txtImpCirclePt_LostFocus(int point); // 1 or 2
    void picImpedance_MouseDown(int Button, int Shift, double X, double Y);
    void picImpedance_MouseMove(int Button, int Shift, double X, double Y);
    void picImpedance_MouseUp();

    const ReferenceCircle& circle() const { return circle_; }
    // The path the picture shows (unclipped), from sample pathFirst().
    const std::vector<ImpedancePoint>& path() const { return path_; }
    int pathFirst() const { return pathFirst_; }
    double PlotMaxR() const { return PlotMaxR_; }

    QGroupBox *Frame1, *Frame2, *Frame3, *Frame4, *frmSelectedPoint;
    QComboBox* cboFaultType;
    QRadioButton *optRelaysFaultType, *optSelectFaultType, *optFullPlotRange, *optSelectedPlotRange;
    QPushButton *cmdReplot, *cmdRemoveImpCircle, *cmdPrint, *Command1;
    QLineEdit *txtMax, *txtGridSpacing, *TextXCoord, *TextYCoord;
    QLabel *Label1, *Label2;
    QLineEdit *txtImpCirclePt1Mag, *txtImpCirclePt1Ang, *txtImpCirclePt2Mag, *txtImpCirclePt2Ang;
    QLabel *lblImpCirclePt1Seperator, *lblImpCirclePt2Seperator;
    QLabel *lblImpedanceCoord, *lblPlotTip;
    common::ui::SurfaceWidget* picImpedance;

signals:
    void unloaded();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    void placeAsSaved();
    void Form_Unload();
    // The relay's loop chosen in the list (its handler runs on a change).
    void chooseRelaysType();
    // The list's fault types, named in the phase rotation of the record
    // whose loop the plane plots.
    void nameFaultTypes(const FaultOptions& options);
    void selectOption(QRadioButton* option);
    FaultOptions faultOptions();
    // The fault calculation window loaded hidden for its options.
    FaultForm& loadFaultForm();
    // That "Both Files" gives the plane no loop of one record to plot.
    void tellBothFiles();
    // The picture from what is kept: frame, path, circle and markers.
    void redrawPicture();
    void showCirclePointBoxes(int point, bool shown);
    void fillCircleBoxes();
    void refuseBox(QLineEdit* box, float keep, const char* what);
    // On a screen lower than the design (640 x 480 with its frame) the
    // window keeps every control in view: the picture gives up height, its
    // shape kept, and the left column's gaps close up so Print and Close
    // stay inside. On a screen that holds the design, the design.
    void fitToScreen();

    quelvor::session::ui::WindowContext context_;
    AnalysisWindowSet& analysis_;
    FaultAnalysisState& state_;
    ImpedanceWindowValues& values_;
    const common::WindowKeys WindowKeyNames;
    bool WindowActivated = false;
    double PlotMaxR_ = 30, PlotMaxX_ = 30;
    common::ui::UnloadOnce unloaded_;
    bool loading_ = true;

    // The kept plot.
    bool plotted_ = false;
    int16_t halfWidth_ = 30;
    float spacing_ = 2.5f;
    int gridCount_ = 0;
    PathStyle style_;
    std::vector<ImpedancePoint> path_;
    int pathFirst_ = 0;
    std::optional<ImpedancePathKey> pathKey_;
    // The record generation and slot whose refusal the user has been told.
    std::optional<std::pair<unsigned, int>> toldRefusal_;
    // The record generation for which the user has been told that "Both
    // Files" gives the plane nothing to plot; reset by a plot of one record.
    std::optional<unsigned> toldBothFiles_;

    // The design's places, the controls grown to their captions: the left
    // column top to bottom, the picture and the client area.
    std::vector<std::pair<QWidget*, QRect>> column_;
    QRect designPicture_;
    QSize designClient_;

    ReferenceCircle circle_;
    bool PointDragging = false, MovingPoint1 = false, MovingPoint2 = false;
};

} // namespace quelvor::program::analysis::ui
