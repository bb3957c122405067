#pragma once
// The screen back-end: a drawing surface on a retained image (QImage,
// Format_RGB32), as a picture box that keeps its drawing. Because the image
// keeps what was drawn, exclusive-or selection bars, cursor lines and marker
// ticks can be drawn and taken away again without a replot, and the image can
// be shown, copied, put on the clipboard or saved as a bitmap at any time.
//
// On a screen of more device pixels than the window counts (a high-DPI
// screen, Qt's scale factor) the image has the screen's pixels: device
// pixels, sizes, pen widths and font sizes stay what the window counts, and
// the painter draws them at the screen's ratio, so text and slopes show at
// the screen's resolution instead of blown up.
//
// Drawing goes through one QPainter that stays open between primitives and is
// ended only when the image is read (image(), pixel()) or resized, so a long
// run of lines costs no painter set-up per line. Antialiasing is off for
// shapes: drawn twice in XorPen or NotXorPen mode, a shape leaves the pixels
// exactly as they were.

#include "common/Twips.h"
#include "common/ui/PainterSurface.h"

#include <QImage>
#include <QPainter>

#include <functional>

namespace common::ui {

class ImageSurface : public PainterSurface
{
public:
    // An image of width x height device pixels at dpi dots per inch, each
    // device pixel `ratio` pixels of the image across and down, filled with
    // the back colour (white). A size of 0 gives a surface that draws nothing.
    explicit ImageSurface(int width = 0, int height = 0, double dpi = kDefaultDpi,
                          double ratio = 1.0);
    ~ImageSurface() override;

    // The image's pixels to a device pixel (QImage::devicePixelRatio). A new
    // ratio keeps the drawing, scaled; owners usually redraw after it.
    double devicePixelRatio() const { return ratio_; }
    void setDevicePixelRatio(double ratio);

    // A new size: what is drawn stays at the top-left, new parts take the back
    // colour. The scale follows as DrawingSurface describes. Owners usually
    // redraw after it.
    void resize(int width, int height);
    void resize(int width, int height, double dpi);

    // The drawn image, at the surface's ratio (its deviceIndependentSize()
    // is the device size). Ends the open painter first. The reference stays
    // valid until the next drawing call or resize; copy the QImage to keep it.
    const QImage& image();
    // The colour of one device pixel (the image's pixel at its centre);
    // black outside the image.
    Color pixel(int x, int y);
    // Ends the open painter, so that the image is complete and unshared.
    void flush();

    // Called when a drawing call starts changing an image that was read since
    // (the owner's cue to schedule a repaint). At most once per read.
    void setChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }

protected:
    QPainter* activePainter() override;
    const QPaintDevice* metricsDevice() const override;
    bool supportsRasterOps() const override { return true; }
    bool snapsToPixels() const override { return true; }
    bool joinsLines() const override { return true; }
    bool fillsOpaqueRect(const QRect& r, Color color) override;
    double strokeShift(int penWidth) const override
    {
        return ratio_ != 1 && penWidth % 2 != 0 ? 0.5 : 0;
    }
    void deviceClear(Color back) override;

private:
    static QImage makeImage(int width, int height, double dpi, double ratio);
    // The image's first pixel at or after a device pixel's edge, as the
    // painter fills: device pixels [a, b) cover the image's
    // [imagePixel(a), imagePixel(b)).
    int imagePixel(int device) const;

    QImage image_;
    double ratio_ = 1.0;
    QPainter painter_;
    uchar* bits_ = nullptr; // the image's pixels while the painter is open
    std::function<void()> changed_;
};

} // namespace common::ui
