#include "quelvor/record/OpenDataFile.h"
#include "common/ModUtilLib.h"
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogService.h"
#include "quelvor/record/ChannelUnits.h"
#include "tools/fixtures/quelvor/AsciiRecordFixture.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"
#include "tools/fixtures/quelvor/KrvFixture.h"

#include "support/FakeOpenHost.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace quelvor::record;
using testsupport::FakeOpenHost;
using testsupport::TempFolder;

namespace {
// Calls a hook as each file dialog comes up.
struct WatchedDialogs : common::ScriptedDialogService
{
    using ScriptedDialogService::ScriptedDialogService;
    std::function<void()> onOpenFile;

protected:
    std::optional<common::FileDialogResult> doOpenFile(const common::FileDialogRequest& r) override
    {
        if (onOpenFile)
            onOpenFile();
        return ScriptedDialogService::doOpenFile(r);
    }
};

struct Open : ::testing::Test
{
    TempFolder folder;
    WatchedDialogs dialogs{"Quelvor32"};
    std::unique_ptr<common::ModUtilLib> config;
    std::unique_ptr<SettingsHandOff> handOff;
    std::unique_ptr<OpenServices> services;
    RecordState state;
    FakeOpenHost host;
    OpenOutcome outcome; // of the last open
    // The interpolation check mark, as the window keeps it between opens.
    bool interpolation = false;

    void SetUp() override
    {
        common::setProgramFolder(folder.path());
        config = std::make_unique<common::ModUtilLib>(dialogs);
        handOff = std::make_unique<SettingsHandOff>(dialogs, *config);
        services = std::make_unique<OpenServices>(OpenServices{dialogs, *handOff});
    }
    void TearDown() override { common::setProgramFolder(""); }

    std::string krv(const std::string& name, size_t samples = 50, int16_t ia = 10,
                    float frequency = 60)
    {
        fixtures::KrvRecordSpec spec;
        spec.firmwareCode = 231;
        spec.currentScaleFactor = 1.0f;
        spec.powerFrequency = frequency;
        spec.samples.resize(samples);
        for (auto& s : spec.samples)
            s.words[7] = ia;
        const auto bytes = fixtures::writeKrvRecord(spec);
        folder.write(name, std::string(bytes.begin(), bytes.end()));
        return folder.file(name);
    }

    // A KRV720 record at its own rate: every sample's Ia count is ia.
    std::string krvAt(const std::string& name, float rate, int16_t perCycle, float frequency,
                      int16_t ia = 10)
    {
        fixtures::KrvRecordSpec spec;
        spec.firmwareCode = 231;
        spec.currentScaleFactor = 1.0f;
        spec.powerFrequency = frequency;
        spec.samplesPerCycle = perCycle;
        spec.sampleRate = rate;
        spec.samples.resize(60);
        for (auto& s : spec.samples)
            s.words[7] = ia;
        const auto bytes = fixtures::writeKrvRecord(spec);
        folder.write(name, std::string(bytes.begin(), bytes.end()));
        return folder.file(name);
    }

    // A COMTRADE record of one current channel whose value is its sample
    // number times step: samples at `rate` per second of a `frequency` line.
    std::string comtrade(const std::string& base, const char* rate, const char* frequency,
                         int samples = 80, int step = 1)
    {
        fixtures::ComtradeRecordSpec spec;
        spec.rate = rate;
        spec.frequency = frequency;
        spec.analogs = {{"IA", "A"}};
        for (int n = 1; n <= samples; ++n)
            spec.samples.push_back({n, {n * step}, {}});
        folder.write(base + ".cfg", fixtures::comtradeConfigText(spec));
        folder.write(base + ".dat", fixtures::comtradeDataBytes(spec));
        return folder.file(base + ".cfg");
    }

    bool run(int index, bool showDialog, bool notesOnShow = false)
    {
        outcome = Open_Data_File(state, host, *services,
                                 {.slot = index,
                                  .showDialog = showDialog,
                                  .interpolate = interpolation,
                                  .notesOnShow = notesOnShow});
        if (outcome.opened)
            interpolation = outcome.interpolate;
        return outcome.opened;
    }
    bool open(const std::string& path, int index)
    {
        state.SelectedFilePath = path;
        return run(index, false);
    }
};
} // namespace

