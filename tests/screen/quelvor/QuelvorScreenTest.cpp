// Quelvor32's windows on a real screen with a window manager (run by
// tools/xvfb-screen.sh at 1024 x 768 and at 640 x 480): each caption,
// read-out and banner line shows whole on the screen's image, inside its
// window, on the screen and readable. The main window at every size Options >
// Change Screen Size offers, on a record of 2,000,000 samples whose channels
// and groups have long names beside a secondary record; then every other
// window the program opens.

#include "quelvor/display/DigitalRows.h"
#include "quelvor/display/MainWindowLayout.h"
#include "quelvor/display/PlotComposer.h"
#include "quelvor/display/PlotGeometry.h"
#include "quelvor/display/PlotInteraction.h"
#include "quelvor/display/TextColumn.h"
#include "quelvor/export/ui/formCOMTRADEScale.h"
#include "quelvor/program/analysis/ui/AnalysisWindowSet.h"
#include "quelvor/program/analysis/ui/FaultForm.h"
#include "quelvor/program/analysis/ui/formHarmonic.h"
#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/program/ui/DataForm.h"
#include "quelvor/program/ui/DigitalMenuForm.h"
#include "quelvor/program/ui/SampleMainWindow.h"
#include "quelvor/program/ui/TitleForm.h"

#include "common/IniFile.h"
#include "common/RecordingSurface.h"
#include "common/ScriptedDialogService.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/SurfaceWidget.h"
#include "common/ui/WidgetPlacement.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"
#include "tools/fixtures/quelvor/FaultRecordGenerator.h"
#include "tools/fixtures/quelvor/KrvFixture.h"

#include "support/Artefacts.h"
#include "support/FakeInstalledPrinters.h"
#include "support/ScreenText.h"
#include "support/Settle.h"
#include "support/TitleBarButtons.h"
#include "support/WindowTestFolder.h"
#include "support/tours/QuelvorTour.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using quelvor::program::ui::ControlForm;

namespace {

// The screen the run has, as "1024x768".
std::string screenName()
{
    const QSize s = QGuiApplication::primaryScreen()->size();
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

// What a plot pass asks of the main window, answered from the window as it
// stands, changing nothing.
class StillHost : public quelvor::display::PlotHost
{
public:
    explicit StillHost(const ControlForm& window) : window_(window) {}
    void hideBanner() override {}
    void Hide_Popup_Tip() override {}
    void setBusy(bool) override {}
    int analogScrollValue() const override { return window_.AVScroll->value(); }
    void setAnalogScrollToMinimum() override {}
    void setAnalogScrollBar(bool, int16_t) override {}
    int digitalScrollValue() const override { return window_.VScroll2->value(); }
    void enablePlotButtons() override {}
    void Show_Plot_Time_Range() override {}
    void CommandPlot_Click() override {}

private:
    const ControlForm& window_;
};

// The texts a plot pass puts on the main window's pictures (channel names,
// the header column, the digital rows' names, the time scale), found by
// drawing the plot again, as the window's own pass does, on pictures of the
// same sizes; the window itself is not touched.
std::vector<testsupport::DrawnText> plotTexts(ControlForm& w)
{
    testsupport::TextTracingSurface analog(*w.PicturePlot[0]), digital(*w.PicturePlot[1]),
        scale(*w.PictureHScale);
    quelvor::display::DisplayState display = w.session().display();
    display.ActivePlotPicture = 0;
    display.PlotRedrawPending = true;
    StillHost host(w);
    common::ScriptedDialogService dialogs{"Quelvor32"};
    auto& session = w.session();
    quelvor::display::PlotComposer composer(w.session().records(), display, session.setupChoices(),
                                            session.plotOptions(), {&analog, &digital, &scale},
                                            host, dialogs);
    quelvor::display::DigitalRows rows(w.session().records(), display, session.plotOptions());
    composer.hooks().digitalRows = [&] { rows.drawRows(digital); };
    composer.hooks().textColumn = [&] {
        quelvor::display::drawTextColumn(analog, w.session().records(), display,
                                         session.secondaryFileOpen());
    };
    composer.runPlotPass();
    std::vector<testsupport::DrawnText> texts;
    for (const auto* surface : {&analog, &digital, &scale})
        texts.insert(texts.end(), surface->texts().begin(), surface->texts().end());
    return texts;
}

struct QuelvorScreen : ::testing::Test
{
    testsupport::FakeInstalledPrinters noPrinters;
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    testsupport::MainWindowUnderTest main;
    testsupport::ScreenTextFindings found;
    const std::string screen = screenName();
    int grabs = 0;

    QuelvorScreen()
    {
        // The real screen, and the window manager's real frame.
        common::ui::ScreenMetrics::setScreenSizeOverride(std::nullopt);
        found.saveGrab_ = [](const QImage& image, const std::string& name) {
            image.save(QString::fromStdString(testsupport::artefactPath(name)));
        };
    }
    void SetUp() override
    {
        if (qEnvironmentVariable("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs a display with a window manager (tools/xvfb-screen.sh)";
    }
    void TearDown() override
    {
        if (main)
            main->close();
    }
    void open(const std::vector<std::string>& records, const std::vector<std::string>& copies = {})
    {
        if (main)
            main->close();
        main.reset();
        ControlForm::Options options;
        options.installedPrinters = &noPrinters;
        options.openUrl = [](const std::string&) { return true; };
        options.arguments = records;
        main = testsupport::openSampleMainWindow(window, dialogs, copies, {}, options);
        testsupport::settle();
        dialogs.clear();
    }
    std::string grabName(const QWidget& w, const std::string& what = {})
    {
        return screen + "-" + std::to_string(++grabs) + "-" + testsupport::shortClassName(w) +
               (what.empty() ? "" : "-" + what) + ".png";
    }
    // Set by a test that reads the windows' title bars alone: the buttons
    // each window showed at each of its stops and whether it had the
    // keyboard, by its class.
    std::map<std::string, std::set<std::string>>* titleBars = nullptr;
    // Each window with the texts drawn into its pictures: those of a picture
    // the window names, else for the main window those its plot draws.
    void look(const testsupport::WindowStop& stop)
    {
        if (titleBars != nullptr) {
            // As the window comes, not raised by the test: the window
            // manager has given it the keyboard.
            testsupport::screentext::steadyScreen(stop.window, false);
            const bool keyboard = testsupport::screentext::waitFor(
                [&] { return testsupport::screentext::focusOnX() == stop.window.winId(); });
            (*titleBars)[testsupport::shortClassName(stop.window)].insert(
                std::to_string(testsupport::screentext::titleBarButtons(stop.window)) +
                (keyboard ? " with the keyboard" : " without the keyboard"));
            return;
        }
        // The texts as the window draws them once it has fitted itself to
        // the frame and room the window manager tells, which may come late.
        testsupport::screentext::steadyScreen(stop.window);
        std::vector<testsupport::DrawnText> drawn;
        if (stop.picture != nullptr && stop.draw)
            drawn = testsupport::drawnTexts(*stop.picture, stop.draw);
        else if (&stop.window == main.get())
            drawn = plotTexts(*main);
        found.check(stop.window, screen + (stop.what.empty() ? "" : " " + stop.what) + ": ",
                    grabName(stop.window, stop.what), drawn);
        if (qobject_cast<quelvor::program::analysis::ui::FaultForm*>(&stop.window) != nullptr)
            expectBesideTheMenuBar(stop.window, stop.what);
    }
    // The window with its frame lies on the screen and leaves the main
    // window's menu bar in view.
    void expectBesideTheMenuBar(const QWidget& w, const std::string& what)
    {
        const QRect frame = w.frameGeometry();
        const QRect bar(main->menuBar()->mapToGlobal(QPoint()), main->menuBar()->size());
        const auto at = [](const QRect& r) {
            return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
                   std::to_string(r.width()) + "x" + std::to_string(r.height());
        };
        EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(frame))
            << screen << " " << testsupport::shortClassName(w) << " " << what << ": " << at(frame)
            << " off the screen";
        // A screen too low for the window below the bar (scale 2 on 1024 x
        // 768) puts it over the bar rather than past the screen's foot.
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        if (frame.height() > free.bottom() - bar.bottom())
            return;
        EXPECT_FALSE(frame.intersects(bar))
            << screen << " " << testsupport::shortClassName(w) << " " << what << ": " << at(frame)
            << " over the menu bar " << at(bar);
    }
    void lookAtMain(const std::string& what) { testsupport::lookAt(tourLook, {*main, what}); }
    testsupport::WindowLook tourLook = [this](const testsupport::WindowStop& s) { look(s); };
    testsupport::QuelvorTour tour{window, dialogs, noPrinters, main, tourLook};
};

// A record of 2,000,000 samples at 960 a cycle, its channels and digital
// groups named at length, written as COMTRADE.
std::string writeLongRecord(testsupport::TempFolder& folder)
{
    constexpr int kAnalogs = 12, kDigitals = 16, kSamples = 2000000;
    fixtures::writeGeneratedComtrade(folder.path(), "r91asc960", kAnalogs, kDigitals, kSamples,
                                     true, true);
    fixtures::ComtradeRecordSpec spec;
    spec.fileType = "BINARY";
    spec.rate = "57600"; // 960 samples a cycle
    spec.lastSample = kSamples;
    const char* phases[] = {"A", "B", "C", "N", "A", "B"};
    for (int c = 0; c < kAnalogs; ++c) {
        const bool volts = c >= 6;
        spec.analogs.push_back({std::string(volts ? "VS BUS2 Phase " : "IP TX N Phase ") +
                                    phases[c % 6] + " Line Terminal " + std::to_string(c + 1),
                                volts ? "V" : "A", "0.01", "0"});
    }
    for (int k = 0; k < kDigitals; ++k)
        spec.digitals.push_back(
            {"Type 50 Phase A,B,C Current Unit " + std::to_string(k + 1), k % 5 == 0 ? 1 : 0});
    std::ofstream(folder.file("r91asc960.cfg"), std::ios::binary)
        << fixtures::comtradeConfigText(spec);
    return folder.file("r91asc960.cfg");
}

// The lines of channel names drawn as pieces of a word ("BU" of "BUS2"):
// a name with blanks breaks at them only; a line cut short ("Pha…") is whole
// up to its ellipsis. A line is a piece when some name holds it but no name
// holds it as whole words; numbers (the scales' too) are left out.
std::vector<std::string> brokenWords(const std::vector<testsupport::DrawnText>& texts,
                                     const std::vector<std::string>& names)
{
    std::vector<std::string> broken;
    for (const testsupport::DrawnText& t : texts) {
        const QString line = t.text.trimmed();
        bool number = false;
        line.toDouble(&number);
        if (line.isEmpty() || number || line.contains(QChar(0x2026)))
            continue;
        bool inAName = false, wholeWords = false;
        for (const std::string& n : names) {
            const QString name = QString::fromStdString(n).simplified();
            if (!name.contains(line))
                continue;
            inAName = true;
            const QStringList words = name.split(' ');
            const QStringList lineWords = line.split(' ', Qt::SkipEmptyParts);
            wholeWords =
                wholeWords || std::all_of(lineWords.begin(), lineWords.end(),
                                          [&](const QString& w) { return words.contains(w); });
        }
        if (inAName && !wholeWords)
            broken.push_back(line.toStdString());
    }
    return broken;
}

using testsupport::screentext::frameCornerOnX;

} // namespace

// The main window at every size the screen offers, on the long record with
// the sample record as secondary ("sec_1A_2400.KRV"), its bars far into the
// record; then its digital window and the analysis windows on it.
TEST_F(QuelvorScreen, MainAndAnalysisWindowsOnALongRecord)
{
    const std::string longRecord = writeLongRecord(window.folder);
    std::filesystem::copy_file(std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv",
                               window.folder.file("sec_1A_2400.KRV"));
    open({longRecord, window.folder.file("sec_1A_2400.KRV")});
    ASSERT_GE(main->session().records().OscFile[0].AnalogSamples.columns(), 2000000);
    const int screenTwips = QGuiApplication::primaryScreen()->size().width() * 15;
    int sizes = 0;
    for (const int i : {5, 4, 3, 2, 1, 0}) {
        if (!quelvor::display::percentFullScreenItemEnabled(i, screenTwips))
            continue;
        main->mnuPercentFullScreen_Click(i);
        main->CommandPlot_Click();
        // The bars far into the record, as a drag in the Delta task sets them.
        const auto& times = main->session().records().SampleTimeAxis;
        main->Move_Vertical_Line(quelvor::display::Bar::Left, 552810);
        main->Move_Vertical_Line(quelvor::display::Bar::Right, 1139417);
        main->session().display().SelectionBar1Time = times[552810];
        main->session().display().SelectionBar2Time = times[1139417];
        main->interaction().showBarReadouts();
        lookAtMain("at " + std::to_string(50 + 10 * i) + " %");
        const auto& names = main->session().records().AnalogChannelNames;
        EXPECT_EQ(brokenWords(plotTexts(*main), {names.begin(), names.end()}),
                  std::vector<std::string>{})
            << "at " << 50 + 10 * i << " %";
        ++sizes;
    }
    EXPECT_GE(sizes, 3);
    main->mnuPercentFullScreen_Click(5);
    main->CommandPlot_Click();
    testsupport::settle();

    main->DigitalMenuMenu_Click();
    tour.lookAtOthers();
    main->CommandVector_Click();
    tour.lookAtOthers();
    main->session().display().FaultSample = 1000000;
    auto& analysis = main.program().analysis();
    analysis.showFaultForm();
    tour.lookAtFault();
    main->Move_Vertical_Line(quelvor::display::Bar::Left, 552810);
    main->Move_Vertical_Line(quelvor::display::Bar::Right, 552810 + 32);
    main->mnuAnalyzeHarmonicContent_Click();
    tour.lookAtHarmonics();
    main->mnuAnalyzeImpedance_Click();
    tour.lookAtOthers();
    EXPECT_EQ(found.report(), "");
}

// The records of a line's two ends, the fault window on "Both Files" with
// the two-ended report: it ran past the screen's bottom at 640 x 480 and
// covered the main window's menu bar.
TEST_F(QuelvorScreen, FaultWindowOnTwoEndsOfALine)
{
    fixtures::FaultRecordSpec spec;
    spec.type = fixtures::FaultType::BC;
    spec.lineZ1PerUnit = {0.02, 0.1};
    std::vector<std::string> ends;
    for (const auto end : {fixtures::RelayEnd::Local, fixtures::RelayEnd::Remote}) {
        spec.relayAt = end;
        ends.push_back(fixtures::writeFaultKrvRecord(
            spec, window.folder.path(), end == fixtures::RelayEnd::Local ? "loc.krv" : "rem.krv"));
    }
    open(ends);
    main->session().display().FaultSample = spec.timeZeroSample + 3 * spec.samplesPerCycle;
    auto& analysis = main.program().analysis();
    analysis.showFaultForm();
    ASSERT_TRUE(analysis.faultForm()->optDualData->isChecked());
    tour.lookAtFault("both files");
    // Line data that do not fit the records: the report's two lines that say
    // so stand whole beside the controls too.
    auto& form = *analysis.faultForm();
    form.txtROhms->setText("1.0353");
    form.txtXOhms->setText("3.8637");
    form.Compute->click();
    common::RecordingSurface drawn(form.width(), form.height());
    form.drawSummary(drawn);
    const auto texts = drawn.primitivesOf(common::PrimitiveKind::Text);
    ASSERT_TRUE(std::ranges::any_of(
        texts, [](const auto& t) { return t.text.ends_with("do not fit the records."); }));
    tour.lookAtFault("both files, line data that do not fit");
    analysis.showFaultForm();
    analysis.faultForm()->cmdShowControls->click();
    tour.lookAtFault("both files narrow");
    EXPECT_TRUE(dialogs.messageTexts().empty());
    EXPECT_EQ(found.report(), "");
}

// The fault window moved, closed by its title bar and opened again from the
// plot, time after time: its frame comes back where it was left, each time,
// as the X server holds it; also where the user left it over the main
// window's menu bar, in the screen's top left corner.
TEST_F(QuelvorScreen, TheFaultWindowComesBackWhereItWasLeft)
{
    open({}, {"Sample.krv"});
    auto& analysis = main.program().analysis();
    main->session().display().FaultSample = 200;
    // Moved by the user as far as the screen leaves room, down by up to 30
    // and 40 pixels (on a small screen the window may fill its width), then
    // into the corner.
    for (const QPoint by : {QPoint(30, 40), testsupport::screentext::kIntoTheNearCorner}) {
        SCOPED_TRACE(by.x());
        analysis.showFaultForm();
        auto* form = analysis.faultForm();
        ASSERT_NE(form, nullptr);
        testsupport::screentext::steadyScreen(*form);
        const std::string left = testsupport::screentext::dragOnX(*form, by);
        ASSERT_FALSE(left.empty());
        for (int again = 1; again <= 4; ++again) {
            SCOPED_TRACE(again);
            form->close();
            testsupport::settle();
            analysis.showFaultForm();
            form = analysis.faultForm();
            ASSERT_NE(form, nullptr);
            testsupport::screentext::steadyScreen(*form);
            EXPECT_EQ(frameCornerOnX(*form), left) << screen;
        }
        form->close();
        testsupport::settle();
    }
}

// The notes window moved, put away by its Close button or by its title bar,
// a record opened again and the notes shown: the window comes back where it
// was left, as the X server holds it.
TEST_F(QuelvorScreen, TheNotesWindowComesBackWhereItWasLeft)
{
    open({}, {"Sample.krv"});
    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "Close button" : "title bar");
        main->showNotesWindow();
        QWidget& notes = main->titleForm();
        testsupport::screentext::steadyScreen(notes);
        // Dragged by the user, as far as the screen leaves room.
        const std::string left = testsupport::screentext::dragOnX(notes, {50, 60});
        ASSERT_FALSE(left.empty());
        if (byButton)
            main->titleForm().Command1->click();
        else
            notes.close();
        testsupport::settle();
        dialogs.answerOpen(window.folder.file("Sample.krv"));
        main->OpenFileMenu->trigger();
        testsupport::settle();
        main->showNotesWindow();
        testsupport::screentext::steadyScreen(main->titleForm());
        EXPECT_EQ(frameCornerOnX(main->titleForm()), left) << screen;
        main->titleForm().close();
        testsupport::settle();
    }
}

