#include "quelvor/analysis/FaultComputation.h"

#include "common/FileIo.h"
#include "common/NumberFormat.h"
#include "common/ScriptedDialogService.h"
#include "quelvor/record/KrvRecordReader.h"

#include "FaultTestRecord.h"
#include "support/RecordReads.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

using namespace quelvor::analysis;
using faulttest::Complex;
using quelvor::record::RecordState;

namespace {

struct FaultComputation : ::testing::Test
{
    common::ScriptedDialogService dialogs{"Quelvor32"};
    FaultAnalysisState state;
    FaultOptions options;

    FaultComputation() { options.optOsc1Data = true; }

    FaultRun run(RecordState& records, int faultSample)
    {
        return Compute_Fault_Info(records, faultSample, options, state, dialogs);
    }
};

// The AG case on a record of N samples per cycle, time zero T0.
RecordState agRecord(int n, int timeZero, double distance = 23.456, double faultOhms = 2)
{
    RecordState r =
        faulttest::waveRecord(faulttest::agFault(distance, faultOhms), n, timeZero, 160);
    faulttest::setAgLine(r.OscFile[0]);
    faulttest::setAgLine(r.OscFile[1]);
    return r;
}

// Degrees of a model phasor referred to another, as the results give them.
double degreesFrom(Complex x, Complex reference)
{
    double d = std::arg(x / reference) * 180 / std::numbers::pi;
    return d < 0 ? d + 360 : d;
}

} // namespace

TEST_F(FaultComputation, PhaseAToGroundWithSixteenSamplesPerCycle)
{
    // Fault sample 96 at time zero 64: the prefault cycle ends at 48, a whole
    // number of 16-sample cycles before, so the change of current is right.
    RecordState records = agRecord(16, 64);
    const FaultRun r = run(records, 96);
    ASSERT_EQ(r.outcome, FaultRunOutcome::Reported);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(r.working.PrefaultEndSample, 48);
    EXPECT_EQ(state.FaultTypeName, "AG");
    EXPECT_EQ(r.working.EffectiveFaultTypeIndex, 0);
    EXPECT_NEAR(r.working.DA, 144, 0.05);
    EXPECT_NEAR(r.working.DB, 36, 0.05);
    EXPECT_NEAR(r.working.DC, 36, 0.05);
    EXPECT_NEAR(r.working.DA1, 361, 0.05);
    EXPECT_NEAR(r.working.DB1, 1, 0.01);
    EXPECT_NEAR(r.working.DC1, 1, 0.01);
    // The prefault-load method cancels the fault resistance: 23.456 cut down.
    EXPECT_EQ(state.Results.DistanceToFault, 23.45);
    EXPECT_EQ(state.LineLengthUnitsText, " Miles");

    // Angles in degrees referred to Va; magnitudes cut to hundredths.
    const faulttest::Waves model = faulttest::agFault(23.456, 2);
    const FaultResults& f = state.Results;
    EXPECT_EQ(f.FaultVa.Angle, 0);
    EXPECT_NEAR(f.FaultIa.Angle, degreesFrom(model.fault[0], model.fault[6]), 0.02);
    EXPECT_NEAR(f.FaultVb.Angle, degreesFrom(model.fault[7], model.fault[6]), 0.02);
    EXPECT_NEAR(f.PrefaultIa.Angle, degreesFrom(model.prefault[0], model.fault[6]), 0.02);
    EXPECT_NEAR(f.FaultIa.Magnitude, std::abs(model.fault[0]), 0.011);
    EXPECT_NEAR(f.PrefaultIa.Magnitude, 4, 0.011);
    EXPECT_NEAR(f.FaultI0.Magnitude, 7, 0.011);
    EXPECT_NEAR(f.Fault3I0.Magnitude, 21, 0.011);
    for (const Phasor& p : {f.FaultIa, f.FaultVa, f.FaultI0, f.PrefaultIa, f.FaultZ})
        EXPECT_NEAR(p.Magnitude * 100, std::round(p.Magnitude * 100), 1e-6);
}

