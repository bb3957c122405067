#include "common/ui/ImageSurface.h"
#include "common/ui/PrinterSurface.h"
#include "common/ui/SurfaceWidget.h"

#include "support/PdfPages.h"
#include "support/ScreenPixels.h"

#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

using namespace common;
using common::ui::ImageSurface;
using common::ui::PrinterSurface;
using common::ui::SurfaceWidget;

namespace {

// A picture with something on it, so that exclusive-or is tested against
// varied pixels and not only against white.
class ImageSurfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s.setBackColor(Color(240, 240, 240));
        s.cls();
        s.setScaleMode(ScaleMode::Pixels);
        s.filledBox(20, 10, 90, 60, Color(10, 120, 200));
        s.filledBox(60, 40, 150, 90, Color(250, 200, 0));
        s.setDrawWidth(3);
        s.line(0, 0, 199, 99, Color(0, 0, 0));
        s.setDrawWidth(1);
    }

    // Pixels of the image that differ from `before`.
    int changedPixels(const QImage& before)
    {
        const QImage& now = s.image();
        int n = 0;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                n += now.pixel(x, y) != before.pixel(x, y);
        return n;
    }

    ImageSurface s{200, 100};
};

struct ShapeCase
{
    const char* name;
    std::function<void(ImageSurface&)> draw;
};

const ShapeCase kShapes[] = {
    {"selection bar", [](ImageSurface& s) { s.line(75, 0, 75, 90, Color(255, 0, 0)); }},
    {"slanted line", [](ImageSurface& s) { s.line(5, 95, 190, 7, Color(0, 128, 255)); }},
    {"wide line",
     [](ImageSurface& s) {
         s.setDrawWidth(3);
         s.line(10, 50, 180, 30, Color(255, 0, 255));
     }},
    {"dotted line",
     [](ImageSurface& s) {
         s.setDrawStyle(DrawStyle::Dot);
         s.line(0, 45, 199, 45, Color(0, 0, 200));
     }},
    {"circle marker", [](ImageSurface& s) { s.circle(100, 50, 30, Color(128, 0, 128)); }},
    {"arc with radius",
     [](ImageSurface& s) {
         s.setForeColor(Color(255, 255, 0)); // black would change nothing in XOR
         s.circle(100, 50, 30, {}, 0.3, -2.0);
     }},
    {"box", [](ImageSurface& s) { s.box(30, 20, 170, 80, Color(0, 200, 0)); }},
    {"wide point",
     [](ImageSurface& s) {
         s.setDrawWidth(5);
         s.pset(70, 40, Color(0, 0, 255));
     }},
    {"point", [](ImageSurface& s) { s.pset(71, 41, Color(0, 0, 255)); }},
    {"line far off the picture",
     [](ImageSurface& s) { s.line(-1e9, 60, 1e9, 62, Color(30, 60, 90)); }},
};

} // namespace

TEST_F(ImageSurfaceTest, ExclusiveOrShapesDrawnTwiceVanish)
{
    for (DrawMode mode : {DrawMode::NotXorPen, DrawMode::XorPen}) {
        for (const ShapeCase& shape : kShapes) {
            SCOPED_TRACE(std::string(shape.name) +
                         (mode == DrawMode::XorPen ? " xor" : " not-xor"));
            const QImage before = s.image().copy();
            s.setDrawMode(mode);
            shape.draw(s);
            EXPECT_GT(changedPixels(before), 0) << "the first drawing shows";
            shape.draw(s);
            EXPECT_EQ(changedPixels(before), 0) << "the second drawing restores";
            s.setDrawMode(DrawMode::CopyPen);
            s.setDrawWidth(1);
            s.setDrawStyle(DrawStyle::Solid);
        }
    }
}

