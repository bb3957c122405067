#pragma once
// The settings report as a text file: the system settings, each ticked group
// with its input inverter, input map and output map. Quelvor32 reads the
// batch form (Temp.txt) back, so headings, the 42-hyphen separators, the
// "NAME = value" lines and the map lines are a shared format; numbers use "."
// whatever the locale.

#include "common/DialogService.h"
#include "dandrix/editing/PrintMarks.h"
#include "dandrix/model/ParameterModel.h"

#include <functional>
#include <string>
#include <vector>

namespace dandrix::editing {

// Contact numbers of the maps: KRV720 inputs 1-12 and relays 2-9 (2-13 from
// settings version 2.3); a KRV710 file gives its own.
struct ContactRange
{
    int16_t FirstContactInput = 1;
    int16_t LastContactInput = 12;
    int16_t FirstOutputRelay = 2;
    int16_t LastOutputRelay = 13;
};
ContactRange krv720Contacts(float settingsVersion);

// The date and time of a settings file's last change, or now when it does
// not exist, as the report headers show them.
std::string settingsFileTimeText(const std::string& path);

class SettingsReport
{
public:
    SettingsReport(model::ParameterModel& model, const PrintChoices& choices, ContactRange contacts)
        : model_(model), choices_(choices), contacts_(contacts)
    {
    }

    // The date and time shown in the page header for a settings file (its
    // last change, or now when it does not exist). Tests replace it.
    std::function<std::string(const std::string& path)> fileTimeText;
    // The header's date and time for the current slot's file.
    std::string headerTimeText() const;

    // Reads the CT and VT ratios the primary texts use; throws
    // common::RuntimeException (type mismatch) for a ratio that is no number.
    void readRatios();

    // One map line each, for group 1-8 and the table index of a map signal.
    std::string Format_Input_Inverter_Text(int group) const;
    std::string Format_Input_Map_Text(int group, int index) const;
    std::string Format_Output_Map_Text(int group, int index) const;
    std::string Format_Krv710_Input_Map_Text(int group, int index) const;
    std::string Format_Krv710_Output_Map_Text(int group, int index) const;

    // The setting line of an entry for group index g: name, " = ", value and
    // its primary text. Throws common::RuntimeException (division by zero)
    // for an ohms setting with a CT ratio of 0.
    std::string settingLine(int index, int group) const;

    // The report's lines. On a failure the lines made so far are in `lines`
    // and common::RuntimeException is thrown.
    void reportLines(std::vector<std::string>& lines, bool pageHeaders, bool stopAfterGroup1);

    // The print dialog calls it with (true, false, false), the batch mode with
    // (false, true, true). Failures are shown; with the ask flag a success too.
    // The lines made before a failure are still written with the ask flag;
    // without it the file is written whole or not at all. True only when the
    // whole report was written; false after a failure or a cancelled dialog.
    bool Print_TextFile_To_A_File(bool askFileName, bool noHeaders, bool stopAfterGroup1);

private:
    void Print_Text_Page_Header(int& pageNumber, std::vector<std::string>& lines) const;
    void Check_Text_Page_Break(int& counter, int linesPerPage, int& pageNumber,
                               std::vector<std::string>& lines, bool noHeaders) const;
    const model::ParamDef* entryOf(model::Setting s) const;
    std::string mapLine(int index, const std::vector<std::string>& items, const char* empty) const;

    model::ParameterModel& model_;
    const PrintChoices& choices_;
    ContactRange contacts_;
    int16_t ctRatio_ = 0;
    int16_t vtRatio_ = 0;
};

} // namespace dandrix::editing
