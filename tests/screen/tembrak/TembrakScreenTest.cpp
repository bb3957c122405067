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
#include "support/TitleBarButtons.h"
#include "support/tours/TembrakTour.h"
#include "tembrak/editor/ui/TembrakWindow.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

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
    // Set by a test that reads the windows' title bars alone: the buttons
    // each window showed at each of its stops, and for a dialog whether it
    // had the keyboard, by its class.
    std::map<std::string, std::set<std::string>>* titleBars = nullptr;
    void look(const testsupport::WindowStop& stop)
    {
        if (titleBars != nullptr) {
            // As the window comes, not raised by the test.
            testsupport::screentext::steadyScreen(stop.window, false);
            std::string seen =
                std::to_string(testsupport::screentext::titleBarButtons(stop.window));
            if (stop.window.windowType() == Qt::Dialog)
                seen += testsupport::screentext::waitFor([&] {
                    return testsupport::screentext::focusOnX() == stop.window.winId();
                })
                            ? " with the keyboard"
                            : " without the keyboard";
            (*titleBars)[testsupport::shortClassName(stop.window)].insert(seen);
            return;
        }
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

// The category windows (tool windows) and the print dialog show their close
// button alone in their title bars; the main window keeps all three.
TEST_F(TembrakScreen, FixedWindowsShowTheirCloseButtonAlone)
{
    std::map<std::string, std::set<std::string>> buttons;
    titleBars = &buttons;
    tour.start();
    tour.run();
    const std::pair<const char*, const char*> expected[] = {
        {"formCategoryTembrak", "1"},
        {"formPrintTembrak", "1 with the keyboard"},
        {"formPLG", "3"}};
    std::string want, seen;
    for (const auto& [name, stops] : expected) {
        want += std::string(name) + ": " + stops + "\n";
        seen += std::string(name) + ":";
        for (const std::string& stop : buttons[name])
            seen += " " + stop;
        seen += "\n";
    }
    EXPECT_EQ(seen, want) << screen;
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

// The longest label of version 1.00 with its number, as the issue shows it:
// the large screen narrows it into its box; the small one, whose box is 80 %
// as wide, must not squeeze its letters further but shows it on two lines.
// Read on the screen's image: the rows of ink in the box, each line's ink
// whole inside the box, and the letters' mean width.
TEST_F(TembrakScreen, ALongInputLabelKeepsTheLettersOfTheLargeScreen)
{
    auto logic = sampleLogic(1.0f);
    logic.LogicData.group(1).input(5, 1) = 27;
    const std::string path = folder.file("Long.pl");
    tembrak::logic::writeLogicFile(path, logic);
    auto& form = start({path});
    form.show();
    form.mnuShowNumbers_Click();
    form.mnuTimerLatch_Click(1);
    const QString text = "1B -> MEDIUM SET NEGATIVE SEQUENCE TRIP";
    const QImage shot = testsupport::screentext::steadyScreen(form);
    const auto onX = testsupport::screentext::frameOnX(form);
    ASSERT_TRUE(onX.has_value());
    const QLineEdit& box = *form.txtPlo[5];
    const QRect inBox(onX->client.topLeft() + box.mapTo(&form, QPoint(0, 0)), box.size());
    // Ink: well darker than the box's white, inside its frame.
    const QRect inside = inBox.adjusted(2, 2, -2, -2);
    const auto inked = [&shot](int x, int y) { return qGray(shot.pixel(x, y)) < 160; };
    struct Line
    {
        int top, bottom, left, right;
    };
    std::vector<Line> lines;
    bool inLine = false;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        int left = -1, right = -1;
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (inked(x, y)) {
                left = left < 0 ? x : left;
                right = x;
            }
        if (left < 0) {
            inLine = false;
            continue;
        }
        if (!inLine)
            lines.push_back({y, y, left, right});
        Line& l = lines.back();
        l.bottom = y;
        l.left = std::min(l.left, left);
        l.right = std::max(l.right, right);
        inLine = true;
    }
    shot.copy(inBox.adjusted(-4, -4, 4, 4))
        .save(QString::fromStdString(testsupport::artefactPath(screen + "-long-input.png")));
    ASSERT_GE(lines.size(), 1u) << screen;
    ASSERT_LE(lines.size(), 2u) << screen;
    int ink = 0;
    for (const Line& l : lines) {
        ink += l.right - l.left + 1;
        // Whole: no line's ink reaches the box's frame.
        EXPECT_GT(l.left, inside.left()) << screen;
        EXPECT_LT(l.right, inside.right()) << screen;
        EXPECT_GE(l.bottom - l.top + 1, 5) << screen << ": letters at least 5 px high";
    }
    // The large screen shows these 39 letters, blanks included, in about
    // 117 px of ink: 3 px each; squeezed into one line of the small box they
    // were under 2.5.
    const double letterWidth = static_cast<double>(ink) / text.size();
    EXPECT_GE(letterWidth, 2.9) << screen << ": " << ink << " px of ink on " << lines.size()
                                << " line(s)";
    // The box still holds the text it shows, takes the clicks on it and
    // covers neither neighbour.
    EXPECT_EQ(box.text(), text) << screen;
    EXPECT_EQ(form.childAt(box.mapTo(&form, box.rect().center())), &box) << screen;
    for (int neighbour : {4, 6})
        EXPECT_FALSE(box.geometry().intersects(form.txtPlo[neighbour]->geometry()))
            << screen << ": input " << neighbour;
}

// File > Print's dialog, moved by its user, comes back where it was left
// print after print and start after start, ten times over, as the X server
// holds it; so does the main window, start after start. Either moved a
// little, or into the screen's far corner (where a frame other than its own
// would keep it off the edge).
TEST_F(TembrakScreen, ThePrintDialogComesBackWhereItWasLeft)
{
    for (const QPoint by : {QPoint(40, 30), testsupport::screentext::kIntoTheFarCorner}) {
        SCOPED_TRACE("moved by " + std::to_string(by.x()));
        std::string left, mainLeft;
        int shown = 0;
        onDialog = [&](QDialog& d) {
            SCOPED_TRACE("showing " + std::to_string(shown++));
            d.show();
            (void)testsupport::screentext::steadyScreen(d);
            if (left.empty())
                left = testsupport::screentext::dragOnX(d, by);
            else
                EXPECT_EQ(testsupport::screentext::frameCornerOnX(d), left);
            d.close();
        };
        for (int start = 0; start < 2; ++start) {
            auto& main = this->start();
            main.show();
            (void)testsupport::screentext::steadyScreen(main);
            if (start == 0)
                mainLeft = testsupport::screentext::dragOnX(main, by);
            else
                EXPECT_EQ(testsupport::screentext::frameCornerOnX(main), mainLeft);
            for (int again = 0; again < 5; ++again)
                main.mnuPrint_Click();
            main.mnuExit_Click(); // where the main window stands is saved
            program.reset();
        }
        EXPECT_EQ(shown, 10);
        EXPECT_FALSE(left.empty());
        EXPECT_FALSE(mainLeft.empty());
    }
}
