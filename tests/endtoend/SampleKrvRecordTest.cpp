#include "tools/fixtures/quelvor/SampleKrvRecord.h"
#include "tools/fixtures/quelvor/KrvFixture.h"

#include "common/FileIo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

using namespace fixtures;
using Complex = std::complex<double>;

namespace {

class SampleKrvRecord : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        record_ = new KrvRecordSpec(makeSampleKrvRecord());
        facts_ = new SampleKrvFacts(sampleKrvFacts());
    }
    static void TearDownTestSuite()
    {
        delete record_;
        delete facts_;
    }

    static const KrvSampleSpec& sample(int n) { return record_->samples.at(n - 1); }
    static KrvScaleFactors factors() { return krvScaleFactors(*record_); }

    // Amperes or volts of an analog channel at sample n (1-based).
    static double analog(int channel, int n)
    {
        const double f = channel <= 3 ? factors().current : factors().voltage;
        return sample(n).words[analogChannelWord(channel)] * f;
    }
    // One-cycle RMS phasor of the 20 samples ending at n, referred to the
    // window's first sample.
    static Complex phasor(int channel, int n)
    {
        Complex sum;
        for (int j = 0; j < 20; ++j)
            sum += analog(channel, n - 19 + j) * std::polar(1.0, -2 * std::numbers::pi * j / 20);
        return sum * (std::numbers::sqrt2 / 20);
    }
    // The relay's own phasor (0 Ia, 1 Ib, 2 Ic, 3 Ip, 4 Va, 5 Vb, 6 Vc).
    static Complex relayPhasor(int quantity, int n)
    {
        const double f = (quantity <= 3 ? factors().current : factors().voltage) / kKrvPhasorRoot2;
        return {sample(n).words[phasorValueWord(2 * quantity)] * f,
                sample(n).words[phasorValueWord(2 * quantity + 1)] * f};
    }

    static KrvRecordSpec* record_;
    static SampleKrvFacts* facts_;
};

KrvRecordSpec* SampleKrvRecord::record_ = nullptr;
SampleKrvFacts* SampleKrvRecord::facts_ = nullptr;

} // namespace

TEST_F(SampleKrvRecord, ShippedFileIsTheGeneratorsOutput)
{
    const std::vector<std::uint8_t> shipped =
        common::readFileBytes(std::string(SUITE_SOURCE_DIR) + "/data/Sample.krv");
    EXPECT_TRUE(shipped == writeKrvRecord(*record_))
        << "data/Sample.krv is out of date: regenerate it with make_sample_records";
}

TEST_F(SampleKrvRecord, HeaderDescribesTheModelledFault)
{
    EXPECT_EQ(record_->samples.size(), 340u);
    EXPECT_EQ(record_->firmwareCode, 231);
    EXPECT_EQ(record_->faultTypeCode, 1); // AG
    EXPECT_EQ(record_->lineLengthInKm, 1);
    EXPECT_EQ(record_->faultDistance, static_cast<float>(facts_->faultDistanceKm));
    EXPECT_EQ(Complex(record_->lineR1PerUnit, record_->lineX1PerUnit), facts_->z1OhmPerKm);
    EXPECT_NEAR(std::abs(std::polar<double>(record_->k0Magnitude,
                                            record_->k0Angle * std::numbers::pi / 180) -
                         facts_->k0),
                0, 1e-12);
    // The steady fault state obeys the ground loop of the fault computation.
    const Complex loop = facts_->z1OhmPerKm * facts_->faultDistanceKm *
                         (facts_->faultIa + facts_->k0 * facts_->faultI0);
    EXPECT_NEAR(std::abs(loop - facts_->faultVa), 0, 1e-9);
}

TEST_F(SampleKrvRecord, WaveformsGiveTheHeadersDistance)
{
    // Four cycles into the fault the offset has mostly decayed: the reactance
    // of Va / (Ia + K0 I0) over X1 is the header's distance, from the analog
    // channels and from the relay's own phasors alike.
    const int n = facts_->timeZeroSample + 80;
    ASSERT_LT(n, facts_->phaseAClearSample);
    auto distance = [&](Complex va, Complex ia, Complex ib, Complex ic) {
        const Complex i0 = (ia + ib + ic) / 3.0;
        return (va / (ia + facts_->k0 * i0)).imag() / facts_->z1OhmPerKm.imag();
    };
    EXPECT_NEAR(distance(phasor(6, n), phasor(0, n), phasor(1, n), phasor(2, n)),
                facts_->faultDistanceKm, 0.3);
    EXPECT_NEAR(
        distance(relayPhasor(4, n), relayPhasor(0, n), relayPhasor(1, n), relayPhasor(2, n)),
        facts_->faultDistanceKm, 0.3);
    // The relay's phasors are those of its own samples, in the record's slots.
    for (const auto& [quantity, channel] :
         {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 6}, {5, 7}, {6, 8}})
        EXPECT_NEAR(std::abs(relayPhasor(quantity, n) - phasor(channel, n)), 0, 0.01) << quantity;
    // Ip is the residual current.
    EXPECT_NEAR(std::abs(phasor(3, n) - (phasor(0, n) + phasor(1, n) + phasor(2, n))), 0, 0.02);
}

TEST_F(SampleKrvRecord, LoadFaultAndClearing)
{
    const int t0 = facts_->timeZeroSample;
    const int clear = facts_->phaseAClearSample;
    // Balanced prefault: equal magnitudes, nominal voltage.
    for (const int channel : {0, 1, 2})
        EXPECT_NEAR(std::abs(phasor(channel, t0 - 1)), std::abs(facts_->prefaultIa), 0.02);
    for (const int channel : {6, 7, 8})
        EXPECT_NEAR(std::abs(phasor(channel, t0 - 1)), 67.4, 0.5);
    // The fault current peaks above its steady peak: a decaying offset.
    double peak = 0;
    for (int n = t0; n < t0 + 20; ++n)
        peak = std::max(peak, std::abs(analog(0, n)));
    EXPECT_GT(peak, 1.2 * std::numbers::sqrt2 * std::abs(facts_->faultIa));
    // Clearing 4 to 5 cycles after time zero; no current afterwards.
    EXPECT_GE(clear, t0 + 80);
    EXPECT_LE(clear, t0 + 100);
    EXPECT_NE(analog(0, clear - 1), 0);
    for (int n = clear + 10; n <= 340; ++n)
        for (const int channel : {0, 1, 2, 3})
            ASSERT_EQ(analog(channel, n), 0) << channel << " at " << n;
}

TEST_F(SampleKrvRecord, ProtectionPicksUpThenTrips)
{
    auto firstSet = [&](int word, int bit) {
        for (int n = 1; n <= 340; ++n)
            if (digitalWord(sample(n), word) >> bit & 1)
                return n;
        return 0;
    };
    const int t0 = facts_->timeZeroSample;
    const int zone1 = firstSet(0, 1);    // Z1 Ground A
    const int trip = firstSet(9, 1);     // Z1 TRIP
    const int contact = firstSet(15, 2); // output "Trip (A)"
    EXPECT_GT(zone1, t0);
    EXPECT_GT(trip, zone1);
    EXPECT_GT(contact, trip);
    EXPECT_LT(contact, facts_->phaseAClearSample);
    EXPECT_GT(firstSet(13, 14), facts_->phaseAClearSample); // breaker open
    EXPECT_EQ(digitalWord(sample(340), 0), 0);
}
