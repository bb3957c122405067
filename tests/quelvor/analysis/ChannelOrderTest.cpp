// COMTRADE records of other devices, whose channels stand in another order
// than the relay's: the fault computations stop with the order they need
// before any figure is shown, instead of taking a voltage for a current.
// The records are written here line by line, as such a device writes them.

#include "quelvor/analysis/ChannelOrder.h"
#include "quelvor/analysis/FaultComputation.h"
#include "quelvor/analysis/ImpedancePlane.h"
#include "quelvor/analysis/TwoEndedLocation.h"

#include "support/OpenCommand.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace quelvor::analysis;
using quelvor::record::RecordState;

namespace {

struct Channel
{
    const char* id;
    const char* phase;
    const char* units;
    double peak; // in the channel's unit
    double degrees;
};

// A 1999 ASCII record at 1200 samples a second, 60 Hz, time zero at 45.
void writeRecord(testsupport::TempFolder& folder, const std::string& name,
                 const std::vector<Channel>& channels)
{
    const int samples = 240;
    std::string cfg = "DEVICE X,99,1999\r\n" + std::to_string(channels.size()) + "," +
                      std::to_string(channels.size()) + "A,0D\r\n";
    for (size_t c = 0; c < channels.size(); ++c)
        cfg += std::to_string(c + 1) + "," + channels[c].id + "," + channels[c].phase + ",Line 7," +
               channels[c].units + ",0.01,0,0,-32767,32767,1,1,P\r\n";
    cfg += "60\r\n1\r\n1200," + std::to_string(samples) +
           "\r\n05/03/2024,10:20:29.963333\r\n05/03/2024,10:20:30.000000\r\nASCII\r\n1\r\n";
    std::string dat;
    for (int n = 1; n <= samples; ++n) {
        dat += std::to_string(n) + "," + std::to_string((n - 1) * 833);
        for (const Channel& c : channels) {
            const double angle = 2 * M_PI * 60 * (n - 1) / 1200.0 + c.degrees * M_PI / 180;
            dat += "," + std::to_string(std::lround(c.peak * std::cos(angle) * 100));
        }
        dat += "\r\n";
    }
    folder.write(name + ".cfg", cfg);
    folder.write(name + ".dat", dat);
}

const Channel kIa{"IA", "A", "A", 120, -60}, kIb{"IB", "B", "A", 15, 180},
    kIc{"IC", "C", "A", 15, 60}, kIn{"IN", "N", "A", 110, -60}, kVa{"VA", "A", "kV", 40, 0},
    kVb{"VB", "B", "kV", 93, -120}, kVc{"VC", "C", "kV", 93, 120}, kVn{"VN", "N", "kV", 25, 180};
const Channel kI0{"3I0", "N", "A", 110, -60}, kI2{"3I2", "", "A", 40, -60},
    kIp{"IP", "", "A", 5, 0}, kVs{"VS", "", "kV", 93, 0}, kV0{"3V0", "N", "kV", 25, 180},
    kV2{"3V2", "", "kV", 20, 180};

const std::vector<Channel> kRelayOrder{kIa, kIb, kIc, kIp, kI0, kI2, kVa, kVb, kVc, kVs, kV0, kV2};

struct ChannelOrder : ::testing::Test
{
    testsupport::TempFolder folder;
    testsupport::OpenCommand command{folder.path()};
    common::ScriptedDialogService& dialogs = command.dialogs;
    RecordState records;
    FaultOptions options;
    FaultAnalysisState state;

    ChannelOrder()
    {
        options.optOsc1Data = true;
        options.cbxUseRelayPhasors = 0;
        options.txtLineLength = "100";
        state.ImpedanceFaultTypeIndex = kAutomaticFaultType;
    }
    void open(const std::vector<Channel>& channels, int slot = 0)
    {
        const std::string name = slot == 0 ? "local" : "remote";
        writeRecord(folder, name, channels);
        ASSERT_TRUE(command.open(records, folder.file(name + ".cfg"), slot));
        dialogs.clear();
    }
    // The one message of a stopped computation.
    std::string stopText() const
    {
        return dialogs.messageTexts().size() == 1 ? dialogs.messageTexts()[0] : "";
    }
};

const std::string kStop = "No fault calculation could be performed for this fault location.\r\n";
const std::string kOrder =
    "\r\nThe calculation reads the analog channels in the relay's order: channels 1 to 6 the "
    "currents Ia, Ib, Ic, Ip, 3Io, 3I2 and channels 7 to 12 the voltages Va, Vb, Vc, Vs, "
    "3Vo, 3V2.";

} // namespace

