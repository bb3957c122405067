#pragma once
// Records for the digital row tests: words 0..words-1 of both slots filled
// sample by sample, or the sixteen-state table of the ASCII records, on a
// time axis of samples 0..count.

#include "quelvor/record/RecordState.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace digitaltest {

using quelvor::record::RecordState;

// The time axis t(s) = (s - zero) x period for s = 0..count, the channel
// table with a name per bit ("W<w>B<b>"), every bit displayed, and both
// trace colours set (red reference, magenta secondary).
inline void frame(RecordState& r, int count, int words, float period = 1.0f, int zero = 0)
{
    r.SampleCount = count;
    r.SampleTimeAxis.resize(static_cast<std::size_t>(count) + 1);
    for (int s = 0; s <= count; ++s)
        r.SampleTimeAxis[static_cast<std::size_t>(s)] = static_cast<float>(s - zero) * period;
    r.DigitalWordCount = static_cast<int16_t>(words - 1);
    r.DigitalTraces.resize(static_cast<std::size_t>(words));
    for (int w = 0; w < words; ++w) {
        auto& g = r.DigitalTraces[static_cast<std::size_t>(w)];
        g.AnyBitDisplayed = -1;
        for (int b = 0; b < 16; ++b) {
            auto& bit = g.Bits[static_cast<std::size_t>(b)];
            bit.Displayed = 1;
            bit.BitName = "W" + std::to_string(w) + "B" + std::to_string(b);
        }
    }
    r.OscFile[0].TraceColor = 0xFF;     // red
    r.OscFile[1].TraceColor = 0xFF00FF; // magenta
    r.OscFile[0].FileType = "OSC";
}

// DigitalWords of both slots: value(record, word, sample) for samples
// 0..samples[record] - 1 (a slot of 0 samples gets no array at all).
template <typename Value>
void fillWords(RecordState& r, int words, const int (&samples)[2], Value value)
{
    for (int rec = 0; rec < 2; ++rec) {
        auto& m = r.OscFile[static_cast<std::size_t>(rec)].DigitalWords;
        if (samples[rec] == 0) {
            m.clear();
            continue;
        }
        m.resize(words, samples[rec]);
        for (int w = 0; w < words; ++w)
            for (int s = 0; s < samples[rec]; ++s)
                m.at(w, s) = static_cast<int16_t>(value(rec, w, s));
    }
}

// DigitalBitSamples of both slots, value(record, word, bit, sample), with the
// ASCII records' flags set (NoDigitalDataFound, NoDigitalData cleared).
template <typename Value>
void fillBitSamples(RecordState& r, Value value)
{
    using quelvor::record::kDigitalWords;
    using quelvor::record::kRelaySamples;
    r.DigitalBitSamples.assign(static_cast<std::size_t>(2) * kDigitalWords * 17 * kRelaySamples, 0);
    for (int rec = 0; rec < 2; ++rec)
        for (int w = 0; w < kDigitalWords; ++w)
            for (int b = 0; b < 17; ++b)
                for (int s = 0; s < kRelaySamples; ++s)
                    r.digitalBitSample(rec, w, b, s) = static_cast<int16_t>(value(rec, w, b, s));
    r.NoDigitalDataFound = -1;
    r.NoDigitalData = {0, 0};
}

} // namespace digitaltest
