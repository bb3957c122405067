#pragma once
// A small record for the plot tests: samples 0..count on a 1 ms time axis
// with time zero at sample 0 (so t(s) = s), channel c holding c x 10 + s at
// sample s in the reference record and the negative of that in the
// secondary, relay channel names and units.

#include "quelvor/record/RecordState.h"

#include <string>

namespace plottest {

inline quelvor::record::RecordState plotRecord(int count)
{
    using quelvor::record::kAnalogChannels;
    quelvor::record::RecordState r;
    r.SampleCount = count;
    r.SampleTimeAxis.resize(static_cast<std::size_t>(count) + 1);
    for (int s = 0; s <= count; ++s)
        r.SampleTimeAxis[static_cast<std::size_t>(s)] = static_cast<float>(s);
    for (auto& f : r.OscFile) {
        f.AnalogSamples.resize(kAnalogChannels, count + 1);
        f.TimeZeroSample = 0;
    }
    for (int c = 0; c < kAnalogChannels; ++c)
        for (int s = 0; s <= count; ++s) {
            r.OscFile[0].AnalogSamples.at(c, s) = static_cast<float>(c * 10 + s);
            r.OscFile[1].AnalogSamples.at(c, s) = -static_cast<float>(c * 10 + s);
        }
    const char* names[] = {"Ia ", "Ib ", "Ic ", "Ip ", "3Io ", "3I2a ",
                           "Va ", "Vb ", "Vc ", "Vs ", "3Vo ", "3V2a "};
    for (int c = 0; c < kAnalogChannels; ++c) {
        r.AnalogChannelNames[static_cast<std::size_t>(c)] =
            c < 12 ? names[c] : "Ch" + std::to_string(c) + " ";
        r.AnalogChannelUnits[static_cast<std::size_t>(c)] = c < 6 ? "A" : "V";
    }
    r.MaxCurrentValue = 100;
    r.MaxVoltageValue = 200;
    return r;
}

} // namespace plottest
