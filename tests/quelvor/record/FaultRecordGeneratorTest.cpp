#include "tools/fixtures/quelvor/FaultRecordGenerator.h"

#include "quelvor/record/KrvRecordReader.h"
#include "quelvor/record/RecordModel.h"

#include "support/RecordReads.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

using namespace fixtures;
using Complex = std::complex<double>;

namespace {

// The line as a KRV720 header holds it: single precision.
const Complex kZ1PerUnit{0.1f, 0.5f};

FaultRecordSpec specOf(FaultType type, double distance, RelayEnd end)
{
    FaultRecordSpec s;
    s.type = type;
    s.distance = distance;
    s.relayAt = end;
    return s;
}

FaultRecordFacts factsAt(FaultRecordSpec s, RelayEnd end)
{
    s.relayAt = end;
    return faultRecordFacts(s);
}

// Distance from the relay's end, units.
double distanceFrom(const FaultRecordSpec& s, RelayEnd end)
{
    return (end == RelayEnd::Local ? s.distance : 1 - s.distance) * s.lineLength;
}

double relativeError(Complex got, Complex expected)
{
    return std::abs(got - expected) / std::abs(expected);
}

// Each fault type by what it means: the phases it joins, whether to ground.
struct FaultCase
{
    FaultType type;
    const char* name;
    std::string phases;
    bool ground;

