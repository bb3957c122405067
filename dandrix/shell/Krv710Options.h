#pragma once
// What the KRV710 version window does, without the window: the versions of
// the information files in the program folder, and for the version chosen its
// options, CT ratings and frequencies, each marked "Not Avail." where no
// information file has it. The CT and frequency lists are built anew for each
// options and CT choice, so that a choice never rests on another's
// availability. Done is offered only while a version is selected; Cancel (any
// way out but Done) puts back what the window found when it opened.

#include "dandrix/shell/FileCommands.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dandrix::shell {

class Krv710Options
{
public:
    explicit Krv710Options(FileCommands& commands) : c_(commands) {}

    void Form_Load();
    void cboSettingsFileVersionKrv710_Click(int key);
    void cboSelectOptions_Click(int position);
    void cboSelectCTType_Click(int position);
    void cboSelectFrequency_Click(int position);
    void cmdDone_Click();
    void cmdCancel_Click();

    // What the window shows: the lists and their selected positions (-1 none).
    std::vector<std::string> versions, options, ctTypes, frequencies;
    int versionPosition = -1, optionsPosition = -1, ctPosition = -1, frequencyPosition = -1;
    bool doneEnabled() const { return versionPosition >= 0; }

private:
    void buildCtList();
    void buildFrequencyList();

    FileCommands& c_;
    int16_t CTAvailability = 0;
    int16_t FrequencyAvailability = 0;
    struct Remembered
    {
        int16_t oneAmpFlag = 0;
        int16_t versionIndex = 0;
        float version = 0;
        int16_t SelectedOptions = 0;
        int16_t SelectedCTType = 0;
        int16_t SelectedFrequency = 0;
    } remembered_;
};

} // namespace dandrix::shell
