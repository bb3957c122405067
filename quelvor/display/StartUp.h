#pragma once
// What Quelvor32's main window does with its configuration when it starts
// and closes, and how it reads its command line; the window calls these.

#include "common/DialogService.h"
#include "common/ModUtilLib.h"

#include <string>
#include <vector>

namespace quelvor::display {

struct StartUpConfiguration
{
    std::string HomeDirectory;
    bool ShowHSLogicTraces = false;
};

// The version, revision, high-speed option and home-folder checks of the
// section "Quelvor", in their order. A stored version other than
// programVersion deletes the section (the recent-files list stays); a home
// folder that no longer exists is replaced by the program folder with a
// warning. The process's current folder becomes the home folder.
StartUpConfiguration checkStartUpConfiguration(common::ModUtilLib& config, float programVersion,
                                               int revision, const std::string& programFolder);

// The record files a command line names: each argument is one token;
// tokens 0 and 1 that name an existing file are returned at their index, made
// absolute against startFolder (the folder the program was started in, see
// common/StartFolder.h), others are empty; further tokens are ignored.
struct CommandLineFiles
{
    std::string reference;
    std::string secondary;
};
CommandLineFiles commandLineFiles(const std::vector<std::string>& arguments,
                                  const std::string& startFolder);

// Writes WinScale (the window scale x 100, rounded) at shutdown; a failure is
// told through config, as its other writes are.
void saveWindowScale(common::ModUtilLib& config, float windowScale);

} // namespace quelvor::display
