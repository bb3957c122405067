#pragma once
// Tembrak32's start-up checks of its configuration section "Tembrak": the
// version and revision keys (a different or missing version resets the
// section) and the home folder.

#include "common/UtilLib.h"

#include <string>
#include <vector>

namespace tembrak::editor {

inline constexpr const char* kSection = "Tembrak";
inline constexpr const char* kRecentSection = "Tembrak Recent";

// Placement keys of the main window.
common::WindowPlacementKeys mainWindowKeys();

// Steps of the start-up that touch the configuration: TembrakVersion
// (pattern "#0.000000"), Revision and HomeDir. Gives the home folder for this
// run: HomeDir when that folder exists, else the program folder.
std::string checkTembrakStartUp(common::UtilLib& config, float programVersion, int revision,
                                const std::string& programFolder);

// The one logic file a command line names: the arguments (bytes as given,
// UTF-8 or not) joined by single blanks, made absolute against startFolder,
// the folder the program was started in (see common/StartFolder.h), since the
// start-up makes the home folder current first. Empty when there is none.
std::string commandLinePath(const std::vector<std::string>& arguments,
                            const std::string& startFolder);

} // namespace tembrak::editor
