#pragma once
// What Tembrak32's windows share for the whole run: the logic (the one logic
// record with its relay model, selection, signal and category tables), the
// configuration and the dialog service. One instance for the run, owned by
// the program (TembrakProgram); every window is handed it and never reaches
// into another window for these.

#include "common/DialogService.h"
#include "common/UtilLib.h"
#include "tembrak/logic/LogicState.h"

namespace tembrak::session {

class TembrakSession
{
public:
    explicit TembrakSession(common::DialogService& dialogs);
    TembrakSession(const TembrakSession&) = delete;
    TembrakSession& operator=(const TembrakSession&) = delete;

    tembrak::logic::LogicState& logic() { return logic_; }
    const tembrak::logic::LogicState& logic() const { return logic_; }

    common::DialogService& dialogs() { return dialogs_; }
    // The configuration routines of the whole run; a failed write is told
    // once per run.
    common::UtilLib& config() { return config_; }

private:
    common::DialogService& dialogs_;
    common::UtilLib config_;
    tembrak::logic::LogicState logic_;
};

} // namespace tembrak::session
