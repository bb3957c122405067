#pragma once
// The digital channel table: one group per 16-bit digital word.

#include <array>
#include <cstdint>
#include <string>

namespace quelvor::record {

struct DigitalBitEntry
{
    std::string BitName;
    int16_t Displayed = 0; // 1 ticked for display, 0 not (a check box value)
    int16_t InUse = 0;     // -1 when the channel carries a signal and has a name
};

struct DigitalTraceGroup
{
    std::string GroupName;
    int16_t AnyBitDisplayed = 0;            // -1 when at least one bit is ticked
    std::array<DigitalBitEntry, 17> Bits{}; // 0..15 are the word's bits
};

} // namespace quelvor::record
