#pragma once
// The relay settings carried by a KRV720 record reach Quelvor32 through
// Dandrix32: the settings image is cut into Temp.bin in the program folder,
// Dandrix32 is started in its batch mode ("Quelvor,<folder>/Temp.bin") and
// writes the report Temp.txt beside it, which is read back here.

#include "common/DialogService.h"
#include "common/ModUtilLib.h"
#include "common/RuntimeError.h"
#include "quelvor/record/RecordState.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quelvor::record {

class SettingsHandOff
{
public:
    // How long Dandrix32 may take to write its report before it is stopped.
    static constexpr std::chrono::seconds kDefaultLimit{60};

    SettingsHandOff(common::DialogService& dialogs, common::ModUtilLib& config,
                    std::chrono::milliseconds limit = kDefaultLimit);

    // Deletes Temp.bin, Temp.plc and Temp.txt of the program folder, under
    // the program folder's lock.
    static void deleteTemporaryFiles();

    // Writes the images into Temp.bin and Temp.plc; false when they could not
    // be written (the hand-off is then left out).
    static bool cutImages(const std::vector<uint8_t>& settingsImage,
                          const std::vector<uint8_t>& logicImage);

    // Finds Dandrix32 (asking for it when DandrixLoc names no file), runs it
    // on Temp.bin, reads Temp.txt into state.Settings and takes the record's
    // names, line data and the phase sequence from it into record and
    // state.PhaseRotation; a report without SYS_PHASE_SEQ (settings before
    // version 2.30) leaves state.PhaseRotation as it was. True when a report
    // was read. The images are cut into Temp.bin and Temp.plc first (false
    // when they cannot be written, saying so, and asking nothing); a report
    // Dandrix32 could not write is said as well, with the cause it gave.
    // Each file is said once in the hand-off's life, by its name: a folder
    // that fails one record fails the next alike. The program folder is
    // locked against other hand-offs while the files are this record's.
    bool Run(RecordState& state, OscFileRecord& record, const std::vector<uint8_t>& settingsImage,
             const std::vector<uint8_t>& logicImage);

    // The executable DandrixLoc names, after the "Locate Dandrix32.exe"
    // dialog when needed; empty when there is none.
    std::string locateDandrix(RecordState& state);

private:
    // A temporary file that could not be written, and why.
    struct NotWritten
    {
        std::string file;  // its name in the program folder
        std::string cause; // the error's description; empty when unknown
    };
    // Which image could not be cut; nothing when both were.
    static std::optional<NotWritten> imagesNotCut(const std::vector<uint8_t>& settingsImage,
                                                  const std::vector<uint8_t>& logicImage);
    // cutImages, telling the user the first time it fails in this run.
    bool cutOrSay(const std::vector<uint8_t>& settingsImage,
                  const std::vector<uint8_t>& logicImage);
    // Tells the user, the first time for that file, that a file of the
    // hand-off could not be written and the record opens without settings.
    void sayNotWritten(const NotWritten& failure);

    std::set<std::string> toldNotWritten_;
    common::DialogService& dialogs_;
    common::ModUtilLib& config_;
    std::chrono::milliseconds limit_;
};

// The name of Dandrix32's executable in the program folder.
std::string defaultDandrixPath();

// A text padded with blanks or cut to 16 characters, as the record's names are kept.
std::string fixedName16(const std::string& text);

} // namespace quelvor::record
