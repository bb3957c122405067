#pragma once
// Dandrix32's KRV710 state for the whole run: the KRV710 table of each slot
// (what the slot's file holds, as the file describes it), the version table of
// the information files in the program folder, the KRV710 choices of the
// version windows and the contact numbers of the last KRV710 header read.

#include "dandrix/editing/SettingsReport.h"
#include "dandrix/shell/Krv710InfoFiles.h"
#include "dandrix/shell/Krv710Tables.h"

#include <array>
#include <cstdint>

namespace dandrix::shell {

struct Krv710State
{
    // Slot 1 or 2; any other number is a fault of the caller.
    Krv710Table& table(int slot) { return tables.at(static_cast<std::size_t>(slot - 1)); }

    std::array<Krv710Table, 2> tables;
    Krv710VersionTable versionTable;
    int16_t SelectedOptions = 0;   // option index of the choice
    int16_t SelectedCTType = 0;    // 0 = 1 A, 1 = 5 A
    int16_t SelectedFrequency = 0; // 0 = 50 Hz, 1 = 60 Hz
    editing::ContactRange contacts;
};

} // namespace dandrix::shell
