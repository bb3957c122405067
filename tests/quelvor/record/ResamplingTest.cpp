#include "quelvor/record/Resampling.h"

#include "quelvor/record/RecordModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using namespace quelvor::record;

namespace {

const std::vector<int16_t> kInterpolated{0, 1, 2, 3, 4, 6, 7, 8, 10};
const std::vector<int16_t> kStretched{0, 9, 10, 11, 12, 13, 15};

// Distinct, irregular stored values so that a shifted index shows.
float storedAnalog(int channel, int sample)
{
    return static_cast<float>(10.0 * channel + 50.0 * std::sin(0.9 * sample) + sample);
}
int16_t storedWord(int word, int sample)
{
    return static_cast<int16_t>(1000 * word + 7 * sample - 200);
}

int errorNumber(const std::function<void()>& f)
{
    try {
        f();
    } catch (const common::RuntimeException& e) {
        return e.error().number;
    }
    return 0;
}

// A QVTX record just read at 8 samples per cycle into the secondary slot
// (so that a routine fixed on slot 0 shows), 64 stored samples unless a test
// asks for another count.
class ResampleRecord : public ::testing::Test
{
protected:
    void SetUp() override { readStoredRecord(); }

    void readStoredRecord(int stored = 64)
    {
        state = RecordState();
        Dimension_Record_Arrays(state, 1, kDefaultTickedChannels);
        rec().TimeZeroSample = 8;
        state.SamplesPerCycle = 8;
        state.SampleCount = stored - 1;
        for (int s = 1; s <= stored; ++s) {
            for (int ch = 0; ch < kAnalogChannels; ++ch)
                analog(ch, s) = storedAnalog(ch, s);
            for (int w = 0; w < kDigitalWords; ++w)
                word(w, s) = storedWord(w, s);
        }
    }

    // The reader's time axis and source times, for calling a routine alone.
    std::vector<double> readerAxes()
    {
        state.SamplePeriod = 1.0f / 1200.0f;
        rec().TimeZeroSample = 40;
        for (int j = 1; j <= 320; ++j)
            state.SampleTimeAxis[j] = Sample_Index_To_Time(state, 1, j);
        std::vector<double> x(73);
        for (int k = 1; k <= 72; ++k)
            x[k] = (k - 17) * 1000.0 / 480.0;
        return x;
    }

    // Channels 5 and 11 hold the filters' output over positions 1..last and
    // 0 from there to SampleCount.
    void expectFilteredThrough(int last)
    {
        NegativeSequenceFilter current(NegativeSequenceFilter::Kind::Current);
        NegativeSequenceFilter voltage(NegativeSequenceFilter::Kind::Voltage);
        for (int j = 1; j <= last; ++j) {
            ASSERT_EQ(analog(5, j), static_cast<float>(current.Compute_Negative_Sequence_Sample(
                                        analog(0, j), analog(1, j), analog(2, j))))
                << "position " << j;
            ASSERT_EQ(analog(11, j), static_cast<float>(voltage.Compute_Negative_Sequence_Sample(
                                         analog(6, j), analog(7, j), analog(8, j))))
                << "position " << j;
        }
        for (int j = last + 1; j <= state.SampleCount; ++j) {
            ASSERT_EQ(analog(5, j), 0.0f) << "position " << j;
            ASSERT_EQ(analog(11, j), 0.0f) << "position " << j;
        }
    }

    OscFileRecord& rec() { return state.OscFile[1]; }
    float& analog(int ch, int j) { return rec().AnalogSamples.at(ch, j); }
    int16_t& word(int w, int j) { return rec().DigitalWords.at(w, j); }

    RecordState state;
};

} // namespace

TEST_F(ResampleRecord, SetsTheRateAndTimeAxisOf20SamplesPerCycle)
{
    resampleRecordTo20SamplesPerCycle(state, 1, 64);
    EXPECT_EQ(state.SampleCount, 320);
    EXPECT_EQ(state.SamplesPerCycle, 20);
    EXPECT_EQ(rec().TimeZeroSample, 40);
    EXPECT_EQ(state.OscFile[0].TimeZeroSample, 40); // the other slot's default, untouched
    EXPECT_EQ(state.SampleRate, 1200.0f);
    EXPECT_EQ(state.SystemFrequency, 60.0f);
    EXPECT_FLOAT_EQ(state.SamplePeriod, 1.0f / 1200.0f);
    EXPECT_FLOAT_EQ(state.SampleTimeAxis[1], -32.5f);
    EXPECT_EQ(state.SampleTimeAxis[40], 0.0f);
    EXPECT_FLOAT_EQ(state.SampleTimeAxis[320], 280.0f / 1.2f);
}

