// Faults of every type at several places, recorded at both ends of a line by
// the fault-record generator, written as KRV720 records and read back by the
// reader: the one-ended computation names the type and places the fault.

#include "quelvor/analysis/FaultComputation.h"
#include "quelvor/analysis/TwoEndedLocation.h"
#include "quelvor/record/KrvRecordReader.h"

#include "common/FileIo.h"
#include "common/NumberFormat.h"
#include "common/ScriptedDialogService.h"
#include "tools/fixtures/quelvor/FaultRecordGenerator.h"

#include "support/PlainNumber.h"
#include "support/RecordReads.h"
#include "support/TempFolder.h"

#include "DrawnReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace quelvor::analysis;
using quelvor::record::RecordState;

namespace {

// Both ends of one fault: the local end's record read into slot 0 (the Ref.
// end), the remote's into 1; or the other way round.
void readBothEnds(fixtures::FaultRecordSpec spec, const std::string& folder, RecordState& records,
                  bool remoteAsRef = false)
{
    // The Ref. record first: a secondary record is read beside it.
    for (const int slot : {0, 1}) {
        const bool local = (slot == 0) != remoteAsRef;
        spec.relayAt = local ? fixtures::RelayEnd::Local : fixtures::RelayEnd::Remote;
        const std::string path =
            fixtures::writeFaultKrvRecord(spec, folder, local ? "local.krv" : "remote.krv");
        const std::vector<uint8_t> bytes = common::readFileBytes(path);
        const auto read =
            testsupport::readRecordInto(records, slot, path, [&](quelvor::record::RecordRead t) {
                return quelvor::record::readKrvRecord(bytes, std::move(t), {});
            });
        ASSERT_FALSE(read.refused);
    }
}

// The two-ended distance in percent from the local end, worked from the
// generator's own steady fault phasors at both ends rather than from a
// record: each end's negative-sequence voltage and current referred to its
// own phase-A voltage, V2L - d Z I2L = V2R - (1 - d) Z I2R, Z the whole line.
double twoEndedDistanceOf(fixtures::FaultRecordSpec spec)
{
    using Complex = std::complex<double>;
    const Complex a = std::polar(1.0, 2 * std::numbers::pi / 3);
    auto negative = [&](const fixtures::PhaseSet& x) {
        return (x[0] + a * a * x[1] + a * x[2]) / 3.0;
    };
    auto referred = [](Complex x, Complex va) { return x * std::conj(va) / std::abs(va); };
    spec.relayAt = fixtures::RelayEnd::Local;
    const fixtures::FaultRecordFacts local = fixtures::faultRecordFacts(spec);
    spec.relayAt = fixtures::RelayEnd::Remote;
    const fixtures::FaultRecordFacts remote = fixtures::faultRecordFacts(spec);
    const Complex v2L = referred(negative(local.faultV), local.faultV[0]);
    const Complex i2L = referred(negative(local.faultI), local.faultV[0]);
    const Complex v2R = referred(negative(remote.faultV), remote.faultV[0]);
    const Complex i2R = referred(negative(remote.faultI), remote.faultV[0]);
    const Complex z = local.lineLength * local.z1PerUnit;
    return 100 * ((v2L - v2R + z * i2R) / (z * (i2L + i2R))).real();
}

// A fault 40 % out on a short line (1 + j5 ohm) between strong sources (a
// fifth of the generator's) 20 degrees apart: 6 A of load, beside which the
// negative sequence of a 200-ohm ground fault is under 2 % of the positive
// sequence. The sources stand at 150 V, so that through 300 ohm the local
// end still sees some fifteen counts of the relay's converter of it.
fixtures::FaultRecordSpec loadedLineFault(fixtures::FaultType type, double ohms)
{
    fixtures::FaultRecordSpec spec;
    spec.type = type;
    spec.distance = 0.4;
    spec.faultResistanceOhm = ohms;
    spec.lineZ1PerUnit = {0.01, 0.05};
    spec.remoteLagDeg = 20;
    for (fixtures::FaultSource* source : {&spec.local, &*spec.remote}) {
        source->volts = 150;
        source->z1Ohm *= 0.2;
        source->z0Ohm *= 0.2;
    }
    return spec;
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
// it, that the converter's rounding, a little noise or, under load, the
// one-cycle transform of the fault's decaying offset would make.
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
        bool offsetUnderLoad; // 20 degrees between the sources
    } cases[] = {
        {"samples", 0, 0, false},
        {"relay phasors", 0, 1, false},
        {"samples with noise", 0.0005, 0, false},
        {"samples, offset under load", 0, 0, true},
        {"relay phasors, offset under load", 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::FaultRecordSpec caseSpec = spec;
        caseSpec.decayingOffset = c.offsetUnderLoad;
        caseSpec.remoteLagDeg = c.offsetUnderLoad ? 20 : 0;
        RecordState records;
        ASSERT_NO_FATAL_FAILURE(readBothEnds(caseSpec, folder.path(), records));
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

// Under load a high-resistance fault's negative sequence is a small share of
// the currents, yet its own: ground and phase-to-phase faults through 0 to
// 300 ohm are each placed where the two-ended formula puts them (worked from
// the generator's phasors). From the samples within 0.5 % of the line; the
// relay's phasors are stored to a converter count each, without the
// cycle's averaging, so within 1.5 %.
TEST(GeneratedFaults, BothEndsLocateHighResistanceFaultsUnderLoad)
{
    testsupport::TempFolder folder;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    for (const fixtures::FaultType type : {fixtures::FaultType::AG, fixtures::FaultType::BC}) {
        for (const double ohms : {0.0, 10.0, 50.0, 100.0, 150.0, 200.0, 250.0, 300.0}) {
            const fixtures::FaultRecordSpec spec = loadedLineFault(type, ohms);
            const double expected = twoEndedDistanceOf(spec);
            RecordState records;
            ASSERT_NO_FATAL_FAILURE(readBothEnds(spec, folder.path(), records));
            for (const int16_t relayPhasors : {0, 1}) {
                SCOPED_TRACE(std::string(fixtures::faultTypeName(type)) + " through " +
                             std::to_string(static_cast<int>(ohms)) +
                             (relayPhasors ? " ohm, relay phasors" : " ohm"));
                FaultOptions options;
                options.optDualData = true;
                options.cbxUseRelayPhasors = relayPhasors;
                FaultAnalysisState state;
                state.ImpedanceFaultTypeIndex = kAutomaticFaultType;
                const int faultSample = spec.timeZeroSample + 3 * spec.samplesPerCycle;
                ASSERT_EQ(Compute_Fault_Info(records, faultSample, options, state, dialogs).outcome,
                          FaultRunOutcome::BothFiles);
                const TwoEndedRun run =
                    Compute_Two_Ended_Fault_Location(records, faultSample, options, state, dialogs);
                ASSERT_EQ(run.outcome, TwoEndedOutcome::Reported)
                    << testing::PrintToString(dialogs.messageTexts());
                EXPECT_NEAR(run.location.Distance, expected, relayPhasors ? 1.5 : 0.5);
            }
        }
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// A line whose currents carry a standing negative sequence (an untransposed
// line: 0.2 A beside 6 A of load) larger than a 300-ohm ground fault's
// own: that is the records' own level before the fault, and the location
// stops. The ground fault is not called a balanced one.
TEST(GeneratedFaults, BothEndsStopWithinTheLinesOwnUnbalanceNamingNoBalancedFault)
{
    testsupport::TempFolder folder;
    const fixtures::FaultRecordSpec spec = loadedLineFault(fixtures::FaultType::AG, 300);
    RecordState records;
    ASSERT_NO_FATAL_FAILURE(readBothEnds(spec, folder.path(), records));
    // B leads A and C lags it by a third of a cycle: the negative sequence.
    for (auto& f : records.OscFile)
        for (int k = 1; k <= records.SampleCount; ++k)
            for (int phase = 0; phase < 3; ++phase) {
                const double cycles = static_cast<double>(k) / spec.samplesPerCycle + phase / 3.0;
                f.AnalogSamples.at(phase, k) += static_cast<float>(
                    std::numbers::sqrt2 * 0.2 * std::cos(2 * std::numbers::pi * cycles));
            }
    common::ScriptedDialogService dialogs{"Quelvor32"};
    FaultOptions options;
    options.optDualData = true;
    FaultAnalysisState state;
    const int faultSample = spec.timeZeroSample + 3 * spec.samplesPerCycle;
    ASSERT_EQ(Compute_Fault_Info(records, faultSample, options, state, dialogs).outcome,
              FaultRunOutcome::BothFiles);
    const TwoEndedRun run =
        Compute_Two_Ended_Fault_Location(records, faultSample, options, state, dialogs);
    EXPECT_EQ(run.outcome, TwoEndedOutcome::Stopped);
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{
                  "No fault calculation could be performed for this fault location.\r\nThe fault "
                  "cannot be located from both ends: their negative-sequence currents are too "
                  "small."});
}

namespace {

const std::string kStop = "No fault calculation could be performed for this fault location.\r\n";
const std::string kNoChange = kStop + "Nothing can be located from both ends: the currents at "
                                      "both ends do not change from the cycles before the chosen "
                                      "one.";
const std::array<std::string, 2> kBelowZeroLines{"The resistance is below zero: the line data",
                                                 "or the chosen cycle do not fit the records."};

struct BothFilesRun
{
    TwoEndedRun run;
    std::string type;                  // the type the one-ended computation chose
    std::vector<std::string> messages; // every message shown
};

// "Both Files" as the window runs it: the automatic type, then the location,
// "Record" asking for the notes.
BothFilesRun locate(RecordState& records, int faultSample, int16_t relayPhasors,
                    const std::string& lineLength = "100",
                    int16_t faultTypeIndex = kAutomaticFaultType)
{
    common::ScriptedDialogService dialogs{"Quelvor32"};
    FaultOptions options;
    options.optDualData = true;
    options.cbxUseRelayPhasors = relayPhasors;
    options.txtLineLength = lineLength;
    FaultAnalysisState state;
    state.ImpedanceFaultTypeIndex = faultTypeIndex;
    state.RecordFaultInfo = 1;
    BothFilesRun r;
    if (Compute_Fault_Info(records, faultSample, options, state, dialogs).outcome ==
        FaultRunOutcome::BothFiles)
        r.run = Compute_Two_Ended_Fault_Location(records, faultSample, options, state, dialogs);
    r.type = state.FaultTypeName;
    r.messages = dialogs.messageTexts();
    return r;
}

bool isPhaseToGround(fixtures::FaultType type)
{
    return type == fixtures::FaultType::AG || type == fixtures::FaultType::BG ||
           type == fixtures::FaultType::CG;
}

} // namespace

// The resistance each type shows is the fault's: a ground fault's from its
// phase to ground, a fault between two phases (with or without ground) the
// resistance between them, twice the generator's, which joins each faulted
// phase to the fault's star point through its figure.
//
// Tolerance: 0.5 ohm and 2 % of the resistance. The method refers each end to
// its own Va, there being no common time; load and the fault's own current
// turn the two ends' Va apart, and the remote end's currents with them, which
// costs both the place and the resistance. Over these networks (loads to 20
// degrees, lines of 4 to 127 ohm, faults up to 85 % of the line from either
// end) that comes to 0.4 ohm and 1 % at most (a bolted fault near the far end
// of the 127-ohm line under load, 0.33 ohm below zero); the records' converter
// counts add a hundredth of an ohm.
TEST(GeneratedFaults, BothEndsGiveTheResistanceOfTheFaultedLoop)
{
    testsupport::TempFolder folder;
    const struct
    {
        const char* what;
        double place;
        double ohms;
        double lengthUnits;
        std::complex<double> z1PerUnit;
        double loadDeg;
    } networks[] = {
        {"bolted, no load, 100 units", 0.6, 0, 100, {0.02, 0.1}, 0},
        {"50 ohm, no load, 100 units", 0.6, 50, 100, {0.1, 0.5}, 0},
        {"5 ohm, 20 degrees of load, 37 units", 0.3, 5, 37, {0.02, 0.1}, 20},
        {"bolted, 10 degrees of load, 250 units", 0.8, 0, 250, {0.1, 0.5}, 10},
        {"25 ohm, 10 degrees of load, 250 units", 0.15, 25, 250, {0.1, 0.5}, 10},
    };
    const fixtures::FaultType types[] = {fixtures::FaultType::AG, fixtures::FaultType::BG,
                                         fixtures::FaultType::AB, fixtures::FaultType::BC,
                                         fixtures::FaultType::CA, fixtures::FaultType::ABG};
    for (const auto& n : networks)
        for (const fixtures::FaultType type : types)
            for (const bool remoteAsRef : {false, true}) {
                fixtures::FaultRecordSpec spec;
                spec.type = type;
                spec.distance = n.place;
                spec.faultResistanceOhm = n.ohms;
                spec.lineLength = n.lengthUnits;
                spec.lineZ1PerUnit = n.z1PerUnit;
                spec.remoteLagDeg = n.loadDeg;
                RecordState records;
                ASSERT_NO_FATAL_FAILURE(readBothEnds(spec, folder.path(), records, remoteAsRef));
                const double truth = isPhaseToGround(type) ? n.ohms : 2 * n.ohms;
                for (const int16_t relayPhasors : {0, 1}) {
                    SCOPED_TRACE(std::string(fixtures::faultTypeName(type)) + ", " + n.what +
                                 (remoteAsRef ? ", remote end as Ref." : "") +
                                 (relayPhasors ? ", relay phasors" : ", samples"));
                    const BothFilesRun r =
                        locate(records, spec.timeZeroSample + 3 * spec.samplesPerCycle,
                               relayPhasors, testsupport::plainFixed(n.lengthUnits, 0));
                    ASSERT_TRUE(r.messages.empty()) << testing::PrintToString(r.messages);
                    // A double ground fault whose ground current stays below the
                    // one-ended choice's 0.5 A is named by its phases alone; the
                    // resistance between them is the same.
                    if (type == fixtures::FaultType::ABG)
                        EXPECT_TRUE(r.type == "ABG" || r.type == "AB") << r.type;
                    else
                        EXPECT_EQ(r.type, fixtures::faultTypeName(type));
                    EXPECT_NEAR(r.run.location.FaultResistance, truth, 0.5 + 0.02 * truth);
                    const double place = 100 * (remoteAsRef ? 1 - n.place : n.place);
                    EXPECT_NEAR(r.run.location.Distance, place, 1.5);
                    EXPECT_FALSE(r.run.location.ResistanceBelowZero);
                }
            }
}

// Fitted line data never show the warning line: every type, 0 to 300 ohm,
// under load, with either end as the Ref., from the samples and from the
// relay's phasors.
TEST(GeneratedFaults, FittedLineDataShowNoWarning)
{
    testsupport::TempFolder folder;
    for (const fixtures::FaultType type : fixtures::kAllFaultTypes) {
        if (type == fixtures::FaultType::ABC)
            continue;
        for (const double ohms : {0.0, 1.0, 20.0, 300.0})
            for (const double place : {0.05, 0.5, 0.95})
                for (const bool remoteAsRef : {false, true}) {
                    fixtures::FaultRecordSpec spec = loadedLineFault(type, ohms);
                    spec.distance = place;
                    spec.remoteLagDeg = place < 0.5 ? -30 : 30;
                    RecordState records;
                    ASSERT_NO_FATAL_FAILURE(
                        readBothEnds(spec, folder.path(), records, remoteAsRef));
                    for (const int16_t relayPhasors : {0, 1}) {
                        SCOPED_TRACE(std::string(fixtures::faultTypeName(type)) + " through " +
                                     std::to_string(ohms) + " at " + std::to_string(place) +
                                     (remoteAsRef ? ", remote end as Ref." : "") +
                                     (relayPhasors ? ", relay phasors" : ", samples"));
                        const BothFilesRun r = locate(
                            records, spec.timeZeroSample + 3 * spec.samplesPerCycle, relayPhasors);
                        ASSERT_EQ(r.run.outcome, TwoEndedOutcome::Reported)
                            << testing::PrintToString(r.messages);
                        EXPECT_FALSE(r.run.location.ResistanceBelowZero)
                            << r.run.location.FaultResistance;
                        ASSERT_TRUE(r.run.report.notesText);
                        EXPECT_EQ(r.run.report.notesText->find(kBelowZeroLines[0]),
                                  std::string::npos);
                    }
                }
    }
}

// A BCG fault at 50 % through 20 ohm to ground showed "Resistance = 0.0001
// ohm", the resistance between the faulted phases, which reads as a bolted
// fault: the report says which resistance its figure is, in the window and
// in the notes.
TEST(GeneratedFaults, TheReportSaysWhichResistanceItsFigureIs)
{
    testsupport::TempFolder folder;
    const struct
    {
        fixtures::FaultType type;
        const char* label;
    } cases[] = {
        {fixtures::FaultType::BCG, "Resistance between phases = "},
        {fixtures::FaultType::BC, "Resistance between phases = "},
        {fixtures::FaultType::AG, "Resistance to ground = "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fixtures::faultTypeName(c.type));
        fixtures::FaultRecordSpec spec;
        spec.type = c.type;
        spec.distance = 0.5;
        spec.faultResistanceOhm = 20;
        RecordState records;
        ASSERT_NO_FATAL_FAILURE(readBothEnds(spec, folder.path(), records));
        const BothFilesRun r = locate(records, spec.timeZeroSample + 3 * spec.samplesPerCycle, 0);
        ASSERT_EQ(r.run.outcome, TwoEndedOutcome::Reported);
        const std::string figure =
            c.label + common::formatNumber(r.run.location.FaultResistance, "###0.0####") + " ohm";
        EXPECT_NE(faulttest::windowReportText(r.run.report).find(figure), std::string::npos);
        ASSERT_TRUE(r.run.report.notesText);
        EXPECT_NE(r.run.report.notesText->find(figure + "\r\n"), std::string::npos);
        EXPECT_EQ(r.run.report.notesText->find("Resistance = "), std::string::npos);
    }
}

// The line data the window fills in for a record without its own (R 1.0353,
// X 3.8637, K0 2 at 0 degrees per unit) on a fault at 40 % through 0.5 ohm:
// the resistance falls far below zero, and the report says that the data do
// not fit, in the window and in the notes, under the figures.
TEST(GeneratedFaults, WrongLineDataAreToldInTheReport)
{
    testsupport::TempFolder folder;
    for (const fixtures::FaultType type : {fixtures::FaultType::AG, fixtures::FaultType::BC}) {
        fixtures::FaultRecordSpec spec;
        spec.type = type;
        spec.distance = 0.4;
        spec.faultResistanceOhm = 0.5;
        RecordState records;
        ASSERT_NO_FATAL_FAILURE(readBothEnds(spec, folder.path(), records));
        for (auto& f : records.OscFile) {
            f.LineR1PerUnit = 1.0353f;
            f.LineX1PerUnit = 3.8637f;
            f.K0Magnitude = 2;
            f.K0Angle = 0;
        }
        for (const int16_t relayPhasors : {0, 1}) {
            SCOPED_TRACE(std::string(fixtures::faultTypeName(type)) +
                         (relayPhasors ? ", relay phasors" : ", samples"));
            const BothFilesRun r =
                locate(records, spec.timeZeroSample + 3 * spec.samplesPerCycle, relayPhasors);
            ASSERT_EQ(r.run.outcome, TwoEndedOutcome::Reported);
            EXPECT_LT(r.run.location.FaultResistance, -10);
            EXPECT_TRUE(r.run.location.ResistanceBelowZero);
            const std::string resistance =
                std::string(type == fixtures::FaultType::AG ? "Resistance to ground = "
                                                            : "Resistance between phases = ") +
                common::formatNumber(r.run.location.FaultResistance, "###0.0####") + " ohm";
            const std::string window = faulttest::windowReportText(r.run.report);
            const std::string at(52, ' ');
            EXPECT_NE(window.find(at + resistance + "\n" + at + kBelowZeroLines[0] + "\n" + at +
                                  kBelowZeroLines[1] + "\n"),
                      std::string::npos)
                << window;
            ASSERT_TRUE(r.run.report.notesText);
            EXPECT_NE(r.run.report.notesText->find(resistance + "\r\n" + kBelowZeroLines[0] +
                                                   "\r\n" + kBelowZeroLines[1] + "\r\n\r\n"),
                      std::string::npos)
                << *r.run.report.notesText;
        }
    }
}

// A line resistance typed four times too high (0.4 for 0.1 ohm per unit, X
// 0.5, K0 2 at 0 degrees) on the generator's AG fault at 30 % through 3.6
// ohm: the resistance shows some 7 ohm below zero (over 7 % of |V1L / I1L|),
// well beyond the method's own error, and carries the warning lines. The
// right line data, on the same fault and on a bolted one, show none; nor do
// they where the local source stands at 45 degrees, the line at 79: the two
// ends' Va then stand apart in angle, and a bolted fault 5 % out shows some
// 0.15 ohm below zero, the method's own error, not the line data's, which
// the report tells as a figure no fault has, without blaming the data.
TEST(GeneratedFaults, ALineResistanceTooHighIsToldBelowZero)
{
    testsupport::TempFolder folder;
    const struct
    {
        const char* what;
        float r1;
        double ohms;
        double place;
        double localSourceDeg; // 0: at the line's angle
        bool warned;
        double within; // ohms, where not warned
        bool negative; // told as negative, within the method's error
    } cases[] = {
        {"R 0.4 for 0.1, through 3.6 ohm", 0.4f, 3.6, 0.3, 0, true, 0, false},
        {"fitting line data, through 3.6 ohm", 0.1f, 3.6, 0.3, 0, false, 0.05, false},
        {"fitting line data, bolted", 0.1f, 0, 0.3, 0, false, 0.05, false},
        {"fitting line data, bolted, 5 % out, local source at 45 degrees", 0.1f, 0, 0.05, 45, false,
         0.2, true},
    };
    const std::string negativeLines = "A resistance below zero: load, the sources'\r\n"
                                      "angles or the line data can move it there.\r\n";
    for (const auto& c : cases) {
        fixtures::FaultRecordSpec spec;
        spec.distance = c.place;
        spec.faultResistanceOhm = c.ohms;
        if (c.localSourceDeg != 0) {
            spec.local.z1Ohm = std::polar(5.0, c.localSourceDeg * std::numbers::pi / 180);
            spec.local.z0Ohm = std::polar(8.0, c.localSourceDeg * std::numbers::pi / 180);
        }
        RecordState records;
        ASSERT_NO_FATAL_FAILURE(readBothEnds(spec, folder.path(), records));
        for (auto& f : records.OscFile) {
            f.LineR1PerUnit = c.r1;
            f.LineX1PerUnit = 0.5f;
            f.K0Magnitude = 2;
            f.K0Angle = 0;
        }
        for (const int16_t relayPhasors : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (relayPhasors ? ", relay phasors" : ", samples"));
            const BothFilesRun r =
                locate(records, spec.timeZeroSample + 3 * spec.samplesPerCycle, relayPhasors);
            ASSERT_EQ(r.run.outcome, TwoEndedOutcome::Reported);
            EXPECT_NEAR(r.run.location.Distance, 100 * c.place, 1.0);
            if (c.warned)
                EXPECT_LT(r.run.location.FaultResistance, -6);
            else
                EXPECT_NEAR(r.run.location.FaultResistance, c.ohms, c.within);
            EXPECT_EQ(r.run.location.ResistanceBelowZero, c.warned);
            EXPECT_EQ(r.run.location.ResistanceNegative, c.negative);
            ASSERT_TRUE(r.run.report.notesText);
            const std::string resistance =
                "Resistance to ground = " +
                common::formatNumber(r.run.location.FaultResistance, "###0.0####") + " ohm\r\n";
            EXPECT_NE(r.run.report.notesText->find(
                          c.warned ? resistance + kBelowZeroLines[0] + "\r\n" + kBelowZeroLines[1] +
                                         "\r\n\r\n"
                                   : resistance + (c.negative ? negativeLines : "") + "\r\n"),
                      std::string::npos)
                << *r.run.report.notesText;
        }
    }
}

// Records without line data carry zeros: the location stops on them, naming
// the line data, not the currents.
TEST(GeneratedFaults, ZeroLineDataStopNamingThem)
{
    testsupport::TempFolder folder;
    fixtures::FaultRecordSpec spec;
    spec.distance = 0.4;
    spec.faultResistanceOhm = 20;
    RecordState records;
    ASSERT_NO_FATAL_FAILURE(readBothEnds(spec, folder.path(), records));
    for (auto& f : records.OscFile) {
        f.LineR1PerUnit = 0;
        f.LineX1PerUnit = 0;
    }
    for (const int16_t relayPhasors : {0, 1}) {
        const BothFilesRun r =
            locate(records, spec.timeZeroSample + 3 * spec.samplesPerCycle, relayPhasors);
        EXPECT_EQ(r.run.outcome, TwoEndedOutcome::Stopped);
        EXPECT_TRUE(r.run.report.windowRows.empty());
        EXPECT_FALSE(r.run.report.notesText);
        EXPECT_EQ(r.messages, std::vector<std::string>{
                                  kStop + "The fault cannot be located from both ends: the line "
                                          "impedance is zero. Enter the line's R and X."});
    }
}

// KRV records say in their header whether they hold primary or secondary
// values ("P" or "S"), beside their transformers' ratios. The generator's AG
// fault at 40 % through 10 ohm with the remote end's record turned to primary
// values (its samples and the relay's phasors times the header's ratios),
// either end as the Ref., from the samples and from the relay's phasors: the
// fault where the generator put it, the resistance in the Ref. File's ohms,
// on which its line data are typed too.
TEST(GeneratedFaults, BothEndsOnTwoBasesByTheirKrvHeaders)
{
    testsupport::TempFolder folder;
    fixtures::FaultRecordSpec spec;
    spec.distance = 0.4;
    spec.faultResistanceOhm = 10;
    for (const bool remoteAsRef : {false, true}) {
        RecordState records;
        ASSERT_NO_FATAL_FAILURE(readBothEnds(spec, folder.path(), records, remoteAsRef));
        auto& local = records.OscFile[remoteAsRef ? 1 : 0];
        auto& remote = records.OscFile[remoteAsRef ? 0 : 1];
        ASSERT_EQ(remote.CurrentRatioPrimary, 600);
        ASSERT_EQ(remote.CurrentRatioSecondary, 5);
        ASSERT_EQ(remote.VoltageRatioPrimary, 1000);
        ASSERT_EQ(remote.VoltageRatioSecondary, 1);
        const double ct = 120, vt = 1000;
        local.HeaderCodeChar = 'S';
        remote.HeaderCodeChar = 'P';
        for (int k = 1; k < remote.AnalogSamples.columns(); ++k) {
            for (const int c : {0, 1, 2, 3})
                remote.AnalogSamples.at(c, k) *= static_cast<float>(ct);
            for (const int c : {6, 7, 8})
                remote.AnalogSamples.at(c, k) *= static_cast<float>(vt);
        }
        for (int k = 1; k < remote.RelayPhasorSamples.columns(); ++k)
            for (int row = 0; row < 14; ++row)
                remote.RelayPhasorSamples.at(row, k) *= static_cast<float>(row < 8 ? ct : vt);
        const double ohms = remoteAsRef ? vt / ct : 1;
        for (auto& f : records.OscFile) {
            f.LineR1PerUnit = static_cast<float>(0.1 * ohms);
            f.LineX1PerUnit = static_cast<float>(0.5 * ohms);
        }
        for (const int16_t relayPhasors : {0, 1}) {
            SCOPED_TRACE(std::string(remoteAsRef ? "remote end as Ref." : "local end as Ref.") +
                         (relayPhasors ? ", relay phasors" : ", samples"));
            const BothFilesRun r =
                locate(records, spec.timeZeroSample + 3 * spec.samplesPerCycle, relayPhasors);
            ASSERT_EQ(r.run.outcome, TwoEndedOutcome::Reported)
                << testing::PrintToString(r.messages);
            EXPECT_TRUE(r.messages.empty()) << testing::PrintToString(r.messages);
            EXPECT_EQ(r.type, "AG");
            EXPECT_NEAR(r.run.location.Distance, remoteAsRef ? 60 : 40, relayPhasors ? 1.5 : 0.5);
            EXPECT_NEAR(r.run.location.FaultResistance, 10 * ohms, (0.5 + 0.02 * 10) * ohms);
            EXPECT_FALSE(r.run.location.ResistanceBelowZero);
        }
    }
}

// Two ends of a loaded line with no fault, the remote source carrying a
// standing negative-sequence EMF of 0, 1 or 5 % of its positive one: the
// currents are those of the cycles before, and the location stops saying
// so, naming no fault. So does a cycle chosen before the fault of a real
// fault record (here of 10 samples a cycle, which leaves a cycle before it),
// whose fault cycle is located.
TEST(GeneratedFaults, BothEndsStopWhereNothingChanges)
{
    testsupport::TempFolder folder;
    for (const double share : {0.0, 0.01, 0.05}) {
        fixtures::FaultRecordSpec spec;
        spec.faulted = false;
        spec.remoteLagDeg = 20;
        spec.remote->negativeShare = share;
        RecordState records;
        ASSERT_NO_FATAL_FAILURE(readBothEnds(spec, folder.path(), records));
        for (const int16_t relayPhasors : {0, 1}) {
            SCOPED_TRACE(std::to_string(share) + (relayPhasors ? ", relay phasors" : ", samples"));
            const BothFilesRun r =
                locate(records, spec.timeZeroSample + 3 * spec.samplesPerCycle, relayPhasors);
            EXPECT_EQ(r.run.outcome, TwoEndedOutcome::Stopped);
            EXPECT_TRUE(r.run.report.windowRows.empty());
            EXPECT_FALSE(r.run.report.notesText);
            EXPECT_EQ(r.messages, std::vector<std::string>{kNoChange});
        }
    }

    for (const double share : {0.0, 0.05}) {
        fixtures::FaultRecordSpec spec;
        spec.type = fixtures::FaultType::BC;
        spec.distance = 0.7;
        spec.faultResistanceOhm = 10;
        spec.samplesPerCycle = 10;
        spec.remoteLagDeg = 20;
        spec.remote->negativeShare = share;
        RecordState records;
        ASSERT_NO_FATAL_FAILURE(readBothEnds(spec, folder.path(), records));
        for (const int16_t relayPhasors : {0, 1}) {
            SCOPED_TRACE(std::to_string(share) + (relayPhasors ? ", relay phasors" : ", samples"));
            // The last cycle that ends before time zero less half a cycle.
            const BothFilesRun before = locate(records, spec.timeZeroSample - 6, relayPhasors);
            EXPECT_EQ(before.run.outcome, TwoEndedOutcome::Stopped);
            EXPECT_EQ(before.messages, std::vector<std::string>{kNoChange});
            const BothFilesRun fault =
                locate(records, spec.timeZeroSample + 3 * spec.samplesPerCycle, relayPhasors);
            ASSERT_EQ(fault.run.outcome, TwoEndedOutcome::Reported)
                << testing::PrintToString(fault.messages);
            EXPECT_EQ(fault.type, "BC");
            EXPECT_NEAR(fault.run.location.Distance, 70, 1.5);
            EXPECT_NEAR(fault.run.location.FaultResistance, 20, 0.5 + 0.02 * 20);
        }
    }
}

// A cycle near the record's start, before the fault, with no whole cycle
// before it: its balanced load currents cannot be compared with any, and
// nothing tells them from a balanced fault's. The location stops saying so,
// naming no fault, from the samples and from the relay's phasors alike; a
// later cycle before the fault, with a whole cycle before it, gets the
// message of currents that do not change. (Of 10 samples a cycle, so that
// such a cycle ends half a cycle before time zero.)
TEST(GeneratedFaults, BothEndsStopWhereNoCycleComesBefore)
{
    testsupport::TempFolder folder;
    fixtures::FaultRecordSpec spec;
    spec.type = fixtures::FaultType::BC;
    spec.distance = 0.7;
    spec.faultResistanceOhm = 10;
    spec.samplesPerCycle = 10;
    spec.remoteLagDeg = 20;
    RecordState records;
    ASSERT_NO_FATAL_FAILURE(readBothEnds(spec, folder.path(), records));
    const std::string noCycleBefore =
        kStop + "Nothing can be located from both ends: their currents are balanced, and the "
                "chosen cycle has no whole cycle before it to compare them with.";
    const struct
    {
        int faultSample;
        const std::string& message;
    } cases[] = {
        {10, noCycleBefore},
        {19, noCycleBefore},
        {spec.timeZeroSample - 6, kNoChange},
    };
    for (const auto& c : cases)
        for (const int16_t relayPhasors : {0, 1}) {
            SCOPED_TRACE("fault sample " + std::to_string(c.faultSample) +
                         (relayPhasors ? ", relay phasors" : ", samples"));
            const BothFilesRun r = locate(records, c.faultSample, relayPhasors);
            EXPECT_EQ(r.run.outcome, TwoEndedOutcome::Stopped);
            EXPECT_TRUE(r.run.report.windowRows.empty());
            EXPECT_EQ(r.messages, std::vector<std::string>{c.message});
        }
}

// A fault older than the record (a late trigger, a record cut short): both
// ends' records start within the fault, so nothing changes from the cycles
// before the chosen one, yet their negative-sequence currents flow into the
// line from both ends as no standing unbalance does. The fault is placed
// where its records place it had they held the fault's start.
TEST(GeneratedFaults, BothEndsLocateAFaultOlderThanTheirRecords)
{
    testsupport::TempFolder folder;
    for (const fixtures::FaultType type : {fixtures::FaultType::AG, fixtures::FaultType::BC}) {
        fixtures::FaultRecordSpec spec;
        spec.type = type;
        spec.distance = 0.6;
        spec.faultResistanceOhm = 4;
        spec.lineZ1PerUnit = {0.02, 0.1};
        spec.remoteLagDeg = 15;
        spec.faultCycles = 12;
        spec.sampleCount = 300;
        const double expected = twoEndedDistanceOf(spec);
        const double ohms = isPhaseToGround(type) ? 4 : 8;
        RecordState records;
        ASSERT_NO_FATAL_FAILURE(readBothEnds(spec, folder.path(), records));
        // Whole cycles dropped from the front: the first sample is four
        // cycles into the fault, time zero stays where the trigger was.
        const int dropped = spec.timeZeroSample + 4 * spec.samplesPerCycle;
        for (auto& f : records.OscFile)
            for (auto* m : {&f.AnalogSamples, &f.RelayPhasorSamples})
                for (int row = 0; row < m->rows(); ++row)
                    for (int k = 1; k + dropped < m->columns(); ++k)
                        m->at(row, k) = m->at(row, k + dropped);
        for (const int16_t relayPhasors : {0, 1}) {
            SCOPED_TRACE(std::string(fixtures::faultTypeName(type)) +
                         (relayPhasors ? ", relay phasors" : ", samples"));
            // With no prefault to tell the type by its change, the user names
            // it ("AG", "BC(G)").
            const BothFilesRun r =
                locate(records, spec.timeZeroSample + 3 * spec.samplesPerCycle, relayPhasors, "100",
                       type == fixtures::FaultType::AG ? 0 : 4);
            ASSERT_EQ(r.run.outcome, TwoEndedOutcome::Reported)
                << testing::PrintToString(r.messages);
            EXPECT_EQ(r.type, fixtures::faultTypeName(type));
            EXPECT_NEAR(r.run.location.Distance, expected, relayPhasors ? 1.5 : 0.5);
            EXPECT_NEAR(r.run.location.FaultResistance, ohms, 0.5 + 0.02 * ohms);
            EXPECT_FALSE(r.run.location.ResistanceBelowZero);
        }
    }
}
