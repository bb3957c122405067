#pragma once
// Tembrak32's main window: the File, Edit, Group, Timer/Latch Unit, Logic
// Categories and Help menus, the group and unit labels, the diagram of the
// unit on view with its sixteen gate inputs, the timer boxes and the relay
// output map. It works on the session it is given (TembrakProgram owns both)
// and owns the category windows, its file commands, the recent-files list and
// the printer of the run. The file commands themselves are
// LogicFileCommands, which reach the window as its LogicFileView.

#include "common/DialogService.h"
#include "common/InstalledPrinters.h"
#include "common/RecentFilesHandler.h"
#include "common/UtilLib.h"
#include "common/WebPage.h"
#include "common/ui/UnloadOnce.h"
#include "tembrak/editor/LogicEditing.h"
#include "tembrak/editor/LogicFileCommands.h"
#include "tembrak/editor/LogicFileView.h"
#include "tembrak/editor/UnitDiagram.h"
#include "tembrak/logic/LogicState.h"
#include "tembrak/session/TembrakSession.h"
#include "tembrak/session/ui/WindowContext.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QDialog;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace common::ui {
class ProgramPrinter;
class RecentFilesMenu;
class SurfaceWidget;
} // namespace common::ui

namespace tembrak::editor::ui {

class formCategoryTembrak;
class formGroupEditingFunctions;
class formPrintTembrak;

class formPLG : public QMainWindow, public tembrak::editor::LogicFileView
{
    Q_OBJECT

public:
    struct Options
    {
        std::vector<std::string> arguments; // the command line's arguments
        // The folder the program was started in, against which a relative
        // path is resolved; empty: the current folder when the window is
        // made, before the start-up makes the home folder current.
        std::string startFolder;
        // Dialogs go through this service when given (tests), else through
        // Qt's, which the program makes.
        common::DialogService* dialogs = nullptr;
        // The installed printers when given (tests), else the system's.
        const common::InstalledPrinters* printers = nullptr;
        // Opens a web page or the help file (a file: address) in the user's
        // browser, false when none started; empty: the desktop's opener.
        // Tests give their own, so that nothing starts.
        std::function<bool(const std::string& address)> openExternal;
        // The print dialog's pause between diagrams; empty: a timer while
        // window events are processed. Tests give one that does not wait.
        std::function<void(int milliseconds)> pause;
        // The date and time of the text report; empty: the local time.
        std::function<std::tm()> now;
        // Runs a modal dialog of the window (print, KRV710 version); empty:
        // exec(). Tests drive the dialog in it.
        std::function<void(QDialog&)> runDialog;
    };

    // The session must outlive the window.
    formPLG(tembrak::session::TembrakSession& session, Options options);
    ~formPLG() override;

    // Form_Initialize and Form_Load: configuration, tables, menus, an empty
    // KRV720 logic and the command-line file. Called once before showing.
    void Form_Load();

    tembrak::session::TembrakSession& session() { return session_; }
    // What the windows it opens are handed: the session, the printer and
    // this window as their owner.
    tembrak::session::ui::WindowContext windowContext();
    const tembrak::editor::DiagramView& diagram() const { return diagram_; }
    float scaleFactor() const { return scaleFactor_; }

    // File commands.
    void mnuNewFileVer100_Click();
    void mnuNewFileVer230_Click();
    void mnuFileNewKrv710_Click();
    void mnuOpenBin_Click();
    void mnuFileRecentFiles_Click(int index);
    void mnuFileSave_Click();
    void cmdbtnSave_Click();
    void mnuSaveBin_Click();
    // Save As; false when cancelled or failed.
    bool Save_Logic_File(bool beforePrinting);
    void mnuHomeDir_Click();
    void mnuExit_Click();
    void mnuPrint_Click();

    // Edit menu.
    void mnuGroupEditingFunctions_Click();
    formGroupEditingFunctions* groupEditingWindow() const;

    // Help menu.
    void mnuHelpHelp_Click();
    void mnuQORlvqx_Click();
    void mnuSoftwareFTPSite_Click();
    void mnuAbout_Click();
    QWidget* aboutBox() const { return aboutBox_; }