TEST_F(ResampleRecord, SplinePassesThroughTheStoredSamples)
{
    // New sample 40 + 5m lies on source point 17 + 2m; source points 1..8
    // repeat stored samples 1..8, point s + 8 is stored sample s.
    std::vector<std::pair<int, int>> newToStored{{5, 3},  {10, 5}, {15, 7}, {20, 1},
                                                 {25, 3}, {30, 5}, {35, 7}, {40, 9}};
    for (int m = 1; m <= 27; ++m)
        newToStored.emplace_back(40 + 5 * m, 9 + 2 * m); // 45..175 <- 11..63

    resampleRecordTo20SamplesPerCycle(state, 1, 64);
    for (const int16_t ch : kInterpolated) {
        for (const auto& [position, stored] : newToStored)
            EXPECT_NEAR(analog(ch, position), storedAnalog(ch, stored), 1e-3)
                << "channel " << ch << " position " << position;
        for (int j = 178; j <= 320; ++j)
            ASSERT_EQ(analog(ch, j), 0.0f) << "channel " << ch << " position " << j;
    }
    // Channels outside the list keep what the reader stored.
    for (const int ch : {9, 12, 20})
        EXPECT_EQ(analog(ch, 5), storedAnalog(ch, 5)) << "channel " << ch;
}

TEST_F(ResampleRecord, ConstantChannelStaysConstantThenZero)
{
    for (int s = 1; s <= 64; ++s)
        analog(3, s) = 7.25f;
    resampleRecordTo20SamplesPerCycle(state, 1, 64);
    for (int j = 1; j <= 177; ++j)
        ASSERT_FLOAT_EQ(analog(3, j), 7.25f) << "position " << j;
    for (int j = 178; j <= 320; ++j)
        ASSERT_EQ(analog(3, j), 0.0f) << "position " << j;
}

TEST_F(ResampleRecord, SineIsRebuiltAt20SamplesPerCycle)
{
    // 60 Hz stored at 8 per cycle with stored sample 9 at time 0; the leading
    // run repeats the first cycle, which for a steady wave is the wave itself.
    const double phase = 0.3;
    for (int s = 1; s <= 64; ++s)
        analog(0, s) = static_cast<float>(std::sin(2 * std::numbers::pi * (s - 9) / 8.0 + phase));
    resampleRecordTo20SamplesPerCycle(state, 1, 64);
    for (int j = 1; j <= 177; ++j) {
        const double expected = std::sin(2 * std::numbers::pi * (j - 40) / 20.0 + phase);
        // Zero end slopes bend the first and last source intervals.
        const double tolerance = (j < 10 || j > 168) ? 0.15 : 0.005;
        ASSERT_NEAR(analog(0, j), expected, tolerance) << "position " << j;
    }
}

TEST_F(ResampleRecord, NegativeSequenceChannelsFollowTheResampledPhases)
{
    resampleRecordTo20SamplesPerCycle(state, 1, 64);
    NegativeSequenceFilter current(NegativeSequenceFilter::Kind::Current);
    NegativeSequenceFilter voltage(NegativeSequenceFilter::Kind::Voltage);
    for (int j = 1; j <= 177; ++j) {
        ASSERT_EQ(analog(5, j), static_cast<float>(current.Compute_Negative_Sequence_Sample(
                                    analog(0, j), analog(1, j), analog(2, j))))
            << "position " << j;
        ASSERT_EQ(analog(11, j), static_cast<float>(voltage.Compute_Negative_Sequence_Sample(
                                     analog(6, j), analog(7, j), analog(8, j))))
            << "position " << j;
    }
    for (int j = 178; j <= 320; ++j) {
        ASSERT_EQ(analog(5, j), 0.0f) << "position " << j;
        ASSERT_EQ(analog(11, j), 0.0f) << "position " << j;
    }
}

