/*
 * Each TempFolder makes its own directory under the system's temporary path when constructed and
 * deletes the whole tree when destroyed; its methods take names relative to that directory.
 */
#pragma once
// A fresh folder for one test, removed afterwards.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace testsupport {

// The names of what a folder holds, sorted.
inline std::vector<std::string> fileNamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // The iterator's order is unspecified, so sorting gives tests a fixed list to compare.
    std::sort(names.begin(), names.end());
    return names;
}

class TempFolder
{
public:
    TempFolder()
    {
        std::random_device rd;
        // create_directories accepts an existing folder, so the two random numbers alone keep
        // concurrent tests apart.
        path_ = std::filesystem::temp_directory_path() /
                ("suite-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code ec;
        // A folder left without owner write permission would refuse to lose its entries; the error
        // codes keep a failure from throwing out of the destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(path_ / name, std::ios::binary);
        // A file that cannot be opened reads as empty; exists() tells the two apart.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};

} // namespace testsupport
