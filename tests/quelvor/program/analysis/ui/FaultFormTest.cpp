// The fault calculation window on real records opened through the main
// window: what its first activation chooses, the plot's fault press, Hide and
// Show, "Record" and the activations that follow.

#include "quelvor/program/analysis/ui/FaultForm.h"
#include "quelvor/program/analysis/ui/AnalysisWindowSet.h"

#include "common/NumberFormat.h"
#include "common/RecordingSurface.h"
#include "common/ScriptedDialogService.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/SurfaceWidget.h"
#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/program/ui/SampleMainWindow.h"

#include "support/Activations.h"
#include "support/Artefacts.h"
#include "support/OtherOrderRecord.h"
#include "support/PlainNumber.h"
#include "support/PrimaryRecord.h"
#include "support/Settle.h"
#include "support/WindowTestFolder.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"
#include "tools/fixtures/quelvor/FaultRecordGenerator.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using quelvor::program::analysis::ui::AnalysisWindowSet;
using quelvor::program::analysis::ui::FaultForm;
using quelvor::program::ui::ControlForm;

namespace {

int px(double twips)
{
    return common::ui::ScreenMetrics::twipsToPixels(twips);
}

std::string text(const QLineEdit* box)
{
    return box->text().toStdString();
}

size_t count(const std::string& haystack, const std::string& needle)
{
    size_t n = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + 1))
        ++n;
    return n;
}

// What the window has drawn on its surface: the pixels that are not its
// light-yellow background and the leftmost of them.
struct Ink
{
    int pixels = 0;
    int left = -1;
};

Ink inkOf(FaultForm& form)
{
    const QImage image = form.Surface->surface().image();
    const QRgb background = qRgb(255, 255, 192);
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) {
                ++ink.pixels;
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            }
    return ink;
}

// The summary as the window draws it, in the font it really uses: its ink
// keeps off the edges of the drawing area, which covers the window's client
// area, and from under the controls; the window with its frame lies on the
// screen.
void expectSummaryWhole(FaultForm& form, const std::string& what)
{
    const QImage image = form.Surface->surface().image();
    EXPECT_EQ(image.width(), form.width()) << what;
    EXPECT_EQ(image.height(), form.height()) << what;
    EXPECT_TRUE(form.Surface->geometry() == form.rect()) << what << ": not over the client area";
    const QRgb background = qRgb(255, 255, 192) & 0xFFFFFF;
    std::vector<QRect> controls;
    for (QWidget* c : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c != form.Surface && c->isVisibleTo(&form))
            controls.push_back(c->geometry());
    QRect ink;
    int covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == background)
                continue;
            ink |= QRect(x, y, 1, 1);
            for (const QRect& c : controls)
                covered += c.contains(x, y) ? 1 : 0;
        }
    ASSERT_FALSE(ink.isEmpty()) << what;
    EXPECT_LT(ink.right(), image.width() - 3) << what << ": cut at the right";
    EXPECT_LT(ink.bottom(), image.height() - 3) << what << ": cut at the bottom";
    EXPECT_EQ(covered, 0) << what << ": under the controls";
    const QMargins frame = common::ui::ScreenMetrics::frameMargins(form);
    const QSize screen = common::ui::ScreenMetrics::screenSizeOverride().value_or(QSize(1024, 768));
    EXPECT_TRUE(QRect(QPoint(), screen).contains(QRect(form.pos(), form.size().grownBy(frame))))
        << what << ": " << form.x() << "," << form.y() << " " << form.width() << "x"
        << form.height();
}

// The summary as the window would draw it again (its drawn-text record):
// the texts of each line joined, top to bottom.
std::vector<std::string> summaryLines(const FaultForm& form)
{
    common::RecordingSurface s(form.width(), form.height());
    form.drawSummary(s);
    std::map<long, std::string> byTop;
    for (const auto& t : s.primitivesOf(common::PrimitiveKind::Text))
        byTop[std::lround(t.device.from.y)] += t.text;
    std::vector<std::string> lines;
    for (const auto& [top, line] : byTop)
        lines.push_back(line);
    return lines;
}

// The distance in percent of the line that the two-ended summary shows.
double drawnPercent(const FaultForm& form)
{
    const std::string label = "Distance = ", unit = "% of line length";
    for (const std::string& line : summaryLines(form)) {
        const size_t at = line.find(label), end = line.find(unit);
        if (at != std::string::npos && end != std::string::npos)
            return testsupport::plainNumber(
                line.substr(at + label.size(), end - at - label.size()));
    }
    ADD_FAILURE() << "no distance in percent drawn";
    return std::nan("");
}

// A COMTRADE record of a modelled fault as a recorder without line data keeps
// it: the relays' channel order, 1200 samples a second at 60 Hz, prefault load
// up to time zero (sample 45, where its trigger stamp puts it) and the steady
// fault from it on. Writes folder/base.cfg and .dat; gives the .cfg path.
std::string writeComtradeOf(const fixtures::FaultRecordFacts& f, const std::string& folder,
                            const std::string& base)
{
    fixtures::ComtradeRecordSpec spec;
    const char* ids[12] = {"IA", "IB", "IC", "IP", "3IO", "3I2",
                           "VA", "VB", "VC", "VS", "3VO", "3V2"};
    for (int c = 0; c < 12; ++c)
        spec.analogs.push_back({ids[c], c < 6 ? "A" : "V", "0.01", "0"});
    constexpr int kTimeZero = 45;
    const double omega = 2 * std::numbers::pi * 60;
    auto counts = [&](std::complex<double> rms, double t) {
        return static_cast<int32_t>(
            std::lround(std::sqrt(2.0) * std::real(rms * std::polar(1.0, omega * t)) / 0.01));
    };
    for (int n = 1; n <= 200; ++n) {
        const double t = static_cast<double>(n - kTimeZero) / 1200;
        const bool fault = n >= kTimeZero;
        std::vector<int32_t> raw(12, 0);
        for (size_t p = 0; p < 3; ++p) {
            raw[p] = counts((fault ? f.faultI : f.prefaultI)[p], t);
            raw[6 + p] = counts((fault ? f.faultV : f.prefaultV)[p], t);
        }
        raw[4] = raw[0] + raw[1] + raw[2];
        raw[10] = raw[6] + raw[7] + raw[8];
        spec.samples.push_back({n, raw, {}});
    }
    const std::string path = folder + "/" + base + ".cfg";
    std::ofstream(path, std::ios::binary) << fixtures::comtradeConfigText(spec);
    std::ofstream(folder + "/" + base + ".dat", std::ios::binary)
        << fixtures::comtradeDataBytes(spec);
    return path;
}

// One modelled fault seen from both ends of its line, into folder as
// Local and Remote: the relays' KRV720 records, with the line data in their
// headers, or COMTRADE records without any. Gives the two paths.
std::array<std::string, 2> writeBothEnds(fixtures::FaultRecordSpec spec, const std::string& folder,
                                         bool relayRecords)
{
    std::filesystem::create_directories(folder);
    std::array<std::string, 2> paths;
    for (const auto end : {fixtures::RelayEnd::Local, fixtures::RelayEnd::Remote}) {
        spec.relayAt = end;
        const size_t slot = end == fixtures::RelayEnd::Local ? 0 : 1;
        const std::string base = slot == 0 ? "Local" : "Remote";
        paths[slot] = relayRecords
                          ? fixtures::writeFaultKrvRecord(spec, folder, base + ".krv")
                          : writeComtradeOf(fixtures::faultRecordFacts(spec), folder, base);
    }
    return paths;
}

