/*
 * Checks the geometry and the painting of one unit's diagram. The Draw_ functions compute the
 * output side (box, frame, lines and captions) as plain numbers, the rectangle and line functions
 * give the input side by row or gate, and drawUnitDiagram paints a DiagramView that joins the two
 * with its captions. Positions are checked first, at scale 1 and at 0.8; the later tests paint on
 * a recording surface and read back the texts and arcs.
 */
#include "tembrak/editor/UnitDiagram.h"

#include "common/RecordingSurface.h"

#include <gtest/gtest.h>

using namespace tembrak::editor;

namespace {
const DiagramDesign kDesign = DiagramDesign::scaled(1.0);
constexpr double kFrame = 3555;

void expectLine(const LineT& l, double x1, double y1, double x2, double y2)
{
    EXPECT_EQ(l, (LineT{x1, y1, x2, y2}));
}
} // namespace

TEST(UnitDiagram, TimerUnitStandsOnTheOrGatesMiddleLine)
{
    // The box runs from 4620 to 5895, so its middle is 5257.5, the height of the OR line and the
    // arrow. The frame is centred there too: 5257.5 - 3555 / 2 = 3480.
    const OutputSide o = Draw_Timer_Unit(kDesign, "T1", kFrame);
    EXPECT_DOUBLE_EQ(o.box.top, 4620);
    expectLine(o.line3, 7635, 5257.5, 8025, 5257.5);
    // The box's diagonal, from its top right corner to its bottom left.
    expectLine(o.line11, 9480, 4620, 8025, 5895);
    expectLine(o.arrow, 9480, 5257.5, 10050, 5257.5);
    EXPECT_DOUBLE_EQ(o.frameTop, 3480);
    expectLine(o.lineTimerPU, 8752.5, 4620, 8752.5, 4125);
    expectLine(o.lineTimerDO, 8752.5, 5895, 8752.5, 6420);
    EXPECT_EQ(o.tpuCaption, "T1PU");
    EXPECT_EQ(o.tdoCaption, "T1DO");
}

TEST(UnitDiagram, LatchResetStandsAboveTheOrLine)
{
    // This box ends at 4620, where a timer's box begins, so a vertical line has to join it to the
    // OR line. The frame is centred on the box itself: its middle is 3982.5, less 1777.5 gives
    // 2205.
    const OutputSide o = Draw_Latch_Reset_Unit(kDesign, "R1", kFrame);
    EXPECT_DOUBLE_EQ(o.box.top, 3345);
    EXPECT_DOUBLE_EQ(o.box.bottom(), 4620);
    expectLine(o.lineORToLatch, 8752.5, 5257.5, 8752.5, 4620);
    EXPECT_DOUBLE_EQ(o.setReset.left, 5670);
    EXPECT_DOUBLE_EQ(o.setReset.top, 2517);
    // The caption names the latch's other input: a reset unit shows the set signal, a set unit the
    // reset signal.
    EXPECT_EQ(o.setResetCaption, "Latch Set Signal");
    expectLine(o.lineSetReset, 8385, 2862, 8752.5, 2862);
    expectLine(o.lineSignalToLatch, 8752.5, 2862, 8752.5, 3345);
    EXPECT_DOUBLE_EQ(o.lblS.top, 3395);
    EXPECT_DOUBLE_EQ(o.lblR.top, 4330);
    EXPECT_EQ(o.lsrCaption, "Q1");
    EXPECT_DOUBLE_EQ(o.frameTop, 2205);
}

TEST(UnitDiagram, LatchSetStandsBelowTheOrLine)
{
    // The reset unit mirrored: the signal line runs upward, from 7722 to the box's bottom at 7170.
    // The frame follows the box's middle again: 6532.5 - 1777.5 = 4755.
    const OutputSide o = Draw_Latch_Set_Unit(kDesign, "S2", kFrame);
    EXPECT_DOUBLE_EQ(o.box.top, 5895);
    EXPECT_DOUBLE_EQ(o.box.bottom(), 7170);
    expectLine(o.lineORToLatch, 8752.5, 5257.5, 8752.5, 5895);
    EXPECT_DOUBLE_EQ(o.setReset.top, 7377);
    EXPECT_EQ(o.setResetCaption, "Latch Reset Signal");
    expectLine(o.lineSignalToLatch, 8752.5, 7722, 8752.5, 7170);
    EXPECT_EQ(o.lsrCaption, "Q2");
    EXPECT_DOUBLE_EQ(o.frameTop, 4755);
}

