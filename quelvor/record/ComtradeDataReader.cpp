#include "quelvor/record/ComtradeDataReader.h"

#include "common/ByteReader.h"
#include "common/FileIo.h"
#include "common/NumberFormat.h"
#include "common/NumberParse.h"
#include "common/TextCodec.h"
#include "quelvor/record/ChannelUnits.h"
#include "quelvor/record/ComtradeConfigReader.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <type_traits>
#include <vector>

// The wide paths are built for x86-64 with GCC or clang and chosen when the
// program runs.
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define SUITE_COMTRADE_VECTOR 1
#endif

namespace quelvor::record {

using namespace comtrade_text;

namespace {
constexpr const char* kSource = "Quelvor32";
constexpr size_t kChunkBytes = size_t{1} << 20;
constexpr size_t kBlockBytes = size_t{32} << 10;
// What the binary reader uses; tests make them small.
std::atomic<size_t> binaryChunkBytes{kChunkBytes};
std::atomic<size_t> binaryBlockBytes{kBlockBytes};
// No sane data line comes near this; a longer one is not a COMTRADE line.
constexpr size_t kMaxLineBytes = size_t{64} << 20;

[[noreturn]] void throwErrno(int e)
{
    throw common::RuntimeException(
        common::runtimeError(common::runtimeErrorNumberForErrno(e), kSource));
}

template <typename T>
T loadLittleEndian(const uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) {
        auto bytes = std::bit_cast<std::array<uint8_t, sizeof(T)>>(v);
        std::reverse(bytes.begin(), bytes.end());
        v = std::bit_cast<T>(bytes);
    }
    return v;
}

// The arrays and running values that both data forms fill.
class SampleSink
{
public:
    struct Analog
    {
        float* row; // samples 0 to LastSample of the channel
        double multiplier;
        double offset;
        float peak; // largest magnitude stored
        // raw x multiplier + offset is exact in double precision for every
        // 16-bit raw value (see exactFor16Bit())
        bool exactFor16Bit;
        // Columns 1 to leading hold missing values with no good one before
        // them (0 until finish() gives them the first good value).
        int leading = 0;
    };
    struct Digital
    {
        int16_t* row;
        uint16_t used;     // bits of the record's channels
        uint16_t inverted; // bits of the channels whose normal state is 1
        uint16_t active;   // bits shown set in some sample
    };

    explicit SampleSink(RecordRead& read)
        : state_(read.record), messages_(read.messages), cfg_(state_.Comtrade),
          slot_(state_.OscFile.at(static_cast<size_t>(read.slot)))
    {
        analogs_ = cfg_.AnalogCount;
        digitals_ = cfg_.DigitalCount;
        words_ = cfg_.digitalWords();
        last_ = cfg_.LastSample;
        marksMissing_ = cfg_.laterForm();
    }

    bool refuse(const std::string& text)
    {
        messages_.push_back({ReadMessage::Kind::Error, text});
        return false;
    }
    bool refuseShort(int64_t found)
    {
        std::string text = "The COMTRADE data file (*.dat) holds fewer samples than its "
                           "configuration file (*.cfg) says.";
        text += "\r\nSamples expected: " + std::to_string(last_);
        if (found >= 0)
            text += ", found: " + std::to_string(found);
        return refuse(text + ".");
    }

    // Sizes the record's arrays, all zero, and fills its time axis. The
    // sample columns of the record's channels are written once, by the read
    // or, where it stops early, by finish(); a long record's other rows are
    // never written.
    void dimension()
    {
        const int columns = last_ + 1;
        const int rows = std::max(kAnalogChannels, analogs_ + 1);
        slot_.AnalogSamples.resize(rows, columns);
        slot_.DigitalWords.resize(words_ + 1, columns);
        state_.AnalogPlotList.resize(static_cast<size_t>(rows));
        for (int i = 0; i < rows; ++i)
            state_.AnalogPlotList[static_cast<size_t>(i)] = static_cast<int16_t>(i);

        // Milliseconds from the slot's time zero, as Sample_Index_To_Time
        // gives them, without its 16-bit limit on the sample distance.
        TimeAxis& axis = state_.SampleTimeAxis;
        axis = TimeAxis();
        axis.reserve(static_cast<size_t>(columns));
        axis.resize(static_cast<size_t>(columns)); // every element is written below
        axis[0] = 0.0f;
        const float step = state_.SamplePeriod * 1000.0f;
        const int zero = slot_.TimeZeroSample;
        for (int s = 1; s <= last_; ++s)
            axis[static_cast<size_t>(s)] = static_cast<float>(s - zero) * step;

        for (int c = 0; c < analogs_; ++c) {
            const ComtradeAnalogChannel& ch =
                state_.ComtradeAnalogChannels.at(static_cast<size_t>(c) + 1);
            // Kept in volts and amperes: a channel in kV or kA is scaled up as
            // it is read, in double precision and rounded once.
            const double scale = comtradeUnitOf(ch.Units).scale;
            analog_.push_back({&slot_.AnalogSamples.at(c, 0),
                               static_cast<double>(ch.Multiplier) * scale,
                               static_cast<double>(ch.Offset) * scale, 0.0f,
                               scale == 1 && exactFor16Bit(ch.Multiplier, ch.Offset)});
        }
        for (int w = 0; w < words_; ++w) {
            uint16_t used = 0, inverted = 0;
            for (int b = 0; b < 16 && 16 * w + b < digitals_; ++b) {
                used = static_cast<uint16_t>(used | (1u << b));
                if (state_.ComtradeNormalState.at(static_cast<size_t>(16 * w + b)))
                    inverted = static_cast<uint16_t>(inverted | (1u << b));
            }
            digital_.push_back({&slot_.DigitalWords.at(w, 0), used, inverted, 0});
        }
    }

