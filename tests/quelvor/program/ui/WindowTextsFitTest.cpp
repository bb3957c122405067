// Every window of Quelvor32 as a user opens it on the sample record: each
// caption, button, tick box, option and read-out shows whole in the font the
// control really uses, and no control is cut by its frame; the main window
// also at the small screen's scale. After a run on a small screen each
// window comes back at its size.

#include "quelvor/display/MainWindowLayout.h"
#include "quelvor/display/PlotInteraction.h"
#include "quelvor/display/PlotOverlays.h"
#include "quelvor/program/analysis/ui/AnalysisWindowSet.h"
#include "quelvor/program/analysis/ui/VectorForm.h"
#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/program/ui/SampleMainWindow.h"
#include "quelvor/program/ui/StartUpBanner.h"

#include "common/ScriptedDialogService.h"
#include "common/ui/ScreenMetrics.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"

#include "support/Artefacts.h"
#include "support/DarkDesktop.h"
#include "support/FakeInstalledPrinters.h"
#include "support/Settle.h"
#include "support/TextFit.h"
#include "support/WindowTestFolder.h"
#include "support/tours/QuelvorTour.h"

#include "common/ui/SurfaceWidget.h"
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using quelvor::program::ui::ControlForm;

namespace {

struct QuelvorTexts : ::testing::Test
{
    testsupport::FakeInstalledPrinters noPrinters;
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    testsupport::MainWindowUnderTest main;
    testsupport::TextFindings found;

    void TearDown() override
    {
        if (main)
            main->close();
    }
    static void settle() { testsupport::settle(); }
    // The main window with the records given (none: as a new user first
    // sees it, the tasks but Delta disabled).
    void open(const std::vector<std::string>& records = {"Sample.krv"})
    {
        if (main)
            main->close();
        main.reset();
        ControlForm::Options options;
        options.installedPrinters = &noPrinters;
        options.openUrl = [](const std::string&) { return false; }; // no browser
        main = testsupport::openSampleMainWindow(window, dialogs, records, {}, options);
        settle();
        dialogs.clear();
    }
    // The main window on a record of the test's own, from the command line,
    // on the screen size set now.
    void openRecordFile(const std::string& path)
    {
        if (main)
            main->close();
        main.reset();
        ControlForm::Options options;
        options.installedPrinters = &noPrinters;
        options.dialogs = &dialogs;
        options.arguments = {path};
        main = testsupport::MainWindowUnderTest(options);
        main->Form_Load();
        main->show();
        settle();
    }
    // Each window of the tour: its controls' texts, the texts drawn into a
    // picture whose edges only a cut text reaches, and a grab of it.
    void look(const testsupport::WindowStop& stop)
    {
        found.check(stop.window);
        if (stop.picture != nullptr && stop.edgesClear)
            found.checkDrawing(stop.window, *stop.picture);
        stop.window.grab().save(QString::fromStdString(testsupport::artefactPath(
            "quelvor-" + std::to_string(++grabs) + "-" + stop.window.metaObject()->className() +
            (stop.what.empty() ? "" : "-" + stop.what) + ".png")));
    }
    int grabs = 0;
    testsupport::QuelvorTour tour{window, dialogs, noPrinters, main,
                                  [this](const testsupport::WindowStop& s) { look(s); }};
};

} // namespace

// Every window of the program as a user opens it, each looked at; the
// texts the banner and the feature list draw too.
TEST_F(QuelvorTexts, EveryWindowShowsItsTextsWhole)
{
    tour.run();
    EXPECT_EQ(found.report(), "");
}

// On a dark desktop theme every text still reads: a fixed background has its
// own text colour, a fixed text colour its own background.
TEST_F(QuelvorTexts, EveryWindowReadsOnADarkDesktop)
{
    testsupport::DarkDesktop dark;
    tour.run();
    EXPECT_EQ(found.report(), "");
}