TEST_F(ChannelOrder, AnotherOrderStopsTheFaultComputationNamingTheOrder)
{
    const struct
    {
        const char* what;
        std::vector<Channel> channels;
        std::string detail;
        // The impedance path reads the three phases only; empty: it draws.
        std::string planeDetail;
    } cases[] = {
        {"currents then voltages with neutrals",
         {kIa, kIb, kIc, kIn, kVa, kVb, kVc, kVn},
         "Channel 5 of the Ref. File (VA, in kV) is not a current.",
         "Channel 7 of the Ref. File (VC, phase C) is not a voltage of phase A."},
        {"three currents, three voltages",
         {kIa, kIb, kIc, kVa, kVb, kVc},
         "Channel 4 of the Ref. File (VA, in kV) is not a current.",
         "The Ref. File has 6 analog channels; the calculation needs channel 7, a voltage."},
        {"voltages only",
         {kVa, kVb, kVc},
         "Channel 1 of the Ref. File (VA, in kV) is not a current.",
         "Channel 1 of the Ref. File (VA, in kV) is not a current."},
        {"relay order cut short",
         {kIa, kIb, kIc, kIp, kI0, kI2, kVa, kVb, kVc},
         "The Ref. File has 9 analog channels; the calculation needs channel 11, a voltage.",
         ""},
        {"currents in the voltages' places",
         {kIa, kIb, kIc, kIp, kI0, kI2, kIa, kIb, kIc, kVs, kV0, kV2},
         "Channel 7 of the Ref. File (IA, in A) is not a voltage.",
         "Channel 7 of the Ref. File (IA, in A) is not a voltage."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.channels);
        const FaultRun run = Compute_Fault_Info(records, 100, options, state, dialogs);
        EXPECT_EQ(run.outcome, FaultRunOutcome::Stopped);
        EXPECT_EQ(stopText(), kStop + c.detail + kOrder);
        EXPECT_TRUE(run.report.windowRows.empty());

        // The impedance path: told once, no point drawn.
        dialogs.clear();
        state.ImpedanceMode = 1;
        const bool drawn = !computeImpedancePath(records, 50, 200, options, state, dialogs).empty();
        EXPECT_EQ(drawn, c.planeDetail.empty());
        if (!drawn) {
            EXPECT_EQ(stopText(), kStop + c.planeDetail + kOrder);
        }
        state.ImpedanceMode = 0;
    }
}

TEST_F(ChannelOrder, TheRelaysOrderComputesAndUnitlessChannelsAreTakenAsTheyStand)
{
    open(kRelayOrder);
    EXPECT_EQ(Compute_Fault_Info(records, 100, options, state, dialogs).outcome,
              FaultRunOutcome::Reported);
    EXPECT_TRUE(dialogs.shown().empty());

    std::vector<Channel> unitless = kRelayOrder;
    for (Channel& c : unitless)
        c.units = "";
    open(unitless);
    EXPECT_EQ(Compute_Fault_Info(records, 100, options, state, dialogs).outcome,
              FaultRunOutcome::Reported);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ChannelOrder, BothFilesNeedTheOrderAtBothEnds)
{
    options.optOsc1Data = false;
    options.optDualData = true;
    open(kRelayOrder, 0);
    open({kIa, kIb, kIc, kIn, kVa, kVb, kVc, kVn}, 1);
    state.FaultTypeName = "AG";
    const TwoEndedRun run = Compute_Two_Ended_Fault_Location(records, 100, options, state, dialogs);
    EXPECT_TRUE(run.report.windowRows.empty());
    EXPECT_EQ(stopText(),
              kStop + "Channel 7 of the Sec. File (VC, phase C) is not a voltage of phase A." +
                  kOrder);
}

// The vector window draws the channels the record has: a record in the
// relay's order cut short is drawn, one in another order is not.
TEST_F(ChannelOrder, TheVectorWindowReadsTheChannelsTheRecordHas)
{
    open({kIa, kIb, kIc, kIp, kI0, kI2, kVa, kVb, kVc});
    EXPECT_EQ(vectorChannelOrderProblem(records, 0), std::nullopt);
    open({kIa, kIb, kIc, kIn, kVa, kVb, kVc, kVn});
    EXPECT_EQ(vectorChannelOrderProblem(records, 0),
              "Channel 5 of the Ref. File (VA, in kV) is not a current." + kOrder);
    open({kIa, kIb, kIc, kIp, kI0, kI2, kIa}, 1);
    EXPECT_EQ(vectorChannelOrderProblem(records, 1),
              "Channel 7 of the Sec. File (IA, in A) is not a voltage." + kOrder);
}
