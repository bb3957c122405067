#pragma once
// Dandrix32's main window: its menus, the two file labels, and the start-up
// and closing of the program. The commands themselves are FileCommands, which
// open the program's windows through ShellWindows. It works on the session it
// is given (DandrixProgram owns both) and owns the windows it opens, its
// commands, the recent-files list and the printer of the run.

#include "common/DialogService.h"
#include "common/InstalledPrinters.h"
#include "common/RecentFilesHandler.h"
#include "common/RuntimeError.h"
#include "dandrix/session/DandrixSession.h"
#include "dandrix/session/ui/WindowContext.h"
#include "dandrix/shell/FileCommands.h"
#include "dandrix/shell/ShellView.h"

#include "common/ui/DesktopOpener.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QDialog;
class QLabel;
class QMenu;

namespace common::ui {
class ProgramPrinter;
class RecentFilesMenu;
} // namespace common::ui

namespace dandrix::checking::ui {
class formDisplayParamErrors;
class formProblem;
} // namespace dandrix::checking::ui

namespace dandrix::editing::ui {
class formCompare;
class formEditSettings;
} // namespace dandrix::editing::ui

class QDialog;

namespace dandrix::shell::ui {

class FormCatalogNumber;

class FormSEA : public QMainWindow, public dandrix::shell::ShellView
{
    Q_OBJECT

public:
    struct Options
    {
        std::vector<std::string> arguments; // the command line's arguments
        // The folder the program was started in, against which relative
        // paths are resolved; empty: the current folder when the window is
        // made, before the start-up makes the home folder current.
        std::string startFolder;
        // Dialogs go through this service when given (tests), else through
        // Qt's, which the program makes.
        common::DialogService* dialogs = nullptr;
        // Opens a web page or a help file (a file: address) in the user's
        // browser, false when none started; tests replace it.
        std::function<bool(const std::string& address)> openExternal;
        // The installed printers; when null the printing system's (tests
        // give a fixed set).
        const common::InstalledPrinters* printers = nullptr;
        // Runs the program's own modal windows (options, catalog number)
        // instead of exec(); tests drive them through it.
        std::function<void(QDialog&)> runDialog;
        // Runs the settings editing window once it is shown modally; empty:
        // exec(). Tests drive and close the window in it.
        std::function<void(QDialog&)> runEditSettings;
    };

    // The session must outlive the window.
    FormSEA(dandrix::session::DandrixSession& session, Options options);
    ~FormSEA() override;

    // The start-up: slots, configuration, recent files and the menus' start
    // states. The program runs it once, with the window made and its
    // dialogs' owner set, before Form_Load.
    void Form_Initialize();
    // Loading: menus, placement, showing the window, then the command line.
    void Form_Load();

    // A run-time error of the model that reached a command: told, and the
    // command ends; the program stays, and with it the work not yet saved.
    void tellCommandError(const common::RuntimeError& error);
    template <class Command>
    void runCommand(const Command& command)
    {
        try {
            command();
        } catch (const common::RuntimeException& e) {
            tellCommandError(e.error());
        }
    }

    dandrix::session::DandrixSession& session() { return session_; }
    dandrix::shell::FileCommands& commands() { return *commands_; }
    // What the windows it opens are handed: the session, its windows, the
    // printer and this window as their owner.
    dandrix::session::ui::WindowContext windowContext();

    // Commands that need the window itself.
    void FileExit_Click();
    void mnuHomeDir_Click();
    void mnuAbout_Click();
    // The text listing's commands and the problem list. Their menu entries
    // stay hidden, as the program's design has them.
    void FileOpen_Click();
    void FileSave_Click();
    void FileSaveAs_Click();
    void mnuShowProblems_Click();
    // Shows the correction report, owned by this window, not modal; one that
    // is open already is brought to the front as it is.
    void showErrorReport();

    // The problem list window, made on first use; it lives until the program ends.
    dandrix::checking::ui::formProblem& problemWindow();
    // The correction report while it is open, else null.
    dandrix::checking::ui::formDisplayParamErrors* errorReport() const;
    // The print dialog, modal; the comparison window, not modal (one that
    // is open already is brought to the front as it is).
    void showPrint();
    void showCompare();
    // The parameter limits of the slot on show, printed ("Print Limits" of
    // the editing window).
    void printLimits();
    // The comparison window once made, until it is closed from its title bar.
    dandrix::editing::ui::formCompare* compareWindow() const;
    // The printer every printout of the run goes to, with the printer and
    // font the print dialogs choose.
    common::ui::ProgramPrinter& printer();
    // The settings editing window on the current slot, made on first use and
    // kept for the run: modal, or shown without waiting.
    void showEditSettings(bool modal);
    dandrix::editing::ui::formEditSettings& editSettingsWindow();

