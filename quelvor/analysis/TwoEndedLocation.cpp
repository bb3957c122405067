#include "quelvor/analysis/TwoEndedLocation.h"
#include "quelvor/analysis/ChannelOrder.h"

#include "common/NumberFormat.h"
#include "common/NumberParse.h"
#include "common/TextCodec.h"
#include "quelvor/analysis/SampleReads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quelvor::analysis {

namespace {

struct PolarSingle
{
    float Magnitude = 0;
    float Angle = 0; // radians
};

struct ComplexSingle
{
    float Re = 0;
    float Im = 0;
};

// Va, Vb, Vc, Ia, Ib, Ic: analog channel, skew position, relay phasor row.
struct PhaseSource
{
    int channel;
    double skewPosition;
    int row;
};
constexpr std::array<PhaseSource, 6> kPhases{{
    {6, 4.0, 8},
    {7, 5.0, 10},
    {8, 6.0, 12},
    {0, 0.0, 0},
    {1, 1.0, 2},
    {2, 2.0, 4},
}};
constexpr std::size_t kVa = 0, kVb = 1, kVc = 2, kIa = 3, kIb = 4, kIc = 5;

// A negative-sequence current is the fault's own only above what a
// balanced fault shows as well:
//  - the records' noise, at one end at least: three times the largest the
//    record's samples show in its first two cycles while balanced, with a
//    milliampere and a thousandth of the end's positive-sequence current for
//    the converter's rounding where the prefault is dead;
//  - the unbalance of a balanced fault (current transformers, an
//    untransposed line, the one-cycle transform of a decaying offset): a
//    twentieth of the change in positive-sequence current from before the
//    fault. An unbalanced fault's own is of the order of that change through
//    any resistance, whereas load, beside which a high-resistance fault's
//    negative sequence is small, hardly changes.
// Currents are balanced whose negative and zero sequence lie within that
// share of the positive sequence.
constexpr double kNoiseMargin = 3;
constexpr double kFloorAmperes = 1e-3;
constexpr double kFloorOfPositive = 1e-3;
constexpr double kUnbalanceShare = 0.05;

constexpr double kOneBaseSpread = 30;
constexpr const char* kTooSmallStop =
    "The fault cannot be located from both ends: their negative-sequence currents are too small.";
// A resistance below zero by more than this share of the positive-sequence
// impedance the local end sees is not the method's error (see where it is
// used); line data a few tenths of an ohm per unit off show more.
constexpr double kBelowZeroShare = 0.05;
// The share of the ends' negative-sequence currents that must flow into the
// line, not through it, for a fault: a fault's feed from both ends adds up
// to most of them (in phase within some 40 degrees), a through-flow under
// load to a quarter at most (ends turned 30 degrees apart).
constexpr double kIntoLineShare = 0.5;
// Two lines, each no wider than the report's others: the window's report
// column holds some 45 characters.
constexpr std::array<const char*, 2> kBelowZeroLines{"The resistance is below zero: the line data",
                                                     "or the chosen cycle do not fit the records."};
// A resistance below zero by more than this share of that impedance is more
// than rounding: a bolted fault on fitting line data shows a few milliohms.
constexpr double kRoundingShare = 0.005;
// Only what the figure tells: it is below zero, and what can move it there
// (the program cannot tell load from source angles or line data a little
// off). As wide as the lines above.
constexpr std::array<const char*, 2> kNegativeLines{"A resistance below zero: load, the sources'",
                                                    "angles or the line data can move it there."};
// Said of a pair without a fault and of a cycle before the fault alike; a
// balanced fault older than the records looks the same, so it names no cause
// it cannot tell.
constexpr const char* kNoChangeStop =
    "Nothing can be located from both ends: the currents at both ends do not change from the "
    "cycles before the chosen one.";
constexpr const char* kNoCycleBeforeStop =
    "Nothing can be located from both ends: their currents are balanced, and the chosen cycle "
    "has no whole cycle before it to compare them with.";
constexpr const char* kZeroLineStop =
    "The fault cannot be located from both ends: the line impedance is zero. Enter the line's "
    "R and X.";

using EndPhasors = std::array<PolarSingle, 6>;

PolarSingle single(const Phasor& p)
{
    return {static_cast<float>(p.Magnitude), static_cast<float>(p.Angle)};
}

Phasor wide(const PolarSingle& p)
{
    return {p.Magnitude, p.Angle};
}

EndPhasors relayPhasors(const record::OscFileRecord& r, int sample)
{
    EndPhasors out;
    for (std::size_t q = 0; q < kPhases.size(); ++q)
        out[q] = single(Rect_To_Polar(r.RelayPhasorSamples.at(kPhases[q].row, sample),
                                      r.RelayPhasorSamples.at(kPhases[q].row + 1, sample)));
    return out;
}

EndPhasors transformPhasors(const record::RecordState& records, int slot, int& sample, bool skew)
{
    EndPhasors out;
    for (std::size_t q = 0; q < kPhases.size(); ++q)
        out[q] = single(Compute_Phasor(records, slot, kPhases[q].channel, sample,
                                       kPhases[q].skewPosition, skew));
    return out;
}

struct SequenceSingle
{
    PolarSingle Positive, Negative, Zero;
};

SequenceSingle sequenceOf(const PolarSingle& a, const PolarSingle& b, const PolarSingle& c)
{
    const SequenceComponents s = Compute_Sequence_Components(wide(a), wide(b), wide(c));
    return {single(s.Positive), single(s.Negative), single(s.Zero)};
}

// The angle of x less that of its end's Va, as the report prints it too.
float referredAngle(const PolarSingle& x, const PolarSingle& va)
{
    return static_cast<float>(static_cast<double>(x.Angle) - static_cast<double>(va.Angle));
}

ComplexSingle referred(const PolarSingle& x, const PolarSingle& va)
{
    const Rectangular r = Polar_To_Rect({x.Magnitude, referredAngle(x, va)});
    return {static_cast<float>(r.Re), static_cast<float>(r.Im)};
}

// v - scale (z i), z = zRe + j zIm.
ComplexSingle lessDrop(const ComplexSingle& v, double scale, double zRe, double zIm,
                       const ComplexSingle& i)
{
    return {static_cast<float>(v.Re - scale * (zRe * i.Re - zIm * i.Im)),
            static_cast<float>(v.Im - scale * (zIm * i.Re + zRe * i.Im))};
}

ComplexSingle turned(const ComplexSingle& x, const ComplexSingle& by)
{
    const RectangularSingle p = Multiply_Complex(x.Re, x.Im, by.Re, by.Im);
    return {p.Re, p.Im};
}

// The line length: the box's whole text one number above 0 that fits 32 bits.
std::optional<float> lineLengthOf(std::string_view text)
{
    const std::optional<float> length = common::parseSingle(text);
    if (!length || !(*length > 0) || !std::isfinite(*length))
        return std::nullopt;
    return length;
}

// The sequence components of an end's phase currents over the window that
// ends at `end`, from the relay's phasors or the record's samples.
SequenceSingle currentsAt(const record::RecordState& records, int slot, bool relay, int end,
                          bool skew)
{
    const record::OscFileRecord& r = records.OscFile[static_cast<std::size_t>(slot)];
    EndPhasors p;
    for (const std::size_t q : {kIa, kIb, kIc}) {
        if (relay) {
            p[q] = single(Rect_To_Polar(r.RelayPhasorSamples.at(kPhases[q].row, end),
                                        r.RelayPhasorSamples.at(kPhases[q].row + 1, end)));
        } else {
            int sample = end;
            p[q] = single(Compute_Phasor(records, slot, kPhases[q].channel, sample,
                                         kPhases[q].skewPosition, skew));
        }
    }
    return sequenceOf(p[kIa], p[kIb], p[kIc]);
}

// The largest negative-sequence current of a record's samples, in its
// stored units, over the windows that end in its first two cycles (its
// oldest samples, the fault least likely among them) and no later than
// lastEnd; 0 when there is no such window. The samples also serve where the
// location reads the relay's phasors, which the relay makes from them.
double noiseOf(const record::RecordState& records, int slot, int lastEnd, bool skew)
{
    const int n = records.SamplesPerCycle;
    const int last = std::min(
        {3 * n - 1, lastEnd,
         lastSampleOf(records, records.OscFile[static_cast<std::size_t>(slot)],
                      records.OscFile[static_cast<std::size_t>(slot)].AnalogSamples.columns())});
    double noise = 0;
    for (int end = n; end <= last; ++end) {
        const SequenceSingle s = currentsAt(records, slot, false, end, skew);
        // Unbalanced currents there are a fault under way or a line without
        // load, not the record's noise.
        if (s.Negative.Magnitude > kUnbalanceShare * s.Positive.Magnitude ||
            s.Zero.Magnitude > kUnbalanceShare * s.Positive.Magnitude)
            continue;
        noise = std::max<double>(noise, s.Negative.Magnitude);
    }
    return noise;
}

// How an end's sequence currents of the fault cycle differ, in stored units,
// from those of the window a whole number of cycles (the same reference)
// before the fault's that ends no later than lastEnd, and by how much the
// windows before the fault differ from that reference by the record's noise
// alone.
struct CurrentChange
{
    double positive = 0, negative = 0, zero = 0;
    double noise = 0;
};

Rectangular rect(const PolarSingle& p)
{
    return Polar_To_Rect(wide(p));
}

double distanceOf(const Rectangular& a, const Rectangular& b)
{
    return std::hypot(a.Re - b.Re, a.Im - b.Im);
}

// None when the record holds no such window.
std::optional<CurrentChange> changeOf(const record::RecordState& records, int slot, bool relay,
                                      int faultEnd, int lastEnd, const SequenceSingle& fault,
                                      bool skew)
{
    const int n = records.SamplesPerCycle;
    const int cycles = faultEnd > lastEnd ? (faultEnd - lastEnd + n - 1) / n : 1;
    const int end = faultEnd - cycles * n;
    if (end < n)
        return std::nullopt;
    const SequenceSingle then = currentsAt(records, slot, relay, end, skew);
    CurrentChange c;
    c.positive = distanceOf(rect(fault.Positive), rect(then.Positive));
    c.negative = distanceOf(rect(fault.Negative), rect(then.Negative));
    c.zero = distanceOf(rect(fault.Zero), rect(then.Zero));

    // The noise: the windows within a cycle of the reference and before
    // the fault, each against the reference. A steady wave's phasor turns
    // by a sample's angle from one window to the next when referred to the
    // window's first sample (the one-cycle transform, the relay's own), so
    // it is turned back; where a relay's phasors keep one time reference,
    // not turning them is what leaves their noise, and the smaller spread
    // is taken.
    const record::OscFileRecord& r = records.OscFile[static_cast<std::size_t>(slot)];
    const int columns = relay ? r.RelayPhasorSamples.columns() : r.AnalogSamples.columns();
    const int last = std::min({lastEnd, end + n - 1, lastSampleOf(records, r, columns)});
    double turnedSpread = 0, keptSpread = 0;
    for (int e = std::max(n, end - (n - 1)); e <= last; ++e) {
        if (e == end)
            continue;
        const SequenceSingle s = currentsAt(records, slot, relay, e, skew);
        const double back = -2 * std::numbers::pi * static_cast<double>(e - end) / n;
        const std::array<std::pair<PolarSingle, PolarSingle>, 3> pairs{
            {{s.Positive, then.Positive}, {s.Negative, then.Negative}, {s.Zero, then.Zero}}};
        for (const auto& [at, ref] : pairs) {
            keptSpread = std::max(keptSpread, distanceOf(rect(at), rect(ref)));
            turnedSpread =
                std::max(turnedSpread,
                         distanceOf(Polar_To_Rect({at.Magnitude, at.Angle + back}), rect(ref)));
        }
    }
    c.noise = std::min(turnedSpread, keptSpread);
    return c;
}

// Whether a record's phase currents (or voltages) are primary or secondary
// values and the ratio of their transformers (primary over secondary; 0
// where the record gives none): a COMTRADE record's from its channels' own
// fields, a KRV record's from its header. Unknown where the record does not
// say, or its three phases disagree.
enum class ValueBase { Unknown, Primary, Secondary };
struct RecordBase
{
    ValueBase base = ValueBase::Unknown;
    double ratio = 0;
};

ValueBase valueBaseOf(std::string_view code)
{
    if (code == "P" || code == "p")
        return ValueBase::Primary;
    if (code == "S" || code == "s")
        return ValueBase::Secondary;
    return ValueBase::Unknown;
}

double ratioOf(double primary, double secondary)
{
    return primary > 0 && secondary > 0 ? primary / secondary : 0;
}

RecordBase recordBaseOf(const record::OscFileRecord& r, bool currents)
{
    if (r.FileType == "KRV")
        return {valueBaseOf(std::string(1, r.HeaderCodeChar)),
                currents ? ratioOf(r.CurrentRatioPrimary, r.CurrentRatioSecondary)
                         : ratioOf(r.VoltageRatioPrimary, r.VoltageRatioSecondary)};
    if (r.FileType != "CFG")
        return {};
    std::optional<RecordBase> phases;
    for (const std::size_t q : currents ? std::array{kIa, kIb, kIc} : std::array{kVa, kVb, kVc}) {
        // The record's own channels are numbered from 1.
        const auto own = static_cast<std::size_t>(kPhases[q].channel) + 1;
        if (own >= r.ComtradeChannels.size())
            return {};
        const record::ComtradeAnalogChannel& ch = r.ComtradeChannels[own];
        const RecordBase b{valueBaseOf(common::trimBlanks(ch.PrimarySecondary)),
                           ratioOf(ch.PrimaryRatio, ch.SecondaryRatio)};
        if (!phases)
            phases = b;
        else if (phases->base != b.base)
            return {};
        else if (phases->ratio != b.ratio)
            phases->ratio = 0;
    }
    return phases.value_or(RecordBase{});
}

// What the Sec. File's values of one kind are multiplied by to stand on the
// Ref. File's base, by way of the primary values; none where the two differ
// and the ratio to cross is missing. Records that do not say are taken as
// they are, and so are secondary values without both ratios.
std::optional<double> toRefBase(const RecordBase& ref, const RecordBase& sec)
{
    using enum ValueBase;
    if (ref.base == Unknown || sec.base == Unknown || (ref.base == Primary && sec.base == Primary))
        return 1.0;
    if (ref.base == Secondary && sec.base == Secondary)
        return ref.ratio > 0 && sec.ratio > 0 ? sec.ratio / ref.ratio : 1.0;
    if (sec.base == Primary)
        return ref.ratio > 0 ? std::optional(1 / ref.ratio) : std::nullopt;
    return sec.ratio > 0 ? std::optional(sec.ratio) : std::nullopt;
}

std::string twoBasesStop(const RecordBase& ref, bool currents)
{
    const bool refSecondary = ref.base == ValueBase::Secondary;
    return std::string("The fault cannot be located from both ends: the Ref. File's ") +
           (currents ? "currents" : "voltages") + " are " +
           (refSecondary ? "secondary" : "primary") + " values and the Sec. File's " +
           (refSecondary ? "primary" : "secondary") + " values, and the " +
           (refSecondary ? "Ref." : "Sec.") + " File gives no " +
           (currents ? "current" : "voltage") + " transformer ratio to bring them to one base.";
}

// The ends' positive-sequence voltages lie too far apart for one line: a
// record that does not say which values it holds is named, with what the
// other holds; where both say, no base is unsaid, and the records (or the
// ratios they give, which brought them to one base) do not belong together.
std::string voltageSpreadStop(const RecordBase& ref, const RecordBase& sec)
{
    using enum ValueBase;
    const std::string lead =
        "The fault cannot be located from both ends: their positive-sequence voltages differ "
        "more than thirty times";
    const auto values = [](ValueBase b) { return b == Primary ? "primary" : "secondary"; };
    if (ref.base == Unknown && sec.base == Unknown)
        return lead + ", as primary values do from secondary values, and neither record says "
                      "which it holds.";
    if (ref.base == Unknown || sec.base == Unknown) {
        const bool refUnsaid = ref.base == Unknown;
        return lead + ", as primary values do from secondary values. The " +
               (refUnsaid ? "Ref." : "Sec.") + " File does not say which it holds; the " +
               (refUnsaid ? "Sec." : "Ref.") + " File holds " +
               values(refUnsaid ? sec.base : ref.base) + " values.";
    }
    return lead + " on one base, which the two ends of one line do not: the records are not of "
                  "one line, or a voltage transformer ratio they give is wrong.";
}

} // namespace

