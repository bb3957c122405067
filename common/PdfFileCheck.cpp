#include "common/PdfFileCheck.h"

#include <cstddef>

namespace common {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f' || c == '\0';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool isCompletePdf(std::string_view bytes)
{
    if (bytes.substr(0, 5) != "%PDF-")
        return false;
    size_t end = bytes.size();
    while (end > 0 && isSpace(bytes[end - 1]))
        --end;
    constexpr std::string_view kEof = "%%EOF";
    if (end < kEof.size() || bytes.substr(end - kEof.size(), kEof.size()) != kEof)
        return false;
    // The trailer sits within the last kilobyte (PDF 1.7, 7.5.5).
    const size_t from = end > 1024 ? end - 1024 : 0;
    const size_t at = bytes.rfind("startxref", end);
    if (at == std::string_view::npos || at < from)
        return false;
    size_t i = at + 9;
    while (i < end && isSpace(bytes[i]))
        ++i;
    if (i >= end || !isDigit(bytes[i]))
        return false;
    size_t offset = 0;
    for (; i < end && isDigit(bytes[i]); ++i) {
        offset = offset * 10 + static_cast<size_t>(bytes[i] - '0');
        if (offset >= bytes.size())
            return false;
    }
    // A cross-reference table, or a cross-reference stream's object ("n 0 obj").
    const std::string_view section = bytes.substr(offset);
    return section.substr(0, 4) == "xref" || (!section.empty() && isDigit(section[0]));
}

} // namespace common
