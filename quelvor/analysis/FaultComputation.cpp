#include "quelvor/analysis/FaultComputation.h"
#include "quelvor/analysis/ChannelOrder.h"

#include "common/NumberFormat.h"
#include "common/NumberParse.h"
#include "quelvor/analysis/SampleReads.h"
#include "quelvor/record/ChannelUnits.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace quelvor::analysis {

namespace {

// Relay phasor rows (real part; the imaginary part follows).
constexpr int kRowIa = 0, kRowIb = 2, kRowIc = 4, kRowIp = 6;
constexpr int kRowVa = 8, kRowVb = 10, kRowVc = 12;

// Analog channels of the fixed layout.
constexpr int kChIa = 0, kChIb = 1, kChIc = 2, kChIp = 3, kCh3I0 = 4, kCh3I2 = 5;
constexpr int kChVa = 6, kChVb = 7, kChVc = 8, kCh3V0 = 10, kCh3V2 = 11;

Phasor relayPhasor(const record::OscFileRecord& r, int row, int sample)
{
    return Rect_To_Polar(r.RelayPhasorSamples.at(row, sample),
                         r.RelayPhasorSamples.at(row + 1, sample));
}

Rectangular minus(const Rectangular& a, const Rectangular& b)
{
    return {a.Re - b.Re, a.Im - b.Im};
}

Rectangular plus(const Rectangular& a, const Rectangular& b)
{
    return {a.Re + b.Re, a.Im + b.Im};
}

double squaredMagnitude(const Rectangular& a)
{
    return a.Re * a.Re + a.Im * a.Im;
}

// W = I x conj(dI): weights the loop for the prefault-load method.
Rectangular loopWeight(const Rectangular& i, const Rectangular& delta)
{
    return {delta.Re * i.Re + delta.Im * i.Im, delta.Re * i.Im - delta.Im * i.Re};
}

// The largest phase current sample of the record, in its stored unit.
double peakPhaseCurrent(const record::OscFileRecord& rec, int lastSample)
{
    double peak = 0;
    for (int ch : {kChIa, kChIb, kChIc})
        if (rec.AnalogSamples.rows() > ch)
            for (int k = 1; k <= lastSample && k < rec.AnalogSamples.columns(); ++k)
                peak = std::max(peak, std::fabs(static_cast<double>(rec.AnalogSamples.at(ch, k))));
    return peak;
}

// A loop current below this part of the record's largest phase current is a
// recorder's converter noise (a few counts of a 12- or 16-bit full scale) and
// rounding, no current a transformer measures: an impedance from it is no
// line's.
constexpr double kNoiseLevel = 2e-3;

double cut(double value)
{
    return common::cutDown(value, 2);
}

// Both ends are read at the one rate of the record read last: records of
// two rates cannot be located together.
std::optional<std::string> sampleRateProblem(const record::RecordState& records)
{
    const float ref = records.OscFile[0].SampleRate, sec = records.OscFile[1].SampleRate;
    if (ref == 0 || sec == 0 || ref == sec)
        return std::nullopt;
    return "The two records have different sample rates (" + common::shortestText(ref) + " and " +
           common::shortestText(sec) + " samples per second): they cannot be located together.";
}

} // namespace

int automaticFaultTypeIndex(const FaultWorkingValues& w, double FaultI0Magnitude)
{
    return automaticFaultTypeIndex(w, [&] { return FaultI0Magnitude; });
}

int prefaultEndSample(int FaultSample, int TimeZeroSample, int SamplesPerCycle)
{
    if (SamplesPerCycle < 1)
        return TimeZeroSample;
    const int end =
        TimeZeroSample + (FaultSample - TimeZeroSample) % SamplesPerCycle - SamplesPerCycle;
    return end < 1 ? TimeZeroSample : end;
}

int16_t faultTypeIndexOfRelayCode(int32_t FaultTypeCode)
{
    if (FaultTypeCode <= 0 || FaultTypeCode > 16)
        return kAutomaticFaultType;
    return static_cast<int16_t>(FaultTypeCode - 1);
}

