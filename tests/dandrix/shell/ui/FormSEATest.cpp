#include "dandrix/program/ui/DandrixProgram.h"
#include "tools/fixtures/dandrix/DefaultSettingsFile.h"

#include "common/AboutText.h"
#include "common/FileIo.h"
#include "common/IniFile.h"
#include "common/NumberFormat.h"
#include "common/ProgramFolder.h"
#include "common/RuntimeError.h"
#include "common/ScriptedDialogService.h"
#include "common/ui/RecentFilesMenu.h"
#include "common/ui/ScreenMetrics.h"
#include "dandrix/editing/ui/formEditSettings.h"
#include "dandrix/model/BinarySettingsFile.h"
#include "tools/fixtures/dandrix/SampleKrvSettings.h"

#include "support/ConfigurationFault.h"
#include "support/TempFolder.h"
#include "support/WindowTestFolder.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using dandrix::program::ui::DandrixProgram;
using dandrix::shell::OpenResult;
using dandrix::shell::ui::FormSEA;
using testsupport::TempFolder;

namespace {

// A KRV720 settings file of a version with group g's logic bytes all g.
std::vector<uint8_t> settingsFile(float version)
{
    return fixtures::defaultSettingsFile(version, [](dandrix::model::ParameterModel& model) {
        for (std::size_t g = 1; g <= 8; ++g)
            model.current().image.groups[g].logic.bytes.fill(static_cast<uint8_t>(g));
    });
}

std::string programVersionText()
{
    return common::formatNumber(common::programVersionOf(SUITE_VERSION_MAJOR, SUITE_VERSION_MINOR),
                                "#0.000000");
}

struct DandrixMainWindow : ::testing::Test
{
    testsupport::WindowTestFolder window;
    TempFolder& folder = window.folder;
    const std::filesystem::path& before = window.before;
    common::ScriptedDialogService dialogs{"Dandrix32"};
    std::unique_ptr<DandrixProgram> program;
    FormSEA* form = nullptr; // the program's main window

    std::string key(const std::string& section, const std::string& name) const
    {
        return window.key(section, name);
    }
    void ini(const std::string& text) const { folder.write("Haldrix.ini", text); }
    std::string file(const std::string& name, float version = 2.31f) const
    {
        const auto bytes = settingsFile(version);
        folder.write(name, std::string(bytes.begin(), bytes.end()));
        return folder.file(name);
    }
    // Started in the program folder unless a test names another folder.
    FormSEA& start(std::vector<std::string> arguments = {}, const std::string& startedIn = {})
    {
        FormSEA::Options options;
        options.arguments = std::move(arguments);
        options.startFolder = startedIn.empty() ? folder.path() : startedIn;
        options.dialogs = &dialogs;
        // The editing window that follows each open is closed at once.
        options.runEditSettings = [](QDialog& window) { window.hide(); };
        program = std::make_unique<DandrixProgram>(options);
        form = &program->mainWindow();
        form->Form_Load();
        return *form;
    }
    dandrix::model::SettingsSlot& slot(int n) { return form->session().state().model.slot(n); }
    std::string title() const { return form->windowTitle().toStdString(); }
};

std::string openTitle(const std::string& path, const char* version = "2.31")
{
    return std::string("KRV720 Settings Editor-Advisor - ( Settings Ver.") + version +
           " File: " + path + " )";
}

} // namespace

// --- Start-up -------------------------------------------------------------------

// The about box and the problem list belong to the main window: an open
// about box no longer keeps the program running after File > Exit.
TEST_F(DandrixMainWindow, ItsWindowsAreOwnedByTheMainWindow)
{
    FormSEA& f = start();
    f.show();
    f.mnuAbout_Click();
    QCoreApplication::processEvents();
    int owned = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != &f) {
            ++owned;
            EXPECT_EQ(w->parentWidget(), &f) << w->windowTitle().toStdString();
        }
    EXPECT_EQ(owned, 1);
    f.close();
}

