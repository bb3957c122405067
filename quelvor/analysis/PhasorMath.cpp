/*
 * Estimates a phasor from one cycle of recorded samples and turns phasors into sequence
 * components, loop impedances and distances to a fault. Sums and differences are formed in
 * rectangular parts, products and quotients mostly in polar form, with Polar_To_Rect and
 * Rect_To_Polar joining the two. Angles are in radians except in the results of the two degree
 * converters. A distance is a ratio to the line's reactance, so 0.5 is half of it. No state is
 * kept between calls; the record is only read.
 */
#include "quelvor/analysis/PhasorMath.h"

#include <cmath>

namespace quelvor::analysis {

namespace {

// Null for a slot other than 0 or 1; both callers then treat the record as having no samples.
const record::OscFileRecord* slotRecord(const record::RecordState& records, int slot)
{
    if (slot < 0 || slot > 1)
        return nullptr;
    return &records.OscFile[static_cast<std::size_t>(slot)];
}

Rectangular subtract(const Phasor& a, const Phasor& b)
{
    const Rectangular ra = Polar_To_Rect(a);
    const Rectangular rb = Polar_To_Rect(b);
    return {ra.Re - rb.Re, ra.Im - rb.Im};
}

} // namespace

// A quotient that overflows or is not a number gives the same kFailedDivision as a zero
// denominator, so the result is finite whenever that constant is.
double Safe_Divide(double Numerator, double Denominator)
{
    if (Denominator == 0)
        return kFailedDivision;
    const double q = Numerator / Denominator;
    return std::isfinite(q) ? q : kFailedDivision;
}

RectangularSingle Multiply_Complex(float ARe, float AIm, float BRe, float BIm)
{
    // Widened first, so the products of two floats are exact and only the final parts are rounded
    // to 32 bits.
    const double aRe = ARe, aIm = AIm, bRe = BRe, bIm = BIm;
    return {static_cast<float>(aRe * bRe - aIm * bIm), static_cast<float>(aIm * bRe + aRe * bIm)};
}

// Rounds down to hundredths of a degree, then adds or takes off at most one turn: 1 radian gives
// 5729.58, 5729, 57.29; -1 gives -5730, -57.30, 302.70.
double Radians_To_Degrees(double Radians)
{
    double t = Radians * 100;
    t = t * 180;
    t = t / kPi;
    double r = std::floor(t) / 100;
    if (r < 0)
        r = r + 360;
    if (r >= 360)
        r = r - 360;
    return r;
}

float Radians_To_Degrees_Single(float Radians)
{
    double t = static_cast<double>(Radians) * 100;
    t = t * 180;
    t = t / kPi;
    // Narrowed before the turn is added, so the comparisons and the wrap work on the 32-bit value.
    auto r = static_cast<float>(std::floor(t) / 100);
    if (r < 0)
        r = r + 360.0f;
    if (r >= 360.0f)
        r = r - 360.0f;
    return r;
}

Rectangular Polar_To_Rect(const Phasor& p)
{
    return {p.Magnitude * std::cos(p.Angle), p.Magnitude * std::sin(p.Angle)};
}

// Gives an angle from 0 up to 2 pi. A zero vector gets a quarter turn, as Re == 0 is settled
// before the division.
Phasor Rect_To_Polar(double Re, double Im)
{
    Phasor p;
    p.Magnitude = std::sqrt(Re * Re + Im * Im);
    if (Re == 0) {
        p.Angle = Im < 0 ? kThreeHalvesPi : kHalfPi;
        return p;
    }
    p.Angle = std::atan(Im / Re);
    // atan covers only the right half-plane: (-1, -1) gives pi/4 and needs the half turn to reach
    // 5 pi/4.
    if (Re < 0)
        p.Angle = p.Angle + kPi;
    if (p.Angle >= kTwoPi)
        p.Angle = p.Angle - kTwoPi;
    if (p.Angle < 0)
        p.Angle = p.Angle + kTwoPi;
    return p;
}

// Correlates the cycle ending at Sample with a sine and a cosine. The magnitude is RMS: a cosine
// of peak 100 gives about 70.7. The angle lies between -pi/2 and 3 pi/2 and is not wrapped, unlike
// Rect_To_Polar's.
Phasor Compute_Phasor(const record::RecordState& records, int slot, int Channel, int& Sample,
                      double SkewPosition, bool skewCorrection)
{
    const double skew =
        skewCorrection ? static_cast<double>(records.SystemFrequency) * kSkewSeconds : 0.0;
    const int n = records.SamplesPerCycle;
    if (n < 1)
        return {0, kHalfPi};
    // The raised value goes back to the caller through the reference: with 16 samples per cycle, 5
    // becomes 16 and the window is 1 to 16.
    if (Sample < n)
        Sample = n;
    const record::OscFileRecord* record = slotRecord(records, slot);
    const int first = Sample - (n - 1);
    double q = 0;
    double p = 0;
    for (int k = first; k <= Sample; ++k) {
        // A missing sample counts as zero, since the divisor below stays n.
        if (record == nullptr || !record->AnalogSamples.contains(Channel, k))
            continue;
        const int j = k - first;
        // The skew is a fraction of a cycle per position; taking it off here advances the
        // resulting angle by 2 pi * skew * SkewPosition.
        const double theta =
            (2 * kPi) * (static_cast<double>(j) / static_cast<double>(n) - skew * SkewPosition);
        const double x = record->AnalogSamples.at(Channel, k);
        q = q + x * std::sin(theta);
        p = p + x * std::cos(theta);
    }
    q = -q;
    Phasor result;
    result.Magnitude = (std::sqrt(2.0) / n) * std::sqrt(q * q + p * p);
    if (std::fabs(p) < 1e-09) {
        result.Angle = kHalfPi;
    } else {
        result.Angle = std::atan(q / p);
        if (p < 0)
            result.Angle = result.Angle + kPi;
    }
    return result;
}

// Takes the share of an exponentially decaying offset out of the phasor. Any early return gives
// the phasor unchanged with corrected false.
CorrectedPhasor Correct_Phasor_For_Decaying_Offset(const record::RecordState& records, int slot,
                                                   const Phasor& phasor, double LineX, double LineR,
                                                   int Channel, int Sample)
{
    CorrectedPhasor out{Polar_To_Rect(phasor), phasor, false};
    const int n = records.SamplesPerCycle;
    const record::OscFileRecord* record = slotRecord(records, slot);
    if (LineX == 0 || LineR == 0 || n < 1 || record == nullptr ||
        !record->AnalogSamples.contains(Channel, Sample - 1) ||
        !record->AnalogSamples.contains(Channel, Sample + n - 1))
        return out;

    const double theta = kTwoPi / n;
    // The decay per sample, from the line's X/R: with n = 16 and X/R = 10, a is about 0.039 and
    // each sample keeps about 0.96 of the offset before it.
    const double a = kTwoPi / ((n * LineX) / LineR);
    const double e = std::exp(-a);
    const double b = std::cos(theta) - e;
    const double dn = (std::exp(a) - (std::cos(theta) + std::cos(theta))) + e;
    const double f = (2 * b) / (n * dn);
    const double g = (std::sin(theta) * -2) / (n * dn);
    // The two samples are one cycle apart, so a steady periodic wave cancels and the offset's
    // decay remains.
    const double delta = static_cast<double>(record->AnalogSamples.at(Channel, Sample - 1)) -
                         static_cast<double>(record->AnalogSamples.at(Channel, Sample + n - 1));
    const Rectangular corrected{out.rect.Re - f * delta, out.rect.Im - g * delta};
    if (!std::isfinite(corrected.Re) || !std::isfinite(corrected.Im))
        return out;
    out.rect = corrected;
    out.polar = Rect_To_Polar(corrected.Re, corrected.Im);
    out.corrected = true;
    return out;
}

SequenceComponents Compute_Sequence_Components(const Phasor& A, const Phasor& B, const Phasor& C)
{
    // A third of a turn. For balanced phases at 0, -120 and 120 degrees, the positive shifts line
    // all three up, while the other two sums cancel.
    const double d = kTwoPi / 3;
    auto component = [&](double shiftB, double shiftC) {
        const double re =
            (A.Magnitude * std::cos(A.Angle) + B.Magnitude * std::cos(B.Angle + shiftB) +
             C.Magnitude * std::cos(C.Angle + shiftC)) /
            3;
        const double im =
            (A.Magnitude * std::sin(A.Angle) + B.Magnitude * std::sin(B.Angle + shiftB) +
             C.Magnitude * std::sin(C.Angle + shiftC)) /
            3;
        return Rect_To_Polar(re, im);
    };
    SequenceComponents s;
    s.Positive = component(d, -d);
    s.Negative = component(-d, d);
    s.Zero = component(0, 0);
    return s;
}

LoopImpedance Compute_Loop_Impedance(const Rectangular& V, const Rectangular& I,
                                     const Rectangular& W, double LineR, double LineX,
                                     bool prefaultLoadEffect)
{
    LoopImpedance z;
    const double currentSquared = I.Re * I.Re + I.Im * I.Im;
    // Without current there is no quotient to form; the distance is a marker and R and X keep
    // their defaults.
    if (currentSquared == 0) {
        z.Distance = kNoCurrentDistance;
        return z;
    }
    z.R = (V.Re * I.Re + V.Im * I.Im) / currentSquared;
    z.X = (V.Im * I.Re - V.Re * I.Im) / currentSquared;
    // The imaginary part of line impedance times W. Dividing that of Z times W by it drops any
    // part of Z whose product with W is real. Near zero the ratio is unusable, so plain reactance
    // serves instead.
    const double k = LineX * W.Re + LineR * W.Im;
    if (std::fabs(k) > 0.01 && prefaultLoadEffect)
        z.Distance = (z.X * W.Re + z.R * W.Im) / k;
    else
        z.Distance = Safe_Divide(z.X, LineX);
    return z;
}

ReactanceDistance Compute_Phase_Fault_Reactance_Distance(const Phasor& V1, const Phasor& V2,
                                                         const Phasor& I1, const Phasor& I2,
                                                         double lineReactance)
{
    const Rectangular dv = subtract(V1, V2);
    const Rectangular di = subtract(I1, I2);
    const Phasor deltaV = Rect_To_Polar(dv.Re, dv.Im);
    const Phasor deltaI = Rect_To_Polar(di.Re, di.Im);
    ReactanceDistance r;
    r.Z.Magnitude = deltaV.Magnitude / deltaI.Magnitude;
    r.Z.Angle = deltaV.Angle - deltaI.Angle;
    // Both angles lie in 0 to 2 pi, so one added turn is enough.
    if (r.Z.Angle < 0)
        r.Z.Angle = r.Z.Angle + kTwoPi;
    // Only the reactive part counts: 10 ohms at 30 degrees is 5 ohms, or 0.5 of a 10 ohm line.
    r.Distance = r.Z.Magnitude * std::sin(r.Z.Angle) / lineReactance;
    return r;
}

ReactanceDistance Compute_Ground_Fault_Reactance_Distance(const Phasor& V, const Phasor& I,
                                                          const Phasor& K0, const Phasor& I0,
                                                          double lineReactance)
{
    const Rectangular i = Polar_To_Rect(I);
    // A complex product in polar form: magnitudes multiply, angles add. It is added to the phase
    // current before the voltage is divided by it.
    const Rectangular k0i0 = Polar_To_Rect({K0.Magnitude * I0.Magnitude, K0.Angle + I0.Angle});
    const Phasor compensated = Rect_To_Polar(i.Re + k0i0.Re, i.Im + k0i0.Im);
    ReactanceDistance r;
    r.Z.Magnitude = V.Magnitude / compensated.Magnitude;
    r.Z.Angle = V.Angle - compensated.Angle;
    if (r.Z.Angle < 0)
        r.Z.Angle = r.Z.Angle + kTwoPi;
    r.Distance = r.Z.Magnitude * std::sin(r.Z.Angle) / lineReactance;
    return r;
}

double Compute_Reactance_Distance_Variant(const Phasor& V, const Phasor& I, const Phasor& Iref,
                                          const Phasor& Z1, double lineReactance)
{
    const Rectangular d = subtract(I, Iref);
    // Multiplying by the conjugate of I - Iref makes a voltage in phase with that difference real,
    // so it leaves the sine terms of m.
    const Phasor conjugate = Rect_To_Polar(d.Re, -d.Im);
    const double m = (V.Magnitude * conjugate.Magnitude * std::sin(V.Angle + conjugate.Angle)) /
                     (Z1.Magnitude * I.Magnitude * conjugate.Magnitude *
                      std::sin(Z1.Angle + I.Angle + conjugate.Angle));
    // Scales the fraction m of Z1 to lineReactance; when that equals Z1's own reactance, the
    // result is m.
    return m * Z1.Magnitude * std::sin(Z1.Angle) / lineReactance;
}

} // namespace quelvor::analysis
