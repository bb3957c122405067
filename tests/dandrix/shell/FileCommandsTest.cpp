// Dandrix32's file commands without a window: a fake main window and fake
// windows, the boxes scripted. Opening a KRV720 settings file asks the
// reader's question and shows its messages, in order, a refused file leaves
// the slot and the recent list as they were, the comparison of two files
// read into the slots holds what the files hold, and a file read over a file
// of the other relay model holds nothing of it.

#include "dandrix/shell/FileCommands.h"

#include "common/FileIo.h"
#include "common/PathSplit.h"
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogService.h"
#include "common/TextCodec.h"
#include "dandrix/editing/ParameterLimits.h"
#include "dandrix/editing/PrintMarks.h"
#include "dandrix/editing/PrintedSettingsReport.h"
#include "dandrix/editing/SettingsComparison.h"
#include "dandrix/editing/SettingsReport.h"
#include "tools/fixtures/dandrix/DefaultSettingsFile.h"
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
    void openUrl(const std::string&, common::BrowserStarted done) override { done({true, 0}); }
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

namespace {

// A start of Dandrix32 without its windows, on a configuration file of its own.
struct DandrixRun
{
    explicit DandrixRun(const std::string& ini) : config(dialogs, ini)
    {
        commands.Form_Initialize(1.0f, 0);
        commands.Form_Load();
    }

    common::ScriptedDialogService dialogs{"Dandrix32"};
    DandrixState state{dialogs};
    common::UtilLib config;
    common::RecentFilesHandler recent = common::RecentFilesHandler::forUtilLib(
        dialogs, config, common::RecentFilesHandler::SaveFailure::UtilLibWarning);
    FakeView view;
    FakeWindows windows;
    FileCommands commands{state, config, recent, view, windows};

    dandrix::model::ParameterModel& model() { return state.model; }
    // A .DAT file is a KRV710 download file, anything else a KRV720 file.
    void open(int16_t slot, const std::string& path)
    {
        model().CurrentSlot = slot;
        const int16_t relay = path.ends_with(".DAT") ? 2 : 1;
        EXPECT_EQ(commands.OpenDownLoadFile(false, path, common::lastPathComponent(path), relay),
                  OpenResult::Opened)
            << path;
        EXPECT_EQ(model().CurrentSlot, slot);
    }
};

// A document's lines, the first page's header first, each line's fields
// joined by "|".
std::vector<std::string> documentLines(const dandrix::printing::PrintDocument& document)
{
    std::vector<std::string> out;
    const auto add = [&](const dandrix::printing::PrintLine& line) {
        std::string text;
        for (const dandrix::printing::PrintField& f : line.fields)
            text += (text.empty() ? "" : "|") + f.text;
        out.push_back(text);
    };
    if (document.header)
        for (const auto& line : document.header(1))
            add(line);
    for (const dandrix::printing::PrintBlock& block : document.blocks) {
        if (block.titles)
            for (const auto& line : *block.titles)
                add(line);
        for (const auto& line : block.lines)
            add(line);
    }
    return out;
}

// Everything a user gets out of slot 1: the text report, the printed
// report, the limits printout, the comparison with the same file read into
// slot 2 and the bytes of the file the slot is saved as.
struct WhatTheUserGets
{
    std::vector<std::string> report;
    std::vector<std::string> printout;
    std::vector<std::string> limits;
    std::vector<std::string> comparison;
    std::string saved;
};

WhatTheUserGets whatTheUserGets(DandrixRun& run, const std::string& file, const std::string& saveAs)
{
    using namespace dandrix::editing;
    WhatTheUserGets got;
    dandrix::model::ParameterModel& m = run.model();
    m.CurrentSlot = 1;
    PrintChoices choices = initialPrintChoices(m);
    MarkForPrinting(m, choices);
    const ContactRange contacts =
        m.RelayModelFlag == 1 ? krv720Contacts(m.current().version) : run.state.krv710.contacts;
    SettingsReport report(m, choices, contacts);
    report.reportLines(got.report, true, false);
    got.printout = documentLines(printedSettingsReport(m, report, choices));
    got.limits = documentLines(parameterLimitsDocument(m.current()));

    run.open(2, file);
    const auto entries = Prepare_Compare_Names(m.slot(1), m.slot(2));
    got.comparison =
        Build_Compare_List(entries, m.slot(1), m.slot(2), m.GroupCount, m.RelayModelFlag == 1)
            .lines;

    m.CurrentSlot = 1;
    run.dialogs.answerSave(saveAs, m.RelayModelFlag == 1 ? 1 : 2);
    EXPECT_EQ(run.commands.Save_Settings_File(), SaveResult::Saved);
    got.saved = common::readFileText(saveAs);
    return got;
}

// Where two slots differ, for a failure's message.
std::vector<std::string> differences(const dandrix::model::SettingsSlot& a,
                                     const dandrix::model::SettingsSlot& b)
{
    std::vector<std::string> found;
    if (a.image.prefix != b.image.prefix)
        found.push_back("file prefix");
    if (a.image.header != b.image.header)
        found.push_back("file header");
    if (a.image.system != b.image.system)
        found.push_back("system fields of the image");
    for (std::size_t g = 0; g < a.image.groups.size(); ++g)
        if (a.image.groups[g] != b.image.groups[g])
            found.push_back("group image " + std::to_string(g));
    for (std::size_t i = 0; i < a.table.size(); ++i)
        if (a.table[i] != b.table[i])
            found.push_back("entry " + std::to_string(i) + " " + a.table[i].name);
    dandrix::model::SettingsSlot ownA = a;
    dandrix::model::SettingsSlot ownB = b;
    ownA.image = ownB.image = {};
    ownA.table = ownB.table = {};
    if (ownA != ownB)
        found.push_back("the slot's own fields");
    return found;
}

std::string firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return "line " + std::to_string(i + 1) + ": \"" + a[i] + "\" / \"" + b[i] + "\"";
    return a.size() == b.size()
               ? "none"
               : "the lines number " + std::to_string(a.size()) + " / " + std::to_string(b.size());
}

} // namespace

