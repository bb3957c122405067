#include "quelvor/analysis/TwoEndedLocation.h"

#include "common/ScriptedDialogService.h"
#include "quelvor/analysis/FaultComputation.h"

#include "DrawnReport.h"
#include "FaultTestRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace quelvor::analysis;
using faulttest::Complex;
using faulttest::windowReportText;
using quelvor::record::OscFileRecord;
using quelvor::record::RecordState;

namespace {

const Complex kA = faulttest::polarDeg(1, 120);
constexpr int kTimeZero = 60;
constexpr int kFaultSample = 100;
constexpr int kSamples = 160;

// Sequence voltages (at the bus) and currents (into the line) of one end,
// indexed 0, 1, 2.
struct EndSequences
{
    std::array<Complex, 3> v, i;
};

struct Network
{
    EndSequences local, remote;
};

// A bolted or resistive phase-to-ground fault at `fraction` of a line `units`
// long, fed from both ends by 66.4 V sources in phase (no load). Line Z1 0.1 +
// j0.5 ohm per unit, Z0 = 3 Z1; sources at the line's angle, local 5 ohm (Z0
// 8 ohm), remote 12 ohm (Z0 20 ohm): a homogeneous network. The sequence
// networks in series at the fault; each splits between the ends by its two
// paths' impedances.
Network groundFault(double units, double fraction, double faultOhms)
{
    const Complex z1{static_cast<double>(0.1f), static_cast<double>(0.5f)};
    const Complex lineAngle = z1 / std::abs(z1);
    const std::array<Complex, 3> line{3.0 * z1 * units, z1 * units, z1 * units};
    const std::array<double, 3> sourceL{8, 5, 5}, sourceR{20, 12, 12};
    const Complex e = 66.4;
    std::array<Complex, 3> toL, toR;
    Complex loop = 3 * faultOhms;
    for (std::size_t k = 0; k < 3; ++k) {
        toL[k] = sourceL[k] * lineAngle + fraction * line[k];
        toR[k] = sourceR[k] * lineAngle + (1 - fraction) * line[k];
        loop += toL[k] * toR[k] / (toL[k] + toR[k]);
    }
    const Complex atFault = e / loop; // each sequence current at the fault
    Network n;
    for (std::size_t k = 0; k < 3; ++k) {
        const Complex emf = k == 1 ? e : 0;
        n.local.i[k] = atFault * toR[k] / (toL[k] + toR[k]);
        n.remote.i[k] = atFault - n.local.i[k];
        n.local.v[k] = emf - sourceL[k] * lineAngle * n.local.i[k];
        n.remote.v[k] = emf - sourceR[k] * lineAngle * n.remote.i[k];
    }
    return n;
}

// A bolted three-phase fault on the same network, 100 units long: each
// source feeds it alone, in the positive sequence.
Network threePhaseFault(double fraction)
{
    const Complex z1{static_cast<double>(0.1f), static_cast<double>(0.5f)};
    const Complex lineAngle = z1 / std::abs(z1);
    const Complex e = 66.4;
    const Complex sourceL = 5.0 * lineAngle, sourceR = 12.0 * lineAngle;
    const Complex iL = e / (sourceL + fraction * 100.0 * z1);
    const Complex iR = e / (sourceR + (1 - fraction) * 100.0 * z1);
    Network n;
    n.local = {{0, e - sourceL * iL, 0}, {0, iL, 0}};
    n.remote = {{0, e - sourceR * iR, 0}, {0, iR, 0}};
    return n;
}

// Phases A, B, C of sequence quantities referred to the faulted phase
// (0 A, 1 B, 2 C): the faulted phase takes what A has in the A fault.
std::array<Complex, 3> phasesOf(const std::array<Complex, 3>& s, int faulted)
{
    const std::array<Complex, 3> abc{s[0] + s[1] + s[2], s[0] + kA * kA * s[1] + kA * s[2],
                                     s[0] + kA * s[1] + kA * kA * s[2]};
    std::array<Complex, 3> out;
    for (std::size_t p = 0; p < 3; ++p)
        out[(p + static_cast<std::size_t>(faulted)) % 3] = abc[p];
    return out;
}

faulttest::Waves endWaves(const EndSequences& end, int faulted)
{
    faulttest::Waves w;
    const auto v = phasesOf(end.v, faulted);
    const auto i = phasesOf(end.i, faulted);
    for (std::size_t p = 0; p < 3; ++p) {
        w.prefault[6 + p] = 66.4 * std::pow(kA, -static_cast<double>(p));
        w.fault[6 + p] = v[p];
        w.fault[p] = i[p];
    }
    return w;
}

// The relay's own phasors of an end (RMS, real and imaginary), turned by
// `turn`: a relay's phasors are referred to its own sampling.
void setRelayPhasors(OscFileRecord& f, const faulttest::Waves& w, Complex turn, int from, int to)
{
    // Rows of Va, Vb, Vc, Ia, Ib, Ic and their analog channels.
    const std::array<std::pair<int, std::size_t>, 6> rows{
        {{8, 6}, {10, 7}, {12, 8}, {0, 0}, {2, 1}, {4, 2}}};
    for (int k = from; k <= to; ++k)
        for (const auto& [row, channel] : rows) {
            const Complex x = turn * w.fault[channel];
            f.RelayPhasorSamples.at(row, k) = static_cast<float>(x.real());
            f.RelayPhasorSamples.at(row + 1, k) = static_cast<float>(x.imag());
        }
}

struct RecordChoice
{
    bool relayPhasors = false;
    Complex remoteTurn = 1; // of the remote relay's phasors
};

// Both records of the network's fault: Ref. the local end, Sec. the remote.
RecordState twoEndedRecords(const Network& net, int faulted = 0, RecordChoice choice = {})
{
    const std::string type = choice.relayPhasors ? "KRV" : "OSC";
    const faulttest::Waves local = endWaves(net.local, faulted);
    const faulttest::Waves remote = endWaves(net.remote, faulted);
    RecordState r = faulttest::waveRecord(local, 20, kTimeZero, kSamples, type);
    r.OscFile[1] = faulttest::waveRecord(remote, 20, kTimeZero, kSamples, type).OscFile[0];
    if (choice.relayPhasors) {
        setRelayPhasors(r.OscFile[0], local, 1, kTimeZero, kSamples);
        setRelayPhasors(r.OscFile[1], remote, choice.remoteTurn, kTimeZero, kSamples);
    }
    for (auto& f : r.OscFile)
        faulttest::setAgLine(f);
    return r;
}

struct TwoEnded : ::testing::Test
{
    common::ScriptedDialogService dialogs{"Quelvor32"};
    FaultAnalysisState state;
    FaultOptions options;

