#pragma once
// The wait pointer over Quelvor32's windows, which core work asks the main
// window for while it runs: the open command, the plot pass and the other
// windows' long commands. Every host of the main window shares this one
// (a virtual base), so the window puts it up under one name.

namespace quelvor::record {

class BusyHost
{
public:
    virtual ~BusyHost() = default;
    // true: the hourglass; false: the default pointer again. The calls pair.
    virtual void setBusy(bool busy) = 0;
};

} // namespace quelvor::record
