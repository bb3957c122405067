#pragma once
// The one drawing surface of the suite. Every picture (plots, time scales,
// logic diagrams, impedance plane, phasor dial, banner) and every printed page
// is drawn through this interface, which behaves like the picture boxes and the
// printer object the programs were written for:
//
// - A user coordinate system: scale left, top, width and height. x grows to the
//   right for a positive width, y grows downwards for a positive height and
//   upwards for a negative one. setScaleMode(ScaleMode::Twips) (the state of a
//   new surface) gives twips with the origin at the top-left corner; any of
//   the four scale setters switches to ScaleMode::User.
// - A current point (currentX/currentY) that lines, boxes, circles, points and
//   printed text move, as the platform's graphics methods did.
// - Drawing state: fore, back and fill colours, pen width in device pixels
//   (printer dots), pen style, fill style, draw mode and font.
//
// The mapping from user units to device pixels lives here, so every back-end
// maps alike; a back-end implements only the device-space primitives at the
// bottom (ImageSurface on a retained QImage, PrinterSurface on a QPrinter,
// RecordingSurface for tests).
//
// Units: user units unless a name says otherwise; pen widths in device pixels;
// font sizes in points; angles in radians, counter-clockwise as seen, 0 at three
// o'clock. Texts are UTF-8. A surface is used from one thread.

#include "common/Color.h"

#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace common {

// std::floor, the sign of a zero included; quicker where the processor has no
// rounding instruction of its own (the pixel back-ends round many
// coordinates a picture).
inline double floorOf(double v)
{
    constexpr double kWhole = 4503599627370496.0; // 2^52: from here on all are whole
    if (!(std::abs(v) < kWhole))
        return std::floor(v);
    const double truncated = static_cast<double>(static_cast<long long>(v));
    if (truncated == v)
        return v;
    return truncated > v ? truncated - 1 : truncated;
}

// Units of the coordinate system, numbered as the platform numbers them.
enum class ScaleMode { User = 0, Twips = 1, Points = 2, Pixels = 3, Inches = 5, Millimeters = 6 };

// How the pen combines with what is there. NotXorPen (each pixel becomes the
// inverse of pen XOR screen) is what makes a selection bar drawn twice vanish;
// XorPen does the same with the plain XOR. Printers know only CopyPen: there
// both other modes draw as CopyPen.
enum class DrawMode { XorPen = 7, NotXorPen = 10, CopyPen = 13 };

// Dashed and dotted styles apply to pens one pixel wide only; a wider pen draws
// them solid, as the platform's pens did. Transparent draws no outline.
// InsideSolid keeps the outline of boxes and circles inside their edges.
enum class DrawStyle {
    Solid = 0,
    Dash = 1,
    Dot = 2,
    DashDot = 3,
    DashDotDot = 4,
    Transparent = 5,
    InsideSolid = 6
};

// Interior of boxes and closed circles (not of lines and open arcs).
enum class FillStyle {
    Solid = 0,
    Transparent = 1,
    HorizontalLine = 2,
    VerticalLine = 3,
    UpwardDiagonal = 4,
    DownwardDiagonal = 5,
    Cross = 6,
    DiagonalCross = 7
};

// A font as the programs ask for it. name is the family requested ("MS Sans
// Serif", "Small Fonts", "Arial", "Courier New"); a back-end that lacks it
// substitutes a similar face but name keeps what was requested. size is points.
struct FontSpec
{
    std::string name = "MS Sans Serif";
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool operator==(const FontSpec&) const = default;
};

struct PointF
{
    double x = 0;
    double y = 0;
    bool operator==(const PointF&) const = default;
};

// Two points: the ends of a line or two opposite corners of a box.
struct Segment
{
    PointF from;
    PointF to;
    bool operator==(const Segment&) const = default;
};

// The pen a primitive is stroked with. style is already reduced: never
// InsideSolid, and never dashed when width is above 1.
struct Pen
{
    Color color;
    int width = 1;
    DrawStyle style = DrawStyle::Solid;
    DrawMode mode = DrawMode::CopyPen;
    bool operator==(const Pen&) const = default;
};

