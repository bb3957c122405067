#pragma once
// The fault calculation window " Phasor Computation and Fault Location": the
// options of the fault computation, the computation itself and its summary,
// printed on the window's own surface right of the controls.
//
// One instance at a time, owned by the main window (a child window of it)
// and created by AnalysisWindowSet. Closing it ("Close" or the title bar)
// unloads it: it saves its place and deletes itself, so the next use starts
// from its designed state again.
//
// Setting a control from the program runs that control's handler at once, as
// the user's action would; the handlers below rely on it (Form_Activate
// selects a data source and its handler fills the line boxes, whose change
// handlers write the record's line fields).

#include "common/ModUtilLib.h"
#include "common/ui/UnloadOnce.h"
#include "quelvor/analysis/FaultAnalysisState.h"
#include "quelvor/analysis/FaultOptions.h"
#include "quelvor/analysis/FaultReport.h"
#include "quelvor/record/OscFileRecord.h"
#include "quelvor/session/ActivationWatch.h"
#include "quelvor/session/ui/WindowContext.h"

#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace common::ui {
class SurfaceWidget;
}

namespace quelvor::program::analysis::ui {

using quelvor::analysis::FaultAnalysisState;
using quelvor::analysis::FaultOptions;
using quelvor::analysis::FaultReport;

class FaultForm : public QWidget
{
    Q_OBJECT

public:
    // The client area of the window with its controls shown, in twips.
    static constexpr int kClientWidth = 9660;
    static constexpr int kClientHeight = 5490;
    // The window's outer widths with and without the option frames, in twips;
    // the designed frame takes 120 of them, so the client area is that much
    // narrower.
    static constexpr int kWideWindowWidth = 9780;
    static constexpr int kNarrowWindowWidth = 4775;
    static constexpr int kFrameWidth = kWideWindowWidth - kClientWidth;

    // Form_Initialize and Form_Load: the window is built hidden, with its
    // line boxes filled from the records and its place restored. state is the
    // program-wide analysis state; main and state must outlive the window.
    FaultForm(const quelvor::session::ui::WindowContext& context, FaultAnalysisState& state);
    ~FaultForm() override;

    // The fault computation on this window's options, for the main window's
    // records and fault sample: clears the summary on show first, in either
    // mode and whatever ends the computation, then draws the new summary
    // (not in impedance mode), enables "Record" and, while RecordFaultInfo is
    // set, appends the summary to the record's notes. The impedance plane
    // calls it with ImpedanceMode set and reads ImpedanceR/X back. Gives
    // whether a summary was drawn (false: the computation stopped with its
    // message, or ran in impedance mode).
    bool Compute_Fault_Info();

    // Each time the window becomes the active window: the fault type from the
    // reference record's own code, the data source, the line boxes, then
    // "Compute". The window runs it itself on an activation when what it
    // reads changed since it last ran (not when a message box closes);
    // AnalysisWindowSet runs it for a window that is already active or
    // loaded hidden.
    void Form_Activate();
    // The activation of the window loaded hidden for its options, as the
    // impedance plane loads it: with "Both Files" chosen it locates nothing
    // and tells nothing (the plane plots one record's loop and says so
    // itself; its fault point may not be chosen yet), and the summary on
    // show goes.
    void activateForOptions();
    // The activation for a new fault point, run at once, not left to the
    // window system's activation (which may be withheld); the activation
    // event that follows does not compute again.
    void activateNow();

    // Handlers, as the buttons and options run them.
    bool Compute_Click();
    void Command2_Click(); // "Close"
    void Command3_Click(); // "Record"
    void cmdShowControls_Click();
    void optDualData_Click();
    void Set_Fault_Controls(int FileIndex);
    void cbxBasedOnLineLength_Click();

    // The summary on show, drawn on s (of the window's size and font) as the
    // window last drew it: over the whole area, its long lines going on below
    // where they would pass the widest the window could grow. Nothing without
    // one. Gives how far it reached (drawFaultReport).
    common::PointF drawSummary(common::DrawingSurface& s) const;

    // The options of the computation as the controls and the main window's
    // choices give them.
    FaultOptions options() const;
    bool controlsShown() const { return ControlsShown; }

    // The report area: the window's whole client area, in the user scale
    // ScaleLeft -2, ScaleTop -26, ScaleWidth 75, ScaleHeight 70.
    common::ui::SurfaceWidget* Surface;

