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
#include "dandrix/model/ParameterModel.h"
#include "dandrix/shell/FileCommands.h"

#include "support/FakeInstalledPrinters.h"
#include "support/ScreenText.h"
#include "support/ScreenUser.h"
#include "support/WindowTestFolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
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
// and over it in any case; it has the keyboard, and Enter presses its
// default button.
void expectCentredOver(const testsupport::SeenBox& seen, const QRect& mainFrame, const QRect& work)
{
    EXPECT_TRUE(seen.focused) << seen.text;
    EXPECT_TRUE(seen.enterCloses) << seen.text;
    const QRect& box = seen.frame;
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
    user.waitUntilAnswered(1);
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
    expectCentredOver(box, mainFrame, main.screen()->availableGeometry());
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
    expectCentredOver(box, mainFrame, main.screen()->availableGeometry());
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
        user.waitUntilAnswered(1, &editing);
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
    expectCentredOver(box, *editFrame, program.mainWindow().screen()->availableGeometry());
}

// File > Print's dialog, moved by its user, comes back where it was left
// print after print and start after start, ten times over, as the X server
// holds it; so does the main window, start after start. Either moved a
// little, or into the screen's far corner (where a frame other than its own
// would keep it off the edge).
TEST_F(DandrixBoxes, ThePrintDialogComesBackWhereItWasLeft)
{
    for (const QPoint by : {QPoint(40, 30), screentext::kIntoTheFarCorner}) {
        SCOPED_TRACE("moved by " + std::to_string(by.x()));
        std::string left, mainLeft;
        int shown = 0;
        for (int start = 0; start < 2; ++start) {
            dandrix::program::ui::DandrixProgram program(options());
            program.start();
            auto& main = program.mainWindow();
            (void)screentext::steadyScreen(main);
            if (start == 0)
                mainLeft = screentext::dragOnX(main, by);
            else
                EXPECT_EQ(screentext::frameCornerOnX(main), mainLeft);
            for (int again = 0; again < 5; ++again, ++shown) {
                SCOPED_TRACE("showing " + std::to_string(shown));
                bool looked = false;
                QTimer::singleShot(0, [&] {
                    QWidget* print = QApplication::activeModalWidget();
                    if (print == nullptr)
                        return;
                    (void)screentext::steadyScreen(*print);
                    if (left.empty())
                        left = screentext::dragOnX(*print, by);
                    else
                        EXPECT_EQ(screentext::frameCornerOnX(*print), left);
                    looked = true;
                    print->close();
                });
                main.FilePrint->setEnabled(true);
                main.FilePrint->trigger();
                EXPECT_TRUE(looked);
            }
            main.close();
        }
        EXPECT_FALSE(left.empty());
        EXPECT_FALSE(mainLeft.empty());
    }
}

// The settings editing window, a value the setting cannot take typed into
// VT_RATIO's box and Enter, ten times over ("abc", "12xyz"): each time the
// box stands centred over the editing window with the keyboard, and Enter
// closes it.
TEST_F(DandrixBoxes, AnImproperValueIsToldOverTheEditingWindowEachTime)
{
    const auto bytes = fixtures::defaultSettingsFile(2.31f);
    window.folder.write("Line.bin", std::string(bytes.begin(), bytes.end()));
    ScreenUser user({}, "improper");
    std::optional<QRect> editFrame;
    bool selected = false;
    dandrix::program::ui::DandrixProgram* running = nullptr;
    auto o = options();
    o.runEditSettings = [&](QDialog& editing) {
        auto& w = static_cast<dandrix::editing::ui::formEditSettings&>(editing);
        (void)screentext::steadyScreen(editing);
        const int vt =
            running->session().state().model.current().indexOf(dandrix::model::Setting::VT_RATIO);
        for (int row = 0; row < w.lstProblemList->count(); ++row)
            if (w.lstProblemList->item(row)->data(Qt::UserRole).toInt() == vt) {
                w.lstProblemList->setCurrentRow(row);
                selected = true;
            }
        user.watch();
        for (int i = 0; i < 10 && selected; ++i) {
            w.Text1->setFocus();
            w.Text1->selectAll();
            QTest::keyClicks(w.Text1, i % 2 == 0 ? "abc" : "12xyz");
            QTest::keyClick(w.Text1, Qt::Key_Return);
            user.waitUntilAnswered(static_cast<size_t>(i + 1), &editing);
            if (const auto onX = screentext::frameOnX(editing); onX && !editFrame)
                editFrame = onX->outer();
        }
        user.stop();
        editing.hide();
    };
    dandrix::program::ui::DandrixProgram program(o);
    running = &program;
    program.start();
    (void)screentext::steadyScreen(program.mainWindow());
    program.mainWindow().commands().OpenDownLoadFile(false, window.folder.file("Line.bin"),
                                                     "Line.bin");
    ASSERT_TRUE(selected);
    ASSERT_TRUE(editFrame.has_value());
    ASSERT_EQ(user.boxes().size(), 10u);
    for (const testsupport::SeenBox& box : user.boxes()) {
        EXPECT_EQ(box.text.rfind("An improper value was detected.", 0), 0u) << box.text;
        expectCentredOver(box, *editFrame, program.mainWindow().screen()->availableGeometry());
    }
}

// A program folder that takes no configuration: after the start-up's
// warnings, File > Open by Ctrl+O, a file chosen, and the warning that the
// recent list could not be written stands over the main window with the
// keyboard: Enter closes it.
TEST_F(DandrixBoxes, TheRecentListWarningTakesEnter)
{
    const auto bytes = fixtures::defaultSettingsFile(2.31f);
    window.folder.write("Line.bin", std::string(bytes.begin(), bytes.end()));
    window.blockConfigurationFile();
    ScreenUser startUp({}, "startup");
    startUp.watch();
    auto o = options();
    o.runEditSettings = [](QDialog& editing) { editing.hide(); }; // the file opened
    dandrix::program::ui::DandrixProgram program(o);
    program.start();
    auto& main = program.mainWindow();
    startUp.waitUntilAnswered(2); // the section's and the recent list's
    startUp.stop();
    (void)screentext::steadyScreen(main);

    ScreenUser user(window.folder.file("Line.bin"), "recent");
    user.watch();
    screentext::pressOnX("ctrl+o");
    screentext::waitFor([&] { return user.dialogSeen(); });
    user.waitUntilAnswered(1);
    user.stop();
    const auto mainOnX = screentext::frameOnX(main);
    ASSERT_TRUE(mainOnX.has_value());
    ASSERT_FALSE(user.boxes().empty());
    for (const testsupport::SeenBox& box : user.boxes()) {
        EXPECT_EQ(box.title, "Warning");
        expectCentredOver(box, mainOnX->outer(), main.screen()->availableGeometry());
    }
}
