// Quelvor32 as the user meets a record it cannot plot, on a real screen with
// a window manager and the program's own message boxes: an .osc record of
// one sample, named on the command line or typed into the Open button's file
// dialog, is told once, in one "Plot Data Error" box over the main window;
// after OK the program goes on: Refresh Plot tells it again, once, and a
// record of sixty samples opens and plots without a box. Where the boxes
// stand is asked of the X server; their texts are read off the boxes the
// user sees.

#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/program/ui/QuelvorProgram.h"

#include "common/ui/ScreenMetrics.h"
#include "tools/fixtures/quelvor/AsciiRecordFixture.h"

#include "support/FakeInstalledPrinters.h"
#include "support/ScreenText.h"
#include "support/ScreenUser.h"
#include "support/WindowTestFolder.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace screentext = testsupport::screentext;
using quelvor::program::ui::ControlForm;
using testsupport::ScreenUser;

struct QuelvorPlotError : ::testing::Test
{
    testsupport::WindowTestFolder window;
    testsupport::FakeInstalledPrinters noPrinters;

    void SetUp() override
    {
        if (qEnvironmentVariable("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs a display with a window manager (tools/xvfb-screen.sh)";
        common::ui::ScreenMetrics::setScreenSizeOverride(std::nullopt);
    }

    // An .osc record of `samples` samples.
    std::string record(const std::string& name, int samples)
    {
        const std::string path = window.folder.file(name);
        const std::vector<std::string> lines(
            static_cast<std::size_t>(samples),
            fixtures::qvtxDataLine({"10", "0", "0", "0", "0", "0", "0"}, "X"));
        std::ofstream(path, std::ios::binary)
            << fixtures::asciiRecord(fixtures::asciiFirstLine("03/15", "12:34:56.78"), lines);
        return path;
    }

    ControlForm::Options options(std::vector<std::string> arguments = {})
    {
        ControlForm::Options o;
        o.arguments = std::move(arguments);
        o.startFolder = window.folder.path();
        o.installedPrinters = &noPrinters;
        o.openUrl = [](const std::string&) { return true; };
        return o;
    }

    // The one box the user met: "Plot Data Error", alone on the screen, over
    // the main window.
    static void expectOneBoxOverTheWindow(const ScreenUser& user, QWidget& main,
                                          const std::string& how)
    {
        SCOPED_TRACE(how);
        const auto mainOnX = screentext::frameOnX(main);
        ASSERT_TRUE(mainOnX.has_value());
        std::string seen;
        for (const testsupport::SeenBox& b : user.boxes())
            seen += "\"" + b.title + "\": \"" + b.text + "\", " + std::to_string(b.standing) +
                    " standing, " + ScreenUser::at(b.frame) + "\n";
        ASSERT_EQ(user.boxes().size(), 1u) << seen;
        const testsupport::SeenBox& box = user.boxes().front();
        EXPECT_EQ(box.title, "Plot Data Error");
        EXPECT_EQ(box.text, "Plot range input incorrect. Check REPLOT");
        EXPECT_EQ(box.standing, 1);
        EXPECT_TRUE(box.focused);
        EXPECT_TRUE(box.enterCloses);
        EXPECT_TRUE(mainOnX->outer().contains(box.frame))
            << "box " << ScreenUser::at(box.frame) << ", main window "
            << ScreenUser::at(mainOnX->outer());
    }
};

} // namespace

TEST_F(QuelvorPlotError, AOneSampleRecordIsToldOnceOverTheMainWindow)
{
    const std::string one = record("One.osc", 1);
    {
        ScreenUser user({}, "commandline");
        user.watch();
        quelvor::program::ui::QuelvorProgram program(options({one}));
        program.start();
        // The window manager frames the window while the box waits.
        user.waitUntilAnswered(1);
        user.stop();
        expectOneBoxOverTheWindow(user, program.mainWindow(), "command line");
    }
    quelvor::program::ui::QuelvorProgram program(options());
    program.start();
    ControlForm& main = program.mainWindow();
    (void)screentext::steadyScreen(main);
    {
        ScreenUser user(one, "open");
        user.watch();
        QTest::mouseClick(main.CommandSet, Qt::LeftButton);
        user.waitUntilAnswered(1);
        user.stop();
        EXPECT_TRUE(user.dialogSeen());
        expectOneBoxOverTheWindow(user, main, "Open");
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(main.isVisible());
    {
        // The same refusal for each press of Plot.
        ScreenUser user({}, "refresh");
        user.watch();
        ASSERT_TRUE(main.mnuRefreshPlot->isEnabled());
        main.mnuRefreshPlot->trigger();
        user.waitUntilAnswered(1);
        user.stop();
        expectOneBoxOverTheWindow(user, main, "Refresh");
    }
    {
        ScreenUser user(record("Sixty.osc", 60), "sixty");
        user.watch();
        QTest::mouseClick(main.CommandSet, Qt::LeftButton);
        user.waitUntilAnswered(0);
        user.stop();
        EXPECT_TRUE(user.dialogSeen());
        for (const testsupport::SeenBox& b : user.boxes())
            ADD_FAILURE() << "\"" << b.title << "\": \"" << b.text << "\"";
        EXPECT_GT(main.session().display().PlotEndSample, main.session().display().PlotStartSample);
        EXPECT_TRUE(main.CommandPlot->isEnabled());
    }
}
