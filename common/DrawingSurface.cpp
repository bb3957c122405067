/*
 * Turns drawing, text and scale calls in user units into device-pixel primitives that a back-end
 * implements. The scale values and the device size together give two factors, pixels per user unit
 * across and down, and these are worked out again whenever either side changes. A drawing call
 * maps its points through them, builds a pen from the current drawing state, hands the primitive
 * both the device and the user form, and then moves the current point. Text is placed line by line
 * with the back-end's own font measures, converted back to user units. A back-end has to report
 * its size first: until then both factors are 0 and everything lands on pixel 0.
 */
#include "common/DrawingSurface.h"

#include "common/RuntimeError.h"
#include "common/Twips.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace common {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kInvalidPropertyValue = 380;

// Dashed styles exist only for one-pixel pens; InsideSolid strokes as solid
// (the caller has already moved the outline inwards).
DrawStyle strokeStyle(DrawStyle style, int width)
{
    switch (style) {
    case DrawStyle::InsideSolid:
        return DrawStyle::Solid;
    case DrawStyle::Dash:
    case DrawStyle::Dot:
    case DrawStyle::DashDot:
    case DrawStyle::DashDotDot:
        return width > 1 ? DrawStyle::Solid : style;
    default:
        return style;
    }
}

// Calls f(line) for each line of text separated by LF, a CR before the LF
// dropped. An empty text is one empty line.
template <typename F>
void forEachLine(std::string_view text, F&& f)
{
    // A text ending in LF yields a final empty line: "a\r\nb\n" gives "a", "b" and "". The second
    // argument of f is true only for the last line, and f runs at least once.
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        std::string_view line =
            text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        f(line, lf == std::string_view::npos);
        if (lf == std::string_view::npos)
            return;
        start = lf + 1;
    }
}

// Brings an angle into one turn from 0. std::fmod keeps the sign of its first argument, hence the
// correction for negatives; a full turn becomes 0, which circle() allows for when it computes the
// sweep.
double normalizedAngle(double a)
{
    a = std::fmod(a, kTwoPi);
    if (a < 0)
        a += kTwoPi;
    return a;
}

} // namespace

DrawingSurface::DrawingSurface() = default;

double DrawingSurface::widthTwips() const
{
    return pixelsToTwips(deviceWidth_, dpiX_);
}

double DrawingSurface::heightTwips() const
{
    return pixelsToTwips(deviceHeight_, dpiY_);
}

void DrawingSurface::setDeviceGeometry(int width, int height, double dpiX, double dpiY)
{
    deviceWidth_ = std::max(0, width);
    deviceHeight_ = std::max(0, height);
    // The resolution is a divisor in the unit conversions, so zero, negative and NaN values are
    // replaced by the default.
    dpiX_ = dpiX > 0 ? dpiX : kDefaultDpi;
    dpiY_ = dpiY > 0 ? dpiY : kDefaultDpi;
    // A unit mode needs its width and height derived again from the new size, and setScaleMode
    // does that along with the mapping. A user scale keeps its numbers, so only the factors
    // change.
    if (scaleMode_ != ScaleMode::User)
        setScaleMode(scaleMode_);
    else
        updateMapping();
    // The resolution decides which sizes the font can take.
    applyFontSize(requestedFontSize_);
    // The font was rounded again from the size last requested, not from the previous rounded size,
    // so repeated resolution changes do not add up rounding errors.
    deviceFontChanged(font_);
}

// Size of one device pixel in the given unit. At 96 dpi a pixel is 15 twips or 0.75 points.
double DrawingSurface::unitsPerPixel(ScaleMode mode, bool vertical) const
{
    const double dpi = vertical ? dpiY_ : dpiX_;
    switch (mode) {
    case ScaleMode::Twips:
        return kTwipsPerInch / dpi;
    case ScaleMode::Points:
        return kPointsPerInch / dpi;
    case ScaleMode::Pixels:
        return 1.0;
    case ScaleMode::Inches:
        return 1.0 / dpi;
    case ScaleMode::Millimeters:
        return 25.4 / dpi;
    case ScaleMode::User:
        break;
    }
    return 1.0;
}

void DrawingSurface::setScaleMode(ScaleMode mode)
{
    scaleMode_ = mode;
    if (mode != ScaleMode::User) {
        scaleLeft_ = 0;
        scaleTop_ = 0;
        // A surface 200 pixels wide at 96 dpi becomes 3000 twips wide, and updateMapping then
        // arrives at 1/15 pixel per twip.
        scaleWidth_ = deviceWidth_ * unitsPerPixel(mode, false);
        scaleHeight_ = deviceHeight_ * unitsPerPixel(mode, true);
    }
    updateMapping();
}

