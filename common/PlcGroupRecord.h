#pragma once
// The programmable-logic record of one setting group, as KRV720 settings
// files below version 2.30 carry it: 240 bytes, kept raw (most significant
// byte first). Ten rows of 16 one-byte input codes (bytes 0-159), six pairs of
// 32-bit timer values (160-207) and eight 32-bit output-map words (208-239).
// Shared by Dandrix32 and Tembrak32; the logic editor gives the fields names.

#include <array>
#include <cstddef>
#include <cstdint>

namespace common {

struct PlcGroupRecord
{
    static constexpr std::size_t kSize = 240;
    std::array<uint8_t, kSize> bytes{};
};

} // namespace common
