// Dandrix32's windows on a real screen with a window manager (run by
// tools/xvfb-screen.sh at 1024 x 768 and at 640 x 480): each caption and
// read-out shows whole on the screen's image, inside its window, on the
// screen and readable. The main window, a new file's options and catalog
// number, the editing window in each of its views (the system view with
// LINE_NAME chosen, whose value limits hide), the correction report, the
// comparison, the print dialog, the problem list, the KRV710 version change,
// the about box, the home folder and the help page: the program's tour.

#include "common/ui/ScreenMetrics.h"

#include "support/Artefacts.h"
#include "support/ScreenText.h"
#include "support/TitleBarButtons.h"
#include "support/tours/DandrixTour.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

struct DandrixScreen : ::testing::Test
{
    testsupport::ScreenTextFindings found;
    std::string screen;
    int grabs = 0;
    testsupport::DandrixTour tour{[this](const testsupport::WindowStop& s) { look(s); }};

    DandrixScreen()
    {
        common::ui::ScreenMetrics::setScreenSizeOverride(std::nullopt);
        found.saveGrab_ = [](const QImage& image, const std::string& name) {
            image.save(QString::fromStdString(testsupport::artefactPath(name)));
        };
        const QSize s = QGuiApplication::primaryScreen()->size();
        screen = std::to_string(s.width()) + "x" + std::to_string(s.height());
    }
    void SetUp() override
    {
        if (qEnvironmentVariable("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs a display with a window manager (tools/xvfb-screen.sh)";
    }

    // Set by a test that reads the windows' title bars alone: the buttons
    // each window showed at each of its stops, by its class.
    std::map<std::string, std::set<int>>* titleBars = nullptr;
    void look(const testsupport::WindowStop& stop)
    {
        if (titleBars != nullptr) {
            testsupport::screentext::steadyScreen(stop.window);
            (*titleBars)[testsupport::shortClassName(stop.window)].insert(
                testsupport::screentext::titleBarButtons(stop.window));
            return;
        }
        found.check(stop.window, screen + ": ",
                    screen + "-" + std::to_string(++grabs) + "-" +
                        testsupport::shortClassName(stop.window) +
                        (stop.what.empty() ? "" : "-" + stop.what) + ".png");
    }
};

} // namespace

TEST_F(DandrixScreen, EveryWindowShowsItsTextsWhole)
{
    tour.run();
    EXPECT_GE(found.windows(), 18);
    EXPECT_EQ(found.report(), "");
}

// No window of the program is made without minimise and maximise buttons:
// the main, editing and comparison windows keep all three in their title
// bars.
TEST_F(DandrixScreen, WindowsKeepTheirMinimiseAndMaximiseButtons)
{
    std::map<std::string, std::set<int>> buttons;
    titleBars = &buttons;
    tour.run();
    for (const char* name : {"FormSEA", "formEditSettings", "formCompare"})
        EXPECT_EQ(buttons[name], std::set<int>{3}) << screen << " " << name;
}
