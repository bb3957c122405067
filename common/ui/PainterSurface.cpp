#include "common/ui/PainterSurface.h"

#include "common/Twips.h"
#include "common/ui/TextQt.h"

#include <QImage>
#include <QLineF>
#include <QPaintDevice>
#include <QPen>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace common::ui {

namespace {

// Beyond this a shape is far off any device; Qt's rasteriser is not asked to
// handle such coordinates (an unclipped trace can run to huge values).
constexpr double kFarAway = 1.0e7;

QColor toQColor(Color c)
{
    return QColor(c.red(), c.green(), c.blue());
}

Qt::PenStyle toQtStyle(DrawStyle style)
{
    switch (style) {
    case DrawStyle::Dash:
        return Qt::DashLine;
    case DrawStyle::Dot:
        return Qt::DotLine;
    case DrawStyle::DashDot:
        return Qt::DashDotLine;
    case DrawStyle::DashDotDot:
        return Qt::DashDotDotLine;
    case DrawStyle::Transparent:
        return Qt::NoPen;
    case DrawStyle::Solid:
    case DrawStyle::InsideSolid:
        break;
    }
    return Qt::SolidLine;
}

Qt::BrushStyle toQtBrush(FillStyle style)
{
    switch (style) {
    case FillStyle::Solid:
        return Qt::SolidPattern;
    case FillStyle::HorizontalLine:
        return Qt::HorPattern;
    case FillStyle::VerticalLine:
        return Qt::VerPattern;
    case FillStyle::UpwardDiagonal:
        return Qt::BDiagPattern;
    case FillStyle::DownwardDiagonal:
        return Qt::FDiagPattern;
    case FillStyle::Cross:
        return Qt::CrossPattern;
    case FillStyle::DiagonalCross:
        return Qt::DiagCrossPattern;
    case FillStyle::Transparent:
        break;
    }
    return Qt::NoBrush;
}

QPainter::CompositionMode toComposition(DrawMode mode)
{
    switch (mode) {
    case DrawMode::XorPen:
        return QPainter::RasterOp_SourceXorDestination;
    case DrawMode::NotXorPen:
        return QPainter::RasterOp_NotSourceXorDestination;
    case DrawMode::CopyPen:
        break;
    }
    return QPainter::CompositionMode_SourceOver;
}

bool finite(double v)
{
    return std::isfinite(v) && std::abs(v) < 1e300;
}

// Liang-Barsky: clips the segment to the rectangle; false when nothing is left.
bool clipLine(QLineF& line, const QRectF& r)
{
    const double x0 = line.x1(), y0 = line.y1();
    const double dx = line.x2() - x0, dy = line.y2() - y0;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - r.left(), r.right() - x0, y0 - r.top(), r.bottom() - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
    }
    line = QLineF(x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy);
    return true;
}

} // namespace

PainterSurface::PainterSurface() = default;

PainterSurface::~PainterSurface() = default;

double PainterSurface::snap(double v) const
{
    return snapsToPixels() ? floorOf(v + 0.5) : v;
}

void PainterSurface::painterOpened(QPainter& painter)
{
    appliedMode_.reset();
    appliedPen_.reset();
    appliedNoPen_ = false;
    appliedFill_.reset();
    appliedNoBrush_ = false;
    fontApplied_ = false;
    appliedShift_ = 0;
    // Exclusive-or shapes must cover exactly the same pixels each time.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setBackgroundMode(Qt::TransparentMode);
}

void PainterSurface::applyMode(QPainter& painter, DrawMode mode)
{
    if (!supportsRasterOps())
        mode = DrawMode::CopyPen;
    if (appliedMode_ == mode)
        return;
    painter.setCompositionMode(toComposition(mode));
    appliedMode_ = mode;
}

void PainterSurface::applyShift(QPainter& painter, double shift)
{
    if (appliedShift_ == shift)
        return;
    painter.setWorldTransform(QTransform::fromTranslate(shift, shift));
    appliedShift_ = shift;
}

