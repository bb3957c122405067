#include "common/FileIo.h"

#include "common/TextCodec.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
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

void writeFileAtomically(const std::string& path, std::string_view bytes, const std::string& source)
{
    const fs::path target(nativePath(path));
    if (target.filename().empty())
        throw RuntimeException(runtimeError(err::BadFileName, source));
    std::error_code ec;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec))
        throw RuntimeException(runtimeError(err::PathNotFound, source));
    if (fs::is_directory(target, ec))
        throw RuntimeException(runtimeError(err::PathFileAccessError, source));

    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throwErrno(errno, source);
    // Keep the permissions of a file being replaced; new files get the usual ones.
    struct stat st
    {
    };
    if (::stat(target.c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            throwErrno(e, source);
        }
        done += static_cast<size_t>(w);
    }
    // The descriptor is closed whether or not the flush worked.
    const int synced = ::fsync(fd) == 0 ? 0 : errno;
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (synced != 0 || closed != 0) {
        ::unlink(temp.c_str());
        throwErrno(synced != 0 ? synced : closed, source);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        throwErrno(e, source);
    }
}

bool removeFileIfExists(const std::string& path)
{
    std::error_code ec;
    const fs::path p(nativePath(path));
    if (!fs::exists(fs::symlink_status(p, ec)))
        return true;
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
