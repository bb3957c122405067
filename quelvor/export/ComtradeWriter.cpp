#include "quelvor/export/ComtradeWriter.h"

#include "common/NumberFormat.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"
#include "quelvor/record/TimeStamp.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

namespace quelvor::exporting {

using quelvor::record::RecordState;

namespace {
constexpr const char* kSource = "Quelvor32";

[[noreturn]] void fail(int number)
{
    throw common::RuntimeException(common::runtimeError(number, kSource));
}

// The sample rows the writers read, checked once: every listed channel and
// digital word must hold samples 1 to plan.samples.
struct SampleRows
{
    std::vector<std::span<const float>> analog;
    std::vector<std::span<const int16_t>> digital; // one per digital channel
};

SampleRows sampleRows(const RecordState& state, const ComtradePlan& plan)
{
    const auto& r = state.OscFile[0];
    const size_t needed = static_cast<size_t>(plan.samples) + 1;
    SampleRows rows;
    for (const ComtradeAnalogPlan& c : plan.analog) {
        const std::span<const float> row = r.AnalogSamples.row(c.channel);
        if (plan.samples > 0 && row.size() < needed)
            fail(common::err::SubscriptOutOfRange);
        rows.analog.push_back(row);
    }
    for (const ComtradeDigitalPlan& d : plan.digital) {
        const std::span<const int16_t> row = r.DigitalWords.row(d.group);
        if (plan.samples > 0 && row.size() < needed)
            fail(common::err::SubscriptOutOfRange);
        rows.digital.push_back(row);
    }
    return rows;
}

char* putInt(char* p, long long v)
{
    return std::to_chars(p, p + 24, v).ptr;
}

void putLe32(char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void putLe16(char* p, uint16_t v)
{
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}

// A two-digit year of the 1991 form in four digits (fullYearOfTwoDigits).
std::string fourDigitYear(const std::string& year)
{
    const std::string y = common::trimBlanks(year);
    if (y.size() != 2 || !std::isdigit(static_cast<unsigned char>(y[0])) ||
        !std::isdigit(static_cast<unsigned char>(y[1])))
        return y;
    return std::to_string(quelvor::record::fullYearOfTwoDigits(std::stoi(y)));
}

// A record read from a COMTRADE pair keeps its times as its configuration
// gave them, "date  -  time", the date in that file's order (month first
// only in the 1991 form, whose year may have two digits). Brought here to
// the records' form, month first with a four-digit year, the time as it
// stands.
} // namespace

std::string comtradeRecordStamp(const RecordState& state, const std::string& text)
{
    const size_t dash = text.find("  -  ");
    if (dash == std::string::npos)
        return text;
    const std::string date = common::trimBlanks(text.substr(0, dash));
    const std::string time = common::trimBlanks(text.substr(dash + 5));
    // Three numbers between slashes, each day and month of two digits.
    std::string part[3];
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t slash = i < 2 ? date.find('/', at) : std::string::npos;
        if (i < 2 && slash == std::string::npos)
            return date + " " + time;
        part[i] = common::trimBlanks(
            date.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
        at = slash + 1;
    }
    for (int i = 0; i < 2; ++i)
        if (part[i].size() == 1)
            part[i] = "0" + part[i];
    part[2] = fourDigitYear(part[2]);
    const bool dayFirst = state.OscFile[0].ComtradeLaterForm;
    return (dayFirst ? part[1] + "/" + part[0] : part[0] + "/" + part[1]) + "/" + part[2] + " " +
           time;
}

namespace {

// The time of day with six decimals of the second, as the standard writes
// it: the records keep five, other writers' files may have more.
std::string sixDecimals(std::string time)
{
    time = common::trimBlanks(time);
    const size_t point = time.find('.');
    if (point == std::string::npos)
        return time + ".000000";
    if (time.size() - point - 1 < 6)
        time.append(6 - (time.size() - point - 1), '0');
    return time.substr(0, point + 7);
}

// "dd/mm/yyyy,hh:nn:ss.ffffff" (1998 form) or "mm/dd/yy,..." (1991 form)
// from a stamp "mm/dd/yyyy hh:nn:ss.fffff".
std::string stampLine(const std::string& stamp, bool form1998)
{
    const bool whole = stamp.size() > 10 && stamp[2] == '/' && stamp[5] == '/' && stamp[10] == ' ';
    if (!whole) {
        // Not the records' form: written as it stands.
        const std::string date = form1998 ? quelvor::record::Swap_Day_Month(stamp) : stamp;
        const std::string time = stamp.size() > 10 ? stamp.substr(10) : std::string();
        return date.substr(0, 10) + "," + common::trimBlanks(time);
    }
    const std::string month = stamp.substr(0, 2), day = stamp.substr(3, 2);
    const std::string time = sixDecimals(stamp.substr(11));
    if (form1998)
        return day + "/" + month + "/" + stamp.substr(6, 4) + "," + time;
    return month + "/" + day + "/" + stamp.substr(8, 2) + "," + time;
}

std::string triggerStamp(const RecordState& state)
{
    const auto& r = state.OscFile[0];
    std::string stamp = comtradeRecordStamp(state, r.TriggerTimeText);
    if (r.TimeZeroSample == state.DefaultTimeZeroSample)
        return stamp;
    // The move reads five decimals of the second: a longer time is cut to them.
    const size_t point = stamp.find('.', 11);
    if (point != std::string::npos && stamp.size() > point + 6)
        stamp.resize(point + 6);
    const auto moved = static_cast<int16_t>(r.TimeZeroSample - state.DefaultTimeZeroSample);
    return quelvor::record::Add_Seconds_To_Time_Stamp(stamp,
                                                      static_cast<float>(moved) / state.SampleRate);
}

std::string deviceText(const std::string& type)
{
    static const std::pair<const char*, const char*> kDevices[] = {
        {"KRV", "Quelvor - KRV720"}, {"OSC", "Quelvor - QVTX"},   {"OSK", "Quelvor - KRV401/2"},
        {"OSM", "Quelvor - KRV560"}, {"OPH", "Quelvor - KRV562"}, {"OSN", "Quelvor - KRV566"}};
    for (const auto& [tag, text] : kDevices)
        if (type == tag)
            return text;
    return {};
}

std::string number(double v)
{
    return common::shortestText(v == 0 ? 0.0 : v);
}

// A record's own 32-bit value: its 64-bit text where that is exact (as
// 0.1138916015625), else the shortest text that reads back to the same
// 32-bit value (0.001, not 0.00100000004749745).
std::string ownNumber(double v)
{
    const std::string wide = number(v);
    double back = 0;
    const auto [end, ec] = std::from_chars(wide.data(), wide.data() + wide.size(), back);
    const auto single = static_cast<float>(v);
    if ((ec == std::errc() && end == wide.data() + wide.size() && back == v) ||
        static_cast<double>(single) != v || !std::isfinite(single))
        return wide;
    char text[64];
    const auto res = std::to_chars(text, text + sizeof text, single == 0 ? 0.0f : single,
                                   std::chars_format::fixed);
    return res.ec == std::errc() ? std::string(text, res.ptr) : wide;
}

// Lines 2 on to the digital lines, shared by both forms.
void channelLines(std::vector<std::string>& lines, const ComtradePlan& plan, ComtradeForm form)
{
    const bool form1998 = is1998(form);
    const ComtradeCountRange range = comtradeCountRange(plan.scale, form);
    const size_t nA = plan.analog.size(), nD = plan.digital.size();
    lines.push_back(std::to_string(nA + nD) + "," + std::to_string(nA) + "A," + std::to_string(nD) +
                    "D");
    int an = 0;
    for (const ComtradeAnalogPlan& c : plan.analog) {
        const double b = plan.offsetValue(c);
        const bool ownB = c.ownValues && c.offset == 0;
        std::string line = std::to_string(++an) + "," + c.name + "," + c.phase + "," + c.circuit +
                           "," + c.unit + "," +
                           (c.ownValues ? ownNumber(c.factor) : number(c.factor)) + "," +
                           (ownB ? ownNumber(b) : number(b)) + ",0," + std::to_string(range.min) +
                           "," + std::to_string(range.max);
        if (form1998)
            line +=
                "," + number(c.primary) + "," + number(c.secondary) + "," + std::string(1, c.ps);
        lines.push_back(std::move(line));
    }
    int dn = 0;
    for (const ComtradeDigitalPlan& d : plan.digital)
        lines.push_back(std::to_string(++dn) + "," + d.name + (form1998 ? ",,,0" : ",0"));
}

std::string configText(const std::vector<std::string>& lines)
{
    return common::utf8ToCp1252(common::joinLinesCrLf(lines));
}

} // namespace

namespace {

// Samples are converted a block at a time, channel by channel, so that the
// conversion runs over contiguous rows; then the block's records are laid
// out together.
constexpr int kBlock = 2048;

struct Block
{
    int first = 1; // sample number of entry 0
    int size = 0;
    std::vector<int32_t> stamps;
    std::vector<int32_t> counts;  // [channel * kBlock + i]
    std::vector<uint8_t> bits;    // [digital channel * kBlock + i], 0 or 1
    std::vector<uint16_t> status; // [word * kBlock + i]
};

// A count the file cannot hold: named with its channel and sample, so that
// the user can choose another range.
[[noreturn]] void failCount(const ComtradeAnalogPlan& c, double count, int sample,
                            const ComtradeCountRange& range)
{
    common::RuntimeError e = common::runtimeError(common::err::Overflow, kSource);
    e.description = "The count " + common::shortestText(count) + " of channel " +
                    common::trimBlanks(c.name) + " at sample " + std::to_string(sample) +
                    " does not fit the counts " + std::to_string(range.min) + " to " +
                    std::to_string(range.max) + " of the file.";
    throw common::RuntimeException(std::move(e));
}

void convertBlock(Block& b, const SampleRows& rows, const ComtradePlan& plan, bool binary,
                  const ComtradeCountRange& range)
{
    const size_t n = static_cast<size_t>(b.size);
    const size_t first = static_cast<size_t>(b.first);
    for (int i = 0; i < b.size; ++i)
        b.stamps[static_cast<size_t>(i)] = comtradeTimeStamp(b.first + i, plan.sampleRate);
    // Every count within what the configuration declares: neither outside
    // it nor a value that marks a missing sample.
    const double lo = range.min, hi = range.max;
    for (size_t c = 0; c < plan.analog.size(); ++c) {
        const float* x = rows.analog[c].data() + first;
        int32_t* out = b.counts.data() + c * kBlock;
        const double a = plan.analog[c].factor;
        const double o = plan.analog[c].offset;
        const double shift = plan.analog[c].shift;
        const double perStored = plan.analog[c].perStored;
        const auto countOf = [&](size_t i, double& r) {
            const double q = (static_cast<double>(x[i]) * perStored - shift) / a;
            r = comtradeRound(q) - o;
            return std::fabs(q) < 2147483648.0 && r >= lo && r <= hi;
        };
        bool bad = false;
        for (size_t i = 0; i < n; ++i) {
            double r = 0;
            const bool ok = countOf(i, r);
            bad |= !ok;
            out[i] = static_cast<int32_t>(ok ? r : 0.0);
        }
        // Only then the first one that does not fit, to be named.
        for (size_t i = 0; bad && i < n; ++i)
            if (double r = 0; !countOf(i, r))
                failCount(plan.analog[c], r, b.first + static_cast<int>(i), range);
    }
    const size_t nD = plan.digital.size();
    if (binary) {
        std::fill(b.status.begin(), b.status.end(), uint16_t{0});
        for (size_t d = 0; d < nD; ++d) {
            const int16_t* w = rows.digital[d].data() + first;
            uint16_t* out = b.status.data() + (d / 16) * kBlock;
            const unsigned bit = static_cast<unsigned>(plan.digital[d].bit);
            const unsigned to = static_cast<unsigned>(d % 16);
            for (size_t i = 0; i < n; ++i)
                out[i] = static_cast<uint16_t>(out[i] |
                                               (((static_cast<uint16_t>(w[i]) >> bit) & 1u) << to));
        }
    } else {
        for (size_t d = 0; d < nD; ++d) {
            const int16_t* w = rows.digital[d].data() + first;
            uint8_t* out = b.bits.data() + d * kBlock;
            const unsigned bit = static_cast<unsigned>(plan.digital[d].bit);
            for (size_t i = 0; i < n; ++i)
                out[i] = static_cast<uint8_t>((static_cast<uint16_t>(w[i]) >> bit) & 1u);
        }
    }
}

template <typename Emit>
void forEachBlock(const RecordState& state, const ComtradePlan& plan, ComtradeForm form, Emit emit)
{
    const bool binary = isBinary(form);
    const ComtradeCountRange range = comtradeCountRange(plan.scale, form);
    const SampleRows rows = sampleRows(state, plan);
    const size_t nA = plan.analog.size(), nD = plan.digital.size();
    Block b;
    b.stamps.resize(kBlock);
    b.counts.resize(nA * kBlock);
    if (binary)
        b.status.resize((nD + 15) / 16 * kBlock);
    else
        b.bits.resize(nD * kBlock);
    for (int s = 1; s <= plan.samples; s += kBlock) {
        b.first = s;
        b.size = std::min(kBlock, plan.samples - s + 1);
        convertBlock(b, rows, plan, binary, range);
        emit(b);
    }
}
} // namespace

void checkComtradeCounts(const RecordState& state, const ComtradePlan& plan, ComtradeForm form)
{
    forEachBlock(state, plan, form, [](const Block&) {});
}

void Make_COMTRADE_ASCII_Data(common::AtomicFileWriter& out, const RecordState& state,
                              const ComtradePlan& plan, ComtradeForm form)
{
    const size_t nA = plan.analog.size(), nD = plan.digital.size();
    const size_t lineMax = 48 + 12 * nA + 2 * nD;
    forEachBlock(state, plan, form, [&](const Block& b) {
        char* const start = out.reserve(lineMax * static_cast<size_t>(b.size));
        char* p = start;
        for (size_t i = 0; i < static_cast<size_t>(b.size); ++i) {
            p = putInt(p, b.first + static_cast<long long>(i));
            *p++ = ',';
            *p++ = ' ';
            p = putInt(p, b.stamps[i]);
            *p++ = ' ';
            for (size_t c = 0; c < nA; ++c) {
                *p++ = ',';
                p = putInt(p, b.counts[c * kBlock + i]);
            }
            for (size_t d = 0; d < nD; ++d) {
                *p++ = ',';
                *p++ = static_cast<char>('0' + b.bits[d * kBlock + i]);
            }
            *p++ = '\r';
            *p++ = '\n';
        }
        out.commitReserved(static_cast<size_t>(p - start));
    });
}

void Make_COMTRADE_Binary_Data(common::AtomicFileWriter& out, const RecordState& state,
                               const ComtradePlan& plan, ComtradeForm form)
{
    const size_t nA = plan.analog.size(), nD = plan.digital.size();
    const size_t words = (nD + 15) / 16;
    const size_t recordSize = 8 + 2 * nA + 2 * words;
    forEachBlock(state, plan, form, [&](const Block& b) {
        char* p = out.reserve(recordSize * static_cast<size_t>(b.size));
        for (size_t i = 0; i < static_cast<size_t>(b.size); ++i, p += recordSize) {
            putLe32(p, static_cast<uint32_t>(b.first + static_cast<int>(i)));
            putLe32(p + 4, static_cast<uint32_t>(b.stamps[i]));
            for (size_t c = 0; c < nA; ++c)
                putLe16(p + 8 + 2 * c, static_cast<uint16_t>(b.counts[c * kBlock + i]));
            for (size_t w = 0; w < words; ++w)
                putLe16(p + 8 + 2 * nA + 2 * w, b.status[w * kBlock + i]);
        }
        out.commitReserved(recordSize * static_cast<size_t>(b.size));
    });
}

std::string Make_COMTRADE_1998_Config(const RecordState& state, const ComtradePlan& plan,
                                      ComtradeForm form)
{
    const auto& r = state.OscFile[0];
    const std::string trigger = triggerStamp(state);
    std::vector<std::string> lines;
    // The later form's revision is 1999: readers that meet another year
    // take the file for one of unknown form.
    lines.push_back(plan.ownStation ? plan.station + "," + plan.device + ",1999"
                                    : comtradeFieldText(r.StationName) + "," +
                                          deviceText(r.FileType) + ",1999");
    channelLines(lines, plan, form);
    lines.push_back(common::shortestText(static_cast<double>(state.SystemFrequency)));
    lines.push_back("1");
    lines.push_back(common::shortestText(state.SampleRate) + "," + std::to_string(plan.samples));
    lines.push_back(stampLine(comtradeRecordStamp(state, r.FirstSampleTimeText), true));
    lines.push_back(stampLine(trigger, true));
    lines.push_back(form == ComtradeForm::Ascii1998 ? "ASCII" : "BINARY");
    lines.push_back("1");
    return configText(lines);
}

std::string Make_COMTRADE_1991_Config(const RecordState& state, const ComtradePlan& plan,
                                      ComtradeForm form)
{
    const auto& r = state.OscFile[0];
    const std::string trigger = triggerStamp(state);
    std::vector<std::string> lines;
    // A COMTRADE record keeps its own device text where it has one.
    lines.push_back(plan.ownStation && !plan.device.empty()
                        ? plan.station + "," + plan.device
                        : (plan.ownStation ? plan.station : comtradeFieldText(r.StationName)) +
                              "," + common::printText(720));
    channelLines(lines, plan, form);
    lines.push_back(common::shortestText(state.SystemFrequency));
    lines.push_back("1");
    lines.push_back(common::shortestText(state.SampleRate) + "," + std::to_string(plan.samples));
    lines.push_back(stampLine(comtradeRecordStamp(state, r.FirstSampleTimeText), false));
    lines.push_back(stampLine(trigger, false));
    lines.push_back(form == ComtradeForm::Ascii1991 ? "ASCII" : "BINARY");
    return configText(lines);
}

std::string comtradeBasePath(const std::string& chosenPath)
{
    const size_t slash = chosenPath.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t length = chosenPath.size() - nameStart;
    for (size_t after = 3; after >= 1; --after)
        if (length >= after + 1 && chosenPath[chosenPath.size() - after - 1] == '.')
            return chosenPath.substr(0, chosenPath.size() - after - 1);
    return chosenPath;
}

ComtradeTargets comtradeTargets(const std::string& basePath)
{
    const auto existingOr = [](const std::string& path) {
        const std::string found = common::findFileIgnoringExtensionCase(path);
        return found.empty() ? path : found;
    };
    return {existingOr(basePath + ".DAT"), existingOr(basePath + ".CFG")};
}

void Save_COMTRADE_Files(const RecordState& state, const ComtradePlan& plan, ComtradeForm form,
                         const ComtradeTargets& targets)
{
    // The configuration first into memory: a trigger time that cannot be
    // moved stops the export before the data is written.
    const std::string config = is1998(form) ? Make_COMTRADE_1998_Config(state, plan, form)
                                            : Make_COMTRADE_1991_Config(state, plan, form);
    common::AtomicFileWriter data(targets.dataPath, kSource);
    if (isBinary(form))
        Make_COMTRADE_Binary_Data(data, state, plan, form);
    else
        Make_COMTRADE_ASCII_Data(data, state, plan, form);
    common::AtomicFileWriter cfg(targets.configPath, kSource);
    cfg.append(config);
    // Both complete on the disk before either is renamed: a full disk while
    // the configuration is flushed leaves the old pair as it was.
    data.prepare();
    cfg.prepare();
    data.commit();
    cfg.commit();
}

} // namespace quelvor::exporting