TEST_F(ImageSurfaceTest, RasterModesCombinePenAndScreen)
{
    s.filledBox(0, 0, 10, 10, Color(0, 255, 200));
    s.setDrawMode(DrawMode::XorPen); // pen XOR screen
    s.line(8, 0, 8, 10, Color(255, 0, 100));
    EXPECT_EQ(s.pixel(8, 5), Color(255, 255, 200 ^ 100));
    s.setDrawMode(DrawMode::NotXorPen); // NOT (pen XOR screen)
    s.line(5, 0, 5, 10, Color(255, 0, 100));
    EXPECT_EQ(s.pixel(5, 5), Color(0, 0, 255 - (200 ^ 100)));
    // On white the not-xor pen shows in its own colour.
    s.setDrawMode(DrawMode::CopyPen);
    s.filledBox(20, 0, 30, 10, Color(255, 255, 255));
    s.setDrawMode(DrawMode::NotXorPen);
    s.line(25, 0, 25, 10, Color(255, 0, 0));
    EXPECT_EQ(s.pixel(25, 5), Color(255, 0, 0));
}

TEST_F(ImageSurfaceTest, CopyModeDrawsInThePenColour)
{
    s.line(10, 80, 100, 80, Color(255, 0, 0));
    EXPECT_EQ(s.pixel(50, 80), Color(255, 0, 0));
    EXPECT_EQ(s.pixel(50, 81), Color(240, 240, 240));
    EXPECT_EQ(s.pixel(10, 80), Color(255, 0, 0));
    // Drawn again it stays: copy is not reversible.
    s.line(10, 80, 100, 80, Color(255, 0, 0));
    EXPECT_EQ(s.pixel(50, 80), Color(255, 0, 0));

    s.setForeColor(Color(0, 0, 255));
    s.lineTo(100, 95); // from the end of the last line, in the fore colour
    EXPECT_EQ(s.pixel(100, 90), Color(0, 0, 255));
}

TEST_F(ImageSurfaceTest, UserScaleWithYUpwardsDrawsWhereItShould)
{
    s.setScale(-100, 50, 200, -100); // origin in the middle, y upwards
    s.pset(50, 25, Color(255, 0, 0));
    EXPECT_EQ(s.pixel(150, 25), Color(255, 0, 0));
    s.filledBox(-100, 50, -90, 40, Color(1, 2, 3));
    EXPECT_EQ(s.pixel(5, 5), Color(1, 2, 3));
}

TEST_F(ImageSurfaceTest, FillStylesFillBoxesAndClosedShapes)
{
    s.cls();
    s.setFillStyle(FillStyle::Solid);
    s.setFillColor(Color(0, 255, 0));
    s.box(10, 10, 50, 50, Color(0, 0, 0));
    EXPECT_EQ(s.pixel(30, 30), Color(0, 255, 0));
    EXPECT_EQ(s.pixel(10, 30), Color(0, 0, 0));
    s.circle(120, 50, 20, Color(0, 0, 0));
    EXPECT_EQ(s.pixel(120, 50), Color(0, 255, 0));

    s.setFillStyle(FillStyle::Transparent);
    s.box(60, 10, 90, 40, Color(0, 0, 0));
    EXPECT_EQ(s.pixel(75, 25), Color(240, 240, 240));
}

TEST_F(ImageSurfaceTest, DottedLinesLeaveGapsWidePensDrawSolid)
{
    s.cls();
    s.setDrawStyle(DrawStyle::Dot);
    s.line(0, 20, 199, 20, Color(0, 0, 0));
    int inked = 0;
    for (int x = 0; x < 199; ++x)
        inked += s.pixel(x, 20) == Color(0, 0, 0);
    EXPECT_GT(inked, 30);
    EXPECT_LT(inked, 170);

    s.setDrawWidth(2);
    s.line(0, 60, 199, 60, Color(0, 0, 0));
    for (int x = 2; x < 197; ++x)
        ASSERT_EQ(s.pixel(x, 60), Color(0, 0, 0)) << x;
}

