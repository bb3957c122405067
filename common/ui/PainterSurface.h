#pragma once
// The QPainter half shared by the screen and printer back-ends: it turns the
// device-space primitives of DrawingSurface into QPainter calls, keeps pen,
// brush, composition mode and font applied between primitives (a plot issues
// thousands of lines in the same pen), and measures text with QFontMetricsF.
//
// Fonts: the requested family is asked for and Qt substitutes a similar face
// when it is missing (MS Sans Serif, Small Fonts); font().name keeps the
// request. The Qt font is sized in whole device pixels, the size that
// DrawingSurface reads back.

#include "common/DrawingSurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QRect>

#include <optional>

class QImage;
class QPaintDevice;

namespace common::ui {

class PainterSurface : public common::DrawingSurface
{
public:
    ~PainterSurface() override;

    // Copies an image with its top-left corner at the user point (x, y), at its
    // own size in device pixels (the platform's copying of a picture's image
    // into another picture). Draw modes do not apply.
    void drawImage(double x, double y, const QImage& image);
    // Copies an image scaled into the user rectangle (x, y, width, height).
    void drawImage(double x, double y, double width, double height, const QImage& image);

    // The Qt font used for text: the requested family, pixel-sized.
    const QFont& qtFont() const { return qfont_; }

protected:
    PainterSurface();

    // The painter to draw with, opened when needed; nullptr when the device
    // cannot be painted (an image of no size). Back-ends call painterOpened()
    // right after they begin a painter.
    virtual QPainter* activePainter() = 0;
    // The device whose resolution the font metrics follow; nullptr: the screen.
    virtual const QPaintDevice* metricsDevice() const = 0;
    // False on printers: exclusive-or modes then draw as copy.
    virtual bool supportsRasterOps() const = 0;
    // True: device coordinates are rounded to whole pixels first, so a shape
    // drawn twice in an exclusive-or mode covers exactly the same pixels.
    virtual bool snapsToPixels() const = 0;

    // True: lines are gathered into polylines (see deviceLine), which must
    // be drawn (drawPendingLines) before the painter ends or is used apart.
    virtual bool joinsLines() const { return false; }
    void drawPendingLines();
    // Sets the device pixels of r to an opaque colour where the painter would
    // (copy mode, no clip); false: the painter is to fill it.
    virtual bool fillsOpaqueRect(const QRect& r, Color color)
    {
        (void)r;
        (void)color;
        return false;
    }

    // How far right and down a stroke of this pen goes, in device pixels.
    // On an image of more pixels than the device counts the painter strokes
    // exactly round a line's points, where at one pixel to each it sets a
    // one-pixel line's pixels right of and below them: half a pixel for a
    // pen of odd width there keeps every stroke on its pixels.
    virtual double strokeShift(int penWidth) const
    {
        (void)penWidth;
        return 0;
    }

    // Forgets which state the painter holds and applies the defaults to it.
    void painterOpened(QPainter& painter);

    void deviceClear(Color back) override;
    void deviceLine(const Segment& device, const Segment& user, const Pen& pen) override;
    void deviceLines(std::span<const Segment> user, const Pen& pen) override;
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
    double snap(double v) const;
    // The painter, once the gathered lines are drawn.
    QPainter* painterForShape();
    void applyMode(QPainter& painter, DrawMode mode);
    bool fillsLikeLine(QPainter& painter, const QLineF& l, Color color, int width);
    void applyPen(QPainter& painter, const Pen& pen);
    void applyNoPen(QPainter& painter);
    void applyBrush(QPainter& painter, const Fill* fill);
    void applyFont(QPainter& painter);
    void applyShift(QPainter& painter, double shift);

    QFont qfont_;
    std::optional<QFontMetricsF> metrics_;

    // What the open painter holds; nullopt: unknown, apply before use.
    std::optional<DrawMode> appliedMode_;
    std::optional<Pen> appliedPen_;
    bool appliedNoPen_ = false;
    std::optional<Fill> appliedFill_;
    bool appliedNoBrush_ = false;
    bool fontApplied_ = false;
    double appliedShift_ = 0;

    QPolygonF pendingLine_;
    Pen pendingPen_;
};

} // namespace common::ui