    // Whether raw x m + o needs no rounding in double precision for any
    // 16-bit raw value: the product has at most 39 significant bits, and
    // the sum's bits, from its highest possible one down to the lowest bit
    // of either term, fit in the 53 of a double. Then rounding the exact
    // value once to single precision, as a fused single-precision multiply-
    // add does, gives what the double computation rounded to single gives.
    static bool exactFor16Bit(float m, float o)
    {
        if (!std::isfinite(m) || !std::isfinite(o))
            return false;
        if (m == 0 || o == 0)
            return true;
        // |raw x m| < 2^(em + 16) and |o| < 2^(eo + 1); the lowest bits are
        // worth at least 2^(em - 23) and 2^(eo - 23).
        const int em = std::ilogb(m), eo = std::ilogb(o);
        return std::max(em + 16, eo + 1) - (std::min(em, eo) - 23) + 1 <= 53;
    }

    static float scaled(const Analog& a, double raw)
    {
        return static_cast<float>(raw * a.multiplier + a.offset);
    }
    static float larger(float peak, float v)
    {
        const float magnitude = std::fabs(v);
        return magnitude > peak ? magnitude : peak;
    }
    void analog(int channel, int column, double raw)
    {
        Analog& a = analog_[static_cast<size_t>(channel)];
        const float v = scaled(a, raw);
        a.row[column] = v;
        a.peak = larger(a.peak, v);
    }
    // A missing value holds the channel's last good value; those missing
    // before its first good value take that one (in finish()); a channel
    // without any good value stays 0. No missing value enters the peak.
    // Stores the missing value at `at`, once the columns before it are stored.
    static void missing(Analog& a, float* at)
    {
        const auto column = static_cast<int>(at - a.row);
        if (column - 1 == a.leading) {
            *at = 0.0f;
            a.leading = column;
        } else {
            *at = at[-1];
        }
    }
    void missing(int channel, int column)
    {
        Analog& a = analog_[static_cast<size_t>(channel)];
        missing(a, a.row + column);
    }
    // A channel whose normal state is 1 is shown set when it is 0.
    static uint16_t shownBits(const Digital& d, uint16_t raw)
    {
        return static_cast<uint16_t>((raw ^ d.inverted) & d.used);
    }
    // Bits of one word as the file holds them (1 for a channel at 1).
    static void store(Digital& d, int column, uint16_t raw)
    {
        const uint16_t shown = shownBits(d, raw);
        d.row[column] = static_cast<int16_t>(shown);
        d.active = static_cast<uint16_t>(d.active | shown);
    }

    // Peak values and the display ticks of the channels set somewhere, once
    // columns 1 to `read` are stored; a read that stopped early leaves the
    // columns after them zero.
    void finish(int read)
    {
        for (Analog& a : analog_)
            if (a.leading > 0 && a.leading < read)
                std::fill(a.row + 1, a.row + a.leading + 1, a.row[a.leading + 1]);
        zeroFrom(read + 1);
        float peakCurrent = 0, peakVoltage = 0;
        for (int c = 0; c < analogs_; ++c) {
            float& peak = state_.AnalogChannelUnits[static_cast<size_t>(c)] == "A" ? peakCurrent
                                                                                   : peakVoltage;
            peak = std::max(peak, analog_[static_cast<size_t>(c)].peak);
        }
        state_.MaxCurrentValue = peakCurrent;
        state_.MaxVoltageValue = peakVoltage;
        slot_.PeakCurrent = peakCurrent;
        slot_.PeakVoltage = peakVoltage;
        for (int w = 0; w < words_ && static_cast<size_t>(w) < state_.DigitalTraces.size(); ++w) {
            DigitalTraceGroup& group = state_.DigitalTraces[static_cast<size_t>(w)];
            for (int b = 0; b < 16; ++b)
                if (digital_[static_cast<size_t>(w)].active & (1u << b)) {
                    group.Bits[static_cast<size_t>(b)].Displayed = 1;
                    group.AnyBitDisplayed = -1;
                }
        }
    }

    int analogs_ = 0, digitals_ = 0, words_ = 0, last_ = 0;
    // Whether the data marks missing values (99999, the most negative
    // binary number); the 1991 form does not.
    bool marksMissing_ = false;

private:
    void zeroFrom(int column)
    {
        if (column > last_)
            return;
        const auto from = static_cast<size_t>(column), to = static_cast<size_t>(last_) + 1;
        for (Analog& a : analog_)
            std::fill(a.row + from, a.row + to, 0.0f);
        for (Digital& d : digital_)
            std::fill(d.row + from, d.row + to, int16_t{0});
    }

    RecordState& state_;
    std::vector<ReadMessage>& messages_;
    const ComtradeConfig& cfg_;
    OscFileRecord& slot_;

public:
    std::vector<Analog> analog_;
    std::vector<Digital> digital_;
};

// Lines of a source read in chunks: each line lies whole in the buffer while
// it is parsed; the buffer only grows for a line longer than a chunk.
class ChunkedLines
{
public:
    enum class Status { Line, End, TooLong };

    // A small file gets a buffer of its own size.
    explicit ChunkedLines(ComtradeByteSource& source)
        : source_(source),
          buffer_(static_cast<size_t>(std::min<uint64_t>(kChunkBytes, source.size() + 1)))
    {
    }

