/*
 * Turns drawing calls into entries of one growing list instead of putting pixels anywhere. The
 * drawing overrides start an entry through add() and fill in the fields their kind needs; shapes
 * and text keep both device and user geometry. Measuring runs beside the recording:
 * deviceFontChanged() sets em_, and the font metrics and text widths are computed from it.
 */
#include "common/RecordingSurface.h"

#include "common/Twips.h"

#include <algorithm>
#include <cmath>

namespace common {

RecordingSurface::RecordingSurface(int width, int height, double dpi)
{
    setDeviceGeometry(width, height, dpi, dpi);
}

void RecordingSurface::resize(int width, int height, double dpi)
{
    // Entries recorded earlier stay in the list, and em_ keeps its value until deviceFontChanged()
    // runs.
    setDeviceGeometry(width, height, dpi, dpi);
}

std::vector<RecordedPrimitive> RecordingSurface::primitivesOf(PrimitiveKind kind) const
{
    std::vector<RecordedPrimitive> out;
    std::copy_if(primitives_.begin(), primitives_.end(), std::back_inserter(out),
                 [kind](const RecordedPrimitive& p) { return p.kind == kind; });
    return out;
}

std::size_t RecordingSurface::count(PrimitiveKind kind) const
{
    return static_cast<std::size_t>(
        std::count_if(primitives_.begin(), primitives_.end(),
                      [kind](const RecordedPrimitive& p) { return p.kind == kind; }));
}

RecordedPrimitive& RecordingSurface::add(PrimitiveKind kind)
{
    // Growing the vector may move it to new storage, so the returned reference is good only until
    // the next add().
    RecordedPrimitive& p = primitives_.emplace_back();
    p.kind = kind;
    p.font = font();
    return p;
}

void RecordingSurface::deviceClear(Color back)
{
    add(PrimitiveKind::Clear).pen.color = back;
}

void RecordingSurface::deviceLine(const Segment& device, const Segment& user, const Pen& pen)
{
    RecordedPrimitive& p = add(PrimitiveKind::Line);
    p.device = device;
    p.user = user;
    p.pen = pen;
}

void RecordingSurface::deviceBox(const Segment& device, const Segment& user, const Pen& pen,
                                 const Fill& fill)
{
    RecordedPrimitive& p = add(PrimitiveKind::Box);
    p.device = device;
    p.user = user;
    p.pen = pen;
    p.fill = fill;
}

void RecordingSurface::deviceArc(const DeviceArc& device, const UserCircle& user, const Pen& pen,
                                 const Fill& fill)
{
    RecordedPrimitive& p = add(PrimitiveKind::Arc);
    p.device.from = device.centre;
    p.user.from = user.centre;
    p.arc = device;
    p.circle = user;
    p.pen = pen;
    p.fill = fill;
}

void RecordingSurface::devicePoint(PointF device, PointF user, const Pen& pen)
{
    RecordedPrimitive& p = add(PrimitiveKind::Point);
    p.device.from = device;
    p.user.from = user;
    p.pen = pen;
}

void RecordingSurface::deviceText(PointF device, PointF user, std::string_view text, Color color,
                                  bool opaque, Color back)
{
    RecordedPrimitive& p = add(PrimitiveKind::Text);
    p.device.from = device;
    p.user.from = user;
    // The view need not outlive this call, so the entry takes its own copy.
    p.text = std::string(text);
    p.pen.color = color;
    p.opaque = opaque;
    p.back = back;
}

// A size of 9.75 points at 96 dpi gives 9.75 * 96 / 72 = 13; rounding removes any floating-point
// residue.
void RecordingSurface::deviceFontChanged(const FontSpec& font)
{
    // font.size is already a whole number of pixels at this resolution.
    em_ = std::round(pointsToPixels(font.size, dpiY()));
}

DeviceFontMetrics RecordingSurface::deviceFontMetrics() const
{
    return {em_, 1.25 * em_, 0.5 * em_};
}

double RecordingSurface::deviceTextWidth(std::string_view text) const
{
    // Count code points: every byte that is not a UTF-8 continuation byte.
    const auto chars = std::count_if(text.begin(), text.end(), [](char c) {
        // An e with acute accent is the bytes C3 A9: C3 masks to C0 and counts, A9 masks to 80 and
        // does not, giving one character.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    return static_cast<double>(chars) * 0.5 * em_;
}

} // namespace common
