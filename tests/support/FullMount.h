#pragma once
// A small file system of the test's own that fills up: a tmpfs of 64 KiB
// (or the size given) mounted on a folder, for a save tried on a full disk as
// the user meets it.
// Only root can mount, and not in every container: where the mount is
// refused, mounted() is false and the test skips.

#include "common/FileIo.h"

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class FullMount
{
public:
    // `folder` is made when missing; it is mounted over until the object is
    // destroyed (declare it after the TempFolder that holds it).
    // `size` as tmpfs takes it ("64k", "256k").
    explicit FullMount(std::string folder, const std::string& size = "64k")
        : folder_(std::move(folder))
    {
        std::filesystem::create_directories(folder_);
        const std::string options = "size=" + size + ",mode=0777";
        mounted_ =
            ::geteuid() == 0 && ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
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
    // Takes every free byte with one file, so that the next write fails with
    // ENOSPC. True when the disk is full.
    bool fill() const
    {
        std::FILE* f = std::fopen(file(".filler").c_str(), "wb");
        if (f == nullptr)
            return false;
        const std::vector<char> block(512, 'F');
        bool full = false;
        // A full tmpfs refuses at once; the bound keeps a bad mount from looping.
        for (int i = 0; i < 1 << 16 && !full; ++i)
            full =
                std::fwrite(block.data(), 1, block.size(), f) < block.size() || std::fflush(f) != 0;
        std::fclose(f);
        return full;
    }
    // Makes the mount read-only; false where that is refused.
    bool makeReadOnly() const
    {
        return ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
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

// A file of the user's on a disk that fills under the next save over it,
// one of two ways: the atomic writer's byte budget (64 bytes more, on any
// machine) or a full mount of the test's own (4 KiB left, where root may
// mount; ready() is false elsewhere and the test skips that way).
class UserFileOnFillingDisk
{
public:
    enum class Way { WriterBudget, FullMount };

    // `folder` is made and holds `name` with `old`.
    UserFileOnFillingDisk(Way way, const std::string& folder, const std::string& name,
                          std::string old)
        : path_(folder + "/" + name), old_(std::move(old))
    {
        std::filesystem::create_directories(folder);
        if (way == Way::FullMount) {
            mount_.emplace(folder);
            if (!mount_->mounted())
                return;
        }
        std::ofstream(path_, std::ios::binary) << old_;
        if (mount_)
            mount_->fillLeaving(4096);
        else
            budget_.emplace(64);
        ready_ = true;
    }

    bool ready() const { return ready_; }
    const std::string& path() const { return path_; }
    // The file holds what it held before, byte for byte.
    bool keptOld() const
    {
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {}) == old_;
    }

    // One of the messages shown is the disk-error message of a save naming
    // the file.
    bool toldIn(const std::vector<std::string>& messages) const
    {
        for (const std::string& m : messages)
            if (m.rfind("There was an error trying to save the File.", 0) == 0 &&
                m.find("Error Source: " + path_) != std::string::npos)
                return true;
        return false;
    }

private:
    std::string path_;
    std::string old_;
    std::optional<FullMount> mount_;
    std::optional<common::AtomicWriteBudgetForTests> budget_;
    bool ready_ = false;
};

} // namespace testsupport