void DrawingSurface::setScale(double left, double top, double width, double height)
{
    // Checked before anything is assigned, so a refused call leaves the old scale intact.
    if (width == 0 || height == 0)
        throw RuntimeException(
            RuntimeError{kInvalidPropertyValue, "Invalid property value", "DrawingSurface"});
    scaleLeft_ = left;
    scaleTop_ = top;
    scaleWidth_ = width;
    scaleHeight_ = height;
    scaleMode_ = ScaleMode::User;
    updateMapping();
}

// field refers to one of this object's own scale members. Switching to User along with the change
// keeps the next size change from overwriting the value.
void DrawingSurface::setUserScaleValue(double& field, double value, bool mustBeNonZero)
{
    if (mustBeNonZero && value == 0)
        throw RuntimeException(
            RuntimeError{kInvalidPropertyValue, "Invalid property value", "DrawingSurface"});
    field = value;
    scaleMode_ = ScaleMode::User;
    updateMapping();
}

void DrawingSurface::setScaleLeft(double left)
{
    setUserScaleValue(scaleLeft_, left, false);
}

void DrawingSurface::setScaleTop(double top)
{
    setUserScaleValue(scaleTop_, top, false);
}

void DrawingSurface::setScaleWidth(double width)
{
    setUserScaleValue(scaleWidth_, width, true);
}

void DrawingSurface::setScaleHeight(double height)
{
    setUserScaleValue(scaleHeight_, height, true);
}

void DrawingSurface::updateMapping()
{
    // A unit scale of a surface without size is 0 wide: map everything to 0
    // rather than divide by it.
    unitToPixelX_ = scaleWidth_ != 0 ? deviceWidth_ / scaleWidth_ : 0.0;
    // The sign survives the division and turns the axis round: with 200 pixels, top 100 and height
    // -100 the factor is -2, so y = 100 maps to pixel 0 and y = 0 to pixel 200.
    unitToPixelY_ = scaleHeight_ != 0 ? deviceHeight_ / scaleHeight_ : 0.0;
}

double DrawingSurface::fromDeviceX(double px) const
{
    // With a factor of 0 there is no inverse, so any pixel maps back to the scale's edge.
    return unitToPixelX_ != 0 ? scaleLeft_ + px / unitToPixelX_ : scaleLeft_;
}

double DrawingSurface::fromDeviceY(double py) const
{
    return unitToPixelY_ != 0 ? scaleTop_ + py / unitToPixelY_ : scaleTop_;
}

double DrawingSurface::toTwipsX(double length) const
{
    return pixelsToTwips(length * unitToPixelX_, dpiX_);
}

double DrawingSurface::toTwipsY(double length) const
{
    return pixelsToTwips(length * unitToPixelY_, dpiY_);
}

double DrawingSurface::fromTwipsX(double twips) const
{
    return unitToPixelX_ != 0 ? twipsToPixels(twips, dpiX_) / unitToPixelX_ : 0.0;
}

double DrawingSurface::fromTwipsY(double twips) const
{
    return unitToPixelY_ != 0 ? twipsToPixels(twips, dpiY_) / unitToPixelY_ : 0.0;
}

// --- Font --------------------------------------------------------------------

void DrawingSurface::applyFontSize(double requestedPoints)
{
    // Remembers the unrounded request, which setDeviceGeometry needs to round afresh for another
    // resolution.
    requestedFontSize_ = requestedPoints;
    // The vertical resolution governs the size: 8 points at 96 dpi are 10.67 pixels, rounded to
    // 11, which reads back as 8.25 points.
    double pixels = std::round(pointsToPixels(requestedPoints, dpiY_));
    if (!(pixels >= 1.0))
        pixels = 1.0; // also catches NaN
    font_.size = pixelsToPoints(pixels, dpiY_);
}

void DrawingSurface::setFont(const FontSpec& font)
{
    // The size in the given font counts as a new request. Passing font() back in therefore
    // replaces the original request with its rounded value.
    const double requested = font.size;
    font_ = font;
    applyFontSize(requested);
    deviceFontChanged(font_);
}

void DrawingSurface::setFontName(const std::string& name)
{
    font_.name = name;
    deviceFontChanged(font_);
}

void DrawingSurface::setFontSize(double points)
{
    applyFontSize(points);
    deviceFontChanged(font_);
}

void DrawingSurface::setFontBold(bool on)
{
    font_.bold = on;
    deviceFontChanged(font_);
}

void DrawingSurface::setFontItalic(bool on)
{
    font_.italic = on;
    deviceFontChanged(font_);
}

void DrawingSurface::setFontUnderline(bool on)
{
    font_.underline = on;
    deviceFontChanged(font_);
}

