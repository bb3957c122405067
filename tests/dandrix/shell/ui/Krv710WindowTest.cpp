// The main window with KRV710 files: opening a download file by the open
// dialog's second filter and from the recent list, a bad file that leaves
// the slot as it was, and saving the upload file (.skv), never over a
// download file unless the user says so.

#include "dandrix/program/ui/DandrixProgram.h"

#include "common/FileIo.h"
#include "common/ScriptedDialogService.h"
#include "dandrix/model/BinarySettingsFile.h"
#include "tools/fixtures/dandrix/Krv710DownloadFile.h"

#include "support/WindowTestFolder.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <gtest/gtest.h>

using dandrix::program::ui::DandrixProgram;
using dandrix::shell::OpenResult;
using dandrix::shell::ui::FormSEA;

namespace {

// Drives the real program against a temporary folder, with a scripted dialog service in place of
// the user. A test puts its files in the folder, calls start(), queues the dialog answers and then
// triggers a menu action or calls a command directly. It then compares the dialogs recorded, the
// slot and model state, the window's texts and menus, and the files left on disk. The answers have
// to be queued before the action that asks for them, and clearing the record in between lets a
// later count cover one action alone.
constexpr const char* kInfoName = "00231_00003_60_5_K710LINE.INFO";

struct Krv710Window : ::testing::Test
{
    testsupport::WindowTestFolder window;
    // Refers into window, so window has to stay declared before it.
    testsupport::TempFolder& folder = window.folder;
    common::ScriptedDialogService dialogs{"Dandrix32"};
    // Declared after dialogs, so it is destroyed first: the program is given a pointer to that
    // service and must not outlive it.
    std::unique_ptr<DandrixProgram> program;
    FormSEA* form = nullptr; // the program's main window

    // Has to run before slot() or title(), which go through form. A second call would replace the
    // program, leaving references from the first one dangling.
    FormSEA& start()
    {
        FormSEA::Options options;
        options.startFolder = folder.path();
        options.dialogs = &dialogs;
        // The editing window that follows each open is closed at once.
        options.runEditSettings = [](QDialog& window) { window.hide(); };
        program = std::make_unique<DandrixProgram>(options);
        form = &program->mainWindow();
        form->Form_Load();
        return *form;
    }
    std::string download(const std::string& name, const fixtures::Krv710Download& file = {})
    {
        folder.write(name, fixtures::krv710DownloadFile(file));
        return folder.file(name);
    }
    // Needs no running program: a model of its own is filled with default values and written out.
    // Its separate quiet dialog service keeps anything said here out of the record the tests
    // count.
    std::string krv720(const std::string& name)
    {
        common::BatchDialogService quiet("Dandrix32");
        dandrix::model::ParameterModel model(quiet);
        dandrix::model::SettingsFileState state;
        model.Define_All_Parameters();
        for (auto& e : model.current().table)
            e.values.fill(e.defaultValue);
        const auto bytes = dandrix::model::writeSettingsFile(model, state);
        folder.write(name, std::string(bytes.begin(), bytes.end()));
        return folder.file(name);
    }
    dandrix::model::SettingsSlot& slot(int n) { return form->session().state().model.slot(n); }
    std::string title() const { return form->windowTitle().toStdString(); }
};

// The version is fixed at 2.31, so this fits only files made from the fixture's default settings
// version. The title carries the full path, not the display name.
std::string krv710Title(const std::string& path)
{
    return "KRV710 Settings Editor-Advisor - ( Settings Ver.2.31 File: " + path + " )";
}

} // namespace

