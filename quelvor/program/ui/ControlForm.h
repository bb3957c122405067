#pragma once
// Quelvor32's main window: the menus, the control panel's buttons, the plot
// pictures and the start-up and shutdown of the program. The open-record
// table and the display state belong to the program's session, which the
// window is handed; it applies what the open command hands back.

#include "common/DialogService.h"
#include "common/ModUtilLib.h"
#include "common/RecentFilesHandler.h"
#include "common/WebPage.h"
#include "quelvor/display/AnalysisWindows.h"
#include "quelvor/display/MainWindowLayout.h"
#include "quelvor/display/PlotInteraction.h"
#include "quelvor/display/ProgramWindows.h"
#include "quelvor/record/OpenHost.h"
#include "quelvor/record/RecordModel.h"
#include "quelvor/record/SettingsHandOff.h"
#include "quelvor/session/MainWindowCommands.h"
#include "quelvor/session/QuelvorSession.h"
#include "quelvor/session/ui/WindowContext.h"

#include <QFont>
#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QGroupBox;
class QToolButton;

namespace common {
class InstalledPrinters;
}

namespace common::ui {
class ProgramPrinter;
class RecentFilesMenu;
class SurfaceWidget;
} // namespace common::ui

namespace quelvor::display {
class DigitalRows;
class PlotComposer;
class PlotOverlays;
class SecondaryShiftCommands;
} // namespace quelvor::display

