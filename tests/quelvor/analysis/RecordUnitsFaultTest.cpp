// Faults placed from COMTRADE records in primary units, as other recorders
// write them: voltages in V or kV, currents in A or kA, at several rates.
// Impedance and distance come out in ohms whatever the record is kept in,
// and every magnitude carries the unit it is shown in.

#include "quelvor/analysis/FaultComputation.h"
#include "quelvor/analysis/TwoEndedLocation.h"

#include "common/ScriptedDialogService.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"
#include "tools/fixtures/quelvor/FaultRecordGenerator.h"

#include "support/OpenCommand.h"
#include "support/PlainNumber.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

using namespace quelvor::analysis;
using quelvor::record::RecordState;

namespace {

// How a recorder writes one record: its rate, the units of its voltage and
// current channels and the ratios of its transformers, written beside each
// channel with "P" or "S". Primary values are the model's secondary ones
// times the ratios; secondary values are the model's as they are.
struct Writing
{
    int rate;
    int frequency;
    const char* voltageUnit; // "V" or "kV"
    const char* currentUnit; // "A" or "kA"
    double vtRatio, ctRatio; // 1 for a secondary record written as primary
    const char* ps = "P";
    bool ratiosWritten = true; // false: the ratio fields left empty
};

// Twelve channels in the relays' order (Ia Ib Ic Ip 3Io 3I2a Va Vb Vc Vs 3Vo
// 3V2a), prefault load before time zero and the steady fault from it on.
fixtures::ComtradeRecordSpec comtradeOf(const fixtures::FaultRecordFacts& f, const Writing& w,
                                        int timeZero, int samples)
{
    const bool primary = std::string(w.ps) == "P";
    const double vScale =
        (std::string(w.voltageUnit) == "kV" ? 1e-3 : 1.0) * (primary ? w.vtRatio : 1);
    const double iScale =
        (std::string(w.currentUnit) == "kA" ? 1e-3 : 1.0) * (primary ? w.ctRatio : 1);
    auto ratios = [&](double ratio) {
        return (w.ratiosWritten ? testsupport::plainFixed(ratio, 0) + ",1," : std::string(",,")) +
               w.ps;
    };
    // One count: a millivolt or milliampere of the written unit's values.
    const char* step = "0.001";
    fixtures::ComtradeRecordSpec written;
    written.rate = std::to_string(w.rate);
    written.frequency = std::to_string(w.frequency);
    written.fileType = "ASCII";
    const char* names[] = {"IA", "IB", "IC", "IP", "3IO", "3I2",
                           "VA", "VB", "VC", "VS", "3VO", "3V2"};
    for (int c = 0; c < 12; ++c)
        written.analogs.push_back({names[c], c < 6 ? w.currentUnit : w.voltageUnit, step, "0",
                                   ratios(c < 6 ? w.ctRatio : w.vtRatio)});
    const double omega = 2 * kPi * w.frequency;
    auto at = [&](std::complex<double> phasor, double t) {
        return std::sqrt(2.0) * std::real(phasor * std::polar(1.0, omega * t));
    };
    for (int n = 1; n <= samples; ++n) {
        const double t = static_cast<double>(n - timeZero) / w.rate;
        const bool fault = n >= timeZero;
        const auto& v = fault ? f.faultV : f.prefaultV;
        const auto& i = fault ? f.faultI : f.prefaultI;
        std::vector<int32_t> raw(12, 0);
        for (int p = 0; p < 3; ++p) {
            raw[static_cast<size_t>(p)] =
                static_cast<int32_t>(std::lround(at(i[p], t) * iScale * 1000));
            raw[static_cast<size_t>(6 + p)] =
                static_cast<int32_t>(std::lround(at(v[p], t) * vScale * 1000));
        }
        raw[4] = raw[0] + raw[1] + raw[2];
        written.samples.push_back({n, raw, {}});
    }
    return written;
}

struct RecordUnits : ::testing::Test
{
    testsupport::TempFolder folder;
    testsupport::OpenCommand command{folder.path()};
    common::ScriptedDialogService& dialogs = command.dialogs;
    RecordState records;

