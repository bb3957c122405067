// Dandrix32's file commands without a window: a fake main window and fake
// windows, the boxes scripted. Opening a KRV720 settings file asks the
// reader's question and shows its messages, in order, and a refused file
// leaves the slot as it was.

#include "dandrix/shell/FileCommands.h"

#include "common/ProgramFolder.h"
#include "common/ScriptedDialogService.h"
#include "tools/fixtures/dandrix/SampleKrvSettings.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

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
    void showNewFileOptions() override { shown.push_back("new file options"); }
    void showKrv710Options() override { shown.push_back("KRV710 options"); }
    void printLimits() override { shown.push_back("limits"); }

    std::vector<std::string> shown;
};

struct DandrixFileCommands : ::testing::Test
{
    testsupport::TempFolder folder;
    common::ScriptedDialogService dialogs{"Dandrix32"};
    DandrixState state{dialogs};
    common::UtilLib config{dialogs, folder.file("Haldrix.ini")};
    common::RecentFilesHandler recent = common::RecentFilesHandler::forUtilLib(dialogs, config);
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

    std::vector<uint8_t> newer = fixtures::writeSampleKrvSettings({});
    std::memcpy(newer.data() + 128 + 58, "2.40", 4); // the header's version text
    std::vector<uint8_t> cut = fixtures::writeSampleKrvSettings({});
    cut.resize(1000);
    const struct
    {
        std::string name;
        std::vector<uint8_t> bytes;
        std::string box; // how the one box shown begins
    } cases[] = {
        {"Newer.bin", newer, "This file's Relay Software Version is invalid."},
        {"Cut.bin", cut, "There was an error trying to open the File.\r\nError number: 62"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        windows.shown.clear();
        const std::string path = write(c.name, c.bytes);
        EXPECT_EQ(commands.OpenDownLoadFile(false, path, c.name, 1), OpenResult::Failed);
        ASSERT_EQ(dialogs.messageTexts().size(), 1u);
        EXPECT_EQ(dialogs.messageTexts()[0].rfind(c.box, 0), 0u) << dialogs.messageTexts()[0];
        EXPECT_EQ(slot().fullName, opened);
        EXPECT_EQ(slot().displayName, "Line4.bin");
        EXPECT_EQ(view.labels[1], "Primary File: " + opened);
        EXPECT_EQ(slot().version, 2.31f);
        EXPECT_EQ(state.model.RelayModelFlag, 1);
        EXPECT_TRUE(windows.shown.empty());
        EXPECT_FALSE(view.busy);
    }
}