bool storeLineParameterText(std::string_view text, float& field)
{
    const std::optional<double> number = common::tryLeadingNumber(text);
    if (!number)
        return false;
    const std::optional<float> single = common::tryToSingle(*number);
    if (!single)
        return false;
    field = *single;
    return true;
}

int faultComputationSlot(const FaultOptions& options)
{
    return options.optOsc2Data ? 1 : 0;
}

FaultRun Compute_Fault_Info(const record::RecordState& records, int FaultSample,
                            const FaultOptions& options, FaultAnalysisState& state,
                            common::DialogService& dialogs)
{
    FaultRun run;
    FaultWorkingValues& w = run.working;

    // 1. The record.
    const int slot = faultComputationSlot(options);
    const record::OscFileRecord& rec = records.OscFile[static_cast<std::size_t>(slot)];
    const int n = records.SamplesPerCycle;
    const int t0 = rec.TimeZeroSample;
    const bool relayPhasors = options.cbxUseRelayPhasors == 1 && rec.FileType == "KRV";
    const bool prefaultLoad = options.CheckPFL == 1;
    const double r1 = rec.LineR1PerUnit;
    const double x1 = rec.LineX1PerUnit;
    // The correction needs a cycle and a sample before time zero.
    const bool correctionAsked = options.cbxPhasorCorrection != 0;
    const bool correctionFits = t0 - n >= 1;
    const bool correcting = correctionAsked && correctionFits && r1 != 0 && x1 != 0;

    // Every sample to be read, checked before anything changes.
    if (n < 1) {
        showFaultCalculationStop(dialogs, "The record gives no samples per cycle.");
        return run;
    }
    if (options.optDualData)
        if (const auto problem = sampleRateProblem(records)) {
            showFaultCalculationStop(dialogs, *problem);
            return run;
        }
    // "Both Files" and the impedance plane read only the three phases: a
    // record of those alone serves them.
    const ChannelNeeds needs = options.optDualData || state.ImpedanceMode != 0
                                   ? phaseChannels()
                                   : faultComputationChannels();
    if (!relayPhasors)
        if (const auto problem = channelOrderProblem(records, slot, needs)) {
            showFaultCalculationStop(dialogs, *problem);
            return run;
        }
    const int lastAnalog = lastSampleOf(records, rec, rec.AnalogSamples.columns());
    const int lastRelay = lastSampleOf(records, rec, rec.RelayPhasorSamples.columns());
    const int relayFaultSample = slot == 1 ? FaultSample + records.OscFile[1].TimeZeroSample -
                                                 records.OscFile[0].TimeZeroSample
                                           : FaultSample;
    const int raisedFault = std::max(FaultSample, n);
    const int prefaultEnd = prefaultEndSample(FaultSample, t0, n);
    const int raisedPrefault = std::max(prefaultEnd, n);
    std::vector<SampleRead> reads;
    const int last = relayPhasors ? lastRelay : lastAnalog;
    if (relayPhasors)
        reads.push_back({relayFaultSample, relayFaultSample, last});
    else
        reads.push_back({raisedFault - (n - 1), raisedFault, last});
    if (prefaultLoad) {
        if (relayPhasors)
            reads.push_back({prefaultEnd, prefaultEnd, last});
        else
            reads.push_back({raisedPrefault - (n - 1), raisedPrefault, last});
    }
    if (correcting)
        reads.push_back({FaultSample - 1, FaultSample + n - 1, lastAnalog});
    if (!readsInsideRecord(reads, dialogs))
        return run;

    FaultResults& f = state.Results;

    // 3. The fault cycle.
    if (relayPhasors) {
        const int s = relayFaultSample;
        f.FaultVa = relayPhasor(rec, kRowVa, s);
        f.FaultVb = relayPhasor(rec, kRowVb, s);
        f.FaultVc = relayPhasor(rec, kRowVc, s);
        const SequenceComponents v = Compute_Sequence_Components(f.FaultVa, f.FaultVb, f.FaultVc);
        f.Fault3V2 = v.Negative;
        f.Fault3V0 = v.Zero;
        f.FaultIa = relayPhasor(rec, kRowIa, s);
        f.FaultIb = relayPhasor(rec, kRowIb, s);
        f.FaultIc = relayPhasor(rec, kRowIc, s);
        const SequenceComponents i = Compute_Sequence_Components(f.FaultIa, f.FaultIb, f.FaultIc);
        f.Fault3I2 = i.Negative;
        f.Fault3I0 = i.Zero;
        f.FaultIp = relayPhasor(rec, kRowIp, s);
        f.Fault3V0.Magnitude *= 3;
        f.Fault3V2.Magnitude *= 3;
        f.Fault3I0.Magnitude *= 3;
        f.Fault3I2.Magnitude *= 3;
    } else {
        // One variable for all: the first call's raise to N holds for the rest.
        int s = FaultSample;
        const bool skew = options.cbxSkewCorrection != 0;
        f.FaultVa = Compute_Phasor(records, slot, kChVa, s, 4.0, skew);
        f.FaultVb = Compute_Phasor(records, slot, kChVb, s, 5.0, skew);
        f.FaultVc = Compute_Phasor(records, slot, kChVc, s, 6.0, skew);
        f.Fault3V0 = Compute_Phasor(records, slot, kCh3V0, s, 0.0, skew);
        f.Fault3V2 = Compute_Phasor(records, slot, kCh3V2, s, 0.0, skew);
        f.FaultIa = Compute_Phasor(records, slot, kChIa, s, 0.0, skew);
        f.FaultIb = Compute_Phasor(records, slot, kChIb, s, 1.0, skew);
        f.FaultIc = Compute_Phasor(records, slot, kChIc, s, 2.0, skew);
        f.Fault3I0 = Compute_Phasor(records, slot, kCh3I0, s, 0.0, skew);
        f.Fault3I2 = Compute_Phasor(records, slot, kCh3I2, s, 0.0, skew);
        f.FaultIp = Compute_Phasor(records, slot, kChIp, s, 3.0, skew);
    }

    // 4. Line data.
    const double k0Angle = (static_cast<double>(rec.K0Angle) * kPi) / 180.0;
    const Rectangular k0{rec.K0Magnitude * std::cos(k0Angle), rec.K0Magnitude * std::sin(k0Angle)};

    // 5. Decaying-offset correction of the phase phasors.
    Rectangular va = Polar_To_Rect(f.FaultVa), vb = Polar_To_Rect(f.FaultVb),
                vc = Polar_To_Rect(f.FaultVc), ia = Polar_To_Rect(f.FaultIa),
                ib = Polar_To_Rect(f.FaultIb), ic = Polar_To_Rect(f.FaultIc);
    if (correctionAsked && !correctionFits) {
        dialogs.message("No phase correction could be performed for this fault location.\r\n"
                        "Fault phasor correction requires 1 or more cycles of pre-fault data.",
                        common::Buttons::Ok, common::Icon::Exclamation);
    } else if (correcting) {
        auto correct = [&](Phasor& p, Rectangular& r, int channel) {
            const CorrectedPhasor c =
                Correct_Phasor_For_Decaying_Offset(records, slot, p, x1, r1, channel, FaultSample);
            p = c.polar;
            r = c.rect;
        };
        correct(f.FaultVa, va, kChVa);
        correct(f.FaultVb, vb, kChVb);
        correct(f.FaultVc, vc, kChVc);
        correct(f.FaultIa, ia, kChIa);
        correct(f.FaultIb, ib, kChIb);
        correct(f.FaultIc, ic, kChIc);
    }

    // 6. The prefault cycle.
    f.PrefaultVa = f.PrefaultVb = f.PrefaultVc = {};
    f.PrefaultIa = f.PrefaultIb = f.PrefaultIc = {};
    w.PrefaultEndSample = 0;
    if (prefaultLoad) {
        if (relayPhasors) {
            w.PrefaultEndSample = prefaultEnd;
            f.PrefaultVa = relayPhasor(rec, kRowVa, prefaultEnd);
            f.PrefaultVb = relayPhasor(rec, kRowVb, prefaultEnd);
            f.PrefaultVc = relayPhasor(rec, kRowVc, prefaultEnd);
            f.PrefaultIa = relayPhasor(rec, kRowIa, prefaultEnd);
            f.PrefaultIb = relayPhasor(rec, kRowIb, prefaultEnd);
            f.PrefaultIc = relayPhasor(rec, kRowIc, prefaultEnd);
        } else {
            int p = prefaultEnd;
            const bool skew = options.cbxSkewCorrection != 0;
            f.PrefaultIa = Compute_Phasor(records, slot, kChIa, p, 0.0, skew);
            f.PrefaultIb = Compute_Phasor(records, slot, kChIb, p, 1.0, skew);
            f.PrefaultIc = Compute_Phasor(records, slot, kChIc, p, 2.0, skew);
            f.PrefaultVa = Compute_Phasor(records, slot, kChVa, p, 4.0, skew);
            f.PrefaultVb = Compute_Phasor(records, slot, kChVb, p, 5.0, skew);
            f.PrefaultVc = Compute_Phasor(records, slot, kChVc, p, 6.0, skew);
            w.PrefaultEndSample = p;
        }
    }

    // 7. Sequence components of the (corrected) phase phasors.
    const SequenceComponents v = Compute_Sequence_Components(f.FaultVa, f.FaultVb, f.FaultVc);
    f.FaultV1 = v.Positive;
    f.FaultV2 = v.Negative;
    f.FaultV0 = v.Zero;
    const SequenceComponents i = Compute_Sequence_Components(f.FaultIa, f.FaultIb, f.FaultIc);
    f.FaultI1 = i.Positive;
    f.FaultI2 = i.Negative;
    f.FaultI0 = i.Zero;

    // 8. Rectangular forms and the change from the prefault cycle.
    const Rectangular i0 = Polar_To_Rect(f.FaultI0);
    const Rectangular dIa = minus(ia, Polar_To_Rect(f.PrefaultIa));
    const Rectangular dIb = minus(ib, Polar_To_Rect(f.PrefaultIb));
    const Rectangular dIc = minus(ic, Polar_To_Rect(f.PrefaultIc));

    // 9. Phase-selection quantities.
    w.DA = squaredMagnitude(minus(dIa, i0));
    w.DB = squaredMagnitude(minus(dIb, i0));
    w.DC = squaredMagnitude(minus(dIc, i0));
    w.DA1 = squaredMagnitude(dIa);
    w.DB1 = squaredMagnitude(dIb);
    w.DC1 = squaredMagnitude(dIc);

    // 10-11. The fault type.
    const int asked = state.ImpedanceFaultTypeIndex;
    w.EffectiveFaultTypeIndex = asked >= 0 && asked < kAutomaticFaultType
                                    ? asked
                                    : automaticFaultTypeIndex(w, f.FaultI0.Magnitude);
    state.FaultTypeName = FaultTypeList[static_cast<std::size_t>(w.EffectiveFaultTypeIndex)];

    // 12. "Both Files": the two-ended location reports.
    if (options.optDualData) {
        run.outcome = FaultRunOutcome::BothFiles;
        return run;
    }

    // 13-14. The loop of the fault type and its impedance.
    const Rectangular k0i0{k0.Re * i0.Re - k0.Im * i0.Im, k0.Re * i0.Im + k0.Im * i0.Re};
    Rectangular loopV, loopI, loopDelta;
    switch (w.EffectiveFaultTypeIndex) {
    case 0:
        loopV = va;
        loopI = plus(ia, k0i0);
        loopDelta = dIa;
        break;
    case 1:
        loopV = vb;
        loopI = plus(ib, k0i0);
        loopDelta = dIb;
        break;
    case 2:
        loopV = vc;
        loopI = plus(ic, k0i0);
        loopDelta = dIc;
        break;
    case 4:
    case 7:
        loopV = minus(vb, vc);
        loopI = minus(ib, ic);
        loopDelta = minus(dIb, dIc);
        break;
    case 5:
    case 8:
        loopV = minus(vc, va);
        loopI = minus(ic, ia);
        loopDelta = minus(dIc, dIa);
        break;
    default: // 3 AB, 6 ABG, 9 ABC
        loopV = minus(va, vb);
        loopI = minus(ia, ib);
        loopDelta = minus(dIa, dIb);
        break;
    }
    // Ohms from volts and amperes, whatever the samples are kept in (a
    // primary record in kV with currents in A). The relay's phasors are
    // in volts and amperes already.
    if (!relayPhasors) {
        const double ohms = record::ohmsPerStoredUnit(rec);
        loopV = {loopV.Re * ohms, loopV.Im * ohms};
    }
    // A cycle without current (before the fault, or an open breaker's) gives
    // no impedance; exactly none keeps the routine's own mark.
    if (state.ImpedanceMode == 0) {
        const double loop = std::sqrt(squaredMagnitude(loopI));
        const double peak = peakPhaseCurrent(rec, lastAnalog) *
                            (relayPhasors ? record::amperesPerStoredUnit(rec) : 1.0);
        if (loop > 0 && loop <= kNoiseLevel * peak) {
            const std::string where = relayPhasors
                                          ? "at sample " + std::to_string(relayFaultSample)
                                          : "of samples " + std::to_string(raisedFault - (n - 1)) +
                                                " to " + std::to_string(raisedFault);
            showFaultCalculationStop(dialogs, "The currents " + where +
                                                  " are at noise level: there is no fault "
                                                  "current to compute from.");
            return run;
        }
    }
    const LoopImpedance z =
        Compute_Loop_Impedance(loopV, loopI, loopWeight(loopI, loopDelta), r1, x1, prefaultLoad);

    // 15. The impedance plane wants only the loop.
    if (state.ImpedanceMode != 0) {
        state.ImpedanceR = z.R;
        state.ImpedanceX = z.X;
        run.outcome = FaultRunOutcome::ImpedanceOnly;
        return run;
    }

    // 16-17.
    f.FaultZ = Rect_To_Polar(z.R, z.X);
    f.DistanceToFault = z.Distance;
    state.LineLengthUnitsText = options.OptionMi ? " Miles" : " Km";

    // 18. Angles in degrees, referred to Va (FaultZ keeps its own).
    const double vaAngle = f.FaultVa.Angle;
    for (Phasor* p : {&f.FaultVb, &f.FaultVc, &f.Fault3V0, &f.Fault3V2, &f.FaultIa, &f.FaultIb,
                      &f.FaultIc, &f.Fault3I0, &f.Fault3I2, &f.FaultIp, &f.FaultV1, &f.FaultV2,
                      &f.FaultV0, &f.FaultI1, &f.FaultI2, &f.FaultI0})
        p->Angle = Radians_To_Degrees(p->Angle - vaAngle);
    f.FaultZ.Angle = Radians_To_Degrees(f.FaultZ.Angle);
    for (Phasor* p :
         {&f.PrefaultIa, &f.PrefaultIb, &f.PrefaultIc, &f.PrefaultVa, &f.PrefaultVb, &f.PrefaultVc})
        p->Angle = Radians_To_Degrees(p->Angle - vaAngle);
    w.VAAngle = (vaAngle * 180) / kPi;
    f.FaultVa.Angle = 0;

    // 19. Magnitudes and the distance cut down to hundredths.
    for (Phasor* p : {&f.FaultIa, &f.FaultIb, &f.FaultIc, &f.Fault3I0, &f.Fault3I2, &f.FaultIp,
                      &f.FaultVa, &f.FaultVb, &f.FaultVc, &f.Fault3V0, &f.Fault3V2, &f.FaultV1,
                      &f.FaultV2, &f.FaultV0, &f.FaultI1, &f.FaultI2, &f.FaultI0, &f.FaultZ})
        p->Magnitude = cut(p->Magnitude);
    f.DistanceToFault = cut(f.DistanceToFault);
    for (Phasor* p :
         {&f.PrefaultIa, &f.PrefaultIb, &f.PrefaultIc, &f.PrefaultVa, &f.PrefaultVb, &f.PrefaultVc})
        p->Magnitude = cut(p->Magnitude);

    // 20.
    if (options.cbxBasedOnLineLength == 1 && options.txtLineLength.empty())
        run.txtLineLength = "0";

    // 21.
    run.report = buildFaultSummaryReport(records, slot, FaultSample, options, state, w);
    run.outcome = FaultRunOutcome::Reported;
    return run;
}

} // namespace quelvor::analysis
