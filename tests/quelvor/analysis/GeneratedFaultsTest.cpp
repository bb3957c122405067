// Faults of every type at several places, recorded at both ends of a line by
// the fault-record generator, written as KRV720 records and read back by the
// reader: the one-ended computation names the type and places the fault.

#include "quelvor/analysis/FaultComputation.h"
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
