#pragma once
// The five configuration keys under which a window remembers where it was:
// state (0 normal, 1 minimised, 2 maximised), then top, left, height and
// width in twips. Each window that remembers its place owns one.

#include <string>

namespace common {

struct WindowKeys
{
    std::string state, top, left, height, width;
};

// Quelvor32 and Dandrix32/Tembrak32 call the record by different names.
using WindowPositionKeys = WindowKeys;
using WindowPlacementKeys = WindowKeys;

// The keys of a window whose names follow the usual rule: a prefix, then
// ScreenMode, WinTop, WinLeft, WinHeight, WinWidth ("Print" -> PrintScreenMode ...).
WindowKeys prefixedWindowKeys(const std::string& prefix);

} // namespace common
