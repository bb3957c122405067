#include "common/Color.h"
#include "common/RecordingSurface.h"
#include "common/RuntimeError.h"
#include "common/Twips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace common;

namespace {

constexpr double kEps = 1e-9;

// 400 x 200 pixels at 96 dpi: 6000 x 3000 twips.
class DrawingSurfaceTest : public ::testing::Test
{
protected:
    RecordingSurface s{400, 200, 96.0};
};

} // namespace

// --- Twips and colours -------------------------------------------------------

TEST(TwipsTest, ConvertsAtTheDeviceResolution)
{
    struct Case
    {
        double twips, dpi, pixels;
    };
    const Case cases[] = {
        {15, 96, 1},      {1440, 96, 96},     {12000, 96, 800},
        {1440, 120, 120}, {1440, 1200, 1200}, {-30, 96, -2},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(twipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " @" << c.dpi;
        EXPECT_DOUBLE_EQ(pixelsToTwips(c.pixels, c.dpi), c.twips) << c.pixels << " @" << c.dpi;
    }
    EXPECT_DOUBLE_EQ(twipsPerPixel(), 15.0);
    EXPECT_EQ(twipsToPixelsRounded(22.5), 2); // 1.5 pixels, half away from zero
    EXPECT_EQ(twipsToPixelsRounded(-22.5), -2);
    EXPECT_DOUBLE_EQ(pointsToPixels(12), 16.0);
    EXPECT_DOUBLE_EQ(pixelsToPoints(11), 8.25);
}

TEST(ColorTest, PlatformLongHasRedInTheLowByte)
{
    EXPECT_EQ(Color::fromBgr(0xFF0000), Color(0, 0, 255)); // "blue (0xFF0000)"
    EXPECT_EQ(Color::fromBgr(0xC0C0C0), Color(192, 192, 192));
    EXPECT_EQ(Color(255, 0, 255).bgr(), 0xFF00FFu);
    EXPECT_EQ(Color(1, 2, 3).bgr(), 0x030201u);
    EXPECT_EQ(Color(1, 2, 3).rgb(), 0x010203u);
    EXPECT_EQ(Color::fromRgb(0x010203), Color(1, 2, 3));
}

TEST(ColorTest, QbColorPaletteAndItsLimits)
{
    EXPECT_EQ(Color::qbColor(0), Color(0, 0, 0));
    EXPECT_EQ(Color::qbColor(1), Color(0, 0, 128));
    EXPECT_EQ(Color::qbColor(7), Color(192, 192, 192));
    EXPECT_EQ(Color::qbColor(8), Color(128, 128, 128));
    EXPECT_EQ(Color::qbColor(12), Color(255, 0, 0));
    EXPECT_EQ(Color::qbColor(15), Color(255, 255, 255));
    EXPECT_THROW(Color::qbColor(16), RuntimeException);
    EXPECT_THROW(Color::qbColor(-1), RuntimeException);
}

// --- Coordinate system ---------------------------------------------------------

TEST_F(DrawingSurfaceTest, NewSurfaceIsTwipsFromTheTopLeft)
{
    EXPECT_EQ(s.scaleMode(), ScaleMode::Twips);
    EXPECT_DOUBLE_EQ(s.scaleLeft(), 0);
    EXPECT_DOUBLE_EQ(s.scaleTop(), 0);
    EXPECT_DOUBLE_EQ(s.scaleWidth(), 6000);
    EXPECT_DOUBLE_EQ(s.scaleHeight(), 3000);
    EXPECT_DOUBLE_EQ(s.widthTwips(), 6000);
    EXPECT_DOUBLE_EQ(s.toDeviceX(150), 10);
    EXPECT_DOUBLE_EQ(s.toDeviceY(45), 3);
}

TEST_F(DrawingSurfaceTest, UserScalesMapOntoTheDevice)
{
    struct Case
    {
        const char* name;
        double left, top, width, height;
        double x, y;   // user point
        double px, py; // expected device point
    };
    const Case cases[] = {
        {"0..100 both ways", 0, 0, 100, 100, 50, 25, 200, 50},
        {"right and bottom edges", 0, 0, 100, 100, 100, 100, 400, 200},
        // The phasor dial: origin in the middle, y upwards.
        {"y upwards", -125, 125, 250, -250, 0, 0, 200, 100},
        {"y upwards, top edge", -125, 125, 250, -250, -125, 125, 0, 0},
        {"y upwards, a point above the origin", -125, 125, 250, -250, 0, 100, 200, 20},
        // A time axis starting before zero.
        {"offset x", 8, 0, 32, 400, 10, 200, 25, 100},
        {"x leftwards", 100, 0, -100, 100, 75, 0, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.setScale(c.left, c.top, c.width, c.height);
        EXPECT_EQ(s.scaleMode(), ScaleMode::User);
        EXPECT_NEAR(s.toDeviceX(c.x), c.px, kEps);
        EXPECT_NEAR(s.toDeviceY(c.y), c.py, kEps);
        EXPECT_NEAR(s.fromDeviceX(c.px), c.x, kEps);
        EXPECT_NEAR(s.fromDeviceY(c.py), c.y, kEps);
    }
}

TEST_F(DrawingSurfaceTest, SingleScaleValuesKeepTheOthers)
{
    s.setScaleLeft(-10); // from the twips scale: width and height stay in twips
    EXPECT_EQ(s.scaleMode(), ScaleMode::User);
    EXPECT_DOUBLE_EQ(s.scaleWidth(), 6000);
    s.setScaleWidth(85);
    s.setScaleTop(-1800);
    s.setScaleHeight(12000);
    EXPECT_DOUBLE_EQ(s.scaleLeft(), -10);
    EXPECT_DOUBLE_EQ(s.scaleTop(), -1800);
    EXPECT_NEAR(s.toDeviceX(75), 400, kEps);
    EXPECT_NEAR(s.toDeviceY(10200), 200, kEps);
}

TEST_F(DrawingSurfaceTest, ZeroWidthOrHeightIsRefusedAndChangesNothing)
{
    s.setScale(0, 0, 100, 100);
    try {
        s.setScaleHeight(0);
        FAIL() << "no error";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.error().number, 380);
    }
    EXPECT_THROW(s.setScale(0, 0, 0, 10), RuntimeException);
    EXPECT_DOUBLE_EQ(s.scaleHeight(), 100);
    EXPECT_DOUBLE_EQ(s.scaleWidth(), 100);
}

TEST_F(DrawingSurfaceTest, UnitScalesFollowTheSizeUserScalesStretch)
{
    s.setScaleMode(ScaleMode::Inches);
    EXPECT_DOUBLE_EQ(s.scaleWidth(), 400.0 / 96.0);
    s.resize(800, 300);
    EXPECT_DOUBLE_EQ(s.scaleWidth(), 800.0 / 96.0);
    EXPECT_DOUBLE_EQ(s.toDeviceX(1), 96);

    s.setScale(0, 0, 100, 100);
    s.resize(200, 100);
    EXPECT_DOUBLE_EQ(s.scaleWidth(), 100);
    EXPECT_DOUBLE_EQ(s.toDeviceX(50), 100);

    s.resetScale();
    EXPECT_EQ(s.scaleMode(), ScaleMode::Twips);
    EXPECT_DOUBLE_EQ(s.scaleWidth(), 3000);
    EXPECT_DOUBLE_EQ(s.scaleLeft(), 0);
}

TEST_F(DrawingSurfaceTest, TwipsLengthsFollowTheScaleDirection)
{
    // The time-scale strip: 0..400 high on 200 pixels = 3000 twips.
    s.setScale(0, 0, 100, 400);
    EXPECT_DOUBLE_EQ(s.toTwipsY(400), 3000);
    EXPECT_DOUBLE_EQ(s.fromTwipsY(3000), 400);
    EXPECT_DOUBLE_EQ(s.toTwipsX(25), 1500);
    s.setScale(0, 0, 100, -400);
    EXPECT_DOUBLE_EQ(s.toTwipsY(400), -3000);
}

// --- Current point ---------------------------------------------------------------

TEST_F(DrawingSurfaceTest, ShapesMoveTheCurrentPointAsThePlatformDid)
{
    s.setScale(0, 0, 100, 100);
    s.line(1, 2, 30, 40);
    EXPECT_DOUBLE_EQ(s.currentX(), 30);
    EXPECT_DOUBLE_EQ(s.currentY(), 40);
    s.lineTo(50, 60); // from the current point
    s.lineStep(5, -10);
    s.box(10, 10, 20, 25);
    EXPECT_DOUBLE_EQ(s.currentX(), 20);
    EXPECT_DOUBLE_EQ(s.currentY(), 25);
    s.circle(70, 80, 5);
    EXPECT_DOUBLE_EQ(s.currentX(), 70);
    EXPECT_DOUBLE_EQ(s.currentY(), 80);
    s.pset(3, 4);
    EXPECT_DOUBLE_EQ(s.currentX(), 3);
    EXPECT_DOUBLE_EQ(s.currentY(), 4);

    const auto lines = s.primitivesOf(PrimitiveKind::Line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].user, (Segment{{30, 40}, {50, 60}}));
    EXPECT_EQ(lines[2].user, (Segment{{50, 60}, {55, 50}}));
    EXPECT_NEAR(lines[2].device.to.x, 220, kEps);
    EXPECT_NEAR(lines[2].device.to.y, 100, kEps);

    s.cls();
    EXPECT_DOUBLE_EQ(s.currentX(), 0);
    EXPECT_DOUBLE_EQ(s.currentY(), 0);
    EXPECT_EQ(s.primitives().back().kind, PrimitiveKind::Clear);
    EXPECT_EQ(s.primitives().back().pen.color, s.backColor());
}

