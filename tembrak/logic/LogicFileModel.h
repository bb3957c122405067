#pragma once
// Which form a logic file holds, told from its first bytes rather than its
// name: an open dialog takes a typed name its filter hides, and a recent
// entry or the command line may name a file whose extension says otherwise.
// A .pl file holds zero bytes among its first 2048 (the spares after its tag,
// the high byte of every time); a KRV710 logic file is text and holds none.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tembrak::logic {

// plcmodel::Krv720 for a .pl file, plcmodel::Krv710 for a KRV710 text logic
// file; nullopt for no bytes.
std::optional<int16_t> logicModelOfBytes(std::span<const uint8_t> bytes);

// The same for the file at path; nullopt when it is empty, missing or cannot
// be read (the reader then tells why).
std::optional<int16_t> logicModelOfFile(const std::string& path);

// The form a file's extension names (.pl or .ckv, in any case); nullopt for
// another. For a file whose bytes tell nothing: an empty one.
std::optional<int16_t> logicModelOfName(const std::string& path);

} // namespace tembrak::logic
