#pragma once
// A drawing surface that draws nothing and records every primitive, for tests
// that check what a window or a printout drew: the kind, the device-space and
// user-space geometry, the pen (colour, width, style, mode), the fill, the text
// and the font in force.
//
// Text metrics follow a fixed model instead of real fonts, so that tests can
// compute positions by hand. With em = the font size in whole device pixels
// (the size read back from font(), times dpi / 72):
//   - every character (UTF-8 code point) is em / 2 wide, whatever the font;
//   - a line is 1.25 em high; the baseline is em below the top of the cell;
//   - a character column (tab()) is em / 2 wide.
// At 96 dpi a 12-point font has em 16: characters 8 pixels (120 twips) wide,
// lines 20 pixels (300 twips) high.

#include "common/DrawingSurface.h"

#include <cstddef>
#include <string>
#include <vector>

namespace common {

enum class PrimitiveKind { Clear, Line, Box, Arc, Point, Text };

struct RecordedPrimitive
{
    PrimitiveKind kind = PrimitiveKind::Line;
    // Line: its ends; Box: two corners; Point and Text: `from` is the point (the
    // text's top-left corner); Arc: `from` is the centre. Unused parts are 0.
    Segment device;
    Segment user;
    DeviceArc arc;       // Arc only
    UserCircle circle;   // Arc only
    Pen pen;             // Clear: pen.color is the colour cleared to; Text: the text colour
    Fill fill;           // Box and Arc
    std::string text;    // Text only, one line
    FontSpec font;       // the font in force when the primitive was drawn
    bool opaque = false; // Text: the cell was filled with `back`
    Color back;
};

class RecordingSurface : public DrawingSurface
{
public:
    explicit RecordingSurface(int width = 640, int height = 480, double dpi = 96.0);

    // A new drawable size (pixels) and resolution; as a picture being resized
    // or a printer given another page.
    void resize(int width, int height, double dpi = 96.0);

    // Everything drawn since creation or the last clearRecording(), in order.
    // References stay valid until the next drawing call.
    const std::vector<RecordedPrimitive>& primitives() const { return primitives_; }
    std::vector<RecordedPrimitive> primitivesOf(PrimitiveKind kind) const;
    std::size_t count(PrimitiveKind kind) const;
    void clearRecording() { primitives_.clear(); }

protected:
    void deviceClear(Color back) override;
    void deviceLine(const Segment& device, const Segment& user, const Pen& pen) override;
    void deviceBox(const Segment& device, const Segment& user, const Pen& pen,
                   const Fill& fill) override;
    void deviceArc(const DeviceArc& device, const UserCircle& user, const Pen& pen,
                   const Fill& fill) override;
    void devicePoint(PointF device, PointF user, const Pen& pen) override;
    void deviceText(PointF device, PointF user, std::string_view text, Color color, bool opaque,
                    Color back) override;
    void deviceFontChanged(const FontSpec& font) override;
    DeviceFontMetrics deviceFontMetrics() const override;
    double deviceTextWidth(std::string_view text) const override;

private:
    RecordedPrimitive& add(PrimitiveKind kind);

    std::vector<RecordedPrimitive> primitives_;
    double em_ = 11.0;
};

} // namespace common