// Recording model at 96 dpi, 12 points: em 16 px, characters 8 px, lines 20 px.
class PrintTest : public DrawingSurfaceTest
{
protected:
    void SetUp() override
    {
        s.setScale(-10, 0, 400, 200); // one unit per pixel, left edge at -10
        s.setFontSize(12);
    }
};

TEST_F(PrintTest, PrintDrawsAtTheCurrentPointThenStartsTheNextLine)
{
    s.moveTo(5, 30);
    s.print("Hello");
    EXPECT_DOUBLE_EQ(s.currentX(), -10); // back to the left edge, not to 5
    EXPECT_DOUBLE_EQ(s.currentY(), 50);
    s.print("World");
    EXPECT_DOUBLE_EQ(s.currentY(), 70);

    const auto texts = s.primitivesOf(PrimitiveKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Hello");
    EXPECT_EQ(texts[0].user.from, (PointF{5, 30}));
    EXPECT_EQ(texts[0].device.from, (PointF{15, 30}));
    EXPECT_EQ(texts[1].user.from, (PointF{-10, 50}));
}

TEST_F(PrintTest, InlinePrintStaysOnTheLineNewLineMovesDown)
{
    s.moveTo(0, 0);
    s.printInline("abc");
    EXPECT_DOUBLE_EQ(s.currentX(), 24);
    EXPECT_DOUBLE_EQ(s.currentY(), 0);
    s.printInline("de");
    EXPECT_DOUBLE_EQ(s.currentX(), 40);
    s.newLine();
    EXPECT_DOUBLE_EQ(s.currentX(), -10);
    EXPECT_DOUBLE_EQ(s.currentY(), 20);
    s.print(""); // an empty line prints nothing but moves down
    EXPECT_DOUBLE_EQ(s.currentY(), 40);
    EXPECT_EQ(s.count(PrimitiveKind::Text), 2u);
}

TEST_F(PrintTest, TextWithLineBreaksPrintsLineByLine)
{
    s.moveTo(20, 0);
    s.print("ab\r\ncde\nf");
    const auto texts = s.primitivesOf(PrimitiveKind::Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].user.from, (PointF{20, 0}));
    EXPECT_EQ(texts[1].text, "cde");
    EXPECT_EQ(texts[1].user.from, (PointF{-10, 20}));
    EXPECT_EQ(texts[2].user.from, (PointF{-10, 40}));
    EXPECT_DOUBLE_EQ(s.currentY(), 60);
    EXPECT_DOUBLE_EQ(s.textWidth("ab\r\ncde\nf"), 24); // the widest line
    EXPECT_DOUBLE_EQ(s.textHeight("ab\r\ncde\nf"), 60);
    EXPECT_DOUBLE_EQ(s.textHeight(""), 20);
}