struct FaultWindow : ::testing::Test
{
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    testsupport::MainWindowUnderTest main;
    AnalysisWindowSet* analysis = nullptr;

    void TearDown() override
    {
        if (main)
            main->close();
    }

    // Window-system events (activations) and deferred deletions delivered.
    static void settle() { testsupport::settle(); }

    std::string sample(const std::string& name = "Sample.krv") const
    {
        const std::string path = window.folder.file(name);
        std::filesystem::copy_file(std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv",
                                   path, std::filesystem::copy_options::overwrite_existing);
        return path;
    }
    std::string comtrade() const
    {
        fixtures::writeGeneratedComtrade(window.folder.path(), "Fault1", 12, 2, 200, false, true);
        return window.folder.file("Fault1.cfg");
    }

    // The main window with the records of its command line, the analysis
    // windows attached as the program attaches them.
    void open(std::vector<std::string> files)
    {
        ControlForm::Options options;
        options.arguments = std::move(files);
        options.dialogs = &dialogs;
        main = testsupport::MainWindowUnderTest(options);
        analysis = &main.program().analysis();
        main->Form_Load();
        main->show();
        settle();
        dialogs.clear();
    }

    FaultForm& form() { return *analysis->faultForm(); }
    quelvor::record::RecordState& records() { return main->session().records(); }
    quelvor::analysis::FaultAnalysisState& state() { return main->session().faultState(); }

    // The fault point chosen and the window shown, as the plot's press does.
    FaultForm& showAt(int faultSample)
    {
        main->session().display().FaultSample = faultSample;
        analysis->showFaultForm();
        settle();
        return form();
    }
    // A record opened from the File menu into its slot, over the one there.
    void reopen(const std::string& path, int slot)
    {
        dialogs.answerOpen(path);
        (slot == 0 ? main->OpenFileMenu : main->mnuOpenOsc2)->trigger();
        settle();
    }
    // The user goes to the main window and back.
    void switchBack()
    {
        main->activateWindow();
        settle();
        form().activateWindow();
        settle();
    }
    void pressPlot(int sample)
    {
        auto& picture = *main->PicturePlot[0];
        const double x =
            picture.surface().toDeviceX(records().SampleTimeAxis[static_cast<std::size_t>(sample)]);
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(x, 40), picture.mapToGlobal(QPointF(x, 40)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(&picture, &e);
        }
        settle();
    }
};

} // namespace

TEST_F(FaultWindow, FaultPressOnTheSampleRecordShowsItsAgFault)
{
    open({sample()});
    const auto before = records().OscFile[0];
    main->OptionZFault->click();
    // Late in the fault, where the offset has died away.
    pressPlot(115);
    ASSERT_NE(analysis->faultForm(), nullptr);
    FaultForm& f = form();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle().toStdString(), " Phasor Computation and Fault Location");
    EXPECT_EQ(main->session().display().FaultSample, 115);

    // Only a reference record, a KRV720 one: "File 1" with the relay's own
    // line data and phasors.
    EXPECT_TRUE(f.optOsc1Data->isChecked());
    EXPECT_EQ(f.optOsc1Data->text().toStdString(), "File: Sample.KRV");
    EXPECT_FALSE(f.optOsc2Data->isEnabled());
    EXPECT_EQ(f.optOsc2Data->text().toStdString(), "File: No File Open");
    for (QWidget* w :
         {static_cast<QWidget*>(f.optDualData), static_cast<QWidget*>(f.cbxPercentOfLineLength),
          static_cast<QWidget*>(f.cbxBasedOnLineLength)})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(f.cbxUseRelayPhasors->isEnabled());
    EXPECT_TRUE(f.cbxUseRelayPhasors->isChecked());
    EXPECT_TRUE(f.CheckPFL->isChecked());
    EXPECT_EQ(text(f.txtXOhms), common::shortestText(before.LineX1PerUnit));
    EXPECT_EQ(text(f.txtROhms), common::shortestText(before.LineR1PerUnit));
    EXPECT_EQ(text(f.TextK0), common::shortestText(before.K0Magnitude));
    EXPECT_EQ(text(f.TextK0Angle), common::shortestText(before.K0Angle));
    EXPECT_FLOAT_EQ(records().OscFile[0].LineX1PerUnit, before.LineX1PerUnit);

    // The relay's code 1 (AG) asks for the AG loop: 21.7 km of 56.
    EXPECT_EQ(state().ImpedanceFaultTypeIndex, 0);
    EXPECT_EQ(state().FaultTypeName, "AG");
    EXPECT_NEAR(state().Results.DistanceToFault, 21.7, 0.217);
    EXPECT_TRUE(f.Command3->isEnabled());
    EXPECT_TRUE(dialogs.shown().empty());

    // The summary stands right of the controls.
    const Ink ink = inkOf(f);
    EXPECT_GT(ink.pixels, 0);
    EXPECT_GE(ink.left, px(4785));
    f.grab().save(QString::fromStdString(testsupport::artefactPath("FaultForm.png")));
}

TEST_F(FaultWindow, OtherRecordsGetTheDefaultLineParametersWrittenIntoThem)
{
    open({comtrade()});
    FaultForm& f = showAt(100);
    EXPECT_TRUE(f.optOsc1Data->isChecked());
    EXPECT_EQ(text(f.txtXOhms), "3.8637");
    EXPECT_EQ(text(f.txtROhms), "1.0353");
    EXPECT_EQ(text(f.TextK0), "2");
    EXPECT_EQ(text(f.TextK0Angle), "0");
    const auto& record = records().OscFile[0];
    EXPECT_EQ(record.LineX1PerUnit, 3.8637f);
    EXPECT_EQ(record.LineR1PerUnit, 1.0353f);
    EXPECT_EQ(record.K0Magnitude, 2.0f);
    EXPECT_EQ(record.K0Angle, 0.0f);
    // No relay phasors in such a record; the prefault load stays on offer.
    EXPECT_FALSE(f.cbxUseRelayPhasors->isChecked());
    EXPECT_FALSE(f.cbxUseRelayPhasors->isEnabled());
    EXPECT_TRUE(f.CheckPFL->isEnabled());
    // No fault code: the automatic choice, and a summary drawn.
    EXPECT_EQ(state().ImpedanceFaultTypeIndex, 10);
    EXPECT_FALSE(state().FaultTypeName.empty());
    EXPECT_GT(inkOf(f).pixels, 0);
    EXPECT_TRUE(dialogs.shown().empty());

    // A reference record without prefault data takes the box away for good.
    records().OscFile[0].PrefaultLoadEffectAllowed = 0;
    f.optOsc1Data->click();
    EXPECT_FALSE(f.CheckPFL->isChecked());
    EXPECT_FALSE(f.CheckPFL->isEnabled());
    records().OscFile[0].PrefaultLoadEffectAllowed = -1;
    f.optOsc1Data->click();
    EXPECT_FALSE(f.CheckPFL->isEnabled());
}

