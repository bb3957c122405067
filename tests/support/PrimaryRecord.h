#pragma once
// A COMTRADE record of a 138 kV line's primary values, as a utility's
// recorder keeps them: 32 samples a cycle at 60 Hz, currents in amperes and
// voltages in kilovolts, 134 kV RMS to ground, an A-to-ground fault from
// sample 73 on (2.4 kA, Va down to 60 kV). Its channels stand in the order the
// analysis windows read (six currents, then six voltages).

#include "tools/fixtures/quelvor/ComtradeFixture.h"
#include "tools/fixtures/quelvor/FaultRecordGenerator.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace testsupport {

inline constexpr double kPrimaryKilovolts = 134;

// Writes folder/base.cfg and folder/base.dat; gives the .cfg path.
inline std::string writePrimaryKvRecord(const std::string& folder,
                                        const std::string& base = "Primary138")
{
    fixtures::ComtradeRecordSpec spec;
    spec.station = "North 138kV";
    spec.device = "Line 4";
    spec.rate = "1920";
    const char* ids[12] = {"IA", "IB", "IC", "IN", "3I0", "I2",
                           "VA", "VB", "VC", "VS", "3V0", "V2"};
    for (int c = 0; c < 12; ++c)
        spec.analogs.push_back({ids[c], c < 6 ? "A" : "kV", c < 6 ? "0.1" : "0.01", "0"});
    const double root2 = std::sqrt(2.0), third = 2 * std::numbers::pi / 3;
    for (int k = 1; k <= 320; ++k) {
        fixtures::ComtradeSample s;
        s.number = k;
        const double t = 2 * std::numbers::pi * k / 32;
        const bool fault = k > 72;
        const double I[3] = {fault ? 2400.0 : 420.0, 420, 420};
        const double V[3] = {fault ? 60.0 : kPrimaryKilovolts, kPrimaryKilovolts,
                             kPrimaryKilovolts};
        double residualI = 0, residualV = 0;
        for (int p = 0; p < 3; ++p) {
            const double i = root2 * I[p] * std::sin(t - p * third - 1.2);
            residualI += i;
            s.analog.push_back(static_cast<int32_t>(std::lround(i / 0.1)));
        }
        s.analog.push_back(static_cast<int32_t>(std::lround(residualI / 0.1)));
        s.analog.push_back(static_cast<int32_t>(std::lround(residualI / 0.1)));
        s.analog.push_back(0);
        for (int p = 0; p < 3; ++p) {
            const double v = root2 * V[p] * std::sin(t - p * third);
            residualV += v;
            s.analog.push_back(static_cast<int32_t>(std::lround(v / 0.01)));
        }
        s.analog.push_back(
            static_cast<int32_t>(std::lround(root2 * kPrimaryKilovolts * std::sin(t) / 0.01)));
        s.analog.push_back(static_cast<int32_t>(std::lround(residualV / 0.01)));
        s.analog.push_back(0);
        spec.samples.push_back(s);
    }
    const std::string path = folder + "/" + base + ".cfg";
    std::ofstream(path, std::ios::binary) << fixtures::comtradeConfigText(spec);
    std::ofstream(folder + "/" + base + ".dat", std::ios::binary)
        << fixtures::comtradeDataBytes(spec);
    return path;
}

// A generated fault (FaultRecordGenerator) written as a recorder of a line's
// primary values keeps it: currents in amperes through 300:1 current
// transformers, voltages in kilovolts through 2000:1 voltage transformers,
// 20 samples a cycle at 60 Hz; load before time zero (sample 40), the steady
// fault from there on. Channels in the analysis order (Ia, Ib, Ic, Ip, 3Io,
// 3I2a, Va, Vb, Vc, Vs, 3Vo, 3V2a; Ip, 3I2a, Vs and 3V2a hold nothing).
struct PrimaryAmpereRecord
{
    std::string path; // the .cfg
    // The model's largest current and voltage phasor, RMS primary amperes
    // and kilovolts: the load, the fault and the residual current.
    double largestAmperes = 0;
    double largestKilovolts = 0;
};

inline constexpr double kPrimaryCtRatio = 300;
inline constexpr double kPrimaryVtRatio = 2000;

inline PrimaryAmpereRecord writePrimaryAmpereRecord(const std::string& folder,
                                                    const std::string& base = "PrimaryAmps")
{
    fixtures::FaultRecordSpec fault;
    fault.remoteLagDeg = 20; // load flowing out into the line
    fault.sampleCount = 200;
    const fixtures::FaultRecordFacts f = fixtures::faultRecordFacts(fault);
    fixtures::ComtradeRecordSpec spec;
    spec.station = "West 230kV";
    spec.rate = "1200";
    const char* ids[12] = {"IA", "IB", "IC", "IP", "3IO", "3I2",
                           "VA", "VB", "VC", "VS", "3VO", "3V2"};
    for (int c = 0; c < 12; ++c)
        spec.analogs.push_back(
            {ids[c], c < 6 ? "A" : "kV", "0.001", "0", c < 6 ? "300,1,P" : "2000,1,P"});
    PrimaryAmpereRecord written;
    for (const auto* set : {&f.prefaultI, &f.faultI})
        for (const auto& i : *set)
            written.largestAmperes = std::max(written.largestAmperes, std::abs(i));
    for (const auto* set : {&f.prefaultV, &f.faultV})
        for (const auto& v : *set)
            written.largestKilovolts = std::max(written.largestKilovolts, std::abs(v));
    const auto sum = [](const fixtures::PhaseSet& s) { return s[0] + s[1] + s[2]; };
    written.largestAmperes =
        kPrimaryCtRatio *
        std::max({written.largestAmperes, std::abs(sum(f.prefaultI)), std::abs(sum(f.faultI))});
    written.largestKilovolts *= kPrimaryVtRatio / 1000;
    const double omega = 2 * std::numbers::pi * 60;
    const auto at = [&](std::complex<double> phasor, double t) {
        return std::sqrt(2.0) * std::real(phasor * std::polar(1.0, omega * t));
    };
    for (int n = 1; n <= fault.sampleCount; ++n) {
        const double t = static_cast<double>(n - fault.timeZeroSample) / 1200;
        const bool faulted = n >= fault.timeZeroSample;
        const auto& v = faulted ? f.faultV : f.prefaultV;
        const auto& i = faulted ? f.faultI : f.prefaultI;
        std::vector<int32_t> raw(12, 0);
        for (size_t p = 0; p < 3; ++p) {
            raw[p] = static_cast<int32_t>(std::lround(at(i[p], t) * kPrimaryCtRatio * 1000));
            raw[6 + p] =
                static_cast<int32_t>(std::lround(at(v[p], t) * kPrimaryVtRatio / 1000 * 1000));
        }
        raw[4] = raw[0] + raw[1] + raw[2];
        raw[10] = raw[6] + raw[7] + raw[8];
        spec.samples.push_back({n, raw, {}});
    }
    written.path = folder + "/" + base + ".cfg";
    std::ofstream(written.path, std::ios::binary) << fixtures::comtradeConfigText(spec);
    std::ofstream(folder + "/" + base + ".dat", std::ios::binary)
        << fixtures::comtradeDataBytes(spec);
    return written;
}

} // namespace testsupport