TEST_F(PrintTest, TabMovesToACharacterColumnOrToTheNextLine)
{
    s.moveTo(-10, 0);
    s.tab(10); // column 10: nine columns of 8 px from the left edge
    EXPECT_DOUBLE_EQ(s.currentX(), -10 + 72);
    s.printInline("x");
    s.tab(11); // right after the x: same line
    EXPECT_DOUBLE_EQ(s.currentX(), -10 + 80);
    EXPECT_DOUBLE_EQ(s.currentY(), 0);
    s.printInline("long text");
    s.tab(12); // already past column 12: the next line
    EXPECT_DOUBLE_EQ(s.currentX(), -10 + 88);
    EXPECT_DOUBLE_EQ(s.currentY(), 20);
    s.tab(0); // counts as column 1, which is behind: next line again
    EXPECT_DOUBLE_EQ(s.currentX(), -10);
    EXPECT_DOUBLE_EQ(s.currentY(), 40);
}

TEST_F(PrintTest, WithYUpwardsPrintingStillGoesDownThePicture)
{
    s.setScale(0, 110, 400, -200);
    s.moveTo(0, 100);
    s.print("Time");
    EXPECT_DOUBLE_EQ(s.currentY(), 80);
    EXPECT_DOUBLE_EQ(s.textHeight("x"), -20);
    EXPECT_DOUBLE_EQ(s.textWidth("abc"), 24);
    const auto text = s.primitivesOf(PrimitiveKind::Text).at(0);
    EXPECT_NEAR(text.device.from.y, 10, kEps); // top-left of the cell at the point
}