namespace quelvor::program::ui {

class DataForm;
class PopupTip;
class TitleForm;
class DigitalMenuForm;
class formIONames;
class formColorSelect;
class StartUpBanner;

// The window answers the open command (OpenHost), the plot pass and the
// plot's mouse and keys (InteractionHost, which holds PlotHost), the other
// windows (MainWindowCommands) and the screen-size choice (ScaleTarget).
// What only the core code asks through its host is private; the hourglass
// and the plot's two commands are one answer to every host.
class ControlForm : public QMainWindow,
                    public quelvor::record::OpenHost,
                    public quelvor::display::InteractionHost,
                    public quelvor::session::MainWindowCommands,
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
        // Dialogs go through this service when given (tests), else through
        // Qt; the program's builder makes the session with it.
        common::DialogService* dialogs = nullptr;
        std::chrono::milliseconds handOffLimit = quelvor::record::SettingsHandOff::kDefaultLimit;
        // Whether the print window can print; empty: whether its printer
        // list (the installed printers and the PDF file entry) has an entry.
        std::function<bool()> printerReady;
        // The installed printers the print window lists; null: the printing
        // system's. Not owned; must outlive the window.
        const common::InstalledPrinters* installedPrinters = nullptr;
        // Opens a web page or the help file (a file: address) in the user's
        // browser, false when none started; empty: the desktop's. Tests give
        // their own, so that nothing starts.
        std::function<bool(const std::string& address)> openUrl;
        // The screen's font families for the banner, in the screen's order;
        // empty: the font database's.
        std::function<std::vector<std::string>()> screenFonts;
        // Stand-ins for the windows and the exports that the program's other
        // parts provide (tests): the window's commands reach these instead
        // of the ones it is given. Not owned; must outlive the window.
        quelvor::display::ProgramWindows* programWindows = nullptr;
        quelvor::display::OutputCommands* outputCommands = nullptr;
    };

    // What the rest of the program provides the window: the analysis windows
    // that the plot's mouse reaches and the commands open, and the print
    // window and exports. Made for the window as it is built, with its
    // WindowContext; they live as long as the window does (the program's
    // own are its children).
    struct ProgramParts
    {
        quelvor::display::AnalysisWindows& analysis;
        quelvor::display::ProgramWindows& windows;
        quelvor::display::OutputCommands& output;
    };
    using MakeProgramParts =
        std::function<ProgramParts(const quelvor::session::ui::WindowContext& context)>;

    // makeParts runs once, as the last step of the construction.
    ControlForm(quelvor::session::QuelvorSession& session, const MakeProgramParts& makeParts,
                Options options);
    ~ControlForm() override;

    // The start-up: configuration, defaults, layout, menus, recent files and
    // the records of the command line. Called once before the window shows.
    void Form_Load();

    // The state the program's windows share, this one's included.
    quelvor::session::QuelvorSession& session() { return session_; }
    float windowScale() const { return WindowScale; }
    const std::string& homeDirectory() const { return HomeDirectory; }

    // Commands.
    void OpenFileMenu_Click();
    void mnuOpenOsc2_Click();
    void mnuFileRecentFiles_Click(int index);
    void mnuHomeDir_Click();
    void mnuAbout_Click();
    // Help > "QOR on the Web": the division's home page and the download
    // site, opened through Open_Web_Page.
    void mnuQORkvqxHome_Click();
    void mnuSoftwareFTPsite_Click();
    void Open_Web_Page(const std::string& address);
    // Options > "Select Bar's Color": the bars off the plot, then the colour
    // window (modeless; made again once closed).
    void mnuBarColor_Click();
    // The open colour window; null while none is.
    formColorSelect* colorSelectForm() const;
    // Help > Release Notes: ReadMe.txt in a modal window.
    void mnuReleaseNotes_Click();
    // The start-up banner, hidden by the first plot.
    StartUpBanner& banner() { return *banner_; }
    // Help > Help: QUELV1.htm of the program folder in the user's browser.
    void mnuHelp_Click();
    // The Plot button: draws the plot from the display state.
    void CommandPlot_Click() override;
    void CommandQuit_Click();
    void mnuPercentFullScreen_Click(int index);
    // The tasks chosen (flags and menu check marks).
    void OptionDelta_Click();
    void OptionZFault_Click();
    void OptionMarker_Click();
    // Splits the plot area between the analog and digital pictures.
    void Setup_Display() override;
    void PictureHScale_MouseDown(int button, int shift, double x, double y);
    void PictureHScale_MouseMove(int button, int shift, double x, double y);
    void PictureHScale_MouseUp(int button, int shift, double x, double y);
    // Scrolling and zoom.
    void HScroll1_Change();
    void HScroll1_Scroll(int position);
    void SpinButton1_SpinDown();
    void SpinButton1_SpinUp();
    void ZoomIn_Click();
    void ZoomOut_Click();
    void AVScroll_Change();
    void VScroll2_Change();
    void AnalogMenuMenu_Click();
    // Display and record options.
    void mnuShowDigitalPlots_Click();
    void mnuShowDataPoints_Click();
    // The reference's time zero back to the one it was opened with; both
    // records' time zero at the picked sample.
    void mnuDefaultFaultLoc_Click();
    void mnuNewFaultLoc_Click();
    void mnuResetDefaultAnalogPlotOrder_Click();
    // The digital selection window, after the check that some record has
    // digital data; the input and output names windows of the Edit menu.
    void DigitalMenuMenu_Click();
    void mnuEditChangeIONamesInput_Click();
    void mnuEditChangeIONamesOutput_Click();
    // Made on its first showing; null before.
    DigitalMenuForm* digitalMenuForm() const { return digitalMenuForm_; }
    // Edit > "Shift Osc2 relative to Osc1".
    void mnuShiftOsc2ToSelectedPoint_Click();
    void mnuShiftOsc2Default_Click();
    // The plot image (analog picture, time scale, digital picture when
    // shown) to a BMP file or to the clipboard.
    void Save_Plot_As_Bitmap();
    // File > Save BMP.
    void mnuSaveBMP_Click();
    void CommandCopy_Click();
    void mnuCopyToClipBoard_Click();
    // The plot image as the pictures show it now (TmpPictureBox).
    QImage plotImage();
    // The buttons V, H, Print and Ohm (the menu items that press them run
    // these, also while the buttons are disabled).
    void CommandVector_Click();
    void cmdHarmonics_Click();
    void CommandPrint_Click();
    // Analog menu: the impedance and harmonic windows, which disable their
    // items until their Close button gives them back.
    void mnuAnalyzeImpedance_Click();
    void mnuAnalyzeHarmonicContent_Click();
    void EnableAnalyzeHarmonicsMenu() override;
    void EnableAnalyzeImpedanceMenu() override;
    void enableAnalysisCommand(quelvor::session::AnalysisCommand command, bool enabled) override;
    void enableFaultTask() override;
    bool deleteMarkersWhenOpeningFiles() const override;
    void mnuRelayTargetData_Click();
    // The File menu's hidden test windows.
    void mnuFileFrequency_Click();
    void mnuFileImpedance_Click();
    // The File menu's exports (Save OSC and Save as KRV are hidden and
    // disabled: only the program runs them).
    void mnuComtradeAsciiData91_Click();
    void mnuComtradeBinaryData91_Click();
    void mnuComtradeAsciiData98_Click();
    void mnuComtradeBinaryData98_Click();
    void mnuSaveText_Click();
    void mnuSaveOSC_Click();
    void mnuSaveKRV_Click();
    // The printer of the whole run: every printout goes to it, the print
    // window chooses it (device, font, orientation) through programPrinter().
    QPrinter& printer();
    common::ui::ProgramPrinter& programPrinter() { return *programPrinter_; }

    // The hourglass over the program's windows (every host's).
    void setBusy(bool busy) override;

    // What an open hands back, applied to the windows in one step.
    void applyOpenOutcome(const quelvor::record::OpenOutcome& outcome);

    // Erases both selection bars and sets their samples to 0.
    void Turn_Vertical_Lines_Off() override;
    // Moves a selection bar to sample; one outside the visible window stays.
    void Move_Vertical_Line(quelvor::display::Bar bar, int sample) override;
    // The analog set-up window's reset (its check boxes to their defaults,
    // the plot list, the visible window, the notes flags, the time read-out).
    void Init_Routine();
    void mnuCloseOsc2_Click();
    // The Delta task, OptionDelta set, OptionMarker and mnuOpenOsc2 enabled.
    void chooseDeltaTask();
    void Set_Menu_Options_After_A_File_Is_Open();
    // After Initialize: the whole record is the window, so the zoom buttons
    // and the scroll bar start again.
    void showWholeRecordWindow() override;
    // PlotRedrawPending set and the Plot button pressed.
    void plotAll();
    // The notes of the record on show, as the notes window's boxes hold them
    // (lines joined by CR LF).
    std::string notesTitle() const;
    std::string notesText() const;
    // Replaces the notes text of the record on show ("Record" of the fault
    // calculation appends its summary through it).
    void setNotesText(const std::string& text) override;
    // The notes window, made on first use; owned by this window.
    TitleForm& titleForm();
    // The Note button (and Edit > Notes): shows the notes window.
    void CommandText_Click();
    void showNotesWindow() override;
    // Check mark of "&Detect Active Digital Channels when opening a file".
    bool detectActiveDigitalChannels() const;
    // The set-up window's time unit.
    quelvor::record::TimeUnitOption timeUnitOption() const;
    // The Ohm button: Analyze Impedance.
    void cmdPlotImpedance_Click() override;

    // The mouse and keys of the plot, and the lines over it.
    quelvor::display::PlotInteraction& interaction() { return *interaction_; }
    quelvor::display::PlotOverlays& overlays() override { return *overlays_; }
    PopupTip& popupTip() { return *popupTip_; }
    quelvor::display::PlotComposer& composer() { return *composer_; }
    // Writes the visible window into the "From:" and "To:" readouts.
    void Show_Plot_Time_Range() override;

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
    QGroupBox *frmCursor, *frmZoom, *frmDelta, *frmSample;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text7, *Text8, *txtSample;
    QLabel *Label2, *Label3, *LabelX, *LabelD;
    // SpinButton1: the scroll step's up and down arrows.
    QWidget* SpinButton1;
    QToolButton *SpinButton1Up, *SpinButton1Down;
    // The plot: analog and digital pictures, the time scale, scroll bars.
    std::array<common::ui::SurfaceWidget*, 2> PicturePlot{};
    common::ui::SurfaceWidget* PictureHScale;
    QScrollBar *HScroll1, *AVScroll, *VScroll2;

    // Window state beside the display state.
    float WindowScale = 1.0f;
    float ProgramVersion;
    // The plot's own changes of VScroll2 start no second plot.
    bool DigitalScrollUpdating = false;
    // Made by the start-up, owned by this window.
    formIONames* InputNamesWindow = nullptr;
    formIONames* OutputNamesWindow = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void applyWindowSize();
    // When the frame comes or changes: the window's size again, and the
    // controls laid out anew where the room below the menu bar changed.
    void fitToFrame();
    // The height the client area has below the menu bar at the layout's
    // scale, twips.
    double layoutRoomHeight() const;

