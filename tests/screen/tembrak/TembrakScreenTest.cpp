// Tembrak32's windows on a real screen with a window manager (run by
// tools/xvfb-screen.sh at 1024 x 768 and at 640 x 480): each caption and
// read-out shows whole on the screen's image, inside its window, on the
// screen and readable. The main window on a KRV720 logic (a timer, a latch
// with its numbers, the longest labels in the gate inputs), its category
// windows, the group editing, print and about windows, the home folder, the
// help page, and a new KRV710 logic with its option dialog: the program's
// tour.

#include "common/ui/ScreenMetrics.h"
#include "support/Artefacts.h"
#include "support/ScreenText.h"
#include "support/tours/TembrakTour.h"
#include "tembrak/editor/ui/TembrakWindow.h"

#include <QGuiApplication>
#include <QScreen>

#include <fstream>
#include <string>

namespace {

struct TembrakScreen : testsupport::TembrakWindow
{
    testsupport::ScreenTextFindings found;
    std::string screen;
    int grabs = 0;
    testsupport::TembrakTour tour{*this, [this](const testsupport::WindowStop& s) { look(s); }};

    TembrakScreen()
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
    void look(const testsupport::WindowStop& stop)
    {
        found.check(stop.window, screen + ": ",
                    screen + "-" + std::to_string(++grabs) + "-" + stop.what + "-" +
                        testsupport::shortClassName(stop.window) + ".png");
    }
};

} // namespace

TEST_F(TembrakScreen, EveryWindowShowsItsTextsWhole)
{
    tour.start();
    tour.run();
    EXPECT_GE(found.windows(), 12);
    EXPECT_EQ(found.report(), "");
}

// The window is as wide as the diagram with its relay map: wider for a
// KRV710 logic of 20 relays (a second column of boxes), and as narrow as
// before again for a KRV720 logic after it.
TEST_F(TembrakScreen, TheWindowNarrowsAgainAfterAWideRelayMap)
{
    const std::string ckv = folder.file("Twenty.ckv");
    {
        std::ofstream out(ckv, std::ios::binary);
        for (const char* line : {"KRV710 PLC", "1.00", "1.20", " 5 ", " 6 ", " 6 ", " 2 ", " 58 ",
                                 " 12 ", " 256 ", "1,20", "<CATEGORY INFO>", "1,Zone Elements",
                                 "<LABEL INFO>", "1,2,Z1 TRIP", "0,255,FALSE", "0,1,TRUE"})
            out << line << "\r\n";
    }
    auto& form = start();
    form.show();
    const auto widthOnX = [&form](const char* what) {
        testsupport::screentext::steadyScreen(form);
        const auto onX = testsupport::screentext::frameOnX(form);
        EXPECT_TRUE(onX.has_value()) << what;
        return onX ? onX->client.width() : -1;
    };
    const int krv720 = widthOnX("a KRV720 logic");
    dialogs.answerOpen(ckv);
    form.mnuOpenBin_Click();
    ASSERT_EQ(form.session().logic().LastRelayOutput, 20);
    const int krv710 = widthOnX("a KRV710 logic of 20 relays");
    const int screenWidth = QGuiApplication::primaryScreen()->size().width();
    if (screenWidth >= 1024) {
        EXPECT_GT(krv710, krv720) << screen;
    }
    form.mnuNewFileVer230_Click();
    EXPECT_EQ(widthOnX("a KRV720 logic again"), krv720) << screen;
}
