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

#include <string>

using namespace quelvor::analysis;
using quelvor::record::RecordState;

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
                const auto read = testsupport::readRecordInto(records, 0, path, [&](RecordState t) {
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
            for (const auto end : {fixtures::RelayEnd::Local, fixtures::RelayEnd::Remote}) {
                spec.relayAt = end;
                const int slot = end == fixtures::RelayEnd::Local ? 0 : 1;
                const std::string path = fixtures::writeFaultKrvRecord(
                    spec, folder.path(), slot == 0 ? "local.krv" : "remote.krv");
                const std::vector<uint8_t> bytes = common::readFileBytes(path);
                const auto read =
                    testsupport::readRecordInto(records, slot, path, [&](RecordState t) {
                        return quelvor::record::readKrvRecord(bytes, std::move(t), {});
                    });
                ASSERT_FALSE(read.refused);
            }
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
