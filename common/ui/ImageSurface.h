#pragma once
// The screen back-end: a drawing surface on a retained image (QImage,
// Format_RGB32), as a picture box that keeps its drawing. Because the image
// keeps what was drawn, exclusive-or selection bars, cursor lines and marker
// ticks can be drawn and taken away again without a replot, and the image can
// be shown, copied, put on the clipboard or saved as a bitmap at any time.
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
    // An image of width x height pixels at dpi dots per inch, filled with the
    // back colour (white). A size of 0 gives a surface that draws nothing.
    explicit ImageSurface(int width = 0, int height = 0, double dpi = kDefaultDpi);
    ~ImageSurface() override;

    // A new size: what is drawn stays at the top-left, new parts take the back
    // colour. The scale follows as DrawingSurface describes. Owners usually
    // redraw after it.
    void resize(int width, int height);
    void resize(int width, int height, double dpi);

    // The drawn image. Ends the open painter first. The reference stays valid
    // until the next drawing call or resize; copy the QImage to keep it.
    const QImage& image();
    // The colour of one device pixel; black outside the image.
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

private:
    static QImage makeImage(int width, int height, double dpi);

    QImage image_;
    QPainter painter_;
    uchar* bits_ = nullptr; // the image's pixels while the painter is open
    std::function<void()> changed_;
};

} // namespace common::ui