// Every window of the program on the sample record (the program's tour):
// the banner of a new start, the analog set-up window after Initialize, the
// notes, bar colour, input/output names, digital, vector, relay target data,
// fault (both widths), harmonic, impedance, test plots, about, COMTRADE scale,
// print, release notes, help, feature list, debugging bars and home folder
// windows, and the help page.
TEST_F(QuelvorScreen, EveryWindowOnTheSampleRecord)
{
    tour.run();
    EXPECT_GE(found.windows(), 25);
    EXPECT_EQ(found.report(), "");
}

// The windows made without minimise and maximise buttons (the fixed dialogs
// and the fault and vector windows) show their close button alone in their
// title bars; the sizable help and debugging windows keep all three. Each
// has the keyboard as it comes, as the window manager gives a window.
TEST_F(QuelvorScreen, FixedWindowsShowTheirCloseButtonAlone)
{
    std::map<std::string, std::set<std::string>> buttons;
    titleBars = &buttons;
    tour.run();
    const std::pair<const char*, int> expected[] = {
        {"DataForm", 1},         {"DigitalMenuForm", 1},
        {"formIONames", 1},      {"formColorSelect", 1},
        {"formReleaseNotes", 1}, {"formQuelvorPro", 1},
        {"FaultForm", 1},        {"VectorForm", 1},
        {"HelpForm", 3},         {"formDebugVerticalBars", 3}};
    std::string want, seen;
    for (const auto& [name, count] : expected) {
        want += std::string(name) + ": " + std::to_string(count) + " with the keyboard\n";
        seen += std::string(name) + ":";
        for (const std::string& stop : buttons[name])
            seen += " " + stop;
        seen += "\n";
    }
    EXPECT_EQ(seen, want) << screen;
}

namespace {

// The screen's pixels of the secondary record's colour, magenta, inside a
// control, or inside a box of a control in its own pixels.
int magentaPixels(const QImage& screen, const QWidget& control, QRect box = {})
{
    if (box.isNull())
        box = control.rect();
    const QRect area(control.mapToGlobal(box.topLeft()), box.size());
    int count = 0;
    const QRect r = area.intersected(screen.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = screen.pixelColor(x, y);
            count += c.red() > 180 && c.blue() > 180 && c.green() < 120;
        }
    return count;
}

} // namespace

// The sample record with a copy of it as secondary record: the secondary's
// traces, its header lines ("Sec. File: …") and its digital "on" rows show
// in magenta on the screen, and so do its fault window option and its half
// of every Both Files bar of the harmonic window.
TEST_F(QuelvorScreen, TheSecondaryRecordShowsInItsColour)
{
    const auto sample = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv";
    std::filesystem::copy_file(sample, window.folder.file("Sample.krv"));
    std::filesystem::copy_file(sample, window.folder.file("S2.krv"));
    open({window.folder.file("Sample.krv"), window.folder.file("S2.krv")});
    ASSERT_TRUE(main->session().secondaryFileOpen());
    if (!main->mnuShowDigitalPlots->isChecked())
        main->mnuShowDigitalPlots->trigger();
    main->CommandPlot_Click();
    testsupport::settle();
    QImage screen = testsupport::screentext::steadyScreen(*main);
    screen.save(QString::fromStdString(testsupport::artefactPath(this->screen + "-main.png")));

    // The header: where the plot pass draws the secondary's lines.
    int headerLines = 0, headerMagenta = 0;
    for (const testsupport::DrawnText& t : plotTexts(*main)) {
        if (!t.text.startsWith("Sec. File:") || t.picture == nullptr)
            continue;
        ++headerLines;
        const QRect box(t.topLeft.toPoint(), QFontMetrics(t.font).size(0, t.text));
        headerMagenta += magentaPixels(screen, *t.picture, box);
    }
    EXPECT_GE(headerLines, 1);
    EXPECT_GT(headerMagenta, 10) << "the Sec. File header line";
    EXPECT_GT(magentaPixels(screen, *main->PicturePlot[0]), 500) << "analog traces";
    if (main->PicturePlot[1]->isVisible())
        EXPECT_GT(magentaPixels(screen, *main->PicturePlot[1]), 50) << "digital rows";
    else
        ADD_FAILURE() << "the digital rows are not on show";

    auto& analysis = main.program().analysis();
    main->session().display().FaultSample = 600;
    analysis.showFaultForm();
    auto* f = analysis.faultForm();
    ASSERT_NE(f, nullptr);
    screen = testsupport::screentext::steadyScreen(*f);
    EXPECT_GT(magentaPixels(screen, *f->optOsc2Data), 10) << "fault window's File 2 option";
    EXPECT_EQ(magentaPixels(screen, *f->optOsc1Data), 0);
    f->hide();

    // A cycle of the fault, on Ia.
    main->Move_Vertical_Line(quelvor::display::Bar::Left, 60);
    main->Move_Vertical_Line(quelvor::display::Bar::Right, 80);
    main->mnuAnalyzeHarmonicContent_Click();
    auto* h = analysis.harmonicForm();
    ASSERT_NE(h, nullptr);
    h->setSelectedPlotIndex(0);
    h->optBothFiles->click();
    h->optResultsBarGraph->click();
    h->cmdCompute_Click();
    screen = testsupport::screentext::steadyScreen(*h);
    screen.save(QString::fromStdString(testsupport::artefactPath(this->screen + "-harmonic.png")));
    EXPECT_GT(magentaPixels(screen, *h->picHarmonics), 100) << "harmonic Both Files bars";
    h->hide();
}

namespace {

// A dialog service whose dialogs take their time, as the user's do: the
// program's events (the window manager framing the new main window) run
// while it waits, then the scripted answer comes.
class WaitingDialogService : public common::ScriptedDialogService
{
public:
    using ScriptedDialogService::ScriptedDialogService;

protected:
    common::Answer doMessage(const common::MessageRequest& request) override
    {
        untilWindowsFramed();
        return ScriptedDialogService::doMessage(request);
    }
    std::optional<common::FileDialogResult>
    doOpenFile(const common::FileDialogRequest& request) override
    {
        untilWindowsFramed();
        return ScriptedDialogService::doOpenFile(request);
    }

private:
    static void untilWindowsFramed()
    {
        testsupport::screentext::waitFor([] {
            const auto windows = QApplication::topLevelWidgets();
            return std::ranges::all_of(windows, [](const QWidget* w) {
                return !w->isVisible() || common::ui::placeSettled(*w);
            });
        });
    }
};

} // namespace

// A record on the command line whose settings hand-off asks where Dandrix32
// is: while that dialog waits for the user, the window manager frames the
// main window; the only box is the hand-off's, no "Plot range input
// incorrect" over it, and the record plots.
TEST_F(QuelvorScreen, TheStartUpShowsOnlyTheHandOffsDialog)
{
    WaitingDialogService waiting{"Quelvor32"};
    ControlForm::Options options;
    options.installedPrinters = &noPrinters;
    options.openUrl = [](const std::string&) { return true; };
    const auto sample = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv";
    std::filesystem::copy_file(sample, window.folder.file("Sample.krv"));
    options.arguments.push_back(window.folder.file("Sample.krv"));
    options.dialogs = &waiting;
    main = testsupport::MainWindowUnderTest(options);
    main->Form_Load();
    testsupport::settle();
    std::vector<std::string> shown;
    for (const auto& d : waiting.shown())
        shown.push_back(d.kind == common::DialogKind::Message ? "message: " + d.message.text
                                                              : "dialog: " + d.file.title);
    EXPECT_EQ(shown, std::vector<std::string>{"dialog: Locate Dandrix32.exe"});
    EXPECT_EQ(main->session().display().PlotEndSample, 340);
}