    // The next line without its LF or CR LF.
    Status next(const char*& begin, const char*& end)
    {
        for (;;) {
            const char* p = buffer_.data() + position_;
            const size_t available = filled_ - position_;
            if (const void* lf = std::memchr(p, '\n', available)) {
                begin = p;
                end = static_cast<const char*>(lf);
                position_ += static_cast<size_t>(end - p) + 1;
                if (end > begin && end[-1] == '\r')
                    --end;
                return Status::Line;
            }
            if (atEnd_) {
                // The last line may lack its end and be followed by 0x1A.
                begin = p;
                end = p + available;
                position_ = filled_;
                while (end > begin && end[-1] == '\x1A')
                    --end;
                if (end > begin && end[-1] == '\r')
                    --end;
                return available == 0 || (end == begin && p[0] == '\x1A') ? Status::End
                                                                          : Status::Line;
            }
            if (!refill())
                return Status::TooLong;
        }
    }

private:
    bool refill()
    {
        const size_t rest = filled_ - position_;
        if (rest == buffer_.size()) {
            if (buffer_.size() >= kMaxLineBytes)
                return false;
            buffer_.resize(buffer_.size() * 2);
        }
        std::memmove(buffer_.data(), buffer_.data() + position_, rest);
        position_ = 0;
        filled_ = rest;
        const size_t got = source_.read(reinterpret_cast<uint8_t*>(buffer_.data()) + filled_,
                                        buffer_.size() - filled_);
        filled_ += got;
        if (got == 0)
            atEnd_ = true;
        return true;
    }