TEST_F(FaultWindow, HideAndShowControlsResizeAndRecompute)
{
    open({sample()});
    FaultForm& f = showAt(115);
    const std::string at115 = state().FaultWindowText;
    const int wideLeft = inkOf(f).left;
    const int wideWidth = f.width();
    EXPECT_GE(wideWidth, px(FaultForm::kClientWidth));

    main->session().display().FaultSample = 110;
    f.cmdShowControls->click();
    EXPECT_EQ(f.cmdShowControls->text().toStdString(), "Show Controls");
    // Narrow, but holding the buttons' row and the summary whole.
    EXPECT_GE(f.width(), px(FaultForm::kNarrowWindowWidth - FaultForm::kFrameWidth));
    EXPECT_GE(f.width(), f.cmdShowControls->geometry().right() + 1);
    EXPECT_LT(f.width(), wideWidth);
    expectSummaryWhole(f, "narrow");
    for (QGroupBox* frame :
         {f.Frame1, f.Frame2, f.Frame3, f.Frame4, f.Frame5, f.fraFaultLocationUnits})
        EXPECT_FALSE(frame->isVisible()) << frame->title().toStdString();
    for (QPushButton* b : {f.Compute, f.Command2, f.Command3, f.cmdShowControls})
        EXPECT_TRUE(b->isVisible());
    const std::string at110 = state().FaultWindowText;
    EXPECT_NE(at110, at115);
    // The summary moved over the place of the frames, within the narrow window.
    const Ink narrow = inkOf(f);
    EXPECT_LT(narrow.left, wideLeft);
    EXPECT_LT(narrow.left, px(300));
    f.grab().save(QString::fromStdString(testsupport::artefactPath("FaultFormNarrow.png")));

    main->session().display().FaultSample = 105;
    f.cmdShowControls->click();
    EXPECT_EQ(f.cmdShowControls->text().toStdString(), "Hide Controls");
    EXPECT_EQ(f.width(), wideWidth);
    expectSummaryWhole(f, "wide");
    EXPECT_TRUE(f.Frame4->isVisible());
    EXPECT_NE(state().FaultWindowText, at110);
    EXPECT_EQ(inkOf(f).left, wideLeft);
}

// On a 1024 x 768 screen under a window manager's frame the summary shows
// whole: the sample record's, and that of a record in primary kilovolts,
// whose longer phasor texts push the currents a line down; with the
// controls shown and hidden. "(Samples 200 to" and "DC=4277.22" were cut at
// the right, the last lines at the bottom.
TEST_F(FaultWindow, SummaryShowsWholeOnTheScreen)
{
    common::ui::ScreenMetrics::setFrameMarginsOverride(QMargins(1, 24, 1, 1));
    const struct
    {
        std::string name;
        int faultSample;
    } records[] = {{"sample", 115}, {"primary", 200}};
    for (const auto& r : records) {
        open({r.name == "sample" ? sample()
                                 : testsupport::writePrimaryKvRecord(window.folder.path())});
        FaultForm& f = showAt(r.faultSample);
        f.grab().save(
            QString::fromStdString(testsupport::artefactPath("Summary-" + r.name + ".png")));
        expectSummaryWhole(f, r.name + " with the controls");
        f.cmdShowControls->click();
        settle();
        f.grab().save(
            QString::fromStdString(testsupport::artefactPath("Summary-" + r.name + "-narrow.png")));
        expectSummaryWhole(f, r.name + " without the controls");
        f.cmdShowControls->click();
        settle();
        expectSummaryWhole(f, r.name + " with the controls again");
    }
}

// On a 640 x 480 screen the window, its frame included, stays on it and
// keeps its buttons in view, the controls shown or hidden; without the
// controls the sample record's summary has the whole width and shows whole;
// with them, its long lines and a primary record's go on below and show
// whole ("(Samples 200 to" was cut at the right beside the controls).
// Without the controls a primary record's summary, its second column a line
// down, is taller than the screen: its last lines lay under the buttons.
TEST_F(FaultWindow, OnTheSmallScreenTheButtonsStayAndTheSummaryShowsWhole)
{
    common::ui::ScreenMetrics::setScreenSizeOverride(QSize(640, 480));
    const QMargins frame(1, 24, 1, 1);
    common::ui::ScreenMetrics::setFrameMarginsOverride(frame);
    const std::string relayRecord = sample();
    for (const std::string& record :
         {relayRecord, testsupport::writePrimaryKvRecord(window.folder.path())}) {
        open({record});
        FaultForm& f = showAt(record == relayRecord ? 115 : 200);
        // Shown, hidden, shown again: the buttons come back to their row.
        std::map<const QPushButton*, QRect> row;
        for (const int step : {0, 1, 2}) {
            const bool hidden = step == 1;
            if (step > 0)
                f.cmdShowControls->click();
            settle();
            const std::string what = record + (hidden ? " without" : " with") + " the controls";
            for (const QPushButton* b : {f.Compute, f.Command2, f.Command3, f.cmdShowControls}) {
                if (step == 0) {
                    row[b] = b->geometry();
                } else if (step == 2) {
                    EXPECT_EQ(b->geometry(), row[b]) << what << ": " << b->text().toStdString();
                }
            }
            EXPECT_TRUE(QRect(0, 0, 640, 480).contains(QRect(f.pos(), f.size().grownBy(frame))))
                << what << ": " << f.x() << "," << f.y() << " " << f.width() << "x" << f.height();
            for (QPushButton* b : {f.Compute, f.Command2, f.Command3, f.cmdShowControls})
                EXPECT_TRUE(f.rect().contains(b->geometry()))
                    << what << ": " << b->text().toStdString();
            expectSummaryWhole(f, what);
        }
    }
}