// The analog set-up window, moved once, stands where it was left start after
// start: opened by Init or from the Analog menu, closed by OK before the end
// or left open, not opened in a run at all, or the program ended before the
// window manager framed it. Its frame's corner is read from the X server.
TEST_F(QuelvorScreen, AnalogSetupWindowKeepsItsPlaceStartAfterStart)
{
    enum class Run { Init, Menu, MenuThenOk, NotOpened, EndAtOnce };
    const Run runs[] = {Run::Init,       Run::Init, Run::Menu,      Run::MenuThenOk,
                        Run::NotOpened,  Run::Init, Run::EndAtOnce, Run::Menu,
                        Run::MenuThenOk, Run::Init, Run::Menu};
    int start = 0;
    for (const Run run : runs) {
        SCOPED_TRACE("start " + std::to_string(start));
        open({}, {"Start" + std::to_string(start) + ".krv"});
        if (run == Run::Init)
            main->CommandInit->click();
        else if (run != Run::NotOpened)
            main->AnalogMenuMenu_Click();
        auto* setup = main->findChild<quelvor::program::ui::DataForm*>();
        ASSERT_NE(setup, nullptr);
        if (setup->isVisible() && run != Run::EndAtOnce) {
            testsupport::screentext::steadyScreen(*setup);
            if (start == 0) {
                common::ui::moveFrameTo(*setup, {200, 150});
                testsupport::screentext::steadyScreen(*setup);
            }
            EXPECT_EQ(frameCornerOnX(*setup), "200,150");
            if (run == Run::MenuThenOk)
                setup->Command2->click();
        }
        main->close();
        main.reset();
        testsupport::settle();
        EXPECT_EQ(window.key("Quelvor", "ADWinLeft"), "3000");
        EXPECT_EQ(window.key("Quelvor", "ADWinTop"), "2250");
        ++start;
    }
}

// The main window's place saved on a larger screen: a start that pulls the
// window onto this one and ends without a move writes back the place it read;
// a start where the window is moved writes where it was put.
TEST_F(QuelvorScreen, MainWindowKeepsItsSavedPlaceUnlessMoved)
{
    open({}); // the configuration of a program run before
    main->close();
    main.reset();
    testsupport::settle();
    {
        common::IniFile ini(window.folder.file("Haldrix.ini"));
        ini.write("Quelvor", std::string("ScreenMode"), std::string("0"));
        ini.write("Quelvor", std::string("WindowTop"), std::string("3150"));  // 210 pixels
        ini.write("Quelvor", std::string("WindowLeft"), std::string("4185")); // 279 pixels
    }
    const struct
    {
        const char* name;
        std::optional<QPoint> moveTo;
        const char* top;
        const char* left;
    } cases[] = {{"not moved", std::nullopt, "3150", "4185"},
                 {"moved", QPoint(20, 10), "150", "300"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open({});
        testsupport::screentext::steadyScreen(*main);
        if (c.moveTo) {
            common::ui::moveFrameTo(*main, *c.moveTo);
            testsupport::screentext::steadyScreen(*main);
            EXPECT_EQ(frameCornerOnX(*main), "20,10");
        }
        main->close();
        main.reset();
        testsupport::settle();
        EXPECT_EQ(window.key("Quelvor", "WindowTop"), c.top);
        EXPECT_EQ(window.key("Quelvor", "WindowLeft"), c.left);
    }
}

// The main window at 70 % and the analog set-up window, their places saved
// over the screen's far corner, 120 pixels of each on it (a window manager
// may keep a tenth of a window on the screen): each start shows them there,
// as the X server holds their frames, as the user left them.
// Saved wholly right of the screen with the title bar above its top (as on a
// larger screen), each comes back at the screen's left and top. Ended without
// a move, each keeps the place it read.
TEST_F(QuelvorScreen, WindowsLeftOverTheScreensEdgeComeBackThere)
{
    open({}); // the configuration of a program run before
    main->close();
    main.reset();
    testsupport::settle();
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    const struct
    {
        const char* name;
        QPoint left;  // the frame's corner saved
        QPoint shown; // ... and where it shows
    } cases[] = {{"over the far corner", desk.bottomRight() - QPoint(119, 119),
                  desk.bottomRight() - QPoint(119, 119)},
                 {"wholly off", QPoint(desk.right() + 100, -10), QPoint(0, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string left = std::to_string(c.left.x() * 15);
        const std::string top = std::to_string(c.left.y() * 15);
        {
            common::IniFile ini(window.folder.file("Haldrix.ini"));
            for (const char* key : {"ScreenMode", "ADScreenMode"})
                ini.write("Quelvor", std::string(key), std::string("0"));
            for (const char* key : {"WindowLeft", "ADWinLeft"})
                ini.write("Quelvor", std::string(key), left);
            for (const char* key : {"WindowTop", "ADWinTop"})
                ini.write("Quelvor", std::string(key), top);
            ini.write("Quelvor", std::string("WinScale"), std::string("70"));
            // Its size at 70 % of a 1024 x 768 screen.
            ini.write("Quelvor", std::string("WindowWidth"), std::string("10725"));
            ini.write("Quelvor", std::string("WindowHeight"), std::string("7740"));
        }
        open({}, {"Sample.krv"});
        main->AnalogMenuMenu_Click();
        auto* setup = main->findChild<quelvor::program::ui::DataForm*>();
        ASSERT_NE(setup, nullptr);
        for (QWidget* w : {static_cast<QWidget*>(main.get()), static_cast<QWidget*>(setup)}) {
            testsupport::screentext::steadyScreen(*w);
            EXPECT_EQ(frameCornerOnX(*w),
                      std::to_string(c.shown.x()) + "," + std::to_string(c.shown.y()))
                << screen << " " << testsupport::shortClassName(*w);
            testsupport::screentext::grabScreen().save(QString::fromStdString(
                testsupport::artefactPath(screen + "-" + std::to_string(c.shown.x()) + "-" +
                                          testsupport::shortClassName(*w) + ".png")));
        }
        main->close();
        main.reset();
        testsupport::settle();
        std::filesystem::remove(window.folder.file("Sample.krv"));
        for (const char* key : {"WindowLeft", "ADWinLeft"})
            EXPECT_EQ(window.key("Quelvor", key), left) << key;
        for (const char* key : {"WindowTop", "ADWinTop"})
            EXPECT_EQ(window.key("Quelvor", key), top) << key;
    }
}

// The digital selection window, larger than a 640 x 480 screen as designed,
// shows whole on the screen: its frame on it and every control within the
// part of the window the screen shows, none scrolled out of view; and every
// text reads.
TEST_F(QuelvorScreen, DigitalWindowShowsWholeWithoutScrolling)
{
    open({}, {"Sample.krv"});
    main->DigitalMenuMenu_Click();
    auto* digital = main->findChild<quelvor::program::ui::DigitalMenuForm*>();
    ASSERT_NE(digital, nullptr);
    testsupport::screentext::steadyScreen(*digital);
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(desk.contains(digital->frameGeometry()));
    // The part of a control the window shows: its rectangle within each
    // parent's (a scrolling area's too) and the screen.
    auto shown = [&](const QWidget& control) {
        QRect r(control.mapToGlobal(QPoint(0, 0)), control.size());
        for (const QWidget* w = control.parentWidget(); w != nullptr; w = w->parentWidget())
            r &= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        return r & desk;
    };
    std::vector<QWidget*> controls{digital->Label1, digital->DigitalParamList};
    controls.insert(controls.end(), digital->DigitalCheck.begin(), digital->DigitalCheck.end());
    for (QPushButton* b : digital->findChildren<QPushButton*>())
        controls.push_back(b);
    for (const QWidget* c : controls) {
        const auto* button = qobject_cast<const QAbstractButton*>(c);
        EXPECT_EQ(shown(*c).size(), c->size())
            << testsupport::shortClassName(*c) << " "
            << (button ? button->text().toStdString() : std::string()) << " at "
            << c->mapToGlobal(QPoint(0, 0)).x() << "," << c->mapToGlobal(QPoint(0, 0)).y();
    }
    found.check(*digital, screen + ": ", grabName(*digital));
    EXPECT_EQ(found.report(), "");
}

namespace {

// The screen's pixels of the cursor frame's blue inside a control.
int bluePixels(const QImage& screen, const QWidget& control)
{
    const QRect area(control.mapToGlobal(QPoint()), control.size());
    int count = 0;
    const QRect r = area.intersected(screen.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = screen.pixelColor(x, y);
            count += c.blue() > 200 && c.red() < 60 && c.green() < 60;
        }
    return count;
}

} // namespace

// On the screen, after a new open: no blue cursor frame of the record before
// is left on the plot.
TEST_F(QuelvorScreen, ANewOpenLeavesNoCursorFrame)
{
    const auto sample = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv";
    std::filesystem::copy_file(sample, window.folder.file("Sample.krv"));
    open({window.folder.file("Sample.krv")});
    auto& d = main->session().display();
    auto& pic = *main->PicturePlot[0];
    const auto& axis = main->session().records().SampleTimeAxis;
    const QPointF at(pic.surface().toDeviceX(axis[100]),
                     pic.surface().toDeviceY(1.5 * d.AnalogPlotHeight));
    for (const auto& [type, buttons] :
         {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
          std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons()},
          std::pair{QEvent::MouseButtonDblClick, Qt::MouseButtons(Qt::LeftButton)},
          std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons()}}) {
        QMouseEvent e(type, at, pic.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&pic, &e);
    }
    // The bar the press placed is blue too: gone before the frame is looked at.
    main->mnuRemoveVBars->trigger();
    QImage screen = testsupport::screentext::steadyScreen(*main);
    ASSERT_GT(bluePixels(screen, pic), 200) << "the cursor frame, placed";

    dialogs.answerOpen(window.folder.file("Sample.krv"));
    main->OpenFileMenu->trigger();
    screen = testsupport::screentext::steadyScreen(*main);
    screen.save(QString::fromStdString(testsupport::artefactPath(this->screen + "-reopened.png")));
    EXPECT_EQ(bluePixels(screen, pic), 0) << "a cursor frame after the open";
    EXPECT_EQ(main->Text1->text().toStdString(), "");
}

// A secondary record refused on the command line (a KRV record of a 1 A relay
// beside the sample record, a 5 A relay's) leaves no magenta header lines on
// the plot.
TEST_F(QuelvorScreen, ARefusedSecondaryLeavesNoMagentaLines)
{
    const auto sample = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv";
    std::filesystem::copy_file(sample, window.folder.file("Sample.krv"));
    fixtures::KrvRecordSpec oneAmp;
    oneAmp.firmwareCode = 231;
    oneAmp.ratedCurrent = 1;
    oneAmp.samples.resize(60);
    const auto bytes = fixtures::writeKrvRecord(oneAmp);
    std::ofstream(window.folder.file("OneAmp.krv"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // While the refusal waits for the user, the window manager frames the
    // window, which plots it.
    WaitingDialogService waiting{"Quelvor32"};
    ControlForm::Options options;
    options.installedPrinters = &noPrinters;
    options.openUrl = [](const std::string&) { return true; };
    options.arguments = {window.folder.file("Sample.krv"), window.folder.file("OneAmp.krv")};
    options.dialogs = &waiting;
    main = testsupport::MainWindowUnderTest(options);
    main->Form_Load();
    testsupport::settle();
    ASSERT_FALSE(waiting.messageTexts().empty());
    EXPECT_NE(waiting.messageTexts().back().find("1Amp or 5Amp"), std::string::npos);
    ASSERT_EQ(main->session().records().OscFile[0].FileName, "Sample.KRV");
    ASSERT_TRUE(main->session().records().OscFile[1].isEmpty());
    const QImage screen = testsupport::screentext::steadyScreen(*main);
    screen.save(QString::fromStdString(testsupport::artefactPath(this->screen + "-refused.png")));
    EXPECT_EQ(magentaPixels(screen, *main->PicturePlot[0]), 0);
}

namespace {

// The screen's image as the X server shows it, and where a point of a
// control (in its own device-independent pixels) is on it.
struct ScreenImage
{
    QImage image;
    double ratio = 1;

    QPoint at(const QWidget& control, QPointF p) const
    {
        const QPointF global = control.mapToGlobal(p);
        return QPoint(static_cast<int>(std::floor(global.x() * ratio)),
                      static_cast<int>(std::floor(global.y() * ratio)));
    }
    bool inside(QPoint p) const { return image.rect().contains(p); }
    bool dark(QPoint p) const { return inside(p) && qGray(image.pixel(p)) < 128; }
};

ScreenImage screenOf(QWidget& window)
{
    ScreenImage s;
    s.image = testsupport::screentext::steadyScreen(window);
    s.ratio = window.devicePixelRatioF();
    s.image.setDevicePixelRatio(1);
    return s;
}

// The pieces of touching pixels (a pixel touches its eight neighbours) of
// the pixels `in` takes, each as the box around it.
template <typename In>
std::vector<QRect> piecesOf(const QRect& area, In in)
{
    std::vector<char> seen(static_cast<std::size_t>(area.width() * area.height()), 0);
    auto index = [&](QPoint p) {
        return static_cast<std::size_t>((p.y() - area.top()) * area.width() + p.x() - area.left());
    };
    std::vector<QRect> pieces;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!in(QPoint(x, y)) || seen[index(QPoint(x, y))])
                continue;
            QRect box(x, y, 1, 1);
            std::vector<QPoint> todo{{x, y}};
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                if (!area.contains(p) || seen[index(p)] || !in(p))
                    continue;
                seen[index(p)] = 1;
                box |= QRect(p, QSize(1, 1));
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        todo.emplace_back(p.x() + dx, p.y() + dy);
            }
            pieces.push_back(box);
        }
    return pieces;
}

} // namespace