TEST_F(DandrixMainWindow, FirstRunWritesTheKeysOfItsSection)
{
    FormSEA& f = start();
    EXPECT_EQ(key("Dandrix", "DandrixVersion"), programVersionText());
    EXPECT_EQ(key("Dandrix", "Revision"), std::to_string(SUITE_VERSION_REVISION));
    EXPECT_EQ(key("Dandrix", "HomeDir"), folder.path());
    EXPECT_EQ(key("Dandrix", "DefaultCurrentType"), "5");
    EXPECT_EQ(key("Dandrix", "LineFrequency"), "60");
    EXPECT_EQ(key("Dandrix", "DefaultSettingsVersion"), "2.31");
    for (const char* k : {"MainScreenMode", "MainWindowTop", "MainWindowLeft", "MainWindowHeight",
                          "MainWindowWidth"})
        EXPECT_NE(key("Dandrix", k), "<none>") << k;
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder.path()));

    EXPECT_EQ(title(), "DANDRIX - KRV720 Settings Editor & Advisor");
    EXPECT_EQ(f.lblPrimaryFile->text(), "Primary File:");
    EXPECT_EQ(f.lblSecondaryFile->text(), "Secondary File");
    EXPECT_EQ(slot(1).displayName, "None Selected");
    // Menu states at the end of loading.
    EXPECT_FALSE(f.Editor->menuAction()->isEnabled());
    EXPECT_FALSE(f.mnuSaveUploadFile->isEnabled());
    EXPECT_FALSE(f.mnuSaveAsOldVersion->menuAction()->isEnabled());
    EXPECT_FALSE(f.FilePrint->isEnabled());
    EXPECT_FALSE(f.mnuEditSettings[2]->isEnabled());
    EXPECT_FALSE(f.mnuEditorAdvisorCompare->isEnabled());
    EXPECT_FALSE(f.mnuFileChangeVerTo->isVisible());
    EXPECT_FALSE(f.mnuSavePLG->isVisible()); // 2.31 has no logic records
    for (QAction* hidden : {f.FileOpen, f.FileSave, f.FileSaveAs, f.mnuShowProblems, f.Reference,
                            f.Bar5, f.mnuSaveOldVersion[0], f.mnuSaveOldVersion[1]})
        EXPECT_FALSE(hidden->isVisible()) << hidden->text().toStdString();
    EXPECT_EQ(f.mnuSaveOldVersion[7]->text(), "&G) Settings Ver 1.29...");
    EXPECT_EQ(f.mnuUpdateVersion[9]->text(), "&J) To Settings Ver 2.31...");
    EXPECT_EQ(f.mnuOpenDownload->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(f.mnuQORlvqx->text(), "&QOR Protection Systems Division");
    EXPECT_FALSE(f.mnuFileBar4->isVisible());

    f.FileExit_Click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(key("Dandrix", "DefaultSettingsVersion"), "2.31");
}

// A program folder the user may not write: the start-up warns once however
// many defaults it writes back, and goes on with them.
TEST_F(DandrixMainWindow, UnwritableConfigurationIsToldOnceAtStartAndTheDefaultsApply)
{
    window.blockConfigurationFile();
    start();
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder.path()));
    const std::string text = "There was an error saving the window position information for ";
    const std::string path = folder.file("Haldrix.ini");
    EXPECT_EQ(dialogs.messageTexts(),
              (std::vector<std::string>{text + "Dandrix to the file " + path + ".",
                                        text + "Dandrix Recent to the file " + path + "."}));
}