// The data source option names the record's file whole inside its frame
// ("File: r91asc960.dat" ran 3 pixels past the option): a short name in the
// window's font, a long one narrower or smaller, but not below 4 points.
TEST_F(FaultWindow, TheDataSourceNamesItsFileWholeInsideItsFrame)
{
    const struct
    {
        std::string file;
        bool windowFont;
    } cases[] = {{"r91asc9.krv", true}, {"Substation North Line 4 East 2024-01-02.krv", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        open({sample(c.file)});
        FaultForm& f = showAt(115);
        QRadioButton& option = *f.optOsc1Data;
        EXPECT_EQ(option.text().toStdString(), "File: " + records().OscFile[0].FileName);
        EXPECT_TRUE(f.Frame5->rect().contains(option.geometry()));
        EXPECT_LE(option.sizeHint().width(), option.width());
        EXPECT_EQ(option.font() == f.font(), c.windowFont);
        EXPECT_GE(option.font().pointSizeF(), 4.0);
        main->close();
    }
}

TEST_F(FaultWindow, RecordAppendsTheSummaryToTheNotes)
{
    open({sample()});
    main->setNotesText("Checked by J.");
    FaultForm& f = showAt(115);
    f.Command3->click();

    ASSERT_EQ(dialogs.shown().size(), 1u);
    const auto& box = dialogs.last().message;
    EXPECT_EQ(box.text, "The Fault information has been saved to the notes page.");
    EXPECT_EQ(box.icon, common::Icon::Exclamation);
    EXPECT_EQ(box.buttons, common::Buttons::Ok);
    EXPECT_EQ(box.title, "Quelvor32");
    EXPECT_TRUE(main->session().notes().NotesChanged);
    EXPECT_TRUE(main->session().notes().FaultInfoInNotes);
    EXPECT_EQ(state().RecordFaultInfo, 0);

    // The old text gets its line break; an empty line (no notes file was
    // read), then the summary, every line ended by CR LF.
    const std::string notes = main->notesText();
    const std::string head = "Checked by J.\r\n\r\n" + std::string(68, '-') + "\r\n";
    EXPECT_EQ(notes.substr(0, head.size()), head);
    EXPECT_NE(notes.find("-  Fault Calculation using only the Ref. data file.   -\r\n"),
              std::string::npos);
    EXPECT_NE(notes.find("Ref. File: Sample.KRV\r\n"), std::string::npos);
    EXPECT_NE(notes.find("Type = AG\r\n"), std::string::npos);
    // The record's line is in kilometres: the unit option the load chose.
    const size_t distance = notes.find("Distance = ");
    ASSERT_NE(distance, std::string::npos);
    EXPECT_EQ(notes.substr(notes.find("\r\n", distance) - 3, 5), " km\r\n");
    EXPECT_EQ(notes.substr(notes.size() - 2), "\r\n");
    EXPECT_EQ(count(notes, "\r\n"), count(notes, "\n"));

    // "Compute" leaves the notes alone; each "Record" adds a whole summary.
    f.Compute->click();
    EXPECT_EQ(main->notesText(), notes);
    f.Command3->click();
    const std::string twice = main->notesText();
    EXPECT_EQ(twice.substr(0, notes.size()), notes);
    EXPECT_EQ(count(twice, "Fault Summary"), 2u);
    EXPECT_EQ(dialogs.messageTexts().size(), 2u);
}

TEST_F(FaultWindow, EachActivationTakesTheFaultTypeFromTheRelayCode)
{
    open({sample()});
    FaultForm& f = showAt(115);
    const struct
    {
        int32_t code;
        int16_t index;
        const char* type; // the type computed
    } cases[] = {{3, 2, "CG"},   {1, 0, "AG"},   {10, 9, "ABC"}, {0, 10, "AG"},
                 {11, 10, "AG"}, {17, 10, "AG"}, {-3, 10, "AG"}, {65536, 10, "AG"}};
    // A choice of the user lasts while nothing the window reads changes: an
    // activation then has nothing new to compute for.
    f.OptionBG->click();
    switchBack();
    EXPECT_EQ(state().ImpedanceFaultTypeIndex, 1);
    EXPECT_TRUE(f.OptionBG->isChecked());
    for (const auto& c : cases) {
        // It lasts until the next activation after such a change.
        f.OptionBG->click();
        EXPECT_EQ(state().ImpedanceFaultTypeIndex, 1);
        records().OscFile[0].FaultTypeCode = c.code;
        switchBack();
        EXPECT_EQ(state().ImpedanceFaultTypeIndex, c.index) << c.code;
        EXPECT_EQ(state().FaultTypeName, c.type) << c.code;
        EXPECT_TRUE(f.OptionBG->isChecked());
    }
    f.OptionPLE->click();
    EXPECT_EQ(state().ImpedanceFaultTypeIndex, 10);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(FaultWindow, BothRecordsChooseBothFilesUntilTheRecordsChange)
{
    open({sample(), sample("Remote.krv")});
    FaultForm& f = showAt(115);
    EXPECT_TRUE(f.optDualData->isChecked());
    EXPECT_EQ(f.optOsc2Data->text().toStdString(), "File: Remote.KRV");
    EXPECT_TRUE(f.cbxPercentOfLineLength->isEnabled());
    EXPECT_TRUE(f.cbxBasedOnLineLength->isEnabled());
    EXPECT_TRUE(f.cbxUseRelayPhasors->isEnabled());
    // Its location reads the line length: the box is open to the user.
    EXPECT_TRUE(f.txtLineLength->isEnabled());
    // The two-ended location reports on the window; the reference record is
    // the active one.
    EXPECT_TRUE(dialogs.messageTexts().empty());
    EXPECT_EQ(main->session().activeFileIndex(), 0);
    EXPECT_GT(inkOf(f).pixels, 0);
    f.Command3->click();
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{"The Fault information has been saved to the notes page."});
    EXPECT_NE(main->notesText().find("-  Fault Calculation using Ref. and Sec. data files.  -"),
              std::string::npos);
    EXPECT_TRUE(main->session().notes().FaultInfoInNotes);

    // The user's "File 2 " stays chosen while the same two records are open,
    // and each activation computes again.
    f.optOsc2Data->click();
    EXPECT_FALSE(f.cbxBasedOnLineLength->isEnabled());
    EXPECT_FALSE(f.txtLineLength->isEnabled());
    // Its line boxes now belong to the secondary record.
    const float referenceAngle = records().OscFile[0].K0Angle;
    f.TextK0Angle->setText("30");
    EXPECT_EQ(records().OscFile[1].K0Angle, 30.0f);
    EXPECT_EQ(records().OscFile[0].K0Angle, referenceAngle);
    main->session().display().FaultSample = 110;
    switchBack();
    EXPECT_TRUE(f.optOsc2Data->isChecked());
    EXPECT_EQ(main->session().activeFileIndex(), 1);
    EXPECT_EQ(state().FaultTypeName, "AG");
    EXPECT_GT(inkOf(f).pixels, 0);

    // Closed: its place saved, and the next window chooses afresh.
    f.Command2->click();
    settle();
    EXPECT_EQ(analysis->faultForm(), nullptr);
    EXPECT_EQ(window.key("Quelvor", "FaultScreenMode"), "0");
    for (const char* k : {"FaultWinTop", "FaultWinLeft", "FaultWinHeight", "FaultWinWidth"})
        EXPECT_NE(window.key("Quelvor", k), "<none>") << k;
    main->activateWindow();
    settle();
    EXPECT_TRUE(showAt(115).optDualData->isChecked());
}

TEST_F(FaultWindow, LineBoxesWriteTheRecordThatTheSourceNames)
{
    open({sample()});
    FaultForm& f = showAt(115);
    float& x1 = records().OscFile[0].LineX1PerUnit;
    const struct
    {
        const char* text;
        float stored;
    } cases[] = {{"0.25", 0.25f}, {"12abc", 12}, {"1E+39", 12}, {"", 0},
                 {"abc", 0},      {"7", 7},      {"-1E+39", 7}, {"1E+400", 7}};
    for (const auto& c : cases) {
        f.txtXOhms->setText(c.text);
        EXPECT_EQ(x1, c.stored) << c.text;
    }
}

TEST_F(FaultWindow, ImpedancePlaneGetsTheWindowLoadedHidden)
{
    open({sample()});
    main->session().display().FaultSample = 115;
    FaultForm& f = analysis->loadFaultFormHidden();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.optOsc1Data->isChecked());
    EXPECT_EQ(state().FaultTypeName, "AG");
    EXPECT_GT(inkOf(f).pixels, 0);

    // Its computation in impedance mode: the loop alone, the summary cleared.
    state().ImpedanceMode = 1;
    f.Compute_Fault_Info();
    EXPECT_GT(state().ImpedanceX, 0);
    EXPECT_EQ(inkOf(f).pixels, 0);

    // Shown later from the plot: the activation computes normally again.
    main->activateWindow();
    settle();
    showAt(115);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(state().ImpedanceMode, 0);
    EXPECT_GT(inkOf(f).pixels, 0);
}