// Each band's trace on the screen is one line: the secondary record's
// magenta trace is one piece of touching pixels per band (or with the
// neighbouring band's where they cross), from the left end to the right, at each size of the window
// (on a screen of twice the pixels the traces are drawn with the screen's pixels, from the columns
// of a record longer than the picture is wide).
namespace {

void expectEachTraceInOnePiece(QuelvorScreen& t)
{
    const auto sample = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv";
    std::filesystem::copy_file(sample, t.window.folder.file("Sample.krv"));
    std::filesystem::copy_file(sample, t.window.folder.file("S2.krv"));
    t.open({t.window.folder.file("Sample.krv"), t.window.folder.file("S2.krv")});
    ASSERT_TRUE(t.main->session().secondaryFileOpen());
    // The secondary's traces alone: the reference's black of the band below
    // would cross them.
    t.main->mnuDisplayOsc1->trigger();
    ASSERT_FALSE(t.main->mnuDisplayOsc1->isChecked());
    for (const int index : {5, 2, 0}) {
        const std::string size = std::to_string(50 + 10 * index) + " %";
        SCOPED_TRACE(size);
        t.main->mnuPercentFullScreen_Click(index);
        t.main->CommandPlot_Click();
        const ScreenImage screen = screenOf(*t.main);
        screen.image.save(QString::fromStdString(
            testsupport::artefactPath(t.screen + "-traces-" + std::to_string(index) + ".png")));
        auto& pic = *t.main->PicturePlot[0];
        const auto& d = t.main->session().display();
        const auto& axis = t.main->session().records().SampleTimeAxis;
        // Left of the black end marks drawn over the traces' last pixels and
        // of the header's magenta lines.
        const double end = pic.surface().toDeviceX(axis[static_cast<std::size_t>(d.PlotEndSample)]);
        const double tick =
            end - pic.surface().toDeviceX(axis[static_cast<std::size_t>(d.PlotEndSample)] -
                                          (axis[static_cast<std::size_t>(d.PlotEndSample)] -
                                           axis[static_cast<std::size_t>(d.PlotStartSample)]) /
                                              50);
        // Right of the rulers, which a trace leaving its band passes under.
        const double start =
            pic.surface().toDeviceX(axis[static_cast<std::size_t>(d.PlotStartSample)]);
        const QRect area(screen.at(pic, QPointF(start + 2, 0)),
                         screen.at(pic, QPointF(end - tick - 2, pic.height() - 1)));
        ASSERT_TRUE(screen.image.rect().contains(area)) << size;
        const std::vector<QRect> pieces = piecesOf(area, [&](QPoint p) {
            const QColor c = screen.image.pixelColor(p);
            return c.red() > 180 && c.blue() > 180 && c.green() < 120;
        });
        // The traces run the whole width; neighbouring bands' may touch.
        EXPECT_GE(pieces.size(), 1u);
        EXPECT_LE(pieces.size(), static_cast<std::size_t>(d.AnalogPlotCount));
        for (const QRect& piece : pieces)
            EXPECT_GE(piece.width(), area.width() * 9 / 10)
                << t.screen << " ratio " << screen.ratio << ": a piece at " << piece.x() << ","
                << piece.y() << " " << piece.width() << "x" << piece.height();
    }
}

} // namespace

TEST_F(QuelvorScreen, EachTraceIsOnePiece)
{
    expectEachTraceInOnePiece(*this);
}

namespace {

// The same on a screen of twice the pixels (Qt's scale factor 2).
struct QuelvorScreenHighDpi : QuelvorScreen
{
};

} // namespace

TEST_F(QuelvorScreenHighDpi, EachTraceIsOnePiece)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2);
    expectEachTraceInOnePiece(*this);
}

namespace {

// The pixels a drawn text's letters take on the screen: the text drawn again
// alone in its font where the picture drew it (whole pixels, as the surface
// places text), in screen pixels.
std::vector<QPoint> inkOf(const testsupport::DrawnText& t, const ScreenImage& screen)
{
    const QFontMetrics m(t.font);
    QImage alone(m.horizontalAdvance(t.text) + 4, m.height() + 4, QImage::Format_ARGB32);
    alone.fill(Qt::transparent);
    {
        QPainter p(&alone);
        p.setFont(t.font);
        p.setPen(Qt::black);
        p.drawText(QPointF(0, m.ascent()), t.text);
    }
    const QPoint origin = screen.at(
        *t.picture, QPointF(std::floor(t.topLeft.x() + 0.5), std::floor(t.topLeft.y() + 0.5)));
    std::vector<QPoint> ink;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            if (qAlpha(alone.pixel(x, y)) > 0)
                ink.push_back(origin + QPoint(x, y));
    return ink;
}

// The height of the screen's dark or coloured pixels of a text's first
// letter (a capital or a digit): its letters' height as the screen shows it,
// in the screen's pixels.
int firstLetterHeight(const testsupport::DrawnText& t, const ScreenImage& screen)
{
    const QFontMetrics m(t.font);
    const QPoint origin = screen.at(*t.picture, t.topLeft);
    const auto width = static_cast<int>(m.horizontalAdvance(t.text.left(1)) * screen.ratio);
    const auto height = static_cast<int>(m.height() * screen.ratio);
    int top = -1, bottom = -1;
    for (int y = origin.y(); y < origin.y() + height; ++y)
        for (int x = origin.x(); x < origin.x() + width; ++x) {
            const QPoint p(x, y);
            if (!screen.inside(p))
                continue;
            const QColor c = screen.image.pixelColor(p);
            if (c.lightness() < 200 || c.saturation() > 120) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
    return top < 0 ? 0 : bottom - top + 1;
}

} // namespace

// At 100, 70 and 50 %, on the screen: no cycle or half-cycle mark of the
// time scale cuts or touches the characters of a cycle number, the negative
// numbers of the cycles before time zero too (their "-" stands where another
// number has its leading blank, next to its own mark), and the header lines
// and the channel names each show their letters at one height, a line or
// name too long for its room no smaller than its neighbours.
TEST_F(QuelvorScreen, TimeScaleNumbersClearAndTextsOfOneHeight)
{
    const auto sample = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv";
    std::filesystem::copy_file(sample, window.folder.file("Sample.krv"));
    std::filesystem::copy_file(sample, window.folder.file("Secondary.krv"));
    open({window.folder.file("Sample.krv"), window.folder.file("Secondary.krv")});
    ASSERT_TRUE(main->session().secondaryFileOpen());
    const auto& records = main->session().records();
    const int perCycle = records.SamplesPerCycle;
    const int zero = records.OscFile[0].TimeZeroSample;
    ASSERT_EQ(perCycle % 2, 0);
    for (const int index : {5, 2, 0}) {
        const std::string size = screen + " at " + std::to_string(50 + 10 * index) + " %";
        main->mnuPercentFullScreen_Click(index);
        main->CommandPlot_Click();
        const ScreenImage shown = screenOf(*main);
        shown.image.save(QString::fromStdString(
            testsupport::artefactPath(screen + "-scale-" + std::to_string(index) + ".png")));
        const auto texts = plotTexts(*main);

        // The numbers' letters, and the cycle and half-cycle marks' columns.
        auto& scale = *main->PictureHScale;
        std::set<std::pair<int, int>> letters;
        int numbers = 0, negatives = 0;
        for (const auto& t : texts) {
            bool number = false;
            const int value = t.text.trimmed().toInt(&number);
            if (t.picture != &scale || !number)
                continue;
            ++numbers;
            negatives += value < 0 ? 1 : 0;
            for (const QPoint& p : inkOf(t, shown))
                letters.insert({p.x(), p.y()});
        }
        EXPECT_GE(numbers, 5) << size;
        // A thinned scale may number no cycle before time zero; the full one does.
        if (index == 5) {
            EXPECT_GE(negatives, 1) << size << ": the record's cycles before time zero";
        }
        const int top = shown.at(scale, QPointF(0, scale.surface().toDeviceY(0) + 2)).y();
        const int bottom = shown.at(scale, QPointF(0, scale.surface().toDeviceY(390) - 2)).y();
        const auto& d = main->session().display();
        for (int s = d.PlotStartSample; s <= d.PlotEndSample; ++s) {
            const int phase = ((s - zero) % perCycle + perCycle) % perCycle;
            if (phase != 0 && phase != perCycle / 2)
                continue;
            const double x = std::floor(
                scale.surface().toDeviceX(records.SampleTimeAxis[static_cast<std::size_t>(s)]) +
                0.5);
            const int column = shown.at(scale, QPointF(x, 0)).x();
            for (int y = top; y <= bottom; ++y) {
                const QPoint p(column, y);
                if (!shown.dark(p) || letters.count({p.x(), p.y()}))
                    continue;
                // A pixel of the mark beside a letter's.
                bool beside = false;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        beside = beside || letters.count({p.x() + dx, p.y() + dy}) > 0;
                if (beside) {
                    ADD_FAILURE() << size << ": the " << (phase == 0 ? "cycle" : "half-cycle")
                                  << " mark of sample " << s << " (cycle "
                                  << (s - zero - phase) / perCycle << ") meets a number at "
                                  << p.x() << "," << p.y();
                    break;
                }
            }
        }

        // One height for the header's lines and one for the names.
        std::vector<std::pair<std::string, int>> header, names;
        // The names stand left of the traces, the header right of them.
        const double column = main->PicturePlot[0]->surface().toDeviceX(d.NotesColumnX);
        const double traces = main->PicturePlot[0]->surface().toDeviceX(
            records.SampleTimeAxis[static_cast<std::size_t>(d.PlotStartSample)]);
        for (const auto& t : texts) {
            if (t.picture != main->PicturePlot[0] || t.text.isEmpty() || t.text[0] == ' ')
                continue;
            const std::string text = t.text.toStdString();
            // A name cut down to its ellipsis has no first letter to measure.
            const bool cut = t.text[0] == QChar(0x2026);
            if (t.topLeft.x() >= column - 1)
                header.emplace_back(text, firstLetterHeight(t, shown));
            else if (t.topLeft.x() < traces)
                names.emplace_back(text, cut ? -1 : firstLetterHeight(t, shown));
        }
        ASSERT_GE(header.size(), 10u) << size;
        EXPECT_NE(std::find_if(header.begin(), header.end(),
                               [](const auto& h) { return h.first.rfind("Sec. File: ", 0) == 0; }),
                  header.end())
            << size;
        ASSERT_GE(names.size(), 8u) << size;
        for (const auto* group : {&header, &names}) {
            std::vector<int> heights;
            for (const auto& [text, height] : *group)
                if (height >= 0)
                    heights.push_back(height);
            std::sort(heights.begin(), heights.end());
            const int usual = heights[heights.size() / 2];
            for (const auto& [text, height] : *group)
                EXPECT_TRUE(height < 0 || std::abs(height - usual) <= 1)
                    << size << ": \"" << text << "\" " << height << " pixels high, the others "
                    << usual;
        }
    }
}

namespace {

// The screen rows and columns a text's letters take, as a box.
QRect inkBox(const testsupport::DrawnText& t, const ScreenImage& screen)
{
    QRect box;
    for (const QPoint& p : inkOf(t, screen))
        box |= QRect(p, QSize(1, 1));
    return box;
}

// On the sample record beside a copy of itself, at each size given: no
// channel name broken inside a word ("3I" over "o"); the header lines each
// below the one before, none over another, each within the picture and cut
// short ("…") only at the smallest size; no two cycle numbers running
// together (two pixels at least between their letters).
void expectPlotTextsWhole(QuelvorScreen& t, const std::vector<int>& indexes)
{
    const auto sample = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv";
    std::filesystem::copy_file(sample, t.window.folder.file("Sample.krv"));
    std::filesystem::copy_file(sample, t.window.folder.file("Sample2.krv"));
    t.open({t.window.folder.file("Sample.krv"), t.window.folder.file("Sample2.krv")});
    ASSERT_TRUE(t.main->session().secondaryFileOpen());
    const auto& names = t.main->session().records().AnalogChannelNames;
    auto& analog = *t.main->PicturePlot[0];
    auto& scale = *t.main->PictureHScale;
    for (const int index : indexes) {
        const std::string size = t.screen + " ratio " +
                                 std::to_string(t.main->devicePixelRatioF()) + " at " +
                                 std::to_string(50 + 10 * index) + " %";
        SCOPED_TRACE(size);
        t.main->mnuPercentFullScreen_Click(index);
        t.main->CommandPlot_Click();
        const ScreenImage shown = screenOf(*t.main);
        shown.image.save(QString::fromStdString(testsupport::artefactPath(
            t.screen + "-whole-" + std::to_string(static_cast<int>(shown.ratio)) + "-" +
            std::to_string(index) + ".png")));
        const auto texts = plotTexts(*t.main);
        EXPECT_EQ(brokenWords(texts, {names.begin(), names.end()}), std::vector<std::string>{});

        const auto& d = t.main->session().display();
        const double column = analog.surface().toDeviceX(d.NotesColumnX);
        const QRect picture(shown.at(analog, QPointF(0, 0)),
                            shown.at(analog, QPointF(analog.width(), analog.height())));
        // The smallest size the plot prints in, in the picture's pixels.
        QFont smallest;
        smallest.setPixelSize(static_cast<int>(std::lround(4.0 * analog.logicalDpiY() / 72)));
        std::vector<std::pair<QString, QRect>> header;
        std::vector<std::pair<QString, QRect>> numbers;
        for (const auto& text : texts) {
            const QString line = text.text.trimmed();
            if (line.isEmpty())
                continue;
            bool number = false;
            line.toInt(&number);
            if (text.picture == &analog && text.topLeft.x() >= column - 1 &&
                text.topLeft.y() >= 0 && text.topLeft.y() < analog.height()) {
                header.emplace_back(line, inkBox(text, shown));
                EXPECT_LE(header.back().second.right(), picture.right())
                    << "\"" << line.toStdString() << "\" past the picture's edge";
                if (line.contains(QChar(0x2026))) {
                    EXPECT_LE(text.font.pixelSize(), smallest.pixelSize())
                        << "\"" << line.toStdString() << "\" cut short at " << text.font.pixelSize()
                        << " pixels, a smaller size would fit more";
                }
            } else if (text.picture == &scale && number) {
                numbers.emplace_back(line, inkBox(text, shown));
            }
        }
        ASSERT_GE(header.size(), 10u);
        for (std::size_t i = 1; i < header.size(); ++i)
            EXPECT_GT(header[i].second.top(), header[i - 1].second.bottom())
                << "\"" << header[i].first.toStdString() << "\" over \""
                << header[i - 1].first.toStdString() << "\"";
        ASSERT_GE(numbers.size(), 3u);
        std::sort(numbers.begin(), numbers.end(),
                  [](const auto& a, const auto& b) { return a.second.left() < b.second.left(); });
        for (std::size_t i = 1; i < numbers.size(); ++i)
            EXPECT_GE(numbers[i].second.left() - numbers[i - 1].second.right(), 3)
                << "the cycle numbers " << numbers[i - 1].first.toStdString() << " and "
                << numbers[i].first.toStdString() << " run together";
    }
}

} // namespace

// 100 %, 70 % and a stored 50 % (the least a small screen's menu offers is
// 70 %).
TEST_F(QuelvorScreen, ChannelNamesHeaderAndCycleNumbersWhole)
{
    expectPlotTextsWhole(*this, {5, 2, 0});
}

// On a screen of twice the pixels the program sees 512 x 384.
TEST_F(QuelvorScreenHighDpi, ChannelNamesHeaderAndCycleNumbersWhole)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2);
    expectPlotTextsWhole(*this, {5});
}