    TwoEnded()
    {
        options.optDualData = true;
        state.FaultTypeName = "AG";
    }

    TwoEndedRun run(RecordState& records, int faultSample = kFaultSample)
    {
        return Compute_Two_Ended_Fault_Location(records, faultSample, options, state, dialogs);
    }

    // The window's text of a run with the options in force.
    std::string window(RecordState& records) { return windowReportText(run(records).report); }

    // A stopped run: its one message, nothing located or reported.
    void expectStopped(const TwoEndedRun& r, const std::string& detail, const std::string& what)
    {
        EXPECT_EQ(r.outcome, TwoEndedOutcome::Stopped) << what;
        EXPECT_EQ(r.location.Distance, 0) << what;
        EXPECT_EQ(r.location.FaultResistance, 0) << what;
        EXPECT_TRUE(r.report.windowRows.empty()) << what;
        EXPECT_FALSE(r.report.notesText) << what;
        EXPECT_EQ(
            dialogs.messageTexts(),
            std::vector<std::string>{
                "No fault calculation could be performed for this fault location.\r\n" + detail})
            << what;
    }
};

const std::string kBalancedStop = "A balanced three-phase fault cannot be located from both "
                                  "ends: it has no negative-sequence quantities.";
const std::string kNoNegativeSequenceStop =
    "The fault cannot be located from both ends: their negative-sequence currents are too small.";

std::string lineOf(const std::string& text, const std::string& start)
{
    const auto at = text.find(start);
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
}

} // namespace