TEST_F(Krv710Window, SecondFilterOpensADownloadFileAndRecentListReopensIt)
{
    const std::string path = download("Line7.DAT");
    FormSEA& f = start();
    dialogs.answerOpen(path, 2);
    f.mnuOpenDownload->trigger();
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown()[0].file.filter,
              "KRV720 Files (*.bin)|*.bin|KRV710 Download Files (*.DAT)|*.DAT");
    // One entry means the open dialog alone, with no message after it. The text of the last
    // message is fetched only if the check fails.
    EXPECT_EQ(dialogs.shown().size(), 1u) << dialogs.messageTexts().back();

    EXPECT_EQ(title(), krv710Title(path));
    EXPECT_EQ(f.lblPrimaryFile->text().toStdString(), "Primary File: " + path);
    // 2 stands for KRV710 and 1 for KRV720. The group count goes with it: 6 here, 8 for the KRV720
    // file in the next test.
    EXPECT_EQ(f.session().state().model.RelayModelFlag, 2);
    EXPECT_EQ(f.session().state().model.GroupCount, 6);
    EXPECT_EQ(slot(1).displayName, "Line7.DAT");
    EXPECT_EQ(slot(1).slotCount, 11);
    EXPECT_EQ(slot(1).table[4].name, "Z1 REACH");
    EXPECT_TRUE(f.mnuFileChangeVerTo->isVisible());
    EXPECT_FALSE(f.mnuOpenUpdateVersion->menuAction()->isVisible());
    EXPECT_FALSE(f.mnuSaveAsOldVersion->menuAction()->isVisible());
    EXPECT_FALSE(f.mnuSavePLG->isVisible());
    EXPECT_TRUE(f.mnuSaveUploadFile->isEnabled());
    EXPECT_TRUE(f.Editor->menuAction()->isEnabled());
    // Full path, display name and file kind. The kind has to be stored, since the click on the
    // recent entry below passes nothing but its position.
    EXPECT_EQ(window.key("Dandrix Recent", "Recent0"), path + ",Line7.DAT,2");
    // The file's kind is kept as an information file and found in the version table.
    EXPECT_EQ(folder.read(kInfoName).substr(0, 20), "0,4,1,K710LINE\r\n0,4,");
    EXPECT_EQ(f.session().state().krv710.versionTable.EntryCount(), 1);
    EXPECT_EQ(slot(1).versionIndex, 0);

    // A KRV720 file in between, then the recent entry of kind 2.
    const std::string bin = krv720("Line1.bin");
    // With false the path, name and kind come from the arguments and no dialog is shown. Such an
    // open leaves the recent list alone, so entry 0 is still Line7.DAT when it is clicked below.
    f.commands().OpenDownLoadFile(false, bin, "Line1.bin", 1);
    EXPECT_EQ(f.session().state().model.RelayModelFlag, 1);
    EXPECT_FALSE(f.mnuFileChangeVerTo->isVisible());
    dialogs.clear();
    f.commands().mnuFileRecentFiles_Click(0);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(title(), krv710Title(path));
    EXPECT_EQ(f.session().state().model.RelayModelFlag, 2);
    EXPECT_TRUE(f.mnuFileChangeVerTo->isVisible());
}

TEST_F(Krv710Window, BadFileIsRefusedAndTheSlotKeepsItsFile)
{
    const std::string bin = krv720("Line1.bin");
    std::vector<std::string> lines = fixtures::krv710DownloadLines();
    lines.pop_back(); // no "<END OF FILE>"
    std::string bad;
    for (const std::string& l : lines)
        bad += l + "\r\n";
    folder.write("Cut.DAT", bad);
    FormSEA& f = start();
    // A KRV720 file is opened first so that a partly applied KRV710 read would show: the flag
    // would go from 1 to 2 and the group count from 8 to 6.
    f.commands().OpenDownLoadFile(false, bin, "Line1.bin", 1);
    const std::string before = title();
    dialogs.clear();
    dialogs.answerOpen(folder.file("Cut.DAT"), 2);
    EXPECT_EQ(f.commands().OpenDownLoadFile(true), OpenResult::Failed);
    // The reader's message, then the abort, with no information file to
    // take defaults from.
    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(dialogs.last().message.title, "Krv710 File Read In Abort");
    const auto& m = dialogs.shown()[1].message;
    EXPECT_EQ(m.title, "KRV7XX File Read in Problem");
    EXPECT_EQ(m.icon, common::Icon::Critical);
    EXPECT_EQ(m.text, "KRV7XX File Read in Problem (Data)\r\n<END OF FILE> Marker not found\r\n"
                      "File Was not Downloaded from The Relay Properly!!!\r\nAborting!");
    EXPECT_EQ(title(), before);
    EXPECT_EQ(slot(1).fullName, bin);
    EXPECT_EQ(f.session().state().model.RelayModelFlag, 1);
    EXPECT_EQ(f.session().state().model.GroupCount, 8);
    EXPECT_FALSE(f.mnuFileChangeVerTo->isVisible());
    EXPECT_FALSE(folder.exists(kInfoName));

    // A secondary file of the other relay model is refused before anything is read.
    dialogs.clear();
    // Slot 1 still holds the KRV720 file, so a KRV710 file chosen for slot 2 would mix the models.
    // The refusal also has to make slot 1 current again.
    f.session().state().model.CurrentSlot = 2;
    dialogs.answerOpen(download("Line7.DAT"), 2);
    EXPECT_EQ(f.commands().OpenDownLoadFile(true), OpenResult::Refused);
    EXPECT_EQ(dialogs.last().message.title, "File Type Error");
    EXPECT_EQ(f.session().state().model.CurrentSlot, 1);
}

