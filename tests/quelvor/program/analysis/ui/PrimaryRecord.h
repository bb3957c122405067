#pragma once
// A COMTRADE record of a 138 kV line's primary values, as a utility's
// recorder keeps them: 32 samples a cycle at 60 Hz, currents in amperes and
// voltages in kilovolts, 134 kV RMS to ground, an A-to-ground fault from
// sample 73 on (2.4 kA, Va down to 60 kV). Its channels stand in the order the
// analysis windows read (six currents, then six voltages).

#include "tools/fixtures/quelvor/ComtradeFixture.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>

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

} // namespace testsupport
