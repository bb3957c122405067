#include "quelvor/display/TimeScales.h"

#include "quelvor/display/AxisSteps.h"
#include "quelvor/display/PlotGeometry.h"
#include "quelvor/record/RecordModel.h"

#include "common/NumberFormat.h"
#include "common/RuntimeError.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace quelvor::display {

using common::DrawingSurface;

namespace {

// Where the milliseconds scale lies in the picture's 0..400.
constexpr double kMsBaseline = 0;

// One-pixel ticks at least this far apart each keep a pixel column of their
// own and never three run together into a block; closer, they fuse into a
// band. (A relay's record in a window on a 1024-pixel screen has its samples
// 1.5 pixels apart: its ticks stay.)
constexpr double kMinTickPixels = 1.5;
// The cycle, half-cycle and millisecond marks run deep into the scale; packed
// closer they read as a grey band instead of a ruler.
constexpr double kMinMarkPixels = 4;

// The least room between two labels' characters: a blank of the smallest
// fonts is a pixel or two, which leaves two numbers reading as one.
constexpr double kMinLabelGapPixels = 3;

// Samples between two millisecond labels.
constexpr long long kMsLabelInterval = 20;

double timeOf(const record::RecordState& record, long long sample)
{
    if (sample < 0 || sample > 2147483647LL)
        throw common::RuntimeException(common::runtimeError(common::err::SubscriptOutOfRange));
    return record::sampleAt(record.SampleTimeAxis, static_cast<int>(sample));
}

template <typename F>
void ignoringFailure(F&& step)
{
    try {
        step();
    } catch (const common::RuntimeException&) {
        // The cycles scale leaves out what it cannot draw.
    }
}

using axis::firstWithResidue;
using axis::floorDiv;
using axis::niceStep;

// The part of the drawn range that the time axis holds, and how far apart
// its samples lie on the device. The axes are uniform, so the spacing over
// the whole range is that of any two neighbours.
struct Axis
{
    long long first = 0;
    long long last = -1; // first > last: no sample of the range is held
    double samplePixels = std::numeric_limits<double>::infinity();
    bool empty() const { return first > last; }
};

Axis axisOf(const DrawingSurface& scale, const record::RecordState& record,
            const SampleRange& range)
{
    Axis a;
    a.first = std::max<long long>(range.first, 0);
    a.last =
        std::min<long long>(range.last, static_cast<long long>(record.SampleTimeAxis.size()) - 1);
    if (a.last > a.first) {
        const double span = std::abs(scale.toDeviceX(timeOf(record, a.last)) -
                                     scale.toDeviceX(timeOf(record, a.first)));
        a.samplePixels = span / static_cast<double>(a.last - a.first);
        if (std::isnan(a.samplePixels))
            a.samplePixels = std::numeric_limits<double>::infinity();
    }
    return a;
}

// Per-sample ticks only while they stay apart.
bool sampleTicksShown(const Axis& axis, int step)
{
    return !(axis.samplePixels * std::max(1, step) < kMinTickPixels);
}

// Labels printed left to right where they fit: from the axis's start to the
// picture's edge (the number of the last mark may stand beyond the axis's
// end, as a relay record's last cycle does) and clear of the caption and of the label
// printed before, a blank's width (three pixels at least) between their
// characters (so that a number stays apart from a following "-"). Positions
// in device pixels.
class LabelRow
{
public:
    LabelRow(const DrawingSurface& scale, double axisStart, double axisEnd)
        : scale_(scale), pixelsPerUnit_(std::abs(scale.toDeviceX(1) - scale.toDeviceX(0))),
          left_(std::min(scale.toDeviceX(axisStart), scale.toDeviceX(axisEnd))),
          right_(static_cast<double>(scale.deviceWidth())),
          gap_(std::max(widthOf(" "), kMinLabelGapPixels))
    {
    }

    double pixelsPerUnit() const { return pixelsPerUnit_; }

    // From a label's place to where the next may be placed (the next's own
    // leading blank not counted on).
    double roomFor(std::string_view text) const
    {
        return clearance(text) + widthOf(shown(text)) + gap_;
    }

