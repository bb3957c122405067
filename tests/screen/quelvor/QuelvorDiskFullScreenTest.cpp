// Quelvor32's exports to a full disk as the user meets them, on a real screen
// with a window manager and the program's own dialogs: the file names are
// typed into the file dialogs, and each export's "Disk full" box stands
// centred over the main window with the keyboard on its OK, export after
// export; the scale dialog stands where it was left. Where the windows stand
// is asked of the X server.

#include "quelvor/export/ui/formCOMTRADEScale.h"
#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/program/ui/QuelvorProgram.h"

#include "common/ui/ScreenMetrics.h"
#include "tools/fixtures/quelvor/AsciiRecordFixture.h"

#include "support/FakeInstalledPrinters.h"
#include "support/FullMount.h"
#include "support/ScreenText.h"
#include "support/ScreenUser.h"
#include "support/WindowTestFolder.h"

#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace screentext = testsupport::screentext;
using quelvor::program::ui::ControlForm;
using testsupport::ScreenUser;

TEST(QuelvorDiskFull, EachExportsBoxStandsOverTheMainWindow)
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != "xcb")
        GTEST_SKIP() << "needs a display with a window manager (tools/xvfb-screen.sh)";
    testsupport::WindowTestFolder window;
    common::ui::ScreenMetrics::setScreenSizeOverride(std::nullopt); // the screen's own size
    testsupport::FakeInstalledPrinters noPrinters;
    const std::string sample = window.folder.file("Sixty.osc");
    const std::vector<std::string> lines(
        60, fixtures::qvtxDataLine({"10", "0", "0", "0", "0", "0", "0"}, "X"));
    std::ofstream(sample, std::ios::binary)
        << fixtures::asciiRecord(fixtures::asciiFirstLine("03/15", "12:34:56.78"), lines);
    testsupport::FullMount full(window.folder.file("full"));
    if (!full.mounted())
        GTEST_SKIP() << "a small file system cannot be mounted here";
    ASSERT_TRUE(full.fill());

    ControlForm::Options options;
    options.arguments = {sample};
    options.startFolder = window.folder.path();
    options.installedPrinters = &noPrinters;
    options.openUrl = [](const std::string&) { return true; };
    quelvor::program::ui::QuelvorProgram program(options);
    program.start();
    ControlForm& main = program.mainWindow();
    (void)screentext::steadyScreen(main);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();

    // The COMTRADE export first and again, the text export between them; its
    // scale dialog, left in the screen's far corner, comes back there each
    // time, the file dialogs and boxes of other frames shown between.
    std::string scaleLeft;
    for (const bool comtrade : {true, false, true, true}) {
        const std::string name = full.file(comtrade ? "export" : "export.txt");
        SCOPED_TRACE(name);
        ScreenUser user(comtrade ? name + ".dat" : name, comtrade ? "comtrade" : "text");
        if (comtrade)
            user.thenType(name + ".cfg");
        user.watch();
        if (comtrade) {
            main.mnuComtradeAsciiData91_Click();
            auto* scale = main.findChild<quelvor::exporting::ui::formCOMTRADEScale*>();
            ASSERT_NE(scale, nullptr);
            (void)screentext::steadyScreen(*scale);
            if (scaleLeft.empty())
                scaleLeft = screentext::dragOnX(*scale, screentext::kIntoTheFarCorner);
            else
                EXPECT_EQ(screentext::frameCornerOnX(*scale), scaleLeft);
            scale->optFullScaleDefault->click();
            scale->btnOK_Click(); // the file dialogs, then the export
        } else {
            main.mnuSaveText_Click();
        }
        user.waitUntilAnswered(1);
        user.stop();
        EXPECT_TRUE(user.dialogSeen());

        const auto mainOnX = screentext::frameOnX(main);
        ASSERT_TRUE(mainOnX.has_value());
        const QRect mainFrame = mainOnX->outer();
        ASSERT_EQ(user.boxes().size(), 1u);
        const testsupport::SeenBox& seen = user.boxes().front();
        EXPECT_NE(seen.text.find("Error description: Disk full"), std::string::npos) << seen.text;
        EXPECT_EQ(seen.standing, 1);
        EXPECT_TRUE(seen.focused);
        EXPECT_TRUE(seen.enterCloses);
        const QRect& box = seen.frame;
        // Centred as far as the screen lets it, on the screen in any case.
        const QPoint half(box.width() / 2, box.height() / 2);
        if (work.contains(mainFrame.center() - half) && work.contains(mainFrame.center() + half))
            EXPECT_LE((box.center() - mainFrame.center()).manhattanLength(), 40)
                << "box " << ScreenUser::at(box) << ", main window " << ScreenUser::at(mainFrame);
        else
            EXPECT_TRUE(work.contains(box) && box.intersects(mainFrame))
                << "box " << ScreenUser::at(box) << ", main window " << ScreenUser::at(mainFrame);
    }
}

} // namespace