struct Fill
{
    FillStyle style = FillStyle::Transparent;
    Color color;
    bool operator==(const Fill&) const = default;
};

// A circle, ellipse, arc or pie in device pixels. start is in radians,
// counter-clockwise as seen on the device from three o'clock, in [0, 2 pi);
// sweep is counter-clockwise, in (0, 2 pi]. full: the whole ellipse (start and
// sweep ignored). pieStart/pieEnd: a radius is drawn from the centre to that
// end. Only closed shapes (full, or both radii) are filled.
struct DeviceArc
{
    PointF centre;
    double radiusX = 0;
    double radiusY = 0;
    bool full = true;
    double start = 0;
    double sweep = 0;
    bool pieStart = false;
    bool pieEnd = false;
    bool closed() const { return full || (pieStart && pieEnd); }
};

// A circle call as the caller made it, in user units (start and end with their
// signs; absent when not given).
struct UserCircle
{
    PointF centre;
    double radius = 0;
    std::optional<double> start;
    std::optional<double> end;
    double aspect = 1.0;
};

// Font measures of the current font in device pixels.
struct DeviceFontMetrics
{
    double ascent = 0;           // top of the text cell to the baseline
    double lineHeight = 0;       // one printed line: height plus leading
    double averageCharWidth = 0; // width of one character column (tab stops)
};

class DrawingSurface
{
public:
    // A new surface has no size: back-ends call setDeviceGeometry().
    DrawingSurface();
    virtual ~DrawingSurface() = default;
    DrawingSurface(const DrawingSurface&) = delete;
    DrawingSurface& operator=(const DrawingSurface&) = delete;

    // --- Size -----------------------------------------------------------
    // The drawable area in device pixels (printer dots) and its resolution.
    int deviceWidth() const { return deviceWidth_; }
    int deviceHeight() const { return deviceHeight_; }
    double dpiX() const { return dpiX_; }
    double dpiY() const { return dpiY_; }
    // The drawable area in twips (the picture's or page's inner size).
    double widthTwips() const;
    double heightTwips() const;

    // --- Coordinate system ----------------------------------------------
    // Sets all four at once and switches to ScaleMode::User. A width or height
    // of 0 throws RuntimeException with run-time error 380 (invalid property
    // value) and changes nothing.
    void setScale(double left, double top, double width, double height);
    // Each switches to ScaleMode::User and keeps the other three values.
    void setScaleLeft(double left);
    void setScaleTop(double top);
    void setScaleWidth(double width);
    void setScaleHeight(double height);
    // A unit mode: origin top-left, width and height the drawable size in that
    // unit (they follow later size changes). ScaleMode::User keeps the values.
    void setScaleMode(ScaleMode mode);
    // Back to twips with the origin top-left (the platform's Scale with no
    // arguments).
    void resetScale() { setScaleMode(ScaleMode::Twips); }
    ScaleMode scaleMode() const { return scaleMode_; }
    double scaleLeft() const { return scaleLeft_; }
    double scaleTop() const { return scaleTop_; }
    double scaleWidth() const { return scaleWidth_; }
    double scaleHeight() const { return scaleHeight_; }

    // User position <-> device pixel position (fractional, 0 = the left or top
    // edge of the first pixel).
    double toDeviceX(double x) const { return (x - scaleLeft_) * unitToPixelX_; }
    double toDeviceY(double y) const { return (y - scaleTop_) * unitToPixelY_; }
    PointF toDevice(double x, double y) const { return {toDeviceX(x), toDeviceY(y)}; }
    double fromDeviceX(double px) const;
    double fromDeviceY(double py) const;
    // Lengths between user units and twips; the sign follows the scale's
    // direction (a negative scale height gives negative twips for a positive
    // length).
    double toTwipsX(double length) const;
    double toTwipsY(double length) const;
    double fromTwipsX(double twips) const;
    double fromTwipsY(double twips) const;

    // --- Current point ----------------------------------------------------
    double currentX() const { return currentX_; }
    double currentY() const { return currentY_; }
    void setCurrentX(double x) { currentX_ = x; }
    void setCurrentY(double y) { currentY_ = y; }
    void moveTo(double x, double y)
    {
        currentX_ = x;
        currentY_ = y;
    }

