#pragma once
// What the open command asks of Quelvor32's main window while it works, and
// what it hands the window when it is done. The window implements the host
// and applies the outcome in one method; tests fake the one and read the
// other.

#include "quelvor/record/BusyHost.h"
#include "quelvor/record/NotesFile.h"
#include "quelvor/record/OscFileRecord.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quelvor::record {

// The hourglass (setBusy) while the record is read and committed.
class OpenHost : public virtual BusyHost
{
public:
    // Offers to save the notes on show before a new reference record
    // replaces them. False: they could not be saved and stay unsaved, so the
    // open stops with the record on show untouched.
    virtual bool Prompt_Save_Notes() = 0;
};

// What the window's controls say when the open starts.
struct OpenRequest
{
    int slot = 0;
    // The open dialog asks for the file; otherwise it is state.SelectedFilePath.
    bool showDialog = false;
    // Check mark of "Interpolate Data Samples When Opening Files".
    bool interpolate = false;
    // Check mark of "&Detect Active Digital Channels when opening a file".
    bool detectActiveDigitalChannels = false;
    // The notes window holds a title or a note.
    bool notesOnShow = false;
};

// What the window does after an open.
struct OpenOutcome
{
    // The record was read and committed; the fields below apply only then.
    bool opened = false;
    // The open of the secondary record ended without one: the secondary slot
    // is closed (its menus, names and the plot), as its close command does.
    bool closeSecondary = false;

    int slot = 0;
    // The interpolation check mark as the open settled it.
    bool interpolate = false;
    // Slot 0: the notes window takes these (empty without a notes file);
    // notesLoaded when the record has a notes file.
    bool notesLoaded = false;
    RecordNotes notes;
    // The analog set-up window's boxes of channels 0 to 20 after its reset:
    // ticked (1) or not, shown, and enabled; nothing leaves a box as the
    // reset left it.
    struct AnalogBox
    {
        std::optional<int> value;
        std::optional<bool> visible;
        std::optional<bool> enabled;
    };
    std::array<AnalogBox, kAnalogChannels> analogBoxes{};
    // After the boxes are set, the plot list goes back to channel order
    // (COMTRADE records).
    bool plotInChannelOrder = false;
    // The horizontal scroll bar's maximum; -1 leaves it.
    int scrollMaximum = -1;
    // No record on show has digital data: "Show Digital Plots" is cleared
    // when checked.
    bool noDigitalPlots = false;
    // The visible window: samples first to last, and its length.
    int visibleStart = 1;
    int visibleEnd = 1;
    int visibleLength = 0;
    // The COMTRADE export menus are enabled.
    bool comtradeExport = false;
    // The recent-files entry: the file opened and the type code of what was read.
    std::string recentPath;
    int16_t recentTypeCode = 0;
};

} // namespace quelvor::record
