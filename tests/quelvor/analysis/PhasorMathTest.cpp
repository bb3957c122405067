#include "quelvor/analysis/PhasorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

using namespace quelvor::analysis;
using quelvor::record::RecordState;

namespace {

// A reference record of `columns` samples per channel (sample 0 unused),
// channel 0 given by value(k), N samples per cycle.
RecordState channelRecord(int n, int columns, const std::function<double(int)>& value)
{
    RecordState r;
    r.SamplesPerCycle = static_cast<int16_t>(n);
    r.SampleCount = columns - 1;
    r.OscFile[0].AnalogSamples.resize(quelvor::record::kAnalogChannels, columns);
    for (int k = 1; k < columns; ++k)
        r.OscFile[0].AnalogSamples.at(0, k) = static_cast<float>(value(k));
    return r;
}

} // namespace

TEST(PhasorMath, SafeDivideAnswers9999WhenTheDivisionFails)
{
    EXPECT_EQ(Safe_Divide(6, 3), 2);
    EXPECT_EQ(Safe_Divide(1, 0), 9999);
    EXPECT_EQ(Safe_Divide(0, 0), 9999);
    EXPECT_EQ(Safe_Divide(1e308, 1e-308), 9999); // overflow
    EXPECT_EQ(Safe_Divide(std::numeric_limits<double>::quiet_NaN(), 2), 9999);
}

TEST(PhasorMath, MultiplyComplexRoundsOnceToSingle)
{
    const RectangularSingle p = Multiply_Complex(1, 2, 3, 4);
    EXPECT_EQ(p.Re, -5.0f);
    EXPECT_EQ(p.Im, 10.0f);
    // 4097^2 - 4096^2 = 8193; each square rounded to a single first gives 8192.
    EXPECT_EQ(Multiply_Complex(4097, 4096, 4097, 4096).Re, 8193.0f);
}

TEST(PhasorMath, DegreesAreCutToHundredthsWithinOneTurn)
{
    const struct
    {
        double radians;
        double degrees;
    } cases[] = {
        {0, 0},
        {-0.0001, 359.99},
        {1, 57.29},
        {-1, 302.7},
        {1.57079635, 90},
        {std::numbers::pi / 2, 89.99}, // the divisor is 3.1415927, not pi
        {4.71238905, 270},
        {6.2831854, 0}, // 360, then corrected once
        {-7, -41.08},   // one correction only: beyond a turn stays out of range
        {13, 384.84},   // 744.84 - 360
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Radians_To_Degrees(c.radians), c.degrees) << c.radians;
    EXPECT_EQ(Radians_To_Degrees_Single(-0.0001f), 359.99f);
    EXPECT_EQ(Radians_To_Degrees_Single(1.0f), 57.29f);
}

TEST(PhasorMath, RectToPolarAnglesRunFromZeroToTwoPi)
{
    const struct
    {
        double re, im, magnitude, angle;
    } cases[] = {
        {0, -1, 1, 4.71238905},
        {0, 0, 0, 1.57079635},
        {0, 2, 2, 1.57079635},
        {-1, 0, 1, 3.1415927},
        {1, -1, std::sqrt(2.0), std::atan(-1.0) + 6.2831854},
        {-1, -1, std::sqrt(2.0), std::atan(1.0) + 3.1415927},
        {1, 0, 1, 0},
    };
    for (const auto& c : cases) {
        const Phasor p = Rect_To_Polar(c.re, c.im);
        EXPECT_DOUBLE_EQ(p.Magnitude, c.magnitude) << c.re << ", " << c.im;
        EXPECT_DOUBLE_EQ(p.Angle, c.angle) << c.re << ", " << c.im;
    }
    const Rectangular r = Polar_To_Rect({2, kHalfPi});
    EXPECT_NEAR(r.Re, 0, 1e-6);
    EXPECT_DOUBLE_EQ(r.Im, 2 * std::sin(kHalfPi));
}