    // ShellView
    void setCaption(const std::string& caption) override;
    void setFileLabel(int slot, const std::string& text) override;
    void setBusy(bool busy) override;
    void showMenus(const dandrix::shell::ShellMenus& menus) override;
    void openUrl(const std::string& address, common::BrowserStarted done) override;
    // Without a browser: the help page in a window of the program's own.
    bool showPage(const std::string& path) override;
    void setRecentItem(int index, const std::string& caption, bool enabled, bool visible) override;
    void setRecentSeparatorVisible(bool visible) override;

    // Menus, as the program's design names them.
    QMenu* File = nullptr;
    QAction* mnuNew = nullptr;
    QAction* FileOpen = nullptr;
    QAction* mnuOpenDownload = nullptr;
    QMenu* mnuOpenUpdateVersion = nullptr;
    std::array<QAction*, 10> mnuUpdateVersion{};
    QAction* FileSave = nullptr;
    QAction* FileSaveAs = nullptr;
    QAction* mnuSaveUploadFile = nullptr;
    QMenu* mnuSaveAsOldVersion = nullptr;
    std::array<QAction*, 9> mnuSaveOldVersion{};
    QAction* mnuFileChangeVerTo = nullptr;
    QAction* mnuSavePLG = nullptr;
    QAction* mnuHomeDir = nullptr;
    QAction* FilePrint = nullptr;
    QAction* mnuFileBar4 = nullptr;
    QAction* FileExit = nullptr;
    QMenu* Editor = nullptr;
    std::array<QAction*, 3> mnuEditSettings{}; // 1 and 2
    QAction* mnuErrorReport = nullptr;
    QAction* mnuShowProblems = nullptr;
    QAction* mnuEditorAdvisorCompare = nullptr;
    QAction* mnuEditorAdvisorLoadSecondSettingsFile = nullptr;
    QMenu* Help = nullptr;
    QAction* Manual = nullptr;
    QAction* SEA = nullptr;
    QMenu* mnuQORontheWeb = nullptr;
    QAction* mnuQORlvqx = nullptr;
    QAction* Bar5 = nullptr;
    QAction* Reference = nullptr;
    QAction* mnuAbout = nullptr;
    QLabel* lblPrimaryFile = nullptr;
    QLabel* lblSecondaryFile = nullptr;
    common::ui::RecentFilesMenu* recentMenu = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void Form_Unload();
    // A modal window of this program: through Options::runDialog when given.
    void runDialog(QDialog& dialog);
    std::optional<std::string> askCatalogNumber(const std::string& slotNumber);

    dandrix::session::DandrixSession& session_;
    Options options_;
    std::unique_ptr<common::RecentFilesHandler> recent_;
    // The windows the commands open, all of them this window's.
    class ProgramWindows : public dandrix::shell::ShellWindows
    {
    public:
        explicit ProgramWindows(FormSEA& form) : form_(form) {}
        void showErrorReport() override { form_.showErrorReport(); }
        void showPrint() override { form_.showPrint(); }
        void showCompare() override { form_.showCompare(); }
        void showNewFileOptions() override;
        void showKrv710Options() override;
        void showEditSettings(bool modal) override { form_.showEditSettings(modal); }
        void printLimits() override { form_.printLimits(); }

    private:
        FormSEA& form_;
    };
    ProgramWindows programWindows_{*this};
    std::unique_ptr<dandrix::checking::ui::formProblem> problemWindow_;
    std::unique_ptr<dandrix::editing::ui::formEditSettings> editSettings_;
    QPointer<dandrix::checking::ui::formDisplayParamErrors> errorReport_;
    std::unique_ptr<common::ui::ProgramPrinter> printer_;
    QPointer<dandrix::editing::ui::formCompare> compare_;
    std::unique_ptr<dandrix::shell::FileCommands> commands_;
    // The browser of the Help menu, made on first use; it keeps the starts
    // the desktop's opener has not answered yet, and goes first.
    std::unique_ptr<common::ui::DesktopOpener> opener_;
    bool closeAsked_ = false;                    // Exit has asked about unsaved changes already
    FormCatalogNumber* catalogWindow_ = nullptr; // made on first use and kept
};

} // namespace dandrix::shell::ui