    // How far right of its mark a number is placed so that its first
    // character stands a blank's width and three pixels clear of the mark's
    // pixel column: a "-" stands where another number has its leading blank
    // and would otherwise touch the mark. In device pixels.
    double clearance(std::string_view text) const
    {
        const std::string_view trimmed = shown(text);
        const std::size_t blanks = std::min(trimmed.find_first_not_of(' '), trimmed.size());
        const double lead = widthOf(trimmed.substr(0, blanks));
        return std::max(0.0, std::max(gap_, 3.0) - lead);
    }
    // The same in the scale's units.
    double clearanceUnits(std::string_view text) const
    {
        return pixelsPerUnit_ > 0 ? clearance(text) / pixelsPerUnit_ : 0;
    }

    void occupyCaption(double x, std::string_view text) { caption_ = cellOf(x, text); }

    bool fits(double x, std::string_view text) const
    {
        const Cell cell = cellOf(x, text);
        constexpr double kSlack = 1e-6;
        return cell.left >= left_ - kSlack && cell.right <= right_ + kSlack &&
               clear(cell, caption_) && clear(cell, previous_);
    }

    void printed(double x, std::string_view text)
    {
        previous_ = cellOf(x, text);
        printed_.push_back(previous_);
    }

    // A one-pixel mark at x would cut or touch the characters of a label
    // printed so far: its pixel column within theirs or beside them.
    bool touchesPrinted(double x) const
    {
        const double column = std::floor(scale_.toDeviceX(x) + 0.5);
        const auto after = std::upper_bound(
            printed_.begin(), printed_.end(), column,
            [](double c, const Cell& cell) { return c + 1 < std::floor(cell.left); });
        return std::any_of(printed_.begin(), after, [&](const Cell& cell) {
            return column + 1 >= std::floor(cell.left) && column <= std::ceil(cell.right);
        });
    }

private:
    struct Cell
    {
        double left = 0;
        double right = 0;
        bool used = false;
    };
    static std::string_view shown(std::string_view text)
    {
        if (!text.empty() && text.back() == ' ')
            text.remove_suffix(1);
        return text;
    }
    double widthOf(std::string_view text) const
    {
        return std::abs(scale_.textWidth(text)) * pixelsPerUnit_;
    }
    // Where the text's characters show: its blanks show nothing.
    Cell cellOf(double x, std::string_view text) const
    {
        const double left = scale_.toDeviceX(x);
        const std::string_view trimmed = shown(text);
        const std::size_t blanks = std::min(trimmed.find_first_not_of(' '), trimmed.size());
        return {left + widthOf(trimmed.substr(0, blanks)), left + widthOf(trimmed), true};
    }
    bool clear(const Cell& a, const Cell& b) const
    {
        return !b.used || a.left >= b.right + gap_ || b.left >= a.right + gap_;
    }