TEST_F(FaultWindow, ClosingTheMainWindowUnloadsItAndSavesItsPlace)
{
    open({sample()});
    showAt(115);
    main->close();
    settle();
    EXPECT_EQ(analysis->faultForm(), nullptr);
    EXPECT_EQ(window.key("Quelvor", "FaultScreenMode"), "0");
    EXPECT_NE(window.key("Quelvor", "FaultWinLeft"), "<none>");
}

TEST_F(FaultWindow, AStoppedComputationClearsTheSummaryAndRecordsNothing)
{
    open({sample(), sample("Remote.krv")});
    FaultForm& f = showAt(115);
    ASSERT_TRUE(f.optDualData->isChecked());
    ASSERT_GT(inkOf(f).pixels, 0);
    const std::string notes = main->notesText();
    const std::string length = text(f.txtLineLength);
    // "Record": the computation stops on an empty length.
    const struct
    {
        const char* what;
        std::string length;
        const char* cause; // in its message
    } cases[] = {{"empty length", "", "needs the line length"}};
    for (const auto& c : cases) {
        f.txtLineLength->setText(QString::fromStdString(c.length));
        dialogs.clear();
        f.Command3->click();
        ASSERT_EQ(dialogs.messageTexts().size(), 1u) << c.what;
        EXPECT_EQ(dialogs.messageTexts()[0].rfind("No fault calculation could be performed", 0), 0u)
            << c.what;
        EXPECT_NE(dialogs.messageTexts()[0].find(c.cause), std::string::npos) << c.what;
        EXPECT_EQ(inkOf(f).pixels, 0) << c.what;
        EXPECT_EQ(main->notesText(), notes) << c.what;
        EXPECT_FALSE(main->session().notes().FaultInfoInNotes) << c.what;
        EXPECT_FALSE(main->session().notes().NotesChanged) << c.what;
    }
    // Three-phase chosen by hand on this ground fault: its negative-sequence
    // currents still place it.
    f.OptionABC->click();
    f.txtLineLength->setText(QString::fromStdString(length));
    dialogs.clear();
    f.Command3->click();
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{"The Fault information has been saved to the notes page."});
    EXPECT_NE(main->notesText().find("Fault Type = ABC"), std::string::npos);
    EXPECT_EQ(state().FaultTypeName, "ABC");
}

// The stop message of "Both Files" with an empty length is told once: going to
// the main window and back changes nothing the window reads, so the user can
// type the length.
TEST_F(FaultWindow, AStopMessageDoesNotLockTheUserOut)
{
    open({sample(), sample("Remote.krv")});
    FaultForm& f = showAt(115);
    ASSERT_TRUE(f.optDualData->isChecked());
    f.txtLineLength->setText("");
    dialogs.clear();
    f.Compute->click();
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    switchBack();
    switchBack();
    EXPECT_EQ(dialogs.messageTexts().size(), 1u);
    f.txtLineLength->setText("100");
    dialogs.clear();
    f.Compute->click();
    EXPECT_TRUE(dialogs.messageTexts().empty());
    // A new fault point is new work: the activation computes for it.
    main->session().display().FaultSample = 110;
    switchBack();
    EXPECT_TRUE(dialogs.messageTexts().empty());
    EXPECT_EQ(state().FaultTypeName, "AG");
}

// Each change of what the computation reads that its own controls do not
// show: the window computes anew when it is activated after it, as Compute
// would.
TEST_F(FaultWindow, ActivationAfterAShiftOrASetUpChangeComputesAnew)
{
    open({sample(), sample("Remote.krv")});
    FaultForm& f = showAt(115);
    ASSERT_TRUE(f.optDualData->isChecked());
    auto picture = [&] { return f.Surface->surface().image().copy(); };
    // What the window shows, which Compute must give again.
    auto recomputed = [&] {
        const QImage shown = picture();
        f.Compute->click();
        settle();
        EXPECT_TRUE(picture() == shown);
        return shown;
    };
    const QImage first = recomputed();

    // Edit > Shift Osc2 relative to Osc1 > Shift selected point.
    main->session().display().PickedSample = 118;
    main->mnuShiftOsc2ToSelectedPoint_Click();
    switchBack();
    const QImage shifted = recomputed();
    EXPECT_FALSE(shifted == first);

    // Back to the default shift.
    main->mnuShiftOsc2Default_Click();
    switchBack();
    EXPECT_TRUE(recomputed() == first);

    // A change of the analog set-up, then of the time scale: the window
    // computes again (here the figures stay, as the channels read do).
    for (const auto change : {+[](quelvor::display::AnalogSetupChoices& s) {
                                  s.AnalogCheckBox[3] = s.AnalogCheckBox[3] ? 0 : 1;
                              },
                              +[](quelvor::display::AnalogSetupChoices& s) {
                                  s.CycOption = !s.CycOption;
                                  s.MSOption = !s.MSOption;
                              }}) {
        f.Surface->surface().cls();
        change(main->session().setupChoices());
        switchBack();
        EXPECT_TRUE(picture() == first);
    }
}

// A record without line data of its own gets the placeholders once; what the
// user types then stays, also when the data source is set again as a
// secondary record opens, and Both Files computes with it. The length unit
// of a record without one does not come from a record read before.
TEST_F(FaultWindow, TypedLineDataOfARecordWithoutItsOwnStays)
{
    fixtures::writeGeneratedComtrade(window.folder.path(), "Remote1", 12, 2, 200, false, true);
    open({sample()});
    showAt(100);
    // The relay's record, in km, read over by the local end's COMTRADE record.
    dialogs.answerOpen(comtrade());
    main->OpenFileMenu->trigger();
    settle();
    FaultForm& f = showAt(100);
    ASSERT_TRUE(f.optOsc1Data->isChecked());
    EXPECT_EQ(text(f.txtXOhms), "3.8637");
    EXPECT_EQ(text(f.TextK0), "2");
    EXPECT_EQ(records().OscFile[0].FaultTypeCode, 0);
    f.txtROhms->setText("0.0094");
    f.txtXOhms->setText("0.0488");
    f.TextK0->setText("0.9");
    f.TextK0Angle->setText("-4");

    dialogs.clear();
    dialogs.answerOpen(window.folder.file("Remote1.cfg"));
    main->mnuOpenOsc2->trigger();
    settle();
    switchBack();
    f.optDualData->click();
    EXPECT_EQ(text(f.txtROhms), "0.0094");
    EXPECT_EQ(text(f.txtXOhms), "0.0488");
    EXPECT_EQ(text(f.TextK0), "0.9");
    EXPECT_EQ(text(f.TextK0Angle), "-4");
    const auto& ref = records().OscFile[0];
    EXPECT_EQ(ref.LineR1PerUnit, 0.0094f);
    EXPECT_EQ(ref.LineX1PerUnit, 0.0488f);
    EXPECT_EQ(ref.K0Magnitude, 0.9f);
    EXPECT_EQ(ref.K0Angle, -4.0f);
    // File 2 has had no line data yet: the placeholders, into its own record.
    f.optOsc2Data->click();
    EXPECT_EQ(text(f.txtXOhms), "3.8637");
    EXPECT_EQ(records().OscFile[1].LineX1PerUnit, 3.8637f);
    f.optOsc1Data->click();
    EXPECT_EQ(text(f.txtXOhms), "0.0488");

    // Loaded anew, the window reads mi. for the COMTRADE record, not the km of
    // the relay's record the slot held before.
    f.Command2->click();
    settle();
    main->activateWindow();
    settle();
    FaultForm& again = showAt(100);
    EXPECT_TRUE(again.OptionMi->isChecked());
    EXPECT_EQ(text(again.txtXOhms), "0.0488");
}