    QGroupBox *Frame1, *Frame2, *Frame3, *Frame4, *Frame5, *fraFaultLocationUnits;
    QRadioButton *OptionPLE, *OptionABC, *OptionAG, *OptionBG, *OptionCG, *OptionAB, *OptionBC,
        *OptionCA;
    QCheckBox* CheckPFL;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    QLineEdit *txtROhms, *txtXOhms, *TextK0, *TextK0Angle;
    QRadioButton *OptionMi, *OptionKm;
    QRadioButton *optOsc1Data, *optOsc2Data, *optDualData;
    QCheckBox *cbxUseRelayPhasors, *cbxPhasorCorrection, *cbxSkewCorrection;
    QCheckBox *cbxPercentOfLineLength, *cbxBasedOnLineLength;
    QLabel *lblLineLength, *lblLineLengthUnits;
    QLineEdit* txtLineLength;
    QPushButton *Compute, *Command2, *Command3, *cmdShowControls;

signals:
    // The window has saved its place and is done with: its owner deletes it.
    void unloaded();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Chooses the data source and shows the line data of records opened
    // since the window last looked.
    void followRecordsOpen();
    // Form_Activate; locateBothEnds false: activateForOptions.
    void activate(bool locateBothEnds);
    void buildControls();
    void connectHandlers();
    void Form_Load();
    void Form_Unload();
    void Show_Line_Parameters();
    // km or mi.: as chosen for the figures in the boxes, else as the active
    // record's line data say.
    void chooseLengthUnit();
    // The record whose line data the boxes show: record 0 on "File 1" and
    // "Both Files", else record 1.
    quelvor::record::OscFileRecord& boxesRecord();
    // The four line boxes from a record: its own values for a KRV720 record,
    // else the defaults; the unit the user chose for its figures, if any.
    void fillLineBoxes(int FileIndex);
    // A line box's change: its leading number into the field of the record
    // the data source names.
    void storeLineParameter(const QLineEdit* box, float quelvor::record::OscFileRecord::*field);
    // The four line boxes with the record fields they write.
    std::array<std::pair<QLineEdit*, float quelvor::record::OscFileRecord::*>, 4> lineBoxes() const;
    // The data-source options' captions and which of them may be chosen,
    // from the records on show.
    void showFileOptions();
    void showFileOption(QRadioButton* option, int FileIndex);
    // "Prefault Load Effect" cleared and disabled when the reference record
    // allows none.
    void disablePrefaultLoadWithoutIt();
    void showLineLengthBox();
    // Clears the drawing area; the next summary starts at the top-left corner.
    void clearReport();
    // No summary on show any more: the area cleared, nothing drawn again
    // when the window is refitted or its summary is asked for.
    void dropReport();
    // The window sized to hold the summary on show whole, in the font really
    // used, as far as the screen allows; never smaller than its controls
    // need. With the controls hidden the buttons' row stands below the
    // summary. Gives whether the size changed (the summary is to be drawn
    // again then). withReport false: the size the controls alone need.
    bool fitToReport(bool withReport = true);
    // Fits, and draws the summary on show again where the size or the
    // screen's room changed.
    void refit();
    // The window, frame and all, on its screen below the main window's menu
    // bar, which stays in view: the band from the screen's top down to the
    // bar, less where the screen is too low for a client area `needed` high
    // below it; the window moved below the band last worked out; and both,
    // once the window is framed.
    int menuBarBand(int needed) const;
    QPoint screenOrigin() const;
    void keepBelowMenuBar();
    void keepOnScreen();
    // The window and its summary to the room its frame leaves.
    void fitToFrame();
    // Shown again, the window has no frame told until the window manager
    // frames it anew: it fits itself to the frame once told.
    void fitWhenFramedAgain();
    // The device x the summary's lines end before.
    double summaryRight() const;
    // The device height the summary's lines end within.
    double summaryRoom() const;
    // The summary on show drawn again over a cleared area.
    void redrawSummary();
    // Draws a summary, enables "Record" and, while it asks, adds the summary
    // to the notes.
    void showReport(const FaultReport& report);
    // Selects an option button from the program, running its click handler.
    void selectOption(QRadioButton* option);
    void unselectOption(QRadioButton* option);
    void setFaultType(int16_t index);
    void setLineLengthUnits(const char* caption);
    // "Both Files": the two-ended location draws its own report.
    bool Compute_Two_Ended_Fault_Location();

    quelvor::session::ui::WindowContext context_;
    FaultAnalysisState& state_;
    const common::WindowKeys WindowKeyNames;
    bool ControlsShown = true;
    int wideWidth_ = 0; // the window with its controls, as fitted to the screen
    int designHeight_ = 0;
    int menuBarBand_ = 0; // above the window: the screen's top down to the menu bar
    int designButtonsTop_ = 0;
    std::map<const QPushButton*, QRect> designButtons_; // the buttons' row as laid out
    // The summary on show and how far it reached (device pixels).
    std::optional<FaultReport> shownReport_;
    common::PointF reportReach_;
    double drawnRight_ = 0; // the summaryRight() it was drawn for
    double drawnRoom_ = 0;  // and the summaryRoom()
    QTimer* framedAgain_ = nullptr;
    int framedAgainChecks_ = 0;
    // The summary's size, smaller where the screen is too low for it, and
    // its character columns' width at the full size.
    double summaryPoints_ = 8.25;
    std::optional<double> summaryColumnPixels_;
    // The records the last activation computed for: their names and which
    // open of each (OscFileRecord::OpenGeneration).
    std::string LastFile1Name, LastFile2Name;
    std::array<unsigned, 2> LastFileOpens{};
    // Whether an activation has anything new to compute for.
    quelvor::session::ActivationWatch activation_;
    bool activating_ = false; // Form_Activate runs
    // A record opened while the window stays up: the summary on show told
    // the records before it, and goes until the window computes anew.
    quelvor::session::ChangeNotice::Listening recordsHeard_;
    // The opens of the two records on whose plot the fault point was last
    // chosen (or that were open when the window was made): a point left from
    // the records before is none of the new ones'. An open of either slot
    // takes the plot's point away, its marker and Sample box with it.
    std::optional<std::array<unsigned, 2>> pointChosenOn_;
    std::array<unsigned, 2> opensOnShow() const;
    bool pointChosen() const;
    std::string activationKey() const;
    common::ui::UnloadOnce unloaded_;
    // The click handler of each option button, run also when the program
    // selects it.
    std::map<const QRadioButton*, std::function<void()>> optionHandlers_;
};

} // namespace quelvor::program::analysis::ui
