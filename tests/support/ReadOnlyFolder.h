#pragma once
// A file of the user's in a folder that takes no new file, for a save or a
// printout tried there as the user meets it: a folder without write
// permission; for root, whom permissions do not stop, a small mount of the
// test's own made read-only. Where neither can be had (root where mounts are
// refused), ready() is false and the test skips that case.

#include "support/FullMount.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class UserFileInReadOnlyFolder
{
public:
    // `folder` is made and holds `name` with `old` (declare this after the
    // TempFolder that holds it).
    UserFileInReadOnlyFolder(const std::string& folder, const std::string& name, std::string old)
        : folder_(folder), path_(folder + "/" + name), old_(std::move(old))
    {
        namespace fs = std::filesystem;
        fs::create_directories(folder_);
        if (::geteuid() == 0) {
            mount_.emplace(folder_);
            if (!mount_->mounted())
                return;
        }
        std::ofstream(path_, std::ios::binary) << old_;
        if (mount_) {
            ready_ = mount_->makeReadOnly();
        } else {
            fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
            ready_ = true;
        }
    }
    ~UserFileInReadOnlyFolder()
    {
        // Writable again, so that the test's folder can be removed.
        std::error_code ec;
        if (!mount_)
            std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ec);
    }
    UserFileInReadOnlyFolder(const UserFileInReadOnlyFolder&) = delete;
    UserFileInReadOnlyFolder& operator=(const UserFileInReadOnlyFolder&) = delete;

    bool ready() const { return ready_; }
    const std::string& path() const { return path_; }

    // The folder holds the file as it was, byte for byte, and nothing else.
    bool keptOld() const
    {
        std::ifstream in(path_, std::ios::binary);
        if (std::string(std::istreambuf_iterator<char>(in), {}) != old_)
            return false;
        int entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_))
            ++entries;
        return entries == 1;
    }

    // The message is the disk-error message of a save naming the file:
    // permission denied (70).
    bool toldBy(const std::string& message) const
    {
        return message == "There was an error trying to save the File.\r\nError number: "
                          "70\r\nError description: Permission denied\r\nError Source: " +
                              path_;
    }

private:
    std::string folder_;
    std::string path_;
    std::string old_;
    std::optional<FullMount> mount_;
    bool ready_ = false;
};

} // namespace testsupport