TEST_F(ResampleRecord, DigitalWordsAreStretchedFiveForTwo)
{
    resampleRecordTo20SamplesPerCycle(state, 1, 64);
    for (const int16_t w : kStretched) {
        auto d = [&](int s) { return storedWord(w, s); };
        // Positions 21..25 d1 d1 d2 d2 d3, 26..30 d3 d3 d4 d4 d5, 176..180 d63 d63 d64 d64 0.
        const std::vector<std::pair<int, int16_t>> spots{
            {21, d(1)},   {22, d(1)},   {23, d(2)},   {24, d(2)},   {25, d(3)},
            {26, d(3)},   {27, d(3)},   {28, d(4)},   {29, d(4)},   {30, d(5)},
            {176, d(63)}, {177, d(63)}, {178, d(64)}, {179, d(64)}, {180, 0}};
        for (const auto& [position, value] : spots)
            EXPECT_EQ(word(w, position), value) << "word " << w << " position " << position;
        // Every new position takes the stored sample at or just before its time.
        for (int t = 1; t < 160; ++t)
            ASSERT_EQ(word(w, 20 + t), d(2 * t / 5 + 1)) << "word " << w << " position " << 20 + t;
        for (int j = 1; j <= 20; ++j)
            ASSERT_EQ(word(w, j), word(w, j + 20)) << "word " << w << " position " << j;
        for (int j = 181; j <= 320; ++j)
            ASSERT_EQ(word(w, j), 0) << "word " << w << " position " << j;
    }
    // Words that carry no status point are left as read.
    for (const int w : {1, 14, 16})
        EXPECT_EQ(word(w, 40), storedWord(w, 40)) << "word " << w;
}

TEST_F(ResampleRecord, InterpolationClearsTheTailUpToTheSampleCountItFinds)
{
    const std::vector<double> x = readerAxes();
    state.SampleCount = 200;
    analog(0, 200) = 5.0f;
    analog(0, 201) = 5.0f;
    Interpolate_Channel(state, 1, x, 0, 8, 64, 5, 2);
    EXPECT_NE(analog(0, 177), 0.0f);
    EXPECT_EQ(analog(0, 178), 0.0f);
    EXPECT_EQ(analog(0, 200), 0.0f);
    EXPECT_EQ(analog(0, 201), 5.0f);
    EXPECT_EQ(state.SampleCount, 200);
}

// A record longer than 64 stored samples keeps them all: 340 stored samples
// give 348 source points, 870 new samples and a record of 867.
TEST_F(ResampleRecord, LongRecordIsResampledToItsEnd)
{
    readStoredRecord(340);
    const double phase = 0.3;
    for (int s = 1; s <= 340; ++s)
        analog(3, s) = static_cast<float>(std::sin(2 * std::numbers::pi * (s - 9) / 8.0 + phase));
    rec().RelayPhasorSamples.at(2, 341) = 4.5f;
    state.RowSampleNumbers.assign(kRelaySamples,
                                  3); // left by a KRV record; RowCycleNumbers unsized
    // The reference slot, read before at its own length.
    Dimension_Record_Arrays(state, 0, kDefaultTickedChannels);
    state.OscFile[0].AnalogSamples.at(0, 100) = 1.5f;
    state.OscFile[0].DigitalWords.at(0, 100) = 77;
    const OscFileRecord reference = state.OscFile[0];

    resampleRecordTo20SamplesPerCycle(state, 1, 340);

    ASSERT_EQ(state.SampleCount, 867);
    ASSERT_EQ(rec().AnalogSamples.columns(), 868);
    ASSERT_EQ(rec().RelayPhasorSamples.columns(), 868);
    ASSERT_EQ(rec().DigitalWords.columns(), 868);
    ASSERT_EQ(state.SampleTimeAxis.size(), 868u);
    EXPECT_FLOAT_EQ(state.SampleTimeAxis[867], 827.0f / 1.2f);
    EXPECT_EQ(rec().RelayPhasorSamples.at(2, 341), 4.5f);
    EXPECT_EQ(analog(9, 340), storedAnalog(9, 340)); // a channel outside the list, as read
    EXPECT_EQ(state.RowSampleNumbers.size(), 868u);
    EXPECT_EQ(state.RowSampleNumbers[341], 3);
    EXPECT_TRUE(state.RowCycleNumbers.empty());
    EXPECT_TRUE(state.OscFile[0].AnalogSamples == reference.AnalogSamples);
    EXPECT_TRUE(state.OscFile[0].RelayPhasorSamples == reference.RelayPhasorSamples);
    EXPECT_TRUE(state.OscFile[0].DigitalWords == reference.DigitalWords);
    EXPECT_EQ(state.OscFile[0].TimeZeroSample, reference.TimeZeroSample);

    for (const int16_t ch : kInterpolated) {
        if (ch == 3)
            continue;
        // positions 45..865 <- stored 11..339; late in the record the 32-bit
        // time axis is off by some 1e-4 ms, which these steep values show.
        for (int m = 1; 9 + 2 * m <= 340; ++m)
            ASSERT_NEAR(analog(ch, 40 + 5 * m), storedAnalog(ch, 9 + 2 * m), 5e-3)
                << "channel " << ch << " position " << 40 + 5 * m;
    }
    // The wave carries on to the last position, 867, just before stored 340.
    for (int j = 1; j <= 867; ++j) {
        const double expected = std::sin(2 * std::numbers::pi * (j - 40) / 20.0 + phase);
        const double tolerance = (j < 10 || j > 858) ? 0.15 : 0.005;
        ASSERT_NEAR(analog(3, j), expected, tolerance) << "position " << j;
    }
    expectFilteredThrough(867);

    for (const int16_t w : kStretched) {
        for (int t = 1; t <= 847; ++t)
            ASSERT_EQ(word(w, 20 + t), storedWord(w, 2 * t / 5 + 1))
                << "word " << w << " position " << 20 + t;
        EXPECT_EQ(word(w, 867), storedWord(w, 339)) << "word " << w;
        for (int j = 1; j <= 20; ++j)
            ASSERT_EQ(word(w, j), word(w, j + 20)) << "word " << w << " position " << j;
    }
}