    ComtradeByteSource& source_;
    std::vector<char> buffer_;
    size_t position_ = 0;
    size_t filled_ = 0;
    bool atEnd_ = false;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// One integer field from p up to the next "," or e, where p is left: any
// form the common number reading takes (blanks, decimals, exponent), rounded
// halves to even. False when the field is no number or beyond +-2^53.
[[gnu::noinline]] bool integerFieldSlow(const char*& p, const char* e, int64_t& out)
{
    const char* s = p;
    while (s < e && isBlank(*s))
        ++s;
    bool negative = false;
    if (s < e && (*s == '-' || *s == '+')) {
        negative = *s == '-';
        ++s;
    }
    const char* digits = s;
    uint64_t v = 0;
    while (s < e && static_cast<unsigned>(*s - '0') < 10 && s - digits < 18) {
        v = v * 10 + static_cast<unsigned>(*s - '0');
        ++s;
    }
    if (s != digits) {
        while (s < e && isBlank(*s))
            ++s;
        if (s == e || *s == ',') {
            out = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
            p = s;
            return true;
        }
    }
    const void* comma = std::memchr(p, ',', static_cast<size_t>(e - p));
    const char* fieldEnd = comma ? static_cast<const char*>(comma) : e;
    const auto value = common::parseNumber(std::string_view(p, static_cast<size_t>(fieldEnd - p)));
    p = fieldEnd;
    if (!value)
        return false;
    const double rounded = common::roundHalfEven(*value);
    constexpr double kLimit = 9007199254740992.0; // 2^53
    if (!(rounded >= -kLimit && rounded <= kLimit))
        return false;
    out = static_cast<int64_t>(rounded);
    return true;
}

// A field of the file as a message shows it: Windows-1252 text, cut short.
std::string quoted(std::string_view field)
{
    constexpr size_t kShown = 40;
    return field.size() <= kShown ? common::cp1252ToUtf8(field)
                                  : common::cp1252ToUtf8(field.substr(0, kShown)) + "...";
}

// The same; plain digits with an optional minus, the form writers use, are
// read here in place.
inline bool integerField(const char*& p, const char* e, int64_t& out)
{
    const char* s = p;
    const bool negative = s < e && *s == '-';
    s += negative;
    const char* digits = s;
    uint64_t v = 0;
    while (s < e && static_cast<unsigned char>(*s - '0') < 10) {
        v = v * 10 + static_cast<unsigned char>(*s - '0');
        ++s;
    }
    const auto length = static_cast<size_t>(s - digits);
    if (length - 1 < 18 && (s == e || *s == ',')) {
        out = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
        p = s;
        return true;
    }
    return integerFieldSlow(p, e, out);
}

// The states of four fields written "d,d,d," and "d," (each d 0 or 1) in
// the 8 bytes at p, channel k in bit k; -1 when the bytes have another form.
int fourStates(const char* p)
{
    const auto x = loadLittleEndian<uint64_t>(reinterpret_cast<const uint8_t*>(p));
    if ((x & 0xFF00FF00FF00FF00u) != 0x2C002C002C002C00u ||
        (x & 0x00FE00FE00FE00FEu) != 0x0030003000300030u)
        return -1;
    // Bits 0, 16, 32 and 48 gathered into bits 48 to 51.
    const uint64_t bits = x & 0x0001000100010001u;
    constexpr uint64_t kGather =
        (uint64_t{1} << 48) | (uint64_t{1} << 33) | (uint64_t{1} << 18) | (uint64_t{1} << 3);
    return static_cast<int>(((bits * kGather) >> 48) & 0xF);
}

// An ASCII value that marks a missing value in the later forms.
constexpr int64_t kAsciiMissing = 99999;

// Stores the analog values of an ASCII line that holds 99999, a missing
// value in the later forms.
[[gnu::noinline]] void storeMissing(SampleSink& sink, const std::vector<double>& values, int column)
{
    for (int c = 0; c < sink.analogs_; ++c) {
        const double value = values[static_cast<size_t>(c)];
        if (sink.marksMissing_ && value == kAsciiMissing)
            sink.missing(c, column);
        else
            sink.analog(c, column, value);
    }
}

size_t fieldCount(const char* begin, const char* end)
{
    return 1 + static_cast<size_t>(std::count(begin, end, ','));
}

bool fitsLong(int64_t v)
{
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// What marks a missing binary value: the most negative number, which the
// later forms keep out of the values; in FLOAT32 data, which the 1991 form
// does not have, anything that is not a finite number (the 2013 form keeps
// no value of its own for it).
template <typename Raw>
bool isMissing(Raw raw)
{
    if constexpr (std::is_integral_v<Raw>)
        return raw == std::numeric_limits<Raw>::min();
    else
        return !std::isfinite(raw);
}

// The values of count records already stored from `to` on, when some of
// them are missing: those take the held value, and the peak is that of the
// others. `at` is the first record's raw value, each stride bytes after the
// one before.
template <typename Raw>
void holdMissing(SampleSink::Analog& a, const uint8_t* at, size_t stride, float* to, size_t count)
{
    float peak = a.peak;
    for (size_t k = 0; k < count; ++k, at += stride) {
        if (isMissing(loadLittleEndian<Raw>(at)))
            SampleSink::missing(a, to + k);
        else
            peak = SampleSink::larger(peak, to[k]);
    }
    a.peak = peak;
}

// One channel's values of count records, the first at `at`, each stride
// bytes after the one before, to the columns from `column` on. With marks,
// the most negative integer is a missing value; in FLOAT32 data a value that
// is not finite always is.
template <typename Raw>
void storeChannel(SampleSink::Analog& a, const uint8_t* at, size_t stride, int column, size_t count,
                  bool marks)
{
    if (count == 0)
        return;
    float* const to = a.row + column;
    const uint8_t* const first = at;
    const double multiplier = a.multiplier, offset = a.offset;
    auto scaled = [&](Raw raw) {
        return static_cast<float>(static_cast<double>(raw) * multiplier + offset);
    };
    float peak = a.peak;
    bool missing = false;
    if constexpr (std::is_integral_v<Raw>) {
        // The scaling is monotonic, so the peak lies at the smallest or the
        // largest raw value; tracking those keeps the values independent.
        // A missing value is the smallest there is.
        Raw low = std::numeric_limits<Raw>::max(), high = std::numeric_limits<Raw>::min();
        for (size_t k = 0; k < count; ++k, at += stride) {
            const Raw raw = loadLittleEndian<Raw>(at);
            low = std::min(low, raw);
            high = std::max(high, raw);
            to[k] = scaled(raw);
        }
        missing = marks && isMissing(low);
        peak = SampleSink::larger(SampleSink::larger(peak, scaled(low)), scaled(high));
    } else {
        for (size_t k = 0; k < count; ++k, at += stride) {
            const Raw raw = loadLittleEndian<Raw>(at);
            const float v = scaled(raw);
            to[k] = v;
            peak = SampleSink::larger(peak, v);
            missing = missing || isMissing(raw);
        }
    }
    if (missing)
        return holdMissing<Raw>(a, first, stride, to, count);
    a.peak = peak;
}

#if defined(SUITE_COMTRADE_VECTOR)
// The fields the vector paths store: the analog channels in groups of eight,
// and the digital words that follow them in the last group.
struct VectorFields
{
    size_t analogs = 0;
    size_t words = 0;
    size_t groups = 0;
};

VectorFields vectorFields(const SampleSink& sink)
{
    VectorFields f;
    if (sink.analog_.size() > kComtradeMaxAnalogChannels)
        return f; // the configuration refuses such records; none is stored here
    f.analogs = sink.analog_.size();
    f.groups = (f.analogs + 7) / 8;
    f.words = std::min(sink.digital_.size(), 8 * f.groups - f.analogs);
    return f;
}

// Everything up to the matching pop is built for AVX2; it runs only where
// the processor has it (see storeInOrder()).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
// Every wide value stays inside one inlined function, so no call passes one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

// Sixteen records' 16-bit fields, eight per record: register j holds field
// j..j+7 of record j in its low half and of record j + 8 in its high half.
// Turned so that register c holds field c of the sixteen records in order.
inline __attribute__((always_inline)) void transpose16x8(__m256i r[8])
{
    const __m256i a0 = _mm256_unpacklo_epi16(r[0], r[1]), a1 = _mm256_unpackhi_epi16(r[0], r[1]);
    const __m256i a2 = _mm256_unpacklo_epi16(r[2], r[3]), a3 = _mm256_unpackhi_epi16(r[2], r[3]);
    const __m256i a4 = _mm256_unpacklo_epi16(r[4], r[5]), a5 = _mm256_unpackhi_epi16(r[4], r[5]);
    const __m256i a6 = _mm256_unpacklo_epi16(r[6], r[7]), a7 = _mm256_unpackhi_epi16(r[6], r[7]);
    const __m256i b0 = _mm256_unpacklo_epi32(a0, a2), b1 = _mm256_unpackhi_epi32(a0, a2);
    const __m256i b2 = _mm256_unpacklo_epi32(a1, a3), b3 = _mm256_unpackhi_epi32(a1, a3);
    const __m256i b4 = _mm256_unpacklo_epi32(a4, a6), b5 = _mm256_unpackhi_epi32(a4, a6);
    const __m256i b6 = _mm256_unpacklo_epi32(a5, a7), b7 = _mm256_unpackhi_epi32(a5, a7);
    r[0] = _mm256_unpacklo_epi64(b0, b4);
    r[1] = _mm256_unpackhi_epi64(b0, b4);
    r[2] = _mm256_unpacklo_epi64(b1, b5);
    r[3] = _mm256_unpackhi_epi64(b1, b5);
    r[4] = _mm256_unpacklo_epi64(b2, b6);
    r[5] = _mm256_unpackhi_epi64(b2, b6);
    r[6] = _mm256_unpacklo_epi64(b3, b7);
    r[7] = _mm256_unpackhi_epi64(b3, b7);
}

// The 16-bit analog values (and the digital words vectorFields() names) of
// count records in order, to the columns from `column` on: sixteen records
// at a time, eight fields per register half. storeScaled(to, v, analog)
// stores the sixteen raw values of v scaled. Reads up to 14 bytes
// past the last record (the buffer has room). Gives the records it stored;
// the caller stores the rest. Where the sink marks missing values, a channel
// whose smallest raw value is one is set in `marked` and its peak left to
// holdMissing(), which storeInOrder() calls.
template <typename StoreScaled>
inline __attribute__((always_inline)) size_t
storeInOrderWith(SampleSink& sink, const uint8_t* records, size_t stride, size_t count, int column,
                 uint32_t& marked, StoreScaled storeScaled)
{
    constexpr size_t kRecords = 16;
    const VectorFields f = vectorFields(sink);
    const size_t whole = count / kRecords * kRecords;
    if (whole == 0 || f.groups == 0)
        return 0;
    constexpr size_t kMaxGroups = (kComtradeMaxAnalogChannels + 7) / 8;
    constexpr size_t kMaxFields = 8 * kMaxGroups;
    // Per group the smallest and largest raw value of each field, taken
    // before the fields are turned (lanes i and i + 8 hold field i); per
    // word the bits shown set.
    __m256i low[kMaxGroups], high[kMaxGroups];
    for (size_t group = 0; group < f.groups; ++group) {
        low[group] = _mm256_set1_epi16(std::numeric_limits<int16_t>::max());
        high[group] = _mm256_set1_epi16(std::numeric_limits<int16_t>::min());
    }
    __m256i active[kMaxFields], inverted[kMaxFields], used[kMaxFields];
    for (size_t w = 0; w < f.words; ++w) {
        const SampleSink::Digital& d = sink.digital_[w];
        active[w] = _mm256_setzero_si256();
        inverted[w] = _mm256_set1_epi16(static_cast<int16_t>(d.inverted));
        used[w] = _mm256_set1_epi16(static_cast<int16_t>(d.used));
    }
    for (size_t k = 0; k < whole; k += kRecords) {
        const uint8_t* first = records + k * stride + 8;
        const int to = column + static_cast<int>(k);
        for (size_t group = 0; group < f.groups; ++group) {
            __m256i r[8];
            for (size_t j = 0; j < 8; ++j) {
                const uint8_t* at = first + j * stride + 16 * group;
                r[j] = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(at + 8 * stride),
                                           reinterpret_cast<const __m128i*>(at));
                low[group] = _mm256_min_epi16(low[group], r[j]);
                high[group] = _mm256_max_epi16(high[group], r[j]);
            }
            transpose16x8(r);
            for (size_t j = 0; j < 8; ++j) {
                const size_t field = group * 8 + j;
                if (field < f.analogs) {
                    const SampleSink::Analog& a = sink.analog_[field];
                    storeScaled(a.row + to, r[j], a);
                } else if (field - f.analogs < f.words) {
                    const size_t w = field - f.analogs;
                    const __m256i shown =
                        _mm256_and_si256(_mm256_xor_si256(r[j], inverted[w]), used[w]);
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(sink.digital_[w].row + to),
                                        shown);
                    active[w] = _mm256_or_si256(active[w], shown);
                }
            }
        }
    }
    for (size_t c = 0; c < f.analogs; ++c) {
        alignas(32) int16_t lows[kRecords], highs[kRecords];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lows), low[c / 8]);
        _mm256_store_si256(reinterpret_cast<__m256i*>(highs), high[c / 8]);
        const int16_t smallest = std::min(lows[c % 8], lows[c % 8 + 8]);
        const int16_t largest = std::max(highs[c % 8], highs[c % 8 + 8]);
        if (sink.marksMissing_ && isMissing(smallest)) {
            marked |= uint32_t{1} << c;
            continue;
        }
        SampleSink::Analog& a = sink.analog_[c];
        a.peak = SampleSink::larger(SampleSink::larger(a.peak, SampleSink::scaled(a, smallest)),
                                    SampleSink::scaled(a, largest));
    }
    for (size_t w = 0; w < f.words; ++w) {
        alignas(32) int16_t bits[kRecords];
        _mm256_store_si256(reinterpret_cast<__m256i*>(bits), active[w]);
        SampleSink::Digital& d = sink.digital_[w];
        for (const int16_t b : bits)
            d.active = static_cast<uint16_t>(d.active | static_cast<uint16_t>(b));
    }
    return whole;
}