// The main window on a small and a common screen, as it first opens: the
// panel's captions and read-outs, the window's start of a record of 12
// samples a cycle among them ("-0.9166667" cycles), show whole, and the
// banner's title lies clear of the panel.
TEST_F(QuelvorTexts, MainWindowShowsItsTextsWholeOnSmallAndCommonScreens)
{
    fixtures::ComtradeRecordSpec record;
    record.rate = "720"; // 12 samples a cycle
    // Two currents, in the relay's order, which the vector window reads.
    record.analogs = {{"IA", "A", "0.01", "0"}, {"IB", "A", "0.01", "0"}};
    for (int n = 1; n <= 144; ++n) {
        const double phase = 2 * 3.14159265358979 * n / 12;
        record.samples.push_back({n,
                                  {static_cast<int32_t>(1000 * std::sin(phase)),
                                   static_cast<int32_t>(6000 * std::cos(phase))},
                                  {}});
    }
    window.folder.write("Twelve.cfg", fixtures::comtradeConfigText(record));
    window.folder.write("Twelve.dat", fixtures::comtradeDataBytes(record));

    for (const QSize screen : {QSize(640, 480), QSize(1024, 768)}) {
        common::ui::ScreenMetrics::setScreenSizeOverride(screen);
        openRecordFile(window.folder.file("Twelve.cfg"));
        const auto& banner = *main->banner().picBanner;
        EXPECT_FALSE(banner.geometry().intersects(main->PictureControl->geometry()))
            << screen.width();
        main->CommandPlot_Click();
        main->Move_Vertical_Line(quelvor::display::Bar::Left, 30);
        main->Move_Vertical_Line(quelvor::display::Bar::Right, 100);
        main->interaction().showBarReadouts();
        main->session().display().PlotStartSample =
            main->session().records().OscFile[0].TimeZeroSample - 11;
        main->Show_Plot_Time_Range();
        ASSERT_EQ(main->Text3->text().toStdString(), "-0.9166667");
        settle();
        found.check(*main, std::to_string(screen.width()) + ": ");
        main->grab().save(QString::fromStdString(
            testsupport::artefactPath("quelvor-main-" + std::to_string(screen.width()) + ".png")));
        // The vector window scales with the main window.
        main->CommandVector_Click();
        auto& vectors = *main.program().analysis().vectorForm();
        vectors.HScroll1_Scroll(1);
        settle();
        found.check(vectors, std::to_string(screen.width()) + ": ");
        vectors.close();
    }
    EXPECT_EQ(found.report(), "");
}

// The start-up banner on a small and a common screen: its maker's three
// lines under the drawing show whole.
TEST_F(QuelvorTexts, BannerShowsItsLinesWholeOnSmallAndCommonScreens)
{
    for (const QSize screen : {QSize(640, 480), QSize(1024, 768)}) {
        common::ui::ScreenMetrics::setScreenSizeOverride(screen);
        open({});
        const QWidget& banner = *main->banner().picBanner;
        ASSERT_TRUE(banner.isVisible());
        found.checkDrawing(*main, banner, std::to_string(screen.width()) + ": ");
        // Under the axis (8 pixels wide at 80 % of the height), right of
        // 48 %: the maker's lines.
        const QRect maker(banner.width() * 48 / 100, banner.height() * 80 / 100 + 5, banner.width(),
                          banner.height());
        EXPECT_EQ(testsupport::drawnLines(banner, maker), 3) << screen.width();
        main->grab().save(QString::fromStdString(testsupport::artefactPath(
            "quelvor-banner-" + std::to_string(screen.width()) + ".png")));
    }
    EXPECT_EQ(found.report(), "");
}

// Options > Change Screen Size keeps every control's scaled size: at each
// size a screen offers, the panel's captions still show whole (a 640-pixel
// screen keeps its 6-point font down to 80 %, so the font gets smaller
// there) and the options' round marks fit their rows. The font a size gets
// does not hang on the size before it, nor on a long read-out.
TEST_F(QuelvorTexts, MainWindowShowsItsTextsWholeAtEveryScreenSize)
{
    open();
    main->CommandPlot_Click();
    main->Move_Vertical_Line(quelvor::display::Bar::Left, 300);
    main->Move_Vertical_Line(quelvor::display::Bar::Right, 500);
    main->interaction().showBarReadouts();
    auto panelPoints = [&] { return main->CommandPlot->font().pointSizeF(); };
    for (const QSize screen : {QSize(640, 480), QSize(1024, 768), QSize(1280, 1024)}) {
        common::ui::ScreenMetrics::setScreenSizeOverride(screen);
        std::map<int, double> points;
        for (const int i : {5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5}) {
            if (!quelvor::display::percentFullScreenItemEnabled(i, screen.width() * 15.0))
                continue;
            const std::string size =
                std::to_string(screen.width()) + " at " + std::to_string(50 + 10 * i) + " %: ";
            main->mnuPercentFullScreen_Click(i);
            settle();
            found.check(*main, size);
            if (points.count(i)) {
                EXPECT_EQ(panelPoints(), points[i]) << size << "on the way back";
            }
            points[i] = panelPoints();
        }
        // Where the captions fit in it, the panel has the font chosen.
        EXPECT_EQ(points[5], main->session().display().Layout.PanelFont.size) << screen.width();
        main->grab().save(QString::fromStdString(testsupport::artefactPath(
            "quelvor-main-" + std::to_string(screen.width()) + "-100.png")));
        // A cursor read-out as long as a channel's name: the panel keeps its font.
        main->frmCursor->setTitle("CURSOR Phase Selection Zone Ground A");
        main->mnuPercentFullScreen_Click(5);
        EXPECT_EQ(panelPoints(), points[5]) << screen.width();
        main->frmCursor->setTitle("CURSOR ");
    }
    EXPECT_EQ(found.report(), "");
}
// A recorder's record of two million samples: the bars' times and samples
// and the pointer's time, numbers of six and seven digits, show whole in
// the panel's read-outs at each size of a common and a small screen.
TEST_F(QuelvorTexts, ReadOutsOfALongRecordShowWhole)
{
    constexpr int kSamples = 2000000;
    fixtures::writeGeneratedComtrade(window.folder.path(), "Long", 2, 0, kSamples, true);
    for (const QSize screen : {QSize(1024, 768), QSize(640, 480)}) {
        common::ui::ScreenMetrics::setScreenSizeOverride(screen);
        openRecordFile(window.folder.file("Long.cfg"));
        ASSERT_EQ(main->session().records().SampleCount, kSamples);
        for (int item = 5; item >= 0; --item) {
            if (!quelvor::display::percentFullScreenItemEnabled(item, screen.width() * 15.0))
                continue;
            const std::string size =
                std::to_string(screen.width()) + " at " + std::to_string(50 + 10 * item) + " %: ";
            main->mnuPercentFullScreen_Click(item);
            settle();
            // The bars and the pointer as the mouse puts them, far into the record.
            common::ui::SurfaceWidget& analog = *main->PicturePlot[0];
            auto xOf = [&](int sample) {
                return analog.surface().toDeviceX(
                    main->session().records().SampleTimeAxis[static_cast<std::size_t>(sample)]);
            };
            auto mouse = [&](QEvent::Type type, int sample, Qt::MouseButton button,
                             Qt::MouseButtons held) {
                const QPointF at(xOf(sample), analog.height() / 3.0);
                QMouseEvent e(type, at, analog.mapToGlobal(at), button, held, Qt::NoModifier);
                QCoreApplication::sendEvent(&analog, &e);
            };
            for (const auto& [sample, button] :
                 {std::pair{1111111, Qt::LeftButton}, std::pair{kSamples - 100, Qt::RightButton}}) {
                mouse(QEvent::MouseButtonPress, sample, button, button);
                mouse(QEvent::MouseButtonRelease, sample, button, Qt::NoButton);
            }
            mouse(QEvent::MouseMove, kSamples - 100, Qt::NoButton, Qt::NoButton);
            ASSERT_GT(main->session().display().SelectionBar2Sample, 1900000) << size;
            ASSERT_GT(main->Text2->text().size(), 10) << size;
            settle();
            found.check(*main, size);
        }
        main->grab().save(QString::fromStdString(
            testsupport::artefactPath("quelvor-long-" + std::to_string(screen.width()) + ".png")));
    }
    EXPECT_EQ(found.report(), "");
}

