// Quelvor32's fault window as the user meets its stops, on a real screen with
// a window manager and the program's own message boxes: a press on the plot
// in the Fault task opens the window and computes, and what stops the
// computation (a balanced three-phase fault, a record that does not say its
// base, a channel layout the calculation does not take, two bases without a
// ratio) stands over the fault window, wherever its user left it, not over
// the main window whose plot was pressed; so does the stop its Compute
// button raises. Where the boxes and the window stand is asked of the X
// server; each box's OK takes Enter there.

#include "quelvor/program/analysis/ui/AnalysisWindowSet.h"
#include "quelvor/program/analysis/ui/FaultForm.h"
#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/program/ui/QuelvorProgram.h"

#include "common/ui/ScreenMetrics.h"
#include "common/ui/SurfaceWidget.h"
#include "tools/fixtures/quelvor/FaultRecordGenerator.h"

#include "support/FakeInstalledPrinters.h"
#include "support/OtherOrderRecord.h"
#include "support/ScreenText.h"
#include "support/ScreenUser.h"
#include "support/TwoEndRecords.h"
#include "support/WindowTestFolder.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace screentext = testsupport::screentext;
using quelvor::program::ui::ControlForm;
using testsupport::ScreenUser;

struct QuelvorFaultStops : ::testing::Test
{
    testsupport::WindowTestFolder window;
    testsupport::FakeInstalledPrinters noPrinters;

    void SetUp() override
    {
        if (qEnvironmentVariable("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs a display with a window manager (tools/xvfb-screen.sh)";
        common::ui::ScreenMetrics::setScreenSizeOverride(std::nullopt);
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

    // A press on the reference's plot at a sample, as the user's.
    static void pressPlot(ControlForm& main, int sample)
    {
        auto& picture = *main.PicturePlot[0];
        const auto& axis = main.session().records().SampleTimeAxis;
        const QPointF at(picture.surface().toDeviceX(axis[static_cast<std::size_t>(sample)]), 40);
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, picture.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(&picture, &e);
        }
    }
};

// The two ends of one AG fault (testsupport::writeEndRecord), the remote
// end's ratio fields rewritten: "1,1,S" becomes `ratios`.
std::vector<std::string> endsWithRemoteRatios(const std::string& folder, const std::string& ratios)
{
    const std::string local = testsupport::writeEndRecord(folder, true).path;
    const std::string remote = testsupport::writeEndRecord(folder, false).path;
    std::stringstream text;
    text << std::ifstream(remote, std::ios::binary).rdbuf();
    std::string cfg = text.str();
    for (std::size_t at = 0; (at = cfg.find(",1,1,S", at)) != std::string::npos;)
        cfg.replace(at, 6, "," + ratios), at += ratios.size() + 1;
    std::ofstream(remote, std::ios::binary | std::ios::trunc) << cfg;
    return {local, remote};
}

} // namespace

TEST_F(QuelvorFaultStops, EachStopStandsOverTheFaultWindow)
{
    fixtures::FaultRecordSpec threePhase;
    threePhase.type = fixtures::FaultType::ABC;
    threePhase.lineZ1PerUnit = {0.02, 0.1};
    const struct
    {
        const char* what;
        std::function<std::vector<std::string>(const std::string&)> records;
        const char* cause; // in the stop's text
    } cases[] = {
        {"balanced three-phase",
         [&](const std::string& folder) {
             std::vector<std::string> ends;
             for (const auto end : {fixtures::RelayEnd::Local, fixtures::RelayEnd::Remote}) {
                 threePhase.relayAt = end;
                 ends.push_back(fixtures::writeFaultKrvRecord(
                     threePhase, folder, end == fixtures::RelayEnd::Local ? "L.krv" : "R.krv"));
             }
             return ends;
         },
         "A balanced three-phase fault"},
        {"a base not stated",
         [](const std::string& folder) { return endsWithRemoteRatios(folder, "1,1,"); },
         "does not say which it holds"},
        {"a channel layout it does not take",
         [](const std::string& folder) {
             return std::vector<std::string>{testsupport::writeOtherOrderRecord(folder)};
         },
         "the relay's order"},
        {"two bases", [](const std::string& folder) { return endsWithRemoteRatios(folder, ",,S"); },
         "transformer ratio to bring them to one base"},
    };
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = window.folder.file("case" + std::to_string(++n));
        std::filesystem::create_directories(folder);
        quelvor::program::ui::QuelvorProgram program(options(c.records(folder)));
        program.start();
        ControlForm& main = program.mainWindow();
        // 70 %: the main window smaller than the screen on both sizes.
        main.mnuPercentFullScreen_Click(2);
        (void)screentext::steadyScreen(main);
        main.OptionZFault->click();
        const int sample = testsupport::kTwoEndTimeZero + 3 * 20;

        ScreenUser user({}, std::string("stop") + std::to_string(n));
        user.watch();
        // The first press opens the window where it stood last (at first
        // where the program puts it).
        pressPlot(main, sample);
        user.waitUntilAnswered(1);
        auto* fault = program.analysis().faultForm();
        ASSERT_NE(fault, nullptr);
        const auto firstOnX = screentext::frameOnX(*fault);
        ASSERT_TRUE(firstOnX.has_value());
        // Its user moves it into the screen's far corner, goes back to the
        // plot and presses it again; then presses Compute.
        ASSERT_FALSE(screentext::dragOnX(*fault, screentext::kIntoTheFarCorner).empty());
        const auto faultOnX = screentext::frameOnX(*fault);
        ASSERT_TRUE(faultOnX.has_value());
        (void)screentext::steadyScreen(main);
        pressPlot(main, sample);
        user.waitUntilAnswered(2);
        (void)screentext::steadyScreen(*fault);
        QTest::mouseClick(fault->Compute, Qt::LeftButton);
        user.waitUntilAnswered(3);
        user.stop();

        // Each stop told once for each computation.
        std::string seen;
        for (const testsupport::SeenBox& b : user.boxes())
            seen += "\"" + b.text + "\" " + ScreenUser::at(b.frame) + "\n";
        ASSERT_EQ(user.boxes().size(), 3u) << seen;
        for (std::size_t i = 0; i < 3; ++i) {
            const testsupport::SeenBox& box = user.boxes()[i];
            SCOPED_TRACE(i == 0 ? "first press" : i == 1 ? "press on the plot" : "Compute");
            EXPECT_EQ(box.title, "Quelvor32");
            EXPECT_NE(box.text.find(c.cause), std::string::npos) << box.text;
            ASSERT_FALSE(box.frame.isEmpty());
            testsupport::expectBoxOver(box, (i == 0 ? firstOnX : faultOnX)->outer(), work);
        }
        main.close();
    }
}