TEST_F(TwoEnded, LocatesTheFaultOnALineOfTheGivenLength)
{
    // The line taken as 100 units long when it is 50 puts a bolted fault at
    // 35.88 % through -1.86 ohm; its own length gives 37.5 % and 0 ohm.
    // Each end is referred to its own Va, so the remote relay's phasors may
    // stand at any angle; with fault resistance the ends' Va differ a little
    // in angle, which moves the distance by a thousandth of a percent.
    const struct
    {
        const char* what;
        double units;
        double faultOhms;
        const char* lineLength;
        float percent, ohms, inUnits;
    } cases[] = {
        {"50-unit line taken as 100", 50, 0, "100", 35.882f, -1.8625f, 35.882f},
        {"50-unit line", 50, 0, "50", 37.5f, 0, 18.75f},
        {"100-unit line through 5 ohm", 100, 5, "100", 37.499f, 5.000f, 37.499f},
    };
    const struct
    {
        const char* what;
        RecordChoice choice;
    } sources[] = {
        {"one-cycle transform", {}},
        {"relay phasors", {true, 1}},
        {"remote relay phasors turned", {true, faulttest::polarDeg(1, 77)}},
    };
    for (const auto& c : cases)
        for (const auto& s : sources) {
            const std::string what = std::string(c.what) + ", " + s.what;
            RecordState records =
                twoEndedRecords(groundFault(c.units, 0.375, c.faultOhms), 0, s.choice);
            options.txtLineLength = c.lineLength;
            const TwoEndedRun r = run(records);
            ASSERT_EQ(r.outcome, TwoEndedOutcome::Reported) << what;
            EXPECT_TRUE(dialogs.shown().empty()) << what;
            EXPECT_NEAR(r.location.Distance, c.percent, 0.0006) << what;
            EXPECT_NEAR(r.location.FaultResistance, c.ohms, 0.0006) << what;
            EXPECT_NEAR(r.location.DistanceInUnits, c.inUnits, 0.0006) << what;
        }
}

TEST_F(TwoEnded, FaultOnPhaseBOrCIsTurnedForTheResistance)
{
    // The fault type comes from the one-ended computation of the Ref. record,
    // chosen automatically; the resistance holds for the phase it names.
    options.cbxUseRelayPhasors = 0;
    const Network net = groundFault(100, 0.375, 5);
    const char* names[] = {"AG", "BG", "CG"};
    for (int faulted = 0; faulted < 3; ++faulted) {
        RecordState records = twoEndedRecords(net, faulted);
        state.ImpedanceFaultTypeIndex = kAutomaticFaultType;
        ASSERT_EQ(Compute_Fault_Info(records, kFaultSample, options, state, dialogs).outcome,
                  FaultRunOutcome::BothFiles);
        EXPECT_EQ(state.FaultTypeName, names[faulted]);
        const TwoEndedRun r = run(records);
        EXPECT_NEAR(r.location.Distance, 37.5f, 0.002) << names[faulted];
        EXPECT_NEAR(r.location.FaultResistance, 5, 0.001) << names[faulted];
    }

    // On the A fault: ABC is taken as phase A; any other name changes the
    // resistance only (BG and CG turn to their phase, a pair of phases gives
    // the resistance between them).
    RecordState records = twoEndedRecords(net);
    state.FaultTypeName = "AG";
    const TwoEndedRun ag = run(records);
    const std::string agWindow = windowReportText(ag.report);
    for (const char* name : {"ABC", "ABG", "AB", "BC", "CAG", "BG", "CG"}) {
        state.FaultTypeName = name;
        const TwoEndedRun r = run(records);
        EXPECT_EQ(r.location.Distance, ag.location.Distance) << name;
        if (state.FaultTypeName != "ABC")
            EXPECT_GT(std::fabs(r.location.FaultResistance - 5), 1) << name;
        else
            EXPECT_EQ(r.location.FaultResistance, ag.location.FaultResistance) << name;
        // The printed sequence quantities are those of phase A still.
        const std::string text = windowReportText(r.report);
        EXPECT_EQ(text.substr(0, text.find("Fault Type")),
                  agWindow.substr(0, agWindow.find("Fault Type")))
            << name;
    }
}

