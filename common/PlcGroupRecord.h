#pragma once
// The programmable-logic record of one setting group, as KRV720 settings
// files below version 2.30 carry it: 240 bytes, kept raw (most significant
// byte first). Ten rows of 16 one-byte input codes (bytes 0-159), six pairs of
// 32-bit timer values (160-207) and eight 32-bit output-map words (208-239).
// Shared by Dandrix32 and Tembrak32; the logic editor gives the fields names.
// The storage stays the 240 bytes in file order, so Dandrix32 can move a
// record byte for byte; the members below read and write fields in place.

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace common {

struct PlcGroupRecord
{
    static constexpr std::size_t kSize = 240;
    static constexpr int kUnits = 10;
    static constexpr int kInputsPerUnit = 16;
    static constexpr int kTimers = 6;
    static constexpr int kOutputSlots = 8;
    static constexpr std::size_t kTimersOffset = 160;
    static constexpr std::size_t kOutputMapOffset = 208;

    std::array<uint8_t, kSize> bytes{};

    bool operator==(const PlcGroupRecord&) const = default;

    // Offsets of the named fields; input i 1-16, unit u 1-10, timer t 1-6,
    // which 1 pick-up / 2 drop-out, slot k 1-8. Out-of-range numbers throw
    // std::out_of_range rather than reach another field.
    static std::size_t inputOffset(int input, int unit)
    {
        check(input, kInputsPerUnit);
        check(unit, kUnits);
        return static_cast<std::size_t>(16 * (unit - 1) + (input - 1));
    }
    static std::size_t timerOffset(int which, int timer)
    {
        check(which, 2);
        check(timer, kTimers);
        return kTimersOffset + static_cast<std::size_t>(8 * (timer - 1) + 4 * (which - 1));
    }
    static std::size_t outputMapOffset(int slot)
    {
        check(slot, kOutputSlots);
        return kOutputMapOffset + static_cast<std::size_t>(4 * (slot - 1));
    }

    // Signal code (0-255) of gate input i of unit u.
    uint8_t input(int input, int unit) const { return bytes[inputOffset(input, unit)]; }
    void setInput(int input, int unit, uint8_t code) { bytes[inputOffset(input, unit)] = code; }

    // Timer time in milliseconds.
    int32_t timer(int which, int timer) const { return load(timerOffset(which, timer)); }
    void setTimer(int which, int timer, int32_t ms) { store(timerOffset(which, timer), ms); }
    int32_t pickUp(int timer) const { return this->timer(1, timer); }
    int32_t dropOut(int timer) const { return this->timer(2, timer); }

    // Relay output mask of output-map slot k (relay r is the bit 2^(18 - r)).
    int32_t outputMap(int slot) const { return load(outputMapOffset(slot)); }
    void setOutputMap(int slot, int32_t mask) { store(outputMapOffset(slot), mask); }

private:
    static void check(int value, int last)
    {
        if (value < 1 || value > last)
            throw std::out_of_range("PlcGroupRecord field number");
    }
    int32_t load(std::size_t at) const
    {
        const uint32_t v = (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
                           (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]};
        return static_cast<int32_t>(v);
    }
    void store(std::size_t at, int32_t value)
    {
        const auto v = static_cast<uint32_t>(value);
        bytes[at] = static_cast<uint8_t>(v >> 24);
        bytes[at + 1] = static_cast<uint8_t>(v >> 16);
        bytes[at + 2] = static_cast<uint8_t>(v >> 8);
        bytes[at + 3] = static_cast<uint8_t>(v);
    }
};

static_assert(sizeof(PlcGroupRecord) == PlcGroupRecord::kSize);

} // namespace common