// Haldrix.ini that takes no write (a read-only program folder, a full disk):
// the start-up tells of the key it could not write back and of the recent
// list, and Exit of the main and editing windows' placements and of each of
// the three keys it keeps, as "Warning"s naming the file, while the main
// window still shows to own them; closing the editing window, time after
// time, tells nothing. The file stays as it was.
TEST_F(DandrixMainWindow, FailedConfigurationWritesAreToldAtStartAndAtExit)
{
    start();
    form->FileExit_Click();
    program.reset();
    // As a user has it, less one key the start-up writes back.
    std::string text = common::readFileText(folder.file("Haldrix.ini"));
    const std::string lineFrequency = "LineFrequency=60\r\n";
    ASSERT_NE(text.find(lineFrequency), std::string::npos);
    text.erase(text.find(lineFrequency), lineFrequency.size());
    const std::string settings = file("Line1.bin");

    const int ran = testsupport::forEachConfigurationFault(
        folder.path(), text, [&](const testsupport::ConfigurationFault& fault) {
            testsupport::WatchingDialogService watching{"Dandrix32"};
            std::vector<bool> mainShown;
            watching.onMessage = [&](const common::MessageRequest&) {
                mainShown.push_back(form != nullptr && form->isVisible());
            };
            FormSEA::Options options;
            options.arguments = {settings};
            options.startFolder = folder.path();
            options.dialogs = &watching;
            options.runEditSettings = [](QDialog& editing) {
                static_cast<dandrix::editing::ui::formEditSettings&>(editing).cmdClose_Click();
            };
            form = nullptr;
            program = std::make_unique<DandrixProgram>(options);
            form = &program->mainWindow();
            form->Form_Load();
            EXPECT_EQ(slot(1).fullName, settings);
            for (int again = 0; again < 2; ++again)
                form->commands().mnuEditSettings_Click(1);
            form->FileExit_Click();
            EXPECT_FALSE(form->isVisible());

            const std::string failed =
                "There was an error saving the window position information for Dandrix";
            const std::string inFile = " to the file " + fault.iniPath() + ".";
            std::vector<std::string> expected{failed + inFile, failed + " Recent" + inFile};
            expected.insert(expected.end(), 5, failed + inFile);
            EXPECT_EQ(watching.messageTexts(), expected);
            for (const auto& shown : watching.shown()) {
                EXPECT_EQ(shown.message.title, "Warning");
                EXPECT_EQ(shown.message.icon, common::Icon::Exclamation);
            }
            EXPECT_EQ(mainShown, std::vector<bool>(7, true));
            EXPECT_TRUE(fault.keptIni());
            program.reset();
            form = nullptr;
        });
    if (ran == 0)
        GTEST_SKIP() << "this machine gives the test no such folder";
}

// With Qt's dialogs, the start-up's warning waits for the main window and
// stands over it.
TEST_F(DandrixMainWindow, StartUpWarningOfQtDialogsBelongsToTheMainWindow)
{
    ini("[Dandrix]\r\nDandrixVersion=" + programVersionText() + "\r\nHomeDir=/no/such/folder\r\n");
    QString shown;
    QWidget* owner = nullptr;
    bool mainShown = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        shown = box->text();
        owner = box->parentWidget();
        mainShown = owner != nullptr && owner->isVisible();
        box->buttons().first()->click();
    });
    answer.start(10);
    FormSEA::Options options;
    options.startFolder = folder.path();
    program = std::make_unique<DandrixProgram>(options);
    program->start();
    answer.stop();
    EXPECT_TRUE(shown.startsWith("The HomeDir (Home Directory) path is invalid."))
        << shown.toStdString();
    EXPECT_TRUE(mainShown);
    EXPECT_EQ(owner, &program->mainWindow());
}

TEST_F(DandrixMainWindow, NewVersionRebuildsItsSectionButKeepsTheRecentList)
{
    const std::string recent = file("Line1.bin");
    ini("[Dandrix]\r\nDandrixVersion=1.000000\r\nHomeDir=/no/such/folder\r\nOldKey=1\r\n"
        "DefaultCurrentType=1\r\n[Dandrix Recent]\r\nRecent0=" +
        recent + ",Line1.bin,1\r\n");
    FormSEA& f = start();
    EXPECT_EQ(key("Dandrix", "DandrixVersion"), programVersionText());
    EXPECT_EQ(key("Dandrix", "OldKey"), "<none>");
    EXPECT_EQ(key("Dandrix", "DefaultCurrentType"), "5");
    EXPECT_EQ(key("Dandrix", "HomeDir"), folder.path());
    EXPECT_EQ(key("Dandrix Recent", "Recent0"), recent + ",Line1.bin,1");
    EXPECT_TRUE(dialogs.shown().empty()); // the bad folder went with the section
    EXPECT_EQ(f.recentMenu->item(0)->text(), "Line1.bin");
    EXPECT_TRUE(f.mnuFileBar4->isVisible());
}