void DrawingSurface::setFontStrikethrough(bool on)
{
    font_.strikethrough = on;
    deviceFontChanged(font_);
}

// --- Drawing -----------------------------------------------------------------

Pen DrawingSurface::makePen(std::optional<Color> color) const
{
    // The style is reduced here with the same width the pen gets, which is how Pen's promise about
    // its style is kept.
    return Pen{color.value_or(foreColor_), drawWidth_, strokeStyle(drawStyle_, drawWidth_),
               drawMode_};
}

void DrawingSurface::cls()
{
    deviceClear(backColor_);
    // Zero in user units, which is the top-left corner only while the scale's left and top are 0.
    currentX_ = 0;
    currentY_ = 0;
}

void DrawingSurface::line(double x1, double y1, double x2, double y2, std::optional<Color> color)
{
    const Segment user{{x1, y1}, {x2, y2}};
    const Segment device{toDevice(x1, y1), toDevice(x2, y2)};
    deviceLine(device, user, makePen(color));
    currentX_ = x2;
    currentY_ = y2;
}

void DrawingSurface::lines(std::span<const Segment> segments, std::optional<Color> color)
{
    // Nothing to draw leaves the current point where it was; back() below also needs at least one
    // element.
    if (segments.empty())
        return;
    // The segments go over unmapped, so a back-end that overrides deviceLines has to apply
    // toDevice itself.
    deviceLines(segments, makePen(color));
    currentX_ = segments.back().to.x;
    currentY_ = segments.back().to.y;
}

void DrawingSurface::deviceLines(std::span<const Segment> user, const Pen& pen)
{
    for (const Segment& s : user)
        deviceLine({toDevice(s.from.x, s.from.y), toDevice(s.to.x, s.to.y)}, s, pen);
}

void DrawingSurface::lineTo(double x, double y, std::optional<Color> color)
{
    line(currentX_, currentY_, x, y, color);
}

void DrawingSurface::lineStep(double dx, double dy, std::optional<Color> color)
{
    line(currentX_, currentY_, currentX_ + dx, currentY_ + dy, color);
}

void DrawingSurface::box(double x1, double y1, double x2, double y2, std::optional<Color> color)
{
    const Segment user{{x1, y1}, {x2, y2}};
    PointF a = toDevice(x1, y1);
    PointF b = toDevice(x2, y2);
    // makePen will report InsideSolid as plain Solid, so the inset has to be applied to the
    // corners here. They are sorted first, since the caller may give them in any order and a scale
    // may run backwards.
    if (drawStyle_ == DrawStyle::InsideSolid && drawWidth_ > 1) {
        // Keep the whole outline inside the box's edges.
        const double inset = drawWidth_ / 2.0;
        const double left = std::min(a.x, b.x) + inset, right = std::max(a.x, b.x) - inset;
        const double top = std::min(a.y, b.y) + inset, bottom = std::max(a.y, b.y) - inset;
        a = {left, top};
        // With a width of 4, edges 10 and 20 become 12 and 18. Edges 10 and 12 would cross over as
        // 12 and 10, so the far one is held at 12 and the box collapses instead of turning inside
        // out.
        b = {std::max(left, right), std::max(top, bottom)};
    }
    deviceBox({a, b}, user, makePen(color), Fill{fillStyle_, fillColor_});
    currentX_ = x2;
    currentY_ = y2;
}

void DrawingSurface::filledBox(double x1, double y1, double x2, double y2,
                               std::optional<Color> color)
{
    const Segment user{{x1, y1}, {x2, y2}};
    const Segment device{toDevice(x1, y1), toDevice(x2, y2)};
    const Pen pen = makePen(color);
    // Takes the colour from the pen, where a missing colour has already become the fore colour, so
    // outline and inside match.
    deviceBox(device, user, pen, Fill{FillStyle::Solid, pen.color});
    currentX_ = x2;
    currentY_ = y2;
}

