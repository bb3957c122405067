// Dandrix32's file commands without a window: a fake main window and fake
// windows, the boxes scripted. Opening a KRV720 settings file asks the
// reader's question and shows its messages, in order, a refused file leaves
// the slot and the recent list as they were, and the comparison of two files
// read into the slots holds what the files hold.

#include "dandrix/shell/FileCommands.h"

#include "common/PathSplit.h"
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogService.h"
#include "common/TextCodec.h"
#include "dandrix/editing/SettingsComparison.h"
#include "tools/fixtures/dandrix/Krv710DownloadFile.h"
#include "tools/fixtures/dandrix/SampleKrvSettings.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>

using namespace dandrix::shell;

namespace {

class FakeView : public ShellView
{
public:
    void setCaption(const std::string&) override {}
    void setFileLabel(int slot, const std::string& text) override
    {
        labels[static_cast<std::size_t>(slot)] = text;
    }
    void showMenus(const ShellMenus&) override {}
    void setBusy(bool on) override { busy = on; }
    bool openUrl(const std::string&) override { return true; }
    void setRecentItem(int, const std::string&, bool, bool) override {}
    void setRecentSeparatorVisible(bool) override {}

    std::array<std::string, 3> labels;
    bool busy = false;
};

class FakeWindows : public ShellWindows
{
public:
    void showEditSettings(bool modal) override
    {
        shown.push_back(modal ? "edit" : "edit, not modal");
    }
    void showErrorReport() override { shown.push_back("corrections"); }
    void showPrint() override { shown.push_back("print"); }
    void showCompare() override { shown.push_back("compare"); }
    void showNewFileOptions() override
    {
        shown.push_back("new file options");
        if (newFileOptions)
            newFileOptions();
    }
    void showKrv710Options() override { shown.push_back("KRV710 options"); }
    void printLimits() override { shown.push_back("limits"); }

    std::vector<std::string> shown;
    // What the user does in the new-file options window.
    std::function<void()> newFileOptions;
};

struct DandrixFileCommands : ::testing::Test
{
    testsupport::TempFolder folder;
    common::ScriptedDialogService dialogs{"Dandrix32"};
    DandrixState state{dialogs};
    common::UtilLib config{dialogs, folder.file("Haldrix.ini")};
    common::RecentFilesHandler recent = common::RecentFilesHandler::forUtilLib(
        dialogs, config, common::RecentFilesHandler::SaveFailure::UtilLibWarning);
    FakeView view;
    FakeWindows windows;
    FileCommands commands{state, config, recent, view, windows};

    void SetUp() override { common::setProgramFolder(folder.path()); }
    void TearDown() override { common::setProgramFolder(""); }

    dandrix::model::SettingsSlot& slot() { return state.model.current(); }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        folder.write(name, std::string(bytes.begin(), bytes.end()));
        return folder.file(name);
    }
};

// The sample settings of version 1.29, 5 A, with a 1 A prefix. Below 2.30 the
// catalog number does not decide the rating: the answer does.
std::vector<uint8_t> oneAmpFile()
{
    fixtures::SampleKrvSettings settings;
    settings.version = 1.29f;
    std::vector<uint8_t> bytes = fixtures::writeSampleKrvSettings(settings);
    bytes[10] = 0; // prefix current type, big-endian at bytes 10-11
    bytes[11] = 1;
    return bytes;
}

const std::string kQuestion =
    "The file's current type (1 Amp) does not match the selected current type (5 Amp).  The "
    "current type affects the values allowed for some settings.  This may cause setting errors "
    "to be detected when the file is opened.  To prevent this possibility select YES to change "
    "the selected current type to match the file's current type.  Select NO to proceed without "
    "changing the selected current type.";
const std::string kNoUpdate = "No version updated is required.  The file's version is already "
                              "at the specified version.  Select Ok to continue opening the file.";

} // namespace

TEST_F(DandrixFileCommands, OpenAsksTheReadersQuestionThenShowsItsMessages)
{
    const struct
    {
        common::Answer answer;
        bool update; // open and update to the file's own version
        bool oneAmpAfter;
        std::vector<std::string> boxes;
    } cases[] = {
        {common::Answer::Yes, false, true, {kQuestion}},
        {common::Answer::No, false, false, {kQuestion}},
        // The update's message comes after the question, as the file is read.
        {common::Answer::Yes, true, true, {kQuestion, kNoUpdate}},
        {common::Answer::No, true, false, {kQuestion, kNoUpdate}},
    };
    const std::string path = write("Line4.bin", oneAmpFile());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.answer) << " " << c.update);
        dialogs.clear();
        windows.shown.clear();
        slot().oneAmpFlag = 0;
        slot().updateFlag = c.update ? -1 : 0;
        state.file.UpdateTargetVersion = 1.29f;
        dialogs.answer(c.answer);

        EXPECT_EQ(commands.OpenDownLoadFile(false, path, "Line4.bin", 1), OpenResult::Opened);
        EXPECT_EQ(dialogs.messageTexts(), c.boxes);
        const common::MessageRequest& question = dialogs.shown().front().message;
        EXPECT_EQ(question.buttons, common::Buttons::YesNo);
        EXPECT_EQ(question.icon, common::Icon::Exclamation);
        EXPECT_EQ(question.title, "Warning");
        EXPECT_EQ(slot().oneAmpFlag != 0, c.oneAmpAfter);
        EXPECT_EQ(slot().version, 1.29f);
        EXPECT_EQ(slot().fullName, path);
        EXPECT_EQ(state.model.CurrentSlot, 1);
        ASSERT_FALSE(windows.shown.empty());
        EXPECT_EQ(windows.shown.back(), "edit");
        EXPECT_FALSE(view.busy);
    }
}

