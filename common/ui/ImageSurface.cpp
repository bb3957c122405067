#include "common/ui/ImageSurface.h"

#include <algorithm>
#include <cmath>

namespace common::ui {

ImageSurface::ImageSurface(int width, int height, double dpi)
    : image_(makeImage(width, height, dpi))
{
    if (!image_.isNull())
        image_.fill(QColor(backColor().red(), backColor().green(), backColor().blue()));
    setDeviceGeometry(image_.width(), image_.height(), dpi, dpi);
}

ImageSurface::~ImageSurface()
{
    flush();
}

QImage ImageSurface::makeImage(int width, int height, double dpi)
{
    if (width <= 0 || height <= 0)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    // The image's own resolution, so that anything measuring against it (and a
    // saved bitmap) agrees with the surface's.
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

void ImageSurface::resize(int width, int height)
{
    resize(width, height, dpiX());
}

void ImageSurface::resize(int width, int height, double dpi)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == image_.width() && height == image_.height() && dpi == dpiX())
        return;
    flush();
    QImage next = makeImage(width, height, dpi);
    if (!next.isNull()) {
        next.fill(QColor(backColor().red(), backColor().green(), backColor().blue()));
        if (!image_.isNull()) {
            QPainter copy(&next);
            copy.setCompositionMode(QPainter::CompositionMode_Source);
            copy.drawImage(0, 0, image_);
        }
    }
    image_ = std::move(next);
    setDeviceGeometry(width, height, dpi, dpi);
    if (changed_)
        changed_();
}

QPainter* ImageSurface::activePainter()
{
    if (painter_.isActive())
        return &painter_;
    if (image_.isNull() || !painter_.begin(&image_))
        return nullptr;
    // Unshared while the painter is open (begin detached it): the lines
    // filled straight into it write here.
    bits_ = image_.bits();
    painterOpened(painter_);
    if (changed_)
        changed_();
    return &painter_;
}

// The many short level and upright lines of long traces written straight
// into the image: the painter would set the same pixels (its copy mode over
// an opaque colour, no clip), at several times the cost per line. The
// painter is opened first, so that the image is unshared and the owner told.
bool ImageSurface::fillsOpaqueRect(const QRect& r, Color color)
{
    if (activePainter() == nullptr)
        return true;
    const int left = std::max(r.left(), 0), right = std::min(r.left() + r.width(), image_.width());
    const int top = std::max(r.top(), 0), bottom = std::min(r.top() + r.height(), image_.height());
    if (left >= right || top >= bottom)
        return true;
    const QRgb value = qRgb(color.red(), color.green(), color.blue());
    uchar* const bits = bits_;
    const qsizetype stride = image_.bytesPerLine();
    for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(line + left, line + right, value);
    }
    return true;
}

const QPaintDevice* ImageSurface::metricsDevice() const
{
    // Fonts are pixel-sized, so the screen's metrics serve before there is an
    // image; with one, its resolution is used.
    return image_.isNull() ? nullptr : &image_;
}

void ImageSurface::flush()
{
    drawPendingLines();
    if (painter_.isActive())
        painter_.end();
    bits_ = nullptr;
}

const QImage& ImageSurface::image()
{
    flush();
    return image_;
}

Color ImageSurface::pixel(int x, int y)
{
    flush();
    if (!image_.valid(x, y))
        return Color::black();
    return Color::fromRgb(image_.pixel(x, y) & 0xFFFFFFu);
}

} // namespace common::ui