TEST_F(DandrixMainWindow, BadHomeFolderIsWarnedAboutAndCorrectedAtClosing)
{
    ini("[Dandrix]\r\nDandrixVersion=" + programVersionText() +
        "\r\nHomeDir=/no/such/folder\r\nDefaultCurrentType=1\r\nLineFrequency=50\r\n"
        "DefaultSettingsVersion=1.2\r\n");
    FormSEA& f = start();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().message.title, "Warning");
    EXPECT_EQ(dialogs.last().message.icon, common::Icon::None);
    EXPECT_EQ(dialogs.last().message.text,
              "The HomeDir (Home Directory) path is invalid.  It has been set to the default "
              "path: " +
                  folder.path() + ".");
    EXPECT_EQ(f.commands().SeaHomeDirectory, folder.path());
    EXPECT_EQ(key("Dandrix", "HomeDir"), "/no/such/folder"); // rewritten only at closing
    EXPECT_TRUE(slot(1).isOneAmp());
    EXPECT_NE(slot(1).fiftyHzFlag, 0);
    EXPECT_EQ(slot(1).version, 1.2f);
    EXPECT_EQ(f.session().state().file.InputMapCount, 15);
    EXPECT_EQ(f.session().state().model.OutputMapCount, 15);
    EXPECT_TRUE(f.mnuSavePLG->isVisible());
    EXPECT_TRUE(f.mnuSavePLG->isEnabled());
    f.close();
    EXPECT_EQ(key("Dandrix", "HomeDir"), folder.path());
    EXPECT_EQ(key("Dandrix", "DefaultCurrentType"), "1");
    EXPECT_EQ(key("Dandrix", "DefaultSettingsVersion"), "1.2");
}

// --- Command line ---------------------------------------------------------------

// "cd records; Dandrix32 a.bin,b.bin": the start-up makes the home folder
// current, yet the names are those of the folder it was started in.
TEST_F(DandrixMainWindow, CommandLineFileForms)
{
    const std::string records = folder.file("records");
    std::filesystem::create_directory(records);
    const struct
    {
        std::vector<std::string> arguments;
        std::string primary;   // display name of slot 1
        std::string secondary; // display name of slot 2 ("" none)
        int current;
    } cases[] = {
        {{"a.bin,b.bin"}, "a.bin", "b.bin", 2},
        {{"a.bin,", "b.bin"}, "a.bin", "", 1}, // " b.bin" names no file
        {{"nofile.bin,b.bin"}, "None Selected", "b.bin", 2},
        {{"a.bin,b.bin,c.bin"}, "a.bin", "b.bin", 2},
        {{"a.bin,c.bin"}, "a.bin", "c.bin", 2},
        {{records + "/c.bin,./a.bin"}, "c.bin", "a.bin", 2},
        {{"Home.bin"}, "None Selected", "", 1}, // in the home folder, not in records
    };
    for (const auto& c : cases) {
        std::filesystem::remove(folder.file("Haldrix.ini"));
        file("records/a.bin");
        file("records/b.bin");
        file("records/c.bin", 1.29f);
        file("Home.bin");
        dialogs.clear();
        FormSEA& f = start(c.arguments, records);
        const std::string line = c.arguments[0];
        EXPECT_TRUE(dialogs.shown().empty()) << line;
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder.path())) << line;
        EXPECT_EQ(slot(1).displayName, c.primary) << line;
        EXPECT_EQ(slot(2).displayName, c.secondary) << line;
        EXPECT_EQ(f.session().state().model.CurrentSlot, c.current) << line;
        if (c.primary != "None Selected") {
            EXPECT_EQ(slot(1).fullName, records + "/" + c.primary) << line;
            EXPECT_EQ(f.lblPrimaryFile->text().toStdString(),
                      "Primary File: " + records + "/" + c.primary);
        }
        // Both files entered the list, the last one on top, by names that
        // open from anywhere.
        if (!c.secondary.empty()) {
            EXPECT_EQ(key("Dandrix Recent", "Recent0"),
                      records + "/" + c.secondary + "," + c.secondary + ",1");
        }
        // The command line does not enable the secondary slot's commands.
        EXPECT_FALSE(f.mnuEditSettings[2]->isEnabled()) << line;
        EXPECT_FALSE(f.mnuEditorAdvisorCompare->isEnabled()) << line;
        program.reset();
        std::filesystem::current_path(before);
    }
}

// --- Opening --------------------------------------------------------------------

