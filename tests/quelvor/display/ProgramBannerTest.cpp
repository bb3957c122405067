#include "quelvor/display/ProgramBanner.h"

#include "common/RecordingSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace quelvor::display;
using common::Color;
using common::PrimitiveKind;
using common::RecordedPrimitive;
using common::RecordingSurface;

namespace {

// The banner at its design size, 9000 x 5460 twips.
struct Banner : ::testing::Test
{
    RecordingSurface picture{600, 364};

    std::vector<RecordedPrimitive> linesIn(Color color, int width) const
    {
        std::vector<RecordedPrimitive> out;
        for (const auto& p : picture.primitivesOf(PrimitiveKind::Line))
            if (p.pen.color == color && p.pen.width == width)
                out.push_back(p);
        return out;
    }
    const RecordedPrimitive& text(const std::string& s) const
    {
        for (const auto& p : picture.primitives())
            if (p.kind == PrimitiveKind::Text && p.text == s)
                return p;
        throw std::runtime_error("not printed: " + s);
    }
};

// The recording surface's text model: each character em / 2 pixels wide, a
// line 1.25 em high, em the font size in whole pixels; in banner units.
double em(const RecordedPrimitive& t)
{
    return std::round(t.font.size * 96 / 72);
}
double widthUnits(const RecordedPrimitive& t, double pictureWidth)
{
    return std::nearbyint(static_cast<double>(t.text.size()) * em(t) / 2 * 100 / pictureWidth);
}
double lineUnits(const RecordedPrimitive& t, double pictureHeight)
{
    return 1.25 * em(t) * 100 / pictureHeight;
}

void expectPoint(common::PointF p, double x, double y, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
}

constexpr double kPi = 3.1416;

struct PictureSize
{
    int width, height;
};

} // namespace

TEST_F(Banner, AxesAndThreeWaveforms)
{
    Draw_Banner(picture, {"Arial"});
    EXPECT_EQ(picture.primitives().front().kind, PrimitiveKind::Clear);
    EXPECT_EQ(picture.scaleWidth(), 100);
    EXPECT_EQ(picture.scaleHeight(), 100);

    // Red and 8 pixels wide: up the y axis, then along the x axis.
    const auto axes = linesIn(Color(255, 0, 0), 8);
    ASSERT_EQ(axes.size(), 2u);
    expectPoint(axes[0].user.from, 10, 20, "axis start");
    expectPoint(axes[0].user.to, 10, 80, "corner");
    expectPoint(axes[1].user.from, 10, 80, "corner");
    expectPoint(axes[1].user.to, 85, 80, "axis end");

    // Green: flat from 13 to 32, then a cosine swing of 50 units.
    const auto green = linesIn(Color(0, 255, 0), 2);
    ASSERT_EQ(green.size(), 101u);
    expectPoint(green.front().user.from, 13, 45, "green start");
    expectPoint(green.front().user.to, 32, 45, "green flat end");
    expectPoint(green.back().user.to, 82, 45 + 7 * std::cos(100 * kPi / 8) - 7, "green end");
    double top = 45;
    for (const auto& l : green)
        top = std::min(top, l.user.to.y);
    EXPECT_NEAR(top, 31, 1e-3);

    // Red: a small sine across 69 units.
    const auto red = linesIn(Color(255, 0, 0), 2);
    ASSERT_EQ(red.size(), 138u);
    expectPoint(red.front().user.from, 13, 55, "red start");
    expectPoint(red.back().user.to, 82, 55 + 2 * std::sin(138 * kPi / 8), "red end");

    // Blue: a sine of 50 units, then 19 units straight on.
    const auto blue = linesIn(Color(0, 0, 255), 2);
    ASSERT_EQ(blue.size(), 101u);
    expectPoint(blue.front().user.from, 13, 70, "blue start");
    const double y = 70 - 7 * std::sin(100 * kPi / 8);
    EXPECT_NEAR(y, 63, 1e-3);
    expectPoint(blue.back().user.from, 63, y, "blue wave end");
    expectPoint(blue.back().user.to, 82, y, "blue line end");
}

