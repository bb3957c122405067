#pragma once
// The lines of a Windows-1252 text file read by the checking side, in UTF-8.

#include "common/TextCodec.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dandrix::checking {

inline std::vector<std::string> cp1252Lines(std::span<const uint8_t> bytes)
{
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return common::splitLines(common::cp1252ToUtf8(raw));
}

} // namespace dandrix::checking