TEST_F(PrintTest, TextTakesForeColourFontAndOpacity)
{
    s.setForeColor(Color(255, 0, 0));
    s.setBackColor(Color(1, 2, 3));
    s.setFont(FontSpec{"Small Fonts", 6, true, false, true, false});
    s.setFontTransparent(false);
    s.print("A");
    const auto t = s.primitivesOf(PrimitiveKind::Text).at(0);
    EXPECT_EQ(t.pen.color, Color(255, 0, 0));
    EXPECT_EQ(t.font.name, "Small Fonts");
    EXPECT_TRUE(t.font.bold);
    EXPECT_TRUE(t.font.underline);
    EXPECT_DOUBLE_EQ(t.font.size, 6.0); // 8 px exactly
    EXPECT_TRUE(t.opaque);
    EXPECT_EQ(t.back, Color(1, 2, 3));
}

// --- Fonts ---------------------------------------------------------------------

TEST_F(DrawingSurfaceTest, FontSizeReadsBackInWholeDevicePixels)
{
    struct Case
    {
        double dpi, requested, readBack;
    };
    const Case cases[] = {
        {96, 8, 8.25},  {96, 10, 9.75}, {96, 12, 12},    {96, 0.1, 0.75},
        {96, -4, 0.75}, {120, 8, 7.8},  {1200, 8, 7.98},
    };
    for (const Case& c : cases) {
        s.resize(400, 200, c.dpi);
        s.setFontSize(c.requested);
        EXPECT_NEAR(s.fontSize(), c.readBack, 1e-9) << c.requested << " @" << c.dpi;
    }
}