TEST(UnitDiagram, FrameOfAnyHeightStaysCentredOnTheArrow)
{
    for (double height : {2260.0, 3220.0, 4180.0}) {
        const OutputSide o = Draw_Timer_Unit(kDesign, "T2", height);
        EXPECT_DOUBLE_EQ(o.frameTop + height / 2, o.arrow.y1) << height;
        EXPECT_DOUBLE_EQ(o.arrow.y2, o.arrow.y1) << height;
    }
}

TEST(UnitDiagram, ScaledScreenKeepsLinesOnTheShapesTheyJoin)
{
    const DiagramDesign d = DiagramDesign::scaled(0.8);
    const OutputSide t = Draw_Timer_Unit(d, "T1", 3555 * 0.8);
    // Compared with the scaled shapes instead of written numbers, because what matters is that
    // each line ends on the edge it joins.
    EXPECT_DOUBLE_EQ(t.line3.x1, d.orGate.right());
    EXPECT_DOUBLE_EQ(t.line3.x2, t.box.left);
    EXPECT_DOUBLE_EQ(t.lineTimerPU.y2, d.txtTimerPU.bottom());
    EXPECT_DOUBLE_EQ(t.lineTimerDO.y2, d.txtTimerDO.top);
    const OutputSide r = Draw_Latch_Reset_Unit(d, "R1", 3555 * 0.8);
    EXPECT_DOUBLE_EQ(r.setReset.left, 5670 * 0.8);
    EXPECT_DOUBLE_EQ(r.lineORToLatch.y2, r.box.bottom());
    EXPECT_DOUBLE_EQ(r.lineSignalToLatch.y2, r.box.top);
    // The label's distance from the box scales as well: 3395 - 3345 = 50 at scale 1, so 40 at 0.8.
    EXPECT_DOUBLE_EQ(r.lblS.top, r.box.top + 40);
}

TEST(UnitDiagram, InputRowsFollowTheDesignTable)
{
    // A RectT holds left, top, width and height, a LineT two end points. Rows count from 1 to 16;
    // row 17 throws instead of giving a position.
    EXPECT_EQ(txtPloRect(1, 1), (RectT{570, 1890, 1995, 330}));
    EXPECT_EQ(lblInputLineRect(16, 1), (RectT{15, 8355, 510, 240}));
    EXPECT_EQ(line2(14, 1), (LineT{2520, 7725, 2970, 7725}));
    EXPECT_EQ(shpInvertRect(8, 1), (RectT{2760, 4875, 240, 240}));
    EXPECT_EQ(andCircle(2, 1), (RectT{3480, 3840, 1185, 1185}));
    EXPECT_EQ(gateWiring(4, 1)[1], (LineT{5325, 7920, 5325, 5655}));
    EXPECT_THROW(txtPloRect(17, 1), std::out_of_range);
}

TEST(UnitDiagram, DrawingShowsOnlyTheGatesOnViewAndTheUnitsCaptions)
{
    DiagramView v;
    v.design = kDesign;
    v.out = Draw_Latch_Reset_Unit(kDesign, "R1", kFrame);
    // The captions stand in the order of the gates on the diagram, with the outer ones, A3 and A4,
    // first and last. The marks count rows from 0, so entry 0 belongs to the hidden gate A3 and
    // entry 5 to A1, which is on view either way.
    v.andCaptions = {"R1A3", "R1A1", "R1A2", "R1A4"};
    v.orCaption = "R1OR";
    v.inverted[0] = true; // a hidden row's mark is not drawn
    v.inverted[5] = true;
    auto texts = [&](bool outer) {
        v.outerGates = outer;
        common::RecordingSurface s(766, 602);
        drawUnitDiagram(s, v);
        std::vector<std::string> out;
        for (const auto& p : s.primitivesOf(common::PrimitiveKind::Text))
            out.push_back(p.text);
        return std::make_pair(out, s.count(common::PrimitiveKind::Arc));
    };
    const auto [shown2, arcs2] = texts(false);
    const auto [shown4, arcs4] = texts(true);
    auto has = [](const std::vector<std::string>& t, const std::string& s) {
        return std::find(t.begin(), t.end(), s) != t.end();
    };
    EXPECT_TRUE(has(shown2, "R1A1"));
    EXPECT_FALSE(has(shown2, "R1A3"));
    EXPECT_TRUE(has(shown4, "R1A3"));
    EXPECT_TRUE(has(shown2, "Latch Set Signal"));
    EXPECT_TRUE(has(shown2, "Q1"));
    EXPECT_FALSE(has(shown2, "Pick Up Timer (1msec)"));
    // Two more AND circles and one more NOT mark with the outer gates.
    EXPECT_EQ(arcs4 - arcs2, 3u);
}

