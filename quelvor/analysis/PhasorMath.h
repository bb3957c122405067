#pragma once
// The numeric building blocks of the fault calculation: the one-cycle phasor
// of an analog channel, polar and rectangular forms, degrees for display,
// symmetrical components, the decaying-offset correction, the apparent loop
// impedance with its distance, and a division that never fails.
//
// The constants are the decimal literals the relay programs always used
// (pi is 3.1415927, two pi 6.2831854), and every result is formed one
// operation at a time in the order given, in 64-bit floating point, so the
// reported figures come out to the last digit as engineers know them.
// Angles are radians unless a name says degrees; magnitudes are RMS values in
// the channel's unit (amperes, volts, or ohms for an impedance).

#include "quelvor/record/RecordState.h"

namespace quelvor::analysis {

inline constexpr double kPi = 3.1415927;
inline constexpr double kTwoPi = 6.2831854;
inline constexpr double kHalfPi = 3.1415927 / 2;        // 1.57079635
inline constexpr double kThreeHalvesPi = 9.4247781 / 2; // 4.71238905
// Seconds of sampling delay per channel position of the relay's converter.
inline constexpr double kSkewSeconds = 4.1667e-05;
// The answer of Safe_Divide when the division fails.
inline constexpr double kFailedDivision = 9999;
// The distance of a loop whose current is zero.
inline constexpr double kNoCurrentDistance = 99999.99;
// The program-wide line reactance of the three distance routines no window
// calls (the main window sets it when it loads; nothing changes it).
inline constexpr double kLineReactancePerUnitLength = 0.12;

struct Phasor
{
    double Magnitude = 0;
    double Angle = 0; // radians
    bool operator==(const Phasor&) const = default;
};

struct Rectangular
{
    double Re = 0;
    double Im = 0;
    bool operator==(const Rectangular&) const = default;
};

struct RectangularSingle
{
    float Re = 0;
    float Im = 0;
};

// Numerator / Denominator, or 9999 when the division fails (zero
// denominator, an infinite or undefined quotient).
double Safe_Divide(double Numerator, double Denominator);

// (ARe + jAIm)(BRe + jBIm), formed in 64 bits and rounded once to 32 bits.
RectangularSingle Multiply_Complex(float ARe, float AIm, float BRe, float BIm);

// Degrees from 0 up to, not including, 360 in steps of 0.01, cut down (not
// rounded): 1 gives 57.29, -0.0001 gives 359.99. One correction of 360 only,
// so an angle beyond minus one turn or two turns stays out of that range.
double Radians_To_Degrees(double Radians);
// The same for the 32-bit routines: the comparisons and the correction by 360
// are made on the 32-bit value.
float Radians_To_Degrees_Single(float Radians);

Rectangular Polar_To_Rect(const Phasor& p);
// Angle from 0 up to, not including, 6.2831854; exactly 1.57079635 (or
// 4.71238905 for a negative imaginary part) when Re is 0, also for 0 + j0.
Phasor Rect_To_Polar(double Re, double Im);

// The one-cycle phasor of `Channel` over the SamplesPerCycle (N) samples that
// end at `Sample`, from the record of `slot`; the
// angle is that of the window's first sample, between -pi/2 and 3pi/2 (a
// fourth-quadrant angle stays negative), exactly 1.57079635 when the cosine
// sum is near zero. A Sample below N is raised to N, in the caller's variable.
// A window sample the record does not hold adds nothing, so a window wholly
// outside gives 0 at 1.57079635. skewCorrection ("Use Skew Correction")
// shifts each channel position by SystemFrequency x 4.1667e-05 of a cycle.
Phasor Compute_Phasor(const record::RecordState& records, int slot, int Channel, int& Sample,
                      double SkewPosition, bool skewCorrection = false);

struct CorrectedPhasor
{
    Rectangular rect;
    Phasor polar;
    bool corrected = false; // false: the phasor as given, in both forms
};

// The phasor of `Channel` ending at `Sample` with the decaying offset removed
// whose time constant follows from the line's X/R. Samples Sample - 1 and
// Sample + N - 1 (one cycle apart) measure the offset. No correction (the
// phasor comes back as given) when LineX or LineR is 0, when either sample
// lies outside the stored samples, or when N is below 1.
CorrectedPhasor Correct_Phasor_For_Decaying_Offset(const record::RecordState& records, int slot,
                                                   const Phasor& phasor, double LineX, double LineR,
                                                   int Channel, int Sample);

struct SequenceComponents
{
    Phasor Positive; // 1
    Phasor Negative; // 2
    Phasor Zero;     // 0, one third of the sum (not three times)
};

SequenceComponents Compute_Sequence_Components(const Phasor& A, const Phasor& B, const Phasor& C);

struct LoopImpedance
{
    double R = 0; // ohms
    double X = 0;
    double Distance = 0; // units of line length
};

// R + jX = V / I and the distance ratio. With prefaultLoadEffect ("Prefault
// Load Effect" ticked) and |Im(Z1 W)| above 0.01, the distance is
// Im(Z W) / Im(Z1 W), W being the weighting phasor; otherwise X / LineX
// (9999 when LineX is 0). A zero current gives the distance 99999.99 and
// leaves R and X at 0.
LoopImpedance Compute_Loop_Impedance(const Rectangular& V, const Rectangular& I,
                                     const Rectangular& W, double LineR, double LineX,
                                     bool prefaultLoadEffect);

struct ReactanceDistance
{
    Phasor Z; // ohms
    double Distance = 0;
};

// Three reactance-method routines that no window calls; phasors in polar form.
ReactanceDistance
Compute_Phase_Fault_Reactance_Distance(const Phasor& V1, const Phasor& V2, const Phasor& I1,
                                       const Phasor& I2,
                                       double lineReactance = kLineReactancePerUnitLength);
ReactanceDistance
Compute_Ground_Fault_Reactance_Distance(const Phasor& V, const Phasor& I, const Phasor& K0,
                                        const Phasor& I0,
                                        double lineReactance = kLineReactancePerUnitLength);
double Compute_Reactance_Distance_Variant(const Phasor& V, const Phasor& I, const Phasor& Iref,
                                          const Phasor& Z1,
                                          double lineReactance = kLineReactancePerUnitLength);

} // namespace quelvor::analysis
