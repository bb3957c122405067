#pragma once
// How Dandrix32's batch report ("Quelvor,<folder>/Temp.bin") ends: its exit
// status, which Quelvor32's hand-off reads. The run never waits on a box: the
// message of a failure goes to standard error, which the hand-off reads too.

namespace common {

enum BatchExit : int {
    kBatchReportWritten = 0,
    kBatchNoFile = 1,       // no path, or it names no ordinary file
    kBatchNotRead = 2,      // the file is not a KRV720 settings file it can read
    kBatchReportFailed = 3, // the report could not be made or written
};

} // namespace common