// A record shorter than 64 stored samples ends with its last spline value:
// what lies in the arrays past the stored samples is never used as data. Below
// one cycle the leading run repeats the stored samples until it has 8 points.
TEST_F(ResampleRecord, ShortRecordEndsAtItsLastStoredSample)
{
    struct Case
    {
        int stored;
        int lastSpline; // newCount - 3
        std::vector<std::pair<int, int>> newToStored;
    };
    const std::vector<Case> cases{
        {30, 92, {{5, 3}, {10, 5}, {15, 7}, {20, 1}, {40, 9}, {85, 27}, {90, 29}}},
        {7, 35, {{5, 3}, {10, 5}, {15, 7}, {20, 1}, {25, 3}, {30, 5}, {35, 7}}},
        {3, 25, {{5, 3}, {10, 2}, {15, 1}, {20, 1}, {25, 3}}},
        {1, 19, {{5, 1}, {10, 1}, {15, 1}, {19, 1}}},
    };
    constexpr float kLeftOver = 9999.0f; // what a former read left in the arrays
    for (const Case& c : cases) {
        readStoredRecord(c.stored);
        for (int s = c.stored + 1; s <= 64; ++s) {
            for (int ch = 0; ch < kAnalogChannels; ++ch)
                analog(ch, s) = kLeftOver;
            for (int w = 0; w < kDigitalWords; ++w)
                word(w, s) = 9999;
        }
        for (int s = 1; s <= c.stored; ++s)
            analog(3, s) = 7.25f;

        resampleRecordTo20SamplesPerCycle(state, 1, c.stored);
        SCOPED_TRACE("stored samples " + std::to_string(c.stored));
        ASSERT_EQ(state.SampleCount, 320);
        for (const int16_t ch : kInterpolated) {
            if (ch == 3)
                continue;
            for (const auto& [position, stored] : c.newToStored)
                EXPECT_NEAR(analog(ch, position), storedAnalog(ch, stored), 1e-3)
                    << "channel " << ch << " position " << position;
            for (int j = c.lastSpline + 1; j <= 320; ++j)
                ASSERT_EQ(analog(ch, j), 0.0f) << "channel " << ch << " position " << j;
        }
        // A steady channel stays steady up to its last spline value, no drop.
        for (int j = 1; j <= c.lastSpline; ++j)
            ASSERT_FLOAT_EQ(analog(3, j), 7.25f) << "position " << j;
        for (int j = c.lastSpline + 1; j <= 320; ++j)
            ASSERT_EQ(analog(3, j), 0.0f) << "position " << j;
        expectFilteredThrough(c.lastSpline);

        for (const int16_t w : kStretched) {
            for (int t = 1; t <= 300; ++t) {
                const int s = 2 * t / 5 + 1;
                ASSERT_EQ(word(w, 20 + t), s <= c.stored ? storedWord(w, s) : 0)
                    << "word " << w << " position " << 20 + t;
            }
            for (int j = 1; j <= 20; ++j)
                ASSERT_EQ(word(w, j), word(w, j + 20)) << "word " << w << " position " << j;
        }
    }
}