TEST_F(DandrixMainWindow, OpenSetsTitleLabelsMenusAndRecentList)
{
    const std::string path = file("Line1.bin", 1.29f);
    FormSEA& f = start();
    dialogs.answerOpen(path);
    f.mnuOpenDownload->trigger();
    ASSERT_FALSE(dialogs.shown().empty());
    const auto& request = dialogs.shown()[0].file;
    EXPECT_EQ(request.title, "Open Krv7XX Primary Settings File");
    EXPECT_EQ(request.filter, "KRV720 Files (*.bin)|*.bin|KRV710 Download Files (*.DAT)|*.DAT");
    EXPECT_EQ(request.fileName, folder.path() + "/*.bin");
    EXPECT_EQ(request.defaultExtension, "bin");
    EXPECT_TRUE(request.fileMustExist);

    EXPECT_EQ(title(), openTitle(path, "1.29"));
    EXPECT_EQ(f.lblPrimaryFile->text().toStdString(), "Primary File: " + path);
    EXPECT_EQ(slot(1).displayName, "Line1.bin");
    EXPECT_EQ(slot(1).modifiedFlag, 0);
    EXPECT_TRUE(f.Editor->menuAction()->isEnabled());
    EXPECT_TRUE(f.mnuSaveUploadFile->isEnabled());
    EXPECT_TRUE(f.FilePrint->isEnabled());
    EXPECT_TRUE(f.mnuSavePLG->isVisible());
    EXPECT_TRUE(f.mnuSavePLG->isEnabled());
    EXPECT_TRUE(f.mnuSaveAsOldVersion->menuAction()->isEnabled());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(f.mnuSaveOldVersion[static_cast<std::size_t>(i)]->isVisible(), i <= 7) << i;
    EXPECT_EQ(key("Dandrix Recent", "Recent0"), path + ",Line1.bin,1");

    // A 2.31 file in the secondary slot: only its label changes.
    const std::string second = file("Line2.bin");
    dialogs.answerOpen(second);
    f.mnuEditorAdvisorLoadSecondSettingsFile->trigger();
    EXPECT_EQ(dialogs.last().file.title, "Open Krv7XX Secondary Settings File");
    EXPECT_EQ(f.session().state().model.CurrentSlot, 2);
    EXPECT_EQ(f.lblPrimaryFile->text().toStdString(), "Primary File: " + path);
    EXPECT_EQ(f.lblSecondaryFile->text().toStdString(), "Secondary File: " + second);
    EXPECT_EQ(title(), openTitle(second));
    EXPECT_FALSE(f.mnuSavePLG->isVisible());
    EXPECT_TRUE(f.mnuEditSettings[2]->isEnabled());
    EXPECT_TRUE(f.mnuEditorAdvisorCompare->isEnabled());
    // Only the primary slot's dialog choice enters the list.
    EXPECT_EQ(key("Dandrix Recent", "Recent0"), path + ",Line1.bin,1");
    EXPECT_TRUE(dialogs.mismatches().empty());
}

TEST_F(DandrixMainWindow, CancelledOrFailedOpenKeepsTheSlotAndItsChanges)
{
    const std::string path = file("Line1.bin");
    // Long enough for a header, whose version text is no number.
    folder.write("Junk.bin", std::string(300, 'x'));
    FormSEA& f = start({"Line1.bin"});
    const auto keep = [&] {
        EXPECT_EQ(slot(1).fullName, path);
        EXPECT_NE(slot(1).modifiedFlag, 0);
        EXPECT_EQ(title(), openTitle(path));
    };
    slot(1).modifiedFlag = -1;

    // Yes, then a cancelled save: the open stops before its dialog.
    dialogs.answer(common::Answer::Yes).answerSave(std::nullopt);
    f.commands().mnuOpenDownload_Click();
    EXPECT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].message.text,
              "Changes made to the current file have not been saved.\r\nDo you want to save the "
              "current file?");
    EXPECT_EQ(dialogs.shown()[0].message.buttons, common::Buttons::YesNoCancel);
    keep();
    // Cancel at the question.
    dialogs.clear();
    dialogs.answer(common::Answer::Cancel);
    EXPECT_EQ(f.commands().OpenDownLoadFile(true), OpenResult::Cancelled);
    EXPECT_EQ(dialogs.shown().size(), 1u);
    keep();
    // No, then a cancelled open dialog.
    dialogs.clear();
    dialogs.answer(common::Answer::No).answerOpen(std::nullopt);
    EXPECT_EQ(f.commands().OpenDownLoadFile(true), OpenResult::Cancelled);
    keep();
    // No, then a file that is not a settings file.
    dialogs.clear();
    dialogs.answer(common::Answer::No).answerOpen(folder.file("Junk.bin"));
    EXPECT_EQ(f.commands().OpenDownLoadFile(true), OpenResult::Failed);
    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(dialogs.last().message.text.rfind("There was an error trying to open the File.", 0),
              0u);
    keep();
    EXPECT_EQ(slot(1).version, 2.31f);
}