// A KRV710 download file read over a KRV720 file, and a KRV720 file over a
// KRV710 file: the slot, and all a user gets from it, are those of the same
// file read in a fresh start. The KRV720 files hold all a file can hold of
// its own: inputs 1 and 12 inverted in groups 1 and 3, maps, below 2.30
// logic records, from 2.30 on a 50 Hz relay with DNP, breaker protection and
// a recloser on 1 A CTs; the KRV710 files map contacts of their own, the
// older one of a 1 A relay. The question whether to take a file's current
// type is answered Yes.
TEST_F(DandrixFileCommands, AFileReadOverOneOfTheOtherRelayHoldsNothingOfIt)
{
    using dandrix::model::ParameterModel;
    const auto krv720 = [](float version) {
        return fixtures::defaultSettingsFile(version, [version](ParameterModel& m) {
            dandrix::model::SettingsSlot& s = m.current();
            if (version >= 2.3f) {
                s.catalogNumber = "K720H5A1B3DN1N";
                s.fiftyHzFlag = -1;
                // A 1 A relay: the table of its ranges.
                s.oneAmpFlag = -1;
                m.Define_All_Parameters();
                for (auto& e : s.table)
                    e.values.fill(e.defaultValue);
            }
            for (const std::size_t g : {1u, 3u}) {
                auto& image = s.image.groups[g];
                image.inputInverter = (1 << 11) | (1 << 0); // inputs 1 and 12
                image.inputMap[0] = 1 << 10;
                image.outputMap[1] = 1 << 4;
                image.logic.setInput(1, 1, 5);
                image.logic.setTimer(1, 2, 250);
            }
        });
    };
    const auto krv710 = [](const std::string& version, int ctRating) {
        fixtures::Krv710Download file;
        file.settingsVersion = version;
        file.ctRating = ctRating;
        file.firstInput = 3;
        file.lastInput = 10;
        file.firstOutput = 4;
        file.lastOutput = 11;
        return fixtures::krv710DownloadFile(file);
    };
    const std::vector<uint8_t> bin128 = krv720(1.28f);
    const std::vector<uint8_t> bin231 = krv720(2.31f);
    write("Line4_128.bin", bin128);
    write("Line4_231.bin", bin231);
    folder.write("Line7_128.DAT", krv710("1.28", 1));
    folder.write("Line7_231.DAT", krv710("2.31", 5));

    const struct
    {
        std::string earlier;
        std::string file;
    } cases[] = {
        {"Line4_128.bin", "Line7_128.DAT"},
        {"Line4_231.bin", "Line7_231.DAT"},
        {"Line7_128.DAT", "Line4_128.bin"},
        {"Line7_231.DAT", "Line4_231.bin"},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " after " + c.earlier);
        ++run;
        const std::string file = folder.file(c.file);
        DandrixRun fresh(folder.file("fresh" + std::to_string(run) + ".ini"));
        fresh.open(1, file);
        DandrixRun after(folder.file("after" + std::to_string(run) + ".ini"));
        after.open(1, folder.file(c.earlier));
        after.open(1, file);
        for (DandrixRun* r : {&fresh, &after})
            for (const common::ShownDialog& shown : r->dialogs.shown())
                ASSERT_TRUE(shown.message.text.starts_with("The file's current type ("))
                    << shown.message.text;

        const auto slotDifferences = differences(fresh.model().slot(1), after.model().slot(1));
        EXPECT_TRUE(slotDifferences.empty())
            << testing::PrintToString(slotDifferences) << " differ from a fresh start's";

        const WhatTheUserGets expected =
            whatTheUserGets(fresh, file, folder.file("fresh" + std::to_string(run) + ".sav"));
        const WhatTheUserGets got =
            whatTheUserGets(after, file, folder.file("after" + std::to_string(run) + ".sav"));
        const std::pair<const char*, std::vector<std::string> WhatTheUserGets::*> texts[] = {
            {"report", &WhatTheUserGets::report},
            {"printout", &WhatTheUserGets::printout},
            {"limits", &WhatTheUserGets::limits},
            {"comparison", &WhatTheUserGets::comparison},
        };
        for (const auto& [what, lines] : texts)
            EXPECT_TRUE(got.*lines == expected.*lines)
                << what << ", first difference " << firstDifference(got.*lines, expected.*lines);
        EXPECT_TRUE(got.saved == expected.saved) << "the saved files differ";
        EXPECT_FALSE(expected.saved.empty());

        // The KRV710 file inverts no input, whatever the KRV720 file did, and
        // its limits are those of its own rating.
        if (c.file.ends_with(".DAT")) {
            EXPECT_EQ(std::ranges::count(got.printout, "Inputs Inverted = None"), 6)
                << testing::PrintToString(got.printout);
            ASSERT_FALSE(got.limits.empty());
            EXPECT_EQ(got.limits[0], c.file == "Line7_128.DAT" ? "PARAMETER LIMITS FOR 1 AMP CT'S"
                                                               : "PARAMETER LIMITS FOR 5 AMP CT'S");
        }
    }
}