TEST_F(ImageSurfaceTest, TextIsMeasuredAndDrawnInTheRequestedFont)
{
    s.cls();
    s.setFontName("MS Sans Serif");
    s.setFontSize(10);
    EXPECT_EQ(s.font().name, "MS Sans Serif");
    EXPECT_EQ(s.qtFont().family(), "MS Sans Serif"); // asked for; Qt may show another
    EXPECT_DOUBLE_EQ(s.fontSize(), 9.75);

    const double one = s.textWidth("W");
    const double two = s.textWidth("WW");
    const double many = s.textWidth("WWWWWWWW");
    EXPECT_GT(one, 0);
    EXPECT_GT(two, one);
    EXPECT_GT(many, two);
    EXPECT_GT(s.textHeight("x"), 0);
    EXPECT_DOUBLE_EQ(s.textHeight("a\nb"), 2 * s.textHeight("a"));

    s.setForeColor(Color(0, 0, 0));
    s.moveTo(10, 10);
    s.print("Hello");
    EXPECT_DOUBLE_EQ(s.currentX(), 0);
    EXPECT_DOUBLE_EQ(s.currentY(), 10 + s.textHeight(""));
    int inked = 0;
    for (int y = 10; y < 10 + s.textHeight(""); ++y)
        for (int x = 10; x < 10 + s.textWidth("Hello"); ++x)
            inked += s.pixel(x, y) != Color(240, 240, 240);
    EXPECT_GT(inked, 10);
    EXPECT_EQ(s.pixel(10 + static_cast<int>(s.textWidth("Hello")) + 5, 12), Color(240, 240, 240));

    // Bigger font, wider text.
    s.setFontSize(20);
    EXPECT_GT(s.textWidth("W"), one);
}

// A file name of bytes that are no UTF-8 (a Latin-1 folder's) draws and
// measures as its Windows-1252 letters, as the recent list shows it, not as
// replacement marks.
TEST_F(ImageSurfaceTest, ANameOfNoUtf8DrawsInItsWindows1252Letters)
{
    s.setForeColor(Color(0, 0, 0));
    s.setFontSize(12);
    auto drawn = [&](const std::string& text) {
        s.cls();
        s.moveTo(5, 5);
        s.print(text);
        return s.image().copy();
    };
    EXPECT_EQ(s.textWidth("good\xE9name.krv"), s.textWidth("good\u00E9name.krv"));
    EXPECT_EQ(drawn("good\xE9name.krv"), drawn("good\u00E9name.krv"));
    EXPECT_NE(drawn("good\xE9name.krv"), drawn("good\uFFFDname.krv"));
}

TEST_F(ImageSurfaceTest, ResizeKeepsTheDrawingAndFollowsTheTwipsScale)
{
    s.setScaleMode(ScaleMode::Twips);
    s.resize(300, 150);
    EXPECT_EQ(s.image().size(), QSize(300, 150));
    EXPECT_DOUBLE_EQ(s.scaleWidth(), 4500);
    EXPECT_EQ(s.pixel(30, 30), Color(10, 120, 200));    // drawn before the resize
    EXPECT_EQ(s.pixel(250, 120), Color(240, 240, 240)); // new part: the back colour
}

