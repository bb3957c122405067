// Dandrix32's message boxes where the user meets them, on a real screen with
// a window manager and the program's own Qt dialogs: the start-up's warning,
// which comes before the main window shows, stands centred on the screen,
// where the main window then shows; an open that fails (File > Open by
// Ctrl+O, a file's name typed into the file dialog and Enter) is told once,
// over the main window. Where the boxes stand is asked of the X server; their
// texts are read off the boxes the user sees.

#include "dandrix/program/ui/DandrixProgram.h"
#include "tools/fixtures/dandrix/DefaultSettingsFile.h"

#include "common/AboutText.h"
#include "common/NumberFormat.h"
#include "common/ui/ScreenMetrics.h"
#include "dandrix/editing/ui/formEditSettings.h"
#include "dandrix/shell/FileCommands.h"

#include "support/FakeInstalledPrinters.h"
#include "support/ScreenText.h"
#include "support/ScreenUser.h"
#include "support/WindowTestFolder.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace screentext = testsupport::screentext;
using testsupport::ScreenUser;

struct DandrixBoxes : ::testing::Test
{
    testsupport::WindowTestFolder window;
    testsupport::FakeInstalledPrinters printers;

    void SetUp() override
    {
        if (qEnvironmentVariable("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs a display with a window manager (tools/xvfb-screen.sh)";
        common::ui::ScreenMetrics::setScreenSizeOverride(std::nullopt);
    }

    dandrix::shell::ui::FormSEA::Options options()
    {
        dandrix::shell::ui::FormSEA::Options o;
        o.startFolder = window.folder.path();
        o.printers = &printers;
        o.openExternal = [](const std::string&) { return false; };
        return o;
    }
};

// A box centred on the main window's frame, as far as the screen lets it,
// and over it in any case.
void expectCentredOver(const QRect& box, const QRect& mainFrame, const QRect& work)
{
    const QPoint half(box.width() / 2, box.height() / 2);
    if (work.contains(mainFrame.center() - half) && work.contains(mainFrame.center() + half)) {
        EXPECT_LE((box.center() - mainFrame.center()).manhattanLength(), 40)
            << "box " << ScreenUser::at(box) << ", main window " << ScreenUser::at(mainFrame);
    }
    EXPECT_TRUE(box.intersects(mainFrame))
        << "box " << ScreenUser::at(box) << ", main window " << ScreenUser::at(mainFrame);
}

} // namespace

// A settings file of version 2.31 cut to 200 bytes: its header says 2.31,
// and the rest of the file is missing.
TEST_F(DandrixBoxes, ATooShortFileIsToldOnceOverTheMainWindow)
{
    std::vector<char> bytes(200, '\0');
    const std::string version = "2.31";
    std::copy(version.begin(), version.end(), bytes.begin() + 58);
    const std::string path = window.folder.file("Short.bin");
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));

    dandrix::program::ui::DandrixProgram program(options());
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
    expectCentredOver(box.frame, mainFrame, main.screen()->availableGeometry());
    EXPECT_EQ(program.session().state().model.current().displayName, "None Selected");
}

// A home folder that is gone, kept in Haldrix.ini: the start-up's warning
// waits for the main window and stands over it, not in a corner of an empty
// screen.
TEST_F(DandrixBoxes, TheStartUpsWarningStandsOverTheShownMainWindow)
{
    const std::string version = common::formatNumber(
        common::programVersionOf(SUITE_VERSION_MAJOR, SUITE_VERSION_MINOR), "#0.000000");
    window.folder.write("Haldrix.ini", "[Dandrix]\r\nDandrixVersion=" + version +
                                           "\r\nHomeDir=/no/such/folder\r\n");
    ScreenUser user({}, "startup");
    bool mainShownFirst = false;
    std::unique_ptr<dandrix::program::ui::DandrixProgram> program;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != nullptr)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w != QApplication::activeModalWidget() && w->width() > 300)
                    mainShownFirst = true;
    });
    look.start(5);
    user.watch();
    program = std::make_unique<dandrix::program::ui::DandrixProgram>(options());
    program->start();
    user.stop();
    look.stop();
    auto& main = program->mainWindow();
    (void)screentext::steadyScreen(main);

    EXPECT_TRUE(mainShownFirst);
    ASSERT_EQ(user.boxes().size(), 1u);
    const testsupport::SeenBox& box = user.boxes().front();
    EXPECT_EQ(box.title, "Warning");
    EXPECT_EQ(box.text.rfind("The HomeDir (Home Directory) path is invalid.", 0), 0u) << box.text;
    ASSERT_FALSE(box.frame.isEmpty());
    const auto mainOnX = screentext::frameOnX(main);
    ASSERT_TRUE(mainOnX.has_value());
    const QRect mainFrame = mainOnX->outer();
    expectCentredOver(box.frame, mainFrame, main.screen()->availableGeometry());
}

// Print Limits in the settings editing window, on a queue that refuses jobs:
// the refusal stands over the window whose button raised it, not in a corner
// of the screen.
TEST_F(DandrixBoxes, APrintRefusalStandsOverTheEditingWindow)
{
    printers.printers = {{"Refusing", {}, false}};
    printers.defaultName = "Refusing";
    const auto bytes = fixtures::defaultSettingsFile(2.31f);
    window.folder.write("Line.bin", std::string(bytes.begin(), bytes.end()));
    ScreenUser user({}, "refusal");
    std::optional<QRect> editFrame;
    auto o = options();
    o.runEditSettings = [&](QDialog& editing) {
        (void)screentext::steadyScreen(editing);
        auto& w = static_cast<dandrix::editing::ui::formEditSettings&>(editing);
        user.watch();
        QTest::mouseClick(w.cmdPrintLimits, Qt::LeftButton);
        screentext::pause(1500);
        user.stop();
        if (const auto onX = screentext::frameOnX(editing))
            editFrame = onX->outer();
        editing.hide();
    };
    dandrix::program::ui::DandrixProgram program(o);
    program.start();
    (void)screentext::steadyScreen(program.mainWindow());
    program.mainWindow().commands().OpenDownLoadFile(false, window.folder.file("Line.bin"),
                                                     "Line.bin");
    ASSERT_TRUE(editFrame.has_value());
    ASSERT_EQ(user.boxes().size(), 1u);
    const testsupport::SeenBox& box = user.boxes().front();
    EXPECT_NE(box.text.find("Refusing"), std::string::npos) << box.text;
    ASSERT_FALSE(box.frame.isEmpty());
    expectCentredOver(box.frame, *editFrame, program.mainWindow().screen()->availableGeometry());
}
