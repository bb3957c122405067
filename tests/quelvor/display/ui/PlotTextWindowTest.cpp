// The text the plot pictures print (record header, marker notes, time-scale
// numbers, digital row names) in the panel font that the window size chose,
// read back from the pictures' images: at every screen size each line stands
// apart from the next and inside its picture.

#include "quelvor/display/MainWindowLayout.h"
#include "quelvor/program/ui/ControlForm.h"

#include "common/ScriptedDialogService.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/SurfaceWidget.h"

#include "support/Artefacts.h"
#include "support/WindowTestFolder.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"

#include "quelvor/program/ui/SampleMainWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSize>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Any pixel darker than the white ground, antialiased edges included: the
// strokes of a tiny font are no more than that.
bool ink(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 224;
}

// Runs of rows with ink in columns [left, image width): one run per line of
// text that stands apart from its neighbours.
struct Band
{
    int top = 0;
    int bottom = 0; // inclusive
    int height() const { return bottom - top + 1; }
};

std::vector<Band> inkBands(const QImage& image, int left, int top = 0)
{
    std::vector<Band> bands;
    bool inBand = false;
    for (int y = std::max(top, 0); y < image.height(); ++y) {
        bool any = false;
        for (int x = std::max(left, 0); x < image.width() && !any; ++x)
            any = ink(image, x, y);
        if (any && !inBand)
            bands.push_back({y, y});
        if (any)
            bands.back().bottom = y;
        inBand = any;
    }
    return bands;
}

// Whether column x holds ink in rows [top, bottom].
bool inkInColumn(const QImage& image, int x, const Band& rows)
{
    for (int y = rows.top; y <= rows.bottom; ++y)
        if (ink(image, x, y))
            return true;
    return false;
}

struct ScreenCase
{
    const char* name;
    QSize screen;
    int menuItem; // of Options > Change Screen Size: 0 is 50 %, 5 is 100 %
};

void PrintTo(const ScreenCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlotText : public ::testing::TestWithParam<ScreenCase>
{
protected:
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    testsupport::MainWindowUnderTest form;

    void SetUp() override
    {
        common::ui::ScreenMetrics::setScreenSizeOverride(GetParam().screen);
        form = testsupport::openSampleMainWindow(window, dialogs);
    }
    void TearDown() override { form->close(); }

    common::ui::ImageSurface& surface(common::ui::SurfaceWidget* picture)
    {
        return picture->surface();
    }
    // Three marker notes, the digital rows shown, then the size of the case.
    void showTextAtTheCaseSize()
    {
        form->OptionMarker->click();
        common::ui::SurfaceWidget& analog = *form->PicturePlot[0];
        for (const int sample : {60, 120, 180}) {
            const QPointF at(
                analog.surface().toDeviceX(
                    form->session().records().SampleTimeAxis[static_cast<size_t>(sample)]),
                analog.surface().toDeviceY(form->session().display().AnalogPlotHeight / 3));
            for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent e(type, at, analog.mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
                QCoreApplication::sendEvent(&analog, &e);
            }
        }
        ASSERT_EQ(form->session().display().Markers.MarkerCount, 3);
        form->mnuShowDigitalPlots->trigger();
        ASSERT_GT(form->session().display().DigitalTraceCount, 0);
        form->mnuPercentFullScreen_Click(GetParam().menuItem);
    }
    void grab(const std::string& what)
    {
        form->grab().save(QString::fromStdString(testsupport::artefactPath(
            "PlotText" + what + "-" + std::string(GetParam().name) + ".png")));
    }
    // The first pixel column right of the traces' end (and of their end mark).
    int textColumnLeft(const common::DrawingSurface& picture)
    {
        const auto& d = form->session().display();
        const double tEnd =
            form->session().records().SampleTimeAxis[static_cast<size_t>(d.PlotEndSample)];
        return static_cast<int>(std::ceil(picture.toDeviceX(tEnd))) + 2;
    }
};

} // namespace