TEST_F(DandrixMainWindow, RecentFileMissingIsOfferedForRemoval)
{
    ini("[Dandrix Recent]\r\nRecent0=" + folder.file("gone.bin") + ",gone.bin,1\r\n");
    FormSEA& f = start();
    dialogs.answer(common::Answer::Yes);
    f.commands().mnuFileRecentFiles_Click(0);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const auto& m = dialogs.last().message;
    EXPECT_EQ(m.title, "Recent File Selection Not Found");
    EXPECT_EQ(m.buttons, common::Buttons::YesNo);
    EXPECT_EQ(m.defaultButton, 1);
    EXPECT_EQ(m.text, folder.file("gone.bin") +
                          "\r\nThis file Was not found.\r\nDo you want to remove it from the "
                          "List,\r\nor do you want to leave it in the list?\r\nTo leave it in the "
                          "list select 'No'\r\nTo Remove it from the list select 'Yes'\r\nEither "
                          "way this subroutine will be exited!");
    EXPECT_FALSE(f.recentMenu->item(0)->isVisible());
    EXPECT_EQ(slot(1).displayName, "None Selected");
}

// A settings file whose name is no UTF-8 (from a Latin-1 folder) opens from
// the list of the next run, and its entry reads as text.
TEST_F(DandrixMainWindow, RecentFileOpensWhateverBytesItsNameHolds)
{
    const std::string path = file("good\xE9name.bin");
    start({"good\xE9name.bin"});
    ASSERT_EQ(slot(1).fullName, path);
    EXPECT_EQ(key("Dandrix Recent", "Recent0"),
              folder.file("good\u00E9name.bin") + ",good\u00E9name.bin,1");
    FormSEA& f = start();
    ASSERT_EQ(slot(1).displayName, "None Selected");
    EXPECT_EQ(f.recentMenu->item(0)->text(), QString::fromUtf8("good\u00E9name.bin"));
    dialogs.clear();
    f.commands().mnuFileRecentFiles_Click(0);
    EXPECT_TRUE(dialogs.messageTexts().empty()) << dialogs.messageTexts().front();
    EXPECT_EQ(slot(1).fullName, path);
    // The title reads as the entry does.
    EXPECT_TRUE(f.windowTitle().contains(QString::fromUtf8("good\u00E9name.bin")))
        << f.windowTitle().toStdString();
}

// --- Saving ---------------------------------------------------------------------

TEST_F(DandrixMainWindow, SaveWritesTheFileAndNamesTheSlotAfterIt)
{
    file("Line1.bin");
    FormSEA& f = start({"Line1.bin"});
    slot(1).modifiedFlag = -1;
    const std::string target = folder.file("Copy.bin");
    dialogs.answerSave(target);
    f.mnuSaveUploadFile->trigger();
    const auto& request = dialogs.last().file;
    EXPECT_EQ(request.title, "Save KRV720 Primary Settings File");
    EXPECT_EQ(request.fileName, "Line1.bin");
    EXPECT_EQ(request.filter, "Binary File (*.bin)|*.bin");
    EXPECT_EQ(request.defaultExtension, "bin");
    EXPECT_TRUE(request.confirmOverwrite);
    EXPECT_EQ(common::readFileBytes(target), common::readFileBytes(folder.file("Line1.bin")));
    EXPECT_EQ(slot(1).fullName, target);
    EXPECT_EQ(slot(1).displayName, "Copy.bin");
    EXPECT_EQ(slot(1).modifiedFlag, 0);
    EXPECT_EQ(title(), openTitle(target));
    EXPECT_EQ(key("Dandrix Recent", "Recent0"), target + ",Copy.bin,1");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3);

    // A save that cannot be written keeps the names, the flag and the old file.
    slot(1).modifiedFlag = -1;
    dialogs.answerSave(folder.file("no/such/folder/x.bin"));
    EXPECT_EQ(f.commands().Save_Settings_File(), dandrix::shell::SaveResult::Failed);
    EXPECT_EQ(dialogs.last().message.text.rfind("There was an error trying to save the File.", 0),
              0u);
    EXPECT_EQ(slot(1).fullName, target);
    EXPECT_NE(slot(1).modifiedFlag, 0);
}

