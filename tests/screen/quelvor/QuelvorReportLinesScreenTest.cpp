// Quelvor32's report windows on a real screen with a window manager, at each
// size of the main window (Options > Change Screen Size, 50, 70 and 100 %
// where the screen offers them): with a record in primary amperes as File 2,
// every line of the fault window's summary, its controls shown and hidden,
// and of the harmonic window's text results shows whole on the screen's
// image, inside the window and clear of its frame.

#include "quelvor/analysis/HarmonicAnalysis.h"
#include "quelvor/display/MainWindowLayout.h"
#include "quelvor/display/PlotInteraction.h"
#include "quelvor/program/analysis/ui/AnalysisWindowSet.h"
#include "quelvor/program/analysis/ui/FaultForm.h"
#include "quelvor/program/analysis/ui/formHarmonic.h"
#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/program/ui/SampleMainWindow.h"

#include "common/ScriptedDialogService.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/SurfaceWidget.h"

#include "support/Artefacts.h"
#include "support/FakeInstalledPrinters.h"
#include "support/PrimaryRecord.h"
#include "support/ScreenText.h"
#include "support/Settle.h"
#include "support/TwoEndRecords.h"
#include "support/WindowTestFolder.h"

#include <QAction>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using quelvor::program::analysis::ui::FaultForm;
using quelvor::program::ui::ControlForm;

struct QuelvorReportLines : ::testing::Test
{
    testsupport::FakeInstalledPrinters noPrinters;
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    testsupport::MainWindowUnderTest main;
    testsupport::ScreenTextFindings found;
    std::string screen;
    int grabs = 0;