TwoEndedRun Compute_Two_Ended_Fault_Location(const record::RecordState& records, int FaultSample,
                                             const FaultOptions& options,
                                             const FaultAnalysisState& state,
                                             common::DialogService& dialogs)
{
    TwoEndedRun run;
    const record::OscFileRecord& ref = records.OscFile[0];
    const record::OscFileRecord& sec = records.OscFile[1];
    const int n = records.SamplesPerCycle;
    const bool relayRef = options.cbxUseRelayPhasors == 1 && ref.FileType == "KRV";
    const bool relaySec = options.cbxUseRelayPhasors == 1 && sec.FileType == "KRV";
    const bool skew = options.cbxSkewCorrection != 0;

    // Every sample to be read and the line length, checked before anything
    // is read or shown.
    if (n < 1) {
        showFaultCalculationStop(dialogs, "The record gives no samples per cycle.");
        return run;
    }
    for (const int end : {0, 1}) {
        if (end == 0 ? relayRef : relaySec)
            continue;
        if (const auto problem = channelOrderProblem(records, end, phaseChannels())) {
            showFaultCalculationStop(dialogs, *problem);
            return run;
        }
    }
    // The secondary record's relay phasors stay where the relay put them
    // when its samples are aligned.
    const int secRelaySample = FaultSample + sec.TimeZeroSample - ref.TimeZeroSample;
    const int raised = std::max(FaultSample, n);
    auto readOf = [&](const record::OscFileRecord& r, bool relay, int relaySample) {
        if (relay)
            return SampleRead{relaySample, relaySample,
                              lastSampleOf(records, r, r.RelayPhasorSamples.columns())};
        return SampleRead{raised - (n - 1), raised,
                          lastSampleOf(records, r, r.AnalogSamples.columns())};
    };
    const std::array<SampleRead, 2> reads{readOf(ref, relayRef, FaultSample),
                                          readOf(sec, relaySec, secRelaySample)};
    if (!readsInsideRecord(reads, dialogs))
        return run;
    const std::optional<float> lineLength = lineLengthOf(options.txtLineLength);
    if (!lineLength) {
        showFaultCalculationStop(
            dialogs, "The fault location from both ends needs the line length, a number above 0.");
        return run;
    }
    const float L = *lineLength;
    // Records without line data carry zeros: no impedance places a fault.
    const float r1 = ref.LineR1PerUnit;
    const float x1 = ref.LineX1PerUnit;
    if (r1 == 0 && x1 == 0) {
        showFaultCalculationStop(dialogs, kZeroLineStop);
        return run;
    }
    // One end in primary values, the other in secondary: the Sec. File is
    // brought to the Ref. File's base, on which its line data are typed (as
    // for the one-ended computation on it) and the resistance is given.
    std::array<double, 2> secOnRefBase{}; // currents, voltages
    for (const bool currents : {true, false}) {
        const RecordBase refBase = recordBaseOf(ref, currents);
        const std::optional<double> factor = toRefBase(refBase, recordBaseOf(sec, currents));
        if (!factor) {
            showFaultCalculationStop(dialogs, twoBasesStop(refBase, currents));
            return run;
        }
        secOnRefBase[currents ? 0 : 1] = *factor;
    }

    // The phase quantities of both ends.
    int s = FaultSample;
    const EndPhasors local =
        relayRef ? relayPhasors(ref, s) : transformPhasors(records, 0, s, skew);
    const EndPhasors remote =
        relaySec ? relayPhasors(sec, secRelaySample) : transformPhasors(records, 1, s, skew);

    // Sequence quantities, each end referred to its own Va.
    const PolarSingle& vaL = local[kVa];
    const PolarSingle& vaR = remote[kVa];
    const SequenceSingle vL = sequenceOf(local[kVa], local[kVb], local[kVc]);
    const SequenceSingle iL = sequenceOf(local[kIa], local[kIb], local[kIc]);
    const SequenceSingle vR = sequenceOf(remote[kVa], remote[kVb], remote[kVc]);
    const PolarSingle& v2R = vR.Negative;
    const SequenceSingle iR = sequenceOf(remote[kIa], remote[kIb], remote[kIc]);
    const PolarSingle i2R = iR.Negative;
    // Volts and amperes on the Ref. File's base, whatever each record keeps
    // its samples in (a primary record in kV with currents in A); relay
    // phasors are in volts and amperes.
    const std::array<double, 2> samplesAmperes{ref.CurrentsInKilo != 0 ? 1000.0 : 1.0,
                                               (sec.CurrentsInKilo != 0 ? 1000.0 : 1.0) *
                                                   secOnRefBase[0]};
    const std::array<double, 2> samplesVolts{ref.VoltagesInKilo != 0 ? 1000.0 : 1.0,
                                             (sec.VoltagesInKilo != 0 ? 1000.0 : 1.0) *
                                                 secOnRefBase[1]};
    const double voltsL = relayRef ? 1.0 : samplesVolts[0];
    const double voltsR = relaySec ? secOnRefBase[1] : samplesVolts[1];
    const double amperesL = relayRef ? 1.0 : samplesAmperes[0];
    const double amperesR = relaySec ? secOnRefBase[0] : samplesAmperes[1];

    // Negative-sequence currents no more than a balanced fault shows would
    // place the fault by their noise and unbalance. Decided from the currents,
    // whatever type the window names: a forced ABC(G) on a ground fault is
    // located, a balanced fault under another name is not. The cycles before
    // the fault end half a cycle before time zero (a relay triggers a little
    // after the fault starts); the analog samples of both ends are read at
    // one sample, the secondary's moved to the reference's time zero when
    // aligned, so the earlier time zero serves both.
    const int analogBefore = std::min(ref.TimeZeroSample, sec.TimeZeroSample) - 1 - n / 2;
    struct EndCurrents
    {
        SequenceSingle fault;
        double amperes;
        double noise; // amperes
        std::optional<CurrentChange> change;
    };
    auto endCurrents = [&](int slot, bool relay, const SequenceSingle& fault, int faultEnd,
                           double amperes) {
        const int before =
            relay ? records.OscFile[static_cast<std::size_t>(slot)].TimeZeroSample - 1 - n / 2
                  : analogBefore;
        return EndCurrents{
            fault, amperes,
            noiseOf(records, slot, std::min(analogBefore, std::max(FaultSample, n) - n), skew) *
                samplesAmperes[static_cast<std::size_t>(slot)],
            changeOf(records, slot, relay, faultEnd, before, fault, skew)};
    };
    const std::array<EndCurrents, 2> ends{
        endCurrents(0, relayRef, iL, relayRef ? FaultSample : s, amperesL),
        endCurrents(1, relaySec, iR, relaySec ? secRelaySample : s, amperesR)};
    double negative = 0, zero = 0, positive = 0, change = 0;
    bool changeKnown = true;
    bool negativeAboveNoise = false;
    for (const EndCurrents& e : ends) {
        const double own = e.fault.Negative.Magnitude * e.amperes;
        negative += own;
        zero += e.fault.Zero.Magnitude * e.amperes;
        positive += e.fault.Positive.Magnitude * e.amperes;
        change += (e.change ? e.change->positive : 0) * e.amperes;
        changeKnown = changeKnown && e.change;
        // Above the noise at one end at least: a late trigger at the other
        // end leaves no prefault there, and a weak source little current.
        negativeAboveNoise = negativeAboveNoise ||
                             own > kNoiseMargin * e.noise +
                                       kFloorOfPositive * e.fault.Positive.Magnitude * e.amperes +
                                       kFloorAmperes;
    }
    // A change below the floor tells nothing: the same currents throughout.
    changeKnown = changeKnown && change > 2 * kFloorAmperes;
    // Nothing changed from the cycles before the chosen one at either end,
    // while currents flow that would show a change: a cycle before the
    // fault, or a pair without one, unless the fault is older than the
    // record's first cycles (a late trigger, a record cut short). Such a
    // fault's negative-sequence current flows into the line from both ends,
    // whereas a source's unbalance outside the line passes through it: what
    // one end takes in the other gives out, their sum small beside them even
    // where load turns the ends' own Va apart. (Currents below the
    // converter's rounding show nothing either way: they are too small.)
    auto unchanged = [&](const EndCurrents& e) {
        if (!e.change)
            return false;
        const double within = kNoiseMargin * e.change->noise +
                              kFloorOfPositive * e.fault.Positive.Magnitude +
                              kFloorAmperes / e.amperes;
        return !(e.change->positive > within) && !(e.change->negative > within) &&
               !(e.change->zero > within);
    };
    auto flowing = [&](const EndCurrents& e) {
        return e.fault.Positive.Magnitude * e.amperes > 2 * kFloorAmperes;
    };
    if ((flowing(ends[0]) || flowing(ends[1])) && unchanged(ends[0]) && unchanged(ends[1])) {
        // Each end's I2 referred to its own Va, as the location refers them.
        const ComplexSingle i2LIn = referred(iL.Negative, vaL), i2RIn = referred(i2R, vaR);
        const double sumRe = i2LIn.Re * amperesL + i2RIn.Re * amperesR;
        const double sumIm = i2LIn.Im * amperesL + i2RIn.Im * amperesR;
        const double each = iL.Negative.Magnitude * amperesL + i2R.Magnitude * amperesR;
        const bool feedsTheLine =
            negativeAboveNoise && std::hypot(sumRe, sumIm) > kIntoLineShare * each;
        if (!feedsTheLine) {
            showFaultCalculationStop(dialogs, kNoChangeStop);
            return run;
        }
    }
    auto withinUnbalance = [](double current, double of) {
        return !(current > kUnbalanceShare * of);
    };
    // Balanced currents in a cycle that neither end can set against a whole
    // cycle before it (one near the record's start): nothing tells a balanced
    // fault from load, nor a fault's small negative sequence from the line's
    // standing unbalance or the converter's rounding.
    const bool balancedCurrents = positive > 2 * kFloorAmperes &&
                                  withinUnbalance(negative, positive) &&
                                  withinUnbalance(zero, positive);
    if (balancedCurrents && !ends[0].change && !ends[1].change) {
        showFaultCalculationStop(dialogs, kNoCycleBeforeStop);
        return run;
    }
    if (!negativeAboveNoise || (changeKnown && withinUnbalance(negative, change))) {
        // Named balanced only for currents that are: neither negative nor
        // zero sequence beside the positive sequence and its change. A
        // ground or phase-to-phase fault lost in the noise is not named
        // three-phase.
        const bool balanced =
            balancedCurrents &&
            (!changeKnown || (withinUnbalance(negative, change) && withinUnbalance(zero, change)));
        showFaultCalculationStop(
            dialogs, balanced ? "A balanced three-phase fault cannot be located from both ends: "
                                "it has no negative-sequence quantities."
                              : kTooSmallStop);
        return run;
    }
    // On one base the two ends of a faulted line see positive-sequence
    // voltages of one order (a bolted fault at one end's bus halves its own
    // at most); thirty times apart they are primary values beside
    // secondary values, which a record that does not say which it holds
    // leaves unnoticed, or not the ends of one line.
    {
        const double v1L = static_cast<double>(vL.Positive.Magnitude) * voltsL;
        const double v1R = static_cast<double>(vR.Positive.Magnitude) * voltsR;
        if (v1L > 0 && v1R > 0 && std::max(v1L, v1R) > kOneBaseSpread * std::min(v1L, v1R)) {
            showFaultCalculationStop(
                dialogs, voltageSpreadStop(recordBaseOf(ref, false), recordBaseOf(sec, false)));
            return run;
        }
    }
    auto times = [](const ComplexSingle& v, double factor) {
        return ComplexSingle{static_cast<float>(v.Re * factor), static_cast<float>(v.Im * factor)};
    };
    const ComplexSingle V1L = times(referred(vL.Positive, vaL), voltsL),
                        V2L = times(referred(vL.Negative, vaL), voltsL),
                        V0L = times(referred(vL.Zero, vaL), voltsL),
                        I1L = times(referred(iL.Positive, vaL), amperesL),
                        V2R = times(referred(v2R, vaR), voltsR);
    ComplexSingle I2L = times(referred(iL.Negative, vaL), amperesL),
                  I2R = times(referred(i2R, vaR), amperesR);
    const ComplexSingle I0L = times(referred(iL.Zero, vaL), amperesL);

    // Line data: the whole line and the zero-sequence compensation.
    const float R = L * r1;
    const float X = L * x1;
    const double k0Angle = (static_cast<double>(ref.K0Angle) * kPi) / 180;
    const Rectangular k0Wide = Polar_To_Rect({ref.K0Magnitude, k0Angle});
    const ComplexSingle k0{static_cast<float>(k0Wide.Re), static_cast<float>(k0Wide.Im)};

    // The distance: V2L - (d/100) Z I2L = V2R - (1 - d/100) Z I2R.
    const auto nRe = static_cast<float>((static_cast<double>(V2L.Re) - V2R.Re) +
                                        (static_cast<double>(R) * I2R.Re - X * I2R.Im));
    const auto nIm = static_cast<float>((static_cast<double>(V2L.Im) - V2R.Im) +
                                        (static_cast<double>(X) * I2R.Re + R * I2R.Im));
    const auto dRe = static_cast<float>((static_cast<double>(R) * I2L.Re - X * I2L.Im) +
                                        (static_cast<double>(R) * I2R.Re - X * I2R.Im));
    const auto dIm = static_cast<float>((static_cast<double>(X) * I2L.Re + R * I2L.Im) +
                                        (static_cast<double>(X) * I2R.Re + R * I2R.Im));
    const double dSquared = static_cast<double>(dRe) * dRe + static_cast<double>(dIm) * dIm;
    if (!(dSquared > 1e-06)) {
        showFaultCalculationStop(dialogs, kTooSmallStop);
        return run;
    }
    const auto d = static_cast<float>(
        (100 * (static_cast<double>(dRe) * nRe + static_cast<double>(dIm) * nIm)) / dSquared);

    // The sequence voltages at the fault. (d L) / 100 is exactly d for a
    // length of 100: both are 32-bit, their product exact in 64.
    const double toFault = (static_cast<double>(d) * L) / 100;
    const auto z0Re =
        static_cast<float>((static_cast<double>(k0.Re) + 1) * r1 - static_cast<double>(x1) * k0.Im);
    const auto z0Im =
        static_cast<float>((static_cast<double>(k0.Re) + 1) * x1 + static_cast<double>(r1) * k0.Im);
    ComplexSingle V1F = lessDrop(V1L, toFault, r1, x1, I1L);
    ComplexSingle V2F = lessDrop(V2L, toFault, r1, x1, I2L);
    const ComplexSingle V0F = lessDrop(V0L, toFault, z0Re, z0Im, I0L);

    // The phase the resistance is worked from: the faulted phase of a ground
    // fault, the sound phase of a fault between two phases (C for AB, B for
    // CA). B and C quantities are those of A turned; V0 and I0 are the same
    // in every phase.
    const std::string& type = state.FaultTypeName;
    const bool betweenPhases = type == "AB" || type == "BC" || type == "CA" || type == "ABG" ||
                               type == "BCG" || type == "CAG";
    const bool toB = type == "BG" || type == "CA" || type == "CAG";
    const bool toC = type == "CG" || type == "AB" || type == "ABG";
    const float sqrt3Half = static_cast<float>(std::sqrt(3.0) / 2);
    const ComplexSingle a{-0.5f, sqrt3Half};
    const ComplexSingle aa{-0.5f, -sqrt3Half};
    if (toB) {
        V1F = turned(V1F, aa);
        V2F = turned(V2F, a);
        I2L = turned(I2L, a);
        I2R = turned(I2R, a);
    } else if (toC) {
        V1F = turned(V1F, a);
        V2F = turned(V2F, aa);
        I2L = turned(I2L, aa);
        I2R = turned(I2R, aa);
    }

    // The fault resistance: Re(VF / IF).
    //  - To ground: VF the faulted phase's voltage V1F + V2F + V0F at the
    //    fault, IF its current 3 I2 of both ends.
    //  - Between two phases, the resistance between them: with the sound
    //    phase carrying no fault current, I1F + I2F + I0F = 0, and the
    //    faulted phases' loop V1F - V2F = (Rf / 2) (I1F - I2F) whether or
    //    not the fault also reaches ground (for a phase-to-phase fault
    //    I0F = 0 and it reads V1F - V2F = Rf I1F = -Rf I2F). So VF =
    //    2 (V2F - V1F) and IF = 2 I2F + I0F, I0F from both ends.
    ComplexSingle IF, VF;
    if (betweenPhases) {
        const ComplexSingle I0R = times(referred(iR.Zero, vaR), amperesR);
        IF = {static_cast<float>((static_cast<double>(I2R.Re) + I2L.Re) * 2 +
                                 (static_cast<double>(I0L.Re) + I0R.Re)),
              static_cast<float>((static_cast<double>(I2R.Im) + I2L.Im) * 2 +
                                 (static_cast<double>(I0L.Im) + I0R.Im))};
        VF = {static_cast<float>((static_cast<double>(V2F.Re) - V1F.Re) * 2),
              static_cast<float>((static_cast<double>(V2F.Im) - V1F.Im) * 2)};
    } else {
        IF = {static_cast<float>((static_cast<double>(I2R.Re) + I2L.Re) * 3),
              static_cast<float>((static_cast<double>(I2R.Im) + I2L.Im) * 3)};
        VF = {static_cast<float>((static_cast<double>(V2F.Re) + V1F.Re) + V0F.Re),
              static_cast<float>((static_cast<double>(V2F.Im) + V1F.Im) + V0F.Im)};
    }
    const double ifSquared =
        static_cast<double>(IF.Im) * IF.Im + static_cast<double>(IF.Re) * IF.Re;
    float rf = 0;
    if (ifSquared > 1e-06)
        rf = static_cast<float>(
            (static_cast<double>(VF.Im) * IF.Im + static_cast<double>(VF.Re) * IF.Re) / ifSquared);

    TwoEndedLocation& location = run.location;
    location.Distance = d;
    location.DistanceInUnits = static_cast<float>(static_cast<double>(L) * (d / 100.0));
    location.FaultResistance = rf;
    // A resistance below zero beyond what the method itself gives a fitting
    // pair means the line data or the chosen cycle do not fit the records.
    // The method's own error is more than rounding wherever the two ends'
    // Va stand apart in angle (each end is referred to its own), as under
    // load or with sources at other angles than the line's; it scales with
    // the impedance the local end sees: over generated faults of every type
    // through 0 to 300 ohm, under load to 40 degrees, up to 95 % of the
    // line, a fitting pair stays within 4 % of it below zero (the most near
    // the remote bus, where the method places the fault beyond the line),
    // whereas a line resistance typed 0.3 ohm per unit too high on a fault
    // at 30 % shows over 7 %.
    const double i1Squared =
        static_cast<double>(I1L.Re) * I1L.Re + static_cast<double>(I1L.Im) * I1L.Im;
    if (i1Squared > 1e-06) {
        const double seen = std::hypot(static_cast<double>(V1L.Re), V1L.Im) / std::sqrt(i1Squared);
        location.ResistanceBelowZero = rf < -kBelowZeroShare * seen;
        location.ResistanceNegative = !location.ResistanceBelowZero && rf < -kRoundingShare * seen;
    }

    // The report.
    struct SequenceLine
    {
        std::string_view label;
        PolarSingle value;
        float angle;
    };
    // The remote end as it entered the computation: on the Ref. File's base
    // and in its units, beside the local end's figures.
    const auto onRefBase = [](const PolarSingle& p, double factor) {
        return PolarSingle{static_cast<float>(p.Magnitude * factor), p.Angle};
    };
    const std::array<SequenceLine, 8> sequenceLines{{
        {"V1L = ", vL.Positive, referredAngle(vL.Positive, vaL)},
        {"V2L = ", vL.Negative, referredAngle(vL.Negative, vaL)},
        {"V0L = ", vL.Zero, referredAngle(vL.Zero, vaL)},
        {"I1L = ", iL.Positive, referredAngle(iL.Positive, vaL)},
        {"I2L = ", iL.Negative, referredAngle(iL.Negative, vaL)},
        {"I0L = ", iL.Zero, referredAngle(iL.Zero, vaL)},
        {"V2R = ", onRefBase(v2R, voltsR / voltsL), referredAngle(v2R, vaR)},
        {"I2R = ", onRefBase(i2R, amperesR / amperesL), referredAngle(i2R, vaR)},
    }};
    const bool percent = options.cbxPercentOfLineLength == 1;
    const bool inUnits = options.cbxBasedOnLineLength == 1;
    const std::string percentText =
        "Distance = " + common::formatNumber(d, "###0.0####") + "% of line length";
    const std::string unitsNumber = common::formatNumber(location.DistanceInUnits, "###0.0####");
    // Which resistance the figure is: between two phases a fault's resistance
    // to ground (ABG and the like) is not the one worked out, and a figure
    // near zero there is no bolted fault to ground.
    const std::string resistanceText =
        std::string(betweenPhases ? "Resistance between phases = " : "Resistance to ground = ") +
        common::formatNumber(rf, "###0.0####") + " ohm";
    const std::string typeText = "Fault Type = " + state.FaultTypeName;
    const std::array<std::pair<std::string_view, float>, 4> lineData{{
        {"Osc1 LN_R1 = ", ref.LineR1PerUnit},
        {"Osc1 LN_X1 = ", ref.LineX1PerUnit},
        {"Osc2 LN_R2 = ", sec.LineR1PerUnit},
        {"Osc2 LN_X2 = ", sec.LineX1PerUnit},
    }};

    FaultReport& report = run.report;
    report.firstColumn = options.ControlsShown ? 53 : 1;
    report.secondColumn = options.ControlsShown ? 78 : 25;
    auto& rows = report.windowRows;
    auto text = [&](std::string t) { rows.push_back({std::move(t), std::nullopt}); };
    text("");
    text("The distance calculated below is the ");
    text("\"percent of line distance\" from the relay ");
    text("corresponding to the Ref. data File.");
    text("");
    for (const auto& [label, value] : lineData)
        text(std::string(label) + common::formatNumber(value, "#####0.0####"));
    text("");
    for (const SequenceLine& l : sequenceLines)
        text(std::string(l.label) + common::printText(l.value.Magnitude) + " < " +
             common::printText(Radians_To_Degrees_Single(l.angle)));
    text("");
    text(typeText);
    if (percent)
        text(percentText);
    if (inUnits)
        text("Distance = " + unitsNumber + " " + state.LineLengthUnitsText);
    text(resistanceText);
    if (location.ResistanceBelowZero)
        for (const char* l : kBelowZeroLines)
            text(l);
    if (location.ResistanceNegative)
        for (const char* l : kNegativeLines)
            text(l);

    if (state.RecordFaultInfo == 0) {
        run.outcome = TwoEndedOutcome::Reported;
        return run;
    }
    const std::string hyphens(69, '-');
    std::string notes;
    auto line = [&](std::string_view t) {
        notes += t;
        notes += "\r\n";
    };
    auto recordLines = [&](std::string_view heading, const record::OscFileRecord& r) {
        line(std::string(heading) + r.FileName);
        line(r.TriggerTimeText);
        line(r.StationName);
        line(r.BayName);
        line(r.LineName);
    };
    line("");
    line(hyphens);
    line("-  Fault Calculation using Ref. and Sec. data files.  -");
    line(hyphens);
    recordLines("Ref. File: ", ref);
    if (options.mnuDisplayOsc2) {
        line("");
        recordLines("Sec. File: ", sec);
    }
    line("");
    line("");
    line("The distance calculated below is the \"percent of line distance\"");
    line("from the relay corresponding to the Ref. data File.");
    line("");
    for (const auto& [label, value] : lineData)
        line(std::string(label) + common::shortestText(value));
    line("");
    for (const SequenceLine& l : sequenceLines)
        line(std::string(l.label) + common::shortestText(l.value.Magnitude) + " < " +
             common::shortestText(Radians_To_Degrees_Single(l.angle)));
    line("");
    line(typeText);
    line("");
    if (percent)
        line(percentText);
    if (inUnits)
        line("Distance = " + unitsNumber + options.lblLineLengthUnits);
    line("");
    line(resistanceText);
    if (location.ResistanceBelowZero)
        for (const char* l : kBelowZeroLines)
            line(l);
    if (location.ResistanceNegative)
        for (const char* l : kNegativeLines)
            line(l);
    line("");
    report.notesText = std::move(notes);
    run.outcome = TwoEndedOutcome::Reported;
    return run;
}

} // namespace quelvor::analysis