// A run-time error of the model that reaches a menu command is told; the
// program and the unsaved work stay.
TEST_F(DandrixMainWindow, AnErrorOfTheModelInAMenuCommandIsToldNotFatal)
{
    file("Line1.bin");
    FormSEA& f = start({"Line1.bin"});
    slot(1).modifiedFlag = -1;
    slot(1).title = "edited";
    // A slot number the model refuses, as a damaged state would leave it.
    f.session().state().model.CurrentSlot = 3;
    dialogs.clear();
    f.mnuSaveUploadFile->trigger();
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_EQ(dialogs.last().message.text,
              "There was an error trying to carry out the command.\r\nError number: 9\r\n"
              "Error description: Subscript out of range\r\nError Source: SettingsSlots");
    EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
    f.session().state().model.CurrentSlot = 1;
    EXPECT_NE(slot(1).modifiedFlag, 0);
    EXPECT_EQ(slot(1).title, "edited");
}

// Whatever window's handler an error of the model comes through (here a
// widget of the program's, handling an event), it is told and the program,
// with the unsaved edits, goes on.
TEST_F(DandrixMainWindow, AnErrorOfTheModelInAnyWindowsHandlerIsToldNotFatal)
{
    struct Failing : QWidget
    {
        using QWidget::QWidget;
        bool event(QEvent* e) override
        {
            if (e->type() == QEvent::User)
                throw common::RuntimeException(common::runtimeError(common::err::TypeMismatch));
            return QWidget::event(e);
        }
    };
    file("Line1.bin");
    FormSEA& f = start({"Line1.bin"});
    slot(1).modifiedFlag = -1;
    auto* widget = new Failing(&f);
    dialogs.clear();
    QEvent event(QEvent::User);
    EXPECT_FALSE(QApplication::sendEvent(widget, &event));
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_EQ(dialogs.messageTexts()[0].rfind("There was an error trying to carry out the "
                                              "command.\r\nError number: 13\r\n",
                                              0),
              0u);
    EXPECT_TRUE(f.isVisible());
    EXPECT_NE(slot(1).modifiedFlag, 0);
    delete widget;
}

TEST_F(DandrixMainWindow, OlderVersionIsACopyThatLeavesTheSlotAsItWas)
{
    const std::string path = file("Line1.bin");
    FormSEA& f = start({"Line1.bin"});
    slot(1).modifiedFlag = -1;
    const std::string target = folder.file("Old.bin");
    dialogs.answerSave(target);
    f.mnuSaveOldVersion[2]->trigger();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].file.title,
              "Save KRV720 Primary Settings File in Version 1.24 Format.");
    EXPECT_EQ(dialogs.last().message.text,
              "File saved to " + target + " in Version 1.24 file format.");
    EXPECT_EQ(common::readFileBytes(target).size(), dandrix::model::settingsFileLength(1.24f));
    EXPECT_EQ(slot(1).fullName, path);
    EXPECT_EQ(slot(1).version, 2.31f);
    EXPECT_EQ(slot(1).targetVersion, 2.31f);
    EXPECT_NE(slot(1).modifiedFlag, 0); // the slot's own file is still unsaved
    EXPECT_EQ(title(), openTitle(path));
    EXPECT_EQ(f.session().state().file.SaveOldVersionFlag, 0);

    // A cancelled dialog: no message.
    dialogs.clear();
    dialogs.answerSave(std::nullopt);
    f.commands().mnuSaveOldVersion_Click(2);
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_NE(f.commands().SaveOldVersionCancelled, 0);
}

TEST_F(DandrixMainWindow, ProgrammableLogicFileHoldsTheTagAndTheEightGroups)
{
    file("Line1.bin", 1.29f);
    FormSEA& f = start({"Line1.bin"});
    const std::string target = folder.file("Line1.pl");
    dialogs.answerSave(target);
    f.mnuSavePLG->trigger();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    const auto& request = dialogs.shown()[0].file;
    EXPECT_EQ(request.fileName, "Line1.pl");
    EXPECT_EQ(request.title, "Save Programmable Logic (PL) File");
    EXPECT_EQ(request.filter, "Prog. Logic File (*.pl)|*.pl");
    EXPECT_EQ(request.defaultExtension, "pl");
    EXPECT_EQ(dialogs.last().message.text,
              "The programmable logic data has been saved to the file: \r\n" + target);

    const std::vector<uint8_t> pl = common::readFileBytes(target);
    ASSERT_EQ(pl.size(), 2048u);
    EXPECT_EQ(std::string(pl.begin(), pl.begin() + 4), "plcd");
    for (std::size_t i = 4; i < 128; ++i)
        ASSERT_EQ(pl[i], 0) << i;
    for (std::size_t i = 128; i < 2048; ++i)
        ASSERT_EQ(pl[i], (i - 128) / 240 + 1) << i;

    // A file that cannot be written is told as a save that failed.
    dialogs.clear();
    dialogs.answerSave(folder.file("missing/Line1.pl"));
    f.mnuSavePLG->trigger();
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_EQ(dialogs.last().message.text.substr(0, 45),
              "There was an error trying to save the File.\r\n");
    EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
}

