#include "common/FileIo.h"

#include "common/TextCodec.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace common {

namespace {
[[noreturn]] void throwErrno(int e, const std::string& source)
{
    throw RuntimeException(runtimeError(runtimeErrorNumberForErrno(e), source));
}

// A missing file whose folder is missing too is a path that does not exist.
[[noreturn]] void throwOpenErrno(int e, const fs::path& path, const std::string& source)
{
    std::error_code ec;
    if (e == ENOENT && path.has_parent_path() && !fs::is_directory(path.parent_path(), ec))
        throw RuntimeException(runtimeError(err::PathNotFound, source));
    throwErrno(e, source);
}
} // namespace

std::string nativePath(std::string_view path)
{
    std::string p(path);
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return p;
}

bool fileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(nativePath(path), ec);
}

bool folderExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(nativePath(path), ec);
}

bool pathExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::exists(nativePath(path), ec);
}

std::string readFileText(const std::string& path, const std::string& source)
{
    const std::string p = nativePath(path);
    if (p.empty())
        throw RuntimeException(runtimeError(err::BadFileName, source));
    std::error_code ec;
    // Folders, pipes and devices are no files to read whole.
    if (fs::exists(p, ec) && !fs::is_regular_file(p, ec))
        throw RuntimeException(runtimeError(err::PathFileAccessError, source));
    FILE* f = std::fopen(p.c_str(), "rb");
    if (!f)
        throwOpenErrno(errno, p, source);
    std::string data;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, n);
    const bool failed = std::ferror(f);
    const int e = errno;
    std::fclose(f);
    if (failed)
        throwErrno(e, source);
    return data;
}

std::vector<uint8_t> readFileBytes(const std::string& path, const std::string& source)
{
    const std::string text = readFileText(path, source);
    return std::vector<uint8_t>(text.begin(), text.end());
}

namespace {
// The file a save writes: a symbolic link is followed (also a chain of them, a
// relative target counting from the link's folder), so the save replaces the
// file it points at and the link stays. A link whose target is missing gives
// that target's path.
fs::path followLinks(fs::path path, const std::string& source)
{
    for (int hops = 0;; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec)))
            return path;
        if (hops == 40)
            throwErrno(ELOOP, source);
        const fs::path link = fs::read_symlink(path, ec);
        if (ec)
            throwErrno(ec.value(), source);
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
}

bool isTempNameOf(const std::string& candidate, const std::string& prefix)
{
    if (candidate.size() != prefix.size() + 6 || candidate.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < candidate.size(); ++i)
        if (!(std::isdigit(static_cast<unsigned char>(candidate[i])) ||
              (candidate[i] >= 'A' && candidate[i] <= 'Z') ||
              (candidate[i] >= 'a' && candidate[i] <= 'z')))
            return false;
    return true;
}

// Removes the temporary files ".<name>.XXXXXX" that saves of the file killed
// before their rename left in its folder. A save holds a lock on its temporary
// file until the rename, so one running in another program is left alone.
void removeLeftTempFiles(const fs::path& folder, const std::string& prefix)
{
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (!isTempNameOf(name, prefix) || !entry.is_regular_file(ec) || entry.is_symlink(ec))
            continue;
        const std::string path = entry.path().string();
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened
        {
        };
        struct stat named
        {
        };
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
            ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino)
            ::unlink(path.c_str());
        ::close(fd); // releases the lock
    }
}

std::optional<uint64_t> writeBudgetForTests;

// ::write, cut short by a test's budget as a filling disk cuts it.
ssize_t writeSome(int fd, const char* data, size_t n)
{
    if (!writeBudgetForTests)
        return ::write(fd, data, n);
    if (*writeBudgetForTests == 0) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t w =
        ::write(fd, data, static_cast<size_t>(std::min<uint64_t>(n, *writeBudgetForTests)));
    if (w > 0)
        *writeBudgetForTests -= static_cast<uint64_t>(w);
    return w;
}
} // namespace

AtomicWriteBudgetForTests::AtomicWriteBudgetForTests(uint64_t bytes)
{
    writeBudgetForTests = bytes;
}

AtomicWriteBudgetForTests::~AtomicWriteBudgetForTests()
{
    writeBudgetForTests.reset();
}

void writeFileAtomically(const std::string& path, std::string_view bytes, const std::string& source)
{
    // Small files in one write; large ones in chunks, never a second copy.
    AtomicFileWriter writer(path, source,
                            std::min(bytes.size(), AtomicFileWriter::kDefaultChunkBytes));
    writer.append(bytes);
    writer.commit();
}

std::string makeTempFileBeside(const std::string& path, const std::string& source)
{
    const fs::path target(nativePath(path));
    if (target.filename().empty())
        throw RuntimeException(runtimeError(err::BadFileName, source));
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throwOpenErrno(errno, temp, source);
    ::close(fd);
    return temp;
}