    const DrawingSurface& scale_;
    double pixelsPerUnit_;
    double left_;
    double right_;
    double gap_;
    Cell caption_;
    Cell previous_;
    std::vector<Cell> printed_; // left to right
};

// What the cycles scale shows at this zoom.
struct CyclePlan
{
    bool sampleTicks = true;
    long long markStep = 1;  // cycles from one cycle mark to the next
    bool halfCycles = true;  // half-cycle marks (even SamplesPerCycle only)
    long long labelStep = 1; // cycles from one number to the next, a multiple of markStep
};

CyclePlan planCycles(const LabelRow& row, const Axis& axis, int step, int zero, int perCycle)
{
    CyclePlan plan;
    plan.sampleTicks = sampleTicksShown(axis, step);
    if (perCycle <= 0 || axis.empty())
        return plan;
    const double cyclePixels = axis.samplePixels * perCycle;
    const long long cycles = (axis.last - axis.first) / perCycle + 2;
    plan.markStep = niceStep(cyclePixels, kMinMarkPixels, 1, cycles);
    plan.halfCycles = plan.markStep == 1 && !(cyclePixels / 2 < kMinMarkPixels);
    // The widest numbers are those at the ends of the range.
    const double room =
        std::max(row.roomFor(common::printText(floorDiv(axis.first - zero, perCycle))),
                 row.roomFor(common::printText(floorDiv(axis.last - zero, perCycle))));
    plan.labelStep = niceStep(cyclePixels, room, plan.markStep, cycles);
    return plan;
}

// Where a mark that would meet a number's characters starts instead: below
// the number's row.
double belowNumbers(const DrawingSurface& scale)
{
    return 110 + std::abs(scale.textHeight());
}

void cycleMark(DrawingSurface& scale, LabelRow& row, double x, long long cycle,
               const CyclePlan& plan)
{
    // A mark that would cut or touch the characters of a number printed
    // before it (a mark between numbers on a thinned scale, or one whose
    // number finds no room) stops short of them, below their row.
    const double top = row.touchesPrinted(x) ? belowNumbers(scale) : 100;
    if (top < 400)
        scale.line(x, top, x, 400);
    if (cycle % plan.labelStep != 0)
        return;
    const std::string text = common::printText(cycle);
    const double at = x + row.clearanceUnits(text);
    if (!row.fits(at, text))
        return;
    scale.moveTo(at, 110);
    scale.print(text);
    row.printed(at, text);
}

void halfCycleMark(DrawingSurface& scale, const LabelRow& row, double x)
{
    // A half cycle narrower than the number before it: the mark keeps clear
    // of its characters, which it would cut or touch, below their row.
    const double top = row.touchesPrinted(x) ? belowNumbers(scale) : 100;
    if (top < 175)
        scale.line(x, top, x, 175);
    if (top < 400)
        scale.line(x, std::max(top, 225.0), x, 400);
}

void cycleSample(DrawingSurface& scale, LabelRow& row, const record::RecordState& record,
                 long long s, int zero, int perCycle, const CyclePlan& plan)
{
    const double x = timeOf(record, s);
    if (plan.sampleTicks)
        scale.line(x, 0, x, 100);
    const CycleMark mark = cycleMarkOf(static_cast<int>(s), zero, perCycle);
    if (mark.kind == CycleMarkKind::Cycle && mark.cycle % plan.markStep == 0)
        cycleMark(scale, row, x, mark.cycle, plan);
    else if (mark.kind == CycleMarkKind::HalfCycle && plan.halfCycles)
        halfCycleMark(scale, row, x);
    else if (plan.sampleTicks)
        scale.line(x, 300, x, 400);
}

// Without sample ticks only the marks are visited: a few per pixel column
// however many samples the range holds.
void cycleMarksOnly(DrawingSurface& scale, LabelRow& row, const record::RecordState& record,
                    const Axis& axis, int zero, int perCycle, const CyclePlan& plan)
{
    if (perCycle <= 0)
        return;
    const long long period = perCycle * plan.markStep;
    for (long long s = firstWithResidue(axis.first, zero, 0, period); s <= axis.last; s += period)
        ignoringFailure(
            [&] { cycleMark(scale, row, timeOf(record, s), (s - zero) / perCycle, plan); });
    if (!plan.halfCycles || perCycle % 2 != 0)
        return;
    for (long long s = firstWithResidue(axis.first, zero, perCycle / 2, perCycle); s <= axis.last;
         s += perCycle)
        ignoringFailure([&] { halfCycleMark(scale, row, timeOf(record, s)); });
}

// What the milliseconds scale shows: marks and labels on every markStep-th
// and labelStep-th labelled sample, counted from sample 1.
struct MillisecondPlan
{
    bool sampleTicks = true;
    long long markStep = 1;
    long long labelStep = 1;
};

MillisecondPlan planMilliseconds(const LabelRow& row, const record::RecordState& record,
                                 const Axis& axis, int step)
{
    MillisecondPlan plan;
    plan.sampleTicks = sampleTicksShown(axis, step);
    if (axis.empty())
        return plan;
    const double intervalPixels = axis.samplePixels * kMsLabelInterval;
    const long long intervals = (axis.last - axis.first) / kMsLabelInterval + 2;
    // Rounding down to whole milliseconds brings two marks up to 1 ms closer.
    const double msPixels = row.pixelsPerUnit();
    plan.markStep = niceStep(intervalPixels, kMinMarkPixels + msPixels, 1, intervals);
    auto roomAt = [&](long long s) {
        return row.roomFor(
            common::printText(static_cast<long long>(std::floor(timeOf(record, s)))));
    };
    const double room = std::max(roomAt(axis.first), roomAt(axis.last));
    plan.labelStep = niceStep(intervalPixels, room + msPixels, plan.markStep, intervals);
    return plan;
}

void millisecondMark(DrawingSurface& scale, LabelRow& row, long long s, double t, double b,
                     const MillisecondPlan& plan)
{
    const long long label = (s - 1) / kMsLabelInterval;
    if (label % plan.markStep != 0)
        return;
    const double ms = std::floor(t);
    scale.line(ms, b + 100, ms, b + 200);
    if (label % plan.labelStep != 0)
        return;
    const std::string text = common::printText(static_cast<long long>(ms));
    if (!row.fits(ms, text))
        return;
    scale.moveTo(ms, b + 200);
    scale.print(text);
    row.printed(ms, text);
}

// The lower rule at 390, or on the picture's last row where 390 would fall
// past it: a picture under 21 pixels high (a small screen, a small window
// size) rounds 390 of 400 to the row below its last, and the rule is lost.
double lowerRuleY(const DrawingSurface& scale)
{
    constexpr double kRule = 390;
    const int rows = scale.deviceHeight();
    if (rows <= 0 || scale.toDeviceY(kRule) < rows - 0.5)
        return kRule;
    return scale.fromDeviceY(rows - 1);
}

} // namespace