TEST_F(DrawingSurfaceTest, ShrinkingAFontStopsAtTheSmallestSize)
{
    // A fitting loop that shrinks by 2 points until the size stops changing
    // must end.
    s.setFontSize(50);
    double previous = s.fontSize();
    int steps = 0;
    for (;; ++steps) {
        ASSERT_LT(steps, 100);
        s.setFontSize(s.fontSize() - 2);
        if (s.fontSize() == previous)
            break;
        previous = s.fontSize();
    }
    EXPECT_DOUBLE_EQ(s.fontSize(), 0.75);
}

// --- Recorded content ---------------------------------------------------------

TEST_F(DrawingSurfaceTest, LinesRecordPenModeAndBothGeometries)
{
    s.setScale(0, 0, 100, 100);
    s.setForeColor(Color(0, 0, 0));
    s.setDrawWidth(2);
    s.setDrawMode(DrawMode::NotXorPen);
    s.line(10, 10, 10, 90, Color::fromBgr(0xFF0000)); // a given colour
    s.setDrawMode(DrawMode::CopyPen);
    s.line(0, 50, 100, 50); // the fore colour

    const auto& p = s.primitives();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].kind, PrimitiveKind::Line);
    EXPECT_EQ(p[0].user, (Segment{{10, 10}, {10, 90}}));
    EXPECT_EQ(p[0].device, (Segment{{40, 20}, {40, 180}}));
    EXPECT_EQ(p[0].pen, (Pen{Color(0, 0, 255), 2, DrawStyle::Solid, DrawMode::NotXorPen}));
    EXPECT_EQ(p[1].pen.color, Color(0, 0, 0));
    EXPECT_EQ(p[1].pen.mode, DrawMode::CopyPen);
}

TEST_F(DrawingSurfaceTest, DashedStylesNeedAOnePixelPen)
{
    struct Case
    {
        DrawStyle set;
        int width;
        DrawStyle drawn;
    };
    const Case cases[] = {
        {DrawStyle::Dot, 1, DrawStyle::Dot},
        {DrawStyle::Dot, 2, DrawStyle::Solid},
        {DrawStyle::DashDotDot, 1, DrawStyle::DashDotDot},
        {DrawStyle::Dash, 3, DrawStyle::Solid},
        {DrawStyle::InsideSolid, 1, DrawStyle::Solid},
        {DrawStyle::Transparent, 4, DrawStyle::Transparent},
    };
    for (const Case& c : cases) {
        s.setDrawStyle(c.set);
        s.setDrawWidth(c.width);
        s.line(0, 0, 10, 10);
        EXPECT_EQ(s.primitives().back().pen.style, c.drawn)
            << static_cast<int>(c.set) << " width " << c.width;
        EXPECT_EQ(s.drawStyle(), c.set);
    }
}

TEST_F(DrawingSurfaceTest, BoxesTakeTheFillFilledBoxesTheirOwnColour)
{
    s.setScale(0, 0, 100, 100);
    s.setFillStyle(FillStyle::Cross);
    s.setFillColor(Color(0, 255, 0));
    s.box(10, 20, 30, 40, Color(255, 0, 0));
    s.filledBox(50, 50, 60, 60, Color(0, 0, 255));
    const auto boxes = s.primitivesOf(PrimitiveKind::Box);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].device, (Segment{{40, 40}, {120, 80}}));
    EXPECT_EQ(boxes[0].pen.color, Color(255, 0, 0));
    EXPECT_EQ(boxes[0].fill, (Fill{FillStyle::Cross, Color(0, 255, 0)}));
    EXPECT_EQ(boxes[1].fill, (Fill{FillStyle::Solid, Color(0, 0, 255)}));
}

TEST_F(DrawingSurfaceTest, InsideSolidKeepsAWideOutlineInsideTheBox)
{
    s.setScaleMode(ScaleMode::Pixels);
    s.setDrawStyle(DrawStyle::InsideSolid);
    s.setDrawWidth(4);
    s.box(10, 10, 50, 30);
    EXPECT_EQ(s.primitives().back().device, (Segment{{12, 12}, {48, 28}}));
    EXPECT_EQ(s.primitives().back().user, (Segment{{10, 10}, {50, 30}}));
}

