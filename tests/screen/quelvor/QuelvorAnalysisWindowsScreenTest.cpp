// Quelvor32's analysis windows on a real screen with a window manager: the
// impedance plane's stops stand over it wherever its user left it; the
// harmonic window holds a recorder's long channel name within the screen.
// Where windows and boxes stand is asked of the X server; a box's OK takes
// Enter there.

#include "quelvor/program/analysis/ui/AnalysisWindowSet.h"
#include "quelvor/program/analysis/ui/formHarmonic.h"
#include "quelvor/program/analysis/ui/formImpedance.h"
#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/program/ui/QuelvorProgram.h"

#include "common/ui/ScreenMetrics.h"
#include "common/ui/SurfaceWidget.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"
#include "tools/fixtures/quelvor/FaultRecordGenerator.h"

#include "support/Artefacts.h"
#include "support/FakeInstalledPrinters.h"
#include "support/ScreenText.h"
#include "support/ScreenUser.h"
#include "support/Settle.h"
#include "support/WindowTestFolder.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace screentext = testsupport::screentext;
using quelvor::program::ui::ControlForm;
using testsupport::ScreenUser;

struct QuelvorAnalysisWindows : ::testing::Test
{
    testsupport::WindowTestFolder window;
    testsupport::FakeInstalledPrinters noPrinters;
    std::string screen;

    void SetUp() override
    {
        if (qEnvironmentVariable("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs a display with a window manager (tools/xvfb-screen.sh)";
        common::ui::ScreenMetrics::setScreenSizeOverride(std::nullopt);
        const QSize s = QGuiApplication::primaryScreen()->size();
        screen = std::to_string(s.width()) + "x" + std::to_string(s.height());
    }

    ControlForm::Options options(std::vector<std::string> arguments)
    {
        ControlForm::Options o;
        o.arguments = std::move(arguments);
        o.startFolder = window.folder.path();
        o.installedPrinters = &noPrinters;
        o.openUrl = [](const std::string&) { return true; };
        return o;
    }
};

} // namespace

// The two ends of a fault, which the fault window computes from both files:
// the impedance plane, which plots one record's loop, tells so as it opens,
// over the plane, first where the program puts it,
// then where its user left it in the screen's far corner.
TEST_F(QuelvorAnalysisWindows, TheImpedancePlanesStopStandsOverIt)
{
    fixtures::FaultRecordSpec threePhase;
    threePhase.type = fixtures::FaultType::ABC;
    threePhase.lineZ1PerUnit = {0.02, 0.1};
    std::vector<std::string> ends;
    for (const auto end : {fixtures::RelayEnd::Local, fixtures::RelayEnd::Remote}) {
        threePhase.relayAt = end;
        ends.push_back(
            fixtures::writeFaultKrvRecord(threePhase, window.folder.path(),
                                          end == fixtures::RelayEnd::Local ? "L.krv" : "R.krv"));
    }
    quelvor::program::ui::QuelvorProgram program(options(ends));
    program.start();
    ControlForm& main = program.mainWindow();
    main.mnuPercentFullScreen_Click(2);
    (void)screentext::steadyScreen(main);

    ScreenUser user({}, "plane-stop");
    user.watch();
    main.mnuAnalyzeImpedance_Click();
    user.waitUntilAnswered(1);
    auto* plane = program.analysis().impedanceForm();
    ASSERT_NE(plane, nullptr);
    (void)screentext::steadyScreen(*plane);
    const auto firstOnX = screentext::frameOnX(*plane);
    ASSERT_TRUE(firstOnX.has_value());
    ASSERT_FALSE(screentext::dragOnX(*plane, screentext::kIntoTheFarCorner).empty());
    plane->Command1->click();
    testsupport::settle();
    (void)screentext::steadyScreen(main);
    main.mnuAnalyzeImpedance_Click();
    user.waitUntilAnswered(2);
    plane = program.analysis().impedanceForm();
    ASSERT_NE(plane, nullptr);
    (void)screentext::steadyScreen(*plane);
    const auto cornerOnX = screentext::frameOnX(*plane);
    ASSERT_TRUE(cornerOnX.has_value());
    user.stop();

    std::string seen;
    for (const testsupport::SeenBox& b : user.boxes())
        seen += "\"" + b.text + "\" " + ScreenUser::at(b.frame) + "\n";
    ASSERT_EQ(user.boxes().size(), 2u) << seen;
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "where the program puts it" : "in the far corner");
        const testsupport::SeenBox& box = user.boxes()[i];
        EXPECT_EQ(box.title, "Quelvor32");
        EXPECT_NE(box.text.find("cannot be drawn for Both Files"), std::string::npos) << box.text;
        testsupport::expectBoxOver(box, (i == 0 ? firstOnX : cornerOnX)->outer(),
                                   QGuiApplication::primaryScreen()->availableGeometry());
    }
    main.close();
}

// A recorder's channel name of 64 letters chosen in the harmonic window's
// list: the window, frame and all, stays on the screen, and every caption,
// the name and "Hide Controls" among them, shows whole.
TEST_F(QuelvorAnalysisWindows, TheHarmonicWindowHoldsALongChannelName)
{
    const std::string name = "Phase_A_current_of_the_local_terminal_of_line_2_at_breaker_CT_01";
    ASSERT_EQ(name.size(), 64u);
    std::vector<fixtures::SlotChannel> channels{{name, true}};
    for (int k = 2; k <= 6; ++k)
        channels.push_back({"IA0" + std::to_string(k), true});
    quelvor::program::ui::QuelvorProgram program(
        options({fixtures::writeChannelSlotRecord(window.folder.path(), "long", channels, {})}));
    program.start();
    ControlForm& main = program.mainWindow();
    main.mnuPercentFullScreen_Click(2);
    (void)screentext::steadyScreen(main);
    main.mnuAnalyzeHarmonicContent_Click();
    auto* harmonic = program.analysis().harmonicForm();
    ASSERT_NE(harmonic, nullptr);
    const int at = harmonic->cmbAnalogSignal->findText(QString::fromStdString(name));
    ASSERT_GT(at, 0);
    harmonic->cmbAnalogSignal->setCurrentIndex(at);
    testsupport::settle();
    (void)screentext::steadyScreen(*harmonic);
    const auto onX = screentext::frameOnX(*harmonic);
    ASSERT_TRUE(onX.has_value());
    // The X server's pixels: the screen's times its ratio.
    const QScreen& onScreen = *QGuiApplication::primaryScreen();
    const QRect whole(QPoint(0, 0), onScreen.size() * onScreen.devicePixelRatio());
    EXPECT_TRUE(whole.contains(onX->outer()))
        << "window " << ScreenUser::at(onX->outer()) << " on " << screen;
    testsupport::ScreenTextFindings found;
    found.check(*harmonic, screen + " harmonic: ", screen + "-harmonic-long-name.png", {});
    EXPECT_EQ(found.report(), "");
    main.close();
}