// Whether the columns from `column` on start a 64-byte line in every analog
// row the vector paths write: then they write whole lines with streaming
// stores, which need not read the lines first.
bool onWholeLines(const SampleSink& sink, int column)
{
    const VectorFields f = vectorFields(sink);
    for (size_t c = 0; c < f.analogs; ++c)
        if (reinterpret_cast<uintptr_t>(sink.analog_[c].row + column) % 64 != 0)
            return false;
    return true;
}

// Sixteen scaled values to `to`, streamed where the caller knows `to` starts
// a line, else stored with an early request for the lines written next: the
// rows are far larger than the caches, and every store would wait for its
// line.
template <bool Streaming>
inline __attribute__((always_inline)) void storeSixteen(float* to, __m256 low, __m256 high)
{
    if constexpr (Streaming) {
        _mm256_stream_ps(to, low);
        _mm256_stream_ps(to + 8, high);
    } else {
        __builtin_prefetch(to + 512, 1, 0);
        _mm256_storeu_ps(to, low);
        _mm256_storeu_ps(to + 8, high);
    }
}

// Scaled four doubles per operation. Multiply and add stay two roundings (no
// fused multiply-add), so the values are those of the scalar path.
template <bool Streaming>
size_t storeInOrderAvx2With(SampleSink& sink, const uint8_t* records, size_t stride, size_t count,
                            int column, uint32_t& marked)
{
    return storeInOrderWith(
        sink, records, stride, count, column, marked,
        [](float* to, __m256i v, const SampleSink::Analog& a) __attribute__((target("avx2"))) {
            const __m256d m = _mm256_set1_pd(a.multiplier), o = _mm256_set1_pd(a.offset);
            const auto scaled = [&](__m128i eight) __attribute__((target("avx2")))
            {
                const __m256i wide = _mm256_cvtepi16_epi32(eight);
                const __m256d low = _mm256_add_pd(
                    _mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(wide)), m), o);
                const __m256d high = _mm256_add_pd(
                    _mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(wide, 1)), m), o);
                return _mm256_set_m128(_mm256_cvtpd_ps(high), _mm256_cvtpd_ps(low));
            };
            storeSixteen<Streaming>(to, scaled(_mm256_castsi256_si128(v)),
                                    scaled(_mm256_extracti128_si256(v, 1)));
        });
}