TEST_F(Open, DialogOpenCommitsTheRecordAndRemembersItWithItsOwnCode)
{
    const std::string path = krv("line4.krv", 50);
    folder.write("line4.RNT", "Title\r\n**\r\nnote one\r\nnote two\r\n");
    dialogs.answerOpen(path);
    ASSERT_TRUE(run(0, true));
    const auto& request = dialogs.shown()[0].file;
    EXPECT_EQ(request.title, "Open Reference Oscillograph File");
    EXPECT_EQ(request.fileName, "*.krv");
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(request.filter,
              "Binary data Files (*.krv)|*.krv|QVTX data files (*.osc)|*.osc|KRV401/2 data "
              "(*.osk)|*.osk|KRV560 data (*.osm)|*.osm|KRV562 data (*.oph)|*.oph|KRV566 data "
              "(*.osn)|*.osn|");
    EXPECT_EQ(state.OscFile[0].FileType, "KRV");
    EXPECT_EQ(state.OscFile[0].FileName, "line4.KRV");
    EXPECT_EQ(state.SampleCount, 50);
    EXPECT_EQ(state.FileTypeCode, 1);
    EXPECT_TRUE(state.FileIsOpen);
    EXPECT_EQ(state.AnalogChannelNames[1], "Ib ");
    EXPECT_EQ(state.AnalogChannelUnits[7], "V");
    EXPECT_EQ(outcome.slot, 0);
    EXPECT_TRUE(outcome.notesLoaded);
    EXPECT_EQ(outcome.notes.title, "Title");
    EXPECT_EQ(outcome.notes.note, "note one\r\nnote two");
    EXPECT_EQ(outcome.visibleStart, 1);
    EXPECT_EQ(outcome.visibleEnd, 50);
    EXPECT_EQ(outcome.recentPath, path);
    EXPECT_EQ(outcome.recentTypeCode, 1);
    // The analog boxes: Ip and Vs unticked, the negative-sequence ones (5
    // and 11) as the user left them, the others ticked; all shown and enabled.
    for (size_t c = 0; c < 12; ++c) {
        const auto& box = outcome.analogBoxes[c];
        const std::optional<int> value =
            c == 5 || c == 11 ? std::nullopt : std::optional<int>(c == 3 || c == 9 ? 0 : 1);
        EXPECT_EQ(box.value, value) << c;
        EXPECT_EQ(box.visible, true) << c;
        EXPECT_EQ(box.enabled, true) << c;
    }
    // The reference and auxiliary boxes are left as they are.
    for (size_t c = 12; c < outcome.analogBoxes.size(); ++c) {
        const auto& box = outcome.analogBoxes[c];
        EXPECT_FALSE(box.value || box.visible || box.enabled) << c;
    }
    EXPECT_FLOAT_EQ(state.MaxCurrentValue, 10 * 1.075f);
    EXPECT_EQ(state.CurrentUnit, " A");
}

TEST_F(Open, CancelledDialogChangesNothingAndClosesOnlyAnEmptySecondary)
{
    ASSERT_TRUE(open(krv("a.krv"), 0));
    dialogs.answerOpen(std::nullopt);
    EXPECT_FALSE(run(1, true));
    EXPECT_TRUE(outcome.closeSecondary);
    EXPECT_EQ(dialogs.shown().back().file.title, "Open Secondary Oscillograph File");
    EXPECT_EQ(state.OscFile[0].FileType, "KRV");

    ASSERT_TRUE(open(krv("b.krv"), 1));
    dialogs.answerOpen(std::nullopt);
    EXPECT_FALSE(run(1, true));
    EXPECT_FALSE(outcome.closeSecondary) << "the secondary on show stays";
    EXPECT_EQ(state.OscFile[1].FileType, "KRV");
}

TEST_F(Open, FailedOpenKeepsTheRecordOnShow)
{
    ASSERT_TRUE(open(krv("good.krv", 60), 0));
    const auto samples = state.OscFile[0].AnalogSamples;
    const auto digital = state.DigitalTraces[0].GroupName;
    host.log.clear();
    folder.write("broken.krv", std::string(300, '\0'));
    EXPECT_FALSE(open(folder.file("broken.krv"), 0));
    ASSERT_EQ(dialogs.messageTexts().size(), 2u); // File_Errors' own, then the general one
    EXPECT_EQ(dialogs.messageTexts()[1],
              "There was an error trying to open the File.\r\nError number: 62\r\nError "
              "description: Input past end of file\r\nError Source: Quelvor32");
    EXPECT_EQ(state.OscFile[0].AnalogSamples, samples);
    EXPECT_EQ(state.DigitalTraces[0].GroupName, digital);
    EXPECT_EQ(state.SampleCount, 60);
    EXPECT_EQ(state.OscFile[0].FileName, "good.KRV");
    EXPECT_TRUE(outcome.recentPath.empty());
    EXPECT_EQ(host.log, (std::vector<std::string>{"busy", "idle"}));
}

TEST_F(Open, UnknownExtensionReportsErrorZeroWithItsReason)
{
    struct Case
    {
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {"notes.txt", "Quelvor32 does not open files of the type .TXT."},
        {"Fault 2024.05.03.dat", "Quelvor32 does not open files of the type .DAT."},
        {"noext", "Quelvor32 does not open files without an extension."},
        {"rec.", "Quelvor32 does not open files without an extension."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(c.name, "text");
        dialogs.clear();
        EXPECT_FALSE(open(folder.file(c.name), 0));
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.last().message.text,
                  std::string("There was an error trying to open the File.\r\nError number: "
                              "0\r\nError description: ") +
                      c.description + "\r\nError Source: Quelvor32");
        EXPECT_EQ(dialogs.last().message.title, "Quelvor32");
        EXPECT_TRUE(state.OscFile[0].isEmpty());
    }
}