TEST_P(PlotText, HeaderNotesAndRowNamesStandApartInsideThePictures)
{
    ASSERT_NO_FATAL_FAILURE(showTextAtTheCaseSize());
    grab("");

    // The pictures print in the font that the panel has.
    const auto& chosen = form->session().display().Layout.PanelFont;
    for (common::ui::SurfaceWidget* p :
         {form->PicturePlot[0], form->PicturePlot[1], form->PictureHScale}) {
        const common::FontSpec& font = surface(p).font();
        EXPECT_EQ(font.name, chosen.name);
        EXPECT_EQ(font.bold, chosen.bold);
        // The surface keeps the size the screen can show: whole pixels.
        EXPECT_NEAR(font.size, chosen.size, 0.75 / 2 + 1e-6);
    }

    // Right of the traces: the header lines, the notes' heading and the three
    // notes of the analog picture, and the names of the digital rows. Each is
    // a band of ink of its own, less high than the line pitch, that ends
    // inside the picture (the sample's longest name, "Phase Selection Zone
    // Ground A", is wider than the column in this desktop's font).
    const auto& d = form->session().display();
    struct Column
    {
        const char* what;
        common::ui::SurfaceWidget* picture;
        double pitch; // scale units
        int lines;    // -1: as many as the picture shows
    };
    const Column columns[] = {
        {"text column", form->PicturePlot[0], d.NotesLineHeight,
         // the header's lines, the heading, the notes
         (d.Markers.HeadingLine - 1) + 1 + d.Markers.MarkerCount},
        {"row names", form->PicturePlot[1], d.DigitalRowHeight, -1},
    };
    for (const Column& c : columns) {
        SCOPED_TRACE(c.what);
        auto& picture = surface(c.picture);
        const QImage image = picture.image().copy();
        const int left = textColumnLeft(picture);
        const std::vector<Band> lines = inkBands(image, left);
        ASSERT_GE(lines.size(), 2u);
        const double pitch = std::abs(picture.toDeviceY(c.pitch) - picture.toDeviceY(0));
        for (const Band& line : lines)
            EXPECT_LT(line.height(), pitch) << "the line at y " << line.top << " overprints";
        if (c.lines >= 0) {
            EXPECT_EQ(static_cast<int>(lines.size()), c.lines) << "lines run together";
        }
        for (const Band& line : lines)
            EXPECT_FALSE(inkInColumn(image, image.width() - 1, line))
                << "the line at y " << line.top << " runs off the picture";
        EXPECT_LT(lines.back().bottom, image.height() - 1);
    }
}

TEST_P(PlotText, TimeScaleNumbersStayInsideTheScale)
{
    ASSERT_NO_FATAL_FAILURE(showTextAtTheCaseSize());
    auto& scale = surface(form->PictureHScale);

    // Cycles: the numbers' row, 110 units down, ends above the picture's edge.
    const double lineHeight = std::abs(scale.toDeviceY(scale.textHeight()) - scale.toDeviceY(0));
    EXPECT_LE(scale.toDeviceY(110) + lineHeight, scale.deviceHeight());

    // Milliseconds: below the marks (200 units down) only the caption and the
    // numbers print; they show, clear of the picture's bottom edge.
    form->session().setupChoices().MSOption = true;
    form->session().setupChoices().CycOption = false;
    form->plotAll();
    grab("Ms");
    const QImage image = scale.image().copy();
    const int below = static_cast<int>(std::ceil(scale.toDeviceY(200))) + 1;
    const std::vector<Band> rows = inkBands(image, 0, below);
    ASSERT_EQ(rows.size(), 1u) << "one row of numbers";
    EXPECT_LT(rows[0].bottom, image.height() - 1) << "the numbers are cut at the bottom";
}

