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
