#pragma once
// Whether the bytes of a PDF file are a whole document: a writer cut short
// by a full disk leaves a fragment that no reader opens.

#include <string_view>

namespace common {

// True when `bytes` start with the PDF header and end with the trailer
// ("startxref", the offset of a cross-reference section that is there, and
// "%%EOF").
bool isCompletePdf(std::string_view bytes);

} // namespace common