// On a screen of twice the pixels (the program sees 512 x 384) at every
// size, the 50 % and 60 % a stored scale gives too: each caption of the
// control panel (buttons, options, labels, frame titles) shows whole on the
// screen's image.
TEST_F(QuelvorScreenHighDpi, PanelCaptionsWholeAtEverySize)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2);
    const auto sample = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv";
    std::filesystem::copy_file(sample, window.folder.file("Sample.krv"));
    open({window.folder.file("Sample.krv")});
    for (const int i : {5, 4, 3, 2, 1, 0}) {
        main->mnuPercentFullScreen_Click(i);
        main->CommandPlot_Click();
        found.check(*main, screen + " ratio 2 at " + std::to_string(50 + 10 * i) + " %: ",
                    grabName(*main, "scale2"));
    }
    // The read-outs' values are narrowed and made smaller on their own.
    std::string captions;
    std::istringstream lines(found.report());
    for (std::string line; std::getline(lines, line);)
        if (line.find(": QLineEdit '") == std::string::npos)
            captions += line + "\n";
    EXPECT_EQ(captions, "");
}

namespace {

// At each size of the window the time scale's lower rule shows on the
// screen: a row of the scale's lower part, inside the part of the picture
// the window shows, dark across nearly the whole drawn range. The short ticks
// of the lower part stand apart, so only the rule makes such a row.
void expectLowerRuleShown(QuelvorScreen& t, const std::vector<int>& indexes)
{
    const auto sample = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv";
    std::filesystem::copy_file(sample, t.window.folder.file("Sample.krv"));
    t.open({t.window.folder.file("Sample.krv")});
    auto& scale = *t.main->PictureHScale;
    const auto& records = t.main->session().records();
    for (const int index : indexes) {
        t.main->mnuPercentFullScreen_Click(index);
        t.main->CommandPlot_Click();
        const ScreenImage shown = screenOf(*t.main);
        const std::string size = t.screen + " ratio " + std::to_string(shown.ratio) + " at " +
                                 std::to_string(50 + 10 * index) + " %";
        shown.image.save(QString::fromStdString(testsupport::artefactPath(
            t.screen + "-rule-" + std::to_string(static_cast<int>(shown.ratio)) + "-" +
            std::to_string(index) + ".png")));
        const auto& d = t.main->session().display();
        const auto& surface = scale.surface();
        const auto xOf = [&](int s) {
            return surface.toDeviceX(records.SampleTimeAxis[static_cast<std::size_t>(s)]);
        };
        const int left = shown.at(scale, QPointF(xOf(d.PlotStartSample), 0)).x();
        const int right = shown.at(scale, QPointF(xOf(d.PlotEndSample), 0)).x();
        ASSERT_GT(right - left, 100) << size;
        // The rows of the picture below its numbers that the window shows.
        const QRect visible = scale.visibleRegion().boundingRect();
        const int from = shown.at(scale, QPointF(0, surface.toDeviceY(300))).y();
        const int to = shown.at(scale, QPointF(0, visible.bottom() + 1)).y() - 1;
        int best = 0;
        for (int y = from; y <= to; ++y) {
            int dark = 0;
            for (int x = left; x <= right; ++x)
                dark += shown.dark(QPoint(x, y)) ? 1 : 0;
            best = std::max(best, dark);
        }
        EXPECT_GE(best, (right - left + 1) * 9 / 10)
            << size << ": no rule in the screen rows " << from << " to " << to << " (picture "
            << scale.height() << " high, shown " << visible.height() << ", image "
            << surface.deviceHeight() << ")";
    }
}

} // namespace

TEST_F(QuelvorScreen, TimeScaleLowerRuleShown)
{
    expectLowerRuleShown(*this, {5, 4, 3, 2, 1, 0});
}

// The program sees a screen of 512 x 384.
TEST_F(QuelvorScreenHighDpi, TimeScaleLowerRuleShown)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2);
    expectLowerRuleShown(*this, {5, 4, 3, 2, 1, 0});
}

// At 100, 70 and 50 %, on the screen: the digital rows' names show their
// letters at one height. "Phase Selection Zone Ground A", too long for the
// text column, printed smaller than "Z1 Ground A" and "FP Ground A" beside it;
// it goes on lines of its own in their size.
TEST_F(QuelvorScreen, DigitalRowNamesOfOneHeight)
{
    const auto sample = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv";
    std::filesystem::copy_file(sample, window.folder.file("Sample.krv"));
    open({window.folder.file("Sample.krv")});
    auto& records = main->session().records();
    // Only these rows on show.
    const std::set<std::string> shown = {"Z1 Ground A", "FP Ground A",
                                         "Phase Selection Zone Ground A"};
    std::size_t found = 0;
    for (auto& group : records.DigitalTraces) {
        group.AnyBitDisplayed = 0;
        for (auto& bit : group.Bits) {
            bit.Displayed = shown.count(bit.BitName) != 0 ? 1 : 0;
            if (bit.Displayed == 1) {
                group.AnyBitDisplayed = -1;
                ++found;
            }
        }
    }
    ASSERT_EQ(found, shown.size());
    if (!main->mnuShowDigitalPlots->isChecked())
        main->mnuShowDigitalPlots->trigger();
    ASSERT_TRUE(main->PicturePlot[1]->isVisible());
    for (const int index : {5, 2, 0}) {
        const std::string size = screen + " at " + std::to_string(50 + 10 * index) + " %";
        SCOPED_TRACE(size);
        main->mnuPercentFullScreen_Click(index);
        main->CommandPlot_Click();
        const ScreenImage onScreen = screenOf(*main);
        onScreen.image.save(QString::fromStdString(testsupport::artefactPath(
            screen + "-digital-names-" + std::to_string(index) + ".png")));
        struct Name
        {
            std::string text;
            QFont font;
            int height;
        };
        // A name, or a line of whole words of one.
        const auto isName = [&](const QString& text) {
            for (const std::string& name : shown)
                if ((QLatin1Char(' ') + QString::fromStdString(name) + QLatin1Char(' '))
                        .contains(QLatin1Char(' ') + text + QLatin1Char(' ')))
                    return true;
            return false;
        };
        std::vector<Name> names;
        QString spelt;
        for (const auto& t : plotTexts(*main))
            if (t.picture == main->PicturePlot[1] && isName(t.text)) {
                names.push_back({t.text.toStdString(), t.font, firstLetterHeight(t, onScreen)});
                spelt += t.text;
            }
        ASSERT_GE(names.size(), shown.size());
        EXPECT_EQ(spelt.remove(QLatin1Char(' ')).size(), 9 + 9 + 25) << "the names whole";
        int tallest = 0;
        for (const Name& n : names)
            tallest = std::max(tallest, n.height);
        for (const Name& n : names) {
            EXPECT_EQ(n.font.pointSizeF(), names.front().font.pointSizeF()) << n.text;
            EXPECT_EQ(n.font.pixelSize(), names.front().font.pixelSize()) << n.text;
            // Letters under six pixels (the smallest size on a small screen)
            // reach into the next row's and differ by a pixel with their
            // shape: there the drawn sizes tell.
            if (tallest >= 6) {
                EXPECT_EQ(n.height, tallest)
                    << "\"" << n.text << "\" " << n.height << " pixels high, another " << tallest;
            }
        }
    }
}