TEST_F(Banner, TextsAreCentredAndFollowEachOther)
{
    Draw_Banner(picture, {"Arial"});
    const auto& title = text("QUELVOR Fault Analysis Program");
    EXPECT_EQ(title.pen.color, Color(255, 0, 0));
    EXPECT_LT(widthUnits(title, 600), 100);
    expectPoint(title.user.from, (100 - widthUnits(title, 600)) / 2, 0, "title");

    const auto& model = text("KRV720");
    EXPECT_EQ(model.pen.color, Color(128, 128, 128));
    expectPoint(model.user.from, (100 - widthUnits(model, 600)) / 2,
                std::nearbyint(lineUnits(title, 364)), "model");

    const char* maker[] = {"QOR", "Protection Systems Division", "Springfield"};
    double y = 81;
    for (const char* line : maker) {
        const auto& t = text(line);
        EXPECT_EQ(t.pen.color, Color(255, 0, 0)) << line;
        EXPECT_EQ(t.font.size, text("QOR").font.size) << line;
        expectPoint(t.user.from, 48, y, line);
        y += lineUnits(t, 364);
    }
    EXPECT_LE(widthUnits(text("QOR"), 600), 24);

    // Left for the next painting: black text at 8.25 points in the chosen font.
    EXPECT_EQ(picture.foreColor(), Color::black());
    EXPECT_EQ(picture.fontSize(), 8.25);
    EXPECT_EQ(picture.font().name, "Arial");
}

TEST(BannerSizes, NeverLargerThanTwoPointsBelowTheirStartAndShrinkingStopsAtTheSmallest)
{
    const struct
    {
        int width, height;
        double title, model, maker; // the sizes expected, 0: only the limits
    } cases[] = {
        {6000, 3640, 48, 12, 13.5}, // room for all: one step each
        {600, 364, 0, 0, 0},        // the design size
        {300, 182, 0, 0, 0},        // the 50 % window
    };
    for (const auto& c : cases) {
        RecordingSurface picture(c.width, c.height);
        Draw_Banner(picture, {});
        double title = 0, model = 0, maker = 0;
        for (const auto& p : picture.primitivesOf(PrimitiveKind::Text)) {
            if (p.text == "QUELVOR Fault Analysis Program")
                title = p.font.size;
            else if (p.text == "KRV720")
                model = p.font.size;
            else if (p.text == "QOR")
                maker = p.font.size;
        }
        EXPECT_LE(title, 48) << c.width;
        EXPECT_LE(model, 12) << c.width;
        EXPECT_LE(maker, 14) << c.width;
        if (c.title > 0) {
            EXPECT_EQ(title, c.title);
            EXPECT_EQ(model, c.model);
            EXPECT_EQ(maker, c.maker);
        }
    }

    // Too narrow for the title at any size: the shrinking ends at one pixel
    // and the title starts left of the picture.
    RecordingSurface tiny(10, 10);
    Draw_Banner(tiny, {});
    for (const auto& p : tiny.primitivesOf(PrimitiveKind::Text))
        if (p.text == "QUELVOR Fault Analysis Program") {
            EXPECT_EQ(p.font.size, 0.75);
            EXPECT_LT(p.user.from.x, 0);
        }
}

// The maker's three lines end inside the picture, across its right edge
// and its bottom one, at the design size, the 50 % window and a large one.
TEST(BannerSizes, MakerLinesEndInsideThePicture)
{
    for (const PictureSize c :
         {PictureSize{600, 364}, PictureSize{300, 182}, PictureSize{6000, 3640}}) {
        RecordingSurface picture(c.width, c.height);
        Draw_Banner(picture, {});
        double bottom = 0, right = 0;
        for (const auto& p : picture.primitivesOf(PrimitiveKind::Text)) {
            if (p.user.from.y < 81)
                continue; // the title and the model
            bottom = std::max(bottom, p.user.from.y + lineUnits(p, c.height));
            right = std::max(right, p.user.from.x + widthUnits(p, c.width));
        }
        EXPECT_GT(bottom, 81) << c.width;
        EXPECT_LE(bottom, 100) << c.width;
        EXPECT_LE(right, 100) << c.width;
    }
}

TEST(BannerFont, FirstCandidateOfferedElseTheScreensFirst)
{
    const struct
    {
        std::vector<std::string> offered;
        const char* chosen;
    } cases[] = {
        {{"Arial", "Courier", "Tahoma"}, "Tahoma"},
        {{"Courier", "MS Serif"}, "MS Serif"},
        {{"tahoma", "TAHOMA", "Courier"}, "Courier"}, // exact case only
        {{"Tahoma Bold", "Times New Roman"}, "Times New Roman"},
        {{"DejaVu Sans", "Liberation Serif"}, "DejaVu Sans"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chooseBannerFont(c.offered), std::optional<std::string>(c.chosen)) << c.chosen;
        RecordingSurface picture(600, 364);
        Draw_Banner(picture, c.offered);
        for (const auto& p : picture.primitivesOf(PrimitiveKind::Text))
            EXPECT_EQ(p.font.name, c.chosen) << p.text;
    }
    // A screen without fonts keeps the picture's own.
    EXPECT_EQ(chooseBannerFont({}), std::nullopt);
    RecordingSurface picture(600, 364);
    Draw_Banner(picture, {});
    EXPECT_EQ(picture.font().name, "MS Sans Serif");
}