TEST_F(FaultComputation, DistanceIsCutDownNotRounded)
{
    const struct
    {
        double distance;
        double shown;
    } cases[] = {{23.456, 23.45}, {-1.234, -1.24}, {1.239, 1.23}, {0.705, 0.7}};
    for (const auto& c : cases) {
        RecordState records = agRecord(20, 60, c.distance);
        run(records, 100);
        EXPECT_EQ(state.FaultTypeName, "AG") << c.distance;
        EXPECT_DOUBLE_EQ(state.Results.DistanceToFault, c.shown) << c.distance;
    }
}

TEST_F(FaultComputation, WithoutPrefaultLoadTheReactanceMethodIsUsed)
{
    options.CheckPFL = 0;
    RecordState records = agRecord(20, 60);
    const FaultRun r = run(records, 100);
    ASSERT_EQ(r.outcome, FaultRunOutcome::Reported);

    const faulttest::Waves m = faulttest::agFault(23.456, 2);
    const Complex ia = m.fault[0];
    const Complex i0 = (m.fault[0] + m.fault[1] + m.fault[2]) / 3.0;
    EXPECT_NEAR(r.working.DA, std::norm(ia - i0), 0.05);
    EXPECT_NEAR(r.working.DA1, std::norm(ia), 0.05);
    EXPECT_EQ(r.working.PrefaultEndSample, 0);
    // X / X1 of the compensated loop: the fault resistance now shows.
    const double x = (m.fault[6] / (ia + 2.0 * i0)).imag();
    EXPECT_NEAR(state.Results.DistanceToFault, x / static_cast<double>(0.5f), 0.011);
    EXPECT_GT(std::fabs(state.Results.DistanceToFault - 23.45), 0.2);

    // The prefault phasors are 0, their angles referred to Va all the same.
    const FaultResults& f = state.Results;
    const double referred = Radians_To_Degrees(0 - r.working.VAAngle * kPi / 180);
    for (const Phasor& p :
         {f.PrefaultVa, f.PrefaultVb, f.PrefaultVc, f.PrefaultIa, f.PrefaultIb, f.PrefaultIc}) {
        EXPECT_EQ(p.Magnitude, 0);
        EXPECT_NEAR(p.Angle, referred, 0.011);
        EXPECT_EQ(p.Angle, f.PrefaultVa.Angle);
    }
}

