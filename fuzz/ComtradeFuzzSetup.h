#pragma once
// A fresh table prepared as the open command prepares it for the COMTRADE
// readers, and the checks every accepted record must pass.

#include "FuzzCheck.h"

#include "common/TextCodec.h"
#include "quelvor/record/ChannelUnits.h"
#include "quelvor/record/ComtradeConfigReader.h"
#include "quelvor/record/ComtradeDataReader.h"
#include "quelvor/record/RecordModel.h"
#include "quelvor/record/RecordRead.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>

namespace fuzz {

inline quelvor::record::RecordRead freshComtradeRead(int slot)
{
    using namespace quelvor::record;
    RecordState onShow;
    return RecordRead(prepareSlotForRead(onShow, slot, "fuzz.cfg"), slot);
}

// A configuration the readers accepted describes a record they can hold.
inline void checkComtradeConfig(const quelvor::record::RecordState& state)
{
    const auto& cfg = state.Comtrade;
    FUZZ_CHECK(cfg.AnalogCount >= 0 && cfg.AnalogCount <= 21 && cfg.DigitalCount >= 0 &&
                   cfg.LastSample >= 1,
               "channel and sample counts the tables can hold");
    FUZZ_CHECK(state.SamplesPerCycle >= 1 && state.SampleRate > 0 &&
                   std::isfinite(state.SamplePeriod),
               "a rate that times the samples");
    FUZZ_CHECK(state.SampleCount == cfg.LastSample, "the sample count is the last sample");
    FUZZ_CHECK(state.ComtradeAnalogChannels.size() == static_cast<size_t>(cfg.AnalogCount) + 1 &&
                   state.ComtradeNormalState.size() == static_cast<size_t>(cfg.DigitalCount) + 1,
               "one channel line per channel");
    const auto groups = static_cast<size_t>(cfg.digitalWords());
    FUZZ_CHECK(cfg.DigitalCount == 0 || state.DigitalTraces.size() == groups,
               "one digital group per 16 channels");
    FUZZ_CHECK(state.DigitalWordCount == static_cast<int>(groups) - 1,
               "the digital word count follows the channels");
    // Whichever encoding the file has, its names become the suite's text.
    const auto held = [](const std::string& t) { return common::utf8ToCp1252Repertoire(t) == t; };
    bool names = held(cfg.Station) && held(cfg.DeviceId);
    for (const auto& channel : state.ComtradeAnalogChannels)
        names = names && held(channel.ChannelId) && held(channel.Units);
    for (const auto& group : state.DigitalTraces)
        for (const auto& bit : group.Bits)
            names = names && held(bit.BitName);
    FUZZ_CHECK(names, "names in Windows-1252's characters");
}

// After an accepted data read: arrays sized to the record, finite values
// where the scale is finite (no NaN at all: a FLOAT32 value that is not
// finite is missing), peaks that are the largest magnitudes stored (a
// missing value takes a good one or 0), no digital bit beyond the channels.
inline void checkComtradeData(const quelvor::record::RecordState& state, int slot,
                              bool finiteValues)
{
    const auto& cfg = state.Comtrade;
    const auto& r = state.OscFile[static_cast<size_t>(slot)];
    const int columns = cfg.LastSample + 1;
    FUZZ_CHECK(r.AnalogSamples.columns() == columns && r.DigitalWords.columns() == columns &&
                   state.SampleTimeAxis.size() == static_cast<size_t>(columns),
               "arrays sized to the record's samples");
    FUZZ_CHECK(r.AnalogSamples.rows() >= cfg.AnalogCount + 1 && r.AnalogSamples.rows() >= 21 &&
                   state.AnalogPlotList.size() == static_cast<size_t>(r.AnalogSamples.rows()),
               "arrays and plot list sized to the record's channels");
    float peaks[2] = {0, 0}; // current, voltage
    for (int s = 0; s < columns; ++s) {
        for (int c = 0; c < cfg.AnalogCount; ++c) {
            const float v = r.AnalogSamples.at(c, s);
            FUZZ_CHECK(!finiteValues || std::isfinite(v), "finite analog values");
            FUZZ_CHECK(!std::isnan(v), "no NaN among the analog values");
            float& peak = peaks[state.AnalogChannelUnits[static_cast<size_t>(c)] == "A" ? 0 : 1];
            peak = std::max(peak, std::fabs(v));
        }
        for (int w = 0; w < r.DigitalWords.rows(); ++w) {
            const int first = 16 * w;
            const int used = cfg.DigitalCount - first;
            const unsigned mask = used >= 16 ? 0xFFFFu : used > 0 ? (1u << used) - 1 : 0u;
            FUZZ_CHECK((static_cast<uint16_t>(r.DigitalWords.at(w, s)) & ~mask) == 0,
                       "no digital bit beyond the channels");
        }
    }
    FUZZ_CHECK(!finiteValues || r.PeakCurrent >= 0, "a current peak of finite values");
    FUZZ_CHECK(r.PeakCurrent == peaks[0] && r.PeakVoltage == peaks[1],
               "the peaks are the largest magnitudes stored");
}

// A configuration of the shape the first four bytes choose, for the data
// targets: analog channels 0 to 21, digital channels 0 to 39, samples 1 to
// 64, the 1999 form or (head[2] from 128 on) the 1991 one.
inline std::string comtradeConfigFor(const uint8_t* head, const char* fileType)
{
    const int analogs = head[0] % 22, digitals = head[1] % 40, last = 1 + head[2] % 64;
    const int extraFields = head[3] & 1 ? 2 : 0; // more channels said than given
    const bool form1991 = head[2] & 0x80;
    std::string t = std::string(form1991 ? "Sub,Relay\n" : "Sub,Relay,1999\n") +
                    std::to_string(analogs + digitals + extraFields) + "," +
                    std::to_string(analogs) + "A," + std::to_string(digitals) + "D\n";
    // Scales under which no raw value but 99999 gives the value 99999 gives.
    static const char* const kScale[] = {"1", "0.001", "-2.5", "1e3", "277994"};
    for (int c = 1; c <= analogs; ++c)
        t += std::to_string(c) + ",C" + std::to_string(c) + ",,," + (c % 2 ? "A" : "kV") + "," +
             kScale[(((head[3] >> 1) & 3) | ((head[3] >> 2) & 4)) % 5] +
             ",0.5,0,-32767,32767,1,1,P\n";
    for (int k = 1; k <= digitals; ++k)
        t += std::to_string(k) + ",D" + std::to_string(k) + ",,," +
             ((head[3] >> 3) & 1 && k % 3 == 0 ? "1" : "0") + "\n";
    t += "50\n1\n1000," + std::to_string(last) + "\n01/01/2024,00:00:00\n01/01/2024,00:00:00\n" +
         fileType + (form1991 ? "\n" : "\n1\n");
    return t;
}

inline bool readComtradeConfigText(quelvor::record::RecordRead& read, const std::string& text)
{
    return quelvor::record::readComtradeConfigLines(read,
                                                    quelvor::record::comtradeConfigLines(text));
}

// The data targets: a configuration of the file type the fourth byte picks
// from `types`, then the bytes after the first four as its data file.
using ComtradeDataRead = bool (*)(quelvor::record::RecordRead&,
                                  quelvor::record::ComtradeByteSource&);

// The read of the data, from a fresh table, refused when the reader said so;
// nothing when size < 4.
inline std::optional<quelvor::record::RecordRead>
comtradeDataTarget(const uint8_t* data, size_t size, std::span<const char* const> types,
                   ComtradeDataRead readData)
{
    using namespace quelvor::record;
    if (size < 4)
        return std::nullopt;
    const char* type = types[data[3] % types.size()];
    RecordRead read = freshComtradeRead(data[0] % 2);
    FUZZ_CHECK(readComtradeConfigText(read, comtradeConfigFor(data, type)),
               "the configurations made here are all accepted");
    ComtradeMemorySource source(std::span<const uint8_t>(data + 4, size - 4));
    const bool accepted = readData(read, source);
    read.refused = !accepted;
    if (accepted)
        checkComtradeData(read.record, read.slot, std::string(type) != "FLOAT32");
    // A refusal says why, once; a read that stopped early too.
    FUZZ_CHECK(read.messages.size() <= 1 && (accepted || !read.messages.empty()),
               "a refusal or an early stop says why, once");
    return read;
}

} // namespace fuzz
