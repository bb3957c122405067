#include "dandrix/shell/StartUp.h"

#include "common/ScriptedDialogService.h"
#include "common/UtilLib.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace dandrix::shell;

// The home folder written at closing is the one the next start takes, whose
// name is no UTF-8 too.
TEST(DandrixStartUp, AHomeFolderOfOtherBytesIsTheFolderOfTheNextStart)
{
    testsupport::TempFolder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    const std::string home = folder.file("dossi\xE9r");
    std::filesystem::create_directory(home);
    common::ScriptedDialogService dialogs{"Dandrix32"};
    common::UtilLib config(dialogs, folder.file("Haldrix.ini"));
    const float version = 3.04f;
    checkStartUpConfiguration(config, version, 5, folder.path());
    saveClosingConfiguration(config, home, false, 2.31f);
    const auto next = checkStartUpConfiguration(config, version, 5, folder.path());
    EXPECT_EQ(next.SeaHomeDirectory, home);
    EXPECT_EQ(std::filesystem::current_path(), home);
    EXPECT_TRUE(dialogs.shown().empty());
    std::filesystem::current_path(before);
}