    // The program's printer, which the print dialog chooses and prints on.
    common::ui::ProgramPrinter& printer() { return *printer_; }
    // The client area as the screen shows it, without title and menu bar:
    // what the graphic printing prints.
    QImage windowPicture();

    // Selection.
    void mnuGroup_Click(int index);
    void mnuTimerLatch_Click(int index);
    void pctSetReset_Click();

    // Gate inputs.
    void txtPlo_GotFocus(int index);
    void txtPlo_Click(int index);
    void txtPlo_DblClick(int index);
    void Connect_Signal_To_Input(const std::string& label, int16_t code);
    void mnuShowNumbers_Click();
    void mnuClearDisplayedUnit_Click();

    // Timers and relay outputs.
    void txtTimerPU_Change();
    void txtTimerDO_Change();
    void cbxOutputMap_Click(int relay);
    void cbxOutputMap_GotFocus(int relay);
    void cbxOutputMap_LostFocus(int relay);
    void SetupRelayOutputMapWindow();

    // Logic Categories menu.
    void Setup_Logic_Categories_Menu();
    void mnuLogicCategoriesCategory_Click(int index);
    void mnuLogicCategoriesCloseAll_Click();
    void mnuLogicCategoriesLocateAll_Click();
    formCategoryTembrak* categoryWindow(int index) const;
    int shownCategoryWindowCount() const { return shownCategoryWindowCount_; }

    // The diagram as drawn.
    QImage diagramImage() const;

    // Menus.
    QMenu* mnuFile = nullptr;
    QAction* mnuNewFileVer100 = nullptr;
    QAction* mnuNewFileVer230 = nullptr;
    QAction* mnuFileNewKrv710 = nullptr;
    QAction* mnuOpenBin = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuSaveBin = nullptr;
    QAction* mnuHomeDir = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuClearDisplayedUnit = nullptr;
    std::array<QAction*, 9> mnuGroup{};       // 1-8
    std::array<QAction*, 11> mnuTimerLatch{}; // 1-10
    QMenu* mnuLogicCategories = nullptr;
    QAction* mnuLogicCategoriesLocateAll = nullptr;
    QAction* mnuLogicCategoriesCloseAll = nullptr;
    std::vector<QAction*> mnuLogicCategoriesCategory;
    QAction* mnuGroupEditingFunctions = nullptr;
    QAction* mnuShowNumbers = nullptr;
    QAction* mnuHelpHelp = nullptr;
    QMenu* mnuQORontheWeb = nullptr;
    QAction* mnuQORHomePage = nullptr;
    QAction* mnuQORkvqxHomePage = nullptr;
    QAction* mnuQORlvqx = nullptr;
    QAction* mnuSoftwareFTPSite = nullptr;
    QAction* mnuAbout = nullptr;

