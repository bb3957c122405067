#pragma once
// Where a test keeps what a person may want to look at afterwards (window
// grabs, printed pages): the build folder's artefacts/ (SUITE_ARTEFACT_DIR,
// set by suite_test), never the source tree or the current folder. Each test
// writes into a folder named after itself, so that tests run side by side
// (ctest -j) never write the same file, whatever names they choose.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport {

// The running test's own folder name: "<suite>.<test>", with the '/' of a
// parametrised case's name made '-'.
inline std::string runningTestName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name()
                            : std::string("outside-a-test");
    for (char& c : name)
        if (c == '/' || c == '\\')
            c = '-';
    return name;
}

// The path for artefact `name` of the running test; the folder is made when
// missing.
inline std::string artefactPath(const std::string& name)
{
    const std::filesystem::path folder =
        std::filesystem::path(SUITE_ARTEFACT_DIR) / runningTestName();
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

} // namespace testsupport
