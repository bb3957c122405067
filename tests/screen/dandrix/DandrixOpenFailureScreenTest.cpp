// Dandrix32 as the user meets an open that fails, on a real screen with a
// window manager: File > Open by Ctrl+O, a file's name typed into Qt's file
// dialog and Enter, and the message box that tells why the file was not read
// stands over the main window, once. Where the boxes stand is asked of the X
// server; the box's texts are read off the box the user sees.

#include "dandrix/program/ui/DandrixProgram.h"

#include "common/ui/ScreenMetrics.h"

#include "support/FakeInstalledPrinters.h"
#include "support/ScreenText.h"
#include "support/ScreenUser.h"
#include "support/WindowTestFolder.h"

#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace screentext = testsupport::screentext;
using testsupport::ScreenUser;

struct DandrixOpenFailure : ::testing::Test
{
    testsupport::WindowTestFolder window;
    testsupport::FakeInstalledPrinters printers;

    void SetUp() override
    {
        if (qEnvironmentVariable("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs a display with a window manager (tools/xvfb-screen.sh)";
        common::ui::ScreenMetrics::setScreenSizeOverride(std::nullopt);
    }
};

} // namespace

// A settings file of version 2.31 cut to 200 bytes: its header says 2.31,
// and the rest of the file is missing.
TEST_F(DandrixOpenFailure, ATooShortFileIsToldOnceOverTheMainWindow)
{
    std::vector<char> bytes(200, '\0');
    const std::string version = "2.31";
    std::copy(version.begin(), version.end(), bytes.begin() + 58);
    const std::string path = window.folder.file("Short.bin");
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));

    dandrix::shell::ui::FormSEA::Options options;
    options.startFolder = window.folder.path();
    options.printers = &printers;
    options.openExternal = [](const std::string&) { return false; };
    dandrix::program::ui::DandrixProgram program(options);
    program.start();
    auto& main = program.mainWindow();
    (void)screentext::steadyScreen(main);

    ScreenUser user(path);
    user.watch();
    QTest::keyClick(&main, Qt::Key_O, Qt::ControlModifier);
    // The open runs in the key's handler; what it shows later still counts.
    screentext::pause(1500);
    user.stop();

    const auto mainOnX = screentext::frameOnX(main);
    ASSERT_TRUE(mainOnX.has_value());
    const QRect mainFrame = mainOnX->outer();
    EXPECT_TRUE(user.dialogSeen());
    ASSERT_EQ(user.boxes().size(), 1u);
    const testsupport::SeenBox& box = user.boxes().front();
    EXPECT_EQ(box.title, "Dandrix32");
    EXPECT_EQ(box.text, "There was an error trying to open the File.\nError number: 62\n"
                        "Error description: The file is too short for a settings file of "
                        "version 2.31: 200 bytes of 7020\nError Source: Transfer_Settings_File");
    ASSERT_FALSE(box.frame.isEmpty());
    // Centred on the main window, as far as the screen lets it.
    const QPoint off = box.frame.center() - mainFrame.center();
    const QRect work = main.screen()->availableGeometry();
    if (work.contains(mainFrame.center() - QPoint(box.frame.width(), box.frame.height()) / 2) &&
        work.contains(mainFrame.center() + QPoint(box.frame.width(), box.frame.height()) / 2)) {
        EXPECT_LE(off.manhattanLength(), 40)
            << "box " << ScreenUser::at(box.frame) << ", main window " << ScreenUser::at(mainFrame);
    }
    EXPECT_TRUE(box.frame.intersects(mainFrame))
        << "box " << ScreenUser::at(box.frame) << ", main window " << ScreenUser::at(mainFrame);
    EXPECT_EQ(program.session().state().model.current().displayName, "None Selected");
}
