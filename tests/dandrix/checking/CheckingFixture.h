#pragma once
// A built KRV720 model with the checking state around it.

#include "dandrix/checking/SettingsChecker.h"
#include "dandrix/model/ModelFixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace dandrix::checking::test {

// A folder of the running test's own, so that tests run side by side never share one.
inline std::filesystem::path testFolder(const char* prefix)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::temp_directory_path() /
           (std::string(prefix) + "_" + info->test_suite_name() + "_" + info->name() + "_" +
            std::to_string(::getpid()));
}

struct Checking
{
    std::unique_ptr<model::test::BuiltModel> built = model::test::built(2.31f, false);
    CheckingState state;
    SettingsChecker checker{built->model, state};

    model::ParameterModel& model() { return built->model; }
    model::SettingsSlot& slot() { return built->slot(); }
    int16_t index(model::Setting s) { return slot().indexOf(s); }
    model::ParamDef& entry(model::Setting s) { return model().entry(index(s)); }
};

} // namespace dandrix::checking::test
