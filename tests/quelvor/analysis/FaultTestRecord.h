#pragma once
// Records for the fault computation tests, built from phasors: every channel
// is a steady sinusoid sqrt(2) |X| cos(2 pi k / N + arg X) at sample k, X
// being the channel's prefault phasor before time zero and its fault phasor
// from time zero on. Windows a whole number of cycles apart thus see the same
// reference, as in a real record.

#include "quelvor/record/RecordState.h"

#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>

namespace faulttest {

using Complex = std::complex<double>;

inline Complex polarDeg(double magnitude, double degrees)
{
    return std::polar(magnitude, degrees * std::numbers::pi / 180.0);
}

// Phasors of analog channels 0 to 11 (Ia, Ib, Ic, Ip, 3I0, 3I2, Va, Vb, Vc,
// Vs, 3V0, 3V2) before and from time zero.
struct Waves
{
    std::array<Complex, 12> prefault{};
    std::array<Complex, 12> fault{};
};

inline quelvor::record::RecordState waveRecord(const Waves& w, int n, int timeZero, int count,
                                               const std::string& fileType = "OSC")
{
    using namespace quelvor::record;
    RecordState r;
    r.SamplesPerCycle = static_cast<int16_t>(n);
    r.SampleCount = count;
    r.VoltageUnit = " V";
    r.CurrentUnit = " A";
    for (auto& f : r.OscFile) {
        f.FileType = fileType;
        f.TimeZeroSample = static_cast<int16_t>(timeZero);
        f.AnalogSamples.resize(kAnalogChannels, count + 1);
        f.RelayPhasorSamples.resize(kRelayPhasorValues, count + 1);
    }
    for (int c = 0; c < 12; ++c)
        for (int k = 1; k <= count; ++k) {
            const Complex x = k < timeZero ? w.prefault[static_cast<std::size_t>(c)]
                                           : w.fault[static_cast<std::size_t>(c)];
            const Complex turn = std::polar(1.0, 2 * std::numbers::pi * k / n);
            r.OscFile[0].AnalogSamples.at(c, k) =
                static_cast<float>(std::numbers::sqrt2 * (x * turn).real());
        }
    r.OscFile[1].AnalogSamples = r.OscFile[0].AnalogSamples;
    return r;
}

// The line of the AG case: Z1 = 0.1 + j0.5 ohm per unit, K0 = 2 at 0 degrees.
inline void setAgLine(quelvor::record::OscFileRecord& f)
{
    f.LineR1PerUnit = 0.1f;
    f.LineX1PerUnit = 0.5f;
    f.K0Magnitude = 2;
    f.K0Angle = 0;
}

// A phase-A-to-ground fault `distance` units out through `faultOhms`: load
// 4 A at -25 degrees, balanced 66.4 V; the fault current is 30 A at -70
// degrees, of which the relay carries 0.6 of the positive- and negative-
// sequence and 0.7 of the zero-sequence share. Va follows from the loop
// equation Va = d Z1 (Ia + K0 I0) + Rf If; Vb and Vc stay as before.
inline Waves agFault(double distance, double faultOhms)
{
    const Complex z1{static_cast<double>(0.1f), static_cast<double>(0.5f)};
    const Complex k0 = 2;
    const Complex a = polarDeg(1, 120);
    const Complex load = polarDeg(4, -25);
    const Complex volts = 66.4;
    const Complex faultCurrent = polarDeg(30, -70);
    const Complex delta1 = 0.6 * faultCurrent / 3.0;
    const Complex i0 = 0.7 * faultCurrent / 3.0;

    Waves w;
    auto set = [](std::array<Complex, 12>& p, Complex ia, Complex ib, Complex ic, Complex va,
                  Complex vb, Complex vc) {
        p[0] = ia;
        p[1] = ib;
        p[2] = ic;
        p[4] = ia + ib + ic;
        p[6] = va;
        p[7] = vb;
        p[8] = vc;
        p[10] = va + vb + vc;
    };
    set(w.prefault, load, a * a * load, a * load, volts, a * a * volts, a * volts);
    const Complex ia = load + delta1 + delta1 + i0;
    const Complex ib = a * a * load + a * a * delta1 + a * delta1 + i0;
    const Complex ic = a * load + a * delta1 + a * a * delta1 + i0;
    const Complex va = distance * z1 * (ia + k0 * i0) + faultOhms * faultCurrent;
    set(w.fault, ia, ib, ic, va, a * a * volts, a * volts);
    return w;
}

} // namespace faulttest
