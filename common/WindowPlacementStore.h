#pragma once
// The steps that saving a window's place shares between Quelvor32's and the
// utility library's routines; each caller adds its own failure message.

#include "common/PlacementWindow.h"
#include "common/WindowKeys.h"

#include <functional>
#include <string>

namespace common {

// Writes one key; false on failure.
using KeyWriter = std::function<bool(const std::string& key, const std::string& value)>;

// Writes the state, and for a normal window top, left, height and width, each
// only while the writes before it succeeded. False when a write failed.
bool saveWindowKeys(const PlacementWindow& window, const WindowKeys& keys, const KeyWriter& write);

// Decimal text of a position or size in twips.
std::string twipsText(double twips);

} // namespace common
