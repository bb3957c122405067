// Every window of Dandrix32 as a user opens it (the program's tour): the main
// window, a new file's options and catalog number, the editing window in each
// of its views, the correction report, the problem list, the comparison, the
// print dialog, the KRV710 version change, the about box, the home folder and
// the help page. Each caption, button, tick box, option and read-out shows
// whole in the font the control really uses and reads against what it is
// drawn on; after a run on a small screen each comes back at its size.

#include "common/ui/ScreenMetrics.h"

#include "support/Artefacts.h"
#include "support/DarkDesktop.h"
#include "support/TextFit.h"
#include "support/tours/DandrixTour.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

struct DandrixTexts : ::testing::Test
{
    testsupport::TextFindings found;
    int grabs = 0;
    // On a screen given, each window, frame included, must lie on it.
    std::optional<QSize> screen;
    QMargins frame;
    std::string offScreen;

    void look(const testsupport::WindowStop& stop)
    {
        const QWidget& w = stop.window;
        found.check(w);
        if (screen &&
            !QRect(QPoint(0, 0), *screen).contains(QRect(w.pos(), w.size().grownBy(frame))))
            offScreen += std::string(w.metaObject()->className()) + " at " + std::to_string(w.x()) +
                         "," + std::to_string(w.y()) + " " + std::to_string(w.width()) + "x" +
                         std::to_string(w.height()) + "\n";
        stop.window.grab().save(QString::fromStdString(testsupport::artefactPath(
            "dandrix-" + std::to_string(++grabs) + "-" + w.metaObject()->className() +
            (stop.what.empty() ? "" : "-" + stop.what) + ".png")));
    }
    testsupport::DandrixTour tour{[this](const testsupport::WindowStop& s) { look(s); }};
};

} // namespace

TEST_F(DandrixTexts, EveryWindowShowsItsTextsWhole)
{
    tour.run();
    EXPECT_EQ(found.report(), "");
}

// On a dark desktop theme every text still reads.
TEST_F(DandrixTexts, EveryWindowReadsOnADarkDesktop)
{
    testsupport::DarkDesktop dark;
    tour.run();
    EXPECT_EQ(found.report(), "");
}

// On a 640 x 480 screen every window, frame and title bar included, lies on
// the screen, and its texts still show whole.
TEST_F(DandrixTexts, OnTheSmallScreenEveryWindowLiesOnIt)
{
    screen = QSize(640, 480);
    frame = QMargins(4, 24, 4, 4);
    common::ui::ScreenMetrics::setScreenSizeOverride(*screen);
    common::ui::ScreenMetrics::setFrameMarginsOverride(frame);
    tour.run();
    EXPECT_EQ(offScreen, "");
    EXPECT_EQ(found.report(), "");
}

// After a run on a 640 x 480 screen, where the windows shrink to its room, a
// start on a 1024 x 768 one shows each window at the size it had there
// before: what the small screen took is not kept.
TEST(DandrixWindows, AfterASmallScreenEveryWindowTakesItsSizeAgain)
{
    std::string ini; // Haldrix.ini, carried from run to run
    const auto run = [&](QSize screen) {
        std::map<std::string, std::string> sizes;
        // A tour of the run's own, in a program folder of its own.
        testsupport::DandrixTour tour([&](const testsupport::WindowStop& stop) {
            const QWidget& w = stop.window;
            sizes[std::string(w.metaObject()->className()) + " " + stop.what] =
                std::to_string(w.width()) + "x" + std::to_string(w.height());
        });
        if (!ini.empty())
            tour.folder.write("Haldrix.ini", ini);
        common::ui::ScreenMetrics::setScreenSizeOverride(screen);
        common::ui::ScreenMetrics::setFrameMarginsOverride(QMargins(4, 24, 4, 4));
        tour.run();
        tour.program.reset();
        ini = tour.folder.read("Haldrix.ini");
        return sizes;
    };
    const auto first = run({1024, 768});
    run({640, 480});
    const auto again = run({1024, 768});
    EXPECT_GE(first.size(), 18u);
    for (const auto& [name, size] : first)
        EXPECT_EQ(again.count(name) ? again.at(name) : "none", size) << name;
}
