#include "tembrak/editor/UnitDiagram.h"

#include <cmath>

namespace tembrak::editor {

namespace {

struct InputRow
{
    double txtLeft, txtTop, lblLeft, lblTop, lineX1, lineX2, lineY, invLeft, invTop;
};

constexpr std::array<InputRow, 16> kInputs{{
    {570, 1890, 30, 1890, 2535, 2985, 2115, 2760, 1980},
    {555, 2295, 15, 2340, 2535, 2985, 2475, 2760, 2385},
    {555, 2700, 15, 2745, 2535, 2985, 2880, 2760, 2790},
    {555, 3105, 15, 3150, 2535, 2985, 3285, 2760, 3150},
    {555, 3660, 15, 3705, 2535, 2985, 3885, 2760, 3750},
    {555, 4065, 15, 4110, 2535, 2985, 4245, 2760, 4155},
    {555, 4470, 15, 4515, 2535, 2985, 4650, 2760, 4515},
    {555, 4875, 15, 4875, 2535, 2985, 4950, 2760, 4875},
    {555, 5385, 15, 5385, 2535, 2985, 5565, 2760, 5430},
    {555, 5790, 15, 5790, 2535, 2985, 5970, 2760, 5880},
    {555, 6195, 15, 6195, 2535, 2985, 6375, 2760, 6285},
    {555, 6600, 15, 6600, 2535, 2985, 6690, 2760, 6600},
    {555, 7140, 15, 7140, 2535, 2985, 7320, 2760, 7185},
    {555, 7545, 15, 7545, 2520, 2970, 7725, 2760, 7635},
    {555, 7950, 15, 7950, 2535, 2985, 8085, 2760, 7995},
    {555, 8355, 15, 8355, 2535, 2985, 8445, 2760, 8355},
}};

constexpr std::array<RectT, 4> kAndRect{{{2985, 2115, 1095, 1185},
                                         {2985, 3840, 1095, 1185},
                                         {2985, 5565, 1095, 1185},
                                         {2985, 7320, 1095, 1185}}};
constexpr std::array<RectT, 4> kAndCircle{{{3510, 2115, 1230, 1185},
                                           {3480, 3840, 1185, 1185},
                                           {3480, 5565, 1230, 1185},
                                           {3480, 7320, 1185, 1185}}};
constexpr std::array<RectT, 4> kAndLabel{{{3210, 2475, 1095, 465},
                                          {3210, 4200, 1095, 465},
                                          {3255, 5925, 1095, 465},
                                          {3300, 7725, 1095, 465}}};
constexpr std::array<std::array<LineT, 3>, 4> kWiring{{
    {{{4710, 2700, 5325, 2700}, {5325, 2700, 5325, 4890}, {5325, 4890, 5775, 4890}}},
    {{{4650, 4425, 4920, 4425}, {4920, 4440, 4920, 5115}, {4920, 5115, 5820, 5115}}},
    {{{4650, 6150, 4920, 6150}, {4920, 6150, 4920, 5385}, {4920, 5385, 5865, 5385}}},
    {{{4650, 7905, 5325, 7905}, {5325, 7920, 5325, 5655}, {5325, 5655, 5730, 5655}}},
}};

RectT sc(RectT r, double s)
{
    return {r.left * s, r.top * s, r.width * s, r.height * s};
}
LineT sc(LineT l, double s)
{
    return {l.x1 * s, l.y1 * s, l.x2 * s, l.y2 * s};
}
const InputRow& row(int input)
{
    return kInputs.at(static_cast<std::size_t>(input - 1));
}
std::size_t gateIndex(int gate)
{
    return static_cast<std::size_t>(gate - 1);
}

double orMidY(const DiagramDesign& d)
{
    return d.orGate.top + d.orGate.height / 2;
}

// Frame centred on the arrow's height.
double frameTopFor(double by, double frameHeight)
{
    return by - frameHeight / 2;
}

OutputSide latchUnit(const DiagramDesign& d, const std::string& unitName, double frameHeight,
                     bool reset)
{
    OutputSide o;
    o.timer = false;
    o.latchReset = reset;
    const double orX = d.orGate.right();
    const double orY = orMidY(d);
    o.box = d.box;
    const double bx = o.box.left + o.box.width / 2;
    o.line3 = {orX, orY, bx, orY};
    o.box.top = reset ? orY - 1.5 * o.box.height : orY + 0.5 * o.box.height;
    const double by = o.box.top + o.box.height / 2;
    const double fifty = 50 * d.scale;
    o.lblS = d.lblS;
    o.lblS.top = o.box.top + fifty;
    o.lblR = d.lblR;
    o.lblR.top = o.box.bottom() - o.lblR.height - fifty;
    o.lblQ = d.lblQ;
    o.lblQ.top = by - o.lblQ.height / 2;
    o.lblLSR = d.lblLSR;
    o.lblLSR.top = by - o.lblLSR.height / 2;
    o.lsrCaption = "Q" + unitName.substr(1, 1);
    o.lineORToLatch = {bx, orY, bx, reset ? o.box.bottom() : o.box.top};
    o.setReset = d.setReset;
    o.setReset.left = 5670 * d.scale;
    o.setReset.top =
        reset ? o.box.top - 1.2 * o.setReset.height : o.box.bottom() + 0.3 * o.setReset.height;
    const double py = o.setReset.top + o.setReset.height / 2;
    o.lineSetReset = {o.setReset.right(), py, bx, py};
    o.lineSignalToLatch = {bx, py, bx, reset ? o.box.top : o.box.bottom()};
    // 175 is not scaled: the picture box's inner coordinates.
    o.lblSetReset = {o.setReset.left + 175, o.setReset.top + 175, 2430 * d.scale, 375 * d.scale};
    o.setResetCaption = reset ? "Latch Set Signal" : "Latch Reset Signal";
    o.frameTop = frameTopFor(by, frameHeight);
    o.arrow = {o.box.right(), by, d.frame.left, by};
    return o;
}

} // namespace

RectT txtPloRect(int input, double scale)
{
    const auto& r = row(input);
    return sc(RectT{r.txtLeft, r.txtTop, 1995, 330}, scale);
}
RectT lblInputLineRect(int input, double scale)
{
    const auto& r = row(input);
    return sc(RectT{r.lblLeft, r.lblTop, input == 16 ? 510.0 : 555.0, 240}, scale);
}
LineT line2(int input, double scale)
{
    const auto& r = row(input);
    return sc(LineT{r.lineX1, r.lineY, r.lineX2, r.lineY}, scale);
}
RectT shpInvertRect(int input, double scale)
{
    const auto& r = row(input);
    return sc(RectT{r.invLeft, r.invTop, 240, 240}, scale);
}
RectT andRectangle(int gate, double scale)
{
    return sc(kAndRect.at(gateIndex(gate)), scale);
}
RectT andCircle(int gate, double scale)
{
    return sc(kAndCircle.at(gateIndex(gate)), scale);
}
RectT lblANDRect(int gate, double scale)
{
    return sc(kAndLabel.at(gateIndex(gate)), scale);
}
std::array<LineT, 3> gateWiring(int gate, double scale)
{
    auto w = kWiring.at(gateIndex(gate));
    for (auto& l : w)
        l = sc(l, scale);
    return w;
}

DiagramDesign DiagramDesign::scaled(double scale)
{
    DiagramDesign d;
    d.scale = scale;
    for (RectT* r : {&d.orGate, &d.box, &d.frame, &d.setReset, &d.txtTimerPU, &d.txtTimerDO,
                     &d.lblR, &d.lblQ, &d.lblLSR, &d.lblS})
        *r = sc(*r, scale);
    return d;
}

OutputSide Draw_Timer_Unit(const DiagramDesign& d, const std::string& unitName, double frameHeight)
{
    OutputSide o;
    o.timer = true;
    o.tpuCaption = unitName + "PU";
    o.tdoCaption = unitName + "DO";
    const double orX = d.orGate.right();
    const double orY = orMidY(d);
    o.box = d.box;
    o.box.top = orY - o.box.height / 2;
    const double bx = o.box.left + o.box.width / 2;
    const double by = o.box.top + o.box.height / 2;
    o.line11 = {o.box.right(), o.box.top, o.box.left, o.box.bottom()};
    o.line3 = {orX, orY, o.box.left, by};
    o.frameTop = frameTopFor(by, frameHeight);
    o.arrow = {o.box.right(), by, d.frame.left, o.frameTop + frameHeight / 2};
    o.lineTimerPU = {bx, o.box.top, d.txtTimerPU.left + d.txtTimerPU.width / 2,
                     d.txtTimerPU.bottom()};
    o.lineTimerDO = {bx, o.box.bottom(), d.txtTimerDO.left + d.txtTimerDO.width / 2,
                     d.txtTimerDO.top};
    return o;
}

OutputSide Draw_Latch_Reset_Unit(const DiagramDesign& d, const std::string& unitName,
                                 double frameHeight)
{
    return latchUnit(d, unitName, frameHeight, true);
}

OutputSide Draw_Latch_Set_Unit(const DiagramDesign& d, const std::string& unitName,
                               double frameHeight)
{
    return latchUnit(d, unitName, frameHeight, false);
}

namespace {

const common::Color kWhite = common::Color::white();
const common::Color kBlack = common::Color::black();
const common::Color kGrey = common::Color(192, 192, 192);

void filled(common::DrawingSurface& s, const RectT& r, common::Color fill, bool outline = true)
{
    s.setFillStyle(common::FillStyle::Solid);
    s.setFillColor(fill);
    s.box(r.left, r.top, r.right(), r.bottom(), outline ? kBlack : fill);
    s.setFillStyle(common::FillStyle::Transparent);
}

void oval(common::DrawingSurface& s, const RectT& r, common::Color fill, bool outline = true)
{
    s.setFillStyle(common::FillStyle::Solid);
    s.setFillColor(fill);
    const double rx = r.width / 2;
    const double aspect = r.height / r.width;
    s.circle(r.left + rx, r.top + r.height / 2, aspect > 1 ? rx * aspect : rx,
             outline ? kBlack : fill, {}, {}, aspect);
    s.setFillStyle(common::FillStyle::Transparent);
}

void line(common::DrawingSurface& s, const LineT& l)
{
    s.line(l.x1, l.y1, l.x2, l.y2, kBlack);
}

// A label: its back colour, its caption centred. Its design size in points
// shrinks with the diagram, to whole points as the window's own labels do.
void label(common::DrawingSurface& s, double scale, const RectT& r, const std::string& caption,
           common::Color back, double points, bool bold, bool border = false,
           common::Color text = kBlack)
{
    filled(s, r, back, border);
    s.setFont({"MS Sans Serif", scale == 1.0 ? points : std::floor(points * scale), bold});
    s.setForeColor(text);
    const double w = s.textWidth(caption);
    const double h = s.textHeight(caption);
    s.moveTo(r.left + (r.width - w) / 2, r.top + (r.height - h) / 2);
    s.printInline(caption);
}

} // namespace

RectT timerCaptionRect(int which, double scale)
{
    const double top = which == 1 ? 3300 : 6780;
    return {8025 * scale, top * scale, 1455 * scale, 495 * scale};
}

bool timerLimitsTipAt(const DiagramView& view, double x, double y)
{
    const double k = view.design.scale;
    return view.out.timer &&
           (timerCaptionRect(1, k).contains(x, y) || timerCaptionRect(2, k).contains(x, y));
}

void drawUnitDiagram(common::DrawingSurface& s, const DiagramView& v)
{
    const double k = v.design.scale;
    const auto& o = v.out;
    s.setDrawWidth(1);
    s.setDrawStyle(common::DrawStyle::Solid);
    s.setDrawMode(common::DrawMode::CopyPen);
    s.setBackColor(kGrey);
    s.cls();

    auto gateShown = [&](int gate) { return v.outerGates || (gate != 1 && gate != 4); };
    for (int i = 1; i <= 16; ++i) {
        if (!gateShown((i - 1) / 4 + 1))
            continue;
        line(s, line2(i, k));
        label(s, k, lblInputLineRect(i, k), v.inputLineCaptions[static_cast<std::size_t>(i - 1)],
              kGrey, 9.75, false);
    }
    for (int g = 1; g <= 4; ++g) {
        if (!gateShown(g))
            continue;
        filled(s, andRectangle(g, k), kWhite);
        oval(s, andCircle(g, k), kWhite);
        // The circle's left half covers the rectangle's right edge.
        const RectT r = andRectangle(g, k);
        const RectT c = andCircle(g, k);
        filled(s, {r.left + 15, r.top + 15, c.left + c.width / 2 - r.left - 15, r.height - 30},
               kWhite, false);
        label(s, k, lblANDRect(g, k), v.andCaptions[static_cast<std::size_t>(g - 1)], kWhite, 18,
              true);
    }
    // Inverter marks stand on the input lines, over the gates' left edges.
    for (int i = 1; i <= 16; ++i)
        if (v.inverted[static_cast<std::size_t>(i - 1)] && gateShown((i - 1) / 4 + 1))
            oval(s, shpInvertRect(i, k), kWhite);

    // OR gate: rectangle, oval, and the grey oval that makes its concave side.
    const RectT orRect{5640 * k, 4665 * k, 1095 * k, 1185 * k};
    filled(s, orRect, kWhite);
    oval(s, v.design.orGate, kWhite);
    filled(s, {orRect.left + 15, orRect.top + 15, orRect.width, orRect.height - 30}, kWhite, false);
    oval(s, {4650 * k, 4500 * k, 1230 * k, 1500 * k}, kGrey, false);
    label(s, k, {6135 * k, 5070 * k, 1095 * k, 465 * k}, v.orCaption, kWhite, 18, true);
    // The gate wires end on the OR gate's concave side, over its grey oval.
    for (int g = 1; g <= 4; ++g)
        if (gateShown(g))
            for (const auto& w : gateWiring(g, k))
                line(s, w);

    line(s, o.line3);
    filled(s, o.box, kWhite);
    line(s, o.arrow);
    // Arrow head at the frame.
    const double head = 90 * k;
    s.line(o.arrow.x2, o.arrow.y2, o.arrow.x2 - head, o.arrow.y2 - head / 2, kBlack);
    s.line(o.arrow.x2, o.arrow.y2, o.arrow.x2 - head, o.arrow.y2 + head / 2, kBlack);
    if (o.timer) {
        line(s, o.line11);
        line(s, o.lineTimerPU);
        line(s, o.lineTimerDO);
        label(s, k, {8115 * k, 4755 * k, 735 * k, 330 * k}, o.tpuCaption, kWhite, 12, true);
        label(s, k, {8700 * k, 5430 * k, 735 * k, 330 * k}, o.tdoCaption, kWhite, 12, true);
        label(s, k, timerCaptionRect(1, k), "Pick Up Timer (1msec)", kGrey, 9.75, false);
        label(s, k, timerCaptionRect(2, k), "Drop Out Timer (1msec)", kGrey, 9.75, false);
    } else {
        line(s, o.lineORToLatch);
        line(s, o.lineSetReset);
        line(s, o.lineSignalToLatch);
        label(s, k, o.lblS, "S", kWhite, 9.75, true);
        label(s, k, o.lblR, "R", kWhite, 9.75, true);
        label(s, k, o.lblQ, "Q", kWhite, 9.75, true);
        label(s, k, o.lblLSR, o.lsrCaption, kWhite, 13.5, false);
        filled(s, o.setReset, kGrey);
        label(s, k, o.lblSetReset, o.setResetCaption, kWhite, 12, true);
    }
    if (v.krv710) {
        s.line(8880 * k, 7980 * k, 9780 * k, 7980 * k, kBlack);
        s.line(10800 * k, 7980 * k, 9900 * k, 7980 * k, kBlack);
        filled(s, {8460 * k, 8280 * k, 2715 * k, 690 * k}, kGrey);
        label(s, k, {8580 * k, 8460 * k, 2430 * k, 375 * k}, "Timer/Latch FB", kWhite, 12, true,
              false, common::Color(0, 0, 255));
    }
}

} // namespace tembrak::editor