TEST_F(TwoEnded, RecordsAreReadAtTheirOwnSamples)
{
    // The remote relay's phasors are right only at the fault sample shifted
    // by the difference of the time-zero samples; the analog samples of both
    // records are read over the same cycle whatever their time zero.
    const Network net = groundFault(100, 0.375, 0);
    const struct
    {
        const char* what;
        const char* refType;
        const char* secType;
        int16_t useRelayPhasors;
        int secTimeZero;
    } cases[] = {
        {"relay phasors of both", "KRV", "KRV", 1, kTimeZero + 3},
        {"relay phasors, later time zero ignored by the transform", "KRV", "KRV", 0, kTimeZero + 3},
        {"Ref. relay phasors, Sec. transform", "KRV", "OSC", 1, kTimeZero + 3},
        {"Sec. relay phasors, earlier time zero", "OSC", "KRV", 1, kTimeZero - 7},
    };
    for (const auto& c : cases) {
        RecordState records = twoEndedRecords(net);
        auto& ref = records.OscFile[0];
        auto& sec = records.OscFile[1];
        ref.FileType = c.refType;
        sec.FileType = c.secType;
        sec.TimeZeroSample = static_cast<int16_t>(c.secTimeZero);
        // Relay phasors that are right at one sample only.
        const int secSample = kFaultSample + c.secTimeZero - kTimeZero;
        setRelayPhasors(ref, endWaves(net.remote, 0), 1, 1, kSamples);
        setRelayPhasors(ref, endWaves(net.local, 0), 1, kFaultSample, kFaultSample);
        setRelayPhasors(sec, endWaves(net.local, 0), 1, 1, kSamples);
        setRelayPhasors(sec, endWaves(net.remote, 0), 1, secSample, secSample);
        options.cbxUseRelayPhasors = c.useRelayPhasors;
        const TwoEndedRun r = run(records);
        ASSERT_EQ(r.outcome, TwoEndedOutcome::Reported) << c.what;
        EXPECT_NEAR(r.location.Distance, 37.5, 0.001) << c.what;
        EXPECT_NEAR(r.location.FaultResistance, 0, 0.001) << c.what;
    }
}

TEST_F(TwoEnded, StopsWhenASampleLiesOutsideItsRecord)
{
    const struct
    {
        const char* what;
        const char* fileType;
        int secTimeZero;
        int sampleCount;
        int faultSample;
        const char* detail; // nullptr: no stop
    } cases[] = {
        {"Sec. relay phasors shifted past the end", "KRV", kTimeZero + 61, kSamples, kFaultSample,
         "It needs sample 161, which lies outside the record (samples 1 to 160)."},
        {"Sec. relay phasors shifted before the first sample", "KRV", kTimeZero - 100, kSamples,
         kFaultSample, "It needs sample 0, which lies outside the record (samples 1 to 160)."},
        {"Sec. relay phasors shifted to the last sample", "KRV", kTimeZero + 60, kSamples,
         kFaultSample, nullptr},
        {"Ref. relay phasor past the record's samples", "KRV", kTimeZero, 150, 151,
         "It needs sample 151, which lies outside the record (samples 1 to 150)."},
        {"fault cycle past the record's samples", "OSC", kTimeZero, 150, 151,
         "It needs sample 151, which lies outside the record (samples 1 to 150)."},
        {"fault cycle ending at the last sample", "OSC", kTimeZero, 150, 150, nullptr},
    };
    for (const auto& c : cases) {
        RecordState records = twoEndedRecords(groundFault(100, 0.375, 0), 0, {true, 1});
        for (auto& f : records.OscFile)
            f.FileType = c.fileType;
        records.OscFile[1].TimeZeroSample = static_cast<int16_t>(c.secTimeZero);
        records.SampleCount = c.sampleCount;
        state.RecordFaultInfo = 1;
        dialogs.clear();
        const TwoEndedRun r = run(records, c.faultSample);
        if (!c.detail) {
            EXPECT_EQ(r.outcome, TwoEndedOutcome::Reported) << c.what;
            EXPECT_TRUE(dialogs.shown().empty()) << c.what;
            continue;
        }
        EXPECT_EQ(r.outcome, TwoEndedOutcome::Stopped) << c.what;
        EXPECT_TRUE(r.report.windowRows.empty()) << c.what;
        EXPECT_FALSE(r.report.notesText) << c.what;
        ASSERT_EQ(dialogs.messageTexts().size(), 1u) << c.what;
        EXPECT_EQ(dialogs.messageTexts()[0],
                  std::string("No fault calculation could be performed for this fault "
                              "location.\r\n") +
                      c.detail)
            << c.what;
        EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
    }
}