namespace {

// Two COMTRADE records of other channels side by side, each channel of
// either doing its work in a cycle of its own (writeChannelSlotRecord), the
// secondary's of the opposite sign, so that neither covers the other.
using RowChannel = fixtures::SlotChannel;
constexpr int kCycle = fixtures::kSlotCycleSamples;

const std::vector<RowChannel> kTwelve{{"IA", true},  {"IB", true},  {"IC", true},  {"IP", true},
                                      {"I0", true},  {"I2", true},  {"VA", false}, {"VB", false},
                                      {"VC", false}, {"VS", false}, {"V0", false}, {"V2", false}};
const std::vector<RowChannel> kEight{{"IA", true},  {"IB", true},  {"IC", true},  {"IN", true},
                                     {"VA", false}, {"VB", false}, {"VC", false}, {"VN", false}};

bool black(const QColor& c)
{
    return c.lightness() < 90 && c.saturation() < 60;
}

bool magenta(const QColor& c)
{
    return c.red() > 180 && c.blue() > 180 && c.green() < 120;
}

// Of a drawn text's letters on the screen: how many are in each record's
// colour (black, magenta).
std::array<int, 2> inkColours(const testsupport::DrawnText& t, const ScreenImage& screen)
{
    std::array<int, 2> n{};
    for (const QPoint& p : inkOf(t, screen))
        if (screen.inside(p)) {
            const QColor c = screen.image.pixelColor(p);
            n[0] += black(c) ? 1 : 0;
            n[1] += magenta(c) ? 1 : 0;
        }
    return n;
}

// The pair opened from the command line, each trace and name looked at on
// the screen: the analog figures with the digital area hidden (all of them
// in view), then the digital rows. `digitalRows`: each expected row's name
// and whose traces it draws.
struct DigitalRowSeen
{
    std::string name;
    std::array<bool, 2> records;
};

// The digital rows replotted and looked at on the screen: the names drawn
// are those of `digitalRows`, in order, each in its record's colour, and
// each row shows the traces of the records it names, and only those.
void expectDigitalRowsSeen(QuelvorScreen& t, const std::vector<DigitalRowSeen>& digitalRows,
                           const std::string& what)
{
    t.main->CommandPlot_Click();
    const ScreenImage shown = screenOf(*t.main);
    shown.image.save(
        QString::fromStdString(testsupport::artefactPath(t.screen + "-" + what + "-rows.png")));
    const auto& d = t.main->session().display();
    const auto& axis = t.main->session().records().SampleTimeAxis;
    auto& dig = *t.main->PicturePlot[1];
    const auto& ds = dig.surface();
    std::vector<std::string> drawnNames;
    std::vector<testsupport::DrawnText> digitalTexts = plotTexts(*t.main);
    std::erase_if(digitalTexts, [&](const auto& text) { return text.picture != &dig; });
    for (const testsupport::DrawnText& text : digitalTexts)
        drawnNames.push_back(text.text.trimmed().toStdString());
    std::vector<std::string> expectedNames;
    for (const DigitalRowSeen& row : digitalRows)
        expectedNames.push_back(row.name);
    EXPECT_EQ(drawnNames, expectedNames);
    const int from = shown.at(dig, QPointF(ds.toDeviceX(axis[1]) + 2, 0)).x();
    const int to =
        shown.at(dig, QPointF(ds.toDeviceX(axis[static_cast<std::size_t>(d.PlotEndSample)]) - 2, 0))
            .x();
    for (const DigitalRowSeen& row : digitalRows) {
        SCOPED_TRACE("digital row " + row.name);
        const auto text =
            std::find_if(digitalTexts.begin(), digitalTexts.end(), [&](const auto& x) {
                return x.picture == &dig && x.text.trimmed().toStdString() == row.name;
            });
        if (text == digitalTexts.end())
            continue;
        // A row of the secondary's trace alone is named in its colour.
        EXPECT_GT(inkColours(*text, shown)[row.records[0] ? 0 : 1], 3)
            << "its name not shown in its record's colour";
        // The row's reference line lies 50 units below its name's top, the
        // secondary's 20 below that.
        const double rowTop = ds.fromDeviceY(text->topLeft.y()) + 50;
        const int top = shown.at(dig, QPointF(0, ds.toDeviceY(rowTop - 30))).y();
        const int bottom = shown.at(dig, QPointF(0, ds.toDeviceY(rowTop + 50))).y();
        std::array<int, 2> on{};
        for (int y = top; y <= bottom; ++y)
            for (int x = from; x <= to; ++x) {
                const QPoint p(x, y);
                if (!shown.inside(p))
                    continue;
                const QColor c = shown.image.pixelColor(p);
                on[0] += black(c) ? 1 : 0;
                on[1] += magenta(c) ? 1 : 0;
            }
        for (int r = 0; r < 2; ++r) {
            if (row.records[static_cast<std::size_t>(r)])
                EXPECT_GT(on[static_cast<std::size_t>(r)], 5)
                    << (r == 0 ? "the reference's" : "the secondary's") << " trace is not there";
            else
                EXPECT_EQ(on[static_cast<std::size_t>(r)], 0)
                    << (r == 0 ? "the reference's" : "the secondary's") << " trace is there";
        }
    }
    t.found.check(*t.main, t.screen + " two records: ", t.grabName(*t.main, what), digitalTexts);
    EXPECT_EQ(t.found.report(), "");
}

void expectRowsUnderTheirNames(QuelvorScreen& t,
                               const std::array<const std::vector<RowChannel>*, 2>& analogs,
                               const std::array<std::vector<std::string>, 2>& digitals,
                               const std::vector<DigitalRowSeen>& digitalRows)
{
    const std::string ref = fixtures::writeChannelSlotRecord(t.window.folder.path(), "refrec",
                                                             *analogs[0], digitals[0], 1);
    const std::string sec = fixtures::writeChannelSlotRecord(t.window.folder.path(), "secrec",
                                                             *analogs[1], digitals[1], -1);
    t.open({ref, sec});
    ASSERT_TRUE(t.main->session().secondaryFileOpen());
    ASSERT_EQ(t.main->session().records().OscFile[1].FileType, "CFG");
    if (t.main->mnuShowDigitalPlots->isChecked())
        t.main->mnuShowDigitalPlots->trigger();
    t.main->CommandPlot_Click();
    ScreenImage shown = screenOf(*t.main);
    shown.image.save(QString::fromStdString(testsupport::artefactPath(t.screen + "-rows.png")));
    auto& pic = *t.main->PicturePlot[0];
    const auto& surface = pic.surface();
    const auto& d = t.main->session().display();
    const auto& axis = t.main->session().records().SampleTimeAxis;
    const auto xOf = [&](int s) { return surface.toDeviceX(axis[static_cast<std::size_t>(s)]); };
    const std::size_t rows = std::max(analogs[0]->size(), analogs[1]->size());
    ASSERT_EQ(d.AnalogPlotCount, static_cast<int>(rows)) << "a figure per channel of either";
    const double h = d.AnalogPlotHeight;

    // The names: each record's name of channel k stands in figure k, in its
    // colour where the other record names the channel otherwise.
    const std::vector<testsupport::DrawnText> texts = plotTexts(*t.main);
    const double left = xOf(d.PlotStartSample);
    for (int r = 0; r < 2; ++r)
        for (std::size_t k = 0; k < analogs[static_cast<std::size_t>(r)]->size(); ++k) {
            const std::string& name = (*analogs[static_cast<std::size_t>(r)])[k].name;
            const auto& other = *analogs[static_cast<std::size_t>(1 - r)];
            const bool alike = k < other.size() && other[k].name == name;
            SCOPED_TRACE((r == 0 ? "reference's " : "secondary's ") + name);
            bool found = false;
            for (const testsupport::DrawnText& text : texts) {
                if (text.picture != &pic || text.text.trimmed().toStdString() != name ||
                    text.topLeft.x() >= left)
                    continue;
                const double middle =
                    surface.fromDeviceY(text.topLeft.y() + QFontMetrics(text.font).height() / 2.0);
                if (static_cast<std::size_t>(std::floor(middle / h)) != k)
                    continue;
                const std::array<int, 2> ink = inkColours(text, shown);
                found = found || (alike ? ink[0] + ink[1] > 3 : ink[r] > 3 && ink[1 - r] == 0);
            }
            EXPECT_TRUE(found) << "not shown in figure " << k << " in its record's colour";
        }

    t.found.check(*t.main, t.screen + " two records: ", t.grabName(*t.main, "analog"), texts);

    // The traces: each record's leaves its zero line only in its channel's
    // own cycle, and a record without the channel draws nothing there.
    const double x0 = xOf(d.PlotStartSample) + 3;
    const double x1 =
        xOf(d.PlotEndSample) - (xOf(d.PlotEndSample) - xOf(d.PlotStartSample)) / 50 - 3;
    for (std::size_t k = 0; k < rows; ++k) {
        const double centre = surface.toDeviceY(h * (static_cast<double>(k) + 0.5));
        const int top =
            shown.at(pic, QPointF(0, surface.toDeviceY(h * static_cast<double>(k)))).y();
        // What the window shows of the picture: the time scale covers its
        // foot.
        const int bottom = std::min(
            shown.at(pic, QPointF(0, surface.toDeviceY(h * static_cast<double>(k + 1)))).y() - 1,
            shown.at(*t.main->PictureHScale, QPointF(0, 0)).y() - 1);
        const int zero = shown.at(pic, QPointF(0, centre)).y();
        const int from = shown.at(pic, QPointF(x0, 0)).x();
        const int to = shown.at(pic, QPointF(x1, 0)).x();
        const int slotFrom =
            shown.at(pic, QPointF(xOf((static_cast<int>(k) + 2) * kCycle), 0)).x() - 3;
        const int slotTo =
            shown.at(pic, QPointF(xOf((static_cast<int>(k) + 3) * kCycle + 2), 0)).x() + 3;
        for (int r = 0; r < 2; ++r) {
            const bool has = k < analogs[static_cast<std::size_t>(r)]->size();
            int inSlot = 0, outside = 0, level = 0;
            for (int y = top; y <= bottom; ++y)
                for (int x = from; x <= to; ++x) {
                    const QPoint p(x, y);
                    if (!shown.inside(p))
                        continue;
                    const QColor c = shown.image.pixelColor(p);
                    if (!(r == 0 ? black(c) : magenta(c)))
                        continue;
                    if (std::abs(y - zero) <= 3)
                        ++level;
                    else if (x >= slotFrom && x <= slotTo)
                        ++inSlot;
                    else
                        ++outside;
                }
            SCOPED_TRACE(std::string(r == 0 ? "reference" : "secondary") + " in figure " +
                         std::to_string(k));
            if (has) {
                EXPECT_GT(inSlot, 5) << "its channel " << k << " is not drawn there";
                EXPECT_EQ(outside, 0) << "another of its channels is drawn there";
            } else {
                EXPECT_EQ(inSlot + outside + level, 0) << "it has no channel " << k;
            }
        }
    }

    // The digital rows, each under its own record's name, with the traces
    // of the records that have the channel so named there.
    t.main->mnuShowDigitalPlots->trigger();
    ASSERT_TRUE(t.main->mnuShowDigitalPlots->isChecked());
    expectDigitalRowsSeen(t, digitalRows, "digital");
}

} // namespace

namespace {

// A reference of IA01-IA06 and VA01-VA06 beside a secondary of VB01-VB06 and
// IB01-IB06, at 50, 70 and 100 %: every row's two names stand whole in
// their figure, each in its record's colour, none cut short, all at one
// size, their letters as high on the screen as the header's where the
// figures hold their lines in the header's font.
void expectEveryRowNameWhole(QuelvorScreen& t)
{
    std::vector<RowChannel> ref, sec;
    for (int k = 1; k <= 6; ++k)
        ref.push_back({"IA0" + std::to_string(k), true});
    for (int k = 1; k <= 6; ++k)
        ref.push_back({"VA0" + std::to_string(k), false});
    for (int k = 1; k <= 6; ++k)
        sec.push_back({"VB0" + std::to_string(k), false});
    for (int k = 1; k <= 6; ++k)
        sec.push_back({"IB0" + std::to_string(k), true});
    const std::array<const std::vector<RowChannel>*, 2> analogs{&ref, &sec};
    t.open({fixtures::writeChannelSlotRecord(t.window.folder.path(), "namesref", ref, {}, 1),
            fixtures::writeChannelSlotRecord(t.window.folder.path(), "namessec", sec, {}, -1)});
    ASSERT_TRUE(t.main->session().secondaryFileOpen());
    if (t.main->mnuShowDigitalPlots->isChecked())
        t.main->mnuShowDigitalPlots->trigger();
    auto& pic = *t.main->PicturePlot[0];
    for (const int index : {0, 2, 5}) {
        const std::string size = t.screen + " ratio " +
                                 std::to_string(t.main->devicePixelRatioF()) + " at " +
                                 std::to_string(50 + 10 * index) + " %";
        SCOPED_TRACE(size);
        t.main->mnuPercentFullScreen_Click(index);
        t.main->CommandPlot_Click();
        const ScreenImage shown = screenOf(*t.main);
        shown.image.save(QString::fromStdString(testsupport::artefactPath(
            t.screen + "-row-names-" + std::to_string(static_cast<int>(shown.ratio)) + "-" +
            std::to_string(index) + ".png")));
        const auto& surface = pic.surface();
        const auto& d = t.main->session().display();
        const double left =
            surface.toDeviceX(t.main->session()
                                  .records()
                                  .SampleTimeAxis[static_cast<std::size_t>(d.PlotStartSample)]);
        const double h = d.AnalogPlotHeight;
        std::set<int> sizes;
        for (const testsupport::DrawnText& text : plotTexts(*t.main))
            if (text.picture == &pic && text.topLeft.x() < left && !text.text.trimmed().isEmpty()) {
                EXPECT_FALSE(text.text.contains(QChar(0x2026)))
                    << "\"" << text.text.toStdString() << "\" cut short";
                sizes.insert(text.font.pixelSize());
            }
        EXPECT_EQ(sizes.size(), 1u) << "the names at " << sizes.size() << " sizes";
        // Where a figure holds its two names' lines in the header's font,
        // the names' letters stand as high as the header's on the screen.
        std::vector<int> headerHeights, nameHeights;
        int headerLine = 0;
        const double column = surface.toDeviceX(d.NotesColumnX);
        for (const testsupport::DrawnText& text : plotTexts(*t.main)) {
            if (text.picture != &pic || text.text.isEmpty() || !text.text[0].isLetter())
                continue;
            if (text.topLeft.x() >= column - 1) {
                headerHeights.push_back(firstLetterHeight(text, shown));
                headerLine = QFontMetrics(text.font).height();
            } else if (text.topLeft.x() < left) {
                nameHeights.push_back(firstLetterHeight(text, shown));
            }
        }
        ASSERT_FALSE(headerHeights.empty());
        ASSERT_EQ(nameHeights.size(), 24u);
        std::sort(headerHeights.begin(), headerHeights.end());
        std::sort(nameHeights.begin(), nameHeights.end());
        const int header = headerHeights[headerHeights.size() / 2];
        const double figure = surface.toDeviceY(h) - surface.toDeviceY(0);
        std::ostringstream seen;
        seen << "names " << nameHeights.front() << " to " << nameHeights.back()
             << " pixels high, the header's " << header << ", figures " << figure << " pixels high";
        SCOPED_TRACE(seen.str());
        if (figure >= 2 * headerLine) {
            EXPECT_GE(nameHeights.front(), header - 1) << "names smaller than the header's";
        }
        for (int r = 0; r < 2; ++r)
            for (std::size_t k = 0; k < 12; ++k) {
                const std::string& name = (*analogs[static_cast<std::size_t>(r)])[k].name;
                SCOPED_TRACE(name);
                bool whole = false;
                std::string seen;
                for (const testsupport::DrawnText& text : plotTexts(*t.main)) {
                    if (text.picture != &pic || text.topLeft.x() >= left ||
                        text.text.trimmed().toStdString() != name)
                        continue;
                    const double middle = surface.fromDeviceY(
                        text.topLeft.y() + QFontMetrics(text.font).height() / 2.0);
                    // Its letters on the screen, in its record's colour, left
                    // of the traces.
                    // Letters of 4 points are mostly anti-aliased: grey
                    // counts as black, pink as magenta.
                    std::array<int, 2> ink{};
                    for (const QPoint& p : inkOf(text, shown))
                        if (shown.inside(p)) {
                            const QColor c = shown.image.pixelColor(p);
                            ink[0] += c.saturation() < 60 && c.lightness() < 200 ? 1 : 0;
                            ink[1] += c.red() - c.green() > 50 && c.blue() - c.green() > 50 ? 1 : 0;
                        }
                    const QRect box = inkBox(text, shown);
                    const auto figure = static_cast<std::size_t>(std::floor(middle / h));
                    seen += " figure " + std::to_string(figure) + " ink " + std::to_string(ink[0]) +
                            "/" + std::to_string(ink[1]) + " right " + std::to_string(box.right());
                    whole = whole || (figure == k && ink[r] > 3 && ink[1 - r] == 0 &&
                                      box.right() < shown.at(pic, QPointF(left, 0)).x());
                }
                EXPECT_TRUE(whole) << "not whole in figure " << k << ":" << seen
                                   << "; the traces from " << shown.at(pic, QPointF(left, 0)).x();
            }
    }
    EXPECT_EQ(t.found.report(), "");
}

} // namespace