size_t storeInOrderAvx2(SampleSink& sink, const uint8_t* records, size_t stride, size_t count,
                        int column, uint32_t& marked)
{
    if (!onWholeLines(sink, column))
        return storeInOrderAvx2With<false>(sink, records, stride, count, column, marked);
    const size_t stored = storeInOrderAvx2With<true>(sink, records, stride, count, column, marked);
    _mm_sfence(); // streamed stores are ordered before what follows
    return stored;
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC diagnostic pop
#pragma GCC pop_options
#endif

#if defined(__GNUC__) && !defined(__clang__)
// GCC's own AVX-512 header trips its uninitialised-value check.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Scaled sixteen singles per operation where the channel's scaling is exact
// in double precision (a fused multiply-add then rounds once, as the scalar
// path's conversion to single does), else eight doubles per operation,
// multiplied and added as the scalar path does: a multiplier scaled from kV
// or mA is no single-precision number, so its product may round.
template <bool Streaming>
__attribute__((target("avx2,avx512f"))) size_t
storeInOrderAvx512With(SampleSink& sink, const uint8_t* records, size_t stride, size_t count,
                       int column, uint32_t& marked)
{
    return storeInOrderWith(
        sink, records, stride, count, column, marked,
        [](float* to, __m256i v,
           const SampleSink::Analog& a) __attribute__((target("avx2,avx512f"))) {
            const __m512i wide = _mm512_cvtepi16_epi32(v);
            if (a.exactFor16Bit) {
                const __m512 scaled = _mm512_fmadd_ps(
                    _mm512_cvtepi32_ps(wide), _mm512_set1_ps(static_cast<float>(a.multiplier)),
                    _mm512_set1_ps(static_cast<float>(a.offset)));
                if constexpr (Streaming) {
                    _mm512_stream_ps(to, scaled);
                } else {
                    __builtin_prefetch(to + 512, 1, 0);
                    _mm512_storeu_ps(to, scaled);
                }
                return;
            }
            const __m512d m = _mm512_set1_pd(a.multiplier), o = _mm512_set1_pd(a.offset);
            storeSixteen<Streaming>(
                to,
                _mm512_cvtpd_ps(_mm512_add_pd(
                    _mm512_mul_pd(_mm512_cvtepi32_pd(_mm512_castsi512_si256(wide)), m), o)),
                _mm512_cvtpd_ps(_mm512_add_pd(
                    _mm512_mul_pd(_mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(wide, 1)), m), o)));
        });
}

__attribute__((target("avx2,avx512f"))) size_t storeInOrderAvx512(SampleSink& sink,
                                                                  const uint8_t* records,
                                                                  size_t stride, size_t count,
                                                                  int column, uint32_t& marked)
{
    if (!onWholeLines(sink, column))
        return storeInOrderAvx512With<false>(sink, records, stride, count, column, marked);
    const size_t stored =
        storeInOrderAvx512With<true>(sink, records, stride, count, column, marked);
    _mm_sfence();
    return stored;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The digital words storeInOrder() stores beside the analog values.
size_t vectorWords(const SampleSink& sink)
{
    return vectorFields(sink).words;
}
#endif

std::atomic<int>& chosenVectorPath()
{
    static std::atomic<int> path{static_cast<int>(comtradeWidestVectorPath())};
    return path;
}

// Stores what it can of count records in order with the chosen vector path,
// missing values and all; gives the records stored. Then the values of the
// channels `marked` names hold what is missing (after the streamed stores are
// ordered).
size_t storeInOrder(SampleSink& sink, const uint8_t* records, size_t stride, size_t count,
                    int column)
{
    uint32_t marked = 0;
    size_t stored = 0;
    switch (static_cast<ComtradeVectorPath>(chosenVectorPath().load(std::memory_order_relaxed))) {
#if defined(SUITE_COMTRADE_VECTOR)
    case ComtradeVectorPath::Avx512:
        stored = storeInOrderAvx512(sink, records, stride, count, column, marked);
        break;
    case ComtradeVectorPath::Avx2:
        stored = storeInOrderAvx2(sink, records, stride, count, column, marked);
        break;
#endif
    default:
        break;
    }
    for (size_t c = 0; marked != 0 && c < sink.analog_.size(); ++c)
        if (marked & (uint32_t{1} << c)) {
            SampleSink::Analog& a = sink.analog_[c];
            holdMissing<int16_t>(a, records + 8 + 2 * c, stride, a.row + column, stored);
        }
    return stored;
}

#if !defined(SUITE_COMTRADE_VECTOR)
size_t vectorWords(const SampleSink&)
{
    return 0;
}
#endif
} // namespace

ComtradeVectorPath comtradeWidestVectorPath()
{
#if defined(SUITE_COMTRADE_VECTOR)
    if (__builtin_cpu_supports("avx2")) {
        if (__builtin_cpu_supports("avx512f"))
            return ComtradeVectorPath::Avx512;
        return ComtradeVectorPath::Avx2;
    }
#endif
    return ComtradeVectorPath::Scalar;
}

ComtradeReadSizes setComtradeReadSizes(ComtradeReadSizes sizes)
{
    return {binaryChunkBytes.exchange(sizes.chunkBytes),
            binaryBlockBytes.exchange(sizes.blockBytes)};
}