TEST_F(TwoEnded, NeedsALineLengthAboveZero)
{
    RecordState records = twoEndedRecords(groundFault(50, 0.375, 0));
    const struct
    {
        const char* text;
        bool stops;
    } cases[] = {
        {"", true},     {" ", true},     {"0", true},     {"-50", true},  {"abc", true},
        {"50km", true}, {"1E+40", true}, {" 50 ", false}, {"50.", false}, {"5E1", false},
    };
    for (const auto& c : cases) {
        options.txtLineLength = c.text;
        options.cbxBasedOnLineLength = 1;
        state.RecordFaultInfo = 1;
        dialogs.clear();
        const TwoEndedRun r = run(records);
        if (!c.stops) {
            EXPECT_EQ(r.outcome, TwoEndedOutcome::Reported) << c.text;
            EXPECT_NEAR(r.location.Distance, 37.5, 0.001) << c.text;
            EXPECT_NEAR(r.location.DistanceInUnits, 18.75, 0.001) << c.text;
            continue;
        }
        EXPECT_EQ(r.outcome, TwoEndedOutcome::Stopped) << c.text;
        EXPECT_TRUE(r.report.windowRows.empty()) << c.text;
        EXPECT_FALSE(r.report.notesText) << c.text;
        ASSERT_EQ(dialogs.messageTexts().size(), 1u) << c.text;
        EXPECT_EQ(dialogs.messageTexts()[0],
                  "No fault calculation could be performed for this fault location.\r\n"
                  "The fault location from both ends needs the line length, a number above 0.")
            << c.text;
    }
}

// A case worked by hand, from the relay's phasors: Ref. Va 90 V and Ia 3 A,
// Sec. Va 27.5 V and Ia 1 A, all at 0 degrees, the other phases 0, so every
// sequence quantity of an end is a third of its phase A. Line 0.25 + j0.5 ohm
// per unit over 100 units, K0 2: Z = 25 + j50, Z0 = 3 Z1.
//   d / 100 = Re[(V2L - V2R + Z I2R) / (Z (I2L + I2R))]
//           = Re[(30 - 9.1666667 + Z / 3) / (Z 4 / 3)] = 0.375
//   VF = 3 x 30 - 37.5 (Z1 + Z1 + 3 Z1) x 1 = 43.125 - j93.75
//   IF = 3 (1 + 1/3) = 4, RF = 43.125 / 4 = 10.78125
// Before time zero the same voltages carry no current.
struct TwoEndedReport : TwoEnded
{
    RecordState records;