// The KRV710 feedback caption is drawn blue; the timer captions carry the
// timer limits tip only while a timer unit is on view.
TEST(UnitDiagram, FeedbackCaptionIsBlueAndTimerCaptionsCarryTheTip)
{
    DiagramView v;
    v.design = kDesign;
    v.krv710 = true;
    v.out = Draw_Timer_Unit(kDesign, "T1", kFrame);
    common::RecordingSurface s(766, 602);
    drawUnitDiagram(s, v);
    // Without this flag the loop would also pass when the caption is not drawn at all.
    bool found = false;
    for (const auto& p : s.primitivesOf(common::PrimitiveKind::Text))
        if (p.text == "Timer/Latch FB") {
            found = true;
            EXPECT_EQ(p.pen.color, common::Color(0, 0, 255));
        }
    EXPECT_TRUE(found);

    const RectT pickUp = timerCaptionRect(1, kDesign.scale);
    const RectT dropOut = timerCaptionRect(2, kDesign.scale);
    EXPECT_TRUE(timerLimitsTipAt(v, pickUp.left + 10, pickUp.top + 10));
    EXPECT_TRUE(timerLimitsTipAt(v, dropOut.right() - 10, dropOut.bottom() - 10));
    EXPECT_FALSE(timerLimitsTipAt(v, pickUp.left - 10, pickUp.top + 10));
    v.out = Draw_Latch_Reset_Unit(kDesign, "R1", kFrame);
    EXPECT_FALSE(timerLimitsTipAt(v, pickUp.left + 10, pickUp.top + 10));
}

// On a small screen the diagram shrinks and its captions with it, to whole
// points as the window's labels (then to the surface's whole pixels): the
// timer's, the latch's, the gates' and the input lines'.
TEST(UnitDiagram, CaptionsShrinkWithTheDiagram)
{
    struct Case
    {
        bool timer;
        const char* caption;
        double full;   // points at scale 1
        double scaled; // at 0.8
    };
    // Scaled sizes are cut to whole points, then rounded to pixels of 0.75 point: 18 * 0.8 = 14.4
    // gives 14 points, which is 18.67 pixels, so 19, or 14.25 points. In the same way 9.6 becomes
    // 9, not 10.
    const Case cases[] = {
        {true, "T1PU", 12, 9},                       // 9 points
        {true, "Pick Up Timer (1msec)", 9.75, 6.75}, // 7 points
        {true, "T1A1", 18, 14.25},                   // 14 points
        {true, "IN 5", 9.75, 6.75},
        {false, "Q1", 13.5, 9.75}, // 10 points
        {false, "S", 9.75, 6.75},
    };
    auto sizeOf = [](double scale, bool timer, const std::string& caption) {
        const DiagramDesign d = DiagramDesign::scaled(scale);
        DiagramView v;
        v.design = d;
        v.out = timer ? Draw_Timer_Unit(d, "T1", kFrame * scale)
                      : Draw_Latch_Reset_Unit(d, "R1", kFrame * scale);
        v.andCaptions = {"T1A3", "T1A1", "T1A2", "T1A4"};
        v.inputLineCaptions[4] = "IN 5";
        common::RecordingSurface s(766, 602);
        drawUnitDiagram(s, v);
        for (const auto& p : s.primitivesOf(common::PrimitiveKind::Text))
            if (p.text == caption)
                return p.font.size;
        // A caption that was not drawn gives 0, which fails against every size in the table.
        return 0.0;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sizeOf(1.0, c.timer, c.caption), c.full) << c.caption;
        EXPECT_EQ(sizeOf(0.8, c.timer, c.caption), c.scaled) << c.caption;
    }
}