void PainterSurface::applyPen(QPainter& painter, const Pen& pen)
{
    applyShift(painter, strokeShift(pen.width));
    if (!appliedNoPen_ && appliedPen_ && *appliedPen_ == pen)
        return;
    QPen qpen(toQColor(pen.color));
    qpen.setWidth(pen.width);
    qpen.setStyle(toQtStyle(pen.style));
    // One-pixel lines end short of their last pixel as the platform's did;
    // wider pens have round ends and joins.
    qpen.setCapStyle(pen.width > 1 ? Qt::RoundCap : Qt::FlatCap);
    qpen.setJoinStyle(pen.width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    painter.setPen(qpen);
    appliedPen_ = pen;
    appliedNoPen_ = false;
}

void PainterSurface::applyNoPen(QPainter& painter)
{
    applyShift(painter, 0);
    if (appliedNoPen_)
        return;
    painter.setPen(Qt::NoPen);
    appliedNoPen_ = true;
    appliedPen_.reset();
}

void PainterSurface::applyBrush(QPainter& painter, const Fill* fill)
{
    if (fill == nullptr || fill->style == FillStyle::Transparent) {
        if (appliedNoBrush_)
            return;
        painter.setBrush(Qt::NoBrush);
        appliedNoBrush_ = true;
        appliedFill_.reset();
        return;
    }
    if (!appliedNoBrush_ && appliedFill_ && *appliedFill_ == *fill)
        return;
    painter.setBrush(QBrush(toQColor(fill->color), toQtBrush(fill->style)));
    appliedFill_ = *fill;
    appliedNoBrush_ = false;
}

void PainterSurface::applyFont(QPainter& painter)
{
    if (fontApplied_)
        return;
    painter.setFont(qfont_);
    fontApplied_ = true;
}

void PainterSurface::deviceClear(Color back)
{
    QPainter* p = painterForShape();
    if (p == nullptr)
        return;
    p->setCompositionMode(QPainter::CompositionMode_Source);
    appliedMode_.reset();
    applyShift(*p, 0);
    p->fillRect(QRectF(0, 0, deviceWidth(), deviceHeight()), toQColor(back));
}

void PainterSurface::deviceLine(const Segment& device, const Segment&, const Pen& pen)
{
    if (pen.style == DrawStyle::Transparent)
        return;
    const bool snaps = snapsToPixels();
    auto at = [snaps](double v) { return snaps ? floorOf(v + 0.5) : v; };
    QLineF l(at(device.from.x), at(device.from.y), at(device.to.x), at(device.to.y));
    if (!finite(l.x1()) || !finite(l.y1()) || !finite(l.x2()) || !finite(l.y2()))
        return;
    const double margin = pen.width + 8.0;
    const double left = -margin, top = -margin;
    const double right = deviceWidth() + margin, bottom = deviceHeight() + margin;
    auto inside = [&](double x, double y) {
        return x >= left && x <= right && y >= top && y <= bottom;
    };
    if (!inside(l.x1(), l.y1()) || !inside(l.x2(), l.y2())) {
        if (!clipLine(l, QRectF(left, top, right - left, bottom - top)))
            return;
    }
    // The painter's sloping one-pixel line need not set the pixel it starts
    // on (at more pixels than the device it sets part of it and of its last
    // one), where a trace's lines meet: both set whole, so that a trace
    // stays one line.
    if (snaps && pen.width == 1 && pen.style == DrawStyle::Solid && pen.mode == DrawMode::CopyPen &&
        l.x1() != l.x2() && l.y1() != l.y2()) {
        if (QPainter* p = activePainter()) {
            applyMode(*p, DrawMode::CopyPen);
            for (const QPointF& end : {l.p1(), l.p2()})
                fillsLikeLine(*p, QLineF(end, end + QPointF(0, 1)), pen.color, 1);
        }
    }
    // One-pixel lines too where the image has more pixels than the device:
    // there the painter strokes each one exactly between its points, and
    // separate lines leave the pixels out where one meets the next at an angle.
    if (joinsLines() && (pen.width > 1 || (pen.width == 1 && strokeShift(1) != 0)) &&
        pen.style == DrawStyle::Solid && pen.mode == DrawMode::CopyPen && l.p1() != l.p2()) {
        // Solid lines that go on from where the last one ended become one
        // polyline: its joins cover what the round ends of separate wide
        // lines covered, at a fraction of the cost.
        if (pendingLine_.size() > 0 && pendingPen_ == pen && pendingLine_.last() == l.p1()) {
            // A level or upright line going on in the same direction only
            // lengthens the last one.
            const QPointF a =
                pendingLine_.size() > 1 ? pendingLine_[pendingLine_.size() - 2] : l.p1();
            const QPointF b = l.p1(), c = l.p2();
            const bool level =
                a.y() == b.y() && b.y() == c.y() && (b.x() - a.x()) * (c.x() - b.x()) > 0;
            const bool upright =
                a.x() == b.x() && b.x() == c.x() && (b.y() - a.y()) * (c.y() - b.y()) > 0;
            if (level || upright)
                pendingLine_.last() = c;
            else
                pendingLine_.append(c);
            return;
        }
        drawPendingLines();
        // Opened now, so that the owner hears of the change when it happens.
        if (activePainter() == nullptr)
            return;
        pendingLine_ = {l.p1(), l.p2()};
        pendingPen_ = pen;
        return;
    }
    QPainter* p = painterForShape();
    if (p == nullptr)
        return;
    applyMode(*p, pen.mode);
    // Two-pixel lines only on the screen image, whose painter is known to set
    // those pixels; a printer draws their round ends.
    if (pen.width <= (snaps ? 2 : 1) && pen.style == DrawStyle::Solid &&
        pen.mode == DrawMode::CopyPen && fillsLikeLine(*p, l, pen.color, pen.width))
        return;
    applyPen(*p, pen);
    p->drawLine(l);
}

// A long trace's columns are nearly all one-pixel upright lines: on a
// snapping surface those are filled here without the per-line set-up, and
// every other line goes to deviceLine.
void PainterSurface::deviceLines(std::span<const Segment> user, const Pen& pen)
{
    if (!snapsToPixels() || pen.width != 1 || pen.style != DrawStyle::Solid ||
        pen.mode != DrawMode::CopyPen) {
        DrawingSurface::deviceLines(user, pen);
        return;
    }
    QPainter* p = painterForShape();
    if (p == nullptr)
        return;
    applyMode(*p, DrawMode::CopyPen);
    // deviceLine's bounds: a line inside them needs no clipping.
    const double margin = pen.width + 8.0;
    const double right = deviceWidth() + margin, bottom = deviceHeight() + margin;
    auto inside = [&](double x, double y) {
        return x >= -margin && x <= right && y >= -margin && y <= bottom;
    };
    for (const Segment& s : user) {
        const Segment device{toDevice(s.from.x, s.from.y), toDevice(s.to.x, s.to.y)};
        const QLineF l(floorOf(device.from.x + 0.5), floorOf(device.from.y + 0.5),
                       floorOf(device.to.x + 0.5), floorOf(device.to.y + 0.5));
        if (inside(l.x1(), l.y1()) && inside(l.x2(), l.y2()) && fillsLikeLine(*p, l, pen.color, 1))
            continue;
        deviceLine(device, s, pen);
    }
}

void PainterSurface::drawPendingLines()
{
    if (pendingLine_.size() < 2) {
        pendingLine_.clear();
        return;
    }
    QPolygonF line;
    line.swap(pendingLine_);
    QPainter* p = activePainter();
    if (p == nullptr)
        return;
    applyMode(*p, DrawMode::CopyPen);
    if (line.size() == 2 && pendingPen_.width <= 2 &&
        fillsLikeLine(*p, QLineF(line[0], line[1]), pendingPen_.color, pendingPen_.width))
        return;
    applyPen(*p, pendingPen_);
    if (line.size() == 2)
        p->drawLine(line[0], line[1]);
    else
        p->drawPolyline(line);
}

QPainter* PainterSurface::painterForShape()
{
    drawPendingLines();
    return activePainter();
}

// A level or upright line between whole coordinates covers the pixels of a
// rectangle; filled as one, it costs a span per row or one span instead of
// the painter's per-pixel stroking (long traces draw thousands of upright
// lines, digital rows thousands of level ones). The rows and columns are the
// painter's own: for a one-pixel line from the smaller end up to, not
// including, the larger, whichever way the line runs; a two-pixel line with
// round ends covers the two rows (or columns) either side of it from a pixel
// before its smaller end to its larger end.
bool PainterSurface::fillsLikeLine(QPainter& painter, const QLineF& l, Color color, int width)
{
    const bool upright = l.x1() == l.x2();
    if (!(upright || l.y1() == l.y2()))
        return false;
    // The painter sets no pixel for a two-pixel line of no length (the per-
    // column drawing of long digital rows asks for many).
    if (l.p1() == l.p2())
        return width == 2;
    const double across = upright ? l.x1() : l.y1();
    const double from = upright ? l.y1() : l.x1();
    const double to = upright ? l.y2() : l.x2();
    if (across != floorOf(across) || from != floorOf(from) || to != floorOf(to))
        return false;
    const int a = static_cast<int>(across);
    int first = static_cast<int>(std::min(from, to));
    int length = static_cast<int>(std::abs(to - from));
    int thickness = 1;
    if (width == 2) {
        first -= 1;
        length += 2;
        thickness = 2;
    }
    const int side = a - (thickness - 1);
    const QRect r =
        upright ? QRect(side, first, thickness, length) : QRect(first, side, length, thickness);
    if (!fillsOpaqueRect(r, color)) {
        applyShift(painter, 0);
        painter.fillRect(r, toQColor(color));
    }
    return true;
}

void PainterSurface::deviceBox(const Segment& device, const Segment&, const Pen& pen,
                               const Fill& fill)
{
    const double x1 = snap(device.from.x), y1 = snap(device.from.y);
    const double x2 = snap(device.to.x), y2 = snap(device.to.y);
    if (!finite(x1) || !finite(y1) || !finite(x2) || !finite(y2))
        return;
    const bool stroke = pen.style != DrawStyle::Transparent;
    const bool filled = fill.style != FillStyle::Transparent;
    if (!stroke && !filled)
        return;
    // Edges far outside are pulled in but stay outside the device, so the
    // rasteriser only sees sane numbers.
    const double margin = pen.width + 8.0;
    const double left = std::max(std::min(x1, x2), -margin);
    const double top = std::max(std::min(y1, y2), -margin);
    const double right = std::min(std::max(x1, x2), deviceWidth() + margin);
    const double bottom = std::min(std::max(y1, y2), deviceHeight() + margin);
    if (left > right || top > bottom)
        return;
    const QRectF r(QPointF(left, top), QPointF(right, bottom));
    QPainter* p = painterForShape();
    if (p == nullptr)
        return;
    applyMode(*p, pen.mode);
    if (stroke)
        applyPen(*p, pen);
    else
        applyNoPen(*p);
    applyBrush(*p, &fill);
    p->drawRect(r);
}

void PainterSurface::deviceArc(const DeviceArc& device, const UserCircle&, const Pen& pen,
                               const Fill& fill)
{
    const double cx = snap(device.centre.x), cy = snap(device.centre.y);
    const double rx = device.radiusX, ry = device.radiusY;
    if (!finite(cx) || !finite(cy) || !(rx < kFarAway) || !(ry < kFarAway) ||
        std::abs(cx) > kFarAway || std::abs(cy) > kFarAway)
        return;
    const bool stroke = pen.style != DrawStyle::Transparent;
    const bool filled = device.closed() && fill.style != FillStyle::Transparent;
    if (!stroke && !filled)
        return;
    QPainter* p = painterForShape();
    if (p == nullptr)
        return;
    applyMode(*p, pen.mode);
    if (stroke)
        applyPen(*p, pen);
    else
        applyNoPen(*p);
    applyBrush(*p, filled ? &fill : nullptr);
    const QPointF centre(cx, cy);
    if (device.full) {
        p->drawEllipse(centre, rx, ry);
        return;
    }
    const QRectF rect(cx - rx, cy - ry, 2 * rx, 2 * ry);
    constexpr double kSixteenthsPerRadian = 180.0 * 16.0 / std::numbers::pi;
    const int start16 = static_cast<int>(std::lround(device.start * kSixteenthsPerRadian));
    const int span16 = static_cast<int>(std::lround(device.sweep * kSixteenthsPerRadian));
    if (device.pieStart && device.pieEnd) {
        p->drawPie(rect, start16, span16);
        return;
    }
    p->drawArc(rect, start16, span16);
    // Device y grows downwards: a counter-clockwise angle as seen has -sin.
    auto onEllipse = [&](double a) {
        return QPointF(snap(cx + rx * std::cos(a)), snap(cy - ry * std::sin(a)));
    };
    if (stroke && device.pieStart)
        p->drawLine(QLineF(centre, onEllipse(device.start)));
    if (stroke && device.pieEnd)
        p->drawLine(QLineF(centre, onEllipse(device.start + device.sweep)));
}

void PainterSurface::devicePoint(PointF device, PointF, const Pen& pen)
{
    const double x = snap(device.x), y = snap(device.y);
    if (!finite(x) || !finite(y) || x < -pen.width || y < -pen.width ||
        x > deviceWidth() + pen.width || y > deviceHeight() + pen.width)
        return;
    QPainter* p = painterForShape();
    if (p == nullptr)
        return;
    applyMode(*p, pen.mode);
    if (pen.width <= 1) {
        Pen dot = pen;
        dot.style = DrawStyle::Solid;
        applyPen(*p, dot);
        p->drawPoint(QPointF(x, y));
        return;
    }
    // A wide pen sets a round dot of its width.
    applyNoPen(*p);
    const Fill solid{FillStyle::Solid, pen.color};
    applyBrush(*p, &solid);
    p->drawEllipse(QPointF(x, y), pen.width / 2.0, pen.width / 2.0);
}

void PainterSurface::deviceText(PointF device, PointF, std::string_view text, Color color,
                                bool opaque, Color back)
{
    QPainter* p = painterForShape();
    if (p == nullptr || !metrics_)
        return;
    const double x = snap(device.x), y = snap(device.y);
    if (!finite(x) || !finite(y) || std::abs(x) > kFarAway || std::abs(y) > kFarAway)
        return;
    const QString s = toReadableQString(text);
    // Text is always copied: the platform's raster modes never applied to it.
    applyMode(*p, DrawMode::CopyPen);
    applyFont(*p);
    applyShift(*p, 0);
    if (opaque)
        p->fillRect(QRectF(x, y, metrics_->horizontalAdvance(s), metrics_->lineSpacing()),
                    toQColor(back));
    p->setPen(toQColor(color));
    appliedPen_.reset();
    appliedNoPen_ = false;
    p->drawText(QPointF(x, y + metrics_->ascent()), s);
}

void PainterSurface::deviceFontChanged(const FontSpec& font)
{
    QFont f(QString::fromStdString(font.name));
    // DrawingSurface has rounded the size to whole device pixels already.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pointsToPixels(font.size, dpiY())))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikethrough);
    qfont_ = f;
    metrics_.emplace(qfont_, metricsDevice());
    fontApplied_ = false;
}

DeviceFontMetrics PainterSurface::deviceFontMetrics() const
{
    if (!metrics_)
        return {};
    return {metrics_->ascent(), metrics_->lineSpacing(), metrics_->averageCharWidth()};
}

double PainterSurface::deviceTextWidth(std::string_view text) const
{
    if (!metrics_ || text.empty())
        return 0;
    return metrics_->horizontalAdvance(toReadableQString(text));
}

void PainterSurface::drawImage(double x, double y, const QImage& image)
{
    QPainter* p = painterForShape();
    if (p == nullptr || image.isNull())
        return;
    applyMode(*p, DrawMode::CopyPen);
    applyShift(*p, 0);
    p->drawImage(QPointF(snap(toDeviceX(x)), snap(toDeviceY(y))), image);
}

void PainterSurface::drawImage(double x, double y, double width, double height, const QImage& image)
{
    QPainter* p = painterForShape();
    if (p == nullptr || image.isNull())
        return;
    applyMode(*p, DrawMode::CopyPen);
    applyShift(*p, 0);
    const QPointF a(toDeviceX(x), toDeviceY(y));
    const QPointF b(toDeviceX(x + width), toDeviceY(y + height));
    p->drawImage(QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                        QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y()))),
                 image);
}

} // namespace common::ui