ComtradeVectorPath setComtradeVectorPath(ComtradeVectorPath path)
{
    const auto chosen = std::min(path, comtradeWidestVectorPath());
    chosenVectorPath().store(static_cast<int>(chosen), std::memory_order_relaxed);
    return chosen;
}

ComtradeFileSource::ComtradeFileSource(const std::string& path)
{
    const std::string p = common::nativePath(path);
    file_ = std::fopen(p.c_str(), "rb");
    if (!file_)
        throwErrno(errno);
    std::setvbuf(file_, nullptr, _IONBF, 0); // the readers bring their own chunk buffer
    struct stat st
    {
    };
    if (::fstat(fileno(file_), &st) != 0) {
        const int e = errno;
        std::fclose(file_);
        throwErrno(e);
    }
    if (!S_ISREG(st.st_mode)) {
        std::fclose(file_);
        throw common::RuntimeException(
            common::runtimeError(common::err::PathFileAccessError, kSource));
    }
    size_ = static_cast<uint64_t>(st.st_size);
}

ComtradeFileSource::~ComtradeFileSource()
{
    if (file_)
        std::fclose(file_);
}

size_t ComtradeFileSource::read(uint8_t* destination, size_t count)
{
    const size_t got = std::fread(destination, 1, count, file_);
    if (got < count && std::ferror(file_))
        throwErrno(errno);
    return got;
}

