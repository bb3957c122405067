#include "quelvor/export/TextExport.h"
#include "quelvor/record/ChannelUnits.h"
#include "quelvor/record/RecordLength.h"

#include "common/NumberFormat.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <future>
#include <span>
#include <thread>
#include <vector>

namespace quelvor::exporting {

using quelvor::record::RecordState;

namespace {
constexpr const char* kSource = "Quelvor32";
constexpr size_t kStop = 15;

// One line of fields at tab stops; a field that runs past the next stop
// sends that stop's field to the next line.
class TabLine
{
public:
    void field(std::string_view text)
    {
        line_ += text;
        column_ += text.size();
    }
    // To 1-based column `stop`.
    void moveTo(size_t stop)
    {
        if (column_ > stop - 1) {
            line_ += "\r\n";
            column_ = 0;
        }
        line_.append(stop - 1 - column_, ' ');
        column_ = stop - 1;
    }
    void end(common::AtomicFileWriter& out)
    {
        line_ += "\r\n";
        out.append(line_);
        line_.clear();
        column_ = 0;
    }

private:
    std::string line_;
    size_t column_ = 0; // characters since the line's start
};

constexpr std::array<uint64_t, 18> kPowersOfFive = [] {
    std::array<uint64_t, 18> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 5;
    return p;
}();
constexpr uint64_t kMillion = 1000000;
constexpr uint64_t kTenMillion = 10000000;

// |v| rounded to seven significant digits: digits from 10^6 to 10^7 - 1 and
// the decimal exponent of the first. Ties go to even on the exact binary
// value, as std::to_chars rounds for common::printText. Only where 64-bit
// integers hold v x 10^(6 - exponent) as a fraction: exponents -11 to 24.
bool sevenDigits(float v, uint64_t& digits, int& exponent)
{
    const auto bits = std::bit_cast<uint32_t>(v);
    const int biased = static_cast<int>(bits >> 23 & 0xFF);
    if (biased == 0 || biased == 0xFF)
        return false; // zero, subnormal, infinite or NaN
    const uint64_t mantissa = (bits & 0x7FFFFF) | 0x800000;
    const int binary = biased - 150; // |v| = mantissa x 2^binary
    // floor((biased - 127) x log10 2), exact over the singles' exponents:
    // floor(log10 |v|) is k or k + 1.
    const int k = ((biased - 127) * 78913) >> 18;
    const int q = 6 - k;
    if (q < -17 || q > 17)
        return false;
    // v x 10^q = n / divisor, from 10^6 to below 10^8.
    const int shift = binary + q;
    uint64_t n = mantissa, divisor = 1;
    if (q >= 0)
        n *= kPowersOfFive[static_cast<size_t>(q)]; // below 2^64: 5^17 < 2^40
    else
        divisor = kPowersOfFive[static_cast<size_t>(-q)];
    if (shift >= 0) {
        if (shift > std::countl_zero(n))
            return false;
        n <<= shift;
    } else {
        if (-shift > std::countl_zero(divisor))
            return false;
        divisor <<= -shift;
    }
    uint64_t quotient = 0, rest = 0;
    if (q >= 0 && shift < 0) {
        // A power of two: no division.
        quotient = n >> -shift;
        rest = n & (divisor - 1);
    } else {
        quotient = n / divisor;
        rest = n % divisor;
    }
    exponent = k;
    bool up = false;
    if (quotient >= kTenMillion) {
        // Eight digits: the last and what lies below it decide.
        const uint64_t last = quotient % 10;
        quotient /= 10;
        ++exponent;
        up = last > 5 || (last == 5 && (rest != 0 || (quotient & 1) != 0));
    } else {
        up = rest > divisor - rest || (rest == divisor - rest && (quotient & 1) != 0);
    }
    digits = quotient + (up ? 1 : 0);
    if (digits == kTenMillion) {
        digits = kMillion;
        ++exponent;
    }
    return true;
}

constexpr uint64_t kBlanks = 0x2020202020202020;

// The low n bytes, n below 8.
uint64_t lowBytes(int n)
{
    return (uint64_t{1} << (8 * n)) - 1;
}

// Byte i of w to p[i], in one store.
void storeBytes(char* p, uint64_t w)
{
    static_assert(std::endian::native == std::endian::little);
    std::memcpy(p, &w, sizeof w);
}

// What sevenDigits leaves: zero, the far ends of the range, NaN and the
// infinities. Apart, so that the frequent path keeps no string.
[[gnu::noinline]] char* putRarePrintText(char* p, float v)
{
    if (v == 0.0f) {
        std::memcpy(p, " 0 ", 3);
        return p + 3;
    }
    const std::string text = common::printText(v);
    return std::copy(text.begin(), text.end(), p);
}

// common::printText(v) written at p, without a string: the sample lines
// hold millions of numbers. The eight bytes after the sign are written
// whole, with blanks past the text. Returns the end of the text.
char* putPrintText(char* p, float v)
{
    uint64_t value = 0;
    int exponent = 0;
    if (!sevenDigits(v, value, exponent))
        return putRarePrintText(p, v);
    *p = std::signbit(v) ? '-' : ' ';
    // The seven digits in bytes 0 to 6, a blank in byte 7: the four-digit
    // halves split into pairs, then into digits, all lanes at once.
    uint64_t lanes = value / 10000 | value % 10000 << 32;
    uint64_t tens = (lanes * 10486 >> 20) & 0x0000007F0000007F; // / 100, below 10^4
    lanes = tens | (lanes - 100 * tens) << 16;
    tens = (lanes * 103 >> 10) & 0x000F000F000F000F; // / 10, below 100
    lanes = tens | (lanes - 10 * tens) << 8;
    const uint64_t word = (lanes + 0x3030303030303030) >> 8 | uint64_t{' '} << 56;
    // Digits up to the last that is not 0, 1 to 7.
    const int count = 8 - std::countl_zero(word ^ 0x2030303030303030) / 8;
    const uint64_t significant = (word & lowBytes(count)) | (kBlanks & ~lowBytes(count));
    const int point = exponent + 1; // digits before the point
    int length = 0;
    if (point >= 1 && point <= 7) {
        // The digits to the point, zeros too, and those after it if any;
        // chosen without a branch, as the number of digits varies from
        // sample to sample.
        const int shown = std::max(count, point);
        const uint64_t body = (word & lowBytes(shown)) | (kBlanks & ~lowBytes(shown));
        const bool fraction = count > point;
        const uint64_t dotted = (body & lowBytes(point)) | uint64_t{'.'} << (8 * point) |
                                (body >> (8 * point) << ((8 * point + 8) & 63));
        storeBytes(p + 1, fraction ? dotted : body);
        length = shown + (fraction ? 1 : 0);
    } else if (point <= 0 && point >= -3) {
        std::memcpy(p + 1, ".000", 4);
        storeBytes(p + 2 - point, significant);
        length = 1 - point + count;
    } else {
        char* e = p + 1;
        *e++ = static_cast<char>(word);
        if (count > 1) {
            *e++ = '.';
            for (int i = 1; i < count; ++i)
                *e++ = static_cast<char>(word >> (8 * i));
        }
        *e++ = 'E';
        *e++ = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent; // below 100
        *e++ = static_cast<char>('0' + magnitude / 10);
        *e++ = static_cast<char>('0' + magnitude % 10);
        length = static_cast<int>(e - p - 1);
    }
    p[1 + length] = ' ';
    return p + 2 + length;
}

// The sample lines, formatted in place on blanks. A print form is at most
// 14 characters ("-1.234568E+07 "), so every field ends before its stop:
// the first field is 14 columns wide, the others 15. The last field of a
// row is padded and followed by a blank (padLast), or ends the line.
class SampleLines
{
public:
    SampleLines(std::span<const std::span<const float>> rows, bool padLast)
        : rows_(rows), padLast_(padLast), lastAt_(kStop * (rows.size() - 1) - 1),
          lineMax_(kStop * rows.size() + 3)
    {
    }
    // Room for the lines of `count` samples.
    size_t room(int count) const { return lineMax_ * static_cast<size_t>(count); }

