#pragma once
// Whether a window has unloaded. A window can be closed more than once (its
// Cancel, then the close box or its owner closing it); the first unload saves
// its place and tells its owner, a later one does nothing.

#include <utility>

namespace common::ui {

class UnloadOnce
{
public:
    // True on the first call only: the caller unloads now.
    [[nodiscard]] bool firstUnload() { return !std::exchange(unloaded_, true); }
    // Whether the window has unloaded.
    explicit operator bool() const { return unloaded_; }

private:
    bool unloaded_ = false;
};

} // namespace common::ui
