#pragma once
// The .pl file of a KRV720 logic, 2048 bytes: a 128-byte header and the
// 240-byte records of groups 1 to 8 at 128 + 240 x (g - 1). Numbers are
// big-endian 32-bit; texts are raw bytes exactly as long as their fields.
// Bytes 4-7 and 58-127 are spare: written as zeros, ignored on reading.
// Tembrak32 reads and writes it; Dandrix32 writes it from the logic records
// of a settings file.

#include "common/PlcGroupRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace common {

struct PlcFileRecord
{
    static constexpr std::size_t kSize = 2048;
    static constexpr std::size_t kVersionTextOffset = 8;
    static constexpr std::size_t kHeaderValueOffset = 14;
    static constexpr std::size_t kText1Offset = 18;
    static constexpr std::size_t kText2Offset = 38;
    static constexpr std::size_t kGroupsOffset = 128;

    std::array<char, 4> Magic{};
    std::array<char, 6> VersionText{};
    int32_t HeaderValue = 0; // host order here, big-endian in the file
    std::array<char, 20> Text1{};
    std::array<char, 20> Text2{};
    std::array<PlcGroupRecord, 8> Groups{};

    // The first 2048 bytes of a file; a shorter file leaves the rest zero,
    // bytes beyond 2048 are ignored. Never fails.
    static PlcFileRecord fromBytes(std::span<const uint8_t> bytes);
    // The 2048 bytes of the file, spares zero.
    std::vector<uint8_t> toBytes() const;
};

} // namespace common