    TwoEndedReport()
    {
        records = faulttest::waveRecord({}, 20, kTimeZero, kSamples, "KRV");
        auto set = [](OscFileRecord& f, float va, float ia) {
            for (int k = 1; k <= kSamples; ++k) {
                f.RelayPhasorSamples.at(8, k) = va;
                f.RelayPhasorSamples.at(0, k) = k < kTimeZero ? 0 : ia;
            }
        };
        auto& ref = records.OscFile[0];
        auto& sec = records.OscFile[1];
        set(ref, 90, 3);
        set(sec, 27.5f, 1);
        ref.LineR1PerUnit = 0.25f;
        ref.LineX1PerUnit = 0.5f;
        ref.K0Magnitude = 2;
        sec.LineR1PerUnit = 0.1f;
        sec.LineX1PerUnit = 0.4567891f;
        ref.FileName = "EAST.KRV";
        ref.TriggerTimeText = "11/07/2002 14:30:05.25000";
        ref.StationName = "SPRINGFIELD SUB ";
        ref.BayName = "BAY 4           ";
        ref.LineName = "LINE 4 EAST     ";
        sec.FileName = "WEST.KRV";
        sec.TriggerTimeText = "11/07/2002 14:30:05.26000";
        sec.StationName = "SHELBYVILLE SUB ";
        sec.BayName = "BAY 9           ";
        sec.LineName = "LINE 4 WEST     ";

        options.cbxBasedOnLineLength = 1;
        options.lblLineLengthUnits = " km";
        options.mnuDisplayOsc2 = true;
        state.LineLengthUnitsText = " km";
        state.RecordFaultInfo = 1;
    }
};

TEST_F(TwoEndedReport, WindowAndNotesTexts)
{
    const TwoEndedRun r = run(records);
    ASSERT_EQ(r.outcome, TwoEndedOutcome::Reported);
    EXPECT_EQ(r.report.firstColumn, 53);

    const std::string at(52, ' ');
    std::string window;
    for (const char* l : {"",
                          "The distance calculated below is the ",
                          "\"percent of line distance\" from the relay ",
                          "corresponding to the Ref. data File.",
                          "",
                          "Osc1 LN_R1 = 0.25",
                          "Osc1 LN_X1 = 0.5",
                          "Osc2 LN_R2 = 0.1",
                          "Osc2 LN_X2 = 0.45679",
                          "",
                          "V1L =  30  <  0 ",
                          "V2L =  30  <  0 ",
                          "V0L =  30  <  0 ",
                          "I1L =  1  <  0 ",
                          "I2L =  1  <  0 ",
                          "I0L =  1  <  0 ",
                          "V2R =  9.166667  <  0 ",
                          "I2R =  .3333333  <  0 ",
                          "",
                          "Fault Type = AG",
                          "Distance = 37.5% of line length",
                          "Distance = 37.5  km",
                          "Resistance to ground = 10.78125 ohm"})
        window += (*l ? at + l : std::string()) + "\n";
    EXPECT_EQ(windowReportText(r.report), window);
    EXPECT_EQ(faulttest::drawnText(r.report), window);

    const std::string hyphens(69, '-');
    const std::string notes =
        "\r\n" + hyphens +
        "\r\n"
        "-  Fault Calculation using Ref. and Sec. data files.  -\r\n" +
        hyphens +
        "\r\n"
        "Ref. File: EAST.KRV\r\n"
        "11/07/2002 14:30:05.25000\r\n"
        "SPRINGFIELD SUB \r\n"
        "BAY 4           \r\n"
        "LINE 4 EAST     \r\n"
        "\r\n"
        "Sec. File: WEST.KRV\r\n"
        "11/07/2002 14:30:05.26000\r\n"
        "SHELBYVILLE SUB \r\n"
        "BAY 9           \r\n"
        "LINE 4 WEST     \r\n"
        "\r\n"
        "\r\n"
        "The distance calculated below is the \"percent of line distance\"\r\n"
        "from the relay corresponding to the Ref. data File.\r\n"
        "\r\n"
        "Osc1 LN_R1 = 0.25\r\n"
        "Osc1 LN_X1 = 0.5\r\n"
        "Osc2 LN_R2 = 0.1\r\n"
        "Osc2 LN_X2 = 0.4567891\r\n"
        "\r\n"
        "V1L = 30 < 0\r\n"
        "V2L = 30 < 0\r\n"
        "V0L = 30 < 0\r\n"
        "I1L = 1 < 0\r\n"
        "I2L = 1 < 0\r\n"
        "I0L = 1 < 0\r\n"
        "V2R = 9.166667 < 0\r\n"
        "I2R = 0.3333333 < 0\r\n"
        "\r\n"
        "Fault Type = AG\r\n"
        "\r\n"
        "Distance = 37.5% of line length\r\n"
        "Distance = 37.5 km\r\n"
        "\r\n"
        "Resistance to ground = 10.78125 ohm\r\n"
        "\r\n";
    ASSERT_TRUE(r.report.notesText);
    EXPECT_EQ(*r.report.notesText, notes);
}

