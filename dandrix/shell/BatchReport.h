#pragma once
// The batch report that Quelvor32 asks for ("Quelvor,<folder>/Temp.bin"):
// the KRV720 settings file is read into slot 1 and checked, and the report of
// the system settings, group 1 and the maps, without the page headers, is
// written beside it with the extension ".txt". No window is made and no box
// waits for anyone; the configuration file and the comments files are not
// written. A report that fails leaves the one before it as it was.

#include "common/BatchReportExit.h"
#include "common/ScriptedDialogService.h"

#include <string>

namespace dandrix::shell {

// Exit codes of the batch run.
using common::BatchExit;
using common::kBatchNoFile;
using common::kBatchNotRead;
using common::kBatchReportFailed;
using common::kBatchReportWritten;

// Whether the batch form's path names an ordinary file to report on; without
// one the program starts as without a command line.
bool isUsableBatchFile(const std::string& path);

// Runs the batch report on the path (as the command line gave it). Boxes
// that the read or the report raise go to the batch service, which answers
// them with their default button and writes them to standard error; none
// waits for anyone, a report that cannot be written (a full disk, a folder
// that takes no file) included: its message and the exit code tell
// Quelvor32. The exit code follows the read's and the report's own results;
// how many boxes were raised plays no part.
int runBatchReport(const std::string& path, common::BatchDialogService& dialogs);

} // namespace dandrix::shell