TEST_F(Open, DotsInTheNameLeaveTheLastOneForTheExtension)
{
    folder.write("a.b.RNT", "Title\r\n**\r\nnote\r\n");
    ASSERT_TRUE(open(krv("a.b.krv"), 0));
    EXPECT_EQ(state.OscFile[0].FileType, "KRV");
    EXPECT_EQ(state.OscFile[0].FileName, "a.b.KRV");
    EXPECT_EQ(state.NotesFileName, "a.b.RNT");
    EXPECT_TRUE(outcome.notesLoaded);
    EXPECT_EQ(outcome.notes.title, "Title");
}

TEST_F(Open, IncompatibleSecondaryIsRefused)
{
    struct Case
    {
        const char* reference;
        int16_t interpolated;
        const char* file;
        const char* text;
    };
    const Case cases[] = {
        {"OSM", 0, "b.osc",
         "The primary data file currently open has the extension OSM.  Only data files with the "
         "extension(s) OSM can be viewed while this file is opened.  You may need to close the "
         "secondary data file before opening a new primary file.  The File Open operation will be "
         "aborted."},
        {"OSC", 0, "b.krv",
         "The KRV file can not be opened because the OSC file was not interpolated when it was "
         "opened.  To view these files together you must first turn on the interpolation from the "
         "menu Options | Graph Options | Interpolate Data Points When Opening Files.  Then open "
         "the "
         "OSC.  The KRV file can then be opened as the secondary file.  The File Open operation "
         "will be aborted."},
        {"KRV", 0, "b.osn",
         "The primary data file currently open has the extension KRV.  Only data files with the "
         "extension(s) KRV, OSC, and OSK can be viewed while this file is opened.  You may need to "
         "close the secondary data file before opening a new primary file.  The File Open "
         "operation will be aborted."},
    };
    for (const auto& c : cases) {
        state = RecordState{};
        state.OscFile[0].FileType = c.reference;
        state.OscFile[0].Interpolated = c.interpolated;
        dialogs.clear();
        folder.write(c.file, "x");
        EXPECT_FALSE(open(folder.file(c.file), 1));
        ASSERT_EQ(dialogs.shown().size(), 1u) << c.file;
        EXPECT_EQ(dialogs.last().message.text, c.text);
        EXPECT_EQ(dialogs.last().message.title, "Warning");
        EXPECT_TRUE(outcome.closeSecondary);
    }
    state = RecordState{};
    state.OscFile[0].FileType = "OSC";
    state.OscFile[0].Interpolated = -1;
    EXPECT_TRUE(Check_Secondary_File_Type(state, dialogs, "KRV", 1));
    state.OscFile[0].FileType = "CFG";
    EXPECT_TRUE(Check_Secondary_File_Type(state, dialogs, "OSN", 1));
}

TEST_F(Open, InterpolationOptionFollowsTheOtherRecord)
{
    struct Case
    {
        const char* other;
        int16_t otherInterpolated;
        const char* ext;
        bool optionBefore;
        bool optionAfter;
        int16_t interpolated;
        int messages;
    };
    const Case cases[] = {
        {"", 0, "OSN", true, false, 0, 1},      {"", 0, "OSN", false, false, 0, 0},
        {"", 0, "KRV", true, false, 0, 0},      {"", 0, "OSC", true, true, -1, 0},
        {"OSC", -1, "OSK", false, true, -1, 1}, {"OSC", 0, "OSC", true, false, 0, 1},
        {"KRV", 0, "OSC", true, true, -1, 1},   {"OSM", 0, "OSC", true, true, 0, 0},
        {"", 0, "CFG", true, true, 0, 0},
    };
    for (const auto& c : cases) {
        RecordState s;
        s.OscFile[0].FileType = c.other;
        s.OscFile[0].Interpolated = c.otherInterpolated;
        bool option = c.optionBefore;
        dialogs.clear();
        Check_Interpolation_Setting(s, dialogs, c.ext, 1, option);
        EXPECT_EQ(option, c.optionAfter) << c.other << "/" << c.ext;
        EXPECT_EQ(s.OscFile[1].Interpolated, c.interpolated) << c.other << "/" << c.ext;
        EXPECT_EQ(dialogs.shown().size(), static_cast<size_t>(c.messages))
            << c.other << "/" << c.ext;
    }
    RecordState s;
    s.OscFile[0].FileType = "KRV";
    bool option = true;
    dialogs.clear();
    Check_Interpolation_Setting(s, dialogs, "OSC", 1, option);
    EXPECT_EQ(dialogs.last().message.text,
              "The file will be opened with interpolation to 20 samples per cycle to match the "
              "format of the file that is already open.  This will force the setting "
              "\"Interpolate Data Samples When Opening Files\" to be checked on the Options | "
              "Graph Options menu.  ");
}

