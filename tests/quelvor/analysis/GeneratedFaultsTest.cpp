// Faults of every type at several places, recorded at both ends of a line by
// the fault-record generator, written as KRV720 records and read back by the
// reader: the one-ended computation names the type and places the fault.

#include "quelvor/analysis/FaultComputation.h"
#include "quelvor/analysis/TwoEndedLocation.h"
#include "quelvor/record/KrvRecordReader.h"

#include "common/FileIo.h"
#include "common/ScriptedDialogService.h"
#include "tools/fixtures/quelvor/FaultRecordGenerator.h"

#include "support/RecordReads.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace quelvor::analysis;
using quelvor::record::RecordState;

namespace {

// Both ends of one fault: the local end's record read into slot 0, the remote's into 1.
void readBothEnds(fixtures::FaultRecordSpec spec, const std::string& folder, RecordState& records)
{
    for (const auto end : {fixtures::RelayEnd::Local, fixtures::RelayEnd::Remote}) {
        spec.relayAt = end;
        const int slot = end == fixtures::RelayEnd::Local ? 0 : 1;
        const std::string path =
            fixtures::writeFaultKrvRecord(spec, folder, slot == 0 ? "local.krv" : "remote.krv");
        const std::vector<uint8_t> bytes = common::readFileBytes(path);
        const auto read =
            testsupport::readRecordInto(records, slot, path, [&](quelvor::record::RecordRead t) {
                return quelvor::record::readKrvRecord(bytes, std::move(t), {});
            });
        ASSERT_FALSE(read.refused);
    }
}

} // namespace

TEST(GeneratedFaults, EveryTypeAtSeveralPlacesFromBothEnds)
{
    testsupport::TempFolder folder;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    int checked = 0;
    for (const fixtures::FaultType type : fixtures::kAllFaultTypes) {
        for (const double place : {0.15, 0.5, 0.8}) {
            for (const auto end : {fixtures::RelayEnd::Local, fixtures::RelayEnd::Remote}) {
                fixtures::FaultRecordSpec spec;
                spec.type = type;
                spec.distance = place;
                // A line of 2 + j10 ohms between 5-ohm sources: fault currents
                // of a 5 A relay, so that the ground current of a double
                // ground fault stands above the 0.5 A that tells it.
                spec.lineZ1PerUnit = {0.02, 0.1};
                spec.remoteLagDeg = 10; // some load
                spec.relayAt = end;
                const auto facts = fixtures::faultRecordFacts(spec);
                const std::string path =
                    fixtures::writeFaultKrvRecord(spec, folder.path(), "f.krv");
                const std::vector<uint8_t> bytes = common::readFileBytes(path);
                RecordState records;
                const auto read = testsupport::readRecordInto(
                    records, 0, path, [&](quelvor::record::RecordRead t) {
                        return quelvor::record::readKrvRecord(bytes, std::move(t), {});
                    });
                ASSERT_FALSE(read.refused);

                for (const int16_t relayPhasors : {1, 0}) {
                    SCOPED_TRACE(std::string(fixtures::faultTypeName(type)) + " at " +
                                 std::to_string(place) +
                                 (end == fixtures::RelayEnd::Local ? " local" : " remote") +
                                 (relayPhasors ? ", relay phasors" : ", samples"));
                    FaultOptions options;
                    options.optOsc1Data = true;
                    options.cbxUseRelayPhasors = relayPhasors;
                    FaultAnalysisState state;
                    state.ImpedanceFaultTypeIndex = kAutomaticFaultType;
                    // Three cycles into the fault.
                    const FaultRun run =
                        Compute_Fault_Info(records, spec.timeZeroSample + 3 * spec.samplesPerCycle,
                                           options, state, dialogs);
                    ASSERT_EQ(run.outcome, FaultRunOutcome::Reported);
                    EXPECT_EQ(state.FaultTypeName, fixtures::faultTypeName(type));
                    EXPECT_NEAR(state.Results.DistanceToFault, facts.distance,
                                0.01 * facts.distance);
                    ++checked;
                }
            }
        }
    }
    EXPECT_EQ(checked, 120);
    EXPECT_TRUE(dialogs.shown().empty());
}

