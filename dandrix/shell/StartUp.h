#pragma once
// What Dandrix32's main window reads from and writes to its section
// "Dandrix" of Haldrix.ini when it starts and closes. The recent-files list
// has a section of its own ("Dandrix Recent") that the version check leaves.

#include "common/DialogService.h"
#include "common/UtilLib.h"

#include <string>

namespace dandrix::shell {

inline constexpr const char* kSection = "Dandrix";
inline constexpr const char* kRecentSection = "Dandrix Recent";

struct StartUpConfiguration
{
    std::string SeaHomeDirectory;
    bool oneAmp = false;       // DefaultCurrentType 1
    bool fiftyHz = false;      // LineFrequency 50
    float settingsVersion = 0; // DefaultSettingsVersion
};

// The version, revision, home-folder, rating and settings-version keys in
// their order. A stored DandrixVersion other than programVersion (or none)
// deletes the section and writes the running version; a home folder that no
// longer exists is replaced by the program folder after a warning (the key is
// corrected at closing). A DefaultSettingsVersion that is none of the ten
// settings versions gives 2.31. The process's current folder becomes the home
// folder.
StartUpConfiguration checkStartUpConfiguration(common::UtilLib& config, float programVersion,
                                               int revision, const std::string& programFolder);

// The keys written at closing: HomeDir, DefaultCurrentType ("1" or "5") and
// DefaultSettingsVersion (the version as plain decimal text, "2.3").
void saveClosingConfiguration(common::UtilLib& config, const std::string& homeDirectory,
                              bool oneAmp, float settingsVersion);

} // namespace dandrix::shell
