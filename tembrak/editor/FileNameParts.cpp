/*
 * Cuts a path at its last separator and at the first dot after it.
 */
#include "tembrak/editor/FileNameParts.h"

namespace tembrak::editor {

void Get_File_Name_Parts(const std::string& path, std::string& folder, std::string& root,
                         std::string& extension)
{
    if (path.empty())
        return;
    const auto sep = path.find_last_of("\\/");
    const std::size_t start = sep == std::string::npos ? 0 : sep + 1;
    // Written before path is read again, so folder and path must not be the same string.
    if (sep != std::string::npos)
        folder = path.substr(0, sep + 1);
    const std::string last = path.substr(start);
    const auto dot = last.find('.');
    // A last part without a dot is all root name.
    if (dot == std::string::npos) {
        root = last;
        extension.clear();
        return;
    }
    root = last.substr(0, dot);
    const std::string after = last.substr(dot + 1);
    // "a.b.txt" gives root "a" and extension "b.txt"; "x.c" gives an empty extension.
    extension = after.size() >= 2 ? after : std::string();
}

} // namespace tembrak::editor