void DrawingSurface::circle(double x, double y, double radius, std::optional<Color> color,
                            std::optional<double> start, std::optional<double> end, double aspect)
{
    const UserCircle user{{x, y}, radius, start, end, aspect};
    DeviceArc arc;
    arc.centre = toDevice(x, y);
    // The radius counts along x, in pixels the same both ways: round circles
    // on any scale.
    const double r = std::abs(radius * unitToPixelX_);
    const double a = std::abs(aspect);
    // The larger radius stays r: with r = 40, aspect 0.5 gives 40 by 20 and aspect 2 gives 20 by
    // 40. The division is reached only for values above 1, never for 0.
    if (a <= 1.0) {
        arc.radiusX = r;
        arc.radiusY = r * a;
    } else {
        arc.radiusX = r / a;
        arc.radiusY = r;
    }
    if (drawStyle_ == DrawStyle::InsideSolid && drawWidth_ > 1) {
        const double inset = drawWidth_ / 2.0;
        arc.radiusX = std::max(0.0, arc.radiusX - inset);
        arc.radiusY = std::max(0.0, arc.radiusY - inset);
    }
    if (start || end) {
        double s = start.value_or(0.0);
        double e = end.value_or(kTwoPi);
        arc.full = false;
        // The signs must be read before std::abs removes them. Zero has no usable sign, so a
        // radius at three o'clock is requested with minus a full turn, which normalizes to 0.
        arc.pieStart = s < 0;
        arc.pieEnd = e < 0;
        s = normalizedAngle(std::abs(s));
        e = normalizedAngle(std::abs(e));
        double sweep = e - s;
        // Covers arcs that pass three o'clock and an omitted end, which normalizes to 0: start
        // pi/2 alone gives -pi/2, corrected to 3 pi/2. Equal angles give a whole turn, still not
        // marked full.
        if (sweep <= 0)
            sweep += kTwoPi;
        arc.start = s;
        arc.sweep = sweep;
    }
    deviceArc(arc, user, makePen(color), Fill{fillStyle_, fillColor_});
    currentX_ = x;
    currentY_ = y;
}

void DrawingSurface::pset(double x, double y, std::optional<Color> color)
{
    devicePoint(toDevice(x, y), {x, y}, makePen(color));
    currentX_ = x;
    currentY_ = y;
}

// --- Text --------------------------------------------------------------------

void DrawingSurface::printLines(std::string_view text, bool endLine)
{
    // The line height in user units, negative on a scale that grows upwards, so adding it moves
    // down the device either way.
    const double lineStep = unitToPixelY_ != 0 ? deviceFontMetrics().lineHeight / unitToPixelY_ : 0;
    bool first = true;
    forEachLine(text, [&](std::string_view line, bool last) {
        if (!first) {
            currentX_ = scaleLeft_;
            currentY_ += lineStep;
        }
        first = false;
        // An empty line draws nothing, but the current point still advances past it.
        if (!line.empty())
            deviceText(toDevice(currentX_, currentY_), {currentX_, currentY_}, line, foreColor_,
                       !fontTransparent_, backColor_);
        if (last) {
            if (endLine) {
                currentX_ = scaleLeft_;
                currentY_ += lineStep;
            } else if (unitToPixelX_ != 0) {
                // Only the last line's width counts, because the earlier line breaks have already
                // returned x to the left edge.
                currentX_ += deviceTextWidth(line) / unitToPixelX_;
            }
        }
    });
}

void DrawingSurface::print(std::string_view text)
{
    printLines(text, true);
}

void DrawingSurface::printInline(std::string_view text)
{
    printLines(text, false);
}

void DrawingSurface::newLine()
{
    // An empty view is still one line, the last one, so nothing is drawn and only the move to the
    // next line takes place.
    printLines({}, true);
}

double DrawingSurface::columnWidthPixels() const
{
    return columnWidthPixels_ ? *columnWidthPixels_ : deviceFontMetrics().averageCharWidth;
}

void DrawingSurface::setColumnWidthPixels(std::optional<double> pixels)
{
    columnWidthPixels_ = pixels;
}

void DrawingSurface::tab(int column)
{
    const int col = std::max(1, column);
    // Measured in pixels from the scale's left edge: with columns 7 pixels wide, column 5 starts
    // at pixel 28.
    const double target = (col - 1) * columnWidthPixels();
    // Compared in pixels, so the rule holds whichever way the scale runs.
    if (toDeviceX(currentX_) > target + 1e-6)
        newLine();
    currentX_ = fromDeviceX(target);
}

double DrawingSurface::textWidth(std::string_view text) const
{
    if (unitToPixelX_ == 0)
        return 0;
    double widest = 0;
    forEachLine(text, [&](std::string_view line, bool) {
        // The maximum is taken in pixels and converted afterwards. On a scale with negative width
        // the converted widths are negative, and 0 would win the comparison.
        widest = std::max(widest, deviceTextWidth(line));
    });
    return widest / unitToPixelX_;
}

double DrawingSurface::textHeight(std::string_view text) const
{
    if (unitToPixelY_ == 0)
        return 0;
    int lines = 0;
    // Counts as printLines advances: "a\n" is two lines high, and print moves down two lines for
    // it.
    forEachLine(text, [&](std::string_view, bool) { ++lines; });
    return lines * deviceFontMetrics().lineHeight / unitToPixelY_;
}

} // namespace common
