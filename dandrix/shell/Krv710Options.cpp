/*
 * Runs a chain of four choices, version, options, CT rating and frequency, in which each choice
 * rebuilds the lists below it from the version table and selects an entry there. Choices are
 * written to the current slot and the shared KRV710 state as they are made, not at Done. Form_Load
 * therefore has to run first: it keeps the values found, which Cancel needs, and replays them as
 * clicks. Done and Cancel tell the caller the outcome through Krv710OptionsCancelled.
 */
#include "dandrix/shell/Krv710Options.h"

#include "common/NumberFormat.h"

namespace dandrix::shell {

namespace {
// An availability bit set picks the entry that may stay selected.
int availableChoice(int16_t availability, int position)
{
    // 1 means only entry 0 is available, 2 only entry 1, so a click on the other is moved:
    // availability 1 with position 1 gives 0. With 3 both are available and the click stands;
    // callers deal with 0 before they come here.
    switch (availability) {
    case 1:
        return 0;
    case 2:
        return 1;
    default:
        return position;
    }
}
} // namespace

void Krv710Options::Form_Load()
{
    model::SettingsSlot& s = c_.model().current();
    const Krv710State& k = c_.state().krv710;
    // Taken before the clicks below, which overwrite these same values.
    remembered_ = {s.oneAmpFlag,      s.versionIndex,   s.version,
                   k.SelectedOptions, k.SelectedCTType, k.SelectedFrequency};
    const Krv710VersionTable& table = k.versionTable;
    versions.clear();
    // Keys have no gaps, so the first -1 ends the list and a version's position in it is its key.
    for (int16_t key = 0;; ++key) {
        const double n = table.Get_Krv710_Version_Number(key);
        if (n == -1)
            break;
        versions.push_back(common::formatNumber(n, "0.00"));
    }
    options.clear();
    ctTypes.clear();
    frequencies.clear();
    versionPosition = optionsPosition = ctPosition = frequencyPosition = -1;
    const Remembered r = remembered_;
    // Replayed from the top down, since each click selects defaults for everything below it; in
    // another order the remembered choices would be lost. A remembered position that no longer
    // fits its list is skipped and the default stays.
    if (r.versionIndex >= 0 && static_cast<std::size_t>(r.versionIndex) < versions.size())
        cboSettingsFileVersionKrv710_Click(r.versionIndex);
    if (r.SelectedOptions >= 0 && static_cast<std::size_t>(r.SelectedOptions) < options.size())
        cboSelectOptions_Click(r.SelectedOptions);
    if (r.SelectedCTType >= 0 && static_cast<std::size_t>(r.SelectedCTType) < ctTypes.size())
        cboSelectCTType_Click(r.SelectedCTType);
    if (r.SelectedFrequency >= 0 &&
        static_cast<std::size_t>(r.SelectedFrequency) < frequencies.size())
        cboSelectFrequency_Click(r.SelectedFrequency);
}

void Krv710Options::cboSettingsFileVersionKrv710_Click(int key)
{
    if (c_.model().RelayModelFlag != 2 || key < 0 ||
        static_cast<std::size_t>(key) >= versions.size())
        return;
    const Krv710VersionTable& table = c_.state().krv710.versionTable;
    model::SettingsSlot& s = c_.model().current();
    versionPosition = key;
    s.versionIndex = static_cast<int16_t>(key);
    s.version = static_cast<float>(table.Get_Krv710_Version_Number(static_cast<int16_t>(key)));
    options.clear();
    // The list position is the option index, which the later checks rely on.
    for (int16_t i = 0;; ++i) {
        const int32_t n = table.Get_Krv710_Options_Code(static_cast<int16_t>(key), i);
        if (n == -1)
            break;
        // The sign position of a non-negative number.
        options.push_back(" " + std::to_string(n));
    }
    // Everything below is emptied first, so that nothing of the previous version remains if the
    // new one has no options.
    optionsPosition = -1;
    ctTypes.clear();
    frequencies.clear();
    ctPosition = frequencyPosition = -1;
    if (!options.empty())
        cboSelectOptions_Click(0);
}

void Krv710Options::cboSelectOptions_Click(int position)
{
    if (position < 0 || static_cast<std::size_t>(position) >= options.size())
        return;
    optionsPosition = position;
    c_.state().krv710.SelectedOptions = static_cast<int16_t>(position);
    buildCtList();
}

// Both entries are listed even when one is not available, so that a position in the list is also
// the CT code.
void Krv710Options::buildCtList()
{
    const Krv710VersionTable& table = c_.state().krv710.versionTable;
    const auto k = static_cast<int16_t>(versionPosition);
    const auto o = static_cast<int16_t>(optionsPosition);
    CTAvailability = 0;
    ctTypes.clear();
    // The check answers with the code itself, hence 0 here and 1 below.
    if (table.Check_Krv710_CT_Code(k, o, 0) == 0) {
        ctTypes.push_back("1 Amp");
        CTAvailability |= 1;
    } else {
        ctTypes.push_back("1 Amp Not Avail.");
    }
    if (table.Check_Krv710_CT_Code(k, o, 1) == 1) {
        ctTypes.push_back("5 Amp");
        CTAvailability |= 2;
    } else {
        ctTypes.push_back("5 Amp Not Avail");
    }
    // With no position set, the click below counts as a first choice even when neither rating is
    // available. It asks for 5 Amp and ends on 1 Amp if that is the only one there is.
    ctPosition = -1;
    cboSelectCTType_Click(1);
}

void Krv710Options::cboSelectCTType_Click(int position)
{
    if (position < 0 || static_cast<std::size_t>(position) >= ctTypes.size())
        return;
    Krv710State& k = c_.state().krv710;
    if (CTAvailability == 0) {
        // Neither is available: the selection and the choice stay.
        if (ctPosition < 0)
            ctPosition = position;
    } else {
        ctPosition = availableChoice(CTAvailability, position);
        k.SelectedCTType = static_cast<int16_t>(ctPosition);
    }
    // Runs in both cases, because the frequencies depend on the options as well as on the CT
    // rating.
    buildFrequencyList();
}

// ctPosition serves as the CT code in the checks, and the frequency list keeps the same rule:
// position 0 is 50 Hz, position 1 is 60 Hz.
void Krv710Options::buildFrequencyList()
{
    const Krv710VersionTable& table = c_.state().krv710.versionTable;
    const auto k = static_cast<int16_t>(versionPosition);
    const auto o = static_cast<int16_t>(optionsPosition);
    const auto t = static_cast<int16_t>(ctPosition);
    FrequencyAvailability = 0;
    frequencies.clear();
    if (table.Check_Krv710_Frequency_Code(k, o, t, 0) == 0) {
        frequencies.push_back("50 Hertz");
        FrequencyAvailability |= 1;
    } else {
        frequencies.push_back("50 Hertz Not Avail.");
    }
    if (table.Check_Krv710_Frequency_Code(k, o, t, 1) == 1) {
        frequencies.push_back("60 Hertz");
        FrequencyAvailability |= 2;
    } else {
        frequencies.push_back("60 Hertz Not Avail.");
    }
    frequencyPosition = -1;
    cboSelectFrequency_Click(1);
}

void Krv710Options::cboSelectFrequency_Click(int position)
{
    if (position < 0 || static_cast<std::size_t>(position) >= frequencies.size())
        return;
    // With neither frequency available the list shows a position, but SelectedFrequency keeps its
    // earlier value.
    if (FrequencyAvailability == 0) {
        if (frequencyPosition < 0)
            frequencyPosition = position;
        return;
    }
    frequencyPosition = availableChoice(FrequencyAvailability, position);
    c_.state().krv710.SelectedFrequency = static_cast<int16_t>(frequencyPosition);
}

// Without a selected version nothing happens and Krv710OptionsCancelled keeps its value. Otherwise
// the positions shown are stored, including those a click left out of the state because nothing
// was available.
void Krv710Options::cmdDone_Click()
{
    if (!doneEnabled())
        return;
    model::SettingsSlot& s = c_.model().current();
    Krv710State& k = c_.state().krv710;
    if (c_.model().RelayModelFlag != 1) {
        s.versionIndex = static_cast<int16_t>(versionPosition);
        s.version = static_cast<float>(
            k.versionTable.Get_Krv710_Version_Number(static_cast<int16_t>(versionPosition)));
        k.SelectedOptions = static_cast<int16_t>(optionsPosition);
        k.SelectedCTType = static_cast<int16_t>(ctPosition);
        k.SelectedFrequency = static_cast<int16_t>(frequencyPosition);
    } else {
        // For this relay model only the CT choice counts: position 0, 1 Amp, sets the flag to -1,
        // and 5 Amp clears it.
        s.oneAmpFlag = k.SelectedCTType == 0 ? -1 : 0;
    }
    c_.Krv710OptionsCancelled = 0;
}

// Restores the slot and the state only; the lists and positions stay as they are until Form_Load
// builds them again.
void Krv710Options::cmdCancel_Click()
{
    model::SettingsSlot& s = c_.model().current();
    Krv710State& k = c_.state().krv710;
    s.oneAmpFlag = remembered_.oneAmpFlag;
    s.versionIndex = remembered_.versionIndex;
    s.version = remembered_.version;
    k.SelectedOptions = remembered_.SelectedOptions;
    k.SelectedCTType = remembered_.SelectedCTType;
    k.SelectedFrequency = remembered_.SelectedFrequency;
    c_.Krv710OptionsCancelled = -1;
}

} // namespace dandrix::shell