TEST_F(ResampleRecord, ArithmeticAndRangeFaultsAreRunTimeErrors)
{
    struct Case
    {
        std::string name;
        std::function<void(RecordState&, std::vector<double>&)> call;
        int error;
    };
    const std::vector<Case> cases{
        {"equal neighbouring source times",
         [](RecordState& s, std::vector<double>& x) {
             x[31] = x[30];
             Interpolate_Channel(s, 1, x, 0, 8, 64, 5, 2);
         },
         11},
        {"equal first source times",
         [](RecordState& s, std::vector<double>& x) {
             x[2] = x[1];
             Interpolate_Channel(s, 1, x, 0, 8, 64, 5, 2);
         },
         11},
        {"zero rate denominator",
         [](RecordState& s, std::vector<double>& x) {
             Interpolate_Channel(s, 1, x, 0, 8, 64, 5, 0);
         },
         11},
        {"count product beyond 16 bits",
         [](RecordState& s, std::vector<double>& x) {
             Interpolate_Channel(s, 1, x, 0, 8, 64, 500, 2);
         },
         6},
        {"new count past the record arrays",
         [](RecordState& s, std::vector<double>& x) {
             Interpolate_Channel(s, 1, x, 0, 8, 64, 5, 1);
         },
         9},
        {"fewer source times than points",
         [](RecordState& s, std::vector<double>& x) {
             x.resize(60);
             Interpolate_Channel(s, 1, x, 0, 8, 64, 5, 2);
         },
         9},
        {"stretch past the record arrays",
         [](RecordState& s, std::vector<double>&) {
             s.SamplesPerCycle = 200;
             Stretch_Digital_Word(s, 1, 0, 64);
         },
         9},
        {"long stretch into arrays not grown",
         [](RecordState& s, std::vector<double>&) { Stretch_Digital_Word(s, 1, 0, 340); }, 9},
        {"no stored samples",
         [](RecordState& s, std::vector<double>&) { resampleRecordTo20SamplesPerCycle(s, 1, 0); },
         9},
        {"more stored samples than the reader keeps",
         [](RecordState& s, std::vector<double>&) { resampleRecordTo20SamplesPerCycle(s, 1, 341); },
         9},
    };
    for (const Case& c : cases) {
        readStoredRecord();
        std::vector<double> x = readerAxes();
        EXPECT_EQ(errorNumber([&] { c.call(state, x); }), c.error) << c.name;
    }
}

// The spline routines alone, on uneven knots.
TEST(Spline, ReproducesPolynomialsItCanRepresent)
{
    struct Case
    {
        std::string name;
        std::function<double(double)> f, second;
        double startSlope, endSlope;
    };
    const std::vector<double> knots{-2.0, -1.3, 0.0, 0.4, 1.5, 2.2, 3.0};
    const auto cubic = [](double t) { return 0.5 * t * t * t - 2 * t * t + t + 3; };
    const auto cubicSlope = [](double t) { return 1.5 * t * t - 4 * t + 1; };
    const std::vector<Case> cases{
        // Clamped ends with the true slopes: the spline is the cubic itself.
        {"clamped cubic", cubic, [](double t) { return 3 * t - 4; }, cubicSlope(knots.front()),
         cubicSlope(knots.back())},
        // Slopes above 0.99e30 give natural ends, which a straight line satisfies.
        {"natural line", [](double t) { return 2.5 * t - 1; }, [](double) { return 0.0; }, 1e30,
         1e30},
    };
    const int16_t n = static_cast<int16_t>(knots.size());
    std::vector<double> x{0.0}, y{0.0};
    for (const Case& c : cases) {
        x.resize(1);
        y.resize(1);
        for (const double k : knots) {
            x.push_back(k);
            y.push_back(c.f(k));
        }
        std::vector<double> y2;
        Spline_Second_Derivatives(x, y, n, c.startSlope, c.endSlope, y2);
        for (int i = 1; i <= n; ++i)
            EXPECT_NEAR(y2[i], c.second(x[i]), 1e-9) << c.name << " knot " << i;
        // Inside, on the knots, and outside (the end cubic, extended).
        for (const double t : {-2.0, -1.7, -0.2, 0.0, 0.4, 1.0, 2.9, 3.0, -2.5, 3.6})
            EXPECT_NEAR(Spline_Value(x, y, y2, n, t), c.f(t), 1e-9) << c.name << " at " << t;
    }
}
