/*
 * Builds the main window and its menu bar and stands between the user and FileCommands: most menu
 * entries call a command there, and the commands act back on the window through ShellView and open
 * further windows through ProgramWindows. The constructor makes the commands before the menus;
 * Form_Initialize and then Form_Load finish the start-up. Menu states are kept in commands_->menus
 * and reach the screen through showMenus, so a change is made there first. Closing runs through
 * closeEvent, which settles unsaved changes before Form_Unload stores the placements. The editing
 * and checking windows are handed the session, the printer and this window as one WindowContext.
 */
#include "dandrix/shell/ui/FormSEA.h"

#include "common/AboutText.h"
#include "common/Maker.h"
#include "common/RuntimeError.h"
#include "common/StartFolder.h"
#include "common/StoredPath.h"
#include "common/ui/GuardedApplication.h"
#include "common/ui/HelpPageWindow.h"
#include "common/ui/ProgramIcon.h"
#include "common/ui/ProgramPrinter.h"
#include "common/ui/RecentFilesMenu.h"
#include "common/ui/StartUpMessages.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetPlacement.h"
#include "common/ui/formAbout.h"
#include "common/ui/formHomeDir.h"
#include "dandrix/checking/ui/formDisplayParamErrors.h"
#include "dandrix/checking/ui/formProblem.h"
#include "dandrix/editing/ui/SettingsPrinting.h"
#include "dandrix/editing/ui/formCompare.h"
#include "dandrix/editing/ui/formEditSettings.h"
#include "dandrix/editing/ui/formPrint.h"
#include "dandrix/model/SettingsVersion.h"
#include "dandrix/shell/CommandLine.h"
#include "dandrix/shell/ui/FormCatalogNumber.h"
#include "dandrix/shell/ui/formKrv710Options.h"
#include "dandrix/shell/ui/formNewFileOptions.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

using dandrix::shell::MenuState;

namespace {
void apply(QAction* action, const MenuState& state)
{
    action->setVisible(state.visible);
    action->setEnabled(state.enabled);
}
void apply(QMenu* menu, const MenuState& state)
{
    // menuAction() is the entry that stands for the menu in its parent. Calling setVisible on the
    // QMenu itself would open or close the popup instead.
    apply(menu->menuAction(), state);
}

} // namespace