// The plot's scale is the larger record's; each record keeps its values in
// its own units, which the plot converts.
TEST_F(Open, KiloampereScaleIsTheLargerRecordsAndEachKeepsItsOwnUnits)
{
    ASSERT_TRUE(open(krv("small.krv", 20, 10), 0));
    EXPECT_EQ(state.OscFile[0].AnalogSamples.at(0, 1), 10.0f);
    ASSERT_TRUE(open(krv("big.krv", 20, 2000), 1));
    EXPECT_EQ(state.CurrentUnit, " kA");
    EXPECT_FLOAT_EQ(state.MaxCurrentValue, 2.15);
    EXPECT_FLOAT_EQ(state.OscFile[1].AnalogSamples.at(0, 1), 2.0f);
    EXPECT_EQ(state.OscFile[0].AnalogSamples.at(0, 1), 10.0f); // untouched, in A
    EXPECT_DOUBLE_EQ(plotUnitsPerStored(state, 0, true), 0.001);
    EXPECT_DOUBLE_EQ(plotUnitsPerStored(state, 1, true), 1.0);
    EXPECT_EQ(shownChannelUnit(state, 0, 0), "A");
    EXPECT_EQ(shownChannelUnit(state, 1, 0), "kA");
    EXPECT_EQ(plotChannelUnit(state, 0, 0), "kA");
    EXPECT_EQ(state.VoltageUnit, " V");
    EXPECT_EQ(outcome.slot, 1); // the window shows the secondary's menus
}

TEST_F(Open, RefusedSecondaryLeavesTheReference)
{
    ASSERT_TRUE(open(krv("ref.krv", 30), 0));
    const auto samples = state.OscFile[0].AnalogSamples;
    EXPECT_FALSE(open(krv("fifty.krv", 30, 10, 50), 1));
    EXPECT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_TRUE(state.OscFile[1].isEmpty());
    EXPECT_EQ(state.OscFile[0].AnalogSamples, samples);
    EXPECT_TRUE(outcome.recentPath.empty());
}

TEST_F(Open, NotesFileTitleAndNote)
{
    folder.write("n.RNT", "Title\r\n**\r\nline 1\r\n** again\r\nline 2\r\n");
    const RecordNotes notes = Read_Notes_File(folder.file("n.RNT"));
    EXPECT_EQ(notes.title, "Title");
    EXPECT_EQ(notes.note, "line 1\r\nline 2");
}

// Notes on show that could not be saved: the open stops before the commit,
// the record on show and its notes file name stay.
TEST_F(Open, NotesThatCouldNotBeSavedStopTheOpen)
{
    ASSERT_TRUE(open(krv("first.krv", 60), 0));
    const auto samples = state.OscFile[0].AnalogSamples;
    host.log.clear();
    host.goOnAfterNotes = false;
    state.SelectedFilePath = krv("second.krv", 30);
    EXPECT_FALSE(run(0, false, true));
    EXPECT_EQ(host.log, (std::vector<std::string>{"busy", "prompt notes", "idle"}));
    EXPECT_FALSE(outcome.closeSecondary);
    EXPECT_TRUE(outcome.recentPath.empty());
    EXPECT_EQ(state.OscFile[0].FileName, "first.KRV");
    EXPECT_EQ(state.NotesFileName, "first.RNT");
    EXPECT_EQ(state.SampleCount, 60);
    EXPECT_EQ(state.OscFile[0].AnalogSamples, samples);

    host.goOnAfterNotes = true;
    EXPECT_TRUE(run(0, false, true));
    EXPECT_EQ(state.NotesFileName, "second.RNT");
    EXPECT_EQ(state.SampleCount, 30);
}

TEST_F(Open, KiloampereScaleFollowsEveryOpen)
{
    ASSERT_TRUE(open(krv("big.krv", 20, 2000), 0));
    ASSERT_TRUE(open(krv("bigger.krv", 20, 3000), 0)); // same slot, new samples
    EXPECT_EQ(state.CurrentUnit, " kA");
    EXPECT_FLOAT_EQ(state.OscFile[0].AnalogSamples.at(0, 1), 3.0f);

    ASSERT_TRUE(open(krv("small2.krv", 20, 10), 1)); // drawn on the kA scale, kept in A
    EXPECT_FLOAT_EQ(state.OscFile[1].AnalogSamples.at(0, 1), 10.0f);
    EXPECT_DOUBLE_EQ(plotUnitsPerStored(state, 1, true), 0.001);
    ASSERT_TRUE(open(krv("small1.krv", 20, 10), 0)); // both small again: back to A
    EXPECT_EQ(state.CurrentUnit, " A");
    EXPECT_FLOAT_EQ(state.OscFile[0].AnalogSamples.at(0, 1), 10.0f);
    EXPECT_FLOAT_EQ(state.OscFile[1].AnalogSamples.at(0, 1), 10.0f);
}