TEST_F(DrawingSurfaceTest, CircleRadiusCountsAlongXAndStaysRound)
{
    // The phasor dial's box: 250 units across 400 pixels, 250 units up 200.
    s.setScale(-125, 125, 250, -250);
    s.circle(0, 0, 100, Color(0, 0, 255));
    const auto c = s.primitives().back();
    ASSERT_EQ(c.kind, PrimitiveKind::Arc);
    EXPECT_TRUE(c.arc.full);
    EXPECT_EQ(c.arc.centre, (PointF{200, 100}));
    EXPECT_NEAR(c.arc.radiusX, 160, kEps);
    EXPECT_NEAR(c.arc.radiusY, 160, kEps);
    EXPECT_EQ(c.circle.radius, 100);
    EXPECT_EQ(c.pen.color, Color(0, 0, 255));

    s.circle(0, 0, 100, {}, {}, {}, 0.5); // flattened
    EXPECT_NEAR(s.primitives().back().arc.radiusY, 80, kEps);
    s.circle(0, 0, 100, {}, {}, {}, 2.0); // narrowed
    EXPECT_NEAR(s.primitives().back().arc.radiusX, 80, kEps);
    EXPECT_NEAR(s.primitives().back().arc.radiusY, 160, kEps);
}

TEST_F(DrawingSurfaceTest, ArcsAndPiesFromStartAndEndAngles)
{
    constexpr double pi = std::numbers::pi;
    s.circle(3000, 1500, 150, {}, pi / 2, pi);
    auto a = s.primitives().back().arc;
    EXPECT_FALSE(a.full);
    EXPECT_NEAR(a.start, pi / 2, kEps);
    EXPECT_NEAR(a.sweep, pi / 2, kEps);
    EXPECT_FALSE(a.closed());

    s.circle(3000, 1500, 150, {}, -pi / 2, -pi); // pie: both radii
    a = s.primitives().back().arc;
    EXPECT_TRUE(a.pieStart && a.pieEnd && a.closed());
    EXPECT_NEAR(a.sweep, pi / 2, kEps);

    s.circle(3000, 1500, 150, {}, 3 * pi / 2, pi / 2); // through 0
    a = s.primitives().back().arc;
    EXPECT_NEAR(a.sweep, pi, kEps);

    s.circle(3000, 1500, 150, {}, {}, -pi / 2); // start defaults to 0
    a = s.primitives().back().arc;
    EXPECT_NEAR(a.start, 0, kEps);
    EXPECT_FALSE(a.pieStart);
    EXPECT_TRUE(a.pieEnd);
    EXPECT_FALSE(a.closed());
    EXPECT_EQ(s.primitives().back().circle.end, -pi / 2);
}

TEST_F(DrawingSurfaceTest, PointsTakeTheGivenOrForeColour)
{
    s.setForeColor(Color(9, 9, 9));
    s.setDrawWidth(3);
    s.pset(150, 300);
    s.pset(15, 30, Color(1, 1, 1));
    const auto points = s.primitivesOf(PrimitiveKind::Point);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].device.from, (PointF{10, 20}));
    EXPECT_EQ(points[0].pen.color, Color(9, 9, 9));
    EXPECT_EQ(points[0].pen.width, 3);
    EXPECT_EQ(points[1].pen.color, Color(1, 1, 1));
}

TEST_F(DrawingSurfaceTest, ASurfaceWithoutSizeMapsEverythingToZero)
{
    RecordingSurface empty(0, 0);
    EXPECT_DOUBLE_EQ(empty.scaleWidth(), 0);
    empty.line(0, 0, 100, 100);
    EXPECT_EQ(empty.primitives().back().device, (Segment{{0, 0}, {0, 0}}));
    EXPECT_DOUBLE_EQ(empty.textWidth("abc"), 0);
    EXPECT_DOUBLE_EQ(empty.fromDeviceX(5), 0);
}
