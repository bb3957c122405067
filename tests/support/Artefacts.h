#pragma once
// Where a test keeps what a person may want to look at afterwards (window
// grabs, printed pages): the build folder's artefacts/ (SUITE_ARTEFACT_DIR,
// set by suite_test), never the source tree or the current folder.

#include <filesystem>
#include <string>

namespace testsupport {

// The path for artefact `name`; the folder is made when missing.
inline std::string artefactPath(const std::string& name)
{
    const std::filesystem::path folder(SUITE_ARTEFACT_DIR);
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

} // namespace testsupport