// On a 640 x 480 screen every window, frame and title bar included, lies
// on the screen: a plot takes the screen's room, a window of fixed size
// larger than the screen scrolls its controls.
TEST_F(QuelvorTexts, OnTheSmallScreenEveryWindowLiesOnIt)
{
    const QMargins frame(4, 24, 4, 4);
    common::ui::ScreenMetrics::setScreenSizeOverride(QSize(640, 480));
    common::ui::ScreenMetrics::setFrameMarginsOverride(frame);
    std::set<std::string> windows;
    testsupport::QuelvorTour onSmallScreen(
        window, dialogs, noPrinters, main, [&](const testsupport::WindowStop& stop) {
            const QWidget& w = stop.window;
            windows.insert(w.metaObject()->className());
            EXPECT_TRUE(QRect(0, 0, 640, 480).contains(QRect(w.pos(), w.size().grownBy(frame))))
                << w.metaObject()->className() << " " << stop.what << " at " << w.x() << ","
                << w.y() << " " << w.width() << "x" << w.height();
        });
    onSmallScreen.run();
    EXPECT_GE(windows.size(), 14u);
}

// After a run on a 640 x 480 screen, where the windows shrink to its room, a
// start on a 1024 x 768 one shows each window at the size it had there
// before: what the small screen took is not kept.
TEST_F(QuelvorTexts, AfterASmallScreenEveryWindowTakesItsSizeAgain)
{
    std::string ini; // Haldrix.ini, carried from run to run
    const auto run = [&](QSize screen) {
        // A program folder of the run's own: the tour puts its files there anew.
        testsupport::WindowTestFolder own;
        if (!ini.empty())
            own.folder.write("Haldrix.ini", ini);
        common::ui::ScreenMetrics::setScreenSizeOverride(screen);
        common::ui::ScreenMetrics::setFrameMarginsOverride(QMargins(4, 24, 4, 4));
        std::map<std::string, std::string> sizes;
        testsupport::QuelvorTour tour(
            own, dialogs, noPrinters, main, [&](const testsupport::WindowStop& stop) {
                const QWidget& w = stop.window;
                sizes[std::string(w.metaObject()->className()) + " " + stop.what] =
                    std::to_string(w.width()) + "x" + std::to_string(w.height());
            });
        tour.run();
        main->close();
        main.reset();
        ini = own.folder.read("Haldrix.ini");
        return sizes;
    };
    const auto first = run({1024, 768});
    run({640, 480});
    const auto again = run({1024, 768});
    EXPECT_GE(first.size(), 14u);
    for (const auto& [name, size] : first)
        EXPECT_EQ(again.count(name) ? again.at(name) : "none", size) << name;
}