    // Samples first..last at `start`; the bytes written.
    size_t format(int first, int last, char* const start) const
    {
        const size_t fields = rows_.size();
        char* p = start;
        for (int s = first; s <= last; ++s) {
            const auto at = static_cast<size_t>(s);
            std::memset(p, ' ', lineMax_);
            for (size_t k = 0; k + 1 < fields; ++k)
                putPrintText(p + (k == 0 ? 0 : kStop * k - 1), rows_[k][at]);
            if (padLast_) {
                putPrintText(p + lastAt_, rows_[fields - 1][at]);
                p += lastAt_ + kStop + 1;
            } else {
                p = putPrintText(p + lastAt_, rows_[fields - 1][at]);
            }
            *p++ = '\r';
            *p++ = '\n';
        }
        return static_cast<size_t>(p - start);
    }

private:
    std::span<const std::span<const float>> rows_;
    bool padLast_;
    size_t lastAt_; // the last field's column
    size_t lineMax_;
};

void writeSampleLines(common::AtomicFileWriter& out, std::span<const std::span<const float>> rows,
                      int samples, bool padLast)
{
    const SampleLines lines(rows, padLast);
    // A long record's lines are formatted on several cores, in parts of
    // kPartLines samples, while the parts before them are written in order.
    constexpr int kPartLines = 8192;
    const int parts = (samples + kPartLines - 1) / kPartLines;
    const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    if (parts <= 2 || workers == 1) {
        constexpr int kBlockLines = 2048;
        for (int first = 1; first <= samples; first += kBlockLines) {
            const int last = std::min(samples, first + kBlockLines - 1);
            char* const start = out.reserve(lines.room(last - first + 1));
            out.commitReserved(lines.format(first, last, start));
        }
        return;
    }
    struct Part
    {
        std::vector<char> bytes; // declared first: outlives the work below
        std::future<size_t> formatted;
    };
    const int inFlight = std::min(parts, 2 * workers);
    // Waits for every part still formatting if a write fails.
    std::vector<Part> slots(static_cast<size_t>(inFlight));
    auto start = [&](int part) {
        Part& slot = slots[static_cast<size_t>(part % inFlight)];
        slot.bytes.resize(lines.room(kPartLines));
        const int first = 1 + part * kPartLines;
        const int last = std::min(samples, first + kPartLines - 1);
        slot.formatted = std::async(std::launch::async, [&lines, first, last, &slot] {
            return lines.format(first, last, slot.bytes.data());
        });
    };
    for (int part = 0; part < inFlight; ++part)
        start(part);
    for (int part = 0; part < parts; ++part) {
        Part& slot = slots[static_cast<size_t>(part % inFlight)];
        const size_t n = slot.formatted.get();
        out.append({slot.bytes.data(), n});
        if (part + inFlight < parts)
            start(part + inFlight);
    }
}

std::span<const float> checkedRow(const quelvor::record::Matrix<float>& m, int row, int samples)
{
    const std::span<const float> r = m.row(row);
    if (samples > 0 && r.size() <= static_cast<size_t>(samples))
        throw common::RuntimeException(
            common::runtimeError(common::err::SubscriptOutOfRange, kSource));
    return r;
}
} // namespace

void Write_Text_Table(common::AtomicFileWriter& out, const RecordState& state)
{
    const auto& r = state.OscFile[0];
    // The reference's own samples: the secondary may have been read last.
    const int samples = quelvor::record::lastSampleOfSlot(state, 0);
    const auto name = [&](int c) {
        return common::utf8ToCp1252(
            quelvor::record::channelsOf(state, 0).AnalogChannelNames[static_cast<size_t>(c)]);
    };
    TabLine line;
    std::vector<std::span<const float>> rows;
    if (r.FileType == "KRV") {
        static constexpr int kChannels[7] = {6, 7, 8, 0, 1, 2, 3};
        static constexpr int kPhasors[14] = {8, 9, 10, 11, 12, 13, 0, 1, 2, 3, 4, 5, 6, 7};
        static constexpr const char* kPhasorNames[14] = {
            "Va_re", "Va_im", "Vb_re", "Vb_im", "Vc_re", "Vc_im", "Ia_re",
            "Ia_im", "Ib_re", "Ib_im", "Ic_re", "Ic_im", "Ip_re", "Ip_im"};
        std::vector<std::string> header;
        for (int c : kChannels) {
            header.push_back(name(c));
            rows.push_back(checkedRow(r.AnalogSamples, c, samples));
        }
        for (int k = 0; k < 14; ++k) {
            header.push_back(kPhasorNames[k]);
            rows.push_back(checkedRow(r.RelayPhasorSamples, kPhasors[k], samples));
        }
        for (size_t k = 0; k < 21; ++k) {
            if (k > 0)
                line.moveTo(kStop * k);
            line.field(header[k]);
        }
        line.end(out);
        writeSampleLines(out, rows, samples, false);
        return;
    }
    for (int c = 0; c < 20; ++c)
        rows.push_back(checkedRow(r.AnalogSamples, c, samples));
    for (size_t k = 0; k < 20; ++k) {
        line.field(name(static_cast<int>(k)));
        line.moveTo(kStop * (k + 1));
    }
    line.field(" ");
    line.end(out);
    writeSampleLines(out, rows, samples, true);
}

void Write_Text_File(const std::string& path, const RecordState& state)
{
    common::AtomicFileWriter out(path, kSource);
    Write_Text_Table(out, state);
    out.commit();
}

} // namespace quelvor::exporting