// A recorder's long names: the header lines of a reference and a secondary
// record with long file names end inside the picture, and each channel's
// name shows left of its figure's ruler, clear of the ruler's ticks and the
// traces (a column free of ink between them), broken at its blanks or
// smaller where it is too long for one line.
TEST_P(PlotText, LongFileAndChannelNamesShowWhole)
{
    fixtures::ComtradeRecordSpec record;
    record.analogs = {{"IP TX N", "A", "0.01", "0"},
                      {"VS BUS2", "V", "0.01", "0"},
                      {"IA FDR 12", "A", "0.01", "0"},
                      {"VA", "V", "0.01", "0"}};
    for (int n = 1; n <= 200; ++n) {
        std::vector<int32_t> values;
        for (int c = 0; c < 4; ++c)
            values.push_back(static_cast<int32_t>(
                std::lround((3000 + 500 * c) * std::sin(2 * 3.14159265358979 * (n + c) / 20))));
        record.samples.push_back({n, values, {}});
    }
    for (const char* name : {"r91asc960", "sec_1A_2400"}) {
        window.folder.write(std::string(name) + ".cfg", fixtures::comtradeConfigText(record));
        window.folder.write(std::string(name) + ".dat", fixtures::comtradeDataBytes(record));
    }
    form->close();
    quelvor::program::ui::ControlForm::Options options;
    options.dialogs = &dialogs;
    options.arguments = {window.folder.file("r91asc960.cfg"),
                         window.folder.file("sec_1A_2400.cfg")};
    form = testsupport::MainWindowUnderTest(options);
    form->Form_Load();
    form->show();
    ASSERT_TRUE(form->session().secondaryFileOpen());
    form->mnuPercentFullScreen_Click(GetParam().menuItem);
    grab("Long");

    auto& picture = surface(form->PicturePlot[0]);
    const QImage image = picture.image().copy();
    const std::vector<Band> lines = inkBands(image, textColumnLeft(picture));
    ASSERT_GE(lines.size(), 10u) << "two headers";
    for (const Band& line : lines)
        EXPECT_FALSE(inkInColumn(image, image.width() - 1, line))
            << "the line at y " << line.top << " runs off the picture";

    const auto& d = form->session().display();
    const auto& axis = form->session().records().SampleTimeAxis;
    const double tStart = axis[static_cast<size_t>(d.PlotStartSample)];
    const double span = axis[static_cast<size_t>(d.PlotEndSample)] - tStart;
    // Left of the rulers' zero ticks, which reach two fiftieths of the span
    // left of the traces' start.
    const int gap = static_cast<int>(std::floor(picture.toDeviceX(tStart - 2 * span / 50))) - 1;
    ASSERT_GT(gap, 2);
    ASSERT_EQ(d.AnalogPlotCount, 4);
    for (int figure = 0; figure < 4; ++figure) {
        SCOPED_TRACE(figure);
        const Band rows{
            std::max(0,
                     static_cast<int>(std::ceil(picture.toDeviceY(figure * d.AnalogPlotHeight)))),
            std::min(image.height() - 1,
                     static_cast<int>(picture.toDeviceY((figure + 1) * d.AnalogPlotHeight)) - 1)};
        if (rows.bottom <= rows.top)
            continue; // scrolled out of the picture
        EXPECT_FALSE(inkInColumn(image, gap, rows)) << "the name runs into the ruler";
        bool named = false;
        for (int x = 0; x < gap && !named; ++x)
            named = inkInColumn(image, x, rows);
        EXPECT_TRUE(named) << "no name";
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, PlotText,
                         ::testing::Values(ScreenCase{"Screen1024At50", {1024, 768}, 0},
                                           ScreenCase{"Screen1024At70", {1024, 768}, 2},
                                           ScreenCase{"Screen1024At100", {1024, 768}, 5},
                                           ScreenCase{"Screen640At70", {640, 480}, 2},
                                           ScreenCase{"Screen640At100", {640, 480}, 5}),
                         [](const auto& info) { return std::string(info.param.name); });
