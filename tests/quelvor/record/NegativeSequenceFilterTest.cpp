#include "quelvor/record/NegativeSequenceFilter.h"
#include "quelvor/record/RecordState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using quelvor::record::NegativeSequenceFilter;
using Kind = NegativeSequenceFilter::Kind;

namespace quelvor::record {
// GoogleTest names a failing case's parameter with this, not with its bytes.
void PrintTo(NegativeSequenceFilter::Kind kind, std::ostream* os)
{
    *os << (kind == NegativeSequenceFilter::Kind::Current ? "Current" : "Voltage");
}
} // namespace quelvor::record

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Sample j of a balanced three-phase set of amplitude 1 at 20 samples per
// cycle, phase A a cosine; bShift is B's angle from A (-120 positive
// sequence, +120 negative sequence).
struct Phases
{
    float a, b, c;
};
Phases balancedSet(int j, double bShiftDegrees)
{
    const double theta = 18.0 * j * kDegree;
    return {static_cast<float>(std::cos(theta)),
            static_cast<float>(std::cos(theta + bShiftDegrees * kDegree)),
            static_cast<float>(std::cos(theta - bShiftDegrees * kDegree))};
}

class BothKinds : public ::testing::TestWithParam<Kind>
{
};

} // namespace

TEST_P(BothKinds, FirstSampleAfterResetIsTheStartUpTransient)
{
    NegativeSequenceFilter f(GetParam());
    EXPECT_EQ(f.Compute_Negative_Sequence_Sample(1.0f, -0.5f, -0.5f), 0.75);

    // reset() forgets what came before.
    f.Compute_Negative_Sequence_Sample(3.0f, -7.0f, 2.5f);
    f.reset();
    EXPECT_EQ(f.Compute_Negative_Sequence_Sample(1.0f, -0.5f, -0.5f), 0.75);

    f.reset();
    EXPECT_EQ(f.Compute_Negative_Sequence_Sample(0.3f, 0.3f, 0.3f), 0.0); // exactly
}

TEST_P(BothKinds, BalancedSetsInSteadyState)
{
    // The first sample is the transient from the reset; from the second on the
    // output is steady.
    NegativeSequenceFilter positive(GetParam());
    double largest = 0;
    for (int j = 1; j <= 60; ++j) {
        const Phases p = balancedSet(j, -120.0);
        const double out = positive.Compute_Negative_Sequence_Sample(p.a, p.b, p.c);
        if (j > 1)
            largest = std::max(largest, std::fabs(out));
    }
    EXPECT_LE(largest, 0.0122);

    // Pure negative sequence: about 2.975 times phase A, half a sample (9 degrees) late.
    NegativeSequenceFilter negative(GetParam());
    for (int j = 1; j <= 60; ++j) {
        const Phases p = balancedSet(j, 120.0);
        const double out = negative.Compute_Negative_Sequence_Sample(p.a, p.b, p.c);
        if (j > 1) {
            EXPECT_NEAR(out, 2.975 * std::cos((18.0 * j - 9.0) * kDegree), 0.002) << "sample " << j;
        }
    }
}

// Only x = 2a - b - c is single precision: b - c and the two-sample average
// are formed in double, so inputs whose float sums would round show it. The
// voltage filter keeps y rounded to single precision for the next sample.
TEST_P(BothKinds, QuadratureAndAverageAreDoublePrecision)
{
    NegativeSequenceFilter f(GetParam());
    const double y1 = 1.7320508 * 16777217.0; // b - c = 2^24 + 1, not a float
    // x = -(2^24) + 1 exactly.
    EXPECT_DOUBLE_EQ(f.Compute_Negative_Sequence_Sample(0.0f, 16777216.0f, -1.0f),
                     -16777215.0 / 4.0 - 1.5915495 * y1);

    const double kept = GetParam() == Kind::Voltage ? static_cast<float>(y1) : y1;
    // x = -2; x + xPrev = -(2^24 + 1), not a float.
    EXPECT_DOUBLE_EQ(f.Compute_Negative_Sequence_Sample(-1.0f, 0.0f, 0.0f),
                     -16777217.0 / 4.0 + 1.5915495 * kept);
}

INSTANTIATE_TEST_SUITE_P(NegativeSequenceFilter, BothKinds,
                         ::testing::Values(Kind::Current, Kind::Voltage),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

TEST(NegativeSequenceFilter, CurrentAndVoltageInstancesAreIndependent)
{
    using quelvor::record::RecordState;
    for (const bool currentFirst : {true, false}) {
        RecordState s;
        NegativeSequenceFilter& used = currentFirst ? s.NegSeqCurrent : s.NegSeqVoltage;
        NegativeSequenceFilter& other = currentFirst ? s.NegSeqVoltage : s.NegSeqCurrent;
        for (int j = 1; j <= 5; ++j)
            used.Compute_Negative_Sequence_Sample(2.0f * j, -1.0f, 4.0f);
        EXPECT_EQ(other.Compute_Negative_Sequence_Sample(1.0f, -0.5f, -0.5f), 0.75)
            << (currentFirst ? "after the current filter" : "after the voltage filter");
    }
}
