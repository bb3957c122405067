#include "quelvor/record/Resampling.h"

#include "quelvor/record/RecordModel.h"

#include "common/NumberFormat.h"
#include "common/RuntimeError.h"

#include <array>
#include <cmath>
#include <limits>

namespace quelvor::record {

using common::runtimeError;
using common::RuntimeException;

namespace {

// The reader's call: 8 samples per cycle stored, 20 per cycle wanted.
constexpr int kStoredSamplesUsed = 64; // eight stored cycles
constexpr int kLeadingRun = 8;         // first stored cycle repeated in front
constexpr int kSourcePoints = kLeadingRun + kStoredSamplesUsed;
constexpr int kSourceTimeZeroPoint = 17; // source point at the trigger (stored sample 9)
constexpr int kResampledSampleCount = 320;
constexpr int16_t kResampledTimeZero = 40;
constexpr int kLastFilteredPosition = 177; // last new sample inside the source axis
constexpr int kStretchedPositions = 160;   // 64 stored samples at 5 for 2
constexpr std::array<int16_t, 9> kInterpolatedChannels{0, 1, 2, 4, 3, 6, 7, 8, 10};
constexpr std::array<int16_t, 7> kStretchedWords{0, 9, 10, 11, 12, 13, 15};

[[noreturn]] void raise(int number)
{
    throw RuntimeException(runtimeError(number));
}

int16_t checked16(long long v)
{
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
        raise(common::err::Overflow);
    return static_cast<int16_t>(v);
}

// Floating division as the record code reports it: a zero divisor is error 11
// (never a silent inf or NaN), a result out of range error 6.
double divide(double numerator, double denominator)
{
    if (denominator == 0.0)
        raise(common::err::DivisionByZero);
    const double q = numerator / denominator;
    if (!std::isfinite(q))
        raise(common::err::Overflow);
    return q;
}

double finite(double v)
{
    if (!std::isfinite(v))
        raise(common::err::Overflow);
    return v;
}

float toSingle(double v)
{
    if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max())))
        raise(common::err::Overflow);
    return static_cast<float>(v);
}

OscFileRecord& activeRecord(RecordState& state)
{
    if (state.ActiveFileIndex < 0 || state.ActiveFileIndex > 1)
        raise(common::err::SubscriptOutOfRange);
    return state.OscFile[static_cast<size_t>(state.ActiveFileIndex)];
}

} // namespace

void Spline_Second_Derivatives(const std::vector<double>& x, const std::vector<double>& y,
                               int16_t n, double startSlope, double endSlope,
                               std::vector<double>& y2)
{
    if (n < 2)
        raise(common::err::SubscriptOutOfRange);
    const auto X = [&](int i) { return sampleAt(x, i); };
    const auto Y = [&](int i) { return sampleAt(y, i); };
    y2.assign(static_cast<size_t>(n) + 1, 0.0);
    std::vector<double> u(static_cast<size_t>(n), 0.0); // positions 1..n-1

    if (startSlope > kNaturalSplineSlope) {
        y2[1] = 0.0;
        u[1] = 0.0;
    } else {
        const double h = X(2) - X(1);
        y2[1] = -0.5;
        u[1] = finite(divide(3.0, h) * (divide(Y(2) - Y(1), h) - startSlope));
    }

    // Forward sweep of the tridiagonal system.
    for (int i = 2; i <= n - 1; ++i) {
        const double sig = divide(X(i) - X(i - 1), X(i + 1) - X(i - 1));
        const double p = sig * y2[i - 1] + 2.0;
        y2[i] = divide(sig - 1.0, p);
        const double slopeChange =
            divide(Y(i + 1) - Y(i), X(i + 1) - X(i)) - divide(Y(i) - Y(i - 1), X(i) - X(i - 1));
        u[i] = divide(divide(6.0 * slopeChange, X(i + 1) - X(i - 1)) - sig * u[i - 1], p);
    }

    double qn = 0.0;
    double un = 0.0;
    if (!(endSlope > kNaturalSplineSlope)) {
        const double h = X(n) - X(n - 1);
        qn = 0.5;
        un = finite(divide(3.0, h) * (endSlope - divide(Y(n) - Y(n - 1), h)));
    }
    y2[n] = divide(un - qn * u[n - 1], qn * y2[n - 1] + 1.0);

    // Back substitution.
    for (int k = n - 1; k >= 1; --k)
        y2[k] = finite(y2[k] * y2[k + 1] + u[k]);
}

double Spline_Value(const std::vector<double>& xa, const std::vector<double>& ya,
                    const std::vector<double>& y2a, int16_t n, double x)
{
    if (n < 1)
        raise(common::err::SubscriptOutOfRange);
    const auto XA = [&](int i) { return sampleAt(xa, i); };
    int klo = 1;
    int khi = n;
    while (khi - klo > 1) {
        const int k = (khi + klo) / 2;
        if (XA(k) > x)
            khi = k;
        else
            klo = k; // a point equal to xa(k) belongs to the upper interval
    }
    const double h = XA(khi) - XA(klo);
    const double a = divide(XA(khi) - x, h);
    const double b = divide(x - XA(klo), h);
    return finite(a * sampleAt(ya, klo) + b * sampleAt(ya, khi) +
                  ((a * a * a - a) * sampleAt(y2a, klo) + (b * b * b - b) * sampleAt(y2a, khi)) *
                      (h * h) / 6.0);
}