TEST_F(Open, EveryRecordTypeGoesToItsReader)
{
    // No type is refused as one without a reader: a broken file of each kind
    // reaches its reader and is refused there.
    for (const char* name : {"r.osc", "r.osk", "r.osm", "r.oph", "r.osn", "r.cfg"}) {
        folder.write(name, "x");
        dialogs.clear();
        EXPECT_FALSE(open(folder.file(name), 0)) << name;
        for (const std::string& text : dialogs.messageTexts())
            EXPECT_EQ(text.find("cannot be opened by this version"), std::string::npos) << name;
        EXPECT_FALSE(dialogs.shown().empty()) << name;
    }
}

namespace {
std::string qvtxText(int lines, const char* ia = "10")
{
    std::vector<std::string> data;
    for (int i = 0; i < lines; ++i)
        data.push_back(fixtures::qvtxDataLine({ia, "0", "0", "0", "0", "0", "0"}, "X"));
    return fixtures::asciiRecord(fixtures::asciiFirstLine("03/15", "12:34:56.78"), data);
}

std::string krv56xText(bool digital, const char* ia = "10")
{
    std::vector<std::string> data(96, fixtures::krv56xRow({ia, "0", "0", "0", "0", "0", "0"}));
    data.push_back("");
    if (digital)
        for (const std::string& line : fixtures::krv56xDigitalSection({"TRIP"}, {{"X"}}))
            data.push_back(line);
    return fixtures::asciiRecord(fixtures::asciiFirstLine("03/15", "12:34:56.789", " 60 Hz"), data);
}

} // namespace

TEST_F(Open, QvtxRecordsAtTheirOwnRateOrResampled)
{
    folder.write("a.osc", qvtxText(64));
    ASSERT_TRUE(open(folder.file("a.osc"), 0));
    EXPECT_EQ(state.OscFile[0].FileType, "OSC");
    EXPECT_EQ(state.FileTypeCode, filetype::Qvtx);
    EXPECT_EQ(state.OscFile[0].Interpolated, 0);
    EXPECT_EQ(state.DefaultTimeZeroSample, 8);
    EXPECT_EQ(state.SampleCount, 64);
    EXPECT_EQ(state.SamplesPerCycle, 8);
    EXPECT_EQ(outcome.visibleEnd, 64);
    EXPECT_EQ(state.AnalogChannelNames[0], "Ia ");
    EXPECT_EQ(state.OscFile[0].DigitalWords.at(0, 1), 128);
    EXPECT_TRUE(outcome.comtradeExport);
    EXPECT_EQ(outcome.recentTypeCode, filetype::Qvtx);

    // A secondary beside it follows its rate; with the option on both are resampled.
    folder.write("b.osk", qvtxText(64, "20"));
    interpolation = true;
    dialogs.clear();
    ASSERT_TRUE(open(folder.file("b.osk"), 1));
    EXPECT_FALSE(interpolation);
    EXPECT_EQ(state.OscFile[1].AnalogSamples.at(0, 1), 20.0f);

    state = RecordState{};
    interpolation = true;
    ASSERT_TRUE(open(folder.file("a.osc"), 0));
    EXPECT_EQ(state.OscFile[0].Interpolated, -1);
    EXPECT_EQ(state.DefaultTimeZeroSample, 40);
    EXPECT_EQ(state.SampleCount, 320);
    EXPECT_EQ(state.OscFile[0].TimeZeroSample, 40);
}

TEST_F(Open, InterpolatedFlagTellsHowTheQvtxRecordWasRead)
{
    // Beside a COMTRADE record the option is left as it is; the flag follows it.
    folder.write("a.osc", qvtxText(64));
    state.OscFile[0].FileType = "CFG";
    state.OscFile[1].Interpolated = 0;
    interpolation = true;
    ASSERT_TRUE(open(folder.file("a.osc"), 1));
    EXPECT_EQ(state.OscFile[1].Interpolated, -1);
    EXPECT_EQ(state.SampleCount, 320);
}

TEST_F(Open, KrvRecordJoinsAResampledQvtxRecord)
{
    folder.write("a.osc", qvtxText(64));
    interpolation = true;
    ASSERT_TRUE(open(folder.file("a.osc"), 0));
    ASSERT_TRUE(open(krv("b.krv", 50), 1));
    EXPECT_EQ(state.OscFile[1].FileType, "KRV");
    EXPECT_EQ(state.SamplesPerCycle, 20);
}

