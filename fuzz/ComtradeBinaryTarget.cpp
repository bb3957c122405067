// COMTRADE Binary data files (16-bit, 32-bit and float analog values): any bytes after
// a configuration of the shape the first four bytes choose are refused with a
// message or give a record that fills its arrays and nothing beyond them. The
// plain path stores exactly what the widest vector path stores: the n-th
// record as sample n, a missing value as the channel's last good one.

#include "ComtradeFuzzSetup.h"
#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace fuzz {

namespace {
template <typename T>
bool sameBits(const quelvor::record::Matrix<T>& a, const quelvor::record::Matrix<T>& b)
{
    if (a.rows() != b.rows() || a.columns() != b.columns())
        return false;
    for (int r = 0; r < a.rows(); ++r)
        for (int c = 0; c < a.columns(); ++c)
            if (std::memcmp(&a.at(r, c), &b.at(r, c), sizeof(T)) != 0)
                return false;
    return true;
}
template <typename T>
T loadLe(const uint8_t* p)
{
    std::array<uint8_t, sizeof(T)> bytes;
    std::memcpy(bytes.data(), p, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(bytes.begin(), bytes.end());
    return std::bit_cast<T>(bytes);
}

// The record's samples as the data file gives them: record n is sample n,
// its analog values scaled in double precision and its digital words turned
// by the normal states; a missing value (the most negative number in a 1999
// record, anything not finite in FLOAT32 data) holds the last good value of
// its channel, or the first when none came before, or 0 without any.
template <typename Raw>
void checkSamples(const quelvor::record::RecordState& state, int slotRead, const uint8_t* records)
{
    using namespace quelvor::record;
    const ComtradeConfig& cfg = state.Comtrade;
    const OscFileRecord& slot = state.OscFile[static_cast<size_t>(slotRead)];
    const size_t size = comtradeBinaryRecordSize(cfg);
    const int last = cfg.LastSample;
    for (int c = 0; c < cfg.AnalogCount; ++c) {
        const ComtradeAnalogChannel& ch = state.ComtradeAnalogChannels[static_cast<size_t>(c) + 1];
        // Kept in volts and amperes: a channel in kV or kA is scaled up.
        const double scale = comtradeUnitOf(ch.Units).scale;
        const double multiplier = static_cast<double>(ch.Multiplier) * scale;
        const double offset = static_cast<double>(ch.Offset) * scale;
        std::vector<float> want(static_cast<size_t>(last) + 1, 0.0f);
        int firstGood = 0;
        for (int s = 1; s <= last; ++s) {
            const Raw raw = loadLe<Raw>(records + static_cast<size_t>(s - 1) * size + 8 +
                                        sizeof(Raw) * static_cast<size_t>(c));
            bool missing = false;
            if constexpr (std::is_integral_v<Raw>)
                missing = cfg.laterForm() && raw == std::numeric_limits<Raw>::min();
            else
                missing = !std::isfinite(raw);
            const auto s0 = static_cast<size_t>(s);
            if (missing) {
                want[s0] = want[s0 - 1];
                continue;
            }
            want[s0] = static_cast<float>(static_cast<double>(raw) * multiplier + offset);
            if (firstGood == 0) {
                firstGood = s;
                std::fill(want.begin() + 1, want.begin() + s, want[s0]);
            }
        }
        for (int s = 1; s <= last; ++s)
            FUZZ_CHECK(slot.AnalogSamples.at(c, s) == want[static_cast<size_t>(s)],
                       "each value is its record's, or the held one where it is missing");
    }
    const size_t wordsAt = size - 2 * static_cast<size_t>(cfg.digitalWords());
    for (int w = 0; w < cfg.digitalWords(); ++w) {
        uint16_t used = 0, inverted = 0;
        for (int b = 0; b < 16 && 16 * w + b < cfg.DigitalCount; ++b) {
            used = static_cast<uint16_t>(used | 1u << b);
            if (state.ComtradeNormalState[static_cast<size_t>(16 * w + b)])
                inverted = static_cast<uint16_t>(inverted | 1u << b);
        }
        for (int s = 1; s <= last; ++s) {
            const auto raw = loadLe<uint16_t>(records + static_cast<size_t>(s - 1) * size +
                                              wordsAt + 2 * static_cast<size_t>(w));
            FUZZ_CHECK(static_cast<uint16_t>(slot.DigitalWords.at(w, s)) ==
                           ((raw ^ inverted) & used),
                       "each digital word is its record's");
        }
    }
}
} // namespace

int comtradeBinaryTarget(const uint8_t* data, size_t size)
{
    using namespace quelvor::record;
    static const char* const kTypes[] = {"BINARY", "BINARY32", "FLOAT32"};
    // Small chunks and blocks, so that these short records cross several
    // and reach the blocks that start on whole lines.
    struct SmallReads
    {
        ComtradeReadSizes before = setComtradeReadSizes({2048, 1});
        ~SmallReads() { setComtradeReadSizes(before); }
    } smallReads;
    const ComtradeVectorPath widest = comtradeWidestVectorPath();
    const auto wideRead = comtradeDataTarget(data, size, kTypes, Read_COMTRADE_Binary_Data);
    setComtradeVectorPath(ComtradeVectorPath::Scalar);
    const auto plainRead = comtradeDataTarget(data, size, kTypes, Read_COMTRADE_Binary_Data);
    setComtradeVectorPath(widest);
    if (!wideRead || !plainRead)
        return 0;
    const RecordState& wide = wideRead->record;
    const RecordState& plain = plainRead->record;
    const size_t slot = data[0] % 2;
    const OscFileRecord& a = wide.OscFile[slot];
    const OscFileRecord& b = plain.OscFile[slot];
    FUZZ_CHECK(sameBits(a.AnalogSamples, b.AnalogSamples) &&
                   sameBits(a.DigitalWords, b.DigitalWords) &&
                   std::memcmp(&a.PeakCurrent, &b.PeakCurrent, sizeof a.PeakCurrent) == 0 &&
                   std::memcmp(&a.PeakVoltage, &b.PeakVoltage, sizeof a.PeakVoltage) == 0,
               "the plain and the widest vector path store the same record");
    for (size_t w = 0; w < wide.DigitalTraces.size() && w < plain.DigitalTraces.size(); ++w)
        for (size_t bit = 0; bit < wide.DigitalTraces[w].Bits.size(); ++bit)
            FUZZ_CHECK(wide.DigitalTraces[w].Bits[bit].Displayed ==
                           plain.DigitalTraces[w].Bits[bit].Displayed,
                       "both paths tick the same digital channels");
    if (plainRead->refused)
        return 0;
    switch (plain.Comtrade.dataKind()) {
    case ComtradeDataKind::Binary16:
        checkSamples<int16_t>(plain, plainRead->slot, data + 4);
        break;
    case ComtradeDataKind::Binary32:
        checkSamples<int32_t>(plain, plainRead->slot, data + 4);
        break;
    default:
        checkSamples<float>(plain, plainRead->slot, data + 4);
        break;
    }
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::comtradeBinaryTarget(data, size);
}
#endif