TEST(PhasorMath, OneCyclePhasorOfACosine)
{
    // 100 cos(2 pi k / 20) with the window starting at its peak.
    const RecordState r = channelRecord(
        20, 41, [](int k) { return 100 * std::cos(2 * std::numbers::pi * (k - 1) / 20); });
    int sample = 20;
    const Phasor p = Compute_Phasor(r, 0, 0, sample, 0.0);
    EXPECT_NEAR(p.Magnitude, 70.7106796, 1e-6);
    // The 2 pi of the transform is 2 x 3.1415927: slightly negative, left so.
    EXPECT_LT(p.Angle, 0);
    EXPECT_NEAR(p.Angle, -4.2e-08, 0.2e-08);
    EXPECT_EQ(sample, 20);

    // A quarter cycle later the window starts where the cosine falls through zero.
    sample = 25;
    EXPECT_NEAR(Compute_Phasor(r, 0, 0, sample, 0.0).Angle, std::numbers::pi / 2, 1e-6);
    // Half a cycle: P is negative, so pi is added.
    sample = 30;
    EXPECT_NEAR(Compute_Phasor(r, 0, 0, sample, 0.0).Angle, std::numbers::pi, 1e-6);
}

TEST(PhasorMath, OneCyclePhasorEdges)
{
    const RecordState zeros = channelRecord(20, 41, [](int) { return 0.0; });
    int sample = 5;
    const Phasor p = Compute_Phasor(zeros, 0, 0, sample, 0.0);
    EXPECT_EQ(p.Magnitude, 0);
    EXPECT_EQ(p.Angle, kHalfPi);
    EXPECT_EQ(sample, 20) << "a sample below N is raised in the caller's variable";

    // Only the sample at j = 5 (a quarter cycle) is set: P is below 1e-09
    // while Q is not, and the angle is pi / 2 whichever sign Q has.
    for (double x : {0.01, -0.01}) {
        const RecordState r = channelRecord(20, 41, [&](int k) { return k == 6 ? x : 0.0; });
        sample = 20;
        const Phasor q = Compute_Phasor(r, 0, 0, sample, 0.0);
        EXPECT_EQ(q.Angle, kHalfPi) << x;
        EXPECT_NEAR(q.Magnitude, std::sqrt(2.0) / 20 * 0.01, 1e-9) << x;
    }

    // A window wholly beyond the stored samples adds nothing.
    const RecordState ones = channelRecord(20, 41, [](int) { return 1.0; });
    sample = 80;
    const Phasor outside = Compute_Phasor(ones, 0, 0, sample, 0.0);
    EXPECT_EQ(outside.Magnitude, 0);
    EXPECT_EQ(outside.Angle, kHalfPi);
    // The other slot, which holds nothing, reads nothing either.
    sample = 20;
    EXPECT_EQ(Compute_Phasor(ones, 1, 0, sample, 0.0).Magnitude, 0);
}

TEST(PhasorMath, SkewCorrectionTurnsEachChannelPositionForward)
{
    RecordState r = channelRecord(
        20, 41, [](int k) { return 100 * std::cos(2 * std::numbers::pi * k / 20 + 0.4); });
    r.SystemFrequency = 60;
    int sample = 30;
    const double plain = Compute_Phasor(r, 0, 0, sample, 4.0, false).Angle;
    const double skewed = Compute_Phasor(r, 0, 0, sample, 4.0, true).Angle;
    // 4 positions of 60 x 4.1667e-05 of a cycle.
    EXPECT_NEAR(skewed - plain, 6.2831854 * 4 * 60 * 4.1667e-05, 1e-6);
}

TEST(PhasorMath, DecayingOffsetCorrection)
{
    // Nothing in the window; sample 19 (Sample - 1) holds 1, so the offset
    // step is 1 and the correction is -(F + jG) of a 20-sample cycle with
    // X / R = 5 (F and G worked out by hand from the relay's formula).
    const RecordState r = channelRecord(20, 61, [](int k) { return k == 19 ? 1.0 : 0.0; });
    const CorrectedPhasor c =
        Correct_Phasor_For_Decaying_Offset(r, 0, {0, kHalfPi}, 0.5, 0.1, 0, 20);
    EXPECT_TRUE(c.corrected);
    EXPECT_NEAR(c.rect.Re, -0.01173959627641885, 1e-12);
    EXPECT_NEAR(c.rect.Im, 0.3034454040011495, 1e-12);
    EXPECT_EQ(c.polar, Rect_To_Polar(c.rect.Re, c.rect.Im));

    // No correction: a zero line resistance or reactance, or a sample of
    // the offset step outside the record.
    const Phasor given{3, 1};
    const struct
    {
        double x, r;
        int sample;
    } refused[] = {{0, 0.1, 20}, {0.5, 0, 20}, {0.5, 0.1, 0}, {0.5, 0.1, 42}};
    for (const auto& f : refused) {
        const CorrectedPhasor u =
            Correct_Phasor_For_Decaying_Offset(r, 0, given, f.x, f.r, 0, f.sample);
        EXPECT_FALSE(u.corrected) << f.x << " " << f.r << " " << f.sample;
        EXPECT_EQ(u.polar, given);
        EXPECT_EQ(u.rect, Polar_To_Rect(given));
    }
}

