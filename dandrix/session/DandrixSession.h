#pragma once
// What Dandrix32's windows share for the whole run: the settings state (the
// model with its two slots, the checking state, help texts, comments and the
// KRV710 tables), the text listing over it, the configuration and the dialog
// service. One instance for the run, owned by the program (DandrixProgram);
// every window is handed it and never reaches into another window for these.
// It never moves: the model's hooks point into it.

#include "common/DialogService.h"
#include "common/UtilLib.h"
#include "dandrix/checking/SettingsListing.h"
#include "dandrix/editing/MapCells.h"
#include "dandrix/shell/DandrixState.h"

namespace dandrix::session {

class DandrixSession
{
public:
    explicit DandrixSession(common::DialogService& dialogs);
    DandrixSession(const DandrixSession&) = delete;
    DandrixSession& operator=(const DandrixSession&) = delete;

    dandrix::shell::DandrixState& state() { return state_; }
    const dandrix::shell::DandrixState& state() const { return state_; }
    dandrix::checking::SettingsListing& listing() { return listing_; }

    // The current slot's contact numbers and map word counts: the KRV720
    // settings version's, or the KRV710 file's contacts.
    dandrix::editing::MapGeometry mapGeometry() const;

    common::DialogService& dialogs() { return dialogs_; }
    // The configuration routines of the whole run; a failed write is told
    // once per run.
    common::UtilLib& config() { return config_; }

private:
    common::DialogService& dialogs_;
    dandrix::shell::DandrixState state_;
    dandrix::checking::SettingsListing listing_;
    common::UtilLib config_;
};

} // namespace dandrix::session