// --- Closing and other commands ----------------------------------------------------

TEST_F(DandrixMainWindow, ExitAsksForEachChangedSlotAndCancelMeansCancel)
{
    file("a.bin");
    file("b.bin");
    FormSEA& f = start({"a.bin,b.bin"});
    f.session().state().model.CurrentSlot = 1;
    slot(2).modifiedFlag = -1;

    dialogs.answer(common::Answer::Cancel);
    f.FileExit_Click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().message.text,
              "Changes made to the SECONDARY file have not been saved.\r\nDo you want to save the "
              "current file?");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.session().state().model.CurrentSlot, 1);

    // Yes and a cancelled save: still running, still changed.
    dialogs.answer(common::Answer::Yes).answerSave(std::nullopt);
    f.FileExit_Click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_NE(slot(2).modifiedFlag, 0);

    // The close box asks with Yes and No only.
    dialogs.clear();
    dialogs.answer(common::Answer::No);
    f.close();
    EXPECT_EQ(dialogs.last().message.buttons, common::Buttons::YesNo);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(slot(2).modifiedFlag, 0);
}

TEST_F(DandrixMainWindow, EditNeedsAnOpenFileAndNoCorrectionsNoReport)
{
    FormSEA& f = start();
    f.commands().mnuEditSettings_Click(1);
    EXPECT_EQ(dialogs.last().message.text,
              "You must correct the problems in the opened file before it can be edited.");
    file("a.bin");
    f.commands().OpenDownLoadFile(false, "a.bin", "a.bin");
    // No corrections recorded: the error report says nothing.
    dialogs.clear();
    f.mnuErrorReport->trigger();
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DandrixMainWindow, WebPageOpensInTheBrowserOrTellsWhyNot)
{
    std::vector<std::string> opened;
    bool browser = true;
    FormSEA::Options options;
    options.dialogs = &dialogs;
    options.openExternal = [&](const std::string& address) {
        opened.push_back(address);
        return browser;
    };
    program = std::make_unique<DandrixProgram>(options);
    form = &program->mainWindow();
    form->Form_Load();
    form->mnuQORlvqx->trigger();
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.example.com/qor/"});
    EXPECT_EQ(common::readFileText(folder.file("Quelvor.htm")), "https://www.example.com/qor/\r\n");
    EXPECT_TRUE(dialogs.shown().empty());

    browser = false;
    form->mnuQORlvqx->trigger();
    EXPECT_EQ(dialogs.last().message.text,
              "The internet connection could not be established.  The following error was "
              "reported:\r\nYour browser does not have the necessary file associations.");
}

TEST_F(DandrixMainWindow, MenusFollowTheOpenedFilesVersion)
{
    const struct
    {
        float version;
        const char* text;
        bool oldVersions; // "Save as Old Settings Version" enabled
        int lastOldItem;  // highest item shown
        bool logic;       // "Save *.PL..." shown and enabled
    } cases[] = {
        {1.1f, "1.10", false, 0, true},
        {1.29f, "1.29", true, 7, true},
        {2.3f, "2.30", true, 8, false},
        {2.31f, "2.31", true, 8, false},
    };
    FormSEA& f = start();
    for (const auto& c : cases) {
        const std::string path = file("V.bin", c.version);
        ASSERT_EQ(f.commands().OpenDownLoadFile(false, path, "V.bin"), OpenResult::Opened);
        EXPECT_EQ(title(), openTitle(path, c.text));
        EXPECT_EQ(f.mnuSaveAsOldVersion->menuAction()->isEnabled(), c.oldVersions) << c.text;
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(f.mnuSaveOldVersion[static_cast<std::size_t>(i)]->isVisible(),
                      i <= c.lastOldItem)
                << c.text << " " << i;
        EXPECT_EQ(f.mnuSavePLG->isVisible(), c.logic) << c.text;
        EXPECT_EQ(f.mnuSavePLG->isEnabled(), c.logic) << c.text;
    }
    EXPECT_TRUE(dialogs.shown().empty());
}
