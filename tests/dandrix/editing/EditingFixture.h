#pragma once
// A KRV720 model of version 2.31 whose values are the defaults in every
// group, with a VT ratio of 2000 and a CT ratio of 600.

#include "dandrix/model/ModelFixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace dandrix::editing::test {

// A folder of the running test's own, so that tests run side by side never share one.
inline std::filesystem::path testFolder(const char* prefix)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::temp_directory_path() /
           (std::string(prefix) + "_" + info->test_suite_name() + "_" + info->name() + "_" +
            std::to_string(::getpid()));
}

inline std::unique_ptr<model::test::BuiltModel> reportModel(float version = 2.31f)
{
    auto m = model::test::built(version, false);
    auto& s = m->slot();
    for (auto& e : s.table)
        e.values.fill(e.defaultValue);
    m->model.entry(s.indexOf(model::Setting::VT_RATIO)).values[0] = int16_t{2000};
    m->model.entry(s.indexOf(model::Setting::CT_RATIO)).values[0] = int16_t{600};
    return m;
}

} // namespace dandrix::editing::test