    // --- Drawing state ----------------------------------------------------
    Color foreColor() const { return foreColor_; }
    void setForeColor(Color color) { foreColor_ = color; }
    // Used by cls() and behind opaque text; setting it does not clear.
    Color backColor() const { return backColor_; }
    void setBackColor(Color color) { backColor_ = color; }
    Color fillColor() const { return fillColor_; }
    void setFillColor(Color color) { fillColor_ = color; }
    FillStyle fillStyle() const { return fillStyle_; }
    void setFillStyle(FillStyle style) { fillStyle_ = style; }
    // Pen width in device pixels; values below 1 count as 1.
    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int pixels) { drawWidth_ = pixels < 1 ? 1 : pixels; }
    DrawStyle drawStyle() const { return drawStyle_; }
    void setDrawStyle(DrawStyle style) { drawStyle_ = style; }
    DrawMode drawMode() const { return drawMode_; }
    void setDrawMode(DrawMode mode) { drawMode_ = mode; }

    // --- Font -------------------------------------------------------------
    // The size read back is the size the device can show: the requested size
    // rounded to whole device pixels, at least one pixel (8 points become 8.25
    // at 96 dpi, as on the platform). So a caller that keeps shrinking a font
    // sees the size stop changing.
    const FontSpec& font() const { return font_; }
    void setFont(const FontSpec& font);
    void setFontName(const std::string& name);
    void setFontSize(double points);
    void setFontBold(bool on);
    void setFontItalic(bool on);
    void setFontUnderline(bool on);
    void setFontStrikethrough(bool on);
    double fontSize() const { return font_.size; }
    // True (the default): text draws only its glyphs; false: the text cell is
    // first filled with the back colour.
    bool fontTransparent() const { return fontTransparent_; }
    void setFontTransparent(bool on) { fontTransparent_ = on; }

    // --- Drawing ----------------------------------------------------------
    // Fills the surface with the back colour; the current point goes to (0, 0).
    void cls();

    // A line in the given colour, or the fore colour; the current point moves
    // to (x2, y2).
    void line(double x1, double y1, double x2, double y2, std::optional<Color> color = {});
    // Many lines of one pen, each as line() draws it; the current point ends
    // at the last one's end.
    void lines(std::span<const Segment> segments, std::optional<Color> color = {});
    // From the current point.
    void lineTo(double x, double y, std::optional<Color> color = {});
    // From the current point by a relative step.
    void lineStep(double dx, double dy, std::optional<Color> color = {});
    // A box with corners (x1, y1) and (x2, y2), outlined in the colour (or the
    // fore colour), its inside as fillStyle/fillColor say. Current point
    // (x2, y2).
    void box(double x1, double y1, double x2, double y2, std::optional<Color> color = {});
    // A box filled with its own outline colour, whatever the fill style.
    void filledBox(double x1, double y1, double x2, double y2, std::optional<Color> color = {});
    // Circle, ellipse, arc or pie. radius is measured along x (user units) and
    // drawn as that many pixels in both directions, so circles stay round on
    // any scale; aspect below 1 flattens (vertical radius = radius x aspect),
    // above 1 narrows (horizontal radius = radius / aspect). start and end
    // (radians, default 0 and 2 pi) draw an arc counter-clockwise; a negative
    // value also draws the radius to that end (a pie). Closed shapes take the
    // fill. The current point moves to the centre.
    void circle(double x, double y, double radius, std::optional<Color> color = {},
                std::optional<double> start = {}, std::optional<double> end = {},
                double aspect = 1.0);
    // One point in the colour (or the fore colour); a pen wider than one pixel
    // gives a round dot of that diameter. The current point moves there.
    void pset(double x, double y, std::optional<Color> color = {});

    // --- Text ---------------------------------------------------------------
    // Text is drawn in the fore colour with the top-left corner of its cell at
    // the current point; draw modes do not apply to it. Lines of a text
    // separated by LF or CR LF are printed one below the other, each from the
    // scale's left edge after the first.
    //
    // print: text, then a new line: currentX = scaleLeft, currentY += the
    // text's height. printInline: text, then currentX += its width, currentY
    // unchanged (print with a trailing ";"). newLine: print of nothing.
    void print(std::string_view text);
    void printInline(std::string_view text);
    void newLine();
    // Moves to character column `column` (1 = the scale's left edge; a column
    // is the current font's average character width). When the current point
    // is already past that column, a new line is started first. Columns below 1
    // count as 1.
    void tab(int column);
    // The width of a character column in device pixels: the current font's,
    // unless set here (a text printed smaller that keeps its columns where
    // the larger font put them); none gives the font's again.
    double columnWidthPixels() const;
    void setColumnWidthPixels(std::optional<double> pixels);

    // Width and height of a text in user units with the current font; the sign
    // follows the scale's direction, so currentY + textHeight("") is always the
    // next line down. The height counts the text's lines (an empty text is one
    // line); the width is that of its widest line.
    double textWidth(std::string_view text) const;
    double textHeight(std::string_view text = {}) const;

