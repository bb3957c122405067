#pragma once
// Get_File_Name_Parts: a path cut into its folder, its root name (up to the
// first dot of the last part) and its extension (after that dot). "\" and "/"
// both separate folders.

#include <string>

namespace tembrak::editor {

// folder: the path up to and including its last separator; left as the
// caller passed it when the path has none. root: the last part up to its
// first dot, or the whole last part when it has no dot. extension: the text
// after that dot when at least two characters follow it, else "". An empty
// path changes nothing.
void Get_File_Name_Parts(const std::string& path, std::string& folder, std::string& root,
                         std::string& extension);

} // namespace tembrak::editor
