#pragma once
// The logic of one setting group in memory: ten units (timers 1-6, then the
// reset and set inputs of latch 1 and of latch 2) of sixteen gate inputs, six
// timers and the output map. Numbers are 1-based as the logic counts them;
// the accessors throw std::out_of_range for a number outside the record.

#include <array>
#include <cstdint>

namespace tembrak::logic {

inline constexpr int kUnits = 10;
inline constexpr int kInputsPerUnit = 16;
inline constexpr int kTimers = 6;
inline constexpr int kOutputSlots = 8;
inline constexpr int kOutputWords = 8;
inline constexpr int kMaxGroups = 8;

struct PlcLogicGroup
{
    // [unit - 1][input - 1]: signal code of each gate input.
    std::array<std::array<int32_t, kInputsPerUnit>, kUnits> Inputs{};
    // [0] pick-up, [1] drop-out; [timer - 1]; milliseconds.
    std::array<std::array<int32_t, kTimers>, 2> Timers{};
    // [slot - 1][word - 1]: relay output masks, one per 16-relay word.
    std::array<std::array<int32_t, kOutputWords>, kOutputSlots> OutputMap{};

    int32_t& input(int input, int unit) { return Inputs.at(idx(unit)).at(idx(input)); }
    int32_t input(int input, int unit) const { return Inputs.at(idx(unit)).at(idx(input)); }
    // which: 1 pick-up, 2 drop-out.
    int32_t& timer(int which, int timer) { return Timers.at(idx(which)).at(idx(timer)); }
    int32_t timer(int which, int timer) const { return Timers.at(idx(which)).at(idx(timer)); }
    int32_t& outputMap(int slot, int word) { return OutputMap.at(idx(slot)).at(idx(word)); }
    int32_t outputMap(int slot, int word) const { return OutputMap.at(idx(slot)).at(idx(word)); }

    bool operator==(const PlcLogicGroup&) const = default;

private:
    // A number below 1 becomes a huge index, which at() refuses.
    static std::size_t idx(int n) { return static_cast<std::size_t>(n) - 1; }
};

} // namespace tembrak::logic
