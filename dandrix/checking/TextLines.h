#pragma once
// The lines of a Windows-1252 text file read by the checking side, in UTF-8,
// and the comma-separated fields of a header line.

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

// Every comma starts a new field, so "" gives one empty field and no quoting applies.
inline std::vector<std::string> splitCommas(const std::string& line)
{
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

} // namespace dandrix::checking
