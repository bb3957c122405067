#pragma once
// The twelve header values of a KRV710 logic file or signal database, in
// file order.

#include <cstdint>
#include <string>

namespace tembrak::logic {

struct Krv710LogicHeader
{
    std::string HeaderText; // carried unchanged
    float HeaderNumber = 0; // carried unchanged
    float DatabaseVersion = 0;
    int16_t Options = 0;
    int16_t GroupCount = 0;
    int16_t TimerCount = 0;
    int16_t LatchCount = 0;
    int16_t LabelCount = 0;    // highest position of the signal table
    int16_t CategoryCount = 0; // number of categories
    int32_t SignalCount = 0;   // base of negation
    int16_t FirstRelay = 0;
    int16_t LastRelay = 0;

    bool operator==(const Krv710LogicHeader&) const = default;
};

} // namespace tembrak::logic
