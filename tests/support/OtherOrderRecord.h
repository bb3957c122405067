#pragma once
// A COMTRADE record as a recorder of another maker keeps a line's channels:
// IA, IB, IC, IN, then VA, VB, VC, VN, currents in amperes and voltages in
// kilovolts, 1200 samples a second at 60 Hz. Its voltages stand where the
// relay's order has currents.

#include "tools/fixtures/quelvor/ComtradeFixture.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>

namespace testsupport {

// Writes folder/base.cfg and folder/base.dat; gives the .cfg path.
inline std::string writeOtherOrderRecord(const std::string& folder,
                                         const std::string& base = "OtherOrder")
{
    fixtures::ComtradeRecordSpec spec;
    const char* ids[8] = {"IA", "IB", "IC", "IN", "VA", "VB", "VC", "VN"};
    const char* phases[8] = {"A", "B", "C", "N", "A", "B", "C", "N"};
    for (int c = 0; c < 8; ++c) {
        fixtures::ComtradeAnalogSpec a{ids[c], c < 4 ? "A" : "kV", "0.01", "0"};
        a.phase = phases[c];
        spec.analogs.push_back(a);
    }
    const double third = 2 * std::numbers::pi / 3;
    for (int k = 1; k <= 240; ++k) {
        fixtures::ComtradeSample s;
        s.number = k;
        const double t = 2 * std::numbers::pi * k / 20;
        for (int p = 0; p < 3; ++p)
            s.analog.push_back(static_cast<int32_t>(std::lround(500 * std::sin(t - p * third))));
        s.analog.push_back(0);
        for (int p = 0; p < 3; ++p)
            s.analog.push_back(static_cast<int32_t>(std::lround(9000 * std::sin(t - p * third))));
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