TEST_F(DandrixFileCommands, ARefusedFileIsToldAndLeavesTheSlotAsItWas)
{
    const std::string opened = write("Line4.bin", fixtures::writeSampleKrvSettings({}));
    ASSERT_EQ(commands.OpenDownLoadFile(false, opened, "Line4.bin", 1), OpenResult::Opened);
    ASSERT_TRUE(dialogs.shown().empty());

    std::vector<uint8_t> cut = fixtures::writeSampleKrvSettings({});
    cut.resize(1000);
    std::vector<uint8_t> garbage(300, 'x'); // a version text that is no number
    const struct
    {
        std::string name;
        std::vector<uint8_t> bytes;
        std::string box;    // how the one box shown begins
        std::string source; // the routine an error box names last
    } cases[] = {
        {"Cut.bin", cut, "There was an error trying to open the File.\r\nError number: 62",
         "Transfer_Settings_File"},
        {"Garbage.bin", garbage, "There was an error trying to open the File.\r\nError number: 13",
         "Transfer_Settings_File_Header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        windows.shown.clear();
        const std::string path = write(c.name, c.bytes);
        EXPECT_EQ(commands.OpenDownLoadFile(false, path, c.name, 1), OpenResult::Failed);
        ASSERT_EQ(dialogs.messageTexts().size(), 1u);
        EXPECT_EQ(dialogs.messageTexts()[0].rfind(c.box, 0), 0u) << dialogs.messageTexts()[0];
        if (!c.source.empty()) {
            EXPECT_TRUE(dialogs.messageTexts()[0].ends_with("\r\nError Source: " + c.source))
                << dialogs.messageTexts()[0];
        }
        EXPECT_EQ(slot().fullName, opened);
        EXPECT_EQ(slot().displayName, "Line4.bin");
        EXPECT_EQ(view.labels[1], "Primary File: " + opened);
        EXPECT_EQ(slot().version, 2.31f);
        EXPECT_EQ(state.model.RelayModelFlag, 1);
        EXPECT_TRUE(windows.shown.empty());
        EXPECT_FALSE(view.busy);
    }
}

TEST_F(DandrixFileCommands, OnlyAFileThatOpenedEntersTheRecentList)
{
    std::vector<uint8_t> newer = fixtures::writeSampleKrvSettings({});
    std::memcpy(newer.data() + 128 + 58, "2.40", 4);
    std::vector<uint8_t> tiny = fixtures::writeSampleKrvSettings({});
    tiny.resize(100);
    folder.write("Line7.SKV", "K710LINE\r\n1.05\r\n2.31\r\n<SYSTEM SETTINGS>\r\n0,3,101,120\r\n");
    folder.write("Line7.DAT", fixtures::krv710DownloadFile());
    const struct
    {
        std::string path;
        int filterIndex; // 1 KRV720, 2 KRV710
        OpenResult result;
    } cases[] = {
        {write("Newer.bin", newer), 1, OpenResult::Failed},
        {write("Tiny.bin", tiny), 1, OpenResult::Failed},
        {folder.file("Line7.SKV"), 2, OpenResult::Failed}, // an upload file
        {folder.file("Line7.DAT"), 2, OpenResult::Opened},
        {write("Line4.bin", fixtures::writeSampleKrvSettings({})), 1, OpenResult::Opened},
    };
    const auto listed = [&](const std::string& path) {
        return std::ranges::any_of(recent.RecentFiles, [&](const common::RecentFileEntry& e) {
            return e.fullPath == path;
        });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        dialogs.clear();
        dialogs.answerOpen(c.path, c.filterIndex);
        EXPECT_EQ(commands.OpenDownLoadFile(true), c.result);
        EXPECT_EQ(listed(c.path), c.result == OpenResult::Opened);
        if (c.result == OpenResult::Opened) {
            EXPECT_EQ(recent.RecentFiles[0].fullPath, c.path);
        }
    }
    // Nor does a file named on the command line that is refused.
    dialogs.clear();
    commands.processCommandLine("Newer.bin", folder.path());
    EXPECT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_FALSE(listed(folder.file("Newer.bin")));
}

namespace {

// A line of the comparison list, its texts trimmed.
struct ComparedLine
{
    int group = 0;
    std::string name;
    int16_t kind = 0;
    std::string primary;
    std::string secondary;
    bool inBoth() const { return primary != "NOT AVAIL" && secondary != "NOT AVAIL"; }
};

// The comparison of the two slots as the comparison window builds it.
std::vector<ComparedLine> compared(const dandrix::model::ParameterModel& m)
{
    const auto entries = dandrix::editing::Prepare_Compare_Names(m.slot(1), m.slot(2));
    std::map<std::string, int16_t> kinds;
    for (const auto& e : entries)
        kinds[common::trimBlanks(e.EntryName)] = e.EntryKind;
    const auto list = dandrix::editing::Build_Compare_List(entries, m.slot(1), m.slot(2),
                                                           m.GroupCount, m.RelayModelFlag == 1);
    std::vector<ComparedLine> lines;
    for (const std::string& text : list.lines) {
        const std::size_t bar1 = text.find('|');
        const std::size_t bar2 = text.find('|', bar1 + 1);
        EXPECT_NE(bar2, std::string::npos) << text;
        ComparedLine line;
        line.group = text[0] - '0';
        line.name = common::trimBlanks(text.substr(1, bar1 - 1));
        line.kind = kinds[line.name];
        line.primary = common::trimBlanks(text.substr(bar1 + 1, bar2 - bar1 - 1));
        line.secondary = common::trimBlanks(text.substr(bar2 + 1));
        lines.push_back(line);
    }
    return lines;
}

// "group name primary | secondary" of the lines of settings in both files, of
// these kinds (none: of every kind).
std::vector<std::string> inBoth(const std::vector<ComparedLine>& lines,
                                std::initializer_list<int16_t> kinds = {})
{
    std::vector<std::string> found;
    for (const ComparedLine& l : lines)
        if (l.inBoth() && (kinds.size() == 0 || std::ranges::find(kinds, l.kind) != kinds.end()))
            found.push_back(std::to_string(l.group) + " " + l.name + " " + l.primary + " | " +
                            l.secondary);
    return found;
}

} // namespace

// Two real files of different versions, the secondary slot's read over a
// file of a third layout: the list holds what the files hold, the inverter
// words from the groups, and nothing of the slots' earlier files.
TEST_F(DandrixFileCommands, ComparisonListsWhatTheTwoFilesHold)
{
    using dandrix::model::kInputInverter;
    using dandrix::model::kInputSignal;
    using dandrix::model::kOutputSignal;
    fixtures::SampleKrvSettings newest;
    newest.invertedInputs = {{2, 1}};
    fixtures::SampleKrvSettings older;
    older.version = 1.28f;
    older.invertedInputs = {{2, 3}, {4, 5}};
    const std::string a = write("Line4.bin", fixtures::writeSampleKrvSettings(newest));
    const std::string b = write("Line4_128.bin", fixtures::writeSampleKrvSettings(older));
    for (const auto& [slot, path] : {std::pair{1, a}, std::pair{2, a}, std::pair{2, b}}) {
        state.model.CurrentSlot = static_cast<int16_t>(slot);
        ASSERT_EQ(commands.OpenDownLoadFile(false, path, common::lastPathComponent(path), 1),
                  OpenResult::Opened);
    }
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.messageTexts()[0];

    std::vector<ComparedLine> lines = compared(state.model);
    for (const ComparedLine& l : lines) {
        EXPECT_FALSE(l.primary.empty()) << l.group << " " << l.name;
        EXPECT_FALSE(l.secondary.empty()) << l.group << " " << l.name;
    }
    // The files differ in their inverter words alone. Input 1 is bit 11
    // (2048), input 3 bit 9 (512), input 5 bit 7 (128).
    EXPECT_EQ(inBoth(lines), (std::vector<std::string>{"2 BINARY_INPUT_INV 2048 | 512",
                                                       "4 BINARY_INPUT_INV 0 | 128"}));

    // A new file of the older version, made in the slot that held the newest
    // file, against the older file: the new file's inverter words are clear.
    windows.newFileOptions = [&] {
        state.model.slot(1).version = 1.28f;
        commands.NewFileOptionsCancelled = 0;
    };
    ASSERT_TRUE(commands.Setup_New_File());
    lines = compared(state.model);
    for (const ComparedLine& l : lines) {
        EXPECT_FALSE(l.primary.empty()) << l.group << " " << l.name;
        EXPECT_FALSE(l.secondary.empty()) << l.group << " " << l.name;
        EXPECT_TRUE(l.inBoth()) << l.name << ": one version, both files";
    }
    EXPECT_EQ(
        inBoth(lines, {kInputInverter}),
        (std::vector<std::string>{"2 BINARY_INPUT_INV 0 | 512", "4 BINARY_INPUT_INV 0 | 128"}));
    EXPECT_EQ(inBoth(lines, {kOutputSignal, kInputSignal}), std::vector<std::string>{});
}