protected:
    // Back-ends report their drawable size and resolution here (at creation
    // and after a resize or a page-setup change). Unit modes other than User
    // follow the new size; a user scale keeps its values and so stretches.
    void setDeviceGeometry(int width, int height, double dpiX, double dpiY);

    // --- Device-space primitives of the back-ends -------------------------
    // Coordinates are fractional device pixels; the user-space form is given
    // for back-ends that record. Each is called once per primitive; pens and
    // fills are passed by reference and live on the caller's stack.
    virtual void deviceClear(Color back) = 0;
    virtual void deviceLine(const Segment& device, const Segment& user, const Pen& pen) = 0;
    // Lines given in user units; by default each goes to deviceLine.
    virtual void deviceLines(std::span<const Segment> user, const Pen& pen);
    virtual void deviceBox(const Segment& device, const Segment& user, const Pen& pen,
                           const Fill& fill) = 0;
    virtual void deviceArc(const DeviceArc& device, const UserCircle& user, const Pen& pen,
                           const Fill& fill) = 0;
    virtual void devicePoint(PointF device, PointF user, const Pen& pen) = 0;
    // One line of text (no line breaks), top-left of its cell at `device`.
    // opaque: fill the cell with `back` first.
    virtual void deviceText(PointF device, PointF user, std::string_view text, Color color,
                            bool opaque, Color back) = 0;
    // Called after every font change, before any measurement.
    virtual void deviceFontChanged(const FontSpec& font) = 0;
    virtual DeviceFontMetrics deviceFontMetrics() const = 0;
    // Advance width of one line of text (no line breaks) in device pixels.
    virtual double deviceTextWidth(std::string_view text) const = 0;

private:
    void updateMapping();
    void setUserScaleValue(double& field, double value, bool mustBeNonZero);
    double unitsPerPixel(ScaleMode mode, bool vertical) const;
    Pen makePen(std::optional<Color> color) const;
    void applyFontSize(double requestedPoints);
    void printLines(std::string_view text, bool endLine);

    std::optional<double> columnWidthPixels_;
    int deviceWidth_ = 0;
    int deviceHeight_ = 0;
    double dpiX_ = 96.0;
    double dpiY_ = 96.0;

    ScaleMode scaleMode_ = ScaleMode::Twips;
    double scaleLeft_ = 0;
    double scaleTop_ = 0;
    double scaleWidth_ = 0;
    double scaleHeight_ = 0;
    double unitToPixelX_ = 0;
    double unitToPixelY_ = 0;

    double currentX_ = 0;
    double currentY_ = 0;

    Color foreColor_ = Color::black();
    Color backColor_ = Color::white();
    Color fillColor_ = Color::black();
    FillStyle fillStyle_ = FillStyle::Transparent;
    int drawWidth_ = 1;
    DrawStyle drawStyle_ = DrawStyle::Solid;
    DrawMode drawMode_ = DrawMode::CopyPen;

    FontSpec font_;
    double requestedFontSize_ = 8.25;
    bool fontTransparent_ = true;
};

} // namespace common