// Both ends of each fault read together: the two-ended location from the
// negative-sequence quantities finds the place from the Ref. end, and a
// bolted ground fault's resistance near 0 (the resistance is that of a
// single phase to ground). Types with a negative-sequence current only: a
// three-phase fault has none. Each end is referred to its own phase-A
// voltage, no common time being known, so the ends are taken without load,
// where those voltages stand nearly in phase.
TEST(GeneratedFaults, BothEndsLocateUnbalancedFaults)
{
    testsupport::TempFolder folder;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    for (const fixtures::FaultType type : fixtures::kAllFaultTypes) {
        if (type == fixtures::FaultType::ABC)
            continue;
        for (const double place : {0.2, 0.65}) {
            SCOPED_TRACE(std::string(fixtures::faultTypeName(type)) + " at " +
                         std::to_string(place));
            fixtures::FaultRecordSpec spec;
            spec.type = type;
            spec.distance = place;
            spec.lineZ1PerUnit = {0.02, 0.1};
            RecordState records;
            ASSERT_NO_FATAL_FAILURE(readBothEnds(spec, folder.path(), records));
            FaultOptions options;
            options.optDualData = true;
            FaultAnalysisState state;
            state.ImpedanceFaultTypeIndex = kAutomaticFaultType;
            const int faultSample = spec.timeZeroSample + 3 * spec.samplesPerCycle;
            ASSERT_EQ(Compute_Fault_Info(records, faultSample, options, state, dialogs).outcome,
                      FaultRunOutcome::BothFiles);
            const TwoEndedRun run =
                Compute_Two_Ended_Fault_Location(records, faultSample, options, state, dialogs);
            ASSERT_EQ(run.outcome, TwoEndedOutcome::Reported);
            // Within 1 % of the line: referred each to its own phase-A voltage,
            // the ends of a fault between A and another phase disagree a little.
            EXPECT_NEAR(run.location.Distance, 100 * place, 1.0);
            if (type == fixtures::FaultType::AG || type == fixtures::FaultType::BG ||
                type == fixtures::FaultType::CG) {
                EXPECT_NEAR(run.location.FaultResistance, 0, 0.05);
            }
        }
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// Ground faults through 5 ohm, with the remote source lagging 20 degrees:
// load turns the ends' phase-A voltages apart, which costs the distance up to
// some 1.2 % of the line; the resistance of the faulted phase stays within
// 0.07 ohm.
TEST(GeneratedFaults, BothEndsLocateResistiveGroundFaultsUnderLoad)
{
    testsupport::TempFolder folder;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    for (const fixtures::FaultType type :
         {fixtures::FaultType::AG, fixtures::FaultType::BG, fixtures::FaultType::CG}) {
        for (const double place : {0.2, 0.5, 0.8}) {
            SCOPED_TRACE(std::string(fixtures::faultTypeName(type)) + " at " +
                         std::to_string(place));
            fixtures::FaultRecordSpec spec;
            spec.type = type;
            spec.distance = place;
            spec.lineZ1PerUnit = {0.02, 0.1};
            spec.faultResistanceOhm = 5;
            spec.remoteLagDeg = 20;
            RecordState records;
            ASSERT_NO_FATAL_FAILURE(readBothEnds(spec, folder.path(), records));
            FaultOptions options;
            options.optDualData = true;
            options.cbxUseRelayPhasors = 0;
            FaultAnalysisState state;
            state.ImpedanceFaultTypeIndex = kAutomaticFaultType;
            const int faultSample = spec.timeZeroSample + 3 * spec.samplesPerCycle;
            ASSERT_EQ(Compute_Fault_Info(records, faultSample, options, state, dialogs).outcome,
                      FaultRunOutcome::BothFiles);
            EXPECT_EQ(state.FaultTypeName, fixtures::faultTypeName(type));
            const TwoEndedRun run =
                Compute_Two_Ended_Fault_Location(records, faultSample, options, state, dialogs);
            ASSERT_EQ(run.outcome, TwoEndedOutcome::Reported);
            EXPECT_NEAR(run.location.Distance, 100 * place, 1.5);
            EXPECT_NEAR(run.location.FaultResistance, 5, 0.1);
        }
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// A three-phase fault recorded at both ends has no negative sequence: the
// location stops rather than give the figure, anywhere on the line or off
// it, that the converter's rounding or a little noise would make.
TEST(GeneratedFaults, BothEndsStopOnABalancedFault)
{
    testsupport::TempFolder folder;
    fixtures::FaultRecordSpec spec;
    spec.type = fixtures::FaultType::ABC;
    spec.distance = 0.3;
    spec.lineZ1PerUnit = {0.02, 0.1};
    const int faultSample = spec.timeZeroSample + 3 * spec.samplesPerCycle;
    const std::string stop = "No fault calculation could be performed for this fault location.\r\n";
    const std::string balanced = stop + "A balanced three-phase fault cannot be located from both "
                                        "ends: it has no negative-sequence quantities.";
    const struct
    {
        const char* what;
        double noiseOfPeak; // added to every phase sample, of that channel's peak
        int16_t relayPhasors;
    } cases[] = {
        {"samples", 0, 0},
        {"relay phasors", 0, 1},
        {"samples with noise", 0.0005, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordState records;
        ASSERT_NO_FATAL_FAILURE(readBothEnds(spec, folder.path(), records));
        std::minstd_rand noise(7);
        for (auto& f : records.OscFile)
            for (const int channel : {0, 1, 2, 6, 7, 8}) {
                float peak = 0;
                for (int k = 1; k <= records.SampleCount; ++k)
                    peak = std::max(peak, std::fabs(f.AnalogSamples.at(channel, k)));
                for (int k = 1; k <= records.SampleCount; ++k) {
                    const double u = 2.0 * noise() / decltype(noise)::max() - 1;
                    f.AnalogSamples.at(channel, k) += static_cast<float>(c.noiseOfPeak * peak * u);
                }
            }
        common::ScriptedDialogService dialogs{"Quelvor32"};
        FaultOptions options;
        options.optDualData = true;
        options.cbxUseRelayPhasors = c.relayPhasors;
        FaultAnalysisState state;
        state.ImpedanceFaultTypeIndex = kAutomaticFaultType;
        state.RecordFaultInfo = 1;
        ASSERT_EQ(Compute_Fault_Info(records, faultSample, options, state, dialogs).outcome,
                  FaultRunOutcome::BothFiles);
        EXPECT_EQ(state.FaultTypeName, "ABC");
        const TwoEndedRun run =
            Compute_Two_Ended_Fault_Location(records, faultSample, options, state, dialogs);
        EXPECT_EQ(run.outcome, TwoEndedOutcome::Stopped);
        EXPECT_EQ(run.location.Distance, 0);
        EXPECT_EQ(run.location.FaultResistance, 0);
        EXPECT_TRUE(run.report.windowRows.empty());
        EXPECT_FALSE(run.report.notesText);
        EXPECT_EQ(dialogs.messageTexts(), std::vector<std::string>{balanced});
    }
}