private:
    // What the program's other windows are handed.
    quelvor::session::ui::WindowContext windowContext();

    // OpenHost: asks whether unsaved notes are to be saved and saves them on
    // Yes. True: go on (saved, declined, or nothing to save); false: the save
    // failed, the notes stay unsaved and the caller stops.
    bool Prompt_Save_Notes() override;

    // PlotHost
    void hideBanner() override;
    void Hide_Popup_Tip() override;
    int analogScrollValue() const override;
    void setAnalogScrollToMinimum() override;
    void setAnalogScrollBar(bool visible, int16_t change) override;
    int digitalScrollValue() const override;
    void enablePlotButtons() override;

    // InteractionHost
    std::string cursorValueText() const override;
    std::string cursorTimeText() const override;
    void setCursorValueText(const std::string& text) override;
    void setCursorTimeText(const std::string& text) override;
    void setCursorCaption(const std::string& text) override;
    void setBarTimes(const std::string& times, const std::string& difference) override;
    void setBarSamples(const std::string& samples) override;
    void hideSetupWindows() override;
    int analogScrollMinimum() const override;
    int analogScrollMaximum() const override;
    void setAnalogScrollValue(int value) override;

    // ScaleTarget
    void setWindowScale(float scale) override;
    void checkPercentFullScreenItem(int index) override;

    void buildMenus();
    void buildControlPanel();
    // Sizes and places the window and its large elements; with scaleControls
    // also the panel controls and their font (Scale_Controls_To_Screen).
    void Layout_Main_Window(bool scaleControls = true);
    void applyPlotAreaGeometry();
    void openCommandLineFiles();
    // The open command for slot 0 or 1, from the dialog or SelectedFilePath.
    void openRecord(int slot, bool showDialog);
    void connectPlotEvents();
    void settleSecondaryFlags();
    void connectShiftAndImageCommands();
    void connectProgramWindows();
    void saveComtrade(quelvor::display::ComtradeFormat format);
    bool printerReady() const;
    void applyDigitalScrollRange();
    // HScroll1's steps and maximum for the visible window, without running
    // its change handler.
    void setScrollBarRange();
    // The window at HScroll1's position, as the zoom leaves it: through the
    // change handler when the position moves, else a plot.
    void showZoomedWindow();
    // From/To read-outs show their whole value.
    void showWhole(QLineEdit* box, const QString& text);
    QFont panelFont_; // as fitted to the panel's captions

    quelvor::session::QuelvorSession& session_;
    Options options_;
    std::unique_ptr<quelvor::record::SettingsHandOff> handOff_;
    // The browser of the Help menu's commands, made on first use; it keeps
    // the starts the desktop's opener has not answered yet.
    class Browser;
    std::unique_ptr<common::WebPageHost> browser_;
    common::WebPageHost& browser();
    std::unique_ptr<common::RecentFilesHandler> recentFiles_;
    common::ui::RecentFilesMenu* recentMenu_ = nullptr;
    DataForm* dataForm_ = nullptr;
    void connectDigitalWindows();
    DigitalMenuForm* digitalMenuForm_ = nullptr;
    std::string HomeDirectory;
    TitleForm* titleForm_ = nullptr;
    bool unloaded_ = false;
    float PreviousScaleFactor = 1.0f;
    bool SplitBarMoved = false;
    std::unique_ptr<quelvor::display::PlotComposer> composer_;
    std::unique_ptr<quelvor::display::PlotOverlays> overlays_;
    std::unique_ptr<quelvor::display::PlotInteraction> interaction_;
    std::unique_ptr<quelvor::display::DigitalRows> digitalRows_;
    PopupTip* popupTip_ = nullptr;
    std::unique_ptr<quelvor::display::SecondaryShiftCommands> secondaryShift_;
    // The program's parts (or the options' stand-ins), set by the
    // constructor: never null after it.
    quelvor::display::ProgramWindows* programWindows_ = nullptr;
    quelvor::display::OutputCommands* outputCommands_ = nullptr;
    std::unique_ptr<common::ui::ProgramPrinter> programPrinter_;
    // A plot pass is running: scroll bars it sets start no other, and a plot
    // asked for while its message box waits (the window manager framing the
    // window) runs after it, once, unless the pass failed or was refused.
    bool plotting_ = false;
    bool replotAfterPass_ = false;
    // A record is being read: its window of samples is set only when the
    // read is done, so a plot asked for meanwhile (the window manager
    // framing the window behind a dialog of the read) waits for it.
    // The user's ticks of boxes 5 and 11 while a COMTRADE record holds them.
    static constexpr std::array<int, 2> kNegativeSequenceBoxes{5, 11};
    std::array<int16_t, 2> negativeSequenceTicks_{};
    bool boxesHoldComtrade_ = false;
    bool opening_ = false;
    bool plotPutOff_ = false;
    // Hourglasses put up and not yet taken down: a failed plot pass takes
    // down those it put up.
    int busy_ = 0;
    std::unique_ptr<StartUpBanner> banner_;
    QPointer<formColorSelect> colorSelect_;
};

} // namespace quelvor::program::ui