// Two COMTRADE records of a line's two ends open on "Both Files" with the
// placeholders in the boxes. "File 2" then shows the same texts, which gave
// the boxes no change: its record kept 0 in each field and the distance came
// out as 9999. Whichever record is chosen, and as often, the record holds
// what the boxes show and the computation uses it.
TEST_F(FaultWindow, EachRecordComputesWithTheLineDataItsBoxesShow)
{
    fixtures::writeGeneratedComtrade(window.folder.path(), "Remote1", 12, 2, 200, false, true);
    open({comtrade(), window.folder.file("Remote1.cfg")});
    FaultForm& f = showAt(100);
    ASSERT_TRUE(f.optDualData->isChecked());
    using Rec = quelvor::record::OscFileRecord;
    const struct
    {
        QLineEdit* box;
        float Rec::*field;
    } boxes[] = {{f.txtROhms, &Rec::LineR1PerUnit},
                 {f.txtXOhms, &Rec::LineX1PerUnit},
                 {f.TextK0, &Rec::K0Magnitude},
                 {f.TextK0Angle, &Rec::K0Angle}};
    const struct
    {
        QRadioButton* source;
        int slot;
    } steps[] = {{f.optOsc2Data, 1}, {f.optOsc1Data, 0}, {f.optOsc2Data, 1}, {f.optDualData, 0}};
    for (const auto& step : steps) {
        step.source->click();
        const std::string what = step.source->text().toStdString();
        EXPECT_EQ(text(f.txtROhms), "1.0353") << what;
        EXPECT_EQ(text(f.txtXOhms), "3.8637") << what;
        EXPECT_EQ(text(f.TextK0), "2") << what;
        EXPECT_EQ(text(f.TextK0Angle), "0") << what;
        for (const auto& b : boxes)
            EXPECT_EQ(records().OscFile[static_cast<size_t>(step.slot)].*b.field,
                      static_cast<float>(testsupport::plainNumber(text(b.box))))
                << what << ": " << text(b.box);
        if (step.slot == 1) {
            f.Compute->click();
            EXPECT_LT(state().Results.DistanceToFault, 9999) << what;
        }
    }
    // The two records are the same steady unbalanced waves: their negative
    // sequence flows into the line from both ends as an older fault's would,
    // and "Both Files" locates it.
    EXPECT_TRUE(dialogs.messageTexts().empty());
}

// Both Files on two records of different rates would read both at one: it
// stops with its reason, told once, and draws nothing. The open refuses a
// record of another rate beside the one open, so the table here is given
// one: the secondary said to be read at 1920 samples a second. Each record
// alone still computes.
TEST_F(FaultWindow, BothFilesRefusesRecordsOfDifferentRates)
{
    const std::string record = comtrade();
    open({record, record});
    ASSERT_FALSE(records().OscFile[1].isEmpty());
    records().OscFile[1].SampleRate = 1920;
    FaultForm& f = showAt(200);
    ASSERT_TRUE(f.optDualData->isChecked());
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{
                  "No fault calculation could be performed for this fault location.\r\n"
                  "The two records have different sample rates (1200 and 1920 samples per "
                  "second): they cannot be located together."});
    EXPECT_EQ(inkOf(f).pixels, 0);
    switchBack();
    EXPECT_EQ(dialogs.messageTexts().size(), 1u);

    dialogs.clear();
    f.optOsc2Data->click();
    f.Compute->click();
    EXPECT_TRUE(dialogs.messageTexts().empty());
    EXPECT_GT(inkOf(f).pixels, 0);
}

// Two pairs of records of one line's two ends under the same file names, in
// two folders, the second opened over the first after the user typed line
// data for the first. The boxes went on showing what was typed while the
// location read the new records' own line data: a relay's header, or none
// at all, which stopped it ("too small"). A record opened anew, even the
// very file again, is new to the window as a new name is: the data source is
// chosen afresh and the boxes show the line data the location then uses.
// While the same records stay open, the user's choice and figures stay, also
// after the secondary record is shifted.
TEST_F(FaultWindow, RecordsOpenedAgainUnderTheSameNamesShowTheirOwnLineData)
{
    fixtures::FaultRecordSpec first;
    first.distance = 0.3;
    first.lineZ1PerUnit = {0.02, 0.1};
    fixtures::FaultRecordSpec second = first;
    second.type = fixtures::FaultType::BG;
    second.distance = 0.7;
    second.lineZ1PerUnit = {0.03, 0.15};
    second.k0 = {1.5, 0};
    const int faultSample = 100;
    for (const bool relayRecords : {true, false}) {
        SCOPED_TRACE(relayRecords ? "relay records" : "COMTRADE records");
        const std::string kind = relayRecords ? "krv" : "cfg";
        const auto a = writeBothEnds(first, window.folder.file(kind + "A"), relayRecords);
        const auto b = writeBothEnds(second, window.folder.file(kind + "B"), relayRecords);
        open({a[0], a[1]});
        FaultForm& f = showAt(faultSample);
        ASSERT_TRUE(f.optDualData->isChecked());
        EXPECT_NEAR(drawnPercent(f), 100 * first.distance, 1.0);
        f.txtROhms->setText("0.01");
        f.txtXOhms->setText("0.05");
        f.TextK0->setText("2");
        f.Compute->click();

        reopen(b[0], 0);
        reopen(b[1], 1);
        dialogs.clear();
        showAt(faultSample);
        EXPECT_TRUE(f.optDualData->isChecked());
        // The relay's header, or the placeholders of a record without line data.
        const std::array<std::string, 4> own =
            relayRecords ? std::array<std::string, 4>{common::shortestText(0.03f),
                                                      common::shortestText(0.15f), "1.5", "0"}
                         : std::array<std::string, 4>{"1.0353", "3.8637", "2", "0"};
        const std::array<QLineEdit*, 4> boxes = {f.txtROhms, f.txtXOhms, f.TextK0, f.TextK0Angle};
        for (size_t i = 0; i < boxes.size(); ++i)
            EXPECT_EQ(text(boxes[i]), own[i]) << i;
        EXPECT_TRUE(dialogs.messageTexts().empty());
        if (!relayRecords) {
            // The user types the line's data for these records too.
            f.txtROhms->setText("0.03");
            f.txtXOhms->setText("0.15");
            f.Compute->click();
        }
        EXPECT_NEAR(drawnPercent(f), 100 * second.distance, 1.0);
        EXPECT_TRUE(dialogs.messageTexts().empty());

        // The same reference file opened again: what was typed went with the
        // record it was typed for.
        f.txtXOhms->setText("0.5");
        reopen(b[0], 0);
        showAt(faultSample);
        EXPECT_EQ(text(f.txtXOhms), own[1]);

        // The same records, the secondary shifted: the user's choice and
        // figures stay.
        f.optOsc1Data->click();
        f.TextK0Angle->setText("-4");
        main->session().display().PickedSample = 105;
        main->mnuShiftOsc2ToSelectedPoint_Click();
        switchBack();
        EXPECT_TRUE(f.optOsc1Data->isChecked());
        EXPECT_EQ(text(f.TextK0Angle), "-4");
        EXPECT_EQ(records().OscFile[0].K0Angle, -4.0f);
        main->close();
    }
}