TEST_F(Open, Krv56xRecordsKeepTheirNamesAndRate)
{
    folder.write("a.osm", krv56xText(true));
    interpolation = true;
    ASSERT_TRUE(open(folder.file("a.osm"), 0));
    EXPECT_FALSE(interpolation);
    EXPECT_EQ(state.FileTypeCode, filetype::Krv560);
    EXPECT_EQ(state.DefaultTimeZeroSample, 12);
    EXPECT_EQ(state.SamplesPerCycle, 12);
    EXPECT_EQ(state.SampleCount, 96);
    EXPECT_EQ(state.DigitalTraces[0].Bits[0].BitName, "TRIP");
    EXPECT_EQ(state.DigitalWordCount, 0);
    EXPECT_EQ(state.AnalogChannelNames[12], "Rev 0");
    EXPECT_EQ(state.NoDigitalDataFound, -1);
    EXPECT_FALSE(outcome.comtradeExport);

    for (const char* name : {"b.oph", "c.osn"}) {
        folder.write(name, krv56xText(true));
        dialogs.clear();
        ASSERT_TRUE(open(folder.file(name), 0)) << name;
        EXPECT_TRUE(dialogs.shown().empty());
    }
    EXPECT_EQ(state.FileTypeCode, filetype::Krv566);
    EXPECT_EQ(state.OscFile[0].StationName, "KRV566 File     ");
}

TEST_F(Open, BrokenAsciiRecordKeepsTheRecordOnShow)
{
    folder.write("a.osm", krv56xText(true));
    ASSERT_TRUE(open(folder.file("a.osm"), 0));
    const auto samples = state.OscFile[0].AnalogSamples;
    const auto bits = state.DigitalBitSamples;
    dialogs.clear();
    folder.write("b.osm", krv56xText(true).substr(0, 60)); // ends inside the header
    EXPECT_FALSE(open(folder.file("b.osm"), 0));
    EXPECT_EQ(dialogs.messageTexts().back(),
              "There was an error trying to open the File.\r\nError number: 62\r\nError "
              "description: Input past end of file\r\nError Source: Quelvor32");
    EXPECT_EQ(state.OscFile[0].AnalogSamples, samples);
    EXPECT_EQ(state.DigitalBitSamples, bits);
    EXPECT_EQ(state.OscFile[0].FileName, "a.OSM");
    EXPECT_TRUE(outcome.recentPath.empty());

    folder.write("c.osc", qvtxText(3, "1E+40"));
    dialogs.clear();
    EXPECT_FALSE(open(folder.file("c.osc"), 0));
    EXPECT_NE(dialogs.messageTexts().back().find("Error number: 6\r\n"), std::string::npos);
    EXPECT_EQ(state.OscFile[0].FileType, "OSM");
}

TEST_F(Open, RecordsWithoutDigitalDataTurnTheDigitalPlotsOff)
{
    folder.write("with.osm", krv56xText(true));
    folder.write("without.osm", krv56xText(false));
    ASSERT_TRUE(open(folder.file("with.osm"), 0));
    EXPECT_FALSE(outcome.noDigitalPlots);
    ASSERT_TRUE(open(folder.file("without.osm"), 1));
    EXPECT_FALSE(outcome.noDigitalPlots); // the reference still has digital data
    ASSERT_TRUE(open(folder.file("without.osm"), 0));
    EXPECT_TRUE(outcome.noDigitalPlots);
    EXPECT_EQ(state.NoDigitalData[0], -1);
    EXPECT_EQ(state.NoDigitalData[1], -1);
}

TEST_F(Open, SettingsHandOffRunsOnTheCommittedRecord)
{
    // The shipped record carries its relay's settings; the program folder
    // holds no Dandrix32, so the hand-off asks for it.
    std::filesystem::copy_file(std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv",
                               folder.file("set.krv"));
    ASSERT_TRUE(open(krv("ref.krv", 50), 0));
    state.PhaseRotation = "ACB";
    host.log.clear();
    std::string fileThen;
    int samplesThen = 0;
    std::vector<std::string> logThen;
    dialogs.onOpenFile = [&] {
        fileThen = state.OscFile[0].FileName;
        samplesThen = state.SampleCount;
        logThen = host.log;
    };
    state.SelectedFilePath = folder.file("set.krv");
    ASSERT_TRUE(run(0, false, true));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().file.title, "Locate Dandrix32.exe");
    // When it came up, the notes had been offered and the record committed.
    EXPECT_EQ(fileThen, "set.KRV");
    EXPECT_EQ(samplesThen, 340);
    EXPECT_EQ(logThen, (std::vector<std::string>{"busy", "prompt notes"}));
    EXPECT_EQ(host.log.back(), "idle");
    // The record stays open, with what the search without Dandrix32 set.
    EXPECT_EQ(state.OscFile[0].FileName, "set.KRV");
    EXPECT_EQ(state.SampleCount, 340);
    EXPECT_EQ(state.PhaseRotation, "ABC");
    EXPECT_EQ(state.AnalogChannelNames[1], "Ib ");
    EXPECT_EQ(outcome.recentPath, folder.file("set.krv"));
}

