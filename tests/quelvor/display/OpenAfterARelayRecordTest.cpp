// What the plot header shows after a KRV720 record with its relay's settings
// report is followed by an open of another kind: the relay's phase sequence
// and rotation belong to a KRV record on show, and go with it.

#include "quelvor/display/TextColumn.h"
#include "quelvor/record/OpenDataFile.h"

#include "common/ModUtilLib.h"
#include "common/ProgramFolder.h"
#include "common/RecordingSurface.h"
#include "common/ScriptedDialogService.h"
#include "tools/fixtures/quelvor/AsciiRecordFixture.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"
#include "tools/fixtures/quelvor/KrvFixture.h"

#include "support/FakeOpenHost.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace quelvor::record;

namespace {

struct OpenAfterARelayRecord : ::testing::Test
{
    testsupport::TempFolder folder;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    std::unique_ptr<common::ModUtilLib> config;
    std::unique_ptr<SettingsHandOff> handOff;
    testsupport::FakeOpenHost host;
    RecordState state;

    void SetUp() override
    {
        common::setProgramFolder(folder.path());
        config = std::make_unique<common::ModUtilLib>(dialogs);
        handOff = std::make_unique<SettingsHandOff>(dialogs, *config);
        // A firmware 2.31 record without settings images (no hand-off), an
        // ASCII record and a COMTRADE record of the same rate.
        fixtures::KrvRecordSpec spec;
        spec.firmwareCode = 231;
        spec.samples.resize(60);
        const auto bytes = fixtures::writeKrvRecord(spec);
        for (const char* name : {"relay.krv", "other.krv"})
            folder.write(name, std::string(bytes.begin(), bytes.end()));
        std::vector<std::string> lines(
            60, fixtures::qvtxDataLine({"10", "0", "0", "0", "0", "0", "0"}, "X"));
        folder.write("ascii.osc", fixtures::asciiRecord(
                                      fixtures::asciiFirstLine("03/15", "12:34:56.78"), lines));
        fixtures::writeGeneratedComtrade(folder.path(), "rec", 12, 3, 600, false, true);
    }
    void TearDown() override { common::setProgramFolder(""); }

    bool open(const std::string& name, int slot)
    {
        state.SelectedFilePath = folder.file(name);
        OpenServices services{dialogs, *handOff};
        return Open_Data_File(state, host, services, {.slot = slot}).opened;
    }
    // The relay record with what its settings report gave: the ACB rotation.
    void openRelayRecordWithItsReport()
    {
        ASSERT_TRUE(open("relay.krv", 0));
        ASSERT_TRUE(parseRelaySettingsText(
            state.Settings, {"System Parameters", "SYS_PHASE_SEQ  ACB", "Group 1 Parameters",
                             "Z1_MAG  5", "Input Map", "Output Map"}));
        state.PhaseRotation = "ACB";
        Set_Channel_Labels(state);
    }
    // The header lines the plot pass prints for the records on show.
    std::vector<std::string> header(bool secondaryOpen)
    {
        common::RecordingSurface P;
        P.setScale(0, 0, 100, 6800);
        quelvor::display::DisplayState display;
        display.PlotStartSample = 1;
        display.PlotEndSample = state.SampleCount;
        quelvor::display::drawTextColumn(P, state, display, secondaryOpen);
        std::vector<std::string> texts;
        for (const auto& p : P.primitivesOf(common::PrimitiveKind::Text))
            texts.push_back(p.text);
        return texts;
    }
    bool showsPhaseSequence(bool secondaryOpen)
    {
        for (const std::string& line : header(secondaryOpen))
            if (line.starts_with("Phase Sequence"))
                return true;
        return false;
    }
};

} // namespace

TEST_F(OpenAfterARelayRecord, PhaseSequenceAndRotationStayOnlyWithAKrvRecord)
{
    struct Case
    {
        const char* what;
        const char* name;
        int slot;
        bool opens;
        bool phaseSequence;   // the header's "Phase Sequence = ACB" line
        const char* channel1; // the label of analog channel 1 (B or C first)
    };
    const Case cases[] = {
        {"COMTRADE reference", "rec.cfg", 0, true, false, nullptr},
        {"ASCII reference", "ascii.osc", 0, true, false, "Ib "},
        {"ASCII secondary beside the relay record", "ascii.osc", 1, true, true, "Ic "},
        {"KRV reference without a report", "other.krv", 0, true, false, "Ic "},
        {"refused secondary", "refused.osm", 1, false, true, "Ic "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state = RecordState{};
        openRelayRecordWithItsReport();
        ASSERT_TRUE(showsPhaseSequence(false));
        EXPECT_EQ(open(c.name, c.slot), c.opens);
        const bool secondaryOpen = !state.OscFile[1].isEmpty();
        EXPECT_EQ(showsPhaseSequence(secondaryOpen), c.phaseSequence);
        if (c.channel1 != nullptr) {
            EXPECT_EQ(state.AnalogChannelNames[1], c.channel1);
        }
        dialogs.clear();
    }
}

// A COMTRADE record has no rated current: a KRV secondary beside it was
// refused as "not from a 1Amp or 5Amp relay" whatever it held. It joins it,
// whatever its relay's rated current and whatever was read before it; the
// line frequency still has to be the reference's.
TEST_F(OpenAfterARelayRecord, AKrvSecondaryBesideACOMTRADEReferenceKeepsItsOwnRatedCurrent)
{
    const auto relay = [&](const char* name, int16_t rated, float frequency) {
        fixtures::KrvRecordSpec spec;
        spec.firmwareCode = 231;
        spec.ratedCurrent = rated;
        spec.powerFrequency = frequency;
        spec.samples.resize(60);
        const auto bytes = fixtures::writeKrvRecord(spec);
        folder.write(name, std::string(bytes.begin(), bytes.end()));
    };
    relay("one.krv", 1, 60);
    relay("fifty.krv", 5, 50);
    struct Case
    {
        const char* what;
        std::vector<std::string> before; // references opened in turn
        std::vector<std::string> secondaries;
    };
    const Case cases[] = {
        {"a 5 A relay", {"rec.cfg"}, {"other.krv"}},
        {"a 5 A relay after a relay record", {"relay.krv", "rec.cfg"}, {"other.krv"}},
        {"a 1 A relay, then a 5 A one over it", {"rec.cfg"}, {"one.krv", "other.krv"}},
        {"a 5 A relay, then a 1 A one over it", {"relay.krv", "rec.cfg"}, {"other.krv", "one.krv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state = RecordState{};
        for (const std::string& name : c.before)
            ASSERT_TRUE(open(name, 0)) << name;
        for (const std::string& name : c.secondaries) {
            dialogs.clear();
            EXPECT_TRUE(open(name, 1)) << name;
            EXPECT_EQ(dialogs.messageTexts(), std::vector<std::string>{}) << name;
            EXPECT_EQ(state.OscFile[1].FileName, name.substr(0, name.size() - 3) + "KRV") << name;
            EXPECT_EQ(state.OscFile[0].FileType, "CFG");
        }
    }
    // Another line frequency is still refused.
    state = RecordState{};
    ASSERT_TRUE(open("rec.cfg", 0));
    dialogs.clear();
    EXPECT_FALSE(open("fifty.krv", 1));
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{
                  "Aborting opening of secondary data file.  The line frequency is different "
                  "from the primary data file.  They must be the same."});
    EXPECT_TRUE(state.OscFile[1].isEmpty());
}
