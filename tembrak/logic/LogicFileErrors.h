#pragma once
// The error handling that reading and saving a logic file share: a file
// error goes to File_Errors ("Disk Error"); Retry runs the step again, Yes to
// the overwrite question runs it once more, an error File_Errors does not
// know gets "There was an error trying to open (save) the File." with its
// number, description and source. A cancelled dialog ends silently.

#include "common/DialogService.h"
#include "common/RuntimeError.h"

#include <functional>
#include <string>

namespace tembrak::logic {

// Runs step until it succeeds or the user gives up; true when it succeeded.
bool runWithFileErrors(common::FileAction action, common::DialogService& dialogs,
                       const std::function<void()>& step);
// The same for a step whose failure is told under `heading` (what failed,
// and where): above File_Errors' text, and as the general report's first line.
bool runWithFileErrors(const std::string& heading, common::DialogService& dialogs,
                       const std::function<void()>& step);

} // namespace tembrak::logic
