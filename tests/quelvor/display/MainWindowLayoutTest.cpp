/*
 * Checks the geometry of the main window, in twips, against values worked by hand.
 * layoutMainWindow turns an input of screen width, scale, previous factor and split into a
 * complete layout, which the tests compare as a whole or field by field. setupDisplay and
 * dragSplit instead change an existing layout in place: the first switches the digital plots and
 * recomputes the scroll range, the second moves the split and leaves that range alone. The later
 * tests therefore chain calls on one layout, while the earlier ones build a new layout for each
 * case.
 */
#include "quelvor/display/MainWindowLayout.h"
#include "quelvor/display/PlotAreaSplit.h"

#include "common/ModUtilLib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace quelvor::display;

namespace {

// Far below a pixel (15 twips), above the single-precision noise of the factor.
constexpr double kTol = 0.01;

// Each field has its own expectation, so one failure names the edge that is off and the other
// three are still checked.
void expectRectNear(const TwipsRect& actual, const TwipsRect& expected, double tol = kTol)
{
    EXPECT_NEAR(actual.left, expected.left, tol);
    EXPECT_NEAR(actual.top, expected.top, tol);
    EXPECT_NEAR(actual.width, expected.width, tol);
    EXPECT_NEAR(actual.height, expected.height, tol);
}

// Sets only screen width, scale and the digital flag; every other input keeps its default. With
// digital on, those defaults count as switching on for the first time, so the split comes out at
// 2/3 to 1/3.
MainWindowLayout layoutFor(double screenWidth, float scale, bool digital = false)
{
    MainWindowLayoutInput input;
    input.screenWidth = screenWidth;
    input.WindowScale = scale;
    input.showDigitalPlots = digital;
    return layoutMainWindow(input);
}

// ---------------------------------------------------------------------------
// Window size and the large elements

struct SizeCase
{
    const char* name;
    double screenWidth;
    float scale;
    double clientWidth, clientHeight; // 0: the computed size
    // Screen width x scale / 12000, so 28800 x 0.7 / 12000 = 1.68. An 800-pixel screen at 100 %
    // has factor 1, which is why the exact comparisons of design places further down use 12000
    // twips.
    float factor;
    // 12000 x 9000 times the factor: at 1.68 that is 20160 x 15120.
    double windowWidth, windowHeight;
    TwipsRect panel;
    double avScrollLeft, avScrollWidth;
    double plotLeft, plotWidth;
    // The plot area is what the other parts leave of the height: 11520 - 160 (top) - 576 (time
    // scale) - 1278.72 (reserve) = 9505.28. The scroll bar takes 0.22 of the width, 0.22 x 15360 =
    // 3379.2, and the time scale beside it the remaining 0.58.
    double timeScaleHeight, reserve, plotAreaHeight, scrollWidth;
};

// Worked by hand from the rules: panel 0.008 W / H/72 / 0.1225 W / 0.86 H,
// AVScroll W/28 at 1.5 panel left + panel width, plots 0.8 W from AVScroll's
// right edge + panel left / 2, time scale 0.05 H, reserve 0.111 H.
const SizeCase kSizeCases[] = {
    // The usual 1024 x 768 screen at 100 %: factor 1.28, window 15360 x 11520,
    // panel 1881.6 wide at 122.9, plots 12288 wide at about 2676,
    // PlotAreaHeight about 9505, time scale 576.
    {"1024px_100",
     15360,
     1.0f,
     0,
     0,
     1.28f,
     15360,
     11520,
     {122.88, 160, 1881.6, 9907.2},
     2065.92,
     548.5714285714,
     2675.9314285714,
     12288,
     576,
     1278.72,
     9505.28,
     3379.2},
    {"1024px_50",
     15360,
     0.5f,
     0,
     0,
     0.64f,
     7680,
     5760,
     {61.44, 80, 940.8, 4953.6},
     1032.96,
     274.2857142857,
     1337.9657142857,
     6144,
     288,
     639.36,
     4752.64,
     1689.6},
    {"800px_100",
     12000,
     1.0f,
     0,
     0,
     1.0f,
     12000,
     9000,
     {96, 125, 1470, 7740},
     1614,
     428.5714285714,
     2090.5714285714,
     9600,
     450,
     999,
     7426,
     2640},
    {"640px_100",
     9600,
     1.0f,
     0,
     0,
     0.8f,
     9600,
     7200,
     {76.8, 100, 1176, 6192},
     1291.2,
     342.8571428571,
     1672.4571428571,
     7680,
     360,
     799.2,
     5940.8,
     2112},
    {"1920px_70",
     28800,
     0.7f,
     0,
     0,
     1.68f,
     20160,
     15120,
     {161.28, 210, 2469.6, 13003.2},
     2711.52,
     720,
     3512.16,
     16128,
     756,
     1678.32,
     12475.68,
     4435.2},
    // 1280 pixels at 80 %: the window asked for is a hair over 15360 x 11520;
    // laid out on the size read back from the window, as 1024 pixels at 100 %.
    {"1280px_80_readBack",
     19200,
     0.8f,
     15360,
     11520,
     1.28f,
     15360,
     11520,
     {122.88, 160, 1881.6, 9907.2},
     2065.92,
     548.5714285714,
     2675.9314285714,
     12288,
     576,
     1278.72,
     9505.28,
     3379.2},
};

// GoogleTest names a failing case's parameter with this, not with its bytes.
void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Holds no state; it only carries the parameter type, and the test body builds its layout from the
// row it is given.
class LayoutSizes : public ::testing::TestWithParam<SizeCase>
{
};

// Runs once per row of kSizeCases. A row with a client size of 0 is laid out on the computed
// window size, a row with another value on that size, as after reading it back from the window.
TEST_P(LayoutSizes, PlacesWindowAndLargeElements)
{
    const SizeCase& c = GetParam();
    MainWindowLayoutInput input;
    input.screenWidth = c.screenWidth;
    input.WindowScale = c.scale;
    input.clientWidth = c.clientWidth;
    input.clientHeight = c.clientHeight;
    const MainWindowLayout l = layoutMainWindow(input);

    EXPECT_NEAR(l.ScreenScaleFactor, c.factor, 1e-6);
    EXPECT_NEAR(l.ControlForm.width, c.windowWidth, kTol);
    EXPECT_NEAR(l.ControlForm.height, c.windowHeight, kTol);
    expectRectNear(l.PictureControl, c.panel);
    EXPECT_NEAR(l.AVScroll.left, c.avScrollLeft, kTol);
    EXPECT_NEAR(l.AVScroll.width, c.avScrollWidth, kTol);
    // Both vertical scroll bars stand in the same column, so VScroll2 is held to the expected
    // values of AVScroll.
    EXPECT_NEAR(l.VScroll2.left, c.avScrollLeft, kTol);
    EXPECT_NEAR(l.VScroll2.width, c.avScrollWidth, kTol);
    EXPECT_NEAR(l.PicturePlot[0].left, c.plotLeft, kTol);
    EXPECT_NEAR(l.PicturePlot[0].width, c.plotWidth, kTol);
    EXPECT_NEAR(l.TimeScaleHeight, c.timeScaleHeight, kTol);
    EXPECT_NEAR(l.PictureHScale.height, c.timeScaleHeight, kTol);
    EXPECT_NEAR(l.LayoutReserveHeight, c.reserve, kTol);
    EXPECT_NEAR(l.PlotAreaHeight, c.plotAreaHeight, kTol);
    EXPECT_NEAR(l.HScroll1.width, c.scrollWidth, kTol);
    // The canvas height does not follow the window's scale. The scroll range is taken from it:
    // 6800 times the share of the plot area that the analog picture does not get.
    EXPECT_EQ(l.AnalogCanvasHeight, 6800);
}

// The row's name becomes part of the test's name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(MainWindowLayout, LayoutSizes, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The table above allows 0.01 twips; here the factor and the window size must match to the last
// bit, so that a 1024 x 768 window is not a fraction of a twip off.
TEST(MainWindowLayout, UsualScreenAtFullScaleIsExact)
{
    // Single-precision sizing gives the whole-pixel window exactly.
    const MainWindowLayout l = layoutFor(15360, 1.0f);
    EXPECT_EQ(l.ScreenScaleFactor, 1.28f);
    EXPECT_EQ(l.ControlForm.width, 15360.0);
    EXPECT_EQ(l.ControlForm.height, 11520.0);
    EXPECT_EQ(l.clientWidth, 15360.0);
    EXPECT_EQ(l.clientHeight, 11520.0);
    // 11520 / 72 = 160, 0.05 x 11520 = 576 and 0.8 x 15360 = 12288. These products may differ in
    // the last few bits, which EXPECT_DOUBLE_EQ accepts and EXPECT_EQ would not.
    EXPECT_DOUBLE_EQ(l.PictureControl.top, 160.0);
    EXPECT_DOUBLE_EQ(l.TimeScaleHeight, 576.0);
    EXPECT_DOUBLE_EQ(l.plotWidth, 12288.0);
}

// The strip of time scale and HScroll1 and both plot pictures share left edge
// and width; analog picture, strip and digital picture stack without gaps; the
// scroll bars stand beside their pictures. At every size, digital on and off.
TEST(MainWindowLayout, PlotAreaHoldsTogetherAtEverySize)
{
    // Five screens, six menu items and both digital states make 60 layouts. The checks compare
    // parts of one layout with each other, so they need no table of numbers.
    for (double screen : {9600.0, 12000.0, 15360.0, 19200.0, 28800.0}) {
        for (int item = 0; item <= 5; ++item) {
            for (bool digital : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << screen << " item " << item << " digital " << digital);
                const MainWindowLayout l =
                    layoutFor(screen, windowScaleForMenuIndex(item), digital);
                const TwipsRect& analog = l.PicturePlot[0];
                // With digital off this picture still has a rectangle, 0.01 of the plot area high,
                // so the stacking rules below hold for it as well; only digitalPlotVisible tells
                // that it is hidden.
                const TwipsRect& dig = l.PicturePlot[1];
                const double H = l.clientHeight;

                EXPECT_DOUBLE_EQ(l.PictureHScale.left, analog.left);
                EXPECT_DOUBLE_EQ(l.HScroll1.left, l.PictureHScale.right());
                // The right edge is a sum of separately rounded parts, hence the small tolerance
                // instead of equality.
                EXPECT_NEAR(l.HScroll1.right(), analog.right(), 1e-9);
                EXPECT_EQ(dig.left, analog.left);
                EXPECT_EQ(dig.width, analog.width);

                EXPECT_DOUBLE_EQ(analog.top, H / 72);
                EXPECT_DOUBLE_EQ(l.PictureHScale.top, analog.bottom());
                EXPECT_EQ(l.HScroll1.top, l.PictureHScale.top);
                EXPECT_EQ(l.HScroll1.height, l.PictureHScale.height);
                EXPECT_DOUBLE_EQ(dig.top, l.PictureHScale.bottom());
                // Everything ends where the reserve at the bottom begins.
                EXPECT_NEAR(dig.bottom(), H - 0.111 * H, 1e-6);

                EXPECT_EQ(l.AVScroll.top, analog.top);
                EXPECT_EQ(l.AVScroll.height, analog.height);
                EXPECT_EQ(l.VScroll2.top, dig.top);
                EXPECT_EQ(l.VScroll2.height, dig.height);
                // The gap between scroll bar and plots is half the panel's left margin: 2065.92 +
                // 548.57 + 61.44 = 2675.93 at 1024 pixels.
                EXPECT_DOUBLE_EQ(l.AVScroll.right() + l.PictureControl.left / 2, analog.left);
                EXPECT_EQ(l.digitalPlotVisible, digital);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// The window's position and the screen-size menu

struct PositionCase
{
    const char* what;
    // The factor that the given top and left belong to. The new place is the old one times new
    // factor / previous factor, so 2000 at 1.28 becomes 2000 x 0.64 / 1.28 = 1000.
    float previousFactor;
    double screenWidth;
    float scale;
    double top, left;
    double expectedTop, expectedLeft;
};

// At start-up the previous factor is 1, so a restored place of 1000 is multiplied by the whole
// factor and gives 1280. With equal factors the quotient is 1 and the window stays where it was.
TEST(MainWindowLayout, WindowPositionFollowsTheScale)
{
    const PositionCase cases[] = {
        {"start-up multiplies a restored place once", 1.0f, 15360, 1.0f, 1000, 500, 1280, 640},
        {"100 % to 50 % halves it", 1.28f, 15360, 0.5f, 2000, 1000, 1000, 500},
        {"50 % to 100 % doubles it", 0.64f, 15360, 1.0f, 1000, 500, 2000, 1000},
        {"same scale keeps it", 1.0f, 12000, 1.0f, 777, 333, 777, 333},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindowLayoutInput input;
        input.screenWidth = c.screenWidth;
        input.WindowScale = c.scale;
        input.PreviousScaleFactor = c.previousFactor;
        input.windowTop = c.top;
        input.windowLeft = c.left;
        const MainWindowLayout l = layoutMainWindow(input);
        // The factors are single precision, so their quotient carries a small error that grows
        // with the coordinate.
        EXPECT_NEAR(l.ControlForm.top, c.expectedTop, 1e-3);
        EXPECT_NEAR(l.ControlForm.left, c.expectedLeft, 1e-3);
    }
}

TEST(MainWindowLayout, HalvingTheScaleHalvesTheWindowExactly)
{
    MainWindowLayoutInput full;
    full.windowTop = 2400;
    full.windowLeft = 1200;
    const MainWindowLayout big = layoutMainWindow(full);

    // The second call must get the first one's factor and position. With the original 2400 and
    // 1200, or another previous factor, the position would be scaled from a base it does not
    // belong to.
    MainWindowLayoutInput half = full;
    half.WindowScale = 0.5f;
    half.PreviousScaleFactor = big.ScreenScaleFactor;
    half.windowTop = big.ControlForm.top;
    half.windowLeft = big.ControlForm.left;
    const MainWindowLayout small = layoutMainWindow(half);

    // Doubling a binary floating-point number loses no bits, so exact equality is a fair demand
    // here, unlike for the scales in between.
    EXPECT_EQ(small.ControlForm.width * 2, big.ControlForm.width);
    EXPECT_EQ(small.ControlForm.height * 2, big.ControlForm.height);
    EXPECT_EQ(small.ControlForm.top * 2, big.ControlForm.top);
    EXPECT_EQ(small.ControlForm.left * 2, big.ControlForm.left);
}

// Each axis is judged by itself: when start + size exceeds the screen, the start becomes 0. So
// 6000 + 5760 = 11760 > 11520 moves the top to 0, not to 5760 where the window would just fit,
// while 7680 + 7680 = 15360 only touches the edge and stays.
TEST(MainWindowLayout, KeepWindowOnScreenMovesOnlyToTheEdgeZero)
{
    struct Case
    {
        TwipsRect window;
        TwipsRect expected;
    };
    // Screen 15360 x 11520.
    const Case cases[] = {
        {{100, 100, 7680, 5760}, {100, 100, 7680, 5760}},     // fits
        {{100, 6000, 7680, 5760}, {100, 0, 7680, 5760}},      // past the bottom
        {{8000, 100, 7680, 5760}, {0, 100, 7680, 5760}},      // past the right
        {{8000, 6000, 7680, 5760}, {0, 0, 7680, 5760}},       // both
        {{7680, 5760, 7680, 5760}, {7680, 5760, 7680, 5760}}, // touching the edges
        {{-500, -500, 7680, 5760}, {-500, -500, 7680, 5760}}, // never moved right or down
        {{0, 10, 15360, 11520}, {0, 0, 15360, 11520}},        // full size
    };
    for (const Case& c : cases)
        EXPECT_EQ(keepWindowOnScreen(c.window, 15360, 11520), c.expected);
}

TEST(MainWindowLayout, ScreenSizeMenuItems)
{
    const float scales[] = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    for (int i = 0; i <= 5; ++i) {
        // Exact comparison: each scale must be the single-precision value nearest to its decimal,
        // the same one the literal gives. The line after it checks that the way back from scale to
        // item returns the same index.
        EXPECT_EQ(windowScaleForMenuIndex(i), scales[i]) << i;
        // The check mark at start-up is item WindowScale x 10 - 5.
        EXPECT_EQ(common::percentFullScreenIndex(windowScaleForMenuIndex(i)), i);
    }

    struct Case
    {
        double screenWidth;
        // Menu items 0, 1 and 2. Items 0 and 1 need more than 9600 twips of screen width, so they
        // are off at exactly 640 pixels and on at 641 x 15 = 9615.
        bool item50, item60, item70;
    };
    const Case cases[] = {
        {8000, false, false, true},
        {9600, false, false, true}, // 640 pixels
        {9615, true, true, true},   // one pixel wider
        {15360, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenWidth);
        EXPECT_EQ(percentFullScreenItemEnabled(0, c.screenWidth), c.item50);
        EXPECT_EQ(percentFullScreenItemEnabled(1, c.screenWidth), c.item60);
        EXPECT_EQ(percentFullScreenItemEnabled(2, c.screenWidth), c.item70);
        // Full size is offered on all of these screens, even the one below 640 pixels.
        EXPECT_TRUE(percentFullScreenItemEnabled(5, c.screenWidth));
    }
}

// ---------------------------------------------------------------------------
// Panel controls and the panel font

TEST(MainWindowLayout, ScaledControlsInDesignOrder)
{
    struct Control
    {
        // Both views point at string literals, which live as long as the program. The rectangle
        // below is relative to this container, not to the window.
        std::string_view name, container;
        TwipsRect design;
    };
    // Scaling order, containers and design geometry (left, top, width, height).
    const Control expected[] = {
        {"frmCursor", "PictureControl", {105, 60, 1275, 1035}},
        {"Text1", "frmCursor", {165, 270, 975, 285}},
        {"Text2", "frmCursor", {165, 660, 975, 285}},
        {"frmDelta", "PictureControl", {105, 1140, 1275, 975}},
        {"LabelX", "frmDelta", {45, 300, 1155, 255}},
        {"LabelD", "frmDelta", {45, 600, 1155, 255}},
        {"frmZoom", "PictureControl", {105, 2160, 1275, 1545}},
        {"Text3", "frmZoom", {585, 270, 630, 285}},
        {"Text4", "frmZoom", {585, 600, 630, 285}},
        {"Label2", "frmZoom", {75, 240, 555, 255}},
        {"Label3", "frmZoom", {135, 600, 465, 255}},
        {"ZoomIn", "frmZoom", {90, 930, 1095, 270}},
        {"ZoomOut", "frmZoom", {90, 1230, 1095, 270}},
        {"frmTask", "PictureControl", {105, 3765, 1275, 1095}},
        {"OptionDelta", "frmTask", {120, 240, 1110, 255}},
        {"OptionZFault", "frmTask", {120, 480, 1110, 255}},
        {"OptionMarker", "frmTask", {120, 720, 1125, 255}},
        {"CommandSet", "PictureControl", {45, 4950, 660, 375}},
        {"CommandPlot", "PictureControl", {720, 4950, 660, 375}},
        {"CommandInit", "PictureControl", {45, 5355, 660, 375}},
        {"CommandVector", "PictureControl", {720, 5355, 660, 375}},
        {"CommandPrint", "PictureControl", {45, 6200, 660, 375}},
        {"CommandText", "PictureControl", {45, 5775, 660, 375}},
        {"cmdHarmonics", "PictureControl", {720, 5775, 660, 375}},
        {"cmdPlotImpedance", "PictureControl", {720, 6200, 660, 375}},
        {"CommandCopy", "PictureControl", {45, 6615, 660, 375}},
        {"CommandQuit", "PictureControl", {720, 6615, 660, 375}},
        // Below the panel's height at every scale: on the window.
        {"Text7", "ControlForm", {540, 7860, 375, 315}},
        {"Text8", "ControlForm", {900, 7875, 615, 285}},
        {"frmSample", "PictureControl", {60, 7020, 1275, 615}},
        {"txtSample", "frmSample", {180, 240, 915, 315}},
        {"picBanner", "ControlForm", {180, 180, 9000, 5460}},
        {"imgQuelvor", "ControlForm", {470, 660, 8250, 4500}},
        {"ImgQuelvorTitle1", "ControlForm", {3780, 5700, 1650, 600}},
        {"SpinButton1", "ControlForm", {120, 7860, 435, 315}},
    };
    const auto designs = panelControlDesigns();
    // The loop indexes the expected table by i, so a differing count has to end the test here
    // instead of reading past its end.
    ASSERT_EQ(designs.size(), std::size(expected));
    // At factor 1 every control stands at its design place; at 1.28 it is
    // 1.28 times as far and as large. Different rectangles for different
    // controls also show that no two entries share a field of the layout.
    const MainWindowLayout atOne = layoutFor(12000, 1.0f);
    const MainWindowLayout at128 = layoutFor(15360, 1.0f);
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const Control& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(designs[i].name, e.name);
        EXPECT_EQ(designs[i].container, e.container);
        EXPECT_EQ(designs[i].design, e.design);
        // The design entry holds a pointer to the layout member it describes, so this reads the
        // control's computed rectangle. An entry pointing at another control's member would show
        // that control's rectangle and fail.
        EXPECT_EQ(atOne.*designs[i].field, e.design);
        expectRectNear(at128.*designs[i].field, {e.design.left * 1.28, e.design.top * 1.28,
                                                 e.design.width * 1.28, e.design.height * 1.28});
    }
    // Text7, Text8 and SpinButton1 would never show inside the panel.
    for (float scale : {0.5f, 1.0f}) {
        // Tops and panel height scale by the same factor, so the relation holds at both scales:
        // 10060.8 > 9907.2 at 1.28 and 5030.4 > 4953.6 at 0.64.
        const MainWindowLayout l = layoutFor(15360, scale);
        EXPECT_GT(l.Text7.top, l.PictureControl.height);
        EXPECT_GT(l.SpinButton1.top, l.PictureControl.height);
    }
}

TEST(MainWindowLayout, CommandButtonsStandInTwoColumnsAndFiveRows)
{
    struct Case
    {
        // Names the button as a member of the layout, so one row serves for layouts of different
        // factors.
        TwipsRect MainWindowLayout::*button;
        int column, row; // 0-based
    };
    using L = MainWindowLayout;
    const Case cases[] = {
        {&L::CommandSet, 0, 0},    {&L::CommandPlot, 1, 0},      {&L::CommandInit, 0, 1},
        {&L::CommandVector, 1, 1}, {&L::CommandText, 0, 2},      {&L::cmdHarmonics, 1, 2},
        {&L::CommandPrint, 0, 3},  {&L::cmdPlotImpedance, 1, 3}, {&L::CommandCopy, 0, 4},
        {&L::CommandQuit, 1, 4},
    };
    const double columns[] = {45, 720};
    // The rows are not evenly spaced, their steps being 405, 420, 425 and 415, so they are listed
    // and cannot be computed from the first. The columns leave 15 twips between buttons: 45 + 660
    // = 705.
    const double rows[] = {4950, 5355, 5775, 6200, 6615};
    const MainWindowLayout atOne = layoutFor(12000, 1.0f);
    const MainWindowLayout at128 = layoutFor(15360, 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.column << "," << c.row);
        EXPECT_EQ(atOne.*c.button, (TwipsRect{columns[c.column], rows[c.row], 660, 375}));
        // 660 x 1.28 = 844.8 and 375 x 1.28 = 480.
        expectRectNear(at128.*c.button, {columns[c.column] * 1.28, rows[c.row] * 1.28, 844.8, 480});
    }
}

TEST(MainWindowLayout, ControlsScaleFromTheirDesignAtEveryFactor)
{
    struct Case
    {
        double screenWidth;
        float scale;
        // One control directly in the panel, one inside a frame and two on the window itself. All
        // of them scale by the same factor, however deep they are nested.
        TwipsRect frmCursor, txtSample, picBanner, SpinButton1;
    };
    // The last two rows have the same factor, 15360 x 0.5 / 12000 = 9600 x 0.8 / 12000 = 0.64, and
    // so the same rectangles: screen width and scale count only through their product. For
    // frmCursor the left edge is 105 x 0.64 = 67.2.
    const Case cases[] = {
        {15360,
         1.0f,
         {134.4, 76.8, 1632, 1324.8},
         {230.4, 307.2, 1171.2, 403.2},
         {230.4, 230.4, 11520, 6988.8},
         {153.6, 10060.8, 556.8, 403.2}},
        {15360,
         0.5f,
         {67.2, 38.4, 816, 662.4},
         {115.2, 153.6, 585.6, 201.6},
         {115.2, 115.2, 5760, 3494.4},
         {76.8, 5030.4, 278.4, 201.6}},
        {9600,
         0.8f,
         {67.2, 38.4, 816, 662.4},
         {115.2, 153.6, 585.6, 201.6},
         {115.2, 115.2, 5760, 3494.4},
         {76.8, 5030.4, 278.4, 201.6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screenWidth << " at " << c.scale);
        const MainWindowLayout l = layoutFor(c.screenWidth, c.scale);
        expectRectNear(l.frmCursor, c.frmCursor);
        expectRectNear(l.txtSample, c.txtSample);
        expectRectNear(l.picBanner, c.picBanner);
        expectRectNear(l.SpinButton1, c.SpinButton1);
    }
}

TEST(MainWindowLayout, ChangingSizeBackAndForthGivesTheSameControls)
{
    MainWindowLayoutInput input;
    const MainWindowLayout first = layoutMainWindow(input);
    MainWindowLayout l = first;
    // The walk goes down and up and repeats item 5, ending at 100 % where it began, so the last
    // layout can be compared with the first.
    for (int item : {0, 3, 1, 5, 2, 5}) {
        // Each step passes on the factor of the layout before it, as a running window would. The
        // controls must still be scaled from their design; scaled from the previous layout they
        // would gather rounding errors and fail the exact comparisons below.
        input.PreviousScaleFactor = l.ScreenScaleFactor;
        input.WindowScale = windowScaleForMenuIndex(item);
        l = layoutMainWindow(input);
    }
    for (const PanelControlDesign& c : panelControlDesigns())
        EXPECT_EQ(l.*c.field, first.*c.field) << c.name;
    EXPECT_EQ(l.PictureControl, first.PictureControl);
    EXPECT_EQ(l.PicturePlot, first.PicturePlot);
}

// A desktop's title bar, borders and menu bar keep their height whatever the
// window's scale. Where the room below the menu bar is less than the design
// needs, the panel's controls, the scroll step's row and the plot area all
// lie in it, one above the other as designed; where it suffices, nothing
// moves.
TEST(MainWindowLayout, ARoomShortOfTheDesignHoldsEverythingBelowTheMenuBar)
{
    struct Case
    {
        double screen; // twips
        int item;      // of the screen-size menu
        double room;   // pixels below the menu bar
    };
    // A frame of 1 + 20 + 1 and a menu bar 20 high: 640 x 480 at 70 % keeps
    // 294 of its 336 pixels, 1024 x 768 at 50 % 342 of 384.
    const Case shortCases[] = {{9600, 2, 294}, {9600, 3, 333}, {15360, 0, 342}, {12000, 0, 250}};
    for (const Case& c : shortCases) {
        SCOPED_TRACE(::testing::Message() << c.screen << " item " << c.item);
        MainWindowLayoutInput input;
        input.screenWidth = c.screen;
        input.WindowScale = windowScaleForMenuIndex(c.item);
        input.showDigitalPlots = true;
        // A pixel is 15 twips. The lowest control, Text7, ends at 7860 + 315 = 8175 at factor 1,
        // thus at 4578 for 640 pixels at 70 % (factor 0.56), while the room is only 294 x 15 =
        // 4410.
        input.roomHeight = c.room * 15;
        const MainWindowLayout l = layoutMainWindow(input);
        // Below 1 means the layout was compressed vertically; without that the bounds checked
        // below would not test the short room at all.
        ASSERT_LT(l.verticalFit, 1.0);
        // Each control's bottom edge in the client area: its container's
        // top (and the container's own) added.
        std::map<std::string_view, double> tops{{"ControlForm", 0.0},
                                                {"PictureControl", l.PictureControl.top}};
        double lowest = 0;
        // Places are relative to the container, so tops are added up on the way. A container must
        // come before its controls in the design order, as frmCursor does before Text1; otherwise
        // tops.at would throw.
        for (const PanelControlDesign& control : panelControlDesigns()) {
            const TwipsRect& r = l.*control.field;
            const double top = tops.at(control.container) + r.top;
            tops[control.name] = top;
            lowest = std::max(lowest, top + r.height);
            // Holds for every control, nested ones included, since top already contains the
            // offsets of all containers around it.
            EXPECT_LE(top + r.height, input.roomHeight) << control.name;
        }
        for (const TwipsRect& r : {l.PictureControl, l.PicturePlot[0], l.PicturePlot[1],
                                   l.PictureHScale, l.HScroll1, l.AVScroll, l.VScroll2})
            EXPECT_LE(r.bottom(), input.roomHeight);
        // The room is used, not squeezed further than it must be.
        EXPECT_GT(lowest, 0.95 * input.roomHeight);
        // The scroll step's row stays under the panel, the buttons in their rows.
        EXPECT_GT(l.Text7.top, l.PictureControl.top + l.frmSample.bottom());
        // Fifth button row against the fourth in the same column: compressing must not let
        // neighbouring rows overlap.
        EXPECT_GT(l.CommandCopy.top, l.CommandPrint.bottom());
    }

    // Room enough: the design's own layout.
    for (const Case& c : {Case{15360, 5, 720}, Case{9600, 5, 450}, Case{19200, 0, 600}}) {
        SCOPED_TRACE(::testing::Message() << c.screen << " item " << c.item);
        MainWindowLayoutInput input;
        input.screenWidth = c.screen;
        input.WindowScale = windowScaleForMenuIndex(c.item);
        // The reference layout is computed before roomHeight is set, so it shows the design
        // without any limit. Setting the room first would compare the limited layout with itself.
        const MainWindowLayout designed = layoutMainWindow(input);
        input.roomHeight = c.room * 15;
        const MainWindowLayout l = layoutMainWindow(input);
        // Exactly 1, not nearly: the rectangles that follow are compared for equality. At 15360
        // and item 5 the lowest control ends at 8175 x 1.28 = 10464, within the room of 720 x 15 =
        // 10800.
        EXPECT_EQ(l.verticalFit, 1.0);
        for (const PanelControlDesign& control : panelControlDesigns())
            EXPECT_EQ(l.*control.field, designed.*control.field) << control.name;
        EXPECT_EQ(l.PicturePlot, designed.PicturePlot);
        EXPECT_EQ(l.PictureHScale, designed.PictureHScale);
        EXPECT_EQ(l.PictureControl, designed.PictureControl);
    }
}

// Screen width picks the rule first, then the scale picks the font. On wider screens the name
// depends on the scale and not on the resulting size: 6.41 points at 100 % is still "MS Sans
// Serif", while 7.168 points at 70 % is "Small Fonts".
TEST(MainWindowLayout, PanelFontBySizeAndScale)
{
    struct Case
    {
        double screenWidth;
        float scale;
        PanelFontChoice expected;
    };
    const Case cases[] = {
        // 640 pixels: "Small Fonts", 6 bold above 70 %, 4 plain at 70 % and below.
        {9600, 1.0f, {"Small Fonts", 6.0f, true}},
        {9600, 0.8f, {"Small Fonts", 6.0f, true}},
        {9600, 0.7f, {"Small Fonts", 4.0f, false}},
        {9600, 0.5f, {"Small Fonts", 4.0f, false}},
        {8000, 1.0f, {"Small Fonts", 6.0f, true}},
        // Wider: 8 x ScreenScaleFactor points, bold.
        {15360, 1.0f, {"MS Sans Serif", 10.24f, true}},
        {15360, 0.8f, {"MS Sans Serif", 8.192f, true}},
        {15360, 0.7f, {"Small Fonts", 7.168f, true}},
        {15360, 0.5f, {"Small Fonts", 5.12f, true}},
        {12000, 1.0f, {"MS Sans Serif", 8.0f, true}},
        {9615, 1.0f, {"MS Sans Serif", 6.41f, true}},
        // A "WinScale" of 75 is above 70 %.
        {15360, 0.75f, {"MS Sans Serif", 7.68f, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screenWidth << " at " << c.scale);
        const PanelFontChoice font = layoutFor(c.screenWidth, c.scale).PanelFont;
        EXPECT_EQ(font.name, c.expected.name);
        // Sizes follow the single-precision factor, as in 8 x 0.896 = 7.168, so they are compared
        // with a tolerance.
        EXPECT_NEAR(font.size, c.expected.size, 1e-4);
        EXPECT_EQ(font.bold, c.expected.bold);
    }
}

// ---------------------------------------------------------------------------
// The split of the plot area

TEST(PlotAreaSplit, LayoutRule)
{
    struct Case
    {
        const char* what;
        bool show;
        // The fractions and the visible flag describe the state before the call; the fields
        // without "In" are what must come out.
        double analogIn, digitalIn;
        bool visibleIn;
        double analog, digital;
        bool visible;
    };
    // With digital off the result is 0.99 / 0.01 whatever came in. Switched on from that hidden
    // state the split becomes 2/3; any other fraction is taken over, and the visible flag with it,
    // as the last row shows.
    const Case cases[] = {
        {"off hides", false, 0.7, 0.3, true, 0.99, 0.01, false},
        {"off stays off", false, 0.99, 0.01, false, 0.99, 0.01, false},
        {"first time on", true, 0.99, 0.01, false, 2.0 / 3.0, 1.0 / 3.0, true},
        {"on with a split keeps it", true, 0.75, 0.25, true, 0.75, 0.25, true},
        {"on, other fraction, still hidden", true, 0.75, 0.25, false, 0.75, 0.25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindowLayoutInput input;
        input.showDigitalPlots = c.show;
        input.AnalogAreaFraction = c.analogIn;
        input.DigitalAreaFraction = c.digitalIn;
        input.digitalPlotVisible = c.visibleIn;
        const MainWindowLayout l = layoutMainWindow(input);
        // Equality is exact, so the digital fraction must come from 1.0 / 3.0 itself: 1 - 2.0 /
        // 3.0 differs from it in the last bit, just as 1 - 0.99 differs from 0.01.
        EXPECT_EQ(l.AnalogAreaFraction, c.analog);
        EXPECT_EQ(l.DigitalAreaFraction, c.digital);
        EXPECT_EQ(l.digitalPlotVisible, c.visible);
        EXPECT_DOUBLE_EQ(l.PicturePlot[0].height, l.PlotAreaHeight * c.analog);
        EXPECT_DOUBLE_EQ(l.PicturePlot[1].height, l.PlotAreaHeight * c.digital);
    }
}

TEST(PlotAreaSplit, HeightsOnTheUsualScreen)
{
    struct Case
    {
        bool digital;
        double analogHeight, stripTop, digitalTop, digitalHeight;
        // 6800 x the digital fraction, rounded to a whole number: 6800 x 0.01 = 68 and 6800 / 3 =
        // 2266.67, thus 2267.
        int avScrollMax;
    };
    // Each value follows from the one before: 9505.28 x 0.99 = 9410.2272, plus 160 gives the
    // strip's top, plus 576 the top of the digital picture, which gets the remaining 95.0528.
    const Case cases[] = {
        {false, 9410.2272, 9570.2272, 10146.2272, 95.0528, 68},
        {true, 6336.8533333333, 6496.8533333333, 7072.8533333333, 3168.4266666667, 2267},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digital);
        const MainWindowLayout l = layoutFor(15360, 1.0f, c.digital);
        EXPECT_NEAR(l.PicturePlot[0].height, c.analogHeight, 1e-6);
        EXPECT_NEAR(l.PictureHScale.top, c.stripTop, 1e-6);
        EXPECT_NEAR(l.PicturePlot[1].top, c.digitalTop, 1e-6);
        EXPECT_NEAR(l.PicturePlot[1].height, c.digitalHeight, 1e-6);
        EXPECT_EQ(l.AVScrollMax, c.avScrollMax);
    }
}

TEST(PlotAreaSplit, ProportionText)
{
    EXPECT_EQ(kAnalogPlotWinProportionKey, "AnalogPlotWinProportion");
    // The text carries 15 significant digits, so the last digit is rounded and the value read back
    // is close to the fraction but need not equal it.
    EXPECT_EQ(defaultAnalogPlotWinProportion(), "0.666666666666667");
    EXPECT_EQ(analogPlotWinProportionText(0.5), "0.5");
    EXPECT_EQ(analogPlotWinProportionText(0.123456789012345678), "0.123456789012346");

    struct Case
    {
        const char* text;
        double value;
    };
    // Spaces around the number and an exponent are accepted, and the value must lie strictly
    // between 0 and 1. The comparison is exact, so the first row also shows that its text was
    // parsed: 0.666666666666667 is not the same double as the fallback 2.0 / 3.0.
    const Case cases[] = {
        {"0.666666666666667", 0.666666666666667},
        {"0.5", 0.5},
        {" 0.25 ", 0.25},
        {"1E-3", 0.001},
        // Hand-edited values that are no fraction fall back to 2/3.
        {"", 2.0 / 3.0},
        {"abc", 2.0 / 3.0},
        {"0,5", 2.0 / 3.0},
        {"0.5x", 2.0 / 3.0},
        {"0", 2.0 / 3.0},
        {"1", 2.0 / 3.0},
        {"1.5", 2.0 / 3.0},
        {"-0.25", 2.0 / 3.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(analogPlotWinProportionValue(c.text), c.value) << '"' << c.text << '"';
}

// Stands in for the configuration: setup hands setupDisplay a reader that returns the stored text
// and counts its calls. GoogleTest builds a new fixture for each test, so layout, text and count
// start fresh there, but within one test they carry on.
class SetupDisplay : public ::testing::Test
{
protected:
    // 1024 x 768 at 100 %, digital plots off.
    MainWindowLayout layout = layoutFor(15360, 1.0f);
    std::string stored = "0.666666666666667";
    int reads = 0;

    void setup(bool digital)
    {
        // The reader captures this and not the text, so it returns whatever stored holds at the
        // moment of the call.
        setupDisplay(layout, digital, [this] {
            ++reads;
            return stored;
        });
    }
};

TEST_F(SetupDisplay, OnUsesTheStoredProportion)
{
    struct Case
    {
        const char* stored;
        double analog;
        int avScrollMax;
    };
    const Case cases[] = {
        {"0.666666666666667", 0.666666666666667, 2267},
        {"0.5", 0.5, 3400},
        {"0.99", 0.99, 68},
        {"garbage", 2.0 / 3.0, 2267},
    };
    // Taken before the first split, while the layout is still that of digital off, to show which
    // values setupDisplay leaves alone.
    const MainWindowLayout before = layout;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The layout is not reset between rows, so from the second row on a split is set over an
        // earlier one. The result must depend on the stored text alone.
        stored = c.stored;
        reads = 0;
        setup(true);
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(layout.AnalogAreaFraction, c.analog);
        // Here the digital fraction is the exact complement of the parsed one, so 0.99 read from
        // the text gives 1 - 0.99 and not the 0.01 used when digital is off.
        EXPECT_EQ(layout.DigitalAreaFraction, 1 - c.analog);
        EXPECT_TRUE(layout.digitalPlotVisible);
        EXPECT_NEAR(layout.PicturePlot[0].height, 9505.28 * c.analog, 1e-6);
        EXPECT_NEAR(layout.PicturePlot[1].height, 9505.28 * (1 - c.analog), 1e-6);
        // The lower edge, 10241.28, does not depend on the split, because the two fractions add up
        // to 1.
        EXPECT_NEAR(layout.PicturePlot[1].bottom(), 11520 - 1278.72, 1e-6);
        // 6800 x (1 - analog fraction): 6800 x 0.5 = 3400.
        EXPECT_EQ(layout.AVScrollMax, c.avScrollMax);
        // Only vertical geometry changes.
        EXPECT_EQ(layout.PicturePlot[1].left, before.PicturePlot[0].left);
        EXPECT_EQ(layout.HScroll1.left, before.HScroll1.left);
        EXPECT_EQ(layout.HScroll1.width, before.HScroll1.width);
        EXPECT_EQ(layout.VScroll2.left, before.VScroll2.left);
    }
}

TEST_F(SetupDisplay, OffDoesNotReadTheConfiguration)
{
    // Switching on first gives the second call a split to undo; the count is then cleared so that
    // only reads made while switching off are seen.
    setup(true);
    reads = 0;
    setup(false);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(layout.AnalogAreaFraction, 0.99);
    EXPECT_EQ(layout.DigitalAreaFraction, 0.01);
    EXPECT_FALSE(layout.digitalPlotVisible);
    // Switching on and off again must leave no trace: the whole layout equals one that never had
    // digital plots.
    EXPECT_EQ(layout, layoutFor(15360, 1.0f));
}

// ---------------------------------------------------------------------------
// Dragging the split

TEST(PlotAreaSplit, DragGesture)
{
    struct Case
    {
        int button, shift;
        bool drags;
    };
    // Button 1 together with any nonzero shift value starts a drag. Button 1 alone does not, nor
    // does another button value with shift.
    const Case cases[] = {
        {1, 1, true},  {1, 2, true},  {1, 4, true},  {1, 7, true},  {1, 0, false},
        {2, 1, false}, {3, 1, false}, {4, 2, false}, {0, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSplitDragGesture(c.button, c.shift), c.drags) << c.button << "/" << c.shift;

    // Halves go to the even neighbour, so 14.5 gives 14 but 15.5 gives 16. Rounding halves away
    // from zero would give 15 and -23 in the first and third line.
    EXPECT_EQ(splitDragDistance(14.5), 14);
    EXPECT_EQ(splitDragDistance(15.5), 16);
    EXPECT_EQ(splitDragDistance(-22.5), -22);
    EXPECT_EQ(splitDragDistance(0.4), 0);
}

// Starts each test from the 2/3 split. The limit is a tenth of the strip's height, and neither
// picture may become lower than that.
class SplitDrag : public ::testing::Test
{
protected:
    // 1024 x 768 at 100 %, digital plots on at 2/3: analog height 6336.853,
    // digital height 3168.427, strip 576 high, so the limit is 57.6.
    MainWindowLayout layout = layoutFor(15360, 1.0f, true);

    // What must hold after any accepted drag: pictures and strip stack without gaps, the scroll
    // bars follow their pictures, and the lower edge stays in place. The fractions are derived
    // from the new analog height, so they match it exactly and a later save stores the split that
    // is shown.
    void expectConsistent() const
    {
        const TwipsRect& analog = layout.PicturePlot[0];
        const TwipsRect& digital = layout.PicturePlot[1];
        EXPECT_DOUBLE_EQ(layout.PictureHScale.top, analog.bottom());
        EXPECT_EQ(layout.HScroll1.top, layout.PictureHScale.top);
        EXPECT_DOUBLE_EQ(digital.top, layout.PictureHScale.bottom());
        EXPECT_NEAR(digital.bottom(), 11520 - 1278.72, 1e-6);
        EXPECT_EQ(layout.AVScroll.top, analog.top);
        EXPECT_EQ(layout.AVScroll.height, analog.height);
        EXPECT_EQ(layout.VScroll2.top, digital.top);
        EXPECT_EQ(layout.VScroll2.height, digital.height);
        EXPECT_EQ(layout.AnalogAreaFraction, analog.height / layout.PlotAreaHeight);
        EXPECT_EQ(layout.DigitalAreaFraction, 1 - layout.AnalogAreaFraction);
    }
};

TEST_F(SplitDrag, MovesWithinTheLimits)
{
    struct Case
    {
        double d;
        SplitDragResult result;
    };
    // From 6336.853 a move of -6279 leaves 57.853, just above 57.6, while -6280 would leave
    // 56.853. Downwards, 3168.427 - 3110 = 58.427 passes and 3168.427 - 3111 = 57.427 does not.
    const Case cases[] = {
        {0, SplitDragResult::None},
        {100, SplitDragResult::Moved},
        {-100, SplitDragResult::Moved},
        // Up: the strip's top may come down to the analog top + 57.6.
        {-6279, SplitDragResult::Moved},
        {-6280, SplitDragResult::Refused},
        // Down: the digital picture keeps at least 57.6.
        {3110, SplitDragResult::Moved},
        {3111, SplitDragResult::Refused},
    };
    const MainWindowLayout start = layout;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        // Each distance is measured from the same start; without the reset the moves would add up
        // and the limits would shift.
        layout = start;
        EXPECT_EQ(dragSplit(layout, c.d), c.result);
        if (c.result == SplitDragResult::Moved) {
            EXPECT_DOUBLE_EQ(layout.PicturePlot[0].height, start.PicturePlot[0].height + c.d);
            EXPECT_DOUBLE_EQ(layout.PicturePlot[1].height, start.PicturePlot[1].height - c.d);
            EXPECT_DOUBLE_EQ(layout.PictureHScale.top, start.PictureHScale.top + c.d);
            expectConsistent();
            // Only the next split recomputes the analog scroll range.
            EXPECT_EQ(layout.AVScrollMax, start.AVScrollMax);
            // Left edges and widths stay.
            EXPECT_EQ(layout.HScroll1.left, start.HScroll1.left);
            EXPECT_EQ(layout.PicturePlot[1].width, start.PicturePlot[1].width);
        } else {
            // A refused drag is not shortened to the limit: nothing moves at all. A distance of 0
            // leaves the layout unchanged too, but reports None.
            EXPECT_EQ(layout, start);
        }
    }
}

// Whole numbers let a drag land exactly on the limit, which the 57.6 of the other tests does not
// allow: 3713 - 3668 = 45 is still accepted, 44 is not.
TEST(PlotAreaSplit, DragLimitsAreInclusive)
{
    // 800 x 600 at 100 % split in halves: whole numbers throughout. Strip 450
    // high (limit 45) at 125 + 3713 = 3838, digital picture 3713 high.
    MainWindowLayout start = layoutFor(12000, 1.0f);
    setupDisplay(start, true, [] { return std::string("0.5"); });
    // The rows below rely on these exact values; a rounding error here could tip the comparison
    // with the limit, so the test ends at once if they differ.
    ASSERT_EQ(start.PictureHScale.top, 3838);
    ASSERT_EQ(start.PicturePlot[1].height, 3713);

    struct Case
    {
        double d;
        SplitDragResult result;
    };
    const Case cases[] = {
        {-3668, SplitDragResult::Moved},   // analog picture left exactly 45 high
        {-3669, SplitDragResult::Refused}, // 44
        {3668, SplitDragResult::Moved},    // digital picture left exactly 45 high
        {3669, SplitDragResult::Refused},
    };
    for (const Case& c : cases) {
        MainWindowLayout layout = start;
        EXPECT_EQ(dragSplit(layout, c.d), c.result) << c.d;
    }
}

TEST_F(SplitDrag, StopsAtATenthOfTheStripEitherWay)
{
    // Dragging moves the strip without changing its height, so the limit read once stays valid for
    // both loops.
    const double limit = layout.PictureHScale.height / 10;
    // Goes up in steps of 100 until one is refused: 62 moves take 6336.853 to 136.853, and the
    // next would leave 36.853. The end therefore lies less than one step above the limit.
    while (dragSplit(layout, -100) == SplitDragResult::Moved) {
    }
    EXPECT_GE(layout.PicturePlot[0].height, limit);
    EXPECT_LT(layout.PicturePlot[0].height, limit + 100);
    expectConsistent();

    // Starts from the upper end just reached, so the split crosses the whole area, and the digital
    // picture shrinks from 9368.427 to 68.427 in 93 moves.
    while (dragSplit(layout, 100) == SplitDragResult::Moved) {
    }
    EXPECT_GE(layout.PicturePlot[1].height, limit);
    EXPECT_LT(layout.PicturePlot[1].height, limit + 100);
    expectConsistent();
}

TEST_F(SplitDrag, StoredProportionRestoresTheDraggedSplit)
{
    ASSERT_EQ(dragSplit(layout, 1234), SplitDragResult::Moved);
    const MainWindowLayout dragged = layout;
    // The text must be taken before digital is switched off, since that sets the fraction to 0.99
    // and the dragged value would be lost.
    const std::string text = analogPlotWinProportionText(layout.AnalogAreaFraction);

    // Switching off does not call the reader. Its text is no number, so if it were used the split
    // would fall back to 2/3 and not to the dragged place.
    setupDisplay(layout, false, [] { return std::string("unused"); });
    setupDisplay(layout, true, [&] { return text; });
    // Fifteen digits keep the fraction to well under 1e-14; multiplied by a plot area of 9505.28
    // that stays far below the 1e-6 twips allowed for the positions.
    EXPECT_NEAR(layout.AnalogAreaFraction, dragged.AnalogAreaFraction, 1e-14);
    for (int i : {0, 1}) {
        EXPECT_NEAR(layout.PicturePlot[i].top, dragged.PicturePlot[i].top, 1e-6);
        EXPECT_NEAR(layout.PicturePlot[i].height, dragged.PicturePlot[i].height, 1e-6);
    }
    EXPECT_NEAR(layout.PictureHScale.top, dragged.PictureHScale.top, 1e-6);
    // A new split recomputes the scroll range from the dragged fraction.
    EXPECT_EQ(layout.AVScrollMax, 1384); // 1934.43 / 9505.28 x 6800 = 1383.87
}

} // namespace