    // Controls.
    QLabel* lblGroup = nullptr;
    std::array<QLabel*, 9> lblGroupNumber{}; // 1-8
    QLabel* lblTimerLatchUnit = nullptr;
    std::array<QLabel*, 11> lblUnit{}; // 1-10
    QLabel* lblSelectedInput = nullptr;
    QLabel* lblFileName = nullptr;
    QPushButton* cmdbtnSave = nullptr;
    std::array<QLineEdit*, 17> txtPlo{}; // 1-16
    // On the small screen, an input whose label one line would narrow below
    // the letters the designed screen shows: the label on two lines over its
    // box, which then keeps its text but paints none of it. Hidden otherwise.
    std::array<QLabel*, 17> txtPloLines{}; // 1-16
    QLineEdit* txtTimerPU = nullptr;
    QLineEdit* txtTimerDO = nullptr;
    QLabel* lblPUTime = nullptr;
    QLabel* lblDOTime = nullptr;
    QGroupBox* fraMapRelayOutput = nullptr;
    std::map<int, QCheckBox*> cbxOutputMap;
    common::ui::SurfaceWidget* picture = nullptr;

private:
    // Widens the window to the diagram and keeps it on the screen;
    // toDiagramWidth: narrows it too (a new relay map), unless maximized.
    void fitDiagramOnScreen(bool toDiagramWidth = false);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildControls();
    // At the design place in twips, scaled to the window's screen.
    void placeScaled(QWidget* w, double left, double top, double width, double height);
    void selectInput(int index);
    void showInputs();
    // The gate input boxes' font at the window's scale, before a long label
    // narrows it.
    QFont inputFont() const;
    // Shows input index's text on two lines where one line on the small
    // screen would narrow its letters below the designed screen's.
    void showOnTwoLinesWhereNarrowed(int index, const QString& text);
    std::array<QRect, 17> txtPloPlace_{}; // each box's place on one line
    void redrawDiagram();
    void showOuterGates(bool show);
    void timerChange(int which, QLineEdit* box, QLabel* readout);
    bool timerKeyPress(int keyAscii);
    // Whether a shown, enabled command of the menus has key as its shortcut.
    bool menuShortcutFor(const QKeyEvent& key) const;
    std::tm now() const;
    void setKrv710PartsShown(bool shown);
    void showGroupEntries(int groupEntries);
    void markSelected(QLabel* label, bool selected);
    void runDialog(QDialog& dialog);
    // A graphic run starts (true) or ends (false): the user's input to the
    // windows that show or edit the logic is dropped and every command but
    // Exit is off meanwhile.
    void setPrintRun(bool running);
    bool blockedDuringPrintRun(QObject* watched, QEvent* event) const;
    void Open_Web_Page(const std::string& address);
    void Show_Browser_Error(int32_t code);
    // The browser of the Help menu's commands, made on first use; it keeps
    // the starts the desktop's opener has not answered yet.
    common::WebPageHost& browser();

    // LogicFileView
    void setBusy(bool busy) override;
    void setCaption(const std::string& caption) override;
    void setFileLabel(const std::string& text) override;
    void setRecentItem(int index, const std::string& caption, bool enabled, bool visible) override;
    void setRecentSeparatorVisible(bool visible) override;
    void closeCategoryWindows() override;
    bool chooseKrv710Version() override;
    void showLogic(int groupEntries, bool firstGroup) override;

    tembrak::session::TembrakSession& session_;
    // The session's, under the names the window's code uses.
    tembrak::logic::LogicState& state_;
    common::DialogService* dialogs_;
    common::UtilLib* config_;
    Options options_;
    std::unique_ptr<common::RecentFilesHandler> recent_;
    std::unique_ptr<tembrak::editor::LogicFileCommands> files_;
    common::ui::RecentFilesMenu* recentMenu_ = nullptr;

    tembrak::editor::DiagramView diagram_;
    float programVersion_ = 0;
    float scaleFactor_ = 1.0f;
    int designWidth_ = 0;
    int frameHeight_ = 3555;
    bool showNumbers_ = false;
    // While the window shows a unit, the boxes' handlers do not mark the
    // logic changed: only the user's edits do.
    bool showingUnit_ = false;
    bool loaded_ = false;
    common::ui::UnloadOnce unloaded_;

    std::vector<formCategoryTembrak*> categoryWindows_;
    std::vector<bool> categoryShown_;
    std::vector<tembrak::editor::CategorySlot> categorySlots_;
    int shownCategoryWindowCount_ = 0;

    std::unique_ptr<common::ui::ProgramPrinter> printer_;
    QPointer<formGroupEditingFunctions> groupEditing_;
    QPointer<QWidget> aboutBox_;
    bool printingForm_ = false;
    // The print dialog while File > Print runs it; a graphic run's state.
    QPointer<formPrintTembrak> printDialog_;
    bool printRun_ = false;
    std::unique_ptr<QObject> runInputDrop_;
    std::vector<QPointer<QAction>> actionsOffDuringRun_;
    // Exit (or the close box) during a graphic run: done when the run has
    // stopped after the page in progress.
    enum class AfterPrint { Nothing, Exit, Close };
    AfterPrint afterPrint_ = AfterPrint::Nothing;
    // Declared last, so that it goes first.
    std::unique_ptr<common::WebPageHost> browser_;
};

} // namespace tembrak::editor::ui