void Draw_Time_Scale(DrawingSurface& scale, const record::RecordState& record,
                     const DisplayState& display)
{
    const SampleRange range = display.PlotRange;
    const int zero = record.OscFile[0].TimeZeroSample;
    const int perCycle = record.SamplesPerCycle;
    scale.setDrawWidth(1);
    ignoringFailure([&] {
        scale.setCurrentX(display.LabelLeft);
        scale.print("Cyc: ");
    });
    const Axis axis = axisOf(scale, record, range);
    if (!axis.empty()) {
        LabelRow row(scale, timeOf(record, axis.first), timeOf(record, axis.last));
        // The caption stands on the numbers' row when its text reaches down to it.
        if (std::abs(scale.textHeight()) > 110)
            row.occupyCaption(display.LabelLeft, "Cyc: ");
        const CyclePlan plan = planCycles(row, axis, range.step, zero, perCycle);
        if (plan.sampleTicks || range.step != 1) {
            const long long step = std::max(1, range.step);
            for (long long s = range.first; s <= range.last; s += step)
                ignoringFailure([&] { cycleSample(scale, row, record, s, zero, perCycle, plan); });
        } else {
            cycleMarksOnly(scale, row, record, axis, zero, perCycle, plan);
        }
    }
    for (const double y : {0.0, lowerRuleY(scale)})
        ignoringFailure(
            [&] { scale.line(timeOf(record, range.first), y, timeOf(record, range.last), y); });
}

void Draw_Time_Scale_Ms(DrawingSurface& scale, const record::RecordState& record,
                        const DisplayState& display)
{
    const SampleRange range = display.PlotRange;
    const double b = kMsBaseline;
    scale.setDrawWidth(2);
    scale.line(timeOf(record, range.first), b, timeOf(record, range.last), b);
    scale.setDrawWidth(1);
    scale.moveTo(display.LabelLeft, b + 200);
    scale.print("Ms:");
    // Both ends are held (the rule drew), so every sample between is too.
    const Axis axis = axisOf(scale, record, range);
    LabelRow row(scale, std::floor(timeOf(record, axis.first)), timeOf(record, axis.last));
    row.occupyCaption(display.LabelLeft, "Ms:");
    const MillisecondPlan plan = planMilliseconds(row, record, axis, range.step);
    if (plan.sampleTicks || range.step != 1) {
        const long long step = std::max(1, range.step);
        for (long long s = range.first; s <= range.last; s += step) {
            const double x = timeOf(record, s);
            if (plan.sampleTicks)
                scale.line(x, b, x, b + 100);
            if (isMillisecondLabelSample(static_cast<int>(s)))
                millisecondMark(scale, row, s, x, b, plan);
        }
        return;
    }
    const long long period = kMsLabelInterval * plan.markStep;
    for (long long s = firstWithResidue(range.first, 1, 0, period); s <= range.last; s += period)
        millisecondMark(scale, row, s, timeOf(record, s), b, plan);
}

} // namespace quelvor::display
