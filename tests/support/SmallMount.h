#pragma once
// A small file system of a test's own: a tmpfs mounted on a folder inside the
// test's temporary folder, which the test can fill to the last byte or make
// read-only, so that a real save meets a real full or read-only disk. Only
// where the machine lets the test mount (root, or a user namespace that
// allows it); mounted() says whether it did, and a test skips without it.
// Declare it after the TempFolder that holds it: it is unmounted first.

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <vector>

namespace testsupport {

class SmallMount
{
public:
    SmallMount(std::string folder, unsigned kibibytes) : folder_(std::move(folder))
    {
        std::filesystem::create_directories(folder_);
        const std::string options = "size=" + std::to_string(kibibytes) + "k,mode=0777";
        mounted_ =
            ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    ~SmallMount()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallMount(const SmallMount&) = delete;
    SmallMount& operator=(const SmallMount&) = delete;

    bool mounted() const { return mounted_; }
    std::string file(const std::string& name) const { return folder_ + "/" + name; }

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
        for (int i = 0; i < 1 << 16 && !full; ++i) {
            full =
                std::fwrite(block.data(), 1, block.size(), f) < block.size() || std::fflush(f) != 0;
        }
        // Bytes left in the stream's buffer are what did not fit.
        std::fclose(f);
        return full;
    }

    // Makes the mount read-only; false where that is refused.
    bool makeReadOnly() const
    {
        return ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::string folder_;
    bool mounted_ = false;
};

} // namespace testsupport
