#pragma once
// The parts of the home-directory dialog that need no window: the folder-name
// rule and the New Folder command.

#include "common/DialogService.h"

#include <optional>
#include <string>

namespace common {

// True when every character is A-Z, a-z, 0-9, "_", "-", "~" or a blank. At the
// first other character the illegal-character message is shown and false given.
bool Folder_Name_Is_Valid(const std::string& name, DialogService& dialogs);

// Asks for a name and creates that folder inside listPath. Gives the new
// folder's path, or nullopt when nothing was created (cancelled, refused or
// failed; the reason has been shown, except for a cancelled or empty name).
std::optional<std::string> createNewFolder(const std::string& listPath, DialogService& dialogs);

// A folder path and a name joined by one separator.
std::string joinFolder(const std::string& folder, const std::string& name);

} // namespace common
