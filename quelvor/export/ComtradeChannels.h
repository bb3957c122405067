#pragma once
// What a COMTRADE file pair of the reference record carries: its analog
// channels with their factors and offsets, its digital channels, and the
// time stamps of its samples. One plan serves both the data and the
// configuration writer, so the two files always describe the same channels
// with the same numbers.

#include "quelvor/record/RecordState.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quelvor::exporting {

// The integer range the samples are scaled into (the scaling dialog's).
struct ComtradeScale
{
    int32_t Min = -32768;
    int32_t Max = 32767;
};

// The four forms, numbered as the program's format code.
enum class ComtradeForm : int16_t {
    Binary1998 = 0,
    Ascii1998 = 1,
    Binary1991 = 2,
    Ascii1991 = 3,
};

inline bool isBinary(ComtradeForm form)
{
    return form == ComtradeForm::Binary1998 || form == ComtradeForm::Binary1991;
}
inline bool is1998(ComtradeForm form)
{
    return form == ComtradeForm::Binary1998 || form == ComtradeForm::Ascii1998;
}

struct ComtradeAnalogPlan
{
    int channel = 0; // of the record, 0 to 11
    bool current = false;
    std::string name;   // as stored, commas replaced
    std::string unit;   // "A", "kA", "V", "kV" or a COMTRADE channel's own
    double factor = 0;  // a: the value of one count
    int32_t offset = 0; // o: n = round(x / a) - o, so x = a n + a o
    double primary = 0; // transformer ratio, as a COMTRADE record wrote it (138/0.115)
    double secondary = 0;
    char ps = 'S';     // whether the values are primary ('P') or secondary ('S')
    std::string phase; // ph
    std::string circuit = "Transmission Line"; // ccbm
    // A COMTRADE record's channel exported at its own multiplier keeps its
    // own b: n = round((x u - shift) / a) - o. 0 for every other channel.
    double shift = 0;
    // u: the file's units per unit the samples are held in. A channel kept
    // at its own factors goes out in its own unit (A with the samples held
    // in kA: 1000); 1 for every other channel.
    double perStored = 1;
    // a and shift are the record's own 32-bit values: written as the
    // shortest text that reads back to them, not as their 64-bit expansion.
    bool ownValues = false;
};

struct ComtradeDigitalPlan
{
    int group = 0;
    int bit = 0;
    std::string name; // commas replaced
};

struct ComtradePlan
{
    ComtradeScale scale;
    std::vector<ComtradeAnalogPlan> analog;
    std::vector<ComtradeDigitalPlan> digital;
    // Line 1's station and device texts of a COMTRADE record, as read; empty
    // for the relays' records, whose texts the writers make.
    std::string station, device;
    bool ownStation = false;
    int samples = 0;       // 1 to samples are written
    double sampleRate = 0; // samples per second
    double offsetValue(const ComtradeAnalogPlan& c) const
    {
        return c.offset == 0 ? c.shift : c.shift + c.factor * static_cast<double>(c.offset);
    }
};

// Fills entries 0 to 23 with the group and the bit of the fixed digital
// channels of the QVTX and KRV401/2 records.
void Set_QVTX_Digital_Channel_Map(std::array<int16_t, 24>& groups, std::array<int16_t, 24>& bits);

// The plan for the reference record with the analog channels 0 to 11 whose
// selected entry is set. A relay record's current channel (unit letter "A")
// takes the current converter factor, every other the voltage factor, with
// the relay's ratios and primary/secondary code; a COMTRADE record's channel
// takes its own multiplier (in volts or amperes), ratios and code. A channel
// whose samples are held in kA or kV takes a thousandth of it and says so in
// its unit. A COMTRADE channel keeps its own multiplier, offset and unit
// where the range spans 65535 counts and every sample's count at them fits
// the counts a file of that form holds (whatever unit its samples are held
// in); it keeps its phase and circuit component, and the record its station
// and device texts. Checked here, before any file is made (RuntimeException): a
// range that is empty (Max not above Min, overflow 6), a factor that was
// never set or is 0 (division by zero 11), a sample rate of 0 (11), a last
// time stamp beyond 32 bits (overflow 6).
ComtradePlan planComtradeExport(const quelvor::record::RecordState& state,
                                const std::array<bool, 12>& selected, ComtradeScale scale,
                                ComtradeForm form);

// The counts a file of that form may hold with that plan, which its
// configuration declares as min and max: the scale's range, without the
// values the later form keeps for a missing sample (99999 in ASCII data,
// -32768 in binary data) and within 16 bits for binary data.
struct ComtradeCountRange
{
    int32_t min = 0;
    int32_t max = 0;
};
ComtradeCountRange comtradeCountRange(const ComtradeScale& scale, ComtradeForm form);

// The stored integer of a sample value: round((x u - shift) / a) - o, halves
// to even, in 32 bits (overflow 6 outside).
int32_t comtradeCount(float value, const ComtradeAnalogPlan& channel);
// The same, unrounded: (x u - shift) / a.
inline double comtradeQuotient(float value, const ComtradeAnalogPlan& channel)
{
    return (static_cast<double>(value) * channel.perStored - channel.shift) / channel.factor;
}

// Rounded to the nearest whole number, halves to even, for |q| below 2^51
// (the runtime's rounding, without a call per value).
inline double comtradeRound(double q)
{
    constexpr double kShift = 6755399441055744.0; // 1.5 x 2^52
    return (q + kShift) - kShift;
}

// Microseconds of sample s (from 1) after the first, halves to even.
int32_t comtradeTimeStamp(int sample, double sampleRate);

// Text for a field of a configuration line: a comma would split the line.
std::string comtradeFieldText(std::string_view text);

} // namespace quelvor::exporting
