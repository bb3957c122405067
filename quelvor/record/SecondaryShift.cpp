#include "quelvor/record/SecondaryShift.h"

#include "quelvor/record/RecordLength.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

namespace quelvor::record {

namespace {

constexpr int kBitRows = kDigitalWords * 17; // [word][bit 0..16] of one record

// dst(s) = src(s + d) for s = 1 .. lastSample and the array's end, 0 where
// the source lies outside 1..lastSample or past src's end. One pass over dst.
template <typename T>
void shiftRow(std::span<T> dst, std::span<const T> src, int lastSample, long long d)
{
    const long long last = std::min<long long>(lastSample, static_cast<long long>(dst.size()) - 1);
    if (last < 1)
        return;
    const long long srcLast =
        std::min<long long>(lastSample, static_cast<long long>(src.size()) - 1);
    // Targets whose source exists: lo..hi.
    const long long lo = std::max<long long>(1, 1 - d);
    const long long hi = std::min(last, srcLast - d);
    auto at = [&](long long s) { return dst.begin() + static_cast<std::ptrdiff_t>(s); };
    if (lo > hi) {
        std::fill(at(1), at(last + 1), T{});
        return;
    }
    std::fill(at(1), at(lo), T{});
    std::copy(src.begin() + static_cast<std::ptrdiff_t>(lo + d),
              src.begin() + static_cast<std::ptrdiff_t>(hi + d + 1), at(lo));
    std::fill(at(hi + 1), at(last + 1), T{});
}

template <typename T>
void shiftMatrix(Matrix<T>& dst, Matrix<T>& saved, int lastSample, long long d)
{
    const int rows = std::min(dst.rows(), saved.rows());
    for (int r = 0; r < rows; ++r) {
        const std::span<T> from = saved.row(r);
        shiftRow(dst.row(r), std::span<const T>(from.data(), from.size()), lastSample, d);
    }
}

// Record 1's rows of DigitalBitSamples, each kRelaySamples long; empty when
// the table is too short to hold them.
std::span<int16_t> secondaryBitBlock(RecordState& state)
{
    const std::size_t block = static_cast<std::size_t>(kBitRows) * kRelaySamples;
    if (state.DigitalBitSamples.size() < 2 * block)
        return {};
    return {state.DigitalBitSamples.data() + block, block};
}

void shiftBitSamples(RecordState& state, long long d)
{
    const std::span<int16_t> block = secondaryBitBlock(state);
    const std::vector<int16_t>& saved = state.SavedSecondaryBitSamples;
    if (block.empty() || saved.size() != block.size())
        return;
    for (std::size_t r = 0; r < static_cast<std::size_t>(kBitRows); ++r)
        shiftRow(block.subspan(r * kRelaySamples, kRelaySamples),
                 std::span<const int16_t>(saved).subspan(r * kRelaySamples, kRelaySamples),
                 lastSampleOfSlot(state, 1), d);
}

void shiftFromCopy(RecordState& state, long long d)
{
    // Within the secondary's own samples: the count of the record read last
    // may be the reference's.
    OscFileRecord& secondary = state.OscFile[1];
    const int last = lastSampleOfSlot(state, 1);
    shiftMatrix(secondary.AnalogSamples, state.SavedSecondaryAnalog, last, d);
    shiftMatrix(secondary.DigitalWords, state.SavedSecondaryDigital, last, d);
    shiftBitSamples(state, d);
    // What is worked out from the samples (the plot's summaries, the
    // analysis windows' results) is out of date now.
    ++state.SamplesGeneration;
}

} // namespace

bool secondaryRecordOpen(const RecordState& state)
{
    return !state.OscFile[1].isEmpty();
}

bool Save_Unshifted_Secondary(RecordState& state)
{
    if (!secondaryRecordOpen(state) || state.UnshiftedSecondarySaved != 0)
        return false;
    const OscFileRecord& secondary = state.OscFile[1];
    state.SavedSecondaryAnalog = secondary.AnalogSamples;
    state.SavedSecondaryDigital = secondary.DigitalWords;
    const std::span<int16_t> bits = secondaryBitBlock(state);
    state.SavedSecondaryBitSamples.assign(bits.begin(), bits.end());
    state.UnshiftedSecondarySaved = -1;
    return true;
}

void shiftSecondaryToSample(RecordState& state, int pickedSample)
{
    if (!secondaryRecordOpen(state))
        return;
    Save_Unshifted_Secondary(state);
    // A long record's sample can lie past the 16-bit time zero's range: the
    // samples still move by the whole difference.
    state.OscFile[1].TimeZeroSample = static_cast<int16_t>(std::clamp<int>(
        pickedSample, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
    // The picked point lands on the reference's time zero, where the relay
    // phasor reads of the fault window expect the secondary's samples.
    const long long d = pickedSample - static_cast<long long>(state.OscFile[0].TimeZeroSample);
    shiftFromCopy(state, d);
}

bool restoreUnshiftedSecondary(RecordState& state)
{
    if (state.UnshiftedSecondarySaved == 0)
        return false;
    if (secondaryRecordOpen(state)) {
        state.OscFile[1].TimeZeroSample = state.OscFile[0].TimeZeroSample;
        shiftFromCopy(state, 0);
    }
    return true;
}

void discardUnshiftedSecondary(RecordState& state)
{
    state.UnshiftedSecondarySaved = 0;
    state.SavedSecondaryAnalog = {};
    state.SavedSecondaryDigital = {};
    state.SavedSecondaryBitSamples = {};
}

} // namespace quelvor::record