    void open(const fixtures::ComtradeRecordSpec& written, const std::string& name, int slot)
    {
        folder.write(name + ".cfg", fixtures::comtradeConfigText(written));
        folder.write(name + ".dat", fixtures::comtradeDataBytes(written));
        ASSERT_TRUE(command.open(records, folder.file(name + ".cfg"), slot));
    }
};

const Writing kWritings[] = {
    // A 115 kV line's recorder: kV with A, the currents below a kA scale.
    {1200, 60, "kV", "A", 1000, 200},  {4800, 50, "kV", "A", 1000, 200},
    {1000, 50, "V", "A", 1000, 200},   // volts past 1000: shown in kV
    {1600, 50, "kV", "kA", 1000, 200}, // kA held in amperes
    {1200, 60, "kV", "A", 1000, 4000}, // currents shown in kA: ohms either way
    {960, 60, "V", "A", 1, 1},         // a secondary record
};

std::string writingName(const Writing& w)
{
    return std::to_string(w.rate) + "/s " + w.voltageUnit + " with " + w.currentUnit +
           (w.vtRatio == 1 || std::string(w.ps) == "S" ? ", secondary" : ", primary");
}

} // namespace

// A bolted AG fault at 80 km: the loop impedance is 80 km of the line in the
// record's own ohms, and the distance 80, however the record keeps its units.
TEST_F(RecordUnits, OneEndedFaultIsInOhmsAndTrueUnits)
{
    fixtures::FaultRecordSpec model;
    model.distance = 0.8;
    model.remoteLagDeg = 10;
    const fixtures::FaultRecordFacts facts = fixtures::faultRecordFacts(model);
    for (const Writing& w : kWritings) {
        SCOPED_TRACE(writingName(w));
        const int timeZero = static_cast<int>(std::nearbyint(w.rate * 0.0375));
        const int cycle = w.rate / w.frequency;
        open(comtradeOf(facts, w, timeZero, timeZero + 6 * cycle), "rec", 0);
        ASSERT_EQ(records.OscFile[0].TimeZeroSample, timeZero);

        const double ohms = w.vtRatio / w.ctRatio;
        const std::complex<double> lineZ1 = facts.z1PerUnit * ohms;
        auto& rec = records.OscFile[0];
        rec.LineR1PerUnit = static_cast<float>(lineZ1.real());
        rec.LineX1PerUnit = static_cast<float>(lineZ1.imag());
        rec.K0Magnitude = static_cast<float>(std::abs(facts.k0));
        rec.K0Angle = static_cast<float>(std::arg(facts.k0) * 180 / kPi);

        // Shown in kV from 1000 V on, in kA from 1000 A on.
        double vPeak = 0, iPeak = 0;
        for (int p = 0; p < 3; ++p) {
            vPeak = std::max({vPeak, std::abs(facts.prefaultV[p]), std::abs(facts.faultV[p])});
            iPeak = std::max({iPeak, std::abs(facts.prefaultI[p]), std::abs(facts.faultI[p])});
        }
        vPeak *= std::sqrt(2.0) * w.vtRatio;
        iPeak *= std::sqrt(2.0) * w.ctRatio;
        const bool kiloVolts = vPeak * 1.075 >= 1000, kiloAmperes = iPeak * 1.075 >= 1000;
        EXPECT_EQ(records.VoltageUnit, kiloVolts ? " kV" : " V");
        EXPECT_EQ(records.CurrentUnit, kiloAmperes ? " kA" : " A");
        EXPECT_NEAR(records.MaxVoltageValue / 1.075, vPeak / (kiloVolts ? 1000 : 1),
                    0.01 * vPeak / (kiloVolts ? 1000 : 1));

        FaultOptions options;
        options.optOsc1Data = true;
        options.cbxUseRelayPhasors = 0;
        options.OptionMi = false;
        FaultAnalysisState state;
        state.ImpedanceFaultTypeIndex = kAutomaticFaultType;
        const FaultRun run =
            Compute_Fault_Info(records, timeZero + 3 * cycle, options, state, dialogs);
        ASSERT_EQ(run.outcome, FaultRunOutcome::Reported);
        EXPECT_EQ(state.FaultTypeName, "AG");
        EXPECT_NEAR(state.Results.DistanceToFault, 80, 0.8);
        EXPECT_NEAR(state.Results.FaultZ.Magnitude, std::abs(lineZ1) * 80,
                    0.01 * std::abs(lineZ1) * 80);

        // "Va = " with its magnitude in the unit that follows it.
        const double va = std::abs(facts.faultV[0]) * w.vtRatio / (kiloVolts ? 1000 : 1);
        bool found = false;
        for (const FaultReportRow& row : run.report.windowRows) {
            if (!row.first.starts_with("Va = "))
                continue;
            found = true;
            EXPECT_NE(row.first.find(kiloVolts ? " kV" : " V"), std::string::npos) << row.first;
            EXPECT_NEAR(testsupport::plainNumber(row.first.substr(5)), va, 0.01 * va) << row.first;
            break;
        }
        EXPECT_TRUE(found);
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// Both ends of an AG fault at 65 % through 2 ohm, recorded in primary kV with A: the
// two-ended location places it and gives no resistance in kilo-ohms.
TEST_F(RecordUnits, BothEndsLocateInOhms)
{
    fixtures::FaultRecordSpec model;
    model.type = fixtures::FaultType::AG;
    model.distance = 0.65;
    model.faultResistanceOhm = 2;
    const Writing w{1200, 60, "kV", "A", 1000, 200};
    const int timeZero = 45, cycle = 20;
    for (const auto end : {fixtures::RelayEnd::Local, fixtures::RelayEnd::Remote}) {
        model.relayAt = end;
        const int slot = end == fixtures::RelayEnd::Local ? 0 : 1;
        open(comtradeOf(fixtures::faultRecordFacts(model), w, timeZero, timeZero + 6 * cycle),
             slot == 0 ? "local" : "remote", slot);
    }
    const fixtures::FaultRecordFacts facts = fixtures::faultRecordFacts(model);
    const double ohms = w.vtRatio / w.ctRatio;
    const std::complex<double> lineZ1 = facts.z1PerUnit * ohms;
    for (auto& rec : records.OscFile) {
        rec.LineR1PerUnit = static_cast<float>(lineZ1.real());
        rec.LineX1PerUnit = static_cast<float>(lineZ1.imag());
        rec.K0Magnitude = static_cast<float>(std::abs(facts.k0));
        rec.K0Angle = static_cast<float>(std::arg(facts.k0) * 180 / kPi);
    }
    ASSERT_EQ(records.VoltageUnit, " kV");
    ASSERT_EQ(records.CurrentUnit, " A");
    FaultOptions options;
    options.optDualData = true;
    options.cbxUseRelayPhasors = 0;
    FaultAnalysisState state;
    state.ImpedanceFaultTypeIndex = kAutomaticFaultType;
    const int faultSample = timeZero + 3 * cycle;
    ASSERT_EQ(Compute_Fault_Info(records, faultSample, options, state, dialogs).outcome,
              FaultRunOutcome::BothFiles);
    const TwoEndedRun run =
        Compute_Two_Ended_Fault_Location(records, faultSample, options, state, dialogs);
    ASSERT_EQ(run.outcome, TwoEndedOutcome::Reported);
    EXPECT_NEAR(run.location.Distance, 65, 0.5);
    // The model's 2 ohm, secondary, in the record's primary ohms.
    EXPECT_NEAR(run.location.FaultResistance, 2 * ohms, 0.05 * 2 * ohms);
    EXPECT_TRUE(dialogs.shown().empty());
}

namespace {

// A 115 kV line's ends: VT 1000, CT 200. The same end written in secondary
// volts and amperes or in primary kV with A.
const Writing kSecondaryEnd{1200, 60, "V", "A", 1000, 200, "S"};
// A record that does not say its base beside one that does: it is named, and
// so is the other's base.
std::string unsaidStop(const char* unsaid, const char* other, const char* otherValues)
{
    return std::string("The fault cannot be located from both ends: their positive-sequence "
                       "voltages differ more than thirty times, as primary values do from "
                       "secondary values. The ") +
           unsaid + " File does not say which it holds; the " + other + " File holds " +
           otherValues + " values.";
}
const Writing kPrimaryEnd{1200, 60, "kV", "A", 1000, 200, "P"};

// What a secondary ohm is on a writing's base.
double ohmsOf(const Writing& w)
{
    return std::string(w.ps) == "P" ? w.vtRatio / w.ctRatio : 1.0;
}

} // namespace

// The generator's AG fault at 40 % through 10 ohm, each end written on its
// own base with its transformers' ratios and its "P" or "S": both ends on
// one base and on two, with either end as the Ref. The location stands on
// the Ref. File's base, as the line data typed for it do: the fault where the
// generator put it, the resistance its 10 secondary ohms in the Ref. File's
// ohms, and nothing to tell.
TEST_F(RecordUnits, BothEndsOnTwoBasesLocateOnTheRefFilesBase)
{
    fixtures::FaultRecordSpec model;
    model.type = fixtures::FaultType::AG;
    model.distance = 0.4;
    model.faultResistanceOhm = 10;
    const int timeZero = 45, cycle = 20;
    const struct
    {
        const char* what;
        const Writing& local;
        const Writing& remote;
    } pairs[] = {
        {"both secondary", kSecondaryEnd, kSecondaryEnd},
        {"both primary", kPrimaryEnd, kPrimaryEnd},
        {"local secondary, remote primary", kSecondaryEnd, kPrimaryEnd},
        {"local primary, remote secondary", kPrimaryEnd, kSecondaryEnd},
    };
    // The remote end's figures printed, as the records of one base give them:
    // the report shows the figures the distance was computed from.
    std::map<std::pair<const Writing*, bool>, std::pair<double, double>> oneBase;
    const auto printed = [](const TwoEndedRun& run, std::string_view label) {
        for (const auto& row : run.report.windowRows)
            if (row.first.starts_with(label))
                return testsupport::plainNumber(row.first.substr(label.size()));
        ADD_FAILURE() << "no line " << label;
        return 0.0;
    };
    for (const auto& pair : pairs)
        for (const bool remoteAsRef : {false, true}) {
            SCOPED_TRACE(std::string(pair.what) + (remoteAsRef ? ", remote end as Ref." : ""));
            records = RecordState{};
            for (const int slot : {0, 1}) {
                const bool local = (slot == 0) != remoteAsRef;
                model.relayAt = local ? fixtures::RelayEnd::Local : fixtures::RelayEnd::Remote;
                open(comtradeOf(fixtures::faultRecordFacts(model), local ? pair.local : pair.remote,
                                timeZero, timeZero + 6 * cycle),
                     local ? "local" : "remote", slot);
            }
            const Writing& refWriting = remoteAsRef ? pair.remote : pair.local;
            const fixtures::FaultRecordFacts facts = fixtures::faultRecordFacts(model);
            const std::complex<double> lineZ1 = facts.z1PerUnit * ohmsOf(refWriting);
            for (auto& rec : records.OscFile) {
                rec.LineR1PerUnit = static_cast<float>(lineZ1.real());
                rec.LineX1PerUnit = static_cast<float>(lineZ1.imag());
                rec.K0Magnitude = static_cast<float>(std::abs(facts.k0));
                rec.K0Angle = static_cast<float>(std::arg(facts.k0) * 180 / kPi);
            }
            FaultOptions options;
            options.optDualData = true;
            options.cbxUseRelayPhasors = 0;
            FaultAnalysisState state;
            state.ImpedanceFaultTypeIndex = kAutomaticFaultType;
            const int faultSample = timeZero + 3 * cycle;
            ASSERT_EQ(Compute_Fault_Info(records, faultSample, options, state, dialogs).outcome,
                      FaultRunOutcome::BothFiles);
            const TwoEndedRun run =
                Compute_Two_Ended_Fault_Location(records, faultSample, options, state, dialogs);
            ASSERT_EQ(run.outcome, TwoEndedOutcome::Reported)
                << testing::PrintToString(dialogs.messageTexts());
            EXPECT_NEAR(run.location.Distance, remoteAsRef ? 60 : 40, 0.5);
            const double ohms = 10 * ohmsOf(refWriting);
            EXPECT_NEAR(run.location.FaultResistance, ohms, 0.05 * ohms);
            EXPECT_FALSE(run.location.ResistanceBelowZero);
            EXPECT_TRUE(dialogs.shown().empty());
            const std::pair<double, double> remote{printed(run, "V2R = "), printed(run, "I2R = ")};
            const auto key = std::make_pair(&refWriting, remoteAsRef);
            if (&pair.local == &pair.remote) {
                oneBase[key] = remote;
            } else {
                ASSERT_TRUE(oneBase.contains(key));
                EXPECT_NEAR(remote.first, oneBase[key].first, 0.002 * oneBase[key].first);
                EXPECT_NEAR(remote.second, oneBase[key].second, 0.002 * oneBase[key].second);
            }
        }
}

// A Sec. File in secondary values without the ratios that would bring it to
// the Ref. File's primary base, or a Ref. File in secondary values without
// those that would bring the Sec. File's primary values to it, or a record
// that does not say its base beside one of the other: no figure from two
// bases; the location stops naming both, or the voltages that tell them.
TEST_F(RecordUnits, BothEndsOnTwoBasesWithoutTheRatioStopNamingThem)
{
    fixtures::FaultRecordSpec model;
    model.distance = 0.4;
    model.faultResistanceOhm = 10;
    const int timeZero = 45, cycle = 20;
    Writing secondaryWithout = kSecondaryEnd;
    secondaryWithout.ratiosWritten = false;
    // Secondary values in a record whose P/S field is empty: nothing says
    // the bases differ, but the two ends' voltages lie a thousand times apart.
    Writing unsaid = kSecondaryEnd;
    unsaid.ps = "";
    // Both say "S", but with VT ratios 1000/1 and 1/1 they are no two ends of
    // one line: brought to one base, their voltages lie a thousand times apart.
    Writing otherLine = kSecondaryEnd;
    otherLine.vtRatio = 1;
    otherLine.ctRatio = 1;
    const std::string unsaidSec = unsaidStop("Sec.", "Ref.", "primary");
    const std::string unsaidRef = unsaidStop("Ref.", "Sec.", "primary");
    const std::string notOneLine =
        "The fault cannot be located from both ends: their positive-sequence voltages differ "
        "more than thirty times on one base, which the two ends of one line do not: the records "
        "are not of one line, or a voltage transformer ratio they give is wrong.";
    const struct
    {
        const Writing& ref;
        const Writing& sec;
        std::string message;
    } cases[] = {
        {kPrimaryEnd, secondaryWithout,
         "The fault cannot be located from both ends: the Ref. File's currents are primary "
         "values and the Sec. File's secondary values, and the Sec. File gives no current "
         "transformer ratio to bring them to one base."},
        {secondaryWithout, kPrimaryEnd,
         "The fault cannot be located from both ends: the Ref. File's currents are secondary "
         "values and the Sec. File's primary values, and the Ref. File gives no current "
         "transformer ratio to bring them to one base."},
        {kPrimaryEnd, unsaid, unsaidSec},
        {unsaid, kPrimaryEnd, unsaidRef},
        {kSecondaryEnd, otherLine, notOneLine},
        {otherLine, kSecondaryEnd, notOneLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        records = RecordState{};
        dialogs.clear();
        for (const int slot : {0, 1}) {
            model.relayAt = slot == 0 ? fixtures::RelayEnd::Local : fixtures::RelayEnd::Remote;
            open(comtradeOf(fixtures::faultRecordFacts(model), slot == 0 ? c.ref : c.sec, timeZero,
                            timeZero + 6 * cycle),
                 slot == 0 ? "local" : "remote", slot);
        }
        dialogs.clear();
        for (auto& rec : records.OscFile) {
            rec.LineR1PerUnit = 0.1f;
            rec.LineX1PerUnit = 0.5f;
            rec.K0Magnitude = 2;
        }
        FaultOptions options;
        options.optDualData = true;
        options.cbxUseRelayPhasors = 0;
        FaultAnalysisState state;
        state.FaultTypeName = "AG";
        const TwoEndedRun run = Compute_Two_Ended_Fault_Location(records, timeZero + 3 * cycle,
                                                                 options, state, dialogs);
        EXPECT_EQ(run.outcome, TwoEndedOutcome::Stopped);
        EXPECT_TRUE(run.report.windowRows.empty());
        EXPECT_EQ(dialogs.messageTexts(),
                  std::vector<std::string>{
                      "No fault calculation could be performed for this fault location.\r\n" +
                      std::string(c.message)});
    }
}
