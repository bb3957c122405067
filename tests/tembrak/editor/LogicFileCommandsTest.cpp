/*
 * Drives LogicFileCommands through opening, saving, Save As, New and the exit question, using real
 * files in a temporary folder and no real window or dialog. A Commands fixture ties together one
 * LogicState, a scripted dialog service, the recent-files list and a FakeView, so a command acts
 * on the same state the checks read. A typical test puts a logic on view, queues the dialog
 * answers before the call that will use them, runs a command, then compares the state, the files
 * on disk, the dialogs shown and the calls the view received. Logics are compared as the bytes of
 * their .pl image. KRV710 cases use small text files, and set the program folder to the temporary
 * one for the length of the test.
 */
#include "tembrak/editor/LogicFileCommands.h"

#include "common/PathSplit.h"
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogService.h"
#include "common/TextCodec.h"
#include "common/UtilLib.h"
#include "support/TempFolder.h"
#include "tembrak/logic/Krv710SignalDatabase.h"
#include "tembrak/logic/LogicCategories.h"
#include "tembrak/logic/LogicFileModel.h"
#include "tembrak/logic/LogicRecord.h"
#include "tembrak/logic/PlLogicFile.h"
#include "tembrak/logic/SignalLabels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tembrak::editor {
namespace {

using common::Answer;
using namespace tembrak::logic;

// A KRV720 logic whose groups differ: group g's timer 1 holds g * 100 ms.
LogicState sampleLogic(float version = kVersion230)
{
    LogicState s;
    s.PlcVersion = version;
    Init_Logic_Signal_Labels(s);
    Init_Logic_Categories(s);
    Clear_Logic_Data(s);
    // Different values per group make a mixed-up or lost group visible in a byte comparison: group
    // 1 holds 100, group 8 holds 800.
    for (int g = 1; g <= 8; ++g)
        s.LogicData.group(g).timer(1, 1) = g * 100;
    return s;
}

// The main window as the commands see it: what they asked of it, in order.
struct FakeView : LogicFileView
{
    // Keeps a reference, not a copy, so the view goes on seeing the current logic after showSample
    // assigns a new one to the same object.
    explicit FakeView(LogicState& s) : state(s) {}

    LogicState& state;
    // Only closing the category windows, the version dialog and showing the logic are logged here,
    // in call order; for caption and file label just the last text is kept.
    std::vector<std::string> calls;
    std::string caption;
    std::string fileLabel;
    // Nesting depth: up by one for each setBusy(true), down by one for each setBusy(false). A test
    // that ends at 0 has seen every switch-on matched, also on the paths that fail.
    int busy = 0;
    // Counts the switch-ons only, so it tells one long busy spell from several short ones, which
    // the depth above cannot.
    int busySpells = 0;
    std::function<bool()> versionDialog; // none: cancelled

    void setBusy(bool b) override
    {
        busy += b ? 1 : -1;
        busySpells += b ? 1 : 0;
    }
    void setCaption(const std::string& c) override { caption = c; }
    void setFileLabel(const std::string& text) override { fileLabel = text; }
    void setRecentItem(int, const std::string&, bool, bool) override {}
    void setRecentSeparatorVisible(bool) override {}
    void closeCategoryWindows() override { calls.push_back("close categories"); }
    bool chooseKrv710Version() override
    {
        calls.push_back("version dialog");
        // The first operand tests whether a function is set at all; calling an empty std::function
        // would throw std::bad_function_call instead of acting as a cancelled dialog.
        return versionDialog && versionDialog();
    }
    void showLogic(int groupEntries, bool firstGroup) override
    {
        // Gives "show 8" when the current group may stay, or "show 6 from group 1" when the view
        // is told to go back to the first group.
        calls.push_back("show " + std::to_string(groupEntries) +
                        (firstGroup ? " from group 1" : ""));
        // As the window does when a unit's stored time cannot stay in its box:
        // the mark must be cleared after the showing, not before.
        state.LogicChanged = kTrue;
    }
};

// The member order matters, as members are built from top to bottom: folder supplies the path for
// recent, and dialogs, recent, state and view must exist before commands takes them. They are
// destroyed in reverse, so the temporary folder goes last.
struct Commands
{
    Commands()
    {
        // The state gets the name of a new logic, but no file is written: New_File.pl does not
        // exist until a test or a Save creates it.
        state.HomeDir = folder.path();
        state.LogicFileName = "New_File.pl";
        state.LogicFilePath = folder.file("New_File.pl");
    }
    // The logic on view: the sample, saved as name, with unsaved changes or not.
    void showSample(const std::string& name, bool changed)
    {
        // The assignment below replaces every field of the state, HomeDir included, so the folder
        // is kept aside and put back.
        const std::string home = state.HomeDir;
        state = sampleLogic();
        state.HomeDir = home;
        state.LogicFileName = name;
        state.LogicFilePath = folder.file(name);
        // The file on disk now equals the logic on view, so a later Save meets a file of the same
        // form and has nothing to ask. The mark is set last, whatever the steps before left in it.
        writeLogicFile(state.LogicFilePath, state);
        state.LogicChanged = changed ? kTrue : kFalse;
    }
    // Looks through all dialogs shown so far, not just the last one, and is false when there were
    // none.
    bool shown(common::DialogKind kind) const
    {
        for (const auto& d : dialogs.shown())
            if (d.kind == kind)
                return true;
        return false;
    }