namespace dandrix::shell::ui {

// The order matters: recent_ is made before commands_, which is given *recent_, and commands_
// before buildMenus, whose handlers refer to it and which shows its menu states at the end.
FormSEA::FormSEA(dandrix::session::DandrixSession& session, Options options)
    : session_(session), options_(std::move(options))
{
    if (options_.startFolder.empty())
        options_.startFolder = common::currentFolder();
    setWindowIcon(common::ui::programIcon(common::ui::SuiteProgram::Dandrix32));
    // The callback holds this window, while the session's model outlives it, so the destructor
    // empties it again.
    session_.state().model.askCatalogNumber = [this](const std::string& slotNumber) {
        return askCatalogNumber(slotNumber);
    };
    recent_ = std::make_unique<common::RecentFilesHandler>(common::RecentFilesHandler::forUtilLib(
        session_.dialogs(), session_.config(),
        common::RecentFilesHandler::SaveFailure::UtilLibWarning));
    // An error of the model that a handler of any of the program's windows
    // lets through is told here, not the end of the program.
    if (auto* app = common::ui::GuardedApplication::instance())
        app->setErrorHandler([this](const common::RuntimeError& e) { tellCommandError(e); });
    // The commands get this window as their ShellView and programWindows_ for opening others.
    // Being declared after recent_ and programWindows_, commands_ is destroyed before both.
    commands_ = std::make_unique<dandrix::shell::FileCommands>(session_.state(), session_.config(),
                                                               *recent_, *this, programWindows_);

    setWindowTitle(common::ui::toReadableQString(commands_->caption));
    buildMenus();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    lblPrimaryFile = new QLabel("Primary File:", central);
    lblSecondaryFile = new QLabel("Secondary File", central);
    layout->addWidget(lblPrimaryFile);
    layout->addWidget(lblSecondaryFile);
    layout->addStretch();
    setCentralWidget(central);
    resize(640, 240);
}

void FormSEA::Form_Initialize()
{
    // The start-up runs on to the end of Form_Load.
    session_.config().writeFailures().setStartingUp(true);
    commands_->Form_Initialize(common::programVersionOf(SUITE_VERSION_MAJOR, SUITE_VERSION_MINOR),
                               SUITE_VERSION_REVISION);
}

// The report window refers to the printer, which goes before the widget
// tree would delete it. The session stays: its model asks this window no more.
FormSEA::~FormSEA()
{
    // The handler set in the constructor captures this window and has to go before it does.
    // instance() can be null, in which case no handler was set either.
    if (auto* app = common::ui::GuardedApplication::instance())
        app->setErrorHandler({});
    session_.state().model.askCatalogNumber = {};
    // Both pointers are QPointers: deleting a null one does nothing, and a deleted window also
    // leaves its parent's list of children, so the widget tree does not delete it a second time.
    delete errorReport_;
    delete compare_;
    // editSettings_ is declared before printer_, so left to the members' own order it would be
    // destroyed after the printer it was handed.
    editSettings_.reset();
}

void FormSEA::buildMenus()
{
    // The handlers below capture c by reference. It names the object commands_ owns, not a local
    // one, so they stay valid after this function returns, as long as commands_ is not replaced.
    dandrix::shell::FileCommands& c = *commands_;
    // Each entry made here runs its handler through runCommand, so a RuntimeException ends in a
    // message and does not travel up through Qt's event loop.
    auto add = [this](QMenu* menu, const char* caption, auto handler) {
        QAction* a = menu->addAction(caption);
        connect(a, &QAction::triggered, this, [this, handler] { runCommand(handler); });
        return a;
    };

    File = menuBar()->addMenu("&File");
    mnuNew = add(File, "&New...", [&c] { c.mnuNew_Click(); });
    FileOpen = add(File, "Open File (*.txt)...", [this] { FileOpen_Click(); });
    mnuOpenDownload = add(File, "&Open Settings File...", [&c] { c.mnuOpenDownload_Click(); });
    mnuOpenDownload->setShortcut(QKeySequence("Ctrl+O"));
    mnuOpenUpdateVersion = File->addMenu("Open && &Update Settings Version");
    // Letter, version text and command argument all come from the same i: i = 2 gives "&C)", the
    // text of kSettingsVersions[2] and mnuUpdateVersion_Click(2). The table therefore needs at
    // least ten entries, in the order the command counts them.
    for (int i = 0; i < 10; ++i) {
        const QString caption =
            QString("&%1) To Settings Ver %2...")
                .arg(QChar('A' + i))
                .arg(QString::fromStdString(dandrix::model::settingsVersionText(
                    dandrix::model::kSettingsVersions[static_cast<std::size_t>(i)])));
        // The bytes of toUtf8() live until the end of this statement, which is long enough:
        // addAction makes its own QString from them.
        mnuUpdateVersion[static_cast<std::size_t>(i)] =
            add(mnuOpenUpdateVersion, caption.toUtf8().constData(),
                [&c, i] { c.mnuUpdateVersion_Click(i); });
    }
    FileSave = add(File, "&Save (*.txt)...", [this] { FileSave_Click(); });
    FileSaveAs = add(File, "Save &As (*.txt)...", [this] { FileSaveAs_Click(); });
    mnuSaveUploadFile = add(File, "&Save Settings File...", [&c] { c.mnuSaveUploadFile_Click(); });
    mnuSaveAsOldVersion = File->addMenu("Save as Old Settings &Version");
    static constexpr const char* kOldCaptions[9] = {
        "&A) Settings Ver 1.10...", "&B) Settings Ver 1.20...", "&C) Settings Ver 1.24...",
        "&D) Settings Ver 1.25...", "&E) Settings Ver 1.26...", "&F) Settings Ver 1.27...",
        "&G) Settings Ver 1.28...", "&G) Settings Ver 1.29...", "&H) Settings Ver 2.30..."};
    // The position in kOldCaptions is also the index passed to the command and the index showMenus
    // uses for the entry's state, so a caption cannot be moved on its own.
    for (int i = 0; i < 9; ++i)
        mnuSaveOldVersion[static_cast<std::size_t>(i)] =
            add(mnuSaveAsOldVersion, kOldCaptions[i], [&c, i] { c.mnuSaveOldVersion_Click(i); });
    mnuFileChangeVerTo = add(File, "&Change Version To...", [&c] { c.mnuFileChangeVerTo_Click(); });
    mnuSavePLG = add(File, "Save *.P&L...", [&c] { c.mnuSavePLG_Click(); });
    File->addSeparator();
    mnuHomeDir = add(File, "&Home Directory...", [this] { mnuHomeDir_Click(); });
    File->addSeparator();
    FilePrint = add(File, "&Print...", [&c] { c.FilePrint_Click(); });
    FilePrint->setShortcut(QKeySequence("Ctrl+P"));
    File->addSeparator();
    // Kept because RecentFilesMenu is given this separator together with the menu. Exit is added
    // afterwards and so stands below it.
    mnuFileBar4 = File->addSeparator();
    recentMenu = new common::ui::RecentFilesMenu(*File, mnuFileBar4);
    // The recent files do not pass through add, so runCommand is called here to give them the same
    // handling of errors.
    connect(
        recentMenu, &common::ui::RecentFilesMenu::recentFileChosen, this,
        [this, &c](int index) { runCommand([&c, index] { c.mnuFileRecentFiles_Click(index); }); });
    FileExit = add(File, "E&xit", [this] { FileExit_Click(); });

    Editor = menuBar()->addMenu("&Editor-Advisor");
    // The index is the slot number, 1 for primary and 2 for secondary. Element 0 stays null and
    // must not be used.
    mnuEditSettings[1] =
        add(Editor, "Edit Settings &PRIMARY...", [&c] { c.mnuEditSettings_Click(1); });
    mnuEditSettings[2] =
        add(Editor, "Edit Settings &SECONDARY...", [&c] { c.mnuEditSettings_Click(2); });
    mnuErrorReport = add(Editor, "Show &Error Report...", [&c] { c.mnuErrorReport_Click(); });
    mnuShowProblems = add(Editor, "Show Pro&blems...", [this] { mnuShowProblems_Click(); });
    // showMenus does not touch this entry, so it stays hidden and disabled after this.
    mnuShowProblems->setVisible(false);
    mnuShowProblems->setEnabled(false);
    mnuEditorAdvisorCompare = add(Editor, "&Compare Primary and Secondary Settings...",
                                  [&c] { c.mnuEditorAdvisorCompare_Click(); });
    mnuEditorAdvisorLoadSecondSettingsFile = add(Editor, "&Load Second Settings File...", [&c] {
        c.mnuEditorAdvisorLoadSecondSettingsFile_Click();
    });

    Help = menuBar()->addMenu("&Help");
    Manual = add(Help, "Settings &Manual", [&c] { c.Manual_Click(); });
    SEA = add(Help, "Editor &Help", [&c] { c.SEA_Click(); });
    Help->addSeparator();
    mnuQORontheWeb = Help->addMenu("QOR on the &Web");
    mnuQORlvqx = add(mnuQORontheWeb, (std::string("&QOR ") + common::maker::kDivision).c_str(),
                     [&c] { c.mnuQORlvqx_Click(); });
    Bar5 = Help->addSeparator();
    Bar5->setVisible(false);
    Reference = Help->addAction("&References");
    Reference->setVisible(false);
    Help->addSeparator();
    mnuAbout = add(Help, "&About...", [this] { mnuAbout_Click(); });
    // Comes last, since showMenus uses the actions and menus made above without testing them for
    // null.
    showMenus(commands_->menus);
}

void FormSEA::tellCommandError(const common::RuntimeError& error)
{
    // A command that threw may have left the wait cursor on: FileSave_Click, for one, sets it
    // before saving and would not reach its own setBusy(false).
    setBusy(false);
    session_.dialogs().message(
        common::errorReportText("There was an error trying to carry out the command.", error),
        common::Buttons::Ok, common::Icon::Exclamation);
}

void FormSEA::Form_Load()
{
    // Lives until the function returns, even by an exception, and so also covers the command
    // line's files opened near the end.
    const common::StartUpWarnings startUp(session_.config().writeFailures());
    commands_->Form_Load();
    // The stored placement goes in first, so that fitOnScreen works on the geometry the window
    // will really have. Both come before show(), which spares the user a window that jumps.
    common::ui::restorePlacement(*this, session_.config(), dandrix::shell::kSection,
                                 common::dandrixkeys::MainWindow());
    common::ui::fitOnScreen(*this); // as wide as a 640-pixel screen without its frame
    show();
    // The start-up's failed writes, held since Form_Initialize, over the window.
    common::ui::tellStartUpMessagesOver(*this, session_.config().writeFailures());
    const std::string line = dandrix::shell::commandLineText(options_.arguments);
    if (!line.empty())
        commands_->processCommandLine(line, options_.startFolder);
    // Told a second time, because carrying out the command line may have added failures since the
    // first call.
    common::ui::tellStartUpMessagesOver(*this, session_.config().writeFailures());
}

// Asks in the Exit form of the question (2, where the close box passes 1) and notes that it has
// asked. close() then calls closeEvent before it returns, which sees closeAsked_ and does not ask
// again.
void FormSEA::FileExit_Click()
{
    if (!commands_->Ask_Save_Changes(2))
        return;
    closeAsked_ = true;
    close();
}

void FormSEA::closeEvent(QCloseEvent* event)
{
    // From the close box: the questions with Yes and No; a cancelled save keeps the window.
    if (!closeAsked_ && !commands_->Ask_Save_Changes(1)) {
        event->ignore();
        return;
    }
    // The flag counts for one closing. Left set, a later closing from the close box would skip the
    // question about unsaved changes.
    closeAsked_ = false;
    Form_Unload();
    // Its owned windows go with it.
    if (problemWindow_)
        problemWindow_->hide();
    event->accept();
}

// Called from closeEvent once the closing is settled, while the windows still exist and can report
// their places.
void FormSEA::Form_Unload()
{
    common::ui::savePlacement(*this, session_.config(), dandrix::shell::kSection,
                              common::dandrixkeys::MainWindow());
    commands_->saveClosingKeys();
    // Windows that closing only hid save their places as the program ends.
    if (editSettings_)
        editSettings_->Form_Unload();
    // A compare window closed from its title bar is deleted, which turns compare_ null, so this
    // reaches one that was hidden but not closed.
    if (compare_ && compare_->isHidden()) // one still shown saves as it closes
        compare_->Form_Unload();
}

void FormSEA::mnuHomeDir_Click()
{
    common::ui::formHomeDir dialog(
        session_.dialogs(), commands_->SeaHomeDirectory,
        [this](const std::string& section, const std::string& folder) {
            // Both calls must name the same section and key, since keepPathBytes deals with the
            // entry just written.
            session_.config().Write_Ini_String(std::string("HomeDir"), folder, section);
            common::keepPathBytes(session_.config().ini(), section, "HomeDir", folder);
        },
        dandrix::shell::kSection, this);
    dialog.setWindowTitle("Dandrix Home Directory");
    dialog.exec();
    // Taken over however the dialog ended; the result of exec() is not looked at.
    commands_->SeaHomeDirectory = dialog.homeFolder();
}

void FormSEA::mnuAbout_Click()
{
    common::ui::showAboutBox(this, "Dandrix - KRV720 Settings Editor & Advisor",
                             common::aboutVersionText(commands_->SeaProgramVersion),
                             common::aboutBuildText(SUITE_VERSION_REVISION), windowIcon(),
                             QString::fromUtf8(common::maker::kCompany));
}

// --- Text listing, problem list and correction report -----------------------------

dandrix::checking::ui::formProblem& FormSEA::problemWindow()
{
    if (!problemWindow_)
        problemWindow_ = std::make_unique<dandrix::checking::ui::formProblem>(windowContext());
    return *problemWindow_;
}

// When nothing was read, title, menus and problem list stay as they were. Otherwise the title
// follows the new file and the problem window opens on the list the result names.
void FormSEA::FileOpen_Click()
{
    const dandrix::checking::SettingsListing::OpenResult result =
        session_.listing().FileOpen_Click();
    if (!result.read)
        return;
    commands_->Set_Window_Title();
    // The changes go into the commands' own states, not straight to the actions. A later showMenus
    // would otherwise set the actions back to the old values.
    dandrix::shell::ShellMenus& menus = commands_->menus;
    menus.Editor.enabled = true;
    menus.FileSave.enabled = true;
    menus.FileSaveAs.enabled = true;
    showMenus(menus);
    dandrix::checking::ui::formProblem& problems = problemWindow();
    problems.selectList(result.select);
    problems.showWindow();
}

void FormSEA::FileSave_Click()
{
    // A copy, because saving can change TextFileName. With "a.txt" before and after, the title
    // stays; if the user picked "b.txt" on the way, the names differ and the title is set anew.
    const std::string before = session_.state().checking.TextFileName;
    setBusy(true);
    const bool saved = session_.listing().FileSave_Click();
    setBusy(false);
    // Save went on as Save As: the title follows as after Save As.
    if (saved && session_.state().checking.TextFileName != before)
        commands_->Set_Window_Title();
}

void FormSEA::FileSaveAs_Click()
{
    if (!session_.listing().FileSaveAs_Click())
        return;
    commands_->Set_Window_Title();
    // After a successful Save As there is a file for plain Save to write to. Just the enabled flag
    // is set; whether the entry is visible is left alone.
    commands_->menus.FileSave.enabled = true;
    showMenus(commands_->menus);
}

void FormSEA::mnuShowProblems_Click()
{
    problemWindow().showWindow();
}

// errorReport_ turns null when the report is deleted, and the next call then makes a new one.
// Form_Activate follows each showing, of a new report or an old one.
void FormSEA::showErrorReport()
{
    // A report still open from an earlier check lists this one's corrections.
    if (errorReport_)
        errorReport_->listCorrections();
    else
        errorReport_ = new dandrix::checking::ui::formDisplayParamErrors(windowContext());
    errorReport_->show();
    errorReport_->raise();
    errorReport_->activateWindow();
    errorReport_->Form_Activate();
}

dandrix::checking::ui::formDisplayParamErrors* FormSEA::errorReport() const
{
    return errorReport_;
}

// The dialog is made anew for each call and gone on return, while the printer it works with
// belongs to this window and keeps what was chosen.
void FormSEA::showPrint()
{
    dandrix::editing::ui::formPrint dialog(windowContext());
    dialog.Form_Load();
    dialog.exec();
}

void FormSEA::showCompare()
{
    if (!compare_) {
        compare_ = new dandrix::editing::ui::formCompare(windowContext());
        // Closed from its title bar it is gone; the next showing builds anew.
        compare_->setAttribute(Qt::WA_DeleteOnClose);
        // Form_Load runs once for each window made, Form_Activate below at every showing.
        compare_->Form_Load();
    }
    compare_->show();
    compare_->raise();
    compare_->activateWindow();
    compare_->Form_Activate();
}

dandrix::editing::ui::formCompare* FormSEA::compareWindow() const
{
    return compare_;
}

void FormSEA::ProgramWindows::showNewFileOptions()
{
    formNewFileOptions dialog(form_.commands(), &form_);
    dialog.Form_Load();
    form_.runDialog(dialog);
    // Settles a dialog that runDialog returned from without its being closed, as a replacement for
    // exec() may do.
    dialog.finish();
}

void FormSEA::ProgramWindows::showKrv710Options()
{
    formKrv710Options dialog(form_.commands(), &form_);
    dialog.Form_Load();
    form_.runDialog(dialog);
    dialog.finish();
}

void FormSEA::runDialog(QDialog& dialog)
{
    // The catalog window is used again and again. Without this, an Accepted from the last time
    // would still stand if options_.runDialog returned without closing the window, and would pass
    // for a new answer.
    dialog.setResult(QDialog::Rejected);
    if (options_.runDialog)
        options_.runDialog(dialog);
    else
        dialog.exec();
}

// The model calls this through the callback set in the constructor. The window is a child of this
// one and is deleted with it, so catalogWindow_ needs no delete.
std::optional<std::string> FormSEA::askCatalogNumber(const std::string& slotNumber)
{
    if (!catalogWindow_)
        catalogWindow_ = new FormCatalogNumber(this);
    FormCatalogNumber& window = *catalogWindow_;
    window.Form_Activate(slotNumber);
    runDialog(window);
    // Escape and the close box keep the slot's number.
    if (window.result() != QDialog::Accepted)
        return std::nullopt;
    return window.ReturnCatalogNumber();
}

dandrix::editing::ui::formEditSettings& FormSEA::editSettingsWindow()
{
    if (!editSettings_)
        editSettings_ = std::make_unique<dandrix::editing::ui::formEditSettings>(windowContext());
    return *editSettings_;
}

// One window serves both ways of showing, so its modality is set each time, and before it is
// shown: Qt ignores a change on a visible window. Not modal, the call returns at once; modal, it
// returns when runEditSettings or exec() does.
void FormSEA::showEditSettings(bool modal)
{
    dandrix::editing::ui::formEditSettings& w = editSettingsWindow();
    w.setModal(modal);
    w.prepareShow();
    if (!modal) {
        w.show();
        return;
    }
    if (options_.runEditSettings) {
        w.show();
        options_.runEditSettings(w);
    } else {
        w.exec();
    }
}

void FormSEA::printLimits()
{
    auto& m = session_.state().model;
    dandrix::editing::ui::printParameterLimits(printer(), m.current(), m.dialogs());
}

// Asking for the context also makes the printer if there is none yet, so the first window opened
// with it brings the printer into being.
dandrix::session::ui::WindowContext FormSEA::windowContext()
{
    return {session_, programWindows_, printer(), *this};
}

common::ui::ProgramPrinter& FormSEA::printer()
{
    if (!printer_)
        printer_ = std::make_unique<common::ui::ProgramPrinter>(options_.printers, true);
    return *printer_;
}

void FormSEA::setCaption(const std::string& caption)
{
    setWindowTitle(common::ui::toReadableQString(caption));
}

// Slot 1 is the primary file; any other number goes to the secondary label.
void FormSEA::setFileLabel(int slot, const std::string& text)
{
    (slot == 1 ? lblPrimaryFile : lblSecondaryFile)->setText(common::ui::toReadableQString(text));
}

// Calls are not counted: a single setBusy(false) ends the wait cursor, however many times it was
// set.
void FormSEA::setBusy(bool busy)
{
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

// Passes on the states it is given and remembers nothing. Entries not named here, such as New and
// Exit, keep the state buildMenus gave them.
void FormSEA::showMenus(const dandrix::shell::ShellMenus& m)
{
    apply(Editor, m.Editor);
    apply(mnuSaveUploadFile, m.mnuSaveUploadFile);
    apply(mnuSaveAsOldVersion, m.mnuSaveAsOldVersion);
    for (std::size_t i = 0; i < mnuSaveOldVersion.size(); ++i)
        apply(mnuSaveOldVersion[i], m.mnuSaveOldVersion[i]);
    apply(mnuFileChangeVerTo, m.mnuFileChangeVerTo);
    apply(mnuOpenUpdateVersion, m.mnuOpenUpdateVersion);
    apply(mnuSavePLG, m.mnuSavePLG);
    apply(FilePrint, m.FilePrint);
    apply(FileSave, m.FileSave);
    apply(FileSaveAs, m.FileSaveAs);
    // Set without asking m, so no state the commands keep can bring this entry back.
    FileOpen->setVisible(false);
    FileOpen->setEnabled(false);
    apply(mnuEditSettings[1], m.mnuEditSettings[1]);
    apply(mnuEditSettings[2], m.mnuEditSettings[2]);
    apply(mnuErrorReport, m.mnuErrorReport);
    apply(mnuEditorAdvisorCompare, m.mnuEditorAdvisorCompare);
}

void FormSEA::openUrl(const std::string& address, common::BrowserStarted done)
{
    // The opener is a member because the answer for done may come after this function has
    // returned.
    if (!opener_)
        opener_ = std::make_unique<common::ui::DesktopOpener>(options_.openExternal);
    opener_->open(address, std::move(done));
}

bool FormSEA::showPage(const std::string& path)
{
    return common::ui::showHelpPage(*this, path);
}

// recentMenu is null until buildMenus has run, so the commands may call this from Form_Initialize
// on, but not while they are being constructed.
void FormSEA::setRecentItem(int index, const std::string& caption, bool enabled, bool visible)
{
    recentMenu->setRecentItem(index, caption, enabled, visible);
}

void FormSEA::setRecentSeparatorVisible(bool visible)
{
    recentMenu->setRecentSeparatorVisible(visible);
}

} // namespace dandrix::shell::ui
