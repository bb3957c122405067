#pragma once
// A path kept under a key of the configuration file. The value is text, as
// every reader of the file knows it; a path whose bytes that text cannot give
// back (bytes of no UTF-8, a line break) is kept exactly, %XX-escaped, under
// the key's name followed by "Bytes" beside it ("Recent3Bytes",
// "HomeDirBytes").

#include "common/IniFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace common {

// The key beside key that keeps a path's exact bytes.
std::string bytesKeyOf(const std::string& key);

// Bytes as the configuration file gives them back: valid UTF-8 (a byte of no
// UTF-8 sequence read as its Windows-1252 character), no line breaks.
std::string storedText(const std::string& bytes);
// The path as its plain value reads back: the value's leading blanks go too.
std::string storedPathForm(const std::string& path);

// Every byte outside printable ASCII, and '%', as %XX: plain ASCII in any
// encoding of the file.
std::string escapeBytes(std::string_view bytes);
// Nullopt for a text that is no such escape.
std::optional<std::string> unescapeBytes(std::string_view text);

// The path a value read back stands for: the exact bytes kept beside it when
// they were kept for this very path (a program that knows no such key may
// have changed the value), else the value.
std::string pathFromStored(const std::string& value, const std::string& exact);

// After the program's own writer has stored path under key: its exact bytes
// kept beside it where the value cannot give them back, and a kept copy
// dropped where it can. The program's writer tells a failed write of the
// value; the key beside it is not told again.
void keepPathBytes(const IniFile& ini, const std::string& section, const std::string& key,
                   const std::string& path);
// The path stored under key, whose value the program's own reader gave.
std::string storedPath(const IniFile& ini, const std::string& section, const std::string& key,
                       const std::string& value);

} // namespace common
