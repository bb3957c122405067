#pragma once
// Quelvor32's main window: the menus, the control panel's buttons, the plot
// pictures and the start-up and shutdown of the program. It owns the
// open-record table and the display state, and applies what the open command
// hands back.

#include "common/DialogService.h"
#include "common/ModUtilLib.h"
#include "common/RecentFilesHandler.h"
#include "quelvor/display/AnalogSetupChoices.h"
#include "quelvor/display/DisplayState.h"
#include "quelvor/display/MainWindowLayout.h"
#include "quelvor/display/PlotHost.h"
#include "quelvor/display/PlotOptions.h"
#include "quelvor/record/OpenHost.h"
#include "quelvor/record/RecordModel.h"
#include "quelvor/record/RecordState.h"
#include "quelvor/record/SettingsHandOff.h"

#include <QMainWindow>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QGroupBox;

namespace common::ui {
class RecentFilesMenu;
class SurfaceWidget;
} // namespace common::ui

namespace quelvor::display {
class PlotComposer;
}

namespace quelvor::display::ui {

class DataForm;

class ControlForm : public QMainWindow,
                    public quelvor::record::OpenHost,
                    public quelvor::display::PlotHost,
                    public common::ScaleTarget
{
    Q_OBJECT

public:
    struct Options
    {
        std::vector<std::string> arguments; // the command line's arguments
        // The folder the program was started in, against which relative
        // arguments are resolved; empty: the current folder when the window
        // is made, before the start-up makes the home folder current.
        std::string startFolder;
        // Dialogs go through this service when given (tests), else through Qt.
        common::DialogService* dialogs = nullptr;
        std::chrono::milliseconds handOffLimit = quelvor::record::SettingsHandOff::kDefaultLimit;
    };

    explicit ControlForm(Options options);
    ~ControlForm() override;

    // The start-up: configuration, defaults, layout, menus, recent files and
    // the records of the command line. Called once before the window shows.
    void Form_Load();

    quelvor::record::RecordState& records() { return state_; }
    common::DialogService& dialogs() { return *dialogs_; }
    // The configuration routines of the whole run; the other windows save
    // their places through it, so a failed write is told once per run.
    common::ModUtilLib& config() { return *config_; }
    float windowScale() const { return WindowScale; }
    const std::string& homeDirectory() const { return HomeDirectory; }

    // Commands.
    void OpenFileMenu_Click();
    void mnuOpenOsc2_Click();
    void mnuFileRecentFiles_Click(int index);
    void mnuHomeDir_Click();
    void mnuAbout_Click();
    // The Plot button: draws the plot from the display state.
    void CommandPlot_Click();
    void CommandQuit_Click();
    void mnuPercentFullScreen_Click(int index);
    // The Delta task chosen (flags and menu check marks).
    void OptionDelta_Click();
    // Splits the plot area between the analog and digital pictures.
    void Setup_Display();
    void PictureHScale_MouseMove(int button, int shift, double x, double y);
    void PictureHScale_MouseUp(int button, int shift, double x, double y);

    // OpenHost
    void setBusy(bool busy) override;
    void Prompt_Save_Notes() override;

    // What an open hands back, applied to the windows in one step.
    void applyOpenOutcome(const quelvor::record::OpenOutcome& outcome);

    void Hide_Popup_Tip() override;
    // Erases both selection bars and sets their samples to 0.
    void Turn_Vertical_Lines_Off();
    // The analog set-up window's reset (its check boxes to their defaults,
    // the plot list, the visible window, the notes flags, the time read-out).
    void Init_Routine();
    void mnuCloseOsc2_Click();
    // The Delta task, OptionDelta set, OptionMarker and mnuOpenOsc2 enabled.
    void chooseDeltaTask();
    void Set_Menu_Options_After_A_File_Is_Open();
    // PlotRedrawPending set and the Plot button pressed.
    void plotAll();
    std::string notesTitle() const { return notesTitle_; }
    std::string notesText() const { return notesText_; }
    // Check mark of "&Detect Active Digital Channels when opening a file".
    bool detectActiveDigitalChannels() const;
    // The set-up window's time unit.
    quelvor::record::TimeUnitOption timeUnitOption() const;

    // PlotHost
    void hideBanner() override {}
    void setBusyPointer(bool busy) override { setBusy(busy); }
    int analogScrollValue() const override;
    void setAnalogScrollToMinimum() override;
    void setAnalogScrollBar(bool visible, int16_t change) override;
    int digitalScrollValue() const override;
    void enablePlotButtons() override;
    void Show_Plot_Time_Range() override;

    quelvor::display::DisplayState& display() { return display_; }
    const quelvor::display::DisplayState& display() const { return display_; }
    // The analog set-up window's choices, which its controls keep up to date.
    quelvor::display::AnalogSetupChoices& setupChoices() { return setup_; }
    quelvor::display::PlotComposer& composer() { return *composer_; }

    // ScaleTarget
    void setWindowScale(float scale) override;
    void checkPercentFullScreenItem(int index) override;

    // Menus, as the program names them.
    QMenu *FileMenu, *mnuEdit, *AnalogMenu, *DigitalMenu, *mnuOptions, *HelpMenu;
    QAction *OpenFileMenu, *mnuOpenOsc2, *mnuOpenCOMTRADE, *mnuSaveBMP, *mnuSaveKRV, *mnuSaveOSC;
    QMenu *mnuSaveCOMTRADE91, *mnuSaveCOMTRADE98;
    QAction *mnuComtradeAsciiData91, *mnuComtradeBinaryData91, *mnuComtradeAsciiData98,
        *mnuComtradeBinaryData98;
    QAction *mnuSaveText, *mnuCloseOsc2, *mnuHomeDir, *mnuPrint, *mnuFileBar4, *mnuFileFrequency,
        *mnuFileImpedance, *mnuExit;
    QAction *mnuCopyToClipBoard, *mnuDeleteMarkers, *mnuNotes, *mnuPhasorPlot, *mnuRefreshPlot,
        *mnuRemoveVBars, *mnuResetDefaultAnalogPlotOrder, *mnuDefaultFaultLoc, *mnuNewFaultLoc;
    QMenu *mnuShiftOsc2, *mnuTask, *mnuEditChangeIONames;
    QAction *mnuShiftOsc2Default, *mnuShiftOsc2ToSelectedPoint, *DeltaTaskMenu, *FaultTaskMenu,
        *MarkerTaskMenu, *mnuEditChangeIONamesInput, *mnuEditChangeIONamesOutput;
    QAction *AnalogMenuMenu, *mnuAnalyzeImpedance, *mnuAnalyzeHarmonicContent, *mnuDisplayOsc1,
        *mnuDisplayOsc2;
    QAction *mnuDetectActiveDigitalChannels, *DigitalMenuMenu, *mnuShowDigitalPlots;
    QMenu *mnuChangeScreenSize, *mnuGraphOptions;
    std::array<QAction*, 6> mnuPercentFullScreen{};
    QAction *mnuDeleteMarkersWhenOpeningFiles, *mnuShowDataPoints, *mnuInterpolateDataSamples,
        *mnuBarColor, *mnuRelayTargetData;
    QAction *mnuHelp, *mnuReleaseNotes, *mnuQORHomePage, *mnuQORkvqxHome, *mnuSoftwareFTPsite,
        *mnuAbout;
    QMenu* mnuQORontheWeb;

    // The control panel.
    QWidget* PictureControl;
    QPushButton *CommandSet, *CommandPlot, *CommandInit, *CommandVector, *CommandText,
        *cmdHarmonics, *CommandPrint, *cmdPlotImpedance, *CommandCopy, *CommandQuit;
    QPushButton *ZoomIn, *ZoomOut;
    QRadioButton *OptionDelta, *OptionMarker, *OptionZFault;
    QGroupBox *frmCursor, *frmZoom;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text7;
    QLabel *Label2, *Label3;
    // The plot: analog and digital pictures, the time scale, scroll bars.
    std::array<common::ui::SurfaceWidget*, 2> PicturePlot{};
    common::ui::SurfaceWidget* PictureHScale;
    QScrollBar *HScroll1, *AVScroll, *VScroll2;

    // Window state beside the display state.
    int SelectionBar1Sample = 0;
    int SelectionBar2Sample = 0;
    bool SecondaryFileOpen = false;
    bool NotesChanged = false;
    bool NotesLoaded = false;
    bool NotesPageShown = false;
    float WindowScale = 1.0f;
    float ProgramVersion;
    int TaskMarkerMode = 0, TaskDeltaMode = 1, TaskFaultMode = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void buildControlPanel();
    // Sizes and places the window and its large elements; with scaleControls
    // also the panel controls and their font (Scale_Controls_To_Screen).
    void Layout_Main_Window(bool scaleControls = true);
    void applyPlotAreaGeometry();
    void openCommandLineFiles();
    // The open command for slot 0 or 1, from the dialog or SelectedFilePath.
    void openRecord(int slot, bool showDialog);

    Options options_;
    std::unique_ptr<common::DialogService> ownDialogs_;
    common::DialogService* dialogs_;
    std::unique_ptr<common::ModUtilLib> config_;
    std::unique_ptr<quelvor::record::SettingsHandOff> handOff_;
    std::unique_ptr<common::RecentFilesHandler> recentFiles_;
    common::ui::RecentFilesMenu* recentMenu_ = nullptr;
    DataForm* dataForm_ = nullptr;
    quelvor::record::RecordState state_;
    std::string HomeDirectory;
    std::string notesTitle_, notesText_;
    bool unloaded_ = false;
    float PreviousScaleFactor = 1.0f;
    bool SplitBarMoved = false;
    quelvor::display::DisplayState display_;
    quelvor::display::AnalogSetupChoices setup_;
    quelvor::display::PlotOptions plotOptions_;
    std::unique_ptr<quelvor::display::PlotComposer> composer_;
};

} // namespace quelvor::display::ui