    testsupport::TempFolder folder;
    common::ScriptedDialogService dialogs{"Tembrak32"};
    // The ini file lies in the test's own temporary folder, so no recent list is carried from one
    // test to another.
    common::RecentFilesHandler recent{dialogs,
                                      folder.file("Haldrix.ini"),
                                      common::RecentFilesHandler::Splitter::SplitPathParts,
                                      {}};
    LogicState state = sampleLogic();
    FakeView view{state};
    // A fixed clock makes the file label predictable. tm_year counts from 1900 and tm_mon from 0,
    // so 126 and 11 mean December 2026; the seconds stay 0 from the empty initializer, which gives
    // "Date:12/13/2026" and "Time:15:45:00".
    LogicFileCommands commands{state, dialogs, recent, view, [] {
                                   std::tm t{};
                                   t.tm_year = 126;
                                   t.tm_mon = 11;
                                   t.tm_mday = 13;
                                   t.tm_hour = 15;
                                   t.tm_min = 45;
                                   return t;
                               }};
};

TEST(LogicFileCommands, OpenedFileIsShownNamedAndListed)
{
    Commands t;
    const std::string path = t.folder.file("Feeder.pl");
    // Version 1.00 differs from the 2.30 the fixture starts with, so the byte comparison and the
    // caption below can only match if the file was really read.
    writeLogicFile(path, sampleLogic(1.0f));
    t.dialogs.answerOpen(path);
    t.commands.mnuOpenBin_Click();

    // A single dialog: the open dialog itself, with no save question before it and no message
    // after it.
    ASSERT_EQ(t.dialogs.shown().size(), 1u);
    EXPECT_EQ(t.dialogs.last().file.title, "Open Binary File");
    EXPECT_EQ(t.dialogs.last().file.filter, "Krv720 PLC Files (*.pl)|*.pl");
    EXPECT_EQ(plLogicBytes(t.state), plLogicBytes(sampleLogic(1.0f)));
    EXPECT_EQ(t.state.LastRelayOutput, 9);
    EXPECT_EQ(t.state.LogicFilePath, path);
    EXPECT_EQ(t.state.LogicFileName, "Feeder.pl");
    // FakeView sets the mark inside showLogic, so this holds only if the command clears it after
    // the showing.
    EXPECT_FALSE(t.state.LogicChanged);
    // There is no "from group 1" here: opening a file does not send the view back to the first
    // group, as New does.
    EXPECT_EQ(t.view.calls, (std::vector<std::string>{"close categories", "show 8"}));
    EXPECT_EQ(t.view.caption,
              "KRV720 Programmable Logic          (File: " + path + ") Version: 1.00");
    EXPECT_EQ(t.view.fileLabel, "File: Feeder.pl\r\nDate:12/13/2026\r\nTime:15:45:00");
    EXPECT_EQ(t.view.busySpells, 1);
    EXPECT_EQ(t.view.busy, 0);
    EXPECT_EQ(t.recent.RecentFiles[0].fullPath, path);
    EXPECT_EQ(t.recent.RecentFiles[0].fileKind, plcmodel::Krv720);

    // Again from the recent list: no dialog, and the list stays as it is.
    t.recent.RecentFiles[1] = {t.folder.file("Other.pl"), "Other.pl", plcmodel::Krv720};
    // Spoils the value in memory; it reads 100 again further down only if the recent entry was
    // loaded from disk once more.
    t.state.LogicData.group(1).timer(1, 1) = 5;
    // With the mark set, reopening first asks about saving, and No lets it go on. The count of 2
    // below is the first open dialog plus this question.
    t.state.LogicChanged = kTrue;
    t.dialogs.answer(Answer::No);
    t.commands.mnuFileRecentFiles_Click(0);
    EXPECT_EQ(t.dialogs.shown().size(), 2u);
    EXPECT_EQ(t.state.LogicData.group(1).timer(1, 1), 100);
    // The file reopened was already at the top, so the entry below it must be neither moved nor
    // dropped.
    EXPECT_EQ(t.recent.RecentFiles[1].fullPath, t.folder.file("Other.pl"));
}

// Missing, unreadable or refused: the logic on view, its name, the window and
// the recent list stay as they were; the reason is told.
TEST(LogicFileCommands, RefusedFileChangesNothing)
{
    const struct
    {
        const char* name;
        std::function<void(Commands&)> open;
    } cases[] = {
        {"missing file from the dialog",
         [](Commands& t) {
             t.dialogs.answerOpen(t.folder.file("Gone.pl"));
             t.commands.mnuOpenBin_Click();
         }},
        {"folder from the dialog",
         [](Commands& t) {
             // A folder with a .pl name passes a test for existence but cannot be read as a file.
             std::filesystem::create_directory(t.folder.file("Folder.pl"));
             t.dialogs.answerOpen(t.folder.file("Folder.pl"));
             t.commands.mnuOpenBin_Click();
         }},
        // Read as a .pl file it would open: the extension makes it a KRV710 file.
        {"broken .ckv file on the command line",
         [](Commands& t) {
             // The text breaks off after two header lines, while a whole file, as ckvText builds
             // it, has eleven before its vocabulary.
             t.folder.write("Broken.ckv", "KRV710 PLC\r\n1.00\r\n");
             t.commands.openCommandLineFile(t.folder.file("Broken.ckv"));
         }},
        {"recent entry whose file has gone",
         [](Commands& t) { t.commands.mnuFileRecentFiles_Click(2); }},
    };
    for (const auto& c : cases) {
        Commands t;
        t.showSample("Kept.pl", false);
        // Gone.pl is never written. The entry is set for every case, so the comparison at the end
        // also shows that a recent entry which fails to open stays in the list.
        t.recent.RecentFiles[2] = {t.folder.file("Gone.pl"), "Gone.pl", plcmodel::Krv720};
        const auto bytes = plLogicBytes(t.state);
        const auto recentBefore = t.recent.RecentFiles;
        c.open(t);
        EXPECT_FALSE(t.dialogs.messageTexts().empty()) << c.name;
        EXPECT_EQ(plLogicBytes(t.state), bytes) << c.name;
        EXPECT_EQ(t.state.LogicFilePath, t.folder.file("Kept.pl")) << c.name;
        EXPECT_EQ(t.state.LogicFileName, "Kept.pl") << c.name;
        // The category windows are closed before the file proves unusable, and that is the one
        // trace left in the window: no "show" entry follows.
        EXPECT_EQ(t.view.calls, std::vector<std::string>{"close categories"}) << c.name;
        EXPECT_TRUE(t.view.caption.empty()) << c.name;
        EXPECT_EQ(t.view.busy, 0) << c.name;
        for (std::size_t i = 0; i < recentBefore.size(); ++i)
            EXPECT_EQ(t.recent.RecentFiles[i].fullPath, recentBefore[i].fullPath) << c.name;
    }
}

TEST(LogicFileCommands, SaveKeepsTheNameAndSaveAsTakesTheNewOne)
{
    Commands t;
    t.showSample("Unit.pl", true);
    // Changes the logic after showSample wrote the file, so the bytes can only agree below if Save
    // wrote them anew.
    t.state.LogicData.group(2).timer(2, 3) = 4000;
    t.commands.cmdbtnSave_Click();
    // Plain Save uses the path in the state and shows no dialog, since the file there already has
    // the form of this logic.
    EXPECT_TRUE(t.dialogs.shown().empty());
    const std::string saved = t.folder.read("Unit.pl");
    EXPECT_EQ(plLogicBytes(t.state), std::vector<uint8_t>(saved.begin(), saved.end()));
    EXPECT_FALSE(t.state.LogicChanged);
    EXPECT_EQ(t.view.caption, "KRV720 Programmable Logic          (File: " +
                                  t.folder.file("Unit.pl") + ") Version: 2.30");
    EXPECT_EQ(t.view.busy, 0);

    const std::string other = t.folder.file("Other.pl");
    t.state.LogicChanged = kTrue;
    t.dialogs.answerSave(other);
    // The argument chooses the dialog's title: false gives the plain one, true the one used before
    // printing.
    EXPECT_TRUE(t.commands.Save_Logic_File(false));
    const auto& request = t.dialogs.last().file;
    EXPECT_EQ(request.title, "Save Binary File");
    EXPECT_EQ(request.filter, "Binary File (*.pl)|*.pl");
    EXPECT_EQ(request.fileName, "Unit.pl");
    EXPECT_EQ(request.defaultExtension, "pl");
    EXPECT_TRUE(request.confirmOverwrite);
    // The logic was only marked as changed between the two saves, not altered, so both files hold
    // the same bytes.
    EXPECT_EQ(t.folder.read("Other.pl"), t.folder.read("Unit.pl"));
    EXPECT_EQ(t.state.LogicFilePath, other);
    EXPECT_EQ(t.state.LogicFileName, "Other.pl");
    EXPECT_FALSE(t.state.LogicChanged);
    EXPECT_EQ(t.view.fileLabel, "File: Other.pl\r\nDate:12/13/2026\r\nTime:15:45:00");
    EXPECT_EQ(t.recent.RecentFiles[0].fullPath, other);
    // The list covers both saves so far: neither of them shows the logic again.
    EXPECT_EQ(t.view.calls, std::vector<std::string>{"close categories"});

    // Cancelled before printing, then a folder that does not exist: the name,
    // the mark and the list stay.
    t.state.LogicChanged = kTrue;
    t.dialogs.answerSave(std::nullopt);
    EXPECT_FALSE(t.commands.Save_Logic_File(true));
    EXPECT_EQ(t.dialogs.last().file.title, "Save Binary File Prior to Printing");
    // The folder "missing" is never created, so the write fails after the dialog has been
    // answered. The name in the state must therefore be taken over only once the file is written.
    t.dialogs.answerSave(t.folder.file("missing/Third.pl"));
    EXPECT_FALSE(t.commands.Save_Logic_File(false));
    EXPECT_EQ(t.dialogs.last().message.title, "Disk Error");
    EXPECT_EQ(t.state.LogicFilePath, other);
    EXPECT_TRUE(t.state.LogicChanged);
    EXPECT_EQ(t.recent.RecentFiles[0].fullPath, other);
    // One entry in the list after all of this: plain Save did not list Unit.pl, and the failed
    // Third.pl was not added either.
    EXPECT_TRUE(t.recent.RecentFiles[1].fullPath.empty());

    // A KRV710 logic is saved as a .ckv file.
    t.state.PlcModel = plcmodel::Krv710;
    // The dialog is cancelled, so changing the model alone is enough here: the request is checked,
    // but no KRV710 text has to be written.
    t.dialogs.answerSave(std::nullopt);
    t.commands.mnuSaveBin_Click();
    EXPECT_EQ(t.dialogs.last().file.filter, "KRV710 PLC File (*.ckv)|*.ckv");
    EXPECT_EQ(t.dialogs.last().file.defaultExtension, "ckv");
}

// Unsaved changes before New, Open and Exit: Cancel, or Yes with a save that
// does not happen, stops the command with everything kept; No goes on without
// saving, Yes with a save goes on after it. Without changes nothing is asked.
TEST(LogicFileCommands, SaveQuestionBeforeNewOpenAndExit)
{
    // Each command meets each reply, which makes 3 times 5, or 15 runs, every one with its own
    // Commands and folder.
    const struct
    {
        const char* name;
        const char* questionEnd;
        // Runs the command; true when it went on past the question.
        std::function<bool(Commands&)> run;
        bool clearsMark; // once it went on (the open dialog is cancelled)
    } commands[] = {
        {"New", "before continuing?",
         [](Commands& t) {
             t.commands.mnuNewFileVer100_Click();
             // The sample on view has version 2.30, so 1.00 appears only when the new logic has
             // really replaced it.
             return t.state.PlcVersion == 1.0f;
         },
         true},
        {"Open", "before you load a new file?",
         [](Commands& t) {
             t.commands.mnuOpenBin_Click();
             // The open dialog is cancelled in every run; that it was shown at all proves the
             // command got past the question.
             return t.shown(common::DialogKind::OpenFile);
         },
         false},
        {"Exit", "before exiting?", [](Commands& t) { return t.commands.confirmExit(); }, true},
    };
    const struct
    {
        const char* name;
        bool changed;
        std::optional<Answer> answer;
        // Empty has two readings, told apart by the answer: after Yes it means the save dialog is
        // cancelled, after another answer that no save dialog is expected.
        std::optional<std::string> saveAs; // the save dialog's answer after Yes
        bool goesOn;
    } replies[] = {
        {"unchanged", false, std::nullopt, std::nullopt, true},
        {"Cancel", true, Answer::Cancel, std::nullopt, false},
        {"No", true, Answer::No, std::nullopt, true},
        {"Yes, saved", true, Answer::Yes, "Saved.pl", true},
        {"Yes, save cancelled", true, Answer::Yes, std::nullopt, false},
    };
    for (const auto& c : commands) {
        for (const auto& r : replies) {
            const std::string what = std::string(c.name) + ", " + r.name;
            Commands t;
            t.showSample("Unit.pl", r.changed);
            const auto bytes = plLogicBytes(t.state);
            if (r.answer)
                t.dialogs.answer(*r.answer);
            // An empty optional compares unequal to Yes, so the unchanged case queues no save
            // answer.
            if (r.answer == Answer::Yes)
                t.dialogs.answerSave(r.saveAs ? std::optional(t.folder.file(*r.saveAs))
                                              : std::nullopt);
            // Queued in every run, though only Open uses it. New and Exit leave it over, and that
            // does not count as a mismatch at the end.
            t.dialogs.answerOpen(std::nullopt);

            EXPECT_EQ(c.run(t), r.goesOn) << what;
            const auto texts = t.dialogs.messageTexts();
            if (r.changed) {
                ASSERT_EQ(texts.size(), 1u) << what;
                // rfind with position 0 looks at the very start only, so a result of 0 means
                // "begins with". The start of the question is common to the three commands, the
                // end is specific to each.
                EXPECT_EQ(texts[0].rfind("Changes to the programmable logic have not been saved.  "
                                         "Do you want to save the programmable logic to a file ",
                                         0),
                          0u)
                    << what;
                EXPECT_TRUE(texts[0].ends_with(c.questionEnd)) << what;
                EXPECT_EQ(t.dialogs.shown()[0].message.buttons, common::Buttons::YesNoCancel);
                EXPECT_EQ(t.dialogs.shown()[0].message.icon, common::Icon::None);
            } else {
                EXPECT_TRUE(texts.empty()) << what;
            }
            // The logic already has the name Unit.pl, yet Yes goes through the save dialog:
            // Saved.pl exists in exactly the run that answered it with that name.
            EXPECT_EQ(t.folder.exists("Saved.pl"), r.saveAs.has_value()) << what;
            if (r.goesOn && c.clearsMark) {
                EXPECT_FALSE(t.state.LogicChanged) << what;
            }
            if (!r.goesOn) {
                EXPECT_TRUE(t.state.LogicChanged) << what;
                EXPECT_EQ(plLogicBytes(t.state), bytes) << what;
                EXPECT_EQ(t.state.LogicFilePath, t.folder.file("Unit.pl")) << what;
            }
            EXPECT_TRUE(t.dialogs.mismatches().empty()) << what;
        }
    }
}

// Sets the program folder for one test and puts it back.
struct ProgramFolderOf
{
    explicit ProgramFolderOf(const std::string& folder) { common::setProgramFolder(folder); }
    // Also runs when an ASSERT leaves the test early, so the folder setting does not reach the
    // next test.
    ~ProgramFolderOf() { common::setProgramFolder(""); }
};

// A KRV710 logic file as the relay's tool writes it, with its vocabulary: six
// groups; group 1's timer 1 has signal 2 on input 5 and a pick-up of 250 ms.
std::string ckvText()
{
    // The fourth line ends up in Krv710Header.Options and the fifth in NumberOfGroups, here 6; the
    // database text in the last test has 8 in that place.
    const std::string header =
        common::joinLinesCrLf({"KRV710 PLC", "1.00", "1.20", " 5 ", " 6 ", " 6 ", " 2 ", " 58 ",
                               " 12 ", " 256 ", "1,20"});
    const std::string vocabulary =
        common::joinLinesCrLf({"<CATEGORY INFO>", "1,Zone Elements", "2,Pilot Scheme",
                               "<LABEL INFO>", "1,2,Z1 TRIP", "0,255,FALSE", "0,1,TRUE"});
    // After its first two numbers each row has six values, one per group with group 1 first: in
    // "1,5,2,0,0,0,0,0" the 2 is group 1's signal on input 5, and the other five groups have 0.
    return header + vocabulary + "<TIMER 1>\r\n1,5,2,0,0,0,0,0\r\n3,1,250,0,0,0,0,0\r\n";
}

// A logic file is opened as what it holds, whichever way it comes: the .pl
// open dialog takes a typed name its filter hides, and a recent entry or the
// command line may name a file whose extension says otherwise. Save then
// writes the file back in the form it had.
TEST(LogicFileCommands, AFileIsOpenedAndSavedAsWhatItHolds)
{
    using Open = std::function<void(Commands&, const std::string&)>;
    const Open dialog = [](Commands& t, const std::string& path) {
        t.dialogs.answerOpen(path);
        t.commands.mnuOpenBin_Click();
    };
    const Open commandLine = [](Commands& t, const std::string& path) {
        t.commands.openCommandLineFile(path);
    };
    // Builds an opener for a given kind. The kind is captured by value because the parameter is
    // gone by the time the opener runs.
    const auto recent = [](int16_t kind) {
        return Open([kind](Commands& t, const std::string& path) {
            t.recent.RecentFiles[0] = {path, common::lastPathComponent(path), kind};
            t.commands.mnuFileRecentFiles_Click(0);
        });
    };
    const struct
    {
        const char* name;
        const char* file;
        // What the file really holds, whatever its name or recent entry claims; it decides both
        // the content written and the checks made.
        bool krv710;
        Open open;
    } cases[] = {
        {"KRV710 file typed into the .pl open", "Unit.ckv", true, dialog},
        {"KRV710 file of another extension on the command line", "Unit.txt", true, commandLine},
        {"KRV710 file from a KRV720 recent entry", "Unit.pl", true, recent(plcmodel::Krv720)},
        {".pl file named .ckv on the command line", "Unit.ckv", false, commandLine},
        {".pl file from a KRV710 recent entry", "Unit.ckv", false, recent(plcmodel::Krv710)},
    };
    for (const auto& c : cases) {
        Commands t;
        // Declared after the fixture, so it is destroyed first and the setting is reset before the
        // temporary folder goes.
        ProgramFolderOf programFolder(t.folder.path());
        t.showSample("Kept.pl", false);
        const std::string path = t.folder.file(c.file);
        if (c.krv710)
            t.folder.write(c.file, ckvText());
        else
            writeLogicFile(path, sampleLogic(1.0f));
        const std::string before = t.folder.read(c.file);
        c.open(t, path);
        // The streamed part is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(t.dialogs.messageTexts().empty())
            << c.name << ": " << t.dialogs.messageTexts().front();
        // An ASSERT, since the checks that follow depend on the model; a failure ends the whole
        // test, so the remaining cases do not run.
        ASSERT_EQ(t.state.PlcModel, c.krv710 ? plcmodel::Krv710 : plcmodel::Krv720) << c.name;
        EXPECT_EQ(t.state.LogicFilePath, path) << c.name;
        EXPECT_EQ(t.recent.RecentFiles[0].fullPath, path) << c.name;
        if (c.krv710) {
            EXPECT_EQ(t.state.NumberOfGroups, 6) << c.name;
            EXPECT_EQ(t.state.LogicData.group(1).input(5, 1), 2) << c.name;
            EXPECT_EQ(t.state.LogicData.group(1).timer(1, 1), 250) << c.name;
            EXPECT_EQ(t.view.caption.rfind("KRV710 Programmable Logic", 0), 0u) << c.name;
        } else {
            EXPECT_EQ(plLogicBytes(t.state), plLogicBytes(sampleLogic(1.0f))) << c.name;
            EXPECT_EQ(t.view.caption.rfind("KRV720 Programmable Logic", 0), 0u) << c.name;
        }

        t.commands.cmdbtnSave_Click();
        EXPECT_TRUE(t.dialogs.messageTexts().empty()) << c.name;
        const std::string saved = t.folder.read(c.file);
        // A .pl file must come back byte for byte. The KRV710 text is checked in parts instead,
        // because Save does not reproduce the source text exactly.
        if (!c.krv710) {
            EXPECT_EQ(saved, before) << c.name;
            continue;
        }
        // Still the KRV710 text, lines as the relay's tool reads them.
        EXPECT_EQ(saved.find('\0'), std::string::npos) << c.name;
        EXPECT_EQ(saved.rfind("KRV710 PLC\r\n1.00\r\n1.20\r\n 5 \r\n 6 \r\n", 0), 0u) << c.name;
        // The source had no row for input 1, its timer began at input 5; the saved text starts
        // with "1,1,", so Save also writes rows the source left out.
        EXPECT_NE(saved.find("\r\n<TIMER 1>\r\n1,1,"), std::string::npos) << c.name;
        EXPECT_NE(saved.find("\r\n1,5,2,"), std::string::npos) << c.name;
        EXPECT_NE(saved.find("\r\n3,1,250,"), std::string::npos) << c.name;
    }
}

// An empty file named .ckv, typed into the .pl open: it is no .pl file, and
// Save never writes a .pl image into it.
TEST(LogicFileCommands, AnEmptyCkvFileIsNeverWrittenOverAsAPlImage)
{
    Commands t;
    ProgramFolderOf programFolder(t.folder.path());
    t.showSample("Kept.pl", false);
    t.folder.write("zero.ckv", "");
    t.dialogs.answerOpen(t.folder.file("zero.ckv"));
    t.commands.mnuOpenBin_Click();
    EXPECT_EQ(t.dialogs.messageTexts(),
              std::vector<std::string>{"The file " + t.folder.file("zero.ckv") +
                                       " is empty: it holds no KRV710 programmable logic."});
    EXPECT_EQ(t.view.caption.find("KRV720"), std::string::npos) << t.view.caption;
    // Two outcomes are accepted: the logic on view keeps its own file, or it takes over zero.ckv,
    // but then it must be a KRV710 logic so that Save cannot choose the .pl form.
    if (t.state.LogicFilePath == t.folder.file("zero.ckv")) {
        EXPECT_EQ(t.state.PlcModel, plcmodel::Krv710);
    }
    // An answer in case Save asks something; the checks below hold whether it does or not.
    t.dialogs.answer(Answer::No);
    t.commands.cmdbtnSave_Click();
    const std::string after = t.folder.read("zero.ckv");
    // The file may stay empty or become KRV710 text. A zero byte, looked for next, would mean
    // binary data in what must be a text file.
    EXPECT_TRUE(after.empty() || after.rfind("KRV710", 0) == 0) << after.size() << " bytes";
    EXPECT_EQ(after.find('\0'), std::string::npos);
}

// Save writes over a file of another form (changed since it was opened, or
// a new logic's default name taken) only when the user says so.
TEST(LogicFileCommands, SaveAsksBeforeWritingOverAFileOfAnotherForm)
{
    Commands t;
    ProgramFolderOf programFolder(t.folder.path());
    const std::string ckv = ckvText();
    // Puts KRV710 text at the very path the fixture gives a new logic, so the first Save meets a
    // file it did not write.
    t.folder.write("New_File.pl", ckv);
    t.state.LogicChanged = kTrue;
    t.dialogs.answer(Answer::No);
    t.commands.cmdbtnSave_Click();
    EXPECT_EQ(t.folder.read("New_File.pl"), ckv);
    EXPECT_TRUE(t.state.LogicChanged);
    ASSERT_EQ(t.dialogs.shown().size(), 1u);
    const auto& asked = t.dialogs.last().message;
    EXPECT_EQ(asked.text, "The file " + t.folder.file("New_File.pl") +
                              " is not a Krv720 PLC file (*.pl).  Do you want to replace it "
                              "with the programmable logic?");
    EXPECT_EQ(asked.buttons, common::Buttons::YesNo);
    EXPECT_EQ(asked.defaultButton, 1);
    EXPECT_EQ(t.view.busy, 0);
    // The same Save again, now with Yes: the question comes back because No left the file as it
    // was.
    t.dialogs.answer(Answer::Yes);
    t.commands.cmdbtnSave_Click();
    const std::string pl = t.folder.read("New_File.pl");
    EXPECT_EQ(std::vector<uint8_t>(pl.begin(), pl.end()), plLogicBytes(t.state));
    EXPECT_FALSE(t.state.LogicChanged);

    // A KRV710 logic whose file became a .pl meanwhile; its own form again
    // is written without a question.
    t.folder.write("Unit.ckv", ckv);
    t.commands.openCommandLineFile(t.folder.file("Unit.ckv"));
    ASSERT_EQ(t.state.PlcModel, plcmodel::Krv710);
    // Replaces the file on disk behind the command's back while the KRV710 logic stays on view, so
    // the form has to be checked at saving time and not remembered from the opening.
    writeLogicFile(t.folder.file("Unit.ckv"), sampleLogic());
    const std::string binary = t.folder.read("Unit.ckv");
    t.dialogs.answer(Answer::No);
    t.commands.cmdbtnSave_Click();
    EXPECT_EQ(t.folder.read("Unit.ckv"), binary);
    EXPECT_NE(t.dialogs.last().message.text.find(" is not a KRV710 PLC file (*.ckv)."),
              std::string::npos);
    // Taken after the question answered No. The Yes adds one more dialog and the last Save adds
    // none, as the file holds KRV710 text again by then, hence asks + 1.
    const std::size_t asks = t.dialogs.shown().size();
    t.dialogs.answer(Answer::Yes);
    t.commands.cmdbtnSave_Click();
    EXPECT_EQ(t.folder.read("Unit.ckv").rfind("KRV710 PLC\r\n", 0), 0u);
    t.commands.cmdbtnSave_Click();
    EXPECT_EQ(t.dialogs.shown().size(), asks + 1);
}

// Save As onto a file that holds the other form asks what Save asks: No
// keeps the file, the name and the unsaved mark; Yes writes the logic there.
TEST(LogicFileCommands, SaveAsAsksAsSaveDoesBeforeWritingOverAFileOfAnotherForm)
{
    const struct
    {
        const char* name;
        bool krv710; // the logic saved
        const char* target;
        const char* asked;
    } cases[] = {
        {"KRV720 logic over a .ckv file", false, "Other.ckv", " is not a Krv720 PLC file (*.pl)."},
        {"KRV710 logic over a .pl file", true, "Other.pl", " is not a KRV710 PLC file (*.ckv)."},
        {"KRV720 logic over an empty .ckv file", false, "Empty.ckv",
         " is not a Krv720 PLC file (*.pl)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Commands t;
        ProgramFolderOf programFolder(t.folder.path());
        t.showSample("Kept.pl", false);
        // This case ends in a real write, so the KRV710 logic is loaded whole from a file; setting
        // PlcModel alone would do only for a save that is cancelled.
        if (c.krv710) {
            t.folder.write("Kept.ckv", ckvText());
            t.commands.openCommandLineFile(t.folder.file("Kept.ckv"));
            ASSERT_EQ(t.state.PlcModel, plcmodel::Krv710);
        }
        // The target gets the form the logic does not have. An empty file counts as another form
        // too, so it is asked about like the rest.
        const std::string target = t.folder.file(c.target);
        if (c.krv710)
            writeLogicFile(target, sampleLogic(1.0f));
        else
            t.folder.write(c.target,
                           std::string_view(c.target).starts_with("Empty") ? "" : ckvText());
        const std::string before = t.folder.read(c.target);
        const std::string keptPath = t.state.LogicFilePath;
        t.state.LogicChanged = kTrue;
        // Forgets what the opening may have shown, so that the count of 2 below is exactly the
        // save dialog and the question. This comes before the answers are queued.
        t.dialogs.clear();
        // The answers are queued in the order the dialogs appear: first the file name, then No to
        // replacing it.
        t.dialogs.answerSave(target).answer(Answer::No);
        EXPECT_FALSE(t.commands.Save_Logic_File(false));
        ASSERT_EQ(t.dialogs.shown().size(), 2u);
        const auto& asked = t.dialogs.last().message;
        EXPECT_EQ(asked.text, "The file " + target + c.asked +
                                  "  Do you want to replace it with the programmable logic?");
        EXPECT_EQ(asked.buttons, common::Buttons::YesNo);
        EXPECT_EQ(asked.defaultButton, 1);
        EXPECT_EQ(t.folder.read(c.target), before);
        EXPECT_EQ(t.state.LogicFilePath, keptPath);
        EXPECT_TRUE(t.state.LogicChanged);

        // Repeated with the argument for printing, which changes the title of the dialog but not
        // the question about the other form.
        t.dialogs.answerSave(target).answer(Answer::Yes);
        EXPECT_TRUE(t.commands.Save_Logic_File(true));
        // Reads the form back from the file on disk, so it shows what was written and not just
        // what the state says.
        EXPECT_EQ(logicModelOfFile(target), t.state.PlcModel);
        EXPECT_EQ(t.state.LogicFilePath, target);
        EXPECT_FALSE(t.state.LogicChanged);
    }
}

// Goes through New for both models, then a KRV710 New that fails and one that is cancelled. The
// steps share one fixture, so each starts from the logic the step before left on view.
TEST(LogicFileCommands, NewLogicsStartEmptyFromGroupOne)
{
    Commands t;
    t.showSample("Unit.pl", false);
    t.commands.mnuNewFileVer100_Click();
    EXPECT_EQ(t.view.calls, (std::vector<std::string>{"close categories", "show 8 from group 1"}));
    // The sample had 100 in group 1's first timer, so equality with a default group shows that
    // nothing of it remains.
    EXPECT_EQ(t.state.LogicData.group(1), PlcLogicGroup{});
    EXPECT_EQ(t.state.LastRelayOutput, 9);
    EXPECT_FALSE(t.state.LogicChanged);
    EXPECT_EQ(t.state.LogicFileName, "New_File.pl");
    EXPECT_EQ(t.view.caption, "KRV720 Programmable Logic          (File: " +
                                  common::Add_Backslash(t.folder.path()) +
                                  "New_File.pl) Version: 1.00");

    // KRV710: a database of eight groups, of which six are offered.
    ProgramFolderOf programFolder(t.folder.path());
    // The name and the header written below agree: 00120 goes with "1.20" and 00005 with the
    // options value 5.
    const std::string database = "PLC00120_OPT00005.710";
    t.folder.write(database, common::joinLinesCrLf(
                                 {"KRV710 PLC", "1.00", "1.20", " 5 ", " 8 ", " 6 ", " 2 ", " 3 ",
                                  " 1 ", " 256 ", "1,20", " 255 ", "<CATEGORY INFO>",
                                  "1,Zone,Zone Window", "<LABEL INFO>", "1,2,Z1 TRIP,Z1,False,True",
                                  "0,255,FALSE,FALSE,True,True", "0,1,TRUE,TRUE,True,True"}));
    // Has to come after the file is written and before the dialog function runs, which asks for
    // the version of entry 0.
    List_Krv710_Signal_Databases(t.state);
    t.view.calls.clear();
    // Plays the user's choice: it fills the three selection fields in the state and returns true,
    // which is all the command gets from the dialog.
    t.view.versionDialog = [&t] {
        t.state.Krv710SelectedVersionId = 0;
        t.state.Krv710SelectedVersion = Get_Database_Version(t.state, 0);
        t.state.Krv710SelectedOptionIndex = 0;
        return true;
    };
    t.commands.mnuFileNewKrv710_Click();
    EXPECT_EQ(t.view.calls, (std::vector<std::string>{"close categories", "version dialog",
                                                      "show 6 from group 1"}));
    EXPECT_EQ(t.state.PlcModel, plcmodel::Krv710);
    // The state keeps all 8 groups of the database, although the view was told to offer 6.
    EXPECT_EQ(t.state.NumberOfGroups, 8);
    EXPECT_EQ(t.state.Krv710Header.Options, 5);
    EXPECT_FALSE(t.state.LogicChanged);
    EXPECT_EQ(t.state.LogicFileName, "New_File.ckv");
    EXPECT_EQ(t.view.busy, 0);

    // A database that cannot be read: told, the earlier choice back, the
    // logic as it was. A cancelled dialog changes nothing either.
    t.folder.write(database, "KRV710 PLC\r\n1.00\r\n");
    // These values differ from the zeros the dialog function writes, so finding them again at the
    // end proves that the earlier choice was put back.
    t.state.Krv710SelectedVersionId = 3;
    t.state.Krv710SelectedVersion = 9.5;
    t.state.Krv710SelectedOptionIndex = 2;
    // Makes the logic on view differ from an empty one, so a New that cleared it before failing
    // would be noticed. Writing the field directly does not set the mark, so no save question
    // comes up.
    t.state.LogicData.group(1).timer(1, 1) = 5;
    const LogicState before = t.state;
    t.commands.mnuFileNewKrv710_Click();
    ASSERT_FALSE(t.dialogs.messageTexts().empty());
    EXPECT_EQ(
        t.dialogs.messageTexts().back().rfind("There was an error trying to open the File.", 0),
        0u);
    // Empties the function, so the view reports a cancelled dialog from here on.
    t.view.versionDialog = nullptr;
    t.commands.mnuFileNewKrv710_Click();
    // Checked once after both attempts: neither the unreadable database nor the cancelled dialog
    // may leave a trace in the choice, the logic or its path.
    EXPECT_EQ(t.state.Krv710SelectedVersionId, 3);
    EXPECT_EQ(t.state.Krv710SelectedVersion, 9.5);
    EXPECT_EQ(t.state.Krv710SelectedOptionIndex, 2);
    EXPECT_EQ(t.state.LogicData, before.LogicData);
    EXPECT_EQ(t.state.LogicFilePath, before.LogicFilePath);
    EXPECT_EQ(t.view.busy, 0);
}

} // namespace
} // namespace tembrak::editor