TEST_F(Krv710Window, SaveWritesTheUploadFile)
{
    const std::string path = download("Line7.DAT");
    FormSEA& f = start();
    f.commands().OpenDownLoadFile(false, path, "Line7.DAT", 2);
    slot(1).table[4].values[1] = 0.125;
    slot(1).table[10].inputMatrix[3][0] = 1 << 15;
    // Writing to the table directly bypasses the editor, so the flag is set by hand to give the
    // save something to clear.
    slot(1).modifiedFlag = -1;
    const std::string target = folder.file("Line7.SKV");
    dialogs.clear();
    dialogs.answerSave(target, 2);
    f.mnuSaveUploadFile->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.messageTexts().back();
    const auto& request = dialogs.last().file;
    EXPECT_EQ(request.title, "Save KRV710 Primary Settings File");
    EXPECT_EQ(request.defaultExtension, "SKV");
    EXPECT_EQ(request.filter, "Binary File (*.bin)|*.bin|Krv710 Setting (*.SKV)| *.SKV");
    EXPECT_EQ(request.filterIndex, 2);

    const std::string written = folder.read("Line7.SKV");
    EXPECT_EQ(written.substr(0, 41), "K710LINE\r\n1.05\r\n2.31\r\n 5 \r\n 60 \r\n 3 \r\n1,8");
    // Reaches are stored in hundredths: 0.125 becomes 12.5 and is written as 12, while the other
    // five groups keep the download's values. The line breaks at both ends make the whole line
    // match.
    EXPECT_NE(written.find("\r\n0,3,201,12,200,250,150,200,250\r\n"), std::string::npos);
    // Bit 15 has to come out as 32768, not as a negative 16-bit number. The third value is the one
    // set above for group 3; the first comes from the download.
    EXPECT_NE(written.find("\r\n0,3,301,32768,0,32768,0,0,0\r\n"), std::string::npos);
    EXPECT_EQ(slot(1).fullName, target);
    EXPECT_EQ(slot(1).modifiedFlag, 0);
    EXPECT_EQ(title(), krv710Title(target));
    // The upload file is for the relay and never opened again: not listed.
    EXPECT_EQ(window.key("Dandrix Recent", "Recent0"), "EMPTY");

    // A value a KRV710 file cannot hold: told, nothing written, still unsaved.
    slot(1).table[7].values[2] = std::string("A,B");
    slot(1).modifiedFlag = -1;
    dialogs.answerSave(folder.file("Other.SKV"), 2);
    f.mnuSaveUploadFile->trigger();
    EXPECT_NE(dialogs.last().message.text.find("GROUP NAME of group 2"), std::string::npos);
    EXPECT_FALSE(folder.exists("Other.SKV"));
    EXPECT_NE(slot(1).modifiedFlag, 0);
    EXPECT_EQ(slot(1).fullName, target);
}

TEST_F(Krv710Window, SaveProposesTheUploadFileAndReplacesADownloadFileOnlyWhenAsked)
{
    const std::string path = download("Home200.DAT");
    // Kept to compare byte for byte after each answer in the loop below.
    const std::string downloaded = folder.read("Home200.DAT");
    FormSEA& f = start();
    f.commands().OpenDownLoadFile(false, path, "Home200.DAT", 2);
    slot(1).modifiedFlag = -1;

    // The proposal is the upload file's own name, which asks nothing.
    dialogs.clear();
    const std::string upload = folder.file("Home200.SKV");
    dialogs.answerSave(upload, 2);
    f.mnuSaveUploadFile->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.messageTexts().back();
    EXPECT_EQ(dialogs.last().file.fileName, "Home200.SKV");
    EXPECT_EQ(slot(1).fullName, upload);
    // Saved again, the slot proposes its own upload file and writes over it.
    slot(1).modifiedFlag = -1;
    dialogs.clear();
    dialogs.answerSave(upload, 2);
    f.mnuSaveUploadFile->trigger();
    // The upload file already exists by now, yet the program adds no question of its own before
    // writing over it.
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.messageTexts().back();
    EXPECT_EQ(dialogs.last().file.fileName, "Home200.SKV");
    EXPECT_EQ(slot(1).modifiedFlag, 0);

    // The download file chosen: only a Yes to the question that says so replaces it.
    const std::string question =
        "The file " + path +
        " holds a KRV710 download file: the settings as read from the relay, with the "
        "definitions of every setting.\r\nSaving replaces it with a KRV710 upload settings file "
        "(.skv), which Dandrix cannot open.\r\nDo you want to replace the download file?";
    // No has to come first: the Yes round overwrites the download file, after which the comparison
    // with its old content could no longer succeed.
    for (const common::Answer answer : {common::Answer::No, common::Answer::Yes}) {
        const bool replaced = answer == common::Answer::Yes;
        SCOPED_TRACE(replaced);
        slot(1).modifiedFlag = -1;
        dialogs.clear();
        // Answers are queued in the order they are asked for: the save dialog, then the question.
        dialogs.answerSave(path, 2).answer(answer);
        f.mnuSaveUploadFile->trigger();
        ASSERT_EQ(dialogs.shown().size(), 2u);
        const common::MessageRequest& box = dialogs.last().message;
        EXPECT_EQ(box.text, question);
        EXPECT_EQ(box.buttons, common::Buttons::YesNo);
        // Buttons count from 0, so the preselected one is the answer that keeps the download file.
        EXPECT_EQ(box.defaultButton, 1); // No
        EXPECT_EQ(box.icon, common::Icon::Exclamation);
        // After No the content still equals the download, so both sides are true; after Yes both
        // are false. The next two checks follow the same pattern: No leaves the slot on the .SKV
        // file and still modified.
        EXPECT_EQ(folder.read("Home200.DAT") == downloaded, !replaced);
        EXPECT_EQ(slot(1).fullName, replaced ? path : upload);
        EXPECT_EQ(slot(1).modifiedFlag == 0, replaced);
    }
    EXPECT_EQ(folder.read("Home200.DAT").substr(0, 10), "K710LINE\r\n");
}