    bool touches(int p) const
    {
        return phases.find(static_cast<char>('A' + p)) != std::string::npos;
    }
};

const FaultCase kFaultCases[] = {
    {FaultType::AG, "AG", "A", true},    {FaultType::BG, "BG", "B", true},
    {FaultType::CG, "CG", "C", true},    {FaultType::AB, "AB", "AB", false},
    {FaultType::BC, "BC", "BC", false},  {FaultType::CA, "CA", "AC", false},
    {FaultType::ABG, "ABG", "AB", true}, {FaultType::BCG, "BCG", "BC", true},
    {FaultType::CAG, "CAG", "AC", true}, {FaultType::ABC, "ABC", "ABC", false},
};

// The measuring loops of a fault: phase-to-ground (the phase's voltage over
// its K0-compensated current) and phase-to-phase ones.
struct Loop
{
    int p;
    int q; // -1: the ground loop of phase p
};

std::vector<Loop> loopsOf(const FaultCase& c)
{
    std::vector<Loop> loops;
    for (int p = 0; p < 3; ++p) {
        // A three-phase fault is balanced: each phase's own loop sees it too.
        if (c.touches(p) && (c.ground || c.phases.size() == 3))
            loops.push_back({p, -1});
        for (int q = p + 1; q < 3; ++q) {
            if (c.touches(p) && c.touches(q))
                loops.push_back({p, q});
        }
    }
    return loops;
}

Complex loopImpedance(const FaultRecordFacts& f, Loop loop)
{
    if (loop.q < 0)
        return f.faultV[loop.p] / (f.faultI[loop.p] + f.k0 * f.faultI0);
    return (f.faultV[loop.p] - f.faultV[loop.q]) / (f.faultI[loop.p] - f.faultI[loop.q]);
}

std::string loopName(Loop loop)
{
    const std::string p(1, static_cast<char>('A' + loop.p));
    return loop.q < 0 ? p + "G" : p + static_cast<char>('A' + loop.q);
}

// Voltage at the fault point from one end's phasors: the bus voltage less
// the drop along the line, Z1 x D x (I + K0 x I0) per phase.
PhaseSet faultPointVoltage(const FaultRecordFacts& f)
{
    PhaseSet v;
    for (std::size_t p = 0; p < 3; ++p)
        v[p] = f.faultV[p] - f.z1PerUnit * f.distance * (f.faultI[p] + f.k0 * f.faultI0);
    return v;
}

struct FaultTypes : testing::TestWithParam<FaultCase>
{
};

std::string typeCaseName(const testing::TestParamInfo<FaultCase>& info)
{
    return info.param.name;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(AllTypes, FaultTypes, testing::ValuesIn(kFaultCases), typeCaseName);

TEST_P(FaultTypes, BoltedFaultLoopsMeasureTheLineToTheFaultFromEitherEnd)
{
    for (const double d : {0.15, 0.5, 0.8}) {
        for (const bool loaded : {false, true}) {
            FaultRecordSpec s = specOf(GetParam().type, d, RelayEnd::Local);
            s.remoteLagDeg = loaded ? 12 : 0;
            for (const RelayEnd end : {RelayEnd::Local, RelayEnd::Remote}) {
                const FaultRecordFacts f = factsAt(s, end);
                const Complex expected = kZ1PerUnit * distanceFrom(s, end);
                for (const Loop loop : loopsOf(GetParam())) {
                    EXPECT_LT(relativeError(loopImpedance(f, loop), expected), 1e-3)
                        << loopName(loop) << " d " << d << (loaded ? " loaded" : "")
                        << (end == RelayEnd::Local ? " local" : " remote");
                }
            }
        }
    }
}

TEST_P(FaultTypes, BothEndsMeetAtTheFaultPoint)
{
    // Through a fault resistance, with load: the voltage the two ends see at
    // the fault point is one; the changes of their currents add up to the
    // fault's current; each faulted phase stands Rf x its current above the
    // star point, which is ground for a ground fault; sound phases feed no
    // fault current.
    for (const double rf : {0.0, 3.0}) {
        FaultRecordSpec s = specOf(GetParam().type, 0.375, RelayEnd::Local);
        s.lineLength = 50;
        s.faultResistanceOhm = rf;
        s.remoteLagDeg = 15;
        const FaultRecordFacts local = factsAt(s, RelayEnd::Local);
        const FaultRecordFacts remote = factsAt(s, RelayEnd::Remote);
        const PhaseSet vLocal = faultPointVoltage(local);
        const PhaseSet vRemote = faultPointVoltage(remote);
        const FaultCase& c = GetParam();
        const double scale = std::abs(local.prefaultV[0]);
        const double amps =
            std::max({std::abs(local.faultPointI[0]), std::abs(local.faultPointI[1]),
                      std::abs(local.faultPointI[2])});
        Complex star;
        bool first = true;
        Complex sum;
        for (std::size_t p = 0; p < 3; ++p) {
            SCOPED_TRACE("Rf " + std::to_string(rf) + " phase " + std::to_string(p));
            EXPECT_LT(std::abs(vLocal[p] - vRemote[p]), 1e-9 * scale);
            const Complex changes =
                local.faultI[p] - local.prefaultI[p] + remote.faultI[p] - remote.prefaultI[p];
            EXPECT_LT(std::abs(changes - local.faultPointI[p]), 1e-9 * amps);
            EXPECT_EQ(local.faultPointI[p], remote.faultPointI[p]);
            sum += local.faultPointI[p];
            if (!c.touches(static_cast<int>(p))) {
                EXPECT_LT(std::abs(local.faultPointI[p]), 1e-9 * amps);
                continue;
            }
            const Complex aboveRf = vLocal[p] - rf * local.faultPointI[p];
            if (first)
                star = aboveRf;
            first = false;
            EXPECT_LT(std::abs(aboveRf - star), 1e-9 * scale);
        }
        if (c.ground) {
            EXPECT_LT(std::abs(star), 1e-9 * scale);
        } else {
            EXPECT_LT(std::abs(sum), 1e-9 * amps);
        }
        // Prefault load leaves one bus and enters the other.
        EXPECT_GT(std::abs(local.prefaultI[0]), 0.1);
        EXPECT_LT(std::abs(local.prefaultI[0] + remote.prefaultI[0]), 1e-12);
    }
}

TEST_P(FaultTypes, RadialLineSoundPhasesCarryOnlyTheirLoad)
{
    // Fed from one end only, the relay carries the whole fault current: the
    // sound phases keep their prefault current (a radial line without a far
    // source has none), and a phase-to-phase loop reads D x Z1 + Rf.
    FaultRecordSpec s = specOf(GetParam().type, 0.6, RelayEnd::Local);
    s.remote.reset();
    s.faultResistanceOhm = 2;
    const FaultRecordFacts f = faultRecordFacts(s);
    const FaultCase& c = GetParam();
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_LT(std::abs(f.faultI[p] - f.faultPointI[p]), 1e-9) << p;
        if (c.touches(static_cast<int>(p))) {
            EXPECT_GT(std::abs(f.faultI[p]), 1) << p;
        } else {
            EXPECT_LT(std::abs(f.faultI[p] - f.prefaultI[p]), 1e-9) << p;
        }
    }
    const Complex expected = kZ1PerUnit * distanceFrom(s, RelayEnd::Local) + 2.0;
    for (const Loop loop : loopsOf(GetParam())) {
        if (loop.q >= 0 || c.phases.size() == 3) {
            EXPECT_LT(relativeError(loopImpedance(f, loop), expected), 1e-9) << loopName(loop);
        }
    }
}

// ---------------------------------------------------------------------------
// The written record, read back through the KRV720 reader

namespace {

struct ReadBack : testing::TestWithParam<int> // samples per cycle
{
    testsupport::TempFolder folder;
    quelvor::record::RecordState state;

