#pragma once
// A small file system of the test's own that fills up: a 64 KiB tmpfs
// mounted on a folder, for a save tried on a full disk as the user meets it.
// Only root can mount, and not in every container: where the mount is
// refused, mounted() is false and the test skips.

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

class FullMount
{
public:
    // `folder` must exist; it is mounted over until the object is destroyed.
    explicit FullMount(std::string folder) : folder_(std::move(folder))
    {
        mounted_ = ::geteuid() == 0 &&
                   ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k,mode=0777") == 0;
    }
    ~FullMount()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    FullMount(const FullMount&) = delete;
    FullMount& operator=(const FullMount&) = delete;

    bool mounted() const { return mounted_; }
    std::string file(const std::string& name) const { return folder_ + "/" + name; }

    // Fills the file system with a file of its own until at most `left`
    // bytes stay free.
    void fillLeaving(std::uint64_t left) const
    {
        std::ofstream filler(file(".filler"), std::ios::binary);
        const std::string block(512, 'x');
        while (freeBytes() > left + block.size() && filler.write(block.data(), block.size()))
            filler.flush();
    }
    std::uint64_t freeBytes() const
    {
        struct statvfs s
        {
        };
        if (::statvfs(folder_.c_str(), &s) != 0)
            return 0;
        return static_cast<std::uint64_t>(s.f_bavail) * s.f_frsize;
    }

private:
    std::string folder_;
    bool mounted_ = false;
};

} // namespace testsupport