    QuelvorReportLines()
    {
        common::ui::ScreenMetrics::setScreenSizeOverride(std::nullopt);
        found.saveGrab_ = [](const QImage& image, const std::string& name) {
            image.save(QString::fromStdString(testsupport::artefactPath(name)));
        };
    }
    void SetUp() override
    {
        if (qEnvironmentVariable("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs a display with a window manager (tools/xvfb-screen.sh)";
        const QSize s = QGuiApplication::primaryScreen()->size();
        screen = std::to_string(s.width()) + "x" + std::to_string(s.height());
    }
    void TearDown() override
    {
        if (main)
            main->close();
    }
    // The window as the screen shows it, with the texts its picture's own
    // drawing puts there.
    void look(QWidget& w, const std::string& what, common::ui::SurfaceWidget& picture,
              const std::function<void(common::DrawingSurface&)>& draw)
    {
        testsupport::settle();
        (void)testsupport::screentext::steadyScreen(w);
        found.check(w, screen + " " + what + ": ",
                    screen + "-" + std::to_string(++grabs) + "-" + testsupport::shortClassName(w) +
                        ".png",
                    testsupport::drawnTexts(picture, draw));
    }
    // The main window on a record, with a record in primary amperes as File 2.
    void openRecords()
    {
        const auto reference = testsupport::writeEndRecord(window.folder.path(), false);
        const auto primary = testsupport::writePrimaryAmpereRecord(window.folder.path());
        ControlForm::Options options;
        options.installedPrinters = &noPrinters;
        options.openUrl = [](const std::string&) { return true; };
        options.arguments = {reference.path};
        main = testsupport::openSampleMainWindow(window, dialogs, {}, {}, options);
        dialogs.answerOpen(primary.path);
        main->mnuOpenOsc2->trigger();
        testsupport::settle();
    }
    // Every line of the fault window's summary, its controls shown and
    // hidden, and of the harmonic window's text results, at each size.
    void checkEveryLineOfTheReports()
    {
        openRecords();
        ASSERT_TRUE(main->session().secondaryFileOpen());
        ASSERT_EQ(main->session().records().CurrentUnit, " A");

        auto& analysis = main.program().analysis();
        const int screenTwips = QGuiApplication::primaryScreen()->size().width() * 15;
        int sizes = 0;
        for (const int i : {0, 2, 5}) {
            if (!quelvor::display::percentFullScreenItemEnabled(i, screenTwips))
                continue;
            ++sizes;
            const std::string at = " at " + std::to_string(50 + 10 * i) + " %";
            main->mnuPercentFullScreen_Click(i);
            main->CommandPlot_Click();
            main->session().display().FaultSample = 120;
            analysis.showFaultForm();
            auto& fault = *analysis.faultForm();
            fault.optOsc2Data->click();
            fault.Compute->click();
            const auto summary = [&fault](common::DrawingSurface& s) { fault.drawSummary(s); };
            look(fault, "File 2" + at, *fault.Surface, summary);
            fault.cmdShowControls->click();
            look(fault, "File 2 narrow" + at, *fault.Surface, summary);
            fault.cmdShowControls->click();
            // The impedance plane takes the window for its options, hidden; a
            // press on the plot shows it again where it was.
            main->mnuAnalyzeImpedance_Click();
            testsupport::settle();
            ASSERT_FALSE(fault.isVisible());
            ASSERT_NE(analysis.impedanceForm(), nullptr);
            analysis.impedanceForm()->close();
            testsupport::settle();

            main->Move_Vertical_Line(quelvor::display::Bar::Left, 100);
            main->Move_Vertical_Line(quelvor::display::Bar::Right, 119);
            main->mnuAnalyzeHarmonicContent_Click();
            auto& harmonic = *analysis.harmonicForm();
            harmonic.optSecondaryFile->click();
            harmonic.optResultsText->click();
            look(harmonic, "harmonics" + at, *harmonic.picHarmonics,
                 [&](common::DrawingSurface& s) {
                     quelvor::analysis::drawHarmonicResults(s, harmonic.analysis(),
                                                            harmonic.choices(), false,
                                                            main->session().records());
                 });
            harmonic.cmdClose->click();
            testsupport::settle();
        }
        EXPECT_GE(sizes, 2);
        EXPECT_EQ(found.report(), "");
    }
    // The height the fault window's summary takes on the screen, from its
    // first inked row to its last, the window's controls left out.
    static int summaryInkHeight(FaultForm& fault)
    {
        const QImage shown = testsupport::screentext::steadyScreen(fault, false);
        const auto onX = testsupport::screentext::frameOnX(fault);
        if (!onX)
            return -1;
        const QRect client = onX->client;
        const double ratio = fault.devicePixelRatioF();
        std::vector<QRect> controls;
        for (const QWidget* c : fault.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (c->isVisible() && c != fault.Surface)
                controls.push_back(QRect(c->geometry().topLeft() * ratio, c->size() * ratio));
        const QRgb background = shown.pixel(client.topLeft());
        int top = -1, bottom = -1;
        for (int y = 0; y < client.height(); ++y)
            for (int x = 0; x < client.width(); ++x) {
                const QPoint at(x, y);
                if (std::any_of(controls.begin(), controls.end(),
                                [&](const QRect& r) { return r.contains(at); }))
                    continue;
                if (shown.pixel(client.topLeft() + at) != background) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
            }
        return top < 0 ? 0 : bottom - top + 1;
    }
};

} // namespace

TEST_F(QuelvorReportLines, EveryLineOfTheFaultAndHarmonicReportsShowsWhole)
{
    checkEveryLineOfTheReports();
}

TEST_F(QuelvorReportLines, TheFaultSummaryShownAgainKeepsTheSizeItsRoomAllows)
{
    openRecords();
    ASSERT_TRUE(main->session().secondaryFileOpen());

    auto& analysis = main.program().analysis();
    main->session().display().FaultSample = 120;
    analysis.showFaultForm();
    auto& fault = *analysis.faultForm();
    fault.optOsc2Data->click();
    (void)testsupport::screentext::steadyScreen(fault);
    fault.Compute->click();
    const int fresh = summaryInkHeight(fault);
    ASSERT_GT(fresh, 0);
    // The impedance plane hides the window; a press on the plot shows it
    // again, computing for the same point.
    main->mnuAnalyzeImpedance_Click();
    testsupport::settle();
    ASSERT_FALSE(fault.isVisible());
    ASSERT_NE(analysis.impedanceForm(), nullptr);
    analysis.impedanceForm()->close();
    testsupport::settle();
    analysis.showFaultForm();
    (void)testsupport::screentext::steadyScreen(fault);
    EXPECT_EQ(summaryInkHeight(fault), fresh) << screen;
}
