#include "quelvor/export/KrvExport.h"
#include "quelvor/record/ChannelUnits.h"
#include "quelvor/record/RecordLength.h"

#include "quelvor/export/ComtradeWriter.h"

#include "common/FileIo.h"
#include "common/GlobalProc.h"
#include "common/NumberFormat.h"
#include "common/NumberParse.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"
#include "quelvor/record/KrvFormat.h"
#include "quelvor/record/TimeStamp.h"

#include <cmath>
#include <optional>

namespace quelvor::exporting {

using quelvor::record::RecordState;

namespace {
constexpr const char* kSource = "Quelvor32";

[[noreturn]] void fail(int number, std::string description = {})
{
    common::RuntimeError e = common::runtimeError(number, kSource);
    if (!description.empty())
        e.description = std::move(description);
    throw common::RuntimeException(std::move(e));
}

// common::toInteger16, its overflow raised as the program's.
int16_t toInteger16(double v)
{
    if (const std::optional<int16_t> r = common::tryToInteger16(v))
        return *r;
    fail(common::err::Overflow);
}

void putBe16(std::vector<uint8_t>& b, size_t at, int16_t v)
{
    const auto u = static_cast<uint16_t>(v);
    b[at] = static_cast<uint8_t>(u >> 8);
    b[at + 1] = static_cast<uint8_t>(u & 0xFF);
}

void putBe32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

void putBeFloat(std::vector<uint8_t>& b, size_t at, double v)
{
    putBe32(b, at, static_cast<uint32_t>(common::Single_To_Long_Bits(static_cast<float>(v))));
}

uint8_t bcd(int v)
{
    return static_cast<uint8_t>((v / 10) * 16 + v % 10);
}

// The record's time in the records' form, the decimals cut to the five the
// relay's stamp reads.
std::string recordFormStamp(const RecordState& state, const std::string& text)
{
    std::string stamp = comtradeRecordStamp(state, text);
    const size_t point = stamp.find('.', 11);
    if (point == std::string::npos)
        return stamp + ".00000";
    std::string decimals = stamp.substr(point + 1, 5);
    decimals.resize(5, '0');
    return stamp.substr(0, point + 1) + decimals;
}

// The time-stamp bytes of a "mm/dd/yyyy hh:nn:ss.fffff" text; nothing when
// it is no valid date and time (the record then carries zero bytes).
struct StampBytes
{
    uint8_t seconds, minutes, hours, day, month, year;
    uint32_t ticks;
};

std::optional<StampBytes> stampBytes(const std::string& text)
{
    try {
        // Checks the date and time and brings it to its standard form.
        const std::string s = quelvor::record::Add_Seconds_To_Time_Stamp(text, 0.0f);
        const auto field = [&](size_t at, size_t n) { return std::stoi(s.substr(at, n)); };
        StampBytes b{};
        b.month = bcd(field(0, 2));
        b.day = bcd(field(3, 2));
        b.year = bcd(field(6, 4) % 100);
        b.hours = bcd(field(11, 2));
        b.minutes = bcd(field(14, 2));
        b.seconds = bcd(field(17, 2));
        // The relay counts 92 ticks a second; the last tick of a second stands
        // for the fractions that would round up to the next.
        const auto fraction = common::parseNumber("0." + s.substr(20, 5));
        if (!fraction)
            return std::nullopt;
        const long ticks = std::lround(*fraction * quelvor::record::krv::kTicksPerSecond);
        b.ticks =
            static_cast<uint32_t>(std::min<long>(ticks, quelvor::record::krv::kTicksPerSecond - 1));
        return b;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
} // namespace

KrvExportFactors krvExportFactors(int16_t firmwareCode)
{
    if (firmwareCode < 123)
        // What the reader applies to records before 1.23.
        return {933.0 * 2.5 / 2048.0 / 10.0, 933.0 * 2.5 / 2048.0 / 10.0 / 8.0,
                100.64 * 2.5 / 2048.0, 2.5 / 2048.0};
    // Written to the second block as singles and read back widened: the
    // counts are taken with the widened values.
    const auto single = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    return {single(2332.5 / 2048.0 / 10.0), single(2332.5 / 2048.0 / 10.0 / 8.0),
            single(248.725 / 2048.0), single(2.5 / 2048.0)};
}

int16_t krvExportFirmwareCode(const RecordState& state, int slot)
{
    const float firmware = quelvor::record::channelsOf(state, slot).RelayFirmwareVersion;
    if (firmware > 0)
        return toInteger16(static_cast<double>(firmware) * 100.0);
    const bool readerDefaults = state.SystemFrequency == 60.0f && state.SamplesPerCycle == 20 &&
                                state.SampleRate == 1200.0f;
    return readerDefaults ? 0 : 100;
}

std::vector<uint8_t> krvRecordBytes(const RecordState& state, int slot)
{
    namespace krv = quelvor::record::krv;
    // The record's own samples: the count of the record read last may be the other's.
    const int samples = quelvor::record::lastSampleOfSlot(state, slot);
    if (samples > krv::kMaxSamples)
        fail(common::err::SubscriptOutOfRange,
             "A KRV720 record holds at most 340 samples; this one has " + std::to_string(samples) +
                 ".");
    // The record's own channels and relay values, not those of the record
    // read last.
    const quelvor::record::RecordChannels& own = quelvor::record::channelsOf(state, slot);
    if (own.DigitalWordCount > 16)
        fail(common::err::SubscriptOutOfRange);
    const auto& r = state.OscFile.at(static_cast<size_t>(slot));
    const int16_t code = krvExportFirmwareCode(state, slot);
    const KrvExportFactors f = krvExportFactors(code);
    const bool extra = code != 0;

    std::vector<uint8_t> bytes(krv::kHeaderSize + (extra ? krv::kExtraHeaderSize : 0) +
                               krv::kSampleRecordSize * static_cast<size_t>(samples));
    std::copy(own.KrvHeaderRecord.begin(), own.KrvHeaderRecord.end(), bytes.begin());
    putBe16(bytes, 78, code);
    // No settings or logic image is written: the fields that announce them
    // (lengths, presence, first sample's place) must not.
    std::fill(bytes.begin() + 84, bytes.begin() + 108, uint8_t{0});

    size_t at = krv::kHeaderSize;
    if (extra) {
        putBe16(bytes, at + 0, own.RatedCurrent > 0 ? own.RatedCurrent : int16_t{5});
        putBeFloat(bytes, at + 2, state.SystemFrequency);
        putBe16(bytes, at + 6, state.SamplesPerCycle);
        putBeFloat(bytes, at + 8, state.SampleRate);
        if (code >= 123) {
            putBe16(bytes, at + 12, r.CurrentRatioPrimary);
            putBe16(bytes, at + 14, r.CurrentRatioSecondary);
            putBe16(bytes, at + 16, r.VoltageRatioPrimary);
            putBe16(bytes, at + 18, r.VoltageRatioSecondary);
            bytes[at + 20] = static_cast<uint8_t>(r.HeaderCodeChar);
            putBeFloat(bytes, at + 22, f.voltage);
            putBeFloat(bytes, at + 26, f.current);
            putBeFloat(bytes, at + 30, f.smallCurrent);
            putBeFloat(bytes, at + 38, f.count);
        }
        at += krv::kExtraHeaderSize;
    }

    const std::optional<StampBytes> stamp = stampBytes(recordFormStamp(state, r.TriggerTimeText));
    // Samples held in kA (kV) go back to A (V) before they become counts.
    const auto kiloOf = [&](int channel) {
        const bool current = own.RelayChannelUnits[static_cast<size_t>(channel)] == "A";
        return (current ? r.CurrentsInKilo : r.VoltagesInKilo) != 0 ? 1000.0 : 1.0;
    };
    const auto count = [](double v) { return toInteger16(v); };
    for (int i = 1; i <= samples; ++i, at += krv::kSampleRecordSize) {
        if (stamp) {
            bytes[at + 1] = stamp->seconds;
            bytes[at + 2] = stamp->minutes;
            bytes[at + 3] = stamp->hours;
            bytes[at + 5] = stamp->day;
            bytes[at + 6] = stamp->month;
            bytes[at + 7] = stamp->year;
            putBe32(bytes, at + 12, stamp->ticks);
        }
        const auto word = [&](int n, int16_t v) {
            putBe16(bytes, at + 26 + 2 * static_cast<size_t>(n), v);
        };
        const auto analog = [&](int n, int channel, double factor) {
            word(n, count(static_cast<double>(r.AnalogSamples.at(channel, i)) * kiloOf(channel) /
                          factor));
        };
        for (int c = 0; c < 4; ++c)
            analog(c, 12 + c, f.smallCurrent);
        for (int c = 0; c < 3; ++c)
            analog(4 + c, 6 + c, f.voltage);
        for (int c = 0; c < 4; ++c)
            analog(7 + c, c, f.current);
        for (int c = 0; c < 4; ++c)
            analog(11 + c, 16 + c, f.count);
        // Phasors keep their sign: the reader takes them as stored.
        for (int v = 0; v < 6; ++v)
            word(23 + v, count(static_cast<double>(r.RelayPhasorSamples.at(8 + v, i)) *
                               krv::kPhasorDivisor / f.voltage));
        for (int v = 0; v < 8; ++v)
            word(29 + v, count(static_cast<double>(r.RelayPhasorSamples.at(v, i)) *
                               krv::kPhasorDivisor / f.current));
        for (int j = 0; j <= own.DigitalWordCount; ++j) {
            const int16_t bits = r.DigitalWords.at(j, i);
            if (j <= 12) {
                word(37 + j, bits);
            } else {
                // Words 13 to 16 stand before the sample words, as 14, 13, 16, 15.
                static constexpr size_t kPlace[4] = {18, 16, 22, 20};
                putBe16(bytes, at + kPlace[j - 13], bits);
            }
        }
    }
    return bytes;
}

void Write_KRV_File(const std::string& path, const RecordState& state, int slot)
{
    const std::vector<uint8_t> bytes = krvRecordBytes(state, slot);
    common::writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), kSource);
}

} // namespace quelvor::exporting
