#pragma once
// The batch report that Quelvor32 asks for ("Quelvor,<folder>/Temp.bin"):
// the KRV720 settings file is read into slot 1 and checked, and the report of
// the system settings, group 1 and the maps, without the page headers, is
// written beside it with the extension ".txt". No window is made and no box
// waits for anyone; the configuration file and the comments files are not
// written. A report that fails leaves the one before it as it was.

#include "common/ScriptedDialogService.h"

#include <string>

namespace dandrix::shell {

// Exit codes of the batch run.
enum BatchExit : int {
    kBatchReportWritten = 0,
    kBatchNoFile = 1,       // no path, or it names no ordinary file
    kBatchNotRead = 2,      // the file is not a KRV720 settings file it can read
    kBatchReportFailed = 3, // the report could not be made or written
};

// Whether the batch form's path names an ordinary file to report on; without
// one the program starts as without a command line.
bool isUsableBatchFile(const std::string& path);

// Runs the batch report on the path (as the command line gave it). Boxes
// that the read or the report raise go to the batch service, which answers
// them with their default button. When the report cannot be written (a full
// disk), the boxes with an OK button alone that the run raised are shown, in
// order, through `tell` too, when given: the program's own message boxes, as
// the window tells the same failure. The exit code follows the read's and the
// report's own results; how many boxes were shown plays no part.
int runBatchReport(const std::string& path, common::BatchDialogService& dialogs,
                   common::DialogService* tell = nullptr);

} // namespace dandrix::shell