TEST_F(TwoEndedReport, OptionalLinesFollowTheirChoices)
{
    const struct
    {
        const char* what;
        void (*choose)(FaultOptions&, FaultAnalysisState&);
        std::vector<std::string> windowHas, windowLacks, notesHas, notesLacks;
    } cases[] = {
        {"controls hidden: the first column",
         [](FaultOptions& o, FaultAnalysisState&) { o.ControlsShown = false; },
         {"\nThe distance calculated below is the \n", "\nResistance to ground = 10.78125 ohm\n"},
         {"  Resistance"},
         {},
         {}},
        {"percent only",
         [](FaultOptions& o, FaultAnalysisState&) { o.cbxBasedOnLineLength = 0; },
         {"% of line length\n" + std::string(52, ' ') + "Resistance"},
         {"  km"},
         {"% of line length\r\n\r\nResistance"},
         {" km"}},
        {"units only, 50 units of miles",
         [](FaultOptions& o, FaultAnalysisState& s) {
             o.cbxPercentOfLineLength = 0;
             o.txtLineLength = "50";
             o.lblLineLengthUnits = " mi.";
             s.LineLengthUnitsText = " Miles";
         },
         // Z = 12.5 + j25: d / 100 = 15.625 Re(1 / Z) + 0.25 = 0.5, 25 units out
         {"Fault Type = AG\n" + std::string(52, ' ') + "Distance = 25.0  Miles\n"},
         {"% of line length"},
         {"Fault Type = AG\r\n\r\nDistance = 25.0 mi.\r\n\r\nResistance"},
         {"% of line length"}},
        {"secondary record not displayed",
         [](FaultOptions& o, FaultAnalysisState&) { o.mnuDisplayOsc2 = false; },
         {},
         {"WEST"},
         {"LINE 4 EAST     \r\n\r\n\r\nThe distance"},
         {"Sec. File", "WEST.KRV", "SHELBYVILLE"}},
    };
    for (const auto& c : cases) {
        FaultOptions o = options;
        FaultAnalysisState s = state;
        c.choose(o, s);
        const TwoEndedRun r =
            Compute_Two_Ended_Fault_Location(records, kFaultSample, o, s, dialogs);
        const std::string window = windowReportText(r.report);
        ASSERT_TRUE(r.report.notesText) << c.what;
        const std::string& notes = *r.report.notesText;
        faulttest::expectReportTexts(window, notes, c);
        EXPECT_EQ(faulttest::drawnText(r.report), window) << c.what;
    }

    // "Compute" alone: nothing for the notes page.
    state.RecordFaultInfo = 0;
    const TwoEndedRun r = run(records);
    EXPECT_FALSE(r.report.notesText);
    EXPECT_FALSE(r.report.windowRows.empty());
}

TEST_F(TwoEndedReport, AnglesAndNearZeroQuantities)
{
    // A sequence quantity lagging Va by a hair prints 359.99; in phase, 0.
    for (int k = 1; k <= kSamples; ++k)
        records.OscFile[0].RelayPhasorSamples.at(1, k) = -0.0003f;
    std::string text = window(records);
    EXPECT_EQ(lineOf(text, "I1L"), "I1L =  1  <  359.99 ");
    EXPECT_EQ(lineOf(text, "V1L"), "V1L =  30  <  0 ");

    // Balanced currents at both ends: no negative-sequence current to place
    // the fault, whatever type is named.
    for (auto& f : records.OscFile)
        for (int k = kTimeZero; k <= kSamples; ++k) {
            const Complex ia = Complex(2, 1), ib = kA * kA * ia, ic = kA * ia;
            f.RelayPhasorSamples.at(0, k) = static_cast<float>(ia.real());
            f.RelayPhasorSamples.at(1, k) = static_cast<float>(ia.imag());
            f.RelayPhasorSamples.at(2, k) = static_cast<float>(ib.real());
            f.RelayPhasorSamples.at(3, k) = static_cast<float>(ib.imag());
            f.RelayPhasorSamples.at(4, k) = static_cast<float>(ic.real());
            f.RelayPhasorSamples.at(5, k) = static_cast<float>(ic.imag());
        }
    dialogs.clear();
    expectStopped(run(records), kBalancedStop, "balanced currents");
}