void Interpolate_Channel(RecordState& state, const std::vector<double>& sourceTimes,
                         int16_t channel, int16_t firstRunLength, int16_t secondRunLength,
                         int16_t rateNumerator, int16_t rateDenominator)
{
    OscFileRecord& record = activeRecord(state);
    const int16_t n = checked16(static_cast<long long>(firstRunLength) + secondRunLength);

    // Both runs start at stored sample 1: the first repeats the opening samples
    // in front of the record so the spline has a lead-in before position 1.
    std::vector<double> y(static_cast<size_t>(n < 0 ? 0 : n) + 1, 0.0);
    for (int i = 1; i <= firstRunLength; ++i)
        sampleAt(y, i) = record.AnalogSamples.at(channel, i);
    for (int i = 1; i <= secondRunLength; ++i)
        sampleAt(y, firstRunLength + i) = record.AnalogSamples.at(channel, i);

    // Clamped ends: zero slope at the first and last source points.
    std::vector<double> y2;
    Spline_Second_Derivatives(sourceTimes, y, n, 0.0, 0.0, y2);

    const int16_t product = checked16(static_cast<long long>(n) * rateNumerator);
    const double exactCount = divide(static_cast<double>(product), rateDenominator);
    const int16_t newCount = checked16(static_cast<long long>(common::roundHalfEven(exactCount)));

    const int16_t lastEvaluated = checked16(static_cast<long long>(newCount) - 3);
    for (int j = 1; j <= lastEvaluated; ++j)
        record.AnalogSamples.at(channel, j) =
            toSingle(Spline_Value(sourceTimes, y, y2, n, sampleAt(state.SampleTimeAxis, j)));

    // The last new samples would lie past the final source point: cleared.
    const int tailEnd = state.SampleCount;
    for (int j = checked16(static_cast<long long>(newCount) - 2); j <= tailEnd; ++j)
        record.AnalogSamples.at(channel, j) = 0.0f;
}

void Stretch_Digital_Word(RecordState& state, int16_t word)
{
    OscFileRecord& record = activeRecord(state);
    const int p = state.SamplesPerCycle;

    // Positions 0..63 hold stored samples 1..64; the rest read as 0.
    std::array<int16_t, kResampledSampleCount + 1> copy{};
    for (int i = 0; i < kStoredSamplesUsed; ++i)
        copy[static_cast<size_t>(i)] = record.DigitalWords.at(word, i + 1);

    // Five new positions for every two stored samples, each taking the stored
    // sample at or just before its time.
    for (int q = 0; q < kStoredSamplesUsed / 2; ++q) {
        const size_t m = static_cast<size_t>(2 * q);
        const std::array<int16_t, 5> group{copy[m], copy[m], copy[m + 1], copy[m + 1], copy[m + 2]};
        const int start = p + 5 * q;
        for (int k = 0; k < 5; ++k)
            record.DigitalWords.at(word, start + 1 + k) = group[static_cast<size_t>(k)];
    }

    // No stored cycle precedes the first: the first new cycle repeats the second.
    for (int i = 1; i <= p; ++i)
        record.DigitalWords.at(word, i) = record.DigitalWords.at(word, p + i);

    state.SampleCount = kResampledSampleCount;
    for (int i = p + kStretchedPositions + 1; i <= kResampledSampleCount; ++i)
        record.DigitalWords.at(word, i) = 0;
}

void Resample_Record_To_20_Samples_Per_Cycle(RecordState& state)
{
    OscFileRecord& record = activeRecord(state);

    // 1. Record-wide values of the new rate.
    state.SystemFrequency = 60.0f;
    state.SamplesPerCycle = 20;
    state.SampleRate = 1200.0f;
    state.SamplePeriod = static_cast<float>(1.0 / 1200.0);
    record.TimeZeroSample = kResampledTimeZero;
    state.SampleCount = kResampledSampleCount;

    // 2. Time axis of the new samples, (j - 40) / 1.2 ms.
    for (int j = 1; j <= kResampledSampleCount; ++j)
        sampleAt(state.SampleTimeAxis, j) = Sample_Index_To_Time(state, j);

    // 3. Source times of the leading cycle and the 64 stored samples, 480 per second;
    //    stored sample 9 (point 17) is the trigger.
    std::vector<double> x(kSourcePoints + 1, 0.0);
    for (int k = 1; k <= kSourcePoints; ++k)
        x[static_cast<size_t>(k)] = (k - kSourceTimeZeroPoint) * 1000.0 / 480.0;

    // 4. Analog channels.
    for (const int16_t channel : kInterpolatedChannels)
        Interpolate_Channel(state, x, channel, kLeadingRun, kStoredSamplesUsed, 5, 2);

    // 5. Negative-sequence channels from the resampled phases; nothing to
    //    filter past the last interpolated position.
    auto& analog = record.AnalogSamples;
    for (int j = 1; j <= kLastFilteredPosition; ++j) {
        analog.at(5, j) = toSingle(state.NegSeqCurrent.Compute_Negative_Sequence_Sample(
            analog.at(0, j), analog.at(1, j), analog.at(2, j)));
        analog.at(11, j) = toSingle(state.NegSeqVoltage.Compute_Negative_Sequence_Sample(
            analog.at(6, j), analog.at(7, j), analog.at(8, j)));
    }
    for (int j = kLastFilteredPosition + 1; j <= state.SampleCount; ++j) {
        analog.at(5, j) = 0.0f;
        analog.at(11, j) = 0.0f;
    }

    // 6. Digital words that carry the relay's status points.
    for (const int16_t word : kStretchedWords)
        Stretch_Digital_Word(state, word);
}

} // namespace quelvor::record
