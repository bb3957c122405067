#pragma once
// The two ends of one generated fault (FaultRecordGenerator) as two
// different recorders keep them, written as COMTRADE records: other channel
// names and counts, other digital channels, other units. Both keep the
// relays' order (currents first, then voltages), so that every analysis
// window takes them.
//
//  - the local end: twelve channels IA ... V2 in primary amperes (1000:1)
//    and kilovolts (2000:1), three digital channels; its fault currents pass
//    a kiloampere, so the record is kept in kA and kV;
//  - the remote end: nine channels Ia ... Vc in secondary amperes and volts,
//    one digital channel.
//
// 1200 samples a second at 60 Hz, load before time zero (sample 40), the
// steady fault from there on.

#include "tools/fixtures/quelvor/ComtradeFixture.h"
#include "tools/fixtures/quelvor/FaultRecordGenerator.h"

#include <cmath>
#include <complex>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace testsupport {

struct EndRecord
{
    std::string path; // the .cfg
    std::vector<std::string> names, units;
    // Each digital channel and the first sample it is set at.
    std::vector<std::pair<std::string, int>> digitals;
    // The model's fault-cycle phasors in the record's own stored unit
    // (kA and kV for the local end, A and V for the remote one), channel
    // by channel: Ia, Ib, Ic, Va, Vb, Vc at 0, 1, 2, 6, 7, 8.
    std::vector<double> faultRms;
    // The digital channels set at a sample, in channel order.
    std::vector<std::string> setAt(int sample) const
    {
        std::vector<std::string> set;
        for (const auto& [name, from] : digitals)
            if (sample >= from)
                set.push_back(name);
        return set;
    }
};

inline constexpr int kTwoEndSamples = 200;
inline constexpr int kTwoEndTimeZero = 40;

inline EndRecord writeEndRecord(const std::string& folder, bool local)
{
    fixtures::FaultRecordSpec fault;
    fault.remoteLagDeg = 20;
    fault.relayAt = local ? fixtures::RelayEnd::Local : fixtures::RelayEnd::Remote;
    const fixtures::FaultRecordFacts f = fixtures::faultRecordFacts(fault);
    EndRecord end;
    const double ct = local ? 1000 : 1, vt = local ? 2000 : 1;
    // File units per model unit, and stored units per file unit.
    const double fileI = ct, fileV = local ? vt / 1000 : 1;
    // The local end's kV stay kV; its amperes are kept as kA.
    const double storedI = local ? 1.0 / 1000 : 1, storedV = 1;
    // Counts per file unit: binary data holds 16 bits.
    const double counts = local ? 1000 : 100;
    end.names =
        local ? std::vector<std::string>{"IA", "IB", "IC", "IP", "3I0", "I2",
                                         "VA", "VB", "VC", "VS", "3V0", "V2"}
              : std::vector<std::string>{"Ia", "Ib", "Ic", "Ip", "Ir", "In", "Va", "Vb", "Vc"};
    end.digitals = local ? std::vector<std::pair<std::string, int>>{{"TRIP A", 45},
                                                                    {"BKR OPEN", 60},
                                                                    {"RECLOSE", 150}}
                         : std::vector<std::pair<std::string, int>>{{"52A TRIP", 50}};
    fixtures::ComtradeRecordSpec spec;
    spec.station = local ? "West 230kV" : "East 230kV";
    spec.device = local ? "Recorder 4" : "Relay 9";
    spec.rate = "1200";
    spec.fileType = local ? "ASCII" : "BINARY";
    const char* phases = "ABCNNNABCNNN";
    for (size_t c = 0; c < end.names.size(); ++c) {
        const bool current = c < 6;
        end.units.push_back(current ? "A" : (local ? "kV" : "V"));
        fixtures::ComtradeAnalogSpec a{end.names[c], end.units.back(), local ? "0.001" : "0.01",
                                       "0", local ? (current ? "1000,1,P" : "2000,1,P") : "1,1,S"};
        a.phase = std::string(1, phases[c]);
        spec.analogs.push_back(a);
    }
    for (const auto& d : end.digitals)
        spec.digitals.push_back({d.first, 0});
    end.faultRms.assign(12, 0);
    for (size_t p = 0; p < 3; ++p) {
        end.faultRms[p] = std::abs(f.faultI[p]) * fileI * storedI;
        end.faultRms[6 + p] = std::abs(f.faultV[p]) * fileV * storedV;
    }
    const double omega = 2 * std::numbers::pi * 60;
    const auto at = [&](std::complex<double> phasor, double t) {
        return std::sqrt(2.0) * std::real(phasor * std::polar(1.0, omega * t));
    };
    for (int n = 1; n <= kTwoEndSamples; ++n) {
        const double t = static_cast<double>(n - kTwoEndTimeZero) / 1200;
        const bool faulted = n >= kTwoEndTimeZero;
        const auto& v = faulted ? f.faultV : f.prefaultV;
        const auto& i = faulted ? f.faultI : f.prefaultI;
        std::vector<int32_t> raw(end.names.size(), 0);
        for (size_t p = 0; p < 3; ++p) {
            raw[p] = static_cast<int32_t>(std::lround(at(i[p], t) * fileI * counts));
            raw[6 + p] = static_cast<int32_t>(std::lround(at(v[p], t) * fileV * counts));
        }
        raw[4] = raw[0] + raw[1] + raw[2];
        std::vector<int32_t> digital;
        for (const auto& d : end.digitals)
            digital.push_back(n >= d.second ? 1 : 0);
        spec.samples.push_back({n, raw, digital});
    }
    const std::string base = local ? "LocalEnd" : "RemoteEnd";
    end.path = folder + "/" + base + ".cfg";
    std::ofstream(end.path, std::ios::binary) << fixtures::comtradeConfigText(spec);
    std::ofstream(folder + "/" + base + ".dat", std::ios::binary)
        << fixtures::comtradeDataBytes(spec);
    return end;
}

} // namespace testsupport
