#pragma once
// Whole-file reads and safe writes. Paths are UTF-8; "\" and "/" both
// separate folders. Failures throw RuntimeException with the run-time error
// number of the failure (53 file not found, 70 permission denied, 61 disk full ...).

#include "common/RuntimeError.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// "\" turned into "/".
std::string nativePath(std::string_view path);

bool fileExists(const std::string& path);   // a regular file (or link to one)
bool folderExists(const std::string& path); // a folder
bool pathExists(const std::string& path);   // anything

std::vector<uint8_t> readFileBytes(const std::string& path, const std::string& source = {});
std::string readFileText(const std::string& path, const std::string& source = {}); // raw bytes

// Writes to a temporary file in the target's folder and renames it over the
// target only when it is complete, so a failed save leaves the old file whole.
// A symbolic link is saved through: the file it points at is replaced, the
// link stays. A file without a write bit for anyone is read-only and refused
// with 70 (permission denied), whoever runs the program. A successful save
// removes the temporary files ".<name>.XXXXXX" that killed saves of the same
// file left beside it.
void writeFileAtomically(const std::string& path, std::string_view bytes,
                         const std::string& source = {});

// The streaming form of writeFileAtomically, for files too large to hold
// whole: bytes are gathered in a chunk of chunkBytes and written out to a
// temporary file in the target's folder each time it fills; commit() writes
// the rest and renames the temporary file over the target. Until then the
// target is untouched, and an object destroyed without a commit (a failure,
// an exception) removes its temporary file. The same rules as
// writeFileAtomically apply to links, read-only files and left temporary
// files. Failures throw RuntimeException from the constructor, append,
// prepare or commit.
//
// prepare() writes the rest and forces it to the disk without the rename, so
// that several files can be made complete before any of them replaces its
// target; commit() prepares when that was not done and then renames. Nothing
// can be appended after prepare() (54, bad file mode).
class AtomicFileWriter
{
public:
    static constexpr size_t kDefaultChunkBytes = size_t{1} << 20;

    explicit AtomicFileWriter(const std::string& path, const std::string& source = {},
                              size_t chunkBytes = kDefaultChunkBytes);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void append(std::string_view bytes);
    // The chunk being filled, for writers that format in place: reserve(n)
    // gives room for n bytes at the end, commitReserved(m) keeps m of them.
    char* reserve(size_t n);
    void commitReserved(size_t n) { used_ += n; }
    void prepare();
    void commit();

private:
    void flush();
    void writeOut(const char* data, size_t n);
    void discard();

    std::string source_;
    std::string temp_;
    std::string target_;
    std::string folder_;
    std::string prefix_;
    int fd_ = -1;
    std::vector<char> chunk_;
    size_t used_ = 0;
    uint64_t written_ = 0; // bytes in the file
    bool prepared_ = false;
};

// A new empty file beside `path`, named as AtomicFileWriter names its
// temporary files (".<name>.XXXXXX": a later save of the file removes one
// left behind), for output that another library writes and that must not go
// over the file itself. Failures throw RuntimeException; the caller removes
// the file.
std::string makeTempFileBeside(const std::string& path, const std::string& source = {});

// For tests only: while one exists, AtomicFileWriter writes at most `bytes`
// more bytes in the whole process, and the write past them fails as on a full
// disk (ENOSPC, 61). Nothing else simulates a disk filling up partway through
// a save for a user without root rights. One at a time, on one thread.
class AtomicWriteBudgetForTests
{
public:
    explicit AtomicWriteBudgetForTests(uint64_t bytes);
    ~AtomicWriteBudgetForTests();
    AtomicWriteBudgetForTests(const AtomicWriteBudgetForTests&) = delete;
    AtomicWriteBudgetForTests& operator=(const AtomicWriteBudgetForTests&) = delete;
};

// Removes a file if it exists; false when it exists and cannot be removed.
// A folder of that name is never removed (false).
bool removeFileIfExists(const std::string& path);

// Looks for a file whatever the case of its extension: "A.CFG" finds "A.cfg".
// Gives the path as it exists on disk, or an empty string.
std::string findFileIgnoringExtensionCase(const std::string& path);

} // namespace common
