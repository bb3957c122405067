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

// The reader's records: 8 samples per cycle stored, 20 per cycle wanted.
constexpr int kMaxStoredSamples = 340;        // data lines the reader keeps
constexpr int kLeadingRun = 8;                // first stored cycle repeated in front
constexpr int kSourceTimeZeroPoint = 17;      // source point at the trigger (stored sample 9)
constexpr int kMinResampledSampleCount = 320; // a record never gets shorter than this
constexpr int16_t kResampledTimeZero = 40;
constexpr int16_t kRateNumerator = 5;
constexpr int16_t kRateDenominator = 2;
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

OscFileRecord& slotRecord(RecordState& state, int slot)
{
    if (slot < 0 || slot > 1)
        raise(common::err::SubscriptOutOfRange);
    return state.OscFile[static_cast<size_t>(slot)];
}

void checkStoredSamples(int storedSamples)
{
    if (storedSamples < 1 || storedSamples > kMaxStoredSamples)
        raise(common::err::SubscriptOutOfRange);
}

// The count Interpolate_Channel forms from its runs, in the same arithmetic.
int16_t newSampleCount(int storedSamples)
{
    const int16_t points = checked16(static_cast<long long>(kLeadingRun) + storedSamples);
    const int16_t product = checked16(static_cast<long long>(points) * kRateNumerator);
    return checked16(static_cast<long long>(
        common::roundHalfEven(divide(static_cast<double>(product), kRateDenominator))));
}

int resampledRecordLength(int storedSamples)
{
    const int lastInterpolated = newSampleCount(storedSamples) - 3;
    return lastInterpolated > kMinResampledSampleCount ? lastInterpolated
                                                       : kMinResampledSampleCount;
}

// Grows a per-sample array to samples entries, keeping its contents; an array
// that is long enough, or empty where nothing uses it, stays as it is.
template <typename T, typename A>
void growVector(std::vector<T, A>& v, int samples, bool evenIfEmpty)
{
    if ((evenIfEmpty || !v.empty()) && v.size() < static_cast<size_t>(samples))
        v.resize(static_cast<size_t>(samples), T{});
}

template <typename T>
void growMatrix(Matrix<T>& m, int samples)
{
    if (m.columns() < samples)
        m.resizeKeepingContents(m.rows(), samples);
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

void Interpolate_Channel(RecordState& state, int slot, const std::vector<double>& sourceTimes,
                         int16_t channel, int16_t firstRunLength, int16_t secondRunLength,
                         int16_t rateNumerator, int16_t rateDenominator)
{
    OscFileRecord& record = slotRecord(state, slot);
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

void Stretch_Digital_Word(RecordState& state, int slot, int16_t word, int storedSamples)
{
    OscFileRecord& record = slotRecord(state, slot);
    checkStoredSamples(storedSamples);
    const int p = state.SamplesPerCycle;
    if (p < 0)
        raise(common::err::SubscriptOutOfRange);
    const int length = resampledRecordLength(storedSamples);

    // The positions written below overlap stored samples still to be read.
    std::vector<int16_t> stored(static_cast<size_t>(storedSamples) + 1, 0);
    for (int s = 1; s <= storedSamples; ++s)
        stored[static_cast<size_t>(s)] = record.DigitalWords.at(word, s);

    // Five new positions for every two stored samples, each taking the stored
    // sample at or just before its time; none after the last stored one.
    for (int t = 1; p + t <= length; ++t) {
        const int s = 2 * t / 5 + 1;
        record.DigitalWords.at(word, p + t) =
            s <= storedSamples ? stored[static_cast<size_t>(s)] : 0;
    }

    // No stored cycle precedes the first: the first new cycle repeats the second.
    for (int i = 1; i <= p; ++i)
        record.DigitalWords.at(word, i) = record.DigitalWords.at(word, p + i);

    state.SampleCount = length;
}

void resampleRecordTo20SamplesPerCycle(RecordState& state, int slot, int storedSamples)
{
    OscFileRecord& record = slotRecord(state, slot);
    checkStoredSamples(storedSamples);
    const int16_t newCount = newSampleCount(storedSamples);
    const int lastInterpolated = newCount - 3;
    const int length = resampledRecordLength(storedSamples);

    // 1. Record-wide values of the new rate.
    state.SystemFrequency = 60.0f;
    state.SamplesPerCycle = 20;
    state.SampleRate = 1200.0f;
    state.SamplePeriod = static_cast<float>(1.0 / 1200.0);
    record.TimeZeroSample = kResampledTimeZero;
    state.SampleCount = length;

    // 2. A long record outgrows the arrays of the relay formats; only the
    //    active slot grows, the other keeps its own length.
    const int samples = length + 1;
    growMatrix(record.AnalogSamples, samples);
    growMatrix(record.RelayPhasorSamples, samples);
    growMatrix(record.DigitalWords, samples);
    growVector(state.SampleTimeAxis, samples, true);
    growVector(state.RowCycleNumbers, samples, false);
    growVector(state.RowSampleNumbers, samples, false);

    // 3. Time axis of the new samples, (j - 40) / 1.2 ms.
    fillSampleTimeAxis(state, slot, length);

    // 4. Source times of the leading cycle and every stored sample, 480 per
    //    second; stored sample 9 (point 17) is the trigger.
    const int16_t points = checked16(static_cast<long long>(kLeadingRun) + storedSamples);
    std::vector<double> x(static_cast<size_t>(points) + 1, 0.0);
    for (int k = 1; k <= points; ++k)
        x[static_cast<size_t>(k)] = (k - kSourceTimeZeroPoint) * 1000.0 / 480.0;

    // 5. Analog channels. The leading run reads positions 1 to 8; a record
    //    shorter than a cycle repeats its samples there first (the spline
    //    overwrites those positions anyway).
    auto& analog = record.AnalogSamples;
    for (const int16_t channel : kInterpolatedChannels) {
        for (int i = storedSamples + 1; i <= kLeadingRun; ++i)
            analog.at(channel, i) = analog.at(channel, (i - 1) % storedSamples + 1);
        Interpolate_Channel(state, slot, x, channel, kLeadingRun,
                            static_cast<int16_t>(storedSamples), kRateNumerator, kRateDenominator);
    }

    // 6. Negative-sequence channels from the resampled phases; nothing to
    //    filter past the last interpolated position.
    for (int j = 1; j <= lastInterpolated; ++j) {
        analog.at(5, j) = toSingle(state.NegSeqCurrent.Compute_Negative_Sequence_Sample(
            analog.at(0, j), analog.at(1, j), analog.at(2, j)));
        analog.at(11, j) = toSingle(state.NegSeqVoltage.Compute_Negative_Sequence_Sample(
            analog.at(6, j), analog.at(7, j), analog.at(8, j)));
    }
    for (int j = lastInterpolated + 1; j <= state.SampleCount; ++j) {
        analog.at(5, j) = 0.0f;
        analog.at(11, j) = 0.0f;
    }

    // 7. Digital words that carry the relay's status points.
    for (const int16_t word : kStretchedWords)
        Stretch_Digital_Word(state, slot, word, storedSamples);
}

} // namespace quelvor::record