// A record read at another rate than the record in the other slot is
// refused with one box naming both rates; the records on show stay as they
// were: samples, names, rates and the program-wide values.
TEST_F(Open, RecordOfAnotherRateIsRefusedNamingBothRates)
{
    struct Case
    {
        const char* name;
        std::function<void()> before; // opens the records on show
        std::function<std::string()> file;
        int slot;
        bool interpolate;
        size_t notes; // boxes of the interpolation option before the refusal
        std::string text;
    };
    const std::string tail = "  The File Open operation will be aborted.";
    const std::string closeFirst = "  You may need to close the secondary data file before "
                                   "opening a new primary file.";
    const std::string interpolateFirst =
        "  To view these files together you must first turn on the interpolation from the menu "
        "Options | Graph Options | Interpolate Data Samples When Opening Files.  Then open the "
        "OSC file again.";
    folder.write("q.osc", qvtxText(64));
    const Case cases[] = {
        {"COMTRADE 960/s beside COMTRADE 1200/s",
         [&] { ASSERT_TRUE(open(comtrade("ref1200", "1200", "60"), 0)); },
         [&] { return comtrade("sec960", "960", "60"); }, 1, false, 0,
         "The secondary data file has 960 samples per second (16 samples per cycle at 60 Hz) and "
         "the primary data file currently open has 1200 samples per second (20 samples per cycle "
         "at 60 Hz).  Only data files with the same sampling rate can be viewed together." +
             tail},
        {"COMTRADE 4800/s beside COMTRADE 1200/s",
         [&] { ASSERT_TRUE(open(comtrade("ref1200", "1200", "60"), 0)); },
         [&] { return comtrade("sec4800", "4800", "60", 320); }, 1, false, 0,
         "The secondary data file has 4800 samples per second (80 samples per cycle at 60 Hz) and "
         "the primary data file currently open has 1200 samples per second (20 samples per cycle "
         "at 60 Hz).  Only data files with the same sampling rate can be viewed together." +
             tail},
        {"the same samples per second at 50 Hz beside 60 Hz",
         [&] { ASSERT_TRUE(open(comtrade("ref60", "1200", "60"), 0)); },
         [&] { return comtrade("sec50", "1200", "50"); }, 1, false, 0,
         "The secondary data file has 1200 samples per second (24 samples per cycle at 50 Hz) and "
         "the primary data file currently open has 1200 samples per second (20 samples per cycle "
         "at 60 Hz).  Only data files with the same sampling rate can be viewed together." +
             tail},
        {"a reference of another rate opened again beside the secondary",
         [&] {
             ASSERT_TRUE(open(comtrade("ref960", "960", "60"), 0));
             ASSERT_TRUE(open(comtrade("sec960", "960", "60"), 1));
         },
         [&] { return krv("other1200.krv", 60); }, 0, false, 0,
         "The primary data file has 1200 samples per second (20 samples per cycle at 60 Hz) and "
         "the secondary data file currently open has 960 samples per second (16 samples per cycle "
         "at 60 Hz).  Only data files with the same sampling rate can be viewed together." +
             closeFirst + tail},
        {"a QVTX record not resampled beside COMTRADE at 1200/s",
         [&] { ASSERT_TRUE(open(comtrade("ref1200", "1200", "60"), 0)); },
         [&] { return folder.file("q.osc"); }, 1, false, 0,
         "The secondary data file has 480 samples per second (8 samples per cycle at 60 Hz) and "
         "the primary data file currently open has 1200 samples per second (20 samples per cycle "
         "at 60 Hz).  Only data files with the same sampling rate can be viewed together." +
             interpolateFirst + tail},
        {"a QVTX reference not resampled beside COMTRADE at 1200/s",
         [&] {
             ASSERT_TRUE(open(comtrade("ref1200", "1200", "60"), 0));
             ASSERT_TRUE(open(comtrade("sec1200", "1200", "60"), 1));
         },
         [&] { return folder.file("q.osc"); }, 0, false, 0,
         "The primary data file has 480 samples per second (8 samples per cycle at 60 Hz) and "
         "the secondary data file currently open has 1200 samples per second (20 samples per "
         "cycle at 60 Hz).  Only data files with the same sampling rate can be viewed together." +
             interpolateFirst + closeFirst + tail},
        {"a QVTX record resampled beside a KRV720 record at 960/s",
         [&] { ASSERT_TRUE(open(krvAt("ref960.krv", 960, 16, 60), 0)); },
         [&] { return folder.file("q.osc"); }, 1, false, 1,
         "The secondary data file has 1200 samples per second (20 samples per cycle at 60 Hz) and "
         "the primary data file currently open has 960 samples per second (16 samples per cycle "
         "at 60 Hz).  Only data files with the same sampling rate can be viewed together." +
             tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state = RecordState{};
        interpolation = false;
        c.before();
        const RecordState before = state;
        const std::string path = c.file();
        interpolation = c.interpolate;
        dialogs.clear();
        host.log.clear();
        EXPECT_FALSE(open(path, c.slot));
        ASSERT_EQ(dialogs.shown().size(), c.notes + 1);
        EXPECT_EQ(dialogs.last().message.text, c.text);
        EXPECT_EQ(dialogs.last().message.title, "Warning");
        EXPECT_FALSE(outcome.closeSecondary);
        EXPECT_TRUE(outcome.recentPath.empty());
        for (size_t i = 0; i < 2; ++i) {
            const OscFileRecord& kept = state.OscFile[i];
            const OscFileRecord& was = before.OscFile[i];
            EXPECT_EQ(kept.FileName, was.FileName) << i;
            EXPECT_EQ(kept.FileType, was.FileType) << i;
            EXPECT_EQ(kept.AnalogSamples, was.AnalogSamples) << i;
            EXPECT_EQ(kept.DigitalWords, was.DigitalWords) << i;
            EXPECT_EQ(kept.SampleRate, was.SampleRate) << i;
            EXPECT_EQ(kept.TimeZeroSample, was.TimeZeroSample) << i;
        }
        EXPECT_EQ(state.SampleRate, before.SampleRate);
        EXPECT_EQ(state.SamplePeriod, before.SamplePeriod);
        EXPECT_EQ(state.SamplesPerCycle, before.SamplesPerCycle);
        EXPECT_EQ(state.SystemFrequency, before.SystemFrequency);
        EXPECT_EQ(state.SampleCount, before.SampleCount);
        EXPECT_EQ(state.SampleTimeAxis, before.SampleTimeAxis);
        EXPECT_EQ(state.AnalogChannelNames, before.AnalogChannelNames);
        EXPECT_EQ(state.FileTypeCode, before.FileTypeCode);
        EXPECT_EQ(state.SamplesGeneration, before.SamplesGeneration);
    }
}

// Records of one rate open together, whatever their kinds; the secondary
// closed, a record of any rate opens as the reference; a resampled QVTX
// record joins a COMTRADE record at 1200 samples per second.
TEST_F(Open, RecordsOfOneRateOpenTogether)
{
    ASSERT_TRUE(open(comtrade("ref960", "960", "60", 80, 2), 0));
    ASSERT_TRUE(open(comtrade("sec960", "960", "60", 80, 3), 1));
    ASSERT_TRUE(open(krvAt("again960.krv", 960, 16, 60, 7), 0));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(state.SampleRate, 960.0f);
    EXPECT_EQ(state.SamplesPerCycle, 16);
    EXPECT_FLOAT_EQ(state.OscFile[0].AnalogSamples.at(0, 5), 7.0f);
    EXPECT_FLOAT_EQ(state.OscFile[1].AnalogSamples.at(0, 5), 15.0f);

    // The secondary closed: its name and type go, its arrays may stay.
    state.OscFile[1].FileType.clear();
    state.OscFile[1].FileName.clear();
    ASSERT_TRUE(open(comtrade("alone4800", "4800", "60", 320), 0));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(state.SampleRate, 4800.0f);
    EXPECT_EQ(state.OscFile[0].SampleRate, 4800.0f);

    state = RecordState{};
    ASSERT_TRUE(open(comtrade("ref1200", "1200", "60"), 0));
    folder.write("q.osc", qvtxText(64));
    interpolation = true;
    ASSERT_TRUE(open(folder.file("q.osc"), 1));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(state.OscFile[1].Interpolated, -1);
    EXPECT_EQ(state.SampleRate, 1200.0f);
}

// Closing a secondary record of large currents leaves the reference alone on
// the scale, back in amperes; its samples stay as they were all along.
TEST(ScaleUnits, FollowTheRecordsThatAreOpen)
{
    using namespace quelvor::record;
    RecordState state;
    state.RelayChannelUnits[0] = "A";
    state.RelayChannelUnits[6] = "V";
    auto& ref = state.OscFile[0];
    ref.FileType = "KRV";
    ref.AnalogSamples.resize(kAnalogChannels, 3);
    ref.AnalogSamples.at(0, 1) = 400;
    ref.AnalogSamples.at(6, 1) = 60;
    ref.PeakCurrent = 500;
    ref.PeakVoltage = 70;
    state.OscFile[1].FileType = "CFG";
    state.OscFile[1].AnalogSamples.resize(kAnalogChannels, 3);
    state.OscFile[1].PeakCurrent = 2000;
    chooseScaleUnits(state);
    EXPECT_EQ(state.CurrentUnit, " kA");
    EXPECT_DOUBLE_EQ(state.MaxCurrentValue, 2.15);
    EXPECT_FLOAT_EQ(ref.AnalogSamples.at(0, 1), 400);
    EXPECT_DOUBLE_EQ(plotUnitsPerStored(state, 0, true), 0.001);
    EXPECT_EQ(state.VoltageUnit, " V");
    EXPECT_FLOAT_EQ(ref.AnalogSamples.at(6, 1), 60);

    // The secondary closed.
    state.OscFile[1].FileType.clear();
    state.OscFile[1].PeakCurrent = 0;
    chooseScaleUnits(state);
    EXPECT_EQ(state.CurrentUnit, " A");
    EXPECT_DOUBLE_EQ(state.MaxCurrentValue, 537.5);
    EXPECT_FLOAT_EQ(ref.AnalogSamples.at(0, 1), 400);
}
