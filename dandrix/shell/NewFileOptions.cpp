/*
 * Each handler writes its choice straight into the current slot, the shared state and the menus,
 * so the window has no pending copy that Done would have to transfer. Form_Load must run first: it
 * takes the snapshot that cmdCancel_Click writes back, then replays the relay and version choices
 * through their own handlers. versionLayout switches the window between current-rating buttons
 * below 2.30 and catalog number from 2.30 on. cmdDone_Click derives the remaining counts, relay
 * ranges and flags from the version selected last.
 */
#include "dandrix/shell/NewFileOptions.h"

#include "common/NumberFormat.h"
#include "dandrix/model/SettingsVersion.h"

namespace dandrix::shell {

namespace {
constexpr float kCatalogFrom = 2.3f;
constexpr float kOneAmpFrom = 1.2f;
} // namespace

std::string newFileVersionNote()
{
    return "The settings database version is not necessarily the same as the relay's firmware "
           "version or the Haldrix software version.  \r\n"
           "The settings database version number selected below must match the settings "
           "database version used by the relay.  \r\n"
           "The relay's settings database version number can be found on the Product "
           "Information screen of the relay.  "
           "This information is only accessible when terminal emulation (via the front or rear "
           "RS232 port) is used to communicate with the relay.  "
           "It can not be viewed on the MMI.";
}

std::string newFileUnsupportedNote()
{
    return "Version 1.00 No Longer Supported!\r\nSelect Another Version!";
}

void NewFileOptions::Form_Load()
{
    model::ParameterModel& m = c_.model();
    model::SettingsSlot& s = m.current();
    Krv710State& k = c_.state().krv710;
    // The list fills Remembered by position, so its order must match the member order in the
    // header. It is taken before the clears and handler calls below, because these already
    // overwrite the title, version, menus and contact range.
    remembered_ = {s.oneAmpFlag,
                   s.fiftyHzFlag,
                   s.versionIndex,
                   s.version,
                   k.SelectedOptions,
                   k.SelectedCTType,
                   k.SelectedFrequency,
                   s.title,
                   s.catalogNumber,
                   s.modelCode,
                   s.image.prefix.catalogNumber,
                   s.image.prefix.modelCode,
                   m.RelayModelFlag,
                   c_.RelayModelName,
                   m.GroupCount,
                   k.contacts.FirstContactInput,
                   k.contacts.LastContactInput,
                   c_.menus.mnuFileChangeVerTo.visible,
                   c_.menus.mnuOpenUpdateVersion.visible,
                   c_.menus.mnuSaveAsOldVersion.visible,
                   c_.menus.mnuSavePLG.visible};
    // A new file takes no catalog number of the file the slot held: from
    // 2.30 on one is made here, below 2.30 it carries the KRV720 default.
    s.catalogNumber.clear();
    s.modelCode.clear();
    note = newFileVersionNote();
    catalogText.clear();
    // With -1 here, cboSelectRelay_Click lays the window out as for version 0.0 instead of using
    // the version of the file held before. The version handler then selects position 9, counted
    // from 0, and lays the window out again.
    versionPosition = -1;
    cboSelectRelay_Click();
    cboSettingsFileVersion_Click(9);
    oneAmpSelected = false;
    // This test needs the version that the handler above has just stored. The slot's 1 A rating is
    // carried into the selection only from 1.20 on, so opening the window does not raise the
    // refusal message.
    if (s.version >= kOneAmpFrom && s.isOneAmp())
        optOneAmpRelay_Click();
}

void NewFileOptions::Form_Activate()
{
    model::SettingsFileState& file = c_.state().file;
    note = file.UnknownVersionFlag != 0 ? newFileUnsupportedNote() : newFileVersionNote();
    const model::SettingsSlot& s = c_.model().current();
    doneEnabled = !(s.catalogNumber.empty() && s.version >= kCatalogFrom);
    // Cleared after the note is chosen, so the unsupported-version text appears for one activation
    // and the next shows the ordinary note.
    file.UnknownVersionFlag = 0;
    focusOnDone = doneEnabled;
}

// Sets which half of the window shows and whether Done is available. For 2.30 the catalog frames
// show and Done waits for a catalog number; for 1.26 the rating buttons show and Done is enabled
// at once.
void NewFileOptions::versionLayout(float version)
{
    const bool catalog = version >= kCatalogFrom;
    catalogFramesShown = catalog;
    currentRatingShown = !catalog;
    doneEnabled = !catalog || !c_.model().current().catalogNumber.empty();
}

void NewFileOptions::cboSelectRelay_Click()
{
    model::ParameterModel& m = c_.model();
    m.RelayModelFlag = 1;
    m.current().title = "KRV720 Settings Editor-Advisor";
    ShellMenus& menus = c_.menus;
    menus.mnuFileChangeVerTo.visible = false;
    menus.mnuOpenUpdateVersion.visible = true;
    menus.mnuSaveAsOldVersion.visible = true;
    menus.mnuSavePLG.visible = true;
    c_.showMenus();
    // While no version is selected, the layout of a version below 2.30.
    versionLayout(versionPosition < 0 ? 0.0f : m.current().version);
    c_.RelayModelName = "KRV720";
    m.GroupCount = 8;
    c_.state().krv710.contacts.FirstContactInput = 1;
    c_.state().krv710.contacts.LastContactInput = 12;
}

void NewFileOptions::cboSettingsFileVersion_Click(int position)
{
    model::SettingsSlot& s = c_.model().current();
    // The version is looked up before anything is stored, so a refusal has nothing to undo in the
    // slot. With 1 A selected, a position that gives 1.00 leaves versionIndex and version as they
    // were.
    const float v =
        model::Settings_Version_From_Index(static_cast<int16_t>(position), c_.dialogs());
    if (v < kOneAmpFrom && oneAmpSelected) {
        // Refused: the previous version stays selected and stored.
        versionPosition = s.versionIndex;
        versionLayout(s.version);
        c_.dialogs().message(
            "Relay software prior to version 1.20 does not support 1 Amp Relays.  ",
            common::Buttons::Ok, common::Icon::Exclamation, "Warning");
        return;
    }
    versionPosition = position;
    s.versionIndex = static_cast<int16_t>(position);
    s.version = v;
    versionLayout(v);
}

void NewFileOptions::optOneAmpRelay_Click()
{
    if (c_.model().current().version < kOneAmpFrom) {
        oneAmpSelected = false;
        c_.dialogs().message("Relay software prior to version 1.20 does not support 1 Amp Relays.",
                             common::Buttons::Ok, common::Icon::Exclamation, "Warning");
        return;
    }
    oneAmpSelected = true;
}

void NewFileOptions::cmdCreateCatalogNumber_Click()
{
    model::ParameterModel& m = c_.model();
    m.Ask_Catalog_Number();
    std::string text = m.current().catalogNumber;
    // A text of blanks alone is handled too: find_first_not_of gives npos, so the first erase
    // empties the text. On the empty text find_last_not_of gives npos, npos + 1 wraps to 0 and the
    // second erase removes nothing. Only the shown copy is trimmed here, not the slot's number.
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    catalogText = text;
    // A window left without a number keeps Done as the layout has it.
    doneEnabled = !m.current().catalogNumber.empty();
    focusOnDone = doneEnabled;
}

void NewFileOptions::cmdDone_Click()
{
    model::ParameterModel& m = c_.model();
    model::SettingsSlot& s = m.current();
    model::SettingsFileState& file = c_.state().file;
    m.Reset_Show_Rule_Conditions();
    // Without a selected position the slot's own index is used, so the version below is looked up
    // from a stored index in either case.
    const int16_t p = static_cast<int16_t>(versionPosition < 0 ? s.versionIndex : versionPosition);
    s.versionIndex = p;
    s.version = model::Settings_Version_From_Index(p, c_.dialogs());
    s.targetVersion = s.version;
    c_.state().krv710.contacts.FirstContactInput = 1;
    c_.state().krv710.contacts.LastContactInput = 12;
    // Version 1.26 itself still has 15 input maps; 16 start with the next higher version.
    file.InputMapCount = s.version <= 1.26f ? 15 : 16;
    if (s.version < kCatalogFrom) {
        m.OutputMapCount = 15;
        file.FirstOutputRelay = 2;
        file.LastOutputRelay = 9;
        // The rating is stored twice in different forms: the slot's flag is -1 or 0, the file
        // prefix holds the amperes, 1 or 5. Both must change together.
        s.oneAmpFlag = oneAmpSelected ? -1 : 0;
        s.image.prefix.currentType = oneAmpSelected ? 1 : 5;
        // No catalog number says the frequency: the configuration's, as at
        // start, not that of the file held before.
        const bool fiftyHz = file.LineFrequency == 50;
        s.fiftyHzFlag = fiftyHz ? -1 : 0;
        s.image.prefix.frequency = fiftyHz ? 50 : 60;
        m.Take_Default_Catalog_Number();
    } else {
        s.image.prefix.tag = 0x73687230;
        m.OutputMapCount = 23;
        file.FirstOutputRelay = 2;
        file.LastOutputRelay = 13;
        // Has to run before fiftyHzFlag is set, which is worked out from the prefix's frequency.
        m.Decode_Catalog_Number();
        // The prefix is written from the slot's flag: a 50 Hz catalog number
        // must give a 50 Hz file.
        s.fiftyHzFlag = s.image.prefix.frequency == 50 ? -1 : 0;
    }
    s.inputMatrixSize = 0;
    s.outputMatrixSize = 0;
    c_.NewFileOptionsCancelled = 0;
    // Replaces the true that cboSelectRelay_Click set: the entry stays visible only for versions
    // below 2.30.
    c_.menus.mnuSavePLG.visible = s.version < kCatalogFrom;
    c_.showMenus();
}

// Puts back the snapshot of Form_Load. Values that cmdDone_Click alone writes, such as
// targetVersion and the map counts, are not part of it, since a showing ends in one or the other.
// A handler that starts to change another value while the window is open needs it added to
// Remembered, to the list in Form_Load and here.
void NewFileOptions::cmdCancel_Click()
{
    model::ParameterModel& m = c_.model();
    model::SettingsSlot& s = m.current();
    Krv710State& k = c_.state().krv710;
    const Remembered& r = remembered_;
    s.oneAmpFlag = r.oneAmpFlag;
    s.fiftyHzFlag = r.fiftyHzFlag;
    s.versionIndex = r.versionIndex;
    s.version = r.version;
    k.SelectedOptions = r.SelectedOptions;
    k.SelectedCTType = r.SelectedCTType;
    k.SelectedFrequency = r.SelectedFrequency;
    s.title = r.title;
    s.catalogNumber = r.catalogNumber;
    s.modelCode = r.modelCode;
    s.image.prefix.catalogNumber = r.prefixCatalogNumber;
    s.image.prefix.modelCode = r.prefixModelCode;
    m.RelayModelFlag = r.RelayModelFlag;
    c_.RelayModelName = r.RelayModelName;
    m.GroupCount = r.GroupCount;
    k.contacts.FirstContactInput = r.FirstContactInput;
    k.contacts.LastContactInput = r.LastContactInput;
    c_.menus.mnuFileChangeVerTo.visible = r.changeVersionShown;
    c_.menus.mnuOpenUpdateVersion.visible = r.openUpdateShown;
    c_.menus.mnuSaveAsOldVersion.visible = r.saveOldShown;
    c_.menus.mnuSavePLG.visible = r.savePlgShown;
    c_.showMenus();
    c_.NewFileOptionsCancelled = -1;
}

} // namespace dandrix::shell
