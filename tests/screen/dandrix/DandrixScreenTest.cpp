// Dandrix32's windows on a real screen with a window manager (run by
// tools/xvfb-screen.sh at 1024 x 768 and at 640 x 480): each caption and
// read-out shows whole on the screen's image, inside its window, on the
// screen and readable. The main window, a new file's options and catalog
// number, the editing window in each of its views (the system view with
// LINE_NAME chosen, whose value limits hide), the correction report, the
// comparison, the print dialog, the problem list, the KRV710 version change,
// the about box, the home folder and the help page: the program's tour.

#include "common/ui/ScreenMetrics.h"
#include "dandrix/editing/ui/formEditSettings.h"

#include "support/Artefacts.h"
#include "support/ScreenText.h"
#include "support/TitleBarButtons.h"
#include "support/tours/DandrixTour.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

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

    // Set by a test that looks at something else than the texts at each stop.
    std::function<void(const testsupport::WindowStop&)> instead;
    void look(const testsupport::WindowStop& stop)
    {
        if (instead) {
            instead(stop);
            return;
        }
        found.check(stop.window, screen + ": ",
                    screen + "-" + std::to_string(++grabs) + "-" +
                        testsupport::shortClassName(stop.window) +
                        (stop.what.empty() ? "" : "-" + stop.what) + ".png");
    }
};

// The cells of the map grids that one row of the screen's pixels crosses
// between `left` and `right`: runs of the grids' base colour, each at least
// `least` pixels long, that the grid lines part.
int cellsAcross(const QImage& screen, int y, int left, int right, QRgb base, int least)
{
    if (y < 0 || y >= screen.height())
        return 0;
    int cells = 0;
    int run = 0;
    for (int x = std::max(left, 0); x <= std::min(right, screen.width() - 1); ++x) {
        if (screen.pixel(x, y) == base) {
            ++run;
            continue;
        }
        cells += run >= least;
        run = 0;
    }
    return cells + (run >= least);
}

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
    instead = [&](const testsupport::WindowStop& stop) {
        testsupport::screentext::steadyScreen(stop.window);
        buttons[testsupport::shortClassName(stop.window)].insert(
            testsupport::screentext::titleBarButtons(stop.window));
    };
    tour.run();
    for (const char* name : {"FormSEA", "formEditSettings", "formCompare"})
        EXPECT_EQ(buttons[name], std::set<int>{3}) << screen << " " << name;
}

// The Input Map view of a file of settings version 2.31, which has the input
// inverter: on a 1024 x 768 screen the "Binary Input Inverter" frame stands
// 100 twips left of the "Input Map" frame, their tops level under the list,
// so that one row of the screen's pixels crosses the cells of both grids. On
// a 640 x 480 screen the window, too narrow for both, scrolls, and the
// inverter frame stands above the map frame.
TEST_F(DandrixScreen, TheInverterStandsBesideTheInputMapWhereTheWindowHoldsBoth)
{
    const bool wide = QGuiApplication::primaryScreen()->size().width() >= 1024;
    std::vector<std::string> seen;
    instead = [&](const testsupport::WindowStop& stop) {
        auto* w = qobject_cast<dandrix::editing::ui::formEditSettings*>(&stop.window);
        if (w == nullptr || stop.what != "input" || w->frmInputInverter->isHidden())
            return;
        // Framed and fitted to the screen first: a window too large for it
        // scrolls, and the frames are scrolled into view.
        testsupport::screentext::steadyScreen(*w);
        for (QWidget* up = w->frmInputInverter; up != nullptr; up = up->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                area->ensureWidgetVisible(w->frmIOValue, 0, 0);
                area->ensureWidgetVisible(w->frmInputInverter, 0, 0);
            }
        const QImage image = testsupport::screentext::steadyScreen(*w);
        const auto global = [](const QWidget* c) {
            return QRect(c->mapToGlobal(QPoint()), c->size());
        };
        const QRect inverter = global(w->frmInputInverter);
        const QRect map = global(w->frmIOValue);
        const QRect list = global(w->lstProblemList);
        // Just under the top of the grid's data row, above its letters.
        const QTableWidget* grid = w->grdInputInverter;
        const int y = grid->mapToGlobal(QPoint(0, grid->rowViewportPosition(1) + 2)).y() +
                      grid->viewport()->y();
        const int cells =
            cellsAcross(image, y, list.left(), list.right() + inverter.width(),
                        grid->palette().color(QPalette::Base).rgb(), grid->columnWidth(1) - 4);
        std::string where = "side by side";
        if (map.top() >= inverter.bottom())
            where = "inverter above";
        else if (map.left() - inverter.right() - 1 != common::ui::px(100) ||
                 map.top() != inverter.top())
            where = "elsewhere";
        seen.push_back(where + ", " + std::to_string(cells) + " cells in a row" +
                       (inverter.top() > list.bottom() ? "" : ", over the list"));
    };
    tour.run();
    ASSERT_FALSE(seen.empty());
    for (const std::string& view : seen)
        EXPECT_EQ(view,
                  wide ? "side by side, 26 cells in a row" : "inverter above, 13 cells in a row")
            << screen;
}
