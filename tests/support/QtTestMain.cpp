#include "common/ui/GuardedApplication.h"
#include "support/RunPrintServer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Window tests never need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps what its file dialogs saw in the user's configuration folder:
    // each test run has its own, so that no test reads or changes the user's,
    // nor another test's running beside it.
    QTemporaryDir configuration;
    if (configuration.isValid())
        qputenv("XDG_CONFIG_HOME", configuration.path().toLocal8Bit());
    testsupport::useTheRunsPrintServer();
    // As the programs run it: a main window may take the errors its
    // handlers let through.
    common::ui::GuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
