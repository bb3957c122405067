/*
 * Draws the selection bars and the cursor frame and keeps a DrawnLine for each one on a picture,
 * with its device pixels and colour. Moving or removing a line goes through undraw, which repeats
 * the stored line, so bars_ and frame_ must match the pixels at all times. The samples live in the
 * shared DisplayState, and from them redrawAfterPass rebuilds the bars once pictureCleared has
 * dropped the records.
 */
#include "quelvor/display/PlotOverlays.h"

#include "quelvor/record/RecordModel.h"

#include "common/RuntimeError.h"

#include <utility>

namespace quelvor::display {

using common::DrawingSurface;

namespace {

// Draws in device pixels whatever the picture's scale is now, and puts the
// scale and the current point back afterwards.
template <typename F>
void inDevicePixels(DrawingSurface& s, F&& draw)
{
    // The mode alone does not bring back a User scale, so its four bounds are kept as well.
    const common::ScaleMode mode = s.scaleMode();
    const double left = s.scaleLeft(), top = s.scaleTop(), width = s.scaleWidth(),
                 height = s.scaleHeight();
    const double x = s.currentX(), y = s.currentY();
    s.setScaleMode(common::ScaleMode::Pixels);
    draw();
    if (mode == common::ScaleMode::User)
        s.setScale(left, top, width, height);
    else
        s.setScaleMode(mode);
    // Read in the old scale's units, so they go back only once that scale is in force again.
    s.setCurrentX(x);
    s.setCurrentY(y);
}

// The pen of an overlay line; the picture's own pen comes back afterwards.
template <typename F>
void withOverlayPen(DrawingSurface& s, F&& draw)
{
    const common::DrawMode mode = s.drawMode();
    const int width = s.drawWidth();
    const common::DrawStyle style = s.drawStyle();
    // Drawing and erasing both come through here, so mode, width and style are the same both times
    // and the second pass hits exactly the pixels of the first.
    s.setDrawMode(common::DrawMode::NotXorPen);
    s.setDrawWidth(1);
    s.setDrawStyle(common::DrawStyle::Solid);
    draw();
    s.setDrawMode(mode);
    s.setDrawWidth(width);
    s.setDrawStyle(style);
}

} // namespace

PlotOverlays::PlotOverlays(const record::RecordState& record, DisplayState& display,
                           DrawingSurface& analog, DrawingSurface& digital)
    : record_(record), display_(display), pictures_{&analog, &digital}
{
}

DrawingSurface& PlotOverlays::picture(int index) const
{
    return *pictures_.at(static_cast<size_t>(index));
}

int& PlotOverlays::sampleOf(Bar bar)
{
    return bar == Bar::Left ? display_.SelectionBar1Sample : display_.SelectionBar2Sample;
}

bool PlotOverlays::barOnScreen(Bar bar, int index) const
{
    return bars_.at(static_cast<size_t>(index))[static_cast<size_t>(bar)].has_value();
}

std::optional<PlotOverlays::DrawnLine> PlotOverlays::drawBarLine(int index, int sample)
{
    DrawingSurface& p = picture(index);
    if (p.deviceWidth() <= 0 || p.deviceHeight() <= 0)
        return std::nullopt;
    double x = 0;
    try {
        x = record::sampleAt(record_.SampleTimeAxis, sample);
    } catch (const common::RuntimeException&) {
        return std::nullopt; // no time for that sample: nothing to show
    }
    const double y1 = p.scaleTop();
    // The bar stops 10 units of the picture's vertical scale short of the bottom.
    const double y2 = p.scaleTop() + p.scaleHeight() - 10;
    // Pixels and colour are fixed at drawing time, so undraw still matches after SelectionBarColor
    // or the scale has changed.
    DrawnLine drawn{{p.toDevice(x, y1), p.toDevice(x, y2)}, display_.SelectionBarColor};
    withOverlayPen(p, [&] { p.line(x, y1, x, y2, drawn.color); });
    return drawn;
}

void PlotOverlays::undraw(int index, const DrawnLine& line)
{
    // Leaves the stored record alone: callers reset or replace it, while toggleAll relies on it to
    // draw the line back.
    DrawingSurface& p = picture(index);
    withOverlayPen(p, [&] {
        inDevicePixels(p, [&] {
            if (line.box) {
                const common::FillStyle fill = p.fillStyle();
                // The frame was drawn as an outline; a filled box here would invert its interior
                // as well.
                p.setFillStyle(common::FillStyle::Transparent);
                p.box(line.device.from.x, line.device.from.y, line.device.to.x, line.device.to.y,
                      line.color);
                p.setFillStyle(fill);
            } else
                p.line(line.device.from.x, line.device.from.y, line.device.to.x, line.device.to.y,
                       line.color);
        });
    });
}

bool PlotOverlays::Move_Vertical_Line(Bar bar, int newSample)
{
    if (newSample < display_.PlotStartSample || newSample > display_.PlotEndSample)
        return false;
    const auto b = static_cast<size_t>(bar);
    for (int index = 0; index < 2; ++index) {
        // The old line must come off before its record is overwritten, as nothing else knows where
        // it lies. If drawBarLine gives nothing, the record ends up empty but the sample is still
        // stored below.
        auto& drawn = bars_[static_cast<size_t>(index)][b];
        if (drawn)
            undraw(index, *drawn);
        drawn = drawBarLine(index, newSample);
    }
    // Stored before the hook runs, so the hook sees the new position.
    sampleOf(bar) = newSample;
    if (barsMoved_)
        barsMoved_();
    return true;
}

void PlotOverlays::swapBarLines()
{
    // Only the records trade places, on both pictures; no pixel changes, because the lines already
    // stand at the right samples.
    for (auto& lines : bars_)
        std::swap(lines[0], lines[1]);
}

void PlotOverlays::Turn_Vertical_Lines_Off()
{
    for (int index = 0; index < 2; ++index)
        for (auto& drawn : bars_[static_cast<size_t>(index)]) {
            if (drawn)
                undraw(index, *drawn);
            drawn.reset();
        }
    // With both samples at 0, redrawAfterPass skips the bars on later passes until they are placed
    // again.
    display_.SelectionBar1Sample = 0;
    display_.SelectionBar2Sample = 0;
    if (barsMoved_)
        barsMoved_();
}

std::optional<PlotOverlays::DrawnLine> PlotOverlays::drawFrame(int position, common::Color color)
{
    DrawingSurface& p = picture(0);
    if (p.deviceWidth() <= 0 || p.deviceHeight() <= 0)
        return std::nullopt;
    double tFirst = 0, tLast = 0;
    try {
        tFirst = record::sampleAt(record_.SampleTimeAxis, display_.PlotRange.first);
        tLast = record::sampleAt(record_.SampleTimeAxis, display_.PlotRange.last);
    } catch (const common::RuntimeException&) {
        return std::nullopt;
    }
    const double h = display_.AnalogPlotHeight;
    const double x1 = p.scaleLeft(), y1 = position * h;
    // The right edge lies 1 percent of the time span past the last sample: times 0 to 2 give 2.02.
    // With a plot height of 100, position 2 covers 200 to 300.
    const double x2 = tLast + (tLast - tFirst) / 100, y2 = (position + 1) * h;
    DrawnLine drawn{{p.toDevice(x1, y1), p.toDevice(x2, y2)}, color, true};
    withOverlayPen(p, [&] {
        const common::FillStyle fill = p.fillStyle();
        p.setFillStyle(common::FillStyle::Transparent);
        p.box(x1, y1, x2, y2, color);
        p.setFillStyle(fill);
    });
    return drawn;
}

void PlotOverlays::Draw_Cursor_Frame(int position, common::Color color)
{
    // frame_ holds a single frame, so the old one is erased before its record is replaced.
    eraseCursorFrame();
    frame_ = drawFrame(position, color);
}

void PlotOverlays::eraseCursorFrame()
{
    if (!frame_)
        return;
    undraw(0, *frame_);
    frame_.reset();
}

// Calls must come in pairs, as in beneath: after one call the records still claim lines that are
// off the pictures. Whatever runs between the two must not move or erase an overlay.
void PlotOverlays::toggleAll()
{
    for (int index = 0; index < 2; ++index)
        for (const auto& drawn : bars_[static_cast<size_t>(index)])
            if (drawn)
                undraw(index, *drawn);
    if (frame_)
        undraw(0, *frame_);
}

void PlotOverlays::pictureCleared(int index)
{
    // Forgotten without undraw: the pixels are already gone, and drawing again would put the lines
    // back on the cleared picture.
    for (auto& drawn : bars_.at(static_cast<size_t>(index)))
        drawn.reset();
    if (index == 0)
        frame_.reset();
}

void PlotOverlays::redrawAfterPass(int index)
{
    for (Bar bar : {Bar::Left, Bar::Right}) {
        const int sample = sampleOf(bar);
        auto& drawn = bars_.at(static_cast<size_t>(index))[static_cast<size_t>(bar)];
        // A bar still on record is skipped because a second drawing would erase it. In a window of
        // 100 to 500, a bar at 600 keeps its sample but gets no line. The cursor frame is not
        // redrawn here.
        if (drawn || sample == 0 || sample < display_.PlotStartSample ||
            sample > display_.PlotEndSample)
            continue;
        drawn = drawBarLine(index, sample);
    }
}

} // namespace quelvor::display
