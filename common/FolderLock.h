#pragma once
// An exclusive lock on a folder, held for the object's life: programs (and
// threads) that take it on the same folder wait for each other. A folder
// that cannot be opened is not locked; the work goes on without the lock.
//
// The lock belongs to the open folder, not to the process: a second lock on
// the same folder waits even in the same process, so code that holds one
// must not call what takes it again (the configuration file's writes do).

#include <string>

namespace common {

class FolderLock
{
public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace common