TEST(PhasorMath, SequenceComponents)
{
    const double third = 2.0943951; // 120 degrees
    const SequenceComponents positive =
        Compute_Sequence_Components({1, 0}, {1, -third}, {1, third});
    EXPECT_NEAR(positive.Positive.Magnitude, 1, 1e-7);
    EXPECT_NEAR(positive.Negative.Magnitude, 0, 1e-7);
    EXPECT_NEAR(positive.Zero.Magnitude, 0, 1e-7);

    const SequenceComponents negative =
        Compute_Sequence_Components({2, 0.5}, {2, 0.5 + third}, {2, 0.5 - third});
    EXPECT_NEAR(negative.Positive.Magnitude, 0, 1e-7);
    EXPECT_NEAR(negative.Negative.Magnitude, 2, 1e-7);
    EXPECT_NEAR(negative.Negative.Angle, 0.5, 1e-7);

    // One phase alone: each component is a third of it (not three times).
    const SequenceComponents single = Compute_Sequence_Components({3, 0}, {}, {});
    for (const Phasor& p : {single.Positive, single.Negative, single.Zero}) {
        EXPECT_DOUBLE_EQ(p.Magnitude, 1);
        EXPECT_EQ(p.Angle, 0);
    }
}

TEST(PhasorMath, LoopImpedanceAndDistance)
{
    // V = (2 + j3) I with I = 1: R 2, X 3; the line 0.5 + j1 per unit.
    const Rectangular v{2, 3}, i{1, 0};
    const struct
    {
        const char* what;
        Rectangular w;
        double lineX;
        bool prefaultLoad;
        double distance;
    } cases[] = {
        {"reactance method", {0.02, 0.01}, 1, false, 3},
        {"prefault-load method", {0.02, 0.01}, 1, true, (3 * 0.02 + 2 * 0.01) / 0.025},
        {"|K| exactly 0.01 falls back", {0.01, 0}, 1, true, 3},
        {"no line reactance", {0.02, 0.01}, 0, false, 9999},
    };
    for (const auto& c : cases) {
        const LoopImpedance z = Compute_Loop_Impedance(v, i, c.w, 0.5, c.lineX, c.prefaultLoad);
        EXPECT_DOUBLE_EQ(z.R, 2) << c.what;
        EXPECT_DOUBLE_EQ(z.X, 3) << c.what;
        EXPECT_DOUBLE_EQ(z.Distance, c.distance) << c.what;
    }
    const LoopImpedance none = Compute_Loop_Impedance(v, {0, 0}, {1, 1}, 0.5, 1, true);
    EXPECT_EQ(none.Distance, 99999.99);
    EXPECT_EQ(none.R, 0);
    EXPECT_EQ(none.X, 0);
}

TEST(PhasorMath, ReactanceDistanceRoutinesAgreeOnAPureReactance)
{
    // 1.2 ohms of reactance over a line of 0.12 ohms per unit: 10 units.
    const Phasor v{1.2, kHalfPi}, i{1, 0};
    const ReactanceDistance phase = Compute_Phase_Fault_Reactance_Distance(v, {}, i, {});
    EXPECT_NEAR(phase.Z.Magnitude, 1.2, 1e-12);
    EXPECT_NEAR(phase.Distance, 10, 1e-9);
    const ReactanceDistance ground = Compute_Ground_Fault_Reactance_Distance(v, i, {0.5, 0}, {});
    EXPECT_NEAR(ground.Distance, 10, 1e-9);
    // A negative angle of Z is turned forward by a whole turn.
    const ReactanceDistance behind =
        Compute_Ground_Fault_Reactance_Distance({1.2, 0}, {1, 1}, {}, {});
    EXPECT_NEAR(behind.Z.Angle, 6.2831854 - 1, 1e-12);
    EXPECT_NEAR(Compute_Reactance_Distance_Variant(v, i, {}, {2, kHalfPi}), 10, 1e-9);
}