AtomicFileWriter::AtomicFileWriter(const std::string& path, const std::string& source,
                                   size_t chunkBytes)
    : source_(source)
{
    if (fs::path(nativePath(path)).filename().empty())
        throw RuntimeException(runtimeError(err::BadFileName, source));
    const fs::path target = followLinks(nativePath(path), source);
    if (target.filename().empty())
        throw RuntimeException(runtimeError(err::BadFileName, source));
    std::error_code ec;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec))
        throw RuntimeException(runtimeError(err::PathNotFound, source));
    if (fs::is_directory(target, ec))
        throw RuntimeException(runtimeError(err::PathFileAccessError, source));
    struct stat st
    {
    };
    const bool replacing = ::stat(target.c_str(), &st) == 0;
    // A file without a write bit for anyone is read-only: refused like a
    // denied access, also for root, whom permission bits do not stop.
    if (replacing && S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        throw RuntimeException(runtimeError(err::PermissionDenied, source));

    target_ = target.string();
    folder_ = folder.string();
    prefix_ = "." + target.filename().string() + ".";
    for (;;) {
        temp_ = (folder / (prefix_ + "XXXXXX")).string();
        fd_ = ::mkstemp(temp_.data());
        if (fd_ < 0)
            throwErrno(errno, source);
        // Locked until the rename, so that another save's clean-up leaves it
        // alone; one that removed it before the lock was taken makes us start again.
        struct stat own
        {
        };
        if (::flock(fd_, LOCK_EX) != 0 || ::fstat(fd_, &own) != 0 || own.st_nlink > 0)
            break; // a file system without locks is saved to all the same
        ::close(fd_);
    }
    // Keep the permissions of a file being replaced; new files get the usual ones.
    if (replacing)
        ::fchmod(fd_, st.st_mode & 07777);
    else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
    }
    chunk_.resize(chunkBytes == 0 ? 1 : chunkBytes);
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

void AtomicFileWriter::discard()
{
    if (fd_ < 0)
        return;
    ::close(fd_);
    ::unlink(temp_.c_str());
    fd_ = -1;
}

void AtomicFileWriter::flush()
{
    writeOut(chunk_.data(), used_);
    used_ = 0;
}

void AtomicFileWriter::writeOut(const char* data, size_t n)
{
    size_t done = 0;
    while (done < n) {
        const ssize_t w = writeSome(fd_, data + done, n - done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            discard();
            throwErrno(e, source_);
        }
        done += static_cast<size_t>(w);
    }
#if defined(__linux__)
    // The disk starts on what is written while the rest is made, so that
    // the sync before the rename has less left to wait for. Only a start:
    // a failure here is seen by that sync.
    if (n > 0)
        ::sync_file_range(fd_, static_cast<off_t>(written_), static_cast<off_t>(n),
                          SYNC_FILE_RANGE_WRITE);
#endif
    written_ += n;
}

char* AtomicFileWriter::reserve(size_t n)
{
    if (fd_ < 0 || prepared_)
        throw RuntimeException(runtimeError(err::BadFileMode, source_));
    if (chunk_.size() - used_ < n) {
        flush();
        if (chunk_.size() < n)
            chunk_.resize(n);
    }
    return chunk_.data() + used_;
}

void AtomicFileWriter::append(std::string_view bytes)
{
    if (bytes.size() >= chunk_.size() && fd_ >= 0 && !prepared_) {
        // A piece as large as the chunk is written as it stands.
        flush();
        writeOut(bytes.data(), bytes.size());
        return;
    }
    while (!bytes.empty()) {
        if (fd_ < 0 || prepared_)
            throw RuntimeException(runtimeError(err::BadFileMode, source_));
        if (used_ == chunk_.size())
            flush();
        const size_t n = std::min(bytes.size(), chunk_.size() - used_);
        std::copy_n(bytes.data(), n, chunk_.data() + used_);
        used_ += n;
        bytes.remove_prefix(n);
    }
}

void AtomicFileWriter::prepare()
{
    if (fd_ < 0)
        throw RuntimeException(runtimeError(err::BadFileMode, source_));
    if (prepared_)
        return;
    flush();
    if (::fsync(fd_) != 0) {
        const int e = errno;
        discard();
        throwErrno(e, source_);
    }
    prepared_ = true;
}

void AtomicFileWriter::commit()
{
    prepare();
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int e = errno;
        discard();
        throwErrno(e, source_);
    }
    // Closed after the rename to hold the lock until then; the data is on the
    // disk already (fsync), so the close has nothing left to report.
    ::close(fd_);
    fd_ = -1;
    removeLeftTempFiles(folder_, prefix_);
}

bool removeFileIfExists(const std::string& path)
{
    std::error_code ec;
    const fs::path p(nativePath(path));
    const fs::file_status status = fs::symlink_status(p, ec);
    if (!fs::exists(status))
        return true;
    // fs::remove would take an empty folder too: a file routine leaves folders be.
    if (fs::is_directory(status))
        return false;
    return fs::remove(p, ec) && !ec;
}

std::string findFileIgnoringExtensionCase(const std::string& path)
{
    const fs::path p(nativePath(path));
    if (fileExists(p.string()))
        return p.string();
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    const std::string stem = p.stem().string();
    const std::string ext = p.extension().string();
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return {};
    // Several candidates differing only in case: take the first in name order.
    std::string best;
    for (const auto& entry : it) {
        if (!entry.is_regular_file(ec))
            continue;
        const fs::path& q = entry.path();
        if (q.stem().string() == stem && equalsIgnoreCase(q.extension().string(), ext)) {
            const std::string s = (p.has_parent_path() ? q : q.filename()).string();
            if (best.empty() || s < best)
                best = s;
        }
    }
    return best;
}

} // namespace common