// Level and upright one-pixel lines are filled as rectangles (long traces
// draw thousands of them); the pixels must be those of the painter's own
// line, every direction and length, at the edges and beyond them.
TEST(ImageSurfaceLineTest, LevelAndUprightLinesSetThePaintersPixels)
{
    const int ends[] = {-30, -1, 0, 1, 2, 5, 17, 18, 19, 20, 40};
    const int at[] = {-1, 0, 3, 19};
    for (const int width : {1, 2}) {
        for (const bool upright : {true, false}) {
            for (const int across : at) {
                for (const int from : ends) {
                    for (const int to : ends) {
                        ImageSurface s(20, 20);
                        s.setScaleMode(ScaleMode::Pixels);
                        s.setForeColor(Color(200, 30, 40));
                        s.setDrawWidth(width);
                        if (upright)
                            s.line(across, from, across, to);
                        else
                            s.line(from, across, to, across);
                        QImage want(20, 20, QImage::Format_RGB32);
                        want.fill(Qt::white);
                        {
                            QPainter p(&want);
                            p.setRenderHint(QPainter::Antialiasing, false);
                            QPen pen(QColor(200, 30, 40));
                            pen.setWidth(width);
                            pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
                            pen.setJoinStyle(width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
                            p.setPen(pen);
                            if (upright)
                                p.drawLine(QLineF(across, from, across, to));
                            else
                                p.drawLine(QLineF(from, across, to, across));
                        }
                        ASSERT_EQ(s.image(), want)
                            << "width " << width << (upright ? " upright" : " level") << " at "
                            << across << " from " << from << " to " << to;
                    }
                }
            }
        }
    }
}

// The screen image gathers wide solid lines that go on from one another into
// polylines: the pixels must be those of every line drawn on its own, for
// level and upright runs (digital rows), slanting ones and turns back,
// through colour changes and the picture's edges.
TEST(ImageSurfaceLineTest, JoinedWideLinesSetTheSeparateLinesPixels)
{
    class SeparateLines : public ImageSurface
    {
    public:
        using ImageSurface::ImageSurface;

    protected:
        bool joinsLines() const override { return false; }
    };
    std::uint32_t seed = 7;
    auto next = [&](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    int joined = 0;
    for (int run = 0; run < 60; ++run) {
        ImageSurface s(90, 70);
        SeparateLines want(90, 70);
        const int width = 2 + run % 3;
        const bool slanting = run % 2 == 1;
        for (DrawingSurface* d : std::initializer_list<DrawingSurface*>{&s, &want}) {
            d->setScaleMode(ScaleMode::Pixels);
            d->setDrawWidth(width);
        }
        int x = next(20) - 10, y = next(70);
        for (int k = 0; k < 40; ++k) {
            // Level and upright lines go on straight as often as they turn.
            const bool level = next(2) == 0;
            int toX = x, toY = y;
            if (slanting || level)
                toX = x + next(12) - 4;
            if (slanting || !level)
                toY = y + next(30) - 15;
            const Color c = next(10) == 0 ? Color(200, 0, 0) : Color(0, 0, 0);
            s.line(x, y, toX, toY, c);
            want.line(x, y, toX, toY, c);
            joined += 1;
            if (next(15) == 0) { // a break in the run
                toX += 3;
                toY += 1;
            }
            x = toX;
            y = toY;
        }
        ASSERT_EQ(s.image(), want.image()) << "run " << run << ", width " << width;
    }
    EXPECT_GT(joined, 0);
}

// Many lines at once (a long trace's columns) set the pixels the same lines
// drawn one by one set: upright, level, slanting and of no length, across
// and beyond the edges, not numbers, in every pen the trace may have.
TEST(ImageSurfaceLineTest, LinesAtOnceSetTheOneByOnePixels)
{
    std::uint32_t seed = 11;
    auto next = [&](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct PenCase
    {
        int width;
        DrawStyle style;
        DrawMode mode;
    };
    const PenCase pens[] = {{1, DrawStyle::Solid, DrawMode::CopyPen},
                            {2, DrawStyle::Solid, DrawMode::CopyPen},
                            {1, DrawStyle::Dot, DrawMode::CopyPen},
                            {1, DrawStyle::Solid, DrawMode::XorPen}};
    for (const PenCase& pen : pens) {
        std::vector<common::Segment> segments;
        for (int k = 0; k < 400; ++k) {
            const double x = next(60) - 10 + (next(4) == 0 ? 0.4 : 0.0);
            const double y = next(50) - 10;
            double toX = x, toY = y;
            switch (next(4)) {
            case 0:
                toY = next(50) - 10;
                break; // upright
            case 1:
                toX = next(60) - 10;
                break; // level
            case 2:
                toX = next(60) - 10;
                toY = next(50) - 10;
                break;
            default:
                break; // no length
            }
            if (next(50) == 0)
                toY = nan;
            segments.push_back({{x, y}, {toX, toY}});
        }
        ImageSurface atOnce(40, 30), oneByOne(40, 30);
        for (ImageSurface* s : {&atOnce, &oneByOne}) {
            s->setScale(-2, 31, 44, -33); // upward, not whole pixels
            s->setDrawWidth(pen.width);
            s->setDrawStyle(pen.style);
            s->setDrawMode(pen.mode);
        }
        atOnce.lines(segments, Color(10, 120, 200));
        for (const common::Segment& g : segments)
            oneByOne.line(g.from.x, g.from.y, g.to.x, g.to.y, Color(10, 120, 200));
        ASSERT_EQ(atOnce.image(), oneByOne.image()) << "width " << pen.width;
        EXPECT_EQ(atOnce.currentX(), oneByOne.currentX());
        EXPECT_EQ(atOnce.currentY(), oneByOne.currentY());
    }
}

TEST(ImageSurfaceSizeTest, AnEmptySurfaceDrawsNothing)
{
    ImageSurface s;
    s.line(0, 0, 100, 100);
    s.print("x");
    s.circle(10, 10, 5);
    EXPECT_TRUE(s.image().isNull());
}

TEST(ImageSurfaceSizeTest, ChangedHandlerRunsOncePerRead)
{
    ImageSurface s(50, 50);
    int changes = 0;
    s.setChangedHandler([&] { ++changes; });
    s.line(0, 0, 10, 10);
    s.line(0, 10, 10, 0);
    EXPECT_EQ(changes, 1);
    (void)s.image();
    s.line(0, 0, 10, 10);
    EXPECT_EQ(changes, 2);
    // A wide line held back to be joined with the next one is a change too.
    (void)s.image();
    s.setScaleMode(ScaleMode::Pixels);
    s.setDrawWidth(2);
    s.line(5, 5, 20, 5);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(s.pixel(10, 5), Color::black());
}

// On a screen of more pixels than the window counts the image has the
// screen's pixels, the device size, scale and shapes staying the same: at
// twice the pixels level and upright lines and boxes cover exactly the
// pixels of the drawing at one blown up, a device pixel reads as its
// image's pixels, and text is drawn at the image's own resolution.
TEST(ImageSurfaceRatioTest, TwiceThePixelsDrawTheSameShapesAndFinerText)
{
    ImageSurface one(60, 40), two(60, 40, kDefaultDpi, 2);
    for (ImageSurface* s : {&one, &two}) {
        s->setScaleMode(ScaleMode::Pixels);
        s->setBackColor(Color(240, 240, 240));
        s->cls();
        s->filledBox(5, 5, 20, 30, Color(10, 120, 200));
        s->line(0, 38, 59, 38, Color(200, 30, 40));
        s->line(40, 2, 40, 39, Color(0, 0, 0));
        s->setDrawWidth(2);
        s->line(25, 10, 55, 10, Color(0, 160, 0));
        s->setDrawWidth(1);
        s->box(30, 15, 50, 30, Color(128, 0, 128));
        s->setFillStyle(FillStyle::Solid);
        s->setFillColor(Color(250, 200, 0));
        s->box(8, 32, 18, 36, Color(0, 0, 160));
        s->setFillStyle(FillStyle::Transparent);
        s->pset(50, 5, Color(255, 0, 255));
    }
    EXPECT_EQ(two.deviceWidth(), 60);
    EXPECT_EQ(two.image().size(), QSize(120, 80));
    EXPECT_EQ(two.image().devicePixelRatio(), 2);
    EXPECT_DOUBLE_EQ(two.scaleWidth(), one.scaleWidth());
    QImage blownUp = one.image().scaled(120, 80);
    blownUp.setDevicePixelRatio(2);
    EXPECT_EQ(two.image(), blownUp);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(two.pixel(x, y), one.pixel(x, y)) << x << "," << y;

    for (ImageSurface* s : {&one, &two}) {
        s->cls();
        s->setFontSize(10);
        s->setForeColor(Color::black());
        s->moveTo(2, 2);
        s->print("Hello");
    }
    EXPECT_DOUBLE_EQ(two.textWidth("Hello"), one.textWidth("Hello"));
    EXPECT_EQ(testsupport::finerThanDoubled(one.image().scaled(120, 80), two.image().rect()), 0);
    EXPECT_GT(testsupport::finerThanDoubled(two.image(), two.image().rect()), 10);
}

// Exclusive-or bars and markers vanish when drawn twice at any ratio, and a
// ratio of a fraction clears every pixel of the image.
TEST(ImageSurfaceRatioTest, ExclusiveOrVanishesAndClearFillsAtEveryRatio)
{
    for (const double ratio : {2.0, 1.5, 1.25}) {
        ImageSurface s(201, 101, kDefaultDpi, ratio);
        s.setScaleMode(ScaleMode::Pixels);
        s.setBackColor(Color(250, 0, 0));
        s.cls();
        const QImage& cleared = s.image();
        for (int y = 0; y < cleared.height(); ++y)
            for (int x = 0; x < cleared.width(); ++x)
                ASSERT_EQ(cleared.pixel(x, y) & 0xFFFFFF, 0xFA0000u)
                    << ratio << " " << x << "," << y;
        s.filledBox(20, 10, 90, 60, Color(10, 120, 200));
        s.setDrawWidth(3);
        s.line(0, 0, 199, 99, Color(0, 0, 0));
        s.setDrawWidth(1);
        for (DrawMode mode : {DrawMode::NotXorPen, DrawMode::XorPen})
            for (const ShapeCase& shape : kShapes) {
                SCOPED_TRACE(std::string(shape.name) + " at " + std::to_string(ratio));
                const QImage before = s.image().copy();
                s.setDrawMode(mode);
                shape.draw(s);
                EXPECT_NE(s.image(), before) << "the first drawing shows";
                shape.draw(s);
                EXPECT_EQ(s.image(), before) << "the second drawing restores";
                s.setDrawMode(DrawMode::CopyPen);
                s.setDrawWidth(1);
                s.setDrawStyle(DrawStyle::Solid);
            }
    }
}

TEST(SurfaceWidgetTest, ImageFollowsTheWidgetAndIsShown)
{
    SurfaceWidget w;
    int resizes = 0;
    QObject::connect(&w, &SurfaceWidget::resized, [&] { ++resizes; });
    w.resize(120, 80);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_GE(resizes, 1);
    EXPECT_EQ(w.surface().image().size(), QSize(120, 80));
    EXPECT_EQ(w.surface().deviceWidth(), 120);

    w.surface().setScale(0, 0, 12, 8);
    w.surface().filledBox(3, 2, 6, 5, Color(200, 0, 0));
    const QImage shown = w.grab().toImage();
    EXPECT_EQ(Color::fromRgb(shown.pixel(45, 35) & 0xFFFFFF), Color(200, 0, 0));
    EXPECT_EQ(Color::fromRgb(shown.pixel(5, 5) & 0xFFFFFF), Color(255, 255, 255));
}

TEST(SurfaceWidgetTest, MouseEventsCarryMasksAndUserUnits)
{
    SurfaceWidget w;
    w.resize(200, 100);
    w.show();
    QCoreApplication::processEvents();
    w.surface().setScale(-10, 400, 40, -400);

    int button = -1, shift = -1;
    double x = 0, y = 0;
    QObject::connect(&w, &SurfaceWidget::mouseDown, [&](int b, int sh, double ux, double uy) {
        button = b;
        shift = sh;
        x = ux;
        y = uy;
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 25), QPointF(50, 25), Qt::RightButton,
                      Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier);
    QCoreApplication::sendEvent(&w, &press);
    EXPECT_EQ(button, 2);
    EXPECT_EQ(shift, 5);
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, 300);
}

TEST(PrinterSurfaceTest, TwoPagesToAPdfFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("pages.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);

    PrinterSurface p(printer);
    EXPECT_DOUBLE_EQ(p.dpiX(), printer.logicalDpiX());
    EXPECT_NEAR(p.widthTwips(), printer.width() * 1440.0 / printer.logicalDpiX(), 1e-6);
    EXPECT_FALSE(p.isPrinting());

    p.setScale(-10, -1800, 85, 12000);
    p.setFontSize(7);
    p.moveTo(0, -1200);
    p.print("File: first page");
    p.setDrawWidth(2);
    p.line(0, 0, 60, 0);
    p.setDrawStyle(DrawStyle::Dot);
    p.setDrawWidth(1);
    p.line(0, 100, 60, 200, Color(255, 0, 255));
    p.setDrawMode(DrawMode::NotXorPen); // draws as copy on paper
    p.line(30, 0, 30, 1000);
    p.setDrawMode(DrawMode::CopyPen);
    EXPECT_TRUE(p.isPrinting());
    EXPECT_EQ(p.page(), 1);

    ASSERT_TRUE(p.newPage());
    EXPECT_EQ(p.page(), 2);
    // A new page prints from its top-left corner again.
    EXPECT_DOUBLE_EQ(p.currentX(), -10);
    EXPECT_DOUBLE_EQ(p.currentY(), -1800);
    p.moveTo(0, 200);
    p.print("Notes Information");
    p.circle(30, 3000, 5);
    ASSERT_TRUE(p.endDoc());
    EXPECT_FALSE(p.isPrinting());
    EXPECT_EQ(p.page(), 1);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    ASSERT_GT(pdf.size(), 0);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    const qsizetype pages = pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") +
                            pdf.count("/Type /Page/") + pdf.count("/Type /Page>");
    EXPECT_EQ(pages, 2);
    testsupport::expectEveryWordOnItsPage(path.toStdString());
}

TEST(PrinterSurfaceTest, OrientationChangesThePageSize)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("o.pdf"));
    PrinterSurface p(printer);
    p.setOrientation(QPageLayout::Portrait);
    const double portraitWidth = p.widthTwips();
    const double portraitHeight = p.heightTwips();
    EXPECT_GT(portraitHeight, portraitWidth);
    p.setOrientation(QPageLayout::Landscape);
    EXPECT_EQ(p.orientation(), QPageLayout::Landscape);
    EXPECT_GT(p.widthTwips(), p.heightTwips());
    EXPECT_DOUBLE_EQ(p.scaleWidth(), p.widthTwips()); // the twips scale follows
}

// On a screen of twice the pixels (this suite runs with Qt's scale factor
// 2) a picture's image has the screen's pixels and shows them.
TEST(SurfaceWidgetHighDpi, ImageHasTheScreensPixels)
{
    SurfaceWidget w;
    w.resize(120, 80);
    w.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(w.devicePixelRatioF(), 2);
    EXPECT_EQ(w.surface().devicePixelRatio(), 2);
    EXPECT_EQ(w.surface().deviceWidth(), 120);
    EXPECT_EQ(w.surface().image().size(), QSize(240, 160));

    w.surface().setScale(0, 0, 12, 8);
    w.surface().filledBox(3, 2, 6, 5, Color(200, 0, 0));
    w.surface().moveTo(0, 6);
    w.surface().print("Hello");
    const QImage shown = w.grab().toImage();
    EXPECT_EQ(shown.size(), QSize(240, 160));
    EXPECT_EQ(Color::fromRgb(shown.pixel(90, 70) & 0xFFFFFF), Color(200, 0, 0));
    EXPECT_EQ(Color::fromRgb(shown.pixel(10, 10) & 0xFFFFFF), Color(255, 255, 255));
    EXPECT_GT(testsupport::finerThanDoubled(shown, QRect(0, 120, 240, 40)), 10);
}

// A trace of many short one-pixel segments, as the plot draws a record, on
// an image of twice the pixels (a screen at Qt's scale factor 2) and of one
// and a half: every segment meets the next, no pixel left blank between
// them. Read from the image: the trace is one patch of touching pixels.
TEST(ImageSurfaceTrace, SegmentsJoinOnImagesOfMorePixels)
{
    for (const double ratio : {2.0, 1.5}) {
        SCOPED_TRACE(ratio);
        ImageSurface P(300, 120, kDefaultDpi, ratio);
        P.setScale(0, 0, 300, 120);
        const Color ink(255, 0, 255);
        std::vector<QPointF> points;
        for (int i = 0; i <= 200; ++i)
            points.emplace_back(10 + i * 1.4, 60 - 50 * std::sin(i * 0.13));
        for (std::size_t i = 1; i < points.size(); ++i)
            P.line(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y(), ink);
        const QImage image = P.image().convertToFormat(QImage::Format_RGB32);
        const auto inked = [](QRgb c) { return (c & 0xFFFFFF) != 0xFFFFFF; };
        EXPECT_EQ(testsupport::touchingPatches(image, image.rect(), inked), 1);
        // From the trace's first column to its last.
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (inked(image.pixel(x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_LE(left, static_cast<int>(points.front().x() * ratio) + 2);
        EXPECT_GE(right, static_cast<int>(points.back().x() * ratio) - 2);
    }
}
