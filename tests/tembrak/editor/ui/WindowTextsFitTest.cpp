// Every window of Tembrak32 as a user opens it, on a KRV720 logic and on a
// new KRV710 one, on a common screen and on the small one that scales the
// main window: each caption, button, tick box, option and read-out shows
// whole in the font the control really uses and reads against what it is
// drawn on.

#include "TembrakWindow.h"
#include "support/Artefacts.h"
#include "support/DarkDesktop.h"
#include "support/TextFit.h"
#include "support/tours/TembrakTour.h"

#include <string>

namespace {

struct TembrakTexts : testsupport::TembrakWindow
{
    testsupport::TextFindings found;
    std::string screen;
    // On the small screen each window, frame included, must lie on it.
    bool smallScreen = false;
    static constexpr QMargins kFrame{4, 24, 4, 4};
    std::string offScreen;
    int grabs = 0;

    void look(const testsupport::WindowStop& stop)
    {
        const QWidget& w = stop.window;
        found.check(w, screen);
        if (smallScreen &&
            !QRect(0, 0, 640, 480).contains(QRect(w.pos(), w.size().grownBy(kFrame))))
            offScreen += std::string(w.metaObject()->className()) + " at " + std::to_string(w.x()) +
                         "," + std::to_string(w.y()) + " " + std::to_string(w.width()) + "x" +
                         std::to_string(w.height()) + "\n";
        stop.window.grab().save(QString::fromStdString(testsupport::artefactPath(
            "tembrak-" + std::string(smallScreen ? "640-" : "") + std::to_string(++grabs) + "-" +
            stop.what + "-" + w.metaObject()->className() + ".png")));
    }
    testsupport::TembrakTour tour{*this, [this](const testsupport::WindowStop& s) { look(s); }};
};

} // namespace

TEST_F(TembrakTexts, EveryWindowShowsItsTextsWhole)
{
    tour.start();
    tour.run();
    EXPECT_EQ(found.report(), "");
}

// On a dark desktop theme every text still reads: the signal and timer
// boxes' fixed white has its own text colour, and so has the window's grey.
TEST_F(TembrakTexts, EveryWindowReadsOnADarkDesktop)
{
    testsupport::DarkDesktop dark;
    tour.start();
    tour.run();
    EXPECT_EQ(found.report(), "");
}

// On the small screen each window also lies on it, frame included.
TEST_F(TembrakTexts, EveryWindowShowsItsTextsWholeOnTheSmallScreen)
{
    common::ui::ScreenMetrics::setScreenSizeOverride(QSize(640, 480));
    common::ui::ScreenMetrics::setFrameMarginsOverride(kFrame);
    smallScreen = true;
    screen = "640: ";
    ASSERT_FLOAT_EQ(tour.start().scaleFactor(), 0.8f);
    tour.run();
    EXPECT_EQ(offScreen, "");
    EXPECT_EQ(found.report(), "");
}
