#include "quelvor/export/ComtradeChannels.h"
#include "quelvor/record/RecordLength.h"

#include "common/NumberFormat.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"
#include "quelvor/record/ChannelUnits.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace quelvor::exporting {

namespace {
constexpr const char* kSource = "Quelvor32";

[[noreturn]] void fail(int number)
{
    throw common::RuntimeException(common::runtimeError(number, kSource));
}

bool isOscOrOsk(const std::string& type)
{
    return type == "OSC" || type == "OSK";
}

// The largest magnitude of a channel's samples 1 to last.
double peakOf(const quelvor::record::OscFileRecord& r, int channel, int last)
{
    if (channel >= r.AnalogSamples.rows())
        return 0;
    const std::span<const float> row = r.AnalogSamples.row(channel);
    double peak = 0;
    for (size_t s = 1; s < row.size() && s <= static_cast<size_t>(last); ++s)
        peak = std::max(peak, std::fabs(static_cast<double>(row[s])));
    return peak;
}

// Whether every count of samples 1 to last at the channel's plan lies in
// the range. With a and u above 0 the counts grow with the values: the
// smallest and the largest value tell.
bool ownCountsFit(const quelvor::record::OscFileRecord& r, const ComtradeAnalogPlan& channel,
                  int last, const ComtradeCountRange& range)
{
    if (channel.channel >= r.AnalogSamples.rows() || !(channel.factor > 0) ||
        !(channel.perStored > 0))
        return false;
    const std::span<const float> row = r.AnalogSamples.row(channel.channel);
    const size_t end = std::min(row.size(), static_cast<size_t>(std::max(last, 0)) + 1);
    if (end <= 1)
        return true;
    float smallest = row[1], largest = row[1];
    for (size_t s = 2; s < end; ++s) {
        smallest = std::min(smallest, row[s]);
        largest = std::max(largest, row[s]);
    }
    const auto fits = [&](float x) {
        const double q = comtradeQuotient(x, channel);
        const double n = comtradeRound(q) - static_cast<double>(channel.offset);
        return std::fabs(q) < 2147483648.0 && n >= range.min && n <= range.max;
    };
    return fits(smallest) && fits(largest);
}

// Primary or secondary: the only two codes a configuration may carry. A
// relay samples its transformers' secondaries, so any other code (a relay
// header's "A", or none) is taken as secondary.
char psCode(const std::string& code)
{
    if (code == "P" || code == "p")
        return 'P';
    return 'S';
}
} // namespace

void Set_QVTX_Digital_Channel_Map(std::array<int16_t, 24>& groups, std::array<int16_t, 24>& bits)
{
    static constexpr int16_t kGroups[24] = {0,  0,  0, 0,  0, 0, 0,  0, 10, 10, 13, 15,
                                            13, 10, 9, 10, 0, 9, 15, 0, 9,  9,  9,  9};
    static constexpr int16_t kBits[24] = {7,  8, 9, 10, 11, 12, 13, 14, 11, 12, 14, 3,
                                          15, 2, 0, 9,  15, 2,  6,  6,  5,  6,  7,  9};
    for (size_t i = 0; i < 24; ++i) {
        groups[i] = kGroups[i];
        bits[i] = kBits[i];
    }
}

std::string comtradeFieldText(std::string_view text)
{
    std::string s(text);
    for (char& c : s)
        if (c == ',')
            c = ' ';
    return s;
}

