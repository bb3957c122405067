#include "common/HomeDirectory.h"

#include "common/FileIo.h"
#include "common/TextCodec.h"

#include <filesystem>

namespace common {

namespace {
constexpr const char* kAbortTitle = "Aborted Make Directory Function";
constexpr size_t kMaxNameChars = 100;

bool allowed(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '~' || c == ' ';
}
} // namespace

bool Folder_Name_Is_Valid(const std::string& name, DialogService& dialogs)
{
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (allowed(c))
            continue;
        // Show the whole character, not one byte of it.
        size_t len = 1;
        while (i + len < name.size() && (static_cast<unsigned char>(name[i + len]) & 0xC0) == 0x80)
            ++len;
        dialogs.message("The illegal character '" + name.substr(i, len) +
                            "' was used in the folder name.  \r\n"
                            "Only the characters A to Z, a to z, 0 to 9, and the symbols '_', "
                            "'-', '~', and spaces are allowed.",
                        Buttons::Ok, Icon::Exclamation, kAbortTitle);
        return false;
    }
    return true;
}

std::string joinFolder(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        return folder + name;
    return folder + "/" + name;
}

std::optional<std::string> createNewFolder(const std::string& listPath, DialogService& dialogs)
{
    auto answer = dialogs.input(InputRequest{"Enter the folder name to create in " + listPath + ".",
                                             "Enter Folder Name", "New Folder"});
    std::string name = answer.value_or("");
    if (utf8Length(name) > kMaxNameChars) {
        name = utf8Left(name, kMaxNameChars);
        const Answer a = dialogs.message(
            "The folder name must be less than " + std::to_string(kMaxNameChars + 1) +
                " characters.  To use the truncated name \"" + name + "\" select ok.",
            Buttons::OkCancel, Icon::Exclamation);
        if (a == Answer::Cancel)
            return std::nullopt;
    }
    if (name.empty())
        return std::nullopt;
    if (!Folder_Name_Is_Valid(name, dialogs))
        return std::nullopt;

    const std::string path = joinFolder(listPath, name);
    if (pathExists(path)) {
        dialogs.message("The folder '" + path + "' already exists.", Buttons::Ok, Icon::Exclamation,
                        kAbortTitle);
        return std::nullopt;
    }
    std::error_code ec;
    if (!std::filesystem::create_directory(nativePath(path), ec) || ec) {
        dialogs.message("The folder '" + path + "' could not be created.", Buttons::Ok,
                        Icon::Exclamation, kAbortTitle);
        return std::nullopt;
    }
    return path;
}

} // namespace common