// The distance's unit is chosen from the record when the window loads. A
// record in miles opened over one in km while the window stayed open was
// still reported in km, and the other way round: the records on show being
// new, the unit is the new record's, as at the load.
TEST_F(FaultWindow, TheDistanceUnitFollowsARecordOpenedWhileTheWindowStays)
{
    const auto distanceLine = [](const FaultForm& f) {
        for (const std::string& line : summaryLines(f))
            if (line.find("Distance = ") != std::string::npos &&
                line.find('%') == std::string::npos)
                return line;
        return std::string("no distance drawn");
    };
    fixtures::FaultRecordSpec spec;
    spec.lineZ1PerUnit = {0.02, 0.1};
    std::filesystem::create_directories(window.folder.file("units"));
    spec.lengthInKm = true;
    const std::string km =
        fixtures::writeFaultKrvRecord(spec, window.folder.file("units"), "Km.krv");
    spec.lengthInKm = false;
    const std::string mi =
        fixtures::writeFaultKrvRecord(spec, window.folder.file("units"), "Mi.krv");

    open({km});
    FaultForm& f = showAt(100);
    EXPECT_TRUE(f.OptionKm->isChecked());
    EXPECT_NE(distanceLine(f).find(" km"), std::string::npos) << distanceLine(f);
    for (const auto& [path, kmUnit] : {std::pair{mi, false}, std::pair{km, true}}) {
        SCOPED_TRACE(path);
        reopen(path, 0);
        showAt(100);
        EXPECT_EQ(f.OptionKm->isChecked(), kmUnit);
        EXPECT_EQ(f.OptionMi->isChecked(), !kmUnit);
        const std::string line = distanceLine(f);
        EXPECT_NE(line.find(kmUnit ? " km" : " mi."), std::string::npos) << line;
        EXPECT_EQ(line.find(kmUnit ? " mi." : " km"), std::string::npos) << line;
    }
    // While the same record stays, the user's choice stays.
    f.OptionMi->click();
    switchBack();
    EXPECT_TRUE(f.OptionMi->isChecked());
}