ComtradePlan planComtradeExport(const quelvor::record::RecordState& state,
                                const std::array<bool, 12>& selected, ComtradeScale scale,
                                ComtradeForm form)
{
    using quelvor::record::OscFileRecord;
    const OscFileRecord& r = state.OscFile[0];
    // The reference's own channel table, units and digital channels: the
    // program-wide ones tell the record read last, perhaps the secondary.
    const quelvor::record::RecordChannels& table = quelvor::record::channelsOf(state, 0);
    const int channels = quelvor::record::analogChannelCount(state, 0);
    ComtradePlan plan;
    plan.scale = scale;
    // The range is checked as whole numbers: one that rounding emptied
    // (12.2 to 12.4) would divide by zero.
    const int64_t span = static_cast<int64_t>(scale.Max) - scale.Min;
    if (span <= 0 || span > std::numeric_limits<int32_t>::max())
        fail(common::err::Overflow);
    const double k = 65535.0 / static_cast<double>(span);
    const int32_t offset = common::toInteger32(
        -(static_cast<double>(scale.Min) + static_cast<double>(scale.Max)) / 2.0);

    const ComtradeCountRange range = comtradeCountRange(scale, form);
    // The reference's own samples: the secondary may have been read last.
    plan.samples = quelvor::record::lastSampleOfSlot(state, 0);
    // The reference record's own COMTRADE channels, not the program-wide
    // ones of whatever record was read last.
    const bool comtrade = r.FileType == "CFG";
    // A record made by hand in a test has no line 1 to keep.
    if (comtrade && !(r.ComtradeStation.empty() && r.ComtradeDevice.empty())) {
        plan.station = comtradeFieldText(r.ComtradeStation);
        plan.device = comtradeFieldText(r.ComtradeDevice);
        plan.ownStation = true;
    }
    for (int c = 0; c < 12; ++c) {
        if (!selected[static_cast<size_t>(c)] || c >= channels)
            continue;
        ComtradeAnalogPlan ch;
        ch.channel = c;
        const auto own = static_cast<size_t>(c) + 1;
        const quelvor::record::ComtradeAnalogChannel* from =
            comtrade && own < r.ComtradeChannels.size() ? &r.ComtradeChannels[own] : nullptr;
        const quelvor::record::ComtradeUnit unit =
            from ? quelvor::record::comtradeUnitOf(from->Units) : quelvor::record::ComtradeUnit{};
        ch.current =
            from ? unit.base == "A" : table.AnalogChannelUnits[static_cast<size_t>(c)] == "A";
        const bool kilo = ch.current ? r.CurrentsInKilo != 0 : r.VoltagesInKilo != 0;
        double perCount = 0;
        if (from) {
            // A COMTRADE record's counts are its own channel's: its
            // multiplier in the volts or amperes the samples are kept in.
            perCount = std::fabs(static_cast<double>(from->Multiplier)) * unit.scale /
                       (kilo ? 1000.0 : 1.0);
            ch.unit = quelvor::record::comtradeShownUnit(from->Units, ch.current, kilo);
            ch.primary = from->PrimaryRatio > 0 ? from->PrimaryRatio : 1;
            ch.secondary = from->SecondaryRatio > 0 ? from->SecondaryRatio : 1;
            ch.ps = psCode(common::trimBlanks(from->PrimarySecondary));
        } else {
            // Samples held in kA (kV) meet a factor per A (V): a thousandth of it.
            perCount = (ch.current ? table.CurrentScaleFactor : table.VoltageScaleFactor) /
                       (kilo ? 1000.0 : 1.0);
            if (!(perCount != 0) || !std::isfinite(perCount))
                fail(common::err::DivisionByZero);
            ch.unit = std::string(kilo ? "k" : "") + (ch.current ? "A" : "V");
            ch.primary = ch.current ? r.CurrentRatioPrimary : r.VoltageRatioPrimary;
            ch.secondary = ch.current ? r.CurrentRatioSecondary : r.VoltageRatioSecondary;
            // The ASCII records carry no ratios: 0/0 would break a reader
            // that converts to primary values.
            if (ch.primary <= 0 || ch.secondary <= 0)
                ch.primary = ch.secondary = 1;
            ch.ps = psCode(std::string(1, r.HeaderCodeChar));
        }
        // Counts that need more than 16 bits (ASCII and 32-bit data, a
        // clipped converter), fractions of a count (floating-point data) and
        // a multiplier of 0 are taken as a 16-bit converter's that spans the
        // channel's peak: the record then fits the ranges as a relay's does.
        const double peak = peakOf(r, c, plan.samples);
        const bool usable = perCount > 0 && std::isfinite(perCount);
        if (peak > 0 && (!usable || (from && r.ComtradeFloatData) || peak / perCount > 32767.0))
            perCount = peak / 32767.0;
        else if (!usable)
            perCount = 1;
        ch.factor = perCount * k;
        ch.offset = offset;
        // The record's own counts: its line goes out as read, unit and offset
        // included, so that its values stay whole, in whatever unit the
        // samples are held. Only where every count, offset included, fits
        // the file's; else the factor above.
        if (from && !r.ComtradeFloatData && k == 1.0 && from->Multiplier > 0 &&
            std::isfinite(from->Multiplier) && std::isfinite(from->Offset)) {
            ComtradeAnalogPlan kept = ch;
            kept.factor = static_cast<double>(from->Multiplier);
            kept.shift = static_cast<double>(from->Offset);
            kept.perStored = (kilo ? 1000.0 : 1.0) / unit.scale;
            kept.ownValues = true;
            // In the unit a and b are in: as written, "A" or "V" for none.
            const std::string written = comtradeFieldText(common::trimBlanks(from->Units));
            kept.unit = written.empty()
                            ? quelvor::record::comtradeShownUnit(written, ch.current, false)
                            : written;
            if (ownCountsFit(r, kept, plan.samples, range))
                ch = std::move(kept);
        }
        if (from) {
            ch.phase = comtradeFieldText(from->Phase);
            ch.circuit = comtradeFieldText(from->CircuitComponent);
        }
        if (!(ch.factor != 0) || !std::isfinite(ch.factor))
            fail(common::err::DivisionByZero);
        ch.name = comtradeFieldText(table.AnalogChannelNames[static_cast<size_t>(c)]);
        plan.analog.push_back(std::move(ch));
    }

    const auto bitName = [&](int g, int b) {
        if (g < 0 || static_cast<size_t>(g) >= table.DigitalTraces.size())
            return std::string();
        return comtradeFieldText(
            table.DigitalTraces[static_cast<size_t>(g)].Bits[static_cast<size_t>(b)].BitName);
    };
    if (isOscOrOsk(r.FileType)) {
        std::array<int16_t, 24> groups{}, bits{};
        Set_QVTX_Digital_Channel_Map(groups, bits);
        for (size_t i = 0; i < 24; ++i)
            plan.digital.push_back({groups[i], bits[i], bitName(groups[i], bits[i])});
    } else {
        for (int g = 0;
             g <= table.DigitalWordCount && static_cast<size_t>(g) < table.DigitalTraces.size();
             ++g)
            for (int b = 0; b < 16; ++b)
                if (table.DigitalTraces[static_cast<size_t>(g)]
                        .Bits[static_cast<size_t>(b)]
                        .InUse != 0)
                    plan.digital.push_back({g, b, bitName(g, b)});
    }

    plan.sampleRate = static_cast<double>(state.SampleRate);
    if (!(plan.sampleRate != 0) || !std::isfinite(plan.sampleRate))
        fail(common::err::DivisionByZero);
    // The last stamp must fit its 32 bits; the others are smaller.
    if (plan.samples > 1)
        comtradeTimeStamp(plan.samples, plan.sampleRate);
    return plan;
}

ComtradeCountRange comtradeCountRange(const ComtradeScale& scale, ComtradeForm form)
{
    ComtradeCountRange r{scale.Min, scale.Max};
    if (isBinary(form)) {
        r.min = std::max(r.min, is1998(form) ? -32767 : -32768);
        r.max = std::min(r.max, 32767);
    } else if (is1998(form) && r.max >= 99999) {
        r.max = 99998;
    }
    return r;
}

int32_t comtradeCount(float value, const ComtradeAnalogPlan& channel)
{
    const double q = comtradeQuotient(value, channel);
    const double n = comtradeRound(q) - static_cast<double>(channel.offset);
    if (!(std::fabs(q) < 2147483648.0 && n >= -2147483648.0 && n <= 2147483647.0))
        fail(common::err::Overflow);
    return static_cast<int32_t>(n);
}

int32_t comtradeTimeStamp(int sample, double sampleRate)
{
    const double u = 1000000.0 * static_cast<double>(sample - 1) / sampleRate;
    const double t = comtradeRound(u);
    if (!(std::fabs(u) < 2147483648.0 && t >= -2147483648.0 && t <= 2147483647.0))
        fail(common::err::Overflow);
    return static_cast<int32_t>(t);
}

} // namespace quelvor::exporting