TEST(FaultTypeChoice, AutomaticChoiceFromThePhaseSelectionQuantities)
{
    const struct
    {
        const char* what;
        FaultWorkingValues w;
        double i0;
        int type;
    } cases[] = {
        {"A stands out", {0, 0, 9.01, 4, 1}, 0, 0},
        {"A at exactly 2.25 DB is no AG", {0, 0, 9, 4, 1}, 1, 6},
        {"B stands out", {0, 0, 1, 9.1, 4}, 0, 1},
        {"C stands out", {0, 0, 4, 1, 9.1}, 0, 2},
        {"A and B, I0 0.5 exactly", {0, 0, 9, 9, 1}, 0.5, 3},
        {"A and B, I0 above 0.5", {0, 0, 9, 9, 1}, 0.51, 6},
        {"B and C", {0, 0, 1, 9, 9}, 0.5, 4},
        {"B and C to ground", {0, 0, 1, 9, 9}, 0.6, 7},
        {"C and A", {0, 0, 9, 1, 9}, 0.5, 5},
        {"C and A to ground", {0, 0, 9, 1, 9}, 0.6, 8},
        {"changes of A and B", {0, 0, 1, 1, 1, 10, 10, 1}, 0, 6},
        {"changes of B and C", {0, 0, 1, 1, 1, 1, 10, 10}, 0, 7},
        {"changes of C and A", {0, 0, 1, 1, 1, 10, 1, 10}, 0, 8},
        {"all alike", {0, 0, 5, 5, 5, 5, 5, 5}, 3, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(automaticFaultTypeIndex(c.w, c.i0), c.type) << c.what;
}

TEST_F(FaultComputation, AskedFaultTypeChoosesTheLoop)
{
    // Impedance mode: only ImpedanceR and ImpedanceX change after the loop.
    RecordState records = agRecord(20, 60);
    state.ImpedanceMode = 1;
    state.Results.DistanceToFault = 7.77;
    auto loopOf = [&](int16_t index) {
        state.ImpedanceFaultTypeIndex = index;
        const FaultRun r = run(records, 100);
        EXPECT_EQ(r.outcome, FaultRunOutcome::ImpedanceOnly);
        return Complex{state.ImpedanceR, state.ImpedanceX};
    };
    const Complex ag = loopOf(0);
    const faulttest::Waves m = faulttest::agFault(23.456, 2);
    const Complex i0 = (m.fault[0] + m.fault[1] + m.fault[2]) / 3.0;
    const Complex expected = m.fault[6] / (m.fault[0] + 2.0 * i0);
    EXPECT_NEAR(ag.real(), expected.real(), 1e-3);
    EXPECT_NEAR(ag.imag(), expected.imag(), 1e-3);
    EXPECT_EQ(state.FaultTypeName, "AG");
    EXPECT_EQ(state.Results.DistanceToFault, 7.77);
    EXPECT_NE(state.Results.FaultVa.Angle, 0) << "radians, not referred";

    const Complex bg = loopOf(1), cg = loopOf(2), ab = loopOf(3), bc = loopOf(4), ca = loopOf(5);
    const struct
    {
        int16_t index;
        Complex loop;
        const char* name;
    } same[] = {{6, ab, "ABG"}, {9, ab, "ABC"}, {7, bc, "BCG"}, {8, ca, "CAG"},
                {10, ag, "AG"}, {15, ag, "AG"}, {-1, ag, "AG"}};
    for (const auto& s : same) {
        EXPECT_EQ(loopOf(s.index), s.loop) << s.index;
        EXPECT_EQ(state.FaultTypeName, s.name) << s.index;
    }
    for (const Complex& other : {bg, cg, ab, bc, ca})
        EXPECT_GT(std::abs(other - ag), 0.1);
    EXPECT_GT(std::abs(ab - bc), 0.1);
}

TEST_F(FaultComputation, BothFilesHandsOverOnceTheTypeIsKnown)
{
    RecordState records = agRecord(20, 60);
    options.optOsc1Data = false;
    options.optDualData = true;
    state.Results.DistanceToFault = 7.77;
    state.ImpedanceR = 5;
    for (int16_t mode : {0, 1}) {
        state.ImpedanceMode = mode;
        const FaultRun r = run(records, 100);
        EXPECT_EQ(r.outcome, FaultRunOutcome::BothFiles);
        EXPECT_EQ(state.FaultTypeName, "AG");
        EXPECT_EQ(faultComputationSlot(options), 0);
        EXPECT_EQ(state.Results.DistanceToFault, 7.77);
        EXPECT_EQ(state.ImpedanceR, 5);
        EXPECT_TRUE(r.report.windowRows.empty());
    }
}

TEST_F(FaultComputation, ZeroLoopCurrent)
{
    faulttest::Waves w;
    w.prefault[6] = w.fault[6] = 66.4;
    RecordState records = faulttest::waveRecord(w, 20, 60, 160);
    faulttest::setAgLine(records.OscFile[0]);
    state.ImpedanceFaultTypeIndex = 0;
    run(records, 100);
    EXPECT_EQ(state.Results.FaultZ.Magnitude, 0);
    EXPECT_EQ(state.Results.FaultZ.Angle, 90);
    EXPECT_DOUBLE_EQ(state.Results.DistanceToFault, 99999.99);

    state.ImpedanceMode = 1;
    state.ImpedanceR = state.ImpedanceX = 5;
    run(records, 100);
    EXPECT_EQ(state.ImpedanceR, 0);
    EXPECT_EQ(state.ImpedanceX, 0);
}

// A cycle whose currents are rounding left in a record of amperes (before
// the fault of a record without load) is told as one without fault current,
// never as an impedance of fourteen digits; the fault's cycle computes.
TEST_F(FaultComputation, ACycleOfNoiseLevelCurrentIsToldAsSuch)
{
    faulttest::Waves w = faulttest::agFault(23.456, 0);
    for (int p = 0; p < 3; ++p)
        w.prefault[static_cast<std::size_t>(p)] = faulttest::polarDeg(3e-9, 40.0 * p);
    RecordState rounded = faulttest::waveRecord(w, 20, 60, 160);
    faulttest::setAgLine(rounded.OscFile[0]);
    // A 16-bit recorder's record: before the fault a count or two of its
    // full scale either way, as its converter leaves them.
    RecordState counted = rounded;
    auto& samples = counted.OscFile[0].AnalogSamples;
    float peak = 0;
    for (int ch = 0; ch < 3; ++ch)
        for (int k = 1; k <= 160; ++k)
            peak = std::max(peak, std::fabs(samples.at(ch, k)));
    const int counts[] = {0, 1, -1, 2, 0, -2, 1, 0, -1, 1, 2, -1, 0};
    for (int ch = 0; ch < 3; ++ch)
        for (int k = 1; k <= 60; ++k)
            samples.at(ch, k) = peak / 32767 * static_cast<float>(counts[(k * 7 + ch * 5) % 13]);
    for (auto* records : {&rounded, &counted})
        for (const int asked : {0, 9, static_cast<int>(kAutomaticFaultType)}) {
            SCOPED_TRACE(asked);
            state.ImpedanceFaultTypeIndex = static_cast<int16_t>(asked);
            dialogs.clear();
            EXPECT_EQ(run(*records, 40).outcome, FaultRunOutcome::Stopped);
            ASSERT_EQ(dialogs.messageTexts().size(), 1u);
            EXPECT_EQ(dialogs.messageTexts()[0],
                      "No fault calculation could be performed for this fault location.\r\n"
                      "The currents of samples 21 to 40 are at noise level: there is no fault "
                      "current to compute from.");
        }
    for (auto* records : {&rounded, &counted}) {
        state.ImpedanceFaultTypeIndex = 0;
        dialogs.clear();
        const FaultRun fault = run(*records, 100);
        EXPECT_EQ(fault.outcome, FaultRunOutcome::Reported);
        EXPECT_TRUE(dialogs.messageTexts().empty());
        EXPECT_NEAR(state.Results.DistanceToFault, 23.45, 0.02);
    }
}

TEST(PrefaultWindow, EndsWholeCyclesBeforeTheFaultSample)
{
    const struct
    {
        int faultSample, timeZero, n, end;
    } cases[] = {
        {107, 100, 20, 87}, {95, 100, 20, 75},
        {75, 100, 20, 75}, // remainder -5: the prefault cycle is the fault cycle itself
        {15, 10, 20, 10},  // -5 is below 1: time zero
        {96, 64, 16, 48},   {100, 64, 16, 52},
        {120, 100, 20, 80},
    };
    for (const auto& c : cases)
        EXPECT_EQ(prefaultEndSample(c.faultSample, c.timeZero, c.n), c.end)
            << c.faultSample << " " << c.timeZero << " " << c.n;
}

TEST_F(FaultComputation, RelayPhasorsOfFileTwoAreReadAtTheShiftedSample)
{
    // File 2's time zero is 10 samples after File 1's: its relay phasors of
    // fault sample 100 stand at 110; the prefault cycle (ending at 40) and
    // the analog channels are not shifted.
    faulttest::Waves w;
    RecordState records = faulttest::waveRecord(w, 20, 40, 200, "KRV");
    records.OscFile[1].TimeZeroSample = 50;
    auto& phasors = records.OscFile[1].RelayPhasorSamples;
    for (int k = 1; k <= 200; ++k) {
        phasors.at(8, k) = 10;
        phasors.at(0, k) = 1;
    }
    phasors.at(8, 110) = 50;
    phasors.at(0, 40) = 3;
    auto& analog = records.OscFile[1].AnalogSamples;
    for (int k = 81; k <= 100; ++k) // RMS 20 over the unshifted window only
        analog.at(6, k) =
            static_cast<float>(20 * std::numbers::sqrt2 * std::cos(2 * std::numbers::pi * k / 20));
    options.optOsc1Data = false;
    options.optOsc2Data = true;

    const struct
    {
        const char* what;
        const char* fileType;
        int16_t useRelayPhasors;
        double va;
        double prefaultIa;
    } cases[] = {
        {"relay phasors", "KRV", 1, 50, 3},
        {"analog channels", "KRV", 0, 20, 0},
        {"relay phasors asked of another record", "OSC", 1, 20, 0},
    };
    for (const auto& c : cases) {
        records.OscFile[1].FileType = c.fileType;
        options.cbxUseRelayPhasors = c.useRelayPhasors;
        const FaultRun r = run(records, 100);
        ASSERT_EQ(r.outcome, FaultRunOutcome::Reported) << c.what;
        EXPECT_EQ(faultComputationSlot(options), 1);
        EXPECT_NEAR(state.Results.FaultVa.Magnitude, c.va, 0.011) << c.what;
        EXPECT_NEAR(state.Results.PrefaultIa.Magnitude, c.prefaultIa, 0.011) << c.what;
        EXPECT_EQ(r.working.PrefaultEndSample, 40) << c.what;
    }
}

TEST_F(FaultComputation, StopsWhenASampleLiesOutsideTheRecord)
{
    const struct
    {
        const char* what;
        int timeZero1, timeZero2;
        bool file2;
        int16_t useRelayPhasors, correction;
        float lineR;
        int faultSample;
        bool stops;
    } cases[] = {
        {"File 2 relay phasors shifted past the end", 40, 300, true, 1, 0, 0.1f, 100, true},
        {"prefault cycle past the end", 250, 250, false, 0, 0, 0.1f, 100, true},
        {"relay prefault sample 0", 0, 0, false, 1, 0, 0.1f, 100, true},
        {"correction sample past the end", 40, 40, false, 0, 1, 0.1f, 190, true},
        {"no correction without line resistance", 40, 40, false, 0, 1, 0, 190, false},
        {"all inside", 40, 40, true, 1, 1, 0.1f, 100, false},
    };
    for (const auto& c : cases) {
        RecordState records = agRecord(20, c.timeZero1);
        records.SampleCount = 200;
        for (auto& f : records.OscFile) {
            f.FileType = "KRV";
            f.AnalogSamples.resizeKeepingContents(quelvor::record::kAnalogChannels, 201);
            f.RelayPhasorSamples.resizeKeepingContents(quelvor::record::kRelayPhasorValues, 201);
            f.LineR1PerUnit = c.lineR;
        }
        records.OscFile[1].TimeZeroSample = static_cast<int16_t>(c.timeZero2);
        options.optOsc1Data = !c.file2;
        options.optOsc2Data = c.file2;
        options.cbxUseRelayPhasors = c.useRelayPhasors;
        options.cbxPhasorCorrection = c.correction;

        dialogs.clear();
        state = {};
        state.FaultTypeName = "BC";
        state.FaultWindowText = " @  1/ 2 cyc.";
        state.Results.FaultVa = {1, 2};
        const FaultAnalysisState before = state;
        const FaultRun r = run(records, c.faultSample);
        if (c.stops) {
            EXPECT_EQ(r.outcome, FaultRunOutcome::Stopped) << c.what;
            EXPECT_TRUE(state == before) << c.what;
            EXPECT_TRUE(r.report.windowRows.empty()) << c.what;
            ASSERT_EQ(dialogs.shown().size(), 1u) << c.what;
            EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
            EXPECT_EQ(dialogs.last().message.text.rfind(
                          "No fault calculation could be performed for this fault location.\r\n"
                          "It needs sample ",
                          0),
                      0u)
                << c.what;
        } else {
            EXPECT_EQ(r.outcome, FaultRunOutcome::Reported) << c.what;
            EXPECT_TRUE(dialogs.shown().empty()) << c.what;
        }
    }
}

TEST_F(FaultComputation, PhasorCorrectionNeedsACycleBeforeTimeZero)
{
    options.cbxPhasorCorrection = 1;
    for (int timeZero : {20, 21}) {
        dialogs.clear();
        RecordState records = agRecord(20, timeZero);
        const FaultRun r = run(records, 80);
        EXPECT_EQ(r.outcome, FaultRunOutcome::Reported);
        if (timeZero == 20) {
            ASSERT_EQ(dialogs.messageTexts().size(), 1u);
            EXPECT_EQ(dialogs.messageTexts()[0],
                      "No phase correction could be performed for this fault location.\r\n"
                      "Fault phasor correction requires 1 or more cycles of pre-fault data.");
            EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
            // It goes on uncorrected, as if the box were clear.
            const FaultResults corrected = state.Results;
            options.cbxPhasorCorrection = 0;
            run(records, 80);
            EXPECT_TRUE(state.Results == corrected);
            options.cbxPhasorCorrection = 1;
        } else {
            EXPECT_TRUE(dialogs.shown().empty());
        }
    }
}

TEST_F(FaultComputation, SampleRecordGivesItsAgFault)
{
    // The shipped record: phase A to ground 21.7 km out on a 56 km line,
    // time zero at 40, the breaker clearing after sample 117. Its fault
    // current carries a decaying offset, which the one-cycle phasors see for
    // the first cycles: only the late ones come within 1 %.
    RecordState records;
    const std::string path = std::string(SUITE_SOURCE_DIR) + "/data/Sample.krv";
    const std::vector<uint8_t> bytes = common::readFileBytes(path);
    const auto read =
        testsupport::readRecordInto(records, 0, path, [&](quelvor::record::RecordRead table) {
            return quelvor::record::readKrvRecord(bytes, std::move(table), {});
        });
    ASSERT_FALSE(read.refused);
    ASSERT_EQ(records.OscFile[0].FaultTypeCode, 1);
    state.ImpedanceFaultTypeIndex = faultTypeIndexOfRelayCode(records.OscFile[0].FaultTypeCode);
    EXPECT_EQ(state.ImpedanceFaultTypeIndex, 0);

    for (int16_t relay : {1, 0}) {
        for (int faultSample : {110, 115}) {
            options.cbxUseRelayPhasors = relay;
            state.ImpedanceFaultTypeIndex = kAutomaticFaultType;
            const FaultRun r = run(records, faultSample);
            ASSERT_EQ(r.outcome, FaultRunOutcome::Reported);
            EXPECT_EQ(state.FaultTypeName, "AG") << relay << " " << faultSample;
            EXPECT_NEAR(state.Results.DistanceToFault, 21.7, 0.217) << relay << " " << faultSample;
        }
    }
}

TEST(RelayFaultCode, GivesTheAskedFaultType)
{
    const struct
    {
        int32_t code;
        int16_t index;
    } cases[] = {{0, 10},  {1, 0},   {10, 9},     {11, 10},       {16, 15},
                 {17, 10}, {-1, 10}, {65537, 10}, {INT32_MIN, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(faultTypeIndexOfRelayCode(c.code), c.index) << c.code;
}

TEST(LineParameterText, StoresTheLeadingNumberThatFitsASingle)
{
    const struct
    {
        const char* text;
        bool stored;
        float value;
    } cases[] = {
        {"0.12", true, 0.12f}, {"75.", true, 75},   {"", true, 0},        {"abc", true, 0},
        {"12abc", true, 12},   {"1E+39", false, 9}, {"-1E+39", false, 9}, {"1E+400", false, 9},
    };
    for (const auto& c : cases) {
        float field = 9;
        EXPECT_EQ(storeLineParameterText(c.text, field), c.stored) << c.text;
        EXPECT_EQ(field, c.value) << c.text;
    }
}