size_t ComtradeMemorySource::read(uint8_t* destination, size_t count)
{
    const size_t n = std::min(count, bytes_.size() - position_);
    if (n > 0)
        std::memcpy(destination, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

size_t comtradeBinaryRecordSize(const ComtradeConfig& config)
{
    const size_t analogBytes = config.dataKind() == ComtradeDataKind::Binary16 ? 2 : 4;
    const auto words = static_cast<size_t>(config.digitalWords());
    return 8 + analogBytes * static_cast<size_t>(config.AnalogCount) + 2 * words;
}

bool Read_COMTRADE_ASCII_Data(RecordRead& read, ComtradeByteSource& source)
{
    SampleSink sink(read);
    const RecordState& state = read.record;
    const int analogs = sink.analogs_, digitals = sink.digitals_, last = sink.last_;
    const size_t dataFields = static_cast<size_t>(analogs + digitals) + 2;
    const size_t needed = std::max(
        dataFields, static_cast<size_t>(std::max<int>(state.Comtrade.TotalChannels, 0)) + 2);

    // Every line holds one character at least for each value it gives and a
    // "," between fields; a file too small for that cannot hold the record,
    // and its arrays are not made.
    const uint64_t shortestLine = (dataFields - 1) + (needed - 1) + 1;
    if (source.size() + 1 < static_cast<uint64_t>(last) * shortestLine)
        return sink.refuseShort(-1);
    sink.dimension();

    ChunkedLines lines(source);
    std::vector<double> values(static_cast<size_t>(analogs));
    std::vector<uint16_t> words(static_cast<size_t>(sink.words_));
    const std::vector<int16_t>& normal = state.ComtradeNormalState;
    for (int s = 1; s <= last; ++s) {
        const char *begin = nullptr, *end = nullptr;
        const ChunkedLines::Status status = lines.next(begin, end);
        if (status == ChunkedLines::Status::End)
            return sink.refuseShort(s - 1);
        if (status == ChunkedLines::Status::TooLong)
            return sink.refuse(std::string(kDataFormat) + "\r\nSample " + std::to_string(s) +
                               ": the line does not end.");

        // A line with too few fields ends the read, keeping what came before.
        auto tooShort = [&] { return fieldCount(begin, end) < needed; };
        auto stopShort = [&] {
            sink.refuse(kDataFormat);
            sink.finish(s - 1);
            return true;
        };
        auto badNumber = [&](size_t field) {
            if (tooShort())
                return stopShort();
            const char* from = begin;
            for (size_t k = 1; k < field; ++k)
                from = std::find(from, end, ',') + 1;
            const std::string_view text(from,
                                        static_cast<size_t>(std::find(from, end, ',') - from));
            return sink.refuse(std::string(kDataFormat) + "\r\nSample " + std::to_string(s) +
                               ", field " + std::to_string(field) + ": \"" + quoted(text) +
                               "\" is not a number in range.");
        };

        // The sample number must be a number; the line's place in the file,
        // not the number, makes it sample s (numbers may start at 0 or wrap).
        const char* p = begin;
        int64_t number = 0;
        if (!integerField(p, end, number))
            return badNumber(1);
        // Field 2, the time stamp, is not used (it may even be empty).
        if (p == end)
            return stopShort();
        if (const void* comma = std::memchr(p + 1, ',', static_cast<size_t>(end - p - 1)))
            p = static_cast<const char*>(comma);
        else if (needed > 2)
            return stopShort();
        else
            p = end;

        bool mayMiss = false; // 99999 among the values
        for (int c = 0; c < analogs; ++c) {
            ++p; // the ","
            int64_t raw = 0;
            if (!integerField(p, end, raw) || !fitsLong(raw))
                return badNumber(static_cast<size_t>(c) + 3);
            mayMiss |= raw == kAsciiMissing;
            values[static_cast<size_t>(c)] = static_cast<double>(raw);
            if (p == end && static_cast<size_t>(c) + 3 < needed)
                return stopShort();
        }
        std::fill(words.begin(), words.end(), uint16_t{0});
        for (int d = 0; d < digitals; ++d) {
            // Four channels at once where they are written "0,1,1,0," as
            // usual; they stay within one word.
            if (d % 4 == 0 && d + 4 <= digitals && end - p >= 9) {
                const int four = fourStates(p + 1);
                if (four >= 0) {
                    words[static_cast<size_t>(d) / 16] |= static_cast<uint16_t>(four << (d % 16));
                    p += 8;
                    d += 3;
                    continue;
                }
            }
            ++p;
            // Only 0 and 1 are states; the word holds the state as read, the
            // sink turns it by the normal state. Any other value shows clear.
            unsigned bit;
            if (end - p >= 1 && (p[0] == '0' || p[0] == '1') && (end - p == 1 || p[1] == ',')) {
                bit = static_cast<unsigned>(p[0] - '0');
                ++p;
            } else {
                int64_t value = 0;
                if (!integerField(p, end, value) || !fitsLong(value))
                    return badNumber(static_cast<size_t>(analogs + d) + 3);
                const bool normalOne = normal[static_cast<size_t>(d)] != 0;
                bit = value == 1 || (value != 0 && normalOne) ? 1 : 0;
            }
            if (p == end && static_cast<size_t>(analogs + d) + 3 < needed)
                return stopShort();
            words[static_cast<size_t>(d) / 16] |= static_cast<uint16_t>(bit << (d % 16));
        }
        if (needed > dataFields && tooShort())
            return stopShort();
        // Only a whole line is stored.
        if (!mayMiss) {
            for (int c = 0; c < analogs; ++c)
                sink.analog(c, s, values[static_cast<size_t>(c)]);
        } else {
            storeMissing(sink, values, s);
        }
        for (int w = 0; w < sink.words_; ++w)
            SampleSink::store(sink.digital_[static_cast<size_t>(w)], s,
                              words[static_cast<size_t>(w)]);
    }
    sink.finish(last);
    return true;
}

bool Read_COMTRADE_Binary_Data(RecordRead& read, ComtradeByteSource& source)
{
    SampleSink sink(read);
    const RecordState& state = read.record;
    const ComtradeDataKind kind = state.Comtrade.dataKind();
    const size_t recordSize = comtradeBinaryRecordSize(state.Comtrade);
    const int last = sink.last_, analogs = sink.analogs_;
    const uint64_t available = source.size() / recordSize;
    if (available < static_cast<uint64_t>(last))
        return sink.refuseShort(static_cast<int64_t>(available));
    sink.dimension();

    // Blocks and chunks end at columns that are whole multiples of their
    // sizes (multiples of 16), so that after the first block each block
    // starts on a 64-byte line of every row.
    const size_t perBlock = std::max<size_t>(16, binaryBlockBytes / recordSize / 16 * 16);
    const size_t perChunk =
        std::max<size_t>(1, binaryChunkBytes / recordSize / perBlock) * perBlock;
    const auto endOfRun = [last](int column, size_t run) {
        const int64_t end = (column / static_cast<int64_t>(run) + 1) * static_cast<int64_t>(run);
        return static_cast<int>(std::min<int64_t>(end - 1, last));
    };
    // 16 bytes of slack for the wide loads of the last record's values.
    std::vector<uint8_t> buffer(std::min(perChunk, static_cast<size_t>(last)) * recordSize + 16);
    const size_t analogBytes = kind == ComtradeDataKind::Binary16 ? 2 : 4;
    const size_t wordsAt = 8 + analogBytes * static_cast<size_t>(analogs);
    const bool marks = sink.marksMissing_;
    int first = 1; // sample of the chunk's first record
    while (first <= last) {
        const size_t count = static_cast<size_t>(endOfRun(first, perChunk) - first) + 1;
        const size_t got = source.read(buffer.data(), count * recordSize);
        if (got < count * recordSize) // the file shrank while it was read
            return sink.refuseShort(first - 1 + static_cast<int64_t>(got / recordSize));
        common::ByteReader chunk(buffer.data(), got);
        const uint8_t* records = chunk.bytes(count * recordSize).data();

        // The n-th record is sample n; its sample number and time stamp are
        // not used. Channel by channel over blocks small enough to stay in
        // the cache while each channel's values are picked out of them.
        for (size_t b = 0, n = 0; b < count; b += n) {
            const int column = first + static_cast<int>(b); // of the block's first record
            n = static_cast<size_t>(endOfRun(column, perBlock) - column) + 1;
            const uint8_t* block = records + b * recordSize;
            size_t done = 0;      // records whose analog values are stored
            size_t doneWords = 0; // digital words stored for those records too
            if (kind == ComtradeDataKind::Binary16) {
                done = storeInOrder(sink, block, recordSize, n, column);
                if (done > 0)
                    doneWords = vectorWords(sink);
            }
            for (int c = 0; c < analogs && done < n; ++c) {
                SampleSink::Analog& a = sink.analog_[static_cast<size_t>(c)];
                const uint8_t* at =
                    block + done * recordSize + 8 + analogBytes * static_cast<size_t>(c);
                const int from = column + static_cast<int>(done);
                switch (kind) {
                case ComtradeDataKind::Binary16:
                    storeChannel<int16_t>(a, at, recordSize, from, n - done, marks);
                    break;
                case ComtradeDataKind::Binary32:
                    storeChannel<int32_t>(a, at, recordSize, from, n - done, marks);
                    break;
                default:
                    storeChannel<float>(a, at, recordSize, from, n - done, marks);
                    break;
                }
            }
            for (size_t w = 0; w < static_cast<size_t>(sink.words_); ++w) {
                SampleSink::Digital& d = sink.digital_[w];
                const size_t from = w < doneWords ? done : 0;
                const uint8_t* at = block + from * recordSize + wordsAt + 2 * w;
                // Each word as it is shown.
                int16_t* to = d.row + column;
                uint16_t active = 0;
                for (size_t k = from; k < n; ++k, at += recordSize) {
                    const uint16_t shown = SampleSink::shownBits(d, loadLittleEndian<uint16_t>(at));
                    to[k] = static_cast<int16_t>(shown);
                    active = static_cast<uint16_t>(active | shown);
                }
                d.active = static_cast<uint16_t>(d.active | active);
            }
        }
        first += static_cast<int>(count);
    }
    sink.finish(last);
    return true;
}

} // namespace quelvor::record