// The user types a line's figures on "Both Files" and chooses the unit they
// are in; closed and shown again by the next fault press, the window kept the
// figures but chose the unit afresh from the record (mi. for a record without
// line data of its own, a relay's header unit): the figures stood in another
// unit, and so did the line length beside them. The unit goes with the
// figures typed: for each record its own, also when the data source turns
// from one record to the other.
TEST_F(FaultWindow, TheUnitChosenStaysWithTheFiguresTyped)
{
    struct Case
    {
        const char* what;
        bool relayRecords;
        bool headerInKm; // the relays' header unit
        bool typedInKm;  // the unit the user chooses
    };
    const Case cases[] = {
        {"COMTRADE records, km chosen", false, false, true},
        {"relay records in miles, km chosen", true, false, true},
        {"relay records in km, mi. chosen", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The option of the unit in km or in miles.
        const auto unitOption = [](FaultForm& f, bool km) { return km ? f.OptionKm : f.OptionMi; };
        const std::string unit = c.typedInKm ? " km" : " mi.";
        fixtures::FaultRecordSpec spec;
        spec.lineZ1PerUnit = {0.02, 0.1};
        spec.lengthInKm = c.headerInKm;
        const auto ends = writeBothEnds(spec, window.folder.file(c.what), c.relayRecords);
        open({ends[0], ends[1]});
        FaultForm& f = showAt(100);
        ASSERT_TRUE(f.optDualData->isChecked());
        ASSERT_TRUE(unitOption(f, c.headerInKm)->isChecked());
        f.txtROhms->setText("0.01");
        f.txtXOhms->setText("0.05");
        unitOption(f, c.typedInKm)->click();
        f.Compute->click();
        ASSERT_EQ(f.lblLineLengthUnits->text().toStdString(), unit);

        f.Command2->click();
        settle();
        main->activateWindow();
        settle();
        FaultForm& again = showAt(100);
        ASSERT_TRUE(again.optDualData->isChecked());
        EXPECT_EQ(text(again.txtROhms), "0.01");
        EXPECT_EQ(text(again.txtXOhms), "0.05");
        EXPECT_TRUE(unitOption(again, c.typedInKm)->isChecked());
        EXPECT_EQ(text(again.txtLineLength) + again.lblLineLengthUnits->text().toStdString(),
                  "100" + unit);
        EXPECT_EQ(state().LineLengthUnitsText, unit);

        // File 2's figures in the other unit; File 1's keep theirs.
        again.optOsc2Data->click();
        unitOption(again, !c.typedInKm)->click();
        again.optOsc1Data->click();
        EXPECT_TRUE(unitOption(again, c.typedInKm)->isChecked());
        EXPECT_EQ(again.lblLineLengthUnits->text().toStdString(), unit);
        again.optOsc2Data->click();
        EXPECT_TRUE(unitOption(again, !c.typedInKm)->isChecked());
        main->close();
    }
}

// A unit chosen for one record's figures went on to the other's: File 1 in
// km, the window shown again, File 2 showed its own figures (the defaults of
// a record without line data) with "km", where its rule gives mi. Each
// record's figures come with their own unit, either way round.
TEST_F(FaultWindow, TheOtherRecordsFiguresComeInTheirOwnUnit)
{
    for (const bool kmFirst : {true, false}) {
        SCOPED_TRACE(kmFirst ? "File 1 in km, File 2 by its rule"
                             : "File 2 in km, File 1 by its rule");
        fixtures::FaultRecordSpec spec;
        spec.lineZ1PerUnit = {0.02, 0.1};
        const auto ends =
            writeBothEnds(spec, window.folder.file(kmFirst ? "first" : "second"), false);
        open({ends[0], ends[1]});
        FaultForm& f = showAt(100);
        (kmFirst ? f.optOsc1Data : f.optOsc2Data)->click();
        f.txtROhms->setText("0.01");
        f.txtXOhms->setText("0.05");
        f.OptionKm->click();
        f.Compute->click();
        f.Command2->click();
        settle();
        main->activateWindow();
        settle();
        FaultForm& again = showAt(100);
        (kmFirst ? again.optOsc2Data : again.optOsc1Data)->click();
        EXPECT_EQ(text(again.txtROhms), "1.0353");
        EXPECT_EQ(text(again.txtXOhms), "3.8637");
        EXPECT_TRUE(again.OptionMi->isChecked());
        EXPECT_EQ(again.lblLineLengthUnits->text().toStdString(), " mi.");
        // Back to the figures typed: in km, as chosen.
        (kmFirst ? again.optOsc1Data : again.optOsc2Data)->click();
        EXPECT_EQ(text(again.txtROhms), "0.01");
        EXPECT_TRUE(again.OptionKm->isChecked());
        main->close();
    }
}

// A record opened while the window stays up, before it is activated again:
// the summary on show told the records before, and it goes with them.
TEST_F(FaultWindow, ARecordOpenedUnderTheWindowTakesItsSummaryAway)
{
    open({comtrade()});
    FaultForm& f = showAt(100);
    ASSERT_GT(inkOf(f).pixels, 0);
    ASSERT_FALSE(summaryLines(f).empty());
    const std::string notes = main->notesText();
    reopen(sample(), 0);
    EXPECT_EQ(inkOf(f).pixels, 0);
    EXPECT_TRUE(summaryLines(f).empty());
    EXPECT_EQ(main->notesText(), notes);
    // Its data source names the record now open, and its boxes hold that
    // record's own line data, not the figures of the record before.
    EXPECT_EQ(f.optOsc1Data->text().toStdString(), "File: Sample.KRV");
    EXPECT_EQ(f.txtROhms->text().toStdString(),
              common::shortestText(records().OscFile[0].LineR1PerUnit));
    EXPECT_EQ(f.txtXOhms->text().toStdString(),
              common::shortestText(records().OscFile[0].LineX1PerUnit));
    EXPECT_NE(f.txtROhms->text().toStdString(), "1.0353");
    // The fault point was chosen on the record before: activated, as a
    // click into it from the main window does, the window computes nothing
    // at it, and Compute says why.
    dialogs.clear();
    ASSERT_TRUE(testsupport::activate(*main));
    ASSERT_TRUE(testsupport::activate(f));
    EXPECT_EQ(inkOf(f).pixels, 0);
    f.Form_Activate();
    EXPECT_EQ(inkOf(f).pixels, 0);
    EXPECT_TRUE(dialogs.messageTexts().empty());
    f.Compute->click();
    EXPECT_EQ(inkOf(f).pixels, 0);
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_NE(dialogs.messageTexts()[0].find("No fault point has been chosen"), std::string::npos);
    // A point chosen on the record now open: it tells that record.
    showAt(100);
    EXPECT_GT(inkOf(f).pixels, 0);
}

// The local end's record, the fault task and a press on the plot; then File
// > Open Secondary with the remote end's: the point goes from the plot with
// its Sample box, and from the window too. Compute tells that no point has
// been chosen, as after File > Open, rather than locating the fault from
// both ends at the old point; a press on the plot then locates it.
TEST_F(FaultWindow, ASecondaryOpenedUnderTheWindowTakesItsFaultPointAway)
{
    fixtures::FaultRecordSpec spec;
    spec.lineZ1PerUnit = {0.02, 0.1};
    const auto ends = writeBothEnds(spec, window.folder.file("ends"), true);
    open({ends[0]});
    main->OptionZFault->click();
    pressPlot(100);
    ASSERT_NE(analysis->faultForm(), nullptr);
    FaultForm& f = form();
    ASSERT_GT(inkOf(f).pixels, 0);
    ASSERT_FALSE(main->txtSample->text().isEmpty());

    reopen(ends[1], 1);
    ASSERT_TRUE(main->session().secondaryFileOpen());
    EXPECT_TRUE(main->txtSample->text().isEmpty());
    EXPECT_EQ(inkOf(f).pixels, 0);
    EXPECT_TRUE(f.optDualData->isChecked());
    dialogs.clear();
    f.Compute->click();
    EXPECT_EQ(inkOf(f).pixels, 0);
    EXPECT_TRUE(summaryLines(f).empty());
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_NE(
        dialogs.messageTexts()[0].find(
            "No fault point has been chosen on the records open: click the plot at the fault."),
        std::string::npos);

    dialogs.clear();
    main->OptionZFault->click();
    pressPlot(100);
    EXPECT_TRUE(dialogs.messageTexts().empty());
    EXPECT_GT(inkOf(f).pixels, 0);
    EXPECT_FALSE(summaryLines(f).empty());
}

// Every computation clears the summary on show first, whatever ends it: after
// a refusal or a stop (its message told) the window showed the previous
// record's figures under the new file's name. The notes stay as they were.
TEST_F(FaultWindow, AStopOrARefusalClearsTheSummaryOnShow)
{
    fixtures::FaultRecordSpec groundFault;
    groundFault.lineZ1PerUnit = {0.02, 0.1};
    fixtures::FaultRecordSpec threePhase = groundFault;
    threePhase.type = fixtures::FaultType::ABC;
    const auto pair = [&](const fixtures::FaultRecordSpec& spec, const std::string& folder) {
        return writeBothEnds(spec, window.folder.file(folder), true);
    };
    const struct
    {
        const char* what;
        std::function<void()> summary; // a summary on show
        std::function<void()> stop;    // then a computation that stops
        const char* cause;             // in its message
    } cases[] = {
        {"channel order", [&] { open({comtrade()}); },
         [&] { reopen(testsupport::writeOtherOrderRecord(window.folder.path()), 0); },
         "the relay's order"},
        {"different rates", [&] { open({comtrade()}); },
         // The open refuses a record of another rate: a secondary's own rate
         // changed under the window stands for one that came in some other way.
         [&] {
             reopen(comtrade(), 1);
             records().OscFile[1].SampleRate = 1920;
         },
         "different sample rates"},
        {"balanced fault",
         [&] {
             const auto a = pair(groundFault, "ground");
             open({a[0], a[1]});
         },
         [&] {
             const auto b = pair(threePhase, "balanced");
             reopen(b[0], 0);
             reopen(b[1], 1);
         },
         "A balanced three-phase fault"},
        {"no line impedance",
         [&] {
             const auto a = pair(groundFault, "ground2");
             open({a[0], a[1]});
         },
         [&] {
             form().txtROhms->setText("0");
             form().txtXOhms->setText("0");
         },
         "the line impedance is zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.summary();
        showAt(100);
        ASSERT_GT(inkOf(form()).pixels, 0);
        ASSERT_FALSE(summaryLines(form()).empty());
        ASSERT_TRUE(dialogs.messageTexts().empty());
        const std::string notes = main->notesText();
        c.stop();
        dialogs.clear();
        showAt(100);
        form().Compute->click();
        const auto told = dialogs.messageTexts();
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told[0].rfind("No fault calculation could be performed", 0), 0u) << told[0];
        EXPECT_NE(told[0].find(c.cause), std::string::npos) << told[0];
        EXPECT_EQ(inkOf(form()).pixels, 0);
        EXPECT_TRUE(summaryLines(form()).empty());
        EXPECT_EQ(main->notesText(), notes);
        main->close();
    }
}