TEST_F(QuelvorScreen, EveryRowNameWholeAtEverySize)
{
    expectEveryRowNameWhole(*this);
}

// Both records name their first channel with a recorder's long identifier
// (63 letters, no blank), the other channels with short names: at 100 % each
// identifier is whole, on lines of its own, its underscores on the screen;
// the names of every other figure stand as high as the header's lines (the
// identifiers' figure, too low for their lines in that size, prints them
// smaller without taking the others' size).
TEST_F(QuelvorScreen, ALongChannelIdentifierKeepsEveryNameReadable)
{
    const std::string refName = "Phase_A_current_of_the_local_terminal_of_line_2_at_breaker_CT_1";
    const std::string secName = "Phase_A_current_of_the_remote_terminal_of_line_2_at_breaker_CT1";
    std::vector<RowChannel> ref, sec;
    for (int k = 1; k <= 6; ++k) {
        ref.push_back({k == 1 ? refName : "IA0" + std::to_string(k), true});
        sec.push_back({k == 1 ? secName : "IB0" + std::to_string(k), true});
    }
    for (int k = 1; k <= 6; ++k) {
        ref.push_back({"VA0" + std::to_string(k), false});
        sec.push_back({"VB0" + std::to_string(k), false});
    }
    open({fixtures::writeChannelSlotRecord(window.folder.path(), "idref", ref, {}, 1),
          fixtures::writeChannelSlotRecord(window.folder.path(), "idsec", sec, {}, -1)});
    ASSERT_TRUE(main->session().secondaryFileOpen());
    if (main->mnuShowDigitalPlots->isChecked())
        main->mnuShowDigitalPlots->trigger();
    main->mnuPercentFullScreen_Click(5);
    main->CommandPlot_Click();
    auto& pic = *main->PicturePlot[0];
    const ScreenImage shown = screenOf(*main);
    shown.image.save(
        QString::fromStdString(testsupport::artefactPath(screen + "-long-identifier.png")));
    const auto& surface = pic.surface();
    const auto& d = main->session().display();
    const double left = surface.toDeviceX(
        main->session().records().SampleTimeAxis[static_cast<std::size_t>(d.PlotStartSample)]);
    const double column = surface.toDeviceX(d.NotesColumnX);
    const double figure = surface.toDeviceY(d.AnalogPlotHeight) - surface.toDeviceY(0);
    std::vector<int> headerHeights, nameHeights;
    int headerLine = 0;
    std::vector<testsupport::DrawnText> identifier;
    for (const testsupport::DrawnText& text : plotTexts(*main)) {
        if (text.picture != &pic || text.text.trimmed().isEmpty())
            continue;
        if (text.topLeft.x() >= column - 1) {
            if (text.text[0].isLetter()) {
                headerHeights.push_back(firstLetterHeight(text, shown));
                headerLine = QFontMetrics(text.font).height();
            }
            continue;
        }
        if (text.topLeft.x() >= left)
            continue;
        SCOPED_TRACE(text.text.toStdString());
        EXPECT_FALSE(text.text.contains(QChar(0x2026))) << "cut short";
        // Left of the traces on the screen.
        EXPECT_LT(inkBox(text, shown).right(), shown.at(pic, QPointF(left, 0)).x());
        const std::string line = text.text.trimmed().toStdString();
        const auto named = [&](const std::vector<RowChannel>& channels) {
            return std::any_of(channels.begin() + 1, channels.end(),
                               [&](const RowChannel& c) { return c.name == line; });
        };
        if (named(ref) || named(sec))
            nameHeights.push_back(firstLetterHeight(text, shown)); // a short name
        else
            identifier.push_back(text); // one of the identifiers' lines
    }
    // Whole: the identifiers' lines, top to bottom, spell them.
    std::stable_sort(identifier.begin(), identifier.end(),
                     [](const auto& a, const auto& b) { return a.topLeft.y() < b.topLeft.y(); });
    std::string spelt;
    for (const testsupport::DrawnText& text : identifier) {
        spelt += text.text.trimmed().toStdString();
        // Below the baseline (the underscores) the line's ink is on the
        // screen: no other line's background covers it.
        const QPoint origin = shown.at(
            pic, QPointF(std::floor(text.topLeft.x() + 0.5), std::floor(text.topLeft.y() + 0.5)));
        const int baseline = origin.y() + QFontMetrics(text.font).ascent();
        int below = 0, inked = 0;
        for (const QPoint& p : inkOf(text, shown))
            if (p.y() > baseline && shown.inside(p)) {
                ++below;
                const QColor c = shown.image.pixelColor(p);
                inked += c.lightness() < 200 || c.saturation() > 60 ? 1 : 0;
            }
        if (text.text.contains(QLatin1Char('_'))) {
            EXPECT_GT(below, 0) << text.text.toStdString();
            EXPECT_GE(2 * inked, below)
                << "\"" << text.text.toStdString() << "\" loses its underscores: " << inked
                << " of " << below << " pixels below its baseline shown";
        }
    }
    EXPECT_EQ(spelt, refName + secName);
    ASSERT_FALSE(headerHeights.empty());
    ASSERT_EQ(nameHeights.size(), 22u);
    std::sort(headerHeights.begin(), headerHeights.end());
    const int header = headerHeights[headerHeights.size() / 2];
    SCOPED_TRACE("the header's letters " + std::to_string(header) + " pixels high, figures " +
                 std::to_string(figure));
    // The header prints in the picture's font, or smaller where its column
    // is narrow: the short names in the picture's font are as high at least.
    if (figure >= 2 * headerLine) {
        EXPECT_GE(*std::min_element(nameHeights.begin(), nameHeights.end()), header)
            << "names smaller than the header's";
    }
    EXPECT_EQ(found.report(), "");
}

TEST_F(QuelvorScreenHighDpi, EveryRowNameWholeAtEverySize)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2);
    expectEveryRowNameWhole(*this);
}

// A record whose first channel is a recorder's long identifier, which widens
// the label room to the most it takes, at 100, 70 and 50 %: the traces still
// end left of the time scale's scroll bar, and the number of the last cycle
// in view stands whole on the screen's image beside them, as a record of
// short names shows it.
TEST_F(QuelvorScreen, TheLastCycleNumberShowsBesideAWideLabelRoom)
{
    std::vector<RowChannel> channels{
        {"Phase_A_current_of_the_local_terminal_of_line_2_at_breaker_CT_1", true}};
    for (int k = 2; k <= 12; ++k)
        channels.push_back({(k <= 6 ? "IA0" : "VA0") + std::to_string(k), k <= 6});
    open({fixtures::writeChannelSlotRecord(window.folder.path(), "wide", channels, {}, 1)});
    if (main->mnuShowDigitalPlots->isChecked())
        main->mnuShowDigitalPlots->trigger();
    const auto& records = main->session().records();
    auto& pic = *main->PicturePlot[0];
    auto& scale = *main->PictureHScale;
    for (const int index : {5, 2, 0}) {
        const std::string size = screen + " at " + std::to_string(50 + 10 * index) + " %";
        SCOPED_TRACE(size);
        main->mnuPercentFullScreen_Click(index);
        main->CommandPlot_Click();
        const ScreenImage shown = screenOf(*main);
        shown.image.save(QString::fromStdString(
            testsupport::artefactPath(screen + "-last-cycle-" + std::to_string(index) + ".png")));
        const auto& d = main->session().display();
        const int bar = shown.at(*main->HScroll1, QPointF(0, 0)).x();
        const auto xOf = [&](common::ui::SurfaceWidget& w, int s) {
            const double x =
                w.surface().toDeviceX(records.SampleTimeAxis[static_cast<std::size_t>(s)]);
            return shown.at(w, QPointF(x, 0)).x();
        };
        ASSERT_LT(xOf(pic, d.PlotStartSample), xOf(pic, d.PlotEndSample));
        EXPECT_LT(xOf(pic, d.PlotEndSample), bar) << "the traces end under the scroll bar";
        EXPECT_GT(xOf(pic, d.PlotStartSample) - shown.at(pic, QPointF(0, 0)).x(),
                  (xOf(pic, d.PlotEndSample) - xOf(pic, d.PlotStartSample)) / 4)
            << "the label room is not wide";
        int last = d.PlotEndSample;
        while (quelvor::display::cycleMarkOf(last, records.OscFile[0].TimeZeroSample,
                                             records.SamplesPerCycle)
                   .kind != quelvor::display::CycleMarkKind::Cycle)
            --last;
        const int lastCycle = (last - records.OscFile[0].TimeZeroSample) / records.SamplesPerCycle;
        // The numbers on the screen, whole left of the bar: the last within
        // a step of the numbers from the last cycle.
        std::vector<int> numbers;
        for (const auto& t : plotTexts(*main)) {
            bool number = false;
            const int value = t.text.trimmed().toInt(&number);
            if (t.picture != &scale || !number)
                continue;
            // Letters of the smallest sizes are mostly grey.
            int dark = 0;
            for (const QPoint& p : inkOf(t, shown))
                dark += shown.inside(p) && shown.image.pixelColor(p).lightness() < 200 ? 1 : 0;
            EXPECT_LT(inkBox(t, shown).right(), bar) << value << " under the scroll bar";
            EXPECT_GT(dark, 3) << value << " not on the screen";
            numbers.push_back(value);
        }
        std::sort(numbers.begin(), numbers.end());
        ASSERT_GE(numbers.size(), 3u);
        const int step = numbers.back() - numbers[numbers.size() - 2];
        EXPECT_LT(lastCycle - numbers.back(), step)
            << "the last number " << numbers.back() << ", the last cycle " << lastCycle;
    }
}

// A record of twelve channels (IA, IB, IC, IP, I0, I2, VA, VB, VC, VS, V0,
// V2) and three digital channels beside one of eight (IA, IB, IC, IN, VA,
// VB, VC, VN) without any: a figure for every channel of either, each trace
// under its own record's name, the secondary's names where they differ in
// its colour; the reference's digital channels under their names.
TEST_F(QuelvorScreen, TwelveChannelsBesideEightEachUnderItsOwnName)
{
    expectRowsUnderTheirNames(
        *this, {&kTwelve, &kEight}, {{{"TRIP_A", "PICKUP", "CB_52A"}, {}}},
        {{"TRIP_A", {true, false}}, {"PICKUP", {true, false}}, {"CB_52A", {true, false}}});
}