    void read(const FaultRecordSpec& spec, int slot, const std::string& name)
    {
        const std::string path = writeFaultKrvRecord(spec, folder.path(), name);
        const quelvor::record::RecordRead r =
            testsupport::readRecordInto(state, slot, path, [&](quelvor::record::RecordRead table) {
                return quelvor::record::Read_KRV_Binary_File(path, std::move(table), {});
            });
        ASSERT_FALSE(r.refused);
    }

    // One-cycle RMS phasor of an analog channel over the N samples ending at
    // n, turned back to time zero like the facts' phasors.
    Complex phasor(int slot, int channel, int n) const
    {
        const auto& rec = state.OscFile[static_cast<std::size_t>(slot)];
        const int perCycle = state.SamplesPerCycle;
        const int first = n - perCycle + 1;
        Complex sum;
        for (int j = 0; j < perCycle; ++j)
            sum += static_cast<double>(rec.AnalogSamples.at(channel, first + j)) *
                   std::polar(1.0, -2 * std::numbers::pi * j / perCycle);
        return sum * (std::numbers::sqrt2 / perCycle) * toTimeZero(slot, first);
    }
    // The relay's own phasor (0 Ia, 1 Ib, 2 Ic, 3 Ip, 4 Va, 5 Vb, 6 Vc),
    // referred like the analog one.
    Complex relayPhasor(int slot, int quantity, int n) const
    {
        const auto& rec = state.OscFile[static_cast<std::size_t>(slot)];
        const Complex value{rec.RelayPhasorSamples.at(2 * quantity, n),
                            rec.RelayPhasorSamples.at(2 * quantity + 1, n)};
        return value * toTimeZero(slot, n - state.SamplesPerCycle + 1);
    }
    Complex toTimeZero(int slot, int sample) const
    {
        const int t0 = state.OscFile[static_cast<std::size_t>(slot)].TimeZeroSample;
        return std::polar(1.0, -2 * std::numbers::pi * (sample - t0) / state.SamplesPerCycle);
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(SamplesPerCycle, ReadBack, testing::Values(16, 20),
                         [](const testing::TestParamInfo<int>& info) {
                             return "N" + std::to_string(info.param);
                         });

TEST_P(ReadBack, BothEndsReadBackWithTheirFaultAndLoad)
{
    FaultRecordSpec spec = specOf(FaultType::BCG, 0.3, RelayEnd::Local);
    spec.samplesPerCycle = GetParam();
    spec.remoteLagDeg = 10;
    spec.faultResistanceOhm = 1;
    spec.sampleCount = 260;
    read(spec, 0, "local.krv");
    spec.relayAt = RelayEnd::Remote;
    read(spec, 1, "remote.krv");

    const int n = GetParam();
    EXPECT_EQ(state.SampleCount, 260);
    EXPECT_EQ(state.SamplesPerCycle, n);
    EXPECT_FLOAT_EQ(state.SystemFrequency, 60.0f);
    EXPECT_FLOAT_EQ(state.SampleRate, static_cast<float>(60 * n));
    for (const RelayEnd end : {RelayEnd::Local, RelayEnd::Remote}) {
        const int slot = end == RelayEnd::Local ? 0 : 1;
        SCOPED_TRACE(slot);
        const auto& rec = state.OscFile[static_cast<std::size_t>(slot)];
        const FaultRecordFacts f = factsAt(spec, end);
        EXPECT_EQ(rec.TimeZeroSample, 40);
        EXPECT_EQ(f.timeZeroSample, 40);
        EXPECT_EQ(rec.FaultTypeCode, 8); // BCG
        EXPECT_FLOAT_EQ(rec.FaultDistance, static_cast<float>(distanceFrom(spec, end)));
        EXPECT_EQ(rec.LineLengthInKm, 1);
        EXPECT_EQ(Complex(rec.LineR1PerUnit, rec.LineX1PerUnit), kZ1PerUnit);
        EXPECT_FLOAT_EQ(rec.K0Magnitude, 2.0f);
        EXPECT_FLOAT_EQ(rec.K0Angle, 0.0f);

        // The prefault cycle ends just before time zero; a fault cycle three
        // cycles on lies before the breaker opens.
        const int prefault = 39;
        const int fault = 40 + 3 * n;
        ASSERT_LT(fault, f.firstClearedSample);
        constexpr std::array<int, 6> kChannel{6, 7, 8, 0, 1, 2};
        for (std::size_t p = 0; p < 3; ++p) {
            SCOPED_TRACE(p);
            const std::array<std::pair<Complex, Complex>, 4> checks{{
                {phasor(slot, kChannel[p], prefault), f.prefaultV[p]},
                {phasor(slot, kChannel[p + 3], prefault), f.prefaultI[p]},
                {phasor(slot, kChannel[p], fault), f.faultV[p]},
                {phasor(slot, kChannel[p + 3], fault), f.faultI[p]},
            }};
            for (const auto& [got, expected] : checks)
                EXPECT_LT(std::abs(got - expected), 0.02 + 2e-3 * std::abs(expected));
            EXPECT_LT(std::abs(relayPhasor(slot, static_cast<int>(p) + 4, fault) - f.faultV[p]),
                      0.03 + 2e-3 * std::abs(f.faultV[p]));
            EXPECT_LT(std::abs(relayPhasor(slot, static_cast<int>(p), fault) - f.faultI[p]),
                      0.03 + 2e-3 * std::abs(f.faultI[p]));
        }
        // Ip is the residual current.
        EXPECT_LT(std::abs(phasor(slot, 3, fault) - 3.0 * f.faultI0), 0.03);
        // The faulted BC loop of the samples gives the header's distance.
        const Complex zbc = (phasor(slot, 7, fault) - phasor(slot, 8, fault)) /
                            (phasor(slot, 1, fault) - phasor(slot, 2, fault));
        EXPECT_NEAR(zbc.imag() / kZ1PerUnit.imag(), rec.FaultDistance, 0.01 * spec.lineLength);
    }
}

TEST(FaultRecordWaveforms, OffsetKeepsTheCurrentWholeAtInceptionThenDecays)
{
    // With the offset the currents go on from their load values at time
    // zero; without it they jump to the fault's. Ten time constants on, the
    // two records agree.
    FaultRecordSpec spec = specOf(FaultType::AG, 0.2, RelayEnd::Local);
    spec.remoteLagDeg = 20;
    spec.inceptionAngleDeg = 90; // EMF through zero: the most offset
    spec.sampleCount = 300;
    spec.faultCycles = 12;
    const FaultRecordFacts facts = faultRecordFacts(spec);
    const KrvRecordSpec plain = makeFaultKrvRecord(spec);
    spec.decayingOffset = true;
    const FaultRecordFacts offsetFacts = faultRecordFacts(spec);
    const KrvRecordSpec offset = makeFaultKrvRecord(spec);
    ASSERT_GT(offsetFacts.offsetTimeConstantSeconds, 0);
    EXPECT_EQ(facts.offsetTimeConstantSeconds, 0);

    const KrvScaleFactors factors = krvScaleFactors(plain);
    auto amps = [&](const KrvRecordSpec& r, int channel, int n) {
        return r.samples.at(static_cast<std::size_t>(n - 1)).words[analogChannelWord(channel)] *
               factors.current;
    };
    const double tolerance = 2 * factors.current;
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_NEAR(amps(offset, p, 40), std::numbers::sqrt2 * facts.prefaultI[p].real(),
                    tolerance);
        EXPECT_NEAR(amps(plain, p, 40), std::numbers::sqrt2 * facts.faultI[p].real(), tolerance);
    }
    EXPECT_GT(std::abs(amps(offset, 0, 41) - amps(plain, 0, 41)), 1.0);
    const int settled =
        40 + static_cast<int>(std::ceil(10 * offsetFacts.offsetTimeConstantSeconds * 1200));
    ASSERT_LT(settled + 20, offsetFacts.firstClearedSample);
    for (int n = settled; n < settled + 20; ++n)
        EXPECT_NEAR(amps(offset, 0, n), amps(plain, 0, n), 0.01 * std::abs(facts.faultI[0]));
    // Once the breaker has opened, no current flows.
    EXPECT_EQ(amps(offset, 0, 300), 0);
}

TEST(FaultRecordSpecChecks, RefusesWhatTheModelOrTheFormatCannotHold)
{
    auto spec = [](auto change) {
        FaultRecordSpec s;
        change(s);
        return s;
    };
    const std::vector<FaultRecordSpec> unsolvable{
        spec([](FaultRecordSpec& s) { s.distance = 1.2; }),
        spec([](FaultRecordSpec& s) { s.lineLength = 0; }),
        spec([](FaultRecordSpec& s) { s.samplesPerCycle = 2; }),
        spec([](FaultRecordSpec& s) { s.timeZeroSample = 201; }),
    };
    for (const FaultRecordSpec& s : unsolvable)
        EXPECT_THROW(faultRecordFacts(s), std::invalid_argument);
    const std::vector<FaultRecordSpec> notKrv{
        spec([](FaultRecordSpec& s) { s.timeZeroSample = 30; }),
        spec([](FaultRecordSpec& s) { s.sampleCount = 341; }),
    };
    for (const FaultRecordSpec& s : notKrv) {
        EXPECT_NO_THROW(faultRecordFacts(s));
        EXPECT_THROW(makeFaultKrvRecord(s), std::invalid_argument);
    }
}