TEST_F(TwoEnded, StopsWithoutANegativeSequence)
{
    // Whatever type the window names, the records' own negative-sequence
    // currents decide: balanced ones stop, a ground fault named ABC (the
    // user's forced ABC(G)) is located as any other.
    const struct
    {
        const char* what;
        Network net;
        const char* type;
    } balanced[] = {
        {"three-phase fault", threePhaseFault(0.375), "ABC"},
        {"three-phase fault named AG", threePhaseFault(0.375), "AG"},
        {"three-phase fault named BC", threePhaseFault(0.8), "BC"},
    };
    for (const auto& c : balanced) {
        RecordState records = twoEndedRecords(c.net);
        state.FaultTypeName = c.type;
        state.RecordFaultInfo = 1;
        dialogs.clear();
        expectStopped(run(records), kBalancedStop, c.what);
    }

    RecordState records = twoEndedRecords(groundFault(100, 0.375, 0));
    state.FaultTypeName = "ABC";
    dialogs.clear();
    const TwoEndedRun r = run(records);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_NEAR(r.location.Distance, 37.5f, 0.002);

    // Unbalanced, but currents too small to divide by.
    for (auto& f : records.OscFile)
        for (int c = 0; c < 3; ++c)
            for (int k = 1; k <= kSamples; ++k)
                f.AnalogSamples.at(c, k) *= 1e-6f;
    dialogs.clear();
    expectStopped(run(records), kNoNegativeSequenceStop, "microampere currents");
}

TEST_F(TwoEnded, AFaultOlderThanTheRecordIsLocated)
{
    // Records that hold the fault from their first sample (a late trigger, a
    // record cut short): nothing changes from the cycles before the chosen
    // one, whether time zero leaves such cycles or not, yet the ends'
    // negative-sequence currents flow into the line: the fault is located.
    const Network net = groundFault(100, 0.375, 0);
    for (const bool relayPhasors : {false, true})
        for (const int timeZero : {kTimeZero, 25}) {
            const std::string what = std::string(relayPhasors ? "relay phasors" : "samples") +
                                     ", time zero " + std::to_string(timeZero);
            const std::string type = relayPhasors ? "KRV" : "OSC";
            faulttest::Waves local = endWaves(net.local, 0);
            faulttest::Waves remote = endWaves(net.remote, 0);
            local.prefault = local.fault;
            remote.prefault = remote.fault;
            RecordState records = faulttest::waveRecord(local, 20, timeZero, kSamples, type);
            records.OscFile[1] =
                faulttest::waveRecord(remote, 20, timeZero, kSamples, type).OscFile[0];
            for (auto& f : records.OscFile)
                faulttest::setAgLine(f);
            if (relayPhasors) {
                setRelayPhasors(records.OscFile[0], local, 1, 1, kSamples);
                setRelayPhasors(records.OscFile[1], remote, 1, 1, kSamples);
            }
            options.cbxUseRelayPhasors = relayPhasors ? 1 : 0;
            state.RecordFaultInfo = 1;
            dialogs.clear();
            const TwoEndedRun r = run(records);
            EXPECT_EQ(r.outcome, TwoEndedOutcome::Reported) << what;
            EXPECT_TRUE(dialogs.shown().empty()) << what;
            EXPECT_NEAR(r.location.Distance, 37.5, 0.002) << what;
        }
}
