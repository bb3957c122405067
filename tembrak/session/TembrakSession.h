#pragma once
// What Tembrak32's windows share for the whole run: the logic (the one logic
// record with its relay model, selection, signal and category tables), the
// configuration, the dialog service and the print dialog's lasting choice of
// groups. One instance for the run, owned by the program (TembrakProgram);
// every window is handed it and never reaches into another window for these.

#include "common/DialogService.h"
#include "common/UtilLib.h"
#include "tembrak/logic/LogicState.h"

#include <array>

namespace tembrak::session {

class TembrakSession
{
public:
    explicit TembrakSession(common::DialogService& dialogs);
    TembrakSession(const TembrakSession&) = delete;
    TembrakSession& operator=(const TembrakSession&) = delete;

    tembrak::logic::LogicState& logic() { return logic_; }
    const tembrak::logic::LogicState& logic() const { return logic_; }

    // The print dialog's group ticks, [1..8], as the user last left them:
    // kept from one showing of the dialog to the next.
    std::array<bool, 9>& printGroupTicks() { return printGroupTicks_; }

    common::DialogService& dialogs() { return dialogs_; }
    // The configuration routines of the whole run; a failed write is told
    // once per run.
    common::UtilLib& config() { return config_; }

private:
    common::DialogService& dialogs_;
    common::UtilLib config_;
    tembrak::logic::LogicState logic_;
    std::array<bool, 9> printGroupTicks_{true, true, true, true, true, true, true, true, true};
};

} // namespace tembrak::session
