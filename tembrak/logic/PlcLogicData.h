#pragma once
// The logic record: the file fields carried from a .pl file and the logic of
// the eight setting groups. Text fields are raw bytes, exactly as long as
// their file fields, so that what was read is written back byte for byte.
// The two spare fields of the file are never read or written and are not kept.

#include "tembrak/logic/PlcLogicGroup.h"

#include <array>
#include <cstdint>
#include <string>

namespace tembrak::logic {

struct PlcLogicData
{
    std::array<char, 4> Magic{};
    std::array<char, 6> VersionText{};
    int32_t HeaderValue = 0; // host order
    std::array<char, 20> Text1{};
    std::array<char, 20> Text2{};
    std::array<PlcLogicGroup, kMaxGroups> Groups{};

    // Group g, 1 to 8.
    PlcLogicGroup& group(int g) { return Groups.at(static_cast<std::size_t>(g) - 1); }
    const PlcLogicGroup& group(int g) const { return Groups.at(static_cast<std::size_t>(g) - 1); }

    bool operator==(const PlcLogicData&) const = default;
};

// A fixed text field as a string (all its bytes, zeros included).
template <std::size_t N>
std::string fieldText(const std::array<char, N>& field)
{
    return std::string(field.data(), N);
}

// Copies text into a fixed field, cut or padded with fill.
template <std::size_t N>
void setFieldText(std::array<char, N>& field, const std::string& text, char fill = '\0')
{
    for (std::size_t i = 0; i < N; ++i)
        field[i] = i < text.size() ? text[i] : fill;
}

} // namespace tembrak::logic
