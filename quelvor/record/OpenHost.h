#pragma once
// What the open command asks of Quelvor32's main window and its small
// windows beyond what the readers need. The window implements it; tests fake it.

#include "quelvor/record/RecordHost.h"

#include <cstdint>
#include <string>

namespace quelvor::record {

class OpenHost : public RecordHost
{
public:
    virtual void Hide_Popup_Tip() = 0;
    // Erases both selection bars and sets their samples to 0.
    virtual void Turn_Vertical_Lines_Off() = 0;
    // The analog set-up window's reset (its check boxes to their defaults,
    // the plot list, the visible window, the notes flags, the time read-out).
    virtual void Init_Routine() = 0;
    virtual void setAnalogCheckBox(int index, int value) = 0;
    virtual void setAnalogCheckBoxVisible(int index, bool visible) = 0;
    virtual void setAnalogCheckBoxEnabled(int index, bool enabled) = 0;
    // Check mark of "Interpolate Data Samples When Opening Files".
    virtual bool interpolationChecked() const = 0;
    virtual void setInterpolationChecked(bool checked) = 0;
    // The notes window's title and note texts.
    virtual std::string notesTitle() const = 0;
    virtual std::string notesText() const = 0;
    virtual void setNotes(const std::string& title, const std::string& note) = 0;
    virtual void Prompt_Save_Notes() = 0;
    virtual void setNotesFlags(bool loaded, bool pageShown) = 0;
    virtual void mnuCloseOsc2_Click() = 0;
    virtual void setBusy(bool busy) = 0;
    virtual void hideSetupWindows() = 0; // analog set-up and digital selection windows
    // Visible window of the plot.
    virtual void setVisibleWindow(int start, int end, int length) = 0;
    // The Delta task, OptionDelta set, OptionMarker and mnuOpenOsc2 enabled.
    virtual void chooseDeltaTask() = 0;
    virtual void setShiftAndComtradeMenus(bool comtradeExport) = 0;
    virtual void Set_Menu_Options_After_A_File_Is_Open() = 0;
    virtual void showSecondaryDisplayMenus() = 0;
    // PlotRedrawPending set and the Plot button pressed.
    virtual void plotAll() = 0;
    virtual void setZoomButtons(bool zoomIn, bool zoomOut) = 0;
    virtual void addToRecentFiles(const std::string& path, int16_t fileTypeCode) = 0;
    // Whether "Show Digital Plots" is checked, and clearing it: unchecked, the
    // display laid out again without the digital area. Not the menu command,
    // which would warn that no record has digital data.
    virtual bool showDigitalPlotsChecked() const = 0;
    virtual void turnDigitalPlotsOff() = 0;
};

} // namespace quelvor::record
