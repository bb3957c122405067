// The two test plots: the frequency frame's labels and its margin at a
// wider window, the three cosines, the cursor lines and the caption.

#include "quelvor/analysis/TestPlots.h"

#include "common/RecordingSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace quelvor::analysis;

namespace {

std::vector<std::string> texts(const common::RecordingSurface& s)
{
    std::vector<std::string> out;
    for (const auto& t : s.primitivesOf(common::PrimitiveKind::Text))
        out.push_back(t.text);
    return out;
}

} // namespace

TEST(TestPlots, FrequencyFrame)
{
    common::RecordingSurface s(702, 211);
    TestPlotRatios r;
    r.LabelOffset = 4.125f;
    PlotFrequencyFrame(s, r);
    const auto t = texts(s);
    const std::vector<std::string> head{"Time", "Percent Height: 1", "Percent Width: 1"};
    EXPECT_EQ(std::vector<std::string>(t.begin(), t.begin() + 3), head);
    // Labels 55 to 65 from the bottom up, grey lines at 10 to 100 only.
    for (int label = 55; label <= 65; ++label)
        EXPECT_NE(std::find(t.begin(), t.end(), std::to_string(label)), t.end()) << label;
    const auto lines = s.primitivesOf(common::PrimitiveKind::Line);
    const auto grey = std::count_if(lines.begin(), lines.end(), [](const auto& l) {
        return l.pen.color == common::Color(200, 200, 200);
    });
    EXPECT_EQ(grey, 10);
    // Twice as wide: the left margin keeps its size on the screen.
    r.WidthRatio = 2;
    PlotFrequencyFrame(s, r);
    EXPECT_DOUBLE_EQ(s.scaleLeft(), -7.5);
    EXPECT_DOUBLE_EQ(s.scaleWidth(), 7.5 + 321);
    const auto again = texts(s);
    EXPECT_NE(std::find(again.begin(), again.end(), "Percent Width: 2"), again.end());
}

TEST(TestPlots, ThreePhaseCurvesAndCursors)
{
    common::RecordingSurface s(704, 214);
    TestPlotRatios r;
    PlotThreePhaseCurves(s, r);
    EXPECT_DOUBLE_EQ(s.scaleLeft(), -25);
    EXPECT_DOUBLE_EQ(s.scaleWidth(), 526);
    EXPECT_DOUBLE_EQ(s.scaleHeight(), -220);
    const auto lines = s.primitivesOf(common::PrimitiveKind::Line);
    for (const common::Color c :
         {common::Color(255, 0, 0), common::Color(0, 255, 0), common::Color(0, 0, 255)}) {
        std::vector<common::RecordedPrimitive> curve;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(curve),
                     [&](const auto& l) { return l.pen.color == c; });
        ASSERT_EQ(curve.size(), 501u);
        // 100 cos(120 k degrees) at x = 0.
        const int k = c == common::Color(255, 0, 0) ? 0 : c == common::Color(0, 255, 0) ? 1 : 2;
        EXPECT_NEAR(curve[0].user.to.y, 100 * std::cos(k * 2.0943951), 1e-3);
    }
    const auto t = texts(s);
    for (const char* label : {"1", "10", "-1", "-10"})
        EXPECT_NE(std::find(t.begin(), t.end(), label), t.end()) << label;
    EXPECT_EQ(std::find(t.begin(), t.end(), "0"), t.end());
    // A cursor line inverts the old one away (first at 0), then draws the new.
    s.clearRecording();
    float kept = 0;
    EXPECT_EQ(MoveCursorLine(s, true, 120, kept), 120);
    const auto cursor = s.primitivesOf(common::PrimitiveKind::Line);
    ASSERT_EQ(cursor.size(), 4u);
    EXPECT_EQ(cursor[0].user.from.x, 0);
    EXPECT_EQ(cursor[2].user.from.x, 120);
    EXPECT_EQ(cursor[2].pen.mode, common::DrawMode::NotXorPen);
    EXPECT_EQ(MoveCursorLine(s, false, 300, kept), 120);
}

TEST(TestPlots, Caption)
{
    EXPECT_EQ(coordinateCaption(12.5f, -3.25f), "Cordinates: 12.500, -3.250");
    EXPECT_EQ(coordinateCaption(0, 1234.5678f), "Cordinates: 0.000, 1234.568");
}