// The other way round, the eight-channel record with digital channels of
// its own: TRIP_A, which both name alike, draws both records in one row;
// the reference's ZONE2 its own; the secondary's PICKUP and CB_52A, which
// the reference names otherwise or not at all, rows of their own.
TEST_F(QuelvorScreen, EightChannelsBesideTwelveEachUnderItsOwnName)
{
    expectRowsUnderTheirNames(*this, {&kEight, &kTwelve},
                              {{{"TRIP_A", "ZONE2"}, {"TRIP_A", "PICKUP", "CB_52A"}}},
                              {{"TRIP_A", {true, true}},
                               {"ZONE2", {true, false}},
                               {"PICKUP", {false, true}},
                               {"CB_52A", {false, true}}});
}

// The same pair, Digital > Menu, the secondary's word A chosen, "Clear All
// Bits" and "Done": the secondary's rows go, and its trace from TRIP_A's
// row; the reference's TRIP_A and ZONE2 stay with their traces. Then the
// reference's word cleared and the secondary's TRIP_A ticked: its trace
// alone.
TEST_F(QuelvorScreen, ClearAllBitsOfTheSecondarysWordLeavesTheReferencesTraces)
{
    open({fixtures::writeChannelSlotRecord(window.folder.path(), "refrec", kEight,
                                           {"TRIP_A", "ZONE2"}, 1),
          fixtures::writeChannelSlotRecord(window.folder.path(), "secrec", kTwelve,
                                           {"TRIP_A", "PICKUP", "CB_52A"}, -1)});
    ASSERT_TRUE(main->session().secondaryFileOpen());
    if (!main->mnuShowDigitalPlots->isChecked())
        main->mnuShowDigitalPlots->trigger();
    expectDigitalRowsSeen(*this,
                          {{"TRIP_A", {true, true}},
                           {"ZONE2", {true, false}},
                           {"PICKUP", {false, true}},
                           {"CB_52A", {false, true}}},
                          "before-clear");
    main->DigitalMenuMenu_Click();
    auto* menu = main->digitalMenuForm();
    ASSERT_NE(menu, nullptr);
    const auto sec =
        menu->DigitalParamList->findItems("[A] Sec. Digital Group 0", Qt::MatchExactly);
    ASSERT_EQ(sec.size(), 1);
    menu->DigitalParamList->setCurrentItem(sec.front());
    menu->ClearDigitalBitsButton->click();
    menu->DoneButton->click();
    expectDigitalRowsSeen(*this, {{"TRIP_A", {true, false}}, {"ZONE2", {true, false}}},
                          "after-clear");

    // The other way round: the reference's word cleared, the secondary's
    // TRIP_A ticked again: TRIP_A's row draws the secondary's trace alone,
    // named in its colour.
    main->DigitalMenuMenu_Click();
    const auto ref =
        menu->DigitalParamList->findItems("[A] Ref. Digital Group 0", Qt::MatchExactly);
    ASSERT_EQ(ref.size(), 1);
    menu->DigitalParamList->setCurrentItem(ref.front());
    menu->ClearDigitalBitsButton->click();
    menu->DigitalParamList->setCurrentItem(
        menu->DigitalParamList->findItems("[A] Sec. Digital Group 0", Qt::MatchExactly).front());
    ASSERT_EQ(menu->DigitalCheck[0]->text().toStdString(), "TRIP_A");
    menu->DigitalCheck[0]->click();
    menu->DoneButton->click();
    expectDigitalRowsSeen(*this, {{"TRIP_A", {false, true}}}, "reference-cleared");
}

namespace {

// The digital picture's names as the screen shows them: each drawn line's
// text, its font and its first letter's height on the screen, top to bottom.
struct NameLine
{
    QString text;
    QFont font;
    int height = 0;
};

std::vector<NameLine> digitalNameLines(QuelvorScreen& t, const ScreenImage& shown)
{
    auto& dig = *t.main->PicturePlot[1];
    std::vector<testsupport::DrawnText> texts = plotTexts(*t.main);
    std::erase_if(texts, [&](const auto& text) { return text.picture != &dig; });
    std::stable_sort(texts.begin(), texts.end(),
                     [](const auto& a, const auto& b) { return a.topLeft.y() < b.topLeft.y(); });
    std::vector<NameLine> lines;
    for (const testsupport::DrawnText& text : texts)
        lines.push_back({text.text, text.font, firstLetterHeight(text, shown)});
    return lines;
}

// The lines joined, without their blanks.
QString spelt(const std::vector<NameLine>& lines)
{
    QString text;
    for (const NameLine& line : lines)
        text += line.text;
    return text.remove(QLatin1Char(' '));
}

QString spelt(const std::vector<std::string>& names)
{
    QString text;
    for (const std::string& name : names)
        text += QString::fromStdString(name);
    return text.remove(QLatin1Char(' '));
}

} // namespace

// A reference whose digital channels have names of every length, one a
// recorder's identifier wider than the text column, beside a secondary with
// three channels of its own, at 100, 70 and 50 %: every name prints in the
// picture's font, its letters as high on the screen as any other's, the long
// ones whole on lines of their own, none cut short or drawn over (where a
// row's pitch holds a line), the rows scrolled to the foot showing the last
// name; Clear All Bits of the reference's word leaves the secondary's names
// at that height.
TEST_F(QuelvorScreen, DigitalNamesStandInOneFontWhateverTheirLength)
{
    const std::vector<std::string> ref{"DigitalChannel-Number-Three",
                                       "BreakerOpenStatusAuxContact",
                                       "TRIP_OUTPUT_ONE",
                                       "Z1 Trip",
                                       "OUT6",
                                       "Line_2_Breaker_Failure_Retrip_Phase_A_Output_Contact"};
    const std::vector<std::string> sec{"SEC_TRIP", "SEC_CLOSE", "SEC_ALARM"};
    const std::vector<RowChannel> analogs{{"IA", true}, {"IB", true}, {"VA", false}, {"VB", false}};
    open({fixtures::writeChannelSlotRecord(window.folder.path(), "digref", analogs, ref, 1),
          fixtures::writeChannelSlotRecord(window.folder.path(), "digsec", analogs, sec, -1)});
    ASSERT_TRUE(main->session().secondaryFileOpen());
    if (!main->mnuShowDigitalPlots->isChecked())
        main->mnuShowDigitalPlots->trigger();
    std::vector<std::string> all = ref;
    all.insert(all.end(), sec.begin(), sec.end());
    const QString names = spelt(all);
    auto sameLetters = [](const std::vector<NameLine>& lines, const NameLine& first) {
        for (const NameLine& line : lines) {
            SCOPED_TRACE(line.text.toStdString());
            EXPECT_EQ(line.font.pixelSize(), first.font.pixelSize());
            EXPECT_EQ(line.font.pointSizeF(), first.font.pointSizeF());
            // Letters under six pixels differ by a pixel with their shape.
            if (first.height >= 6) {
                EXPECT_EQ(line.height, first.height) << "pixels high on the screen";
            }
        }
    };
    auto& dig = *main->PicturePlot[1];
    NameLine tallest;
    for (const int index : {5, 2, 0}) {
        const std::string size = screen + " at " + std::to_string(50 + 10 * index) + " %";
        SCOPED_TRACE(size);
        main->mnuPercentFullScreen_Click(index);
        main->VScroll2->setValue(0);
        main->CommandPlot_Click();
        const ScreenImage shown = screenOf(*main);
        shown.image.save(QString::fromStdString(testsupport::artefactPath(
            screen + "-digital-lengths-" + std::to_string(index) + ".png")));
        const std::vector<NameLine> lines = digitalNameLines(*this, shown);
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(names.startsWith(spelt(lines))) << spelt(lines).toStdString();
        // The tallest first letter: a capital.
        tallest = *std::max_element(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
            return a.height < b.height;
        });
        sameLetters(lines, tallest);
        const double pitch = dig.surface().toDeviceY(90) - dig.surface().toDeviceY(0);
        if (pitch >= QFontMetrics(tallest.font).height()) {
            std::vector<testsupport::DrawnText> drawn = plotTexts(*main);
            std::erase_if(drawn, [&](const auto& t) { return t.picture != &dig; });
            found.check(*main, size + ": ", grabName(*main, "digital-lengths"), drawn);
        }

        main->VScroll2->setValue(main->VScroll2->maximum());
        const ScreenImage foot = screenOf(*main);
        foot.image.save(QString::fromStdString(testsupport::artefactPath(
            screen + "-digital-lengths-foot-" + std::to_string(index) + ".png")));
        const std::vector<NameLine> last = digitalNameLines(*this, foot);
        ASSERT_FALSE(last.empty());
        EXPECT_TRUE(names.endsWith(spelt(last)) && spelt(last).endsWith(spelt(sec)))
            << "scrolled to the foot: " << spelt(last).toStdString();
        sameLetters(last, tallest);
    }
    main->VScroll2->setValue(0);
    main->DigitalMenuMenu_Click();
    auto* menu = main->digitalMenuForm();
    ASSERT_NE(menu, nullptr);
    const auto word =
        menu->DigitalParamList->findItems("[A] Ref. Digital Group 0", Qt::MatchExactly);
    ASSERT_EQ(word.size(), 1);
    menu->DigitalParamList->setCurrentItem(word.front());
    menu->ClearDigitalBitsButton->click();
    menu->DoneButton->click();
    const std::vector<NameLine> lines = digitalNameLines(*this, screenOf(*main));
    EXPECT_EQ(spelt(lines).toStdString(), spelt(sec).toStdString());
    sameLetters(lines, tallest);
    EXPECT_EQ(found.report(), "");
}

namespace {

// Two ends of an AG fault 5 % out, bolted, the local source at 45 degrees
// against the line's 79: "Both Files" gives a resistance a little below
// zero, and the two lines under it stand whole, with the controls shown and
// without.
void expectTheNegativeResistanceLinesWhole(QuelvorScreen& t)
{
    fixtures::FaultRecordSpec spec;
    spec.distance = 0.05;
    spec.faultResistanceOhm = 0;
    spec.local.z1Ohm = std::polar(5.0, 45 * std::numbers::pi / 180);
    spec.local.z0Ohm = std::polar(8.0, 45 * std::numbers::pi / 180);
    std::vector<std::string> ends;
    for (const auto end : {fixtures::RelayEnd::Local, fixtures::RelayEnd::Remote}) {
        spec.relayAt = end;
        ends.push_back(fixtures::writeFaultKrvRecord(
            spec, t.window.folder.path(),
            end == fixtures::RelayEnd::Local ? "negloc.krv" : "negrem.krv"));
    }
    t.open(ends);
    t.main->session().display().FaultSample = spec.timeZeroSample + 3 * spec.samplesPerCycle;
    auto& analysis = t.main.program().analysis();
    analysis.showFaultForm();
    auto& form = *analysis.faultForm();
    ASSERT_TRUE(form.optDualData->isChecked());
    common::RecordingSurface drawn(form.width(), form.height());
    form.drawSummary(drawn);
    const auto texts = drawn.primitivesOf(common::PrimitiveKind::Text);
    ASSERT_TRUE(std::ranges::any_of(texts, [](const auto& text) {
        return text.text.starts_with("A resistance below zero:");
    })) << "no resistance below zero";
    t.tour.lookAtFault("negative resistance");
    analysis.showFaultForm();
    analysis.faultForm()->cmdShowControls->click();
    t.tour.lookAtFault("negative resistance, narrow");
    EXPECT_TRUE(t.dialogs.messageTexts().empty());
    EXPECT_EQ(t.found.report(), "");
}

} // namespace

TEST_F(QuelvorScreen, TheLinesUnderANegativeResistanceStandWhole)
{
    expectTheNegativeResistanceLinesWhole(*this);
}

TEST_F(QuelvorScreenHighDpi, TheLinesUnderANegativeResistanceStandWhole)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2);
    expectTheNegativeResistanceLinesWhole(*this);
}

// The COMTRADE scale dialog, moved by its user, comes back where it was left
// export after export, ten times over, as the X server holds it.
TEST_F(QuelvorScreen, TheComtradeScaleDialogComesBackWhereItWasLeft)
{
    open({}, {"Sample.krv"});
    std::string left;
    for (int again = 0; again < 10; ++again) {
        SCOPED_TRACE(again);
        main->mnuComtradeAsciiData91_Click();
        auto* scale = main->findChild<quelvor::exporting::ui::formCOMTRADEScale*>();
        ASSERT_NE(scale, nullptr);
        testsupport::screentext::steadyScreen(*scale);
        if (left.empty())
            left = testsupport::screentext::dragOnX(*scale, {40, 30});
        else
            EXPECT_EQ(frameCornerOnX(*scale), left) << screen;
        scale->optFullScaleDefault->click();
        const std::string name = "export" + std::to_string(again);
        dialogs.answerSave(window.folder.file(name + ".dat"))
            .answerSave(window.folder.file(name + ".cfg"));
        scale->btnOK_Click(); // the export; the dialog goes
        testsupport::settle();
        EXPECT_EQ(dialogs.messageTexts(), std::vector<std::string>{});
    }
    EXPECT_FALSE(left.empty());
}
